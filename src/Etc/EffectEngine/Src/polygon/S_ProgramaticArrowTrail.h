#pragma once
// The fixed-look ribbon behind a flying projectile: the last four positions of the object it
// follows, fitted with a Bezier curve and drawn as ten textured quads that fade toward the tail.
#include "Etc/EffectEngine/Src/EffectRenderUnit.h"
#include "Etc/EffectEngine/Src/TextureFrameAnimator.h"
#include "platform/gfx/Math.h"

#include <array>
#include <deque>

class UFO_Entity;

class S_ProgramaticArrowTrail {
public:
    static constexpr int kUnits = 10;
    static constexpr const char* kTexture = "GT_W_B01B.qtx";

    S_ProgramaticArrowTrail();
    S_ProgramaticArrowTrail(const S_ProgramaticArrowTrail&) = delete;
    S_ProgramaticArrowTrail& operator=(const S_ProgramaticArrowTrail&) = delete;

    // Not built, no points, no followed object.
    void ClearPoints();
    // Samples the followed object's position and rebuilds the ribbon once four points are held.
    void Update();
    // Queues the ten quads while built; the number queued.
    int Render();

    void SetFollowed(const UFO_Entity* object) { m_followed = object; }
    const UFO_Entity* GetFollowed() const { return m_followed; }
    bool IsBuilt() const { return m_built != 0; }
    size_t GetPointCount() const { return m_points.size(); }
    const EffectRenderUnit& GetUnit(int i) const { return m_units[size_t(i)]; }

private:
    std::array<EffectRenderUnit, kUnits> m_units;
    std::deque<gfx::Vector3> m_points;
    int m_maxPoints = 4;
    float m_width = 12.0f;
    uint8_t m_built = 0;
    const UFO_Entity* m_followed = nullptr;
    std::array<int, 2> m_texture;
    CTextureFrameAnimator m_frames;
};
