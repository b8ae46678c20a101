/*
 * Builds animations in memory from bare tracks and checks how keyframe times follow from the
 * duration and the largest keyframe count, and what Destroy resets.
 */
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"

#include "EngineLib/Src/actor/NuvorCoreTrack.h"

#include <gtest/gtest.h>


namespace {

// The caller gets a raw heap track; the tests pass it straight to addCoreTrack and never delete
// it.
NuvorCoreTrack* AnimationTrack(const std::string& bone, int32_t keyframes) {
    auto* track = new NuvorCoreTrack();
    track->setCoreBoneId(bone);
    track->SetKeyframeCount(keyframes);
    return track;
}

TEST(CoreAnimation, KeyframesAreSpreadEvenlyOverTheDuration) {
    NuvorCoreAnimation animation;
    animation.SetDuration(2.0f);
    animation.addCoreTrack(AnimationTrack("Bip01", 3));
    animation.addCoreTrack(AnimationTrack("Bip01 Head", 5));
    // The longest track sets the spacing: 5 keyframes leave 4 gaps over 2 s, so index 2 falls at 2
    // * 2 / 4 = 1 s.
    EXPECT_EQ(animation.GetLargestKeyframeCount(), 5);
    EXPECT_FLOAT_EQ(animation.GetKeyframeTime(0), 0.0f);
    EXPECT_FLOAT_EQ(animation.GetKeyframeTime(2), 1.0f);
    EXPECT_FLOAT_EQ(animation.GetKeyframeTime(4), 2.0f);

    NuvorCoreAnimation still;
    still.SetDuration(3.0f);
    still.addCoreTrack(AnimationTrack("Bip01", 1));
    // A single keyframe leaves no gap to divide the duration by; the time is 0 even for index 7,
    // past the end.
    EXPECT_FLOAT_EQ(still.GetKeyframeTime(0), 0.0f);
    EXPECT_FLOAT_EQ(still.GetKeyframeTime(7), 0.0f);
}

TEST(CoreAnimation, EmptyUntilATrackIsAddedAndAgainAfterDestroy) {
    NuvorCoreAnimation animation;
    EXPECT_TRUE(animation.IsEmpty());
    animation.Destroy();  // never loaded: nothing to do
    EXPECT_TRUE(animation.IsEmpty());
    animation.SetDuration(1.5f);
    animation.addCoreTrack(AnimationTrack("Bip01", 4));
    EXPECT_FALSE(animation.IsEmpty());
    animation.Destroy();
    EXPECT_TRUE(animation.IsEmpty());
    EXPECT_EQ(animation.GetLargestKeyframeCount(), 0);
    EXPECT_EQ(animation.GetName(), "");
    // Unlike the tracks, the duration outlives Destroy.
    EXPECT_FLOAT_EQ(animation.GetDuration(), 1.5f);
}

}  // namespace
