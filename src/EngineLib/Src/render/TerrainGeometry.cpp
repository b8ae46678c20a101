#include "EngineLib/Src/render/TerrainGeometry.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"

#include <cstring>

namespace terraingeometry {

std::vector<uint16_t> LeafStripList(int32_t n) {
    std::vector<std::vector<uint16_t>> strips;
    if (n < 2 || n % 2 != 0) return {};
    const int32_t s = n + 1;
    // Even quad rows first: each pair of vertex rows is already a strip in the paired order.
    for (int32_t k = 0; k < n / 2; ++k) {
        std::vector<uint16_t> strip;
        for (int32_t i = 0; i < 2 * s; ++i) strip.push_back(uint16_t(2 * s * k + i));
        strips.push_back(std::move(strip));
    }
    // Odd quad rows: the upper row of one pair against the lower row of the next.
    for (int32_t t = 0; t + 2 <= n / 2; ++t) {
        std::vector<uint16_t> strip;
        for (int32_t c = 0; c <= n; ++c) {
            strip.push_back(uint16_t(2 * s * t + 2 * c + 1));
            strip.push_back(uint16_t(2 * s * (t + 1) + 2 * c));
        }
        strips.push_back(std::move(strip));
    }
    // The last quad row reaches the lone last vertex row.
    std::vector<uint16_t> last;
    for (int32_t c = 0; c <= n; ++c) {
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
            for (int32_t i : {q, q + kTerrainSide, q + 1, q + 1, q + kTerrainSide, q + kTerrainSide + 1})
                list.push_back(uint16_t(i));
        }
    }
    return list;
}

std::vector<uint16_t> Replicate(const std::vector<uint16_t>& list, int32_t copies, int32_t vertexStride) {
    std::vector<uint16_t> out;
    out.reserve(list.size() * size_t(copies > 0 ? copies : 0));
    for (int32_t k = 0; k < copies; ++k)
        for (uint16_t index : list) out.push_back(uint16_t(index + k * vertexStride));
    return out;
}

}  // namespace terraingeometry

void TerrainSharedList::Build(gfx::RenderDevice* device, const std::vector<uint16_t>& copies, int32_t keptCount) {
    Release();
    buffer = new NuvorStaticIndexBuffer(device, int32_t(copies.size()));
    if (uint16_t* data = buffer->Lock(int32_t(copies.size()), start)) {
        std::memcpy(data, copies.data(), copies.size() * 2);
        buffer->Unlock();
    }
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

NuvorTerrainVertexBufferPool::~NuvorTerrainVertexBufferPool() {
    std::lock_guard<std::mutex> lock(m_lock);
    // The static buffer's own destructor unlocks and takes its bytes back from the total.
    for (PooledVertexBuffer* pooled : m_free) {
        delete pooled->buffer;
        delete pooled;
    }
    m_free.clear();
}

PooledVertexBuffer* NuvorTerrainVertexBufferPool::Make() {
    auto* pooled = new PooledVertexBuffer;
    pooled->buffer = new NuvorStaticBuffer(m_device, m_form, m_verticesPerBuffer);
    ++m_made;
    return pooled;
}

PooledVertexBuffer* NuvorTerrainVertexBufferPool::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_free.empty()) {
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
