/*
 * Lays a 10 by 10 grid of textured quads on the ground and queues it for drawing. Place stores
 * angles and alpha, sets the transform and starts the build, which picks a flat sheet over raised
 * ground or a grid that samples the terrain at its corners. Both builds write into the same quad
 * array, and m_built tells Draw whether that array may be used. Draw takes its picture from the
 * texture manager by index, so the manager has to exist by then for a picture to be found.
 */
#include "effectengine/KavelTerrainDecalPlane.h"

#include "Actor/Physics.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {

// The position in this list is the texture index that Draw and FileName take, so reordering
// entries changes the picture each owner gets.
constexpr const char* kTextureFiles[KavelTerrainDecalPlaneTextureManager::kTextureCount] = {
    "Mzone_RB09R.qtx",
    "Mzone_RC07B.qtx",
    "Mzone_RB07B.qtx",
    "Mzone_RA07B.qtx",
    "Rwave_RC04B.qtx",
    "BG_Etc_FootLineL_A01.qtx",
    "BG_Etc_FootLineR_A01.qtx",
    "BG_Etc_FootLine_Horse.qtx",
    "BG_Etc_FootLine_Lizard.qtx",
    "BG_Etc_FootLine_Wolf.qtx",
    "Area_lockRline_A01R.qtx",
    "Area_PollutionMind_A01P.qtx",
    "Area_AreaToxicPotion_A01R.qtx",
    "Tm_DarknessCall_A.qtx",
};

// The height is set to 0 before the query, so a missing terrain manager gives false with a height
// of 0 rather than a leftover value.
bool TerrainHeight(float x, float z, float& height) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    height = 0.0f;
    return terrain && terrain->GetHeight(x, z, height);
}

// Alpha goes into the top byte over full white: 128 gives 0x80FFFFFF, so the texture's own colours
// are kept and only its opacity changes.
uint32_t White(uint8_t alpha) { return uint32_t(alpha) << 24 | 0xFFFFFFu; }

// The band edges along one axis: ten steps from the low edge, each cut back to a 512-unit line it
// crosses so that the next band starts there.
void Bands(float low, float size, float (&from)[KavelTerrainDecalPlane::kGrid],
           float (&to)[KavelTerrainDecalPlane::kGrid]) {
    constexpr int n = KavelTerrainDecalPlane::kGrid;
    constexpr float line = KavelTerrainDecalPlane::kTerrainLine;
    for (int j = 0; j < n; ++j) {
        // Each band starts where the one before ended, even if that one was cut short, so
        // neighbouring quads share an edge without a gap.
        from[j] = j == 0 ? low : to[j - 1];
        float high = low + float(j + 1) * size / float(n);
        // With low 500 and size 100 the second step runs from 510 to 520 and crosses 512, so it
        // ends at 512. The third then runs from 512 to 530.
        if (std::trunc(high / line) != std::trunc(from[j] / line)) high = std::trunc(high / line) * line;
        to[j] = high;
    }
}

}  // namespace

// All 100 quads exist from the start. The builds overwrite them in place, and GetQuad can be
// indexed even before the first build.
KavelTerrainDecalPlane::KavelTerrainDecalPlane() : m_quads(kUnits) {}

void KavelTerrainDecalPlane::SetTransform(const Vector3& centre, const Vector3& angles) {
    m_world = gfx::Multiply(gfx::RotationYawPitchRoll(angles.y, angles.x, angles.z),
                            gfx::Translation(centre.x, centre.y, centre.z));
}

// The centre is taken off first so that the rotation turns the point about the centre and not
// about the world origin. The translation inside m_world then moves it back.
gfx::Vector3 KavelTerrainDecalPlane::Turn(const gfx::Vector3& point, const Vector3& centre) const {
    return gfx::TransformCoord(gfx::Vector3(point.x - centre.x, point.y - centre.y, point.z - centre.z), m_world);
}

void KavelTerrainDecalPlane::Place(const Vector3& centre, const Vector3& angles, float width, float depth,
                                   uint8_t alpha) {
    m_angles = angles;
    // Alpha is stored before the build because the builds write it into the colour of each corner;
    // changing it later needs a new build to show.
    m_alpha = alpha;
    // The transform has to be set before BuildMesh, since a rotated build reads m_world through
    // Turn.
    SetTransform(centre, angles);
    BuildMesh(centre, width, depth, true);
}

void KavelTerrainDecalPlane::BuildMesh(const Vector3& centre, float width, float depth, bool rotate) {
    // Cleared first, so that each early return below leaves the plane undrawn instead of showing
    // the grid of an earlier place.
    m_built = false;
    if (!m_enabled) return;
    float groundHeight = 0.0f;
    if (!TerrainHeight(centre.x, centre.z, groundHeight)) return;
    // Without the physics service only the terrain is known: the decal follows it.
    Vector3 ground = centre;
    ground.y = groundHeight;
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        // The snap begins at the centre's own height, not at the terrain height set above for the
        // case without physics.
        ground = centre;
        physics->SnapToGround(EntityKey(), ground, nullptr, kProbeHeight);
    }
    // With terrain at 100, a snapped ground of 150 is at least 110, so the sheet lies flat at 160.
    // A ground of 105 counts as the terrain itself and the grid follows the heights.
    if (ground.y >= groundHeight + kLift)
        BuildFlat(centre, width, depth, ground.y + kLift, rotate);
    else if (!BuildOnTerrain(centre, width, depth, rotate))
        return;
    // Set last, after one of the two builds has filled the whole grid.
    m_built = true;
}

// Splits the rectangle into equal steps with one height for all corners: a width of 100 gives
// columns 10 apart, starting 50 below the centre's x.
void KavelTerrainDecalPlane::BuildFlat(const Vector3& centre, float width, float depth, float y, bool rotate) {
    const float x0 = centre.x - width * 0.5f, z0 = centre.z - depth * 0.5f;
    const uint32_t colour = White(m_alpha);
    auto x = [&](int i) { return x0 + float(i) * width / float(kGrid); };
    auto z = [&](int j) { return z0 + float(j) * depth / float(kGrid); };
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            Quad& q = m_quads[size_t(j * kGrid + i)];
            const float u0 = float(i) / kGrid, u1 = float(i + 1) / kGrid;
            const float vHigh = float(9 - j) / kGrid, vLow = float(10 - j) / kGrid;
            // Corners 0 and 1 lie on the low x edge and 2 and 3 on the high one, with the higher z
            // first in each pair. The terrain build keeps the same order.
            q.corners[0] = gfx::Vector3(x(i), y, z(j + 1));
            q.uv[0] = {u0, vHigh};
            q.corners[1] = gfx::Vector3(x(i), y, z(j));
            q.uv[1] = {u0, vLow};
            q.corners[2] = gfx::Vector3(x(i + 1), y, z(j + 1));
            q.uv[2] = {u1, vHigh};
            q.corners[3] = gfx::Vector3(x(i + 1), y, z(j));
            q.uv[3] = {u1, vLow};
            for (int c = 0; c < 4; ++c) {
                q.colours[c] = colour;
                // Corners are laid out unturned and then turned about the centre. A yaw alone
                // keeps the sheet level, while pitch or roll tilts it.
                if (rotate) q.corners[c] = Turn(q.corners[c], centre);
            }
        }
}

// Returns false as soon as one unturned corner has no terrain. Some quads are overwritten by then,
// so the caller must not mark the grid as built.
bool KavelTerrainDecalPlane::BuildOnTerrain(const Vector3& centre, float width, float depth, bool rotate) {
    const float x0 = centre.x - width * 0.5f, z0 = centre.z - depth * 0.5f;
    float zFrom[kGrid], zTo[kGrid], xFrom[kGrid], xTo[kGrid];
    Bands(z0, depth, zFrom, zTo);
    Bands(x0, width, xFrom, xTo);
    const uint32_t colour = White(m_alpha);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            Quad& q = m_quads[size_t(j * kGrid + i)];
            // Texture coordinates come from the real band edges, not from the band number, so a
            // cut band does not stretch the picture. With x0 500 and width 100, a band ending at
            // 512 gets 0.12 and not 0.2.
            const float uLow = (xFrom[i] - x0) / width, uHigh = (xTo[i] - x0) / width;
            const float vLow = (zFrom[j] - z0) / depth, vHigh = (zTo[j] - z0) / depth;
            const float xs[4] = {xFrom[i], xFrom[i], xTo[i], xTo[i]};
            const float zs[4] = {zTo[j], zFrom[j], zTo[j], zFrom[j]};
            const float us[4] = {uLow, uLow, uHigh, uHigh};
            const float vs[4] = {vHigh, vLow, vHigh, vLow};
            for (int c = 0; c < 4; ++c) {
                float h = 0.0f;
                if (!TerrainHeight(xs[c], zs[c], h)) return false;
                q.corners[c] = gfx::Vector3(xs[c], h + kLift, zs[c]);
                q.uv[c] = {us[c], vs[c]};
                q.colours[c] = colour;
            }
        }
    if (!rotate) return true;
    for (Quad& q : m_quads)
        for (gfx::Vector3& corner : q.corners) {
            // Turning moves a corner to another x and z, so the height sampled before no longer
            // belongs to it and is looked up again at the new place.
            const gfx::Vector3 turned = Turn(corner, centre);
            float h = 0.0f;
            TerrainHeight(turned.x, turned.z, h);
            corner = gfx::Vector3(turned.x, h + 1.0f, turned.z);
        }
    return true;
}

void KavelTerrainDecalPlane::Draw(int textureIndex, int blendKind) const {
    // The plane's own texture handle serves only as a switch here; the picture that is drawn comes
    // from the manager by index.
    if (!m_enabled || !m_built || m_texture.IsNull()) return;
    KavelTerrainDecalPlaneTextureManager* textures = KavelTerrainDecalPlaneTextureManager::GetInstance();
    const ResHandle picture = textures ? textures->GetTexture(textureIndex) : ResHandle();
    const std::array<int, 2> handle{int(picture.word1), int(picture.word2)};
    Nuvor3D* context = g_pNuvor3D;
    for (const Quad& q : m_quads) {
        EffectRenderUnit unit;
        unit.Setup(context, 0.0f, 0.5f, nullptr, handle);
        for (int c = 0; c < 4; ++c) {
            unit.corners[c] = q.corners[c];
            unit.uv[c] = q.uv[c];
            unit.colours[c] = q.colours[c];
        }
        unit.Draw(blendKind);
    }
}

// --- KavelTerrainDecalPlaneTextureManager -------------------------------------------------------

KavelTerrainDecalPlaneTextureManager::KavelTerrainDecalPlaneTextureManager() {
    s_instance = this;
    Nuvor3D* engine = g_pNuvor3D;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    // Without an engine or a root path the root is empty, and the paths begin at the bitmaps
    // folder.
    const std::string root = engine && engine->GetRootPath() ? engine->GetRootPath() : "";
    for (int i = 0; i < kTextureCount; ++i) {
        std::string path = root + "\\bitmaps\\effect\\" + kTextureFiles[i];
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values, which bytes above 127 can be.
        for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
        ResHandle handle;
        if (resources) {
            ResCreateParams params;
            params.path = path;
            params.kind = 160;
            params.loadKind = 1;
            handle = resources->GetResHandle(params);
        }
        // The report does not end the loop. The null handle is still added below, which keeps the
        // later textures at their list positions.
        if (handle.IsNull())
            NuvorException(0, "Invalid Handle res : " + path, "KavelTerrainDecalPlaneTextureManager", kSource, __LINE__);
        m_textures.push_back(handle);
    }
}

KavelTerrainDecalPlaneTextureManager::~KavelTerrainDecalPlaneTextureManager() {
    // Only the registered manager clears the pointer, so destroying an older one leaves a newer
    // one reachable.
    if (s_instance == this) s_instance = nullptr;
}

const char* KavelTerrainDecalPlaneTextureManager::FileName(int index) {
    return index >= 0 && index < kTextureCount ? kTextureFiles[index] : nullptr;
}

// The sign is tested before the cast to size_t, as a negative index would otherwise turn into a
// huge one.
ResHandle KavelTerrainDecalPlaneTextureManager::GetTexture(int index) const {
    return index >= 0 && size_t(index) < m_textures.size() ? m_textures[size_t(index)] : ResHandle();
}
