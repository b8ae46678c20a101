#pragma once
// The engine's particle batch: effect code queues one quad record per particle during the effect
// pass; the renderer copies each record, so callers may reuse theirs. The queue is handed to the
// frame's particle drawing and emptied after it.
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
    enum Kind { kBillboard = 1, kFree = 3, kTriangle = 4 };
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

class NuvorParticleRender {
public:
    // A batch holds at most this many indices before the next record opens another (333 quads).
    static constexpr int kBatchIndices = 1994, kStagingVertices = 2000;

    static NuvorParticleRender& Shared();
    void QueueQuad(const NuvorParticleQuad& quad) { m_queued.push_back(quad); }
    const std::vector<NuvorParticleQuad>& GetQueued() const { return m_queued; }
    void Clear() { m_queued.clear(); }
    // The technique text of a particle kind ("Billboard", "YFixed", "Free", "Triangle", else "").
    static std::string GetKindName(int kind);
    // Draws the queue back to front through the particle effect, one indexed draw per run of the
    // same blend mode, kind and texture (split when the staging arrays fill), then empties it. A
    // lost device draws nothing and still empties the queue. Returns the number of draws.
    int Render();

private:
    std::vector<NuvorParticleQuad> m_queued;
};
