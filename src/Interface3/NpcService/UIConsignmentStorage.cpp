#include "Interface3/NpcService/UIConsignmentSellMgr.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/StoreRequests.h"

namespace {

constexpr int kStorageIconLayer = 2;

int SlotControl(int k) { return CUIConsignmentStorage::kFirstSlot + 2 * k; }
int TimeControl(int k) { return CUIConsignmentStorage::kFirstSlot + 1 + 2 * k; }

void StorageText(CUIBase& page, int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(control))) box->SetText(text);
}

NuvorItemSlotManager* StorageSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

}  // namespace

CUIConsignmentStorage::CUIConsignmentStorage(CUIConsignmentSellMgr* frame) : CUIBase(kWindowId), m_frame(frame) {
    LoadLayout("Trade_Consignment_3.ui");
    if (int(GetControlCount()) != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_laidOut = true;
}

CUIConsignmentStorage::~CUIConsignmentStorage() {
    for (CUIConsignmentSellSearchedItem*& entry : m_entries) {
        delete entry;
        entry = nullptr;
    }
}

void CUIConsignmentStorage::SetEntry(int slot, CUIConsignmentSellSearchedItem* entry) {
    if (slot < 0 || slot >= kCapacity) {
        delete entry;
        return;
    }
    if (m_entries[size_t(slot)]) DropFromCursor(m_entries[size_t(slot)]->item);
    delete m_entries[size_t(slot)];
    m_entries[size_t(slot)] = entry;
}

// An entry's item leaves the cursor before the entry is deleted.
void CUIConsignmentStorage::DropFromCursor(const NuvorItem* item) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (item && mouse && mouse->IsKind(CMouseHandler::kConsignItem) && mouse->GetPickedObject() == item) mouse->Clear();
    if (m_hovered == item) m_hovered = nullptr;
}

void CUIConsignmentStorage::Clear() {
    for (int k = 0; k < kCapacity; ++k) {
        if (m_entries[size_t(k)]) DropFromCursor(m_entries[size_t(k)]->item);
        delete m_entries[size_t(k)];
        m_entries[size_t(k)] = nullptr;
        if (m_laidOut) StorageText(*this, TimeControl(k), "");
    }
    money = 0;
    count = 0;
}

void CUIConsignmentStorage::RemoveEntry(int k) {
    if (k < 0 || k >= count || k >= kCapacity) return;
    if (m_entries[size_t(k)]) DropFromCursor(m_entries[size_t(k)]->item);
    delete m_entries[size_t(k)];
    m_entries[size_t(k)] = nullptr;
    if (m_laidOut) StorageText(*this, TimeControl(k), "");
    --count;
}

void CUIConsignmentStorage::RequestList() {
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kStorageListKind);
}

void CUIConsignmentStorage::ShowStorageError(int code) {
    switch (code) {
        case 10: consign::PostText(2511); break;
        case 11:
            consign::PostText(2508);
            consign::PostText(2510);
            break;
        case 12:
            consign::PostText(2509);
            consign::PostText(2510);
            break;
        case 13: consign::PostText(2517); break;
        case 14: consign::PostText(2518); break;
        case 17: consign::PostText(5610); break;
        default: consign::PostText(2509); break;
    }
}

void CUIConsignmentStorage::Carry(int k) {
    const CUIConsignmentSellSearchedItem* entry = GetEntry(k);
    NuvorItem* item = entry ? entry->item : nullptr;
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return;
    hud::PlayUiSound(script->dropSound.c_str());
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) {
        mouse->SetPickedObject(item, CMouseHandler::kConsignItem);
        mouse->SetSourceSlot(item->GetSlot());
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance(); cursor && items)
        if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
}

// The last entry moves into the inventory; false (texts 2509, 2510) when it has no item script.
bool CUIConsignmentStorage::MoveLast() {
    const CUIConsignmentSellSearchedItem* entry = GetEntry(count - 1);
    if (!entry || !entry->item || !entry->item->GetScript()) {
        consign::PostText(2509);
        consign::PostText(2510);
        return false;
    }
    Carry(count - 1);
    if (NuvorItemSlotManager* slots = StorageSlots()) slots->RequestMoveFromConsignStorage(entry->item);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    return true;
}

void CUIConsignmentStorage::TakeAll() {
    if (count <= 0) {
        ShowStorageError(10);
        return;
    }
    if (MoveLast()) takeAll = true;
}

void CUIConsignmentStorage::TakeMoney() {
    if (money > 0) SendConsignMoneyTake(money);
    else consign::PostText(2517);
}

void CUIConsignmentStorage::OnMoneyTaken() {
    money = 0;
    RequestList();
}

void CUIConsignmentStorage::OnMoneyTakeFailed(int) {
    if (NuvorItemSlotManager* slots = StorageSlots()) slots->request.requestPending = 0;
    consign::PostText(2508);
    consign::PostText(2510);
}

void CUIConsignmentStorage::OnStorageItemMoved() {
    if (!takeAll) {
        RequestList();
        return;
    }
    RemoveEntry(count - 1);
    if (count > 0 && MoveLast()) return;
    takeAll = false;
    RequestList();
}

void CUIConsignmentStorage::OnStorageItemMoveFailed(int code) {
    takeAll = false;
    ShowStorageError(code);
}

// ---- input ----

bool CUIConsignmentStorage::OnLButtonDown() {
    if (!m_laidOut || !IsMouseInRect()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    for (int i = 0; i < kControlCount; ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitleBar) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        } else if (i == kTakeAll) {
            TakeAll();
        } else if (i == kTakeMoney) {
            TakeMoney();
        } else if (i >= kFirstSlot && i < kFirstSlot + 2 * kCapacity && (i - kFirstSlot) % 2 == 0) {
            Carry((i - kFirstSlot) / 2);
        }
        break;
    }
    return true;
}

bool CUIConsignmentStorage::OnLButtonDblClk() {
    if (!m_laidOut || !IsMouseInRect()) return false;
    for (int k = 0; k < kCapacity; ++k) {
        if (!GetControl(SlotControl(k))->IsMouseOver()) continue;
        const CUIConsignmentSellSearchedItem* entry = GetEntry(k);
        if (!entry || !entry->item || !entry->item->GetScript()) break;
        Carry(k);
        if (NuvorItemSlotManager* slots = StorageSlots()) slots->RequestMoveFromConsignStorage(entry->item);
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
        break;
    }
    return true;
}

bool CUIConsignmentStorage::OnLButtonUp() {
    if (!m_laidOut || !IsMouseInRect()) return false;
    for (int i = 0; i < kControlCount; ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose || i == kSearchTab || i == kRegisterTab) hud::PlayUiSound("click.wav");
        if (i == kClose && m_frame && m_frame->GetManager()) m_frame->GetManager()->CloseWindow(CUIConsignmentSellMgr::kWindowId);
        else if (i == kSearchTab) m_frame->SwitchPage(CUIConsignmentSellMgr::kSearchPage);
        else if (i == kRegisterTab) m_frame->SwitchPage(CUIConsignmentSellMgr::kRegisterPage);
        break;
    }
    return true;
}

bool CUIConsignmentStorage::OnMouseMove() {
    m_hovered = nullptr;
    if (!m_laidOut) return false;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitleBar, m_dragX, m_dragY, x, y) && m_frame) m_frame->SetRect(x, y, m_width, m_height);
    bool overMoney = false;
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        const bool over = control->OnMouseMove() || control->IsMouseOver();
        if (i == kMoneyText) overMoney = over;
        if (over && i >= kFirstSlot && i < kFirstSlot + 2 * kCapacity && (i - kFirstSlot) % 2 == 0)
            if (const CUIConsignmentSellSearchedItem* entry = GetEntry((i - kFirstSlot) / 2)) m_hovered = entry->item;
    }
    if (m_frame) m_frame->moneyHover = overMoney;
    return IsMouseInRect();
}

void CUIConsignmentStorage::Update(float) {
    if (m_frame) m_frame->KeepInRange();
}

void CUIConsignmentStorage::Activate() {
    CUIBase::Activate();
    RequestList();
}

void CUIConsignmentStorage::Deactivate() {
    CUIBase::Deactivate();
    Clear();
}

void CUIConsignmentStorage::Show() {
    if (!m_laidOut) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int k = 0; k < kCapacity; ++k) {
        const CUIConsignmentSellSearchedItem* entry = GetEntry(k);
        StorageText(*this, TimeControl(k), entry ? consign::DaysText(entry->minutesLeft) : std::string());
    }
    std::string amount;
    FontClass::FormatNumber(amount, money);
    StorageText(*this, kMoneyText, amount);
    for (int i = 0; i < kControlCount; ++i) DrawControl(GetControl(i));
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    for (int k = 0; k < kCapacity; ++k) {
        const CUIConsignmentSellSearchedItem* entry = GetEntry(k);
        if (!entry) break;
        if (!entry->item || !items || !render) continue;
        const CUIControlBase* slot = GetControl(SlotControl(k));
        const int x = slot->GetX(), y = slot->GetY();
        if (gfx::Texture* icon = items->GetItemIconTexture(entry->item))
            render->DrawTexture(icon, float(x), float(y), kStorageIconLayer);
        if (const int stack = entry->item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kStorageIconLayer, "%d", stack);
    }
    if (m_frame && m_frame->moneyHover) m_frame->ShowMoneyTip(money);
    if (m_hovered && items && m_frame && m_frame->GetManager() && m_frame->GetManager()->GetFocusWindow() == m_frame)
        items->ShowItemInfo(m_hovered, false, true, false, false, 0, 0);
}
