/*
 * Shows a copy of the player, wearing the items of the costume slots, that can be turned and
 * zoomed. Activate makes the copy and resets the view. Update moves the camera and, once the
 * copy's actor has loaded, renders it into the snapshot target and puts the costume meshes on a
 * single time. Show draws that target's texture into the window, and Deactivate removes the copy
 * and releases the picture. Presses on the turn and zoom buttons set flags in m_camera for Update
 * to act on.
 */
#include "Interface3/Character/CharacterCostumePreview.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneServices.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/NuvorSystem.h"
#include "item/EquipManager.h"
#include "item/NuvorItemSlotManager.h"

namespace {

// ResetView clears these slots and Update fills them again, so both must go through the same list.
constexpr int kCostumeSlots[4] = {7, 8, 14, 28};

// Null until the copy exists and its actor has finished loading; callers take that as not ready
// and test again on their next call.
NuvorActorInstance* CostumeCopyInstance(CPlayer* copy) {
    NuvorActorClass* actor = copy ? copy->GetActor() : nullptr;
    return actor && actor->IsLoaded() ? actor->GetActorInstance() : nullptr;
}

bool CostumeDeviceLost() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    return device && device->IsDeviceLost();
}

}  // namespace

CCharacterCostumePreview::CCharacterCostumePreview(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_image(std::make_unique<NuvorTexture2>()) {
    m_image->SetOwner(g_pNuvor3D, NuvorMultiRender::GetInstance());
    LoadLayout("07_Style_Viewer.ui");
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CCharacterCostumePreview::~CCharacterCostumePreview() = default;

void CCharacterCostumePreview::ResetView() {
    m_camera.Reset(GetPreviewView(PreviewTable::kCostume, PreviewRaceSexIndex(m_copy)));
    // The meshes are taken off only if the copy is already loaded. Clearing the flag below makes
    // Update put the costumes on anew.
    if (NuvorActorInstance* instance = CostumeCopyInstance(m_copy))
        for (int slot : kCostumeSlots) CEquipManager::ApplyEquipMesh(m_copy, instance, nullptr, nullptr, slot, false);
    m_costumesApplied = false;
}

void CCharacterCostumePreview::Activate() {
    if (g_pNuvor3D)
        if (NuvorMainRender* render = g_pNuvor3D->GetMainRender()) render->RecreatePreviewTarget(kSnapshotTarget);
    // If this gives null, the window still becomes active, and Update and Show leave out the
    // picture.
    m_copy = CreatePlayerCopy(false);
    if (m_copy) {
        m_camera.male = PreviewIsMale(PreviewRaceSexIndex(m_copy), m_camera.male);
        ResetView();
    }
    m_active = true;
}

void CCharacterCostumePreview::Deactivate() {
    RemovePlayerCopy();
    // The copy has just been removed, so the pointer is dropped with it; later calls then find no
    // instance.
    m_copy = nullptr;
    ReleasePreviewPicture(m_image.get(), kSnapshotTarget);
    m_active = false;
}

void CCharacterCostumePreview::Update(float seconds) {
    (void)seconds;
    KeepPreviewIdle(m_copy, kIdleAnimation);
    m_camera.StepZoom(float(GetPerformanceTime()));
    m_camera.Turn();
    NuvorActorInstance* instance = CostumeCopyInstance(m_copy);
    if (!instance) return;
    if (CSnapShot* snapshot = CSnapShot::GetInstance())
        snapshot->RenderEntity(kSnapshotTarget, m_copy, m_camera.eye[0], m_camera.eye[1], m_camera.eye[2], m_camera.look[0],
                               m_camera.look[1], m_camera.look[2], m_camera.rotation[0], m_camera.rotation[1],
                               m_camera.rotation[2]);
    // Rendering comes before this step, so the costumes show from the next snapshot at the
    // earliest.
    if (m_costumesApplied) return;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    for (int slot : kCostumeSlots)
        if (NuvorItem* item = slots ? slots->GetItem(0, slot) : nullptr)
            CEquipManager::ApplyEquipMesh(m_copy, instance, item, nullptr, slot, true);
    // Set even when slots were empty, so a costume changed while the window is open is not picked
    // up until ResetView clears the flag.
    m_costumesApplied = true;
}

void CCharacterCostumePreview::Show() {
    // Stays false through each early return below and turns true only once the picture was handed
    // to the batcher.
    m_snapshotDrawn = false;
    if (CostumeDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    CUIControlBase* box = GetControl(2);
    CSnapShot* snapshot = CSnapShot::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!box || !CostumeCopyInstance(m_copy) || !snapshot || !snapshot->IsReady() || !batcher || !m_image) return;
    if (!snapshot->AttachTexture(kSnapshotTarget, m_image.get()) || !m_image->GetTexture()) return;
    batcher->DrawTexture(m_image->GetTexture(), float(box->GetX()), float(box->GetY()), 2);
    m_snapshotDrawn = true;
}

bool CCharacterCostumePreview::OnMouseMove() {
    // Control 0 is the drag handle; the window's size is passed on unchanged.
    if (int x = 0, y = 0; hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) SetRect(x, y, m_width, m_height);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CCharacterCostumePreview::OnLButtonDown() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        switch (int(i)) {
            case 0: {
                int x = 0, y = 0;
                CUIControlBase::CursorPos(x, y);
                m_dragX = x - m_x;
                m_dragY = y - m_y;
                break;
            }
            case 3: case 4:
                // At zoomSteps 15 or more a turn press also calls ThreeStepsOut; at 14 it sets the
                // flag alone.
                if (m_camera.zoomSteps >= 15) m_camera.ThreeStepsOut();
                (i == 3 ? m_camera.turnPlus : m_camera.turnMinus) = true;
                break;
            // The flag stays set while the button is held, so the zoom can go on over many Update
            // calls until the release clears it.
            case 5: m_camera.zoomIn = true; break;
            case 6: m_camera.zoomOut = true; break;
            default: break;
        }
        return true;
    }
    return false;
}

bool CCharacterCostumePreview::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        switch (int(i)) {
            case 1:
                // The window closes on release; the press in OnLButtonDown is taken without
                // further action.
                hud::PlayUiSound("click.wav");
                if (m_manager) m_manager->CloseWindow(kWindowId);
                break;
            case 3: if (m_camera.zoomSteps < 15) m_camera.turnPlus = false; break;
            case 4: if (m_camera.zoomSteps < 15) m_camera.turnMinus = false; break;
            case 5: m_camera.zoomIn = false; break;
            case 6: m_camera.zoomOut = false; break;
            default: break;
        }
        return true;
    }
    return false;
}
