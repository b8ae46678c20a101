/*
 * Sends the typed text as a trade search and shows the offers that come back in scrolled rows,
 * which can be sorted, marked and selected. Answers arrive through OnModelChanged, which passes
 * them on to fill the list, report an error or add a map marker. An offer is one index into four
 * parallel arrays, and screen row r shows offer GetTopRow() + r. The window owns the item objects
 * and deletes them before a new list is stored. Marks are kept by item id rather than by row, so
 * they follow an item through sorting and scrolling.
 */
#include "Interface3/NpcService/UITradeSearch.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/EditTextInput.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/MapMarkerMgr.h"
#include "Network/StoreRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "platform/gfx/GfxTypes.h"
#include "tables/RegionTable.h"
#include "tables/TableLayout.h"
#include "Network/WindowFeedMessages.h"

#include <cstring>

namespace {

constexpr int kSearchLayer = 2;

// Called for presses, releases and double clicks inside the window before their action runs, so a
// click between two controls counts as the interface's too.
void MarkSearchClickTaken() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}

// Byte-wise order of two texts, as unsigned bytes.
int CompareSearchBytes(const std::string& a, const std::string& b) {
    // Case matters and there is no locale: "Zed" comes before "apple", because Z is 90 and a is
    // 97.
    return std::strcmp(a.c_str(), b.c_str());
}

// A row's text: the text box itself, or the caption of the button a column is made of (the seller's
// name is a button, so that clicking it selects the row).
CUIControlTextBox* RowText(CUIControlBase* control) {
    // A null or other control gives null, so callers test the result before using it.
    if (auto* button = dynamic_cast<CUIControlButton*>(control)) return button->GetCaption();
    return dynamic_cast<CUIControlTextBox*>(control);
}

}  // namespace

CUITradeSearch::CUITradeSearch(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_money(std::make_unique<CMoneyExplain>()) {
    LoadLayout("Trade_Search.ui");
    // Must come before the first access by index; the input handlers and Show repeat a layout
    // check before they touch the controls.
    if (int(GetControlCount()) != kControlCount) {
        SetOpenable(false);
        return;
    }
    // The edit box's position is read below to place its text input, so the children are placed
    // first.
    UpdateChildPositions();
    m_scrollBar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
    if (!m_scrollBar) {
        SetOpenable(false);
        return;
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit))) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kTradeSearchTextField);
        edit->SetText("");
    }
    m_scrollBar->SetRange(0, 0, kRows, 0);
    SetScrollRange();
    // Comes last because it works on the controls and the scroll bar set up above; it also hides
    // the marks and seller buttons of the empty rows.
    ClearResults(true);
}

// The items are raw pointers owned by this window, so they are deleted here.
CUITradeSearch::~CUITradeSearch() { ReleaseOffers(); }

// The answer holds a result byte at 0, the name from 1 and three little-endian floats at 26, 30
// and 34. The caller must supply kSearchAnswerSize bytes.
void CUITradeSearch::OnSearchResult(const uint8_t* answer) {
    if (!answer) return;
    // Stored before the result is tested, so a failed answer is kept as well.
    searchAnswer.assign(answer, answer + kSearchAnswerSize);
    // Only a result of 0 leads to a map marker.
    if (answer[0] != 0) return;
    // The name stays inside its field even when the server sends no terminator.
    const char* name = reinterpret_cast<const char*>(answer + 1);
    const std::string found(name, strnlen(name, kSearchNameSize));
    // The integers are reinterpreted as float bits, not converted: 0x3F800000 becomes 1.0.
    const Vector3 place(gfx::BitsFloat(LoadLE32(answer + 26)), gfx::BitsFloat(LoadLE32(answer + 30)), gfx::BitsFloat(LoadLE32(answer + 34)));
    if (CMapMarkerMgr* markers = CMapMarkerMgr::GetInstance()) markers->AddMarker(place, found);
}

// ---- the search ----

bool CUITradeSearch::RequestSearch() {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit));
    if (!edit) return false;
    char buffer[EditTextInputClass::kTextSize] = {};
    edit->GetText(buffer);
    std::string text(buffer, strnlen(buffer, size_t(kTradeSearchTextField)));
    // Tested before the trimming, so an untouched box sends nothing, while "ring  " goes out as
    // "ring".
    if (text.empty()) return false;
    // Trailing blanks go; a text of blanks only goes out empty.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return SendTradeSearch(text) == 0;
}

void CUITradeSearch::ReleaseOffers() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // Walks the whole array instead of stopping at m_offerCount, because ClearResults has already
    // set that to 0. Nulled entries make a repeated call delete nothing.
    for (NuvorItem*& item : m_items) {
        // The manager is given the item pointer, so this has to happen before the delete.
        if (item && items) items->RemoveSocketInfo(item);
        delete item;
        item = nullptr;
    }
}

void CUITradeSearch::SetScrollRange() {
    if (!m_scrollBar) return;
    m_scrollBar->SetRange(0, m_offerCount, kRows, 0);
    m_scrollBar->SetBarRect(m_scrollBar->GetX(), m_scrollBar->GetY(), m_scrollBar->GetWidth(), m_scrollBar->GetHeight());
}

// Without a scroll bar the list behaves as if scrolled to the top.
int CUITradeSearch::GetTopRow() const { return m_scrollBar ? m_scrollBar->GetPos() : 0; }

// Empties the offers, the selection, the search text and the row controls. The marks go only when
// clearMarks is set.
void CUITradeSearch::ClearResults(bool clearMarks) {
    m_offerCount = 0;
    if (m_scrollBar) m_scrollBar->SetPos(0);
    // Points into the items deleted below, so it must be dropped first or Show would use a dead
    // item.
    m_hovered = nullptr;
    m_selectedOffer = m_selectedRow = -1;
    ReleaseOffers();
    for (int i = 0; i < kMaxOffers; ++i) {
        m_sellers[size_t(i)].clear();
        m_rooms[size_t(i)] = 0;
        m_prices[size_t(i)] = 0;
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit))) edit->SetText("");
    for (int r = 0; r < kRows; ++r) {
        // Column 0 of a row is the icon cell and has no text; 1 to 4 are name, seller, room and
        // price.
        for (int column = 1; column <= 4; ++column)
            if (CUIControlTextBox* text = RowText(GetControl(kFirstRow + kRowStride * r + column))) text->SetText("");
        if (CUIControlBase* mark = GetControl(kFirstMark + r)) mark->SetVisible(false);
        // A row without an offer shows no seller button: an empty button reads as one to press.
        if (CUIControlBase* seller = GetControl(kFirstRow + kRowStride * r + 2)) seller->SetVisible(false);
    }
    if (clearMarks) {
        // m_markCount has to equal the number of non-zero entries in m_marks, so both are reset
        // together.
        m_markCount = 0;
        m_marks = {};
    }
    m_hasResults = false;
}

void CUITradeSearch::FillResults(const TradeSearchList& list) {
    if (list.entries.empty()) {
        // An empty list is reported as error 23, and that call also clears the previous results.
        ShowSearchError(23);
        m_selectedOffer = m_selectedRow = -1;
        return;
    }
    // Frees the old items before their pointers are overwritten below.
    ClearResults(true);
    m_hasResults = true;
    m_offerCount = int(list.entries.size());
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (int i = 0; i < m_offerCount; ++i) {
        const TradeSearchEntry& entry = list.entries[size_t(i)];
        // Without an item manager the entry stays null, yet seller, room and price are still
        // shown; readers of m_items test for null.
        m_items[size_t(i)] = items ? items->CreateItem(entry.item) : nullptr;
        m_sellers[size_t(i)] = entry.seller;
        m_rooms[size_t(i)] = entry.room;
        m_prices[size_t(i)] = entry.price;
        // Only offers that fit on screen have a mark control, and offer i sits in row i because
        // the list was just scrolled to the top.
        if (i < kRows)
            if (CUIControlBase* mark = GetControl(kFirstMark + i)) mark->SetVisible(true);
    }
    // Needs the new m_offerCount, so it follows the fill.
    SetScrollRange();
    m_selectedOffer = m_selectedRow = -1;
}

void CUITradeSearch::ShowSearchError(int code) {
    // Some codes may have no voice; then only the chat line is given.
    if (const char* voice = TradeSearchErrorOf(code).voice)
        if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(voice);
    hud::ChatLine(TradeSearchErrorLine(code), 6);
    ClearResults(true);
}

// ---- marks ----

bool CUITradeSearch::IsMarked(uint32_t itemId) const {
    // 0 stands for a free place in m_marks, so an item id of 0 must not match one.
    if (itemId == 0) return false;
    for (uint32_t mark : m_marks)
        if (mark == itemId) return true;
    return false;
}

// A seller counts as marked when one of their offers in the current list has a marked item; a mark
// whose item is not listed does not count.
bool CUITradeSearch::IsMarkedSeller(const std::string& name) const {
    for (int i = 0; i < m_offerCount; ++i)
        if (m_items[size_t(i)] && IsMarked(m_items[size_t(i)]->GetId().id) && m_sellers[size_t(i)] == name) return true;
    return false;
}

// Runs after the check box has handled the click, so GetCheck gives the wanted new state: checked
// adds a mark, unchecked removes it.
void CUITradeSearch::ToggleMark(int row) {
    auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstMark + row));
    const int offer = GetTopRow() + row;
    NuvorItem* item = GetOfferItem(offer);
    // Rows below the last offer have nothing to mark.
    if (!box || !item || offer >= m_offerCount) return;
    const uint32_t id = item->GetId().id;
    if (!box->GetCheck()) {
        for (uint32_t& mark : m_marks)
            if (mark == id) {
                // The place is zeroed without closing the gap; the next new mark goes into the
                // first such gap.
                mark = 0;
                --m_markCount;
                break;
            }
        return;
    }
    if (m_markCount >= kMaxMarks) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
            // A box already on screen is reused, so repeated clicks do not pile up messages.
            CUIMsgBox* shown = boxes->FindBoxByKind(kMarkBoxKind);
            if (!shown)
                shown = boxes->ShowMsgBox(kWindowId, kMarkBoxKind, 0, 0, 0, 0, 0, 0, hud::GameText(1500320), true, false);
            if (shown) shown->PlaceUpperQuarter();
        }
        // Undoes the click, since no mark was stored and the box has to agree with m_marks.
        box->SetCheck(false);
        return;
    }
    for (uint32_t& mark : m_marks)
        if (mark == 0) {
            // With 7, 0, 9 stored, marking item 5 gives 7, 5, 9. The break keeps the id from
            // filling further free places.
            mark = id;
            ++m_markCount;
            break;
        }
}

// ---- sorting ----

std::string CUITradeSearch::RoomName(uint32_t room) const {
    CRegionTable* regions = GetRegionTable();
    // Room 0 means no room and skips the lookup; an unknown room also gives an empty name, and
    // DrawRows tells the two apart by the number.
    const RoomRecord* record = regions && room ? regions->GetRoom(int(room)) : nullptr;
    return record ? record->name : std::string();
}

// Negative puts a first, positive puts b first, 0 means equal. Only the sign counts, as the text
// compare need not return exactly -1 or 1.
int CUITradeSearch::CompareOffers(SortColumn column, int a, int b) const {
    switch (column) {
        case kByPrice:
            // Compared rather than subtracted, since the difference of two 64-bit prices may not
            // fit the int result.
            return m_prices[size_t(a)] < m_prices[size_t(b)] ? -1 : m_prices[size_t(a)] > m_prices[size_t(b)] ? 1 : 0;
        case kByLocation: {
            CRegionTable* regions = GetRegionTable();
            const RoomRecord* ra = regions ? regions->GetRoom(int(m_rooms[size_t(a)])) : nullptr;
            const RoomRecord* rb = regions ? regions->GetRoom(int(m_rooms[size_t(b)])) : nullptr;
            // Names are compared only when both rooms have a record; otherwise the room numbers
            // decide for this pair.
            if (ra && rb) return CompareSearchBytes(ra->name, rb->name);
            return m_rooms[size_t(a)] < m_rooms[size_t(b)] ? -1 : m_rooms[size_t(a)] > m_rooms[size_t(b)] ? 1 : 0;
        }
        case kBySeller: return CompareSearchBytes(m_sellers[size_t(a)], m_sellers[size_t(b)]);
        case kByName: {
            const NuvorItem* ia = m_items[size_t(a)];
            const NuvorItem* ib = m_items[size_t(b)];
            // A missing item compares as an empty text and so comes first in ascending order.
            return CompareSearchBytes(ia ? ia->GetName() : "", ib ? ib->GetName() : "");
        }
    }
    return 0;
}

// The four arrays describe one offer per index, so they are swapped together; a new per-offer
// array has to join in here, in ClearResults and in FillResults.
void CUITradeSearch::SwapOffers(int a, int b) {
    std::swap(m_items[size_t(a)], m_items[size_t(b)]);
    std::swap(m_sellers[size_t(a)], m_sellers[size_t(b)]);
    std::swap(m_rooms[size_t(a)], m_rooms[size_t(b)]);
    std::swap(m_prices[size_t(a)], m_prices[size_t(b)]);
}

void CUITradeSearch::Sort(SortColumn column) {
    // A reference, so the flip at the end is remembered for this column and its next click sorts
    // the other way round.
    bool& ascending = m_sortAscending[size_t(column)];
    // The exchange sort of the list: equal keys are never swapped.
    for (int i = 0; i + 1 < m_offerCount; ++i)
        for (int j = i; j < m_offerCount; ++j) {
            // Ascending prices 30, 10, 20: i = 0 swaps to 10, 30, 20, then i = 1 swaps to 10, 20,
            // 30.
            const int order = CompareOffers(column, i, j);
            if (ascending ? order > 0 : order < 0) SwapOffers(i, j);
        }
    ascending = !ascending;
}

// ---- input ----

void CUITradeSearch::OnEditEnter(int) { RequestSearch(); }

bool CUITradeSearch::OnLButtonDown() {
    m_hovered = nullptr;
    if (!IsLaidOutAsExpected() || !IsMouseInRect()) return false;
    MarkSearchClickTaken();
    for (int i = 0; i < kControlCount; ++i) {
        // Controls are asked in index order and the first that takes the press ends the walk.
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitleBar) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Keeps the grab point relative to the window's corner: cursor 340,220 on a window at
            // 300,200 stores 40,20 for OnMouseMove.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUITradeSearch::OnLButtonUp() {
    m_hovered = nullptr;
    if (!IsLaidOutAsExpected() || !IsMouseInRect()) return false;
    MarkSearchClickTaken();
    for (int i = 0; i < kControlCount; ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        switch (i) {
            case kCloseButton:
                hud::PlayUiSound("click.wav");
                if (m_manager) m_manager->CloseWindow(kWindowId);
                break;
            case kSearchButton:
                hud::PlayUiSound("click.wav");
                RequestSearch();
                break;
            case kSortName: Sort(kByName); break;
            case kSortSeller: Sort(kBySeller); break;
            case kSortLocation: Sort(kByLocation); break;
            case kSortPrice: Sort(kByPrice); break;
            default:
                // Recognises the seller button, column 2 of a row. For row 3 the index is
                // kFirstRow + 2 + 3 * kRowStride, so the remainder is 0 and the quotient is 3.
                if (i >= kFirstRow + 2 && i < kFirstRow + kRowStride * kRows && (i - kFirstRow - 2) % kRowStride == 0) {
                    SelectRow((i - kFirstRow - 2) / kRowStride);
                } else if (i >= kFirstMark && i < kFirstMark + kRows) {
                    ToggleMark(i - kFirstMark);
                }
                break;
        }
        return true;
    }
    return false;
}

bool CUITradeSearch::SelectRow(int row) {
    // row counts from the top of the screen: with top row 5, row 1 selects offer 6. A row without
    // an offer leaves the old selection.
    if (row < 0 || row >= kRows || GetTopRow() + row >= m_offerCount) return false;
    m_selectedRow = row;
    m_selectedOffer = GetTopRow() + row;
    return true;
}

// A double click on an offer's seller selects the row and offers the remote purchase.
bool CUITradeSearch::OnLButtonDblClk() {
    if (!IsLaidOutAsExpected() || !IsMouseInRect()) return false;
    for (int r = 0; r < kRows; ++r) {
        CUIControlBase* seller = GetControl(kFirstRow + 2 + kRowStride * r);
        if (!seller || !seller->IsMouseOver()) continue;
        MarkSearchClickTaken();
        if (SelectRow(r)) OfferRemotePurchase();
        return true;
    }
    // Away from the seller column the second click counts as an ordinary press, so quick clicks on
    // other buttons still register.
    return OnLButtonDown();
}

bool CUITradeSearch::OfferRemotePurchase() {
    if (m_selectedOffer < 0 || m_selectedOffer >= m_offerCount) return false;
    const std::string& seller = m_sellers[size_t(m_selectedOffer)];
    // Only a seller the scene shows can be visited: the stall window follows the seller's player.
    if (!g_pSceneGraph || !g_pSceneGraph->FindPlayerByName(seller) || (g_pPlayerEntity && g_pPlayerEntity->GetName() == seller))
        return false;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    // Closes an earlier question first, so that only the one for the current seller stays open.
    boxes->CloseBoxes(kWindowId, kTicketBoxKind, false);
    const int w = 300, h = 120;
    // On a 1024 by 768 screen this gives x = (1024 - 300) / 2 = 362 and y = 192 - 60 = 132.
    CUIMsgBox* box = boxes->ShowMsgBox(kWindowId, kTicketBoxKind, 0, 0, (GetScreenWidth() - w) / 2, GetScreenHeight() / 4 - h / 2,
                                       w, h, worldmsg::Format(kRemoteVisitQuestionText, seller).c_str(), true, true);
    if (!box) return false;
    box->PlaceUpperQuarter();
    // Set only once the box is up; a failed attempt leaves the previous name.
    m_askedSeller = seller;
    return true;
}

bool CUITradeSearch::OnMouseMove() {
    m_hovered = nullptr;
    if (!IsLaidOutAsExpected()) return false;
    int x = 0, y = 0;
    // m_width and m_height are only passed for form, as SetRect takes the size from the layout.
    if (hud::HeldDragPosition(*this, kTitleBar, m_dragX, m_dragY, x, y)) SetRect(x, y, m_width, m_height);
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control->OnMouseMove() && !control->IsMouseOver()) continue;
        // Only column 0, the icon cell, sets the hovered item. The loop does not stop at a hit, so
        // the remaining controls get the move too.
        if (i >= kFirstRow && i < kFirstRow + kRowStride * kRows && (i - kFirstRow) % kRowStride == 0)
            m_hovered = GetOfferItem(GetTopRow() + (i - kFirstRow) / kRowStride);
    }
    return false;
}

bool CUITradeSearch::OnMouseWheel(int delta) {
    m_hovered = nullptr;
    if (!m_scrollBar || !m_scrollBar->OnMouseWheel(delta)) return false;
    // The rows changed under a resting cursor, so the controls are given a move to bring their
    // hover state up to date.
    for (int i = 0; i < kControlCount; ++i) GetControl(i)->OnMouseMove();
    return true;
}

void CUITradeSearch::Activate() {
    CUIBase::Activate();
    m_hovered = nullptr;
    SetScrollRange();
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit))) edit->FocusEdit();
}

// Offers and marks are not cleared here; only the hover, the message boxes and the typed text go.
void CUITradeSearch::Deactivate() {
    CUIBase::Deactivate();
    m_hovered = nullptr;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        boxes->CloseBoxes(kWindowId, 59, false);
        boxes->CloseBoxes(kWindowId, kMarkBoxKind, false);
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit))) edit->SetText("");
}

void CUITradeSearch::SetRect(int x, int y, int, int) {
    SnapRect(x, y, GetLayoutWidth(), GetLayoutHeight());
    // The children take their places from the window's, so they are placed after the snap.
    UpdateChildPositions();
}

// ---- drawing ----

void CUITradeSearch::DrawRows() {
    const int top = GetTopRow();
    const bool underCursor = m_manager && m_manager->GetFocusWindow() == this;
    for (int r = 0; r < kRows; ++r) {
        const int offer = top + r;
        const int base = kFirstRow + kRowStride * r;
        CUIControlBase* slot = GetControl(base);
        CUIControlTextBox* nameText = RowText(GetControl(base + 1));
        CUIControlTextBox* sellerText = RowText(GetControl(base + 2));
        CUIControlTextBox* roomText = RowText(GetControl(base + 3));
        CUIControlTextBox* priceText = RowText(GetControl(base + 4));
        auto* mark = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstMark + r));
        const bool shown = offer < m_offerCount;
        NuvorItem* item = shown ? m_items[size_t(offer)] : nullptr;
        if (item && slot) {
            // Set from the stored marks on each draw, so the box follows its item when the list is
            // sorted or scrolled.
            if (mark) mark->SetCheck(IsMarked(item->GetId().id));
            const CItemScript* script = item->GetScript();
            if (nameText) nameText->SetText(script ? script->name : std::string());
        } else {
            if (mark) mark->SetCheck(false);
            if (nameText) nameText->SetText("");
        }
        if (mark) mark->SetVisible(shown);
        if (CUIControlBase* sellerButton = GetControl(base + 2)) sellerButton->SetVisible(shown);
        if (sellerText) sellerText->SetText(shown ? m_sellers[size_t(offer)] : std::string());
        if (roomText) {
            const uint32_t room = shown ? m_rooms[size_t(offer)] : 0;
            std::string name = RoomName(room);
            // A room number without a record gets a stock text; room 0 stays blank.
            if (room != 0 && name.empty()) name = hud::GameText(6118);
            roomText->SetText(name);
        }
        if (priceText) {
            std::string text;
            const int64_t price = shown ? m_prices[size_t(offer)] : 0;
            // A price of 0, as in a row without an offer, leaves the cell blank.
            if (price > 0) FontClass::FormatNumber(text, price);
            priceText->SetText(text);
            const uint32_t colour = CMoneyExplain::GetAmountColor(uint64_t(price), 13);
            priceText->SetColours(colour, colour, colour);
        }
        // Sets the hover again on each draw, because OnMouseMove and the other handlers clear it
        // and the cursor may be resting.
        if (underCursor && slot && slot->IsMouseOver() && item) m_hovered = item;
    }
}

// The offers' icons, over their cells (the icons' layer lies above the controls').
void CUITradeSearch::DrawRowIcons() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    const int top = GetTopRow();
    for (int r = 0; r < kRows; ++r) {
        NuvorItem* item = top + r < m_offerCount ? m_items[size_t(top + r)] : nullptr;
        CUIControlBase* slot = GetControl(kFirstRow + kRowStride * r);
        if (!item || !slot) continue;
        const int x = slot->GetX(), y = slot->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kSearchLayer);
        // A single item shows no number; a stack of 5 shows 5 in the lower part of the icon.
        if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kSearchLayer, "%d", stack);
    }
}

void CUITradeSearch::Show() {
    if (!IsLaidOutAsExpected()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // The order matters: the row texts are filled before the controls are drawn, the icons follow
    // the controls, and the item info comes last.
    if (m_hasResults) DrawRows();
    for (int i = 0; i < kControlCount; ++i) DrawControl(GetControl(i));
    if (m_hasResults) DrawRowIcons();
    if (m_hovered)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) {
            items->storePrice = -1;
            items->ShowItemInfo(m_hovered, false, true, false, false, 0, 0);
        }
}

void CUITradeSearch::OnModelChanged(int change) {
    if (change == storemsg::kRemoteTicketAnswered) {
        // Only the kind of change is passed in; the answer itself is read from the shared board,
        // which must be filled by then.
        OnRemoteTicketResult(storemsg::GetBoard().ticket);
        return;
    }
    if (change == storemsg::kTradeSearchAnswered) {
        const TradeSearchList& list = storemsg::GetBoard().search;
        // A non-zero result is an error code, and the entries are then not looked at.
        if (list.result != 0) ShowSearchError(list.result);
        else FillResults(list);
        return;
    }
    if (change != feed::kTradeSearchResult) return;
    OnSearchResult(screens::KeptAnswer(kWindowId, change).data());
}
