// The two mercenary pages of the honor window: the commission page (497) and the progress page (498).
#include "Interface3/PvpDungeon/UIHonorCommissionSoldier.h"
#include "Interface3/PvpDungeon/UIHonorProgressSoldier.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Network/HonorSoldierRequests.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItemSlotManager.h"

#include <string>

// The pages live inside the honor window, so their close buttons toggle the whole window and not
// the page alone.
static void ToggleHonorWindow() {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->ToggleWindow(CUIHonorWindow::kWindowId);
}

// ---------------------------------------------------------------- commission page (497)

CUIHonorCommissionSoldier::CUIHonorCommissionSoldier(CUIHonorWindow* owner)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_B.ui"), m_owner(owner) {
    // Everything numbered from kStateFirst up to kMarkFirst is hidden, so this relies on the order
    // of the controls in the layout. SetCommissionList shows what the used rows need.
    for (int i = kStateFirst; i < kMarkFirst; ++i) honor::ShowControl(*this, i, false);
    for (int r = 0; r < kRows; ++r) honor::ShowControl(*this, kGiveUpFirst + r, false);
}

// With an owner the move goes to the honor window, which keeps its pages together; a page without
// one moves alone.
void CUIHonorCommissionSoldier::MoveTo(int x, int y) {
    if (m_owner) m_owner->MovePages(x, y);
    else SetRect(x, y, m_width, m_height);
}

void CUIHonorCommissionSoldier::Anchor(int x, int y) {
    if (m_owner) m_owner->SetDragAnchor(x, y);
    else SetDragAnchor(x, y);
}

void CUIHonorCommissionSoldier::Activate() {
    CUIBase::Activate();
    RequestList();
}

// Forgets an unanswered request. Otherwise the flag would stay set and Activate could not ask for
// the list again.
void CUIHonorCommissionSoldier::Deactivate() {
    CUIBase::Deactivate();
    m_pending = 0;
}

// One flag covers both the list and the remove request, so neither goes out while the other awaits
// its answer.
void CUIHonorCommissionSoldier::RequestList() {
    if (m_pending) return;
    m_pending = 1;
    SendHonorSoldierList2Request(honor::LocalPlayerId());
}

void CUIHonorCommissionSoldier::RequestRemove(int32_t number) {
    if (m_pending) return;
    m_pending = 1;
    SendHonorSoldierRemove(number);
}

// Replaces all rows with the received ones and refreshes the controls. The caller must supply
// kSize bytes for each row copied, which is count or kRows, whichever is smaller. m_count keeps
// the full number even when fewer rows fit.
void CUIHonorCommissionSoldier::SetCommissionList(int count, const uint8_t* rows) {
    m_pending = 0;
    // Rows beyond the new list must become unused, or entries of a longer earlier list would stay
    // visible.
    for (CommissionRow& row : m_rows) row = CommissionRow();
    if (count < 0) count = 0;
    m_count = count;
    const int copied = count > kRows ? kRows : count;
    for (int r = 0; r < copied; ++r) m_rows[r] = CommissionRow::Read(rows + r * CommissionRow::kSize);
    for (int r = 0; r < kRows; ++r) {
        const CommissionRow& row = m_rows[r];
        const bool used = row.Used();
        honor::ShowControl(*this, kGiveUpFirst + r, used);
        // State 6 swaps the state control for the remove button, so a used row shows exactly one
        // of the two. An unused row shows neither and gets empty texts.
        honor::ShowControl(*this, kStateFirst + r, used && row.state != 6);
        honor::ShowControl(*this, kRemoveFirst + r, used && row.state == 6);
        honor::SetText(*this, kSecondNameFirst + r, used ? row.secondName : std::string());
        honor::SetText(*this, kGuildFirst + r, used ? row.guildName : std::string());
        honor::SetText(*this, kFirstNameFirst + r, used ? row.firstName : std::string());
    }
}

// Returns null for an unknown number. The pointer leads into m_rows, whose contents the next list
// overwrites, so it should not be kept.
const CommissionRow* CUIHonorCommissionSoldier::FindRow(int32_t number) const {
    for (const CommissionRow& row : m_rows)
        if (row.Used() && row.number == number) return &row;
    return nullptr;
}

void CUIHonorCommissionSoldier::OnRemoveAnswer() {
    // Cleared before RequestList, which would otherwise return without sending. The fresh list
    // then shows the row gone or changed.
    m_pending = 0;
    RequestList();
    honor::PostText(honor::Text(2006040), 12);
}

// An answer for a number not in the list frees the flag but brings neither text nor refresh. Kinds
// other than 3 and 7 post nothing and still reload the list.
void CUIHonorCommissionSoldier::OnGiveUpAnswer(int32_t number, int32_t kind) {
    m_pending = 0;
    const CommissionRow* row = FindRow(number);
    if (!row) return;
    if (kind == 3) honor::Post(honor::Format(2006094, "%s", row->firstName.c_str()), 12);
    else if (kind == 7) honor::Post(honor::Format(2006095, "%s", row->firstName.c_str()), 12);
    RequestList();
}

// Handles a change the server reports for one of the listed commissions. Kind 6 has a sound
// besides its announcement, kind 7 has the announcement alone, and both end with a new list.
void CUIHonorCommissionSoldier::OnCommissionNotice(int32_t number, int32_t kind) {
    m_pending = 0;
    if (!FindRow(number)) return;
    if (kind == 6) {
        honor::PlaySound("honor\\honor_mercenary_giveup.wav");
        honor::Announce(2006085);
    } else if (kind == 7) {
        honor::Announce(2006080);
    }
    RequestList();
}

// Returns true for any clicked control, even one without an action here, so the click counts as
// used.
bool CUIHonorCommissionSoldier::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    if (i == kKillersTab || i == kProgressTab || i == kClose) {
        honor::PlaySound("click.wav");
        if (i == kClose) ToggleHonorWindow();
        else if (m_owner) m_owner->SelectPage(i == kKillersTab ? CUIHonorWindow::kBeenKilledPage : CUIHonorWindow::kProgressPage);
    } else if (i >= kRemoveFirst && i < kRemoveFirst + kRows) {
        // The button's distance from the first of its run is the row index. The list is not paged,
        // so it indexes m_rows directly.
        RequestRemove(m_rows[i - kRemoveFirst].number);
    } else if (i >= kGiveUpFirst && i < kGiveUpFirst + kRows) {
        // The first argument tells the dialog which page asks: 0 from here, 1 from the progress
        // page.
        if (m_owner) m_owner->OpenGiveUpDialog(0, m_rows[i - kGiveUpFirst].number);
    }
    return true;
}

void CUIHonorCommissionSoldier::Show() {
    if (!honor::LocalPvP()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // Mark cells are not drawn as ordinary controls. A used row with a guild gets that guild's
        // mark there; the others stay blank.
        if (i >= kMarkFirst && i < kMarkFirst + kRows) {
            const CommissionRow& row = m_rows[i - kMarkFirst];
            if (row.Used() && row.guildId != 0) DrawGuildMarkCell(*this, i, row.guildId);
            continue;
        }
        DrawControl(GetControl(i));
    }
}

// ---------------------------------------------------------------- progress page (498)

CUIHonorProgressSoldier::CUIHonorProgressSoldier(CUIHonorWindow* owner)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_a.ui"), m_owner(owner) {
    // No row is filled yet, so the buttons and state controls of every row start hidden and the
    // page text reads as page 1 of 1.
    for (int r = 0; r < kRowsPerPage; ++r)
        for (int first : {int(kRecallFirst), int(kGiveUpFirst), int(kStateFirst), int(kClaimFirst)})
            honor::ShowControl(*this, first + r, false);
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", 1, 1));
}

void CUIHonorProgressSoldier::MoveTo(int x, int y) {
    if (m_owner) m_owner->MovePages(x, y);
    else SetRect(x, y, m_width, m_height);
}

void CUIHonorProgressSoldier::Anchor(int x, int y) {
    if (m_owner) m_owner->SetDragAnchor(x, y);
    else SetDragAnchor(x, y);
}

void CUIHonorProgressSoldier::Activate() {
    CUIBase::Activate();
    RequestList();
}

// Lets the next Activate request the list even if the last request had no answer.
void CUIHonorProgressSoldier::Deactivate() {
    CUIBase::Deactivate();
    m_pending = 0;
}

void CUIHonorProgressSoldier::RequestList() {
    if (m_pending) return;
    m_pending = 1;
    SendHonorCommissionListRequest(honor::LocalPlayerId());
}

// Takes a new list and goes back to the first page.
void CUIHonorProgressSoldier::SetProgressList(int count, const uint8_t* rows) {
    m_pending = 0;
    for (ProgressRow& row : m_rows) row = ProgressRow();
    if (count < 0) count = 0;
    // Cut to kRows before the pages are counted, so no page is counted for rows that were not
    // stored.
    if (count > kRows) count = kRows;
    for (int r = 0; r < count; ++r) m_rows[r] = ProgressRow::Read(rows + r * ProgressRow::kSize);
    m_page = 0;
    m_pageCount = honor::PageCount(count, m_rowsPerPage);
    // Forced because m_page is already 0; an unforced call would return at once and leave the old
    // rows on screen.
    ShowPage(0, true);
}

// Fills the visible rows from m_rows, where a page begins at page * kRowsPerPage. A page outside
// the range changes nothing. Callers that changed the data but not the page must pass forced.
void CUIHonorProgressSoldier::ShowPage(int page, bool forced) {
    if (page == m_page && !forced) return;
    if (page < 0 || page >= m_pageCount) return;
    m_page = page;
    for (int r = 0; r < kRowsPerPage; ++r) {
        const ProgressRow& row = m_rows[page * kRowsPerPage + r];
        // The last page can be partly filled, so unused rows are emptied here, or the texts and
        // buttons of the page shown before would remain.
        if (!row.Used()) {
            for (int first : {int(kNameFirst), int(kGuildFirst), int(kCountFirst)}) honor::SetText(*this, first + r, {});
            for (int first : {int(kRecallFirst), int(kGiveUpFirst), int(kStateFirst), int(kClaimFirst)})
                honor::ShowControl(*this, first + r, false);
            continue;
        }
        const uint32_t colour = row.online ? kOnlineColour : kOfflineColour;
        // State 7 means the row can be claimed: the claim button then replaces both the state
        // control and the give-up button. Recall stays visible in either case.
        const bool claim = row.state == 7;
        honor::ShowControl(*this, kStateFirst + r, !claim);
        honor::ShowControl(*this, kGiveUpFirst + r, !claim);
        honor::ShowControl(*this, kClaimFirst + r, claim);
        honor::ShowControl(*this, kRecallFirst + r, true);
        honor::SetText(*this, kNameFirst + r, row.playerName);
        honor::SetText(*this, kGuildFirst + r, row.guildName);
        honor::SetText(*this, kCountFirst + r, std::to_string(row.recallCount));
        for (int first : {int(kNameFirst), int(kGuildFirst), int(kCountFirst)}) honor::SetTextColour(*this, first + r, colour);
    }
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", m_page + 1, m_pageCount));
}

// Updates the row of this player, posts the given text with the name and redraws. Returns 1 when a
// row matched; 0 means the player is not in the list, and then nothing is posted.
int CUIHonorProgressSoldier::SetOnline(uint32_t playerId, uint8_t online, int text) {
    for (ProgressRow& row : m_rows) {
        if (!row.Used() || row.playerId != playerId) continue;
        row.online = online;
        honor::PostText(honor::Format(text, "%s", row.playerName.c_str()), 6);
        // The row may lie on the page being shown, so it is redrawn by force to change the text
        // colour.
        ShowPage(m_page, true);
        return 1;
    }
    return 0;
}

int CUIHonorProgressSoldier::SetPlayerOnline(uint32_t playerId) { return SetOnline(playerId, 1, 2006052); }

int CUIHonorProgressSoldier::SetPlayerOffline(uint32_t playerId) { return SetOnline(playerId, 0, 2006053); }

// index counts over the whole list, not the page. An index out of range or an unused row is
// dropped before the sound and the request.
void CUIHonorProgressSoldier::RequestClaim(int index) {
    if (index < 0 || index >= kRows || !m_rows[index].Used()) return;
    honor::PlaySound("tw_pvpwin.wav");
    SendHonorCommissionClaim(m_rows[index].number);
}

void CUIHonorProgressSoldier::OnClaimAnswer() {
    m_pending = 0;
    honor::Post(honor::Text(2006050), 12);
    RequestList();
}

// The checks run in a fixed order (riding, recalls left, player online) and the first that fails
// posts its text and ends the call, so the player sees one reason at a time. Without a slot
// manager the riding check is skipped. Returns 1 when the recall was sent, which OnLButtonUp uses
// to close the window.
int CUIHonorProgressSoldier::RequestRecall(int index) {
    if (index < 0 || index >= kRows) return 0;
    const ProgressRow& row = m_rows[index];
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (slots && !slots->IsNotRiding()) return honor::Post(honor::Text(1400022), 12), 0;
    if (row.recallCount == 0) return honor::Post(honor::Text(2006099), 12), 0;
    if (row.online == 0) return honor::Post(honor::Text(7802), 12), 0;
    SendHonorRecall(row.playerId, row.number);
    return 1;
}

bool CUIHonorProgressSoldier::HasNumber(int32_t number) const {
    for (const ProgressRow& row : m_rows)
        if (row.Used() && row.number == number) return true;
    return false;
}

// Ignores numbers that are not in the list. The flag is left alone here, so if a list request is
// already out, RequestList sends no second one.
void CUIHonorProgressSoldier::OnGiveUpAnswer(int32_t number, int32_t kind) {
    if (!HasNumber(number)) return;
    if (kind == 6) honor::Post(honor::Text(2006096), 12);
    else if (kind == 7) honor::Post(honor::Text(2006097), 12);
    RequestList();
}

// Kinds 2 and 3 are announced, 3 with a sound as well; any other kind just reloads the list.
void CUIHonorProgressSoldier::OnProgressNotice(int32_t number, int32_t kind) {
    if (!HasNumber(number)) return;
    if (kind == 2) {
        honor::Announce(2006083);
    } else if (kind == 3) {
        honor::PlaySound("honor\\honor_relier_destruction.wav");
        honor::Announce(2006084);
    }
    RequestList();
}

bool CUIHonorProgressSoldier::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    // Turns a row on the page into an index of m_rows: on page 1, the button of row 0 means entry
    // kRowsPerPage.
    const int base = m_page * kRowsPerPage;
    if (i == kKillersTab || i == kCommissionTab || i == kClose) {
        honor::PlaySound("click.wav");
        if (i == kClose) ToggleHonorWindow();
        else if (m_owner) m_owner->SelectPage(i == kKillersTab ? CUIHonorWindow::kBeenKilledPage : CUIHonorWindow::kCommissionPage);
    } else if (i >= kFirst && i <= kLast) {
        honor::PlaySound("click.wav");
        int page = m_page;
        // Previous and next stop at the ends instead of wrapping. ShowPage is called unforced, so
        // pressing first while on page 0 clicks but redraws nothing.
        if (i == kFirst) page = 0;
        else if (i == kPrevious) page = m_page > 0 ? m_page - 1 : 0;
        else if (i == kNext) page = m_page < m_pageCount - 1 ? m_page + 1 : m_pageCount - 1;
        else page = m_pageCount - 1;
        ShowPage(page, false);
    } else if (i >= kRecallFirst && i < kRecallFirst + kRowsPerPage) {
        // The honor window closes after a recall that was really sent; a refused one leaves it
        // open with the reason in the chat.
        if (RequestRecall(base + i - kRecallFirst) == 1) {
            honor::PlaySound("click.wav");
            ToggleHonorWindow();
        }
    } else if (i >= kGiveUpFirst && i < kGiveUpFirst + kRowsPerPage) {
        if (m_owner) m_owner->OpenGiveUpDialog(1, m_rows[base + i - kGiveUpFirst].number);
    } else if (i >= kClaimFirst && i < kClaimFirst + kRowsPerPage) {
        RequestClaim(base + i - kClaimFirst);
    }
    return true;
}

void CUIHonorProgressSoldier::Show() {
    // Without a local player or PvP state the page draws nothing at all.
    if (!honor::LocalPvP()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (i >= kMarkFirst && i < kMarkFirst + kRowsPerPage) {
            // The mark cells belong to the page being shown, so the row is looked up through
            // m_page as in ShowPage; a row without a guild leaves its cell blank.
            const ProgressRow& row = m_rows[m_page * kRowsPerPage + i - kMarkFirst];
            if (row.Used() && row.guildId != 0) DrawGuildMarkCell(*this, i, row.guildId);
            continue;
        }
        DrawControl(GetControl(i));
    }
}
