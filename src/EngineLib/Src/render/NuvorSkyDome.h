#pragma once
// The sky dome drawn around the camera behind everything else in the water reflection pass, with
// the renderer's cloud layer; it carries the lens flare. The world makes one and registers it with
// the renderer.
#include "EngineLib/Src/render/NuvorLensFlare.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Nuvor3D;
class NuvorImageTexture;
namespace gfx {
class VertexBuffer;
class IndexBuffer;
class Texture;
}  // namespace gfx

// A mesh read from a ".x" file, with its device buffers.
struct NuvorSkyMesh {
    std::vector<uint8_t> vertices;  // stride bytes per vertex, position first
    uint32_t stride = 12;
    std::vector<uint32_t> indices;
    gfx::VertexBuffer* vertexBuffer = nullptr;
    gfx::IndexBuffer* indexBuffer = nullptr;
    uint32_t VertexCount() const { return stride ? uint32_t(vertices.size() / stride) : 0; }
    ~NuvorSkyMesh();
};

class NuvorSkyDome {
public:
    static constexpr int32_t kSkyEffect = 10;

    NuvorSkyDome(Nuvor3D* root, const std::string& rootPath, const std::string& folder);
    ~NuvorSkyDome();
    NuvorSkyDome(const NuvorSkyDome&) = delete;
    NuvorSkyDome& operator=(const NuvorSkyDome&) = delete;

    void Load();
    // The clouds, then the dome without fog.
    void RenderSky(float value);
    void Render(float unused);
    void RenderFlare();

    // The file's (x, y, z) becomes (100 x, 120 z - 60, 100 y) in every vertex.
    static void Reshape(uint8_t* vertices, uint32_t count, uint32_t stride);

    bool HasDome() const { return m_dome != nullptr; }
    bool HasCloudMesh() const { return m_cloudMesh != nullptr; }
    const NuvorSkyMesh* GetDome() const { return m_dome.get(); }
    const NuvorLensFlare& GetLensFlare() const { return m_flare; }
    int32_t domeDraws = 0;

private:
    std::unique_ptr<NuvorSkyMesh> LoadMesh(const std::string& path);

    Nuvor3D* m_root;
    NuvorLensFlare m_flare;
    std::string m_rootPath;  // with its trailing backslash
    std::string m_folder;
    std::unique_ptr<NuvorSkyMesh> m_dome, m_cloudMesh;
    std::unique_ptr<NuvorImageTexture> m_cloudTexture;

public:
    // The dome's own cloud picture ("clouds.dds"); null when it could not be read.
    gfx::Texture* GetCloudTexture() const;
};
