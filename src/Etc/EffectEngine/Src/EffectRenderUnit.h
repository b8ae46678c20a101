#pragma once
// The effect render units: a textured, coloured quad and a textured triangle that shapes, trails
// and decals fill and hand to the engine's effect batch; the blend-state helper and the two
// quaternion builders of the shapes.
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "platform/gfx/Math.h"

#include <array>
#include <cstdint>
#include <memory>

class Nuvor3D;
namespace gfx {
class RenderDevice;
}

struct EffectUV {
    float u = 0.0f, v = 0.0f;
};

class EffectRenderUnit {
public:
    EffectRenderUnit() = default;
    ~EffectRenderUnit() = default;
    EffectRenderUnit(const EffectRenderUnit&) = delete;
    EffectRenderUnit& operator=(const EffectRenderUnit&) = delete;
    EffectRenderUnit(EffectRenderUnit&&) = default;
    EffectRenderUnit& operator=(EffectRenderUnit&&) = default;
    // Corners, texture coordinates and colours of another unit (not its texture or player).
    void CopyGeometry(const EffectRenderUnit& other);

    // With an animated texture the unit plays it (from the next draw on); without one it draws handle.
    void Setup(Nuvor3D* context, float value1, float value2, const TextureSequence* animated,
               const std::array<int, 2>& handle);
    // Queues the quad (kind 3) with the blend kind's draw mode.
    void Draw(int blendKind);

    std::array<int, 2> handle{-1, -1};
    std::unique_ptr<TextureSequencePlayer> player;
    EffectUV uv[4];
    gfx::Vector3 corners[4];
    uint32_t colours[4] = {};
    float value1 = 0.0f, value2 = 0.0f;
    Nuvor3D* context = nullptr;
};

class EffectRenderTriangle {
public:
    EffectRenderTriangle() = default;
    EffectRenderTriangle(EffectRenderTriangle&&) = default;
    EffectRenderTriangle& operator=(EffectRenderTriangle&&) = default;
    void CopyGeometry(const EffectRenderTriangle& other);
    // Queues the triangle (kind 4) with the blend kind's draw mode.
    void Draw(int blendKind);

    gfx::Vector3 corners[3];
    EffectUV uv[3];
    uint32_t colours[3] = {};
    std::array<int, 2> handle{-1, -1};
    std::unique_ptr<TextureSequencePlayer> player;
    Nuvor3D* context = nullptr;
};

// Source and destination blend factors of a blend kind: 0 (source alpha, one), 2 (one, one),
// 3 (zero, source colour), others (source alpha, inverse source alpha). Nothing without a device.
void SetEffectBlendStates(gfx::RenderDevice* device, int blendKind);

// Rotation about X by x, then Y by y, then Z by z.
gfx::Quaternion QuaternionFromAngles(float x, float y, float z);
// The axis is normalised first.
gfx::Quaternion QuaternionFromAxisAngle(const gfx::Vector3& axis, float angle);
