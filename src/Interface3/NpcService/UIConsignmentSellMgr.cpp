/*
 * Runs the consignment window as a frame around three pages, of which at most one is current and
 * gets the input, the updates and the drawing. The frame owns the pages and keeps them all at its
 * own corner, so a switch changes the content but not the place. Search rows come from the web
 * browser object and are copied into page entries; lists and results from the server arrive
 * through OnModelChanged, which hands them to the page concerned. Activate has to run before
 * anything is forwarded, because until then no page is current.
 */
#include "Interface3/NpcService/UIConsignmentSellMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Consign/ConsignWebBrowser.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "Network/ItemMessages.h"
#include "Network/StoreRequests.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cstdio>

namespace {

// A list entry of the answer as a page entry (the minutes never negative).
CUIConsignmentSellSearchedItem* NewListEntry(const ConsignListAnswer::Entry& record) {
    // The caller takes over the entry. Without an item manager its item stays null, and name and
    // sellerId keep their defaults, since nothing here fills them.
    auto* entry = new CUIConsignmentSellSearchedItem;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) entry->item = items->CreateItem(record.item);
    entry->price = record.price;
    entry->minutesLeft = std::max<int32_t>(record.minutesLeft, 0);
    return entry;
}

}  // namespace

// An entry owns its item, so deleting the entry frees both; a pointer to the item kept elsewhere
// has to be dropped first.
CUIConsignmentSellSearchedItem::~CUIConsignmentSellSearchedItem() { delete item; }

namespace consign {

// Whole hours, then the minutes left over: 135 gives "2h 15m". Zero is tested first, so it reads
// "overtime" and not "0h 0m".
std::string HoursText(int32_t minutes) {
    if (minutes == 0) return "overtime";
    char text[32];
    std::snprintf(text, sizeof text, "%dh %dm", minutes / 60, minutes % 60);
    return text;
}

// A day has 1440 minutes, and the remainder is cut to whole hours: 1500 gives "1day 1hour", and 59
// gives "0day 0hour".
std::string DaysText(int32_t minutes) {
    if (minutes == 0) return "overtime";
    char text[32];
    std::snprintf(text, sizeof text, "%dday %dhour", minutes / 1440, minutes % 1440 / 60);
    return text;
}

void Post(const std::string& text) { hud::ChatLine(text, 6); }
void PostText(int gameText) { Post(hud::GameText(gameText)); }

}  // namespace consign

// ---- the frame ----

CUIConsignmentSellMgr::CUIConsignmentSellMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_search = new CUIConsignmentSellSearch(this);
    m_register = new CUIConsignmentRegisteItem(this);
    m_storage = new CUIConsignmentStorage(this);
    m_money = new CMoneyExplain();
    m_browser = CConsignWebBrowser::GetInstance();
    // The frame covers the search page's place; all pages stand there.
    m_width = m_search->GetWidth();
    // Size and corner are read from the finished search page, so it has to be built before these
    // lines run.
    m_height = m_search->GetHeight();
    m_x = m_search->GetX();
    m_y = m_search->GetY();
    // The search page already stands at this corner; the other two are moved onto it.
    for (CUIBase* page : {static_cast<CUIBase*>(m_register), static_cast<CUIBase*>(m_storage)}) page->SetPosition(m_x, m_y);
}

CUIConsignmentSellMgr::~CUIConsignmentSellMgr() {
    // m_current points at one of the pages deleted below and owns nothing. The browser is a shared
    // instance and is not deleted here.
    m_current = nullptr;
    delete m_search;
    delete m_register;
    delete m_storage;
    delete m_money;
}

// This and the handlers below pass the event to the current page and report it as not taken when
// there is none.
bool CUIConsignmentSellMgr::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CUIConsignmentSellMgr::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CUIConsignmentSellMgr::OnLButtonDblClk() { return m_current && m_current->OnLButtonDblClk(); }
bool CUIConsignmentSellMgr::OnMouseMove() { return m_current && m_current->OnMouseMove(); }
bool CUIConsignmentSellMgr::OnRButtonDown() { return m_current && m_current->OnRButtonDown(); }
bool CUIConsignmentSellMgr::OnRButtonUp() { return m_current && m_current->OnRButtonUp(); }
void CUIConsignmentSellMgr::OnEditEnter(int controlId) {
    if (m_current) m_current->OnEditEnter(controlId);
}
// With no current page the answer is -1, no edit box.
int CUIConsignmentSellMgr::FindEditBoxId(const void* editWindow) {
    return m_current ? m_current->FindEditBoxId(editWindow) : -1;
}
bool CUIConsignmentSellMgr::OnMouseWheel(int delta) { return m_current && m_current->OnMouseWheel(delta); }
bool CUIConsignmentSellMgr::HitTest() { return m_current && m_current->HitTest(); }

void CUIConsignmentSellMgr::Update(float seconds) {
    // The result is not needed here: leaving the range queues the close, and the window finishes
    // this update as usual.
    KeepInRange();
    if (m_clearOfBags) {
        // The consigner opens the bags beside the search: on a narrow screen its price column and its
        // buttons lay under them.
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        const CUIBase* bags = ui ? ui->FindWindowById(screens::kItemInventoryWindow) : nullptr;
        int left = 0;
        // The flag is dropped once a left edge has been found; until then each update tries again,
        // for instance while the bags are not placed yet.
        if (m_current && hud::LeftClearOfBags(*m_current, bags, ui && ui->IsWindowOpen(screens::kItemInventoryWindow), left)) {
            m_clearOfBags = false;
            const int top = m_current->GetY();
            if (left != m_current->GetX()) {
                m_x = left, m_y = top;
                // All three pages move, not just the one in view, so that a later SwitchPage shows
                // its page at the same corner.
                for (CUIBase* page : {static_cast<CUIBase*>(m_search), static_cast<CUIBase*>(m_register),
                                      static_cast<CUIBase*>(m_storage)}) {
                    page->SetPosition(left, top);
                    page->UpdateChildPositions();
                }
            }
        }
    }
    if (m_current) m_current->Update(seconds);
}

void CUIConsignmentSellMgr::Show() {
    if (m_current) m_current->Show();
}

void CUIConsignmentSellMgr::Activate() {
    CUIBase::Activate();
    // Each opening starts on the search page, whichever page was in view at the last close.
    m_current = m_search;
    hud::PlayUiSound("openwindow.wav");
    m_search->Activate();
    m_clearOfBags = true;
}

void CUIConsignmentSellMgr::Deactivate() {
    CUIBase::Deactivate();
    // A window that is closed already has no current page, so a second call plays no sound and
    // deactivates no page.
    if (!m_current) return;
    hud::PlayUiSound("openwindow.wav");
    m_current->Deactivate();
    m_current = nullptr;
}

void CUIConsignmentSellMgr::SetRect(int x, int y, int width, int height) {
    m_width = width;
    m_height = height;
    // Snapping comes before x and y are stored, and the frame and its pages then take the same
    // pair.
    SnapToScreenEdges(x, y, width, height);
    m_x = x;
    m_y = y;
    for (CUIBase* page : {static_cast<CUIBase*>(m_search), static_cast<CUIBase*>(m_register),
                          static_cast<CUIBase*>(m_storage)})
        page->SetPosition(x, y);
}

void CUIConsignmentSellMgr::SwitchPage(int windowId) {
    CUIBase* page = windowId == kSearchPage     ? static_cast<CUIBase*>(m_search)
                    : windowId == kRegisterPage ? static_cast<CUIBase*>(m_register)
                    : windowId == kStoragePage  ? static_cast<CUIBase*>(m_storage)
                                                : nullptr;
    // An unknown id maps to null and changes nothing. Asking for the page in view is ignored too,
    // which spares it a Deactivate that might clear its content.
    if (!page || page == m_current) return;
    // The old page goes first: the search page, for example, releases its coupon and clears its
    // results as it is left.
    if (m_current) m_current->Deactivate();
    m_current = page;
    m_current->Activate();
}

uint32_t CUIConsignmentSellMgr::GetAmountColor(int64_t amount) const {
    // Falls back to opaque white without the money helper.
    return m_money ? CMoneyExplain::GetAmountColor(uint64_t(amount), 13) : 0xFFFFFFFFu;
}

void CUIConsignmentSellMgr::ShowMoneyTip(int64_t amount) const {
    // The tip is shown just while this frame has the focus, so it does not appear over another
    // window.
    if (!m_money || !m_manager || m_manager->GetFocusWindow() != this) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_money->ShowAmountTip(x, y, uint64_t(amount), hud::GameText(texts::kMoneyUnit));
}

bool CUIConsignmentSellMgr::KeepInRange() {
    if (!NpcGoneOrFar(kReach)) return true;
    CloseSelf();
    return false;
}

void CUIConsignmentSellMgr::CloseSelf() {
    // The close is queued because this is reached from Update, while the window is still in use.
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

bool CUIConsignmentSellMgr::SendListRequest(int kind) {
    // The send function reports success as 0, which becomes true here.
    return SendConsignList(uint8_t(kind)) == 0;
}

void CUIConsignmentSellMgr::FillSearchResults() {
    if (!m_browser) return;
    // Emptying every slot first matters for short pages: with 12 rows, slots 0 to 11 are filled
    // and 12 to 29 stay null.
    m_search->ClearResults();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const std::vector<ConsignRow>& rows = m_browser->GetRows();
    for (size_t i = 0; i < rows.size() && i < size_t(CUIConsignmentSellSearch::kResults); ++i) {
        const ConsignRow& row = rows[i];
        auto* entry = new CUIConsignmentSellSearchedItem;
        entry->item = items ? items->CreateItem(row.ToItemRecord()) : nullptr;
        if (entry->item && items && items->GetSocketCount(entry->item) != 0 && items->GetSocketInfo(entry->item))
            items->RequestSocketInfo(entry->item, g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0);
        entry->price = row.price;
        entry->sellerId = row.sellerId;
        entry->minutesLeft = std::max<int32_t>(row.minutesLeft, 0);
        entry->name = row.sellerName;
        // The page takes ownership of the entry with this call.
        m_search->SetResult(int(i), entry);
    }
    m_search->SetTotals(m_browser->GetTotalPages(), m_browser->GetTotalCount());
}

void CUIConsignmentSellMgr::OnListAnswer(const ConsignListAnswer& record) {
    // An answer is used just when its kind fits the page in view. A storage list that arrives
    // after the player moved to the register page is dropped with a message.
    const bool registerList = record.kind == kRegisterListKind && m_current == m_register;
    const bool storageList = record.kind == kStorageListKind && m_current == m_storage;
    if (!registerList && !storageList) {
        const char* text = hud::GameText(2517);
        consign::Post(*text ? text : "Failed!!");
        return;
    }
    if (registerList) {
        m_register->Reset();
        for (size_t k = 0; k < record.entries.size() && k < size_t(CUIConsignmentRegisteItem::kCapacity); ++k)
            m_register->SetEntry(int(k), NewListEntry(record.entries[k]));
        // The count comes from the answer itself and may differ from the number of entries placed,
        // which stops at kCapacity.
        m_register->OnListCount(record.count);
        return;
    }
    m_storage->Clear();
    // Set after Clear, as the entries are, so that clearing cannot undo the new content.
    m_storage->money = record.money;
    int filled = 0;
    for (size_t k = 0; k < record.entries.size() && k < size_t(CUIConsignmentStorage::kCapacity); ++k, ++filled)
        m_storage->SetEntry(int(k), NewListEntry(record.entries[k]));
    // Counts the slots really filled: 40 entries in the answer give 36.
    m_storage->count = filled;
}

// These go to the page that owns the request, even if the player has switched to another page
// before the answer came.
void CUIConsignmentSellMgr::OnRegisterDone() { m_register->OnRegisterDone(); }
void CUIConsignmentSellMgr::OnRegisterFailed(int code) { m_register->OnRegisterFailed(code); }
void CUIConsignmentSellMgr::OnCancelDone() { m_register->OnCancelDone(); }
void CUIConsignmentSellMgr::OnCancelFailed(int code) { m_register->OnCancelFailed(code); }
void CUIConsignmentSellMgr::OnBuyDone(const ConsignBuyAnswer& answer) { m_search->OnBuyDone(answer); }
void CUIConsignmentSellMgr::OnBuyFailed(int code) { m_search->OnBuyFailed(code); }
void CUIConsignmentSellMgr::OnMoneyTaken() { m_storage->OnMoneyTaken(); }
void CUIConsignmentSellMgr::OnMoneyTakeFailed(int code) { m_storage->OnMoneyTakeFailed(code); }
void CUIConsignmentSellMgr::OnStorageItemMoved() { m_storage->OnStorageItemMoved(); }
void CUIConsignmentSellMgr::OnStorageItemMoveFailed(int code) { m_storage->OnStorageItemMoveFailed(code); }

void CUIConsignmentSellMgr::OnModelChanged(int change) {
    if (change == itemmsg::kConsignMoneyTaken) OnMoneyTaken();
    // The code kept for this change; 0 stands for success in the cases below that read it.
    const int code = screens::KeptValue(kWindowId, change);
    const storemsg::Board& board = storemsg::GetBoard();
    switch (change) {
        case storemsg::kConsignListed: OnListAnswer(board.list); break;
        case storemsg::kConsignRegistered:
            if (code == 0) OnRegisterDone();
            else OnRegisterFailed(code);
            break;
        case storemsg::kConsignCancelled:
            if (code == 0) OnCancelDone();
            else OnCancelFailed(code);
            break;
        case storemsg::kConsignBought:
            // A purchase is judged by the result inside the answer record, since OnBuyDone needs
            // the rest of that record as well.
            if (board.buy.result == 0) OnBuyDone(board.buy);
            else OnBuyFailed(board.buy.result);
            break;
        case storemsg::kConsignMoneyTakeAnswered:
            if (code == 0) OnMoneyTaken();
            else OnMoneyTakeFailed(code);
            break;
        case screens::kConsignStorageMoveAnswered:
            if (code == 0) OnStorageItemMoved();
            else OnStorageItemMoveFailed(code);
            break;
        default: break;
    }
}
