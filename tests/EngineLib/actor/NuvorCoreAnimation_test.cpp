#include "EngineLib/Src/actor/NuvorCoreAnimation.h"

#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreTrack.h"

#include <gtest/gtest.h>


namespace {

NuvorCoreTrack* Track(int32_t keyframes) {
    auto* track = new NuvorCoreTrack();
    track->SetKeyframeCount(keyframes);
    return track;
}

TEST(CoreAnimation, KeyframesAreSpreadEvenlyOverTheDuration) {
    NuvorCoreAnimation animation;
    animation.SetDuration(2.0f);
    animation.AddTrack("Bip01", Track(3));
    animation.AddTrack("Bip01 Head", Track(5));
    EXPECT_EQ(animation.GetLargestKeyframeCount(), 5);
    EXPECT_FLOAT_EQ(animation.GetKeyframeTime(0), 0.0f);
    EXPECT_FLOAT_EQ(animation.GetKeyframeTime(2), 1.0f);
    EXPECT_FLOAT_EQ(animation.GetKeyframeTime(4), 2.0f);

    NuvorCoreAnimation still;
    still.SetDuration(3.0f);
    still.AddTrack("Bip01", Track(1));
    EXPECT_FLOAT_EQ(still.GetKeyframeTime(0), 0.0f);
    EXPECT_FLOAT_EQ(still.GetKeyframeTime(7), 0.0f);
}

TEST(CoreAnimation, EmptyUntilATrackIsAddedAndAgainAfterDestroy) {
    NuvorCoreAnimation animation;
    EXPECT_TRUE(animation.IsEmpty());
    animation.Destroy();  // never loaded: nothing to do
    EXPECT_TRUE(animation.IsEmpty());
    animation.SetDuration(1.5f);
    animation.AddTrack("Bip01", Track(4));
    EXPECT_FALSE(animation.IsEmpty());
    animation.Destroy();
    EXPECT_TRUE(animation.IsEmpty());
    EXPECT_EQ(animation.GetLargestKeyframeCount(), 0);
    EXPECT_EQ(animation.GetName(), "");
    EXPECT_FLOAT_EQ(animation.GetDuration(), 1.5f);
}

TEST(CoreSkeleton, RootBonesAndStandardIndices) {
    NuvorCoreSkeleton skeleton;
    EXPECT_TRUE(skeleton.IsEmpty());
    skeleton.SetRootBoneCount(2);
    EXPECT_TRUE(skeleton.SetRootBone(0, "Bip01", 0));
    EXPECT_TRUE(skeleton.SetRootBone(1, "Dummy01", 41));
    EXPECT_FALSE(skeleton.SetRootBone(2, "Past", 1));
    EXPECT_EQ(skeleton.GetRootBoneCount(), 2);
    EXPECT_EQ(skeleton.GetRootBoneName(1), "Dummy01");
    EXPECT_EQ(skeleton.GetRootBoneId(1), 41);

    skeleton.StandardIndices()["Bip01 Head"] = 7;
    NuvorCoreBone head, tail;
    head.name = "Bip01 Head";
    tail.name = "Tail";
    tail.standardIndex = 3;
    skeleton.ResolveStandardIndex(&head);
    skeleton.ResolveStandardIndex(&tail);
    skeleton.ResolveStandardIndex(nullptr);
    EXPECT_EQ(head.standardIndex, 7);
    EXPECT_EQ(tail.standardIndex, 3);
}

}  // namespace
