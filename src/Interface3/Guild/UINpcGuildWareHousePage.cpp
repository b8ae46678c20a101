/*
 * Draws one page of the guild warehouse and turns presses and drops on it into requests. Activate
 * asks for the page's contents and zeroes requestTimer, which Update advances and OnLButtonUp
 * compares with requestCooldown. A press on a filled slot puts the item on the shared
 * CMouseHandler with its source page and slot; a later release reads these back, and DropOn
 * chooses the request that fits. Show reads the items and money from CGuildWareHouse on each draw,
 * so the page keeps no copy of its own.
 */
#include "Interface3/Guild/UINpcGuildWareHousePage.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/ItemMessages.h"

#include <cstdio>

namespace {

constexpr int kItemLayer = 2;

CGuildWareHouse* Warehouse() { return g_pGuildDataMgr ? g_pGuildDataMgr->GetWareHouse() : nullptr; }

NuvorItem* SlotItem(int page, int slot) {
    CGuildWareHouse* house = Warehouse();
    return house ? static_cast<NuvorItem*>(house->GetSlotItem(page, slot)) : nullptr;
}

}  // namespace

CUINpcGuildWareHousePage::CUINpcGuildWareHousePage(int index, CUINpcGuildWareHouseMgr* owner)
    : CUIBase(kWindowId), pageIndex(index), m_owner(owner) {
    char name[40];
    // Layout names count from 1 with two digits: page index 0 loads Guild_Npc_War_Bank_01.ui,
    // index 11 loads Guild_Npc_War_Bank_12.ui.
    std::snprintf(name, sizeof name, "Guild_Npc_War_Bank_%02d.ui", index + 1);
    LoadLayout(name);
    UpdateChildPositions();
    // A button's position in m_slotButtons later serves as its slot number, and in m_tabButtons as
    // its page number. That holds only while each control in the range is a button, since one that
    // fails the cast is left out and the rest move down.
    for (int i = kFirstSlot; i < kFirstSlot + CGuildWareHouse::kSlots; ++i)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(i))) m_slotButtons.push_back(button);
    for (int i = kFirstTab; i <= kLastTab; ++i)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(i))) m_tabButtons.push_back(button);
    if (auto* money = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyText))) money->SetText("");
}

// The title, the close button and the tabs lie outside 2 to 34 and are open to everyone. Inside
// that range, with the switch on, grade 3 fails, grade 4 passes and having no player entity counts
// as a refusal.
bool CUINpcGuildWareHousePage::PressAllowed(int control) {
    if (control < kFirstSlot || control > kMoneyOut || !hud::ContentOn(97)) return true;
    const CPlayer* player = g_pPlayerEntity;
    return player && player->guildLevel >= kGradeForSlots;
}

void CUINpcGuildWareHousePage::Activate() {
    CUIBase::Activate();
    const uint32_t npcId = m_owner ? m_owner->npcKey.id : 0;
    SendGuildWarehouseOpen(npcId, uint8_t(CGuildWareHouse::ToPageCode(pageIndex)));
    requestTimer = 0.0f;
}

bool CUINpcGuildWareHousePage::OnLButtonDown() {
    for (size_t i = 0; i < m_slotButtons.size(); ++i) {
        if (!PressAllowed(int(i) + kFirstSlot) || !m_slotButtons[i]->OnLButtonDown()) continue;
        NuvorItem* item = SlotItem(pageIndex, int(i));
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (!item || !mouse || !m_owner) return true;
        NuvorItemManager::PlayItemSound(item->GetId().type);
        // The source page and slot travel with the item because the release may come on another
        // page, where DropOn needs them to name the place the item leaves.
        mouse->SetPickedObject(item, CMouseHandler::kGuildWarehouseItem);
        mouse->SetSourceContainer(pageIndex);
        mouse->SetSourceSlot(int(i));
        mouse->SetSourceNpcId({m_owner->npcKey.type, m_owner->npcKey.id});
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        CursorManagerClass* cursor = CursorManagerClass::GetInstance();
        if (items && cursor)
            if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
        return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!PressAllowed(i) || !GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle && m_owner) m_owner->StartDrag();
        return true;
    }
    return false;
}

bool CUINpcGuildWareHousePage::OnLButtonUp() {
    // The test comes before any control is asked, so during the wait the close button and the tabs
    // are refused as well as drops. By default a release at 2.9 seconds posts the message and one
    // at 3.0 goes through.
    if (requestTimer < requestCooldown) {
        worldmsg::Post(worldmsg::Text(2125), 12);
        return false;
    }
    // A release that a control takes as a click ends here; a drop is considered only when no
    // control took it.
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose) {
            hud::PlayUiSound("click.wav");
            if (m_owner && m_owner->GetManager()) m_owner->GetManager()->CloseWindow(CUINpcGuildWareHouseMgr::kWindowId);
        } else if (i == kMoneyOut) {
            hud::PlayUiSound("click.wav");
            if (m_owner) m_owner->OpenCountDialog(true, false);
        } else if (i >= kFirstTab && i <= kLastTab) {
            if (m_owner) m_owner->ShowPage(i - kFirstTab);
        }
        return true;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->IsToolMode()) {
        if (m_owner) m_owner->OpenCountDialog(true, true);
        mouse->Clear();
        return true;
    }
    CGuildWareHouse* house = Warehouse();
    if (!house) return false;
    for (size_t i = 0; i < m_slotButtons.size(); ++i)
        if (m_slotButtons[i]->OnLButtonRelease()) return DropOn(pageIndex, int(i), BankWindowCore::ShiftHeld());
    // A drop on a tab puts the item in that page's first free slot without switching the page on
    // view. When the page is full, the cursor is left uncleared.
    for (size_t i = 0; i < m_tabButtons.size(); ++i) {
        if (!m_tabButtons[i]->OnLButtonRelease()) continue;
        const int page = int(i);
        // A full inventory (the first free place past its slots) takes nothing.
        const int slot = house->FindFirstEmptySlot(page);
        if (slot >= CGuildWareHouse::kSlots) return false;
        return DropOn(page, slot, BankWindowCore::ShiftHeld());
    }
    return false;
}

// Picks one request from what is carried and what lies in the target. A GetPickedItem item on an
// empty slot is a deposit; past that point the item must come from the warehouse. Then an empty
// target means a move, another type an exchange and the same type a merge, while shift can turn a
// move or a merge into a question for the count.
bool CUINpcGuildWareHousePage::DropOn(int page, int slot, bool shiftHeld) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    CGuildWareHouse* house = Warehouse();
    if (!mouse || !house || !m_owner) return false;
    const uint32_t npcId = m_owner->npcKey.id;
    NuvorItem* there = SlotItem(page, slot);
    if (NuvorItem* item = mouse->GetPickedItem(); item && !there) {
        // An item whose GetInven is 0 is not deposited, yet the cursor is still cleared and the
        // drop counts as handled.
        if (item->GetInven() != 0)
            if (NuvorItemSlotManager* slots = LocalItemSlots())
                slots->TryDepositToGuildWarehouse(npcId, item->GetId().id, page, slot);
        mouse->Clear();
        return true;
    }
    if (!mouse->IsKind(CMouseHandler::kGuildWarehouseItem)) return false;
    auto* carried = static_cast<NuvorItem*>(mouse->GetPickedObject());
    const int fromPage = mouse->GetSourceContainer(), fromSlot = mouse->GetSourceSlot();
    if (!carried || (fromPage == page && fromSlot == slot)) {
        mouse->Clear();
        return true;
    }
    const bool unsplittable = IsBankBundleKind(carried->GetAttribute(IAT_ITEM_TYPE));
    // Both shift cases share this answer. A bundle kind gets a message and false, with the cursor
    // left uncleared; other items open the count dialog for the target page and slot.
    const auto refuseOrAsk = [&] {
        if (unsplittable) {
            worldmsg::Post(worldmsg::Text(1905213), 6);
            return false;
        }
        m_owner->OpenCountDialog(false, false, page, slot);
        return true;
    };
    const uint32_t key = carried->GetId().id;
    if (!there) {
        if (carried->GetAttribute(IAT_MAX_STACK) > 1 && carried->GetAttribute(IAT_CUR_STACK) > 1 && shiftHeld)
            return refuseOrAsk();
        house->RequestMove(npcId, key, fromPage, fromSlot, page, slot);
        return true;
    }
    // Items of different types change places whether or not shift is held, so this test has to
    // stay ahead of the shift test below.
    if (there->GetId().type != carried->GetId().type) {
        house->RequestExchange(npcId, key, fromPage, fromSlot, there->GetId().id, page, slot);
        return true;
    }
    if (shiftHeld) return refuseOrAsk();
    // The merge asks for no more than fits: with a maximum of 100, 95 in the target and 20
    // carried, room is 5 and so is the count; with 3 carried it is 3.
    const int room = there->GetAttribute(IAT_MAX_STACK) - there->GetAttribute(IAT_CUR_STACK);
    const int count = carried->GetAttribute(IAT_CUR_STACK);
    house->RequestMerge(npcId, key, fromPage, fromSlot, there->GetId().id, page, slot, count <= room ? count : room);
    return true;
}

bool CUINpcGuildWareHousePage::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitle));
    if (title && title->IsPressed() && m_owner) m_owner->DragTo();
    // Cleared on each move and set again below only while the cursor is over the money text; Show
    // reads it to decide on the tip.
    if (m_owner) m_owner->moneyTipWanted = 0;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        control->OnMouseMove();
        if (i == kMoneyText && control->IsMouseOver() && m_owner) m_owner->moneyTipWanted = 1;
    }
    return HitTest();
}

void CUINpcGuildWareHousePage::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    CGuildWareHouse* house = Warehouse();
    // Without a warehouse only the background images appear, because the controls are drawn after
    // this return.
    if (!house) return;
    std::string money;
    FontClass::FormatNumber(money, int64_t(house->money));
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyText))) box->SetText(money);
    if (m_owner && m_owner->moneyTipWanted) m_owner->ShowMoneyTip(int64_t(house->money));
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    for (size_t i = 0; i < m_slotButtons.size(); ++i) {
        NuvorItem* item = SlotItem(pageIndex, int(i));
        if (!item) continue;
        const int x = m_slotButtons[i]->GetX(), y = m_slotButtons[i]->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kItemLayer);
        if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kItemLayer, "%d", stack);
        CItemInventory::DrawKind162Mark(item, x, y);
    }
    for (CUIControlBase* control : m_controls) DrawControl(control);
    CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr;
    // Item details are left to the window with the focus, so a page behind another one shows none.
    // They run in a second pass, after the icons and controls are drawn.
    if (!items || !ui || ui->GetFocusWindow() != m_owner) return;
    for (size_t i = 0; i < m_slotButtons.size(); ++i) {
        auto* button = static_cast<CUIControlButton*>(m_slotButtons[i]);
        NuvorItem* item = SlotItem(pageIndex, int(i));
        if (item && button->IsHover() && button->IsMouseOver())
            items->ShowItemInfo(item, true, true, pageIndex < 9, false, 100, 0);
    }
}
