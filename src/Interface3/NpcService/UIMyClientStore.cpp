/*
 * Runs the player's own stall: goods are dropped from the inventory, priced, listed in slots and
 * offered to other players under a title. A dropped item goes through OfferCarriedItem and
 * OpenPriceInput, and Update adds it to the list once a price is confirmed. Opening and closing
 * are only requested here; m_open changes when OnModelChanged delivers the answer, and it decides
 * which buttons work and whether the list may be edited locally. Items being priced or listed
 * carry the inUse flag, which has to be released whenever they leave without being sold.
 */
#include "Interface3/NpcService/UIMyClientStore.h"
#include "utility/ScreenIds.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Network/StoreMessages.h"
#include "Network/StoreRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "tables/TextIds.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdio>
#include <cstring>

namespace {

NuvorItemSlotManager* OwnStallSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

void OwnStallVoice(const char* file) {
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(file);
}

void OwnStallState(uint32_t state) {
    if (g_pPlayerEntity) worldmsg::RequestState(g_pPlayerEntity, state);
}

// Item classes that never go on a stall.
bool IsUnsellableClass(int itemClass) {
    switch (itemClass) {
        case 5: case 9: case 10: case 12: case 14: case 18: case 19: case 20: return true;
        default: return false;
    }
}

}  // namespace

CUIMyClientStore::CUIMyClientStore(CUIMgr* manager)
    : StallGoodsWindow(kWindowId, manager, kFirstSlot, kPriceText) {
    LoadLayout("UserTrade_1.ui");
    // With an unexpected layout the window is made unopenable and construction stops before any
    // control is used by its index.
    if (!IsLaidOutAsExpected()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kTitleEdit))) {
        // The input method is opened natively on Windows; here the box takes plain text.
        if (EditTextInputClass* input = edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(),
                                                          edit->GetHeight(), kTitleInputLimit))
            input->m_multiLine = true;
    }
}

CUIMyClientStore::~CUIMyClientStore() = default;

// ---- the list ----

bool CUIMyClientStore::AddGoods(NuvorItem* item, int64_t price) {
    if (!item) return false;
    // The item takes the first free slot, not the one it was dropped on: with slots 0 and 2 filled
    // it goes to slot 1. False means the item is null or the list is full, and then nothing has
    // changed.
    for (int i = 0; i < kSlots; ++i) {
        if (m_goods[size_t(i)]) continue;
        m_goods[size_t(i)] = item;
        m_prices[size_t(i)] = price;
        ++m_goodsCount;
        // The flag makes OfferCarriedItem refuse to price the same item a second time.
        item->inUse = true;
        return true;
    }
    return false;
}

void CUIMyClientStore::RemoveGoods(int slot) {
    // An index out of range is ignored, which also covers a negative slot arriving through
    // OnModelChanged.
    if (slot < 0 || slot >= kSlots) return;
    NuvorItem*& goods = m_goods[size_t(slot)];
    // The other goods keep their slots and a gap remains. The old price stays in its array until
    // AddGoods overwrites it.
    if (goods) {
        goods->inUse = false;
        --m_goodsCount;
        if (m_hovered == goods) m_hovered = nullptr;
    }
    goods = nullptr;
}

NuvorItem* CUIMyClientStore::GetSelectedGoods() const { return GetGoods(m_selected); }

bool CUIMyClientStore::HasDistinctGoods() const {
    // Each pair of filled slots is compared once by item id. An empty list counts as distinct.
    for (int i = 0; i < kSlots; ++i)
        for (int j = i + 1; j < kSlots; ++j)
            if (m_goods[size_t(i)] && m_goods[size_t(j)] && m_goods[size_t(i)]->GetId() == m_goods[size_t(j)]->GetId())
                return false;
    return true;
}

void CUIMyClientStore::ReleaseStallSlots() {
    // Going through RemoveGoods clears the inUse flag of each listed item before its pointer is
    // dropped.
    for (int i = 0; i < kSlots; ++i) RemoveGoods(i);
    m_goodsCount = 0;
}

// ---- putting goods on ----

bool CUIMyClientStore::OfferCarriedItem(NuvorItem* item) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!item) return false;
    // This refusal returns false and leaves the item on the mouse, unlike the later ones, which
    // clear the mouse and report the release as handled.
    if (ItemCategory(item->GetId().type) == 62 && item->GetOption(47) != 0) {
        hud::ChatLine(hud::GameText(texts::kItemNotTradable), 6);
        return false;
    }
    if (IsUnsellableClass(item->GetAttribute(IAT_DESCRIPTION))) {
        hud::ChatLine(hud::GameText(texts::kItemNotTradable), 6);
        OwnStallVoice("SystemVoice\\sys_voice04.wav");
        if (mouse) mouse->Clear();
        return true;
    }
    // Goods cannot be added while the stall is open; the list has to match what was sent when it
    // opened.
    if (m_open) {
        hud::ChatLine(hud::GameText(2324), 6);
        if (mouse) mouse->Clear();
        return true;
    }
    // An item already priced or listed falls through to the end, where it is just taken off the
    // mouse.
    if (item->inven != 0 && !item->inUse) {
        for (int i = 0; i < kSlots; ++i) {
            CUIControlBase* slot = GetControl(kFirstSlot + i);
            // The slot under the cursor only confirms that the drop hit the goods area. AddGoods
            // picks the real slot later.
            if (!slot || !slot->OnLButtonRelease()) continue;
            CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
            if (auto* inventory = ui ? dynamic_cast<CItemInventory*>(ui->FindWindowById(1)) : nullptr)
                inventory->ClearPickState();
            OpenPriceInput(item);
            break;
        }
    }
    // The mouse can let go of the item now, because m_pricing holds it while the price is typed.
    if (mouse) mouse->Clear();
    return true;
}

void CUIMyClientStore::OpenPriceInput(NuvorItem* item) {
    m_priceInput.reset();
    // The earlier item is released before the new one is flagged. In the reverse order, passing
    // the same item again would leave it unflagged while it is being priced.
    if (m_pricing) m_pricing->inUse = false;
    m_pricing = item;
    if (!item) return;
    item->inUse = true;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_priceInput = std::make_unique<CUIItemCountInput>(this, x, y, 32, 32, 19, false, 0);
    if (const CItemScript* script = item->GetScript(__LINE__, __FILE__)) {
        char prompt[512];
        std::snprintf(prompt, sizeof prompt, "%s(%d)  %s", script->name.c_str(), item->GetAttribute(IAT_CUR_STACK),
                      hud::GameText(1107));
        m_priceInput->ShowAtCursor(prompt);
        m_priceInput->moneyMode = true;
    }
}

// Abandons the pricing and frees the item for other use. A caller that still needs the item must
// copy m_pricing first, since it is null afterwards.
void CUIMyClientStore::ClosePriceInput() {
    m_priceInput.reset();
    if (m_pricing) m_pricing->inUse = false;
    m_pricing = nullptr;
}

// ---- requests ----

bool CUIMyClientStore::RequestOpenStall() {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kTitleEdit));
    if (!edit) return false;
    if (EditTextInputClass* input = edit->GetInput()) input->m_multiLine = true;
    char text[EditTextInputClass::kTextSize] = {};
    edit->GetText(text);
    std::string title(text);
    if (FontClass* fonts = FontClass::GetInstance()) {
        // The filter runs before the length test, so the limit applies to the text that is really
        // sent. The filtered title is also put back into the box for the player to see.
        fonts->FilterCurseWords(title);
        edit->SetText(title.c_str());
    }
    if (title.empty() || title.size() > size_t(kMaxTitle)) {
        hud::ChatLine(hud::GameText(2306), 6);
        return false;
    }
    if (g_pPlayerEntity) g_pPlayerEntity->shopTitle = title;
    // The listed goods in slot order, empty slots skipped.
    std::vector<StoreOffer> offers;
    // Each offer carries its own slot number, so gaps survive: goods in slots 0 and 3 give two
    // offers numbered 0 and 3.
    for (int i = 0; i < kSlots; ++i)
        if (const NuvorItem* item = m_goods[size_t(i)])
            offers.push_back({item->GetId().id, uint8_t(item->inven), uint8_t(item->slot), uint8_t(i), m_prices[size_t(i)]});
    // True means the request was sent, not that the stall is open; OnStallOpened sets that later.
    return SendStoreStart(title, offers) == 0;
}

bool CUIMyClientStore::RequestCloseStall() {
    // The title is dropped at once, but m_open stays set until OnStallClosed runs.
    if (g_pPlayerEntity) g_pPlayerEntity->shopTitle.clear();
    return SendStoreStop() == 0;
}

void CUIMyClientStore::TakeOffSelected() {
    // Before opening, the list is purely local and the item can simply be removed. Once open, the
    // removal is requested and the slot is emptied when kStallGoodsRemoved arrives.
    if (!m_open) {
        RemoveGoods(m_selected);
        return;
    }
    if (!GetSelectedGoods()) return;
    NuvorItemSlotManager* slots = OwnStallSlots();
    // The shared pending mark keeps a second click from sending another request. It is set only if
    // the send succeeded, so a failed send does not block the next try.
    if (!slots || slots->IsRequestPending()) return;
    if (SendStoreRemoveItem(uint8_t(m_selected)) == 0) slots->request.requestPending = 1;
}

// ---- answers ----

void CUIMyClientStore::OnSetupBegun() {
    hud::ChatLine(hud::GameText(2326), 6);
    OwnStallVoice("SystemVoice\\sys_voice01.wav");
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kOwnerName)); name && g_pPlayerEntity)
        name->SetText(g_pPlayerEntity->GetName());
    OwnStallState(0xD0001);
}

void CUIMyClientStore::OnStallOpened() {
    m_open = true;
    OwnStallState(0xD0006);
    hud::ChatLine(hud::GameText(2325), 6);
    OwnStallVoice("SystemVoice\\sys_voice02.wav");
}

void CUIMyClientStore::OnStallClosed() {
    hud::ChatLine(hud::GameText(2327), 6);
    OwnStallVoice("SystemVoice\\sys_voice03.wav");
    // The goods stay listed and flagged, so the owner can change the list and open again.
    // ClearStall is the variant that also releases them.
    ClosePriceInput();
    m_open = false;
    m_hovered = nullptr;
}

void CUIMyClientStore::OnGoodsSold(int slot, int64_t money) {
    NuvorItemSlotManager* slots = OwnStallSlots();
    if (!g_pPlayerEntity || !slots) return;
    // An empty or invalid slot changes neither the list nor the money; only the weight is updated.
    if (slot >= 0 && slot < kSlots && m_goods[size_t(slot)]) {
        NuvorItem* sold = m_goods[size_t(slot)];
        // The name has to be read before DeleteSlotItem is called below.
        hud::ChatLine(std::string(sold->GetName()) + hud::GameText(4011), 6);
        // The hover and pricing pointers are dropped before the item is deleted, because drawing
        // or a later ClosePriceInput would otherwise use a dead item. RemoveGoods is not used,
        // since the item does not return to the inventory.
        if (m_hovered == sold) m_hovered = nullptr;
        if (m_pricing == sold) ClosePriceInput();
        m_goods[size_t(slot)] = nullptr;
        m_prices[size_t(slot)] = 0;
        --m_goodsCount;
        slots->DeleteSlotItem(sold, __LINE__, __FILE__, "MyClientStore Sell");
        // The value is the new total and replaces the old one: with 1000 held and 1500 reported,
        // the result is 1500, not 2500.
        if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = money;
    }
    slots->UpdateWeight(true);
}

void CUIMyClientStore::ClearStall() {
    // The price input is closed first so that an item still being priced loses its flag too; it is
    // not in the list that ReleaseStallSlots walks.
    ClosePriceInput();
    m_open = false;
    m_hovered = nullptr;
    ReleaseStallSlots();
}

void CUIMyClientStore::ResetStall() {
    // Does the same as ClearStall and then asks for a state change, which the selling-stopped case
    // leaves out.
    ClearStall();
    OwnStallState(0xD0003);
}

void CUIMyClientStore::ShowStoreError(int code) { PostStoreError(code, true); }

// ---- opening and closing ----

bool CUIMyClientStore::CanOpen() {
    CPlayer* self = g_pPlayerEntity;
    NuvorItemSlotManager* slots = OwnStallSlots();
    // The first refusals are silent. Riding, a trade restriction and the item lock each show an
    // error, and the first one that applies ends the check, so one message appears at most.
    if (!self || !slots || !IsLaidOutAsExpected()) return false;
    if (self->IsActionLockState()) return false;
    if (self->GetSkillSlots().lastCastKind != 0 || self->GetSkillSlots().HasReservedSkill()) return false;
    if (!slots->IsNotRiding()) {
        ShowStoreError(29);
        return false;
    }
    if (slots->GetTradeRestrictionMinutesLeft() > 0) {
        ShowStoreError(32);
        return false;
    }
    // A player in a mode of its own (the appearance's mode byte) keeps no stall.
    if (self->GetAuthorityLevel() != 0) return false;
    if (slots->itemLock) {
        NuvorItemManager::ShowError(98);
        return false;
    }
    return true;
}

void CUIMyClientStore::Activate() {
    CUIBase::Activate();
    // An open stall is not announced again when its window is reopened.
    if (!m_open && g_pPlayerEntity && g_pPlayerEntity->GetAuthorityLevel() == 0) SendStoreOpen();
}

void CUIMyClientStore::Deactivate() {
    CUIBase::Deactivate();
    // Closing the window over an open stall sends nothing, so hiding it does not end the selling.
    // The chat line appears only if the close request was sent.
    if (!m_open && SendStoreClose() == 0) hud::ChatLine(hud::GameText(2328), 6);
}

// ---- input ----

bool CUIMyClientStore::IsControlHidden(int index) const {
    // The open and stop buttons share the window by state, each with its own decoration. The press
    // and release handlers skip the same hidden button, so these tests must be changed together.
    if (m_open) return index == kOpenButton || index == kClosedDecor;
    return index == kStopButton || index == kOpenDecor;
}

bool CUIMyClientStore::OnLButtonDown() {
    // While the price input exists it takes the press and the window's own controls see none of
    // it.
    if (m_priceInput) return m_priceInput->OnLButtonDown();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if ((i == kOpenButton && m_open) || (i == kStopButton && !m_open)) continue;
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitleBar) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // The grip is kept relative to the window's corner: a cursor at 500, 300 over a window
            // at 420, 280 gives 80 and 20.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUIMyClientStore::OnLButtonUp() {
    m_hovered = nullptr;
    if (m_priceInput) return m_priceInput->OnLButtonUp();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The lock is tested before the carried item is looked at, so a locked item never reaches
    // OfferCarriedItem.
    if (items && items->CheckHeldItemTradeLock()) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A carried item uses up the release, so dropping it over a button does not press that button.
    if (NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr) return OfferCarriedItem(carried);
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if ((i == kOpenButton && m_open) || (i == kStopButton && !m_open)) continue;
        if (!GetControl(i)->OnLButtonUp()) continue;
        hud::PlayUiSound("click.wav");
        switch (i) {
            case kCloseButton:
                OwnStallVoice("SystemVoice\\sys_voice05.wav");
                if (m_manager) m_manager->CloseWindow(kWindowId);
                break;
            case kOpenButton:
                // With a duplicate item id in the list no request is sent.
                if (HasDistinctGoods()) RequestOpenStall();
                break;
            case kStopButton:
                RequestCloseStall();
                break;
            case kTakeOffButton:
                TakeOffSelected();
                break;
            default:
                // The control index becomes a slot number, so the fourth slot control selects slot
                // 3. An empty slot may be selected; taking off then has no effect.
                if (i >= kFirstSlot && i < kFirstSlot + kSlots) m_selected = i - kFirstSlot;
                break;
        }
        return true;
    }
    return false;
}

bool CUIMyClientStore::OnMouseMove() {
    if (m_priceInput) m_priceInput->OnMouseMove();
    HoverGoods();
    return false;
}

bool CUIMyClientStore::OnChar(int ch, int flags) { return m_priceInput && m_priceInput->OnChar(ch, flags); }

bool CUIMyClientStore::HitTest() { return (m_priceInput && m_priceInput->HitTest()) || IsMouseInRect(); }

void CUIMyClientStore::Update(float seconds) {
    // The upper 16 bits of the state are compared: 0x80001 gives 8 and matches, while 0xD0001
    // gives 13 and does not. On a match the window is queued for closing and the goods are
    // released, and the price input is gone before it could be polled.
    if (g_pPlayerEntity && (g_pPlayerEntity->GetState() >> 16) == 8) {
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        ResetStall();
        return;
    }
    if (!m_priceInput) return;
    m_priceInput->Update(seconds);
    // A result of 2 abandons the pricing, 1 confirms it, and other values leave the input open for
    // the next frame.
    const int result = m_priceInput->GetResult();
    if (result == 2) {
        ClosePriceInput();
    } else if (result == 1 && m_pricing) {
        const int64_t amount = m_priceInput->okValue;
        if (amount > 0) {
            // The item is copied because ClosePriceInput nulls m_pricing. Closing comes before
            // adding, since it clears the inUse flag that AddGoods then sets; the other way round
            // a listed item would be unflagged. If the list is full, the item is left free.
            NuvorItem* item = m_pricing;
            ClosePriceInput();
            AddGoods(item, amount);
        } else {
            // An amount of zero or less keeps the input open. Resetting the result stops the next
            // Update from handling the same confirmation and repeating the message.
            m_priceInput->SetText("0");
            m_priceInput->SetResult(0);
            hud::ChatLine(hud::GameText(texts::kTypeTextFirst), 12);
        }
    }
}

// ---- drawing ----

void CUIMyClientStore::Show() {
    if (!IsLaidOutAsExpected()) return;
    ShowSelectedPrice();
    if (auto* rate = dynamic_cast<CUIControlTextBox*>(GetControl(kRateText))) {
        char line[256];
        std::snprintf(line, sizeof line, "%s : %d %%", hud::GameText(942), g_pGuildDataMgr ? int(g_pGuildDataMgr->gradeSetting) : 0);
        rate->SetText(line);
    }
    // Images are drawn first so that they lie beneath the controls, and the goods come after both.
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (!IsControlHidden(i)) DrawControl(GetControl(i));
    DrawSelectionAndGoods();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The price is reset on each draw, so one set for a hovered item here does not linger in the
    // item information shown elsewhere.
    if (items) items->storePrice = -1;
    if (m_priceInput) {
        m_priceInput->Show();
    } else if (m_hovered && items && m_hoveredSlot >= 0) {
        // The price must be set before ShowItemInfo is called. This branch is skipped while the
        // price input is open, so the two do not overlap.
        items->storePrice = m_prices[size_t(m_hoveredSlot)];
        items->ShowItemInfo(m_hovered, false, false, false, false, 0, 0);
    }
    ShowPriceTip();
}

void CUIMyClientStore::OnModelChanged(int change) {
    const storemsg::StallBoard& board = storemsg::GetStallBoard();
    switch (change) {
        case screens::kMyStallSellingStopped:
            // m_open is cleared and the goods are released before the window is queued for
            // closing.
            ClearStall();
            screens::CloseWindowLater(kWindowId);
            break;
        case storemsg::kStallSetupBegun:
            // A setup answer is ignored while the stall is open, so it cannot request the setup
            // state over a running stall.
            if (!IsStallOpen()) OnSetupBegun();
            break;
        case storemsg::kStallReset: ResetStall(); break;
        case storemsg::kStallOpened: OnStallOpened(); break;
        case storemsg::kStallClosed: OnStallClosed(); break;
        case storemsg::kStallGoodsSold: OnGoodsSold(board.soldSlot, board.soldMoney); break;
        case storemsg::kStallGoodsRemoved:
            // The upper bound is tested here and the lower one in RemoveGoods.
            if (const int slot = screens::KeptValue(kWindowId, change); slot < kSlots) RemoveGoods(slot);
            break;
        default: break;
    }
}
