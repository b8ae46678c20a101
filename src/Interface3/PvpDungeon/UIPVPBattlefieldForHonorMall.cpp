/*
 * Builds the shop's goods from trade-mall records, shows them by tab and page, and turns a
 * purchase into one request and one answer. LoadGoods groups the goods by category, and m_keys
 * maps a tab number to its category. Selection narrows from category to page to row, and changing
 * the category or the page clears the row. Buy sets m_requestPending and OnBuyAnswer clears it, so
 * one purchase runs at a time. The currency count is taken from the player's slots on activation
 * and again after an answer.
 */
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorMall.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/HonorRewardMessages.h"
#include "app/state/ServiceCode.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/TextMgr.h"
#include "tables/TradeShopData.h"
#include "Network/HonorRewardRequests.h"

#include <algorithm>

namespace {

CUIControlTextBox* BoxOf(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
}

// A control that is missing or is no text box is skipped, which the row prices rely on when the
// layout has no boxes for them.
void SetBox(const CUIBase& window, int index, const std::string& text) {
    if (CUIControlTextBox* box = BoxOf(window, index)) box->SetText(text);
}

// A price in the mall's currency, "5 medals".
std::string PriceText(int price) {
    CTextMgr* texts = CTextMgr::GetInstance();
    char out[128] = {};
    if (texts) texts->FormatText(CUIPVPBattlefieldForHonorMall::kPriceInMedalsText, out, sizeof out, "%d", price);
    // Without a text table, or with an empty result, the bare number is shown, so 5 reads "5".
    return out[0] ? out : std::to_string(price);
}

// A tab button's caption is its fourth child (after its three pictures).
CUIControlTextBox* CaptionOf(CUIControlBase* button) {
    return button ? dynamic_cast<CUIControlTextBox*>(button->GetChild(3)) : nullptr;
}

// SetColours takes all three colours, so the hover and pressed ones are handed back unchanged.
void SetNormalColour(CUIControlTextBox* box, uint32_t colour) {
    if (box) box->SetColours(colour, box->GetHoverColour(), box->GetPressedColour());
}

// Undoes what SelectCategory and SelectItem do to the chosen button, which is to highlight and
// disable it.
void Unmark(CUIControlBase* control) {
    auto* button = dynamic_cast<CUIControlButton*>(control);
    if (!button) return;
    button->SetEnabled(true);
    button->ResetState();
    button->SetHighlight(false);
}

// Reads four bytes, lowest first, so 01 02 00 00 gives 513. Working byte by byte allows unaligned
// offsets such as 65, and the unsigned shifts keep the top byte from overflowing a signed int.
int32_t I32(const uint8_t* at) {
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

}  // namespace

CUIPVPBattlefieldForHonorMall::CUIPVPBattlefieldForHonorMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("BattlePVP_mall.ui");
    LoadGoods();
    ResetToLayout();
    UpdateChildPositions();
}

CUIPVPBattlefieldForHonorMall::~CUIPVPBattlefieldForHonorMall() = default;

void CUIPVPBattlefieldForHonorMall::ApplyContentSwitches() {
    // The windows are built before the item scripts and the service are known: the goods follow.
    if (m_categoryCount == 0) LoadGoods();
}

// Rebuilds the category map together with the selection, because selected indexes would otherwise
// point into lists that no longer exist.
void CUIPVPBattlefieldForHonorMall::LoadGoods() {
    m_categories.clear();
    m_keys.clear();
    std::vector<TradeMallRecord> records;
    ReadTradeMallRecords(ClientRoot() + TradeMallFileOf(ServiceCode), records);
    CItemScriptManager* scripts = GetItemScriptManager();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const bool eventOnly = ServiceCode == kServiceOfEventCategory;
    for (const TradeMallRecord& record : records) {
        if (record.MallID != kMallId) continue;
        const CItemScript* script = scripts ? scripts->Find(record.ItemID) : nullptr;
        // Goods without an item script are dropped, as name and price come from it. The comparison
        // keeps category 11 alone in service 7 and removes it elsewhere: in service 7 a record of
        // category 3 gives false != true and is skipped.
        if (!script || (record.Category == kEventCategory) != eventOnly) continue;
        auto [at, created] = m_categories.try_emplace(record.Category);
        // 64 is only reserved capacity, not a limit. A category whose records are all skipped
        // never gets a list, and so no tab.
        if (created) at->second.reserve(64);
        MallGoods goods;
        goods.ItemID = record.ItemID;
        goods.name = script->displayName;
        goods.price = script->GetAttribute(kPriceAttribute);
        // This preview item is what Show describes in the tooltip and whose id Buy sends. Without
        // an item manager it stays null, and Buy then refuses the entry.
        if (items) goods.item.reset(items->CreateItemFromID2(NuvorID2(uint32_t(record.ItemID), 0)));
        at->second.push_back(std::move(goods));
    }
    m_categoryCount = int(m_categories.size());
    m_manyCategories = m_categoryCount > kTabsPerPage;
    // Up to 20 categories fit on one page of tabs, so the tab arrows have nothing to turn.
    if (!m_manyCategories)
        for (int arrow : {int(kTabPrev), int(kTabNext)})
            if (CUIControlBase* control = GetControl(arrow)) control->SetEnabled(false);
    m_selectedCategory = m_selectedEntry = m_selectedRow = -1;
    m_itemPage = 0;
    m_savedRowColour = -1;
    m_currency = 0;
    m_requestPending = false;
    // The map iterates in ascending order, so categories read as 9, 2, 4 give the keys 2, 4, 9 and
    // tab 1 stands for category 4.
    for (const auto& entry : m_categories) m_keys.push_back(entry.first);
    if (ServiceCode == 7 || ServiceCode == 12)
        if (CUIControlTextBox* caption = CaptionOf(GetControl(kFirstTab)))
            caption->SetText(ServiceCode == 7 ? "Event" : "");
}

const std::vector<MallGoods>* CUIPVPBattlefieldForHonorMall::GoodsOf(int category) const {
    auto at = m_categories.find(category);
    return at == m_categories.end() ? nullptr : &at->second;
}

// Null until a category has been selected; callers treat that as an empty list.
const std::vector<MallGoods>* CUIPVPBattlefieldForHonorMall::CurrentGoods() const {
    return m_selectedCategory < 0 ? nullptr : GoodsOf(m_selectedCategory);
}

// Rounds up: 20 goods give 2 pages, 21 give (21 + 9) / 10 = 3, and none give 0.
int CUIPVPBattlefieldForHonorMall::PageCount() const {
    const std::vector<MallGoods>* goods = CurrentGoods();
    const int n = goods ? int(goods->size()) : 0;
    return (n + kGoodsPerPage - 1) / kGoodsPerPage;
}

// Tabs in use on the current tab page: with 23 categories, page 0 has 20 and page 1 has 3.
int CUIPVPBattlefieldForHonorMall::VisibleTabs() const {
    return std::clamp(m_categoryCount - kTabsPerPage * m_categoryPage, 0, kTabsPerPage);
}

void CUIPVPBattlefieldForHonorMall::Activate() {
    CUIBase::Activate();
    ResetPosition();
    if (m_categoryCount > 0) {
        SelectCategory(0);
        // SelectCategory returns early when the first category is still selected from the last
        // opening, so the old row has to be cleared here as well.
        ClearItemSelection();
    }
    UpdateCurrency();
}

void CUIPVPBattlefieldForHonorMall::SelectCategory(int tab) {
    if (tab < 0 || tab >= VisibleTabs()) return;
    const int key = m_keys[size_t(tab + kTabsPerPage * m_categoryPage)];
    if (key == m_selectedCategory) return;
    // The old tab gets its colour back before the new one is marked, since m_savedTabColour holds
    // the colour of one tab only.
    if (m_selectedTab) {
        Unmark(m_selectedTab);
        // The saved colour is 64 bits wide so that -1 can mean "none saved" while every 32-bit
        // colour, 0xFFFFFFFF included, stays usable.
        if (m_savedTabColour >= 0) SetNormalColour(CaptionOf(m_selectedTab), uint32_t(m_savedTabColour));
    }
    m_selectedCategory = key;
    m_itemPage = 0;
    ShowItemPage();
    ClearItemSelection();
    auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstTab + tab));
    if (!button) return;
    if (CUIControlTextBox* caption = CaptionOf(button)) {
        m_savedTabColour = caption->GetNormalColour();
        SetNormalColour(caption, kMarkColour);
    }
    button->SetHighlight(true);
    button->SetEnabled(false);
    m_selectedTab = button;
}

void CUIPVPBattlefieldForHonorMall::ShowItemPage() {
    const std::vector<MallGoods>* goods = CurrentGoods();
    const int total = goods ? int(goods->size()) : 0;
    // The last page may be short: 23 goods on page 2 give 3 rows, and the other seven are blanked
    // and disabled. With no goods this is 0, so the list is never dereferenced below.
    const int shown = std::clamp(total - kGoodsPerPage * m_itemPage, 0, kGoodsPerPage);
    for (int row = 0; row < kGoodsPerPage; ++row) {
        CUIControlBase* button = GetControl(kFirstRow + row);
        if (row < shown) {
            if (button) button->SetEnabled(true);
            const MallGoods& entry = (*goods)[size_t(kGoodsPerPage * m_itemPage + row)];
            SetBox(*this, kFirstName + row, entry.name);
            SetBox(*this, kFirstRowPrice + row, PriceText(entry.price));
        } else {
            SetBox(*this, kFirstName + row, "");
            SetBox(*this, kFirstRowPrice + row, "");
            if (button) button->SetEnabled(false);
        }
    }
    SetBox(*this, kPageText, std::to_string(m_itemPage + 1) + " / " + std::to_string(PageCount()));
}

// Steps past either end are ignored rather than wrapped. The row selection is dropped because its
// row number belongs to the page just left.
void CUIPVPBattlefieldForHonorMall::ChangeItemPage(int delta) {
    const int page = m_itemPage + delta;
    if (page < 0 || page >= PageCount()) return;
    m_itemPage = page;
    ShowItemPage();
    ClearItemSelection();
}

// Restores only the look of the marked row. The indexes stay as they are, so the caller must reset
// them, as ClearItemSelection does, or replace them, as SelectItem does.
void CUIPVPBattlefieldForHonorMall::RestoreRow() {
    if (m_selectedRow < 0) return;
    Unmark(GetControl(kFirstRow + m_selectedRow));
    if (m_savedRowColour >= 0) SetNormalColour(BoxOf(*this, kFirstName + m_selectedRow), uint32_t(m_savedRowColour));
}

void CUIPVPBattlefieldForHonorMall::ClearItemSelection() {
    RestoreRow();
    m_selectedEntry = m_selectedRow = -1;
    SetBox(*this, kPriceText, "");
}

void CUIPVPBattlefieldForHonorMall::SelectItem(int row) {
    const std::vector<MallGoods>* goods = CurrentGoods();
    if (!goods || row < 0 || row >= kGoodsPerPage) return;
    // The entry is counted over the whole category: row 3 of page 2 is entry 23.
    const int index = kGoodsPerPage * m_itemPage + row;
    // Rejects blank rows of a short page: with 13 goods, row 3 on page 1 gives entry 13, one past
    // the last.
    if (index >= int(goods->size()) || index == m_selectedEntry) return;
    // Must run before m_selectedRow and m_savedRowColour are overwritten, as it reads both to
    // restore the previous row.
    RestoreRow();
    m_selectedEntry = index;
    if (CUIControlTextBox* name = BoxOf(*this, kFirstName + row)) {
        m_savedRowColour = name->GetNormalColour();
        SetNormalColour(name, kMarkColour);
    }
    if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstRow + row))) {
        button->ResetState();
        button->SetHighlight(true);
        button->SetEnabled(false);
    }
    m_selectedRow = row;
    SetBox(*this, kPriceText, PriceText((*goods)[size_t(index)].price));
}

// Recounts from zero by adding attribute 9 of the currency items, so values of 5, 7 and 2 give 14.
// Without a slot manager the count is 0.
void CUIPVPBattlefieldForHonorMall::UpdateCurrency() {
    m_currency = 0;
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) {
        std::vector<NuvorItem*> stacks;
        slots->CollectItemsOfKind(kCurrencyKind, stacks);
        for (const NuvorItem* item : stacks) m_currency += item->GetAttribute(9);
    }
    SetBox(*this, kCurrencyText, std::to_string(m_currency));
}

// Refuses silently while an answer is awaited, without a selection, without an empty bag slot, or
// when the price exceeds the last count made by UpdateCurrency.
void CUIPVPBattlefieldForHonorMall::Buy() {
    const std::vector<MallGoods>* goods = CurrentGoods();
    if (m_requestPending || !goods || m_selectedEntry < 0 || m_selectedEntry >= int(goods->size())) return;
    NuvorItemSlotManager* slots = craft::LocalSlots();
    if (!slots || slots->CountEmptyBagSlots() < 1) return;
    const MallGoods& chosen = (*goods)[size_t(m_selectedEntry)];
    if (m_currency < chosen.price || !chosen.item) return;
    // The preview item's identity, then the quantity 1.
    if (SendBattlefieldMallBuy(chosen.item->GetId()) == 0) m_requestPending = true;
}

// Reads up to byte 75: the result at 0, the bought item's record from 4, two words at 65 and 69,
// then the spent stack's inventory, slot and count at 73, 74 and 75. A non-zero result leaves the
// items alone.
void CUIPVPBattlefieldForHonorMall::OnBuyAnswer(const uint8_t* answer) {
    NuvorItemSlotManager* slots = craft::LocalSlots();
    if (I32(answer) == 0 && slots) {
        // The spent currency first: a stack used up leaves its place before the bought item arrives.
        const uint32_t first = uint32_t(I32(answer + 65)), second = uint32_t(I32(answer + 69));
        const int inven = answer[73], slot = answer[74], count = answer[75];
        // The stack is touched only when both words are non-zero and the place really holds an
        // item.
        if (first != 0 && second != 0)
            if (NuvorItem* currency = dynamic_cast<NuvorItem*>(slots->GetSlotItem(inven, slot))) {
                // The count is what remains, not what was spent: 3 sets the stack to 3, and 0
                // deletes it.
                if (count > 0) currency->SetCurStack(count, "pvp mall - RecieveItem");
                else slots->DeleteSlotItem(currency, 526, "Interface3\\UIPVPBattlefieldForHonorMall", "pvp mall - RecieveItem");
            }
        QR_ITEM record;
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        if (items && QR_ITEM::Read(answer + 4, QR_ITEM::kSize, record))
            if (NuvorItem* item = items->CreateItem(record)) {
                // Once SetItem succeeds the slots hold the item; if it is refused, it is still
                // owned here and must be deleted.
                if (slots->SetItem(record.inventory, record.slot, item, "pvp mall - RecieveItem"))
                    hud::ChatLine(std::string(item->GetName()) + hud::GameText(kBoughtText), 6);
                else
                    delete item;
            }
        slots->UpdateWeight(true);
    }
    // Runs after the slots have changed, so the balance shown is the new one. A failed purchase
    // also gets here, which frees the window for another try.
    UpdateCurrency();
    m_requestPending = false;
}

bool CUIPVPBattlefieldForHonorMall::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
    return true;
}

bool CUIPVPBattlefieldForHonorMall::OnLButtonUp() {
    for (int c = 0; c < int(GetControlCount()); ++c) {
        if (!GetControl(c)->OnLButtonUp()) continue;
        if (c == kTitle) {
            // Keeps the cursor's offset inside the window: a cursor at 130 with the window at 100
            // stores 30.
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - m_x;
            m_dragY = y - m_y;
            return true;
        }
        const bool tab = c >= kFirstTab && c < kFirstTab + kTabsPerPage;
        const bool row = c >= kFirstRow && c < kFirstRow + kGoodsPerPage;
        // Controls without an action, such as texts and icons, are passed over so that the search
        // goes on to later controls.
        if (c != kClose && c != kBuy && c != kPagePrev && c != kPageNext && !tab && !row) continue;
        hud::PlayUiSound("click.wav");
        if (c == kClose) {
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
        } else if (c == kBuy) {
            Buy();
        } else if (c == kPagePrev || c == kPageNext) {
            ChangeItemPage(c == kPagePrev ? -1 : 1);
        } else if (tab) {
            // The control number turns into a position in its group: control 12 is tab 2, and
            // control 34 below is row 4.
            SelectCategory(c - kFirstTab);
        } else {
            SelectItem(c - kFirstRow);
        }
        return true;
    }
    return false;
}

bool CUIPVPBattlefieldForHonorMall::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        SetPosition(x, y);
        UpdateChildPositions();
    }
    // The move goes to every control without stopping at one that reports it handled, so the
    // others can react to the cursor leaving them.
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnMouseMove();
    return IsMouseInRect();
}

void CUIPVPBattlefieldForHonorMall::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    const int tabs = VisibleTabs();
    for (int c = 0; c < int(GetControlCount()); ++c) {
        // Skips tab buttons that have no category: with 3 tabs, controls 13 to 29 are not drawn.
        if (c >= kFirstTab + tabs && c < kFirstTab + kTabsPerPage) continue;
        DrawControl(GetControl(c));
    }
    const std::vector<MallGoods>* goods = CurrentGoods();
    if (!goods) return;
    const int first = kGoodsPerPage * m_itemPage;
    const int shown = std::clamp(int(goods->size()) - first, 0, kGoodsPerPage);
    for (int row = 0; row < shown; ++row)
        craft::DrawIconAt(craft::IconOfType(uint32_t((*goods)[size_t(first + row)].ItemID)), GetControl(kFirstIcon + row));
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The tooltip belongs to the window under the cursor, so goods covered by another window show
    // none.
    if (!ui || ui->GetWindowUnderCursor() != this || !items) return;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (int row = 0; row < shown; ++row) {
        const CUIControlBase* button = GetControl(kFirstRow + row);
        if (!button) continue;
        const int x = button->GetX(), y = button->GetY();
        // The edges do not count: a button at x 100 with width 50 reacts from 101 to 149.
        if (cx > x && cx < x + button->GetWidth() && cy > y && cy < y + button->GetHeight()) {
            if (const NuvorItem* item = (*goods)[size_t(first + row)].item.get())
                items->ShowItemInfo(item, false, false, false, false, 0, 0);
            break;
        }
    }
}

void CUIPVPBattlefieldForHonorMall::OnModelChanged(int change) {
    if (change == honorreward::kMallBuyAnswer) OnBuyAnswer(screens::KeptAnswer(kWindowId, change).data());
}
