/*
 * Runs a shop window in which goods are grouped into tabs by category and paid for in two
 * currencies at once. The table is loaded once into a map from category to goods, and the tab,
 * page and row choices are indices into it, so a change of tab or page drops the choice below it.
 * A click goes through OnLButtonUp to the selection methods or to Buy, which checks the purchase
 * and sends a request. The answer comes back through OnModelChanged to ReceiveItem, which updates
 * the bag and lets the next purchase through. Show draws from the same state each frame.
 */
#include "Interface3/Composition/UITranscendenceMall.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Text/FontClass.h"
#include "app/state/ServiceCode.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/TradeShopData.h"

#include <algorithm>

namespace {

constexpr int kMallMoneySuffixText = 205;
constexpr int kMallBalanceSuffixText = 1100004;
constexpr int kMallAmountFormat = 7;

CharacterStatusRecord* MallPlayerStatus() { return g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr; }

std::string MallAmount(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

CUIControlTextBox* MallBoxOf(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
}

void MallSetBox(const CUIBase& window, int index, const std::string& text) {
    if (CUIControlTextBox* box = MallBoxOf(window, index)) box->SetText(text);
}

// The caption of a tab button is its third child.
CUIControlTextBox* MallCaptionOf(CUIControlBase* button) {
    return button ? dynamic_cast<CUIControlTextBox*>(button->GetChild(2)) : nullptr;
}

// Replaces the normal colour alone; the hover and pressed colours are read back from the box and
// kept.
void MallSetNormalColour(CUIControlTextBox* box, uint32_t colour) {
    if (box) box->SetColours(colour, box->GetHoverColour(), box->GetPressedColour());
}

}  // namespace

CUITranscendenceMall::CUITranscendenceMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Transcendence_Mall.ui");
    // The control numbers index the layout directly and many GetControl results are used without a
    // null test, so a layout with another control count must never open. The goods are not read
    // either in that case, and m_tabCount stays 0.
    m_rightLayout = GetControlCount() == kControls;
    if (!m_rightLayout) {
        SetOpenable(false);
        return;
    }
    TakeMallTable();
}

void CUITranscendenceMall::ApplyContentSwitches() {
    // Start-up builds the windows before the item tables are read: the goods are read once the
    // login has named the service, when the construction found no item scripts yet.
    if (m_rightLayout && m_tabCount == 0) TakeMallTable();
}

void CUITranscendenceMall::TakeMallTable() {
    m_tabKeys.clear();
    m_tabCount = LoadMallTable();
    // Without a category there is no tab to select, so the window stays shut until a later load
    // finds one.
    SetOpenable(m_tabCount > 0);
    if (m_tabCount == 0) return;
    m_manyTabs = m_tabCount >= kTabsPerPage;
    // Tab paging is laid out but has nothing to page to below twenty tabs.
    if (!m_manyTabs)
        for (int arrow : {int(kTabPrev), int(kTabNext)}) {
            GetControl(arrow)->SetVisible(true);
            GetControl(arrow)->SetEnabled(false);
        }
    // The map iterates in ascending key order, so the tabs run from the lowest category to the
    // highest. SelectTab uses this list to turn a button position into a category: with categories
    // 2, 5 and 9, button 1 stands for category 5.
    for (const auto& entry : m_goods) m_tabKeys.push_back(entry.first);
    m_moneyTip = std::make_unique<CMoneyExplain>();
    for (int box : {int(kPrice2Text), int(kMoneyText), int(kPriceText), int(kBalanceText)})
        if (CUIControlTextBox* text = MallBoxOf(*this, box)) text->SetAlignment(kMallAmountFormat);
    UpdateChildPositions();
}

// Defined here because the unique_ptr members need the complete CMoneyExplain and NuvorItem types
// to delete them, while the header only declares those classes.
CUITranscendenceMall::~CUITranscendenceMall() = default;

int CUITranscendenceMall::LoadMallTable() {
    m_goods.clear();
    std::vector<TradeMallRecord> records;
    ReadTradeMallRecords(ClientRoot() + TradeMallFileOf(ServiceCode), records);
    CItemScriptManager* scripts = GetItemScriptManager();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const bool ownCategoryOnly = ServiceCode == kServiceOfOwnCategory;
    for (const TradeMallRecord& record : records) {
        const CItemScript* script = scripts ? scripts->Find(record.ItemID) : nullptr;
        // An item without a script has no name to show, so its record is skipped together with
        // those of other malls.
        if (record.MallID != kMallId || !script) continue;
        // The two tests must agree for a record to stay. For service 7 only category 11 passes;
        // for another service category 11 is left out and the rest passes, so a record of category
        // 3 is kept there and dropped for service 7.
        if ((record.Category == kOwnCategory) != ownCategoryOnly) continue;
        auto [at, created] = m_goods.try_emplace(record.Category);
        if (created) at->second.reserve(64);
        MallGoods goods;
        goods.ItemID = record.ItemID;
        goods.name = script->displayName;
        goods.price2 = record.Price2;
        goods.price = record.Price;
        // The goods own this item, which serves the description shown under the cursor and never
        // enters the bag. It stays null when there is no item manager, and Show tests for that.
        if (items) goods.item.reset(items->CreateItemFromID2(NuvorID2(uint32_t(record.ItemID), 0)));
        at->second.push_back(std::move(goods));
    }
    return int(m_goods.size());
}

const std::vector<MallGoods>* CUITranscendenceMall::GoodsOf(int category) const {
    // Uses find because operator[] would add an empty category for an unknown key. The returned
    // pointer lasts until LoadMallTable clears the map.
    auto at = m_goods.find(category);
    return at == m_goods.end() ? nullptr : &at->second;
}

const std::vector<MallGoods>* CUITranscendenceMall::CurrentGoods() const {
    return m_currentTab < 0 ? nullptr : GoodsOf(m_currentTab);
}

int CUITranscendenceMall::PageCount() const {
    const std::vector<MallGoods>* goods = CurrentGoods();
    const int n = goods ? int(goods->size()) : 0;
    // Rounds up: 20 goods give 2 pages, 23 give 2 + 1 = 3. No goods give 0 pages, and ChangePage
    // then refuses every move.
    return n / kGoodsPerPage + (n % kGoodsPerPage ? 1 : 0);
}

int CUITranscendenceMall::TabsOnPage() const {
    // The clamp covers both ends: 5 tabs on tab page 0 give 5, 23 tabs give 20, and a page past
    // the last tab gives 0 instead of a negative count.
    return std::clamp(m_tabCount - kTabsPerPage * m_tabPage, 0, kTabsPerPage);
}

void CUITranscendenceMall::Activate() {
    CUIBase::Activate();
    ResetPosition();
    if (m_tabCount > 0) {
        SelectTab(0);
        // SelectTab returns early when its tab is already the current one, so the choice of goods
        // is cleared here as well.
        ClearGoodsSelection();
    }
    ShowBalances();
}

void CUITranscendenceMall::Deactivate() {
    // With no current tab CurrentGoods returns null, which makes Buy and SelectGoods refuse. It
    // also lets the SelectTab(0) of the next Activate run in full, since the key then differs from
    // m_currentTab. m_pending is left alone, because the answer to a sent request can still
    // arrive.
    m_currentTab = -1;
    CUIBase::Deactivate();
}

void CUITranscendenceMall::ResetPosition() {
    const int x = m_x, y = m_y;
    m_width = GetLayoutWidth();
    m_height = GetLayoutHeight();
    SetPosition(x, y);
    UpdateChildPositions();
}

void CUITranscendenceMall::ShowBalances() {
    const CharacterStatusRecord* status = MallPlayerStatus();
    // The second balance belongs to kBalanceText and the money to kMoneyText; without a player
    // both show zero.
    MallSetBox(*this, kBalanceText, MallAmount(status ? status->secondMoney : 0));
    MallSetBox(*this, kMoneyText, MallAmount(status ? status->money : 0));
}

void CUITranscendenceMall::SelectTab(int i) {
    if (i < 0 || i >= TabsOnPage()) return;
    const int key = m_tabKeys[size_t(kTabsPerPage * m_tabPage + i)];
    // A repeated choice of the same tab keeps the page and the chosen goods.
    if (key == m_currentTab) return;
    // m_chosenTabButton survives Deactivate, so the tab marked in the last session is also put
    // back here before a new one is marked.
    if (m_chosenTabButton) {
        m_chosenTabButton->SetEnabled(true);
        m_chosenTabButton->SetHighlight(false);
        if (m_tabTextColour >= 0) MallSetNormalColour(MallCaptionOf(m_chosenTabButton), uint32_t(m_tabTextColour));
    }
    // The category and the page must be set before ShowGoodsPage, which reads both through
    // CurrentGoods and m_goodsPage.
    m_currentTab = key;
    m_goodsPage = 0;
    ShowGoodsPage();
    ClearGoodsSelection();
    auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstTab + i));
    if (!button) return;
    if (CUIControlTextBox* caption = MallCaptionOf(button)) {
        // The colour is saved before the mark overwrites it. The field is an int64_t so that -1
        // can mean that nothing is saved yet, since every 32-bit colour is zero or more.
        m_tabTextColour = caption->GetNormalColour();
        MallSetNormalColour(caption, kMarkColour);
    }
    button->SetHighlight(true);
    button->SetEnabled(false);
    m_chosenTabButton = button;
}

void CUITranscendenceMall::ShowGoodsPage() {
    const std::vector<MallGoods>* goods = CurrentGoods();
    const int total = goods ? int(goods->size()) : 0;
    // Number of filled rows: with 23 goods, page index 2 gives 23 - 20 = 3, so rows 0 to 2 get
    // names and rows 3 to 9 are blanked and disabled.
    const int shown = std::clamp(total - kGoodsPerPage * m_goodsPage, 0, kGoodsPerPage);
    for (int row = 0; row < kGoodsPerPage; ++row) {
        if (row < shown) {
            GetControl(kFirstRow + row)->SetEnabled(true);
            MallSetBox(*this, kFirstName + row, (*goods)[size_t(kGoodsPerPage * m_goodsPage + row)].name);
        } else {
            MallSetBox(*this, kFirstName + row, "");
            GetControl(kFirstRow + row)->SetEnabled(false);
        }
    }
    // The page index counts from zero, the caption from one.
    MallSetBox(*this, kPageText, std::to_string(m_goodsPage + 1) + " / " + std::to_string(PageCount()));
}

void CUITranscendenceMall::ChangePage(int delta) {
    const int page = m_goodsPage + delta;
    if (page < 0 || page >= PageCount()) return;
    m_goodsPage = page;
    ShowGoodsPage();
    ClearGoodsSelection();
}

// Puts the look of the chosen row back but leaves m_chosenRow and m_chosenGoods as they are; the
// caller must overwrite them afterwards.
void CUITranscendenceMall::RestoreRow() {
    if (m_chosenRow < 0) return;
    if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstRow + m_chosenRow))) {
        button->SetEnabled(true);
        button->SetHighlight(false);
    }
    if (m_rowTextColour >= 0) MallSetNormalColour(MallBoxOf(*this, kFirstName + m_chosenRow), uint32_t(m_rowTextColour));
}

void CUITranscendenceMall::ClearGoodsSelection() {
    if (m_chosenRow < 0) return;
    // Must come before the reset, because RestoreRow finds the row through m_chosenRow.
    RestoreRow();
    m_chosenGoods = m_chosenRow = -1;
    MallSetBox(*this, kPrice2Text, "");
    MallSetBox(*this, kPriceText, "");
}

void CUITranscendenceMall::SelectGoods(int row) {
    const std::vector<MallGoods>* goods = CurrentGoods();
    if (!goods || row < 0 || row >= kGoodsPerPage) return;
    // m_chosenGoods counts through the whole category and m_chosenRow only through the page: row 3
    // on page index 1 is goods 10 + 3 = 13. An index past the end is refused, so a row without
    // goods cannot be chosen.
    const int index = kGoodsPerPage * m_goodsPage + row;
    if (index >= int(goods->size()) || index == m_chosenGoods) return;
    // Runs before m_rowTextColour and m_chosenRow are overwritten, as it needs the values of the
    // previous row.
    RestoreRow();
    m_chosenGoods = index;
    if (CUIControlTextBox* name = MallBoxOf(*this, kFirstName + row)) {
        m_rowTextColour = name->GetNormalColour();
        MallSetNormalColour(name, kMarkColour);
    }
    if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstRow + row))) {
        button->SetHighlight(true);
        button->SetEnabled(false);
    }
    m_chosenRow = row;
    const MallGoods& chosen = (*goods)[size_t(index)];
    MallSetBox(*this, kPrice2Text, MallAmount(chosen.price2));
    MallSetBox(*this, kPriceText, MallAmount(chosen.price));
}

bool CUITranscendenceMall::Buy() {
    const std::vector<MallGoods>* goods = CurrentGoods();
    // One request at a time: m_pending stays set from a successful send until ReceiveItem clears
    // it.
    if (m_pending || !goods || m_chosenGoods < 0 || m_chosenGoods >= int(goods->size())) return false;
    const CharacterStatusRecord* status = MallPlayerStatus();
    NuvorItemSlotManager* slots = craft::LocalSlots();
    // A free bag slot is required even if the bought item could join a stack already in the bag.
    if (!status || !slots || slots->CountEmptyBagSlots() <= 0) return false;
    const MallGoods& chosen = (*goods)[size_t(m_chosenGoods)];
    // price2 is held against money and price against the second balance, and both must be covered.
    // Prices of 500 and 20 are refused with 600 money and a second balance of 10. Nothing is
    // deducted here.
    if (chosen.price2 > status->money || chosen.price > status->secondMoney) return false;
    TranscendenceMallBuyRequest request;
    request.first = int32_t(npcKey.type);
    request.second = int32_t(npcKey.id);
    request.itemType = uint32_t(chosen.ItemID);
    request.itemId = 0;
    if (!SendTranscendenceMallBuy(request)) return false;
    // Set only after the send succeeded; a failed send brings no answer, and the flag would then
    // block further purchases.
    m_pending = true;
    return true;
}

void CUITranscendenceMall::ReceiveItem(const uint8_t* body, size_t size) {
    QR_ITEM record;
    NuvorItemSlotManager* slots = craft::LocalSlots();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The size is tested before the first byte is read. Byte 0 is the result, with 0 for success,
    // and the item record starts at byte 1.
    if (body && size >= kAnswerSize && body[0] == 0 && slots && items &&
        QR_ITEM::Read(body + 1, QR_ITEM::kSize, record)) {
        // Looks for an item in the target place only when the record names a real one, with both
        // type and id non-zero.
        NuvorItem* there = record.type != 0 && record.id != 0 ? slots->GetItem(record.inventory, record.slot) : nullptr;
        if (there) {
            // The place already holds the item: it takes the new stack, and no second item is made.
            if (record.stack != 0)
                there->SetCurStack(record.stack, "transcendence itemmall  - RecieveItem");
            else
                slots->DeleteSlotItem(there, __LINE__, __FILE__, "transcendence itemmall - RecieveItem");
        } else if (NuvorItem* item = items->CreateItem(record)) {
            // When the slot manager refuses the item it is deleted here, since nothing else holds
            // the pointer; after a success the item is left to the slot manager.
            if (!slots->SetItem(record.inventory, record.slot, item, "transcendence itemmall - RecieveItem")) delete item;
        }
        slots->UpdateWeight();
    }
    // These last two steps also run for a refused or short answer, so a failed purchase still
    // refreshes the balances and allows another try.
    ShowBalances();
    m_pending = false;
}

bool CUITranscendenceMall::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
    return true;
}

bool CUITranscendenceMall::OnLButtonUp() {
    if (!HitTest()) return false;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        hud::PlayUiSound("click.wav");
        const int c = int(i);
        if (c == kClose) {
            // Falls back to the global manager when the window was built without one.
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
            return true;
        }
        if (c == kBuy) Buy();
        else if (c == kPagePrev) ChangePage(-1);
        else if (c == kPageNext) ChangePage(1);
        else if (c >= kFirstTab && c < kFirstTab + kTabsPerPage) {
            // Control numbers become positions by subtracting the start of their range: control 12
            // is tab 2, and control 34 is row 4 below.
            SelectTab(c - kFirstTab);
            return true;
        } else if (c >= kFirstRow && c < kFirstRow + kGoodsPerPage) {
            SelectGoods(c - kFirstRow);
            return true;
        }
    }
    return false;
}

bool CUITranscendenceMall::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        SetPosition(x, y);
        UpdateChildPositions();
    }
    // Zero means that no amount is hovered. It is also the number of the title bar, which is not
    // among the four amount boxes, so the two cannot be confused.
    m_hoverControl = 0;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        // The control handles the move first, so that IsMouseOver below is asked after it.
        control->OnMouseMove();
        const int c = int(i);
        if ((c == kPrice2Text || c == kMoneyText || c == kPriceText || c == kBalanceText) && control->IsMouseOver())
            m_hoverControl = c;
    }
    return HitTest();
}

void CUITranscendenceMall::ShowAmountTip() {
    if (!m_moneyTip) return;
    const CharacterStatusRecord* status = MallPlayerStatus();
    const std::vector<MallGoods>* goods = CurrentGoods();
    // The index is checked again here, so a price box gives no tip while nothing is chosen. The
    // two balance boxes do not depend on a choice.
    const MallGoods* chosen =
        goods && m_chosenGoods >= 0 && m_chosenGoods < int(goods->size()) ? &(*goods)[size_t(m_chosenGoods)] : nullptr;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    switch (m_hoverControl) {
        case kPrice2Text:
            if (chosen) m_moneyTip->ShowAmountTip(x, y, uint64_t(chosen->price2), hud::GameText(kMallMoneySuffixText));
            break;
        case kMoneyText:
            m_moneyTip->ShowAmountTip(x, y, uint64_t(status ? status->money : 0), hud::GameText(kMallMoneySuffixText));
            break;
        case kPriceText:
            if (chosen) m_moneyTip->ShowAmountTip(x, y, uint64_t(chosen->price), hud::GameText(kMallBalanceSuffixText));
            break;
        case kBalanceText:
            m_moneyTip->ShowAmountTip(x, y, uint64_t(status ? status->secondMoney : 0), hud::GameText(kMallBalanceSuffixText));
            break;
        default: break;
    }
}

void CUITranscendenceMall::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    const int tabsShown = TabsOnPage();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int c = int(i);
        // Tab buttons without a category are not drawn: with 5 tabs, controls 15 to 29 are
        // skipped.
        if (c >= kFirstTab + tabsShown && c < kFirstTab + kTabsPerPage) continue;
        DrawControl(GetControl(c));
    }
    const std::vector<MallGoods>* goods = CurrentGoods();
    const int first = kGoodsPerPage * m_goodsPage;
    if (goods)
        for (int row = 0; row < kGoodsPerPage && first + row < int(goods->size()); ++row)
            craft::DrawIconAt(craft::IconOfType(uint32_t((*goods)[size_t(first + row)].ItemID)), GetControl(kFirstIcon + row));
    // Keeps the amount tip away when another window lies over this one at the cursor. Without a
    // manager the window counts as being under the cursor.
    const bool underCursor = !m_manager || m_manager->GetWindowUnderCursor() == this;
    if (m_hoverControl && underCursor) ShowAmountTip();
    if (!goods) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (int row = 0; row < kGoodsPerPage && first + row < int(goods->size()) && items; ++row) {
        const CUIControlBase* button = GetControl(kFirstRow + row);
        const int x = button->GetX(), y = button->GetY();
        // The comparisons are strict, so a row at x 100 with width 50 reacts from 101 to 149. The
        // description follows the cursor and not the chosen row.
        if (cx > x && cx < x + button->GetWidth() && cy > y && cy < y + button->GetHeight()) {
            if (const NuvorItem* item = (*goods)[size_t(first + row)].item.get())
                items->ShowItemInfo(item, false, false, false, false, 0, 0);
            break;
        }
    }
}

void CUITranscendenceMall::OnModelChanged(int change) {
    if (change != itemmsg::kTranscendenceMallAnswer) return;
    // With an empty answer ReceiveItem places nothing but still clears the pending flag.
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    ReceiveItem(answer.data(), answer.size());
}
