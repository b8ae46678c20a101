#include "utility/OptionConfig.h"

#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Window.h"
#include "support/BugReportRecorder.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/WriteFailure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

intptr_t Quiet(plat::WindowHandle w, uint32_t msg, uintptr_t wp, intptr_t lp) {
    return plat::DefWindowProcedure(w, msg, wp, lp);
}

// A headless main window (its display modes and gamma sink) and the console variables.
struct Options : ::testing::Test {
    kit::TempDataRoot root;
    void SetUp() override {
        plat::MainWindow::UseHeadless(true);
        plat::MainWindow::SetHeadlessDisplayModes({{800, 600}, {800, 480}, {1024, 768}, {1024, 600}, {1152, 864}});
        ASSERT_NE(plat::MainWindow::Create("Kavel", 1024, 768, &Quiet), nullptr);
        new CVariableManagerClass();
    }
    void TearDown() override {
        delete CVariableManagerClass::GetInstance();
        plat::MainWindow::Destroy();
        plat::MainWindow::UseHeadless(false);
        plat::MainWindow::SetHeadlessDisplayModes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}});
        g_MemoryTier = 3;
    }
    static void WindowMode(double value) { CVariableManagerClass::GetInstance()->SetFloat("WINDOWMODE", value); }
};

// Option.cfg from its field table: the version, then 4-byte fields 2 to 53 (54 on 1.98), cut after
// `fields` fields. Values are distinct so a shifted field shows.
std::string OptionFile(float version, int fields) {
    kit::LeBytes out;
    out.F32(version);
    const int32_t values[] = {
        1,    800, 600, 16,                    // 2-5 window mode, width, height, bits
        0,    1,   0,   1,                     // 6-9 name switches
        1,    2,   1,   0,                     // 10-13 shadows, texture level, water, post effects
        3,    2,   4,   1,                     // 14-17 actor max, actor, view max, view
        30,   14,  3,   1,                     // 18-21 gamma max, gamma, far max, far
        1,                                     // 22 low spec
        0,    90,  80,  1, 70, 60, 0, 50, 40,  // 23-31 master, music, effects
        90,   45,  0,                          // 32-34 visible characters
        1,    9,   5,                          // 35-37 bloom
        2,    20,  15,  -50, 50, -30,          // 38-43 contrast, brightness
        0,                                     // 44 player display
        0,    0,                               // 45-46 listener, system voice
        1,    0,   1,   0,                     // 47-50 voice sets, screenshots
        0,    0,   0,                          // 51-53 game tab 1, title icons, game tab 3
        3,                                     // 54 frame rate level (1.98)
    };
    for (int i = 2; i <= fields; ++i) out.I32(values[i - 2]);
    return out.Str();
}

TEST_F(Options, AGolden197FileLoadsItsFieldsAndSaveWritesItBackByteForByte) {
    const std::string golden = OptionFile(1.97f, 53);
    ASSERT_EQ(golden.size(), 212u);
    COptionConfig o(false, false);
    ASSERT_TRUE(o.Load(root.WriteFile("golden.cfg", golden)));
    EXPECT_EQ(o.windowMode, 1);
    EXPECT_EQ(CVariableManagerClass::GetInstance()->GetValue("WINDOWMODE"), 1.0);
    EXPECT_EQ(o.screenWidth, 800);
    EXPECT_EQ(o.savedColorBits, 16);
    EXPECT_TRUE(!o.showOwnName && o.showNpcNames && !o.showPlayerNames && o.showMonsterNames);
    EXPECT_TRUE(o.shadows);
    EXPECT_EQ(o.textureLevel, 2);
    EXPECT_EQ(o.actorRangeMax, 3);
    EXPECT_EQ(o.viewRange, 1);
    EXPECT_EQ(o.gammaMax, 30);
    EXPECT_EQ(o.gamma, 14);
    EXPECT_EQ(o.effectsVolume, 40);
    EXPECT_EQ(o.visibleCharacters, 45);
    EXPECT_FALSE(o.visibleCharactersAuto);
    EXPECT_EQ(o.bloomLevel, 5);
    EXPECT_EQ(o.contrastMax, 20);
    EXPECT_EQ(o.brightness, -30);
    EXPECT_TRUE(o.voiceSet1 && !o.voiceSet2 && o.screenshotBmp && !o.screenshotJpg);
    EXPECT_FALSE(o.gameTabSwitch1 || o.showTitleIcons || o.gameTabSwitch3);
    EXPECT_EQ(o.frameRateLevel, 2);

    ASSERT_TRUE(o.Save());
    std::ifstream in(root.UserDataDir() + "/Option.cfg", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, golden);
}

// A full disk must not cost the saved settings: the file is written whole beside the old one or
// not at all.
TEST_F(Options, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string saved = root.WriteFile("user/data/Option.cfg", OptionFile(1.97f, 53));
    COptionConfig o(false, false);
    ASSERT_TRUE(o.Load(saved));
    o.screenWidth = 1024;
    {
        kit::FileSizeLimit full(16);  // the new file cannot be written whole
        EXPECT_FALSE(o.Save());
    }
    EXPECT_EQ(root.ReadFile("user/data/Option.cfg"), OptionFile(1.97f, 53));
    // Nothing half-written is left beside it; the next save goes through.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.UserDataDir()), {}), 1);
    ASSERT_TRUE(o.Save());
    COptionConfig again(false, false);
    ASSERT_TRUE(again.Load(saved));
    EXPECT_EQ(again.screenWidth, 1024);
}

TEST_F(Options, OlderVersionsReadTheirOwnFields) {
    // 1.7 carries two obsolete ints after field 13; a 1.8 file gets gammaMax 25.
    kit::LeBytes v17;
    const std::string body = OptionFile(1.7f, 31);
    v17.Bytes(body.substr(0, 13 * 4)).I32(77).I32(88).Bytes(body.substr(13 * 4));
    COptionConfig a(false, false);
    ASSERT_TRUE(a.Load(root.WriteFile("a.cfg", v17.Str())));
    EXPECT_EQ(a.actorRangeMax, 3);
    EXPECT_EQ(a.viewRange, 1);
    EXPECT_EQ(a.gammaMax, 25);
    EXPECT_EQ(a.effectsVolume, 40);
    EXPECT_EQ(a.visibleCharactersMax, 100);  // from field 32 on: defaults
    EXPECT_EQ(a.bloomLevelMax, 10);

    COptionConfig b(false, false);
    ASSERT_TRUE(b.Load(root.WriteFile("b.cfg", OptionFile(1.8f, 34))));
    EXPECT_EQ(b.gammaMax, 25);
    EXPECT_EQ(b.visibleCharactersMax, 90);
    EXPECT_EQ(b.bloomLevelMax, 10);

    COptionConfig c(false, false);
    ASSERT_TRUE(c.Load(root.WriteFile("c.cfg", OptionFile(1.98f, 54))));
    EXPECT_EQ(c.frameRateLevel, 3);
    EXPECT_EQ(c.gammaMax, 30);

    COptionConfig d(false, false);
    EXPECT_FALSE(d.Load(root.WriteFile("d.cfg", OptionFile(1.6f, 53))));
    EXPECT_FALSE(d.loadedFromFile);
    EXPECT_EQ(d.screenWidth, g_ScreenWidth);
}

TEST_F(Options, DisplayModesAndTheDesktop) {
    COptionConfig o(false, false);
    // 800 x 480 and 1024 x 600 are not the classic pairs; other widths take any height.
    std::vector<std::pair<int, int>> sizes;
    for (const auto& m : o.displayModes) sizes.emplace_back(m->width, m->height);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{
                         {800, 600}, {800, 600}, {1024, 768}, {1024, 768}, {1152, 864}, {1152, 864}}));
    EXPECT_EQ(o.desktopWidth, 1152);
    ASSERT_NE(o.currentDisplayMode, nullptr);
    EXPECT_EQ(o.currentDisplayMode->width, 1152);
    EXPECT_EQ(o.FindDisplayMode(800, 480), nullptr);
    EXPECT_EQ(o.GetMaxRefreshRate(1024, 768), 60);
    EXPECT_EQ(o.GetMaxRefreshRate(640, 480), 0);
}

TEST_F(Options, GammaRampFollowsTheSettingsInFullScreenOnly) {
    kit::BugReportRecorder reports;
    COptionConfig o(false, false);
    WindowMode(1.0);
    const int before = plat::MainWindow::HeadlessGammaChanges();
    o.SetGamma(20);
    o.SetBrightness(0);
    EXPECT_EQ(o.gamma, 20);
    EXPECT_EQ(plat::MainWindow::HeadlessGammaChanges(), before);

    WindowMode(0.0);
    o.SetContrast(10);  // c = 1.0, g = 2.0, b = 0
    plat::GammaRampTable ramp;
    ASSERT_TRUE(plat::MainWindow::GetGammaRamp(ramp));
    EXPECT_EQ(ramp[0][0], 0);
    EXPECT_EQ(ramp[1][64], 127 * 256);  // sqrt(0.25) * 255
    EXPECT_EQ(ramp[2][255], 254 * 256);
    o.SetGamma(99);
    EXPECT_EQ(o.gamma, 35);

    // Out-of-range values at apply time are reported and replaced for that ramp.
    o.brightness = 500;
    o.ApplyGamma();
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 353);
    EXPECT_EQ(reports.Reports()[0].body, "bright :500");
    ASSERT_TRUE(plat::MainWindow::GetGammaRamp(ramp));
    EXPECT_EQ(ramp[0][0], 20 * 256);

    // The first ramp comes back when the display is restored.
    o.RestoreDisplay();
    ASSERT_TRUE(plat::MainWindow::GetGammaRamp(ramp));
    EXPECT_EQ(ramp[0][255], 255 * 257);
}

TEST_F(Options, AFileGammaOutsideItsRangeIsHeldToItOnReading) {
    // Contrast 0 as well: a negative gamma made the ramp's first step infinity times 0.
    for (auto [stored, held] : {std::pair{INT32_MIN, 0}, std::pair{-1, 0}, std::pair{31, 30}, std::pair{INT32_MAX, 30}}) {
        std::string file = OptionFile(1.97f, 53);
        kit::LeBytes fields;
        fields.I32(stored);
        file.replace(18 * 4, 4, fields.Str());
        fields = kit::LeBytes();
        fields.I32(0).I32(20).I32(0);
        file.replace(37 * 4, 12, fields.Str());
        COptionConfig o(false, false);
        ASSERT_TRUE(o.Load(root.WriteFile("gamma.cfg", file)));
        EXPECT_EQ(o.gamma, held) << stored;
        WindowMode(0.0);  // the file's window mode was 1
        o.brightness = 40;
        o.ApplyGamma();
        plat::GammaRampTable ramp;
        ASSERT_TRUE(plat::MainWindow::GetGammaRamp(ramp));
        EXPECT_EQ(ramp[0][0], 40 * 256) << stored;
        EXPECT_EQ(ramp[2][255], 40 * 256) << stored;
    }
}

TEST_F(Options, SettersClampAndStore) {
    COptionConfig o(false, false);
    g_MemoryTier = 2;
    o.visibleCharactersAuto = true;
    o.SetVisibleCharacters(80);
    EXPECT_EQ(o.visibleCharacters, 50);
    o.SetVisibleCharactersAuto(false);
    o.SetVisibleCharacters(500);
    EXPECT_EQ(o.visibleCharacters, 100);

    o.SetViewRange(3);
    EXPECT_EQ(o.viewRange, 3);
    o.SetFarObjectRange(1);
    EXPECT_EQ(o.farObjectDistance, 8000.0f);
    o.SetFarObjectRange(7);
    EXPECT_TRUE(o.farObjectsOn);
    EXPECT_EQ(o.farObjectDistance, 8000.0f);
    o.SetFarObjectRange(0);
    EXPECT_FALSE(o.farObjectsOn);

    o.SetBloomLevel(40);
    EXPECT_EQ(o.bloomLevel, 10);
    EXPECT_NEAR(o.bloomSecond, 0.33f, 1e-6);
    o.SetFrameRateLevel(9);
    EXPECT_EQ(o.frameRateLevel, 4);
    EXPECT_EQ(g_TargetFrameRate, 40);
    g_TargetFrameRate = 20;
    o.SetMusicVolume(130);
    EXPECT_EQ(o.musicVolume, 100);

    o.SetLowSpecMode(true);
    EXPECT_FALSE(o.shadows || o.waterReflection || o.postEffects);
    EXPECT_EQ(o.textureLevel, 0);
    EXPECT_EQ(o.viewRange, 0);
    EXPECT_EQ(o.actorDistance, 6000.0f);
    EXPECT_EQ(o.visibleCharacters, 50);
    EXPECT_FALSE(o.visibleCharactersAuto);
    EXPECT_EQ(o.bloomLevel, 0);
    // No device: water reflection cannot take.
    EXPECT_FALSE(o.SetWaterReflection(true));
    EXPECT_FALSE(o.waterReflection);
}

}  // namespace
