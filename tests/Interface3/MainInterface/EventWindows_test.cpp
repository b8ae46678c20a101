// The event windows on their own: the attendance card (561), the lucky number window (562) and its
// reward window (563), with the event tables written from their record layouts and the answers
// handed to the registered unpackers; requests go to the game-server double.
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Character/UIAutoCheckSystemMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "Network/StatusHudProtocols.h"
#include "Network/NetGameFunction.h"
#include "Network/NpcServiceProtocols.h"
#include "tables/PortalMgr.h"
#include "support/EntityKit.h"
#include "Network/Disposer.h"
#include "Network/EventRewardMessages.h"
#include "Network/ProtocolData.h"
#include "Network/TimedEventMessages.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "Interface3/MainInterface/UIAttendanceDlg.h"
#include "Interface3/MainInterface/UILuckyNumberDlg.h"
#include "Interface3/MainInterface/UILuckyRewardDlg.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOre = 0x2F1101, kCoal = 0x2F1102, kStone = 0x2F1103;

// A layout of the given control kinds ('b' button, 'i' image, 't' text box), 12 x 12 each in rows
// of 20.
std::string EventLayout(const std::string& kinds) {
    kit::UiLayoutFile file;
    file.width = 400;
    file.height = 400;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int type = kinds[i] == 'b' ? 0 : kinds[i] == 'i' ? 1 : 10;
        kit::UiControlRecord c = kit::LayoutControl(type, 14 * int(i % 20), 14 * int(i / 20), 12, 12);
        file.controls.push_back(c);
    }
    return file.Bytes();
}

std::string Kinds(std::initializer_list<std::pair<char, int>> runs) {
    std::string s;
    for (const auto& [kind, count] : runs) s.append(size_t(count), kind);
    return s;
}

std::vector<uint8_t> Vec(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1849: result, count, u16 attendance id, stamp-today flag (5 bytes).
std::vector<uint8_t> AttendanceBody(int result, int count, int id, int stamp) {
    kit::LeBytes b;
    b.U8(uint8_t(result)).U8(uint8_t(count)).U16(uint16_t(id)).U8(uint8_t(stamp));
    return Vec(b);
}

// 0x184A: result, 7 event numbers, 8 picks (7 used), event id, tier, i32 remaining (22 bytes).
std::vector<uint8_t> LuckyBody(int result, std::vector<int> numbers, std::vector<int> picks, int id, int tier,
                               int32_t remaining) {
    kit::LeBytes b;
    b.U8(uint8_t(result));
    for (int n : numbers) b.U8(uint8_t(n));
    for (int i = 0; i < 8; ++i) b.U8(uint8_t(i < int(picks.size()) ? picks[size_t(i)] : 0));
    b.U8(uint8_t(id)).U8(uint8_t(tier)).I32(remaining);
    return Vec(b);
}

// 0x184C: result, claimable, matches, 7 event numbers, 7 picks, event id, tier (19 bytes).
std::vector<uint8_t> RewardBody(int result, int claimable, int matches, std::vector<int> numbers, std::vector<int> picks,
                                int id, int tier) {
    kit::LeBytes b;
    b.U8(uint8_t(result)).U8(uint8_t(claimable)).U8(uint8_t(matches));
    for (int n : numbers) b.U8(uint8_t(n));
    for (int n : picks) b.U8(uint8_t(n));
    b.U8(uint8_t(id)).U8(uint8_t(tier));
    return Vec(b);
}

class EventWindows : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = "bitmaps/interface4/ui/";
        root.WriteFile(folder + "attendance.ui", EventLayout(Kinds({{'b', 2}, {'i', 56}})));
        root.WriteFile(folder + "luckynumber.ui",
                       EventLayout(Kinds({{'b', 2}, {'t', 8}, {'b', 2}, {'i', 112}, {'b', 7}, {'i', 127}})));
        root.WriteFile(folder + "luckynumber_reward.ui",
                       EventLayout(Kinds({{'b', 2}, {'t', 8}, {'b', 1}, {'i', 232}})));
        kit::SoundFolderBuilder sounds(root);
        for (const char* name : {"AttendanceStamp.wav", "LuckyNumber.wav", "click.wav", "ThemePark_Event_Drop.wav",
                                 "ThemePark_Event_Drop_2.wav"})
            sounds.Interface(name);
        sound.Start();

        kit::WriteRequiredItemData(root);
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcRows(etc);
        kit::AddItemRecord(etcRows, etc, int(kOre), "Ore", 73);
        kit::AddItemRecord(etcRows, etc, int(kCoal), "Coal", 73);
        kit::AddItemRecord(etcRows, etc, int(kStone), "Stone", 73);
        etcRows.WriteTo(root, "data/ItemEtc.bin");
        // Card 7: days 1-28 ore, coal, stone in turn, day 28 without reward.
        kit::RecordFileBuilder card(AttendanceTableLayout());
        auto& row = card.Add().Set("ID", 7);
        const uint32_t cycle[3] = {kOre, kCoal, kStone};
        for (int d = 1; d <= 27; ++d) row.Set("Days_GetItem_" + std::to_string(d), int(cycle[(d - 1) % 3]));
        card.WriteTo(root, "data/Attendance.bin");
        // Event 9: tier 0 the seven rewards ore, coal, stone, ore, coal, stone, ore; tier 1 all coal.
        kit::RecordFileBuilder lucky(LuckyNumberTableLayout());
        auto& event = lucky.Add().Set("ID", 9);
        for (int r = 1; r <= 7; ++r) {
            event.Set("LuckyNumber_1_" + std::to_string(r), int(cycle[(r - 1) % 3]));
            event.Set("LuckyNumber_2_" + std::to_string(r), int(kCoal));
        }
        lucky.WriteTo(root, "data/LuckyNumber.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);

        kit::RecordFileBuilder text(TextTableLayout());
        text.Add().Set("ID", 19450).Set("Text", "stamped {0}");
        text.Add().Set("ID", 19460).Set("Text", "{0}m{1}s");
        text.Add().Set("ID", 19461).Set("Text", "{0} match");
        text.Add().Set("ID", 19462).Set("Text", "no reward");
        text.Add().Set("ID", 19464).Set("Text", "won {0}:{2}");
        text.Add().Set("ID", 19465).Set("Text", "{0}/{1}/{2}");
        for (int id : {1920104, 1920116, 1920117, 1900044, 1900045, 1900046, 1900047, 1900048, 9502})
            text.Add().Set("ID", id).Set("Text", "T" + std::to_string(id));
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());

        g_ServerTime.Clear();
        g_ServerTime.Sync(ServerTimeRecord{0, 30, 12, 14, 11, 126, 0, 0, 0}, 0);
        for (CUIBase* w : std::initializer_list<CUIBase*>{card561 = new CUIAttendanceDlg(&ui),
                                                          lucky562 = new CUILuckyNumberDlg(&ui),
                                                          reward563 = new CUILuckyRewardDlg(&ui)})
            ui.AddWindow(w);
        RegisterTimedEventRequests(core);
        RegisterEventRewardProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        for (int id : {561, 562, 563}) ui.CloseWindow(id);
        g_ServerTime.Clear();
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    bool Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    size_t PlayedCount(const std::string& name) {
        const auto played = sound.Played();
        return size_t(std::count(played.begin(), played.end(), name));
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count);
        return server.Received();
    }
    bool Visible(const CUIBase& window, int index) {
        const CUIControlBase* c = window.GetControl(index);
        return c && c->IsVisible();
    }
    int StampCount() {
        int n = 0;
        for (int d = 0; d < 28; ++d) n += card561->IsDayStamped(d) ? 1 : 0;
        return n;
    }
    // The number the drawn digits of row show: -1 when none or more than one image per group.
    int Shown(const CUIBase& window, int tens, int ones, int row) {
        int t = -1, o = -1, count = 0;
        for (int d = 0; d < 6; ++d)
            if (Visible(window, tens + 6 * row + d)) t = d, ++count;
        for (int d = 0; d < 10; ++d)
            if (Visible(window, ones + 10 * row + d)) o = d, ++count;
        return count == 2 ? t * 10 + o : count == 0 ? 0 : -1;
    }
    std::string Box(const CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetText() : "?";
    }
    // Frames of dt seconds for the open windows.
    void Frames(CUIBase& window, int count, float dt) {
        for (int i = 0; i < count; ++i) window.Update(dt);
    }

    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    kit::SoundRig sound{root};
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CChatWindows chat;
    NuvorSystemClass system;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CTextMgr> texts;
    CUIMgr ui{false};
    CUIAttendanceDlg* card561 = nullptr;
    CUILuckyNumberDlg* lucky562 = nullptr;
    CUILuckyRewardDlg* reward563 = nullptr;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

TEST_F(EventWindows, LayoutsWithAnotherControlCountLeaveTheWindowsUnopenable) {
    EXPECT_TRUE(card561->IsOpenable());
    EXPECT_TRUE(lucky562->IsOpenable());
    EXPECT_TRUE(reward563->IsOpenable());
    root.WriteFile("bitmaps/interface4/ui/attendance.ui", EventLayout(Kinds({{'b', 2}, {'i', 57}})));
    root.WriteFile("bitmaps/interface4/ui/luckynumber.ui", EventLayout(Kinds({{'b', 2}, {'i', 255}})));
    root.WriteFile("bitmaps/interface4/ui/luckynumber_reward.ui", EventLayout(Kinds({{'b', 2}, {'i', 240}})));
    EXPECT_FALSE(CUIAttendanceDlg(&ui).IsOpenable());
    EXPECT_FALSE(CUILuckyNumberDlg(&ui).IsOpenable());
    EXPECT_FALSE(CUILuckyRewardDlg(&ui).IsOpenable());
}

// Opened before the game's first ask is answered (the mini map bar's button), the card shows no day
// attended: the layout's stamps stood on all 28.
TEST_F(EventWindows, AnEmptyCardShowsNoDayAttended) {
    EXPECT_FALSE(card561->IsLoaded());
    EXPECT_EQ(StampCount(), 0);
}

// (0, 5, 7, 1): the card opens with four stamps; three seconds of open frames later the stamp sound,
// day 5's stamp and text 19450 naming day 5's reward (coal) as type 6.
TEST_F(EventWindows, TodaysStampFollowsThreeSecondsAfterTheCardOpens) {
    ASSERT_EQ(Dispatch(0x1849, AttendanceBody(0, 5, 7, 1)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(561));
    EXPECT_EQ(StampCount(), 4);
    ASSERT_NE(card561->GetDayItem(4), nullptr);
    EXPECT_EQ(card561->GetDayItem(4)->GetId().type, kCoal);
    EXPECT_EQ(card561->GetDayItem(27), nullptr);  // a day without reward
    Frames(*card561, 29, 0.1f);
    EXPECT_EQ(StampCount(), 4);
    EXPECT_EQ(PlayedCount("attendancestamp.wav"), 0u);
    Frames(*card561, 2, 0.1f);
    EXPECT_EQ(StampCount(), 5);
    EXPECT_TRUE(card561->IsDayStamped(4));
    EXPECT_EQ(PlayedCount("attendancestamp.wav"), 1u);
    ASSERT_FALSE(chat.History().empty());
    EXPECT_EQ(ChatLines().back(), "stamped Coal/6");
    // Once stamped, nothing more happens.
    Frames(*card561, 40, 0.1f);
    EXPECT_EQ(StampCount(), 5);
    EXPECT_EQ(PlayedCount("attendancestamp.wav"), 1u);
}

TEST_F(EventWindows, AnswersThatDoNotOpenTheCard) {
    // Result 3 updates the closed card: five stamps, no sound, no line.
    ASSERT_EQ(Dispatch(0x1849, AttendanceBody(3, 5, 7, 0)), 0);
    EXPECT_FALSE(ui.IsWindowOpen(561));
    EXPECT_EQ(StampCount(), 5);
    Frames(*card561, 40, 0.1f);
    EXPECT_EQ(PlayedCount("attendancestamp.wav"), 0u);
    EXPECT_TRUE(chat.History().empty());
    // Result 1 changes nothing.
    ASSERT_EQ(Dispatch(0x1849, AttendanceBody(1, 9, 7, 0)), 0);
    EXPECT_EQ(StampCount(), 5);
    // A count beyond the card stamps its 27 rewarded days and never reads past day 28.
    ASSERT_EQ(Dispatch(0x1849, AttendanceBody(3, 40, 7, 1)), 0);
    EXPECT_EQ(card561->GetStampedCount(), 28);
    EXPECT_EQ(StampCount(), 27);
    EXPECT_FALSE(card561->IsStampPending());
    // A short body is refused; an unknown card leaves the window unopenable and closed.
    ASSERT_EQ(Dispatch(0x1849, std::vector<uint8_t>{0, 5, 7, 0}), 0);
    EXPECT_FALSE(ui.IsWindowOpen(561));
    ASSERT_EQ(Dispatch(0x1849, AttendanceBody(0, 5, 8, 1)), 0);
    EXPECT_FALSE(ui.IsWindowOpen(561));
    EXPECT_FALSE(card561->IsOpenable());
}

TEST_F(EventWindows, CardClosesByItsButtonAndKeepsItsData) {
    ASSERT_EQ(Dispatch(0x1849, AttendanceBody(0, 3, 7, 0)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(561));
    ASSERT_TRUE(Click(*card561, CUIAttendanceDlg::kClose));
    EXPECT_FALSE(ui.IsWindowOpen(561));
    EXPECT_EQ(PlayedCount("click.wav"), 1u);
    EXPECT_EQ(StampCount(), 3);
}

// Remaining 90: 19460 with 1 and 30, counting down; at the end the first open row's pick button.
TEST_F(EventWindows, CountdownThenTheFirstOpenRowBecomesSelectable) {
    ASSERT_EQ(Dispatch(0x184A, LuckyBody(0, {5, 23, 45, 0, 0, 0, 0}, {12, 0, 0, 0, 0, 0, 0}, 9, 0, 90)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(562));
    lucky562->Update(0.016f);
    EXPECT_EQ(Box(*lucky562, CUILuckyNumberDlg::kCountdownText), "1m30s");
    EXPECT_TRUE(Visible(*lucky562, CUILuckyNumberDlg::kCountdownPanel));
    EXPECT_EQ(Shown(*lucky562, CUILuckyNumberDlg::kEventTens, CUILuckyNumberDlg::kEventOnes, 1), 23);
    EXPECT_EQ(Shown(*lucky562, CUILuckyNumberDlg::kPickTens, CUILuckyNumberDlg::kPickOnes, 0), 12);
    EXPECT_EQ(lucky562->GetSelectableRow(), -1);
    ASSERT_NE(lucky562->GetReward(2), nullptr);
    EXPECT_EQ(lucky562->GetReward(2)->GetId().type, kStone);
    clock.AdvanceMs(31000);
    g_ServerTime.Update();
    lucky562->Update(0.016f);
    EXPECT_EQ(Box(*lucky562, CUILuckyNumberDlg::kCountdownText), "0m59s");
    clock.AdvanceMs(60000);
    g_ServerTime.Update();
    lucky562->Update(0.016f);
    EXPECT_EQ(lucky562->GetSelectableRow(), 1);
    EXPECT_TRUE(Visible(*lucky562, CUILuckyNumberDlg::kFirstPick + 1));
    EXPECT_FALSE(Visible(*lucky562, CUILuckyNumberDlg::kCountdownText));
    EXPECT_FALSE(Visible(*lucky562, CUILuckyNumberDlg::kCountdownPanel));
    // A remaining time above an hour is refused.
    lucky562->SetRemainingTime(3601);
    EXPECT_EQ(lucky562->GetDeadline(), -1);
}

// A pick sends 0x184B once until the answer; (0, 7, 2) spins: tens stop on 0 after 1.5 s, ones on
// 7 after 3.0 s, then nine toggles 0.2 s apart and the number stays.
TEST_F(EventWindows, PickSendsOnceAndTheWheelsStopOnTheDrawnNumber) {
    ASSERT_EQ(Dispatch(0x184A, LuckyBody(0, {7, 1, 2, 3, 4, 5, 6}, {9, 8, 0, 0, 0, 0, 0}, 9, 0, 0)), 0);
    lucky562->Update(0.016f);
    ASSERT_EQ(lucky562->GetSelectableRow(), 2);
    Click(*lucky562, CUILuckyNumberDlg::kFirstPick + 3);  // not the selectable row: nothing sent
    ASSERT_TRUE(Click(*lucky562, CUILuckyNumberDlg::kFirstPick + 2));
    EXPECT_TRUE(Click(*lucky562, CUILuckyNumberDlg::kFirstPick + 2));  // pending: nothing more
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x184B);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{2}));
    EXPECT_EQ(PlayedCount("luckynumber.wav"), 1u);

    ASSERT_EQ(Dispatch(0x184B, std::vector<uint8_t>{0, 7, 2}), 0);
    EXPECT_EQ(lucky562->GetSpinPhase(), 1);
    float t = 0.0f;
    float tensStop = -1.0f, onesStop = -1.0f;
    while (t < 10.0f && lucky562->GetSpinPhase() != 0) {
        const int before = lucky562->GetSpinPhase();
        lucky562->Update(0.01f);
        t += 0.01f;
        if (before == 1 && lucky562->GetSpinPhase() == 2) tensStop = t;
        if (before == 2 && lucky562->GetSpinPhase() == 3) {
            onesStop = t;
            EXPECT_EQ(Shown(*lucky562, CUILuckyNumberDlg::kPickTens, CUILuckyNumberDlg::kPickOnes, 2), 7);
        }
    }
    EXPECT_GE(tensStop, 1.5f);
    EXPECT_LT(tensStop, 1.5f + 6 * 0.02f + 0.05f);
    EXPECT_GE(onesStop, 3.0f);
    EXPECT_EQ(lucky562->GetBlinkCount(), 9);
    EXPECT_EQ(Shown(*lucky562, CUILuckyNumberDlg::kPickTens, CUILuckyNumberDlg::kPickOnes, 2), 7);
    EXPECT_EQ(lucky562->GetPick(2), 7);

    // 45: tens stop on 4, ones on 5.
    lucky562->StartSpin(3, 45);
    for (int i = 0; i < 1000 && lucky562->GetSpinPhase() != 0; ++i) lucky562->Update(0.01f);
    EXPECT_EQ(Shown(*lucky562, CUILuckyNumberDlg::kPickTens, CUILuckyNumberDlg::kPickOnes, 3), 45);
}

// A pick answer with a row beyond the seven or a number beyond 59 is refused like a failed pick.
TEST_F(EventWindows, OutOfRangePickAnswersOnlyClearTheBusyMark) {
    ASSERT_EQ(Dispatch(0x184A, LuckyBody(0, {1, 2, 3, 4, 5, 6, 7}, {}, 9, 0, 0)), 0);
    lucky562->Update(0.016f);
    for (const auto& body : {std::vector<uint8_t>{0, 60, 0}, std::vector<uint8_t>{0, 7, 7}, std::vector<uint8_t>{4, 7, 0}}) {
        ASSERT_TRUE(Click(*lucky562, CUILuckyNumberDlg::kFirstPick));
        EXPECT_EQ(lucky562->pickBusy, 1);
        ASSERT_EQ(Dispatch(0x184B, body), 0);
        EXPECT_EQ(lucky562->pickBusy, 0);
        EXPECT_EQ(lucky562->GetSpinPhase(), 0);
        EXPECT_EQ(lucky562->GetSelectableRow(), 0);
    }
    EXPECT_EQ(Sent(3).size(), 3u);
    // An unknown event or a tier above 2 leaves the window closed and unopenable.
    ui.CloseWindow(562);
    ASSERT_EQ(Dispatch(0x184A, LuckyBody(0, {1, 2, 3, 4, 5, 6, 7}, {}, 9, 3, 0)), 0);
    EXPECT_FALSE(ui.IsWindowOpen(562));
    EXPECT_FALSE(lucky562->IsOpenable());
}

TEST_F(EventWindows, RewardWindowMatchesBlinkAndClaim) {
    // Matches 1: text 19461, no blinking, claim shown.
    ASSERT_EQ(Dispatch(0x184C, RewardBody(0, 1, 1, {23, 1, 2, 3, 4, 5, 6}, {23, 9, 0, 0, 0, 0, 0}, 9, 0)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(563));
    EXPECT_EQ(Box(*reward563, CUILuckyRewardDlg::kResultText), "1 match");
    EXPECT_TRUE(Visible(*reward563, CUILuckyRewardDlg::kClaimButton));
    EXPECT_FALSE(Visible(*reward563, CUILuckyRewardDlg::kClaimedMark));
    Frames(*reward563, 10, 0.35f);
    EXPECT_EQ(reward563->GetBlinkCount(), 0);

    // 23 picked in two rows, two matches: both rows' drawn digits blink, then stay.
    ui.CloseWindow(563);
    ASSERT_EQ(Dispatch(0x184C, RewardBody(0, 1, 2, {23, 1, 2, 3, 4, 5, 6}, {23, 23, 9, 0, 0, 0, 0}, 9, 0)), 0);
    reward563->Update(0.31f);
    EXPECT_EQ(Shown(*reward563, CUILuckyRewardDlg::kPickTens, CUILuckyRewardDlg::kPickOnes, 0), 23);
    reward563->Update(0.31f);
    EXPECT_EQ(Shown(*reward563, CUILuckyRewardDlg::kPickTens, CUILuckyRewardDlg::kPickOnes, 0), 0);
    EXPECT_EQ(Shown(*reward563, CUILuckyRewardDlg::kPickTens, CUILuckyRewardDlg::kPickOnes, 1), 0);
    EXPECT_EQ(Shown(*reward563, CUILuckyRewardDlg::kPickTens, CUILuckyRewardDlg::kPickOnes, 2), 9);
    Frames(*reward563, 20, 0.31f);
    EXPECT_FALSE(reward563->IsBlinking());
    EXPECT_EQ(Shown(*reward563, CUILuckyRewardDlg::kPickTens, CUILuckyRewardDlg::kPickOnes, 1), 23);

    // Claim once until the answer; 3 names the third tier-0 reward (stone); 9 posts 19462.
    ASSERT_TRUE(Click(*reward563, CUILuckyRewardDlg::kClaimButton));
    ASSERT_TRUE(Click(*reward563, CUILuckyRewardDlg::kClaimButton));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x184D);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0}));
    ASSERT_EQ(Dispatch(0x184D, std::vector<uint8_t>{0, 3}), 0);
    EXPECT_EQ(ChatLines().back(), "won 3:Stone/12");
    EXPECT_FALSE(Visible(*reward563, CUILuckyRewardDlg::kClaimButton));
    EXPECT_TRUE(Visible(*reward563, CUILuckyRewardDlg::kClaimedMark));
    ASSERT_EQ(Dispatch(0x184D, std::vector<uint8_t>{0, 9}), 0);
    EXPECT_EQ(ChatLines().back(), "no reward/12");
}

TEST_F(EventWindows, TheNumberWindowsRewardButtonAsksOnceAndClosesAnOpenRewardWindow) {
    ASSERT_EQ(Dispatch(0x184A, LuckyBody(0, {1, 2, 3, 4, 5, 6, 7}, {}, 9, 1, -1)), 0);
    EXPECT_EQ(lucky562->GetReward(0)->GetId().type, kCoal);  // tier 1
    ASSERT_TRUE(Click(*lucky562, CUILuckyNumberDlg::kRewardButton));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x184C);
    ui.OpenWindow(563, 0);
    ASSERT_TRUE(Click(*lucky562, CUILuckyNumberDlg::kRewardButton));
    EXPECT_FALSE(ui.IsWindowOpen(563));
}

// Notices of the group: the theme-park drops, the region notice and the auto-check texts.
TEST_F(EventWindows, DropSoundsAndRegionNotice) {
    struct Case {
        uint32_t code;
        const char* sound;
    };
    for (const Case& c : {Case{2923592, "themepark_event_drop.wav"}, Case{2923597, "themepark_event_drop_2.wav"},
                          Case{2923598, nullptr}, Case{2923591, nullptr}}) {
        const size_t before = sound.Played().size();
        kit::LeBytes b;
        b.U32(c.code);
        ASSERT_EQ(Dispatch(0x1837, Vec(b)), 0);
        const auto played = sound.Played();
        if (c.sound) {
            ASSERT_EQ(played.size(), before + 1) << c.code;
            EXPECT_EQ(played.back(), c.sound);
        } else {
            EXPECT_EQ(played.size(), before) << c.code;
        }
    }
    kit::LeBytes region;
    region.U8(12).I32(7);
    ASSERT_EQ(Dispatch(0x1A1E, Vec(region)), 0);
    EXPECT_EQ(ChatLines().back(), "[ 7 ]/6");  // no kind text: the line begins at its bracket
}

// The notices of the group, from bodies written at their sizes: the item banner (29) and
// the auto-check texts (6, 14, 5); the rolling banner's 0x1834 belongs to its window's tests.
TEST_F(EventWindows, BannerAndAutoCheckNotices) {
    auto* banner = new CNotificationSentence(&ui);
    auto* autoCheck = new CUIAutoCheckSystemMgr(&ui);
    for (CUIBase* w : {static_cast<CUIBase*>(banner), static_cast<CUIBase*>(autoCheck)})
        ui.AddWindow(w);
    kit::LeBytes item;
    item.I32(3).U32(kCoal).Text("Aria,%s%n", 21);
    ASSERT_EQ(item.Str().size(), 29u);
    ASSERT_EQ(Dispatch(0x184E, Vec(item)), 0);
    banner->Update(0.0f);  // the queued sentence rises into the bottom line
    EXPECT_EQ(banner->GetLine(2), "Aria,%s%n/ 3/ Coal");
    kit::LeBytes unknown;
    unknown.I32(3).U32(0x777777).Text("Brom", 21);
    ASSERT_EQ(Dispatch(0x184E, Vec(unknown)), 0);
    banner->Update(1.0f);
    banner->Update(0.0f);
    EXPECT_EQ(banner->GetLine(2), "Aria,%s%n/ 3/ Coal");

    // 0x182B: 10 attempts used prints 0 left; 11 prints nothing.
    const size_t before = chat.History().size();
    kit::LeBytes ten;
    ten.U8(0).I32(1).U8(10);
    ASSERT_EQ(Dispatch(0x182B, Vec(ten)), 0);
    ASSERT_EQ(chat.History().size(), before + 2);
    EXPECT_EQ(ChatLines().back(), "T1920116 0 T1920117/6");
    kit::LeBytes eleven;
    eleven.U8(0).I32(1).U8(11);
    ASSERT_EQ(Dispatch(0x182B, Vec(eleven)), 0);
    EXPECT_EQ(chat.History().size(), before + 2);

    // 0x1A11 and 0x1A14 keep the local player's check values.
    kit::EntityWorld world;
    auto* player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 5).At(0, 0, 0).Insert(world.Scene()));
    g_pPlayerEntity = player;
    kit::LeBytes start;
    start.U8(1).I32(30).I32(4).U8(6).I32(120);
    ASSERT_EQ(start.Str().size(), 14u);
    ASSERT_EQ(Dispatch(0x1A11, Vec(start)), 0);
    EXPECT_EQ(ChatLines().back(), "T1900044 30 T1900045/12");
    EXPECT_EQ(player->autoCheck.kind, 4);
    EXPECT_EQ(player->autoCheck.value, 6);
    EXPECT_EQ(player->autoCheck.limitSeconds, 120);
    kit::LeBytes time;
    time.U8(2).I32(45);
    ASSERT_EQ(Dispatch(0x1A14, Vec(time)), 0);
    EXPECT_EQ(ChatLines().back(), "T1900048 45 T9502/12");
    EXPECT_EQ(player->autoCheck.value, 2);
    g_pPlayerEntity = nullptr;
}

// The 6-byte 0x1844 request: u32 the value kind, u16 the value typed.
TEST_F(EventWindows, TheSetValueRequestIsSixBytes) {
    RegisterStatusHudProtocols(core);
    const uint8_t block[8] = {3, 0, 0, 0, 12, 0, 0xEE, 0xEE};
    ASSERT_EQ(core.SendProtocol(0x1844, block, g_NullNuvorID2), 0);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{3, 0, 0, 0, 12, 0}));
}

// 0x1A13 {0, check value, seconds}: the values are kept; a revive point no portal is registered for
// moves nobody and reports nothing; a refusal prints 1900047.
TEST_F(EventWindows, TheCheckAnswerKeepsItsValues) {
    RegisterMapLoginRequests(core);
    RegisterNpcServiceProtocols(core);
    kit::EntityWorld world;
    auto* player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 5).At(10, 0, 10).Insert(world.Scene()));
    g_pPlayerEntity = player;
    player->revivePoint = 0x7777;
    kit::LeBytes refused;
    refused.U8(1).U8(0).I32(0);
    ASSERT_EQ(Dispatch(0x1A13, Vec(refused)), 0);
    EXPECT_EQ(ChatLines().back(), "T1900047/12");
    kit::LeBytes answer;
    answer.U8(0).U8(6).I32(300);
    ASSERT_EQ(Dispatch(0x1A13, Vec(answer)), 0);
    EXPECT_EQ(player->autoCheck.value, 6);
    EXPECT_EQ(player->autoCheck.limitSeconds, 300);
    EXPECT_EQ(player->timedValue, 300);
    EXPECT_EQ(player->position.x, 10.0f);
    core.FlushSend();
    EXPECT_FALSE(server.WaitForFrames(1, 100));
    g_pPlayerEntity = nullptr;
}

}  // namespace
