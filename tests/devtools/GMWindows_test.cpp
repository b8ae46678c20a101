// The GM tool windows on layouts of their own: buttons picked by index, the number prompt and its
// ranges, the composed command lines as the chat input receives them, and the pages' state.
#include "devtools/GMWindow.h"
#include "devtools/GMWindowCharacter.h"
#include "devtools/GMWindowEtc.h"
#include "devtools/GMWindowItem.h"
#include "devtools/GMWindowNPC.h"
#include "devtools/GMWindowNPCShop.h"
#include "devtools/GMWindowWorld.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "platform/Process.h"
#include "Interface3/MainInterface/UIGMWebRequest.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/ChatKit.h"
#include "support/EngineReports.h"
#include "support/GmKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Notices as they arrive, each with the number of lines submitted by then.
class NoticeWindow : public kit::RecordingChatWindow {
public:
    // The count is read before the base class gets the text, so the "@n" suffix shows whether a
    // notice came before or after its command line: "GM Speed Set: 10@0" precedes the line,
    // "Suicide: Wait a minute@1" follows it.
    void AddChatText(short type, const std::string& text, int style, const uint8_t* kinds, CChattingLinkInfo* links,
                     int count) override {
        if (type == CGMWindowFrame::kNoticeType) notices.push_back(text + "@" + std::to_string(sink ? sink->Lines().size() : 0));
        kit::RecordingChatWindow::AddChatText(type, text, style, kinds, links, count);
    }
    // Null until the fixture's SetUp has made the sink; a notice arriving before that counts as
    // "@0".
    kit::GmSubmitSink* sink = nullptr;
    Lines notices;
};

class GMWindows : public ::testing::Test {
protected:
    // The layouts are on disk before a test builds its first page. The sink takes both the manager
    // and the folder, so it comes last, and the notice window is pointed at it afterwards.
    void SetUp() override {
        contents.RegisterContent(kContentChatSubmit, 1, TAG_0_0_0_0, -1);
        kit::WriteGmLayouts(root);
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        player.name = "Gm";
        // SetPlayer writes the level through this record, so it has to exist before a test calls
        // that.
        player.status = std::make_unique<CharacterStatusRecord>();
        g_pPlayerEntity = &player;
        sink = std::make_unique<kit::GmSubmitSink>(ui, root);
        notices.sink = sink.get();
    }
    // The sink goes first, while the manager it was built on is still alive. The global is reset
    // because the player is a member of this fixture and dies with it.
    void TearDown() override {
        sink.reset();
        g_pPlayerEntity = nullptr;
    }
    // Builds a page, hands it to the manager and opens it. The tests use the returned pointer but
    // never delete it.
    template <class Page>
    Page* Make() {
        auto* page = new Page(&ui);
        ui.AddWindow(page);
        ui.OpenWindow(page->GetId(), 0);
        return page;
    }
    // The point is worked out from the page's present position, so it still hits the control after
    // the page was moved. Only the button-down half happens here, which lets the drag test move
    // the cursor before the release.
    void Press(CUIBase& page, int index) {
        int x = 0, y = 0;
        kit::GmControlCentre(index, page.GetX(), page.GetY(), x, y);
        cursor.MoveTo(x, y);
        page.OnLButtonDown();
    }
    // Answers what the release answers: true when the page took the click, false when it did not,
    // as with a press that an open prompt swallows.
    bool Click(CUIBase& page, int index) {
        Press(page, index);
        return page.OnLButtonUp();
    }
    // The lines a click submits.
    Lines Lines_(CUIBase& page, int index) {
        // Take empties the sink, so a second click on the same button returns its own lines only.
        Click(page, index);
        return sink->Take();
    }
    // A prompt's button clicked, the number typed and OK (1) or Cancel (2) pressed.
    Lines Answer(CGMWindowFrame& page, int index, const std::string& typed, int result) {
        Click(page, index);
        CUIItemCountInput* prompt = page.GetPrompt();
        // A missing prompt gives a text no expectation contains, so the comparison fails readably
        // instead of the test running into a null pointer.
        if (!prompt) return {"(no prompt)"};
        prompt->SetText(typed);
        prompt->SetResult(result);
        // The page acts on the prompt's result in its own Update, not when the result is set. The
        // prompt must be gone after that one update, whether the number was accepted or refused.
        page.Update(0.05f);
        EXPECT_EQ(page.GetPrompt(), nullptr);
        return sink->Take();
    }
    Lines TakeNotices() {
        Lines out = notices.notices;
        notices.notices.clear();
        return out;
    }
    // The race word is or-ed into 0x30000, so 0x100 gives the type 0x30100 and race 0 leaves a
    // type with no race bit. The position matters only to the pages that remember it.
    void SetPlayer(uint32_t race, int level, float x = 0, float y = 0, float z = 0) {
        player.key.type = 0x30000u | race;
        player.status->level = int16_t(level);
        player.SetPosition(x, y, z);
    }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    kit::ChatTexts texts{CGMWindowFrame::kOutOfRangeText, CGMWindowCharacter::kCancelRangeText};
    CUIMgr ui{false};
    NoticeWindow notices;
    CPlayer player;
    std::unique_ptr<kit::GmSubmitSink> sink;
};

// The manager creates its GM windows while it is constructed. That is why two managers are needed:
// one built before the switch is registered finds none of the ids 384 to 390, one built after it
// has them.
TEST(GMWindowRegistry, TheGmWindowsExistOnlyWithSwitch204) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CContentsManager contents;
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    {
        CUIMgr ui;
        for (int id = 384; id <= 390; ++id) EXPECT_EQ(ui.FindWindowById(id), nullptr) << id;
    }
    contents.RegisterContent(kContentChatSubmit, 1, TAG_0_0_0_0, -1);
    CUIMgr ui;
    EXPECT_NE(dynamic_cast<CGMWindow*>(ui.FindWindowById(384)), nullptr);
    EXPECT_NE(dynamic_cast<CGMWindowEtc*>(ui.FindWindowById(390)), nullptr);
}

TEST_F(GMWindows, TheMainWindowOpensItsPagesAndIndexOneClosesIt) {
    auto* main = Make<CGMWindow>();
    // Doubles are enough here because the main window opens its pages by id and needs nothing of
    // their real classes.
    for (int id : {385, 386, 388, 389, 390}) ui.AddWindow(new kit::WindowDouble(id, nullptr));
    const std::pair<int, int> buttons[] = {{2, 385}, {3, 389}, {4, 388}, {5, 386}, {9, 390}};
    for (const auto& [index, id] : buttons) {
        EXPECT_TRUE(Click(*main, index));
        EXPECT_TRUE(ui.IsWindowOpen(id)) << index;
        EXPECT_TRUE(ui.IsWindowOpen(CGMWindow::kWindowId));
    }
    // Index 0 (the title bar) and the gaps take the click and do nothing.
    for (int index : {0, 6, 7, 8}) EXPECT_TRUE(Click(*main, index)) << index;
    // Away from the controls the release answers false, unlike at the gap indexes above, where the
    // click is taken without effect.
    cursor.MoveTo(main->GetX() + 460, main->GetY() + 230);
    main->OnLButtonDown();
    EXPECT_FALSE(main->OnLButtonUp());
    // Closing comes last because the other clicks need the window open. The empty sink then covers
    // the whole test: none of these buttons submits a line.
    EXPECT_TRUE(Click(*main, 1));
    EXPECT_FALSE(ui.IsWindowOpen(CGMWindow::kWindowId));
    EXPECT_TRUE(sink->Take().empty());
}

TEST_F(GMWindows, TheTitleBarDragsAndAPromptTakesPressesUntilThePageCloses) {
    auto* page = Make<CGMWindowCharacter>();
    page->SetPosition(100, 100);
    Press(*page, 0);
    // The window keeps its offset to the cursor. The press was at (200, 112), which is 100 right
    // and 12 down of the corner at (100, 100), so the cursor at (250, 170) puts the corner at
    // (150, 158).
    cursor.MoveTo(250, 170);
    page->OnMouseMove();
    EXPECT_EQ(page->GetX(), 150);
    EXPECT_EQ(page->GetY(), 158);
    EXPECT_TRUE(page->OnLButtonUp());  // released on the handle: taken, nothing else
    EXPECT_TRUE(sink->Take().empty());

    Click(*page, 25);  // LEVEL
    ASSERT_NE(page->GetPrompt(), nullptr);
    EXPECT_EQ(page->GetPromptKind(), 25);
    // A click on another button goes to the prompt, not to the page.
    EXPECT_FALSE(Click(*page, 26));
    EXPECT_NE(page->GetPrompt(), nullptr);
    EXPECT_TRUE(sink->Take().empty());
    // Closing the page deletes its prompt; reopened, it shows none.
    ui.CloseWindow(CGMWindowCharacter::kWindowId);
    // No Update runs between closing and this check: the close itself has to drop the prompt.
    EXPECT_EQ(page->GetPrompt(), nullptr);
    ui.OpenWindow(CGMWindowCharacter::kWindowId, 0);
    EXPECT_EQ(page->GetPrompt(), nullptr);
}

TEST_F(GMWindows, StatisticPromptsTakeOkAndCancelNumbersInTheirOwnRanges) {
    auto* page = Make<CGMWindowCharacter>();
    Click(*page, 2);
    ASSERT_NE(page->GetPrompt(), nullptr);
    std::string shown;
    // The prompt may break its text over several dialog lines, so they are joined before the
    // comparison.
    for (const ChildDlgLine& line : page->GetPrompt()->GetDialog()->lines) shown += line.text;
    EXPECT_EQ(shown, "STR (OK: +, Cancle: -)  (-1000~1000)");
    // Drops the open prompt. Left open, it would take the first click of the cases below.
    page->Deactivate();

    // For the statistic at index 2, OK accepts 1000 but refuses 0 and 1001, while Cancel accepts 0
    // and 999 but refuses 1000. Cancel sends the number with a minus sign, so 0 goes out as "-0".
    // The two refusals have different texts, T2322 for OK and T5031 for Cancel. 4294967296 is
    // 2^32, one more than 32 bits hold, and is refused too.
    struct Case {
        int index;
        std::string typed;
        int result;
        Lines lines;
        Lines notices;
    } cases[] = {
        {2, "1000", 1, {"/create incstr_1000"}, {}},
        {2, "1001", 1, {}, {"T2322@0"}},
        {2, "0", 1, {}, {"T2322@0"}},
        {2, "4294967296", 1, {}, {"T2322@0"}},
        {2, "999", 2, {"/create incstr_-999"}, {}},
        {2, "0", 2, {"/create incstr_-0"}, {}},
        {2, "1000", 2, {}, {"T5031@0"}},
        {7, "5", 1, {"/create incqui_5"}, {}},
        {8, "100", 1, {"/giveabi 100"}, {}},
        {8, "5", 2, {}, {}},  // Cancel of other prompts only closes them
        {25, "116", 1, {}, {"T2322@0"}},
        {10, "10", 1, {"/gmspeed 10"}, {"GM Speed Set: 10@0"}},
        {18, "84000", 1, {"/create changeproductexp_84000"}, {"This cheat code need Restart!!@0"}},
    };
    // All cases share one page. Lines and notices are both emptied in each round, so a leftover
    // cannot shift the next case's "@n" count.
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(*page, c.index, c.typed, c.result), c.lines) << c.index << " " << c.typed;
        EXPECT_EQ(TakeNotices(), c.notices) << c.index << " " << c.typed;
    }
}

TEST_F(GMWindows, CharacterTogglesAlternateAndFixedLinesGoOut) {
    // The toggle state lives in the page and the first click sends the first value: superman
    // starts by going to 1, skcooling by going to 0.
    auto* page = Make<CGMWindowCharacter>();
    EXPECT_EQ(Lines_(*page, 19), Lines{"/create superman_1"});
    EXPECT_EQ(Lines_(*page, 19), Lines{"/create superman_0"});
    EXPECT_EQ(Lines_(*page, 27), Lines{"/create skcooling_0"});
    EXPECT_EQ(Lines_(*page, 27), Lines{"/create skcooling_1"});
    EXPECT_EQ(Lines_(*page, 28), Lines{"/hide on"});
    EXPECT_EQ(Lines_(*page, 12), Lines{"/create 2884583"});
    EXPECT_EQ(Lines_(*page, 20), Lines{"/create bomb"});
    EXPECT_EQ(TakeNotices(), Lines{"Suicide: Wait a minute@1"});
    for (int gap : {21, 24}) EXPECT_TRUE(Lines_(*page, gap).empty());
}

TEST_F(GMWindows, ItemPageChoosesByRaceAndLevel) {
    auto* page = Make<CGMWindowItem>();
    SetPlayer(0x100, 99);
    EXPECT_EQ(Lines_(*page, 4), Lines{"/create 2621586"});
    SetPlayer(0x8000, 20);
    EXPECT_EQ(Lines_(*page, 4), Lines{"/create 2622641"});
    // Race 6 has no weapon row, nor has a type word of no race: refused with a notice.
    for (uint32_t race : {0x4000u, 0u}) {
        SetPlayer(race, 50);
        EXPECT_TRUE(Lines_(*page, 4).empty());
        EXPECT_EQ(TakeNotices(), Lines{"Do not have 'Weapon Item'@0"});
    }
    // The levels sit on both sides of each boundary: 61 is the last of the lowest grade, 62 and 93
    // share the middle one, 94 starts the next. A grade is five consecutive types, so level 61
    // gives 2687176 to 2687180.
    const std::pair<int, uint32_t> grades[] = {{61, 2687176}, {62, 2687181}, {93, 2687181}, {94, 2687186}};
    for (const auto& [level, first] : grades) {
        SetPlayer(0x100, level);
        Lines expected;
        for (uint32_t k = 0; k < 5; ++k) expected.push_back("/create " + std::to_string(first + k));
        EXPECT_EQ(Lines_(*page, 5), expected) << level;
    }
    SetPlayer(0x1000, 81);
    EXPECT_EQ(Answer(*page, 10, "1", 1), Lines{"/create 2756558"});
    EXPECT_EQ(Answer(*page, 10, "3", 1), (Lines{"/create 2884096", "/create 2884097", "/create 2884098"}));
    SetPlayer(0x100, 81);
    // This refusal comes back among the submitted lines, not as a notice as the weapon's does.
    EXPECT_EQ(Answer(*page, 10, "4", 1), Lines{"Do not have 'Bolt Item'"});
    EXPECT_EQ(Answer(*page, 12, "5", 1), Lines{"/create 3014721"});
    EXPECT_EQ(Answer(*page, 2, "2000000000", 1), Lines{"/givemoney 2000000000"});
    EXPECT_EQ(Lines_(*page, 11), Lines{"/create 2884707"});
    EXPECT_EQ(Lines_(*page, 25), Lines{"/create 2889696"});
}

TEST_F(GMWindows, SummonCountIsKeptAndNothingIsSubmittedForIt) {
    auto* page = Make<CGMWindowNPC>();
    EXPECT_EQ(Lines_(*page, 4), Lines{"/summon 302147 1"});
    // The count prompt changes only the page: later summon lines carry the new number, also those
    // with a number of their own, as "Atrium_box_2 3" shows. The refused 10 leaves the count at 3.
    EXPECT_TRUE(Answer(*page, 10, "3", 1).empty());
    EXPECT_EQ(page->GetSummonCount(), 3);
    EXPECT_EQ(Lines_(*page, 4), Lines{"/summon 302147 3"});
    EXPECT_EQ(Answer(*page, 7, "2", 1), Lines{"/summon Atrium_box_2 3"});
    EXPECT_TRUE(Answer(*page, 10, "10", 1).empty());
    EXPECT_EQ(TakeNotices(), Lines{"T2322@0"});
    EXPECT_EQ(page->GetSummonCount(), 3);
}

TEST_F(GMWindows, WorldPageTeleportsToTheRememberedPositionWhichTheTeleportPageUpdates) {
    auto* world = Make<CGMWindowWorld>();
    // Added but not opened, because its opening is what the second half of the test checks.
    auto* shop = new CGMWindowNPCShop(&ui);
    ui.AddWindow(shop);
    EXPECT_EQ(Lines_(*world, 5), Lines{"/telepos 345589 4848 336521"});
    // The fractions are cut towards zero: 1000.9 becomes 1000 and -3.7 becomes -3, where rounding
    // down would give -4. Button 5 uses this position only after button 4 has stored it.
    SetPlayer(0x100, 1, 1000.9f, 20.5f, -3.7f);
    EXPECT_EQ(Lines_(*world, 4), Lines{"/mypos"});
    EXPECT_EQ(Lines_(*world, 5), Lines{"/telepos 1000 20 -3"});
    EXPECT_EQ(Lines_(*world, 2), Lines{"/return Gm"});
    EXPECT_EQ(Lines_(*world, 25), Lines{"/teleportal PORTAL_ENT_FIRETEMPLE_KASA"});

    // Opening the teleport page remembers the position, with the world page closed.
    ui.CloseWindow(CGMWindowWorld::kWindowId);
    SetPlayer(0x100, 1, -5.9f, 7.0f, 123456.8f);
    ui.OpenWindow(CGMWindowNPCShop::kWindowId, 0);
    EXPECT_EQ(world->GetSavedX(), -5);
    EXPECT_EQ(world->GetSavedZ(), 123456);
    EXPECT_EQ(Lines_(*shop, 2), Lines{"/telenpc 327780"});
    EXPECT_EQ(Lines_(*shop, 25), Lines{"/telenpc 327897"});
}

TEST_F(GMWindows, EtcPageTogglesItsHiddenButtonAndHandsGameAddressesToTheWebWindow) {
    auto* etc = new CGMWindowEtc(&ui);
    ui.AddWindow(etc);
    ASSERT_NE(etc->GetControl(CGMWindowEtc::kHiddenControl), nullptr);
    ui.OpenWindow(CGMWindowEtc::kWindowId, 0);
    EXPECT_FALSE(etc->GetControl(CGMWindowEtc::kHiddenControl)->IsVisible());
    ui.CloseWindow(CGMWindowEtc::kWindowId);
    // The flag takes effect when the page opens, so it is set while the page is closed.
    etc->showHiddenButtons = true;
    ui.OpenWindow(CGMWindowEtc::kWindowId, 0);
    EXPECT_TRUE(etc->GetControl(CGMWindowEtc::kHiddenControl)->IsVisible());
    EXPECT_TRUE(etc->GetControl(CGMWindowEtc::kHiddenControl)->IsEnabled());

    EXPECT_EQ(Lines_(*etc, 4), Lines{"/create compositeforcesuccess_1"});
    EXPECT_EQ(Lines_(*etc, 6), Lines{"!*show target info on"});
    EXPECT_EQ(TakeNotices(), Lines{"show target info on@0"});
    EXPECT_EQ(Lines_(*etc, 2), (Lines{"/create whatismyid", "/create buildtime"}));

    // Without window 31 a game button does nothing; with it, the address goes there and it opens.
    EXPECT_TRUE(Click(*etc, 8));
    auto* web = new CUIGMWebRequest(&ui);
    ui.AddWindow(web);
    CVariableManagerClass variables;
    variables.SetVariable(CGMWindowEtc::kGameHostVariable, "games.example");
    std::vector<std::string> opened;
    // The handler captures nothing and reaches this test's vector through the static pointer,
    // which is set anew on each run.
    static std::vector<std::string>* record = nullptr;
    record = &opened;
    // Replaces the browser for both game clicks, so addresses are recorded instead of opened. The
    // former handler is put back before the last check.
    const plat::BrowserHandler before = plat::SetBrowserHandler([](const std::string& a) { record->push_back(a); });
    EXPECT_TRUE(Click(*etc, 8));
    EXPECT_TRUE(ui.IsWindowOpen(CUIGMWebRequest::kWindowId));
    // The variable held a host without a port, so 8080 was added.
    EXPECT_EQ(opened, Lines{"http://games.example:8080/mobile/flashgame/game/Tetris.swf"});
    EXPECT_TRUE(web->HasUrl());
    // A host that names its port keeps it.
    ui.CloseWindow(CUIGMWebRequest::kWindowId);
    variables.SetVariable(CGMWindowEtc::kGameHostVariable, "127.0.0.1:9000");
    EXPECT_TRUE(Click(*etc, 7));
    plat::SetBrowserHandler(before);
    EXPECT_EQ(opened.back(), "http://127.0.0.1:9000/mobile/flashgame/game/curveball.swf");
}

}  // namespace
