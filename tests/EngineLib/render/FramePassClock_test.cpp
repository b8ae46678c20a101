// The pass clock tells the engine's device which pass a recorded frame's draws belong to, with the
// clock itself off (a benchmark records the frame it measures apart from the clock's own reads).
#include "EngineLib/Src/render/FramePassClock.h"
#include "platform/gfx/DrawRecord.h"
#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePassClock, ARecordedFramesDrawsCarryTheirPassWithTheClockOff) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    ASSERT_FALSE(FramePassClock::IsOn());
    gfx::RenderDevice& device = *engine.Device().GetD3DDevice();
    struct Corner {
        float x, y, z;
        uint32_t colour;
    };
    const Corner triangle[3] = {{0, 0, 0.5f, ~0u}, {1, 0, 0.5f, ~0u}, {0, 1, 0.5f, ~0u}};
    device.SetFVF(gfx::fvf::XYZ | gfx::fvf::Diffuse);

    // No record set: the device's pass is left as it was.
    FramePassClock::Switch(FramePassClock::kSky);
    EXPECT_EQ(device.DrawPass(), 0u);

    gfx::FrameDrawRecord record;
    device.SetDrawRecord(&record);
    for (FramePassClock::Pass pass : {FramePassClock::kEntities, FramePassClock::kShadows, FramePassClock::kInterface}) {
        FramePassClock::Switch(pass);
        ASSERT_EQ(device.DrawPrimitiveUP(gfx::prim::TriangleList, 1, triangle, sizeof(Corner)), gfx::result::Ok);
    }
    FramePassClock::Switch(FramePassClock::kPasses);  // not a pass: the last one stays
    ASSERT_EQ(device.DrawPrimitiveUP(gfx::prim::TriangleList, 1, triangle, sizeof(Corner)), gfx::result::Ok);
    device.SetDrawRecord(nullptr);

    ASSERT_EQ(record.draws.size(), 4u);
    EXPECT_EQ(record.draws[0].pass, uint32_t(FramePassClock::kEntities));
    EXPECT_EQ(record.draws[1].pass, uint32_t(FramePassClock::kShadows));
    EXPECT_EQ(record.draws[2].pass, uint32_t(FramePassClock::kInterface));
    EXPECT_EQ(record.draws[3].pass, uint32_t(FramePassClock::kInterface));
}

}  // namespace
