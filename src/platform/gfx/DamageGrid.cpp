/*
 * Keeps one byte per tile for damage and turns the marked tiles into copy rectangles. Reset must
 * size the grid before Mark can have an effect, because Mark clips boxes to that size. Bands then
 * reads the tiles row by row without clearing them, so marks stay until the next Reset.
 */
#include "platform/gfx/DamageGrid.h"

#include <algorithm>

namespace gfx {

void DamageGrid::Reset(int32_t width, int32_t height) {
    m_width = std::max(0, width), m_height = std::max(0, height);
    // Rounds up so that a partial tile at the edge counts: a width of 100 gives (100 + 31) / 32 =
    // 4 columns.
    m_columns = (m_width + kTile - 1) / kTile, m_rows = (m_height + kTile - 1) / kTile;
    m_tiles.assign(size_t(m_columns) * size_t(m_rows), 0);
    m_marked = 0;
}

void DamageGrid::Mark(const Rect& box) {
    const int32_t left = std::max(0, box.left), top = std::max(0, box.top);
    const int32_t right = std::min(m_width, box.right), bottom = std::min(m_height, box.bottom);
    if (right <= left || bottom <= top) return;
    // The right and bottom edges are exclusive, hence the - 1: a box ending at 64 touches column 1
    // but not column 2.
    for (int32_t row = top / kTile; row <= (bottom - 1) / kTile; ++row)
        for (int32_t column = left / kTile; column <= (right - 1) / kTile; ++column) {
            uint8_t& tile = m_tiles[size_t(row) * size_t(m_columns) + size_t(column)];
            // Counts a tile the first time it is set, so overlapping boxes do not inflate
            // m_marked.
            m_marked += tile == 0;
            tile = 1;
        }
}

namespace {
int64_t Area(const Rect& r) { return int64_t(r.right - r.left) * int64_t(r.bottom - r.top); }
Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
}  // namespace

std::vector<Rect> DamageGrid::Bands() const {
    std::vector<Rect> bands;
    // Bands still open at the row above, each to be taken down over at most one run of this row.
    std::vector<size_t> open, next;
    std::vector<Rect> runs;
    for (int32_t row = 0; row < m_rows; ++row) {
        const uint8_t* tiles = &m_tiles[size_t(row) * size_t(m_columns)];
        const int32_t top = row * kTile, bottom = std::min(m_height, top + kTile);
        runs.clear();
        for (int32_t column = 0; column < m_columns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int32_t first = column;
            while (column < m_columns && tiles[column]) ++column;
            const Rect run{first * kTile, top, std::min(m_width, column * kTile), bottom};
            // A gap worth less than a copy of its own is copied with its neighbours.
            if (!runs.empty() && Area(Rect{runs.back().right, top, run.left, bottom}) <= kCopyWorth)
                runs.back().right = run.right;
            else
                runs.push_back(run);
        }
        next.clear();
        for (const Rect& run : runs) {
            size_t best = bands.size();
            int64_t bestExtra = kCopyWorth + 1;
            for (size_t b : open) {
                if (std::find(next.begin(), next.end(), b) != next.end()) continue;
                // Pixels the joined box adds beyond both parts: a 64 x 32 band over a 96 x 32 run
                // with the same left edge gives 6144 - 2048 - 3072 = 1024.
                const int64_t extra = Area(Union(bands[b], run)) - Area(bands[b]) - Area(run);
                if (extra < bestExtra) best = b, bestExtra = extra;
            }
            if (best < bands.size()) {
                bands[best] = Union(bands[best], run);
            } else {
                best = bands.size();
                bands.push_back(run);
            }
            next.push_back(best);
        }
        // Bands that took no run here drop out of open and are final, so a later row cannot
        // stretch them across the gap.
        open.swap(next);
    }
    return bands;
}

}  // namespace gfx
