#pragma once
// Projects one shadow image onto the ground under chosen points: for each point a small grid of the
// terrain's cells around it, lifted 5 units above the ground, drawn with the image mapped through
// an orthographic light looking almost straight down. All casters of a frame share the renderer's
// dynamic buffers and are drawn in as few batches as fit.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class NuvorTerrainManager;
class NuvorImageTexture;
class NuvorDynamicBufferPair;

// What a caster asks for, in this order.
struct ShadowCasterDescription {
    float size = 1.0f;
    NuvorTerrainManager* terrain = nullptr;
    const gfx::Vector3* position = nullptr;  // world
    int32_t alpha = 255, red = 1, green = 1, blue = 1;
    uint8_t nightSkip = 1;
};

// A grid point: camera-relative position, normal (0, 1, 0), diffuse; 36 bytes with its unused
// texture coordinates when written into the vertex buffer.
struct ShadowGridVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t diffuse = 0;
};

struct NuvorShadowCaster {
    gfx::Vector3 position;  // the point minus the camera's eye when added
    gfx::Matrix4 view, projection;
    int32_t vertexCount = 0, firstIndex = 0, baseVertex = 0;
    int32_t nx = 0, nz = 0;
    std::vector<ShadowGridVertex> vertices;  // nz rows of nx
};

class NuvorShadowClass : public NuvorOwnedObject {
public:
    static constexpr int32_t kShadowEffect = 21;
    static constexpr float kHalfTexel = 0.50390625f;  // half a texel of a 128-texel image past 0.5
    static constexpr uint32_t kVertexStride = 36;

    explicit NuvorShadowClass(Nuvor3D* root);
    ~NuvorShadowClass() override;

    bool LoadTexture(const char* image, const char* alphaImage, const char* folder);
    void SetProjectionDistance(float distance) { m_projectionDistance = distance; }
    float GetProjectionDistance() const { return m_projectionDistance; }
    void AddCaster(const ShadowCasterDescription& description);
    void Render();

    // The grid of terrain points within the box; nx and nz come back 0 when it is empty.
    void BuildTerrainGrid(NuvorTerrainManager* terrain, const gfx::Vector3& minimum, const gfx::Vector3& maximum,
                          NuvorShadowCaster& caster) const;
    // The six indices of each cell, a being its first point: a, a+nx, a+1, a+1, a+nx, a+nx+1.
    static void AppendGridIndices(int32_t nx, int32_t nz, int32_t firstVertex, std::vector<uint16_t>& out);
    // The caster's view x projection x the clip-to-texture mapping.
    static gfx::Matrix4 CasterTextureMatrix(const NuvorShadowCaster& caster);

    size_t GetCasterCount() const { return m_casters.size(); }
    const std::vector<std::unique_ptr<NuvorShadowCaster>>& GetCasters() const { return m_casters; }
    bool HasTexture() const { return m_texture != nullptr; }
    // Vertex and index room of one batch (the dynamic pair's, or what a test sets).
    int32_t vertexCapacity = 0, indexCapacity = 0;
    // Batches drawn by the last Render and casters left out because they alone exceed a batch.
    int32_t lastBatches = 0, lastSkipped = 0;

private:
    bool IsNightSkipped() const;
    bool IsDeviceLost() const;
    bool BeginBatch();
    void EndBatch();
    void WriteCaster(NuvorShadowCaster& caster);
    void DrawPending(std::vector<NuvorShadowCaster*>& pending);

    Nuvor3D* m_root;
    gfx::Matrix4 m_projection;
    float m_projectionDistance = 100.0f;
    std::vector<std::unique_ptr<NuvorShadowCaster>> m_casters;
    int32_t m_alpha = 0, m_red = 0, m_green = 0, m_blue = 0;
    uint8_t m_nightSkip = 0;
    std::unique_ptr<NuvorImageTexture> m_texture;
    // Batch state.
    int32_t m_verticesWritten = 0, m_indicesWritten = 0;
    int32_t m_verticesToDraw = 0, m_indicesToDraw = 0;
    int32_t m_verticesLocked = 0, m_indicesLocked = 0;
    uint8_t* m_vertexMemory = nullptr;
    uint16_t* m_indexMemory = nullptr;
    int32_t m_batchFirstVertex = 0, m_batchFirstIndex = 0;
};
