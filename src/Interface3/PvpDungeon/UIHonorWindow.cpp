/*
 * Hosts four honor pages and two popups as one window, with one page current at a time. Input goes
 * to an open popup first and then to the current page, while drawing runs the other way so that
 * popups end up on top. Server answers arrive through OnModelChanged, which passes them to the
 * page concerned or, for the honor status, to UpdateHonorSummary. That method turns raw counters
 * into capped points, a total and a grade, using limits read from the reserved settings.
 */
#include "Interface3/PvpDungeon/UIHonorWindow.h"

#include "EntityObject/ClientPvPSystem.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/UIHonorKillWindow.h"
#include "Interface3/PvpDungeon/UIHonorCommissionSoldier.h"
#include "Interface3/PvpDungeon/UIHonorProgressSoldier.h"
#include "Interface3/PvpDungeon/UIHonorRecallChargeDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierGiveUpDlg.h"
#include "Network/HonorResults.h"
#include "Network/HonorSoldierMessages.h"
#include "Network/PvPActionMessages.h"
#include "Network/WorldStateMessages.h"
#include "Network/WorldMessageKit.h"
#include "app/GameClientManager.h"
#include "Network/WindowFeedMessages.h"

#include <cstdio>

namespace {

// Little-endian and signed: bytes 34 12 give 0x1234, and FF FF gives -1.
int16_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// Starts at the highest byte, so each shift moves the earlier ones up and p[0] ends lowest.
int64_t Le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return int64_t(v);
}

// A missing cap (-1) never becomes the value.
int32_t Clamp(int32_t points, int32_t cap) { return cap >= 0 && points > cap ? cap : points; }


}  // namespace

// Creates all pages and popups up front; the window owns them through raw pointers and deletes
// them in its destructor. The kill page is current from the start but is activated only with the
// window.
CUIHonorWindow::CUIHonorWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_killPage = new CUIHonorKillWindow(this);
    m_beenKilledPage = new CUIHonorBeenKilledWindow(this);
    m_progressPage = new CUIHonorProgressSoldier(this);
    m_commissionPage = new CUIHonorCommissionSoldier(this);
    m_giveUp = new CUIHonorSoldierGiveUpDlg(this);
    m_recallCharge = new CUIHonorRecallChargeDlg(this);
    for (CUIBase* child : {static_cast<CUIBase*>(m_killPage), static_cast<CUIBase*>(m_beenKilledPage),
                           static_cast<CUIBase*>(m_progressPage), static_cast<CUIBase*>(m_commissionPage),
                           static_cast<CUIBase*>(m_giveUp), static_cast<CUIBase*>(m_recallCharge)})
        child->SetParent(this);
    m_current = m_killPage;
}

CUIHonorWindow::~CUIHonorWindow() {
    delete m_killPage;
    delete m_beenKilledPage;
    delete m_progressPage;
    delete m_commissionPage;
    delete m_giveUp;
    delete m_recallCharge;
}

bool CUIHonorWindow::GiveUpOpen() const { return m_giveUp && m_giveUp->IsActive(); }

bool CUIHonorWindow::RecallChargeOpen() const { return m_recallCharge && m_recallCharge->IsActive(); }

// Maps a page's window id to the page; an unknown id gives null.
CUIBase* CUIHonorWindow::PageById(int windowId) const {
    switch (windowId) {
        case kKillPage: return m_killPage;
        case kBeenKilledPage: return m_beenKilledPage;
        case kCommissionPage: return m_commissionPage;
        case kProgressPage: return m_progressPage;
        default: return nullptr;
    }
}

// Offers an event to the give-up popup, then the recall-charge popup, then the current page, and
// stops at the first that takes it. An open popup that declines the event lets it through to the
// page below.
template <class Event>
bool CUIHonorWindow::Route(Event event) {
    if (GiveUpOpen() && event(*static_cast<CUIBase*>(m_giveUp))) return true;
    if (RecallChargeOpen() && event(*static_cast<CUIBase*>(m_recallCharge))) return true;
    return m_current && event(*m_current);
}

bool CUIHonorWindow::OnLButtonDown() {
    return Route([](CUIBase& w) { return w.OnLButtonDown(); });
}

bool CUIHonorWindow::OnLButtonUp() {
    return Route([](CUIBase& w) { return w.OnLButtonUp(); });
}

bool CUIHonorWindow::OnMouseMove() {
    return Route([](CUIBase& w) { return w.OnMouseMove(); });
}

// Unlike Route, an open give-up popup keeps the wheel even when it returns false, so the page
// beneath does not scroll.
bool CUIHonorWindow::OnMouseWheel(int delta) {
    // The recall-charge popup takes no wheel turns.
    if (GiveUpOpen()) return m_giveUp->OnMouseWheel(delta);
    return m_current && m_current->OnMouseWheel(delta);
}

// The window counts as hit only where an open popup or the current page is, not by its own
// rectangle.
bool CUIHonorWindow::HitTest() {
    if (GiveUpOpen() && m_giveUp->IsMouseInRect()) return true;
    if (RecallChargeOpen() && m_recallCharge->IsMouseInRect()) return true;
    return m_current && m_current->IsMouseInRect();
}

void CUIHonorWindow::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
    if (GiveUpOpen()) m_giveUp->Update(seconds);
    if (RecallChargeOpen()) m_recallCharge->Update(seconds);
}

// The page is drawn first so that open popups cover it.
void CUIHonorWindow::Show() {
    if (m_current) m_current->Show();
    if (GiveUpOpen()) m_giveUp->Show();
    if (RecallChargeOpen()) m_recallCharge->Show();
}

void CUIHonorWindow::Activate() {
    CUIBase::Activate();
    if (GiveUpOpen()) m_giveUp->Activate();
    if (RecallChargeOpen()) m_recallCharge->Activate();
    if (m_current) m_current->Activate();
}

// Closes both popups as well, so neither is still open when the window is next activated. Only the
// current page needs deactivating, because SelectPage does it for a page that is left.
void CUIHonorWindow::Deactivate() {
    CUIBase::Deactivate();
    if (m_giveUp) m_giveUp->Deactivate();
    if (m_recallCharge) m_recallCharge->Deactivate();
    if (m_current) m_current->Deactivate();
}

// The size passed in is ignored: the window keeps its own and hands that to its children.
void CUIHonorWindow::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    for (CUIBase* page : {static_cast<CUIBase*>(m_killPage), static_cast<CUIBase*>(m_beenKilledPage),
                          static_cast<CUIBase*>(m_progressPage), static_cast<CUIBase*>(m_commissionPage),
                          static_cast<CUIBase*>(m_giveUp)})
        if (page) page->SetRect(x, y, m_width, m_height);
}

// Asking for the page already shown does nothing, so it is not activated a second time. Otherwise
// the old page is deactivated before the new one is activated.
void CUIHonorWindow::SelectPage(int windowId) {
    if (m_current && m_current->GetId() == windowId) return;
    if (m_current) m_current->Deactivate();
    // An unknown id leaves no current page, which is why the other methods check m_current before
    // using it.
    m_current = PageById(windowId);
    if (m_current) m_current->Activate();
}

// Closes the other popup first, so that the two are not open together. Setup runs before Activate,
// so the dialog has its mode and id by the time it opens.
void CUIHonorWindow::OpenGiveUpDialog(int mode, int mercenaryId) {
    if (m_recallCharge) m_recallCharge->Deactivate();
    if (!m_giveUp) return;
    m_giveUp->Setup(mode, mercenaryId);
    m_giveUp->Activate();
}

void CUIHonorWindow::CloseGiveUpDialog() {
    if (m_giveUp) m_giveUp->Deactivate();
}

// The counterpart of OpenGiveUpDialog: it closes the give-up popup, then fills and opens this one.
void CUIHonorWindow::OpenRecallChargeDialog(PvPKillEntry* entry) {
    if (m_giveUp) m_giveUp->Deactivate();
    if (!m_recallCharge) return;
    m_recallCharge->Setup(entry);
    m_recallCharge->Activate();
}

void CUIHonorWindow::CloseRecallChargeDialog() {
    if (m_recallCharge) m_recallCharge->Deactivate();
}

// Moves all four pages, hidden ones included, so that switching pages does not make the window
// jump. Each page keeps its own size here, where SetRect gives them the window's.
void CUIHonorWindow::MovePages(int x, int y) {
    for (CUIBase* page : {static_cast<CUIBase*>(m_killPage), static_cast<CUIBase*>(m_beenKilledPage),
                          static_cast<CUIBase*>(m_progressPage), static_cast<CUIBase*>(m_commissionPage)})
        if (page) page->SetRect(x, y, page->GetWidth(), page->GetHeight());
}

// Shared by the four pages for the same reason as the position: a drag begun on one stays
// consistent on the others.
void CUIHonorWindow::SetDragAnchor(int x, int y) {
    if (m_killPage) m_killPage->SetDragAnchor(x, y);
    if (m_beenKilledPage) m_beenKilledPage->SetDragAnchor(x, y);
    if (m_progressPage) m_progressPage->SetDragAnchor(x, y);
    if (m_commissionPage) m_commissionPage->SetDragAnchor(x, y);
}

// Both lists are recounted whichever page is showing, so a hidden one is up to date when selected.
void CUIHonorWindow::RefreshListPages() {
    if (m_killPage) m_killPage->RecountPages();
    if (m_beenKilledPage) m_beenKilledPage->RecountPages();
}

// Tells the kill, been-killed and progress pages, hidden or not, about the player's new state.
void CUIHonorWindow::NotifyPlayerConnection(uint32_t playerId, bool online) {
    if (online) {
        if (m_killPage) m_killPage->SetPlayerOnline(playerId);
        if (m_beenKilledPage) m_beenKilledPage->SetPlayerOnline(playerId);
        if (m_progressPage) m_progressPage->SetPlayerOnline(playerId);
    } else {
        if (m_killPage) m_killPage->SetPlayerOffline(playerId);
        if (m_beenKilledPage) m_beenKilledPage->SetPlayerOffline(playerId);
        if (m_progressPage) m_progressPage->SetPlayerOffline(playerId);
    }
}

// Each count is multiplied by its own rate and the sum is capped. With rates of 10 and 2, 5 kills
// and 3 deaths make 56 points, or 50 under a cap of 50. The sum is formed in 64 bits and narrowed
// before the cap applies.
int32_t CUIHonorWindow::CalcKillPoints(int kills, int deaths) {
    const int64_t perKill = honor::Reserved("KEY_HONOR_KILL_POINT", "SKEY_HONOR_POINT_PER_KILL");
    const int64_t perDeath = honor::Reserved("KEY_HONOR_KILL_POINT", "SKEY_HONOR_POINT_PER_DEATH");
    const int32_t points = int32_t(kills * perKill + deaths * perDeath);
    return Clamp(points, honor::Reserved("KEY_HONOR_POINT_MAX", "SKEY_HONOR_POINT_KILL_MAX"));
}

// One point for each full 10 units of game time: 59 gives 5.
int32_t CUIHonorWindow::CalcGameTimePoints(int gameTime) {
    return Clamp(gameTime / 10, honor::Reserved("KEY_HONOR_POINT_MAX", "SKEY_HONOR_POINT_GAMETIME_MAX"));
}

// Whole multiples of the rate count and the rest is dropped: 2500 at a rate of 1000 gives 2
// points.
int32_t CUIHonorWindow::CalcCronPoints(int64_t cron) {
    const int64_t rate = honor::Reserved64("KEY_HONOR_CRON_PER_POINT", "SKEY_HONOR_CRON_PER_POINT");
    // A missing or broken rate gives no points rather than a division by it.
    const int32_t points = rate > 0 ? int32_t(cron / rate) : 0;
    return Clamp(points, honor::Reserved("KEY_HONOR_POINT_MAX", "SKEY_HONOR_POINT_CRON_MAX"));
}

// Reads 14 bytes without a length check, so the caller must supply at least that many. A null
// record or no local PvP data leaves the summary as it was.
void CUIHonorWindow::UpdateHonorSummary(const uint8_t* record) {
    if (!record || !honor::LocalPvP()) return;
    // Works on a copy that is stored only at the end, so an early return never leaves the summary
    // half updated.
    HonorSummary s = m_summary;
    s.killCap = honor::Reserved("KEY_HONOR_POINT_MAX", "SKEY_HONOR_POINT_KILL_MAX");
    s.gameTimeCap = honor::Reserved("KEY_HONOR_POINT_MAX", "SKEY_HONOR_POINT_GAMETIME_MAX");
    s.cronCap = honor::Reserved("KEY_HONOR_POINT_MAX", "SKEY_HONOR_POINT_CRON_MAX");
    // Slot 0 stays unused so that the index matches the grade number in the keys.
    int64_t thresholds[11] = {};
    for (int n = 1; n <= 10; ++n) {
        char key[40], subKey[48];
        std::snprintf(key, sizeof(key), "KEY_HONOR_TOT_GRADE_%d", n);
        std::snprintf(subKey, sizeof(subKey), "SKEY_HONOR_TOT_GRADE_%d_POINT", n);
        thresholds[n] = honor::Reserved64(key, subKey);
    }
    // A missing cap or threshold cannot rank anyone: the summary keeps what it showed.
    for (int32_t cap : {s.killCap, s.gameTimeCap, s.cronCap})
        if (cap < 0) return;
    for (int n = 1; n <= 10; ++n)
        if (thresholds[n] < 0) return;
    // The record is packed: kills at byte 0, deaths at 2, game time at 4, each 16 bits, then a
    // 64-bit cron amount at 6.
    s.killPoints = CalcKillPoints(Le16(record), Le16(record + 2));
    s.gameTimePoints = CalcGameTimePoints(Le16(record + 4));
    s.cronPoints = CalcCronPoints(Le64(record + 6));
    s.total = s.killPoints + s.gameTimePoints + s.cronPoints;
    // Climbs while the next threshold is reached, so the thresholds must rise with the grade.
    // Stopping at 9 keeps grade + 1 within the table. With thresholds of 100, 200 and 400, a total
    // of 250 gives grade 2, a previous threshold of 200, a next one of 400 and a span of 200.
    int grade = 0;
    while (grade < 9 && int64_t(s.total) >= thresholds[grade + 1]) ++grade;
    s.grade = grade;
    // Grade 0 has no threshold of its own, so its span is measured from 0.
    s.previousThreshold = grade == 0 ? 0 : int32_t(thresholds[grade]);
    s.nextThreshold = int32_t(thresholds[grade + 1]);
    s.span = s.nextThreshold - s.previousThreshold;
    m_summary = s;
}

void CUIHonorWindow::RequestGuildMark(int32_t guildId) { honor::RequestGuildMark(guildId); }

HonorResultText CUIHonorWindow::ResultText(int code) { return HonorResultFor(code); }

// The leading :: picks the free function; without it the name would find this method and call
// itself without end.
void CUIHonorWindow::ShowHonorResult(int code) { ::ShowHonorResult(code); }

// Each change code selects what to read from the boards, which already hold the new data when this
// is called.
void CUIHonorWindow::OnModelChanged(int change) {
    if (change == feed::kPlayerConnection)
        NotifyPlayerConnection(GetFeedBoard().connection.playerId, GetFeedBoard().connection.online);
    if (change == pvpaction::kKillListsChanged) RefreshListPages();
    if (change == worldstate::kHonorStatus) UpdateHonorSummary(screens::KeptAnswer(kWindowId, change).data());
    // The mercenary answers go to the page of their side.
    using namespace honorsoldier;
    // Both pages read the same board, and the change code decides which of them it is meant for.
    // Codes named for the soldier go to the commission page and those named for the commission go
    // to the progress page, so the two sets must not be swapped.
    const HonorSoldierBoard& board = GetHonorSoldierBoard();
    if (CUIHonorCommissionSoldier* page = m_commissionPage) {
        switch (change) {
            case kSoldierListAsked: page->RequestList(); break;
            case kSoldierCommissionList: page->SetCommissionList(board.count, board.rows.data()); break;
            case kSoldierGiveUp: page->OnGiveUpAnswer(board.first, board.second); break;
            case kSoldierNotice: page->OnCommissionNotice(board.first, board.second); break;
            case kSoldierRemoved: page->OnRemoveAnswer(); break;
            default: break;
        }
    }
    if (CUIHonorProgressSoldier* page = m_progressPage) {
        switch (change) {
            case kCommissionListAsked: page->RequestList(); break;
            case kProgressList: page->SetProgressList(board.count, board.rows.data()); break;
            case kCommissionGiveUp: page->OnGiveUpAnswer(board.first, board.second); break;
            case kCommissionNotice: page->OnProgressNotice(board.first, board.second); break;
            case kCommissionClaimed: page->OnClaimAnswer(); break;
            default: break;
        }
    }
}
