#pragma once
// A flat texture laid on the ground (ground cursor, skill areas, footprint lines, circle fences): a
// 10 x 10 grid of quads over a rectangle that follows the terrain's heights, or lies flat just above
// a raised object the centre stands on. The grid is drawn as effect quads with one of the fixed decal
// textures of the texture manager.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Etc/EffectEngine/Src/EffectRenderUnit.h"
#include "Network/NuvorID.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class KavelTerrainDecalPlane {
public:
    static constexpr int kGrid = 10;
    static constexpr int kUnits = kGrid * kGrid;
    // Decals float this far over the ground they follow.
    static constexpr float kLift = 10.0f;
    // Rows and columns end on the terrain's 512-unit lines so no quad bends across one.
    static constexpr float kTerrainLine = 512.0f;
    static constexpr int kProbeHeight = 100;

    // One quad of the grid: corners 1-4 (index 0-3) with their texture coordinates and colours.
    struct Quad {
        gfx::Vector3 corners[4];
        EffectUV uv[4];
        uint32_t colours[4] = {};
    };

    KavelTerrainDecalPlane();
    virtual ~KavelTerrainDecalPlane() = default;
    KavelTerrainDecalPlane(const KavelTerrainDecalPlane&) = default;
    KavelTerrainDecalPlane& operator=(const KavelTerrainDecalPlane&) = default;

    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    // Until the owner sets a texture nothing is drawn (the picture itself comes from the manager).
    void SetTexture(const ResHandle& handle) { m_texture = handle; }
    const ResHandle& GetTexture() const { return m_texture; }

    // Rotation by the angles (yaw y, pitch x, roll z), then translation to the centre.
    void SetTransform(const Vector3& centre, const Vector3& angles);
    // Lays the grid over width (x) by depth (z) around the centre, turned by the transform when
    // rotate is set. A failed build (disabled, or no terrain under a point) leaves the plane undrawn.
    void BuildMesh(const Vector3& centre, float width, float depth, bool rotate);
    // Stores angles and alpha, then builds the turned grid.
    void Place(const Vector3& centre, const Vector3& angles, float width, float depth, uint8_t alpha);
    // Queues the grid with decal texture textureIndex (blend kind 0, or 1 for the blended form).
    void Render(int textureIndex) const { Draw(textureIndex, 0); }
    void RenderBlended(int textureIndex) const { Draw(textureIndex, 1); }

    bool IsBuilt() const { return m_built; }
    uint8_t GetAlpha() const { return m_alpha; }
    const Vector3& GetAngles() const { return m_angles; }
    const gfx::Matrix4& GetWorld() const { return m_world; }
    const Quad& GetQuad(int row, int column) const { return m_quads[size_t(row * kGrid + column)]; }

private:
    void BuildFlat(const Vector3& centre, float width, float depth, float y, bool rotate);
    bool BuildOnTerrain(const Vector3& centre, float width, float depth, bool rotate);
    gfx::Vector3 Turn(const gfx::Vector3& point, const Vector3& centre) const;
    void Draw(int textureIndex, int blendKind) const;

    gfx::Matrix4 m_world;
    std::vector<Quad> m_quads;
    ResHandle m_texture;
    Vector3 m_angles;
    uint8_t m_alpha = 255;
    bool m_built = false;
    bool m_enabled = false;
};

// The decal textures, by the index owners draw with. Lives from the billboard texture handler's
// creation at start-up to its end.
class KavelTerrainDecalPlaneTextureManager {
public:
    static constexpr int kTextureCount = 14;
    static constexpr const char* kSource = "effectengine/KavelTerrainDecalPlane";

    // Loads the textures below the engine's data root; one that does not load is reported and keeps
    // its place as the null handle.
    KavelTerrainDecalPlaneTextureManager();
    virtual ~KavelTerrainDecalPlaneTextureManager();
    KavelTerrainDecalPlaneTextureManager(const KavelTerrainDecalPlaneTextureManager&) = delete;
    KavelTerrainDecalPlaneTextureManager& operator=(const KavelTerrainDecalPlaneTextureManager&) = delete;

    static KavelTerrainDecalPlaneTextureManager* GetInstance() { return s_instance; }
    static const char* FileName(int index);
    // The null handle outside the list.
    ResHandle GetTexture(int index) const;
    size_t GetCount() const { return m_textures.size(); }

private:
    std::vector<ResHandle> m_textures;
    static inline KavelTerrainDecalPlaneTextureManager* s_instance = nullptr;
};
