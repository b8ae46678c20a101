/*
 * Gathers a target, a booster and an optional side item, sends them in one request and holds the
 * answer back until a gauge and an animation have ended. The booster must be set before a target
 * is dropped, and the target before a side item, because each is checked against the one before.
 * OnReinforceResult stores the answer and starts the gauge, Show moves it on and finally calls
 * ApplyReinforceResult. If the window is closed, or is deactivated while the gauge runs, the
 * result is applied without the wait. Placed items are only pointed at and carry the inUse mark
 * until they are released.
 */
#include "Interface3/Composition/UIEquipMentReinforce.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/CraftRequests.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"
#include "Network/CraftMessages.h"

#include <string>

namespace {

// The item's level is an option, read with GetOption; the kAttr numbers below are for
// GetAttribute.
constexpr int kOptionLevel = 79;
constexpr int kAttrClass = 1, kAttrBoosterClass = 120, kAttrGrade = 121, kAttrBoosterLevel = 126;
constexpr int kEquipmentClass = 17, kSideItemKind = 161;
constexpr int kTextWarning = 1980000, kTextSuccess = 6553, kTextFailure = 6554;
constexpr int kErrNoBooster = 3, kErrEquipped = 22, kErrNotEquipment = 33, kErrNotSideItem = 34,
              kErrWrongBooster = 35, kErrLowSideItem = 36;

CUIMgr* ReinforceUi(CUIMgr* own) { return own ? own : CUIMgr::GetInstance(); }

}  // namespace

CUIEquipMentReinforce::CUIEquipMentReinforce(CUIMgr* manager) : CUIBase(kWindowId), uiMgr(manager) {
    LoadLayout("08_Made_4.ui");
    if (GetControlCount() != size_t(kControls)) SetOpenable(false);
}

CUIEquipMentReinforce::~CUIEquipMentReinforce() = default;

// Maps an item kind to the booster class it needs, where 0 means the kind cannot be reinforced
// here. Kind 234 gives 1, kind 230 gives 2 and kind 19 gives 0.
int CUIEquipMentReinforce::NeededBoosterClass(int kind) {
    if ((kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235)) return 1;
    if ((kind >= 13 && kind <= 18) || kind == 22 || kind == 23 || kind == 95 || kind == 97 || kind == 221 ||
        (kind >= 228 && kind <= 232) || kind == 253)
        return 2;
    return 0;
}

// The requested level is the target's level plus the booster's step: a target at 7 with a step of
// 2 asks for 9. The cast keeps only the low byte, so the sum has to stay within 255.
uint8_t CUIEquipMentReinforce::RequestedLevel(const NuvorItem& target, const NuvorItem& booster) {
    return uint8_t(target.GetOption(kOptionLevel) + booster.GetAttribute(kAttrBoosterLevel));
}

CUIEffect_SF* CUIEquipMentReinforce::ProgressWindow() const {
    CUIMgr* ui = ReinforceUi(uiMgr);
    // The window is looked up on each call and may be null, so callers test the result before
    // using it.
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(kProgressWindow)) : nullptr;
}

bool CUIEquipMentReinforce::Blocked() const {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // The gauge pointer doubles as the state of the animation: it is set from the arrival of an
    // answer until its result is applied, and mouse buttons do nothing during that time.
    return (boxes && boxes->HasBoxOfKind(kWarningBox)) || gauge != nullptr;
}

// The slot is passed by reference so that one method serves all three pointers. The item must not
// be null; both callers test that first.
void CUIEquipMentReinforce::Place(NuvorItem*& slot, NuvorItem* item) {
    // A new item on a filled slot lets the earlier one go.
    if (slot && slot != item) slot->inUse = false;
    item->inUse = true;
    slot = item;
}

void CUIEquipMentReinforce::Release(NuvorItem*& slot) {
    if (slot) slot->inUse = false;
    slot = nullptr;
}

bool CUIEquipMentReinforce::SetBooster(NuvorItem* booster) {
    // An item already marked, by this window or another, is refused, so it cannot be set as
    // booster while it is in use elsewhere.
    if (!booster || booster->inUse) return false;
    Place(boosterItem, booster);
    return true;
}

void CUIEquipMentReinforce::ClearSlots() {
    Release(targetItem);
    Release(boosterItem);
    Release(sideItem);
    hoveredItem = nullptr;
}

void CUIEquipMentReinforce::ReleaseTarget() {
    // This comparison has to come before Release, which sets targetItem to null; afterwards the
    // hovered pointer would no longer match and item info would still be drawn for the released
    // item.
    if (hoveredItem == targetItem) hoveredItem = nullptr;
    Release(targetItem);
}

bool CUIEquipMentReinforce::OnLButtonDown() {
    if (Blocked()) return false;
    return hud::PressAndStartDrag(*this, kTitle, dragOffset[0], dragOffset[1]);
}

bool CUIEquipMentReinforce::OnLButtonUp() {
    if (Blocked()) return false;
    bool took = false;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            hud::PlayUiSound("click.wav");
            switch (int(i)) {
                case kClose:
                case kClose2:
                    ClearSlots();
                    if (CUIMgr* ui = ReinforceUi(uiMgr)) ui->ToggleWindow(kWindowId);
                    break;
                case kTargetSlot: ReleaseTarget(); break;
                case kSideSlot: Release(sideItem); break;
                case kReinforce:
                    // A second press while a request is pending sends nothing.
                    if (IsRequestPending()) return false;
                    SendReinforce();
                    break;
                default: break;
            }
            return true;
        }
        // Only the target and side slots take a dropped item; the booster slot is filled through
        // SetBooster.
        if (control->OnLButtonRelease() && (int(i) == kTargetSlot || int(i) == kSideSlot)) {
            if (!DropOn(int(i))) return false;
            // An accepted drop does not end the loop, so the remaining controls still get their
            // release. A click or a refused drop returns at once.
            took = true;
        }
    }
    return took;
}

bool CUIEquipMentReinforce::DropOn(int control) {
    NuvorItem* item = petsvc::CarriedItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!item || item->inUse || IsRequestPending()) return false;
    // Shows the error and yields false, so each check below can report and leave in one statement.
    // The refused item stays carried.
    const auto refuse = [&](int code) {
        if (items) items->ShowItemProcessError(code);
        return false;
    };
    if (item->inven == 0) return refuse(kErrEquipped);
    if (control == kTargetSlot) {
        // The booster comes first because its class decides below which targets fit.
        if (!boosterItem) return refuse(kErrNoBooster);
        if (item->GetAttribute(kAttrClass) != kEquipmentClass) return refuse(kErrNotEquipment);
        const int needed = NeededBoosterClass(item->GetAttribute(0));
        if (needed == 0) return refuse(kErrNotEquipment);
        if (boosterItem->GetAttribute(kAttrBoosterClass) != needed) return refuse(kErrWrongBooster);
        Place(targetItem, item);
        petsvc::DropCarried();
        // The warning starts at level 10. The target is already placed by then, and the open box
        // makes Blocked hold off the buttons until it is gone.
        if (item->GetOption(kOptionLevel) > 9) ShowLevelWarning();
        return true;
    }
    if (control == kSideSlot) {
        // The target's grade sets the lowest grade a side item may have, so there must be a target
        // first.
        if (!targetItem) return false;
        if (item->GetAttribute(0) != kSideItemKind) return refuse(kErrNotSideItem);
        // An equal grade is enough: a target of grade 3 takes a side item of 3 or 4 but not of 2.
        if (item->GetAttribute(kAttrGrade) < targetItem->GetAttribute(kAttrGrade)) return refuse(kErrLowSideItem);
        Place(sideItem, item);
        petsvc::DropCarried();
        return true;
    }
    return false;
}

void CUIEquipMentReinforce::ShowLevelWarning() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!targetItem || !boxes) return;
    char text[1024] = {};
    const std::string name = craft::NameOfType(targetItem->GetId().type);
    if (CTextMgr* texts = CTextMgr::GetInstance())
        texts->FormatText(kTextWarning, text, sizeof text, "%d,%s", targetItem->GetOption(kOptionLevel), name.c_str());
    if (CUIMsgBox* box = boxes->ShowMsgBox(0, kWarningBox, 0, 0, 0, 0, 0, 0, text, true, true)) box->PlaceAboveCentre();
}

void CUIEquipMentReinforce::SendReinforce() {
    if (!targetItem || !boosterItem) return;
    // The side item may be null here; target and booster go by reference and were tested above.
    if (SendEquipReinforce(*targetItem, *boosterItem, sideItem, uint8_t(RequestedLevel(*targetItem, *boosterItem))) != 0) {
        ClearSlots();
        return;
    }
    // The interaction state and the pending mark are set only after a successful send.
    // ApplyReinforceResult takes both back.
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) {
        slots->SetInteractionState(kInteractionState);
        SetRequestPending(true);
    }
}

void CUIEquipMentReinforce::OnReinforceResult(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return;
    // The buffer is cleared first, so fields beyond the end of a short answer read as 0 and not as
    // bytes left from the answer before.
    reinforceResult.fill(0);
    std::copy(bytes, bytes + std::min(size, kAnswerSize), reinforceResult.begin());
    KeepAnswer(bytes, size, kAnswerSize);
    CUIMgr* ui = ReinforceUi(uiMgr);
    // A closed window draws no gauge: its result applies at once rather than never.
    if (!ui || !ui->IsWindowOpen(kWindowId)) {
        ApplyReinforceResult();
        return;
    }
    // A gauge still running from an earlier answer is stopped before the new one replaces it.
    if (gauge) gauge->Deactivate();
    gauge = std::make_unique<CUIGauge>(ui);
    gauge->total = gaugeDuration;
    gauge->elapsed = 0.0f;
    gauge->Activate();
    hud::PlayUiSound("ing.wav");
    if (CUIEffect_SF* progress = ProgressWindow()) {
        progress->Activate();
        progress->Start(reinforceResult[1] == 1);
    }
}

void CUIEquipMentReinforce::Show() {
    ShowImagesAndControls();
    petsvc::DrawSlotItem(targetItem, GetControl(kTargetSlot), false);
    petsvc::DrawSlotItem(boosterItem, GetControl(kBoosterSlot), false);
    petsvc::DrawSlotItem(sideItem, GetControl(kSideSlot), false);
    if (hoveredItem)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(hoveredItem, false, false, false, false, 0, 0);
    CUIEffect_SF* progress = ProgressWindow();
    if (gauge) gauge->Show();
    if (progress && progress->IsActive()) progress->Show();
    if (!gauge) return;
    // The gauge and the animation are moved on from the drawing code, by one frame time per call.
    gauge->Update(frameTime);
    // The result waits for both the gauge and the animation, whichever ends last.
    const bool animationDone = !progress || !progress->IsActive() || progress->IsFinished();
    if (progress && progress->IsActive() && !progress->IsFinished()) progress->Update(frameTime);
    if (animationDone && gauge->elapsed >= gauge->total) {
        if (progress) progress->Deactivate();
        gauge->Deactivate();
        // The gauge is gone before the result is applied and the window closes. Deactivate then
        // finds no gauge and does not apply the same answer a second time.
        gauge.reset();
        ApplyReinforceResult();
        if (CUIMgr* ui = ReinforceUi(uiMgr)) ui->CloseWindowLater(kWindowId);
    }
}

void CUIEquipMentReinforce::ApplyReinforceResult() {
    CPlayer* player = craft::LocalPlayer();
    NuvorItemSlotManager* slots = craft::LocalSlots();
    if (!player || !slots) return;
    // The slots are emptied before items are deleted below; otherwise the window could keep
    // pointing at a deleted item.
    ClearSlots();
    const uint8_t* a = reinforceResult.data();
    // Each item takes 10 bytes: type, id, bag and slot. For the booster at 13 the type is at 13 to
    // 16, the id at 17 to 20, the bag at 21 and the slot at 22. The records at 3, 13 and 23 end
    // just before byte 33, the level.
    const auto id = [&](int at) { return NuvorID2(craft::GetU32(a + at), craft::GetU32(a + at + 4)); };
    // Each item is found by its identity: an answer naming an item the bags do not hold at that
    // place changes nothing of it, and is reported once.
    bool reported = false;
    const auto find = [&](int at) -> NuvorItem* {
        const NuvorID2 wanted = id(at);
        if (wanted.IsNull()) return nullptr;
        NuvorItem* item = slots->FindItem(wanted);
        if (item && item->inven == a[at + 8] && item->slot == a[at + 9]) return item;
        if (!reported) NuvorItemSlotManager::ReportMissingItem("Reinforce item mismatch in EquipmentReinforce", "Can't found item", wanted.type, wanted.id);
        reported = true;
        return nullptr;
    };
    // An error leaves all three items as they are, but the closing steps at the end still run.
    if (a[0] != 0) {
        ShowProcessError(a[0]);
    } else {
        const bool success = a[1] == 1;
        NuvorItem* target = find(3);
        NuvorItem* booster = find(13);
        NuvorItem* side = find(23);
        hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
        petsvc::Post(success ? kTextSuccess : kTextFailure, 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
            effects->SetEffectTime(2.0f);
        }
        // Byte 2 counts only on a failure, where 1 means the target is lost. In the other cases
        // the target takes the level in byte 33, so a failure can change its level too.
        if (!success && a[2] == 1) {
            if (target) slots->DeleteSlotItem(target, __LINE__, __FILE__, "Booster WorkItem");
        } else if (target) {
            target->SetOption(kOptionLevel, a[33]);
        }
        // The side item and the booster are used up whether the reinforcement succeeded or failed.
        if (side) slots->DeleteSlotItem(side, __LINE__, __FILE__, "Booster SideItem");
        if (booster) slots->DeleteSlotItem(booster, __LINE__, __FILE__, "Booster Item");
        if (success && a[33] >= 12) hud::PlayUiSound("Booster_Nomal_Reinforce_Success.wav");
        slots->UpdateWeight(true);
    }
    // Errors pass through here too, so the window can send again and the player leaves the
    // interaction state.
    SetRequestPending(false);
    slots->SetInteractionState(0);
    player->SetNextState(0x60006);
}

bool CUIEquipMentReinforce::OnMouseMove() {
    if (gauge) gauge->OnMouseMove();
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffset[0], dragOffset[1], x, y)) SetPosition(x, y);
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // The hovered item is worked out anew on each move, so its info disappears when the cursor
    // leaves the slot or the slot has been emptied.
    hoveredItem = nullptr;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (!control->HitTest(cx, cy)) continue;
        if (int(i) == kTargetSlot && targetItem) hoveredItem = targetItem;
        else if (int(i) == kBoosterSlot && boosterItem) hoveredItem = boosterItem;
        else if (int(i) == kSideSlot && sideItem) hoveredItem = sideItem;
    }
    // A separate loop passes the move to every control, without stopping at the first that reacts.
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

void CUIEquipMentReinforce::Deactivate() {
    CUIBase::Deactivate();
    if (CUIEffect_SF* progress = ProgressWindow()) progress->Deactivate();
    if (gauge) {
        gauge->Deactivate();
        gauge.reset();
        // An answer already in hand is applied rather than dropped with the gauge.
        if (IsRequestPending() && HasAnswer()) ApplyReinforceResult();
    }
    // Items placed but never sent are freed here; after an applied result the slots are already
    // empty and this changes nothing.
    ClearSlots();
    // The warning box goes with the window; left open, it would keep Blocked true at the next
    // opening.
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kWarningBox, false);
}

void CUIEquipMentReinforce::OnModelChanged(int change) {
    if (change != craft::kReinforceAnswer) return;
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    TakeReinforceAnswer(answer.data(), answer.size());
}
