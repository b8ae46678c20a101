#include "Interface3/Inventory/UIBankMgr.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/ItemMessages.h"

namespace {

constexpr int kBankPageLayer = 2;

void BankPageSound(const std::string& name) {
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

}  // namespace

// ---------------------------------------------------------------- the pages

CUIBankPage::CUIBankPage(CUIBankMgr* owner, int windowId, int cells, const char* layout, const char* layout194)
    : CUIBase(windowId), m_owner(owner), m_cells(cells) {
    SetParent(owner);
    LoadLayout(worldmsg::ContentOn(194) ? layout194 : layout);
    if (!LaidOut()) SetOpenable(false);
    else UpdateChildPositions();
}

int CUIBankPage::SlotOfCell(int control) const {
    return m_owner->currentBankPage == CUIBankMgr::kSecondPage ? control + 52 : control - 2;
}

bool CUIBankPage::OnLButtonDown() {
    hoveredSlot = -1;
    if (!LaidOut()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == 0) {
            int cx = 0, cy = 0;
            CUIControlBase::CursorPos(cx, cy);
            m_owner->dragX = cx - m_owner->GetX();
            m_owner->dragY = cy - m_owner->GetY();
        } else if (i >= 2 && i < 2 + m_cells) {
            PickUpBankItem(m_owner->GetItem(SlotOfCell(i)), CMouseHandler::kBankItem, m_owner->npcKey);
        }
        return true;
    }
    return false;
}

bool CUIBankPage::OnMouseMove() {
    hoveredSlot = -1;
    if (!LaidOut()) return false;
    if (auto* title = dynamic_cast<CUIControlButton*>(GetControl(0)); title && title->IsPressed()) m_owner->DragTo();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        GetControl(i)->OnMouseMove();
        if (i >= 2 && i < 2 + m_cells && GetControl(i)->IsMouseOver()) hoveredSlot = SlotOfCell(i);
    }
    return HitTest();
}

bool CUIBankPage::OnLButtonUp() {
    if (!LaidOut()) return false;
    const int tab300 = m_cells + 5, tab301 = m_cells + 6;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        CUIMgr* ui = m_owner->GetManager();
        if (i == 1) {
            BankPageSound("click.wav");
            if (ui) ui->CloseWindow(CUIBankMgr::kWindowId);
        } else if (i == m_cells + 4) {
            BankPageSound("click.wav");
            m_owner->OpenWithdrawInput();
        } else if (i == tab300) {
            m_owner->currentBankPage = CUIBankMgr::kFirstPage;
            m_owner->SelectPage();
        } else if (i == tab301 && m_owner->bankItems.GetSlotCount() > 54) {
            m_owner->currentBankPage = CUIBankMgr::kSecondPage;
            m_owner->SelectPage();
        }
        return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonRelease()) continue;
        if (i >= 2 && i < 2 + m_cells) return DropOnCell(SlotOfCell(i));
        if (i == tab300) return DropOnTab(CUIBankMgr::kFirstPage);
        if (i == tab301) return DropOnTab(CUIBankMgr::kSecondPage);
    }
    return false;
}

bool CUIBankPage::DropOnCell(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || slot < 0 || slot >= m_owner->bankItems.GetSlotCount()) return false;
    if (NuvorItem* item = mouse->GetPickedItem(); item && item->GetInven() != 0) {
        if (m_owner->CheckDeposit(item) || m_owner->GetItem(slot) || m_owner->itemRequestPending) return false;
        NuvorItemSlotManager* slots = LocalItemSlots();
        if (slots && slots->TryDepositToBank(item, m_owner->npcKey, slot, -1)) {
            m_owner->itemRequestPending = true;
            if (const CItemScript* script = item->GetScript(__LINE__, "npc banker")) BankPageSound(script->dropSound);
        }
        mouse->Clear();
        return true;
    }
    if (!mouse->IsKind(CMouseHandler::kBankItem)) return false;
    m_owner->pendingContainer = mouse->GetSourceContainer();
    m_owner->pendingPage = m_owner->currentBankPage;
    const auto drop = m_owner->DropBankItem(slot, BankWindowCore::ShiftHeld());
    if (!m_owner->splitInput) m_owner->ResetPendingMove();
    return drop == BankWindowCore::BankDrop::kTaken && m_owner->splitInput != nullptr;
}

bool CUIBankPage::DropOnTab(int page) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->IsKind(CMouseHandler::kBankItem)) return false;
    const int slots = m_owner->bankItems.GetSlotCount();
    if (m_cells == 54 && slots <= 54) return false;
    auto* carried = static_cast<NuvorItem*>(mouse->GetPickedObject());
    if (!carried || !carried->GetScript()) {
        mouse->Clear();
        return true;
    }
    const int first = page == CUIBankMgr::kFirstPage ? 0 : 54;
    const int end = page == CUIBankMgr::kFirstPage ? 54 : slots;
    int target = -1;
    for (int s = first; s < end && target < 0; ++s)
        if (!m_owner->GetItem(s)) target = s;
    if (target < 0) return true;
    if (m_owner->RequestBusy()) return false;
    if (m_owner->SendMove(carried->GetId().id, mouse->GetSourceSlot(), target) == 0) {
        m_owner->MarkRequestSent();
        if (const CItemScript* script = carried->GetScript()) BankPageSound(script->dropSound);
    }
    m_owner->ResetPendingMove();
    return true;
}

void CUIBankPage::Show() {
    if (!LaidOut()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    std::string money;
    FontClass::FormatNumber(money, m_owner->bankMoney[0]);
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_cells + 3))) box->SetText(money);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    const int slotCount = m_owner->bankItems.GetSlotCount();
    const bool second = m_owner->currentBankPage == CUIBankMgr::kSecondPage;
    const int first = second ? 54 : 0, end = second ? slotCount : 54;
    for (int slot = first, cell = 2; slot < end && cell < 2 + m_cells; ++slot, ++cell) {
        NuvorItem* item = m_owner->GetItem(slot);
        CUIControlBase* control = GetControl(cell);
        if (!item || !control) continue;
        const int x = control->GetX(), y = control->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kBankPageLayer);
        if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kBankPageLayer, "%d", stack);
        if (m_cells == 54) m_owner->DrawItemMark(item, x, y);
    }
    // The tab labels: 54 cells on the first tab, the second page's size on the second.
    CUIControlBase* tab300 = GetControl(m_cells + 5);
    CUIControlBase* tab301 = GetControl(m_cells + 6);
    const int labels = m_cells + 7;
    if (CUIControlBase* label = GetControl(labels); label && tab300) {
        label->SetPosition(tab300->GetX(), tab300->GetY());
        label->Show();
    }
    const int secondLabel = slotCount == 72 ? labels + 2 : slotCount == 90 ? labels + 1 : slotCount == 108 ? labels : -1;
    if (CUIControlBase* label = GetControl(secondLabel); label && tab301) {
        label->SetPosition(tab301->GetX(), tab301->GetY());
        label->Show();
    }
    if (CUIControlBase* tab = second ? tab301 : tab300)
        if (const int highlight = tab->GetChildImageId(2); highlight >= 0) DrawImageById(highlight, tab->GetX(), tab->GetY());
    for (int i = 0; i < labels && i < int(GetControlCount()); ++i) DrawControl(GetControl(i));
    if (NuvorItem* hovered = m_owner->GetItem(hoveredSlot); hovered && items)
        items->ShowItemInfo(hovered, true, true, false, false, -1, 0);
}

// ---------------------------------------------------------------- the manager

CUIBankMgr::CUIBankMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_ownRequestFlag = true;
    m_pages[0] = std::make_unique<CUIBank_18Slot>(this);
    m_pages[1] = std::make_unique<CUIBank_36Slot>(this);
    m_pages[2] = std::make_unique<CUIBank_54Slot>(this);
    m_current = m_pages[2].get();
    CopyLayout(m_current);
    bankItems.SetSlotCount(54);
    if (!m_current->LaidOut()) SetOpenable(false);
}

CUIBankMgr::~CUIBankMgr() = default;

CUIBankPage* CUIBankMgr::Page(int cells) const {
    for (const auto& page : m_pages)
        if (page->Cells() == cells) return page.get();
    return nullptr;
}

void CUIBankMgr::SetBankItem(NuvorItem* item, int slot, int info) {
    bankItems.SetBankItem(item, slot, info);
    if (item && bankItems.GetItem(slot) == item) item->SetInven(100);
}

void CUIBankMgr::AddItemToBank(uint32_t itemId, int slot) {
    NuvorItemSlotManager* slots = LocalItemSlots();
    NuvorItem* item = slots ? slots->FindItemByItemId(itemId) : nullptr;
    if (!item) return;
    slots->ClearSlotItem(item, 845, "Interface3\\UIBankMgr", "AddItemToBank");
    SetBankItem(item, slot, 2);
}

void CUIBankMgr::SelectPage() {
    if (!m_current) {
        m_current = m_pages[2].get();
        return;
    }
    m_current->Deactivate();
    CUIBankPage* chosen = nullptr;
    if (currentBankPage == kFirstPage) {
        chosen = Page(54);
    } else if (currentBankPage == kSecondPage) {
        const int count = bankItems.GetSlotCount();
        chosen = count == 72 ? Page(18) : count == 90 ? Page(36) : count == 108 ? Page(54) : nullptr;
    }
    if (!chosen) return;
    m_current = chosen;
    m_current->Activate();
}

void CUIBankMgr::DragTo() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    int x = cx - dragX, y = cy - dragY;
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
}

void CUIBankMgr::DrawItemMark(NuvorItem* item, int x, int y) {
    // The inventory's kind-162 mark, drawn the same way in the bank.
    CItemInventory::DrawKind162Mark(item, x, y);
}

bool CUIBankMgr::OnLButtonDown() {
    if (const InputClick input = PressInputs(); input != InputClick::kFree) return input == InputClick::kTaken;
    return m_current && m_current->OnLButtonDown();
}

bool CUIBankMgr::OnLButtonUp() {
    if (const InputClick input = ReleaseInputs(); input != InputClick::kFree) return input == InputClick::kTaken;
    return m_current && m_current->OnLButtonUp();
}

bool CUIBankMgr::OnMouseMove() {
    if (moneyInput) {
        moneyInput->OnMouseMove();
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        if (moneyInput->IsPointInside(cx, cy))
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    }
    return m_current && m_current->OnMouseMove();
}

bool CUIBankMgr::HitTest() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (moneyInput && moneyInput->IsPointInside(cx, cy)) return true;
    if (splitInput && splitInput->IsPointInside(cx, cy)) return true;
    return m_current && m_current->HitTest();
}

void CUIBankMgr::Update(float seconds) {
    if (!remote && !IsBankerInRange() && m_manager) m_manager->CloseWindowLater(kWindowId);
    if (!UpdateInputs(seconds)) return;
    if (m_current) m_current->Update(seconds);
}

void CUIBankMgr::Show() {
    if (m_current) m_current->Show();
    if (moneyInput) moneyInput->Show();
    else if (splitInput) splitInput->Show();
}

void CUIBankMgr::Activate() {
    CUIBase::Activate();
    if (m_current) m_current->Activate();
    if (m_manager && m_manager->IsWindowOpenWithParam(kWindowId, 1)) remote = true;
}

void CUIBankMgr::Deactivate() {
    CUIBase::Deactivate();
    requestPending = false;
    ClearItems();
    CloseInputs();
    ResetPendingMove();
    if (m_current) m_current->Deactivate();
    if (NuvorItemSlotManager* slots = LocalItemSlots()) slots->remoteBankUsed = false;
    thirdValue = 0;
    remote = false;
}

void CUIBankMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    for (const auto& page : m_pages) page->SetPosition(x, y);
}

void CUIBankMgr::SetRect(int x, int y, int width, int height) {
    m_width = width;
    m_height = height;
    SnapToScreenEdges(x, y, width, height);
    m_x = x;
    m_y = y;
    if (m_current) m_current->SetRect(x, y, width, height);
}

void CUIBankMgr::OnModelChanged(int change) {
    if (change == itemmsg::kBankSlotsChanged) {
        if (NuvorItemSlotManager* slots = LocalItemSlots()) SetSlotCount(slots->bankSlotCount);
        SelectPage();
    } else if (change == itemmsg::kBankDeposited) {
        AddItemToBank(GetItemBoard().deposit.itemId, GetItemBoard().deposit.slot);
    } else if (change == itemmsg::kBankError) {
        ShowBankError(screens::KeptValue(kWindowId, change));
    } else {
        TakeBankAnswer(change);
    }
}
