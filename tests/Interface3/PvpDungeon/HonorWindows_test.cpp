// The honor hub (136) with its kill pages (137, 138) and recall-charge popup (492), the reward
// windows (473, 474, 475), the win reward window (506) and the battle-time effect (504), on the game's
// own layouts: notices go in through the registered handlers with hand-written bodies, requests are
// read back from the game-server double.
#include "Interface3/PvpDungeon/UIHonorInfoDlg.h"
#include "Interface3/PvpDungeon/UIHonorKillWindow.h"
#include "Interface3/PvpDungeon/UIHonorRecallChargeDlg.h"
#include "Interface3/PvpDungeon/UIHonorRewardWndManager.h"
#include "Interface3/PvpDungeon/UIHonorWinRewardWnd.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Interface3/PvpDungeon/UIRoundEffect.h"

#include "EntityObject/Biotic.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/HonorRewardMessages.h"
#include "Network/PartyMessages.h"
#include "Network/ProtocolData.h"
#include "Network/PvPActionMessages.h"
#include "Network/EntityStateMessages.h"
#include "Network/WindowFeedMessages.h"
#include "Network/WorldStateMessages.h"
#include "Text/FontClass.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/HonorBodies.h"
#include "support/HonorWindowSuite.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <ctime>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The honor texts: plain "T<n>", the formatted ones with their placeholders.
std::unique_ptr<CTextMgr> HonorTexts() {
    // The path does not exist, so the texts are the ones added here. The "{0},{1}" records make
    // the two values of a time, date or page visible in the expected strings, as in "13,05" or
    // "1,2".
    auto texts = std::make_unique<CTextMgr>("/nonexistent-honor-texts");
    for (int n : {85, 402, 403, 1650, 1651, 1652, 1653, 1905304, 7768, 700519, 2006039, 2006059, 2006057, 2006055,
                  2006058, 2006041, 2006042, 7771, 8000004, 6302, 6303, 1400022, 2006028, 2006030, 2006033, 2006088,
                  5000001, 5000002, 5000003, 5000004})
        texts->AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
    for (int n = 2006006; n <= 2006026; ++n) texts->AddTextRecord(n, "Help line " + std::to_string(n), "", "", 0.0f);
    for (int n : {2006000, 2006001, 2006002, 2006003, 2005013})
        texts->AddTextRecord(n, "{0},{1}", "", "", 0.0f);
    for (int n : {2006031, 2006032, 2006060, 2006065})
        texts->AddTextRecord(n, "T" + std::to_string(n) + ":{0}", "", "", 0.0f);
    return texts;
}

// The suite in support supplies the desk, the connection and the helpers; this class adds the hub
// and the honor values. List and Answer bring notices in through the handlers, Sent and Lines hand
// out the requests and chat lines since their last call, so tests also call them with the result
// ignored to discard what came before.
class HonorWindows : public kit::HonorWindowSuite {
protected:
    HonorWindows() : HonorWindowSuite(HonorTexts) {}
    void SetUp() override {
        SetUpDesk();
        // A failed ASSERT inside SetUpDesk leaves only that function, so it has to be checked here
        // before windows are built on a half-made desk.
        if (HasFatalFailure()) return;
        hub = Make<CUIHonorWindow>();
        // The hub creates its pages and the popup itself; these three pointers are borrowed from
        // it and are valid as long as it is.
        kill = hub->GetKillPage();
        killers = hub->GetBeenKilledPage();
        popup = hub->GetRecallChargeDlg();
    }
    // Kills 10 and deaths 2 points; caps kill 100, game time 300, cron 200; 1000 cron a point;
    // thresholds 50, 100, 200, 300 ... 900, T10 1000.
    void ReserveHonorKeys() {
        Reserve("KEY_HONOR_KILL_POINT", "SKEY_HONOR_POINT_PER_KILL = 10; SKEY_HONOR_POINT_PER_DEATH = 2;");
        Reserve("KEY_HONOR_POINT_MAX",
                "SKEY_HONOR_POINT_KILL_MAX = 100; SKEY_HONOR_POINT_GAMETIME_MAX = 300; SKEY_HONOR_POINT_CRON_MAX = 200;");
        Reserve("KEY_HONOR_CRON_PER_POINT", "SKEY_HONOR_CRON_PER_POINT = 1000;");
        // The step from T8 (700) to T9 (900) is wider than its neighbours, so a grade cannot be
        // worked out by dividing the total by 100.
        const int points[10] = {50, 100, 200, 300, 400, 500, 600, 700, 900, 1000};
        for (int n = 1; n <= 10; ++n) {
            const std::string key = "KEY_HONOR_TOT_GRADE_" + std::to_string(n);
            // For n = 3 this gives "SKEY_HONOR_TOT_GRADE_3_POINT = 200;", one key with one
            // argument for each grade.
            const std::string args =
                "SKEY_HONOR_TOT_GRADE_" + std::to_string(n) + "_POINT = " + std::to_string(points[n - 1]) + ";";
            Reserve(key.c_str(), args.c_str());
        }
    }
    // 0 stands for a control that is missing or no text box; the row colours compared below have a
    // full alpha byte and cannot be mistaken for it.
    uint32_t ColourOf(CUIBase& window, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
        return box ? box->GetNormalColour() : 0;
    }
    // A list notice of n entries of a kind, ids from first.
    void List(uint8_t kind, int n, uint32_t first = 100, uint8_t online = 0, uint8_t charges = 0) {
        // Kind 1 fills the list of players killed and kind 0 the list of killers. The ids run on
        // from first and the names follow them, so List(0, 2, 300) gives N300 and N301.
        std::vector<kit::KillEntryBytes> entries;
        for (int i = 0; i < n; ++i) {
            kit::KillEntryBytes e;
            e.id = first + uint32_t(i);
            e.name = "N" + std::to_string(e.id);
            e.listKind = kind;
            e.online = online;
            e.charges = charges;
            entries.push_back(e);
        }
        Answer(0x1A30, kit::KillListNotice(0, kind, n, entries));
    }

    CUIHonorWindow* hub = nullptr;
    CUIHonorKillWindow* kill = nullptr;
    CUIHonorBeenKilledWindow* killers = nullptr;
    CUIHonorRecallChargeDlg* popup = nullptr;
};

// ---------------------------------------------------------------- hub

TEST_F(HonorWindows, ResultCodesPostTheirTextsAndVoices) {
    struct Case {
        int code;
        std::vector<std::string> lines;
        const char* voice;
    };
    // Codes 4 and 5 share a text, while 0, 80 and 33 fall to the general text 8000004. Code 65 has
    // a placeholder, which is filled with -1 when no value is given.
    const Case cases[] = {
        {73, {"T2006042"}, nullptr},
        {12, {"T402"}, "SystemVoice\\sys_voice23.wav"},
        {2, {"T1650"}, "SystemVoice\\sys_voice08.wav"},
        {4, {"T1652"}, nullptr},
        {5, {"T1652"}, nullptr},
        {0, {"T8000004"}, nullptr},
        {80, {"T8000004"}, nullptr},
        {33, {"T8000004"}, nullptr},
        {65, {"T2006060:-1"}, nullptr},
    };
    // Discards lines from the set-up, so that the first case sees just its own.
    Lines();
    for (const Case& c : cases) {
        CUIHonorWindow::ShowHonorResult(c.code);
        EXPECT_EQ(Lines(), c.lines) << c.code;
        const char* voice = CUIHonorWindow::ResultText(c.code).voice;
        // A null voice is turned into an empty string first, since a std::string must not be built
        // from a null pointer.
        EXPECT_EQ(voice ? std::string(voice) : std::string(), c.voice ? std::string(c.voice) : std::string()) << c.code;
    }
    // These codes must post no line at all, not even the general text.
    for (int silent : {1, 7, 8, 9, 10, 11, 14, 40, 47, 50, 51, 52, 54, 56, 58}) {
        CUIHonorWindow::ShowHonorResult(silent);
        EXPECT_TRUE(Lines().empty()) << silent;
    }
}

TEST_F(HonorWindows, SummaryClampsGradesAndKeepsItselfWithoutValues) {
    // Without the reserved values the summary keeps what it had (all zero here).
    Answer(0x1464, kit::HonorRecord(5, 0, 0, 0));
    // Five kills would be worth 50 points, but the point values are not reserved yet, so the total
    // stays 0.
    EXPECT_EQ(hub->GetSummary().total, 0);

    ReserveHonorKeys();
    // 20 kills give 200 points, above the cap of 100.
    Answer(0x1464, kit::HonorRecord(20, 0, 0, 0));
    EXPECT_EQ(hub->GetSummary().killPoints, 100);
    EXPECT_EQ(hub->GetSummary().killCap, 100);
    // 100 kill + 100 game-time points: exactly T3.
    Answer(0x1464, kit::HonorRecord(10, 0, 1000, 999));
    // 10 kills give 100 points and the game time of 1000 another 100, while a cron of 999 is below
    // the rate of 1000 and gives none. The total of 200 meets T3 exactly, so reaching a threshold
    // already counts as that grade, and the span is 300 - 200.
    const HonorSummary s = hub->GetSummary();
    EXPECT_EQ(s.cronPoints, 0);  // below one rate
    EXPECT_EQ(s.total, 200);
    EXPECT_EQ(s.grade, 3);
    EXPECT_EQ(s.previousThreshold, 200);
    EXPECT_EQ(s.nextThreshold, 300);
    EXPECT_EQ(s.span, 100);
    // Below T1: grade 0, span T1.
    Answer(0x1464, kit::HonorRecord(1, 1, 0, 2500));
    // One kill gives 10, one death adds 2, and 2500 cron gives 2, since the division drops the
    // rest: 14 in total. Below T1 the span runs from 0 to the first threshold, 50.
    EXPECT_EQ(hub->GetSummary().total, 14);
    EXPECT_EQ(hub->GetSummary().grade, 0);
    EXPECT_EQ(hub->GetSummary().previousThreshold, 0);
    EXPECT_EQ(hub->GetSummary().span, 50);
    // Every part at its cap: 100 + 300 + 200 = 600, exactly T7.
    Answer(0x1464, kit::HonorRecord(10, 0, 3000, 200000));
    EXPECT_EQ(hub->GetSummary().grade, 7);
    EXPECT_EQ(hub->GetSummary().nextThreshold, 700);
    // Without the reserved values the summary keeps what it showed.
    reserved.reset();
    Answer(0x1464, kit::HonorRecord(1, 0, 0, 0));
    EXPECT_EQ(hub->GetSummary().total, 600);
    // A cron rate of 0 gives no cron points (and never divides by it).
    Reserve("KEY_HONOR_CRON_PER_POINT", "SKEY_HONOR_CRON_PER_POINT = 0;");
    EXPECT_EQ(CUIHonorWindow::CalcCronPoints(50000), 0);
}

// Follows a press from the hub down: an open popup gets it first, and the page below receives it
// only once the popup is closed.
TEST_F(HonorWindows, PopupsTakeInputFirstAndPagesSwitchOnce) {
    ui.OpenWindow(CUIHonorWindow::kWindowId, 0);
    auto sent = Sent();
    // The order is part of the check: opening the hub asks for the kill list with 1, then for the
    // honor record with 0.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].opcode, 0x1A30);
    EXPECT_EQ(sent[0].body, Bytes{1});
    EXPECT_EQ(sent[1].opcode, 0x1464);
    EXPECT_EQ(sent[1].body, Bytes{0});
    // Selecting the current page again neither closes nor re-opens it.
    hub->SelectPage(137);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(hub->GetCurrentPage(), kill);

    // With the recall-charge popup open a press inside it stays there; the wheel passes it by.
    List(0, 6, 300, 1, 2);
    hub->SelectPage(138);
    // Discards the request that switching to the killers' page may have made.
    Sent();
    killers->Show();
    Click(*killers, CUIHonorBeenKilledWindow::kChargeButtonFirst);
    ASSERT_TRUE(popup->IsActive());
    // The popup's title bar laid over the page's next-page button: the click stays in the popup.
    CUIControlBase* next = killers->GetControl(CUIHonorListPage::kNextPage);
    // Puts the popup's corner two pixels up and left of the next-page button. The cursor then lies
    // inside both the popup and the button, and the page number tells which of them took the
    // press.
    popup->SetRect(next->GetX() - 2, next->GetY() - 2, 0, 0);
    cursor.MoveTo(next->GetX() + 4, next->GetY() + 4);
    EXPECT_TRUE(hub->OnLButtonDown());
    hub->OnLButtonUp();
    EXPECT_EQ(killers->GetCurrentPage(), 1);
    EXPECT_TRUE(hub->HitTest());
    // Closed, the same click reaches the page.
    hub->CloseRecallChargeDialog();
    cursor.MoveTo(next->GetX() + 4, next->GetY() + 4);
    hub->OnLButtonDown();
    hub->OnLButtonUp();
    EXPECT_EQ(killers->GetCurrentPage(), 2);
    hub->OpenRecallChargeDialog(player.GetPvP()->FindBeenKilledEntry(300));
    // The wheel is not taken by the popup, unlike a press.
    EXPECT_FALSE(hub->OnMouseWheel(1));
    hub->CloseRecallChargeDialog();
    EXPECT_FALSE(popup->IsActive());
}

TEST_F(HonorWindows, HelpDialogListsItsLinesAndClosesItself) {
    auto* help = Make<CUIHonorInfoDlg>();
    auto* lines = dynamic_cast<CUIControlListBox*>(help->GetControl(CUIHonorInfoDlg::kLines));
    ASSERT_NE(lines, nullptr);
    // Texts 2006006 to 2006026 are 21 lines, both ends included.
    ASSERT_EQ(lines->GetCount(), 21);
    EXPECT_EQ(lines->GetItem(0)->text, "Help line 2006006");
    EXPECT_EQ(lines->GetItem(20)->text, "Help line 2006026");
    // The kill page's info button opens it, its close button closes it.
    Click(*kill, CUIHonorListPage::kInfoButton);
    EXPECT_TRUE(ui.IsWindowOpen(CUIHonorInfoDlg::kWindowId));
    Click(*help, CUIHonorInfoDlg::kCloseFirst);
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorInfoDlg::kWindowId));
}

// ---------------------------------------------------------------- kill pages

TEST_F(HonorWindows, KillPagesCountRowsAndDrawTheirState) {
    // Five rows a page, rounded up, and an empty list still counts as one page: 6 entries give 2
    // pages and 11 give 3.
    const std::pair<int, int> counts[] = {{0, 1}, {5, 1}, {6, 2}, {11, 3}};
    for (const auto& [entries, pages] : counts) {
        List(1, entries);
        EXPECT_EQ(kill->GetPageCount(), pages) << entries;
    }
    // Paging stays within 1..3; a shorter list lowers the current page.
    Click(*kill, CUIHonorListPage::kPreviousPage);
    EXPECT_EQ(kill->GetCurrentPage(), 1);
    Click(*kill, CUIHonorListPage::kLastPage);
    Click(*kill, CUIHonorListPage::kNextPage);
    EXPECT_EQ(kill->GetCurrentPage(), 3);
    // Six entries leave two pages, so the current page 3 has to come down to 2, or the window
    // would show rows that no longer exist.
    List(1, 6);
    EXPECT_EQ(kill->GetCurrentPage(), 2);

    // Rows: a guild name joins the name; offline rows are grey, online white.
    std::vector<kit::KillEntryBytes> rows(2);
    rows[0].id = 7, rows[0].name = "Ann", rows[0].guild = "Owls", rows[0].online = 0;
    rows[1].id = 8, rows[1].name = "Bob", rows[1].online = 1;
    // Bob's kill at 13:05 of a day in local time (the minutes in two digits).
    std::tm at{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 2 May 2026. mktime reads it as local
    // time and -1 lets the library settle daylight saving, so the expected texts hold in any time
    // zone.
    at.tm_year = 126, at.tm_mon = 4, at.tm_mday = 2, at.tm_hour = 13, at.tm_min = 5, at.tm_isdst = -1;
    rows[1].killTime = int64_t(std::mktime(&at));
    Answer(0x1A30, kit::KillListNotice(0, 1, 2, rows));
    kill->Show();
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kTimeFirst + 1), "13,05");
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kDateFirst + 1), "5,2");
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kNameFirst), "Ann,Owls");
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kNameFirst + 1), "Bob");
    // The grey and the white are read from different columns, the name and the date, as the colour
    // applies to the row.
    EXPECT_EQ(ColourOf(*kill, CUIHonorListPage::kNameFirst), 0xFF909090u);
    EXPECT_EQ(ColourOf(*kill, CUIHonorListPage::kDateFirst + 1), 0xFFFFFFFFu);
    // Row 2 has no entry and must be blank, though the earlier lists had filled it.
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kNameFirst + 2), "");
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kPageText), "1,1");

    // PK state 3 names itself; the countdown reads hours, minutes and seconds.
    CClientPvPSystem* pvp = player.GetPvP();
    pvp->timer.Set(3, 0x0FFFFFFF);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so the three parts differ and a swap would
    // show.
    pvp->StartCountdown(3725);
    kill->Show();
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kPkStateText), "T6302");
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kPkCountdown), "01:02:05");
    // The state and the points are both changed before the page is drawn again, and the earlier
    // countdown must no longer be seen.
    pvp->timer.Set(1, 0);
    pvp->pkPoints = 0;
    kill->Show();
    EXPECT_EQ(TextOf(*kill, CUIHonorListPage::kPkCountdown), "00:00:00");
}

TEST_F(HonorWindows, OnlineMarkersBlinkAndStop) {
    std::vector<kit::KillEntryBytes> rows(2);
    rows[0].id = 7, rows[0].name = "Ann", rows[0].online = 1;
    rows[1].id = 8, rows[1].name = "Bob", rows[1].online = 0;
    Answer(0x1A30, kit::KillListNotice(0, 1, 2, rows));
    kill->Activate();
    CUIControlBase* online = kill->GetControl(CUIHonorKillWindow::kBlinkFirst);
    // Third row, for which the list has no entry; its marker must be hidden at the end like the
    // others.
    CUIControlBase* empty = kill->GetControl(CUIHonorKillWindow::kBlinkFirst + 2);
    std::vector<bool> seen;
    // Sixty steps of 0.1 s run to 6 s, past the 5 s limit. seen[i] is the state after i + 1 steps,
    // so seen[5] is the sixth step, where the marker first appears, and seen[11] the twelfth,
    // where it goes out.
    for (int frame = 0; frame < 60; ++frame) {
        kill->Update(0.1f);
        seen.push_back(online->IsVisible());
    }
    // Toggles every 0.5 s (6 frames of 0.1 s once the step is reached), then all hidden after 5 s.
    EXPECT_FALSE(seen[4]);
    EXPECT_TRUE(seen[5]);
    EXPECT_TRUE(seen[10]);
    EXPECT_FALSE(seen[11]);
    EXPECT_FALSE(online->IsVisible());
    EXPECT_FALSE(empty->IsVisible());
    EXPECT_FALSE(kill->IsBlinking());

    // Connection notices: online and offline reach both lists' entries.
    Lines();
    // The body is the player's id and a state byte: 0 means online and posts a line with the name,
    // 1 means offline. State 2 also has to leave the entry online.
    Answer(0x1216, AsBytes(kit::LeBytes().U32(8).U8(0).Str()));
    EXPECT_TRUE(player.GetPvP()->FindKillEntry(8)->IsOnline());
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006031:Bob"});
    Answer(0x1216, AsBytes(kit::LeBytes().U32(8).U8(1).Str()));
    EXPECT_FALSE(player.GetPvP()->FindKillEntry(8)->IsOnline());
    Answer(0x1216, AsBytes(kit::LeBytes().U32(7).U8(2).Str()));
    EXPECT_TRUE(player.GetPvP()->FindKillEntry(7)->IsOnline());
}

TEST_F(HonorWindows, RecallButtonSendsTheRecallAndClosesTheHub) {
    // A player with item slots (from the entity factory), for the mount.
    kit::EntityWorld world;
    CPlayer me;
    // The same id as the fixture's player; the local player stands in for it because this test
    // needs the item slots.
    me.SetCharacterId(500);
    me.status = std::make_unique<CharacterStatusRecord>();
    g_pPlayerEntity = &me;
    ui.OpenWindow(CUIHonorWindow::kWindowId, 0);
    hub->SelectPage(138);
    List(0, 2, 300, 1, 0);
    // Byte 52 of an entry is its number of recall charges, so killer 301 has one and killer 300
    // none.
    me.GetPvP()->FindBeenKilledEntry(301)->bytes[52] = 1;
    Sent();
    // Drawing the page is what brings the row buttons in line with the charges, so it has to come
    // before the visibility checks.
    killers->Show();
    // Row 0 has no charges: no button, nothing sent.
    EXPECT_FALSE(killers->GetControl(CUIHonorListPage::kRowButtonFirst)->IsVisible());
    Click(*killers, CUIHonorListPage::kRowButtonFirst);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(killers->GetControl(CUIHonorListPage::kRowButtonFirst + 1)->IsVisible());
    // Riding: text 1400022 and nothing sent.
    kit::WriteRequiredItemData(root);
    // The weapon table must be on disk before the item manager is built, or the mount would have
    // no script to be created from.
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, 0x280011, "Mount", 1);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    NuvorItemManager itemManager(root.Path(), 0);
    NuvorItemSlotManager* slots = me.GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    // Slot and use state are both set up for the riding case: the mount is put in the riding slot
    // and then given use state 2.
    slots->SetRidingItem(0x280011);
    ASSERT_NE(slots->GetRidingItem(), nullptr);
    slots->GetRidingItem()->SetUseState(2);
    Lines();
    Click(*killers, CUIHonorListPage::kRowButtonFirst + 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1400022"});
    EXPECT_TRUE(Sent().empty());
    // Taking the mount away is the single change between the refused click and the one that sends.
    slots->SetRidingItem(0);
    Click(*killers, CUIHonorListPage::kRowButtonFirst + 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1303);
    EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().U32(301).Str()));
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorWindow::kWindowId));
    // The player also remembers whom the recall was for.
    EXPECT_EQ(me.GetPvP()->recallValue, 301);
}

// ---------------------------------------------------------------- recall-charge popup

TEST_F(HonorWindows, RecallChargePopupListsCostsAndBuys) {
    // One price for each charge, so the cost is 3000 times the number chosen.
    Reserve("KEY_RECALL_RECHARGE", "SKEY_SPECIES_NORMAL = 3000;");
    List(0, 2, 300, 1, 7);
    player.GetPvP()->FindBeenKilledEntry(301)->bytes[52] = 10;
    PvPKillEntry* seven = player.GetPvP()->FindBeenKilledEntry(300);
    hub->OpenRecallChargeDialog(seven);
    EXPECT_EQ(TextOf(*popup, CUIHonorRecallChargeDlg::kChargesText), "7");
    ASSERT_NE(popup->CountBox(), nullptr);
    // An entry holds at most 10 charges. With 7 present 3 can be bought, and the box lists 1, 2
    // and 3.
    EXPECT_EQ(popup->CountBox()->GetCount(), 3);
    EXPECT_EQ(popup->CountBox()->GetCurSel(), 0);
    EXPECT_EQ(TextOf(*popup, CUIHonorRecallChargeDlg::kCostText), "3000");
    EXPECT_EQ(TextOf(*popup, CUIHonorRecallChargeDlg::kMessageText), "T2006065:N300 ");

    // Row 2 chosen: three charges cost 9000; one less money posts 85 and sends nothing.
    popup->CountBox()->SetCurSel(2);
    popup->ShowCost(3);
    EXPECT_EQ(TextOf(*popup, CUIHonorRecallChargeDlg::kCostText), "9000");
    player.status->money = 8999;
    Lines();
    Sent();
    Click(*popup, CUIHonorRecallChargeDlg::kBuyButton);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T85"});
    EXPECT_TRUE(Sent().empty());
    // The refused purchase also closes the popup, so it is opened and the row chosen again before
    // the next try.
    EXPECT_FALSE(popup->IsActive());
    hub->OpenRecallChargeDialog(seven);
    popup->CountBox()->SetCurSel(2);
    player.status->money = 9000;
    // ShowCost is not called this time: the amount bought comes from the selected row, not from
    // the cost on display. 9000 is exactly enough.
    Click(*popup, CUIHonorRecallChargeDlg::kBuyButton);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1306);
    EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().U32(0).U32(300).U8(3).Str()));
    // The answer stores the new count in the entry.
    Answer(0x1306, AsBytes(kit::LeBytes().U8(0).U32(300).U8(0).U8(10).Str()));
    EXPECT_EQ(seven->RecallCharges(), 10);
    Lines();

    // Ten charges: nothing to buy.
    hub->OpenRecallChargeDialog(player.GetPvP()->FindBeenKilledEntry(301));
    EXPECT_EQ(TextOf(*popup, CUIHonorRecallChargeDlg::kMessageText), "T2006088");
    EXPECT_FALSE(popup->GetControl(CUIHonorRecallChargeDlg::kBuyButton)->IsVisible());
    EXPECT_EQ(popup->CountBox()->GetCount(), 0);

    // Without the price the buy is refused.
    reserved.reset();
    hub->OpenRecallChargeDialog(seven);
    // The entry now stands at 10 charges, with which there is no buy button to press. It is set
    // back to 1 and the popup opened again, so that the missing price is the one reason left to
    // refuse.
    seven->bytes[52] = 1;
    hub->OpenRecallChargeDialog(seven);
    Click(*popup, CUIHonorRecallChargeDlg::kBuyButton);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"T8000004"});
}

// ---------------------------------------------------------------- rewards

QR_ITEM Record(uint32_t type, uint32_t id) {
    // The stack defaults to 1 here; a record with type 0 and id 0 serves as an empty slot.
    QR_ITEM r;
    r.type = type;
    r.id = id;
    r.stack = 1;
    return r;
}

TEST_F(HonorWindows, RewardPagesCountAddRemoveAndTakeMoney) {
    auto* rewards = Make<CUIHonorRewardWndManager>();
    CUIHonorRewardAccWnd* acc = rewards->GetAccPage();
    CUIHonorRewardDecideWnd* decide = rewards->GetDecidePage();
    ASSERT_TRUE(decide->IsOpenable());
    std::vector<QR_ITEM> many;
    for (uint32_t i = 0; i < 70; ++i) many.push_back(Record(3001, 0x100 + i));
    // Fifteen cells a page, rounded up, with one page for no items: 16 need a second page and 60
    // fill four.
    const std::pair<int, int> counts[] = {{0, 1}, {15, 1}, {16, 2}, {30, 2}, {60, 4}};
    for (const auto& [items, pages] : counts) {
        decide->SetItems(many.data(), items, 0, 0);
        EXPECT_EQ(decide->GetPageCount(), pages) << items;
    }
    acc->SetItems(many.data(), 60, 0, 0);
    // The accumulated page stores 30 items and cuts the rest, while the decided page above
    // accepted all 60.
    EXPECT_EQ(acc->GetItemCount(), 30);  // clamped to its store

    // An added item fills the first empty slot among the counted ones.
    std::vector<QR_ITEM> three = {Record(3001, 1), Record(0, 0), Record(3001, 3)};
    acc->SetItems(three.data(), 3, 0, 0);
    ASSERT_TRUE(acc->AddItem(Record(3002, 9)));
    EXPECT_EQ(acc->Record(1).id, 9u);
    ASSERT_TRUE(acc->AddItem(Record(3002, 10)));
    EXPECT_EQ(acc->Record(3).id, 10u);
    acc->SetItems(many.data(), 30, 0, 0);
    // With all 30 places taken an item is refused, and the count must not move.
    EXPECT_FALSE(acc->AddItem(Record(3002, 11)));
    EXPECT_EQ(acc->GetItemCount(), 30);

    // Removing key 3 of 6 renumbers 4 and 5.
    decide->SetItems(many.data(), 6, 0, 0);
    const QR_ITEM removed = decide->RemoveItem(3001, 0x103);
    EXPECT_EQ(removed.id, 0x103u);
    ASSERT_EQ(decide->Records().size(), 5u);
    EXPECT_EQ(decide->Records().at(3).id, 0x104u);
    EXPECT_EQ(decide->Records().at(4).id, 0x105u);
    // An item that is not there gives back an empty record and no error.
    EXPECT_EQ(decide->RemoveItem(3001, 0x999).id, 0u);

    // Two clicks send one 0x146A; a failed answer frees the button, a good one empties the money.
    Sent();
    Click(*decide, CUIHonorRewardDecideWnd::kTakeMoney);
    Click(*decide, CUIHonorRewardDecideWnd::kTakeMoney);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x146A);
    // 500 is the player's own character id.
    EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().U32(500).Str()));
    // The first byte is the result, and 3 is a failure. The button must be usable again
    // afterwards, which the next click proves by sending a new request.
    Answer(0x146A, AsBytes(kit::LeBytes().U8(3).I64(0).Str()));
    EXPECT_FALSE(decide->IsTakingMoney());
    Click(*decide, CUIHonorRewardDecideWnd::kTakeMoney);
    EXPECT_EQ(Sent().size(), 1u);
    Lines();
    Answer(0x146A, AsBytes(kit::LeBytes().U8(0).I64(1).Str()));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006028"});
    // The page shows 0 after success, not the 1 that the answer carries.
    EXPECT_EQ(TextOf(*decide, CUIHonorRewardPage::kMoneyText), "0");
}

// The decided page checks the number of controls it was laid out with. The other page's file is
// written under its name in the temporary folder before the window is built, and the window must
// refuse to open with 28 controls.
TEST_F(HonorWindows, ADecidedPageLaidOutWronglyCannotOpen) {
    // The accumulated page's layout (28 controls) in place of the decided page's (26).
    const std::string folder = root.Path() + "/bitmaps/interface4/ui/";
    std::ifstream in(folder + "killinglist_honor_reward_a.ui", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    root.WriteFile("bitmaps/interface4/ui/killinglist_honor_reward_b.ui", bytes);
    CUIHonorRewardDecideWnd wrong(nullptr);
    EXPECT_FALSE(wrong.IsOpenable());
    EXPECT_EQ(wrong.GetControlCount(), 28u);
}

TEST_F(HonorWindows, RewardCycleRefreshesOnceEachHalfHour) {
    auto* rewards = Make<CUIHonorRewardWndManager>();
    CUIHonorRewardAccWnd* acc = rewards->GetAccPage();
    // The division drops the rest, so this is 1699999200, and the minutes added below are true
    // minutes of an hour.
    const int64_t base = 1700000000 / 3600 * 3600;  // a whole hour
    // A cycle starts at minute 1 and minute 31, so the result is (time - 60) modulo 1800. 31:01 is
    // 1801 seconds after minute 1, which gives 1; minute 1 itself gives 0; and 00:30 lies 30
    // seconds before a start, which gives 1770.
    EXPECT_EQ(CUIHonorRewardAccWnd::CycleSeconds(base + 31 * 60 + 1), 1);
    EXPECT_EQ(CUIHonorRewardAccWnd::CycleSeconds(base + 60), 0);
    EXPECT_EQ(CUIHonorRewardAccWnd::CycleSeconds(base + 30), 1770);
    ASSERT_TRUE(kit::SetServerClock(base + 31 * 60 + 1));
    Sent();
    // Drawn twice within the same second of the cycle, the page may ask only once, as a flag
    // remembers that the request went out.
    acc->Show();
    acc->Show();
    // The text shows the time left: 1800 - 1 = 1799 seconds, or 29 minutes and 59 seconds.
    EXPECT_EQ(TextOf(*acc, CUIHonorRewardAccWnd::kCycleText), "29,59");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1468);
    EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().U32(500).U32(500).Str()));
    // Two seconds later the flag is down again, ready for the next cycle.
    ASSERT_TRUE(kit::SetServerClock(base + 31 * 60 + 3));
    acc->Show();
    // 61:01 is again second 1 of a cycle, the next one. The draw at second 3 has sent nothing, so
    // the single frame counted below comes from this one.
    ASSERT_TRUE(kit::SetServerClock(base + 61 * 60 + 1));
    acc->Show();
    EXPECT_EQ(Sent().size(), 1u);

    // The 2112-byte list of the player fills the page; another player's goes to window 506.
    auto* other = Make<CUIHonorWinRewardWnd>();
    kit::LeBytes list;
    // Result at 0, item count at 1, owner at 5 and money at 9, so the item records start at 17.
    // The changes made to the body further down rely on these offsets.
    list.U8(0).I32(16).U32(500).I64(1234567);
    QR_ITEM item = Record(3001, 0x77);
    for (int i = 0; i < 16; ++i) {
        uint8_t bytes[QR_ITEM::kSize];
        item.id = 0x77 + uint32_t(i);
        item.Write(bytes);
        list.Bytes(std::string(reinterpret_cast<char*>(bytes), QR_ITEM::kSize));
    }
    // Stretches the body to its full 2112 bytes; the handler gets the full length however many
    // records are filled.
    list.At(2112);
    Answer(0x1468, AsBytes(list.Str()));
    EXPECT_EQ(acc->GetItemCount(), 16);
    EXPECT_EQ(acc->GetPageCount(), 2);
    EXPECT_EQ(TextOf(*acc, CUIHonorRewardPage::kMoneyText), "1,234,567");
    std::string body = list.Str();
    body[5] = 99;  // another owner
    // The count byte becomes 200 while the body holds 16 filled records. The window must cut it to
    // its 30 places, and the places from 16 on come out empty.
    body[1] = char(200);  // and a count past the store
    Answer(0x1468, AsBytes(body));
    EXPECT_EQ(other->GetItemCount(), 30);
    EXPECT_EQ(other->GetPageCount(), 2);
    EXPECT_EQ(other->Record(15).id, 0x77u + 15);
    EXPECT_EQ(other->Record(16).id, 0u);
    // The list of another owner must leave the player's own page untouched.
    EXPECT_EQ(acc->GetItemCount(), 16);
}

// ---------------------------------------------------------------- 506 and 504

TEST_F(HonorWindows, WinRewardPagesAndBattleTimePulse) {
    auto* other = Make<CUIHonorWinRewardWnd>();
    std::vector<QR_ITEM> items;
    for (uint32_t i = 0; i < 16; ++i) items.push_back(Record(3001, 0x10 + i));
    // 15 items still fit one page, and the sixteenth opens the second.
    other->SetRewardItems(items.data(), 15, 0);
    EXPECT_EQ(other->GetPageCount(), 1);
    other->SetRewardItems(items.data(), 16, 0);
    EXPECT_EQ(other->GetPageCount(), 2);
    EXPECT_EQ(TextOf(*other, CUIHonorWinRewardWnd::kPageText), "1,2");
    Click(*other, CUIHonorWinRewardWnd::kPreviousPage);
    EXPECT_EQ(other->GetCurrentPage(), 1);
    Click(*other, CUIHonorWinRewardWnd::kLastPage);
    Click(*other, CUIHonorWinRewardWnd::kNextPage);
    EXPECT_EQ(other->GetCurrentPage(), 2);
    EXPECT_EQ(TextOf(*other, CUIHonorWinRewardWnd::kPageText), "2,2");
    // Emptied while on page 2, the window has to fall back to page 1.
    other->SetRewardItems(items.data(), 0, 0);
    EXPECT_EQ(other->GetPageCount(), 1);
    EXPECT_EQ(other->GetCurrentPage(), 1);

    // With the item tables: a stack of 2 shows "2" in its cell, a stack of 1 no number.
    kit::WriteRequiredItemData(root);
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, 0x280011, "Sword", 1);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    NuvorItemManager itemManager(root.Path(), 0);
    QR_ITEM two = Record(0x280011, 0x51), one = Record(0x280011, 0x52);
    two.stack = 2;
    const QR_ITEM stacks[] = {two, one};
    other->SetRewardItems(stacks, 2, 0);
    ASSERT_NE(other->Item(0), nullptr);
    // Clears the texts of earlier drawing, so that the counts below concern this one Show. The
    // page text "1,1" is a different string and does not disturb the count of "1".
    queue.Clear();
    other->Show();
    const auto shown = queue.TextsOf(2);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "2"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "1"), 0);
    // Drops the items while the local item manager still exists; it is destroyed at the end of
    // this test, before the fixture and its windows.
    other->SetRewardItems(stacks, 0, 0);

    // Built by hand because the constructor takes four more arguments than the manager, and
    // therefore entered in the suite's own lists of windows by hand too.
    auto* effect = new CUIRoundEffect(&ui, 800, 189, 164, 80);
    owned.emplace_back(effect);
    ui.AddWindow(effect);
    added.push_back(effect);
    std::vector<int> alphas;
    for (int i = 0; i < 16; ++i) alphas.push_back(effect->StepAlpha());
    // The alpha rises by 20 a step. The thirteenth step would reach 260 and is held at 255, and
    // from there it falls by 20 again: 235, 215, 195.
    EXPECT_EQ(alphas, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 235, 215, 195}));
    ui.OpenWindow(CUIRoundEffect::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIRoundEffect::kWindowId));
    // 45 steps make 4.5 s, at which the effect must still be open; ten more make 5.5 s, by which
    // it has closed itself. Pending closes are processed before both checks, so a close asked for
    // too early would show in the first.
    for (int i = 0; i < 45; ++i) ui.Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CUIRoundEffect::kWindowId));
    for (int i = 0; i < 10; ++i) ui.Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIRoundEffect::kWindowId));
}

}  // namespace
