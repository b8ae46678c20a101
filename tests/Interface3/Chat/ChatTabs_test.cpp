// The chat tabs: default tabs and their filters, the strip, typing and history, the option menu and its
// pages, against layouts written from the layout format.
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Camera/HCamera.h"
#include "Interface3/Chat/UIChatWindow2Sub.h"

#include "EntityObject/PlayerEntity.h"
#include "Text/ChattingLinkInfo.h"
#include "Interface/EditControl.h"
#include "utility/ServiceTagOptions.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Frame/FogTestOverlay.h"
#include "Interface3/MainInterface/RollingBanner.h"
#include "Interface3/MainInterface/TargetWindow.h"
#include "Interface3/MainInterface/UIRespawn.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Network/SharedPackers.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "support/ChatKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

namespace {

// Runs the whole chat tab manager inside a real window manager, with a scripted clock, kit fonts
// and layouts written to disk for each test. Lines enter through the CChatWindows sink or through
// the main window's input, pass each tab's filter mask, and are read back from the list boxes as
// "text/style". Clicks are a cursor move followed by a press and a release on a chosen window.
// Expected texts are "T" plus a text id, so an id that a test reads back belongs in the list
// returned here. The player pointer, the game-started flag and the service options are global, so
// they are put back after use.
std::vector<int> TabTexts() {
    std::vector<int> n = {36, 46, 47, 114, 115, 350, 351, 524, 528, 2322, 3043, 61072, 100067, 100022};
    for (int i = 100002; i <= 100027; ++i) n.push_back(i);
    for (int i = 100061; i <= 100066; ++i) n.push_back(i);
    for (int i = 1905270; i <= 1905273; ++i) n.push_back(i);
    return n;
}

// One world for each test: a player, a window manager and the six default tabs, of which index 0
// is the main window.
class ChatTabs : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts must be on disk before tabs are made, because CreateTab returns null when
        // the tab layout has the wrong number of controls.
        kit::WriteChatTabLayouts(images.root);
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        player.SetCharacterId(500);
        // The name appears in echoed lines, as in "Me : hello".
        player.name = "Me";
        g_pPlayerEntity = &player;
        // Typed lines do nothing while the game is not started, so the flag has to be on for the
        // input tests.
        SetGameStarted(true);
        tabs = std::make_unique<CUIChatWindow2Mgr>(&ui);
        ui.AddWindow(tabs.get());
        tabs->CreateDefaultTabs();
    }
    void TearDown() override {
        // The manager leaves the window list before it is destroyed, so ui never holds a dead
        // pointer.
        ui.RemoveWindow(tabs.get());
        tabs.reset();
        SetGameStarted(false);
        // The player is a member and dies with the fixture, so the global pointer must not outlive
        // it.
        g_pPlayerEntity = nullptr;
        ResetPerformanceTimer();
    }
    // Looks up by tab index, not by place in the strip. The result is dereferenced unchecked, so
    // the tab must exist.
    CUIChatWindow2& Tab(int index) { return *tabs->FindTabWindow(index); }
    CUIChatWindow2& Main() { return *tabs->GetMainChatWindow(); }
    // Gives each row as its text, a slash and its style number, for example "general/47"; the
    // number is an index into the colour table, not a colour value.
    static std::vector<std::string> Rows(const CUIControlListBox* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i)
            out.push_back(std::string(list->GetItemText(i)) + "/" + std::to_string(list->GetItem(i)->colour));
        return out;
    }
    // Aims 2 pixels inside the control's corner and sends the press and release to the given
    // window. Passing the sub-window manager instead of a page therefore also tests how it routes
    // clicks.
    void Click(CUIBase& window, const CUIControlBase* control) {
        cursor.MoveTo(control->GetX() + 2, control->GetY() + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    std::string Text() {
        char buffer[EditTextInputClass::kTextSize] = {};
        const int n = Main().Input().GetText(buffer);
        // A zero or negative length from the input counts as an empty line.
        return std::string(buffer, size_t(n > 0 ? n : 0));
    }
    void Type(const std::string& line) {
        EditControlClass& input = Main().Input();
        input.SetText(line.c_str());
        // ProcessEditText is called directly with the Enter flag set by hand, so no key event or
        // Update is needed to submit a line.
        input.m_enterPressed = true;
        Main().ProcessEditText();
    }

    kit::TextInputRig rig;
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    kit::ChatTexts texts{TabTexts()};
    // Declared before tabs, so the manager that was built with its address is destroyed first.
    CUIMgr ui{false};
    CPlayer player;
    std::unique_ptr<CUIChatWindow2Mgr> tabs;
};

TEST_F(ChatTabs, DefaultTabsTheirMasksTitlesAndTheFloatingSixth) {
    // Each mask holds one bit per filter row: 63 is bits 0 to 5, 36 is bits 2 and 5, 480 is bits 5
    // to 8. Bit 5, the whispers, is set in all six.
    const int masks[6] = {63, 36, 34, 48, 40, 480};
    const char* titles[6] = {"T3043", "T114", "T115", "T524", "T100067", "T528"};
    ASSERT_EQ(tabs->WindowCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Tab(i).GetFilterMask(), masks[i]) << i;
        EXPECT_EQ(Tab(i).GetTitle(), titles[i]) << i;
        EXPECT_EQ(Tab(i).GetRowColours()[5], 51) << i;
    }
    EXPECT_EQ(tabs->StripLength(), 5);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(tabs->TabAtPosition(p), p);
        EXPECT_EQ(Main().TabButtonText(p), titles[p]);
    }
    // Position -1 means the tab is not in the strip but floats, here near the bottom right corner
    // of the screen.
    EXPECT_EQ(Tab(5).GetStripPosition(), -1);
    EXPECT_EQ(Tab(5).GetX(), CUIBase::GetScreenWidth() - (kit::kChatTabWidth + 10));
    EXPECT_EQ(Tab(5).GetY(), CUIBase::GetScreenHeight() - (kit::kChatTabHeight + 40));
    EXPECT_EQ(tabs->GetSelectedIndex(), 0);
    // Only the main window has an input; the sink knows every tab.
    EXPECT_NE(Main().GetInputEditBox(), nullptr);
    EXPECT_EQ(Tab(3).GetInputEditBox(), nullptr);
    EXPECT_EQ(CChatWindows::GetInstance()->Windows().size(), 6u);
}

TEST_F(ChatTabs, LinesFollowEachTabsFilterAndRowColours) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    sink.AddChatLine(5, "psst", "Friend", 9, false, false, false, nullptr, nullptr, 0);
    sink.AddMessage("general", 1);
    // Types 13, 14, 15 and 21 reach tab 1 with styles of their own, 34, 30, 32 and 36. Types 16
    // and 20 leave no row there.
    for (int t : {13, 14, 15, 21, 16, 20}) sink.AddMessage("t" + std::to_string(t), short(t));
    // Whispers reach every tab with bit 5, in its own row-5 colour.
    int colours[9] = {50, 52, 47, 55, 48, 59, 56, 56, 56};
    Tab(2).SetRowColours(colours);
    sink.AddChatLine(5, "again", "Friend", 9, false, false, false, nullptr, nullptr, 0);
    const std::string whisper = "Friend" + std::string("T47") + " : psst";
    // Type 1 passes through tab 1's mask of 36, which has bits 2 and 5 only, so a line's type
    // number is not simply its filter bit.
    EXPECT_EQ(Rows(Tab(1).GetChatList()),
              (std::vector<std::string>{whisper + "/51", "general/47", "t13/34", "t14/30", "t15/32", "t21/36",
                                        "FriendT47 : again/51"}));
    EXPECT_EQ(Rows(Tab(2).GetChatList()).back(), "FriendT47 : again/59");
    EXPECT_EQ(Rows(Tab(2).GetChatList())[1], "t13/34");  // no type 1 on tab 2
    // An empty mask keeps only the types every tab shows.
    Tab(4).SetFilterMask(0);
    // Removes the rows taken under the old mask, so that the check sees only what arrives after
    // the change.
    Tab(4).ClearChat();
    sink.AddMessage("g", 1);
    sink.AddMessage("n", 13);
    EXPECT_EQ(Rows(Tab(4).GetChatList()), (std::vector<std::string>{"n/34"}));
    // Type 3 keeps style 24 whatever the row colour says.
    sink.AddMessage("shout", 3);
    EXPECT_EQ(Rows(Main().GetChatList()).back(), "shout/24");
}

TEST_F(ChatTabs, NoticeLineClearsSixtySecondsAfterItsLastLine) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    sink.AddMessage("notice", 18);
    CUIControlListBox* notice = Main().GetNoticeList();
    ASSERT_EQ(notice->GetCount(), 1);
    // Type 18 goes to the notice list alone and leaves the chat list empty.
    EXPECT_EQ(Main().GetChatList()->GetCount(), 0);
    Main().Update(50.0f);
    sink.AddMessage("another", 18);
    // By now 100 seconds have passed since the first notice but only 50 since the second. Both
    // rows stay, because each new notice restarts the wait.
    Main().Update(50.0f);
    EXPECT_EQ(notice->GetCount(), 2);
    // 50 + 10.5 = 60.5 seconds since the last notice, just over the limit, and both rows go
    // together.
    Main().Update(10.5f);
    EXPECT_EQ(notice->GetCount(), 0);
}

TEST_F(ChatTabs, OneLinkRegistersCopiesAndTheSendersRecordStaysItsOwn) {
    CChattingLinkInfo* record = kit::LinkRecord({{1, 0, 4, 7}}, 0);
    uint8_t kinds[3] = {1, 0, 0};
    // The register is shared by the whole program, so the checks compare against this starting
    // count instead of a fixed number.
    const size_t before = RegisteredLinkInfoCount();
    CChatWindows::GetInstance()->BroadcastToWindows(0, "item here", 23, kinds, record, 1);
    // Tab 0 (bit 0): one general copy; tabs 1-4 (mask 0x3D bits): their own; tab 5 (480): none.
    EXPECT_EQ(Main().GetChatList()->GetLinkRecords().size(), 1u);
    EXPECT_EQ(Main().GetChatList()->GetLinkRecords()[0]->GetOwnerId(), 0);
    EXPECT_EQ(Tab(1).GetChatList()->GetLinkRecords().size(), 0u);  // type 0 is not in tab 1's filter
    EXPECT_EQ(Tab(5).GetChatList()->GetLinkRecords().size(), 0u);
    EXPECT_FALSE(IsLinkInfoRegistered(record));
    // Bit 0 is set only in the main tab's 63, so one copy is registered although the line was
    // offered to all tabs.
    EXPECT_EQ(RegisteredLinkInfoCount(), before + 1);
    // The caller's record is still its own: registered once, as the chat handler does.
    EXPECT_EQ(RegisterLinkInfo(record), 1);
    EXPECT_EQ(RegisteredLinkInfoCount(), before + 2);
}

TEST_F(ChatTabs, StripOrderIndicesAndLookups) {
    // Index 3 is already in use and 12 lies past the last index, so both are refused with null.
    EXPECT_EQ(tabs->CreateTab(3, 63), nullptr);
    EXPECT_EQ(tabs->CreateTab(12, 63), nullptr);
    // Indices 0 to 5 are taken, yet the answer is 7: index 6 is not offered.
    EXPECT_EQ(tabs->FreeTabIndex(), 7);
    // Taking the main window out of the strip is ignored, so the length stays 5.
    tabs->RemoveFromTabOrder(0);
    EXPECT_EQ(tabs->StripLength(), 5);
    tabs->SelectTab(4);
    tabs->RemoveFromTabOrder(3);
    // Tab 4 was selected, but the selection falls to 2, the left neighbour of the tab that was
    // taken out.
    EXPECT_EQ(tabs->GetSelectedIndex(), 2);
    EXPECT_EQ(Tab(3).GetStripPosition(), -1);
    // The strip is now 0, 1, 2, 4, so tab 4 moves up to position 3 and takes its button text
    // along.
    EXPECT_EQ(tabs->TabOrderPosition(4), 3);
    EXPECT_EQ(Main().TabButtonText(3), "T100067");
    // Inserting shifts the later tabs right: 0, 3, 1, 2, 4.
    tabs->InsertTabOrder(3, 1);
    EXPECT_EQ(tabs->TabAtPosition(1), 3);
    EXPECT_EQ(Tab(1).GetStripPosition(), 2);
    // The main window never leaves and is never deleted.
    tabs->DeleteTab(&Main());
    EXPECT_EQ(tabs->WindowCount(), 6);
    tabs->DeleteTab(&Tab(5));
    EXPECT_EQ(tabs->WindowCount(), 5);
    // Deleting a tab must also take it off the sink's list, or later lines would still go to it.
    EXPECT_EQ(CChatWindows::GetInstance()->Windows().size(), 5u);
    for (int i = 7; i <= 11; ++i) ASSERT_NE(tabs->CreateTab(i, 63), nullptr);
    // With 7 to 11 in use the search gives -1, although 5 and 6 are free: only 7 to 11 are handed
    // out for new tabs.
    EXPECT_EQ(tabs->FreeTabIndex(), -1);
}

TEST_F(ChatTabs, TearingOffDockingAndTheUpperFloatingTabTakesTheClick) {
    tabs->RefreshTabButtons();
    CUIControlBase* button2 = Main().TabButton(2);
    // A locked tab stays.
    cursor.MoveTo(button2->GetX() + 2, button2->GetY() + 2);
    tabs->OnLButtonDown();
    // 120 pixels below the button is far enough from the strip to tear off a tab that is free to
    // move.
    cursor.MoveTo(button2->GetX() + 2, button2->GetY() + 120);
    tabs->OnMouseMove();
    EXPECT_EQ(tabs->TabOrderPosition(2), 2);
    tabs->OnLButtonUp();
    // Unlocked, it tears off and follows the cursor; released away from the strip it floats.
    Tab(2).SetLocked(false);
    cursor.MoveTo(button2->GetX() + 2, button2->GetY() + 2);
    tabs->OnLButtonDown();
    cursor.MoveTo(button2->GetX() + 2, button2->GetY() + 120);
    tabs->OnMouseMove();
    EXPECT_EQ(tabs->TabOrderPosition(2), -1);
    EXPECT_TRUE(Tab(2).IsDragging());
    // A torn-off tab comes to the front, so it is drawn and hit first while it is dragged.
    EXPECT_EQ(tabs->TopWindow(), &Tab(2));
    cursor.MoveTo(button2->GetX() + 30, button2->GetY() + 200);
    tabs->OnMouseMove();
    tabs->OnLButtonUp();
    EXPECT_FALSE(Tab(2).IsDragging());
    EXPECT_EQ(Tab(2).GetStripPosition(), -1);

    // Tab 5 over tab 2: the upper one takes the press and stays on top.
    Tab(5).SetRect(Tab(2).GetX() + 20, Tab(2).GetY() + 20, Tab(5).GetWidth(), Tab(5).GetHeight());
    tabs->BringToFront(&Tab(5));
    const CUIControlBase* own5 = Tab(5).TabButton(0);
    cursor.MoveTo(own5->GetX() + 2, own5->GetY() + 2);
    // Without this the next check would prove little: tab 2 must also be under the pointer for the
    // order to decide who gets the press.
    ASSERT_TRUE(Tab(2).IsMouseInRect());
    EXPECT_TRUE(tabs->OnLButtonDown());
    tabs->OnLButtonUp();
    EXPECT_EQ(tabs->TopWindow(), &Tab(5));

    // Dragged by its button over the main window's strip, tab 2 docks where the marker showed.
    const CUIControlBase* own = Tab(2).TabButton(0);
    cursor.MoveTo(own->GetX() + 2, own->GetY() + 2);
    tabs->OnLButtonDown();
    ASSERT_TRUE(Tab(2).IsDragging());
    const CUIControlBase* target = Main().TabButton(1);
    cursor.MoveTo(target->GetX() + 3, target->GetY() + 3);
    tabs->OnMouseMove();
    // The drop position is worked out during the move and used at the release, so a move over the
    // strip has to come before the button goes up.
    EXPECT_EQ(Tab(2).GetDropPosition(), 1);
    tabs->OnLButtonUp();
    // The strip was 0, 1, 3, 4 without tab 2; docking at 1 makes it 0, 2, 1, 3, 4 and selects the
    // docked tab.
    EXPECT_EQ(tabs->TabAtPosition(1), 2);
    EXPECT_EQ(tabs->GetSelectedIndex(), 2);
}

TEST_F(ChatTabs, HistoryKeepsNineAndStepsBackFromTheLast) {
    for (int i = 0; i < 10; ++i) Main().AddToHistory("line" + std::to_string(i));
    // Ten lines were added and nine are kept, so "line0" is the one dropped.
    ASSERT_EQ(Main().History().size(), 9u);
    EXPECT_EQ(Main().History().front(), "line1");
    // A line that is already in the history becomes the newest entry again, and the size stays at
    // nine; an empty line is not added.
    Main().AddToHistory("line3");
    EXPECT_EQ(Main().History().back(), "line3");
    EXPECT_EQ(Main().History().size(), 9u);
    Main().AddToHistory("");
    EXPECT_EQ(Main().History().size(), 9u);

    // Clearing the chat also empties the history.
    Main().ClearChat();
    Main().HistoryPrev();  // an empty history does nothing
    EXPECT_EQ(Text(), std::string());
    for (const char* line : {"one", "two", "three"}) Type(line);
    // The first step back gives the newest line, not the one before it.
    Main().HistoryPrev();
    EXPECT_EQ(Text(), "three");
    Main().HistoryPrev();
    EXPECT_EQ(Text(), "two");
    Main().HistoryNext();
    EXPECT_EQ(Text(), "three");
    // Other tabs have no history.
    Tab(1).AddToHistory("x");
    EXPECT_TRUE(Tab(1).History().empty());
}

TEST_F(ChatTabs, KeysPickTheChatTypeAndSlashLinesAreNeverSent) {
    // The order counts: type 3 comes last, and the backslash check further down expects it to be
    // still set.
    const std::pair<short, const char*> keys[] = {{1, "T100063"}, {2, "T100064"}, {0, "T100062"}, {3, "T100061"}};
    for (const auto& [type, prefix] : keys) {
        Main().Input().SetText("half typed");
        Main().SetChatTypeByKey(type);
        EXPECT_EQ(Main().GetChatType(), type);
        EXPECT_EQ(Main().Input().GetPrefixText(), prefix) << type;
        // Changing the type by key throws away the half-typed text.
        EXPECT_EQ(Text(), "");
    }
    Main().StartWhisperCommand();
    // The command ends with a space, so a name can be typed straight after it.
    EXPECT_EQ(Text(), "/T100022 ");
    // Backslash on an empty line whispers back; with text it does nothing.
    Main().Input().SetText("text");
    EXPECT_FALSE(Main().OnEditControlKey('\\'));
    EXPECT_EQ(Main().GetChatType(), 3);
    Main().Input().ClearText();
    EXPECT_TRUE(Main().OnEditControlKey('\\'));
    EXPECT_EQ(Main().GetChatType(), 5);

    // Space after a channel word switches at once.
    Main().Input().SetText("/T100012");
    EXPECT_TRUE(Main().OnEditControlKey(' '));
    EXPECT_EQ(Main().GetChatType(), 1);

    // In local mode a sent line comes back at once; slash and "!*" lines (below game-master level 11)
    // are never sent, but enter the history.
    CVariableManagerClass vars;
    // Without local mode the test could not see "hello" come back.
    vars.SetVariable("LOCALMODE", "1");
    kit::RecordingChatWindow echo;
    // The channel word above left type 1 set; type 0 is needed for the plain "Me : hello" form in
    // style 50.
    Main().SetChatTypeByKey(0);
    Type("/unknown words");
    Type("!*camera mode 2");
    EXPECT_TRUE(echo.lines.empty());
    EXPECT_EQ(Main().History().back(), "!*camera mode 2");
    Type("hello");
    ASSERT_EQ(echo.lines.size(), 1u);
    EXPECT_EQ(echo.lines[0].text, "Me : hello");
    EXPECT_EQ(Rows(Main().GetChatList()).back(), "Me : hello/50");
}

TEST_F(ChatTabs, GameMastersRunLocalCommandsOthersDoNot) {
    auto* target = new CTargetWindow(&ui, 0, 0, 198, 42, CTargetWindow::kWindowId);
    auto* second = new CTargetWindow(&ui, 0, 0, 198, 42, CTargetWindow::kSecondWindowId);
    ui.AddWindow(target);
    ui.AddWindow(second);
    // Levels 10 and 11 stand on either side of the limit for "!*" commands.
    player.authorityLevel = 10;
    Type("!*show target info on");
    EXPECT_FALSE(target->IsShowingTargetInfo());
    player.authorityLevel = 11;
    Type("!*show target info on");
    EXPECT_TRUE(target->IsShowingTargetInfo());
    // One command reaches both target windows, though they have different window ids.
    EXPECT_TRUE(second->IsShowingTargetInfo());
    Type("!*show target info off");
    EXPECT_FALSE(target->IsShowingTargetInfo());
    EXPECT_FALSE(second->IsShowingTargetInfo());
    // Slash lines go to the command table, whose authority levels decide: the layout preview is
    // open to level 11 and refused at level 3.
    Type("/uitest someone.ui");
    CUIBase* preview = ui.FindWindowById(508);
    ASSERT_NE(preview, nullptr);
    // The preview is removed and deleted here, so finding no window 508 later shows that level 3
    // opened none, not that an old one was left.
    ui.RemoveWindow(preview);
    delete preview;
    player.authorityLevel = 3;
    Type("/uitest someone.ui");
    EXPECT_EQ(ui.FindWindowById(508), nullptr);
    player.authorityLevel = 0;
}

TEST_F(ChatTabs, LocalCommandsReachTheirWindowsAndTheTestOptionsOfATestService) {
    auto* respawn = new CUIRespawn(&ui, 0, 0, 10, 10);
    auto* banner = new CRollingBanner(&ui);
    ui.AddWindow(respawn);
    ui.AddWindow(banner);
    player.authorityLevel = 11;
    Type("!*respawn bind pos");
    EXPECT_EQ(respawn->GetRespawnChoice(), 0);
    Type("!*respawn cur pos");
    EXPECT_EQ(player.respawnValue, 0);
    Type("!*test fog on");
    EXPECT_TRUE(IsFogTestMode());
    Type("!*test fog off");
    EXPECT_FALSE(IsFogTestMode());
    // The test camera is the free camera: its zoom reaches 200 until it is turned off.
    HCamera camera;
    Type("!*test camera on");
    EXPECT_TRUE(camera.freeMode);
    EXPECT_EQ(camera.maxZoom, 200);
    Type("!*test camera off");
    EXPECT_FALSE(camera.freeMode);
    EXPECT_EQ(camera.maxZoom, 3);
    Type("!*rollingbanner info on");
    EXPECT_TRUE(banner->IsInfoShown());
    Type("!*rollingbanner info off");
    EXPECT_FALSE(banner->IsInfoShown());

    // Gives the newest chat row, or an empty string when there is none, so that item -1 is never
    // asked for.
    auto lastRow = [&] {
        const CUIControlListBox* list = Main().GetChatList();
        return list->GetCount() ? std::string(list->GetItemText(list->GetCount() - 1)) : std::string();
    };
    // Not a test service: option names are plain words.
    ResetServiceTagOptions("KV_1.0.0.0");
    // Option texts run from 1905270, so "T1905271" is option 1. Typing it toggles the option and
    // the answer row tells the new state.
    Type("!*T1905271");
    EXPECT_FALSE(GetServiceTagOptions()->IsOptionOn(1));
    EXPECT_NE(lastRow(), "T1905271 OK");
    ResetServiceTagOptions("KV_9.9.9.9");
    Type("!*T1905271");
    EXPECT_TRUE(GetServiceTagOptions()->IsOptionOn(1));
    EXPECT_EQ(lastRow(), "T1905271 OK");
    Type("!*T1905271");
    EXPECT_FALSE(GetServiceTagOptions()->IsOptionOn(1));
    EXPECT_EQ(lastRow(), "T1905271 CANCEL");
    Type("!*T1905273");
    Type("!*T1905272");
    const int before = Main().GetChatList()->GetCount();
    // Text 1905270 lists the options that are on. Option 1 was turned off again, and the other two
    // come in number order although 1905273 was typed first.
    Type("!*T1905270");
    const CUIControlListBox* list = Main().GetChatList();
    ASSERT_EQ(list->GetCount(), before + 2);
    EXPECT_STREQ(list->GetItemText(before), "T1905272");
    EXPECT_STREQ(list->GetItemText(before + 1), "T1905273");
    // The service options are global and would otherwise carry over into the next test.
    ResetServiceTagOptions("");
    player.authorityLevel = 0;
}

TEST_F(ChatTabs, CountdownPostsItsMinutesAndKeepsTheLineOut) {
    kit::RecordingChatWindow seen;
    ui.StartCountdown(false, 3);
    Type("hello");
    // The only line seen is the countdown's: 3 minutes followed by text 36. "hello" is neither
    // echoed nor put in the history.
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0].type, 6);
    EXPECT_EQ(seen.lines[0].text, "3T36");
    EXPECT_TRUE(Main().History().empty());
    // Outside the world nothing happens at all.
    ui.StartCountdown(true, 0);
    SetGameStarted(false);
    Type("hello");
    EXPECT_TRUE(Main().History().empty());
}

TEST_F(ChatTabs, RoomLinesAndRoomWhispersGoToTheirRoomsOnce) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // Lives on the stack while ui is a fixture member, so it must be removed from ui before the
    // test returns.
    CUICardGame cards(&ui);
    ui.AddWindow(&cards);
    const auto texts = [](const RoomChatLines& chat) {
        std::vector<std::string> out;
        for (const auto& line : chat.Lines()) out.push_back(line.text + "/" + std::to_string(line.style));
        return out;
    };
    const int before = Main().GetChatList()->GetCount();
    sink.AddMessage("dealer", 19);  // the baccarat table's chat: not the tabs (BaccaratHall_test)
    sink.AddMessage("cards", 23);  // switch 151 off: nowhere
    // Turning switch 151 on is the only change before the next message: the same type 23 that went
    // nowhere now lands in the room with style 28.
    contents.RegisterContent(151, 1, TAG_0_0_0_0, -1);
    sink.AddMessage("table", 23);
    EXPECT_EQ(texts(cards.GetRoomChat()), (std::vector<std::string>{"table/28"}));
    EXPECT_EQ(Main().GetChatList()->GetCount(), before);

    // A whisper in a card-game room (switch 153) reaches only the room's list, once for all tabs.
    contents.RegisterContent(153, 1, TAG_0_0_0_0, -1);
    cards.SetInRoom(true);
    sink.AddChatLine(5, "again", "Friend", 9, false, false, false, nullptr, nullptr, 0);
    cards.SetInRoom(false);
    // "table" plus one whisper makes two. All six tabs accept whispers, so handing it on once per
    // tab would have given seven.
    EXPECT_EQ(cards.GetRoomChat().Lines().size(), 2u);
    EXPECT_EQ(cards.GetRoomChat().Lines().back().text, "FriendT47 : again");
    EXPECT_EQ(Main().GetChatList()->GetCount(), before);
    // Tab 1's mask has the whisper bit, so its empty list shows that the room took the line
    // instead of sharing it.
    EXPECT_EQ(Tab(1).GetChatList()->GetCount(), 0);
    ui.RemoveWindow(&cards);
}

TEST_F(ChatTabs, OptionMenuPagesAndTheirButtons) {
    CUIChatWindow2SubMgr& sub = *Main().GetSubWindows();
    CUIChatWindow2Option& menu = *sub.GetOption();
    ASSERT_TRUE(menu.IsOpenable());
    EXPECT_FALSE(menu.GetControl(4)->IsEnabled());  // no deleting the main tab
    EXPECT_TRUE(Tab(1).GetSubWindows()->GetOption()->GetControl(4)->IsEnabled());
    sub.OpenSub(0);
    menu.Update(0.0f);
    EXPECT_FALSE(menu.GetControl(3)->IsEnabled());  // six tabs already
    tabs->DeleteTab(&Tab(5));
    // Deleting a tab does not enable the button by itself; the menu checks the number of tabs in
    // Update.
    menu.Update(0.0f);
    EXPECT_TRUE(menu.GetControl(3)->IsEnabled());
    EXPECT_EQ(static_cast<CUIControlTextBox*>(menu.GetControl(0)->GetChild(3))->GetText(), "T351");

    // The settings page closes the menu first.
    Click(menu, menu.GetControl(5));
    EXPECT_EQ(sub.GetOpenKind(), 2);
    EXPECT_FALSE(menu.IsActive());
    // The picker over it takes the clicks and is drawn after it.
    CUIChatWindow2Setting& setting = *sub.GetSetting();
    // From here the clicks go to the sub-window manager, which has to pass them to the picker when
    // one is open and to the page otherwise. Row 5's colour button is control 23 + 5 = 28.
    Click(sub, setting.GetControl(23 + 5));
    ASSERT_EQ(sub.GetOpenPicker(), sub.GetColour());
    Click(sub, sub.GetColour()->GetControl(4 + 12));  // style 59
    Click(sub, sub.GetColour()->GetControl(3));      // OK
    EXPECT_EQ(sub.GetOpenPicker(), nullptr);
    EXPECT_EQ(setting.GetRowColour(5), 59);
    EXPECT_EQ(Main().GetRowColours()[5], 51);  // not before the page's OK
    Click(sub, setting.GetControl(3));          // filter bit 0 off
    Click(sub, setting.GetControl(1));          // OK
    EXPECT_EQ(Main().GetRowColours()[5], 59);
    // 63 without bit 0 is 62.
    EXPECT_EQ(Main().GetFilterMask(), 62);
    EXPECT_EQ(sub.GetOpenPage(), nullptr);

    // A click outside the menu closes it without a command.
    sub.OpenSub(0);
    cursor.MoveTo(menu.GetX() - 50, menu.GetY() - 50);
    EXPECT_FALSE(sub.OnLButtonUp());
    EXPECT_EQ(sub.GetOpenPage(), nullptr);
    EXPECT_TRUE(Main().IsLocked());
}

TEST_F(ChatTabs, SettingsEditWorkingCopiesAndChannelRows) {
    CUIChatWindow2Setting& setting = *Tab(1).GetSubWindows()->GetSetting();
    // In each entry the first value says whether the channel is active and the third is its colour
    // style.
    ChatChannelTable table;
    table[0] = {1, 100, 47, 1, "zero"};
    table[3] = {0, 103, 48, 1, "inactive"};
    for (uint16_t n = 4; n <= 11; ++n) table[n] = {1, 100 + n, 50, 0, "ch" + std::to_string(n)};
    table[12] = {1, 1, 50, 1, std::string(40, 'x')};
    Tab(1).SetChannelTable(table);
    // The 40-character name is cut to the limit when the table is stored, not when it is shown.
    EXPECT_EQ(Tab(1).GetChannelTable().at(12).name.size(), ChatChannelEntry::kMaxName);
    Tab(1).GetSubWindows()->OpenSub(2);
    // The first control of each of the eight channel rows. They lie 4 apart except between 47 and
    // 52, so the numbers cannot be worked out with one step.
    const int rowStart[8] = {35, 39, 43, 47, 52, 56, 60, 64};
    EXPECT_FALSE(setting.GetControl(rowStart[0])->IsVisible());  // number 0 takes its row, hidden
    EXPECT_FALSE(setting.GetControl(rowStart[1])->IsVisible());  // inactive
    EXPECT_TRUE(setting.GetControl(rowStart[2])->IsVisible());
    EXPECT_EQ(static_cast<CUIControlTextBox*>(setting.GetControl(rowStart[2]))->GetText(), "4.ch4");
    // Hidden entries use up rows too: 0 and 3 take the first two and 4 to 9 fill the other six, so
    // 10, 11 and 12 get none.
    EXPECT_EQ(static_cast<CUIControlTextBox*>(setting.GetControl(rowStart[7]))->GetText(), "9.ch9");
    // A row owns four controls, so 64 + 3 = 67 still belongs to channel 9.
    EXPECT_EQ(setting.ChannelNumberOfControl(rowStart[7] + 3), 9);

    setting.SetRowColour(9, 50);
    // Style 46 is refused and row 0 keeps 50, while 62 below is accepted.
    setting.SetRowColour(0, 46);
    EXPECT_EQ(setting.GetRowColour(0), 50);
    setting.SetRowColour(0, 62);
    EXPECT_EQ(setting.GetRowColour(0), 62);
    setting.SetChannelColour(4, 61);
    // Channel 99 is not in the table: setting it adds nothing, and reading it gives -1.
    setting.SetChannelColour(99, 61);
    EXPECT_EQ(setting.GetChannelColour(4), 61);
    EXPECT_EQ(setting.GetChannelColour(99), -1);
    // Cancel leaves the tab as it was; the next opening shows the tab's values again.
    Click(setting, setting.GetControl(2));
    EXPECT_EQ(Tab(1).GetRowColours()[0], 50);
    EXPECT_EQ(Tab(1).GetChannelTable().at(4).colour, 50);
    Tab(1).GetSubWindows()->OpenSub(2);
    EXPECT_EQ(setting.GetRowColour(0), 50);
}

TEST_F(ChatTabs, TitlesRenameAddTabsAndRefuseEmptyOrFilteredOnes) {
    kit::RecordingChatWindow seen;
    CUIChatWindow2SubMgr& sub = *Tab(2).GetSubWindows();
    CUIChatWindow2Title& title = *sub.GetTitleWindow();
    sub.OpenSub(3);
    // The edit line is still empty, so the title is refused and text 2322 goes to the chat.
    EXPECT_FALSE(title.ApplyTitle(true));
    ASSERT_FALSE(seen.lines.empty());
    EXPECT_EQ(seen.lines.back().text, "T2322");
    title.GetEdit()->SetText("Trade");
    EXPECT_FALSE(title.ApplyTitle(false));  // no Enter yet
    title.GetEdit()->m_enterPressed = true;
    // Update sees the Enter flag and applies the title. ApplyTitle(true) does the same without
    // waiting for Enter, as the new-tab case below shows.
    title.Update(0.0f);
    EXPECT_EQ(Tab(2).GetTitle(), "Trade");
    EXPECT_EQ(Main().TabButtonText(2), "Trade");
    EXPECT_EQ(sub.GetOpenPage(), nullptr);

    // New-tab mode adds tab 7 at the strip's end with the main window's rectangle.
    tabs->DeleteTab(&Tab(5));
    sub.OpenSub(3);
    title.SetMode(CUIChatWindow2Title::kNewTab);
    title.GetEdit()->SetText("Mine");
    EXPECT_TRUE(title.ApplyTitle(true));
    ASSERT_TRUE(tabs->HasTab(7));
    EXPECT_EQ(tabs->TabOrderPosition(7), 5);
    EXPECT_EQ(Main().TabButtonText(5), "Mine");
    EXPECT_EQ(Tab(7).GetFilterMask(), 63);
    EXPECT_EQ(Tab(7).GetX(), Main().GetX());
    // Uses up the remaining indices 8 to 11, so the next new tab has no index to take and is
    // refused without changing the count.
    for (int i = 8; i <= 11; ++i) tabs->CreateTab(i, 63);
    const int before = tabs->WindowCount();
    title.GetEdit()->SetText("More");
    EXPECT_FALSE(title.ApplyTitle(true));
    EXPECT_EQ(tabs->WindowCount(), before);
}

TEST_F(ChatTabs, ResetAndDeletePagesAndWrongLayoutCounts) {
    Tab(3).SetFilterMask(1);
    CUIChatWindow2SubMgr& sub = *Tab(3).GetSubWindows();
    sub.OpenSub(1);
    Click(sub, sub.GetReset()->GetControl(0));
    // Reset brings back tab 3's own default of 48, not a mask common to all tabs.
    EXPECT_EQ(Tab(3).GetFilterMask(), 48);
    sub.OpenSub(4);
    // After this click tab 3 can no longer be found, so sub, which came from it, must not be used
    // any more.
    Click(*Tab(3).GetSubWindows(), Tab(3).GetSubWindows()->GetDelete()->GetControl(0));
    EXPECT_FALSE(tabs->HasTab(3));

    // The size chooser: a click picks its rows.
    CUIChatWindowSize* size = Main().GetSizeWindow();
    ASSERT_TRUE(size->IsOpenable());
    EXPECT_EQ(size->GetSize(), 5);
    Click(*size, size->GetControl(1));
    EXPECT_EQ(size->GetSize(), 15);

    // Each pair spoils the control count of one layout and names the page that loads it: 0 menu, 1
    // reset, 2 settings, 3 title, 4 delete, 5 colour picker.
    const std::pair<kit::ChatLayoutCounts, int> wrong[] = {
        {{.option = 8}, 0}, {{.setting = 67}, 2}, {{.colour = 23}, 5},
        {{.remove = 3}, 4}, {{.reset = 1}, 1}, {{.title = 5}, 3}};
    for (const auto& [counts, kind] : wrong) {
        kit::WriteChatTabLayouts(images.root, counts);
        // A fresh manager is needed in each round, because the fixture's tabs were built from the
        // correct layouts.
        CUIChatWindow2Mgr other(&ui);
        CUIChatWindow2* tab = other.CreateTab(1, 36);
        ASSERT_NE(tab, nullptr);
        tab->GetSubWindows()->OpenSub(kind);
        // A bad page layout costs only that page: the tab is still created, but the page refuses
        // to open.
        EXPECT_FALSE(tab->GetSubWindows()->AnyOpen()) << kind;
    }
    // A wrong count in the tab's own layout is worse, since then no tab is made at all; the size
    // chooser just reports that it cannot open.
    kit::WriteChatTabLayouts(images.root, {.tab = 23, .size = 4});
    CUIChatWindow2Mgr other(&ui);
    EXPECT_EQ(other.CreateTab(1, 36), nullptr);
    CUIChatWindowSize chooser(nullptr);
    EXPECT_FALSE(chooser.IsOpenable());
}

}  // namespace
