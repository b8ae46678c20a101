/*
 * Builds a textured strip between two moving edges, each a short queue of points sampled from the
 * owner's bones. Init supplies the definition and texture, and the trail must then be made active
 * before Update does more than note the time. An active Update samples both edges and rebuilds the
 * quad corners from them; Render fills in colours and animated texture coordinates just before
 * drawing. The two edges grow and shrink together, so equal curve parameters on both belong to the
 * same moments.
 */
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "Etc/EffectEngine/Src/BezierCurve.h"
#include "Etc/EffectEngine/Src/EffectAnchor.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

S_ProgramaticEffect::S_ProgramaticEffect() : m_texture(EffectResourceMgr::kNullHandle) { Reset(); }

bool S_ProgramaticEffect::HasTexture() const { return !EffectResourceMgr::IsNullHandle(m_texture); }

void S_ProgramaticEffect::ZeroUnits() {
    for (EffectRenderUnit& unit : m_units) {
        unit.player.reset();
        unit.handle = {-1, -1};
        for (int i = 0; i < 4; ++i) {
            unit.uv[i] = {};
            unit.corners[i] = {};
            unit.colours[i] = 0;
        }
        unit.value1 = unit.value2 = 0.0f;
        unit.context = nullptr;
    }
    for (gfx::Vector3& c : m_corners) c = {};
}

// Leaves the owner and both edge queues alone; ClearPoints is what empties the queues, so points
// from an earlier use survive an Init.
void S_ProgramaticEffect::Reset() {
    m_definition = nullptr;
    ZeroUnits();
    m_texture = EffectResourceMgr::kNullHandle;
    m_built = 0;
    m_active = 0;
}

void S_ProgramaticEffect::ClearPoints(bool active) {
    ZeroUnits();
    m_edge1.clear();
    m_edge2.clear();
    m_built = 0;
    m_active = active ? 1 : 0;
}

// The definition must belong to this trail alone by now: one still held by a ProgramaticEffectMap
// would be deleted twice.
void S_ProgramaticEffect::ReleaseDefinition() {
    delete m_definition;
    m_definition = nullptr;
}

void S_ProgramaticEffect::Init(ProgramaticEffectDef* definition, const char* texture) {
    // A refused definition returns before Reset, so the trail keeps running with what it had.
    if (!definition || definition->effectKind != 0) return;
    Reset();
    m_definition = definition;
    const std::string path = TexturePath(texture && *texture ? std::string(texture) : definition->texts[2]);
    m_texture = EffectResourceMgr::LoadTextureFile(path);
    if (EffectResourceMgr::IsNullHandle(m_texture)) {
        NuvorException(0, "Invalid Handle res : " + path, "S_ProgramaticEffect::Init",
                       "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect", __LINE__);
        // The definition stays set, but with a null texture handle Sample adds no points.
        return;
    }
    m_frames.Setup(definition->GetFrameColumns(), definition->GetFrameRows(), definition->GetFrameTime(), -1, -1);
}

std::string S_ProgramaticEffect::TexturePath(const std::string& file) {
    const std::string root = g_pNuvor3D && g_pNuvor3D->GetRootPath() ? g_pNuvor3D->GetRootPath() : "";
    std::string path = root + "\\bitmaps\\effect\\" + file;
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return path;
}

void S_ProgramaticEffect::Sample() {
    if (!m_owner || !HasTexture() || !m_definition) return;
    gfx::Vector3 p1, p2;
    // Both bones must be found before either queue is touched; a miss on one adds nothing, which
    // keeps the edges the same length.
    if (!GetEffectBonePosition(m_owner, m_definition->texts[0], p1, nullptr, 0)) return;
    if (!GetEffectBonePosition(m_owner, m_definition->texts[1], p2, nullptr, 0)) return;
    gfx::Vector3 d = p2 - p1;
    const float length = d.Length();
    // With d at unit length the offsets are distances from the first bone: for bones 50 apart,
    // offsets 10 and 60 give one point between them and one 10 past the second. Coinciding bones
    // leave d zero, and both points fall on the first bone.
    if (length > 0.0f) d = d * (1.0f / length);
    const gfx::Vector3 a = p1 + d * m_definition->GetStartOffset();
    const gfx::Vector3 b = p1 + d * m_definition->GetEndOffset();
    if (int(m_edge1.size()) >= m_maxPoints) {
        m_edge1.pop_front();
        if (!m_edge2.empty()) m_edge2.pop_front();
    }
    m_edge1.push_back(a);
    m_edge2.push_back(b);
}

void S_ProgramaticEffect::Rebuild() {
    m_built = 0;
    // Three points per edge are enough to start, so the strip appears before the queues reach
    // five; the curve's degree is one less than the points held, 2 at first and 4 when full.
    if (m_edge1.size() <= 2 || m_edge2.size() <= 2) return;
    ZeroUnits();
    const std::vector<gfx::Vector3> one(m_edge1.begin(), m_edge1.end()), two(m_edge2.begin(), m_edge2.end());
    const CBezierCurve first(int(one.size()) - 1, one.data()), second(int(two.size()) - 1, two.data());
    const float now = float(EffectTimeNow());
    const int segmentValue = m_definition ? m_definition->GetSegmentTextureParameter() : 0;
    for (int k = 0; k < kUnits; ++k) {
        EffectRenderUnit& unit = m_units[size_t(k)];
        const float t0 = float(k) / kUnits, t1 = float(k + 1) / kUnits;
        unit.corners[0] = first.PointAt(t0);
        unit.corners[1] = second.PointAt(t0);
        unit.corners[2] = first.PointAt(t1);
        unit.corners[3] = second.PointAt(t1);
        unit.uv[0] = {t0, 0.0f};
        unit.uv[1] = {t0, 1.0f};
        unit.uv[2] = {t1, 0.0f};
        unit.uv[3] = {t1, 1.0f};
        unit.Setup(g_pNuvor3D, now, float(segmentValue), nullptr, m_texture);
    }
    m_built = 1;
}

void S_ProgramaticEffect::Update() {
    m_lastUpdate = float(EffectTimeNow());
    if (!m_active) return;
    Sample();
    Rebuild();
}

int S_ProgramaticEffect::Render() {
    if (!m_active || !m_built) return 0;
    for (int i = 1; i <= kUnits; ++i) {
        EffectRenderUnit& unit = m_units[size_t(i - 1)];
        // The alpha is the same at all four corners, so the fade goes in steps from 31 on the
        // oldest quad to 255 on the eighth. The 0.125 is tied to kUnits being 8: a ninth quad
        // would pass 255 and spill out of the alpha byte.
        const uint32_t alpha = uint32_t(float(i) * 0.125f * 255.0f);
        const float t0 = float(i - 1) / kUnits, t1 = float(i) / kUnits;
        // Map changes u and v in place, so each draw starts again from the plain strip coordinates
        // instead of the already mapped ones in the unit.
        const EffectUV base[4] = {{t0, 0.0f}, {t0, 1.0f}, {t1, 0.0f}, {t1, 1.0f}};
        for (int c = 0; c < 4; ++c) {
            unit.colours[c] = alpha << 24 | 0xFFFFFFu;
            float u = base[c].u, v = base[c].v;
            m_frames.Map(u, v);
            unit.uv[c] = {u, v};
        }
        unit.Draw(0);
    }
    return kUnits;
}
