// The weapon swing trail: samples age out after their life, and drawing lays one fading quad between
// each two neighbouring samples.
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "effectengine/ProgrammaticEffect.h"

#include <gtest/gtest.h>

namespace {

TEST(SwingTrail, DrawsOneFadingBandPerPairOfSamples) {
    NuvorParticleRender::Shared().Clear();
    ProgrammaticEffect trail(1.0f);
    trail.Emit(Vector3(0, 0, 0), Vector3(0, 100, 0));  // not emitting yet: dropped
    EXPECT_EQ(trail.Draw(), 0);
    trail.Start();
    trail.Emit(Vector3(0, 0, 0), Vector3(0, 100, 0));
    EXPECT_EQ(trail.Draw(), 0);  // one sample is no band
    trail.Update(0.5f);
    trail.Emit(Vector3(10, 0, 0), Vector3(10, 100, 0));
    trail.Emit(Vector3(20, 0, 0), Vector3(20, 100, 0));
    EXPECT_EQ(trail.Draw(), 2);
    const auto& queued = NuvorParticleRender::Shared().GetQueued();
    ASSERT_EQ(queued.size(), 2u);
    // The older end of the first band is half way through its life.
    EXPECT_EQ(queued[0].corners[0].colour >> 24, 127u);
    EXPECT_EQ(queued[0].corners[2].colour >> 24, 255u);
    EXPECT_FLOAT_EQ(queued[0].corners[0].position.y, 100.0f);  // tip
    EXPECT_FLOAT_EQ(queued[0].corners[1].position.y, 0.0f);    // base
    EXPECT_FLOAT_EQ(queued[1].corners[3].position.x, 20.0f);

    // Aged past its life the first sample goes; detached, the trail draws nothing.
    trail.Update(0.6f);
    NuvorParticleRender::Shared().Clear();
    EXPECT_EQ(trail.Draw(), 1);
    trail.DetachFromDrawList();
    EXPECT_EQ(trail.Draw(), 0);
    NuvorParticleRender::Shared().Clear();
}

}  // namespace
