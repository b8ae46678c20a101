// The transcendence confirmation (568) and the transcendence stone dialog (569).
#include "Interface3/Composition/UIConfirmTranscendence.h"
#include "Interface3/Composition/UITranscendenceStoneDlg.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "Network/CraftMessages.h"
#include "Network/CraftRequests.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kTransEquipmentInven = 0;
constexpr int kTransSocketGrade = 17;

void TransClick() { hud::PlayUiSound("click.wav"); }

// Falls back to the global manager when the window was built without one; the result may still be
// null, so callers test it.
CUIMgr* TransWindows(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

// A game text with one "%s" argument, as a refusal or result line (message type 6).
void TransPost(int text, const char* name) {
    // Starts empty so that a missing text manager gives an empty line instead of unset memory.
    char line[1024] = "";
    if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(text, line, sizeof line, "%s", name ? name : "");
    hud::ChatLine(line, 6);
}

// Offers a right button press or release to the controls in index order and stops at the first
// that takes it.
bool TransAnyControlTakes(const CUIBase& window, bool press) {
    for (size_t i = 0; i < window.GetControlCount(); ++i) {
        CUIControlBase* control = window.GetControl(int(i));
        if (press ? control->OnRButtonDown() : control->OnRButtonUp()) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- the confirmation

CUIConfirmTranscendence::CUIConfirmTranscendence(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    // Starts as a blank key; RequestTranscendence sends whatever key stands here, so it has to be
    // set before the player confirms.
    npcKey = EntityKey();
    LoadLayout("post_pop_revive.ui");
    // The handlers go by fixed control indices, so a layout with another count makes the window
    // unopenable.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

// Checks on the client before sending. A missing player or status fails silently, the other
// refusals write a chat line. True means just that the request went out, not that the server
// granted it.
bool CUIConfirmTranscendence::RequestTranscendence() {
    CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (!player || !status) return false;
    // The base level stops at 115; the levels above it are counted apart.
    if (int(status->level) + int(status->conquerorLevel) < kLevelNeeded) {
        hud::ChatLine(hud::GameText(kTextLevelTooLow), 6);
        return false;
    }
    if (player->IsTranscended()) {
        hud::ChatLine(hud::GameText(kTextAlreadyTranscended), 6);
        return false;
    }
    return SendTranscendenceConfirm(npcKey) == 0;
}

bool CUIConfirmTranscendence::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CUIConfirmTranscendence::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        SetRect(x, y, m_width, m_height);
        // The controls keep their own places, so they have to be moved along with the window.
        UpdateChildPositions();
        return true;
    }
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseMove()) return true;
    return HitTest();
}

bool CUIConfirmTranscendence::OnLButtonUp() {
    const int taken = ReleasedControlIndex();
    if (taken < 0) return false;
    CUIMgr* ui = TransWindows(m_manager);
    if (taken == kClose || taken == kCancel) {
        TransClick();
        if (ui) ui->CloseWindow(kWindowId);
    } else if (taken == kConfirm) {
        TransClick();
        // The result is ignored on purpose of the flow: the window closes after a refusal too, and
        // the reason stands in the chat.
        RequestTranscendence();
        if (ui) ui->CloseWindow(kWindowId);
    }
    return true;
}

bool CUIConfirmTranscendence::OnRButtonDown() { return TransAnyControlTakes(*this, true); }
bool CUIConfirmTranscendence::OnRButtonUp() { return TransAnyControlTakes(*this, false); }

// ---------------------------------------------------------------- the stone dialog

CUITranscendenceStoneDlg::CUITranscendenceStoneDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("revivestone.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    ResetPosition();
}

// Takes the size from the layout before anchoring, then moves the controls to the resulting place.
// Activate calls it again, so each opening starts from the layout's anchor.
void CUITranscendenceStoneDlg::ResetPosition() {
    m_width = GetLayoutWidth();
    m_height = GetLayoutHeight();
    ApplyAnchor(GetAnchorKind());
    SetPosition(m_x, m_y);
    UpdateChildPositions();
}

void CUITranscendenceStoneDlg::Activate() {
    CUIBase::Activate();
    ResetPosition();
}

void CUITranscendenceStoneDlg::Deactivate() {
    // Both items are released before the pointers are dropped, or they would stay marked in use.
    // m_pending is left alone: a request still out keeps blocking a second one until its answer
    // arrives.
    if (m_stone) m_stone->inUse = false;
    if (m_target) m_target->inUse = false;
    m_stone = m_target = nullptr;
    // The socket warning belongs to this window and must not outlive it.
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kWarningBoxKind, false);
    CUIBase::Deactivate();
}

// Releases the old stone before marking the new one, so passing the same item again leaves it
// marked; null just empties the place.
void CUITranscendenceStoneDlg::SetStone(NuvorItem* item) {
    if (m_stone) m_stone->inUse = false;
    m_stone = item;
    if (m_stone) m_stone->inUse = true;
}

void CUITranscendenceStoneDlg::ClearTarget() {
    if (m_target) m_target->inUse = false;
    m_target = nullptr;
}

bool CUITranscendenceStoneDlg::WarningBoxOpen() const {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    return boxes && boxes->HasBoxOfKind(kWarningBoxKind);
}

// Tells whether the item's sockets hold something, and looks just at items whose attribute 1 is
// 17. The count is capped at the entries of the record so the loop stays inside it.
bool CUITranscendenceStoneDlg::HoldsSocketedItems(const NuvorItem* item) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!items || !item || item->GetAttribute(1) != kTransSocketGrade) return false;
    const int sockets = std::min(items->GetSocketCount(item), SocketRecord::kEntries);
    const SocketRecord* record = sockets > 0 ? items->GetSocketInfo(item) : nullptr;
    if (!record) return false;
    const CItemScriptManager* scripts = GetItemScriptManager();
    for (int i = 0; i < sockets; ++i) {
        const SocketRecord::Entry& entry = record->entries[i];
        // An entry counts with a positive type, a nonzero state and a known script; a type of 0 or
        // -1 is passed over.
        if (entry.itemType > 0 && entry.state != 0 && scripts && scripts->Find(entry.itemType)) return true;
    }
    return false;
}

// Makes the carried item the target. The recipe is looked up before the old target is released, so
// a refused item leaves the earlier choice standing.
bool CUITranscendenceStoneDlg::DropTarget() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!carried || carried->inUse || m_pending || !items) return false;
    int32_t recipe = 0;
    if (!items->FindTranscendenceRecipe(carried->GetId().type, recipe)) {
        hud::ChatLine(hud::GameText(kTextNoRecipe), 6);
        return false;
    }
    ClearTarget();
    // Kept for SendTranscendence, which sends the recipe together with the two items.
    m_recipeId = recipe;
    m_target = carried;
    m_target->inUse = true;
    // A warning only: the target is already set and stays set while the box is open.
    if (HoldsSocketedItems(carried))
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
            // The box is centred first: on a 1024 by 768 screen it gets x 362 and y 324, before
            // PlaceAboveCentre adjusts it.
            const int w = 300, h = 120;
            if (CUIMsgBox* box = boxes->ShowMsgBox(0, kWarningBoxKind, 0, 0, (GetScreenWidth() - w) / 2,
                                                   (GetScreenHeight() - h) / 2, w, h, hud::GameText(kTextSocketWarning),
                                                   true, true))
                box->PlaceAboveCentre();
        }
    mouse->Clear();
    return true;
}

// Needs a stone from SetStone and a target from DropTarget. The pending flag is set after a
// successful send, so a failed one can be tried again.
bool CUITranscendenceStoneDlg::SendTranscendence() {
    if (!m_target || !m_stone || m_pending) return false;
    if (SendTranscendenceStone(uint32_t(m_recipeId), *m_stone, *m_target) != 0) return false;
    m_pending = true;
    return true;
}

// Swaps the used items for the product. What is deleted follows the ids in the answer, not the
// window's pointers, so it also works after the window was closed.
void CUITranscendenceStoneDlg::RecvPacket(uint32_t firstType, uint32_t firstId, uint32_t secondType, uint32_t secondId,
                                          const QR_ITEM& product) {
    m_pending = false;
    NuvorItemSlotManager* slots = craft::LocalSlots();
    // The window lets go of both before they are deleted.
    m_stone = m_target = nullptr;
    // An id not found in the slots is skipped. Both items go before the product is placed, so it
    // can take a slot one of them held.
    if (slots)
        for (const NuvorID2 used : {NuvorID2(firstType, firstId), NuvorID2(secondType, secondId)})
            if (NuvorItem* item = slots->FindItem(used))
                slots->DeleteSlotItem(item, __LINE__, __FILE__, "CUITranscendenceStoneDlg::RecvPacket");
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // A stack of 0 means the answer carries no product, and nothing is created.
    if (slots && items && product.stack != 0)
        if (NuvorItem* item = items->CreateItem(product)) {
            // On success the slots keep the item; when they refuse it, it still belongs to this
            // method and has to be deleted here.
            if (slots->SetItem(product.inventory, product.slot, item, "transcendence item - RecvPacket"))
                TransPost(kTextMade, item->GetName());
            else
                delete item;
        }
    // Comes last so that the weight covers both the removals and the new item.
    if (slots) slots->UpdateWeight();
}

void CUITranscendenceStoneDlg::ShowFailure() {
    m_pending = false;
    // The message needs the target's name, so after the window was closed the failure passes
    // without a line; the pending flag is cleared either way.
    if (!m_target) return;
    const CItemScript* script = m_target->GetScript();
    TransPost(kTextFailed, script ? script->displayName.c_str() : m_target->GetName());
}

void CUITranscendenceStoneDlg::TakeStoneAnswer(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return;
    QR_ITEM product;
    // Byte 0 is the result, the two ids start at 1 and 11 with 8 bytes read from each, and the
    // product starts at 21. A code of 0 with too few bytes or an unreadable product is treated as
    // a failure.
    if (bytes[0] == 0 && size >= kAnswerSize && QR_ITEM::Read(bytes + 21, QR_ITEM::kSize, product))
        RecvPacket(craft::GetU32(bytes + 1), craft::GetU32(bytes + 5), craft::GetU32(bytes + 11), craft::GetU32(bytes + 15),
                   product);
    else
        ShowFailure();
    CUIMgr* ui = TransWindows(m_manager);
    // Toggling closes an open window but would open a closed one, hence the test; closing also
    // releases a target left by a failure.
    if (ui && ui->IsWindowOpen(kWindowId)) ui->ToggleWindow(kWindowId);
}

bool CUITranscendenceStoneDlg::OnLButtonDown() {
    // The warning box blocks presses and releases here until it is answered.
    if (WarningBoxOpen()) return false;
    return PressAndStartDrag(m_dragX, m_dragY);
}

bool CUITranscendenceStoneDlg::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

bool CUITranscendenceStoneDlg::OnLButtonUp() {
    if (WarningBoxOpen()) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    CUIMgr* ui = TransWindows(m_manager);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            // While the answer is awaited, clicks are taken but do nothing, so the target cannot
            // be changed and the buttons cannot close the window.
            if (m_pending) return true;
            switch (int(i)) {
                case kTitle: {
                    int x = 0, y = 0;
                    CUIControlBase::CursorPos(x, y);
                    m_dragX = x - m_x;
                    m_dragY = y - m_y;
                    break;
                }
                case kClose:
                    TransClick();
                    if (ui) ui->CloseWindow(kWindowId);
                    break;
                // Clicking the filled place gives the target back.
                case kTarget:
                    if (m_target) {
                        TransClick();
                        ClearTarget();
                    }
                    break;
                case kConfirm:
                    TransClick();
                    // The window stays open after sending; TakeStoneAnswer closes it.
                    SendTranscendence();
                    break;
                case kCancel:
                    TransClick();
                    ClearTarget();
                    if (ui) ui->CloseWindow(kWindowId);
                    break;
                default: break;
            }
            return true;
        }
        if (control->OnLButtonRelease()) {
            if (m_pending) return true;
            if (!mouse || !mouse->GetPickedItem()) return false;
            // Equipped items are not materials: the cursor lets go of it.
            if (mouse->GetSourceContainer() == kTransEquipmentInven) {
                mouse->Clear();
                return false;
            }
            // A drop counts on the target control alone; on another control the item stays on the
            // cursor.
            return int(i) == kTarget && DropTarget();
        }
    }
    return false;
}

bool CUITranscendenceStoneDlg::OnRButtonDown() { return TransAnyControlTakes(*this, true); }
bool CUITranscendenceStoneDlg::OnRButtonUp() { return TransAnyControlTakes(*this, false); }

void CUITranscendenceStoneDlg::Show() {
    ShowImagesAndControls();
    // Just the target gets an icon; the stone is held without being drawn here.
    if (!m_target) return;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance())
        craft::DrawIconAt(items->GetItemIconTexture(m_target), GetControl(kTarget));
}

void CUITranscendenceStoneDlg::OnModelChanged(int change) {
    if (change != craft::kStoneAnswer) return;
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    TakeStoneAnswer(answer.data(), answer.size());
}
