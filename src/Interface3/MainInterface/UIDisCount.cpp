/*
 * Asks a yes-or-no question and keeps the answer in result for the owner to read. Activate clears
 * the answer, a release on OK or Cancel sets it, and Deactivate leaves it standing, so it can
 * still be read after closing. The input and drawing methods do nothing when the layout lacks the
 * expected controls.
 */
#include "Interface3/MainInterface/UIDisCount.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "utility/TextureHandles.h"

namespace {

// Presses, moves and drawing go to OK first, then Cancel, then the slot.
constexpr int kDisCountOrder[] = {CUIDisCount::kOk, CUIDisCount::kCancel, CUIDisCount::kCouponSlot};

}  // namespace

CUIDisCount::CUIDisCount(int id) : CUIBase(id) {
    LoadLayout("Discount.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

void CUIDisCount::Activate() {
    CUIBase::Activate();
    active = true;
    result = kNone;
}

void CUIDisCount::Deactivate() {
    CUIBase::Deactivate();
    active = false;
}

bool CUIDisCount::OnLButtonDown() {
    if (GetControlCount() != size_t(kControlCount)) return false;
    for (int index : kDisCountOrder)
        if (GetControl(index)->OnLButtonDown()) return true;
    return false;
}

bool CUIDisCount::OnMouseMove() {
    if (GetControlCount() != size_t(kControlCount)) return false;
    bool taken = false;
    // Each control gets the move even after an earlier one has taken it.
    for (int index : kDisCountOrder) taken = GetControl(index)->OnMouseMove() || taken;
    return taken;
}

bool CUIDisCount::OnLButtonUp() {
    if (!active || GetControlCount() != size_t(kControlCount)) return false;
    if (GetControl(kOk)->OnLButtonUp()) {
        result = kAccepted;
    } else if (GetControl(kCancel)->OnLButtonUp()) {
        result = kCancelled;
    } else {
        // A click on the slot only sounds: result stays as it was, and false leaves the release to
        // others.
        if (GetControl(kCouponSlot)->OnLButtonUp()) hud::PlayUiSound("click.wav");
        return false;
    }
    hud::PlayUiSound("click.wav");
    return true;
}

void CUIDisCount::Show() {
    if (!active || GetControlCount() != size_t(kControlCount)) return;
    // Images go first, as the background of the controls.
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    DrawControl(GetControl(kOk));
    DrawControl(GetControl(kCancel));
    CUIControlBase* slot = GetControl(kCouponSlot);
    if (gfx::Texture* icon = textures::TextureOf(itemImage))
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
            render->DrawTexture(icon, float(slot->GetX()), float(slot->GetY()), 2);
    DrawControl(slot);
}
