/*
 * Fills the six-row list of received mails and runs the bulk actions on it. Answers arrive through
 * OnModelChanged, which turns them into calls such as OnListPage, OnMailRead or OnItemTaken. Take
 * all first reads the checked mails one after another and gathers their money and items, then
 * takes the queued money and after it the items, with each good answer leading to the next
 * request. m_bulkRead tells such a read from a mail the player opened. Queued rows are indexes
 * into m_records, so a reload has to wait until a row queue has run out.
 */
#include "Interface3/Chat/UIReceiveMail.h"
#include "tables/TextIds.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UICubbyhole.h"
#include "Interface3/Chat/UIReadMail.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "app/state/ServerTime.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "Interface/UIHelper.h"
#include "Network/MailMessages.h"
#include "utility/ImageRegistry.h"

namespace KavelUIHelper {

namespace {

// Mails of this kind word cannot be returned from the read window.
constexpr int32_t kNoReturnKind = 0x2605;
constexpr int kReceiveLabelTexts[5] = {7000070, 7000071, 7000072, 7000073, 7000074};

// The texture of one of the window's hidden images (the attachment icons).
ResHandle ReceiveImageRef(CUIBase* window, int index) {
    auto* image = dynamic_cast<CUIControlImage*>(window->GetControl(index));
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    return image && images ? images->GetImageRef(image->GetImageId()) : ResHandle::Null();
}

}  // namespace

// The controls are addressed by fixed indexes, so a layout with another number of them leaves the
// window unopenable and no button registered.
CUIReceiveMail::CUIReceiveMail(int windowId, const char* layout) : CUIMailSystem(windowId, layout) {
    m_listType = kMailReceived;
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    RegisterButton(kClose, static_cast<Handler>(&CUIReceiveMail::OnCloseButton));
    RegisterButton(kClose2, static_cast<Handler>(&CUIReceiveMail::OnCloseButton));
    RegisterButton(kReceiveTab, static_cast<Handler>(&CUIReceiveMail::OnReceiveTab));
    RegisterButton(kSendTab, static_cast<Handler>(&CUIReceiveMail::OnSendTab));
    RegisterButton(kBoxTab, static_cast<Handler>(&CUIReceiveMail::OnBoxTab));
    RegisterButton(kCheckAll, static_cast<Handler>(&CUIReceiveMail::OnCheckAll));
    RegisterButton(kDelete, static_cast<Handler>(&CUIReceiveMail::OnDelete));
    RegisterButton(kTakeAll, static_cast<Handler>(&CUIReceiveMail::OnTakeAll));
    RegisterButton(kSubmit, static_cast<Handler>(&CUIReceiveMail::OnSubmit));
    RegisterButton(kSubTab1, static_cast<Handler>(&CUIReceiveMail::OnSubTab1));
    RegisterButton(kSubTab2, static_cast<Handler>(&CUIReceiveMail::OnSubTab2));
    RegisterButton(kPrevPage, static_cast<Handler>(&CUIReceiveMail::OnPrevPage));
    RegisterButton(kNextPage, static_cast<Handler>(&CUIReceiveMail::OnNextPage));
    for (int row = 0; row < kRows; ++row) {
        RegisterButton(kOpenRow0 + row, static_cast<Handler>(&CUIReceiveMail::OnOpenRow));
        m_checkBoxes[size_t(row)] = kCheckRow0 + row;
    }
    m_pageBox = kPageBox;
    CreateRowControls();
    if (CUIControlBase* image = GetControl(kSeveralIcon)) image->SetVisible(false);
    if (CUIControlBase* image = GetControl(kMoneyIcon)) image->SetVisible(false);
    m_dragButton = 0;
    m_draggable = true;
}

CUIReceiveMail::~CUIReceiveMail() = default;

CUIReceiveMail* CUIReceiveMail::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIReceiveMail*>(ui->FindWindowById(kWindowId)) : nullptr;
}

const MailItemCell* CUIReceiveMail::Cell(int row) const {
    auto at = m_cells.find(row);
    return at == m_cells.end() ? nullptr : at->second.get();
}

// Maps column and row to a control. A value sits at its column's base plus the row; labels follow
// in blocks of kRows, so with six rows the label of column 2, row 3 is 59 + 2 * 6 + 3 = 74.
void CUIReceiveMail::CreateRowControls() {
    const int values[5] = {kSenderCol, kTitleCol, kAttachCol, kDateCol, kDaysCol};
    for (int column = 0; column < 5; ++column)
        for (int row = 0; row < kRows; ++row) {
            m_valueColumns[column][size_t(row)] = values[column] + row;
            m_labelColumns[column][size_t(row)] = kLabelCol + column * kRows + row;
        }
}

void CUIReceiveMail::ClearRows() {
    for (auto* table : {&m_valueColumns, &m_labelColumns})
        for (auto& [column, rows] : *table)
            for (int control : rows) SetRowText(control, "", 0xFFFFFFFFu);
}

int CUIReceiveMail::ClampPageLimit() {
    constexpr int kLimit = 17;
    for (int& page : m_currentPage) page = std::min(page, kLimit);
    return kLimit;
}

// One list request may be outstanding. Until kListAnswered lowers m_listPending, further calls
// return without clearing the kept page or sending anything.
void CUIReceiveMail::RequestMailList() {
    if (m_listPending) return;
    ShownPage().Clear();
    RequestMailListPage(m_secondTab ? kMailReceivedSecond : kMailReceived);
    m_listPending = true;
}

// Steps the delete queue: the front mail has just been dealt with, so it goes before the next is
// sent. The list is reloaded once, when none is left.
void CUIReceiveMail::UpdateList() {
    if (!m_selection.empty()) m_selection.pop_front();
    if (!m_selection.empty())
        DeleteNextSelected();
    else
        ReloadAfterAction();
}

// A click on an empty line gives a row past the records, hence the bounds test.
void CUIReceiveMail::OpenMail(int row) {
    if (row >= 0 && size_t(row) < m_records.size() && m_records[size_t(row)].kind == kNoReturnKind)
        if (CUIReadMail* read = CUIReadMail::Find()) read->SetSubmitEnabled(false);
    CUIMailSystem::OpenMail(row);
    RequestMailAlarm();
}

void CUIReceiveMail::FillRow(int row, const std::string& attachmentText, const MailListPage& page) {
    if (row < 0 || row >= kRows) return;
    const MailRecord record = page.Record(row);
    const uint32_t colour = KindColour(record.kind);
    const int32_t days = DaysLeft(record.expiryTime);
    // Read as ARGB: 21 days are green, 20 and 10 yellow, 9 red.
    const uint32_t daysColour = days > 20 ? 0xFF00FF00u : days >= 10 ? 0xFFFFFF00u : 0xFFFF0000u;
    int year = 0, month = 0, day = 0;
    CServerTime::GetDate(record.sentTime, year, month, day);
    char date[48];
    std::snprintf(date, sizeof date, "%d. %d. %d", year, month, day);
    SetRowText(m_valueColumns[0][size_t(row)], record.sender, colour);
    SetRowText(m_valueColumns[1][size_t(row)], record.title, colour);
    SetRowText(m_valueColumns[2][size_t(row)], attachmentText, colour);
    SetRowText(m_valueColumns[3][size_t(row)], date, colour);
    SetRowText(m_valueColumns[4][size_t(row)], std::to_string(days), daysColour);
    for (int column = 0; column < 5; ++column)
        SetRowText(m_labelColumns[column][size_t(row)], hud::GameText(kReceiveLabelTexts[column]), 0xFFFFFFFFu);
}

// Builds the row's cell on first use and afterwards returns that same cell, whatever item is
// passed. FillFromPage therefore empties m_cells before filling a page.
MailItemCell& CUIReceiveMail::CellFor(int row, const NuvorID2& item) {
    std::unique_ptr<MailItemCell>& cell = m_cells[row];
    if (!cell) {
        cell = std::make_unique<MailItemCell>();
        cell->InitFromId(GetControl(kOpenRow0 + row), item, false, false);
    }
    return *cell;
}

void CUIReceiveMail::FillFromPage(const MailListPage& page) {
    m_records.clear();
    ClearRows();
    m_cells.clear();
    ShowPageNumber();
    for (int i = 0; i < page.Count(); ++i) {
        const MailRecord record = page.Record(i);
        std::string text;
        ResHandle image;
        const int32_t n = record.itemCount;
        const int64_t m = record.money;
        // One item with 500 money counts as several attachments, just like three items. A single
        // item shows its own name, and money alone the money unit.
        if (n >= 2 || (n == 1 && m > 0)) {
            text = hud::GameText(7000052);
            image = ReceiveImageRef(this, kSeveralIcon);
        } else if (n == 1) {
            MailItemCell& cell = CellFor(i, record.item);
            if (cell.GetItem()) text = cell.GetItem()->GetName();
        } else if (m > 0) {
            text = hud::GameText(texts::kMoneyUnit);
            image = ReceiveImageRef(this, kMoneyIcon);
        }
        if (n >= 1) CellFor(i, record.item);
        FillRow(i, text, page);
        // A mail with money alone has no cell yet, so this call creates one to carry the money
        // icon.
        if (!image.IsNull()) CellFor(i, record.item).SetIcon(image);
        // One push per page record keeps m_records[i] the mail on row i, which OpenMail and the
        // bulk queues rely on.
        m_records.push_back(record);
    }
}

// The page is kept under its own list type, so ShowSubTab can redraw from the kept copy without a
// request.
void CUIReceiveMail::OnListPage(const MailListPage& page) {
    PageOf(page.ListType()) = page;
    FillFromPage(page);
    SetPageCounts(page.Total(), page.ListType());
}

void CUIReceiveMail::ClearView() {
    m_cells.clear();
    SetAllChecks(false);
    ClearRows();
}

void CUIReceiveMail::Reload() {
    ClearView();
    m_records.clear();
    RequestMailList();
}

void CUIReceiveMail::ReloadAfterAction() {
    Reload();
    RequestMailAlarm();
}

// Holds the reload back while takes are waiting, which spares a list request after each answer.
void CUIReceiveMail::ReloadIfIdle() {
    if (m_moneyQueue.empty() && !m_itemsPending) Reload();
}

void CUIReceiveMail::Activate() {
    if (CUIMgr* ui = CUIMgr::GetInstance()) {
        ui->CloseWindow(kSendWindow);
        ui->CloseWindow(kBoxWindow);
    }
    ClearView();
    m_records.clear();
    ShowPageNumber();
    if (CUIReadMail* read = CUIReadMail::Find()) read->SetSubmitEnabled(true);
    RequestBothMailLists(kMailReceived, kMailReceivedSecond);
    SetTabButtons(kReceiveTab, kSendTab, kBoxTab, true);
    SetSubTabButtons(kSubTab1, kSubTab2);
    CUIMailSystem::Activate();
}

void CUIReceiveMail::Show() {
    CUIMailSystem::Show();
    for (auto& [row, cell] : m_cells) cell->Draw(0, 0, 32, 32);
}

// ---- take all ----

void CUIReceiveMail::TakeAll() {
    // A second click during a run changes nothing. Items queued by mails opened singly are dropped
    // below, or the run would take those as well.
    if (m_records.empty() || m_takeAllRunning) return;
    m_takeAllRunning = true;
    m_pendingItems.clear();
    m_itemsPending = false;
    CollectCheckedRows(m_takeAll);
    ProcessNextTakeAll();
}

// Sends the read for the front row, which stays queued until its answer calls PopTakeAll. Rows
// without attachments are skipped through PopTakeAll, which calls back here, so the number of
// checked rows bounds the recursion.
void CUIReceiveMail::ProcessNextTakeAll() {
    if (m_takeAll.empty()) {
        // Nothing (more) to read: the run ends with the list reloaded.
        m_takeAllRunning = false;
        m_bulkRead = false;
        Reload();
        return;
    }
    const int row = m_takeAll.front();
    uint32_t player = 0;
    if (row >= 0 && size_t(row) < m_records.size() &&
        (m_records[size_t(row)].money > 0 || m_records[size_t(row)].itemCount > 0) && LocalPlayerId(player)) {
        m_bulkRead = true;
        SendMailRead(m_records[size_t(row)].mailId, player);
        return;
    }
    PopTakeAll();
}

// With rows 0, 2 and 4 checked and nothing attached to row 2, the answer for row 0 pops it, the
// nested call pops row 2, the read for row 4 is sent and the result is true.
bool CUIReceiveMail::PopTakeAll() {
    if (!m_takeAll.empty()) m_takeAll.pop_front();
    ProcessNextTakeAll();
    if (!m_takeAll.empty()) return true;
    m_takeAllRunning = false;
    m_bulkRead = false;
    return false;
}

void CUIReceiveMail::QueueMailItems(const MailContent& content) {
    for (int i = 0; i < content.itemCount; ++i) {
        m_pendingItems[content.mailId].push_back(content.items[size_t(i)]);
        m_itemsPending = true;
    }
}

void CUIReceiveMail::QueueMailAttachments(const MailContent& content) {
    uint32_t player = 0;
    LocalPlayerId(player);
    if (content.money > 0) m_moneyQueue.push_back(MoneyEntry{player, content.mailId, content.money});
    QueueMailItems(content);
}

// The entry goes when its request is sent, so an empty queue tells OnMoneyTaken that it can start
// on the items.
void CUIReceiveMail::TakeNextMoney() {
    if (m_moneyQueue.empty()) return;
    const MoneyEntry& entry = m_moneyQueue.front();
    SendMailTakeMoney(entry.playerId, entry.mailId, entry.money);
    m_moneyQueue.pop_front();
}

void CUIReceiveMail::TakeNextItem() {
    // An item stays at the front until AddTakenItem removes it. With items A and B, the answer for
    // A sends B; the answer for B leaves the map empty, the next call here lowers m_itemsPending,
    // and ReloadIfIdle can then reload.
    if (!m_itemsPending) return;
    if (m_pendingItems.empty()) {
        m_itemsPending = false;
        return;
    }
    auto first = m_pendingItems.begin();
    if (first->second.empty()) {
        m_pendingItems.erase(first);
        return;
    }
    uint32_t player = 0;
    if (!LocalPlayerId(player)) return;
    const QR_ITEM& item = first->second.front();
    SendMailTakeItem(player, first->first, item.type, item.id);
}

// ---- answers ----

void CUIReceiveMail::OnMailRead(const MailContent& content) {
    // A mail opened by hand has its items queued too, because AddTakenItem needs the stored item
    // data when one is taken.
    if (!m_bulkRead) {
        QueueMailItems(content);
        if (CUIReadMail* read = CUIReadMail::Find()) read->ShowMail(content);
        return;
    }
    // Sends the next read before this mail is queued. After the last mail this has already
    // reloaded the list, so the lines below use content and not m_records.
    const bool more = PopTakeAll();
    QueueMailAttachments(content);
    if (!more) {
        if (!m_moneyQueue.empty())
            TakeNextMoney();
        else
            TakeNextItem();
    }
    // OnItemTaken goes on with the queue while the read window is closed, so an open one is shut.
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kReadWindow);
}

void CUIReceiveMail::OnMoneyTaken(uint8_t result, int64_t amount) {
    CUIReadMail* read = CUIReadMail::Find();
    CUIMgr* ui = CUIMgr::GetInstance();
    if (result != 0) {
        Reload();
        ShowMailError(result);
        if (read) read->ClearMoneyRequest();
        return;
    }
    // Adding as unsigned makes an overflow wrap, where the signed sum would be undefined.
    if (g_pPlayerEntity) SetMailPlayerMoney(int64_t(uint64_t(MailPlayerMoney()) + uint64_t(amount)));
    std::string number;
    FontClass::FormatNumber(number, amount);
    hud::ChatLine(number + " " + hud::GameText(1501), 6);
    // Money asked for in the read window is a single take and does not advance the queue. The flag
    // must be read before the last line clears it.
    const bool readAsked = read && read->IsMoneyRequested();
    const bool readOpen = ui && ui->IsWindowOpen(kReadWindow);
    if (ui && ui->IsWindowOpen(kWindowId) && !readAsked) {
        if (!m_moneyQueue.empty())
            TakeNextMoney();
        else
            TakeNextItem();
    }
    if (readOpen) {
        Reload();
        if (read) {
            read->SetMoneyButtonEnabled(false);
            read->ClearMoney();
        }
    } else {
        ReloadIfIdle();
    }
    if (read) read->ClearMoneyRequest();
}

// Turns a queued item into a real one. The answer gives the item's identity and place, the rest
// comes from the copy queued at reading, so an unknown mail adds nothing.
void CUIReceiveMail::AddTakenItem(int32_t mailId, const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    auto mail = m_pendingItems.find(mailId);
    if (mail == m_pendingItems.end()) return;
    std::deque<QR_ITEM>& items = mail->second;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->type != item.type || it->id != item.id) continue;
        it->inventory = inventory;
        it->slot = slot;
        if (NuvorItemManager* manager = NuvorItemManager::GetInstance(); manager && g_pPlayerEntity)
            manager->CreateAndAddItem(*it, g_pPlayerEntity, true);
        items.erase(it);
        break;
    }
    // Empty lists go at once, so TakeNextItem finds an item under the first mail.
    if (items.empty()) m_pendingItems.erase(mail);
}

void CUIReceiveMail::OnItemTaken(uint8_t result, int32_t mailId, const NuvorID2& item, uint8_t inventory,
                                 uint8_t slot) {
    CUIReadMail* read = CUIReadMail::Find();
    if (read) read->ClearItemRequest();
    if (result != 0) {
        Reload();
        ShowMailError(result);
        return;
    }
    CUIMgr* ui = CUIMgr::GetInstance();
    const bool readOpen = ui && ui->IsWindowOpen(kReadWindow);
    if (readOpen) {
        if (read) read->RemoveTakenItem();
        Reload();
    }
    // Has to precede TakeNextItem, which would otherwise find the same item in front and request
    // it again.
    AddTakenItem(mailId, item, inventory, slot);
    if (!readOpen) TakeNextItem();
    ReloadIfIdle();
}

// ---- submit ----

void CUIReceiveMail::SubmitSelectedMails() {
    CollectCheckedRows(m_submit);
    if (SelectionHasAttachments(m_submit)) {
        PrintMailText(7000036);
        m_submit.clear();
        return;
    }
    SubmitNextSelected();
}

void CUIReceiveMail::SubmitNextSelected() {
    while (!m_submit.empty() && size_t(m_submit.front()) >= m_records.size()) m_submit.pop_front();
    // The front row stays queued until OnSubmitAnswer pops it.
    uint32_t player = 0;
    if (m_submit.empty() || !LocalPlayerId(player)) return;
    SendMailSetFlag(m_records[size_t(m_submit.front())].mailId, player);
}

// A refused mail is popped like an accepted one, so it cannot hold up the rest. The reload waits
// for the empty queue because it clears the records the queued rows point into.
void CUIReceiveMail::OnSubmitAnswer(uint8_t result) {
    PrintMailText(result == 0 ? 7000044 : 7000045);
    if (!m_submit.empty()) m_submit.pop_front();
    SubmitNextSelected();
    if (m_submit.empty()) Reload();
}

// ---- buttons ----

void CUIReceiveMail::OnCloseButton(const UIEventRecord&) {
    ResetListWindow();
    CloseMailSystem();
    SetTabButtons(kReceiveTab, kSendTab, kBoxTab, false);
}

void CUIReceiveMail::OnReceiveTab(const UIEventRecord&) {
    if (!PassClickGuard()) return;
    SwitchMailTab(kWindowId);
    FillFromPage(m_pages[0]);
}

void CUIReceiveMail::OnSendTab(const UIEventRecord&) { SwitchMailTab(kSendWindow); }

void CUIReceiveMail::OnBoxTab(const UIEventRecord&) {
    if (!PassClickGuard()) return;
    SwitchMailTab(kBoxWindow);
    if (CUICubbyhole* box = CUICubbyhole::Find()) box->FillFromList(box->PageOf(kMailBox));
}

void CUIReceiveMail::OnCheckAll(const UIEventRecord&) { SetAllChecks(!AreAllChecked()); }

void CUIReceiveMail::OnDelete(const UIEventRecord&) { DeleteChecked(kDeleteWindow); }

void CUIReceiveMail::OnTakeAll(const UIEventRecord&) { TakeAll(); }

void CUIReceiveMail::OnSubmit(const UIEventRecord&) { SubmitSelectedMails(); }

void CUIReceiveMail::ShowSubTab(int32_t listType) {
    ClearView();
    const bool changed = listType != m_listType;
    m_listType = listType;
    m_secondTab = (listType & kMailSecondTabBit) != 0;
    // Queued rows refer to the old tab's mails; on the other tab the same numbers would pick
    // different ones.
    if (changed) {
        m_takeAll.clear();
        m_selection.clear();
    }
    FillFromPage(ShownPage());
    SetSubTabButtons(kSubTab1, kSubTab2);
}

void CUIReceiveMail::OnSubTab1(const UIEventRecord&) { ShowSubTab(kMailReceived); }
void CUIReceiveMail::OnSubTab2(const UIEventRecord&) { ShowSubTab(kMailReceivedSecond); }

void CUIReceiveMail::OnPrevPage(const UIEventRecord&) {
    ClearView();
    m_records.clear();
    PreviousPage();
    RequestMailList();
}

void CUIReceiveMail::OnNextPage(const UIEventRecord&) {
    ClearView();
    m_records.clear();
    NextPage();
    RequestMailList();
}

void CUIReceiveMail::OnOpenRow(const UIEventRecord&) { OpenMail(m_eventControl - kOpenRow0); }

}  // namespace KavelUIHelper

void KavelUIHelper::CUIReceiveMail::OnModelChanged(int change) {
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    switch (change) {
    case mail::kListPage: {
        MailListPage page;
        page.Assign(answer.data(), int(answer.size()));
        OnListPage(page);
        break;
    }
    // This change alone lifts the request lock; a page arriving through kListPage leaves it set.
    case mail::kListAnswered: ClearPending(); break;
    case mail::kSubmitAnswer: OnSubmitAnswer(uint8_t(screens::KeptValue(kWindowId, change))); break;
    case mail::kListChanged: UpdateList(); break;
    case mail::kMailRead: {
        MailContent content;
        content.Read(answer.data(), int(answer.size()));
        OnMailRead(content);
        break;
    }
    case mail::kItemTaken: {
        const MailBoard::ItemTaken& taken = GetMailBoard().itemTaken;
        OnItemTaken(taken.result, taken.mailId, taken.item, taken.inventory, taken.slot);
        break;
    }
    case mail::kMoneyTaken: OnMoneyTaken(GetMailBoard().moneyTaken.result, GetMailBoard().moneyTaken.amount); break;
    default: break;
    }
}
