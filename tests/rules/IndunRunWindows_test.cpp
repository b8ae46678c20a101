// The dungeon run windows against the server double: the entry questions (434, 527) and the time
// left (526), the dice (424) stepped frame by frame with its pictures registered, the dice result
// (425) and the stage reward (421). Dice notices are written out by hand from the 9-byte records.
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Interface3/PvpDungeon/UIIndunDice.h"
#include "Interface3/PvpDungeon/UIIndunDiceResult.h"
#include "Interface3/PvpDungeon/UIIndunEnter.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaEnter.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaMission.h"
#include "Interface3/PvpDungeon/UIIndunInvenAlert.h"
#include "Interface3/PvpDungeon/UIIndunMission.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Interface3/PvpDungeon/UIIndunScore.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "Interface3/PvpDungeon/UIIndunStageReward.h"
#include "Network/Disposer.h"
#include "Skill/PartyMgr.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "app/state/ContentsManager.h"
#include "app/state/ServerTime.h"
#include "rules/IndunElement.h"
#include "rules/IndunEshikina.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/ItemKit.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/IndunTables.h"
#include "tables/WorldTableSchemas.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace indun_run_test {

constexpr uint32_t kDungeonId = 0x0A0B0C0D;

// A dice notice: the type byte and three records {value, count, bonus, extra}.
std::vector<uint8_t> DiceNotice(uint8_t type, const std::array<std::array<int, 4>, 3>& reels) {
    kit::LeBytes b;
    b.U8(type);
    for (const auto& r : reels) b.I32(r[0]).U8(uint8_t(r[1])).U16(uint16_t(r[2])).U16(uint16_t(r[3]));
    return kit::BodyOf(b);
}

class IndunRunWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        for (int id = 0xDA0; id <= 0xDA7; ++id) ASSERT_TRUE(images.Add(id, 64, 32));
        kit::RecordFileBuilder stages(IndunStageTableLayout());
        stages.Add().Set("IndunType", int64_t(0)).Set("StageNumber", 1).Set("StageType", 1);
        stages.Add().Set("IndunType", int64_t(0)).Set("StageNumber", 2).Set("StageType", 2);
        stages.WriteTo(images.root, "data/indunstage.bin");
        ASSERT_TRUE(stageMgr.Load(images.root.Path() + "\\data\\indunstage.bin"));
        // Reel 0 reaches rate 12, reel 1 rate 3, reel 2 rate 8.
        kit::RecordFileBuilder dice(IndunDiceTableLayout());
        for (int rate = 1; rate <= 12; ++rate) {
            dice.Add().Set("IndunType", int64_t(0)).Set("ItemRate", rate).Set("ItemGoodsType0", int64_t(0));
            dice.Set("ItemGoodsType1", rate <= 3 ? 1 : 9).Set("ItemGoodsType2", rate <= 8 ? 2 : 9);
            dice.Set("ItemInfo0", "gold " + std::to_string(rate)).Set("ItemInfo1", "gem " + std::to_string(rate));
        }
        // Type 1: every reel reaches rate 8.
        for (int rate = 1; rate <= 8; ++rate)
            dice.Add().Set("IndunType", 1).Set("ItemRate", rate).Set("ItemGoodsType0", int64_t(0)).Set("ItemGoodsType1", 1)
                .Set("ItemGoodsType2", 2);
        dice.WriteTo(images.root, "data/IndunDice.bin");
        ASSERT_TRUE(diceMgr.Load(images.root.Path() + "\\data\\IndunDice.bin"));
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = player;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        frame.DeleteIndunLogic();
        g_pPlayerEntity = nullptr;
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 150);
    }
    CIndunSystem* Enter(uint8_t kind, uint8_t type = 0) {
        EXPECT_EQ(Dispatch(0x2503, kit::BodyOf(kit::LeBytes().U32(0).U8(3).U8(type).U8(kind).U32(kDungeonId))), 0);
        return frame.GetIndunLogic();
    }
    void Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    static std::string Text(CUIBase& window, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
        return box ? box->GetText() : "<none>";
    }
    // One frame: the step, then the drawing (which moves the blink states).
    static void Frame(CUIBase& window, int count = 1) {
        for (int i = 0; i < count; ++i) {
            window.Update(1.0f / 30.0f);
            window.Show();
        }
    }

    kit::UiImages images;
    kit::TextInputRig rig;
    kit::CursorState cursor;
    CContentsManager contents;
    kit::ChatTexts texts{11742};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CIndunStageMgr stageMgr;
    CIndunDiceMgr diceMgr;
    kit::GameServerDouble server;
    GameDocFrameClass frame{DOCFRAME_GAME};
    CPlayer* player = nullptr;
};

TEST(IndunClock, HoursMinutesAndSeconds) {
    struct Case {
        int64_t seconds;
        const char* hms;
        const char* ms;
    };
    for (const Case& c : {Case{3725, "01 : 02 : 05", "00 : 00"}, Case{86400, "24 : 00 : 00", "00 : 00"},
                          Case{125, "00 : 02 : 05", "02 : 05"}, Case{3600, "01 : 00 : 00", "00 : 00"},
                          Case{90, "00 : 01 : 30", "01 : 30"}, Case{0, "00 : 00 : 00", "00 : 00"}}) {
        EXPECT_EQ(IndunClockHms(c.seconds), c.hms) << c.seconds;
        EXPECT_EQ(IndunClockMs(c.seconds), c.ms) << c.seconds;
    }
}

// 434: the stage text, 0x250B on opening, Enter sends 0x2505 and closes a frame later, the cancel
// buttons delete the dungeon object; a release outside the window ends the drag.
TEST_F(IndunRunWindows, TheElementalEntryWindow) {
    auto* enter = new CUIIndunEnter(&ui);
    ui.AddWindow(enter);
    ASSERT_EQ(enter->GetControlCount(), size_t(CUIIndunEnter::kControlCount));
    auto* dungeon = dynamic_cast<CIndunElement*>(Enter(0, 5));
    ASSERT_NE(dungeon, nullptr);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunEnter::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x250B);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    // Stage 0 keeps the layout's text; stage 3 of a type without stage rows reads 3 / 0.
    enter->Update(0.1f);
    EXPECT_EQ(Text(*enter, CUIIndunEnter::kStageText), "");
    ASSERT_EQ(Dispatch(0x250B, kit::BodyOf(kit::LeBytes().I32(0).I32(1).I32(1).I32(3).I32(10).I32(0))), 0);
    enter->Update(0.1f);
    EXPECT_EQ(Text(*enter, CUIIndunEnter::kStageText), "3 / 0");
    // A press inside and a release outside: no button, and the window no longer follows the cursor.
    CUIControlBase* question = enter->GetControl(0);
    cursor.MoveTo(question->GetX() + 2, question->GetY() + 2);
    EXPECT_TRUE(enter->OnLButtonDown());
    EXPECT_TRUE(enter->IsDragging());
    cursor.MoveTo(enter->GetX() + enter->GetWidth() + 40, enter->GetY() + enter->GetHeight() + 40);
    EXPECT_FALSE(enter->OnLButtonUp());
    EXPECT_FALSE(enter->IsDragging());
    const int x = enter->GetX();
    cursor.MoveTo(5, 5);
    enter->OnMouseMove();
    EXPECT_EQ(enter->GetX(), x);
    EXPECT_TRUE(NothingSent());
    // Enter: 0x2505 {id, mode}, the window closes on the next frame.
    Click(*enter, CUIIndunEnter::kEnter);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2505);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A, 3}));
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunEnter::kWindowId));
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunEnter::kWindowId));
    // Each cancel button gives the dungeon up.
    for (int cancel : {int(CUIIndunEnter::kClose), int(CUIIndunEnter::kCancel)}) {
        Enter(0);
        Sent(1);
        ASSERT_NE(frame.GetIndunLogic(), nullptr);
        Click(*enter, cancel);
        EXPECT_EQ(frame.GetIndunLogic(), nullptr) << cancel;
        EXPECT_TRUE(NothingSent());
        ui.ProcessPendingClose();
    }
}

// 527 copies the two times once both are known; 526 follows the time left.
TEST_F(IndunRunWindows, TheMissionDungeonEntryAndTimeLeft) {
    auto* enter = new KavelUIHelper::CUIIndunEshikinaEnter();
    auto* mission = new KavelUIHelper::CUIIndunEshikinaMission();
    ui.AddWindow(enter);
    ui.AddWindow(mission);
    ASSERT_EQ(enter->GetControlCount(), 7u);
    ASSERT_EQ(mission->GetControlCount(), 2u);
    ASSERT_NE(dynamic_cast<CIndunEshikina*>(Enter(2)), nullptr);
    Sent(1);  // the mission information request
    ASSERT_TRUE(ui.IsWindowOpen(527));
    // First time 0, second 90: not initialised, no times.
    ASSERT_EQ(Dispatch(0x252C, kit::BodyOf(kit::LeBytes().I32(0).I32(7).I32(90).I32(0))), 0);
    enter->Update(0.1f);
    EXPECT_FALSE(enter->IsInitialised());
    EXPECT_EQ(Text(*enter, 6), "");
    ASSERT_EQ(Dispatch(0x252C, kit::BodyOf(kit::LeBytes().I32(3725).I32(7).I32(90).I32(0))), 0);
    enter->Update(0.1f);
    EXPECT_TRUE(enter->IsInitialised());
    enter->Update(0.1f);
    EXPECT_EQ(Text(*enter, 5), "01 : 02 : 05");
    EXPECT_EQ(Text(*enter, 6), "00 : 01 : 30");
    // Reopening copies afresh.
    ui.CloseWindow(527);
    EXPECT_FALSE(enter->IsInitialised());
    // Button 1 closes at once.
    ui.OpenWindow(527, 0);
    Click(*enter, KavelUIHelper::CUIIndunEshikinaEnter::kClose);
    EXPECT_FALSE(ui.IsWindowOpen(527));
    // 526: a day left reads 24 : 00 : 00.
    const uint32_t now = CIndunSystem::ServerSeconds();
    ASSERT_EQ(Dispatch(0x250D, kit::BodyOf(kit::LeBytes().U32(6).U32(now).U32(86400))), 0);
    mission->Update(0.1f);
    EXPECT_EQ(Text(*mission, 1), "24 : 00 : 00");
}

// 420: kind 1 shows a percentage, kind 3 a timer; the gauge is 171 px at most; a zero span is full.
TEST_F(IndunRunWindows, TheMissionWindowsProgressTimerAndGauge) {
    auto* mission = new CUIIndunMission(&ui);
    ui.AddWindow(mission);
    ASSERT_EQ(mission->GetControlCount(), size_t(CUIIndunMission::kControlCount));
    g_ServerTime.Sync(ServerTimeRecord{0, 45, 23, 14, 11, 126, 0, 0, 0}, 0);  // a clock well past 90 s
    Enter(0);
    auto gauge = [&] { return mission->GetControl(mission->GetImageIndex())->GetWidth(); };
    // Kind 1 (image 1), 3 of 4.
    ASSERT_EQ(Dispatch(0x250B, kit::BodyOf(kit::LeBytes().I32(1).I32(1).I32(1).I32(2).I32(4).I32(0))), 0);
    ASSERT_EQ(Dispatch(0x250C, kit::BodyOf(kit::LeBytes().U32(3))), 0);
    ui.OpenWindow(CUIIndunMission::kWindowId, 0);
    EXPECT_EQ(mission->GetImageIndex(), 1);
    mission->Show();
    EXPECT_EQ(Text(*mission, CUIIndunMission::kProgress), "75%");
    EXPECT_EQ(gauge(), 128);
    EXPECT_FALSE(mission->GetControl(CUIIndunMission::kTimer)->IsVisible());
    // Kind 3 (image 2) running with 90 of 180 s left.
    ui.CloseWindow(CUIIndunMission::kWindowId);
    ASSERT_EQ(Dispatch(0x250B, kit::BodyOf(kit::LeBytes().I32(3).I32(1).I32(1).I32(2).I32(4).I32(0))), 0);
    const uint32_t now = CIndunSystem::ServerSeconds();
    ASSERT_EQ(Dispatch(0x250D, kit::BodyOf(kit::LeBytes().U32(1).U32(now - 90).U32(180))), 0);
    ui.OpenWindow(CUIIndunMission::kWindowId, 0);
    EXPECT_EQ(mission->GetImageIndex(), 2);
    mission->Show();
    EXPECT_EQ(Text(*mission, CUIIndunMission::kTimer), "01 : 30");
    EXPECT_EQ(gauge(), 85);
    EXPECT_EQ(Text(*mission, CUIIndunMission::kProgress), "0 / 4");
    // Equal start and end: full.
    ASSERT_EQ(Dispatch(0x250D, kit::BodyOf(kit::LeBytes().U32(1).U32(now + 50).U32(0))), 0);
    mission->Show();
    EXPECT_EQ(gauge(), CUIIndunMission::kGaugeWidth);
    // Not running: "00 : 00" and full.
    ASSERT_EQ(Dispatch(0x250D, kit::BodyOf(kit::LeBytes().U32(6).U32(now - 90).U32(180))), 0);
    mission->Show();
    EXPECT_EQ(Text(*mission, CUIIndunMission::kTimer), "00 : 00");
    EXPECT_EQ(gauge(), CUIIndunMission::kGaugeWidth);
    g_ServerTime.Clear();
}

TEST_F(IndunRunWindows, TheStageRewardShowsItsNumberAndRate) {
    auto* reward = new CUIIndunStageReward(&ui);
    ui.AddWindow(reward);
    ASSERT_EQ(reward->GetControlCount(), 4u);
    reward->SetScore(1234);
    EXPECT_EQ(Text(*reward, 2), "1234");
    // The rate as a player reads it: its decimals up to four, no trailing zeros.
    const struct {
        float rate;
        const char* shown;
    } rates[] = {{12.5f, "12.5%"}, {10.0f, "10%"}, {0.0125f, "0.0125%"}, {0.0f, "0%"}, {100.0f, "100%"}};
    for (const auto& r : rates) {
        reward->SetRate(r.rate);
        EXPECT_EQ(Text(*reward, 3), r.shown) << r.rate;
    }
}

// 418: the time and stage texts, the count, bonus and lights; the change request spins the light for
// 1.5 s before the confirmation goes out, and the answer settles it on the new party elemental.
TEST_F(IndunRunWindows, TheScoreBoardAndTheElementalChange) {
    auto* score = new CUIIndunScore(&ui);
    ui.AddWindow(score);
    auto* sentences = new CNotificationSentence(&ui);
    ui.AddWindow(sentences);
    ASSERT_TRUE(score->IsBound());
    kit::RecordFileBuilder rows(IndunElementTableLayout());
    rows.Add().Set("IndunType", int64_t(0)).Set("PartyElemental", 3).Set("StageElemental", 2).Set("SignType", 3);
    rows.Set("FieldAttributeType1", 2).Set("FieldAttributeValue1", 15);
    rows.WriteTo(images.root, "data/indunelement.bin");
    CIndunElementMgr elements;
    ASSERT_TRUE(elements.Load(images.root.Path() + "\\data\\indunelement.bin"));
    texts.Texts().AddTextRecord(11734, "bonus {0}", "", "", 0.0f);
    texts.Texts().AddTextRecord(11702, "stage start", "", "", 0.0f);
    texts.Texts().AddTextRecord(11811, "sign 3", "", "", 0.0f);
    g_ServerTime.Sync(ServerTimeRecord{0, 45, 23, 14, 11, 126, 0, 0, 0}, 0);
    auto* dungeon = dynamic_cast<CIndunElement*>(Enter(0));
    ASSERT_NE(dungeon, nullptr);
    // Stage 2 of 2, stage elemental 2, party elemental 1, count 7; 125 s left.
    ASSERT_EQ(Dispatch(0x250B, kit::BodyOf(kit::LeBytes().I32(0).I32(2).I32(1).I32(2).I32(10).I32(7))), 0);
    const uint32_t now = CIndunSystem::ServerSeconds();
    ASSERT_EQ(Dispatch(0x250D, kit::BodyOf(kit::LeBytes().U32(1).U32(now - 10).U32(135))), 0);
    ui.OpenWindow(CUIIndunScore::kWindowId, 0);
    EXPECT_EQ(Text(*score, CUIIndunScore::kTime), "02 : 05");
    EXPECT_EQ(Text(*score, CUIIndunScore::kStage), "2 / 2");
    EXPECT_EQ(Text(*score, CUIIndunScore::kCount), "x 7");
    EXPECT_EQ(score->GetLitPartyLight(), score->GetControl(CUIIndunScore::kFirstPartyLight));
    EXPECT_EQ(score->GetLitStageImage(), score->GetControl(CUIIndunScore::kFirstStageImage + 1));
    EXPECT_TRUE(score->GetLitStageImage()->IsVisible());
    // The first update of a stage that is not the lobby queues its messages (no row: only the first).
    score->Update(0.1f);
    EXPECT_EQ(sentences->QueuedCount(), 1u);
    EXPECT_EQ(score->GetLitSignImage(), nullptr);
    ASSERT_EQ(Dispatch(0x250D, kit::BodyOf(kit::LeBytes().U32(1).U32(now).U32(3600))), 0);
    score->Update(0.1f);
    EXPECT_EQ(Text(*score, CUIIndunScore::kTime), "00 : 00");
    // A member who does not lead the party sends nothing.
    player->GetParty()->partyId = NuvorID2(1, 1);
    player->GetParty()->leaderId = NuvorID2(3, 999);
    Click(*score, CUIIndunScore::kChange);
    EXPECT_TRUE(NothingSent());
    player->GetParty()->partyId = NuvorID2();
    Click(*score, CUIIndunScore::kChange);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x250A);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 0x0D, 0x0C, 0x0B, 0x0A}));
    // Accepted: the light spins; the button is ignored; the confirmation leaves once after 1.5 s.
    ASSERT_EQ(Dispatch(0x250A, kit::BodyOf(kit::LeBytes().U32(0).U8(0).U32(0).U32(0))), 0);
    EXPECT_EQ(score->GetSpinPhase(), CUIIndunScore::kRequested);
    Click(*score, CUIIndunScore::kChange);
    for (int i = 1; i <= 7; ++i) {
        score->Update(0.2f);
        EXPECT_EQ(score->GetSpinLight(), (i - 1) % 5 + 1);
        EXPECT_EQ(score->GetLitPartyLight(), score->GetControl(CUIIndunScore::kFirstPartyLight + (i - 1) % 5));
    }
    EXPECT_TRUE(NothingSent());
    for (int i = 0; i < 3; ++i) score->Update(0.2f);
    EXPECT_EQ(score->GetSpinLight(), 5);
    EXPECT_TRUE(score->IsConfirmSent());
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 0x0D, 0x0C, 0x0B, 0x0A}));
    // Changed to party elemental 3, count 9: from light 5 the light runs 1, 2, 3 and settles.
    ASSERT_EQ(Dispatch(0x250A, kit::BodyOf(kit::LeBytes().U32(0).U8(1).U32(3).U32(9))), 0);
    EXPECT_EQ(score->GetSpinPhase(), CUIIndunScore::kAnswered);
    for (int light = 1; light <= 3; ++light) {
        score->Update(0.03f);
        EXPECT_EQ(score->GetSpinLight(), light);
    }
    EXPECT_EQ(score->GetSpinPhase(), CUIIndunScore::kSettle);
    const size_t queued = sentences->QueuedCount();
    score->Update(0.03f);
    EXPECT_EQ(sentences->QueuedCount(), queued + 3);
    EXPECT_EQ(score->GetSpinPhase(), CUIIndunScore::kFinish);
    score->Update(0.03f);
    EXPECT_EQ(score->GetSpinPhase(), CUIIndunScore::kIdle);
    EXPECT_FALSE(score->IsConfirmSent());
    EXPECT_EQ(Text(*score, CUIIndunScore::kCount), "x 9");
    EXPECT_EQ(Text(*score, CUIIndunScore::kBonus), "bonus 15");
    EXPECT_EQ(score->GetLitPartyLight(), score->GetControl(CUIIndunScore::kFirstPartyLight + 2));
    EXPECT_EQ(score->GetLitSignImage(), score->GetControl(12));  // SignType 3
    EXPECT_FALSE(score->GetControl(CUIIndunScore::kFirstPartyLight)->IsVisible());
    // A failed confirmation ends the spin.
    Click(*score, CUIIndunScore::kChange);
    Sent(1);
    ASSERT_EQ(Dispatch(0x250A, kit::BodyOf(kit::LeBytes().U32(0).U8(0).U32(0).U32(0))), 0);
    ASSERT_EQ(Dispatch(0x250A, kit::BodyOf(kit::LeBytes().U32(5).U8(1).U32(0).U32(0))), 0);
    EXPECT_EQ(score->GetSpinPhase(), CUIIndunScore::kFinish);
    score->Update(0.03f);
    EXPECT_EQ(score->GetSpinPhase(), CUIIndunScore::kIdle);
    // A release outside the window ends its drag.
    cursor.MoveTo(score->GetX() + 4, score->GetY() + 4);
    EXPECT_TRUE(score->OnLButtonDown());
    EXPECT_TRUE(score->IsDragging());
    cursor.MoveTo(score->GetX() + score->GetWidth() + 30, score->GetY());
    score->OnLButtonUp();
    EXPECT_FALSE(score->IsDragging());
    g_ServerTime.Clear();
}

// 427: centred on the screen; its button opens the dungeon item window (426).
TEST_F(IndunRunWindows, TheDungeonItemsNoticeOpensTheItemWindow) {
    auto* alert = new CUIIndunInvenAlert(&ui);
    ui.AddWindow(alert);
    ui.AddWindow(new CUIIndunVirtualItem(&ui));
    ASSERT_EQ(alert->GetControlCount(), size_t(CUIIndunInvenAlert::kControlCount));
    alert->SetPosition(0, 0);
    ui.OpenWindow(CUIIndunInvenAlert::kWindowId, 0);
    EXPECT_EQ(alert->GetX(), (CUIBase::GetScreenWidth() - alert->GetWidth()) / 2);
    EXPECT_EQ(alert->GetY(), (CUIBase::GetScreenHeight() - alert->GetHeight()) / 2);
    cursor.MoveTo(alert->GetX() - 5, alert->GetY());
    EXPECT_FALSE(alert->OnLButtonDown());
    EXPECT_FALSE(alert->OnLButtonUp());
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunVirtualItem::kWindowId));
    Click(*alert, CUIIndunInvenAlert::kOpen);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunVirtualItem::kWindowId));
}

// 426: ten slots of the general page however many the page has, Take all claims it and closes.
TEST_F(IndunRunWindows, TheGeneralPageShowsTenSlots) {
    auto* page = new CUIIndunVirtualItem(&ui);
    ui.AddWindow(page);
    ASSERT_EQ(page->GetControlCount(), size_t(CUIIndunVirtualItem::kControlCount));
    EXPECT_EQ(CUIIndunVirtualItem::kSlots, 10);
    ui.OpenWindow(CUIIndunVirtualItem::kWindowId, 0);
    // A press on the title bar carries the window until any release.
    CUIControlBase* title = page->GetControl(CUIIndunVirtualItem::kTitle);
    cursor.MoveTo(title->GetX() + 5, title->GetY() + 5);
    ASSERT_TRUE(page->OnLButtonDown());
    const int x = page->GetX();
    cursor.MoveTo(title->GetX() + 45, title->GetY() + 5);
    page->OnMouseMove();
    EXPECT_EQ(page->GetX(), x + 40);
    cursor.MoveTo(1000, 1000);
    page->OnLButtonUp();
    cursor.MoveTo(10, 10);
    page->OnMouseMove();
    EXPECT_EQ(page->GetX(), x + 40);
    Click(*page, CUIIndunVirtualItem::kClose);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunVirtualItem::kWindowId));
}

// Labels: the five amounts around the target, the last the reel's most.
TEST_F(IndunRunWindows, TheDiceLabelsAroundTheTarget) {
    auto* dice = new CUIIndunDice(&ui);
    ui.AddWindow(dice);
    ASSERT_EQ(dice->GetControlCount(), size_t(CUIIndunDice::kControlCount));
    Enter(0);
    ASSERT_EQ(Dispatch(0x2520, DiceNotice(1, {{{0, 10, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}}})), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunDice::kWindowId));
    const std::vector<int> reel0{8, 9, 10, 11, 12}, reel1{1, 2, 3, 0, 3};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(dice->GetReel(0).amounts[k], reel0[size_t(k)]) << k;
        EXPECT_EQ(dice->GetReel(1).amounts[k], reel1[size_t(k)]) << k;
    }
    EXPECT_EQ(Text(*dice, CUIIndunDice::kAmountText + 2), "x10");
    EXPECT_EQ(Text(*dice, CUIIndunDice::kNameText + 5 + 2), "gem 3");
    EXPECT_EQ(Text(*dice, CUIIndunDice::kAmountText + 5 + 3), "");  // no rate-4 entry for reel 1
}

// A roll from the start notice to the evaluation: the beam grows by 6 up to 520, the stop beam only
// past 100; reel 1 stopping on its own symbol moves its highlight from 5 to 6 with a float from
// control 13; bounces run 10, -5, 2, -1, 0.
TEST_F(IndunRunWindows, TheDiceRollsStopsAndLightsAHit) {
    auto* dice = new CUIIndunDice(&ui);
    ui.AddWindow(dice);
    Enter(0, 1);
    // Reel 1's labels (type 1, most 8, target 5): 4 5 6 7 8; highlight 15 + 5 + k.
    constexpr int kFive = CUIIndunDice::kHighlight + 5 + 1, kSix = kFive + 1;
    ASSERT_EQ(Dispatch(0x2520, DiceNotice(1, {{{0, 3, 0, 0}, {1, 5, 1, 0}, {0, 2, 0, 0}}})), 0);
    EXPECT_EQ(dice->GetReel(1).pending, 1);
    Frame(*dice, 40);
    EXPECT_EQ(dice->GetReel(1).displayed, 5);
    EXPECT_EQ(dice->GetBlink(kFive).alpha, 255);
    EXPECT_FALSE(dice->GetBlink(kSix).active);
    ASSERT_EQ(Dispatch(0x2520, DiceNotice(2, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}})), 0);
    EXPECT_EQ(dice->GetState(), CUIIndunDice::kRolling);
    EXPECT_TRUE(dice->GetBlink(CUIIndunDice::kBeam).active);
    int last = 0;
    for (int i = 0; i < 10; ++i) {
        Frame(*dice);
        EXPECT_EQ(dice->GetBeamWidth(), last + 6);
        last = dice->GetBeamWidth();
        EXPECT_EQ(dice->GetStopBeamWidth(), 0);
    }
    EXPECT_EQ(dice->GetControl(CUIIndunDice::kBeam)->GetWidth(), 60);
    ASSERT_EQ(Dispatch(0x2520, DiceNotice(4, {{{2, 3, 0, 0}, {1, 5, 1, 0}, {0, 2, 0, 0}}})), 0);
    EXPECT_EQ(dice->GetState(), CUIIndunDice::kStopping);
    Frame(*dice, 6);
    EXPECT_EQ(dice->GetBeamWidth(), 96);
    EXPECT_EQ(dice->GetStopBeamWidth(), 0);
    Frame(*dice);  // past 100: the stop beam starts
    EXPECT_EQ(dice->GetBeamWidth(), 102);
    EXPECT_EQ(dice->GetStopBeamWidth(), 6);
    std::vector<int> amplitudes;
    const CIndunDiceReel* reel1 = dice->GetReelObject(1);
    bool floated = false;
    const CUIControlBase* start = dice->GetControl(CUIIndunDice::kFloatStart + 1);
    for (int i = 0; i < 600 && dice->GetReel(1).target != 6; ++i) {
        Frame(*dice);
        const int state = reel1->GetState();
        if ((state == CIndunDiceReel::kBouncing || state == CIndunDiceReel::kStopped) &&
            (amplitudes.empty() || amplitudes.back() != reel1->GetAmplitude()))
            amplitudes.push_back(reel1->GetAmplitude());
    }
    ASSERT_EQ(dice->GetReel(1).target, 6);
    for (const auto& p : dice->GetFloats().GetPictures())
        floated = floated || (int(p.x) == start->GetX() && int(p.y) == start->GetY() - 1);
    EXPECT_TRUE(floated);
    EXPECT_EQ(amplitudes, (std::vector<int>{10, -5, 2, -1, 0}));
    EXPECT_EQ(reel1->GetCell(reel1->GetMiddle()).x, 0);
    EXPECT_TRUE(dice->GetBlink(2 + 1).active);  // its pulse
    EXPECT_FALSE(dice->GetBlink(2 + 0).active);
    Frame(*dice, 40);
    EXPECT_EQ(dice->GetReel(1).displayed, 6);
    EXPECT_EQ(dice->GetBlink(kSix).alpha, 255);
    EXPECT_FALSE(dice->GetBlink(kFive).rising);
    EXPECT_EQ(Text(*dice, CUIIndunDice::kReelAmount + 1), "X 6");
    for (int i = 0; i < 200 && dice->GetState() != CUIIndunDice::kFinished; ++i) Frame(*dice);
    EXPECT_EQ(dice->GetState(), CUIIndunDice::kFinished);
    Frame(*dice, 100);
    EXPECT_EQ(dice->GetBeamWidth(), CUIIndunDice::kBeamMax);
}

// Three sevens flash 81 and 84 and hit no reel; three ones flash 81 and 83.
TEST_F(IndunRunWindows, TheDiceEvaluation) {
    auto* dice = new CUIIndunDice(&ui);
    ui.AddWindow(dice);
    Enter(0);
    for (int symbol : {3, 1}) {
        ui.CloseWindow(CUIIndunDice::kWindowId);
        ASSERT_EQ(Dispatch(0x2520, DiceNotice(1, {{{0, 2, 0, 0}, {0, 2, 0, 0}, {0, 2, 0, 0}}})), 0);
        ASSERT_EQ(Dispatch(0x2520, DiceNotice(2, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}})), 0);
        ASSERT_EQ(Dispatch(0x2520, DiceNotice(4, {{{symbol, 2, 2, 0}, {symbol, 2, 2, 0}, {symbol, 2, 2, 0}}})), 0);
        for (int i = 0; i < 800 && dice->GetState() != CUIIndunDice::kFinished; ++i) Frame(*dice);
        ASSERT_EQ(dice->GetState(), CUIIndunDice::kFinished) << symbol;
        EXPECT_TRUE(dice->GetBlink(CUIIndunDice::kWinFlash).active) << symbol;
        EXPECT_EQ(dice->GetBlink(CUIIndunDice::kSevensFlash).active, symbol == 3);
        EXPECT_EQ(dice->GetBlink(CUIIndunDice::kEqualFlash).active, symbol == 1);
        Frame(*dice, 60);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(dice->GetReel(r).target, 2 + (symbol == 1 && r == 1 ? 2 : 0)) << symbol << r;
    }
}

// Go sends {2}; give-up {3} only on a stage whose type is not 1.
TEST_F(IndunRunWindows, TheDiceButtons) {
    auto* dice = new CUIIndunDice(&ui);
    ui.AddWindow(dice);
    Enter(0);
    ASSERT_EQ(Dispatch(0x2520, DiceNotice(1, {{{0, 2, 0, 0}, {0, 2, 0, 0}, {0, 2, 0, 0}}})), 0);
    ASSERT_EQ(Dispatch(0x250B, kit::BodyOf(kit::LeBytes().I32(0).I32(1).I32(1).I32(1).I32(10).I32(0))), 0);
    Click(*dice, CUIIndunDice::kGiveUp);
    EXPECT_TRUE(NothingSent());
    ASSERT_EQ(Dispatch(0x250B, kit::BodyOf(kit::LeBytes().I32(0).I32(1).I32(1).I32(2).I32(10).I32(0))), 0);
    Click(*dice, CUIIndunDice::kGo);
    Click(*dice, CUIIndunDice::kGiveUp);
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x2520);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{2});
    EXPECT_EQ(frames[1].body, std::vector<uint8_t>{3});
}

// Extra 2: window 424 moves one unit after 2 s of open time, window 425 shows count - 2 + 2; a
// symbol outside 0..3 or a count below the extra shows symbol 0, count 0.
TEST_F(IndunRunWindows, ExtraAmountsAndBadRecords) {
    auto* dice = new CUIIndunDice(&ui);
    auto* result = new CUIIndunDiceResult(&ui);
    ui.AddWindow(dice);
    ui.AddWindow(result);
    ASSERT_EQ(result->GetControlCount(), size_t(CUIIndunDiceResult::kControlCount));
    Enter(0);
    ASSERT_EQ(Dispatch(0x2520, DiceNotice(1, {{{0, 9, 0, 2}, {7, 5, 0, 0}, {1, 1, 0, 3}}})), 0);
    EXPECT_EQ(dice->GetReel(0).target, 7);
    EXPECT_EQ(dice->GetReel(0).pending, 2);
    EXPECT_EQ(dice->GetReel(1).symbol, 0);
    EXPECT_EQ(dice->GetReel(1).target, 0);
    EXPECT_EQ(dice->GetReel(2).target, 0);
    Frame(*dice, 55);  // 1.83 s
    EXPECT_EQ(dice->GetReel(0).target, 7);
    Frame(*dice, 30);
    EXPECT_EQ(dice->GetReel(0).target, 8);
    EXPECT_EQ(dice->GetReel(0).pending, 1);
    Frame(*dice, 90);
    EXPECT_EQ(dice->GetReel(0).target, 8);
    // Window 425 reveals one reel a second and adds the whole pending amount.
    ASSERT_EQ(Dispatch(0x2520, DiceNotice(5, {{{4001, 9, 0, 2}, {4002, 5, 1, 0}, {4003, 1, 0, 3}}})), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunDice::kWindowId));
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunDiceResult::kWindowId));
    EXPECT_EQ(result->GetReel(0).target, 7);
    EXPECT_EQ(result->GetReel(0).value, 4001);
    for (int i = 0; i < 100; ++i) result->Update(1.0f / 30.0f);
    EXPECT_EQ(result->GetRevealed(), 3);
    EXPECT_EQ(result->GetReel(0).target, 9);
    EXPECT_EQ(result->GetReel(1).target, 6);
    EXPECT_EQ(result->GetReel(2).target, 0);
    EXPECT_EQ(Text(*result, CUIIndunDiceResult::kAmountText), "x9");
    EXPECT_EQ(Text(*result, CUIIndunDiceResult::kNameText), "gold 9");
    EXPECT_EQ(Text(*result, CUIIndunDiceResult::kAmountText + 2), "x0");
}

TEST(DiceReelRecord, ReadFieldByField) {
    const std::vector<uint8_t> bytes = kit::BodyOf(kit::LeBytes()
                                             .I32(-2).U8(200).U16(0xFFFE).U16(3)
                                             .I32(0x01020304).U8(1).U16(2).U16(0)
                                             .I32(3).U8(0).U16(0).U16(0x8000));
    std::array<DiceReelRecord, 3> records{};
    ASSERT_TRUE(ReadDiceReelRecords(bytes.data(), bytes.size(), records));
    EXPECT_EQ(records[0].value, -2);
    EXPECT_EQ(records[0].count, 200);
    EXPECT_EQ(records[0].bonus, -2);
    EXPECT_EQ(records[0].extra, 3);
    EXPECT_EQ(records[1].value, 0x01020304);
    EXPECT_EQ(records[1].bonus, 2);
    EXPECT_EQ(records[2].extra, -32768);
    EXPECT_FALSE(ReadDiceReelRecords(bytes.data(), bytes.size() - 1, records));
}

}  // namespace indun_run_test
