/*
 * Exchanges an accessory for another through a server request. Dropping a held accessory fills
 * slot 1 and builds a preview in slot 2 from the change table; the exchange button needs both,
 * sends the request and leaves the idle state. The answer arrives through OnModelChanged, is
 * copied into m_answer and is read by _ApplyResult, which updates the inventory, returns to idle
 * and closes the window. While a request is out, closing, double-clicks and further presses have
 * no effect.
 */
#include "Interface3/MainInterface/UIChangeAccessory.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/ItemUseRequests.h"
#include "Network/Disposer.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/ChangeAccessoryTable.h"
#include "tables/TextMgr.h"

#include <cstring>

namespace {
constexpr int kOptionLevel = 79;

// Builds the number byte by byte, lowest first, so it can read at unaligned offsets such as 5 or
// 19: bytes 01 02 00 00 give 513.
uint32_t AccessoryLe32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
NuvorItemSlotManager* AccessorySlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The exchange item is the table's material, the accessory its use item.
int MakeItemFor(const NuvorItem& exchange, const NuvorItem& accessory) {
    return ChangeAccessoryTable::Instance().GetMakeItem(int(accessory.GetId().type), int(exchange.GetId().type));
}
}  // namespace

CUIChangeAccessory::CUIChangeAccessory(CUIMgr* manager)
    : CUIStandardWindowBase(manager, kWindowId, "accessory_exchange.ui") {
    m_skipProgress = true;
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    // Slot numbers are one less than control numbers: slot 1 sits on control 2 and slot 2 on
    // control 3. Slot 0, the exchange item, has no control of its own.
    AddSlot(0, nullptr, true, false);
    AddSlot(1, GetControl(2), true, true);
    AddSlot(2, GetControl(3), true, true);
}

CUIChangeAccessory::~CUIChangeAccessory() { ClearPreview(); }

// Slot 2 holds only a raw pointer to the preview, so it is emptied before the reset deletes the
// item; the other order would leave the slot dangling.
void CUIChangeAccessory::ClearPreview() {
    if (GetSlotItem(2) == m_preview.get()) SetSlotItem(2, nullptr);
    m_preview.reset();
}

void CUIChangeAccessory::EmptyCells() {
    ClearPreview();
    ReleaseSlotItems();
}

// Zero accepts the item. A refusal by the base check is passed on unchanged, and only then is the
// table asked, where a result of 0 means the pair makes nothing.
int CUIChangeAccessory::CheckItem(int slotIndex, NuvorItem* item) {
    if (!item) return kTextRefused;
    const int base = CUIStandardWindowBase::CheckItem(slotIndex, item);
    if (base != 0) return base;
    NuvorItem* exchange = GetSlotItem(0);
    if (!exchange || MakeItemFor(*exchange, *item) == 0) return kTextRefused;
    return 0;
}

bool CUIChangeAccessory::OnLButtonDblClk() {
    if (m_applyState != kIdle) return false;
    // A double-click on either filled cell takes back both the accessory and its preview, as
    // neither makes sense alone. The exchange item stays in slot 0.
    for (int cell : {1, 2}) {
        const Slot& slot = m_slots[cell];
        if (slot.item && slot.control && slot.control->OnLButtonDblClk()) {
            ClearPreview();
            SetSlotItem(1, nullptr);
            return false;
        }
    }
    return false;
}

void CUIChangeAccessory::Deactivate() {
    CUIStandardWindowBase::Deactivate();
    EmptyCells();
}

bool CUIChangeAccessory::OnLButtonUp() {
    for (int i = 0; i < int(m_controls.size()); ++i) {
        CUIControlBase* control = m_controls[size_t(i)];
        if (control->OnLButtonUp()) {
            if (i == 0) {
                BeginDrag();
                return true;
            }
            if (i == 1 || i == 5) {
                // The click counts as handled even while a request is out, but the window then
                // stays open to receive the answer.
                if (m_applyState == kIdle) {
                    hud::PlayUiSound("click.wav");
                    CloseSelf();
                }
                return true;
            }
            if (i == 4) {
                if (m_applyState == kIdle) PressExchange();
                return true;
            }
        }
        if (control->OnLButtonRelease()) {
            if (i == 2) {
                DropHeldAccessory();
                return true;
            }
            if (i == 3) return true;
        }
    }
    return false;
}

void CUIChangeAccessory::DropHeldAccessory() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* held = mouse ? mouse->GetPickedItem() : nullptr;
    NuvorItem* exchange = GetSlotItem(0);
    if (!held || !exchange) return;
    const int code = CheckItem(2, held);
    // A positive code is a text number to show; a negative one refuses the item without a message.
    if (code > 0) hud::ChatLine(hud::GameText(code), 6);
    else if (code == 0) SetSlotItem(1, held);
    // The preview shows what the table makes of the held accessory, accepted or not.
    ClearPreview();
    const int make = MakeItemFor(*exchange, *held);
    CItemScriptManager* scripts = GetItemScriptManager();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // Leaving here keeps slot 2 empty, which makes PressExchange refuse with its empty-cells
    // message.
    if (make == 0 || !scripts || !scripts->Find(make) || !items) return;
    m_preview.reset(items->CreateItemFromID2(NuvorID2(uint32_t(make), 0)));
    if (!m_preview) return;
    // Carries the accessory's own level over to the preview; a level of 0 or less is not copied.
    if (const int level = held->GetOption(kOptionLevel); level > 0) m_preview->SetOption(kOptionLevel, level);
    SetSlotItem(2, m_preview.get());
}

void CUIChangeAccessory::PressExchange() {
    NuvorItem* exchange = GetSlotItem(0);
    NuvorItem* accessory = GetSlotItem(1);
    if (!exchange || !accessory || !GetSlotItem(2)) {
        hud::ChatLine(hud::GameText(kTextCellsEmpty), 12);
        return;
    }
    // A failed send leaves the window idle with its cells, ready to try again.
    if (SendChangeAccessory(*exchange, *accessory) != 0) return;
    m_applyState = kRequested;
    CloseWindowIfOpen(548);
    CloseWindowIfOpen(549);
}

void CUIChangeAccessory::OnAnswer(const uint8_t* answer) {
    // Copies the whole answer because _ApplyResult reads it from the member. The caller must
    // supply kAnswerSize bytes, of which a first byte of 0 means success.
    std::memcpy(m_answer, answer, kAnswerSize);
    OnApplyAnswer(true, answer[0] == 0);
}

void CUIChangeAccessory::_ApplyResult(bool progressShown) {
    if (m_answer[0] != 0) {
        hud::ChatLine(hud::GameText(kTextFailed), 12);
    } else if (NuvorItemSlotManager* slots = AccessorySlots()) {
        // The cells are emptied before any inventory item is deleted, so no slot is left pointing
        // at a deleted one.
        EmptyCells();
        QR_ITEM record;
        NuvorItem* made = nullptr;
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        if (items && QR_ITEM::Read(m_answer + 25, QR_ITEM::kSize, record)) {
            made = items->CreateItem(record);
            // If the slot manager does not take the new item, it still belongs to this function
            // and is deleted here.
            if (made && !slots->SetItem(record.inventory, record.slot, made, "Change Accessory Result")) {
                delete made;
                made = nullptr;
            }
        }
        if (NuvorItem* exchange = slots->FindItem(NuvorID2(AccessoryLe32(m_answer + 5), AccessoryLe32(m_answer + 9))))
            slots->DeleteSlotItem(exchange, __LINE__, __FILE__, "Change Accessory Exchange Item");
        made = slots->FindItemByItemId(record.id);
        NuvorItem* old = slots->FindItemByItemId(AccessoryLe32(m_answer + 19));
        char line[512] = "";
        // Both names are read while the old accessory still exists, so this must stay ahead of its
        // deletion below.
        if (CTextMgr* texts = CTextMgr::GetInstance())
            texts->FormatText(kTextChanged, line, sizeof line, "%s,%s", old ? old->GetName() : "",
                              made ? made->GetName() : "");
        if (line[0]) hud::ChatLine(line, 6);
        if (old) slots->DeleteSlotItem(old, __LINE__, __FILE__, "Change Accessory Old Item");
        slots->UpdateWeight();
        if (progressShown) ShowOperationResult(true, made, -1);
    }
    // Success and failure both end here; a failed exchange deletes nothing from the inventory.
    m_applyState = kIdle;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(GetId());
}

void CUIChangeAccessory::OnModelChanged(int change) {
    if (change == itemop::kAnswer) OnAnswer(screens::KeptAnswer(kWindowId, change).data());
}
