/*
 * Turns filled quads and triangles into particle records and queues them with the shared particle
 * renderer, which gets copies of the corners, colours and texture coordinates. Setup decides
 * whether a quad plays a texture sequence or keeps a fixed handle, and Draw resolves that choice
 * anew each time through MakeRecord. The two record pools live here as function statics, beside
 * helpers for blend factors and rotations.
 */
#include "Etc/EffectEngine/Src/EffectRenderUnit.h"
#include "Etc/EffectEngine/Src/EffectRenderPool.h"

#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/RenderDevice.h"

#include <cmath>

namespace {
// A player takes precedence over the fixed handle. Its frame follows the effect clock, so the same
// unit may give another texture at the next draw.
std::array<int, 2> TextureOf(TextureSequencePlayer* player, const std::array<int, 2>& handle) {
    if (!player) return handle;
    const ResHandle frame = player->GetFrameAt(EffectTimeNow());
    return {int(frame.word1), int(frame.word2)};
}

// The record of count corners with the blend kind's draw mode; its centre is their mean.
NuvorParticleQuad MakeRecord(int count, const gfx::Vector3* corners, const uint32_t* colours, const EffectUV* uv,
                             TextureSequencePlayer* player, const std::array<int, 2>& handle, int blendKind) {
    NuvorParticleQuad quad;
    const std::array<int, 2> texture = TextureOf(player, handle);
    quad.textureHandle[0] = texture[0];
    quad.textureHandle[1] = texture[1];
    gfx::Vector3 centre;
    for (int i = 0; i < count; ++i) {
        quad.corners[i].position = corners[i];
        quad.corners[i].colour = colours[i];
        quad.corners[i].u = uv[i].u;
        quad.corners[i].v = uv[i].v;
        centre = centre + corners[i];
    }
    // Corners with x of 0, 2, 2 and 0 sum to 4, and a quarter of that puts the centre at 1. count
    // must not be zero; the callers pass 4 or 3.
    quad.centre = centre * (1.0f / float(count));
    quad.drawMode = BlendCodeToDrawMode(blendKind);
    return quad;
}
}  // namespace

void EffectRenderUnit::Setup(Nuvor3D* renderContext, float v1, float v2, const TextureSequence* animated,
                             const std::array<int, 2>& textureHandle) {
    context = renderContext;
    value1 = v1;
    value2 = v2;
    if (animated) {
        // A player already there is reused and only given the new sequence.
        if (!player) player = std::make_unique<TextureSequencePlayer>();
        player->Assign(animated, 8);
    } else {
        // Without this a unit set up again with a still texture would go on showing its old
        // sequence, since TextureOf prefers the player.
        player.reset();
    }
    handle = textureHandle;
}

void EffectRenderUnit::Draw(int blendKind) {
    // The unit's corners are strip-ordered (0 and 1 one edge, 2 and 3 the next); the batch draws a
    // quad's corners going round (0 1 2, 0 2 3), so 2 and 3 trade places: else each unit draws
    // as two thin crossed triangles.
    const gfx::Vector3 round[4] = {corners[0], corners[1], corners[3], corners[2]};
    const uint32_t roundColours[4] = {colours[0], colours[1], colours[3], colours[2]};
    const EffectUV roundUv[4] = {uv[0], uv[1], uv[3], uv[2]};
    NuvorParticleQuad quad = MakeRecord(4, round, roundColours, roundUv, player.get(), handle, blendKind);
    // Measured on the strip order, where 0 to 2 and 0 to 1 are sides; in the reordered array index
    // 2 is the opposite corner and would give the diagonal. Corners (0,0), (0,2) and (6,0) give
    // half extents 3 and 1.
    quad.halfExtentX = (corners[2] - corners[0]).Length() * 0.5f;
    quad.halfExtentY = (corners[1] - corners[0]).Length() * 0.5f;
    quad.kind = NuvorParticleQuad::kFree;
    NuvorParticleRender::Shared().QueueQuad(quad);
}

// Three corners have no strip order to undo, so they go in as stored.
void EffectRenderTriangle::Draw(int blendKind) {
    NuvorParticleQuad quad = MakeRecord(3, corners, colours, uv, player.get(), handle, blendKind);
    quad.kind = NuvorParticleQuad::kTriangle;
    NuvorParticleRender::Shared().QueueQuad(quad);
}

void EffectRenderUnit::CopyGeometry(const EffectRenderUnit& other) {
    for (int i = 0; i < 4; ++i) {
        corners[i] = other.corners[i];
        uv[i] = other.uv[i];
        colours[i] = other.colours[i];
    }
}

void EffectRenderTriangle::CopyGeometry(const EffectRenderTriangle& other) {
    for (int i = 0; i < 3; ++i) {
        corners[i] = other.corners[i];
        uv[i] = other.uv[i];
        colours[i] = other.colours[i];
    }
}

// Built on the first call, so an initialiser that runs before g_poolsMade still gets a complete
// pool.
EffectRenderUnitPool& RenderUnitPool() {
    static EffectRenderUnitPool pool;
    return pool;
}

EffectRenderTrianglePool& RenderTrianglePool() {
    static EffectRenderTrianglePool pool;
    return pool;
}

namespace {
// Both pools exist before any effect loads.
[[maybe_unused]] const bool g_poolsMade = (RenderUnitPool(), RenderTrianglePool(), true);
}  // namespace

void SetEffectBlendStates(gfx::RenderDevice* device, int blendKind) {
    if (!device) return;
    // Starts from plain alpha blending and replaces only what differs, so kind 1 and unknown kinds
    // keep this pair. Only the two factors are set; whether blending is switched on is left as it
    // was.
    uint32_t source = gfx::blend::SrcAlpha, destination = gfx::blend::InvSrcAlpha;
    if (blendKind == 0) destination = gfx::blend::One;
    if (blendKind == 2) source = destination = gfx::blend::One;
    if (blendKind == 3) {
        source = gfx::blend::Zero;
        destination = gfx::blend::SrcColor;
    }
    device->SetRenderState(gfx::rs::SrcBlend, source);
    device->SetRenderState(gfx::rs::DestBlend, destination);
}

gfx::Quaternion QuaternionFromAngles(float x, float y, float z) {
    // Angles are in radians and halved, as a quaternion needs. With x and y zero and z equal to
    // pi, sz is 1 and cz is 0, giving (0, 0, 1, 0).
    const float sx = std::sin(x * 0.5f), cx = std::cos(x * 0.5f);
    const float sy = std::sin(y * 0.5f), cy = std::cos(y * 0.5f);
    const float sz = std::sin(z * 0.5f), cz = std::cos(z * 0.5f);
    return {sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

gfx::Quaternion QuaternionFromAxisAngle(const gfx::Vector3& axis, float angle) {
    gfx::Vector3 a = axis;
    // Works on a copy, and is needed for a unit result: axis (0, 0, 5) with a quarter turn becomes
    // (0, 0, 1) and gives about (0, 0, 0.707, 0.707).
    a.Normalize();
    const float s = std::sin(angle * 0.5f);
    return {a.x * s, a.y * s, a.z * s, std::cos(angle * 0.5f)};
}
