/*
 * Runs one page of the inventory window: it draws the bag cells, tabs, money and weight, and turns
 * mouse input into picks, drops and opened windows. The page classes differ in the InvenLayout
 * they hand to CInven, which holds the cell count, the control indices and a few behaviour
 * switches. A press on a cell or worn bag records the item and its source in the mouse handler and
 * the owner; the release passes through DropDispatch first and reaches the tabs and buttons only
 * if no cell was involved. The shown inventory is read from the slot manager on each call, so the
 * page keeps no copy of it.
 */
#include "Interface3/Inventory/Inven.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/GameKeyboard.h"
#include "Interface/IconMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "Interface3/Inventory/PetExplain.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface/GameKeyboard.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdio>

namespace {

constexpr int kTransferContent = 97;
constexpr int kFourthBagContent = 37;
constexpr int kInfoBoxWindow = 87;
constexpr int kPetTooltipContent = 47;
constexpr int kCostumeSocketKinds[] = {85, 88, 96, 109, 117};

using contents::ContentOn;

void PlayUiSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

CUIMgr* Ui() { return CUIMgr::GetInstance(); }

// Falls back to inventory 1, the main bag, while there is no slot manager.
int CurrentInventory() {
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    return slots ? slots->shownBagInven : 1;
}

// Equipment slot and inventory of bag tab 2..4.
int TabEquipSlot(int tab) { return tab + 13; }

// An item without an icon leaves the cursor picture as it was; the pick itself has already been
// recorded by then.
void ShowItemIconAsCursor(const NuvorItem* item) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    if (!items || !cursor) return;
    const ResHandle icon = items->GetItemIconRef(item);
    if (!icon.IsNull()) cursor->SetCursorTexture(icon);
}

}  // namespace

// Static, so all pages share one blink phase; DrawWeightGauge flips it.
bool CInven::s_blink = false;

// The controls behind the cells shift with the cell count, so their indices are given as offsets
// from it. The initialiser is positional: its order must match the fields of InvenLayout. With 12
// cells, n + 6 is control 18 and the first range not drawn runs from 21 to 30.
InvenLayout StandardInvenLayout(int cells, const char* file, int requiredControls, bool exact) {
    const int n = cells;
    return InvenLayout{cells, file, requiredControls, exact,
                       n + 6, n + 7, n + 9, n + 16, n + 17, n + 18, n + 19, n + 20, n + 26, n + 31,
                       {{n + 9, n + 18}, {n + 21, n + 25}, {n + 27, n + 31}},
                       false, false, false};
}

namespace {

InvenLayout SixCellLayout() {
    InvenLayout layout = StandardInvenLayout(6, "ItemInventory_Bag_extend_1.ui", 38, true);
    // The money and weight group lies elsewhere in this layout.
    layout.weightText = 12;
    // These replace the offsets from StandardInvenLayout, which hold for the other sizes. Of the
    // ranges not drawn only the first really changes: the formula would give 15 to 24 for 6 cells,
    // here it is 16 to 25.
    layout.moneyButton = 13;
    layout.moneyText = 14;
    layout.moneyImage = 16;
    layout.gauge = 23;
    layout.blinkA = 24;
    layout.blinkB = 25;
    layout.notDrawn = {{16, 25}, {27, 31}, {33, 37}};
    return layout;
}

// Accepts any layout with at least one control, so a single button or text box may be absent and
// has to be tested before use. With hoverWhileDrawing the hovered item is found in DrawItems
// instead of OnMouseMove.
InvenLayout WideLayout(int cells, const char* file) {
    InvenLayout layout = StandardInvenLayout(cells, file, 1, false);
    layout.hoverWhileDrawing = true;
    layout.quietBagIcon = true;
    return layout;
}

// Every count not listed ends up with the last file, so a new size needs its own case here.
const char* ExtendFile(int cells) {
    switch (cells) {
        case 36: return "ItemInventory_Bag_extend_6.ui";
        case 42: return "ItemInventory_Bag_extend_7.ui";
        case 48: return "ItemInventory_Bag_extend_8.ui";
        case 54: return "ItemInventory_Bag_extend_9.ui";
        default: return "ItemInventory_Bag_extend_10.ui";
    }
}

}  // namespace

CInven6Cell::CInven6Cell(CItemInventory* owner, int x, int y, int w, int h) : CInven(owner, x, y, w, h, SixCellLayout()) {}
CInven12Cell::CInven12Cell(CItemInventory* owner, int x, int y, int w, int h)
    : CInven(owner, x, y, w, h, StandardInvenLayout(12, "ItemInventory_Bag_extend_2.ui", 44, true)) {}
CInven18Cell::CInven18Cell(CItemInventory* owner, int x, int y, int w, int h)
    : CInven(owner, x, y, w, h, [] {
          // The lambda runs at once, because the layout must be complete before the base
          // constructor receives it. With socketAtOnce a right click opens the socket window
          // without waiting for the socket data.
          InvenLayout layout = StandardInvenLayout(18, "ItemInventory_Bag_extend_3.ui", 50, true);
          layout.socketAtOnce = true;
          return layout;
      }()) {}
CInven24Cell::CInven24Cell(CItemInventory* owner, int x, int y, int w, int h)
    : CInven(owner, x, y, w, h, StandardInvenLayout(24, "ItemInventory_Bag_extend_4.ui", 56, true)) {}
CInven30Cell::CInven30Cell(CItemInventory* owner, int x, int y, int w, int h)
    : CInven(owner, x, y, w, h, WideLayout(30, "ItemInventory_Bag_extend_5.ui")) {}
CInvenExtendCell::CInvenExtendCell(CItemInventory* owner, int x, int y, int w, int h, int cells)
    : CInven(owner, x, y, w, h, WideLayout(cells, ExtendFile(cells))) {}

CInven::CInven(CItemInventory* owner, int x, int y, int width, int height, InvenLayout layout)
    : CUIBase(kInnerWindowId, x, y, width, height), m_owner(owner), m_layout(std::move(layout)) {
    LoadLayoutKeepingRect(m_layout.file);
    const int count = int(GetControlCount());
    const bool fits = IsLaidOut() && (m_layout.exactControls ? count == m_layout.requiredControls
                                                             : count >= m_layout.requiredControls);
    // On this early return m_cells stays empty, so the loops over the cells do nothing, and Show
    // stops at IsOpenable.
    if (!fits) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    // A missing button is still pushed, as null, because the position in m_cells is also the slot
    // number. Skipping it would shift each later cell to the wrong slot.
    for (int i = 0; i < m_layout.cells; ++i) m_cells.push_back(Button(kFirstCell + i));
    // Hiding alone would not be enough: the press and release handlers decide by IsEnabled whether
    // the transfer button reacts.
    if (!ContentOn(kTransferContent))
        if (CUIControlBase* transfer = GetControl(m_layout.transferButton)) {
            transfer->SetEnabled(false);
            transfer->SetVisible(false);
        }
    m_gauge = GetControl(m_layout.gauge);
    m_blinkA = GetControl(m_layout.blinkA);
    m_blinkB = GetControl(m_layout.blinkB);
    m_weightText = GetControl(m_layout.weightText);
}

CInven::~CInven() = default;

CUIControlButton* CInven::Button(int index) const { return dynamic_cast<CUIControlButton*>(GetControl(index)); }

// The first three tabs sit at fixed consecutive indices, while the fourth lies at a place that
// depends on the layout.
int CInven::TabControl(int tab) const {
    switch (tab) {
        case 1: return kMainTab;
        case 2: return kMainTab + 1;
        case 3: return kMainTab + 2;
        case 4: return m_layout.fourthTab;
        default: return -1;
    }
}

// Both ends of a range count: {16, 25} leaves out controls 16 and 25 as well. Controls left out
// here appear only if another step of Show draws them.
bool CInven::IsDrawnByControlPass(int index) const {
    for (const auto& [first, last] : m_layout.notDrawn)
        if (index >= first && index <= last) return false;
    return true;
}

void CInven::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
}

// ---- left button ----

bool CInven::OnLButtonDown() {
    // The press is offered to the cells, the tabs, the close button, the title bar, the money
    // button and the transfer button in that order, and the first taker ends the search.
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const int inventory = CurrentInventory();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (!m_cells[i] || !m_cells[i]->OnLButtonDown()) continue;
        const int slot = int(i);
        NuvorItem* item = slots ? slots->GetItem(inventory, slot) : nullptr;
        const CItemScript* script = item ? item->GetScript() : nullptr;
        // Busy items and items without a script stay where they are.
        if (!item || !script || item->inUse || !mouse) return true;
        if (!script->pickupSound.empty()) PlayUiSound(script->pickupSound.c_str());
        // A pick needs the item, its container and its slot together, in the mouse handler as well
        // as in the owner, since the release handlers work from these records. The owner's target
        // is emptied so that nothing from an earlier pick remains.
        mouse->SetPickedItem(item);
        mouse->SetSourceContainer(inventory);
        mouse->SetSourceSlot(slot);
        m_owner->SetPickSource(item, inventory, slot);
        m_owner->SetPickTarget(nullptr, -1, -1);
        ShowItemIconAsCursor(item);
        return true;
    }
    for (int tab = 1; tab <= 4; ++tab) {
        CUIControlButton* button = Button(TabControl(tab));
        if (!button || !button->OnLButtonDown()) continue;
        // Tab 1 is the main inventory and has no bag to take off, so its press is consumed without
        // a pick.
        if (tab == 1 || !slots || !mouse) return true;
        // The bag of tab 3, for example, is worn in equipment slot 16. As long as it is picked up,
        // its source is the equipment inventory, not the bag inventory being shown.
        const int equipSlot = TabEquipSlot(tab);
        NuvorItem* bag = slots->GetItem(NuvorItemSlotManager::kEquipmentInven, equipSlot);
        // A bag that still holds items stays worn.
        if (!bag || slots->GetItemCount(tab) > 0) return true;
        mouse->SetPickedItem(bag);
        mouse->SetSourceContainer(NuvorItemSlotManager::kEquipmentInven);
        mouse->SetSourceSlot(equipSlot);
        m_owner->SetPickSource(bag, NuvorItemSlotManager::kEquipmentInven, equipSlot);
        m_owner->SetPickTarget(nullptr, -1, -1);
        ShowItemIconAsCursor(bag);
        return true;
    }
    if (CUIControlButton* close = Button(kCloseButton); close && close->OnLButtonDown()) return true;
    if (CUIControlButton* title = Button(kTitleBar); title && title->OnLButtonDown()) {
        // Remembers where on the page the title was gripped: with the cursor at 120 and the page
        // at 100 the offset is 20, and a cursor at 150 later gives 130. OnMouseMove applies the
        // result to the owner, so page and owner must share their top left corner or the window
        // would jump.
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        m_grabX = cx - m_x;
        m_grabY = cy - m_y;
        return true;
    }
    // Money staked in the party's loot division stays where it is, and so does the transfer.
    if (CUIPartyBootyDivision::IsMoneyStakedIn(Ui())) return false;
    if (CUIControlButton* money = Button(m_layout.moneyButton); money && money->OnLButtonDown()) return true;
    CUIControlButton* transfer = Button(m_layout.transferButton);
    return transfer && transfer->IsEnabled() && transfer->OnLButtonDown();
}

// Two results: applied says whether a cell was involved at all, the return value whether the
// release was taken. A drop refused by a cell gives applied true and returns false, and
// OnLButtonUp then must not try the tabs.
bool CInven::DropDispatch(bool& applied) {
    applied = true;
    int released = -1;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (!m_cells[i]) continue;
        if (m_cells[i]->OnLButtonUp()) {
            // Pressed and released on one cell: the item stays on the cursor.
            m_owner->ClearPickState();
            return true;
        }
        // Only the first cell reporting a plain release is kept, but the loop goes on: a later
        // cell may still report a full click, which takes precedence over a drop.
        if (released < 0 && m_cells[i]->OnLButtonRelease()) released = int(i);
    }
    if (released < 0) {
        applied = false;
        return false;
    }
    const int inventory = CurrentInventory();
    // Set before the check of the bag, so the owner knows the cell even when the drop is refused.
    // Inventory 2 maps to equipment slot 15, the same rule as TabEquipSlot; inventory 1 needs no
    // bag.
    m_owner->SetDropCell(inventory, released);
    if (inventory >= 2 && !m_owner->IsEquippedBagUsable(inventory + 13)) return false;
    return m_owner->DropOnCell(inventory, released);
}

bool CInven::OnLButtonUp() {
    // Cells first; a release over none of them goes on to the tabs and buttons.
    bool applied = false;
    const bool taken = DropDispatch(applied);
    if (applied) return taken;
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    for (int tab = 1; tab <= 4; ++tab) {
        CUIControlButton* button = Button(TabControl(tab));
        if (!button) continue;
        // A full click selects the tab. For tabs 2 to 4 that takes a worn bag; without one the
        // click is consumed and nothing changes.
        if (button->OnLButtonUp()) {
            if (tab == 1) {
                m_owner->SelectInventory(1);
                PlayUiSound("pickup.wav");
            } else if (slots && slots->GetItem(NuvorItemSlotManager::kEquipmentInven, TabEquipSlot(tab))) {
                m_owner->SelectInventory(tab);
                PlayUiSound("pickup.wav");
            }
            return true;
        }
        // A release that did not begin on this tab is a drop onto it. The main tab has no
        // equipment slot and passes 255. If the owner refuses, the search continues with the
        // remaining tabs and buttons.
        if (button->OnLButtonRelease()) {
            const int equipSlot = tab == 1 ? 255 : TabEquipSlot(tab);
            if (m_owner->DropOnTab(tab, equipSlot)) return true;
        }
    }
    if (CUIControlButton* close = Button(kCloseButton); close && close->OnLButtonUp()) {
        PlayUiSound("click.wav");
        if (CUIMgr* ui = Ui()) ui->CloseWindow(CItemInventory::kWindowId);
        return true;
    }
    if (CUIControlButton* money = Button(m_layout.moneyButton); money && money->OnLButtonUp()) {
        PlayUiSound("click.wav");
        return true;
    }
    if (CUIControlButton* title = Button(kTitleBar); title && title->OnLButtonUp()) return true;
    // Both kinds of release count, since an item dragged here was pressed somewhere else.
    if (CUIControlButton* trash = Button(kTrashCan); trash && (trash->OnLButtonUp() || trash->OnLButtonRelease())) {
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr) {
            // Worn equipment can't be thrown away from here; it only brings up the error. The
            // mouse handler is cleared either way, so the owner has to work from the item passed
            // to it, not from the cursor.
            if (mouse->GetSourceContainer() != NuvorItemSlotManager::kEquipmentInven)
                m_owner->AskDestroyItem(item);
            else
                NuvorItemManager::ShowError(52);
            mouse->Clear();
        } else if (auto* icon = mouse ? dynamic_cast<CIconBase*>(mouse->GetPickedScreenIcon()) : nullptr) {
            // The mini map's icon stays.
            if (icon->GetKey1() == CIconMgr::kDockedKeyA) {
                if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(NuvorItemManager::Text(5025), 6);
                if (CIconMgr* icons = CIconMgr::GetInstance()) icons->RestorePressedIcon();
            } else {
                m_owner->AskDeleteIcon(icon);
            }
            mouse->Clear();
        }
        return true;
    }
    // The owner receives the middle of the button: at x 200 with a width of 40 it is handed 220.
    if (CUIControlButton* transfer = Button(m_layout.transferButton);
        transfer && transfer->IsEnabled() && transfer->OnLButtonUp())
        return m_owner->OpenSendMoneyWindow(transfer->GetX() + transfer->GetWidth() / 2,
                                            transfer->GetY() + transfer->GetHeight() / 2);
    return false;
}

bool CInven::OnLButtonDblClk() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    // An empty cell still marks the click as taken by the interface. The return value is true even
    // when no cell was hit.
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i] && m_cells[i]->OnLButtonDblClk()) {
            if (NuvorItem* item = slots ? slots->GetItem(CurrentInventory(), int(i)) : nullptr) slots->UseItem(item);
            if (mouse) mouse->interfaceTookClick = 1;
            break;
        }
    return true;
}

bool CInven::OnMouseMove() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // Repeated on each move while the money button is held, so the money picture stays on the
    // cursor. A null handle leaves the cursor picture alone.
    if (CUIControlButton* money = Button(m_layout.moneyButton); money && money->IsPressed() && mouse) {
        mouse->ClearToToolMode(true);
        const auto* image = dynamic_cast<const CUIControlImage*>(GetControl(m_layout.moneyImage));
        CUITextureMgr* images = CUITextureMgr::GetInstance();
        CursorManagerClass* cursor = CursorManagerClass::GetInstance();
        if (image && images && cursor)
            if (const ResHandle handle = images->GetImageRef(image->GetImageId()); !handle.IsNull()) cursor->SetCursorTexture(handle);
    }
    if (CUIControlButton* title = Button(kTitleBar); title && title->IsPressed()) {
        int x = cx - m_grabX, y = cy - m_grabY;
        // Snapping uses the size of this page, whereas the owner keeps its own width and height
        // and only changes position.
        SnapToScreenEdges(x, y, m_width, m_height);
        m_owner->SetRect(x, y, m_owner->GetWidth(), m_owner->GetHeight());
    }
    // Both hover marks are rebuilt from nothing on each move, because Show reads them later;
    // without the reset a tab or the money text would stay marked after the cursor left.
    m_hoveredTab = -1;
    m_moneyTextHovered = false;
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    const int inventory = CurrentInventory();
    for (int index = 0; index < int(GetControlCount()); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnMouseMove()) continue;
        if (index >= kFirstCell && index < kFirstCell + m_layout.cells) {
            // In these layouts DrawItems sets the hovered item, so the cell is passed over here.
            if (m_layout.hoverWhileDrawing) continue;
            if (NuvorItem* item = slots ? slots->GetItem(inventory, index - kFirstCell) : nullptr)
                m_owner->SetHoverItem(item->GetInven(), item->GetSlot());
            continue;
        }
        for (int tab = 1; tab <= 4; ++tab)
            if (index == TabControl(tab)) m_hoveredTab = tab;
        if (index == m_layout.moneyText) m_moneyTextHovered = true;
        // Ends the pass early in the wide layouts: controls with a higher index don't receive this
        // move once a tab or the money text is hovered.
        if (m_layout.hoverWhileDrawing && (m_hoveredTab > 0 || m_moneyTextHovered)) break;
    }
    return HitTest();
}

// ---- right button ----

bool CInven::OnRButtonDown() {
    bool taken = false;
    // There is no early exit: each cell gets the press, so each can update its own state.
    for (CUIControlButton* cell : m_cells)
        if (cell && cell->OnRButtonDown()) taken = true;
    return taken;
}

bool CInven::OnRButtonUp() {
    // The release goes to the first of these that applies: the open shop with Shift held, the
    // socket window for an item with sockets, or the description window with the pet window beside
    // it. An empty cell returns false.
    int slot = -1;
    for (size_t i = 0; i < m_cells.size() && slot < 0; ++i)
        if (m_cells[i] && m_cells[i]->OnRButtonUp()) slot = int(i);
    if (slot < 0) return false;
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    const int inventory = CurrentInventory();
    NuvorItem* item = slots ? slots->GetItem(inventory, slot) : nullptr;
    CUIMgr* ui = Ui();
    if (!item || !ui) return false;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const int kind = item->GetAttribute(0);
    // Shift and a right click: the item goes to the open NPC shop as if dropped on its goods page.
    GameKeyboardClass* keyboard = GetGameKeyboard();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const CItemScript* script = item->GetScript();
    if (keyboard && keyboard->IsShiftHeld() && script && !item->inUse && mouse && ui->IsWindowOpen(CNpcTrade::kWindowId))
        if (auto* shop = dynamic_cast<CNpcTrade*>(ui->FindWindowById(CNpcTrade::kWindowId))) {
            if (!script->pickupSound.empty()) PlayUiSound(script->pickupSound.c_str());
            mouse->SetPickedItem(item);
            mouse->SetSourceContainer(inventory);
            mouse->SetSourceSlot(slot);
            // No left press started this pick, so after a refused drop the item has to be taken
            // off the cursor again here.
            if (!shop->DropOnActiveContainer()) mouse->SetPickedItem(nullptr);
            return true;
        }
    // Either a possible socket count above 0 or a non-zero option 75 is enough. The kind from
    // attribute 0 then picks the window: 96 is in the costume list, for instance, and leads to the
    // costume one.
    const bool socketed = items && (items->GetMaxSocketCount(kind, item->GetId().type) > 0 || item->GetOption(75) != 0);
    if (socketed) {
        bool costume = false;
        for (int k : kCostumeSocketKinds) costume = costume || k == kind;
        const int id = costume ? CCostumeItemSocketExplain::kWindowId : CItemSocketExplain::kWindowId;
        CUIBase* window = ui->FindWindowById(id);
        const bool known = items->HasSocketInfo(item);
        // Asked for, the sockets open the window when they come: the click was answered with nothing
        // on the screen before.
        const bool waitForAnswer = !known && !m_layout.socketAtOnce;
        // The window is one of two classes, hence the two casts. An open window showing another
        // cell is closed before SetItem, since Shows has to compare with the old cell; one already
        // showing this cell stays open.
        if (auto* plain = dynamic_cast<CItemSocketExplain*>(window)) {
            if (ui->IsWindowOpen(id) && !plain->Shows(inventory, slot)) ui->CloseWindow(id);
            plain->SetItem(inventory, slot);
            if (waitForAnswer) plain->AwaitSockets();
        } else if (auto* dressed = dynamic_cast<CCostumeItemSocketExplain*>(window)) {
            if (ui->IsWindowOpen(id) && !dressed->Shows(inventory, slot)) ui->CloseWindow(id);
            dressed->SetItem(inventory, slot);
            if (waitForAnswer) dressed->AwaitSockets();
        }
        PlayUiSound("openwindow.wav");
        if (known || m_layout.socketAtOnce) ui->OpenWindow(id, 0);
        // Sent last, so the window has already been told to wait when the answer arrives. Without
        // a player the id passed is 0.
        if (!known) items->RequestSocketInfo(item, g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0);
        return true;
    }
    // Here too Shows must be asked before SetItem replaces the cell.
    if (auto* explain = dynamic_cast<CItemExplain*>(ui->FindWindowById(CItemExplain::kWindowId))) {
        if (ui->IsWindowOpen(CItemExplain::kWindowId) && !explain->Shows(inventory, slot))
            ui->CloseWindow(CItemExplain::kWindowId);
        explain->SetItem(inventory, slot);
        PlayUiSound("openwindow.wav");
        ui->OpenWindow(CItemExplain::kWindowId, 0);
    }
    // The pet window is given the cell of any item that gets this far, and HasPet decides
    // afterwards whether it opens.
    if (ContentOn(kPetTooltipContent))
        if (auto* pet = dynamic_cast<CPetExplain*>(ui->FindWindowById(CPetExplain::kWindowId))) {
            pet->SetItem(inventory, slot);
            if (pet->HasPet()) ui->OpenWindow(CPetExplain::kWindowId, 0);
        }
    return true;
}

// ---- drawing ----

void CInven::DrawItems() {
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    if (!slots) return;
    // The hovered item is searched anew on each draw, so it is cleared first; otherwise it would
    // remain after the cursor left the cell.
    if (m_layout.hoverWhileDrawing) m_owner->SetHoverItem(CItemInventory::kNone, CItemInventory::kNone);
    const int inventory = CurrentInventory();
    const int count = slots->GetSlotCount(inventory);
    CUIMgr* ui = Ui();
    // Cells under another focused window must not report a hover, even if the cursor lies over
    // them.
    const bool ownerUnderCursor = ui && ui->GetFocusWindow() == m_owner;
    for (int slot = 0; slot < count; ++slot) {
        NuvorItem* item = slots->GetItem(inventory, slot);
        // The button is looked up by the slot stored in the item. Items whose slot has no button
        // in this layout are skipped.
        CUIControlButton* cell = item ? Button(CellIndexOfSlot(item->GetSlot())) : nullptr;
        if (!cell) continue;
        m_owner->DrawItemCell(item, cell->GetX(), cell->GetY());
        if (m_layout.hoverWhileDrawing && ownerUnderCursor && cell->IsHover() && cell->IsMouseOver())
            m_owner->SetHoverItem(inventory, slot);
    }
}

void CInven::Show() {
    if (!IsOpenable()) return;
    // The order of the steps is the stacking order: pictures, items and worn bags, the gauge, the
    // remaining controls, and last the pressed tab, which would be covered if it were drawn
    // earlier.
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawItems();
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    const int inventory = CurrentInventory();
    CUIControlButton* mainTab = Button(kMainTab);
    if (slots && slots->IsInventoryOpen(1) && mainTab)
        if (const auto* picture = dynamic_cast<const CUIControlImage*>(GetControl(m_layout.tabPicture)))
            DrawImageById(picture->GetImageId(), mainTab->GetX(), mainTab->GetY());
    for (int tab = 2; tab <= 4; ++tab) {
        if (tab == 4 && !ContentOn(kFourthBagContent)) continue;
        CUIControlButton* button = Button(TabControl(tab));
        NuvorItem* bag = slots ? slots->GetItem(NuvorItemSlotManager::kEquipmentInven, TabEquipSlot(tab)) : nullptr;
        if (button && bag) m_owner->DrawItemCell(bag, button->GetX(), button->GetY());
    }
    // Refreshed on each draw and before the control pass below, so a text box drawn there shows
    // the current amount. Without a player status it shows 0.
    if (auto* money = dynamic_cast<CUIControlTextBox*>(GetControl(m_layout.moneyText))) {
        CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
        std::string text;
        FontClass::FormatNumber(text, status ? status->money : 0);
        money->SetText(text);
    }
    DrawWeightGauge();
    for (int index = 0; index < int(GetControlCount()); ++index)
        if (IsDrawnByControlPass(index)) DrawControl(GetControl(index));
    // The tab of the shown inventory in its pressed picture.
    for (int tab = 1; tab <= 4; ++tab) {
        if (tab == 4 && !ContentOn(kFourthBagContent)) continue;
        CUIControlButton* button = Button(TabControl(tab));
        // For tab 1 this means that inventory 1 is open, for the others that a bag lies in the
        // equipment slot. Only then may the tab appear pressed.
        const bool worn = tab == 1 ? slots && slots->IsInventoryOpen(1)
                                   : slots && slots->GetItem(NuvorItemSlotManager::kEquipmentInven, TabEquipSlot(tab));
        if (button && worn && inventory == tab) DrawImageById(button->GetChildImageId(2), button->GetX(), button->GetY());
        // The worn bag under the cursor: its name and time left.
        if (tab > 1 && worn && m_hoveredTab == tab)
            if (NuvorItemManager* items = NuvorItemManager::GetInstance())
                items->ShowItemTimeBox(slots->GetItem(NuvorItemSlotManager::kEquipmentInven, TabEquipSlot(tab)));
    }
    if (m_moneyTextHovered) m_owner->ShowMoneyTip();
}

// The maximum load fills half the picture, and twice the maximum fills all of it: with an image
// 200 wide, 50 of 100 gives 50, 100 gives 100 and 200 gives 200. The product is formed in 64 bits
// because weight times width could overflow an int.
int CInven::GaugeWidth(int carried, int maximum, int imageWidth) {
    if (maximum <= 0) return 0;
    return int(int64_t(carried) * (imageWidth / 2) / maximum);
}

// Each limit belongs to the lower step: exactly 100 percent gives text 1606, 100.1 gives 1607, and
// anything above 300 gives 1611.
int CInven::WeightHintText(float percent) {
    if (percent <= 100.0f) return 1606;
    if (percent <= 200.0f) return 1607;
    if (percent <= 300.0f) return 1608;
    return 1611;
}

void CInven::DrawWeightGauge() {
    NuvorItemSlotManager* slots = CItemInventory::Slots();
    if (!slots || !g_pPlayerEntity) return;
    const int maximum = slots->GetWeightLimit();
    // Must come before the percentage, which divides by the maximum.
    if (maximum <= 0) return;
    const int carried = slots->GetCarriedWeight();
    const int state = g_pPlayerEntity->netState.weightState;
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    auto textureOf = [images](CUIControlBase* control) -> gfx::Texture* {
        const auto* image = dynamic_cast<const CUIControlImage*>(control);
        return image && images ? images->GetImageTexture(image->GetImageId()) : nullptr;
    };
    // The picture depends on the player's weight state, not on the percentage worked out below. In
    // states 0 and 1 the gauge is cut to its filled width; 2 and 3 blink instead, and other states
    // draw no gauge but still update the text.
    if (state == 0 || state == 1) {
        if (gfx::Texture* texture = textureOf(m_gauge); texture && render)
            render->DrawTextureRect(texture, {0, 0, GaugeWidth(carried, maximum, m_gauge->GetWidth()), m_gauge->GetHeight()},
                                    float(m_gauge->GetX()), float(m_gauge->GetY()), 2);
    } else if (state == 2 || state == 3) {
        // Flipped once per draw, so the two pictures alternate and the blinking speed follows the
        // frame rate. Place and size come from m_blinkA for both, so the second picture has to fit
        // the same rectangle.
        s_blink = !s_blink;
        if (gfx::Texture* texture = textureOf(s_blink ? m_blinkB : m_blinkA); texture && render && m_blinkA)
            render->DrawTextureRect(texture, {0, 0, m_blinkA->GetWidth(), m_blinkA->GetHeight()},
                                    float(m_blinkA->GetX()), float(m_blinkA->GetY()), 2);
    }
    // Converted to float before dividing, since an integer division would lose the fraction: 150
    // of 400 is shown as "37.5 %".
    const float percent = float(carried) / float(maximum) * 100.0f;
    if (auto* text = dynamic_cast<CUIControlTextBox*>(m_weightText)) {
        char line[32];
        std::snprintf(line, sizeof line, "%.1f %%", percent);
        text->SetText(line);
        text->SetColours(0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u);
    }
    CUIMgr* ui = Ui();
    // The hint appears only while the inventory window has the focus and the cursor is over the
    // weight text with nothing covering it.
    if (!ui || ui->GetFocusWindow() != m_owner || !m_weightText || !m_weightText->IsMouseOver() ||
        CUIMgr::IsCursorCovered())
        return;
    // Reached on each draw while the cursor rests there, so the box is placed at the current
    // cursor position every time.
    ui->OpenWindow(kInfoBoxWindow, 0);
    if (auto* box = dynamic_cast<CUIInfoBox*>(ui->FindWindowById(kInfoBoxWindow))) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        box->SetPosition(cx, cy);
        box->AddString(NuvorItemManager::Text(WeightHintText(percent)), 13, false);
    }
}
