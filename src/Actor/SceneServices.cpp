/*
 * Draws entity models into small off-screen targets for window images, and sets up and reports on
 * the game's sound data. A preview takes two calls tied together by the same target index:
 * RenderEntity fills the target, and AttachTexture gives its texture to an image. Drawing borrows
 * the engine's device, camera and frame flush, so the camera is put back before it returns. The
 * sound summary reads the sound system and the script manager, and copes with either being absent.
 */
#include "Actor/SceneServices.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/EntityObject.h"
#include "app/state/NuvorSystem.h"
#include "platform/gfx/RenderToSurface.h"
#include "platform/Sound.h"
#include "tables/MonsterSoundTable.h"

// Defined here rather than in the header, where CMonsterSoundTable is only declared: the
// unique_ptr needs the full type to delete it.
KavelSoundScriptManager::KavelSoundScriptManager() = default;
KavelSoundScriptManager::~KavelSoundScriptManager() = default;

std::string DescribeSound() {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    const KavelSoundScriptManager* scripts = KavelSoundScriptManager::GetInstance();
    const CMonsterSoundTable* monsters = scripts ? scripts->GetMonsterSoundTable() : nullptr;
    std::string output = "off";
    // The output stays "off" unless the system exists, is enabled and has a device.
    if (sound && sound->IsEnabled() && sound->Device()) output = sound->Device()->IsSilent() ? "silent" : "OpenAL";
    return "sound: " + output + " output, " +
           std::to_string(sound ? sound->GetInterfaceTable().size() : 0) + " interface samples, " +
           std::to_string(sound ? sound->GetEntitySampleCount() : 0) + " entity samples in " +
           std::to_string(sound ? sound->GetFolderTableCount() : 0) + " folders, " +
           std::to_string(sound ? sound->GetStreamCount() : 0) + " music streams, " +
           std::to_string(monsters ? monsters->Size() : 0) + " monster sounds";
}

// A repeated call replaces the table and frees the old one, so pointers got earlier from
// GetMonsterSoundTable end with it.
bool KavelSoundScriptManager::Init(const std::string& dataFolder) {
    m_dataFolder = dataFolder;
    m_table = std::make_unique<CMonsterSoundTable>(dataFolder);
    return true;
}

// ---- snapshots ----

void CSnapShot::RenderEntity(int index, EntityObjectClass* entity, float eyeX, float eyeY, float eyeZ, float lookX,
                             float lookY, float lookZ, float rotationX, float rotationY, float rotationZ) {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (!device || device->IsDeviceLost() || !entity) return;
    NuvorActorClass* actor = entity->GetActor();
    if (!actor || !actor->IsLoaded()) return;
    // One flag serves all targets. The returns above leave its last value; those below leave it
    // false.
    m_ready = false;
    NuvorMainRender* render = g_pNuvor3D->GetMainRender();
    gfx::RenderToSurface* target = render ? render->GetPreviewRenderToSurface(index) : nullptr;
    gfx::Surface* surface = render ? render->GetPreviewSurface(index) : nullptr;
    NuvorCamera* camera = g_pNuvor3D->GetCamera();
    gfx::RenderDevice* d3d = device->GetD3DDevice();
    if (!target || !surface || !camera || !d3d) return;
    if (gfx::Failed(target->BeginScene(surface))) return;
    gfx::Viewport viewport;
    viewport.x = 0;
    viewport.y = 0;
    viewport.width = kSize;
    viewport.height = kSize;
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    d3d->SetViewport(viewport);
    d3d->Clear(gfx::clear::Target | gfx::clear::ZBuffer, kClearColour, 1.0f, 0);
    camera->SaveView();
    // Read before SetProjection is given the preview size, because the closing SetProjection needs
    // the frame's own size.
    const float width = camera->GetViewportWidth(), height = camera->GetViewportHeight();
    camera->SetProjection(camera->GetFieldOfView(), float(kSize), float(kSize), camera->GetNear(), camera->GetFar());
    camera->SetLookAt(eyeX, eyeY, eyeZ, lookX, lookY, lookZ);
    if (NuvorActorInstance* instance = actor->GetActorInstance()) {
        instance->Place(gfx::Vector3(0, 0, 0), gfx::Vector3(rotationX, rotationY, rotationZ), 1.0f);
        instance->Update(NuvorSystemClass::GetInstance() ? NuvorSystemClass::GetInstance()->StepTime : 0.0, true);
        // Queued here so that the flush below draws the model into the target.
        instance->Render(255, 255, 255, 255, 1, 0, 0, 0, 1);
    }
    // Must come before EndScene and before the camera is restored, as the queued model is drawn
    // here.
    g_pNuvor3D->FlushFrame(false);
    target->EndScene();
    // Also set when the actor has no instance and no model was queued.
    m_ready = true;
    // The size is cut to whole pixels: 1366.5 would go back as 1366.
    camera->SetProjection(camera->GetFieldOfView(), float(int(width)), float(int(height)), camera->GetNear(),
                          camera->GetFar());
    camera->RestoreView();
}

// Does not look at m_ready, so an image can be attached before anything is drawn.
bool CSnapShot::AttachTexture(int index, NuvorTexture2* image) {
    NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    if (!render || !render->GetPreviewSurface(index) || !image) return false;
    image->ShareTexture(render->GetPreviewTexture(index));
    image->SetDimensions(kSize, kSize);
    return true;
}
