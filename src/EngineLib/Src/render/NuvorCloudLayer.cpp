/*
 * Loads the two cloud pictures, the noise volume and the cloud model, and on Render works out the
 * sky's fog range and darkness before drawing the model around the camera. Load runs from the
 * constructor, and a missing picture, volume or model leaves its own part empty. The textures live
 * in slots that own references to what was loaded, what shows now and what waits to take its
 * place. SetReplacement fills the waiting place, and AdvanceTextureFade moves the waiting texture
 * into view when the fade begun by StartTextureFade reaches its end.
 */
#include "EngineLib/Src/render/NuvorCloudLayer.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorSky.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "platform/FileSystem.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/RenderDevice.h"

#include <algorithm>

NuvorCloudLayer::NuvorCloudLayer(Nuvor3D* root) : m_root(root) {
    if (m_root) m_folder = std::string(m_root->GetRootPath()) + "\\model\\sky";
    Load();
    m_weatherFlag = 1;
    m_blend = 0.0f;
}

NuvorCloudLayer::~NuvorCloudLayer() {
    // The instance was created from the core, so it goes first and never outlives it.
    delete m_instance;
    m_instance = nullptr;
    delete m_core;
    m_core = nullptr;
    for (Slot& slot : m_slots) ReleaseSlot(slot);
    ReleaseSlot(m_noise);
}

void NuvorCloudLayer::ReleaseSlot(Slot& slot) {
    // current may be the same pointer as loaded, which is one reference and not two, so it is
    // released here just when it differs from both others. Clearing the slot at the end makes a
    // second call harmless.
    if (slot.current && slot.current != slot.loaded && slot.current != slot.replacement) slot.current->Release();
    if (slot.replacement) slot.replacement->Release();
    if (slot.loaded) slot.loaded->Release();
    slot = Slot{};
}

namespace {

// A cloud picture ("qtx") as the slot's loaded texture; a folder without it (the character screens'
// data sets) leaves the slot empty.
gfx::Texture* LoadSlotTexture(Nuvor3D* root, const std::string& path) {
    if (!plat::FileExists(path)) return nullptr;
    NuvorTexture2 file;
    file.SetOwner(root, nullptr);
    if (!file.LoadQtx(path.c_str()) || !file.GetTexture()) return nullptr;
    gfx::Texture* texture = file.GetTexture();
    // The slot needs a reference of its own, which ReleaseSlot later gives back, because the local
    // file object ends with this function.
    texture->AddRef();
    return texture;
}

}  // namespace

void NuvorCloudLayer::Load() {
    if (m_root) {
        const std::string rootPath = m_root->GetRootPath();
        const std::string paths[2] = {rootPath + "\\model\\sky\\texture\\cloud1 copy2.qtx",
                                      rootPath + "\\shaderbin\\cloudysky.qtx"};
        for (int i = 0; i < 2; ++i) {
            ReleaseSlot(m_slots[i]);
            m_slots[i].loaded = LoadSlotTexture(m_root, paths[i]);
            m_slots[i].current = m_slots[i].loaded;
        }
    }
    if (m_root) {
        const std::string noise = std::string(m_root->GetRootPath()) + "\\shaderbin\\noisevolume.dds";
        EngineMemoryFile file;
        std::string reason;
        ReleaseSlot(m_noise);
        gfx::RenderDevice* device = m_root->GetDevice() ? m_root->GetDevice()->GetD3DDevice() : nullptr;
        // The checks run left to right, so a missing device or file leaves the noise slot empty
        // without a message. InvalidData alone is reported, with the path and the loader's reason.
        if (device && plat::FileExists(noise) && file.Open(noise.c_str()) && file.Data() &&
            gfx::CreateVolumeTextureFromFileInMemory(*device, file.Data(), uint32_t(file.m_BufSize), &m_noise.loaded,
                                                     &reason) == gfx::result::InvalidData)
            NuvorException(8, noise + " " + reason, "NuvorCloudLayer::Load");
        m_noise.current = m_noise.loaded;
    }
    // A game folder without the cloud model (the character screens' data sets) has no clouds.
    if (!m_root || !plat::FileExists(m_folder + "\\bin\\cloud.qbf")) return;
    m_core = new NuvorActorCoreClass("cloud.qbf", m_folder, m_root, 10, false);
    m_instance = new NuvorActorInstance();
    // Without an instance HasModel is false and Render skips the model but still updates fog and
    // darkness. The core stays until the destructor.
    if (!m_instance->Create(m_core, 0xe0000u)) {
        delete m_instance;
        m_instance = nullptr;
        return;
    }
    m_instance->Place(gfx::Vector3(0.0f, 120.0f, 0.0f), gfx::Vector3(0.0f, 0.0f, 0.0f), 1.0f);
    // The clouds drift: every mesh's coordinates move by this much each drawn frame.
    m_instance->SetUvShift("", kDrift, 0.0f);
}

void NuvorCloudLayer::SetWeatherBlend(uint8_t flag, float percent) {
    m_weatherFlag = flag;
    m_blend = percent * 0.01f;
    // 40 percent gives 0.4, while 100 percent reaches 1.0 and wraps to 0, since the flag by itself
    // then tells which picture shows.
    if (m_blend >= 1.0f) m_blend = 0.0f;
}

void NuvorCloudLayer::Render() {
    if (!m_root) return;
    NuvorCamera* camera = m_root->GetCamera();
    const float w = weatherAmount;
    const float far = camera ? camera->GetFar() : 0.0f;
    // The base start grows with the far plane, and the weather then pulls both ends nearer. With a
    // far plane of 30000 and weatherAmount 100, start is 23000 - 20000 = 3000 and end is 30000 -
    // 20000 = 10000.
    const float base = far < 35000.0f ? 23000.0f : (far < 55000.0f ? 25000.0f : 27000.0f);
    m_skyFogStart = base - 200.0f * w;
    m_skyFogEnd = 30000.0f - 200.0f * w;

    NuvorDevice* device = m_root->GetDevice();
    NuvorSky* sky = m_root->GetSky();
    if (device && device->IsSunDown()) {
        m_darkness = 0.6f;
    } else {
        const float y = sky ? sky->GetSunDirection4()[1] : 1.0f;
        // The sun's height 0..0.6 is stretched to 0..1 and kept at 0.4 or more, so darkness runs
        // from 0 to 0.6. A height of 0.3 gives 0.5, and from 0.24 down the result meets the 0.6
        // used when the sun is down.
        const float s = std::max(std::clamp(y, 0.0f, 0.6f) * 1.6666666f, 0.4f);
        m_darkness = 1.0f - s;
    }
    if (!camera) return;
    // The cloud model is drawn around the camera.
    const gfx::Vector3 eye = camera->GetPosition(), target = camera->GetTarget();
    // Eye and target are held as copies, because the getters return references into the camera
    // being moved. The target is shifted by the same amount as the eye, which keeps the viewing
    // direction.
    camera->SetLookAt(0.0f, 0.0f, 0.0f, target.x - eye.x, target.y - eye.y, target.z - eye.z);
    if (m_instance) m_instance->Render(255, 255, 255, 255, 1, kCloudEffect, 0, 1, 0);
    // The flush has to come before the camera is put back, or draws still queued would use the
    // real eye position.
    m_root->FlushFrame(false);
    camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
}

bool NuvorCloudLayer::AdvanceTextureFade(float dt) {
    if (m_fadeLength <= 0.0f || !(m_fadeElapsed < m_fadeLength)) return false;
    // Capping at the length makes the equality test below exact. With length 2, elapsed 1.9 and dt
    // 0.3 the sum stops at 2, the textures change over and the call returns false.
    m_fadeElapsed = std::min(m_fadeElapsed + dt, m_fadeLength);
    if (m_fadeElapsed == m_fadeLength) {
        Slot* slots[3] = {&m_slots[0], &m_slots[1], &m_noise};
        for (Slot* slot : slots) {
            if (!slot->replacement) continue;
            // A texture still held by loaded keeps its reference. The replacement's reference
            // simply passes to current, so no AddRef is needed.
            if (slot->current && slot->current != slot->loaded) slot->current->Release();
            slot->current = slot->replacement;
            slot->replacement = nullptr;
        }
    }
    return m_fadeLength > m_fadeElapsed;
}

gfx::Texture* NuvorCloudLayer::GetSlotTexture(int slot) const {
    return slot == 0 || slot == 1 ? m_slots[slot].current : nullptr;
}

gfx::Texture* NuvorCloudLayer::GetSlotReplacementTexture(int slot) const {
    return slot == 0 || slot == 1 ? m_slots[slot].replacement : nullptr;
}

void NuvorCloudLayer::SetReplacement(int slot, gfx::Texture* texture) {
    Slot* target = slot == 0 || slot == 1 ? &m_slots[slot] : (slot == 2 ? &m_noise : nullptr);
    if (!target) return;
    if (target->replacement) target->replacement->Release();
    // The slot takes over the caller's reference, as nothing is added here and ReleaseSlot
    // releases it later. Null just drops a waiting texture.
    target->replacement = texture;
}
