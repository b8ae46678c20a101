/*
 * Turns the recent positions of a moving object into a short fading ribbon. Each Update takes one
 * position and, once four are held, lays the quad corners along a curve through the window; Render
 * then colours and draws those quads. The built flag links the two: Update lowers it before
 * rebuilding and raises it only after all ten quads are set, so Render draws nothing until then.
 */
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticArrowTrail.h"
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "Etc/EffectEngine/Src/BezierCurve.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Etc/EffectEngine/Src/UFO_Entity.h"

#include <algorithm>
#include <vector>

// The texture is loaded only here, so a trail made while g_pNuvor3D is null keeps the null handle
// and its Update returns before sampling.
S_ProgramaticArrowTrail::S_ProgramaticArrowTrail() : m_texture(EffectResourceMgr::kNullHandle) {
    const std::string path = S_ProgramaticEffect::TexturePath(kTexture);
    if (g_pNuvor3D) {
        m_texture = EffectResourceMgr::LoadTextureFile(path);
        if (EffectResourceMgr::IsNullHandle(m_texture))
            NuvorException(0, "Invalid Handle res : " + path, "S_ProgramaticArrowTrail::S_ProgramaticArrowTrail",
                           "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect", __LINE__);
    }
    m_frames.Setup(1, 1, 0.0625f, -1, -1);
}

void S_ProgramaticArrowTrail::ClearPoints() {
    m_built = 0;
    m_points.clear();
    m_followed = nullptr;
}

void S_ProgramaticArrowTrail::Update() {
    if (!m_followed || EffectResourceMgr::IsNullHandle(m_texture)) return;
    // Dropping the front keeps the oldest position first, which makes t = 0 the tail.
    if (int(m_points.size()) >= m_maxPoints) m_points.pop_front();
    m_points.push_back(m_followed->position);
    m_built = 0;
    if (int(m_points.size()) < m_maxPoints) return;
    const std::vector<gfx::Vector3> control(m_points.begin(), m_points.end());
    const CBezierCurve curve(int(control.size()) - 1, control.data());
    const float now = float(EffectTimeNow());
    for (int g = 0; g < kUnits; ++g) {
        EffectRenderUnit& unit = m_units[size_t(g)];
        const float t0 = float(g) * 0.1f, t1 = float(g + 1) * 0.1f;
        const gfx::Vector3 p0 = curve.PointAt(t0), p1 = curve.PointAt(t1);
        const gfx::Vector3 h = curve.Binormal(t0) * (0.5f * m_width);
        unit.corners[0] = p0 - h;
        unit.corners[1] = p1 - h;
        unit.corners[2] = p0 + h;
        unit.corners[3] = p1 + h;
        unit.Setup(g_pNuvor3D, now, 0.5f, nullptr, m_texture);
    }
    m_built = 1;
}

int S_ProgramaticArrowTrail::Render() {
    if (!m_built) return 0;
    // k = 1 gives 25 and k = 10 gives 255. The last quad's far end asks for k = 11, which is 280;
    // uncapped, the shift would cut it to 24, nearly transparent.
    auto alpha = [](int k) { return std::min(255, int(float(k) * 0.1f * 255.0f)); };
    for (int i = 1; i <= kUnits; ++i) {
        EffectRenderUnit& unit = m_units[size_t(i - 1)];
        const uint32_t near = uint32_t(alpha(i)) << 24 | 0xFFFFFFu, far = uint32_t(alpha(i + 1)) << 24 | 0xFFFFFFu;
        const float v0 = float(i - 1) / 10.0f, v1 = float(i) / 10.0f;
        unit.uv[0] = {0.0f, v0};
        unit.uv[2] = {1.0f, v0};
        unit.uv[1] = {0.0f, v1};
        unit.uv[3] = {1.0f, v1};
        unit.colours[0] = unit.colours[2] = near;
        unit.colours[1] = unit.colours[3] = far;
        unit.Draw(0);
    }
    return kUnits;
}
