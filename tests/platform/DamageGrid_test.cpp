/*
 * Checks how a damage grid turns marked boxes into the rectangles to copy. A table test resets a
 * fresh grid to each target size, marks the boxes, then compares the bands' count and summed area
 * and looks up every marked pixel through a helper. A second test covers marking the whole target
 * and clearing it again.
 */
#include "platform/gfx/DamageGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using gfx::DamageGrid;
using gfx::Rect;

// Right and bottom edges are exclusive, so a box with equal left and right covers nothing.
bool Covers(const std::vector<Rect>& bands, int32_t x, int32_t y) {
    for (const Rect& b : bands)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
    return false;
}

// The bands cover every pixel of every marked box and stay inside the target; marks near one another
// share a copy, marks far apart do not (each copy costs as much as some twelve tiles of pixels).
TEST(DamageGrid, BandsCoverWhatWasMarkedInFewCopiesOfLittleMore) {
    struct Case {
        const char* what;
        int32_t width, height;
        std::vector<Rect> marks;
        size_t bands;
        // Area summed over the bands, in whole 32-pixel tiles cut at the target's edge. The box
        // 14..50 by 38..74 touches columns 0..64 and rows 32..96, hence 64 * 64.
        int64_t pixels;
    };
    const Case cases[] = {
        {"nothing", 100, 70, {}, 0, 0},
        {"one pixel: its tile", 100, 70, {{40, 40, 41, 41}}, 1, 32 * 32},
        {"a box over four tiles", 256, 128, {{14, 38, 50, 74}}, 1, 64 * 64},
        {"a column taken down", 256, 128, {{40, 0, 50, 128}}, 1, 32 * 128},
        {"two boxes with a small gap in a row", 256, 128, {{0, 0, 10, 10}, {200, 5, 210, 6}}, 1, 224 * 32},
        {"two boxes far apart in a row", 1024, 128, {{0, 0, 10, 10}, {1000, 5, 1010, 6}}, 2, 2 * 32 * 32},
        {"an L: a run, then a longer one below", 256, 128, {{0, 0, 10, 40}, {0, 40, 100, 50}}, 1, 128 * 64},
        {"opposite corners", 1024, 768, {{0, 0, 1, 1}, {900, 700, 901, 701}}, 2, 2 * 32 * 32},
        {"clipped at the ragged edges", 100, 70, {{-5, -5, 200, 200}}, 1, 100 * 70},
        {"outside altogether", 100, 70, {{100, 0, 120, 10}, {0, 70, 5, 80}, {10, 10, 10, 20}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageGrid grid;
        grid.Reset(c.width, c.height);
        for (const Rect& m : c.marks) grid.Mark(m);
        const std::vector<Rect> bands = grid.Bands();
        EXPECT_EQ(bands.size(), c.bands);
        // Must also hold when marks were made but all fell outside the target or had no width.
        EXPECT_EQ(grid.Empty(), bands.empty());
        int64_t pixels = 0;
        for (const Rect& b : bands) {
            EXPECT_GE(b.left, 0);
            EXPECT_GE(b.top, 0);
            EXPECT_LE(b.right, c.width);
            EXPECT_LE(b.bottom, c.height);
            pixels += int64_t(b.right - b.left) * (b.bottom - b.top);
        }
        EXPECT_EQ(pixels, c.pixels);
        // Marks are clamped to the target first, since bands never reach past it; a mark wholly
        // outside runs no iterations.
        for (const Rect& m : c.marks)
            for (int32_t y = std::max(0, m.top); y < std::min(c.height, m.bottom); ++y)
                for (int32_t x = std::max(0, m.left); x < std::min(c.width, m.right); ++x)
                    ASSERT_TRUE(Covers(bands, x, y)) << x << "," << y;
    }
}

TEST(DamageGrid, ResetEmptiesAndMarkAllCoversTheTarget) {
    DamageGrid grid;
    grid.Reset(70, 40);
    grid.MarkAll();
    ASSERT_EQ(grid.Bands().size(), 1u);
    EXPECT_EQ(grid.Bands()[0].right, 70);
    EXPECT_EQ(grid.Bands()[0].bottom, 40);
    // The size stays the same, so the emptying cannot depend on a change of dimensions.
    grid.Reset(70, 40);
    EXPECT_TRUE(grid.Empty());
    EXPECT_TRUE(grid.Bands().empty());
}

}  // namespace
