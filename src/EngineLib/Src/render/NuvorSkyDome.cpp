/*
 * Loads the sky's two meshes and its cloud texture, then draws the dome and the lens flare with
 * the shared camera. The constructor sets up the flare and calls Load, which reshapes the dome in
 * system memory before copying it to device buffers. RenderSky runs the renderer's cloud layer
 * first and then Render with fog off. Render and RenderFlare change the camera for their own
 * drawing and set it back before they return. A mesh that cannot be read stays null, and Render
 * then draws nothing.
 */
#include "EngineLib/Src/render/NuvorSkyDome.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "platform/FileSystem.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/XMesh.h"

#include <algorithm>
#include <cstring>

// Load creates the buffers. Both pointers are still null when there was no device or the mesh had
// no data, hence the tests.
NuvorSkyMesh::~NuvorSkyMesh() {
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
}

NuvorSkyDome::NuvorSkyDome(Nuvor3D* root, const std::string& rootPath, const std::string& folder)
    : m_root(root), m_rootPath(rootPath), m_folder(folder) {
    m_flare.Init(rootPath, root);
    Load();
}

// Defined here, not in the header, because unique_ptr must see the full NuvorImageTexture to
// delete it and the header only declares that class.
NuvorSkyDome::~NuvorSkyDome() = default;

// Works in place on the first 12 bytes of each vertex and leaves the rest of the stride alone. For
// example, (1, 2, 0.5) becomes (100, 0, 200): the height is 100 * 0.5 * 1.2 - 60 = 0. It is not
// idempotent, so it must run once per loaded mesh.
void NuvorSkyDome::Reshape(uint8_t* vertices, uint32_t count, uint32_t stride) {
    if (!vertices || stride < 12) return;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* v = vertices + size_t(i) * stride;
        float p[3];
        std::memcpy(p, v, 12);
        const float out[3] = {100.0f * p[0], 100.0f * p[2] * 1.2f - 60.0f, 100.0f * p[1]};
        std::memcpy(v, out, 12);
    }
}

std::unique_ptr<NuvorSkyMesh> NuvorSkyDome::LoadMesh(const std::string& path) {
    EngineMemoryFile file;
    // A missing file is reported once by the memory file itself.
    if (!file.Open(path.c_str(), false) || !file.Data()) return nullptr;
    gfx::XMeshData data;
    std::string reason;
    if (!gfx::ReadXMesh(file.Data(), size_t(file.m_BufSize), data, &reason)) {
        NuvorException(8, path + " " + reason, "NuvorSkyDome::Load");
        return nullptr;
    }
    auto mesh = std::make_unique<NuvorSkyMesh>();
    mesh->stride = gfx::XMeshData::kStride;
    // positions.size() counts single floats, so the byte size is that count times sizeof(float).
    mesh->vertices.resize(data.positions.size() * sizeof(float));
    std::memcpy(mesh->vertices.data(), data.positions.data(), mesh->vertices.size());
    mesh->indices = std::move(data.indices);
    return mesh;
}

void NuvorSkyDome::Load() {
    m_dome = LoadMesh(m_rootPath + "shaderbin\\skydome.x");
    // This must come before the buffer copy below, which takes its data from this memory. The
    // cloud mesh keeps the file's coordinates.
    if (m_dome) Reshape(m_dome->vertices.data(), m_dome->VertexCount(), m_dome->stride);
    m_cloudMesh = LoadMesh(m_rootPath + "shaderbin\\cloud.x");
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (device) {
        for (NuvorSkyMesh* mesh : {m_dome.get(), m_cloudMesh.get()}) {
            if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) continue;
            gfx::RenderDevice* d = device->GetD3DDevice();
            void* memory = nullptr;
            if (d->CreateVertexBuffer(uint32_t(mesh->vertices.size()), gfx::usage::WriteOnly, 0x002,
                                      gfx::pool::Managed, &mesh->vertexBuffer) == gfx::result::Ok &&
                mesh->vertexBuffer->Lock(0, 0, &memory, 0) == gfx::result::Ok && memory) {
                std::memcpy(memory, mesh->vertices.data(), mesh->vertices.size());
                mesh->vertexBuffer->Unlock();
            }
            // Four bytes per index, to match Index32.
            if (d->CreateIndexBuffer(uint32_t(mesh->indices.size() * 4), gfx::usage::WriteOnly, gfx::fmt::Index32,
                                     gfx::pool::Managed, &mesh->indexBuffer) == gfx::result::Ok &&
                mesh->indexBuffer->Lock(0, 0, &memory, 0) == gfx::result::Ok && memory) {
                std::memcpy(memory, mesh->indices.data(), mesh->indices.size() * 4);
                mesh->indexBuffer->Unlock();
            }
        }
    }
    // The cloud texture: left without image data when it cannot be read.
    m_cloudTexture = std::make_unique<NuvorImageTexture>(m_root, NuvorMultiRender::GetInstance());
    const std::string clouds = m_rootPath + "shaderbin\\clouds.dds";
    if (plat::FileExists(clouds) && m_cloudTexture->LoadDds(clouds.c_str())) m_cloudTexture->MarkLoaded();
}

gfx::Texture* NuvorSkyDome::GetCloudTexture() const { return m_cloudTexture ? m_cloudTexture->GetTexture() : nullptr; }

// Fog is left enabled on return, whatever it was before the call.
void NuvorSkyDome::RenderSky(float value) {
    NuvorMainRender* render = m_root ? m_root->GetMainRender() : nullptr;
    if (render && render->GetCloudLayer()) render->GetCloudLayer()->Render();
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    gfx::RenderDevice* d = device ? device->GetD3DDevice() : nullptr;
    if (d) d->SetRenderState(gfx::rs::FogEnable, 0);
    Render(value);
    if (d) d->SetRenderState(gfx::rs::FogEnable, 1);
}

void NuvorSkyDome::Render(float) {
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    // Without a dome (missing or unreadable file) there is nothing to draw.
    if (!camera || !device || !m_dome || !m_dome->vertexBuffer || !m_dome->indexBuffer) return;
    // The dome is drawn with its own field of view and a 0.5 to 3000 depth range, so the camera's
    // values are kept here for the last line.
    const float fov = camera->GetFieldOfView(), nearDistance = camera->GetNear(), farDistance = camera->GetFar();
    camera->SetProjection(0.4f, camera->GetViewportWidth(), camera->GetViewportHeight(), 0.5f, 3000.0f);
    ShaderSystem& shaders = ShaderSystem::Instance();
    gfx::RenderDevice* d = device->GetD3DDevice();
    if (shaders.SelectEffect(kSkyEffect)) {
        shaders.ApplyVertexDeclaration();
        shaders.SetSceneParameters();
        // Around the eye: the device's world is then none, and the dome keeps its size wherever the
        // camera stands (at the origin it lay a piece or more away, behind the eye).
        const gfx::Vector3 eye = camera->GetPosition();
        shaders.SetTransforms(gfx::Translation(eye.x, eye.y, eye.z));
        // An effect that reports no passes is still drawn once.
        const int32_t passes = std::max(shaders.GetCurrent()->Begin(), 1);
        d->SetFVF(0x002);
        d->SetStreamSource(0, m_dome->vertexBuffer, 0, m_dome->stride);
        d->SetIndices(m_dome->indexBuffer);
        for (int32_t p = 0; p < passes; ++p) {
            shaders.ApplyPass(p, passes);
            d->DrawIndexedPrimitive(gfx::prim::TriangleList, 0, 0, m_dome->VertexCount(), 0,
                                    uint32_t(m_dome->indices.size() / 3));
            ++domeDraws;
        }
        shaders.EndEffect();
    }
    // Outside the effect test, so the projection also comes back when the effect could not be
    // selected.
    camera->SetProjection(fov, camera->GetViewportWidth(), camera->GetViewportHeight(), nearDistance, farDistance);
}

// Moves the camera to the origin but keeps its view direction, so the flare follows where the
// camera looks and not where it stands. An eye at (10, 5, 0) with its target at (10, 5, 8) becomes
// a look from the origin to (0, 0, 8). The real eye and target are put back at the end.
void NuvorSkyDome::RenderFlare() {
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!camera || !device) return;
    const gfx::Vector3 eye = camera->GetPosition(), target = camera->GetTarget();
    camera->SetLookAt(0.0f, 0.0f, 0.0f, target.x - eye.x, target.y - eye.y, target.z - eye.z);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (batcher) batcher->SetRenderMode(35, 0);
    m_flare.Draw(57.0f, 169.0f, 2533.0f, device->GetBackBufferWidth(), device->GetBackBufferHeight(), 0);
    if (batcher) batcher->SetRenderMode(2, 0);
    camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
}
