#pragma once
// The part of a target written since it last matched a kept picture, in square tiles, and the few
// rectangles that cover it: bringing the picture back then copies those instead of the whole target.
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace gfx {

class DamageGrid {
public:
    static constexpr int32_t kTile = 32;
    // What one more copy costs in pixels copied (the software rasteriser: some 20 us a copy of colour,
    // depth and stencil, 1.5 ns a pixel): a gap or corner smaller than this is copied along.
    static constexpr int64_t kCopyWorth = 12 * kTile * kTile;

    // An empty grid over a target of the size.
    void Reset(int32_t width, int32_t height);
    // Marks the tiles a box of pixels (top row first, right and bottom exclusive) touches; clipped.
    void Mark(const Rect& box);
    void MarkAll() { Mark(Rect{0, 0, m_width, m_height}); }
    bool Empty() const { return m_marked == 0; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // Rectangles covering every marked tile, clipped to the target: each tile row's runs of marked tiles,
    // a run taken down over the row below when the corners that adds cost less than another copy. They
    // may overlap.
    std::vector<Rect> Bands() const;

private:
    int32_t m_width = 0, m_height = 0, m_columns = 0, m_rows = 0;
    uint32_t m_marked = 0;
    std::vector<uint8_t> m_tiles;
};

}  // namespace gfx
