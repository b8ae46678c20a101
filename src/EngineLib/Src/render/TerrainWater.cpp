// The water all map pieces share: the reflection target and water texture, the underwater screen
// quad, the wave phases of the shore strips and the water queries of the game.
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"
#include "platform/gfx/RenderToSurface.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kReflectionSize = 512;

template <class T>
void ReleaseRef(T*& ref) {
    if (ref) ref->Release();
    ref = nullptr;
}

NuvorDevice* DeviceOf(Nuvor3D* root) { return root ? root->GetDevice() : nullptr; }

}  // namespace

void NuvorTerrainManager::AdvanceWaves(float dt) {
    m_waterStep = dt;
    for (int k = 0; k < 3; ++k) {
        float& p = wavePhase[k];
        float& d = waveDirection[k];
        if (d == -1.0f) {
            p -= dt * 0.029999999f;
            if (p <= -0.2f) {
                p = -1.0f;
                d = 1.0f;
            }
        } else {
            const float step = p > -0.05f ? 0.030000001f : (p > -0.2f ? 0.05f : 0.1f);
            p += dt * step;
            if (p >= 0.0f) {
                p = 0.0f;
                d = -1.0f;
            }
        }
    }
}

bool NuvorTerrainManager::GetWaterLevel(float x, float z, float& level) {
    level = 0.0f;
    int32_t px, pz;
    GetPieceIndex(x, z, px, pz);
    const std::shared_ptr<NuvorMapPiece> piece = FindPiece(px, pz);
    if (!piece || !piece->GetSettings().hasWater) return false;
    level = piece->GetSettings().waterLevel;
    return true;
}

bool NuvorTerrainManager::GetCameraWaterLevel(float& level) {
    const NuvorCamera* camera = GetCamera();
    if (!camera) {
        level = 0.0f;
        return false;
    }
    return GetWaterLevel(camera->GetPosition().x, camera->GetPosition().z, level);
}

int32_t NuvorTerrainManager::GetUnderwaterState(const gfx::Vector3& position) {
    int32_t px, pz;
    GetPieceIndex(position.x, position.z, px, pz);
    const std::shared_ptr<NuvorMapPiece> piece = FindPiece(px, pz);
    if (!piece) return 0;
    if (!piece->GetSettings().hasWater) return 1;
    const float depth = piece->GetSettings().waterLevel - position.y;
    if (depth <= 10.0f) return 1;
    return depth < 100.0f ? 2 : 3;
}

std::vector<std::shared_ptr<NuvorMapPiece>> NuvorTerrainManager::WaterPieces() {
    std::vector<std::shared_ptr<NuvorMapPiece>> pieces;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& [key, entry] : m_pieces)
        if (entry.piece && entry.piece->GetWater()) pieces.push_back(entry.piece);
    return pieces;
}

bool NuvorTerrainManager::IsWaterVisible() {
    NuvorCamera* camera = GetCamera();
    if (!camera || m_cellSize < 1.0f) return false;
    const std::vector<std::shared_ptr<NuvorMapPiece>> pieces = WaterPieces();
    // Every water surface makes its selection, whatever the others answer.
    bool visible = false;
    const gfx::Vector3 eye = camera->GetPosition();
    for (const auto& piece : pieces) {
        float ox, oz;
        GetPieceOrigin(piece->GetPieceX(), piece->GetPieceZ(), ox, oz);
        const int32_t leafX = int32_t((eye.x - ox) / m_cellSize) / kCellsPerLeaf;
        const int32_t leafZ = int32_t((eye.z - oz) / m_cellSize) / kCellsPerLeaf;
        visible = piece->GetWater()->SelectVisible(leafX, leafZ) || visible;
    }
    return visible;
}

void NuvorTerrainManager::RenderWater() {
    NuvorCamera* camera = GetCamera();
    NuvorDevice* device = DeviceOf(m_root);
    // The mirrored scene of the reflection pass draws into the texture the water reads.
    if (!camera || m_cellSize < 1.0f || (device && device->reflectionPass)) return;
    // Every loaded piece's water and shore, as its ground: near a piece's edge the neighbour's water
    // goes on across it. Each draws the leaves IsWaterVisible selected for it this frame.
    const std::vector<std::shared_ptr<NuvorMapPiece>> pieces = WaterPieces();
    int32_t x, z;
    GetPieceIndex(camera->GetPosition().x, camera->GetPosition().z, x, z);
    for (const auto& piece : pieces)
        piece->GetWater()->AdvanceAndRender(m_waterStep, piece->GetPieceX() == x && piece->GetPieceZ() == z);
}

void NuvorTerrainManager::MakeScreenQuad() {
    gfx::RenderDevice* device = GetRenderDevice();
    NuvorDevice* nuvor = DeviceOf(m_root);
    if (!device || !nuvor) return;
    if (device->CreateVertexBuffer(80, gfx::usage::WriteOnly, kScreenQuadFormat, gfx::pool::Managed, &m_screenQuad) !=
        gfx::result::Ok)
        return;
    const float w = float(nuvor->GetBackBufferWidth()), h = float(nuvor->GetBackBufferHeight());
    const float corners[4][2] = {{0.0f, h}, {0.0f, 0.0f}, {w, h}, {w, 0.0f}};
    void* data = nullptr;
    if (m_screenQuad->Lock(0, 0, &data, 0) != gfx::result::Ok || !data) return;
    uint8_t* out = static_cast<uint8_t*>(data);
    for (const auto& c : corners) {
        const float v[4] = {c[0], c[1], 0.0f, 1.0f};
        std::memcpy(out, v, 16);
        std::memcpy(out + 16, &kScreenQuadColor, 4);
        out += 20;
    }
    m_screenQuad->Unlock();
}

void NuvorTerrainManager::MakeReflectionTarget(bool report) {
    gfx::RenderDevice* device = GetRenderDevice();
    NuvorDevice* nuvor = DeviceOf(m_root);
    if (!device || !nuvor || !nuvor->CanRenderToTexture()) return;
    if (gfx::CreateRenderToSurface(device, kReflectionSize, kReflectionSize, gfx::fmt::A8R8G8B8, true,
                                   gfx::fmt::D24S8, &m_reflection) == gfx::result::Ok &&
        device->CreateTexture(kReflectionSize, kReflectionSize, 1, gfx::usage::RenderTarget, gfx::fmt::A8R8G8B8,
                              gfx::pool::Default, &m_waterTexture) == gfx::result::Ok)
        m_waterTexture->GetSurfaceLevel(0, &m_waterSurface);
    if (m_reflection && m_waterSurface) {
        if (m_reflection->BeginScene(m_waterSurface) == gfx::result::Ok) {
            device->SetViewport(gfx::Viewport{0, 0, kReflectionSize, kReflectionSize, 0.0f, 1.0f});
            device->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0x64000064u, 1.0f, 0);
            m_reflection->EndScene();
        }
        return;
    }
    ReleaseRef(m_waterSurface);
    ReleaseRef(m_waterTexture);
    ReleaseRef(m_reflection);
    if (report) nuvor::ReportToGame(0, "fail to create watersurface", "failed");
}

void NuvorTerrainManager::ReleaseDeviceObjects() {
    ReleaseRef(m_screenQuad);
    ReleaseRef(m_reflection);
    ReleaseRef(m_waterSurface);
    ReleaseRef(m_waterTexture);
    m_reflecting = false;
}

bool NuvorTerrainManager::BeginReflection(bool visible) {
    NuvorDevice* nuvor = DeviceOf(m_root);
    NuvorCamera* camera = GetCamera();
    if (!nuvor || nuvor->IsDeviceLost() || !visible || !nuvor->CanRenderToTexture() || !m_reflection || !camera ||
        !m_waterSurface)
        return false;
    camera->SaveView();
    if (m_reflection->BeginScene(m_waterSurface) != gfx::result::Ok) return false;
    gfx::RenderDevice* device = GetRenderDevice();
    device->SetViewport(gfx::Viewport{0, 0, kReflectionSize, kReflectionSize, 0.0f, 1.0f});
    device->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFFFFFFFFu, 1.0f, 0);
    float level = 0.0f;
    GetCameraWaterLevel(level);
    m_waterLevelAtCamera = level;
    const gfx::Vector3 eye = camera->GetPosition(), target = camera->GetTarget();
    camera->SetLookAt(eye.x, 2.0f * level - eye.y, eye.z, target.x, 2.0f * level - target.y, target.z);
    nuvor->reflectionPass = true;
    m_reflecting = true;
    return true;
}

void NuvorTerrainManager::EndReflection(bool visible) {
    NuvorDevice* nuvor = DeviceOf(m_root);
    NuvorCamera* camera = GetCamera();
    if (!nuvor || nuvor->IsDeviceLost() || !visible || !m_reflection || !m_reflecting) return;
    m_reflecting = false;
    nuvor->reflectionPass = false;
    if (camera) camera->waterLevel = m_waterLevelAtCamera;
    m_reflection->EndScene();
    if (camera) camera->RestoreView();
}
