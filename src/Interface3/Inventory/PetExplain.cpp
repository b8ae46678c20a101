/*
 * Shows a live model of the pet held by an item. Setting an item builds a pet entity in the scene,
 * Update aims a camera at it and renders it into an off-screen target, and Show copies that target
 * into the preview box. The item must be set before Activate, which otherwise closes the window,
 * and Deactivate drops the item, the entity and the target together. The window owns the entity
 * through a raw pointer, so its release goes through ReleasePreview.
 */
#include "Interface3/Inventory/PetExplain.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "Actor/SceneServices.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

#include <cmath>

namespace {
constexpr int kLevelOption = 41;
constexpr int kStyleOption = 60;
constexpr float kHeadFallbackHeight = 150.0f;
constexpr float kEyeDistance = 65.0f;
}  // namespace

CPetExplain::CPetExplain(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_texture(std::make_unique<NuvorTexture2>()) {
    m_texture->SetOwner(g_pNuvor3D, NuvorMultiRender::GetInstance());
    LoadLayout("Pet_Explain.ui");
    // Controls are addressed by fixed index, so a layout with another number of them keeps the
    // window from being opened at all.
    if (!IsLaidOut() || GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CPetExplain::~CPetExplain() { ReleasePreview(); }

// An item that is null or not a pet leaves only a cleared reference and flag. For a pet, the
// former entity is released before the new one is made, because m_preview is the sole pointer to
// it.
void CPetExplain::Take(NuvorItem* item) {
    m_hasPet = item && NuvorItemSlotManager::IsPetKind(item->GetAttribute(0));
    if (!m_hasPet) {
        m_item.Clear();
        return;
    }
    ReleasePreview();
    m_preview = CreatePetModel(item);
    m_modelReady = false;
}

// The entity leaves the scene graph before it is freed, so the graph keeps no pointer to a dead
// object. Clearing the pointer lets the destructor call this again after Deactivate without a
// second release.
void CPetExplain::ReleasePreview() {
    if (!m_preview) return;
    if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(m_preview);
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(m_preview);
    else
        delete m_preview;
    m_preview = nullptr;
}

// Everything needed is checked before the entity is allocated, so a null return leaves nothing to
// undo. The caller takes over the entity; Take stores it in m_preview.
ItemPetEntity* CPetExplain::CreatePetModel(NuvorItem* item) {
    if (!item || !NuvorItemSlotManager::IsPetKind(item->GetAttribute(0))) return nullptr;
    const int number = GetItemPetIndex(item->GetAttribute(0));
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CPetAsItemScript* pet = scripts && number ? scripts->FindPetScriptByAbility(number) : nullptr;
    if (!pet || !g_pPlayerEntity || !g_pSceneGraph || !g_pEntityTemplateDb) return nullptr;
    // Keyed apart from the player's own pet (whose id is the player's).
    const EntityKey key(pet->TypeWord, g_pPlayerEntity->key.id << 16);
    auto* entity = dynamic_cast<ItemPetEntity*>(g_pEntityTemplateDb->AllocEntity(&key));
    if (!entity) return nullptr;
    entity->ResetPetFields();
    entity->Init(&key, "", pet->Name, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1.0f, 1.0f, 1.0f), false, 0x60006);
    g_pSceneGraph->InsertEntity(entity);
    entity->petNumber = number;
    // The option counts from 0 and the stage from 1: an option of 0 gives stage 1.
    entity->SetStage(item->GetOption(kLevelOption) + 1);
    entity->petItemType = item->GetId().type;
    // One option packs two numbers: the type in the part above the low byte, the value in the low
    // byte. For example 515 gives type 2 and value 3.
    const int style = item->GetOption(kStyleOption);
    entity->styleType = style / 256;
    entity->styleValue = style % 256;
    return entity;
}

bool CPetExplain::DeviceSuspended() const {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    return device && device->IsDeviceLost();
}

// The head bone is read anew on each call, so the view follows the animation. Without an actor
// instance or that bone, a pet standing at height 10 is looked at height 160.
void CPetExplain::UpdateCamera() {
    if (!m_preview) return;
    NuvorActorClass* actor = m_preview->GetActor();
    NuvorActorInstance* instance = actor ? actor->GetActorInstance() : nullptr;
    gfx::Vector3 head;
    if (instance && instance->GetBonePosition("Bip01 Head", head))
        m_lookAt = head;
    else
        m_lookAt = gfx::Vector3(m_preview->position.x, m_preview->position.y + kHeadFallbackHeight,
                                m_preview->position.z);
    gfx::Matrix4 rotation;
    gfx::Vector3 facing, up, right;
    rotation.SetRotationAxes(0.0f, m_preview->angles.y, 0.0f, facing, up, right);
    // The facing is brought to length 1 so that the eye distance is exact; a zero vector is left
    // alone to avoid dividing by zero. A look-at point of (0, 150, 0) and a facing of (0, 0, 1)
    // put the eye at (0, 150, 65).
    const float length = std::sqrt(facing.x * facing.x + facing.y * facing.y + facing.z * facing.z);
    if (length > 0.0f) facing = gfx::Vector3(facing.x / length, facing.y / length, facing.z / length);
    m_eye = gfx::Vector3(m_lookAt.x + kEyeDistance * facing.x, m_lookAt.y + kEyeDistance * facing.y,
                         m_lookAt.z + kEyeDistance * facing.z);
}

// The camera is set even while the actor is still loading, so the first snapshot already has a
// valid eye and look-at point. Nothing runs while the device is lost.
void CPetExplain::Update(float seconds) {
    (void)seconds;
    if (DeviceSuspended() || !m_hasPet || !m_preview) return;
    UpdateCamera();
    NuvorActorClass* actor = m_preview->GetActor();
    if (!actor || !actor->IsLoaded()) return;
    if (CSnapShot* snapshot = CSnapShot::GetInstance()) {
        snapshot->RenderEntity(kSnapshotTarget, m_preview, m_eye.x, m_eye.y, m_eye.z, m_lookAt.x, m_lookAt.y,
                               m_lookAt.z, 0, 0, 0);
        m_modelReady = snapshot->IsReady();
    }
}

void CPetExplain::SetItem(int inventory, int slot) {
    m_item.SetPlace(inventory, slot);
    Take(m_item.Find());
}

void CPetExplain::SetItemObject(NuvorItem* item) {
    m_item.Clear();
    m_item.SetObject(item);
    Take(item);
}

// The preview target is made afresh on every opening, matching its release in Deactivate. Without
// a tooltip window the former position stays.
void CPetExplain::Activate() {
    if (!m_hasPet) {
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
    m_modelReady = false;
    if (g_pNuvor3D)
        if (NuvorMainRender* render = g_pNuvor3D->GetMainRender()) render->RecreatePreviewTarget(kSnapshotTarget);
    // A tooltip at x 300 with width 250 puts this window at x 550, with the same top edge.
    if (CUIBase* tooltip = m_manager ? m_manager->FindWindowById(CItemExplain::kWindowId) : nullptr)
        SetPosition(tooltip->GetX() + tooltip->GetWidth(), tooltip->GetY());
    m_active = true;
}

// Since the item and the pet flag are cleared here, each opening needs a new SetItem or
// SetItemObject first.
void CPetExplain::Deactivate() {
    m_active = false;
    m_item.Clear();
    m_hasPet = false;
    m_modelReady = false;
    m_previewDrawn = false;
    m_eye = gfx::Vector3(0, 0, 0);
    m_lookAt = gfx::Vector3(0, 0, 0);
    if (m_texture) m_texture->ReleaseTexture();
    ReleasePreview();
    if (g_pNuvor3D)
        if (NuvorMainRender* render = g_pNuvor3D->GetMainRender()) render->ReleasePreviewTarget(kSnapshotTarget);
}

void CPetExplain::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
}

void CPetExplain::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// Every control hears the press, but the answer is false whatever they return; OnLButtonUp does
// the acting.
bool CPetExplain::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control) control->OnLButtonDown();
    return false;
}

// The first control that accepts the release ends the search, so one click gives one sound and at
// most one close.
bool CPetExplain::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
        if (i == kCloseButton && m_manager) m_manager->CloseWindow(kWindowId);
        return true;
    }
    return false;
}

// The frame and controls appear even before the model is loaded; the picture joins them once the
// snapshot is ready and its texture attached. m_previewDrawn is reset first, so an early return
// reports no picture.
void CPetExplain::Show() {
    m_previewDrawn = false;
    if (!m_hasPet || DeviceSuspended()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control) DrawControl(control);
    CUIControlBase* box = GetControl(kPreviewBox);
    NuvorActorClass* actor = m_preview ? m_preview->GetActor() : nullptr;
    CSnapShot* snapshot = CSnapShot::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!box || !actor || !actor->IsLoaded() || !snapshot || !snapshot->IsReady() || !batcher || !m_texture) return;
    if (!snapshot->AttachTexture(kSnapshotTarget, m_texture.get()) || !m_texture->GetTexture()) return;
    const gfx::Rect source{0, 0, kPreviewSize, kPreviewSize};
    // The box position is taken as its centre: a box at x 200 with width 128 starts the picture at
    // x 136.
    batcher->DrawTextureRectEx(m_texture->GetTexture(), source, float(box->GetX() - box->GetWidth() / 2),
                               float(box->GetY() - box->GetHeight() / 2), 2, 0.0f, 0.5f);
    m_previewDrawn = true;
}
