#include "Interface3/MainInterface/UICoolingTimeImage.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "platform/gfx/RenderDevice.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "utility/ImageRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

kit::UiControlRecord ImageRecord(int width, int height, int imageId) {
    kit::UiControlRecord r;
    r.type = 1;
    r.width = width;
    r.height = height;
    r.imageId = imageId;
    return r;
}

struct Overlays : ::testing::Test {
    kit::ScriptedClock clock;
    kit::TextQueue queue;
    kit::UiImages images;
    void SetUp() override {
        ASSERT_TRUE(images.Add(5, 32, 32));
        ASSERT_TRUE(images.Add(6, 30, 10));
        kit::UiLayoutFile time;
        for (int i = 0; i < 52; ++i) time.controls.push_back(ImageRecord(32, 32, 5));
        images.root.WriteFile("bitmaps/interface4/ui/time.ui", time.Bytes());
        kit::UiLayoutFile bar;
        bar.controls = {ImageRecord(200, 10, 6), ImageRecord(200, 10, 6), kit::UiControlRecord()};
        bar.controls[2].type = 10;
        images.root.WriteFile("bitmaps/interface4/ui/center_bar_collate.ui", bar.Bytes());
    }
};

TEST_F(Overlays, CooldownFramesSweepThenRunTheLastPhaseWithOneSound) {
    CUICoolingTimeImage overlay(nullptr);
    EXPECT_TRUE(overlay.IsOpenable());
    bool armed = false, play = false;
    struct Case {
        float total, elapsed;
        int frame;
        bool sound;
    };
    for (const Case& c : {Case{3000, 0, 0, false}, Case{3000, 1250, 18, false}, Case{3000, 2499, 35, false},
                          Case{3000, 2500, 35, false}, Case{3000, 2600, 48, true}, Case{3000, 2700, 45, false},
                          Case{3000, 3000, -1, false}}) {
        EXPECT_EQ(overlay.FrameOf(c.total, c.elapsed, armed, play), c.frame) << c.elapsed;
        EXPECT_EQ(play, c.sound) << c.elapsed;
    }
    // Shorter than the last phase: frame 48 at once and no sound without a cooling frame first.
    armed = false;
    EXPECT_EQ(overlay.FrameOf(400, 0, armed, play), 48);
    EXPECT_FALSE(play);
    // Exactly the last phase: no cooling span, nothing drawn.
    EXPECT_EQ(overlay.FrameOf(500, 0, armed, play), -1);
    // No cooldown at all (a full reduction) started a moment after the clock's now (the slot's float
    // time rounded up): nothing drawn, no sound.
    ASSERT_TRUE(armed);
    EXPECT_EQ(overlay.FrameOf(0, -0.01f, armed, play), -1);
    EXPECT_FALSE(play);

    overlay.DrawItemCooldown(3000, 1250, 40, 50);
    ASSERT_EQ(queue.Sprites().Queued(2).size(), 1u);
    EXPECT_EQ(queue.Sprites().Queued(2)[0].x, 40.0f);
    overlay.DrawSkillCooldown(3000, 3000, 40, 50);
    EXPECT_EQ(queue.Sprites().Queued(2).size(), 1u);
}

TEST_F(Overlays, GaugeBarGrowsWithTheElapsedTime) {
    CUIGauge gauge(nullptr);
    EXPECT_TRUE(gauge.IsOpenable());
    gauge.total = 2.0f;
    gauge.Activate();
    clock.AdvanceSeconds(0.5);
    gauge.Update(0.5f);
    EXPECT_EQ(gauge.BarWidth(200), 50);
    gauge.Show();
    // 50 pixels of a 30-wide picture: one whole copy and 20 pixels.
    const auto& sprites = queue.Sprites().Queued(2);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[1].source.right, 20);
    clock.AdvanceSeconds(2.0);
    gauge.Update(2.0f);
    EXPECT_EQ(gauge.BarWidth(200), 200);
    gauge.total = 0.0f;
    EXPECT_EQ(gauge.BarWidth(200), 0);
    int owner = 0;
    gauge.SetOwnerData(&owner);
    gauge.Deactivate();
    EXPECT_EQ(gauge.GetOwnerData(), nullptr);
    EXPECT_FALSE(gauge.OnLButtonDown());
}

// The bar follows the clock, whatever steps the frames hand in: a smoothed step after slow frames
// is shorter than the time that passed, one after fast frames longer.
TEST_F(Overlays, GaugeCountsTheClocksSecondsNotTheFramesSteps) {
    struct Case {
        const char* what;
        float step;      // each frame's step as handed in
        double passed;   // seconds that really pass a frame
        int frames;
        float elapsed;   // what the bar then counts
    };
    const Case cases[] = {
        {"slow frames, short steps", 0.05f, 0.5, 3, 1.5f},
        {"fast frames, long steps", 0.5f, 0.05, 10, 0.5f},
        {"steps as the clock", 0.1f, 0.1, 5, 0.5f},
    };
    for (const Case& c : cases) {
        CUIGauge gauge(nullptr);
        gauge.total = 2.0f;
        gauge.Activate();
        for (int i = 0; i < c.frames; ++i) {
            clock.AdvanceSeconds(c.passed);
            gauge.Update(c.step);
        }
        EXPECT_NEAR(gauge.elapsed, c.elapsed, 1e-3f) << c.what;
        EXPECT_EQ(gauge.BarWidth(200), int(c.elapsed / 2.0f * 200.0f + 1e-3f)) << c.what;
        // Activated again, it starts from nothing.
        gauge.Activate();
        gauge.Update(c.step);
        EXPECT_EQ(gauge.elapsed, 0.0f) << c.what;
    }
}

// The darkened pixels (black, at least half opaque; not the bronze ring) of a picture's top level; -1
// when it cannot be read.
int DarkPixels(const gfx::Texture* texture) {
    if (!texture || texture->Format() != gfx::fmt::A8R8G8B8) return -1;
    const std::vector<uint8_t>& bytes = texture->LevelData(0);
    int dark = 0;
    for (uint32_t y = 0; y < texture->Height(); ++y)
        for (uint32_t x = 0; x < texture->Width(); ++x) {
            const size_t at = size_t(y) * texture->LevelPitch(0) + size_t(x) * 4;
            if (at + 3 < bytes.size() && bytes[at + 3] >= 0x80 && bytes[at] < 0x20 && bytes[at + 1] < 0x20 &&
                bytes[at + 2] < 0x20)
                ++dark;
        }
    return dark;
}

// The overlay as the game folder has it, its layout over the sweep pictures the skin's tool draws: as
// a cooldown runs out, the darkened part of the frame drawn never grows back, and the frame before
// nothing is drawn is a sliver.
TEST(CooldownSweepPictures, TheDarkPartRunsDownToNothing) {
    kit::UiImages images;
    kit::TextQueue queue;
    // The skin's sweep lines alone, drawn by kavel-maketex into the folder.
    std::ifstream faces(std::string(KAVEL_SOURCE_DIR) + "/data/textures/bitmaps/interface4/skin/faces.skin");
    std::string line, sweep;
    while (std::getline(faces, line))
        if (line.rfind("sweep_", 0) == 0) sweep += line + "\n";
    ASSERT_FALSE(sweep.empty());
    images.root.WriteFile("source/textures/bitmaps/interface4/skin/sweep.skin", sweep);
    const std::string make = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-maketex '" + images.root.Path() +
                             "/source' '" + images.root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
    ASSERT_GE(images.Registry().LoadRegistry(std::string(images.engine.root->GetRootPath()) + "\\" +
                                             CUITextureMgr::kRegistryFile), 52);
    CUICoolingTimeImage overlay(nullptr);
    ASSERT_TRUE(overlay.IsOpenable());

    constexpr float kTotal = 3000.0f;
    int before = 32 * 32;
    std::ostringstream seen;
    for (float elapsed = 0.0f; elapsed < kTotal; elapsed += 10.0f) {
        queue.Sprites().Clear();
        overlay.DrawSkillCooldown(kTotal, elapsed, 0, 0);
        const auto& drawn = queue.Sprites().Queued(2);
        ASSERT_EQ(drawn.size(), 1u) << elapsed;
        const int dark = DarkPixels(drawn[0].texture);
        ASSERT_GE(dark, 0) << elapsed;
        if (dark != before) seen << " " << elapsed << ":" << dark;
        EXPECT_LE(dark, before) << "at " << elapsed << " ms of " << kTotal << ";" << seen.str();
        before = dark;
    }
    EXPECT_GT(before, 0);
    EXPECT_LT(before, 32 * 32 / 20) << seen.str();
    queue.Sprites().Clear();
    overlay.DrawSkillCooldown(kTotal, kTotal, 0, 0);
    EXPECT_TRUE(queue.Sprites().Queued(2).empty());
}

}  // namespace
