#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface3/Character/UIAutoSystem.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Interface3/MainInterface/UISpecialReinforce12Ticket.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MainInterface/TimedEventWatcher.h"
#include "Interface3/MainInterface/UITestPreview.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "Interface3/UISkill/UISkillBase.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/NetGameFunction.h"
#include "Network/ProtocolData.h"
#include "Network/TimedEventMessages.h"
#include "app/state/ContentsManager.h"
#include "MiniGame/BaccaratData.h"
#include "Frame/GameDocFrame.h"
#include "app/GameClientManager.h"
#include "app/state/ServerTime.h"
#include "devtools/DevCommandManager.h"
#include "item/NuvorItemBase.h"
#include "support/ClientLink.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/TextMgr.h"
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <sstream>

namespace {

using kit::WindowDouble;

class Manager : public ::testing::Test {
protected:
    ~Manager() override {
        for (WindowDouble* w : owned) ui.RemoveWindow(w);
    }
    WindowDouble* Add(int id, int x = 0, int y = 0, int w = 0, int h = 0) {
        owned.push_back(new WindowDouble(id, &log, x, y, w, h));
        doubles.emplace_back(owned.back());
        ui.AddWindow(owned.back());
        return owned.back();
    }
    // Swapping with an empty string hands out the log and clears it in one step, so the next Take
    // shows just the calls made since this one. Tests also call it with the result ignored, to
    // drop the noise of their setup.
    std::string Take() {
        std::string s;
        s.swap(log);
        return s;
    }
    // The ids run from the bottom window to the top one, so the last id is the window that was
    // opened or raised last.
    std::vector<int> OpenIds() const {
        std::vector<int> ids;
        for (CUIBase* w : ui.OpenWindows()) ids.push_back(w->GetId());
        return ids;
    }

    std::string log;
    std::vector<WindowDouble*> owned;
    std::vector<std::unique_ptr<WindowDouble>> doubles;
    kit::CursorState cursor;
    CUIMgr ui{false};
};

TEST_F(Manager, OpeningAnOpenWindowOnlyRaisesIt) {
    WindowDouble* a = Add(5);
    Add(6);
    // Both windows are opened once, then 5 is asked for again with parameter 9. That second call
    // moves 5 above 6 but neither activates it again nor replaces the parameter, which stays 3. A
    // caller that needs a new parameter to take effect has to close the window first.
    ui.OpenWindow(5, 3);
    ui.OpenWindow(6, 0);
    ui.OpenWindow(5, 9);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(a->GetOpenParam(), 3);
    EXPECT_TRUE(ui.IsWindowOpenWithParam(5, 3));
    EXPECT_FALSE(ui.IsWindowOpenWithParam(5, 9));
    EXPECT_EQ(OpenIds(), (std::vector<int>{6, 5}));
    EXPECT_TRUE(ui.BringToTop(6));
    // Window 7 was never added, so there is nothing to raise: the answer is false and the order
    // stays as the line before left it.
    EXPECT_FALSE(ui.BringToTop(7));
    EXPECT_EQ(OpenIds(), (std::vector<int>{5, 6}));

    // Refusals: no call, no parameter.
    WindowDouble* refusing = Add(8);
    // Two different refusals: window 8 says no when it is asked, while window 9 is marked as not
    // openable. Neither is activated, and the parameter 4 meant for window 9 is not stored, so it
    // still reads 0.
    refusing->canOpen = false;
    ui.ToggleWindow(8);
    WindowDouble* unusable = Add(9);
    unusable->SetOpenable(false);
    ui.OpenWindow(9, 4);
    EXPECT_EQ(refusing->activations + unusable->activations, 0);
    EXPECT_EQ(unusable->GetOpenParam(), 0);
    ui.OpenWindow(77, 0);  // no such window
    EXPECT_EQ(OpenIds(), (std::vector<int>{5, 6}));
    // Toggling an open window closes it; the toggle of window 8 above took the opening side.
    ui.ToggleWindow(6);
    EXPECT_EQ(OpenIds(), (std::vector<int>{5}));
}

// Two window objects of one id (the window pictures make another service's): its id opens the first,
// the second opens as itself and closes by the id.
TEST_F(Manager, ASecondWindowOfAnIdOpensAsItself) {
    WindowDouble* first = Add(257);
    WindowDouble* second = Add(257);
    // Passing the object skips the lookup by id, which would have found the first window. The
    // second call with the same object finds it open already, so its activation count stays at 1.
    ui.OpenWindowObject(second, 2);
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(first->activations, 0);
    EXPECT_EQ(second->GetOpenParam(), 2);
    ui.OpenWindowObject(second, 0);
    EXPECT_EQ(second->activations, 1) << "opened twice";
    // Closing by id has to look among the open windows: a plain lookup of 257 gives the first
    // object, which is not open, and the second would stay on screen.
    ui.CloseWindow(257);
    EXPECT_TRUE(OpenIds().empty());
    ui.OpenWindow(257, 0);
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(second->activations, 1);
}

TEST_F(Manager, PendingListsCloseBeforeTheyOpenAndInfoBoxesLiveOneFrame) {
    Add(5);
    Add(87);
    ui.OpenWindow(5, 0);
    Take();
    // The requests are doubled on purpose. Each queue keeps an id once, so window 5 is closed once
    // and opened once, although two calls of each kind were made.
    ui.CloseWindowLater(5);
    ui.CloseWindowLater(5);
    ui.OpenWindowLater(5);
    ui.OpenWindowLater(5);
    ui.OpenWindowLater(87);
    ui.CloseWindowLater(99);  // none
    ui.Show();
    // The whole frame in order: the queued closing of 5, then the queued openings of 5 and 87,
    // then drawing from bottom to top, and last the closing of info box 87. Had the openings run
    // first, window 5 would have ended the frame closed.
    EXPECT_EQ(Take(), "5:Deactivate 5:Activate 87:Activate 5:Show 87:Show 87:Deactivate ");
    // Box 87 was drawn for one frame and is gone now. Code that wants it to stay visible must
    // queue it again for every frame.
    ui.Show();
    EXPECT_EQ(Take(), "5:Show ");

    // Hidden interface: nothing drawn, the pending steps and the info boxes still run.
    ui.SetUIShown(false);
    ui.OpenWindowLater(87);
    ui.Show();
    // Box 87 still goes through its opening and closing with no Show between them. Window 5
    // remains open and is not drawn either, so hiding the interface does not change the open list.
    EXPECT_EQ(Take(), "87:Activate 87:Deactivate ");
    ui.Update(0.1f);  // no local player: no window update
    EXPECT_EQ(Take(), "");
}

TEST_F(Manager, PositionsOfClosedWindowsAndTheResolutionRefit) {
    // Thirty equal windows, each at (10, 20) with size 30 by 40, none of them open yet.
    for (int id = 100; id < 130; ++id) Add(id, 10, 20, 30, 40);
    int x = 0, y = 0;
    // A closed window reports -1 as its position, whereas the control query below reports 0 for a
    // closed window. Callers cannot use one test for both answers.
    ui.GetWindowPosition(100, false, x, y);
    EXPECT_EQ(x, -1);
    ui.GetControlPosition(100, "CO_NONE", true, x, y);
    EXPECT_EQ(x, 0);
    ui.OpenWindow(100, 0);
    // With true the answer is the middle of the window: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    ui.GetWindowPosition(100, true, x, y);
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 40);
    Take();
    ui.OnResolutionChanged();
    std::istringstream calls(Take());
    int refits = 0;
    // The log separates its entries with blanks, so each extraction gives one call. The comparison
    // adds 1 for an entry that holds ":SetRect" and 0 for the others.
    for (std::string call; calls >> call;) refits += call.find(":SetRect") != std::string::npos;
    // A change of resolution refits 23 of the 30 windows here, not all of them. Anyone who changes
    // the refit loop should expect this count to move.
    EXPECT_EQ(refits, 23);
    EXPECT_EQ(owned[22]->GetX(), 10);
}

TEST_F(Manager, FixedWindowsFollowTheScreenAndTheReferenceSizeIsTaken) {
    WindowDouble* target = Add(20, 0, 50, 198, 42);
    // The reference size is static, so it is shared by all managers and outlives this one.
    // Starting from 800 by 600 makes the later change to 1024 by 768 visible.
    CUIMgr::SetReferenceSize(800, 600);
    ui.ArrangeFixedWindows();  // closed: the first window 20 is placed all the same
    // Window 20 is centred at the top edge: (1024 - 198) / 2 = 413, and its y goes from 50 to 0.
    // The screen width is used, not the reference width of 800 set just before.
    EXPECT_EQ(target->GetX(), (1024 - 198) / 2);
    EXPECT_EQ(target->GetY(), 0);
    ui.OnResolutionChanged();
    EXPECT_EQ(CUIMgr::GetRefWidth(), 1024);
    EXPECT_EQ(CUIMgr::GetRefHeight(), 768);
    ui.OpenDefaultWindows();  // none of the default ids exists here
    EXPECT_TRUE(ui.OpenWindows().empty());
    // The open quick-slot manager takes the screen's lower right corner.
    kit::TempDataRoot root;
    // Both layouts are written before the bar is made, so they are in place whenever it loads
    // them.
    root.WriteFile("bitmaps/interface4/ui/quickslot_horizontal.ui", kit::QuickSlotLayout());
    root.WriteFile("bitmaps/interface4/ui/quickslot_vertical.ui", kit::QuickSlotLayout());
    // This one is not in the fixture's owned list. It stays registered, so the manager deletes it
    // at the end.
    auto* quick = new CUIQuickSlotMgr(&ui, 10, 10, 40, 443);
    ui.AddWindow(quick);
    ui.ArrangeFixedWindows();
    // Unlike window 20, the quick-slot bar is left alone while it is closed: its x is still the 10
    // it was made with.
    EXPECT_EQ(quick->GetX(), 10);
    ui.OpenWindow(CUIQuickSlotMgr::kWindowId, 0);
    ui.ArrangeFixedWindows();
    // Once open, the bar goes to x = 1024 - 40 = 984 and y = 768 - 40 = 728. Its height changes
    // from 443 to 395, but the y is not worked out from that height.
    EXPECT_EQ(quick->GetX(), 1024 - 40);
    EXPECT_EQ(quick->GetY(), 768 - 40);
    EXPECT_EQ(quick->GetHeight(), 395);
}

TEST_F(Manager, CountdownEndsAfterItsMinutes) {
    // The second argument is a number of minutes, while Update takes seconds. After 30 seconds
    // half a minute is left; another 31 make 61, which is past the end and switches the countdown
    // off. It runs down here although no local player exists.
    ui.StartCountdown(false, 1);
    EXPECT_FALSE(ui.IsCountdownOff());
    EXPECT_FLOAT_EQ(ui.GetCountdownMinutesLeft(), 1.0f);
    ui.Update(30.0f);
    EXPECT_NEAR(ui.GetCountdownMinutesLeft(), 0.5f, 1e-4);
    ui.Update(31.0f);
    EXPECT_TRUE(ui.IsCountdownOff());
}

TEST_F(Manager, AModalWindowSwallowsPressesAndReleasesElsewhere) {
    WindowDouble* inventory = Add(1);
    WindowDouble* exit = Add(42);
    // The inventory is opened last, so it lies above the exit window and under the cursor. The
    // press would be its own if window 42 were not modal.
    ui.OpenWindow(42, 0);
    ui.OpenWindow(1, 0);
    inventory->hit = true;
    inventory->takes = true;
    cursor.Mouse().interfaceTookClick = 0;
    Take();
    // The manager raises window 42 to the top, gives it the focus and marks the click as taken, so
    // nothing behind the interface acts on it. The inventory never hears of the press.
    EXPECT_TRUE(ui.OnLButtonDown());
    EXPECT_EQ(OpenIds(), (std::vector<int>{1, 42}));
    EXPECT_EQ(cursor.Mouse().interfaceTookClick, 1);
    EXPECT_EQ(Take().find("1:LDown"), std::string::npos);
    EXPECT_EQ(ui.GetFocusWindow(), exit);

    // The release: the carried icon is dropped (and deleted), the inventory gets nothing.
    cursor.Mouse().SetPickedIcon(new CUIControlImage());
    EXPECT_TRUE(ui.OnLButtonUp());
    EXPECT_EQ(cursor.Mouse().GetPickedIcon(), nullptr);
    EXPECT_EQ(Take().find("1:LUp"), std::string::npos);
    EXPECT_EQ(ui.GetFocusWindow(), nullptr);

    // Window 313 alone blocks without raising anything.
    ui.CloseWindow(42);
    Add(313);
    ui.OpenWindow(313, 0);
    ui.OpenWindow(1, 0);
    cursor.Mouse().interfaceTookClick = 0;
    EXPECT_TRUE(ui.OnLButtonDown());
    // Window 313 was opened first and stays below the inventory, where the exit window would have
    // been raised. The click is still marked as taken, so blocking does not depend on being on
    // top.
    EXPECT_EQ(OpenIds(), (std::vector<int>{313, 1}));
    EXPECT_EQ(cursor.Mouse().interfaceTookClick, 1);
}

TEST_F(Manager, FocusTransientWindowsAndTheHiddenInterface) {
    WindowDouble* bottom = Add(5);
    WindowDouble* top = Add(6);
    Add(44);
    ui.OpenWindow(5, 0);
    ui.OpenWindow(44, 0);
    ui.OpenWindow(6, 0);
    Take();
    // Outside every window: false, the top window loses the focus.
    cursor.Mouse().interfaceTookClick = 0;
    EXPECT_FALSE(ui.OnLButtonDown());
    // Nobody is under the cursor, so the flag stays 0 and the click remains free for the scene.
    // Just the top window is told about the lost focus; windows 5 and 44 log nothing.
    EXPECT_EQ(Take(), "6:KillFocus ");
    EXPECT_EQ(cursor.Mouse().interfaceTookClick, 0);
    // On the top window: no lost focus; a window that does not take the press but lies under the
    // cursor still takes it.
    top->hit = true;
    EXPECT_TRUE(ui.OnLButtonDown());
    // The log holds no Deactivate of window 44, which shows that the press did not close it at
    // once. It goes away in the next Show, so the open list is not changed while the press is
    // being handled.
    EXPECT_EQ(Take(), "6:LDown ");
    ui.Show();  // the transient explain window 44 was queued
    EXPECT_FALSE(ui.IsWindowOpen(44));
    Take();
    // A press on the bottom window raises it.
    top->hit = false;
    bottom->hit = true;
    EXPECT_TRUE(ui.OnRButtonDown());
    // The order matters to windows that commit their input when they lose the focus: 6 is told
    // first, and then 5 receives the press. Right presses raise a window just as left ones do.
    EXPECT_EQ(Take(), "6:KillFocus 5:RDown ");
    EXPECT_EQ(OpenIds().back(), 5);
    // Keys go to the window under the cursor; the wheel marks the click taken.
    bottom->takes = true;
    EXPECT_TRUE(ui.OnKeyDown(13, 0));
    EXPECT_TRUE(ui.OnChar('a', 0));
    EXPECT_TRUE(ui.OnMouseWheel(120));
    EXPECT_EQ(Take(), "5:Key 5:Char 5:Wheel ");

    ui.SetUIShown(false);
    cursor.Mouse().interfaceTookClick = 0;
    // The handlers share one signature, so a loop over member pointers can try them all. With the
    // interface hidden each must answer false and leave the click flag at 0, even though window 5
    // is still open, lies under the cursor and would take the event.
    for (bool (CUIMgr::*event)() : {&CUIMgr::OnLButtonDown, &CUIMgr::OnLButtonUp, &CUIMgr::OnRButtonDown,
                                     &CUIMgr::OnRButtonUp, &CUIMgr::OnLButtonDblClk, &CUIMgr::OnRButtonDblClk,
                                     &CUIMgr::OnMouseMove})
        EXPECT_FALSE((ui.*event)());
    EXPECT_FALSE(ui.OnKeyDown(13, 0));
    EXPECT_EQ(cursor.Mouse().interfaceTookClick, 0);
    Take();
    // Enter in an edit box still reaches its window.
    int editWindow = 0;
    // An edit box is known here by the address of its edit window, so the address of a local int
    // can stand in for one. Window 5 claims that address as its box 4, and the 4 comes back in the
    // log.
    bottom->editWindow = &editWindow;
    bottom->editBox = 4;
    ui.OnEditEnter(&editWindow);
    EXPECT_EQ(Take(), "5:Enter4 ");
}

TEST_F(Manager, DoubleClicksAskTheSkillStateWindowFirst) {
    // Window 26 is added but never opened. It is asked all the same, so the manager reaches it by
    // id and not through the open list.
    WindowDouble* skillState = Add(26);
    WindowDouble* window = Add(5);
    ui.OpenWindow(5, 0);
    window->hit = true;
    window->takes = true;
    Take();
    EXPECT_TRUE(ui.OnLButtonDblClk());
    // Window 26 declines the first double click, which then goes on to the window under the
    // cursor. Once it accepts, the search stops and window 5 sees nothing.
    EXPECT_EQ(Take(), "26:LDbl 5:LDbl ");
    skillState->takes = true;
    EXPECT_TRUE(ui.OnLButtonDblClk());
    EXPECT_EQ(Take(), "26:LDbl ");
}

TEST_F(Manager, TheCardGameCapturesClicksWhilePlayed) {
    CContentsManager contents;
    // The content is registered before the service tag is set, the same order the other tests with
    // switches keep.
    contents.RegisterContent(153, 1, TAG_0_0_0_0, -1);
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    auto* game = new CUICardGame(&ui);
    ui.AddWindow(game);
    WindowDouble* other = Add(5);
    ui.OpenWindow(5, 0);
    other->hit = true;
    other->takes = true;
    game->SetInGame(true);
    Take();
    // False with an empty log means that the manager gave the press to no window, although window
    // 5 lies under the cursor and would take it. The same press succeeds as soon as the game is no
    // longer being played.
    EXPECT_FALSE(ui.OnLButtonDown());
    EXPECT_EQ(Take(), "");
    game->SetInGame(false);
    EXPECT_TRUE(ui.OnLButtonDown());
    // The content manager is local to this test and dies before the fixture's window manager. The
    // game is therefore taken out and deleted here, while both still exist; RemoveWindow alone
    // would leave it without an owner.
    ui.RemoveWindow(game);
    delete game;
}

// A baccarat round keeps the presses and double clicks to its table (window 240): other windows get
// none while the table is open; with the table closed a press ends the round and reaches its window.
TEST_F(Manager, ABaccaratRoundKeepsTheClicksToItsTable) {
    CContentsManager contents;
    contents.RegisterContent(30, 1, TAG_0_0_0_0, -1);
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    // The round is never passed to the window manager, which finds this object by itself. The
    // field hallOpen is what marks a round as running, and the last check reads it to see that the
    // round was ended.
    CUIBaccaratData hall;
    hall.hallOpen = 1;
    WindowDouble* table = Add(240);
    WindowDouble* other = Add(5);
    ui.OpenWindow(240, 0);
    ui.OpenWindow(5, 0);
    other->hit = other->takes = true;
    Take();
    // Window 5 was opened after the table and lies above it, yet it gets neither the press nor the
    // double click. The rule depends on the table being open, not on its place in the list.
    EXPECT_FALSE(ui.OnLButtonDown());
    EXPECT_FALSE(ui.OnLButtonDblClk());
    EXPECT_EQ(Take(), "");
    other->hit = false;
    table->hit = table->takes = true;
    EXPECT_TRUE(ui.OnLButtonDown());
    EXPECT_NE(Take(), "");
    EXPECT_EQ(hall.hallOpen, 1);
    table->hit = false;
    other->hit = true;
    ui.CloseWindow(240);
    // With the table closed, the same press does two things in one call: it sets hallOpen to 0 and
    // it reaches window 5. The player does not have to click twice.
    EXPECT_TRUE(ui.OnLButtonDown());
    EXPECT_EQ(hall.hallOpen, 0);
}

TEST_F(Manager, TheCloseKeyPassesOverFixedAndBusyWindowsAndClosesPairs) {
    kit::TempDataRoot root;
    kit::UiLayoutFile twoControls;
    // Two default control records are enough, because the pair rule below looks at control 1. The
    // tests fetch that control without a null check, so loading this layout is asserted first.
    twoControls.controls = {kit::UiControlRecord(), kit::UiControlRecord()};
    const std::string layout = root.WriteFile("pair.ui", twoControls.Bytes());

    Add(5);
    Add(0);
    Add(2);
    ui.OpenWindow(5, 0);
    ui.OpenWindow(0, 0);
    ui.OpenWindow(2, 0);
    // The search runs from the top down. Windows 2 and 0 are fixed and passed over, so 5 is closed
    // although it is the lowest of the three. The Show that follows runs any closing that is still
    // queued.
    ui.CloseTopWindow();
    ui.Show();
    EXPECT_EQ(OpenIds(), (std::vector<int>{0, 2}));

    // A reinforcement ticket with its request out is passed over.
    auto* ticket = new CUISpecialReinforce12Ticket(&ui);
    ticket->SetOpenable(true);  // no layout here: only its close rule matters
    ui.AddWindow(ticket);
    Add(6);
    ui.OpenWindow(6, 0);
    ui.OpenWindow(578, 0);
    // The open list is now 0, 2, 6, 578. The busy ticket on top does not end the search: the key
    // goes past it and closes window 6. With the state back at 0, the next press closes the ticket
    // itself.
    ticket->SetApplyState(1);
    ui.CloseTopWindow();
    ui.Show();
    EXPECT_EQ(OpenIds(), (std::vector<int>{0, 2, 578}));
    ticket->SetApplyState(0);
    ui.CloseTopWindow();
    ui.Show();
    EXPECT_EQ(OpenIds(), (std::vector<int>{0, 2}));

    // The event and mall inventories close together while control 1 is enabled.
    WindowDouble* event = Add(246);
    WindowDouble* mall = Add(247);
    ASSERT_TRUE(event->LoadUI(layout.c_str()));
    ASSERT_TRUE(mall->LoadUI(layout.c_str()));
    ui.OpenWindow(247, 0);
    ui.OpenWindow(246, 0);
    // A disabled control 1 on the top window of the pair holds both back: neither 246 nor 247
    // closes, and the key does not fall through to the partner. Enabling it again lets one press
    // close the two together.
    event->GetControl(1)->SetEnabled(false);
    ui.CloseTopWindow();
    ui.Show();
    EXPECT_EQ(OpenIds(), (std::vector<int>{0, 2, 247, 246}));
    event->GetControl(1)->SetEnabled(true);
    ui.CloseTopWindow();
    ui.Show();
    EXPECT_EQ(OpenIds(), (std::vector<int>{0, 2}));
    ui.RemoveWindow(ticket);
    delete ticket;
}

// The registry's rows in creation order, as the design lists them.
const char* const kRegistryRows =
    "1 CItemInventory; 0 CMainMenuBar; 451 KavelUIHelper::CUIBookMark; 452 KavelUIHelper::CUIBookMarkAdd; 2 "
    "CUIChatWindow2Mgr; 15 CUIPartyWindow; 36 CNpcTrade; 7 CUICharacterInfoWindow; 8 CCharacterMiniStatus; 20 "
    "CTargetWindow; 501 CTargetWindow; 42 CUIExitWindow; 11 CUIQuickSlotMgr; 12 CUIMiniMap; 13 CWorldMapManager; 78 "
    "CUIWorldMap_GuildWar; 300 CWorldMapManager2; 278 KavelUIHelper::CUIWorldMapNpcSearch; 87 CUIInfoBox; 443 "
    "CUIInfoBoxSetItem; 444 CUIInfoBoxSetItemOption; 85 CUIRespawn; 195 CNpcFloatMenu; 83 CUIMiniPartyMemberStatus; "
    "84 CUIPartyKillCount; 30 CUIRestart; 26 CUISkillStateMgr; 31 CUIGMWebRequest; 35 CUIClientTrade; 17 "
    "CUIBasicActionTab; 504 CUIRoundEffect; 499 CUIHonorMngRanking; 496 CUIHonorSoldierListDlg; 491 "
    "CUIHonorSoldierRegisterDlg; 495 CUIHonorSoldierInfoDlg; 490 CUIHonorSoldierRequestDlg; 500 "
    "CUIHonorSoldierRevengeDlg; 506 CUIHonorWinRewardWnd; 136 CUIHonorWindow; 473 CUIHonorRewardWndManager; 476 "
    "CUIHonorInfoDlg; 503 CNotificationSentence; 48 CUITradeSearch; 139 CUINpcQuest; 38 CCompositionWindowMgr; 39 "
    "CUIDownEnchant; 287 CGuildWindowMgr3; 320 CUINewGuildViewUserLink; 18 CGuildWindowMgr2; 193 CPlayerFloatMenu; "
    "130 CUINpcGuildManager; 16 CUIOptionMgr; 37 CUIGMNoticeBox; 82 CUICoolingTimeImage; 33 CUIMyClientStore; 34 "
    "CUIOtherClientStore; 81 CEntityInfoSpriteInWorldMgr; 316 CUIBankMgr; 32 CUINpcBanker; 43 "
    "CUIConsignmentSellMgr; 192 CUINpcMenu; 41 CUIMagicBox; 86 CUIMurdererRevive; 44 CItemExplain; 45 "
    "CSkillExplain; 46 CMenuExplain; 47 CPetExplain; 25 CUIOneToOneChatMgr; 119 CUIPvPRecallRecharge; 80 CRankSign; "
    "40 CDownEnchantMgr; 373 CUIMiniPetStatus; 50 CUIPetMgr; 51 CNpcPetRevivalTrade; 49 CPlayerFindMgr; 234 "
    "CUISkillStatInitMgr; 231 CUIPointResetMgr; 24 CPointResetItemUse; 240 CUIBaccaratMgr; 240 CUIBaccaratMgr; 239 CUIEffect_SF; 196 "
    "CUIGuildWarNpcMgr; 202 CUINpcGuildWareHouseMgr; 245 CUISkillPointInit; 275 CUITicketWindow; 366 "
    "CUITicketWindow2; 276 CUIHomePortalWindow; 180 CUIPortalWarp; 246 CUIEventItemInvenExt; 246 "
    "CUIEventItemInven; 247 CUIMallItemInvenExt; 247 CUIMallItemInven; 248 CUIStyleShop; 249 CUIStyleShopPet; 250 "
    "CUIFishing; 251 CUIFishingRoulette; 252 CUIFishingHelp; 254 CUIJukeBox; 255 CUIKeyHelp; 256 "
    "CUIAutoCheckWindow; 257 CUIAutoSystem; 256 CUIAutoCheckWindow; 257 CUIAutoSystem2; 374 CUIAutoCheckSystemMgr; "
    "272 CUIMyDemeritManager; 274 CUIGMBlackPoint; 279 CUIPetLootPickOpt; 204 CUIAreaOccupyGuildWarNpcMgr; 215 "
    "CUIAreaOccupyGuildWarAllianceReqDlg; 217 CUIAreaOccupyGuildWarEntrance; 219 "
    "CUIAreaOccupyGuildWarEntranceStep2; 216 CUIAreaOccupyGuildWarItemRegister; 214 "
    "CUIAreaOccupyGuildWarCurPoint; 218 CUIAreaOccupyGuildWarInfo; 308 CUIAreaOccupyGuildWarScore; 309 CUIAreaOccupyGuildWarBanner; 220 "
    "CUIObserverGuildWarMgr; 221 CUIObserverGuildWarState; 222 CUIObserver_GuildWar_CurState; 223 "
    "CUIObserverGuildWarBoard; 297 CUIGuildMemberSearch; 298 CUIGuildMemberSearchHelp; 299 "
    "CUIGuildSkillMessageManager; 304 CUIGuildSkillHelp; 440 CUIGuildSkillPointBuyDlg; 441 CUIGuildPointBuyDlg; "
    "181 CUIEraseAbility; 301 CUIMoneyExchange; 303 CUIMoneyExchangeWeb; 305 CUICronChangeWindow; 310 "
    "CUIDownEnchantItem; 21 CUIMiniMapSubMerge; 21 CUIMiniMapSub; 311 CBeginAdviser; 313 CUIMeetPlace; 312 "
    "CUIKavelGuideWindow; 314 CUIWarterTemple_Enter; 315 CUIPartyMatchingMgr; 321 CUIBank_SecretNumAdjustment; 322 "
    "CUIBank_SecretNum; 323 CUITutorialMouse; 324 CUITutorialHelpChange; 325 CUITutorialHelpMark; 326 "
    "CUITutorialWorld; 327 CUITutorialScreenDlg1; 328 CUITutorialScreenDlg2; 329 CUITutorialScreenDlg3; 330 "
    "CUITutorialMacroMouse; 332 CUILevelUp; 79 CUIWorldMap_Tutorial; 333 CUITutorialConfirm; 331 CUICardGame; 335 "
    "CAutoBattleMgr; 336 CAutoBattleGuideMgr; 339 CCharacterWindowManager; 340 CCharacterCostumePreview; 343 "
    "CUIStyleShopItem; 344 CUIStyleShopPetItem; 345 CUIWatch; 341 CUIBootyMgr; 342 CUIRobber; 350 "
    "CUIEquipmentExtraction; 349 CUIEquipMentReinforce; 352 CUIRecipeInfo; 346 CUIProductionGage; 361 "
    "CUIRecipeSortList; 347 CUIProductionAction; 348 CUIProductionItem; 359 CUIProcessingInfo; 360 "
    "CUIProcessingList; 362 CUISlotBooster; 367 CItemSocketExplain; 372 CUIProductEffect; 545 "
    "CCostumeItemSocketExplain; 546 CUICostumeSlotBooster; 547 CUICostumeBanker; 363 CUIExchangeInven1; 364 "
    "CUIExchangeInven2; 365 CUIExchangeMsgBox; 375 CUIAssassinKillPoint; 376 CUIPetRebirthCountUp; 382 "
    "CUIPartyBootyDivision; 381 CUIExpUpToken; 383 CUIBuffSize; 384 CGMWindow; 385 CGMWindowCharacter; 386 "
    "CGMWindowNPC; 387 CGMWindowNPCShop; 388 CGMWindowWorld; 389 CGMWindowItem; 390 CGMWindowEtc; 393 "
    "CUIPetCombinationItem; 396 CUIPetCombinationResult; 392 CItemReinforceWindowManager; 405 CRollingBanner; 411 "
    "CUIReleaseBelong; 416 CUIIndunList; 417 CUIIndunMemberList; 430 CUIIndunPointMall; 435 "
    "CUIIndunRestrictDelete; 438 CPartyRestrictMenu; 428 CUIIndunMsgBox; 419 CUIIndunPartyList; 418 CUIIndunScore; "
    "421 CUIIndunStageReward; 422 CUIIndunSpecialItem; 423 CUIIndunSpecialDice; 424 CUIIndunDice; 425 "
    "CUIIndunDiceResult; 426 CUIIndunVirtualItem; 427 CUIIndunInvenAlert; 431 CUIIndunRank; 432 CUIIndunRankSub; "
    "433 CUIIndunRankAlert; 420 CUIIndunMission; 434 CUIIndunEnter; 526 KavelUIHelper::CUIIndunEshikinaMission; "
    "527 KavelUIHelper::CUIIndunEshikinaEnter; 415 CWebMallCall; 436 CPartyMenu; 437 CPartyChiefMenu; 445 "
    "CUIAchieveTitleDlg; 446 CAchieveExplain; 447 CAchieveSubSuccessDlg; 448 CAchieveMainSuccess01Dlg; 449 "
    "CAchieveMainSuccess02Dlg; 464 CUIQuestLevelNotyDlg; 466 CCompensationDungeonDlg; 468 CRemainTimeMsgDlg; 455 "
    "KavelUIHelper::CUIQuestAlarmList; 459 KavelUIHelper::CUIQuestSharingAllow; 463 CUIQuestGiveUpDlg; 302 "
    "CUIKavelBaduki; 535 CCommWebPageCall; 521 CUIItemCombinationForReuse; 522 CUIHelpForItemReuse2; 477 "
    "CUIReuseItemSystem; 478 CUIReuseItemResult; 484 KavelUIHelper::CUIReadMail; 481 KavelUIHelper::CUIReceiveMail; "
    "483 KavelUIHelper::CUISendMail; 482 KavelUIHelper::CUICubbyhole; 486 KavelUIHelper::CUIDeleteMailDlg; 487 "
    "KavelUIHelper::CUIDeleteMailDlg; 488 KavelUIHelper::CUIFriendORGuildList; 502 CSkillIcon_Direct; 528 "
    "CUIPVPSelection; 529 CUIPVPBattlefieldForHonorEntrance; 530 CUIPVPBattlefieldForHonorStatus; 531 "
    "CUIPVPBattlefieldForHonorResult; 532 CUIPVPBattlefieldForHonorMall; 534 CUISetValueBox; 544 "
    "CUIFantasyItemExchange; 548 CUIItemOperationResultSuccess; 549 CUIItemOperationResultFail; 550 "
    "CUITrinityWeaponGrowth; 551 CUITrinityWeaponCopy; 552 CUITrinityWeaponEvolution; 555 "
    "CTrinityItemReinforceWinManager; 556 CUIMersTrialTargetingIcon; 557 CUIMersTrialInfoWithMouse; 558 "
    "CUIMersTrialInfoNormal; 560 CUIWorldMapTrinityTutorial; 561 CUIAttendanceDlg; 562 CUILuckyNumberDlg; 563 "
    "CUILuckyRewardDlg; 569 CUITranscendenceStoneDlg; 568 CUIConfirmTranscendence; 570 CUIQuestLevelNotyDlg2; 571 "
    "CUISafeReinforceDlg; 578 CUISpecialReinforce12Ticket; 579 CUISpecialReinforce15Ticket; 580 "
    "CUISpecialReinforce18Ticket; 581 CUISpecialReinforce21Ticket; 586 CUISpecialReinforce24Ticket; 589 "
    "CUIChangeAccessory; 587 CUIStatusExchange; 588 CUITranscendenceMall";

// Compares the manager's registry table row by row with the list above. Rows are made into windows
// in this order, so moving one changes which window is created first, and an id that appears twice
// has its alternatives in a fixed order.
TEST(WindowRegistry, TheTableFollowsTheDesignedOrder) {
    std::vector<std::pair<int, std::string>> expected;
    std::istringstream rows(kRegistryRows);
    for (std::string row; std::getline(rows, row, ';');) {
        // Splitting at the semicolon leaves a blank in front of most rows; the extraction of the
        // id skips it. The class name is read up to the next blank, which works because no name
        // contains one.
        std::istringstream fields(row);
        int id = 0;
        std::string name;
        fields >> id >> name;
        expected.emplace_back(id, name);
    }
    // Both sizes are asserted before the loop, so a missing row stops the test here instead of
    // making every later row look wrong or reading past the end of the table.
    ASSERT_EQ(expected.size(), 278u);
    ASSERT_EQ(CUIMgr::RegistryRowCount(), 278u);
    for (size_t i = 0; i < expected.size(); ++i) {
        int id = 0;
        const char* name = nullptr;
        CUIMgr::RegistryRowAt(i, id, name);
        EXPECT_EQ(id, expected[i].first) << i;
        // One side is a plain character pointer and the other a string, so this compares the text
        // and not the addresses.
        EXPECT_EQ(name, expected[i].second) << i;
    }
}

// Fixture for a manager with its full set of windows. The data folder is empty, so no window finds
// its layout file. The manager is made inside each test and dies before these members do.
class Registry : public ::testing::Test {
protected:
    void Switch(int n) { contents.RegisterContent(n, 1, TAG_0_0_0_0, -1); }
    // Call Switch for the wanted numbers first: the tag is set and the windows are chosen here, so
    // a later Switch changes nothing in a manager that already exists. The numbers add up within
    // one test, and a second Build sees those of the first as well.
    std::unique_ptr<CUIMgr> Build() {
        contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
        return std::make_unique<CUIMgr>();
    }
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CContentsManager contents;
};

TEST_F(Registry, SwitchesChooseTheWindowsAndTheirClasses) {
    Switch(231);
    Switch(57);
    Switch(138);
    {
        std::unique_ptr<CUIMgr> ui = Build();
        EXPECT_EQ(ui->FindWindowById(21), nullptr);
        // The table has two rows for id 257 with different classes. With these switches on, the
        // lookup gives the class of the earlier row.
        EXPECT_NE(dynamic_cast<CUIAutoSystem*>(ui->FindWindowById(257)), nullptr);
        // The accusation window is listed under both switches and made once.
        EXPECT_EQ(std::count_if(ui->AllWindows().begin(), ui->AllWindows().end(),
                                [](const CUIBase* w) { return w->GetId() == 256; }),
                  1);
        EXPECT_NE(ui->FindWindowById(20), nullptr);
        EXPECT_NE(ui->FindWindowById(501), nullptr);
        EXPECT_EQ(ui->FindWindowById(0), ui->GetMainMenuBar());
        EXPECT_EQ(ui->FindWindowById(300), nullptr);  // switch 105 off
        EXPECT_TRUE(ui->OpenWindows().empty());
        // Rectangles from the screen size: the inventory at the right edge.
        EXPECT_EQ(ui->FindWindowById(1)->GetX(), 1024 - 301);
        EXPECT_EQ(ui->FindWindowById(20)->GetX(), (1024 + 198) / 2);
        size_t count = ui->AllWindows().size();
        EXPECT_GT(count, 150u);
        // Every window named its layout file (none is in this folder).
        EXPECT_FALSE(ui->FindWindowById(0)->GetName().empty());
    }
    // Now 117 is on in addition to the three switches from before, and window 21 appears, which
    // was absent above.
    Switch(117);
    std::unique_ptr<CUIMgr> ui = Build();
    EXPECT_NE(dynamic_cast<CUIMiniMapSubMerge*>(ui->FindWindowById(21)), nullptr);
}

TEST_F(Registry, TheSkillWindowFollowsTheClass) {
    std::unique_ptr<CUIMgr> ui = Build();
    // Window 14 has no row in the registry table. It exists only after RecreateSkillWindow has
    // been called with a class code.
    EXPECT_EQ(ui->FindWindowById(14), nullptr);
    ui->RecreateSkillWindow(0x30104);
    CUIBase* first = ui->FindWindowById(14);
    EXPECT_NE(dynamic_cast<CUIHumanSkill*>(first), nullptr);
    ui->OpenWindow(14, 0);
    // Recreating replaces the window even when the class of window is the same. The old one was
    // open; the new one starts closed and stands at the end of the window list. Pointers to the
    // old window, such as first, must not be used after this call.
    ui->RecreateSkillWindow(0x30105);
    CUIBase* second = ui->FindWindowById(14);
    EXPECT_NE(dynamic_cast<CUIHumanSkill*>(second), nullptr);
    EXPECT_FALSE(ui->IsWindowOpen(14));
    EXPECT_EQ(ui->AllWindows().back(), second);
    // For this code there is no skill window, but the old one is removed all the same, so a lookup
    // gives null and not the window of the previous class.
    ui->RecreateSkillWindow(0x38000);
    EXPECT_EQ(ui->FindWindowById(14), nullptr);
    ui->RecreateSkillWindow(0x380B8);
    EXPECT_NE(dynamic_cast<CUIDekanSkill*>(ui->FindWindowById(14)), nullptr);
}

TEST(WindowShortcuts, PlaceholdersItemPositionsAndTexts) {
    std::string out = "kept";
    // Without a placeholder the output is not written at all, so it keeps its earlier content. A
    // caller that reuses a string has to set it beforehand.
    ReplaceBraceZero("no placeholder", "x", out);
    EXPECT_EQ(out, "kept");
    std::string text = "{0} of {0}";
    // Input and output may be the same string. Just the first {0} is replaced, so "{0} of {0}"
    // with -5 becomes "-5 of {0}".
    ReplaceBraceZeroWithNumber(text, -5, text);
    EXPECT_EQ(text, "-5 of {0}");

    NuvorItemBase item(NuvorID2(0x10203, 77), nullptr);
    item.SetPlace(2, 300);
    ItemPosition position;
    FillItemPosition(position, &item);
    uint8_t bytes[ItemPosition::kSize];
    position.Write(bytes);
    // The numbers are written with the low byte first: 0x10203 starts with 0x03, the 77 follows
    // four bytes later, and byte 8 holds the place 2. The slot takes more than one byte: 300 = 256
    // + 44, so byte 9 reads 44.
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(bytes[4], 77);
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[9], 44);
    // A null item resets the position, so values of the item used before cannot stay behind in a
    // reused record.
    FillItemPosition(position, nullptr);
    EXPECT_EQ(position.slot, 0);

    kit::TempDataRoot root;
    CTextMgr texts(root.Path().c_str());
    texts.AddTextRecord(500, "Level {0} reached {0}", "", "", 0.0f);
    CChatWindows chat;
    // Text 499 does not exist, and an unknown number adds no line to the chat, not even an empty
    // one. Text 500 exists and arrives with type 12.
    ShowSystemText(499);
    EXPECT_TRUE(chat.History().empty());
    ShowSystemText(500);
    ASSERT_EQ(chat.History().size(), 1u);
    EXPECT_EQ(chat.History()[0].type, 12);

    CUIMgr ui(false);
    auto* banner = new CNotificationSentence(&ui);
    ui.AddWindow(banner);
    ShowNotificationNumber(500, 3, false);
    EXPECT_EQ(banner->GetLine(2), "Level 3 reached {0}");
    ui.Show();
    EXPECT_FALSE(ui.IsWindowOpen(503));  // without its three-line layout the strip never opens
    banner->Update(2.0f);
    banner->Update(0.0f);  // one tick: the line's age grows
    ShowNotificationNumber(500, 3, false);  // the same text: the line keeps its age
    // Repeating a text leaves the age at 1, so a message sent again and again still grows old.
    // With 4 in place of 3 the text differs, and the line starts over at age 0.
    EXPECT_FLOAT_EQ(banner->GetLineAge(2), 1.0f);
    ShowNotificationNumber(500, 4, false);
    EXPECT_FLOAT_EQ(banner->GetLineAge(2), 0.0f);
}

// A window whose destructor looks another window up, as windows unlinking themselves do.
class LookingWindow : public CUIBase {
public:
    LookingWindow(CUIMgr& ui, int id, int other, std::vector<bool>& found)
        : CUIBase(id), m_ui(ui), m_other(other), m_found(found) {}
    // This runs while the manager itself is being destroyed, so the manager must still be able to
    // answer lookups at that point. The answers go to a vector that outlives both.
    ~LookingWindow() override { m_found.push_back(m_ui.FindWindowById(m_other) != nullptr); }

private:
    CUIMgr& m_ui;
    int m_other;
    std::vector<bool>& m_found;
};

TEST(UIMgr, AWindowDeletedAtTheEndNoLongerAnswersTheLookupsOfTheOthers) {
    std::vector<bool> found;
    {
        // The closing brace destroys the manager, which deletes its windows in the order they were
        // added. When 901 goes, 902 is still there and is found. When 902 goes, 901 must already
        // be out of the list, or the lookup would read a deleted window.
        CUIMgr ui(false);
        ui.AddWindow(new LookingWindow(ui, 901, 902, found));
        ui.AddWindow(new LookingWindow(ui, 902, 901, found));
    }
    // The first still finds the second; the second must not find the first, already deleted.
    EXPECT_EQ(found, (std::vector<bool>{true, false}));
}

// A window that closes another as it closes, as the production result closes its gauge.
class ClosingWindow : public CUIBase {
public:
    ClosingWindow(CUIMgr& ui, int id, int other) : CUIBase(id), m_ui(ui), m_other(other) {}
    // The call re-enters the manager: CloseWindow for this window is still running when
    // CloseWindow for the other one starts. The base is called first, so this window is already
    // inactive by then.
    void Deactivate() override {
        CUIBase::Deactivate();
        m_ui.CloseWindow(m_other);
    }

private:
    CUIMgr& m_ui;
    int m_other;
};

TEST(UIMgr, AWindowThatClosesAnotherAsItClosesLeavesTheOpenListWhole) {
    // The other window opened before it (twice), opened after it, and not open.
    struct Case {
        std::vector<int> opened;
        int closer, other;
        std::vector<int> left;
    };
    // In the first case 912 stands at index 1 of 911, 912, 913. Its Deactivate takes out 911,
    // which moves 912 to index 0; a removal at the remembered index 1 would then drop 913. So a
    // place in the open list found before Deactivate cannot be relied on after it. In the last
    // case the other window is not open, and closing it must do nothing.
    for (const Case& c : {Case{{911, 912, 913}, 912, 911, {913}}, Case{{912, 911, 913}, 912, 911, {913}},
                          Case{{912, 913, 911}, 912, 913, {911}}, Case{{912}, 912, 911, {}}}) {
        CUIMgr ui(false);
        for (int id : {911, 913}) ui.AddWindow(new CUIBase(id));
        ui.AddWindow(new ClosingWindow(ui, 912, c.other));
        // The open list takes the order of this loop, which is what places the other window below
        // or above the closing one.
        for (int id : c.opened) ui.OpenWindow(id, 0);
        ui.CloseWindow(c.closer);
        std::vector<int> left;
        for (CUIBase* w : ui.OpenWindows()) left.push_back(w->GetId());
        EXPECT_EQ(left, c.left) << "closing " << c.closer << " which closes " << c.other;
    }
}

// A window using the shared bodies the way window classes choose them.
class BodyWindow : public CUIBase {
public:
    BodyWindow() : CUIBase(9, 5, 300, 100, 50) {}
    void SetRect(int x, int y, int w, int h) override { SnapRect(x, y, w, h); }
    void ResetPosition() override { ResetToLayout(); }
    bool OnLButtonDown() override { return PressAndStartDrag(dragX, dragY); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void Deactivate() override { DeactivatePageWindow(page); }
    void MoveOnly(int x, int y) { MoveIgnoringSize(x, y); }
    // Fills in the layout rectangle by hand, which spares the test a layout file. ResetToLayout
    // takes its position and size from these fields.
    void SetLayout(int x, int y, int w, int h, int anchor) {
        m_layoutX = x;
        m_layoutY = y;
        m_layoutWidth = w;
        m_layoutHeight = h;
        m_anchorKind = anchor;
    }
    int dragX = 0, dragY = 0;
    CUIBase* page = nullptr;
};

TEST(WindowBodies, SnapResetDragAndPages) {
    kit::CursorState cursor;
    BodyWindow w;
    // An x of 5 is close enough to the left edge to be pulled to 0. On the right, x = 919 puts the
    // window's edge at 1019, five short of 1024, and the window moves to 1024 - 100 = 924 with its
    // size kept.
    w.SetRect(5, 300, 100, 50);
    EXPECT_EQ(w.GetX(), 0);
    w.SetRect(1024 - 105, 300, 100, 50);
    EXPECT_EQ(w.GetX(), 1024 - 100);
    w.MoveOnly(40, 41);
    EXPECT_EQ(w.GetWidth(), 100);
    EXPECT_EQ(w.GetX(), 40);
    w.SetLayout(10, 20, 300, 200, 0);
    // The rectangle is spoiled first, so the width of 300 and the x of 10 can come from nowhere
    // but the layout fields.
    w.SetRect(0, 0, 5, 5);
    w.ResetPosition();
    EXPECT_EQ(w.GetWidth(), 300);
    EXPECT_EQ(w.GetX(), 10);
    EXPECT_FALSE(w.OnLButtonDown());  // no controls
    CUIBase page(277);
    page.Activate();
    w.page = &page;
    w.Activate();
    // An open page takes the closing for itself: the page goes inactive and its window stays
    // active. Code that wants the window gone must be ready for this first call to close just the
    // page.
    w.Deactivate();
    EXPECT_TRUE(w.IsActive());
    EXPECT_FALSE(page.IsActive());
}

}  // namespace

namespace {

TEST_F(Registry, TheWatcherIsMadeWithTheWindowsAndBar21FollowsTheMiniMap) {
    Switch(117);
    Switch(231);
    std::unique_ptr<CUIMgr> ui = Build();
    EXPECT_NE(ui->GetTimedEventWatcher(), nullptr);
    EXPECT_NE(ui->GetDevCommands(), nullptr);
    CUIBase* map = ui->FindWindowById(12);
    ASSERT_NE(map, nullptr);
    // Gives the map a known rectangle before the change of resolution. The checks below read the
    // map's values afterwards instead of using 600 and 300, because the change may move the map
    // too; what is tested is the link between the two windows, 32 to the left of the map's right
    // edge and directly below it.
    map->SetRect(600, 40, 300, 200);
    ui->OnResolutionChanged();
    EXPECT_EQ(ui->FindWindowById(21)->GetX(), map->GetX() + map->GetWidth() - 32);
    EXPECT_EQ(ui->FindWindowById(21)->GetY(), map->GetY() + map->GetHeight());
    EXPECT_GT(map->GetWidth(), 0);
    // The watcher comes with the registry windows, so an empty manager has none. Code that asks
    // for it must be ready for null. The developer commands, by contrast, are there in an empty
    // manager too.
    EXPECT_EQ(CUIMgr(false).GetTimedEventWatcher(), nullptr);
}

TEST(DevCommands, PreviewReplacesWindow508AndTheOthersReachTheManager) {
    kit::UiImages images;
    images.root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
    ASSERT_TRUE(images.Add(675, 16, 16));
    kit::CursorState cursor;
    std::string log;
    CUIMgr ui(false);
    auto* menu = new kit::WindowDouble(0, &log);
    ui.AddWindow(menu);
    CDevCommandManager* commands = ui.GetDevCommands();
    ASSERT_NE(commands, nullptr);
    // Lines come without their slash, from a developer (authority 250).
    CPlayer developer;
    developer.authorityLevel = 250;
    // The commands take the authority from the global player, so it must be set before the first
    // Execute. It points to a local object and is cleared on the last line of the test.
    g_pPlayerEntity = &developer;

    // The preview answers false as every window tool of the table does; the window is what counts.
    EXPECT_FALSE(commands->Execute("uitest Trade_Window.ui", nullptr));
    CUIBase* first = ui.FindWindowById(CUITestPreview::kWindowId);
    ASSERT_NE(dynamic_cast<CUITestPreview*>(first), nullptr);
    EXPECT_EQ(first->GetControlCount(), 7u);
    EXPECT_TRUE(ui.IsWindowOpen(CUITestPreview::kWindowId));
    // A second preview replaces the first: one window 508, the newest, open at the top.
    EXPECT_FALSE(commands->Execute("uitest  Trade_Window.ui", nullptr));
    int previews = 0;
    for (CUIBase* w : ui.AllWindows()) previews += w->GetId() == CUITestPreview::kWindowId;
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(ui.OpenWindows().back(), ui.FindWindowById(CUITestPreview::kWindowId));
    EXPECT_EQ(ui.OpenWindows().size(), 1u);

    // A missing argument, an unknown word and a null line are all answered with false. Since the
    // preview also answers false when it works, the return value alone does not tell success from
    // failure.
    EXPECT_FALSE(commands->Execute("uitest", nullptr));
    EXPECT_FALSE(commands->Execute("nosuchcommand x", nullptr));
    EXPECT_FALSE(commands->Execute(nullptr, nullptr));
    EXPECT_TRUE(commands->Execute("uimenu", nullptr));
    EXPECT_TRUE(ui.IsWindowOpen(0));
    EXPECT_TRUE(commands->Execute("uimenu", nullptr));
    EXPECT_FALSE(ui.IsWindowOpen(0));
    menu->SetRect(40, 40, 10, 10);
    log.clear();
    // Window 0 was closed by the second toggle and still gets its ResetPosition, so the reset is
    // not limited to open windows.
    EXPECT_TRUE(commands->Execute("uireset", nullptr));
    EXPECT_NE(log.find("0:ResetPosition"), std::string::npos);

    // The frame-rate word is the game text's (the table is built from the texts loaded before it);
    // "setframe" keeps at least 8 frames a second.
    EXPECT_FALSE(commands->Execute("framerate", nullptr));  // no text table: no such word
    CTextMgr texts(images.root.Path().c_str());
    texts.AddTextRecord(CDevCommandManager::kFrameRateWordText, "framerate", "", "", 0.0f);
    CDevCommandManager withTexts(&ui);
    // The word flips a global flag. Running it twice checks both directions and leaves the flag as
    // it was found; the frame rate below is saved and restored for the same reason.
    const bool shown = g_ShowFrameRate;
    EXPECT_TRUE(withTexts.Execute("framerate", nullptr));
    EXPECT_NE(g_ShowFrameRate, shown);
    EXPECT_TRUE(withTexts.Execute("framerate", nullptr));
    EXPECT_EQ(g_ShowFrameRate, shown);
    const int rate = g_TargetFrameRate;
    EXPECT_TRUE(commands->Execute("setframe 60", nullptr));
    EXPECT_EQ(g_TargetFrameRate, 60);
    EXPECT_TRUE(commands->Execute("setframe 3", nullptr));
    EXPECT_EQ(g_TargetFrameRate, 8);
    EXPECT_FALSE(commands->Execute("setframe", nullptr));
    g_TargetFrameRate = rate;
    // Below authority 250 the window tools are refused.
    developer.authorityLevel = 200;
    EXPECT_FALSE(commands->Execute("uimenu", nullptr));
    g_pPlayerEntity = nullptr;
}

class TimedEvents : public ::testing::Test {
protected:
    void SetUp() override {
        g_ServerTime.Clear();
        // The requests are registered before the connection is made, so the watcher's first
        // request already finds its entry.
        RegisterMapLoginRequests(core);
        RegisterTimedEventRequests(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override { g_ServerTime.Clear(); }
    // Reduces the frames to opcode and body, so a test can compare them with a literal list and
    // check order, number and content at once.
    std::vector<std::pair<int, std::vector<uint8_t>>> Sent(size_t count) {
        std::vector<std::pair<int, std::vector<uint8_t>>> out;
        for (const auto& f : kit::TakeSentFrames(core, server, count)) out.emplace_back(f.opcode, f.body);
        return out;
    }
    // The server's answer at this local date-time.
    static void Answer(int hour, int minute, int second) {
        ServerTimeRecord record{};
        record.second = second;
        record.minute = minute;
        record.hour = hour;
        record.dayOfMonth = 12;
        record.month = 4;
        record.yearsSince1900 = 126;
        g_ServerTime.Sync(record, 0);
    }

    kit::ScriptedClock clock;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CTimedEventWatcher watcher{nullptr};
};

TEST_F(TimedEvents, StartRequestsThenOneDailyRequestAfterMidnightAndOneResync) {
    using Frames = std::vector<std::pair<int, std::vector<uint8_t>>>;
    watcher.Update();
    // The wait has to be longer than 5000 ms: at exactly 5000 the watcher is still in state 1, and
    // one millisecond more makes it ask for the server time.
    clock.AdvanceMs(5000);
    watcher.Update();
    EXPECT_EQ(watcher.GetStartState(), 1);
    clock.AdvanceMs(1);
    watcher.Update();
    EXPECT_EQ(g_ServerTime.RequestPending, 1);
    for (int i = 0; i < 3; ++i) watcher.Update();  // waits for the answer
    EXPECT_EQ(Sent(1), (Frames{{RCM_MAP_SERVER_TIME, {}}}));
    Answer(23, 59, 58);
    // Once the time is known, a few updates carry the start sequence to state 5. On the way it
    // sends the service-period request and then the daily request, in that order.
    for (int i = 0; i < 3; ++i) watcher.Update();
    EXPECT_EQ(watcher.GetStartState(), 5);
    EXPECT_EQ(Sent(2), (Frames{{kServicePeriodOpcode, {0}}, {kDailyRequestOpcode, {0}}}));

    // Just after midnight the daily request goes once; it may go again only the next day.
    for (int s = 0; s < 10; ++s) {
        clock.AdvanceMs(1000);
        watcher.Update();
        watcher.Update();
    }
    EXPECT_EQ(Sent(1), (Frames{{kDailyRequestOpcode, {0}}}));
    EXPECT_EQ(watcher.GetMidnightState(), 0);

    // A clock due for its sync asks once until the answer comes, not once per frame.
    clock.AdvanceMs(600 * 1000);
    for (int i = 0; i < 5; ++i) watcher.Update();
    EXPECT_EQ(Sent(1), (Frames{{RCM_MAP_SERVER_TIME, {}}}));
    // Waits a little longer to show that no extra frame was on its way; the count above could have
    // been met before a surplus one arrived.
    EXPECT_FALSE(server.WaitForFrames(1, 50));
}

// A window that carries the report interface as its second base.
struct ReportWindow : kit::RecordingHelperWindow, KavelUIHelper::UIHelperReportCtrl {
    ReportWindow() : RecordingHelperWindow(488, "post_list.ui") {}
};

TEST(WindowBodies, TheReportInterfaceAnswersItsWindow) {
    kit::TempDataRoot root;
    ReportWindow window;
    EXPECT_EQ(window.GetReportOwner(), static_cast<CUIBase*>(&window));
    // Without a window around it the interface has no owner. It reports null, and creating the
    // control fails with false.
    KavelUIHelper::UIHelperReportCtrl alone;
    EXPECT_EQ(alone.GetReportOwner(), nullptr);
    EXPECT_FALSE(alone.CreateReportCtrl(nullptr, 0, "list"));
}

}  // namespace

namespace {

TEST(TargetWindows, AnOrdinaryMonsterGetsTheSecondFormAndEverythingElseTheFirst) {
    kit::EntityWorld world;
    auto* player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 500).At(1000, 10, 1000).Insert(world.Scene()));
    ASSERT_NE(player, nullptr);
    g_pPlayerEntity = player;
    TargetSelectClass* select = player->GetTargetSelect();
    // The template number holds the entity type in its upper half and the index in the lower one:
    // 0x40001 is type 4, index 1, which the first monster below is built with. The grades are set
    // before the monsters are made. A cast to a reference throws if the template is of another
    // class, so a wrong setup cannot pass unnoticed.
    dynamic_cast<CMonsterScript&>(world.AddMonsterTemplate(0x40001, 100)).Grade = 0;
    dynamic_cast<CMonsterScript&>(world.AddMonsterTemplate(0x40002, 100)).Grade = 2;
    EntityObjectClass* ordinary = kit::EntityBuilder(4, 1, 7).At(1100, 10, 1000).Insert(world.Scene());
    EntityObjectClass* boss = kit::EntityBuilder(4, 2, 8).At(1100, 10, 1000).Insert(world.Scene());
    EntityObjectClass* npc = kit::EntityBuilder(5, 1, 9).At(1100, 10, 1000).Insert(world.Scene());

    std::string log;
    CUIMgr ui(false);
    kit::WindowDoubles windows(ui, &log);
    windows.Add(20);
    windows.Add(501);
    auto open = [&ui] { return std::pair{ui.IsWindowOpen(20), ui.IsWindowOpen(501)}; };

    select->SelectTarget(ordinary);
    // The caller asks for window 20 every time; the manager looks at the player's target and opens
    // 501 instead for a monster of grade 0. Code that wants to know whether a target window is
    // open therefore has to ask for both ids.
    ui.OpenWindow(20, 0);
    EXPECT_EQ(open(), std::pair(false, true));
    EXPECT_EQ(select->GetTargetId(), ordinary->key);
    select->SelectTarget(boss);
    // Changing the form also closes the other one. Window 501 was open from the target before, and
    // the pair shows that the two are never left open together.
    ui.OpenWindow(20, 0);
    EXPECT_EQ(open(), std::pair(true, false));
    select->SelectTarget(ordinary);
    ui.OpenWindow(20, 0);
    EXPECT_EQ(open(), std::pair(false, true));
    select->SelectTarget(npc);
    ui.OpenWindow(20, 0);
    EXPECT_EQ(open(), std::pair(true, false));
    // No target at all: the first form.
    select->SelectTarget(nullptr);
    // Window 20 is still open from the target before. It is closed first, so the next check shows
    // a fresh decision without a target and not a leftover.
    ui.CloseWindow(20);
    ui.OpenWindow(20, 0);
    EXPECT_EQ(open(), std::pair(true, false));
    // The player belongs to the world of this test, so the global is cleared before that world is
    // destroyed.
    g_pPlayerEntity = nullptr;
}

}  // namespace
