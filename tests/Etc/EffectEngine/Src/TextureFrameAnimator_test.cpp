/*
 * Checks how a frame animator turns a sheet of columns and rows, a frame time and a frame range
 * into a current frame and the texture corners of its cell. Setup fixes the grid and starts at the
 * first frame, Advance adds time and wraps after the last, and Map and MapFrame carry a
 * whole-texture coordinate into a cell.
 */
#include "Etc/EffectEngine/Src/TextureFrameAnimator.h"

#include <gtest/gtest.h>

namespace {

TEST(CTextureFrameAnimator, SetupClampsAndOrdersTheRange) {
    CTextureFrameAnimator a;
    EXPECT_EQ(a.GetColumns(), 1u);
    EXPECT_EQ(a.GetCount(), 1u);
    // Zero rows reduce the grid to 1 by 1, and the reversed range 5..2 is swapped, which gives
    // four frames.
    a.Setup(12, 0, 0.1f, 5, 2);
    EXPECT_EQ(a.GetColumns(), 1u);
    EXPECT_EQ(a.GetRows(), 1u);
    EXPECT_EQ(a.GetFirst(), 2);
    EXPECT_EQ(a.GetLast(), 5);
    EXPECT_EQ(a.GetCount(), 4u);
    EXPECT_EQ(a.GetCurrentFrame(), 2u);
    // A first frame of -1 leaves a range of one frame, drawn from cell 0: its corner is at 1/4 and
    // 1/2.
    a.Setup(4, 2, 0.1f, -1, 7);
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_FLOAT_EQ(a.BottomRight().u, 0.25f);
    EXPECT_FLOAT_EQ(a.BottomRight().v, 0.5f);
}

TEST(CTextureFrameAnimator, StripRunsItsFramesAndWraps) {
    CTextureFrameAnimator a;
    a.Setup(4, 1, 0.1f, 0, 3);
    const float expected[4][2] = {{0.25f, 0.5f}, {0.5f, 0.75f}, {0.75f, 1.0f}, {0.0f, 0.25f}};
    for (int step = 0; step < 4; ++step) {
        a.Advance(0.1f);
        EXPECT_EQ(a.GetCurrentFrame(), unsigned((step + 1) % 4));
        EXPECT_FLOAT_EQ(a.TopLeft().u, expected[step][0]);
        EXPECT_FLOAT_EQ(a.BottomRight().u, expected[step][1]);
    }
    a.Setup(2, 1, 0.0f, 0, 1);
    a.Advance(0.0f);
    EXPECT_EQ(a.GetCurrentFrame(), 1u);  // frame time 0: a frame every call
    a.Advance(0.0f);
    EXPECT_EQ(a.GetCurrentFrame(), 0u);
}

TEST(CTextureFrameAnimator, GridRowsFollowTheColumns) {
    // 4 columns x 2 rows, row-major: frame 5 is column 1 of row 1.
    CTextureFrameAnimator a;
    a.Setup(4, 2, 0.1f, 4, 7);
    a.Advance(0.1f);
    EXPECT_EQ(a.GetCurrentFrame(), 5u);
    EXPECT_FLOAT_EQ(a.TopLeft().u, 0.25f);
    EXPECT_FLOAT_EQ(a.TopLeft().v, 0.5f);
    EXPECT_FLOAT_EQ(a.BottomRight().v, 1.0f);
    float u = 1.0f, v = 1.0f;
    a.Map(u, v);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    u = 0.0f;
    v = 0.0f;
    a.MapFrame(6, u, v);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

}  // namespace
