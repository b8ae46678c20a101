#pragma once
// The engine's particle batch: effect code queues one quad record per particle during the effect
// pass; the renderer copies each record, so callers may reuse theirs. The queue is handed to the
// frame's particle drawing and emptied after it.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <vector>

struct NuvorParticleCorner {
    gfx::Vector3 position;
    uint32_t colour = 0;  // A << 24 | R << 16 | G << 8 | B
    float u = 0.0f, v = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;  // from the centre, expanded towards the camera
};

struct NuvorParticleQuad {
    // Billboards turn to the camera; upright billboards turn about the world's y axis only.
    enum Kind { kBillboard = 1, kUpright = 2, kFree = 3, kTriangle = 4 };
    gfx::Vector3 centre;
    NuvorParticleCorner corners[4];  // top-left, top-right, bottom-right, bottom-left
    int textureHandle[2] = {-1, -1};
    int drawMode = 0;
    int kind = kBillboard;
    int quadCount = 1;
    float halfExtentX = 0.0f, halfExtentY = 0.0f;  // free quads: half their two side lengths
};

// The batch draw mode of an effect blend kind: 0 additive (10), 2 one-one (42), 3 modulate (43),
// any other alpha blending (1).
inline int BlendCodeToDrawMode(int blendKind) {
    return blendKind == 0 ? 10 : blendKind == 2 ? 42 : blendKind == 3 ? 43 : 1;
}

// One particle as the renderer draws it (168 bytes): its view-space and world positions, four
// ready 32-byte vertices (position, colour, two coordinate pairs; a triangle uses three), its
// texture, blend mode and kind.
struct ParticleRecord {
    float viewPosition[3] = {0.0f, 0.0f, 0.0f};
    float worldPosition[3] = {0.0f, 0.0f, 0.0f};
    uint8_t vertices[128] = {};
    uint32_t texture[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    int32_t mode = 0;
    int32_t kind = 0;
};
static_assert(sizeof(ParticleRecord) == 168, "the particle record's layout");

// The process-wide record pool: 200 records at start, grown 200 at a time, never shrunk.
class ParticlePool : public PoolTemplateClass<ParticleRecord> {
public:
    ParticlePool() : PoolTemplateClass<ParticleRecord>(200) {}
    static ParticlePool& Instance();
    ParticleRecord* Take() { return Alloc(); }
};

class NuvorParticleRender {
public:
    // A batch holds at most this many indices before the next record opens another (333 quads).
    static constexpr int kBatchIndices = 1994, kStagingVertices = 2000;

    static NuvorParticleRender& Shared();
    void QueueQuad(const NuvorParticleQuad& quad) { m_queued.push_back(quad); }
    const std::vector<NuvorParticleQuad>& GetQueued() const { return m_queued; }
    void Clear() {
        m_queued.clear();
        ReturnRecords();
    }
    // The technique text of a particle kind ("Billboard", "YFixed", "Free", "Triangle", else "").
    static std::string GetKindName(int kind);
    // Queues a copy of a filled record in a pool record, with its view-space position.
    void AddParticle(const ParticleRecord& record);
    size_t GetRecordCount() const { return m_records.size(); }
    // Draws the queue back to front through the particle effect, one indexed draw per run of the
    // same blend mode, kind and texture (split when the staging arrays fill), then empties it. A
    // lost device draws nothing and still empties the queue. Returns the number of draws.
    int Render();

private:
    // The effect side's quad as a record: billboard corners opened along the view's axes.
    void AddQuad(const NuvorParticleQuad& quad, const gfx::Vector3& right, const gfx::Vector3& up);
    void ReturnRecords();

    std::vector<NuvorParticleQuad> m_queued;
    std::vector<ParticleRecord*> m_records;
};
