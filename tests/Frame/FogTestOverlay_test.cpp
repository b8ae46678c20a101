// The fog test overlay: held keys change the device's fog every displayed frame, the values show in
// the top right corner, and Print Screen writes them in the user's data folder and ends the test.
#include "Frame/FogTestOverlay.h"

#include "Text/FontClass.h"
#include "platform/DirectInput.h"
#include "support/EngineTestKit.h"
#include "support/UiKit.h"
#include "support/WriteFailure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// USB usage ids.
constexpr int kKey1 = 30, kKey0 = 39, kInsert = 73, kPrintScreen = 70;

class FogTestOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Start());
        engine.Device().SetFog(1, 3, 1.0f, 2.0f, 3.0f, 0.5f, 0.9f, 0.1f);
        std::remove(FogTestOutputPath().c_str());
        SetFogTestMode(true);
    }
    void TearDown() override {
        for (int key : {kKey1, kKey0, kInsert, kPrintScreen}) plat::RecordRawKey(key, false, 0);
        SetFogTestMode(false);
        std::remove(FogTestOutputPath().c_str());
    }
    void Fog(float v[6]) { engine.Device().GetFog(v[0], v[1], v[2], v[3], v[4], v[5]); }

    kit::RecordingEngine engine;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
};

TEST_F(FogTestOverlay, HeldKeysStepTheFogEveryFrameAndTheValuesShow) {
    plat::RecordRawKey(kKey1, true, 0);
    plat::RecordRawKey(kKey0, true, 0);
    plat::RecordRawKey(kInsert, true, 0);
    for (int frame = 0; frame < 10; ++frame) DrawFogTestOverlay();
    float v[6];
    Fog(v);
    EXPECT_FLOAT_EQ(v[0], 6.0f);
    EXPECT_FLOAT_EQ(v[1], 2.0f);
    EXPECT_NEAR(v[4], 0.85f, 1e-5);
    EXPECT_NEAR(v[5], 0.2f, 1e-5);
    EXPECT_EQ(engine.Device().GetFogMode(), 3);
    const auto texts = queue.TextsOf(3);
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[texts.size() - 8], "USE Key 0~9, insert, delete, PrtSc");
    EXPECT_EQ(texts[texts.size() - 6], "FogColorR 6.000000");
    EXPECT_TRUE(IsFogTestMode());
}

TEST_F(FogTestOverlay, PrintScreenWritesTheSixValuesAndEndsTheTest) {
    plat::RecordRawKey(kPrintScreen, true, 0);
    DrawFogTestOverlay();
    EXPECT_FALSE(IsFogTestMode());
    std::ifstream in(FogTestOutputPath());
    ASSERT_TRUE(in.good()) << FogTestOutputPath();
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "FogColorR 1.000000\nFogColorG 2.000000\nFogColorB 3.000000\nFogNear 0.500000\nFogFar 0.900000\n"
              "FogDensity 0.100000");
}

// A write that fails (a full disk) keeps the last values whole, and the test stays on to try again.
TEST_F(FogTestOverlay, AFailedWriteKeepsTheLastValuesAndTheTestOn) {
    std::ofstream(FogTestOutputPath()) << "FogColorR 9.000000\n";
    plat::RecordRawKey(kPrintScreen, true, 0);
    {
        kit::FileSizeLimit full(16);
        DrawFogTestOverlay();
    }
    EXPECT_TRUE(IsFogTestMode());
    std::ifstream in(FogTestOutputPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "FogColorR 9.000000\n");
}

// Keys pressed and let go while the overlay was off are not its input: switched on, it neither
// steps the fog for them nor writes the file and ends for an old Print Screen. A key still held
// steps at once.
TEST_F(FogTestOverlay, PressesFromBeforeTheOverlayWasOnAreNotItsInput) {
    SetFogTestMode(false);
    for (int key : {kKey1, kPrintScreen}) {
        plat::RecordRawKey(key, true, 0);
        plat::RecordRawKey(key, false, 0);
    }
    plat::RecordRawKey(kInsert, true, 0);
    SetFogTestMode(true);
    DrawFogTestOverlay();
    float v[6];
    Fog(v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_NEAR(v[5], 0.11f, 1e-5);
    EXPECT_TRUE(IsFogTestMode());
    std::ifstream in(FogTestOutputPath());
    EXPECT_FALSE(in.good());
}

}  // namespace
