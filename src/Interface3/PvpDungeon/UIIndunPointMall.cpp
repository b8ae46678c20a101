/*
 * Shows the goods of one mall shop in tabs and pages, with the player's dungeon points and the
 * price of the chosen goods. The tab, the page and a slot on that page together pick an item
 * through GoodsAt, on which names, icons, selection, buying and the info windows rely. Buy sends a
 * request and holds m_pending until OnModelChanged brings the answer, which OnBuyResult turns into
 * a new balance, a received item and a result dialog, or an error. The goods can only be built
 * once the item tables are there, so BuildGoods is tried again from ApplyContentSwitches and
 * Activate.
 */
#include "Interface3/PvpDungeon/UIIndunPointMall.h"
#include "Network/IndunMessages.h"

#include "EntityObject/DungeonPoints.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/Inventory/PetExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/InventorySlotManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/TradeShopData.h"
#include "Network/IndunRequests.h"

#include <cstdio>

namespace {

constexpr int kPointsWord = 70512, kBoughtWord = 70513, kTooFewPointsText = 19408, kNothingChosenText = 19403;
constexpr uint32_t kTabColour = 0xFFC8C8C8u, kChosenTabColour = 0xFFFFFF00u;
constexpr int kPetExplainContent = 47;

void SetText(CUIBase& window, int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control))) box->SetText(text);
}

// Null when the control is missing or is not a button; callers test the result before using it.
CUIControlTextBox* TabLabel(CUIBase& window, int tab) {
    auto* button = dynamic_cast<CUIControlButton*>(window.GetControl(CUIIndunPointMall::kFirstTab + tab));
    return button ? button->GetCaption() : nullptr;
}

std::string Amount(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

// The price is the script attribute whose index is kShopKind, the same value the buy request
// carries. An item without a script costs 0, so Buy turns such items away before it compares
// prices.
int64_t UnitPrice(const NuvorItem& item) {
    const CItemScript* script = item.GetScript();
    return script ? int64_t(script->GetAttribute(CUIIndunPointMall::kShopKind)) : 0;
}

std::string ScriptName(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    return script ? script->displayName : std::string();
}

}  // namespace

CUIIndunPointMall::CUIIndunPointMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_moneyTip = std::make_unique<CMoneyExplain>();
    LoadLayout("EDungeon_mall.ui");
    // The control numbers used throughout this class hold only for a layout with exactly kControls
    // controls. With any other count the window cannot be opened and no goods are built.
    m_laidOut = GetControlCount() == kControls;
    if (!m_laidOut) {
        SetOpenable(false);
        return;
    }
    for (int n = 0; n < kGoodsPerPage; ++n) SetText(*this, kFirstName + n, "");
    SetText(*this, kPriceText, "");
    SetText(*this, kPointsText, "");
    m_dragX = GetX();
    m_dragY = GetY();
    BuildGoods();
}

CUIIndunPointMall::~CUIIndunPointMall() = default;

void CUIIndunPointMall::ApplyContentSwitches() {
    // The windows are made before the item tables are read: the goods follow once they are.
    if (m_laidOut && TabCount() == 0) BuildGoods();
}

// Leaves m_goods null when the shop data or its tabs are not there yet, or when Refresh yields no
// pages. TabCount then returns 0, which the callers take as the sign to try again.
void CUIIndunPointMall::BuildGoods() {
    m_goods.reset();
    CMallTradeShopSlot* mall = CMallTradeShopSlot::GetInstance();
    const int tabs = MallInventoryCount(GetItemScriptManager(), kMallNumber);
    if (!mall || tabs <= 0) return;
    m_goods = std::make_unique<CPointMallPages>(kMallNumber, &mall->Data(), tabs);
    m_goods->Refresh(0);
    if (!m_goods->Pages()) {
        m_goods.reset();
        return;
    }
    SetPageText();
    SelectTab(0);
    EmptyUnusedTabLabels();
    HighlightTab(kFirstTab);
    // These zeros last only until the window opens: Activate selects the first tab again and works
    // out its last page.
    m_page = m_lastPage = 0;
}

// Never more than kTabs, the number of tab buttons, however many pages the shop has. 0 also means
// that the goods are not built.
int CUIIndunPointMall::TabCount() const {
    return m_goods && m_goods->Pages() ? std::min(m_goods->GetPageCount(), kTabs) : 0;
}

// Turns a place on the visible page into a slot of the tab: were there 10 goods a page, place 3 on
// page index 2 would be slot 23. The bounds on n keep a wrong place from reaching the goods of
// another page. Null also stands for an empty slot.
NuvorItem* CUIIndunPointMall::GoodsAt(int n) const {
    if (!m_goods || !m_goods->Pages() || m_tab < 0 || n < 0 || n >= kGoodsPerPage) return nullptr;
    return dynamic_cast<NuvorItem*>(m_goods->Pages()->GetSlotItem(m_tab, kGoodsPerPage * m_page + n));
}

void CUIIndunPointMall::EmptyUnusedTabLabels() {
    for (int t = TabCount(); t < kTabs; ++t) {
        if (CUIControlTextBox* label = TabLabel(*this, t)) label->SetText("");
        // A tab of no page is not drawn: a row of blank buttons that do nothing said nothing.
        if (CUIControlBase* tab = GetControl(kFirstTab + t)) {
            tab->SetVisible(false);
            tab->SetEnabled(false);
        }
    }
}

// Takes a control number, not a tab index. Every tab goes back to the plain colour first, so at
// most one is marked; a number outside the tab buttons leaves none marked.
void CUIIndunPointMall::HighlightTab(int control) {
    for (int t = 0; t < kTabs; ++t) {
        m_tabSelected[size_t(t)] = 0;
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstTab + t))) button->ResetState();
        if (CUIControlTextBox* label = TabLabel(*this, t))
            label->SetColours(kTabColour, label->GetHoverColour(), label->GetPressedColour());
    }
    const int tab = control - kFirstTab;
    if (tab < 0 || tab >= kTabs) return;
    m_tabSelected[size_t(tab)] = 1;
    if (CUIControlTextBox* label = TabLabel(*this, tab))
        label->SetColours(kChosenTabColour, label->GetHoverColour(), label->GetPressedColour());
}

void CUIIndunPointMall::SetPageText() {
    // An empty tab has -1 as its last page and shows no page text. Both indexes count from 0, so
    // page 0 with last page 2 reads "1 / 3".
    if (m_lastPage < 0) {
        SetText(*this, kPageText, "");
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", m_page + 1, m_lastPage + 1);
    SetText(*this, kPageText, text);
}

void CUIIndunPointMall::FillNames() {
    for (int n = 0; n < kGoodsPerPage; ++n) SetText(*this, kFirstName + n, "");
    for (int n = 0; n < kGoodsPerPage; ++n) {
        NuvorItem* item = GoodsAt(n);
        // Goods are expected without gaps: the first empty slot ends the list, here and in Show.
        // The loop above has already blanked the names, so none remain from a fuller page.
        if (!item) break;
        SetText(*this, kFirstName + n, ScriptName(item));
    }
}

void CUIIndunPointMall::SelectTab(int tab) {
    m_page = 0;
    if (tab < 0 || tab >= kTabs || tab >= TabCount()) return;
    if (tab != m_tab) {
        m_tab = tab;
        FillNames();
    }
    // The selection is a place on the visible page, not an item, so it must not outlive a change
    // of tab; the price goes with it.
    SetText(*this, kPriceText, "");
    m_price = 0;
    m_selectedSlot = -1;
    const int slots = m_goods->Pages()->GetItemCount(tab);
    // Index of the last page, with a full page adding no empty one after it. If a page held 10
    // goods, 20 slots would give 2 - 1 = 1, 21 would give 2, and 0 would give -1, the value
    // SetPageText treats as empty.
    m_lastPage = slots / kGoodsPerPage - (slots % kGoodsPerPage == 0 ? 1 : 0);
    SetPageText();
    HighlightTab(kFirstTab + tab);
}

// A step beyond the first or last page leaves m_page unchanged. With m_lastPage at -1 no step
// passes the test.
void CUIIndunPointMall::ChangePage(int delta) {
    const int page = m_page + delta;
    if (page >= 0 && page <= m_lastPage) m_page = page;
    FillNames();
    HighlightTab(kFirstTab + m_tab);
    SetPageText();
}

// Choosing an empty place clears the selection and the price, after which Buy answers that nothing
// is chosen.
void CUIIndunPointMall::SelectGoods(int n) {
    if (n < 0 || n >= kGoodsPerPage) return;
    NuvorItem* item = GoodsAt(n);
    if (!item) {
        SetText(*this, kPriceText, "");
        m_price = 0;
        m_selectedSlot = -1;
        return;
    }
    // The shown price is the unit price times the goods' count; a buy is one unit.
    const int count = item->GetAttribute(IAT_CUR_STACK);
    // A stack count of 0 or less counts as one. For example, a unit price of 30 with a stack of 5
    // shows 150, while Buy compares the player's points with 30.
    m_price = UnitPrice(*item) * (count > 0 ? int64_t(count) : 1);
    SetText(*this, kPriceText, Amount(m_price));
    m_selectedSlot = n;
}

void CUIIndunPointMall::Buy() {
    if (m_tab < 0 || m_selectedSlot < 0 || !m_goods) {
        ShowResult(kNothingChosen);
        return;
    }
    NuvorItem* item = GoodsAt(m_selectedSlot);
    if (!item || !item->GetScript()) return;
    // Kept for ShowResult, which names the goods when the server's answer arrives.
    m_selected = item;
    if (m_points < UnitPrice(*item)) {
        ShowResult(kTooFewPoints);
        return;
    }
    // One request at a time: further clicks are dropped until OnModelChanged clears the flag. If
    // the send returns non-zero the flag is taken back at once, or buying would stay blocked with
    // no answer to release it.
    if (m_pending) return;
    m_pending = true;
    // The first eight bytes are not the window's: zero.
    if (SendIndunPointShopBuy(item->GetId().type, item->GetId().id, kShopKind) != 0) m_pending = false;
}

void CUIIndunPointMall::OnBuyResult(uint32_t code, const QR_ITEM& item, int64_t points) {
    if (code == 0) {
        // The balance from the answer shows at once, but the next Update replaces it with the
        // value of DungeonPoints().
        SetPoints(points);
        ShowResult(kBought);
        NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
        if (slots) slots->ReceiveItem(item, "indun point mall", "indun point mall");
        SetText(*this, kPriceText, "");
        return;
    }
    switch (code) {
        // These codes end the purchase without a message from this window; any other non-zero code
        // goes to the item manager's error display.
        case 4: case 56: case 85: case 134: case 143: case 223: return;
        default:
            if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(int(code));
    }
}

void CUIIndunPointMall::SetPoints(int64_t points) {
    m_points = points;
    SetText(*this, kPointsText, Amount(points));
}

// Any code other than kBought and kTooFewPoints gives the nothing-chosen text. A previous result
// dialog is dropped first, so only one exists at a time.
void CUIIndunPointMall::ShowResult(int code) {
    m_resultDialog.reset();
    std::string text;
    if (code == kBought) text = ScriptName(m_selected) + hud::GameText(kBoughtWord);
    else if (code == kTooFewPoints) text = hud::GameText(kTooFewPointsText);
    else text = hud::GameText(kNothingChosenText);
    m_resultDialog = std::make_unique<CUIChildDlg>(134, 0, 0, 0, 0, text.c_str(), 0.0f, true, false, false, false,
                                                   uint16_t(0), false, 0);
    // The dialog is created at 0, 0 and can only be centred once it exists, because the position
    // depends on its own width and height.
    CentreResult();
    m_resultDialog->Activate();
}

void CUIIndunPointMall::CentreResult() {
    if (!m_resultDialog) return;
    // Centred on this window, not on the screen: a window at x 100 and 400 wide puts a dialog 200
    // wide at 100 + 200 - 100 = 200. SetPosition calls this too, so the dialog follows when the
    // window moves.
    m_resultDialog->SetPosition(m_x + m_width / 2 - m_resultDialog->GetWidth() / 2,
                                m_y + m_height / 2 - m_resultDialog->GetHeight() / 2);
}

void CUIIndunPointMall::OpenGoodsInfo(int n) {
    if (n < 0 || n >= kGoodsPerPage) return;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* explain = ui ? dynamic_cast<CItemExplain*>(ui->FindWindowById(CItemExplain::kWindowId)) : nullptr;
    NuvorItem* item = GoodsAt(n);
    if (!explain || !item) return;
    // An info window still open for other goods is closed first, then given the new item and
    // opened again.
    if (ui->IsWindowOpen(CItemExplain::kWindowId)) ui->CloseWindow(CItemExplain::kWindowId);
    explain->SetItemObject(item);
    hud::PlayUiSound("openwindow.wav");
    ui->OpenWindow(CItemExplain::kWindowId, 0);
    // Keeps the hover info from being drawn along with the opened window; the next mouse move over
    // the controls turns it on again.
    m_hoverInfo = false;
    if (!hud::ContentOn(kPetExplainContent)) return;
    auto* pet = dynamic_cast<CPetExplain*>(ui->FindWindowById(CPetExplain::kWindowId));
    if (!pet) return;
    // HasPet is asked only after the item is set, since the answer has to concern these goods. The
    // pet window opens beside the item info only when there is a pet to show.
    pet->SetItemObject(item);
    if (pet->HasPet()) ui->OpenWindow(CPetExplain::kWindowId, 0);
}

bool CUIIndunPointMall::OnLButtonDown() {
    // While a result dialog is open it swallows every press, even one outside it, so nothing can
    // be chosen or bought behind it.
    if (m_resultDialog) {
        m_resultDialog->OnLButtonDown();
        return true;
    }
    return hud::PressAndStartDrag(*this, kDrag, m_dragX, m_dragY);
}

bool CUIIndunPointMall::OnLButtonUp() {
    if (m_resultDialog && m_resultDialog->OnLButtonUp()) {
        // Results 1 and 2 both dismiss the dialog. With any other result it stays open, though the
        // release is still consumed.
        if (m_resultDialog->result == 1 || m_resultDialog->result == 2) m_resultDialog.reset();
        return true;
    }
    for (int c = 0; c < int(GetControlCount()); ++c) {
        if (!GetControl(c)->OnLButtonUp()) continue;
        if (c == kDrag) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Stores the cursor's offset inside the window: cursor x 150 with the window at 100
            // gives 50.
            m_dragX = x - m_x, m_dragY = y - m_y;
        } else if (c == kClose1 || c == kClose2) {
            hud::PlayUiSound("MiniCardGame\\b_click_01.wav");
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
        } else if (c == kBuy) {
            hud::PlayUiSound("click.wav");
            Buy();
        } else if (c == kPrevPage || c == kNextPage) {
            ChangePage(c == kNextPage ? 1 : -1);
        } else if (c >= kFirstTab && c < kFirstTab + kTabs) {
            hud::PlayUiSound("click.wav");
            SelectTab(c - kFirstTab);
        } else if (c >= kFirstSlot && c < kFirstSlot + kGoodsPerPage) {
            hud::PlayUiSound("click.wav");
            SelectGoods(c - kFirstSlot);
        }
        return true;
    }
    return false;
}

bool CUIIndunPointMall::OnRButtonUp() {
    for (int c = 0; c < int(GetControlCount()); ++c) {
        if (!GetControl(c)->OnRButtonUp()) continue;
        if (c >= kFirstSlot && c < kFirstSlot + kGoodsPerPage) OpenGoodsInfo(c - kFirstSlot);
        return true;
    }
    return false;
}

bool CUIIndunPointMall::OnMouseMove() {
    int x = 0, y = 0;
    // Handled before the result dialog's early return, so a drag under way still moves the window.
    if (m_laidOut && hud::HeldDragPosition(*this, kDrag, m_dragX, m_dragY, x, y)) SetPosition(x, y);
    if (m_resultDialog) {
        m_resultDialog->OnMouseMove();
        return true;
    }
    // 0 means no money tip. The loop does not stop at the first control that takes the move, so
    // each one can update its own hover state.
    m_tipTarget = 0;
    for (int c = 0; c < int(GetControlCount()); ++c) {
        CUIControlBase* control = GetControl(c);
        const bool took = control->OnMouseMove();
        if ((c == kPriceText || c == kPointsText) && (took || control->IsMouseOver())) m_tipTarget = c;
    }
    m_hoverInfo = true;
    return IsMouseInRect();
}

void CUIIndunPointMall::Update(float seconds) {
    if (m_resultDialog) m_resultDialog->Update(seconds);
    // The balance is read anew at each update, so points gained or spent elsewhere appear without
    // a notice, and Buy compares prices with a recent value.
    SetPoints(DungeonPoints());
    if (m_tab >= 0)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstTab + m_tab))) button->SetHighlight(true);
}

// The order of drawing decides what lies on top: controls, the selection mark, icons with their
// counts, the hover info, the result dialog and last the money tips.
void CUIIndunPointMall::Show() {
    ShowImagesAndControls();
    if (!m_laidOut) return;
    if (m_selectedSlot >= 0)
        if (CUIControlBase* button = GetControl(kFirstSlot + m_selectedSlot))
            if (CUIControlBase* mark = button->GetChild(1)) mark->Show();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    // Found anew at each draw, so no item of an earlier page or tab stays hovered.
    m_hovered = nullptr;
    for (int n = 0; n < kGoodsPerPage; ++n) {
        NuvorItem* item = GoodsAt(n);
        if (!item) break;
        if (GetControl(kFirstSlot + n)->IsMouseOver()) m_hovered = item;
        const CUIControlBase* box = GetControl(kFirstIcon + n);
        if (items) craft::DrawIconAt(items->GetItemIconTexture(item), box);
        // Only stacks of two or more get a number over the icon.
        const int count = item->GetAttribute(IAT_CUR_STACK);
        if (count > 1 && fonts)
            fonts->PutWhiteStringToRect(2, {box->GetX() + 2, box->GetY() + 22, box->GetX() + 32, box->GetY() + 32}, 0, 2,
                                        "%d", count);
    }
    if (m_hovered && m_hoverInfo && items) items->ShowItemInfo(m_hovered, false, false, false, false, 0, 0);
    if (m_resultDialog) m_resultDialog->Show();
    // Money tips appear only when this window is the one under the cursor, so a window covering it
    // does not let them through. Without a manager the window counts as picked.
    const bool picked = !m_manager || m_manager->GetWindowUnderCursor() == this;
    if (!picked || !m_moneyTip) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    if (m_tipTarget == kPriceText && m_price > 0) m_moneyTip->ShowAmountTip(x, y, uint64_t(m_price), hud::GameText(kPointsWord));
    if (m_tipTarget == kPointsText && m_points > 0)
        m_moneyTip->ShowAmountTip(x, y, uint64_t(m_points), hud::GameText(kPointsWord));
}

void CUIIndunPointMall::Activate() {
    CUIBase::Activate();
    if (m_laidOut && TabCount() == 0) BuildGoods();
    // With no goods to sell the window closes itself again straight away.
    if (TabCount() == 0) {
        Deactivate();
        return;
    }
    // SelectTab fills the names only when the tab changes, so -1 makes the first tab count as a
    // change and its names are written at every opening.
    m_tab = -1;
    m_page = m_lastPage = 0;
    SelectTab(0);
    EmptyUnusedTabLabels();
    HighlightTab(kFirstTab);
}

void CUIIndunPointMall::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    CentreResult();
}

void CUIIndunPointMall::OnModelChanged(int change) {
    if (change != indun::kPurchase) return;
    const IndunBoard::Purchase& purchase = GetIndunBoard().purchase;
    // Cleared before the result is handled, so buying is possible again after every answer,
    // including the codes for which OnBuyResult returns without a message.
    ClearPending();
    OnBuyResult(purchase.code, purchase.item, purchase.points);
}
