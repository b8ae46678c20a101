/*
 * Collects a count-up item and a pet, then asks the server to change the pet's rebirth count.
 * TakeItem has to run before Activate, because the description is built from the value and item it
 * stores. A drop passes through TakeDrop into the pet slot, and Confirm sends both references.
 * Nothing is changed locally by the request; Deactivate releases both items.
 */
#include "Interface3/PetParty/UIPetRebirthCountUp.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Interface3/PetParty/UIPetCombinationItem.h"
#include "Network/ItemPetMessages.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kCountUpModule = "Interface3/UIPetRebirthCountUp";
// The limit is read with GetAttribute but the count with GetOption, so 118 and 77 index different
// lookups.
constexpr int kCountUpTimerAttribute = 78, kCountUpLimitAttribute = 118, kCountUpCountOption = 77;

}  // namespace

CUIPetRebirthCountUp::CUIPetRebirthCountUp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Pet_Resurrection.ui");
    // The control indexes are fixed numbers, so a layout with another count of controls must not
    // open; placement is skipped as well.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    UpdateChildPositions();
}

void CUIPetRebirthCountUp::SetRebirthItem(NuvorItem* item) {
    countUpItem = item;
    if (item) item->inUse = true;
}

bool CUIPetRebirthCountUp::TakeItem(int, NuvorItem* item) {
    // A null item gives count 0 and no reset. A value of 100 turns reset mode on; 5 would be an
    // ordinary count.
    countValue = item ? item->GetAttribute(kAttributeRebirthCount) : 0;
    resetMode = countValue == kResetValue;
    SetRebirthItem(item);
    return true;
}

bool CUIPetRebirthCountUp::TakeDrop() {
    NuvorItem* item = petsvc::CarriedItem();
    if (!item) return false;
    // The comma posts the message and then returns false; the refusals below use the same form.
    if (petsvc::Category(*item) != petsvc::kPetItemCategory) return petsvc::Post(5818), false;
    const int timer = item->GetAttribute(kCountUpTimerAttribute);
    if (timer != 0 && timer != 1000000) return petsvc::Post(5807), false;
    if (hud::ContentOn(179)) {
        // With a limit of 10, a pet at count 10 is accepted only by a reset item, and one at count
        // 4 only by an ordinary item. Limits 0 and 100 and a count of 0 are refused for both.
        const int limit = item->GetAttribute(kCountUpLimitAttribute), count = item->GetOption(kCountUpCountOption);
        if (limit == 0) return petsvc::Post(5814), false;
        if (limit == 100) return petsvc::Post(5806), false;
        if (count == 0) return petsvc::Post(5808), false;
        if (resetMode && count != limit) return petsvc::Post(5841), false;
        if (!resetMode && count == limit) return petsvc::Post(5817), false;
    }
    if (item->inven == 0) return petsvc::DropCarried(), false;
    // The earlier pet is released before the inUse test, so it is let go even if the new item is
    // then refused.
    petsvc::Release(petItem);
    if (item->inUse) return false;
    petsvc::Place(petItem, item, 314, kCountUpModule);
    return true;
}

void CUIPetRebirthCountUp::BuildRequest(uint8_t out[kRequestSize]) const {
    ItemRequestBlock block;
    for (const NuvorItem* item : {petItem, countUpItem}) {
        // A missing item still writes 4 + 4 + 1 + 1 = 10 zero bytes, which keeps the count-up
        // reference at offset 10 and the total at 20.
        if (item) block.Ref(item);
        else block.U32(0).U32(0).U8(0).U8(0);
    }
    std::memcpy(out, block.Data(), kRequestSize);
}

void CUIPetRebirthCountUp::Confirm() {
    if (!petItem || !countUpItem) return petsvc::Post(5815);
    // A wrong item kind ends here without a message, unlike a missing item.
    if (!IsPetServiceKind(petItem->GetAttribute(IAT_ITEM_TYPE)) || countUpItem->GetAttribute(IAT_ITEM_TYPE) != kCountUpKind)
        return;
    uint8_t block[kRequestSize];
    BuildRequest(block);
    RequestPetRebirthCount(block);
}

bool CUIPetRebirthCountUp::OnLButtonUp() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kClose:
                case kClose2:
                    if (ui) ui->CloseWindow(kWindowId);
                    petsvc::Post(5810);
                    petsvc::Click();
                    break;
                case kConfirm:
                    Confirm();
                    petsvc::Click();
                    break;
                default: break;
            }
            return true;
        }
        // The index is not compared with kPetSlot, so the drop counts on whichever control reports
        // the release. A refused drop returns false.
        if (control->OnLButtonRelease() && petsvc::CarriedItem()) return TakeDrop();
    }
    return false;
}

void CUIPetRebirthCountUp::ShowCountText() {
    if (countValue == 0 || !countUpItem) {
        Deactivate();
        return;
    }
    CentrePetServiceWindow(*this);
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kDescription));
    if (!list) return;
    list->ResetContent();
    char line[512];
    // A reset item shows a fixed 1, because its value of 100 is a marker and not an amount.
    if (resetMode)
        std::snprintf(line, sizeof line, "%s %d %s", hud::GameText(5840), 1, hud::GameText(5813));
    else
        std::snprintf(line, sizeof line, "%s %d %s", hud::GameText(5812), countValue, hud::GameText(5813));
    list->AddString(line, 13);
}

void CUIPetRebirthCountUp::Activate() {
    ShowCountText();
    m_active = true;
}

void CUIPetRebirthCountUp::Deactivate() {
    m_active = false;
    countValue = 0;
    resetMode = false;
    petsvc::Release(petItem);
    petsvc::Release(countUpItem);
}

void CUIPetRebirthCountUp::Show() {
    ShowImagesAndControls();
    CUIControlBase* slot = GetControl(kPetSlot);
    // Drawn after the controls, so the item lies on top of its slot.
    petsvc::DrawSlotItem(petItem, slot, slot && slot->IsMouseOver());
}

void CUIPetRebirthCountUp::OnModelChanged(int change) {
    // Forgets the taken item without writing to it, so Deactivate will not release it later; a
    // further Confirm only posts message 5815.
    if (change == itempet::kRebirthItemTaken) SetRebirthItem(nullptr);
}
