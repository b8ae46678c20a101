// The party windows on the project's own layouts: the mini member status (rows, labels, bars, the
// conqueror level, the function keys' selection, the kill counter below it), the kill counter's
// text, flash and sound, the distribution mode box and the loot division's state and requests.
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface3/PetParty/UIPartyItemDivisionWindow.h"
#include "Interface3/PetParty/UIPartyKillCount.h"
#include "Interface3/PetParty/UIPartyWindow.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

PartyMemberRecord Member(uint32_t id, const char* name, int32_t grade = 0) {
    PartyMemberRecord r;
    r.key = NuvorID2(0x30100, id);
    r.name = name;
    r.level = 12;
    r.auraGrade = grade;
    return r;
}

// Moves the three tier badges away so a test sees which one a row placed and drew.
void ParkTierBadges(CUIMiniPartyMemberStatus& mini) {
    for (int i = 0; i < 3; ++i) mini.GetControl(CUIMiniPartyMemberStatus::kFirstBadge + i)->SetPosition(-999, -999);
}

// The badges a row placed at its own place, 1-3 for badge controls 9-11.
std::vector<int> DrawnTierBadges(const CUIMiniPartyMemberStatus& mini, int row) {
    std::vector<int> drawn;
    for (int i = 0; i < 3; ++i) {
        const CUIControlBase* badge = mini.GetControl(CUIMiniPartyMemberStatus::kFirstBadge + i);
        if (badge->GetX() == mini.GetX() + badge->GetOffsetX() &&
            badge->GetY() == mini.GetY() + row * mini.GetHeight() + badge->GetOffsetY())
            drawn.push_back(i + 1);
    }
    return drawn;
}

class PartyWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        ASSERT_TRUE(images.Add(692, 150, 7));
        images.root.WriteFile("sound/interface/killcount.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        world.AddTemplate(0x30100);
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).At(0, 0, 0).Insert(world.Scene()));
        self->name = "Me";
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = self;
        party = self->GetParty();
        status = new kit::WindowDouble(8, nullptr, 0, 0, 297, 84);
        target = new kit::WindowDouble(20, nullptr, 300, 0, 100, 40);
        mini = new CUIMiniPartyMemberStatus(&ui, -100, -100, 0, 0);
        kills = new CUIPartyKillCount(&ui, -100, -100, 0, 0);
        for (CUIBase* w : std::vector<CUIBase*>{status, target, mini, kills}) ui.AddWindow(w);
        mini->party = party;
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        sound.Stop();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& m : chat.History()) out.push_back(m.text);
        return out;
    }
    std::vector<std::string> Played() const { return sound.Played(); }

    kit::UiImages images;
    kit::SoundRig sound{images.root};
    kit::ScriptedClock clock;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ChatTexts texts{1081, 1087, 1088, 7801, 7002, 7764, 7765, 7766};
    CChatWindows chat;
    CContentsManager contents;
    kit::TextInputRig rig;  // the stake box's input, outliving the windows
    CUIMgr ui{false};
    CItemScript costumeScript;  // outlives the members' items
    kit::EntityWorld world;
    CPlayer* self = nullptr;
    CPartyMgr* party = nullptr;
    kit::WindowDouble* status = nullptr;
    kit::WindowDouble* target = nullptr;
    CUIMiniPartyMemberStatus* mini = nullptr;
    CUIPartyKillCount* kills = nullptr;
};

// A party of two whose list gives Ann grade 2: one row with a full (not longer) life bar at more
// life than its maximum, tier badge 2 and the conqueror level of 4,321 points (400); the kill
// counter one pixel below; F2's index selects that member and opens the target window. The key
// label "F2" belongs to the stand-in picture over the portrait: a whole portrait hides both, a
// missing hair style shows them.
TEST_F(PartyWindows, TheMiniStatusShowsOneRowPerOtherMember) {
    ASSERT_TRUE(mini->IsOpenable());
    ASSERT_TRUE(kills->IsOpenable());
    auto* ann = static_cast<NetEntityClass2*>(kit::EntityBuilder(3, 0x100, 601).At(20, 0, 0).Insert(world.Scene()));
    ann->name = "Ann";
    ann->SetMaxLife(200);
    ann->life = 300;
    ann->GetStatus()->learnBonusValue = 4321;
    party->RebuildFromList({Member(500, "Me"), Member(601, "Ann", 2)}, 0, false);
    EXPECT_EQ(ann->auraGrade, 2);
    EXPECT_TRUE(ui.IsWindowOpen(CUIMiniPartyMemberStatus::kWindowId));
    EXPECT_EQ(mini->GetRowCount(), 1u);
    EXPECT_EQ(mini->GetX(), 0);
    EXPECT_EQ(mini->GetY(), 84 + 41);
    EXPECT_EQ(mini->GetWidth(), 223);
    EXPECT_EQ(mini->GetHeight(), 32);
    EXPECT_EQ(kills->GetY(), mini->GetY() + mini->GetHeight() + 1);

    auto* annPlayer = dynamic_cast<CPlayer*>(ann);
    ASSERT_NE(annPlayer, nullptr);
    queue.Clear();
    mini->Show();
    const std::vector<std::string> whole = queue.TextsOf(2);
    EXPECT_EQ(std::find(whole.begin(), whole.end(), "F2"), whole.end()) << ::testing::PrintToString(whole);
    annPlayer->styleVariant = 20;  // past the hair layout's twenty styles

    queue.Clear();
    ParkTierBadges(*mini);
    mini->Show();
    EXPECT_EQ(DrawnTierBadges(*mini, 0), std::vector<int>{2});
    const std::vector<std::string> shown = queue.TextsOf(2);
    for (const char* text : {"F2", "400", "Ann"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text << " among " << ::testing::PrintToString(shown);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "12"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "F3"), shown.end());
    int lifeWidth = -1;
    for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
        if (int(r.y) == mini->GetY() + 15) lifeWidth = std::max(lifeWidth, r.source.right - r.source.left);
    EXPECT_EQ(lifeWidth, 150);
    EXPECT_EQ(CUIMiniPartyMemberStatus::BarFill(150, 50, 200), 37);
    EXPECT_EQ(CUIMiniPartyMemberStatus::BarFill(150, 5, 0), 0);

    mini->SelectMemberByIndex(2);  // past the rows
    mini->SelectMemberByIndex(0);  // the local player's own index has no row
    EXPECT_NE(self->GetTargetSelect()->GetTargetId(), ann->key);
    mini->SelectMemberByIndex(1);
    EXPECT_EQ(self->GetTargetSelect()->GetTargetId(), ann->key);
    EXPECT_TRUE(ui.IsWindowOpen(20));

    // A costume of image 23 covers the hair: neither the hair nor the stand-in picture with its
    // label; one of image 25 does not.
    ASSERT_NE(annPlayer->GetItemSlotManager(), nullptr);
    costumeScript.faceImage = 23;
    ASSERT_TRUE(annPlayer->GetItemSlotManager()->SetItem(0, 28, new NuvorItem(NuvorID2(0x10001, 77), &costumeScript), nullptr));
    EXPECT_TRUE(CUIMiniPartyMemberStatus::IsHairCovered(*ann));
    queue.Clear();
    mini->Show();
    const std::vector<std::string> covered = queue.TextsOf(2);
    EXPECT_EQ(std::find(covered.begin(), covered.end(), "F2"), covered.end());
    costumeScript.faceImage = 25;
    EXPECT_FALSE(CUIMiniPartyMemberStatus::IsHairCovered(*ann));
    queue.Clear();
    mini->Show();
    const std::vector<std::string> bare = queue.TextsOf(2);
    EXPECT_NE(std::find(bare.begin(), bare.end(), "F2"), bare.end());

    // A member leaving rebuilds the rows; the last one leaves none.
    party->OnMemberRemoved(ann->key, false);
    EXPECT_EQ(mini->GetRowCount(), 0u);
}

// A member out of sight keeps its record's grade: badge 3 and the record's own level, no conversion;
// grade 0 draws no badge.
TEST_F(PartyWindows, AMemberOutOfSightDrawsTheBadgeOfItsRecordsGrade) {
    party->RebuildFromList({Member(500, "Me"), Member(602, "Bob", 3)}, 0, false);
    ASSERT_EQ(mini->GetRowCount(), 1u);
    ASSERT_NE(party->FindMember(602), nullptr);
    EXPECT_EQ(party->FindMember(602)->auraGrade, 3);
    queue.Clear();
    ParkTierBadges(*mini);
    mini->Show();
    EXPECT_EQ(DrawnTierBadges(*mini, 0), std::vector<int>{3});
    const std::vector<std::string> shown = queue.TextsOf(2);
    for (const char* text : {"F2", "12", "Bob"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;

    party->RebuildFromList({Member(500, "Me"), Member(602, "Bob")}, 0, false);
    ParkTierBadges(*mini);
    mini->Show();
    EXPECT_TRUE(DrawnTierBadges(*mini, 0).empty());
}

// 24 flashes green then blue every fifth frame and plays the sound once; 25 shows 25 and 50 in
// green; a counter that starts at 24 stays silent.
TEST_F(PartyWindows, TheKillCounterFlashesOneKillBeforeEachTwentyFive) {
    kills->SetKillCount(124);
    EXPECT_EQ(kills->killCount, 24);
    for (int i = 0; i < 10; ++i) kills->UpdateKillText();
    EXPECT_TRUE(Played().empty());
    kills->SetKillCount(25);
    kills->UpdateKillText();
    EXPECT_EQ(CUIPartyKillCount::KillText(25), "P.M.KILL x5: 25 /50");
    EXPECT_EQ(CUIPartyKillCount::KillText(99), "P.M.KILL x5: 99 /100");
    EXPECT_EQ(kills->GetColour(), CUIPartyKillCount::kGreen);
    kills->SetKillCount(24);
    std::vector<uint32_t> colours;
    for (int i = 0; i < 10; ++i) {
        kills->UpdateKillText();
        colours.push_back(kills->GetColour());
    }
    EXPECT_EQ(CUIPartyKillCount::KillText(24), "P.M.KILL x5: 24 /25");
    EXPECT_EQ(colours[4], CUIPartyKillCount::kGreen);
    EXPECT_EQ(colours[9], CUIPartyKillCount::kBlue);
    EXPECT_EQ(Played(), (std::vector<std::string>{"killcount.wav"}));
    kills->SetMode(1);
    kills->SetMode(7);
    EXPECT_EQ(kills->mode, 7);
}

// The leader's mode box: the mode-1 check box and then Cancel keep the party's mode and send
// nothing; OK sends the chosen mode.
TEST_F(PartyWindows, TheModeBoxChangesTheModeOnlyOnOk) {
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    for (auto registrar : ProtocolRegistrars()) registrar(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    auto* window = new CUIPartyWindow(&ui, 400, 160, 240, 493);
    ui.AddWindow(window);
    window->party = party;
    ASSERT_TRUE(window->IsOpenable());
    party->RebuildFromList({Member(500, "Me"), Member(601, "Ann")}, 0, false);
    auto click = [&](CUIBase& w, int control) {
        const CUIControlBase* c = w.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        w.OnLButtonDown();
        return w.OnLButtonUp();
    };
    EXPECT_TRUE(click(*window, CUIPartyWindow::kDistribution));
    CUIPartyItemDivisionWindow* box = window->GetItemDivision();
    ASSERT_NE(box, nullptr);
    click(*window->GetItemDivision(), CUIPartyItemDivisionWindow::kMode1);
    EXPECT_EQ(box->mode, 1);
    cursor.MoveTo(box->GetControl(CUIPartyItemDivisionWindow::kCancel)->GetX() + 2,
                  box->GetControl(CUIPartyItemDivisionWindow::kCancel)->GetY() + 2);
    window->OnLButtonDown();
    EXPECT_TRUE(window->OnLButtonUp());
    EXPECT_EQ(window->GetItemDivision(), nullptr);
    EXPECT_EQ(party->distributionMode, 0);
    EXPECT_TRUE(kit::TakeSentFrames(core, server, 0).empty());

    click(*window, CUIPartyWindow::kDistribution);
    box = window->GetItemDivision();
    ASSERT_NE(box, nullptr);
    click(*box, CUIPartyItemDivisionWindow::kMode2);
    cursor.MoveTo(box->GetControl(CUIPartyItemDivisionWindow::kOk)->GetX() + 2,
                  box->GetControl(CUIPartyItemDivisionWindow::kOk)->GetY() + 2);
    window->OnLButtonDown();
    window->OnLButtonUp();
    EXPECT_EQ(party->distributionMode, 2);
    const auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1708);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{2});
}

// A 1,201-byte notice of six 200-byte seats.
std::vector<uint8_t> Notice(const std::vector<std::pair<uint32_t, uint8_t>>& seats) {
    kit::LeBytes b;
    b.U8(0);
    for (size_t k = 0; k < 6; ++k) {
        const uint32_t id = k < seats.size() ? seats[k].first : 0;
        const uint8_t phase = k < seats.size() ? seats[k].second : 0;
        b.U8(k == 1 ? 2 : 0).U8(phase).U8(0).U8(id ? 1 : 0).U32(id).U32(uint32_t(100 * k)).U32(0);
        for (int i = 0; i < 3; ++i) b.Zeros(50).U8(255).U8(255).Zeros(9);
        b.U8(0);
    }
    return std::vector<uint8_t>(b.Str().begin(), b.Str().end());
}

// The loot division: a notice whose third seat starts the division applies the two before it and
// opens the window at 30 seconds; the stake is checked against the money; an occupied offer slot
// is refused; the stake request's 199 bytes; the error texts; the countdown's flash.
TEST_F(PartyWindows, TheLootDivisionFollowsItsNoticesAndChecksTheStake) {
    contents.RegisterContent(206, 1, TAG_1_0_0_0, -1);
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    for (auto registrar : ProtocolRegistrars()) registrar(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    auto* division = new CUIPartyBootyDivision(&ui);
    ui.AddWindow(division);
    ASSERT_TRUE(division->IsOpenable());
    self->GetStatus()->money = 1000;

    const std::vector<uint8_t> notice = Notice({{500, 8}, {601, 8}, {0, 7}});
    ASSERT_EQ(notice.size(), 1201u);
    division->ApplyDivisionNotice(notice.data(), notice.size());  // closed: seat 0 stops it
    EXPECT_FALSE(ui.IsWindowOpen(CUIPartyBootyDivision::kWindowId));
    const std::vector<uint8_t> start = Notice({{0, 7}});
    division->ApplyDivisionNotice(start.data(), start.size());
    EXPECT_TRUE(ui.IsWindowOpen(CUIPartyBootyDivision::kWindowId));
    EXPECT_EQ(division->seats[0].characterId, 0u);
    EXPECT_FLOAT_EQ(division->countdown, 30.0f);
    EXPECT_EQ(division->phase, CUIPartyBootyDivision::kStaking);
    clock.AdvanceMs(1500);
    division->Update(0.0f);
    EXPECT_FLOAT_EQ(division->countdown, 29.0f);
    division->ApplyDivisionNotice(notice.data(), notice.size());
    EXPECT_EQ(division->seats[0].characterId, 500u);
    EXPECT_EQ(division->seats[1].characterId, 601u);
    EXPECT_EQ(division->seats[1].money, 100);
    EXPECT_EQ(division->seats[1].choice, 2);
    EXPECT_EQ(division->seats[0].items[0], nullptr);  // empty records make no items
    EXPECT_TRUE(division->GetControl(18 + 5 + 1)->IsVisible());  // seat 1's mark of card 2
    EXPECT_EQ(division->seats[2].characterId, 0u);
    EXPECT_EQ(division->phase, CUIPartyBootyDivision::kStaking);

    auto* box = dynamic_cast<CUIControlEditBox*>(division->GetControl(CUIPartyBootyDivision::kStakeEdit));
    ASSERT_NE(box, nullptr);
    box->SetText("1001");
    division->CommitStake();
    EXPECT_EQ(division->stake, 0);
    EXPECT_EQ(Lines().back(), "T1088");
    box->SetText("1000");
    division->CommitStake();
    EXPECT_EQ(division->stake, 1000);
    kit::LeBytes golden;
    golden.U8(8).U32(500).U32(1000).U32(0);
    for (int i = 0; i < 3; ++i) golden.Zeros(50).U8(255).U8(255).Zeros(9);
    golden.U8(0).U8(0).U8(0);
    const auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1716);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(golden.Str().begin(), golden.Str().end()));
    EXPECT_TRUE(division->requestPending);
    // A refused request is answered by its error alone: the window may send again.
    EXPECT_EQ(kit::DispatchBody(core, 0x1716, {3}), 0);
    EXPECT_EQ(Lines().back(), "T7801");
    EXPECT_FALSE(division->requestPending);
    EXPECT_TRUE(division->IsMoneyStaked());

    QR_ITEM record;
    record.type = 0x00010005;
    NuvorItem first(record, nullptr), second(record, nullptr);
    second.SetInven(1);
    second.SetSlot(4);
    division->offeredItems[0] = &first;
    cursor.Mouse().SetPickedItem(&second);
    division->OfferItem(0);
    EXPECT_EQ(Lines().back(), "T1081");
    EXPECT_EQ(division->offeredItems[0], &first);
    EXPECT_FALSE(second.inUse);
    division->offeredItems[0] = nullptr;
    cursor.Mouse().Clear();

    CUIPartyBootyDivision::ShowError(77);
    EXPECT_EQ(Lines().back(), "Error Code : 77");

    // From 0:10 every fifth frame flashes orange, then yellow.
    division->countdown = 10.5f;
    for (int i = 0; i < 4; ++i) division->DrawTimer();
    EXPECT_EQ(division->countdownColour, 0xFF00FF00u);
    division->DrawTimer();
    EXPECT_EQ(division->countdownColour, 0xFFFF8000u);
    for (int i = 0; i < 5; ++i) division->DrawTimer();
    EXPECT_EQ(division->countdownColour, 0xFFFFFF00u);
    division->countdown = 0.0f;
    division->DrawTimer();
    EXPECT_EQ(division->countdownColour, 0xFFFFFFFFu);
    ui.CloseWindow(CUIPartyBootyDivision::kWindowId);
    EXPECT_EQ(division->stake, 0);
}

}  // namespace
