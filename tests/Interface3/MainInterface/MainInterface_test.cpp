/*
 * Exercises the main interface and its smaller windows without a visible game: set-file storage,
 * countdown texts, war music, the menu bar, the exit, party, compensation and guide windows, and
 * the account page call. Layout files are built in memory and written below a temporary root.
 * Windows are added to a CUIMgr, opened by id, and driven through a scripted clock, a scripted
 * cursor or direct Update calls. The code under test also reads globals such as g_pPlayerEntity,
 * g_QuitCountdown and ClientLoginInfo, so tests set these before the step that needs them and put
 * them back afterwards.
 */
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/PetParty/UIPartyWindow.h"
#include "app/state/ServerTime.h"
#include "effectengine/BgmMgr.h"
#include "Interface/IconMgr.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/CommWebPageCall.h"
#include "Interface3/MainInterface/CompensationDungeonDlg.h"
#include "Interface3/MainInterface/MainMenuBar.h"
#include "Interface3/MainInterface/UIKavelGuideWindow.h"
#include "Interface/UIMsgBoxMgr.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Process.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIExitWindow.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Network/NetGameFunction.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "platform/FileSystem.h"
#include "support/ChatKit.h"
#include "support/LeBytes.h"
#include "support/SetFileKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A record is 1010 bytes: the piece's index, the index of the last piece, eight time bytes, then
// 1000 bytes of file. 2500 bytes therefore give pieces of 1000, 1000 and 500, with last index 2.
TEST(SetFileUpload, A2500ByteFileGoesAsThreePartsWithTheTimeInTheLast) {
    std::vector<uint8_t> file(2500);
    // The pattern repeats after 256 bytes, and 1000 is no multiple of that, so a piece cut at the
    // wrong thousand would show: offset 0 starts with 0, offset 1000 with 7000 mod 256 = 88,
    // offset 2000 with 176.
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 7);
    // Bytes 4 to 11 are the save time.
    const uint8_t time[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08};
    // The time stays part of the file's own bytes, so piece 0 carries it in its data while the
    // time field in its header is still zero.
    std::copy(time, time + 8, file.begin() + 4);
    const std::vector<SetFileUploadPart> parts = SplitSetFileForUpload(file);
    ASSERT_EQ(parts.size(), 3u);
    uint8_t record[SetFileUploadPart::kRecordBytes];
    // Piece 0: index 0, last 2, no time, bytes 0-999.
    parts[0].Pack(record);
    EXPECT_EQ(std::vector<uint8_t>(record, record + 10), (std::vector<uint8_t>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(std::equal(record + 10, record + 1010, file.begin()));
    parts[1].Pack(record);
    EXPECT_EQ(std::vector<uint8_t>(record, record + 10), (std::vector<uint8_t>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(std::equal(record + 10, record + 1010, file.begin() + 1000));
    // Piece 2: 500 bytes, then zeros; the time words low then high.
    parts[2].Pack(record);
    EXPECT_EQ(std::vector<uint8_t>(record, record + 10),
              (std::vector<uint8_t>{2, 2, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08}));
    EXPECT_TRUE(std::equal(record + 10, record + 510, file.begin() + 2000));
    // The record keeps its fixed length even for a short piece. The buffer is reused from piece 1,
    // so Pack has to write the zeros itself or old bytes would remain here.
    EXPECT_TRUE(std::all_of(record + 510, record + 1010, [](uint8_t b) { return b == 0; }));

    // The edges of the split: 1000 bytes just fill one piece, one byte more starts a second, and
    // 2500 is the largest file that is sent. Too large and empty input both give an empty list,
    // which a caller must take as nothing to send.
    EXPECT_EQ(SplitSetFileForUpload(std::vector<uint8_t>(1000)).size(), 1u);
    EXPECT_EQ(SplitSetFileForUpload(std::vector<uint8_t>(1001)).size(), 2u);
    EXPECT_TRUE(SplitSetFileForUpload(std::vector<uint8_t>(2501)).empty());  // kept local
    EXPECT_TRUE(SplitSetFileForUpload({}).empty());
}

// On a 1024 x 768 screen the countdown (50 high, a fifth down) crosses the war's score window (at the
// top middle) and its information window (100, 100): it steps below whichever it would cross (the
// war's banner does the same).
TEST(ZoneCountdown, StandsBelowTheWarWindowsItWouldCross) {
    // Rectangles are left, top, right, bottom. The top is a fifth of 768, cut to 153, and the text
    // reaches down to 203.
    const gfx::Rect text{187, 153, 837, 203};
    const gfx::Rect score{413, 43, 669, 197}, info{100, 100, 312, 279}, aside{900, 100, 1000, 400};
    struct Case {
        std::vector<gfx::Rect> windows;
        int top;
    };
    // A crossed window puts the text six pixels below its bottom edge: 197 + 6 = 203 for the
    // score, 279 + 6 = 285 for the information window. With both, the step to 203 still lands on
    // the information window, so a second step to 285 follows. The window at the side starts at x
    // 900, right of the text's end at 837, and moves nothing.
    const Case cases[] = {
        {{}, 153},
        {{aside}, 153},
        {{score}, 203},
        {{score, info}, 285},
        {{info, score}, 285},
        {{aside, info}, 285},
    };
    for (const Case& c : cases) EXPECT_EQ(hud::TopBelowCrossedBoxes(text, c.windows), c.top) << c.windows.size();
}

// The first argument is the time gone by out of 60 s, and the number shown is the whole seconds
// left. 50.5 leaves 9.5, shown as 9 in red; 49.9 leaves 10.1, shown as 10 in white.
TEST(ZoneCountdown, TextAndColourByTheSecondsLeft) {
    kit::ChatTexts texts({1800003});
    struct Case {
        float t;
        const char* label;
        bool war;
        bool drawn;
        const char* text;
        uint32_t colour;
    };
    // At exactly 60 s the plain countdown shows text 1800003, while the war countdown still
    // reports itself drawn but with an empty string. Past the end or before the start the function
    // returns false, and the test then looks at neither text nor colour.
    const Case cases[] = {
        {50.5f, "", false, true, "9", 0xFFFF0000u},
        {49.9f, "", false, true, "10", 0xFFFFFFFFu},
        {60.0f, "", false, true, "T1800003", 0xFFFF0000u},
        {60.0f, "War", true, true, "", 0xFFFF0000u},
        {50.5f, "War", true, true, "War 9", 0xFFFF0000u},
        {61.0f, "", false, false, "", 0},
        {-1.0f, "", false, false, "", 0},
    };
    for (const Case& c : cases) {
        std::string text;
        uint32_t colour = 0;
        EXPECT_EQ(ZoneCountdownText(c.t, 60.0f, c.label, c.war, text, colour), c.drawn) << c.t;
        if (!c.drawn) continue;
        EXPECT_EQ(text, c.text) << c.t;
        EXPECT_EQ(colour, c.colour) << c.t;
    }
}

// "Trade_Window.ui", the child dialog's frame: nine frame images, OK, Cancel, the entry's three pieces,
// a text box and the preset button.
std::string TradeWindowLayout() {
    kit::UiLayoutFile file;
    auto record = [](int type, int w, int h) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = w;
        r.height = h;
        return r;
    };
    for (int i = 0; i < 9; ++i) file.images.push_back(record(1, 8, 8));
    // Type 0 is a button, 1 an image and 10 a text box; the order of this list is the order of the
    // controls in the file.
    for (int type : {0, 0, 1, 1, 1, 10, 0}) file.controls.push_back(record(type, 60, 20));
    return file.Bytes();
}

TEST(GuildWarMusic, ThirtySilentSecondsInTheWarAreaStartTheNextTrack) {
    // StepWarMusic, called further down, is static and is not handed this object, yet it changes
    // its music. The manager must therefore exist before that call.
    CBgmMgr music;
    music.StepGuildWarMusic(20.0, false);
    EXPECT_EQ(music.GetGuildWarSilence(), 0.0);  // only the war area counts
    music.StepGuildWarMusic(20.0, true);
    music.StepGuildWarMusic(10.0, true);
    EXPECT_EQ(music.GetPlayingMusic(), "");  // exactly 30 s is not past
    // 20 + 10 + 0.5 = 30.5 s is past the limit, so the first track starts and the count returns to
    // zero. The loop below then goes through tracks 2 and 3 and back to 1.
    music.StepGuildWarMusic(0.5, true);
    EXPECT_EQ(music.GetPlayingMusic(), "guildwar_bgm1.mp3");
    EXPECT_EQ(music.GetGuildWarSilence(), 0.0);
    for (const char* next : {"guildwar_bgm2.mp3", "guildwar_bgm3.mp3", "guildwar_bgm1.mp3"}) {
        music.StepGuildWarMusic(31.0, true);
        EXPECT_EQ(music.GetPlayingMusic(), next);
    }
    // The war state going back from 2 plays the start music and resets the timer; leaving the area
    // ends that music.
    music.StepGuildWarMusic(12.0, true);
    // The start music depends on the change from 2 to 0, so the state is remembered between the
    // calls and both are needed. The 12 s counted just before make the reset of the timer visible.
    MainInterfaceClass::StepWarMusic(2);
    MainInterfaceClass::StepWarMusic(0);
    EXPECT_EQ(music.GetPlayingMusic(), "guildwar_bgm_start.mp3");
    EXPECT_EQ(music.GetGuildWarSilence(), 0.0);
    music.StepGuildWarMusic(1.0, false);
    EXPECT_EQ(music.GetPlayingMusic(), "");
}

TEST(ExitWindow, CountsFifteenSecondsThenAsksTheQuitOnce) {
    kit::TempDataRoot root;
    root.WriteFile("bitmaps/interface4/ui/trade_window.ui", TradeWindowLayout());
    kit::ChatTexts texts({60, 61, 62, 63, 64});
    CUIMgr ui{false};
    auto* exit = new CUIExitWindow(&ui, 0, 0, 202, 110);
    ui.AddWindow(exit);
    // The countdown is a global that outlives the test, so it is cleared here and again at the
    // end.
    g_QuitCountdown = 0;
    kit::ScriptedClock clock;
    // The scripted clock and the window's own step move by the same amount, so the result is the
    // same whichever of the two the window counts by.
    auto frame = [&](float seconds) {
        clock.AdvanceNs(uint64_t(double(seconds) * 1e9));
        exit->Update(seconds);
    };
    ui.OpenWindow(42, 0);
    auto third = [&] { return exit->GetDialog()->lines.at(2).text; };
    // Closing first makes the next open a fresh one, so the seconds of separate calls do not add
    // up. Without that, 0.4 followed by 14.6 would already reach 15 and show T64 instead of "T63
    // 0".
    auto reopenAndRun = [&](float seconds) {
        ui.CloseWindow(42);
        ui.OpenWindow(42, 0);
        frame(seconds);
        exit->RebuildLines();
        return third();
    };
    exit->RebuildLines();
    EXPECT_EQ(third(), "T63 15");
    // The seconds left are rounded to the nearest whole number: 14.6 left still reads 15, and 0.4
    // left reads 0. At 15 s the line changes to another text.
    EXPECT_EQ(reopenAndRun(0.4f), "T63 15");
    EXPECT_EQ(reopenAndRun(14.6f), "T63 0");  // reopening counts from the start again
    EXPECT_EQ(reopenAndRun(15.0f), "T64");
    EXPECT_EQ(g_QuitCountdown, 0);  // exactly 15 s does not quit yet
    frame(0.01f);
    EXPECT_EQ(g_QuitCountdown, 1);
    g_QuitCountdown = 0;
}

// With the sample texts the exit window says it closes the game, for the player named, and counts the
// seconds down to it.
TEST(ExitWindow, TheSampleTextsSayTheGameClosesAndCountTheSeconds) {
    kit::TempDataRoot root;
    root.WriteFile("bitmaps/interface4/ui/trade_window.ui", TradeWindowLayout());
    kit::SampleTexts texts;
    CUIMgr ui{false};
    auto* exit = new CUIExitWindow(&ui, 0, 0, 202, 110);
    ui.AddWindow(exit);
    CPlayer player;
    player.name = "Demo";
    // The exit window takes the name in its first line from the global player, so this must be set
    // before the lines are rebuilt.
    g_pPlayerEntity = &player;
    g_QuitCountdown = 0;
    kit::ScriptedClock clock;
    ui.OpenWindow(42, 0);
    exit->RebuildLines();
    std::vector<std::string> lines;
    for (const auto& line : exit->GetDialog()->lines) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Quit the game with [Demo]?", "The game will close. Press Cancel to stay.",
                                               "Seconds until it closes: 15"}));
    // The player is a local declared after the manager and so is destroyed before it. Clearing the
    // pointer keeps the window's later teardown from reaching a dead object.
    g_pPlayerEntity = nullptr;
    ui.CloseWindow(42);
    g_QuitCountdown = 0;
}

// "MainMenuBar.ui": the strip image, then 18 buttons of three images each.
std::string MainMenuBarLayout() {
    kit::UiLayoutFile file;
    file.width = 612;
    file.height = 36;
    kit::UiControlRecord strip;
    strip.type = 1;
    strip.offsetX = 36;
    strip.width = 552;
    strip.height = 36;
    strip.imageId = 700;
    file.controls.push_back(strip);
    for (int i = 1; i < 19; ++i) {
        kit::UiControlRecord button;
        button.type = 0;
        // Button 1 sits at the left end and button 2 at 588, where the strip ends (36 + 552).
        // Buttons 3 to 17 stand 36 apart from 38 to 542. Button 18 at 36 overlaps button 3, so
        // which of the two is visible matters for a click there.
        button.offsetX = i == 1 ? 0 : i == 2 ? 588 : i == 18 ? 36 : 38 + (i - 3) * 36;
        button.width = button.height = 32;
        for (int c = 0; c < 3; ++c) {
            kit::UiControlRecord image;
            image.type = 1;
            image.width = image.height = 32;
            // The strip is control 0, so i is also the button's index in the file. Picture ids run
            // from 703 for button 1 to 756 for button 18 and never meet the strip's 700.
            image.imageId = 700 + i * 3 + c;
            button.children.push_back(image);
        }
        file.controls.push_back(button);
    }
    return file.Bytes();
}

struct MenuBar : ::testing::Test {
    kit::TextInputRig rig;  // the recording chat window makes its input on the headless main window
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::ChatTexts texts{106, 1900091};
    CContentsManager contents;
    CUIMgr ui{false};
    CMainMenuBar* bar = nullptr;
    kit::RecordingChatWindow chat;
    void SetUp() override {
        // The layout is on disk before the bar is made and added, so it can be found whenever the
        // bar reads it.
        root.WriteFile("bitmaps/interface4/ui/mainmenubar.ui", MainMenuBarLayout());
        contents.RegisterContent(89, 1, TAG_0_0_0_0, -1);
        bar = new CMainMenuBar(&ui, 0, 0, 91, 36);
        ui.AddWindow(bar);
        // Plain windows are enough here, because the tests ask only whether the window with that
        // id is open: 1 for the inventory button, 42 for the exit button.
        for (int id : {1, 42}) ui.AddWindow(new CUIBase(id, 300, 300, 20, 20));
        ui.AddWindow(new KavelUIHelper::CUIQuestAlarmList());
        ui.OpenWindow(0, 0);
    }
    // Presses and releases two pixels inside the control's top left corner. The position is read
    // anew for each click, and the result is that of the release alone; the press result is
    // dropped.
    bool Click(int control) {
        const CUIControlBase* c = bar->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        bar->OnLButtonDown();
        return bar->OnLButtonUp();
    }
};

TEST_F(MenuBar, WindowButtonsToggleTheirWindowsAndTheTrackerTabComesFirst) {
    ASSERT_TRUE(bar->IsOpenable());
    EXPECT_TRUE(Click(CMainMenuBar::CO_INVENTORY));
    EXPECT_TRUE(ui.IsWindowOpen(1));
    EXPECT_TRUE(Click(CMainMenuBar::CO_INVENTORY));
    EXPECT_FALSE(ui.IsWindowOpen(1));
    auto* tracker = dynamic_cast<KavelUIHelper::CUIQuestAlarmList*>(ui.FindWindowById(455));
    ui.OpenWindow(455, 0);
    // With the tracker open on another tab, the inventory click is spent on bringing back tab 0
    // and window 1 stays closed. The click still counts as handled, and the next one opens the
    // window as usual.
    tracker->SetSelectedTab(1);
    EXPECT_TRUE(Click(CMainMenuBar::CO_INVENTORY));
    EXPECT_FALSE(ui.IsWindowOpen(1));
    EXPECT_EQ(tracker->GetSelectedTab(), 0);
    EXPECT_TRUE(Click(CMainMenuBar::CO_INVENTORY));
    EXPECT_TRUE(ui.IsWindowOpen(1));
}

TEST_F(MenuBar, WithoutSwitch89TheStoreSearchPrints106) {
    // Registering the same id again replaces the value 1 from SetUp. The refused click returns
    // false and leaves its reason in the chat, where the sample text for 106 reads T106.
    contents.RegisterContent(89, 0, TAG_0_0_0_0, -1);
    EXPECT_FALSE(Click(CMainMenuBar::CO_CLIENTSTORESEARCH));
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back().text, "T106");
}

TEST_F(MenuBar, ACollapsedBarTakesOnlyTheStartAndOpenButtons) {
    EXPECT_TRUE(Click(CMainMenuBar::CO_STARTMENU));
    EXPECT_TRUE(bar->IsSliding());
    // The slide lasts half a second, and halfway through it the bar still counts as expanded. The
    // state changes only when the slide is complete.
    bar->Update(0.25f);
    EXPECT_TRUE(bar->IsExpanded());
    bar->Update(0.25f);  // the slide ends at 0.5 s
    EXPECT_FALSE(bar->IsExpanded());
    EXPECT_FALSE(bar->IsSliding());
    EXPECT_TRUE(bar->GetControl(CMainMenuBar::CO_OPEN)->IsVisible());
    EXPECT_FALSE(Click(CMainMenuBar::CO_EXIT));
    EXPECT_FALSE(ui.IsWindowOpen(42));
    const CUIControlBase* exitButton = bar->GetControl(CMainMenuBar::CO_EXIT);
    cursor.MoveTo(exitButton->GetX() + 2, exitButton->GetY() + 2);
    // The exit button keeps a position that can be asked for, but the collapsed bar no longer
    // claims the pointer there. That is why the click above opened nothing.
    EXPECT_FALSE(bar->HitTest());
    EXPECT_TRUE(Click(CMainMenuBar::CO_OPEN));
    bar->Update(0.5f);
    EXPECT_TRUE(bar->IsExpanded());
    EXPECT_FALSE(bar->GetControl(CMainMenuBar::CO_OPEN)->IsVisible());
}

TEST_F(MenuBar, ADraggedButtonBecomesAWindowIconOnTheCursor) {
    const CUIControlBase* button = bar->GetControl(CMainMenuBar::CO_INVENTORY);
    cursor.MoveTo(button->GetX() + 2, button->GetY() + 2);
    ASSERT_TRUE(bar->OnLButtonDown());
    // Three pixels of movement in both directions with the button held are enough to turn the
    // press into a drag.
    cursor.MoveTo(button->GetX() + 5, button->GetY() + 5);
    bar->OnMouseMove();
    EXPECT_EQ(cursor.Mouse().GetKind(), CMouseHandler::kWindowIcon);
    auto* icon = dynamic_cast<CUIIcon*>(cursor.Mouse().GetPickedIcon());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetKey0(), 0x200000u);
    // The second key is the id of the window the button opens, and the icon also points to that
    // window in the manager.
    EXPECT_EQ(icon->GetKey1(), 1u);
    EXPECT_EQ(icon->GetWindow(), ui.FindWindowById(1));
}

// The set-file answer at game entry, with the main interface of the game screen.
struct SetFileEntry : ::testing::Test {
    kit::TempDataRoot root;
    kit::CursorState cursor;
    COptionConfig options{false, false};
    CUIMgr ui{false};
    CIconMgr icons;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<MainInterfaceClass> main;
    void SetUp() override {
        // This size must match the 1024 and 768 in WindowOneAt, since the file holds relative
        // positions that are turned back into pixels with the current screen size.
        options.screenWidth = 1024;
        options.screenHeight = 768;
        for (int id : {1, 229}) ui.AddWindow(new CUIBase(id, 7, 7, 50, 40));
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(23);
        g_pPlayerEntity = player.get();
        // The server number and the character id together name the local file: 1 and 23 give
        // 1_23.set.
        ClientLoginInfo.ChosenServer.serverNo = 1;
        main = std::make_unique<MainInterfaceClass>();
    }
    void TearDown() override {
        // The main interface goes first, while the player and the login data it was made with are
        // still in place. The player itself is freed later with the fixture.
        main.reset();
        g_pPlayerEntity = nullptr;
        ClientLoginInfo = CClientLoginInfo{};
    }
    static std::string WindowOneAt(int x, float version = 2.11f) {
        kit::SetFileWriter file;
        file.version = version;
        kit::SetFileWriter::Window w;
        w.id = 1;
        w.open = 1;
        // Positions are saved as a share of the screen, so a layout can be restored at another
        // resolution.
        w.rx = SetFileManager::ToRelative(x, 1024);
        w.ry = SetFileManager::ToRelative(20, 768);
        file.windows = {w};
        return file.Bytes();
    }
    void Answer(uint8_t code, std::string copy) {
        // The server's copy has a fixed length of 2500 bytes, so the short file is filled up with
        // zeros. The string is taken by value because it is changed here.
        copy.resize(2500, '\0');
        main->LoadSetFile(code, reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
    }
};

TEST_F(SetFileEntry, TheServerCopyIsWrittenThenLaidOut) {
    EXPECT_EQ(SetFilePath(), plat::UserDataDir() + "/1_23.set");
    Answer(200, WindowOneAt(300));
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plat::ReadWholeFile(SetFilePath(), saved));
    // The whole padded answer is saved, not just the part that holds windows.
    EXPECT_EQ(saved.size(), 2500u);
    EXPECT_TRUE(ui.IsWindowOpen(1));
    EXPECT_EQ(ui.FindWindowById(1)->GetX(), 300);
    EXPECT_EQ(ui.FindWindowById(1)->GetY(), 20);
}

TEST_F(SetFileEntry, ADamagedCopyLeavesTheLocalFileAndAnotherCodeLoadsItUnchanged) {
    Answer(200, WindowOneAt(300));
    std::string damaged = WindowOneAt(500);
    damaged[24] = 99;  // 99 windows
    Answer(200, damaged);
    EXPECT_EQ(ui.FindWindowById(1)->GetX(), 300);
    // The window is moved away so that 300 can come back only from a new load. That load reads the
    // local file, because code 0 ignores the copy sent with it, and so it also proves that the
    // damaged copy was never written.
    ui.FindWindowById(1)->SetRect(0, 0, 50, 40);
    Answer(0, WindowOneAt(600));
    EXPECT_EQ(ui.FindWindowById(1)->GetX(), 300);
}

TEST_F(SetFileEntry, APositionCaptureBeforeAModeChangeCarriesMovedWindowsAndKeepsAnAskedSave) {
    Answer(200, WindowOneAt(300));
    ui.FindWindowById(1)->SetRect(512, 384, 50, 40);
    main->RequestSave();
    // The capture has to come before the screen size changes, because pixels become shares of the
    // old size: 512 of 1024 and 384 of 768 are both one half. On 2048 x 1536 the halves give 1024
    // and 768.
    main->CaptureWindowPositions();
    EXPECT_EQ(main->GetSetFileManager()->saveRequested, 1);
    EXPECT_EQ(main->GetSetFileManager()->screenWidth, 1024);
    options.screenWidth = 2048;
    options.screenHeight = 1536;
    main->GetSetFileManager()->ReapplyLayout(&ui);
    // Relative positions round down by at most a pixel; the file's own place would give 600.
    EXPECT_NEAR(ui.FindWindowById(1)->GetX(), 1024, 1);
    EXPECT_NEAR(ui.FindWindowById(1)->GetY(), 768, 1);
}

TEST_F(SetFileEntry, AnOlderVersionGivesTheDefaults) {
    // 2.1 is below the 2.11 that the other tests use, so the saved place is dropped. Window 1
    // keeps the 7 from SetUp and window 229 is opened by the defaults.
    Answer(200, WindowOneAt(300, 2.1f));
    EXPECT_TRUE(ui.IsWindowOpen(229));
    EXPECT_EQ(ui.FindWindowById(1)->GetX(), 7);
}

TEST_F(SetFileEntry, TheGradeNoticeWaitsAnHourFromTheFirstFrame) {
    CContentsManager contents;
    contents.RegisterContent(151, 1, TAG_0_0_0_0, -1);
    // Times are in milliseconds. An hour counted from 0 would already be over at 3600500, so the
    // false result shows that the first frame merely starts the count. The next notice is due at
    // 3600500 + 3600000 = 7200500, and one millisecond earlier nothing changes.
    EXPECT_FALSE(main->StepGradeNotice(3600500));
    EXPECT_EQ(main->GetGradeLastShown(), 3600500u);
    EXPECT_FALSE(main->StepGradeNotice(3602000));  // no mini map: nothing drawn, the time stays
    EXPECT_EQ(main->GetGradeLastShown(), 3600500u);
    EXPECT_FALSE(main->StepGradeNotice(7200499));
    EXPECT_EQ(main->GetGradeLastShown(), 3600500u);
    main->StepGradeNotice(7200500);
    EXPECT_EQ(main->GetGradeLastShown(), 7200500u);
}

TEST_F(SetFileEntry, PartyWindowsTakeThePartyAndClicksKeepTheBattlefieldClockRunning) {
    auto* party = new CUIPartyWindow(&ui, 0, 0, 10, 10);
    auto* mini = new CUIMiniPartyMemberStatus(&ui, 0, 0, 10, 10);
    ui.AddWindow(party);
    ui.AddWindow(mini);
    // InitParty is not handed the two windows, so they have to be in the manager before it runs.
    main->InitParty();
    EXPECT_EQ(party->party, player->GetParty());
    EXPECT_EQ(mini->party, player->GetParty());

    // In the battle phases any click or key restarts the idle clock; outside them it stops.
    PvPBattlefieldState::SetInBattlefield(true);
    PvPBattlefieldState::SetPhase(PvPBattlefieldState::kFighting);
    // Any old value does here; it only has to differ from the server time, so that the restart can
    // be seen.
    PvPBattlefieldState::s_idleSince = 12345;
    main->OnRButtonDown();
    EXPECT_EQ(PvPBattlefieldState::s_idleSince, g_ServerTime.Now());
    PvPBattlefieldState::SetPhase(PvPBattlefieldState::kIdle);
    main->OnKeyDown(0x41, 0);
    EXPECT_EQ(PvPBattlefieldState::s_idleSince, 0);
    // The phase is still idle, where a key has just set the clock to 0. That 77 survives shows
    // that mouse movement does not touch the clock at all.
    PvPBattlefieldState::s_idleSince = 77;
    main->OnMouseMove();
    EXPECT_EQ(PvPBattlefieldState::s_idleSince, 77);
    // The battlefield state is static and would otherwise carry over into later tests.
    PvPBattlefieldState::Reset();
}

// "Guild_2_1_request.ui": title, close, accept, close, amount text, offer text.
std::string CompensationLayout() {
    kit::UiLayoutFile file;
    file.width = 200;
    file.height = 100;
    for (int i = 0; i < 6; ++i) {
        kit::UiControlRecord r;
        // The first four controls are buttons, the last two text boxes. Rows are 14 apart and 12
        // high, so they do not overlap and the last ends at 82 within the height of 100.
        r.type = i < 4 ? 0 : 10;
        r.offsetY = i * 14;
        r.width = 100;
        r.height = 12;
        file.controls.push_back(r);
    }
    return file.Bytes();
}

TEST(CompensationDialog, ShowsTheOfferWithGroupedDigitsAndClosesOnAnUnknownKind) {
    kit::TempDataRoot root;
    kit::ChatTexts texts{700514, 700515};
    root.WriteFile("bitmaps/interface4/ui/guild_2_1_request.ui", CompensationLayout());
    CUIMgr ui{false};
    auto* dialog = new CCompensationDungeonDlg(&ui);
    ui.AddWindow(dialog);
    ASSERT_TRUE(dialog->IsOpenable());
    ui.OpenWindow(466, 0);
    dialog->SetOffer(1, 1234567);
    EXPECT_EQ(dialog->GetAmountText(), "1,234,567");
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the offer text and leaves the rest open.
    EXPECT_EQ(dialog->GetOfferText().rfind("T700514", 0), 0u);
    EXPECT_TRUE(ui.IsWindowOpen(466));
    dialog->SetOffer(4, 5);
    EXPECT_FALSE(ui.IsWindowOpen(466));
}

// The browser handler is a plain function that can carry no data of its own, so the addresses it
// is given are collected in this global. It is cleared before use.
std::vector<std::string> g_opened;
void RecordBrowser(const std::string& address) { g_opened.push_back(address); }

TEST(WebPageCall, TheConfirmedBoxOpensTheAccountPageWithTheIdEncoded) {
    // One slash joins the two parts even though the portal address already ends in one. Encoding &
    // and = keeps the id a single value; left as they are, they would start a second id parameter.
    // A portal address that is not https gives an empty string.
    EXPECT_EQ(CCommWebPageCall::AccountPageAddress("https://portal.example/", "a b&id=x"),
              "https://portal.example/game/login/login.html?rt=BU&id=a%20b%26id%3dx");
    EXPECT_EQ(CCommWebPageCall::AccountPageAddress("http://portal.example", "me"), "");

    kit::TempDataRoot root;
    CVariableManagerClass variables;
    variables.Register(new CVariable(kLoginPortalPageVariable, "https://portal.example"));
    ClientLoginInfo.LoginId = "me";
    CUIMsgBoxMgr boxes;
    CUIMgr ui{false};
    auto* call = new CCommWebPageCall(&ui);
    ui.AddWindow(call);
    g_opened.clear();
    const plat::BrowserHandler previous = plat::SetBrowserHandler(&RecordBrowser);
    ui.OpenWindow(535, 0);
    ASSERT_TRUE(boxes.HasBoxOfKind(85));
    // The page is opened by the answer to the box, not by opening the window, so the handler must
    // be in place before this call.
    boxes.FindBoxByKind(85)->OnResult(1);
    plat::SetBrowserHandler(previous);
    ClientLoginInfo = CClientLoginInfo{};
    EXPECT_EQ(g_opened, std::vector<std::string>{"https://portal.example/game/login/login.html?rt=BU&id=me"});
    // The window is expected to be gone after one more frame of the manager, so an Update comes
    // before the check.
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(535));
}

TEST(GuideWindow, TheIndexNamesPageFilesBelowTheRoot) {
    kit::TempDataRoot root;
    root.WriteFile("bitmaps/interface4/KavelGuide/HELP_00.TXT",
                   "#comment\r\n$Guide\\Pages\r\np.txt\r\na.tx\r\n@skip.txt\nx\n$..\\..\nup.txt\n$Guide\\Pages\nq.txt\n");
    root.WriteFile("Guide/Pages/p.txt", "first page");
    root.WriteFile("Guide/Pages/q.txt", std::string(3000, 'q'));
    root.WriteFile("up.txt", "outside");
    CUIKavelGuideWindow guide(nullptr);
    guide.ReadIndex(root.Path());
    // The list has a fixed 128 places whatever the index names, which leaves room for the 66 pages
    // of the 18 topics counted below.
    ASSERT_EQ(guide.Pages().size(), 128u);
    EXPECT_EQ(guide.Pages()[0], "first page");
    EXPECT_EQ(guide.Pages()[1], "");  // too long for a page: an empty page
    int topics = 0, pages = 0;
    for (int n : CUIKavelGuideWindow::kPagesPerTopic) {
        ++topics;
        pages += n;
    }
    EXPECT_EQ(topics, 18);
    EXPECT_EQ(pages, 66);
}

}  // namespace
