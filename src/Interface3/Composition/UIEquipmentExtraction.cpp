/*
 * Breaks up one equipment item and reveals what it yields. DropOnSlot marks the item in use and
 * takes the item slots' lock, SendExtraction sends the request, and OnModelChanged brings the
 * answer or a refusal back. An answer is kept whole while OnExtractionResult draws a random reveal
 * schedule; Update then only advances the clock, and Show plays the animation and finishes the job
 * when the time is up. Reset is the common way back to an empty window: it frees the item, the
 * lock, the pending flag and the kept answer.
 */
#include "Interface3/Composition/UIEquipmentExtraction.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/CraftRequests.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Random.h"
#include "tables/CraftSystemMgr.h"
#include "Network/CraftMessages.h"

#include <algorithm>
#include <cmath>

std::array<float, CUIEquipmentExtraction::kRecords> CUIEquipmentExtraction::revealTime{};
std::array<uint8_t, CUIEquipmentExtraction::kRecords> CUIEquipmentExtraction::revealed{};

namespace {

constexpr int kContentExcludedItems = 154;
constexpr int kRefusedKind = 187;

CUIMgr* ExtractionUi(CUIMgr* own) { return own ? own : CUIMgr::GetInstance(); }

// Only the lock this window took is given back: another window's pending request stays.
void SetSlotsIdle(bool& holdsLock) {
    if (!holdsLock) return;
    // The caller's flag is cleared through the reference, so a second call does nothing even if
    // another window has taken the lock since.
    holdsLock = false;
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) {
        slots->request.requestPending = 0;
        slots->SetInteractionState(0);
    }
}

}  // namespace

CUIEquipmentExtraction::CUIEquipmentExtraction(CUIMgr* manager) : CUIBase(kWindowId), uiMgr(manager) {
    LoadLayout("08_Made_7.ui");
    // A layout with another control count keeps the window from opening, and the return comes
    // before the control pointers below are used.
    if (GetControlCount() != size_t(kControls)) {
        SetOpenable(false);
        return;
    }
    progressImage = GetControl(kProgress);
    for (int i = 0; i < 3; ++i) frameControls[i] = GetControl(kCrystal0 + i);
    barWidth = progressImage->GetWidth();
    barHeight = progressImage->GetHeight();
}

float CUIEquipmentExtraction::CrystalInterval(float elapsed) {
    static constexpr float kIntervals[9] = {0.3f, 0.2f, 0.1f, 0.02f, 0.001f, 0.0001f, 0.1f, 0.2f, 0.3f};
    // Whole seconds pick the interval: 4.5 s gives entry 4, a swap every 0.001 s. The clamp keeps
    // a late frame, such as 9.02 s, on the last entry instead of reading past the table.
    const int second = std::clamp(int(elapsed), 0, 8);
    return kIntervals[second];
}

int CUIEquipmentExtraction::ResultCount() const {
    // Byte 0 is the result and byte 1 the record count. The cap at kRecords keeps a larger count
    // from leading readers past the records.
    if (!HasAnswer() || GetAnswer().size() < 2) return 0;
    return std::min(int(GetAnswer()[1]), kRecords);
}

uint32_t CUIEquipmentExtraction::ResultType(int i) const {
    if (i < 0 || i >= ResultCount()) return 0;
    // Records follow the two leading bytes back to back, so record 3 starts at 2 + 3 *
    // QR_ITEM::kSize.
    return craft::GetU32(GetAnswer().data() + 2 + size_t(i) * QR_ITEM::kSize);
}

bool CUIEquipmentExtraction::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, dragOffset[0], dragOffset[1]); }

bool CUIEquipmentExtraction::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kClose:
                case kClose2:
                    // Closing is ignored while a request is pending, because the answer still
                    // needs the item and the lock.
                    if (!IsRequestPending()) {
                        Reset();
                        hud::PlayUiSound("click.wav");
                        if (CUIMgr* ui = ExtractionUi(uiMgr)) ui->CloseWindow(kWindowId);
                    }
                    break;
                case kExtract:
                    if (IsRequestPending()) return false;
                    SendExtraction();
                    break;
                case kItemSlot:
                    if (!IsRequestPending()) Reset();
                    break;
                default: break;
            }
            return true;
        }
        if (control->OnLButtonRelease() && int(i) == kItemSlot) return DropOnSlot();
    }
    return false;
}

bool CUIEquipmentExtraction::DropOnSlot() {
    NuvorItemSlotManager* slots = craft::LocalSlots();
    if (!slots || slots->IsRequestPending() || IsRequestPending()) return false;
    NuvorItem* item = petsvc::CarriedItem();
    if (!item || item->inUse) return false;
    // An item with inven 0 cannot be extracted; it is taken off the cursor without a message.
    if (item->inven == 0) {
        petsvc::DropCarried();
        return false;
    }
    const CCraftSystemMgr* craftTables = CCraftSystemMgr::GetInstance();
    const CDecompositionInfoTable* decomposition = craftTables ? craftTables->GetDecompositionInfoTable() : nullptr;
    const CItemScript* script = item->GetScript(__LINE__, __FILE__);
    const bool excluded = item->GetAttribute(78) > 0 && hud::ContentOn(kContentExcludedItems);
    // An item needs an entry in the decomposition table, so a missing table refuses everything. A
    // missing script alone does not refuse.
    if (excluded || !decomposition || !decomposition->Find(int(item->GetId().type)) ||
        (script && script->GetAttribute(0) == kRefusedKind)) {
        petsvc::Post(kTextRefused, 6);
        return false;
    }
    // A new item on a filled slot lets the earlier one go instead of leaving it busy.
    if (extractItem && extractItem != item) extractItem->inUse = false;
    item->inUse = true;
    extractItem = item;
    slots->request.requestPending = 1;
    // Remembers that the lock is ours, which is what later allows SetSlotsIdle to release it.
    holdsSlotLock = true;
    petsvc::DropCarried();
    return true;
}

void CUIEquipmentExtraction::SendExtraction() {
    if (!craft::LocalPlayer() || IsRequestPending()) return;
    if (!extractItem) {
        Reset();
        return;
    }
    // The leading :: reaches the free function that sends the request; without it the name would
    // resolve to this method. On a nonzero return nothing is marked pending, so the player can
    // press again.
    if (::SendExtraction(*extractItem, npcKey) != 0) return;
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) {
        slots->request.requestPending = 1;
        slots->SetInteractionState(kInteractionState);
        holdsSlotLock = true;
    }
    SetRequestPending(true);
}

void CUIEquipmentExtraction::OnExtractionResult(const uint8_t* bytes, size_t size) {
    KeepAnswer(bytes, size, kAnswerSize);
    revealTime.fill(0.0f);
    revealed.fill(0);
    // Only the first eleven results get a time. With 15 results, the last four have none but still
    // reach the inventory in CompleteExtraction.
    const int timed = std::min(ResultCount(), kTimedResults);
    constexpr float kScale = 1.0f / 32767.0f;
    for (int i = 0; i < timed; ++i) {
        const int a = plat::Rand();
        const int b = plat::Rand();
        const float u1 = std::fabs(float(a - b) * kScale);
        // Each result draws its time between a jittered lower bound and a fixed upper one. For
        // result 0 the lower bound is 8.0 shifted by -0.7 to +0.7 and the upper is 8.5; for result
        // 10 they are 3.0 with the same shift and 3.5. The shift can push the lower bound above
        // the upper, hence the swap.
        float lo = u1 * 1.4f - 0.7f + RevealBound(i + 1);
        float hi = RevealBound(i);
        if (hi < lo) std::swap(lo, hi);
        const int c = plat::Rand();
        const int d = plat::Rand();
        const float u2 = std::fabs(float(c - d) * kScale);
        float t = lo + u2 * (hi - lo);
        // Keeps every time at least half a second before the end, so the last icon is seen before
        // the window completes.
        if (t >= kAnimationLength - 0.5f) t = kRevealCeiling;
        if (t <= 0.0f) t = kRevealFloor;
        revealTime[size_t(i)] = t;
    }
    // The draws run from late to early, so sorting gives result 0 the earliest time and the icons
    // fill the slots in order.
    std::sort(revealTime.begin(), revealTime.begin() + timed);
    animating = 1;
    elapsed = 0.0f;
    hud::PlayUiSound("crystal_item_extraction.wav");
}

void CUIEquipmentExtraction::Update(float seconds) {
    if (animating) elapsed += seconds;
    // An NPC that is gone or too far away closes the window only while no request is pending.
    if (!IsRequestPending() && NpcGoneOrFar(1000.0f))
        if (CUIMgr* ui = ExtractionUi(uiMgr)) ui->CloseWindowLater(kWindowId);
}

void CUIEquipmentExtraction::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (animating) {
        // At most one picture change happens per drawn frame. In the middle seconds the interval
        // is shorter than a usual frame, so the crystal changes on every draw.
        if (elapsed >= nextFrameTime) {
            nextFrameTime += CrystalInterval(elapsed);
            crystalFrame = (crystalFrame + 1) % crystalFrameCount;
        }
        DrawControl(frameControls[crystalFrame]);
        const int timed = std::min(ResultCount(), kTimedResults);
        for (int i = 0; i < timed; ++i)
            if (revealTime[size_t(i)] < elapsed) revealed[size_t(i)] = 1;
        // The bar grows with time: at 4.5 of 9 seconds a 200 pixel bar is drawn 100 wide.
        const int width = std::clamp(int(elapsed / kAnimationLength * float(barWidth)), 0, barWidth);
        craft::DrawImagePart(progressImage, width);
        if (elapsed > kAnimationLength) {
            // The source item is deleted only for result 0. Clearing the pointer first matters
            // because the Reset calls that follow would otherwise touch the deleted item.
            if (AnswerResult() == 0 && extractItem) {
                NuvorItem* item = extractItem;
                extractItem = nullptr;  // forgotten before it is deleted
                if (NuvorItemSlotManager* slots = craft::LocalSlots())
                    slots->DeleteSlotItem(item, __LINE__, __FILE__, "Delete Equipment Extraction");
            }
            CompleteExtraction();
            Reset();
            return;
        }
    } else {
        DrawControl(frameControls[0]);
    }
    // The crystal pictures are left out here, since the current one has already been drawn above.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (int(i) < kCrystal0 || int(i) > kCrystal2) DrawControl(GetControl(int(i)));
    if (extractItem) petsvc::DrawSlotItem(extractItem, GetControl(kItemSlot), false);
    // The layout has seven result slots, so with nine results seven icons appear although all nine
    // are created.
    const int shown = std::min(ResultCount(), kShownResults);
    for (int i = 0; i < shown; ++i)
        if (revealed[size_t(i)]) craft::DrawIconAt(craft::IconOfType(ResultType(i)), GetControl(kFirstResult + i));
    if (showItemInfo && extractItem)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(extractItem, false, false, false, false, 0, 0);
}

bool CUIEquipmentExtraction::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffset[0], dragOffset[1], x, y)) SetPosition(x, y);
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    showItemInfo = 0;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        // Each control under the cursor overwrites the flag, so the last one hit decides; the item
        // slot has the highest index and wins over anything it overlaps.
        if (control->HitTest(cx, cy)) showItemInfo = int(i) == kItemSlot && extractItem ? 1 : 0;
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

void CUIEquipmentExtraction::Activate() {
    CUIBase::Activate();
    // This is a point on the elapsed scale, not a countdown. A value left from a finished run
    // would freeze the crystal until the new run caught up with it.
    nextFrameTime = 0.3f;
    crystalFrame = 0;
}

void CUIEquipmentExtraction::Deactivate() {
    CUIBase::Deactivate();
    // Closing with a request in flight keeps the item, the lock and any running schedule for the
    // answer.
    if (!IsRequestPending()) Reset();
}

void CUIEquipmentExtraction::CompleteExtraction() {
    hud::PlayUiSound("suces.wav");
    petsvc::Post(kTextDone, 12);
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(CUIEffectMgr::kSuccess);
        effects->SetEffectTime(2.0f);
    }
    CPlayer* player = craft::LocalPlayer();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const int n = ResultCount();
    for (int i = 0; i < n && player && items; ++i) {
        QR_ITEM record;
        const size_t at = 2 + size_t(i) * QR_ITEM::kSize;
        // Records with type 0 are empty places and create nothing.
        if (QR_ITEM::Read(GetAnswer().data() + at, QR_ITEM::kSize, record) && record.type != 0)
            items->CreateAndAddItem(record, player, false);
    }
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) slots->UpdateWeight(true);
    SetSlotsIdle(holdsSlotLock);
    // The pending flag must fall before Deactivate, which resets the window only when nothing is
    // pending. The records have to be read before that point too, because Reset forgets the
    // answer.
    SetRequestPending(false);
    if (CUIMgr* ui = ExtractionUi(uiMgr)) ui->CloseWindowLater(kWindowId);
    Deactivate();
}

// May run twice in a row, as at the end of the animation: the second pass finds no item and no
// lock to give back. Without a local player it changes nothing.
void CUIEquipmentExtraction::Reset() {
    if (!craft::LocalPlayer()) return;
    if (extractItem) {
        NuvorItemManager::PlayItemSound(extractItem->GetId().type);
        extractItem->inUse = false;
        extractItem = nullptr;
    }
    showItemInfo = 0;
    SetSlotsIdle(holdsSlotLock);
    SetRequestPending(false);
    ForgetAnswer();
    revealTime.fill(0.0f);
    revealed.fill(0);
    animating = 0;
    elapsed = 0.0f;
}

void CUIEquipmentExtraction::OnModelChanged(int change) {
    if (change == craft::kExtractionRefused) {
        // A refusal leaves the source item in the bag, merely no longer in use.
        Reset();
    } else if (change == craft::kExtractionResult) {
        const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
        OnExtractionResult(answer.data(), answer.size());
    }
}
