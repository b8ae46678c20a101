/*
 * Draws the bank window and turns presses and releases on its cells into pick-ups, deposits and
 * moves of items. A press puts a bank item on the cursor; a release over a cell either tries to
 * deposit a carried inventory item or drops a bank item. A deposited item enters the bank list
 * when its answer arrives through the model listener, not when the deposit is tried. Cells are
 * addressed by fixed control index, so mouse handling and drawing do nothing unless the layout has
 * the expected number of controls.
 */
#include "Interface3/NpcService/UINpcBanker.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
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

constexpr int kBankerLayer = 2;

// An item script without a drop sound hands in an empty name, and nothing is played for it.
void BankerSound(const std::string& name) {
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

}  // namespace

CUINpcBanker::CUINpcBanker(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Bank.ui");
    // With any other control count the window cannot be opened, and the money tip is not made;
    // Show therefore tests m_moneyExplain before using it.
    if (!LaidOut()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_moneyExplain = std::make_unique<CMoneyExplain>();
}

CUINpcBanker::~CUINpcBanker() = default;

// Finishes a deposit by moving the item from the player's slots to the bank list. An id that is no
// longer in the slots changes nothing. The slot is cleared before PutItem, which takes ownership,
// so the item is not held by both lists.
void CUINpcBanker::AddItemToBank(uint32_t itemId, int slot) {
    NuvorItemSlotManager* slots = LocalItemSlots();
    NuvorItem* item = slots ? slots->FindItemByItemId(itemId) : nullptr;
    if (!item) return;
    slots->ClearSlotItem(item, 1655, "Interface3/UINpcBanker", "AddItemToBank");
    if (worldmsg::ContentOn(154) && item->expireTime > 0.0) item->StampTime();
    PutItem(item, slot, 2);
}

// A window opened with parameter 1 is marked remote, and Update then skips its NPC distance test.
// The mark is read again at each activation and dropped by Deactivate.
void CUINpcBanker::Activate() {
    // Only the remote mark: the window base's activation is not this window's.
    remote = m_manager && m_manager->IsWindowOpenWithParam(kWindowId, 1);
    m_active = true;
}

void CUINpcBanker::Deactivate() {
    CUIBase::Deactivate();
    if (NuvorItemSlotManager* slots = LocalItemSlots()) slots->remoteBankUsed = false;
    requestPending = false;
    // The list is emptied on every close, so a later opening shows no items until they are set
    // again.
    bankItems.Clear();
    moneyInput.reset();
    CloseSplitInput();
    thirdValue = 0;
    remote = false;
}

// An open input counts as part of the window even where it reaches beyond the window's own
// rectangle.
bool CUINpcBanker::HitTest() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (moneyInput && moneyInput->IsPointInside(cx, cy)) return true;
    if (splitInput && splitInput->HitTest()) return true;
    return IsPointInside(cx, cy);
}

bool CUINpcBanker::OnLButtonDown() {
    hoverSlot = -1;
    if (!LaidOut()) return false;
    // Open inputs get the press first. Unless the answer is kFree the cells are left alone; kTaken
    // reports the press as used, any other answer as not used.
    if (const InputClick input = PressInputs(); input != InputClick::kFree) return input == InputClick::kTaken;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        // The grip is the cursor's offset from the window's corner: window at 100, 80 and cursor
        // at 130, 90 give 30, 10. OnMouseMove hands it to DragByTitleButton.
        if (i == 0) {
            m_dragX = cx - m_x;
            m_dragY = cy - m_y;
        } else if (i >= kFirstCell && i < kFirstCell + kCells) {
            // Control 2 is slot 0, so a press on control 12 picks up slot 10.
            PickUpBankItem(bankItems.GetItem(i - kFirstCell), CMouseHandler::kBankItem, npcKey);
        }
        return true;
    }
    return false;
}

bool CUINpcBanker::OnMouseMove() {
    hoverSlot = -1;
    if (!LaidOut()) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (moneyInput) {
        moneyInput->OnMouseMove();
        if (moneyInput->IsPointInside(cx, cy))
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    }
    DragByTitleButton(m_dragX, m_dragY);
    // Both hovers are rebuilt on each move. Show reads them to choose a tip, so leaving a cell
    // also removes its tip.
    hoverMoney = 0;
    for (int i = kFirstCell; i < kFirstCell + kCells; ++i)
        if (GetControl(i)->IsMouseOver()) hoverSlot = i - kFirstCell;
    if (GetControl(kMoneyText)->IsMouseOver()) hoverMoney = kMoneyText;
    return HitTest();
}

bool CUINpcBanker::OnLButtonUp() {
    hoverSlot = -1;
    if (!LaidOut()) return false;
    if (const InputClick input = ReleaseInputs(); input != InputClick::kFree) return input == InputClick::kTaken;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == 1) {
            BankerSound("click.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (i == kWithdrawButton) {
            BankerSound("click.wav");
            OpenWithdrawInput();
        }
        return true;
    }
    // Reached when no control reported a click: a release over a cell is then a drop of what the
    // cursor carries. Controls outside the cell range are passed over.
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (GetControl(i)->OnLButtonRelease() && i >= kFirstCell && i < kFirstCell + kCells)
            return DropOnSlot(i - kFirstCell) != 0;
    return false;
}

int CUINpcBanker::DropOnSlot(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return 0;
    // An item with a non-zero inventory number is a deposit. Everything else, an empty cursor
    // included, goes to DropBankItem.
    if (NuvorItem* item = mouse->GetPickedItem(); item && item->GetInven() != 0) {
        // Both refusals return before the cursor is cleared, so the item stays picked up. A
        // deposit needs an empty cell; it does not merge with a stack here.
        if (CheckDepositItem(item) || bankItems.GetItem(slot)) return 0;
        NuvorItemSlotManager* slots = LocalItemSlots();
        if (slots && slots->TryDepositToBank(item, npcKey, slot, -1))
            if (const CItemScript* script = item->GetScript(__LINE__, "npc banker")) BankerSound(script->dropSound);
        mouse->Clear();
        return 1;
    }
    switch (DropBankItem(slot, ShiftHeld())) {
        case BankDrop::kIgnored: return 0;
        case BankDrop::kRefused: return 0;
        // With a split input up the drop still waits for its amount and answers 1, otherwise 255.
        // OnLButtonUp counts both as used.
        case BankDrop::kTaken: return splitInput ? 1 : 255;
    }
    return 0;
}

void CUINpcBanker::Update(float seconds) {
    // A remote bank has no NPC to stay near, so only a bank opened at an NPC is closed by
    // distance.
    if (!remote && !IsNpcInRange() && m_manager) m_manager->CloseWindowLater(kWindowId);
    UpdateInputs(seconds);
}

void CUINpcBanker::DrawItemOverlay(NuvorItem* item, int x, int y) {
    // The inventory's kind-162 mark, drawn the same way in the bank.
    CItemInventory::DrawKind162Mark(item, x, y);
}

void CUINpcBanker::Show() {
    if (!LaidOut()) return;
    std::string money;
    FontClass::FormatNumber(money, bankMoney[0]);
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyText))) box->SetText(money);
    if (m_manager && m_manager->GetWindowUnderCursor() == this && hoverMoney == kMoneyText && m_moneyExplain) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        m_moneyExplain->ShowAmountTip(cx, cy, uint64_t(bankMoney[0]), worldmsg::Text(205));
    }
    // The order is the stacking order: images, then icons with their marks and counts, then
    // controls, with an input or the item tip last.
    for (CUIControlBase* image : m_images) DrawControl(image);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    for (int slot = 0; slot < kCells; ++slot) {
        NuvorItem* item = bankItems.GetItem(slot);
        CUIControlBase* cell = GetControl(kFirstCell + slot);
        if (!item || !cell) continue;
        const int x = cell->GetX(), y = cell->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kBankerLayer);
        DrawItemOverlay(item, x, y);
        if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kBankerLayer, "%d", stack);
    }
    for (CUIControlBase* control : m_controls) DrawControl(control);
    // At most one of these is shown: the money input goes before the split input, and either one
    // suppresses the item tip.
    if (moneyInput) moneyInput->Show();
    else if (splitInput) splitInput->Show();
    else if (NuvorItem* hovered = bankItems.GetItem(hoverSlot); hovered && hoverSlot < kCells && items)
        items->ShowItemInfo(hovered, true, false, false, false, 100, 0);
}

// Deposits and errors carry data kept by the model, added slots grow the list by six, and every
// other change goes on to TakeBankAnswer.
void CUINpcBanker::OnModelChanged(int change) {
    if (change == itemmsg::kBankDeposited) AddItemToBank(GetItemBoard().deposit.itemId, GetItemBoard().deposit.slot);
    else if (change == bankmsg::kBankerSlotsAdded) AddSlots();
    else if (change == itemmsg::kBankError) ShowBankError(unsigned(screens::KeptValue(kWindowId, change)));
    else TakeBankAnswer(change);
}
