// The option window (16) on a headless main window and a recording engine, with the layouts of
// data/ui: the video page's mode lists from the window part's display modes, a pick that switches
// the screen and Cancel that switches back, the game and sound pages' switches, OK writing the
// option file, and the order in which Cancel puts the values back.
#include "Interface/CursorManagerClass.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/Character/UIOptionPages.h"
#include "Interface3/Character/UIVideoOption.h"
#include "utility/OptionConfig.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "Frame/DocFrameManager.h"
#include "platform/Window.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The option record with every setter the pages call logged, outermost calls only.
class SetterLog : public COptionConfig {
public:
    // The tests read the record's public fields and this log, so a check can look at the resulting
    // value or at which setter brought it about.
    SetterLog() : COptionConfig(false, false) {}
    // Names in the order the calls began. It keeps growing until a test clears it, so clear it
    // just before the step to be measured.
    std::vector<std::string> calls;

    void SetShadows(bool v) override { Logged("SetShadows", [&] { COptionConfig::SetShadows(v); }); }
    void SetTextureLevel(int v) override { Logged("SetTextureLevel", [&] { COptionConfig::SetTextureLevel(v); }); }
    // The one setter here with a result. Logged takes a body without a return value, so the answer
    // travels out through the captured r.
    bool SetWaterReflection(bool v) override {
        bool r = false;
        Logged("SetWaterReflection", [&] { r = COptionConfig::SetWaterReflection(v); });
        return r;
    }
    void SetPostEffects(bool v) override { Logged("SetPostEffects", [&] { COptionConfig::SetPostEffects(v); }); }
    void SetLowSpecMode(bool v) override { Logged("SetLowSpecMode", [&] { COptionConfig::SetLowSpecMode(v); }); }
    void SetViewRange(int v) override { Logged("SetViewRange", [&] { COptionConfig::SetViewRange(v); }); }
    void SetActorRange(int v) override { Logged("SetActorRange", [&] { COptionConfig::SetActorRange(v); }); }
    void SetGamma(int v) override { Logged("SetGamma", [&] { COptionConfig::SetGamma(v); }); }
    void SetFarObjectRange(int v) override { Logged("SetFarObjectRange", [&] { COptionConfig::SetFarObjectRange(v); }); }
    void SetVisibleCharacters(int v) override {
        Logged("SetVisibleCharacters", [&] { COptionConfig::SetVisibleCharacters(v); });
    }
    void SetVisibleCharactersAuto(bool v) override {
        Logged("SetVisibleCharactersAuto", [&] { COptionConfig::SetVisibleCharactersAuto(v); });
    }
    void SetBloomLevel(int v) override { Logged("SetBloomLevel", [&] { COptionConfig::SetBloomLevel(v); }); }
    void SetFrameRateLevel(int v) override { Logged("SetFrameRateLevel", [&] { COptionConfig::SetFrameRateLevel(v); }); }
    void SetBrightness(int v) override { Logged("SetBrightness", [&] { COptionConfig::SetBrightness(v); }); }
    void SetContrast(int v) override { Logged("SetContrast", [&] { COptionConfig::SetContrast(v); }); }
    void SetMasterOn(bool v) override { Logged("SetMasterOn", [&] { COptionConfig::SetMasterOn(v); }); }
    void SetMusicOn(bool v) override { Logged("SetMusicOn", [&] { COptionConfig::SetMusicOn(v); }); }
    void SetEffectsOn(bool v) override { Logged("SetEffectsOn", [&] { COptionConfig::SetEffectsOn(v); }); }
    void SetMasterVolume(int v) override { Logged("SetMasterVolume", [&] { COptionConfig::SetMasterVolume(v); }); }
    void SetMusicVolume(int v) override { Logged("SetMusicVolume", [&] { COptionConfig::SetMusicVolume(v); }); }
    void SetEffectsVolume(int v) override { Logged("SetEffectsVolume", [&] { COptionConfig::SetEffectsVolume(v); }); }
    void SetListenAtCharacter(bool v) override {
        Logged("SetListenAtCharacter", [&] { COptionConfig::SetListenAtCharacter(v); });
    }
    void SetSystemVoice(bool v) override { Logged("SetSystemVoice", [&] { COptionConfig::SetSystemVoice(v); }); }
    void SetVoiceSet1(bool v) override { Logged("SetVoiceSet1", [&] { COptionConfig::SetVoiceSet1(v); }); }
    void SetVoiceSet2(bool v) override { Logged("SetVoiceSet2", [&] { COptionConfig::SetVoiceSet2(v); }); }
    void SetScreenshotBmp(bool v) override { Logged("SetScreenshotBmp", [&] { COptionConfig::SetScreenshotBmp(v); }); }
    void SetScreenshotJpg(bool v) override { Logged("SetScreenshotJpg", [&] { COptionConfig::SetScreenshotJpg(v); }); }

private:
    // The overrides are virtual, so when a base setter calls another setter on the same object,
    // that call comes back through here with m_depth at 1 and runs without being logged. The name
    // is pushed before the body runs, which makes the log follow the order of entry. A new setter
    // override has to go through this too, or the calls nested in it would be logged as outermost
    // ones.
    template <typename F>
    void Logged(const char* name, F body) {
        if (m_depth == 0) calls.emplace_back(name);
        ++m_depth;
        body();
        --m_depth;
    }
    // Number of logged setters now running; 0 means the next call comes from outside the record.
    int m_depth = 0;
};

// All modes share one refresh rate and keep the order given. Order matters to the callers: rows
// are numbered by it, and the first two device modes are treated apart.
std::vector<plat::DisplayModeDesc> Modes32(const std::vector<std::pair<int, int>>& sizes, int refresh = 60) {
    std::vector<plat::DisplayModeDesc> modes;
    for (const auto& size : sizes) modes.push_back({size.first, size.second, 32, refresh});
    return modes;
}

// SetUp prepares only what is common to the tests. Each test then calls Build itself, because the
// display modes, the memory tier and the content switches have to be settled before the engine and
// the window are made.
class OptionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The same tag that Switch registers its contents under.
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // A known start for the three switches: the mode list test turns 71 on for its aspect
        // case, and the expected option file counts on 69 being off.
        Switch(69, false);
        Switch(70, false);
        Switch(71, false);
        // The layouts have to be on disk before Build constructs the window. The last test
        // overwrites two of them and makes a second window to have them read.
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        // Chosen before Create, so that the main window is made without a display.
        plat::MainWindow::UseHeadless(true);
        ASSERT_NE(plat::MainWindow::Create("Kavel", 1024, 768, &plat::DefWindowProcedure), nullptr);
        // The pointer is not kept: the object is reached through GetInstance, and TearDown deletes
        // it the same way.
        new CVariableManagerClass();
        // Starts the client windowed, which is why the tests find row 0, the window row, current
        // after opening.
        CVariableManagerClass::GetInstance()->SetFloat("WINDOWMODE", 1.0);
        g_ScreenWidth = 1024;
        g_ScreenHeight = 768;
        // Tier 3 gives the limit of 100 visible characters in the expected file. A test that wants
        // another tier sets it before Build.
        g_MemoryTier = 3;
        // Noted before anything in the test can create the cursor manager, so that TearDown
        // deletes only one that appeared during the test.
        hadCursorManager = CursorManagerClass::HasInstance();
    }
    // Takes things down in the reverse of Build: window, record, client, engine. The display modes
    // and screen size are process-wide, so they are put back for tests that run later in the same
    // program.
    void TearDown() override {
        DropWindow();
        options.reset();
        app.reset();
        engine.reset();
        delete DocFrameManagerClass2::GetInstance();
        if (!hadCursorManager) delete CursorManagerClass::GetInstance();
        delete CVariableManagerClass::GetInstance();
        plat::MainWindow::Destroy();
        plat::MainWindow::UseHeadless(false);
        plat::MainWindow::SetHeadlessDisplayModes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}});
        g_ScreenWidth = 1024;
        g_ScreenHeight = 768;
    }
    // The window is closed and taken out of the ui before it is deleted, so the ui is not left
    // with a pointer to freed memory. Clearing the pointer lets TearDown call this again after a
    // test has already dropped its window.
    void DropWindow() {
        if (!window) return;
        ui.CloseWindow(CUIOptionMgr::kWindowId);
        ui.RemoveWindow(window);
        delete window;
        window = nullptr;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // The display offers these modes; the engine's device lists them; window 16 is made and filled.
    void Build(const std::vector<plat::DisplayModeDesc>& modes) {
        // Comes before the engine starts, since the device takes its list from the display at that
        // point. Changing the display's modes later leaves the page's rows as they were, which the
        // refused pick relies on.
        plat::MainWindow::SetHeadlessDisplayModeList(modes);
        engine = std::make_unique<kit::RecordingEngine>();
        const std::string module = root.Path() + "/client";  // the data root stays the test's
        ASSERT_TRUE(engine->Start(nullptr, module.c_str()));
        app = std::make_unique<GameClientManagerClass>(GameClientManagerClass::LoopOnly{});
        // The old record is destroyed first. Assigning make_unique alone would construct the new
        // one while the old one was still alive.
        options.reset();
        options = std::make_unique<SetterLog>();
        options->IsWindowMode();
        // The window is given the ui and not the record, so the record has to be in place by now.
        // The fixture owns the window, and DropWindow deletes it.
        window = new CUIOptionMgr(&ui);
        ui.AddWindow(window);
        window->LoadOptions();
    }
    CUIVideoOption& Video() { return window->GetVideoPage(); }
    // GetRows holds indexes into GetModes, one per row, so a row number must go through it to
    // reach its mode. These are the texts worked out from the modes; the mode list test reads
    // those in the list box instead.
    std::vector<std::string> RowTexts() {
        std::vector<std::string> texts;
        for (int index : Video().GetRows()) texts.push_back(CUIVideoOption::RowText(Video().GetModes()[size_t(index)], false));
        return texts;
    }
    // Presses and releases at the middle of the control through the ui, so the click takes the
    // ordinary route and needs the control's page to be showing. The position is read at each
    // call, so a control that has moved is still hit. A missing control fails with its number and
    // ends only this helper; the test itself runs on.
    void Click(const CUIBase& page, int control) {
        const CUIControlBase* c = page.GetControl(control);
        ASSERT_NE(c, nullptr) << control;
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // The assertion catches a window that refused to open, but as a fatal failure inside a helper
    // it does not stop the calling test.
    void Open() {
        ui.OpenWindow(CUIOptionMgr::kWindowId, 0);
        ASSERT_TRUE(ui.IsWindowOpen(CUIOptionMgr::kWindowId));
    }
    static bool Checked(const CUIBase& page, int control) { return option_ui::Checked(page, control); }
    static bool Enabled(const CUIBase& page, int control) { return page.GetControl(control)->IsEnabled(); }

    // Declared first and therefore destroyed last: the folder outlives the other members.
    kit::TempDataRoot root;
    CContentsManager contents;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ChatTexts texts{{106, 9200, 9201, 9202}};
    CUIMsgBoxMgr boxes;
    CUIMgr ui{false};
    std::unique_ptr<kit::RecordingEngine> engine;
    std::unique_ptr<GameClientManagerClass> app;
    std::unique_ptr<SetterLog> options;
    // Owned here, though the ui also holds it from AddWindow to RemoveWindow.
    CUIOptionMgr* window = nullptr;
    bool hadCursorManager = false;
};

TEST_F(OptionWindow, ModeListsKeepTheTableSizesOrTheExactAspectsOnceEach) {
    struct Case {
        const char* what;
        std::vector<plat::DisplayModeDesc> modes;
        // The state of content switch 71 for the case: off selects by the size table and offers
        // one window row, on selects by aspect and offers each size full screen and as a window.
        bool byAspect;
        std::vector<std::string> rows;
    };
    std::vector<plat::DisplayModeDesc> refreshPairs = Modes32({{1024, 768}, {1280, 1024}});
    // Inserting at the second place scatters the repeats: 1024@60, 1280@75, 1024@75, 1280@60.
    // Equal sizes are not neighbours, so dropping only adjacent repeats would not give the
    // expected two rows.
    for (const auto& m : Modes32({{1024, 768}, {1280, 1024}}, 75)) refreshPairs.insert(refreshPairs.begin() + 1, m);
    // In the table case 1680 x 1000 and 1280 x 960 fall out. In the aspect case 1366 x 768 is
    // close to 16:9 but not exact (1366 * 9 = 12294, 768 * 16 = 12288) and gets no row; 1152 x 648
    // is exact and still gets none. The rows keep the device's order and are not sorted.
    const Case cases[] = {
        {"fixed table", Modes32({{1680, 1050}, {1680, 1000}, {1280, 800}, {1280, 1024}, {1280, 960}, {1024, 768}, {800, 600}}),
         false, {"Window Mode", "1680*1050  32bit", "1280*800  32bit", "1280*1024  32bit", "1024*768  32bit", "800*600  32bit"}},
        {"by aspect", Modes32({{1366, 768}, {1280, 720}, {800, 600}, {1152, 648}, {1280, 1024}, {1920, 1080}}), true,
         {"1280*720  32bit", "1280*720  32bit  Win", "1920*1080  32bit", "1920*1080  32bit  Win"}},
        {"refresh pairs", refreshPairs, false, {"Window Mode", "1024*768  32bit", "1280*1024  32bit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Build, because the list is filled while the window is being built.
        Switch(71, c.byAspect);
        Build(c.modes);
        std::vector<std::string> shown;
        CUIControlComboBox* list = Video().ModeList();
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->GetCount(); ++row) shown.push_back(list->GetListBox()->GetItemText(row));
        EXPECT_EQ(shown, c.rows);
        // Build overwrites the window pointer without deleting the old window, so each case is
        // taken down completely before the next one.
        DropWindow();
        options.reset();
        app.reset();
        engine.reset();
        delete DocFrameManagerClass2::GetInstance();
    }
}

// Asks about a size from stored settings, which is a different question from what the list shows:
// with switch 71 off, the list of the test above has a row for 1280 x 1024, while IsModeListed
// turns that size down here.
TEST_F(OptionWindow, ListedModesForStoredSettingsFollowTheAspectFilterBeyondTheFirstTwoDeviceModes) {
    Build(Modes32({{1680, 1050}, {1280, 800}, {1280, 1024}, {1280, 960}, {1366, 768}}));
    EXPECT_TRUE(window->IsModeListed(1680, 1050, 32));  // the first two device modes: its two entries
    EXPECT_TRUE(window->IsModeListed(1280, 800, 32));   // 16:10
    EXPECT_TRUE(window->IsModeListed(1280, 960, 32));   // 4:3
    // 1280 x 1024 reduces to 5:4 and 1366 x 768 to 683:384, so neither has an accepted aspect. The
    // last check shows that the colour depth has to match as well: 1280 x 800 passes at 32 bits
    // and not at 16.
    EXPECT_FALSE(window->IsModeListed(1280, 1024, 32));
    EXPECT_FALSE(window->IsModeListed(1366, 768, 32));
    EXPECT_FALSE(window->IsModeListed(1280, 800, 16));
}

TEST_F(OptionWindow, APickSwitchesAtOnceCancelSwitchesBackAndARefusedModeKeepsTheRow) {
    Build(Modes32({{1024, 768}, {800, 600}, {1280, 1024}}));
    ASSERT_EQ(RowTexts(), (std::vector<std::string>{"Window Mode", "1024*768  32bit", "800*600  32bit", "1280*1024  32bit"}));
    Open();
    EXPECT_EQ(Video().GetCurrentRow(), 0);  // windowed: the window row
    EXPECT_EQ(Video().ModeList()->GetCurSel(), 0);

    // Row 0 is already current, so the pick reports that nothing was switched.
    EXPECT_FALSE(Video().PickRow(0));
    EXPECT_FALSE(plat::MainWindow::IsFullScreen());
    // Row 2 is 800 x 600, as row 0 is the window row. The pick changes the screen, the globals and
    // the record straight away, without waiting for OK.
    ASSERT_TRUE(Video().PickRow(2));
    EXPECT_TRUE(plat::MainWindow::IsFullScreen());
    EXPECT_EQ(g_ScreenWidth, 800);
    EXPECT_EQ(options->screenWidth, 800);
    EXPECT_EQ(Video().GetCurrentRow(), 2);

    Click(Video(), CUIVideoOption::kCancelButton);
    EXPECT_FALSE(ui.IsWindowOpen(CUIOptionMgr::kWindowId));
    EXPECT_FALSE(plat::MainWindow::IsFullScreen());
    EXPECT_EQ(g_ScreenWidth, 1024);
    EXPECT_EQ(Video().GetCurrentRow(), 0);

    // The display no longer offers 1280 x 1024: the switch is refused and nothing moves.
    Open();
    // The rows were made by Build, so row 3 still names 1280 x 1024 although the display has
    // stopped offering it.
    plat::MainWindow::SetHeadlessDisplayModeList(Modes32({{1024, 768}, {800, 600}}));
    // Compared with itself after the pick, so the check does not depend on which width Cancel left
    // in the record.
    const int storedWidth = options->screenWidth;
    EXPECT_FALSE(Video().PickRow(3));
    EXPECT_EQ(Video().GetCurrentRow(), 0);
    EXPECT_EQ(Video().ModeList()->GetCurSel(), 0);
    EXPECT_EQ(g_ScreenWidth, 1024);
    EXPECT_EQ(options->screenWidth, storedWidth);
    EXPECT_FALSE(plat::MainWindow::IsFullScreen());
    // A refused switch has to leave the window mode variable alone too; the row worked out afresh
    // from the current state then agrees with the one shown.
    EXPECT_EQ(CVariableManagerClass::GetInstance()->GetValue("WINDOWMODE"), 1.0);
    EXPECT_EQ(Video().FindCurrentModeRow(), 0);
}

TEST_F(OptionWindow, TheAutomaticLimitBoxMovesTheLimitSliderToThePresetAndGreysIt) {
    // Before Build, so that the record is made for this tier. The preset is then 50, against 100
    // at tier 3.
    g_MemoryTier = 2;
    Build(Modes32({{1024, 768}}));
    Open();
    auto* limit = option_ui::Slider(Video(), CUIVideoOption::kVisibleSlider);
    ASSERT_NE(limit, nullptr);
    EXPECT_FALSE(limit->IsEnabled());  // on by default
    Click(Video(), CUIVideoOption::kAutoLimitBox);
    EXPECT_FALSE(options->visibleCharactersAuto);
    EXPECT_TRUE(limit->IsEnabled());
    // Slider and record are both moved to 80, away from the preset, so that the return to 50 is
    // visible in each of them.
    limit->SetValue(80);
    options->SetVisibleCharacters(80);
    Click(Video(), CUIVideoOption::kAutoLimitBox);
    EXPECT_TRUE(options->visibleCharactersAuto);
    EXPECT_EQ(limit->GetValue(), 50);
    EXPECT_EQ(options->visibleCharacters, 50);
    EXPECT_FALSE(limit->IsEnabled());
}

// "Option.cfg" after OK, written from the file's field table: the record's defaults with the
// renderer switch (field 10) turned on.
std::string ExpectedOptionFile() {
    kit::LeBytes out;
    out.F32(1.97f);
    const int32_t fields[] = {
        1,   1024, 768, 0,                         // 2-5 window mode, width, height, bits
        1,   1,    1,   1,                         // 6-9 name switches
        1,   1,    0,   0,                         // 10-13 shadows (on), texture level, water, post effects
        2,   1,    2,   1,                         // 14-17 actor max, actor, view max, view
        35,  7,    2,   2,                         // 18-21 gamma max, gamma, far max, far
        0,                                         // 22 low spec
        1,   100,  100, 1, 100, 36, 1, 100, 100,   // 23-31 master, music, effects
        100, 100,  1,                              // 32-34 visible characters (tier 3)
        0,   10,   2,                              // 35-37 bloom
        0,   25,   12,  -100, 100, 20,             // 38-43 contrast, brightness
        1,                                         // 44 plain switch
        1,   1,                                    // 45-46 listener, system voice
        0,   1,    1,   0,                         // 47-50 voice sets, screenshots (content 69 off)
        1,   1,    1,                              // 51-53 game tab 1, title icons, game tab 3
    };
    for (int32_t v : fields) out.I32(v);
    return out.Str();
}

TEST_F(OptionWindow, OkWritesTheOptionFileWithTheChangeAndKeepsIt) {
    Build(Modes32({{1024, 768}}));
    Open();
    Click(Video(), CUIVideoOption::kRendererBox);
    // The record changes on the click itself; OK then writes it out and closes the window.
    EXPECT_TRUE(options->shadows);
    Click(Video(), CUIVideoOption::kOkButton);
    EXPECT_FALSE(ui.IsWindowOpen(CUIOptionMgr::kWindowId));
    const std::string written = root.ReadFile("user/data/Option.cfg");
    const std::string expected = ExpectedOptionFile();
    // Fatal, because substr throws when its start lies beyond the end of a shorter file.
    ASSERT_EQ(written.size(), 212u);
    // Compared four bytes at a time, so that a failure names the field instead of showing two
    // binary strings.
    for (size_t field = 0; field < 53; ++field)
        EXPECT_EQ(written.substr(field * 4, 4), expected.substr(field * 4, 4)) << "field " << field + 1;
    // Kept: opening again and cancelling leaves it on.
    Open();
    Click(Video(), CUIVideoOption::kCancelButton);
    EXPECT_TRUE(options->shadows);
}

TEST_F(OptionWindow, TheScreenshotFormatsAreExclusive) {
    Build(Modes32({{1024, 768}}));
    Open();
    Click(Video(), CUIVideoOption::kGameTab);
    CUIGameOption& game = window->GetGamePage();
    ASSERT_EQ(window->GetCurrentPage(), &game);
    ASSERT_TRUE(options->screenshotBmp && !options->screenshotJpg);
    // Clicking the box that is on turns it off and the other one on, so one format is always
    // chosen. From bitmap on, the four clicks give JPEG, bitmap, JPEG, bitmap.
    const struct {
        int control;
        bool bitmap;
    } steps[] = {{CUIGameOption::kBitmapBox, false}, {CUIGameOption::kBitmapBox, true}, {CUIGameOption::kJpegBox, false},
                 {CUIGameOption::kJpegBox, true}};
    for (const auto& step : steps) {
        Click(game, step.control);
        EXPECT_EQ(options->screenshotBmp, step.bitmap);
        EXPECT_EQ(options->screenshotJpg, !step.bitmap);
        EXPECT_EQ(Checked(game, CUIGameOption::kBitmapBox), step.bitmap);
        EXPECT_EQ(Checked(game, CUIGameOption::kJpegBox), !step.bitmap);
    }
}

TEST_F(OptionWindow, TheGameTabDoesNotRefreshItsBoxesOpeningTheWindowDoes) {
    Build(Modes32({{1024, 768}}));
    Open();
    Click(Video(), CUIVideoOption::kGameTab);
    CUIGameOption& game = window->GetGamePage();
    // Written straight into the record, behind the page's back, so the box is now out of step
    // until something reads the record again.
    options->showOwnName = false;
    Click(game, CUIGameOption::kVideoTab);
    Click(Video(), CUIVideoOption::kGameTab);
    // Still checked after going to the video tab and back: changing tabs shows the page as it was
    // left.
    EXPECT_TRUE(Checked(game, CUIGameOption::kFirstDisplayBox));
    ui.CloseWindow(CUIOptionMgr::kWindowId);
    Open();
    EXPECT_FALSE(Checked(game, CUIGameOption::kFirstDisplayBox));
}

TEST_F(OptionWindow, TheVoiceSwitchClearsAndGreysBothVoicesAndOnLeavesThemOff) {
    Build(Modes32({{1024, 768}}));
    Open();
    Click(Video(), CUIVideoOption::kSoundTab);
    CUISoundOption& sound = window->GetSoundPage();
    ASSERT_EQ(window->GetCurrentPage(), &sound);
    // One voice has to be on at the start, or the clearing below would prove nothing.
    ASSERT_TRUE(options->voiceSet2);
    Click(sound, CUISoundOption::kVoiceBox);
    EXPECT_FALSE(options->systemVoice);
    EXPECT_FALSE(options->voiceSet1 || options->voiceSet2);
    for (int box : {int(CUISoundOption::kMaleBox), int(CUISoundOption::kFemaleBox)}) {
        EXPECT_FALSE(Checked(sound, box));
        EXPECT_FALSE(Enabled(sound, box));
    }
    // Switching back on only makes the boxes usable again. The earlier choice of voiceSet2 is not
    // remembered.
    Click(sound, CUISoundOption::kVoiceBox);
    EXPECT_TRUE(options->systemVoice);
    EXPECT_FALSE(options->voiceSet1 || options->voiceSet2);
    for (int box : {int(CUISoundOption::kMaleBox), int(CUISoundOption::kFemaleBox)}) {
        EXPECT_FALSE(Checked(sound, box));
        EXPECT_TRUE(Enabled(sound, box));
    }
    // The female voice, then the male box: without content switch 74 a box explains and it stays off.
    Switch(74, false);
    // The female box stands for voiceSet2 and the male box for voiceSet1.
    Click(sound, CUISoundOption::kFemaleBox);
    EXPECT_TRUE(options->voiceSet2);
    Click(sound, CUISoundOption::kMaleBox);
    EXPECT_TRUE(boxes.HasBoxOfKind(CUISoundOption::kVoiceBoxKind));
    EXPECT_FALSE(options->voiceSet1);
    EXPECT_FALSE(Checked(sound, CUISoundOption::kMaleBox));
}

TEST_F(OptionWindow, DraggingTheMusicSliderChangesTheVolumeBeforeTheReleaseAndCancelRestoresIt) {
    Build(Modes32({{1024, 768}}));
    Open();
    Click(Video(), CUIVideoOption::kSoundTab);
    CUISoundOption& sound = window->GetSoundPage();
    auto* music = option_ui::Slider(sound, CUISoundOption::kMusicSlider);
    ASSERT_NE(music, nullptr);
    sound.Show();  // places the knob
    // The knob is child 3 of the slider. It is a control of its own, with the screen position the
    // drag has to start from.
    const CUIControlBase* knob = music->GetChild(3);
    ASSERT_NE(knob, nullptr);
    ASSERT_EQ(options->musicVolume, 36);
    cursor.MoveTo(knob->GetX() + knob->GetWidth() / 2, knob->GetY() + knob->GetHeight() / 2);
    ui.OnLButtonDown();
    // The drag starts at the knob's middle, so the cursor goes 40 pixels to the right of where it
    // was pressed.
    cursor.MoveTo(knob->GetX() + knob->GetWidth() / 2 + 40, knob->GetY() + knob->GetHeight() / 2);
    ui.OnMouseMove();
    // Checked between the move and the release: a slider that reported its value only on release
    // would fail here.
    EXPECT_GT(options->musicVolume, 36);
    EXPECT_EQ(options->musicVolume, music->GetValue());
    ui.OnLButtonUp();
    // Cancel has to bring back both the record and the slider, or the page would show a volume
    // that is not in use.
    Click(sound, CUISoundOption::kCancelButton);
    EXPECT_EQ(options->musicVolume, 36);
    EXPECT_EQ(music->GetValue(), 36);
}

TEST_F(OptionWindow, CancelPutsTheValuesBackThroughTheSettersInOrder) {
    Build(Modes32({{1024, 768}}));
    Open();
    // Drops whatever building and opening the window have logged, so that only the revert is
    // compared.
    options->calls.clear();
    window->RevertOptions();
    // Nothing was changed beforehand, yet all the setters are expected, so the revert calls them
    // without comparing values first. Video values come first, then sound, then the screenshot
    // formats. In the sound part the music and effects switches go before the master switch, and
    // their volumes before the master volume. A setter called from inside another one does not
    // appear in the log.
    const std::vector<std::string> expected = {
        "SetShadows", "SetTextureLevel", "SetWaterReflection", "SetPostEffects", "SetLowSpecMode", "SetViewRange",
        "SetActorRange", "SetGamma", "SetFarObjectRange", "SetVisibleCharacters", "SetVisibleCharactersAuto",
        "SetBloomLevel", "SetFrameRateLevel", "SetBrightness", "SetContrast",
        "SetMusicOn", "SetEffectsOn", "SetMasterOn", "SetMusicVolume", "SetEffectsVolume", "SetMasterVolume",
        "SetListenAtCharacter", "SetSystemVoice", "SetVoiceSet1", "SetVoiceSet2",
        "SetScreenshotBmp", "SetScreenshotJpg"};
    EXPECT_EQ(options->calls, expected);
    // Without a current page nothing is put back.
    ui.CloseWindow(CUIOptionMgr::kWindowId);
}

TEST_F(OptionWindow, LayoutsWithAnotherControlCountLeaveTheWindowOrPageUnopenable) {
    Build(Modes32({{1024, 768}}));
    // The regular layouts pass first, so the refusals below come from the replaced files and not
    // from the surroundings.
    EXPECT_TRUE(window->IsOpenable());
    EXPECT_EQ(window->GetSoundPage().GetControlCount(), CUISoundOption::kControlCount);
    EXPECT_TRUE(window->GetSoundPage().IsOpenable());
    // Only the window goes; the engine, client and record from Build serve the second window too.
    DropWindow();

    // A frame with a single control, which does not match what the window needs, so the whole
    // window becomes unopenable.
    kit::UiLayoutFile frame;
    frame.width = frame.height = 100;
    frame.controls.push_back(kit::LayoutControl(0, 0, 0, 20, 20));
    root.WriteFile("bitmaps/interface4/ui/option_mgr.ui", frame.Bytes());
    kit::UiLayoutFile sound;
    sound.width = sound.height = 100;
    // Seventeen controls, a number that has to stay different from CUISoundOption::kControlCount
    // for the page to be refused.
    for (int i = 0; i < 17; ++i) sound.controls.push_back(kit::LayoutControl(5, 0, 0, 16, 16));
    root.WriteFile("bitmaps/interface4/ui/option_odio.ui", sound.Bytes());
    // Made after both files are written, since this window has to take its controls from them.
    window = new CUIOptionMgr(&ui);
    ui.AddWindow(window);
    EXPECT_FALSE(window->IsOpenable());
    EXPECT_FALSE(window->GetSoundPage().IsOpenable());
    // Asking the ui directly, because Open would report the expected refusal as a failure.
    ui.OpenWindow(CUIOptionMgr::kWindowId, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIOptionMgr::kWindowId));
}

}  // namespace
