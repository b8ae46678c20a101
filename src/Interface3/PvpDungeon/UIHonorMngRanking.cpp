/*
 * Runs a ranking container with two pages, of which m_current alone gets input, updates and
 * drawing. Each page sends its request on its first activation and remembers that in a flag; the
 * answer arrives through OnModelChanged, which hands the board's rows to the page, while a refusal
 * clears the flag so that the next activation asks again. Both pages are moved together, so
 * switching tabs keeps the window in place. The kill ranking counts its pages from 1 and the
 * mercenary ranking from 0.
 */
#include "Interface3/PvpDungeon/UIHonorMngRanking.h"

#include "Network/HonorRewardMessages.h"
#include "Network/HonorSoldierMessages.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/UIHonorKillRankingDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRankingDlg.h"
#include "Network/HonorRewardRequests.h"
#include "Network/HonorSoldierRequests.h"
#include "Network/WorldMessageKit.h"

#include <string>


// ---------------------------------------------------------------- container (499)

CUIHonorMngRanking::CUIHonorMngRanking(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    UpdateChildPositions();
    // The container owns both pages and deletes them in its destructor; m_current only points at
    // one of them or is null.
    m_killPage = new CUIHonorKillRankingDlg(this);
    m_mercenaryPage = new CUIHonorSoldierRankingDlg(this);
    m_killPage->SetParent(this);
    m_mercenaryPage->SetParent(this);
    m_current = m_killPage;
    // The container takes its place and size from the kill ranking page.
    m_x = m_killPage->GetX();
    m_y = m_killPage->GetY();
    m_width = m_killPage->GetWidth();
    m_height = m_killPage->GetHeight();
}

CUIHonorMngRanking::~CUIHonorMngRanking() {
    delete m_killPage;
    delete m_mercenaryPage;
}

// The old page is deactivated before the pointer changes, since afterwards it could no longer be
// reached through m_current. An unknown id leaves no current page, and the container then draws
// nothing and declines input until a valid page is selected.
void CUIHonorMngRanking::SelectPage(int windowId) {
    if (m_current && m_current->GetId() == windowId && m_current->IsActive()) return;
    if (m_current) m_current->Deactivate();
    if (windowId == kKillPage) m_current = m_killPage;
    else if (windowId == kMercenaryPage) m_current = m_mercenaryPage;
    else {
        m_current = nullptr;
        return;
    }
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (ui) ui->OpenWindow(kWindowId, 0);
    // Opening the container may already have activated the page through Activate, so the check
    // keeps it from being activated twice.
    if (!m_current->IsActive()) m_current->Activate();
}

// Moves the hidden page as well, each with its own size, so that the other tab opens at the same
// place.
void CUIHonorMngRanking::MovePages(int x, int y) {
    for (CUIBase* page : {static_cast<CUIBase*>(m_killPage), static_cast<CUIBase*>(m_mercenaryPage)})
        page->SetRect(x, y, page->GetWidth(), page->GetHeight());
    m_x = x;
    m_y = y;
}

// Both pages get the anchor, so a drag continues from the same point whichever page is current.
void CUIHonorMngRanking::SetDragAnchor(int x, int y) {
    m_killPage->SetDragAnchor(x, y);
    m_mercenaryPage->SetDragAnchor(x, y);
}

bool CUIHonorMngRanking::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CUIHonorMngRanking::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CUIHonorMngRanking::OnMouseMove() { return m_current && m_current->OnMouseMove(); }
bool CUIHonorMngRanking::OnMouseWheel(int delta) { return m_current && m_current->OnMouseWheel(delta); }

void CUIHonorMngRanking::Show() {
    if (m_current) m_current->Show();
}

void CUIHonorMngRanking::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}

// Brings the current page along; its own Activate is what sends the ranking request the first
// time.
void CUIHonorMngRanking::Activate() {
    CUIBase::Activate();
    if (m_current && !m_current->IsActive()) m_current->Activate();
}

void CUIHonorMngRanking::Deactivate() {
    CUIBase::Deactivate();
    if (m_current) m_current->Deactivate();
}

// Ignores the given size and passes on the container's own, which was taken from the kill ranking
// page.
void CUIHonorMngRanking::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    m_killPage->SetRect(x, y, m_width, m_height);
    m_mercenaryPage->SetRect(x, y, m_width, m_height);
}

// The hit area is that of the current page, so without one the cursor is never inside.
bool CUIHonorMngRanking::HitTest() {
    if (!m_current) return false;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    return m_current->IsPointInside(x, y);
}

// ---------------------------------------------------------------- kill ranking (472)

CUIHonorKillRankingDlg::CUIHonorKillRankingDlg(CUIHonorMngRanking* owner)
    : CUIMercenaryDialog(kWindowId, "KillingList_ranking_A.ui"), m_owner(owner) {
    // Has to be forced: m_page already starts at 1, so an unforced call would return before
    // writing anything.
    ShowPage(1, true);
}

// Goes through the owner so that both pages move; a page without an owner moves alone.
void CUIHonorKillRankingDlg::MoveTo(int x, int y) {
    if (m_owner) m_owner->MovePages(x, y);
    else SetRect(x, y, m_width, m_height);
}

void CUIHonorKillRankingDlg::Anchor(int x, int y) {
    if (m_owner) m_owner->SetDragAnchor(x, y);
    else SetDragAnchor(x, y);
}

void CUIHonorKillRankingDlg::Activate() {
    CUIBase::Activate();
    // The flag is set before sending, so reopening the page does not ask again. Only
    // ClearRequested, called after a refusal, permits another request.
    if (m_requested != 0) return;
    m_requested = 1;
    const EntityKey key = m_owner ? m_owner->GetNpc() : EntityKey();
    SendHonorKillRankingRequest(key);
}

// Reads all 100 rows whatever the total says, so the buffer must hold kRowBytes bytes. The total
// only sets the page count: 23 gives 3 pages, 250 is cut to 100 and gives 10, and 0 still gives 1.
void CUIHonorKillRankingDlg::SetRankingData(const uint8_t* rows, int32_t total) {
    for (int i = 0; i < kRows; ++i) m_rows[i] = KillRankEntry::Read(rows + i * KillRankEntry::kSize);
    // The store holds ten pages: a larger total cannot page past it.
    if (total < 0) total = 0;
    if (total > kRows) total = kRows;
    m_pageCount = total / kRowsPerPage + (total % kRowsPerPage != 0 ? 1 : 0);
    if (m_pageCount < 1) m_pageCount = 1;
    // The reader stays on the current page if it still exists and otherwise goes to the last one.
    // The redraw is forced because the page number is often unchanged while the rows are new.
    if (m_page > m_pageCount) m_page = m_pageCount;
    ShowPage(m_page, true);
}

// Does not check the page, so callers must keep it within 1 and m_pageCount or the row index
// leaves the store. Row 4 of page 3 reads entry (3 - 1) * 10 + 4 = 24.
void CUIHonorKillRankingDlg::ShowPage(int page, bool forced) {
    if (page == m_page && !forced) return;
    m_page = page;
    for (int r = 0; r < kRowsPerPage; ++r) {
        honor::ShowControl(*this, kBadgeFirst + r, page == 1);
        const KillRankEntry& row = m_rows[(page - 1) * kRowsPerPage + r];
        // Rank 0 marks an unused row, whose four texts are emptied so nothing remains from the
        // page before.
        const bool used = row.rank != 0;
        honor::SetText(*this, kNameFirst + r, used ? row.name : std::string());
        honor::SetText(*this, kGuildFirst + r, used ? row.guildName : std::string());
        honor::SetText(*this, kRankFirst + r, used ? std::to_string(row.rank) : std::string());
        honor::SetText(*this, kValueFirst + r, used ? std::to_string(row.value) : std::string());
    }
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", m_page, m_pageCount));
}

bool CUIHonorKillRankingDlg::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    // The range covers the tab, the close button and the paging buttons; the page text lies among
    // them and is left out.
    if (i >= kMercenaryTab && i <= kLast && i != kPageText) honor::PlaySound("click.wav");
    switch (i) {
        case kMercenaryTab: if (m_owner) m_owner->SelectPage(CUIHonorMngRanking::kMercenaryPage); break;
        case kClose: if (CUIMgr* ui = CUIMgr::GetInstance()) ui->ToggleWindow(CUIHonorMngRanking::kWindowId); break;
        case kFirst: if (m_page != 1) ShowPage(1, true); break;
        case kPrevious: ShowPage(m_page <= 1 ? 1 : m_page - 1, false); break;
        case kNext: ShowPage(m_page + 1 > m_pageCount ? m_pageCount : m_page + 1, false); break;
        case kLast: ShowPage(m_pageCount, false); break;
        default: break;
    }
    return true;
}

void CUIHonorKillRankingDlg::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // Guild marks are drawn from the row data. On page 2, control 30 belongs to entry (2 - 1)
        // * 10 + 30 - 28 = 12.
        if (i >= kMarkFirst && i < kMarkFirst + kRowsPerPage)
            DrawGuildMarkCell(*this, i, m_rows[(m_page - 1) * kRowsPerPage + i - kMarkFirst].guildId);
        else DrawControl(GetControl(i));
    }
}

// ---------------------------------------------------------------- mercenary ranking (489)

CUIHonorSoldierRankingDlg::CUIHonorSoldierRankingDlg(CUIHonorMngRanking* owner)
    : CUIMercenaryDialog(kWindowId, "KillingList_ranking_B.ui"), m_owner(owner) {
    ShowPage(0);
}

void CUIHonorSoldierRankingDlg::MoveTo(int x, int y) {
    if (m_owner) m_owner->MovePages(x, y);
    else SetRect(x, y, m_width, m_height);
}

void CUIHonorSoldierRankingDlg::Anchor(int x, int y) {
    if (m_owner) m_owner->SetDragAnchor(x, y);
    else SetDragAnchor(x, y);
}

void CUIHonorSoldierRankingDlg::Activate() {
    CUIBase::Activate();
    if (m_requested) return;
    m_requested = true;
    const EntityKey key = m_owner ? m_owner->GetNpc() : EntityKey();
    SendHonorSoldierRankingRequest(key);
}

void CUIHonorSoldierRankingDlg::SetRankingData(const uint8_t* rows, int count) {
    // Rows are cleared first because a shorter answer fills only the front of the store, and older
    // entries would otherwise remain behind it.
    for (MercenaryRankEntry& row : m_rows) row = MercenaryRankEntry();
    // The answer holds fifty rows: a larger count is not copied past them.
    if (count < 0) count = 0;
    if (count > kAnswerRows) count = kAnswerRows;
    for (int i = 0; i < count; ++i) m_rows[i] = MercenaryRankEntry::Read(rows + i * MercenaryRankEntry::kSize);
    // Computes the index of the last page, not a count. Two full pages give 2 - 1 = 1, one row
    // more gives 2 - 0 = 2, and an empty answer gives -1, which is raised to 0.
    m_lastPage = count / kRowsPerPage - (count % kRowsPerPage != 0 ? 0 : 1);
    if (m_lastPage < 0) m_lastPage = 0;
    ShowPage(0);
}

// Pages count from 0 here and the range is not checked; the callers pass 0 to m_lastPage. Only the
// page text adds 1 to both numbers.
void CUIHonorSoldierRankingDlg::ShowPage(int page) {
    m_page = page;
    for (int r = 0; r < kRowsPerPage; ++r) {
        const MercenaryRankEntry& row = m_rows[page * kRowsPerPage + r];
        const bool used = row.rank != 0;
        // The badge depends on the rank itself, not on the row's position: ranks 1 to 10 show one.
        honor::ShowControl(*this, kBadgeFirst + r, used && row.rank <= 10);
        honor::SetText(*this, kNameFirst + r, used ? row.name : std::string());
        honor::SetText(*this, kGuildFirst + r, used ? row.guildName : std::string());
        honor::SetText(*this, kRankFirst + r, used ? std::to_string(row.rank) : std::string());
        honor::SetText(*this, kPointsFirst + r, used ? std::to_string(row.points) : std::string());
    }
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", m_page + 1, m_lastPage + 1));
}

bool CUIHonorSoldierRankingDlg::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    if (i >= kKillTab && i <= kLast && i != kPageText) honor::PlaySound("click.wav");
    // The paging buttons only choose a target, kept within 0 and m_lastPage; the rows are
    // rewritten below only if it differs from the current page. The tab and close buttons return
    // before that.
    int page = m_page;
    switch (i) {
        case kKillTab: if (m_owner) m_owner->SelectPage(CUIHonorMngRanking::kKillPage); return true;
        case kClose: if (CUIMgr* ui = CUIMgr::GetInstance()) ui->ToggleWindow(CUIHonorMngRanking::kWindowId); return true;
        case kFirst: page = 0; break;
        case kPrevious: page = m_page > 0 ? m_page - 1 : 0; break;
        case kNext: page = m_page < m_lastPage ? m_page + 1 : m_lastPage; break;
        case kLast: page = m_lastPage; break;
        default: return true;
    }
    if (page != m_page) ShowPage(page);
    return true;
}

void CUIHonorSoldierRankingDlg::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // Badges are drawn on the first page only, even if ShowPage made one visible elsewhere.
        if (i >= kMarkFirst && i < kMarkFirst + kRowsPerPage)
            DrawGuildMarkCell(*this, i, m_rows[m_page * kRowsPerPage + i - kMarkFirst].guildId);
        else if (i >= kBadgeFirst && i < kBadgeFirst + kRowsPerPage && m_page != 0) continue;
        else DrawControl(GetControl(i));
    }
}

// Routes model changes to the page concerned. The two kill ranking values return early; whatever
// else arrives is compared with the two mercenary values and ignored if neither matches.
void CUIHonorMngRanking::OnModelChanged(int change) {
    if (change == honorreward::kKillRanking) {
        const HonorRewardBoard& board = GetHonorRewardBoard();
        if (CUIHonorKillRankingDlg* page = GetKillPage()) page->SetRankingData(board.rows.data(), board.total);
        return;
    }
    if (change == honorreward::kKillRankingRefused) {
        // The page keeps its old rows after a refusal; only the request flag is reset.
        if (CUIHonorKillRankingDlg* page = GetKillPage()) page->ClearRequested();
        return;
    }
    CUIHonorSoldierRankingDlg* page = GetMercenaryPage();
    if (!page) return;
    const HonorSoldierBoard& board = GetHonorSoldierBoard();
    if (change == honorsoldier::kRankingRefused) page->ClearRequested();
    if (change == honorsoldier::kRanking) page->SetRankingData(board.rows.data(), board.count);
}
