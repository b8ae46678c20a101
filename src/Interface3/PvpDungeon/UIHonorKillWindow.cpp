/*
 * Implements two kill-list pages on a shared base that does the paging, dragging, common clicks
 * and common drawing. Activating a page sends a list request and a status request; entries are
 * looked up again in the local player's PvP state whenever they are needed, so the pages keep no
 * entry pointers. Show offers each control to DrawCommonControl first and treats only those it
 * declines, and the button-up handlers do the same with CommonClick. Moves and drag anchors go
 * through the owner window when there is one.
 */
#include "Interface3/PvpDungeon/UIHonorKillWindow.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/CharacterMiniStatus.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/UIHonorRewardWndManager.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Network/HonorRewardRequests.h"
#include "Network/WorldMessageKit.h"
#include "app/state/ServerTime.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdio>

namespace {

constexpr int kInfoWindow = 476, kHonorWindow = 136, kMiniStatusWindow = 8;
// The timer state in which the PK state text shows a fixed text instead of a number and the
// countdown runs whatever the PK points are.
constexpr int kPkLasting = 3;

CUIMgr* Ui() { return CUIMgr::GetInstance(); }

// Shortens by bytes, not by displayed characters; a text within the length comes back unchanged.
std::string Cut(std::string text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

}  // namespace

// Does nothing when the manager or the reward window is missing. The counterpart is set before
// OpenWindow, so it is already in place while the window opens.
void OpenHonorRewards() {
    CUIMgr* ui = Ui();
    auto* rewards = ui ? dynamic_cast<CUIHonorRewardWndManager*>(ui->FindWindowById(CUIHonorRewardWndManager::kWindowId))
                       : nullptr;
    if (!rewards) return;
    rewards->SetCounterpart(0x400002FD, 0x00050320);
    ui->OpenWindow(CUIHonorRewardWndManager::kWindowId, 0);
}

// ---------------------------------------------------------------- shared

CUIHonorListPage::CUIHonorListPage(int windowId, const char* layout, CUIHonorWindow* owner)
    : CUIBase(windowId), m_owner(owner) {
    // The controls come from the layout, so it has to be loaded before they are positioned, and
    // before a derived constructor hides some of them by index.
    LoadLayout(layout);
    UpdateChildPositions();
}

// Turns a row of the 1-based current page into a list index: row 3 of page 2 is (2 - 1) * 5 + 3 =
// 8. Only the row is checked here; an index past the list's end is left to EntryAt, so callers
// must test the result for null.
PvPKillEntry* CUIHonorListPage::RowEntry(int row) const {
    if (row < 0 || row >= kRowsPerPage) return nullptr;
    return EntryAt((m_currentPage - 1) * kRowsPerPage + row);
}

// Without a local PvP state the old page numbers stay. The current page is only ever lowered: on
// page 4, a list shrunk to 2 pages moves the view to page 2, while a growing list leaves it where
// it is.
void CUIHonorListPage::RecountPages() {
    if (!honor::LocalPvP()) return;
    m_pageCount = honor::PageCount(EntryCount(), kRowsPerPage);
    if (m_currentPage > m_pageCount) m_currentPage = m_pageCount;
}

// The kill page passes kind 1 and the been-killed page kind 0. The status request goes along with
// either, since both pages also draw the honor summary.
void CUIHonorListPage::SendListRequest(uint8_t kind) {
    SendHonorKillListRequest(kind);
    SendHonorStatusRequest();
}

// Takes over the position only; the size stays as it was. The children have to be placed again
// afterwards or they would remain at the old position.
void CUIHonorListPage::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

bool CUIHonorListPage::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        // Only a press on the title prepares a drag. The anchor goes to the owner rather than into
        // this page, because the owner is also the one that moves the pages.
        if (i == kTitle && m_owner) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_owner->SetDragAnchor(x, y);
        }
        return true;
    }
    return false;
}

bool CUIHonorListPage::OnMouseMove() {
    // DragStep works on local copies of the anchor, which are then stored through the owner, or in
    // this page if it has none.
    int anchorX = m_anchorX, anchorY = m_anchorY, x = 0, y = 0;
    bool moved = false;
    if (honor::DragStep(*this, anchorX, anchorY, x, y, moved)) {
        if (moved && m_owner) m_owner->MovePages(x, y);
        if (m_owner) m_owner->SetDragAnchor(anchorX, anchorY);
        else SetDragAnchor(anchorX, anchorY);
        // The been-killed page stops here during a drag. The kill page goes on, so its controls
        // still get the move and the result comes from HitTest.
        if (!MovesReachControlsWhileDragging()) return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnMouseMove();
    return HitTest();
}

// Returning true means the click is used up, even if the owner or the manager was missing and
// nothing happened. The paging cases only change m_currentPage; rows and page text follow when
// Show next runs RefreshRowTexts.
bool CUIHonorListPage::CommonClick(int index) {
    CUIMgr* ui = Ui();
    switch (index) {
        case kTabFirst:
        case kTabSecond:
            honor::PlaySound("click.wav");
            if (m_owner) m_owner->SelectPage(TabTarget(index));
            return true;
        case kInfoButton:
            honor::PlaySound("click.wav");
            if (ui) ui->ToggleWindow(kInfoWindow);
            return true;
        case kCloseButton:
            honor::PlaySound("click.wav");
            if (ui) ui->ToggleWindow(kHonorWindow);
            return true;
        case kFirstPage:
            honor::PlaySound("click.wav");
            m_currentPage = 1;
            return true;
        case kPreviousPage:
            honor::PlaySound("click.wav");
            // Previous stops at page 1 and next at m_pageCount, which keeps RowEntry from
            // computing a negative index.
            m_currentPage = m_currentPage <= 1 ? 1 : m_currentPage - 1;
            return true;
        case kNextPage:
            honor::PlaySound("click.wav");
            if (m_currentPage < m_pageCount) ++m_currentPage;
            return true;
        case kLastPage:
            honor::PlaySound("click.wav");
            m_currentPage = m_pageCount;
            return true;
        default: return false;
    }
}

// True means the control is dealt with, which includes deliberately drawing nothing; false leaves
// it to the calling page. A missing control or PvP state therefore also gives true, so the caller
// never goes on to draw it.
bool CUIHonorListPage::DrawCommonControl(int index) {
    CUIControlBase* control = GetControl(index);
    CClientPvPSystem* pvp = honor::LocalPvP();
    if (!control || !pvp) return true;
    // Stands in for the summary when the page has no owner; it is static so that the reference
    // below stays valid.
    static const HonorSummary kEmpty;
    const HonorSummary& s = m_owner ? m_owner->GetSummary() : kEmpty;
    char line[64];
    if (index == kPkStateText) {
        const uint8_t state = pvp->timer.GetState();
        if (state == kPkLasting) {
            honor::SetText(*this, index, Cut(honor::Text(6302), 15));
        } else {
            // The number shown is one minus the points: 0 points give 1, and -2 points give 3.
            std::snprintf(line, sizeof(line), "%d %s", 1 - pvp->pkPoints, honor::Text(6303));
            honor::SetText(*this, index, Cut(line, 15));
        }
        DrawControl(control);
        return true;
    }
    if (index == kPkCountdown) {
        int32_t seconds = 0;
        // Outside the lasting state the countdown runs only with positive PK points; otherwise it
        // reads 00:00:00. For example, 3725 seconds are shown as 01:02:05.
        if (pvp->timer.GetState() == kPkLasting || pvp->pkPoints > 0) seconds = pvp->GetPkRemainingSeconds();
        std::snprintf(line, sizeof(line), "%02d:%02d:%02d", int(seconds / 3600), int(seconds % 3600 / 60),
                      int(seconds % 60));
        honor::SetText(*this, index, line);
        DrawControl(control);
        return true;
    }
    if (index >= kGradeFirst && index <= kGradeLast) {
        // Ten controls stand for grades 0 to 9 and only the current one is drawn: grade 3 is
        // control 7 + 3 = 10.
        if (index == kGradeFirst + s.grade) DrawControl(control);
        return true;
    }
    // Fills the gauge by the progress since the previous threshold. With a width of 200, a total
    // of 1500, a previous threshold of 1000 and a span of 2000, it is 200 * 500 / 2000 = 50 wide.
    // The product is formed in 64 bits so large totals do not overflow, and a zero span is skipped
    // because it is the divisor.
    if (index == kProgressGauge) {
        if (s.total != s.previousThreshold && s.span != 0)
            honor::DrawGauge(control, int(int64_t(control->GetWidth()) * (int64_t(s.total) - s.previousThreshold) / s.span));
        return true;
    }
    // Scales points against their cap: 30 of 120 on a control 200 wide gives 50. No points or no
    // positive cap draws no gauge, which also avoids dividing by zero.
    auto part = [&](int32_t points, int32_t cap) {
        if (points != 0 && cap > 0) honor::DrawGauge(control, int(int64_t(points) * control->GetWidth() / cap));
    };
    if (index == kKillGauge) return part(s.killPoints, s.killCap), true;
    if (index == kCronGauge) return part(s.cronPoints, s.cronCap), true;
    if (index == kGameTimeGauge) return part(s.gameTimePoints, s.gameTimeCap), true;
    if (index >= kTotalText && index <= kGameTimeText) {
        // The order of the pairs must match the control order kTotalText, kKillText, kCronText,
        // kGameTimeText, because the index difference picks the pair.
        const int32_t pairs[4][2] = {{s.total, s.nextThreshold}, {s.killPoints, s.killCap}, {s.cronPoints, s.cronCap},
                                     {s.gameTimePoints, s.gameTimeCap}};
        const int32_t* pair = pairs[index - kTotalText];
        honor::SetText(*this, index, honor::Format(2006002, "%d,%d", int(pair[0]), int(pair[1])));
        DrawControl(control);
        return true;
    }
    if (index >= kMarkFirst && index < kMarkFirst + kRowsPerPage) {
        const PvPKillEntry* entry = RowEntry(index - kMarkFirst);
        if (!entry) return true;
        const int32_t guild = entry->GuildId();
        GuildMarkEntry* mark = g_pGuildDataMgr ? g_pGuildDataMgr->guildMarks.Find(guild) : nullptr;
        // An entry without a texture leaves the cell blank. Only a guild with no entry at all gets
        // the layout's own control drawn, and a request if its id is not zero.
        if (mark) {
            if (mark->texture)
                if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                    render->DrawTexture(mark->texture.get(), float(control->GetX()), float(control->GetY()), 2);
            return true;
        }
        // A guild whose mark was never asked for: once, the empty entry stops further requests.
        if (guild != 0 && m_owner) m_owner->RequestGuildMark(guild);
        DrawControl(control);
        return true;
    }
    return false;
}

// Rewrites the rows of the current page on every Show, so changes to the list, the page or an
// online state need no separate notice. Rows past the end are emptied, or they would keep the
// texts of the page shown before.
void CUIHonorListPage::RefreshRowTexts() {
    for (int r = 0; r < kRowsPerPage; ++r) {
        const PvPKillEntry* entry = RowEntry(r);
        if (!entry) {
            for (int base : {kNameFirst, kDateFirst, kTimeFirst}) honor::SetText(*this, base + r, "");
            continue;
        }
        const uint32_t colour = entry->IsOnline() ? kOnlineColour : kOfflineColour;
        const std::string name = entry->Name(), guild = entry->SecondName();
        // A player without a guild gets the bare name, not the combined text with an empty second
        // part.
        honor::SetText(*this, kNameFirst + r,
                       guild.empty() ? name : honor::Format(2006003, "%s,%s", name.c_str(), guild.c_str()));
        int month = 0, day = 0, hour = 0, minute = 0;
        CServerTime::GetDateTimeParts(entry->KillTime(), nullptr, &month, &day, &hour, &minute);
        honor::SetText(*this, kDateFirst + r, honor::Format(2006000, "%d,%d", month, day));
        // The minutes in two digits: 13:05, not 13:5.
        honor::SetText(*this, kTimeFirst + r, honor::Format(2006001, "%d,%02d", hour, minute));
        for (int base : {kNameFirst, kDateFirst, kTimeFirst}) honor::SetTextColour(*this, base + r, colour);
    }
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", m_currentPage, m_pageCount));
}

// ---------------------------------------------------------------- kill page

CUIHonorKillWindow::CUIHonorKillWindow(CUIHonorWindow* owner)
    : CUIHonorListPage(kWindowId, "KillingList_honor_A.ui", owner) {
    // The base constructor has already loaded the layout, so the controls can be hidden here. The
    // markers stay hidden until the blink first switches them on.
    if (CUIControlBase* hidden = GetControl(kHiddenControl)) hidden->SetVisible(false);
    for (int i = 0; i < kRowsPerPage; ++i)
        if (CUIControlBase* marker = GetControl(kBlinkFirst + i)) marker->SetVisible(false);
}

int CUIHonorKillWindow::EntryCount() const {
    CClientPvPSystem* pvp = honor::LocalPvP();
    return pvp ? pvp->GetKillCount() : 0;
}

PvPKillEntry* CUIHonorKillWindow::EntryAt(int index) const {
    CClientPvPSystem* pvp = honor::LocalPvP();
    return pvp ? pvp->GetKillEntry(index) : nullptr;
}

// Each activation restarts the blink from zero and asks for the list again. The toggle starts at
// 0, so the first step turns the markers on.
void CUIHonorKillWindow::Activate() {
    CUIBase::Activate();
    m_blinkActive = 1;
    m_blinkToggle = 0;
    m_blinkElapsed = 0.0f;
    m_blinkStep = 0.0f;
    SendListRequest(1);
}

void CUIHonorKillWindow::Update(float seconds) { UpdateOnlineBlink(seconds); }

// Blinks the markers of online rows for about five seconds after activation, then hides all five
// and switches itself off until the next Activate.
void CUIHonorKillWindow::UpdateOnlineBlink(float seconds) {
    if (!m_blinkActive) return;
    if (m_blinkElapsed >= kBlinkSeconds) {
        for (int r = 0; r < kRowsPerPage; ++r)
            if (CUIControlBase* marker = GetControl(kBlinkFirst + r)) marker->SetVisible(false);
        m_blinkActive = 0;
        return;
    }
    m_blinkElapsed += seconds;
    // The call that toggles resets the step without adding its own time. With calls every 0.25
    // seconds the step reaches 0.5 after two calls and the third one toggles.
    if (m_blinkStep < kBlinkStep) {
        m_blinkStep += seconds;
        return;
    }
    m_blinkStep = 0.0f;
    m_blinkToggle = !m_blinkToggle;
    for (int r = 0; r < kRowsPerPage; ++r) {
        CUIControlBase* marker = GetControl(kBlinkFirst + r);
        if (!marker) continue;
        // The entry is looked up at each toggle, so after a page change the blinking follows the
        // rows now in view.
        const PvPKillEntry* entry = RowEntry(r);
        if (!entry) marker->SetVisible(false);
        else if (entry->IsOnline()) marker->SetVisible(m_blinkToggle != 0);
    }
}

void CUIHonorKillWindow::Show() {
    if (!honor::LocalPvP()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (DrawCommonControl(i)) continue;
        // The row button appears only beside an entry whose player is online; on empty or offline
        // rows it is skipped.
        if (i >= kRowButtonFirst && i < kRowButtonFirst + kRowsPerPage) {
            const PvPKillEntry* entry = RowEntry(i - kRowButtonFirst);
            if (entry && entry->IsOnline()) DrawControl(GetControl(i));
            continue;
        }
        DrawControl(GetControl(i));
    }
    RefreshRowTexts();
}

bool CUIHonorKillWindow::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        // CommonClick has to run first, as it carries out the shared actions; only a control it
        // declines is compared with the reward button.
        if (!CommonClick(i) && i == kRewardButton) OpenHonorRewards();
        return true;
    }
    return false;
}

// Searches the whole kill list, not just the visible page. Returns 1 and posts a message if the
// player is in it, and 0 without any effect otherwise.
int CUIHonorKillWindow::SetPlayerOnline(uint32_t playerId) {
    CClientPvPSystem* pvp = honor::LocalPvP();
    PvPKillEntry* entry = pvp ? pvp->FindKillEntry(playerId) : nullptr;
    if (!entry) return 0;
    entry->SetOnline(true);
    honor::PostText(honor::Format(2006031, "%s", entry->Name().c_str()), 6);
    return 1;
}

int CUIHonorKillWindow::SetPlayerOffline(uint32_t playerId) {
    CClientPvPSystem* pvp = honor::LocalPvP();
    PvPKillEntry* entry = pvp ? pvp->FindKillEntry(playerId) : nullptr;
    if (!entry) return 0;
    entry->SetOnline(false);
    return 1;
}

// ---------------------------------------------------------------- been-killed page

CUIHonorBeenKilledWindow::CUIHonorBeenKilledWindow(CUIHonorWindow* owner)
    : CUIHonorListPage(kWindowId, "KillingList_Honor_B.ui", owner) {
    for (int i = 0; i < kRowsPerPage; ++i)
        if (CUIControlBase* button = GetControl(kChargeButtonFirst + i)) button->SetVisible(false);
    if (CUIControlBase* hidden = GetControl(kHiddenControl)) hidden->SetVisible(false);
}

int CUIHonorBeenKilledWindow::EntryCount() const {
    CClientPvPSystem* pvp = honor::LocalPvP();
    return pvp ? pvp->GetBeenKilledCount() : 0;
}

PvPKillEntry* CUIHonorBeenKilledWindow::EntryAt(int index) const {
    CClientPvPSystem* pvp = honor::LocalPvP();
    return pvp ? pvp->GetBeenKilledEntry(index) : nullptr;
}

void CUIHonorBeenKilledWindow::Activate() {
    CUIBase::Activate();
    SendListRequest(0);
}

void CUIHonorBeenKilledWindow::RequestHonorData() { SendListRequest(0); }

// Besides drawing, this sets which row buttons can be used, so their state follows the online
// flags and recall charges on each draw.
void CUIHonorBeenKilledWindow::Show() {
    CClientPvPSystem* pvp = honor::LocalPvP();
    if (!pvp) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (DrawCommonControl(i)) continue;
        CUIControlBase* control = GetControl(i);
        if (i >= kRowButtonFirst && i < kRowButtonFirst + kRowsPerPage) {
            const PvPKillEntry* entry = RowEntry(i - kRowButtonFirst);
            // A recall is offered only for an online killer with charges left. The charges are
            // looked up in the PvP state by player id, while the number drawn beside the row comes
            // from the entry itself.
            const bool offered = entry && entry->IsOnline() && pvp->GetRecallCharges(entry->Id()) != 0;
            control->SetVisible(offered);
            control->SetEnabled(offered);
            auto* button = dynamic_cast<CUIControlButton*>(control);
            // Runs on every draw while the cursor rests on an offered button, so the tooltip is
            // closed and opened again before its two lines are added.
            if (offered && button && button->IsHover() && control->IsMouseOver())
                if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) {
                    tip->Deactivate();
                    tip->Activate();
                    int x = 0, y = 0;
                    CUIControlBase::CursorPos(x, y);
                    tip->SetPosition(x, y);
                    tip->AddText(std::string(honor::Text(5000001)) + honor::Text(5000002), 13);
                    tip->AddText(std::string(honor::Text(5000003)) + honor::Text(5000004), 13);
                }
        } else if (i >= kChargesFirst && i < kChargesFirst + kRowsPerPage) {
            const PvPKillEntry* entry = RowEntry(i - kChargesFirst);
            honor::SetText(*this, i, entry ? std::to_string(entry->RecallCharges()) : std::string());
        } else if (i >= kChargeButtonFirst && i < kChargeButtonFirst + kRowsPerPage) {
            control->SetVisible(RowEntry(i - kChargeButtonFirst) != nullptr);
        }
        DrawControl(control);
    }
    RefreshRowTexts();
}

bool CUIHonorBeenKilledWindow::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (CommonClick(i)) return true;
        if (i == kRewardButton) {
            OpenHonorRewards();
        } else if (i >= kRowButtonFirst && i < kRowButtonFirst + kRowsPerPage) {
            NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
            // While riding, a click on a recall button only posts a message and sends nothing.
            if (slots && !slots->IsNotRiding()) {
                honor::Post(honor::Text(1400022), 12);
                return true;
            }
            CClientPvPSystem* pvp = honor::LocalPvP();
            const PvPKillEntry* entry = RowEntry(i - kRowButtonFirst);
            // Checks the conditions from Show again, because the entry is looked up anew and its
            // state may have changed since the button was drawn.
            if (pvp && entry && pvp->GetRecallCharges(entry->Id()) != 0 && entry->IsOnline()) {
                honor::PlaySound("click.wav");
                SendHonorKillRecall(entry->Id());
                // Records whom the recall was sent for, after which the honor window is toggled.
                pvp->recallValue = int32_t(entry->Id());
                if (CUIMgr* ui = Ui()) ui->ToggleWindow(kHonorWindow);
            }
        } else if (i >= kChargeButtonFirst && i < kChargeButtonFirst + kRowsPerPage) {
            if (PvPKillEntry* entry = RowEntry(i - kChargeButtonFirst); entry && m_owner)
                m_owner->OpenRecallChargeDialog(entry);
        }
        return true;
    }
    return false;
}

// Does more than its counterpart on the kill page: it also plays a sound and starts a blink in the
// mini status window if that window exists. A player not in the list causes none of this and
// returns 0.
int CUIHonorBeenKilledWindow::SetPlayerOnline(uint32_t playerId) {
    CClientPvPSystem* pvp = honor::LocalPvP();
    PvPKillEntry* entry = pvp ? pvp->FindBeenKilledEntry(playerId) : nullptr;
    if (!entry) return 0;
    honor::PlaySound("honor\\honor_winerConnect.wav");
    entry->SetOnline(true);
    honor::PostText(honor::Format(2006032, "%s", entry->Name().c_str()), 12);
    CUIMgr* ui = Ui();
    if (auto* status = ui ? dynamic_cast<CCharacterMiniStatus*>(ui->FindWindowById(kMiniStatusWindow)) : nullptr)
        status->StartHonorBlink();
    return 1;
}

int CUIHonorBeenKilledWindow::SetPlayerOffline(uint32_t playerId) {
    CClientPvPSystem* pvp = honor::LocalPvP();
    PvPKillEntry* entry = pvp ? pvp->FindBeenKilledEntry(playerId) : nullptr;
    if (!entry) return 0;
    entry->SetOnline(false);
    return 1;
}
