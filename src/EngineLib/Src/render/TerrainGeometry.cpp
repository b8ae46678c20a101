/*
 * Builds the index lists, vertex buffer pools and blend ramps that terrain and water leaves are
 * drawn with. The list functions work on plain vectors and share one vertex numbering, the
 * paired-row order of PairedVertex, except FullLeafTriangleList, which numbers row by row.
 * TerrainLodLists and TerrainSharedList upload such lists into index buffers they own until
 * Release. The pool hands out vertex buffers under a mutex and takes them back for reuse.
 */
#include "EngineLib/Src/render/TerrainGeometry.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace terraingeometry {

// Makes n strips of 2(n + 1) indices, one per quad row, and joins them into one. An odd n is
// refused because the rows are paired and one row must be left over at the end.
std::vector<uint16_t> LeafStripList(int32_t n) {
    std::vector<std::vector<uint16_t>> strips;
    if (n < 2 || n % 2 != 0) return {};
    const int32_t s = n + 1;
    // Even quad rows first: each pair of vertex rows is already a strip in the paired order.
    for (int32_t k = 0; k < n / 2; ++k) {
        std::vector<uint16_t> strip;
        // Rows 2k and 2k + 1 are interleaved in memory, so counting upward zigzags between them:
        // 0, 1, 2, 3 for n = 16 are (0,0), (1,0), (0,1), (1,1).
        for (int32_t i = 0; i < 2 * s; ++i) strip.push_back(uint16_t(2 * s * k + i));
        strips.push_back(std::move(strip));
    }
    // Odd quad rows: the upper row of one pair against the lower row of the next.
    for (int32_t t = 0; t + 2 <= n / 2; ++t) {
        std::vector<uint16_t> strip;
        for (int32_t c = 0; c <= n; ++c) {
            // For n = 16 and t = 0 this gives 1, 34, 3, 36: row 1 against row 2, which starts the
            // next pair at 2 x 17.
            strip.push_back(uint16_t(2 * s * t + 2 * c + 1));
            strip.push_back(uint16_t(2 * s * (t + 1) + 2 * c));
        }
        strips.push_back(std::move(strip));
    }
    // The last quad row reaches the lone last vertex row.
    std::vector<uint16_t> last;
    for (int32_t c = 0; c <= n; ++c) {
        // The last row has no partner and is stored consecutively, so its index steps by 1 while
        // the row above steps by 2.
        last.push_back(uint16_t(2 * s * (n / 2 - 1) + 2 * c + 1));
        last.push_back(uint16_t(s * n + c));
    }
    strips.push_back(std::move(last));

    std::vector<uint16_t> list;
    list.reserve(size_t(2 * s * n + 4 * (n - 1)));
    for (size_t k = 0; k < strips.size(); ++k) {
        if (k > 0) {
            // Degenerate join: repeat the previous end and the next start, keeping the winding.
            list.push_back(strips[k - 1].back());
            // Strips have an even length and a join adds four indices, so each strip starts at an
            // even position and its triangles keep their facing. The triangles across the join
            // repeat a vertex and cover no area.
            list.push_back(strips[k][0]);
            list.push_back(strips[k][0]);
            list.push_back(strips[k][1]);
        }
        list.insert(list.end(), strips[k].begin(), strips[k].end());
    }
    return list;
}

std::vector<uint16_t> FullLeafTriangleList() {
    std::vector<uint16_t> list;
    list.reserve(kFullLeafIndices);
    for (int32_t r = 0; r < kTerrainCells; ++r) {
        for (int32_t c = 0; c < kTerrainCells; ++c) {
            const int32_t q = kTerrainSide * r + c;
            // The first cell gives 0, 17, 1 and 1, 17, 18, split along the same diagonal as the
            // strip.
            for (int32_t i : {q, q + kTerrainSide, q + 1, q + 1, q + kTerrainSide, q + kTerrainSide + 1})
                list.push_back(uint16_t(i));
        }
    }
    return list;
}

std::vector<uint16_t> Replicate(const std::vector<uint16_t>& list, int32_t copies, int32_t vertexStride) {
    std::vector<uint16_t> out;
    out.reserve(list.size() * size_t(copies > 0 ? copies : 0));
    // Sixteen copies of a terrain leaf with stride 289 reach index 15 x 289 + 288 = 4623, well
    // inside 16 bits. Zero or negative copies give an empty list.
    for (int32_t k = 0; k < copies; ++k)
        for (uint16_t index : list) out.push_back(uint16_t(index + k * vertexStride));
    return out;
}

int32_t PairedVertex(int32_t r, int32_t c) {
    // Row 16 is the unpaired one: its columns lie side by side from 272 on. Elsewhere (3, 5) gives
    // 34 + 10 + 1 = 45.
    if (r >= kTerrainCells) return kTerrainSide * kTerrainCells + c;
    return 2 * kTerrainSide * (r / 2) + 2 * c + (r % 2);
}

namespace {

struct GridPoint {
    int32_t r, c;
};

// Emits the triangle, first halving each of its edges along a leaf edge longer than that edge's step
// (the halves keep the triangle's winding).
void EmitStitched(GridPoint a, GridPoint b, GridPoint c, const int32_t (&edgeStep)[4], std::vector<uint16_t>& out) {
    const GridPoint corners[3] = {a, b, c};
    for (int32_t i = 0; i < 3; ++i) {
        // p, q, o is a rotation of the corners, so splitting p-q at its middle gives p, m, o and
        // m, q, o with the same winding.
        const GridPoint p = corners[i], q = corners[(i + 1) % 3], o = corners[(i + 2) % 3];
        int32_t edge = -1;
        if (p.r == q.r && p.r == 0) edge = 0;
        else if (p.r == q.r && p.r == kTerrainCells) edge = 1;
        else if (p.c == q.c && p.c == 0) edge = 2;
        else if (p.c == q.c && p.c == kTerrainCells) edge = 3;
        // Edges inside the leaf are not split, so cells within it still match. On a leaf edge one
        // coordinate is equal, so the sum is the edge's length.
        if (edge < 0 || std::abs(p.r - q.r) + std::abs(p.c - q.c) <= edgeStep[edge]) continue;
        // Lengths are powers of two and a split one is at least 2, so the middle is a whole grid
        // point. At level 1 with a finer row 0, the edge (0,2)-(0,0) is split at (0,1).
        const GridPoint m{(p.r + q.r) / 2, (p.c + q.c) / 2};
        EmitStitched(p, m, o, edgeStep, out);
        EmitStitched(m, q, o, edgeStep, out);
        return;
    }
    for (const GridPoint& g : corners) out.push_back(uint16_t(PairedVertex(g.r, g.c)));
}

}  // namespace

std::vector<uint16_t> LeafLodList(int32_t level, uint32_t finerEdges) {
    if (level < 1 || level > kLodLevels) return {};
    // The entries of edgeStep follow the edge numbers 0 to 3 that EmitStitched assigns. At level 4
    // a leaf is two triangles, or six when all four edges meet finer neighbours.
    const int32_t step = 1 << level, finer = step / 2;
    const int32_t edgeStep[4] = {finerEdges & kEdgeZLow ? finer : step, finerEdges & kEdgeZHigh ? finer : step,
                                 finerEdges & kEdgeXLow ? finer : step, finerEdges & kEdgeXHigh ? finer : step};
    std::vector<uint16_t> list;
    for (int32_t r = 0; r < kTerrainCells; r += step)
        for (int32_t c = 0; c < kTerrainCells; c += step) {
            // As the strip splits a cell: along (r + 1, c) - (r, c + 1).
            EmitStitched({r, c}, {r + step, c}, {r, c + step}, edgeStep, list);
            EmitStitched({r, c + step}, {r + step, c}, {r + step, c + step}, edgeStep, list);
        }
    return list;
}

void LeafLodErrors(const float* heights, float errors[kLodLevels]) {
    const auto h = [heights](int32_t r, int32_t c) { return heights[size_t(r) * kTerrainSide + size_t(c)]; };
    // Carried over from level to level without a reset, which is what keeps a coarser level's
    // error from falling below a finer one's.
    float worst = 0.0f;
    for (int32_t level = 1; level <= kLodLevels; ++level) {
        const int32_t step = 1 << level;
        for (int32_t r = 0; r < kTerrainCells; r += step)
            for (int32_t c = 0; c < kTerrainCells; c += step) {
                // Along the shared diagonal both formulas agree: with step 2, b = 4 and cc = 8 the
                // middle is 6 whatever a and d are.
                const float a = h(r, c), b = h(r + step, c), cc = h(r, c + step), d = h(r + step, c + step);
                for (int32_t dr = 0; dr <= step; ++dr)
                    for (int32_t dc = 0; dc <= step; ++dc) {
                        // The cell's two triangles meet on its (r + step, c) - (r, c + step) diagonal.
                        const float at = dr + dc <= step ? a + (b - a) * float(dr) / float(step) + (cc - a) * float(dc) / float(step)
                                                         : d + (cc - d) * float(step - dr) / float(step) +
                                                               (b - d) * float(step - dc) / float(step);
                        worst = std::max(worst, std::fabs(h(r + dr, c + dc) - at));
                    }
            }
        errors[level - 1] = worst;
    }
}

}  // namespace terraingeometry

void TerrainLodLists::Build(gfx::RenderDevice* device) {
    using namespace terraingeometry;
    Release();
    std::vector<uint16_t> all;
    for (int32_t level = 1; level <= kLodLevels; ++level)
        for (uint32_t mask = 0; mask < uint32_t(kLodEdgeMasks); ++mask) {
            const std::vector<uint16_t> list = LeafLodList(level, mask);
            // Starts are offsets into the joined list for now; the position the lock returns is
            // added once it is known.
            start[level - 1][mask] = int32_t(all.size());
            count[level - 1][mask] = int32_t(list.size());
            all.insert(all.end(), list.begin(), list.end());
        }
    buffer = new NuvorStaticIndexBuffer(device, int32_t(all.size()));
    int32_t first = 0;
    if (uint16_t* data = buffer->Lock(int32_t(all.size()), first)) {
        std::memcpy(data, all.data(), all.size() * 2);
        buffer->Unlock();
    }
    for (auto& row : start)
        for (int32_t& s : row) s += first;
}

// There is no destructor to do this, so the owner has to call it. Repeating it does no harm, as
// the pointer is nulled.
void TerrainLodLists::Release() {
    delete buffer;
    buffer = nullptr;
    for (auto& row : start) std::fill(std::begin(row), std::end(row), 0);
    for (auto& row : count) std::fill(std::begin(row), std::end(row), 0);
}

void TerrainSharedList::Build(gfx::RenderDevice* device, const std::vector<uint16_t>& copies, int32_t keptCount) {
    Release();
    buffer = new NuvorStaticIndexBuffer(device, int32_t(copies.size()));
    if (uint16_t* data = buffer->Lock(int32_t(copies.size()), start)) {
        std::memcpy(data, copies.data(), copies.size() * 2);
        buffer->Unlock();
    }
    // The kept count is what one draw uses and may be smaller than the number of indices uploaded.
    count = keptCount;
}

void TerrainSharedList::Release() {
    delete buffer;
    buffer = nullptr;
    start = 0;
    count = 0;
}

// ---- vertex buffer pools ----

NuvorTerrainVertexBufferPool::NuvorTerrainVertexBufferPool(gfx::RenderDevice* device, const NuvorVertexForm& form,
                                                           int32_t count, int32_t verticesPerBuffer)
    : m_form(form), m_verticesPerBuffer(verticesPerBuffer), m_device(device) {
    m_free.reserve(1024);
    for (int32_t i = 0; i < count; ++i) m_free.push_back(Make());
}

// Only buffers on the free stack are deleted, so those handed out should be given back before the
// pool goes.
NuvorTerrainVertexBufferPool::~NuvorTerrainVertexBufferPool() {
    std::lock_guard<std::mutex> lock(m_lock);
    // The static buffer's own destructor unlocks and takes its bytes back from the total.
    for (PooledVertexBuffer* pooled : m_free) {
        delete pooled->buffer;
        delete pooled;
    }
    m_free.clear();
}

// Takes no lock itself: Take calls it with the mutex held, and locking again would deadlock.
PooledVertexBuffer* NuvorTerrainVertexBufferPool::Make() {
    auto* pooled = new PooledVertexBuffer;
    pooled->buffer = new NuvorStaticBuffer(m_device, m_form, m_verticesPerBuffer);
    ++m_made;
    return pooled;
}

PooledVertexBuffer* NuvorTerrainVertexBufferPool::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_free.empty()) {
        // Ten go on the stack and one more straight to the caller, so a pool of 64 that runs empty
        // has made 75. The reference count starts at 0 and is the caller's to raise.
        for (int32_t i = 0; i < kGrowth; ++i) m_free.push_back(Make());
        return Make();
    }
    PooledVertexBuffer* pooled = m_free.back();
    m_free.pop_back();
    pooled->references = 0;
    return pooled;
}

PooledVertexBuffer* NuvorTerrainVertexBufferPool::TakeAndFill(int32_t count, const void* vertices,
                                                              int32_t& baseVertex) {
    // Take has released the mutex by the time the copy runs, so filling does not hold up other
    // threads. If the lock yields no memory the buffer is still returned, unfilled and with
    // baseVertex 0.
    PooledVertexBuffer* pooled = Take();
    baseVertex = 0;
    if (void* data = pooled->buffer->Lock(count, baseVertex)) {
        std::memcpy(data, vertices, size_t(count) * m_form.vertexSize);
        pooled->buffer->Unlock();
    }
    return pooled;
}

void NuvorTerrainVertexBufferPool::GiveBack(PooledVertexBuffer* buffer) {
    if (!buffer) return;
    std::lock_guard<std::mutex> lock(m_lock);
    buffer->references = 0;
    // Nothing checks for a buffer already on the stack: returned twice, it would go out to two
    // users. The last holder gives it back once.
    m_free.push_back(buffer);
}

size_t NuvorTerrainVertexBufferPool::GetFreeCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_free.size();
}

// ---- LOD ramps ----

namespace {
// The ends of a column's ramp: larger spans keep closer to 0 and 1.
void Margins(int32_t column, float& low, float& high) {
    // Columns 0 to 8 stand for spans 1 to 256, so column 5 (span 32) gets 0.04 and 0.96.
    const int32_t span = 1 << column;
    if (span >= 128) {
        low = 0.01f, high = 0.99f;
    } else if (span == 64) {
        low = 0.03f, high = 0.97f;
    } else if (span >= 16) {
        low = 0.04f, high = 0.96f;
    } else {
        low = 0.06f, high = 0.94f;
    }
}
}  // namespace

TerrainLodRampTable::TerrainLodRampTable() {
    for (int32_t i = 0; i < kTables; ++i) {
        const int32_t rows = Rows(i);
        m_ramps[i].resize(size_t(rows) * kColumns);
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t j = 0; j < kColumns; ++j) {
                // Table 2 holds 0, 0.25, 0.5, 0.75, 1 before the ends move; in column 8 they
                // become 0.01 and 0.99. Dividing by a power of two is exact here, so comparing
                // with 0 and 1 hits just the first and last rows.
                float value = float(r) / float(1 << i);
                float low, high;
                Margins(j, low, high);
                if (value == 0.0f) value = low;
                else if (value == 1.0f) value = high;
                m_ramps[i][size_t(r) * kColumns + size_t(j)] = value;
            }
        }
    }
}
