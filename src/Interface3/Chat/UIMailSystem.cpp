/*
 * Holds what the mail windows share: the item cell that draws an attachment, and the list base
 * with paging, check boxes, deletion and switching between windows. Derived windows fill m_records
 * and the control ids; the base turns row numbers into requests to the server. Deletion is a
 * chain: checked rows go into m_selection, the first is sent, and UpdateList moves to the next
 * when the server reports the change. The receive, mailbox and send windows act as one, sharing a
 * position, a click guard and the closing sequence.
 */
#include "Interface3/Chat/UIMailSystem.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIDeleteMailDlg.h"
#include "Interface3/Chat/UIReadMail.h"
#include "Interface3/Chat/UIReceiveMail.h"
#include "Interface3/Chat/UISendMail.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/ServerTime.h"
#include "platform/CalendarTime.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "utility/TextureHandles.h"

#include <cmath>

namespace KavelUIHelper {

namespace {

// One guard serves all mail windows; the counter below ties its life to the first and last of
// them.
IntervalTimer* g_mailClickGuard = nullptr;
int g_mailSystems = 0;

CUIMgr* MailUi() { return CUIMgr::GetInstance(); }

}  // namespace

// ---- item cell ----

void MailItemCell::Init(CUIControlBase* control, NuvorItem* item, bool owned, bool showInfo, bool pendingMode) {
    // Release has to come before the flags change, because it reads m_owned to decide whether the
    // previous item is deleted.
    Release();
    m_owned = owned;
    m_showInfo = showInfo;
    m_pendingMode = pendingMode;
    m_control = control;
    // When owned is false this pointer is only borrowed, and the caller must keep the item alive
    // while the cell uses it.
    m_item = item;
    if (owned && item) {
        // The cell keeps its own copy, carrying the source item's state.
        QR_ITEM record;
        item->GetItemQR(record);
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        m_item = items ? items->CreateItem(record) : nullptr;
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // Taken after the copy, so a failed copy leaves a null handle.
    m_icon = items && m_item ? items->GetItemIconHandle(m_item) : ResHandle::Null();
}

// The item is created here from its id, so the cell owns it and Release deletes it.
void MailItemCell::InitFromId(CUIControlBase* control, const NuvorID2& id, bool showInfo, bool pendingMode) {
    Release();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    m_owned = true;
    m_showInfo = showInfo;
    m_pendingMode = pendingMode;
    m_control = control;
    m_item = items ? items->CreateItemFromID2(id) : nullptr;
    m_icon = items && m_item ? items->GetItemIconHandle(m_item) : ResHandle::Null();
}

// Like InitFromId, but the item is built from a full record and carries the state stored there.
void MailItemCell::InitFromRecord(CUIControlBase* control, const QR_ITEM& record, bool showInfo, bool pendingMode) {
    Release();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    m_owned = true;
    m_showInfo = showInfo;
    m_pendingMode = pendingMode;
    m_control = control;
    m_item = items ? items->CreateItem(record) : nullptr;
    m_icon = items && m_item ? items->GetItemIconHandle(m_item) : ResHandle::Null();
}

// Deletes only an item the cell owns. Clearing the pointer makes a repeated call harmless.
void MailItemCell::Release() {
    if (m_owned) delete m_item;
    m_item = nullptr;
    m_icon = ResHandle::Null();
}

// In pending mode Draw shows the icon only while this mark is set, so clearing it hides the icon
// there.
void MailItemCell::ClearItemMark() {
    if (m_item) m_item->inUse = false;
}

// Normal mode draws the given part of the icon. Pending mode ignores that rectangle and draws a
// fixed 32 by 32 area in translucent grey, and only for an item marked as in use. The item
// information depends on the mouse and the item, not on whether an icon was drawn.
void MailItemCell::Draw(int srcX, int srcY, int srcW, int srcH) {
    if (!m_control) return;
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    const float x = float(m_control->GetX()), y = float(m_control->GetY());
    gfx::Texture* icon = textures::TextureOf(m_icon);
    if (render && icon) {
        if (!m_pendingMode)
            render->DrawTextureRect(icon, gfx::Rect{srcX, srcY, srcX + srcW, srcY + srcH}, x, y, 2);
        else if (m_item && m_item->inUse)
            render->DrawTextureRectColor(icon, gfx::Rect{0, 0, 32, 32}, x, y, 2, 0xAA646464u, 0.0f, 1.0f);
    }
    if (m_showInfo && m_item && m_control->IsMouseOver())
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(m_item, true, true, false, false, -1, 0);
}

// ---- list base ----

CUIMailSystem::CUIMailSystem(int windowId, const char* layout) : UIHelperTableWindow<CUIMailSystem>(windowId, layout) {
    if (g_mailSystems++ == 0) {
        g_mailClickGuard = new IntervalTimer();
        g_mailClickGuard->Init(0.0f, 0.0f, 1.0f);
    }
    // Rows have no check box until the derived window enters its control ids.
    m_checkBoxes.fill(-1);
}

CUIMailSystem::~CUIMailSystem() {
    // The guard goes with the last mail window; PassClickGuard and Update both check for null.
    if (--g_mailSystems == 0) {
        delete g_mailClickGuard;
        g_mailClickGuard = nullptr;
    }
}

IntervalTimer* CUIMailSystem::ClickGuard() { return g_mailClickGuard; }

// The first click passes and starts the timer; further clicks are refused while it runs. Callers
// must return on false, or a quick series of clicks would repeat the work.
bool CUIMailSystem::PassClickGuard() {
    if (!g_mailClickGuard) return true;
    if (g_mailClickGuard->running) return false;
    g_mailClickGuard->running = true;
    return true;
}

// The row must index m_records as last filled. The read window learns the kind before the request
// goes out, because the request carries only the mail and player ids.
void CUIMailSystem::OpenMail(int row) {
    uint32_t player = 0;
    if (!LocalPlayerId(player) || m_records.empty() || row < 0 || size_t(row) >= m_records.size()) return;
    const MailRecord& record = m_records[size_t(row)];
    if (CUIReadMail* read = CUIReadMail::Find()) read->SetMailKind(record.kind);
    SendMailRead(record.mailId, player);
}

// The page number follows the list type and not the tab on screen, so both lists can be requested
// together, each with its own page.
void CUIMailSystem::RequestMailListPage(int32_t listType) {
    uint32_t player = 0;
    if (!LocalPlayerId(player)) return;
    SendMailList(player, m_currentPage[(listType & kMailSecondTabBit) ? 1 : 0], listType, GetPostNpcKey().id);
}

void CUIMailSystem::RequestBothMailLists(int32_t first, int32_t second) {
    RequestMailListPage(first);
    RequestMailListPage(second);
}

void CUIMailSystem::PreviousPage() {
    int& page = m_currentPage[m_secondTab ? 1 : 0];
    if (page > 1) --page;
}

// The page count is 0 after a reset, so the page cannot advance until an answer has set it.
// ClampPageLimit is virtual and applies the window's own upper limit.
void CUIMailSystem::NextPage() {
    int& page = m_currentPage[m_secondTab ? 1 : 0];
    if (page < m_pageCount[m_secondTab ? 1 : 0]) ++page;
    ClampPageLimit();
}

void CUIMailSystem::SetPageCounts(int32_t total, int32_t listType) {
    // Rounds up to pages of six: 12 mails give 17 / 6 = 2 pages, 13 give 18 / 6 = 3. The sum is
    // done in 64 bits so that a huge total cannot overflow, and an empty list still counts as one
    // page.
    const int64_t pages = (int64_t(total) + 5) / 6;
    m_pageCount[(listType & kMailSecondTabBit) ? 1 : 0] = pages < 1 ? 1 : int(std::min<int64_t>(pages, 1 << 20));
}

void CUIMailSystem::ShowPageNumber() {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_pageBox)))
        box->SetText(std::to_string(m_currentPage[m_secondTab ? 1 : 0]));
}

// All three are released first, so at most the first one given ends up pressed.
void CUIMailSystem::SetTabButtons(int a, int b, int c, bool pressed) {
    for (int index : {a, b, c})
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(index))) button->SetHighlight(false);
    if (pressed)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(a))) button->SetHighlight(true);
}

// Reads m_secondTab, which callers must have set already.
void CUIMailSystem::SetSubTabButtons(int a, int b) {
    auto* first = dynamic_cast<CUIControlButton*>(GetControl(a));
    auto* second = dynamic_cast<CUIControlButton*>(GetControl(b));
    if (first) first->SetHighlight(!m_secondTab);
    if (second) second->SetHighlight(m_secondTab);
}

// Collects row numbers in ascending order and replaces whatever the queue held.
void CUIMailSystem::CollectCheckedRows(std::deque<int>& queue) {
    queue.clear();
    for (int row = 0; row < kRows; ++row)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(m_checkBoxes[size_t(row)])); box && box->GetCheck())
            queue.push_back(row);
}

// The first pass clears all the boxes, and the second sets only those of rows with a mail. Empty
// rows therefore never stay checked, even when value is true.
void CUIMailSystem::SetAllChecks(bool value) {
    for (int row = 0; row < kRows; ++row)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(m_checkBoxes[size_t(row)]))) box->SetCheck(false);
    for (size_t row = 0; row < m_records.size() && row < size_t(kRows); ++row)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(m_checkBoxes[row]))) box->SetCheck(value);
}

// True for an empty list, and a row without a check box does not count against it.
bool CUIMailSystem::AreAllChecked() {
    for (size_t row = 0; row < m_records.size() && row < size_t(kRows); ++row)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(m_checkBoxes[row])); box && !box->GetCheck())
            return false;
    return true;
}

void CUIMailSystem::ResetListWindow() {
    m_currentPage[0] = m_currentPage[1] = 1;
    m_pageCount[0] = m_pageCount[1] = 0;
    SetAllChecks(false);
    ClearRows();
    m_pages[0].Clear();
    m_pages[1].Clear();
}

// Queued rows beyond the current records are skipped.
bool CUIMailSystem::SelectionHasAttachments(const std::deque<int>& queue) const {
    for (int row : queue)
        if (row >= 0 && size_t(row) < m_records.size() && m_records[size_t(row)].HasAttachment()) return true;
    return false;
}

// Sends the front row but leaves it in the queue; UpdateList removes it once the change is
// reported. A row without a record gets no answer, so UpdateList is called directly to step past
// it.
void CUIMailSystem::DeleteNextSelected() {
    uint32_t player = 0;
    if (!LocalPlayerId(player) || m_selection.empty()) return;
    const int row = m_selection.front();
    if (row >= 0 && size_t(row) < m_records.size())
        SendMailDelete(m_records[size_t(row)].mailId, player);
    else
        UpdateList();
}

void CUIMailSystem::ConfirmDeleteSelected(int dialogId) {
    uint32_t player = 0;
    if (!LocalPlayerId(player)) return;
    // With nothing checked or nothing listed, the button acts as a reload from page 1.
    if (m_selection.empty() || m_records.empty()) {
        m_selection.clear();
        ResetListWindow();
        RequestMailList();
        return;
    }
    // Mails without attachments are deleted at once, except in the mailbox, which always asks.
    if (dialogId != kBoxDeleteWindow && !SelectionHasAttachments(m_selection)) {
        DeleteNextSelected();
        return;
    }
    while (!m_selection.empty() && size_t(m_selection.front()) >= m_records.size()) m_selection.pop_front();
    if (m_selection.empty()) return;
    CUIMgr* ui = MailUi();
    auto* dialog = ui ? dynamic_cast<CUIDeleteMailDlg*>(ui->FindWindowById(dialogId)) : nullptr;
    if (!dialog) return;
    // The dialog receives only the first mail. With rows 1 and 3 queued, the player confirms row
    // 1, and row 3 is sent from UpdateList without another question.
    dialog->SetPendingDelete(int32_t(player), m_records[size_t(m_selection.front())].mailId);
    ui->OpenWindow(dialogId, 0);
}

// Refused with a message while a mail is open for reading; the check comes before the queue is
// rebuilt, so an existing selection is kept.
void CUIMailSystem::DeleteChecked(int dialogId) {
    CUIMgr* ui = MailUi();
    if (ui && ui->IsWindowOpen(kReadWindow)) {
        PrintMailText(7000084);
        return;
    }
    CollectCheckedRows(m_selection);
    ConfirmDeleteSelected(dialogId);
}

// All three windows are moved to the target's position before it opens, so the player sees one
// window changing its content. The target is closed along with the others and then opened again.
void CUIMailSystem::SwitchMailTab(int windowId) {
    CUIMgr* ui = MailUi();
    CUIBase* target = ui ? ui->FindWindowById(windowId) : nullptr;
    if (!target) return;
    for (int id : {kSendWindow, kBoxWindow, kReceiveWindow})
        if (CUIBase* window = ui->FindWindowById(id)) {
            window->SetPosition(target->GetX(), target->GetY());
            window->UpdateChildPositions();
        }
    for (int id : {kSendWindow, kBoxWindow, kReceiveWindow}) ui->CloseWindow(id);
    ui->OpenWindow(windowId, 0);
}

// Windows already in place are skipped, which spares them the update of their children.
void CUIMailSystem::SyncMailWindowPositions(int x, int y) {
    CUIMgr* ui = MailUi();
    if (!ui) return;
    for (int id : {kReceiveWindow, kBoxWindow, kSendWindow})
        if (CUIBase* window = ui->FindWindowById(id); window && (window->GetX() != x || window->GetY() != y)) {
            window->SetPosition(x, y);
            window->UpdateChildPositions();
        }
}

// Besides closing the windows this resets the send form, the pending state of the receive window
// and the read window's flags, so the next visit starts fresh. The closing message goes out even
// if there is no window manager.
void CUIMailSystem::CloseMailSystem() {
    CUIMgr* ui = MailUi();
    if (ui)
        for (int id : {kSendWindow, kBoxWindow, kReceiveWindow}) ui->CloseWindow(id);
    if (CUISendMail* send = FindSendMailWindow()) {
        send->ResetSendWindow();
        send->ClearSentFlag();
    }
    if (CUIReceiveMail* receive = CUIReceiveMail::Find()) receive->ClearPending();
    if (CUIReadMail* read = CUIReadMail::Find()) read->ClearFlags();
    SendMailClosed();
}

void CUIMailSystem::CloseMailSystemAndDialogs() {
    CloseMailSystem();
    if (CUIMgr* ui = MailUi())
        for (int id : {kReadWindow, kDeleteWindow, kBoxDeleteWindow}) ui->CloseWindow(id);
}

// The receive window is looked at first, and only there is the new-mail alarm requested as well.
// The virtual call lets each window request its own list.
void CUIMailSystem::RefreshOpenMailList() {
    CUIMgr* ui = MailUi();
    if (!ui) return;
    if (ui->IsWindowOpen(kReceiveWindow)) {
        if (auto* receive = dynamic_cast<CUIMailSystem*>(ui->FindWindowById(kReceiveWindow))) receive->RequestMailList();
        RequestMailAlarm();
    } else if (ui->IsWindowOpen(kBoxWindow)) {
        if (auto* box = dynamic_cast<CUIMailSystem*>(ui->FindWindowById(kBoxWindow))) box->RequestMailList();
    }
}

// Returns true only if the player has moved too far from the post NPC and the windows are being
// closed. If the player, the scene or the NPC cannot be found, nothing is closed; a distance of
// exactly kPostDistance is still allowed.
bool CUIMailSystem::ApplyDistanceRule(const EntityKey& postNpc) {
    if (!g_pPlayerEntity || !g_pSceneGraph || postNpc.IsNull()) return false;
    EntityObjectClass* npc = g_pSceneGraph->FindEntity(postNpc);
    if (!npc) return false;
    const float dx = npc->position.x - g_pPlayerEntity->position.x, dy = npc->position.y - g_pPlayerEntity->position.y,
                dz = npc->position.z - g_pPlayerEntity->position.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= kPostDistance) return false;
    if (CUISendMail* send = FindSendMailWindow()) send->ResetAndCancelMove();
    if (CUIMgr* ui = MailUi())
        for (int id : {kReceiveWindow, kSendWindow, kBoxWindow}) ui->CloseWindowLater(id);
    SendMailClosed();
    return true;
}

void CUIMailSystem::Update(float seconds) {
    UIHelperBase::Update(seconds);
    ApplyDistanceRule(GetPostNpcKey());
    // The guard is shared, so each mail window that is updated moves it forward.
    if (g_mailClickGuard) g_mailClickGuard->Update(seconds);
}

bool CUIMailSystem::OnMouseMove() {
    // The base class handles the mouse first, so the position copied to the other windows is the
    // one after a drag.
    const bool used = UIHelperBase::OnMouseMove();
    SyncMailWindowPositions(GetX(), GetY());
    return used;
}

void CUIMailSystem::SetRowText(int control, const std::string& text, uint32_t colour) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control));
    if (!box) return;
    box->SetText(text);
    box->SetColours(colour, colour, colour);
}

// The order of the tests matters: 0x1004 is white because 0x1000 is checked before 4, and 6 is
// yellow because 4 is checked before 2. Kinds with none of these bits are pale yellow.
uint32_t CUIMailSystem::KindColour(int32_t kind) {
    if (kind & (8 | 0x1000)) return 0xFFFFFFFFu;
    if (kind & 4) return 0xFFFFFF00u;
    if (kind & 2) return 0xFFFFFFFFu;
    return 0xFFFFFAB4u;
}

// Uses the server's clock once it has been synchronised, otherwise the local one. Division drops
// the fraction towards zero: 36 hours left give 1, 12 hours give 0, and so does a mail that
// expired 12 hours ago.
int32_t CUIMailSystem::DaysLeft(int32_t expiry) {
    const int64_t now = g_ServerTime.LocalTimeAtSync() ? g_ServerTime.LocalNow() : plat::WallClockSeconds();
    return int32_t((int64_t(expiry) - now) / 86400);
}

}  // namespace KavelUIHelper
