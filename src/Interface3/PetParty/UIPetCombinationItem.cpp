/*
 * Gathers a fusion item and two pets, sends them as a 34-byte request and acts on the answer.
 * SetFusionItem supplies the fusion item and the pet type it leads to, and TakeDrop fills the two
 * pet slots after a chain of checks. Fuse then packs the held pointers with BuildRequest, and the
 * items stay held while the answer is awaited. OnModelChanged either passes the answer to the
 * result window, which later reads the items from here, or closes this window and applies the
 * result to the bags at once.
 */
#include "Interface3/PetParty/UIPetCombinationItem.h"

#include "EntityObject/ItemPet.h"
#include "EntityObject/ItemPetErrors.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Interface3/PetParty/UIPetCombinationResult.h"
#include "Network/ItemPetMessages.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/WorldMessageKit.h"

#include <cstring>

namespace {

constexpr const char* kFusionModule = "Interface3/UIPetCombinationItem";
constexpr int kFusionTargetAttribute = 137, kFusionTimerAttribute = 78, kFusionUseLevelAttribute = 27,
              kFusionLimitAttribute = 118, kFusionCountOption = 77, kFusionItemKind = 200;

// Used in both directions: the fusion item's target must be one of these kinds, while a pet
// dropped in as material must not be, so a fused pet cannot be fused again.
bool IsFusionPetKind(int kind) {
    return kind == 151 || kind == 152 || kind == 188 || kind == 189 || kind == 246;
}

}  // namespace

bool IsPetServiceKind(int kind) { return IsPetItemKind(kind); }

// Each half is truncated on its own: a 1024 wide screen and a 301 wide window give 512 - 150 =
// 362, where halving the difference of 723 would give 361. A window larger than the screen gets a
// negative position.
void CentrePetServiceWindow(CUIBase& window) {
    window.SetPosition(CUIBase::GetScreenWidth() / 2 - window.GetWidth() / 2,
                       CUIBase::GetScreenHeight() / 2 - window.GetHeight() / 2);
}

CUIPetCombinationItem::CUIPetCombinationItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Pet_Fusion_Call.ui");
    // Controls are addressed by fixed index, so a layout with another count makes the window
    // unopenable instead of being used with shifted indices.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    UpdateChildPositions();
}

bool CUIPetCombinationItem::SetFusionItem(NuvorItem* item) {
    if (!item) return false;
    const int target = item->GetAttribute(kFusionTargetAttribute);
    if (target == 0) return false;
    // The attribute holds only the low half of the type; the pet item category goes into the upper
    // 16 bits.
    const uint32_t type = uint32_t(petsvc::kPetItemCategory) << 16 | uint32_t(target);
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    if (!script || uint32_t(script->type) != type || !IsFusionPetKind(script->GetAttribute(IAT_ITEM_TYPE)))
        return false;
    // Both fields are written together after the last check, so a refused item leaves the earlier
    // pair untouched.
    fusionItem = item;
    targetPetType = type;
    return true;
}

// The checks run in order and the first that fails decides the message. True is returned only when
// the pet has been placed.
bool CUIPetCombinationItem::TakeDrop(int index) {
    NuvorItem* item = petsvc::CarriedItem();
    if (!item) return false;
    if (petsvc::Category(*item) != petsvc::kPetItemCategory) return petsvc::Post(5818), false;
    const int timer = item->GetAttribute(kFusionTimerAttribute);
    if (timer != 0 && timer != 1000000) return petsvc::Post(5807), false;
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    if (IsFusionPetKind(kind) || kind == 190) return petsvc::Post(5831), false;
    if (item->GetAttribute(kFusionUseLevelAttribute) != 1) return petsvc::Post(5822), false;
    // Option 41 must be at least 2: a value of 1 gives 2 and is refused, a value of 2 gives 3 and
    // passes.
    if (item->GetOption(41) + 1 < 3) return petsvc::Post(5821), false;
    if (item->GetOption(47) != 0) return petsvc::Post(5823), false;
    // With this content on, a limit of 0 or 100 waives the test; with any other limit, a pet whose
    // option 77 is not zero is refused.
    if (hud::ContentOn(179)) {
        const int limit = item->GetAttribute(kFusionLimitAttribute);
        if (limit != 0 && limit != 100 && item->GetOption(kFusionCountOption) != 0) return petsvc::Post(5839), false;
    }
    if (item->inven == 0) return petsvc::DropCarried(), false;
    NuvorItem*& slot = pets[index == kPetSlot2 ? 1 : 0];
    // The slot's earlier pet is let go before the in-use test, so dropping the same pet on its own
    // slot again is not blocked by its own mark.
    petsvc::Release(slot);
    if (item->inUse) return false;
    petsvc::Place(slot, item, 393, kFusionModule);
    return true;
}

// The size is 4 bytes of target type plus three references of 4 + 4 + 1 + 1 = 10 bytes, which
// makes 34.
void CUIPetCombinationItem::BuildRequest(uint8_t out[kRequestSize]) const {
    ItemRequestBlock block;
    block.U32(targetPetType);
    // An absent item still takes ten zero bytes, so the references keep their offsets of 4, 14 and
    // 24.
    for (const NuvorItem* item : {fusionItem, pets[0], pets[1]}) {
        if (item) block.Ref(item);
        else block.U32(0).U32(0).U8(0).U8(0);
    }
    std::memcpy(out, block.Data(), kRequestSize);
}

// Only a missing pet gets a message; a missing fusion item or a wrong item kind ends the call
// silently.
void CUIPetCombinationItem::Fuse() {
    if (!targetPetType || !fusionItem) return;
    if (!pets[0] || !pets[1]) return petsvc::Post(5815);
    if (!IsPetServiceKind(pets[0]->GetAttribute(IAT_ITEM_TYPE)) || !IsPetServiceKind(pets[1]->GetAttribute(IAT_ITEM_TYPE)) ||
        fusionItem->GetAttribute(IAT_ITEM_TYPE) != kFusionItemKind)
        return;
    uint8_t block[kRequestSize];
    BuildRequest(block);
    // The slots are not cleared on sending, because OnModelChanged ignores an answer when one of
    // the three items is gone.
    RequestPetCombination(block);
}

bool CUIPetCombinationItem::OnLButtonUp() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kFuse:
                    Fuse();
                    petsvc::Click();
                    break;
                case kClose:
                case kClose2:
                    if (ui) ui->CloseWindow(kWindowId);
                    petsvc::Post(5824);
                    petsvc::Click();
                    break;
                default: break;
            }
            return true;
        }
        // Clicks are tried before drops on each control. A release with nothing carried moves on
        // to the next control, while a carried item goes to TakeDrop whichever control it was
        // released on.
        if (control->OnLButtonRelease() && petsvc::CarriedItem()) return TakeDrop(int(i));
    }
    return false;
}

void CUIPetCombinationItem::Show() {
    ShowImagesAndControls();
    const NuvorItem* held[3] = {fusionItem, pets[0], pets[1]};
    for (int k = 0; k < 3; ++k) {
        // This relies on the slot controls 3, 4 and 5 being consecutive and in the same order as
        // held.
        CUIControlBase* slot = GetControl(kFusionSlot + k);
        petsvc::DrawSlotItem(held[k], slot, slot && slot->IsMouseOver());
    }
}

void CUIPetCombinationItem::Activate() {
    if (!targetPetType || !fusionItem) Deactivate();
    else CentrePetServiceWindow(*this);
    m_active = true;
}

void CUIPetCombinationItem::Deactivate() {
    m_active = false;
    ReleaseItems();
}

// Clearing the target type as well makes Fuse do nothing until SetFusionItem succeeds again.
// Callers that need the items' identities must read them before this call.
void CUIPetCombinationItem::ReleaseItems() {
    petsvc::Release(fusionItem);
    petsvc::Release(pets[0]);
    petsvc::Release(pets[1]);
    targetPetType = 0;
}

void CUIPetCombinationItem::OnModelChanged(int change) {
    if (change != itempet::kPetCombinationAnswered) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui || !ui->IsWindowOpen(kWindowId) || !fusionItem || !pets[0] || !pets[1]) return;
    const itempet::PetBoard::Combination& answer = itempet::GetPetBoard().combination;
    // A non-zero result is an error and leaves the items in their slots. A fusion that was carried
    // out but failed is a different case: result 0 with success false.
    if (answer.result != 0) return ShowItemPetError(answer.result);
    if (hud::ContentOn(224)) {
        auto* result = dynamic_cast<CUIPetCombinationResult*>(ui->FindWindowById(CUIPetCombinationResult::kWindowId));
        if (!result) return;
        if (result->progress) result->StartEffect(answer.success);
        result->success = answer.success;
        // The answer is kept before the window opens, since the result window's Activate builds
        // its text from the new pet. This window stays open because ApplyKeptAnswer still reads
        // the three items from it.
        result->KeepAnswer(answer.bytes);
        ui->OpenWindow(CUIPetCombinationResult::kWindowId, 0);
        return;
    }
    // The window's three items are consumed by the result, so their identities are taken first.
    const NuvorID2 fusion = fusionItem->GetId(), pet1 = pets[0]->GetId(), pet2 = pets[1]->GetId();
    ui->CloseWindow(kWindowId);
    // The first argument is 0 because other results returned above. The place is split into its
    // low byte and the rest, so 0x0203 is passed as 3 and then 2.
    if (NuvorItemSlotManager* slots = worldmsg::LocalSlots())
        slots->PetCombinationResult(0, fusion, pet1, pet2, answer.newPet, answer.place & 0xFF, answer.place >> 8,
                                    answer.success);
}
