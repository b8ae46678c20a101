/*
 * Gives windows that show a turning model their common behaviour, and tracks the coupon such a
 * window may hold. Presses and hovers on the laid-out controls become control indices for the
 * derived class, except that control 0 drags the window. The picture lives in a snapshot target
 * that is recreated on opening, attached to the window's texture at each draw and released on
 * closing. The coupon is kept as an id and looked up again in the player's item slots whenever it
 * is needed.
 */
#include "Interface3/Character/StylePreviewWindow.h"

#include "Actor/SceneServices.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface3/Character/CharacterPreviewCamera.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

namespace {

NuvorItemSlotManager* StyleSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

}  // namespace

StylePreviewWindow::StylePreviewWindow(int windowId, CUIMgr* manager, const char* layout, size_t controlCount,
                                       int snapshotTarget)
    : CUIBase(windowId), m_manager(manager), m_image(std::make_unique<NuvorTexture2>()), m_snapshotTarget(snapshotTarget) {
    m_image->SetOwner(g_pNuvor3D, NuvorMultiRender::GetInstance());
    LoadLayout(layout);
    // Controls are addressed by fixed index, so a layout with another count is made unopenable and
    // its children are not placed.
    if (GetControlCount() != controlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

StylePreviewWindow::~StylePreviewWindow() = default;

bool StylePreviewWindow::OnMouseMove() {
    if (int x = 0, y = 0; hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) SetRect(x, y, m_width, m_height);
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnMouseMove()) OnHover(int(i));
    return IsMouseInRect();
}

bool StylePreviewWindow::OnLButtonDown() {
    // The first control that takes the press ends the search. For control 0 the grab point is kept
    // relative to the window: cursor at (310, 220) over a window at (300, 200) stores (10, 20).
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        if (i == 0) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        } else {
            OnPress(int(i));
        }
        return true;
    }
    return false;
}

void StylePreviewWindow::RecreatePicture() {
    if (g_pNuvor3D)
        if (NuvorMainRender* render = g_pNuvor3D->GetMainRender()) render->RecreatePreviewTarget(m_snapshotTarget);
}

void StylePreviewWindow::ReleasePicture() { ReleasePreviewPicture(m_image.get(), m_snapshotTarget); }

bool StylePreviewWindow::DeviceLost() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    return device && device->IsDeviceLost();
}

bool StylePreviewWindow::DrawPicture(bool modelLoaded) {
    CUIControlBase* box = GetControl(kPictureBox);
    CSnapShot* snapshot = CSnapShot::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!box || !modelLoaded || !snapshot || !snapshot->IsReady() || !batcher || !m_image) return false;
    // AttachTexture has to succeed before the texture is asked for, since the picture drawn below
    // comes from m_image.
    if (!snapshot->AttachTexture(m_snapshotTarget, m_image.get()) || !m_image->GetTexture()) return false;
    batcher->DrawTexture(m_image->GetTexture(), float(box->GetX()), float(box->GetY()), 2);
    return true;
}

void StyleCoupon::Set(const NuvorItem* coupon) {
    m_held = coupon != nullptr;
    m_id = coupon ? coupon->GetId() : NuvorID2();
}

NuvorItem* StyleCoupon::Item() const {
    NuvorItemSlotManager* slots = StyleSlots();
    return m_held && slots ? slots->FindItem(m_id) : nullptr;
}

void StyleCoupon::Release() const {
    NuvorItemSlotManager* slots = StyleSlots();
    if (!slots) return;
    slots->request.requestPending = 0;
    // After Take the lookup yields null, so only the pending request is freed here and the item's
    // mark is left alone.
    if (NuvorItem* coupon = Item()) coupon->inUse = false;
}

NuvorID2 StyleCoupon::Take() {
    m_held = false;
    // Clearing m_held leaves m_id intact, so the id can still be handed to Consume.
    return m_id;
}

void StyleCoupon::Consume(const NuvorID2& coupon) {
    if (NuvorItemSlotManager* slots = StyleSlots()) slots->ConsumeCouponItem(coupon);
}
