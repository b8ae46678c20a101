/*
 * Keeps the time since the death window opened and sends one revive request, either when the
 * revive button is released or when Update sees the limit passed. Both paths meet in Revive, where
 * m_reviveSent blocks a second request until Activate clears it. Activate also chooses between
 * this window and window 86, draws the first hint and shuts certain item windows. Show rebuilds
 * the minutes line from m_elapsed on each draw, so the timer itself touches no control.
 */
#include "Interface3/MainInterface/UIRespawn.h"

#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/NpcServiceRequests.h"
#include "Skill/PVPSystem.h"
#include "tables/PortalMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

// Positions of the controls in the layout. OnLButtonUp compares them with indices into m_controls,
// so a change of order in the layout must be matched here.
constexpr int kTitle = 0, kRespawnCountdown = 1, kRespawnRevive = 2, kHintText = 3, kHintButton1 = 4, kHintButton2 = 5;

// Null when the control is missing or is not a text box, so callers test the result before setting
// text.
CUIControlTextBox* TextBox(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
}

// Without a portal manager the answer is false, so Activate then treats the point as unlisted.
bool IsListedRevivePoint(int32_t point) {
    const CPortalMgr* portals = CPortalMgr::HasInstance() ? CPortalMgr::GetInstance() : nullptr;
    if (!portals) return false;
    return std::any_of(portals->SaveBindPortals.begin(), portals->SaveBindPortals.end(),
                       [point](const PortalNameEntry& entry) { return entry.id == point; });
}

}  // namespace

bool SendReviveRequest(int32_t point) {
    SummonAnswer request;
    request.answer = 0;
    request.value = point;
    request.value2 = 0;
    return SendSummonAnswer(request) == 0;
}

bool SendReviveAtPoint(int32_t point) {
    if (!SendReviveRequest(point)) return false;
    SendReturnPointNotice(point);
    return true;
}

std::string ReviveMinutesLine(float total, float elapsed) {
    char line[1024];
    // The seconds are cut to a whole number before the division, so the line rounds down: 300 s
    // left gives 5, 299 s gives 4, and the last 59 s give 0.
    std::snprintf(line, sizeof line, "%s %d%s", hud::GameText(50), int(total - elapsed) / 60, hud::GameText(51));
    return line;
}

CUIRespawn::CUIRespawn(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("Revive_Revive.ui");
    // The handlers rely on fixed control indices, so a layout with another number of controls
    // keeps the window from opening.
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

CUIMgr* CUIRespawn::Manager() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

// The timer passes true for a deferred close, the button false for an immediate one. Without a
// player entity the request carries point 0.
void CUIRespawn::Revive(bool closeLater) {
    if (m_reviveSent) return;
    const int32_t point = g_pPlayerEntity ? g_pPlayerEntity->revivePoint : 0;
    // A request that did not go out leaves the window open for another press.
    if (!SendReviveRequest(point)) return;
    m_reviveSent = true;
    CUIMgr* ui = Manager();
    if (!ui) return;
    if (closeLater) ui->CloseWindowLater(kWindowId);
    else ui->CloseWindow(kWindowId);
}

bool CUIRespawn::OnLButtonDown() {
    if (!m_active) return false;
    bool taken = false;
    // The |= does not stop at the first taker, so each control hears of the press.
    for (CUIControlBase* control : m_controls) taken |= control->OnLButtonDown();
    return taken;
}

bool CUIRespawn::OnLButtonUp() {
    if (!m_active) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // The first control that takes the release ends the loop, and the release counts as taken
        // even if that control has no action here.
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (i == size_t(kRespawnRevive)) {
            hud::PlayUiSound("click.wav");
            Revive(false);
        } else if (i == size_t(kHintButton1) || i == size_t(kHintButton2)) {
            // The hint drawn by Activate is counted too, so a limit of 30 leaves 29 further ones
            // for the buttons.
            if (hud::ContentOn(111) && m_hintCount < kMaxHints) ShowRandomHint();
        }
        return true;
    }
    return false;
}

bool CUIRespawn::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return m_active;
}

void CUIRespawn::Update(float seconds) {
    const bool wasDue = m_elapsed > kTotalSeconds;
    m_elapsed += seconds;
    // Fires just on the update that crosses the limit: 299.99 s plus 0.02 s does, while exactly
    // 300 s is not yet due. Later updates find wasDue true and send nothing.
    if (!wasDue && m_elapsed > kTotalSeconds) Revive(true);
}

void CUIRespawn::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The texts are set before the controls are drawn, so the new minutes appear in the same
    // frame.
    if (CUIControlTextBox* title = TextBox(*this, kTitle)) title->SetText(hud::GameText(24));
    if (CUIControlTextBox* countdown = TextBox(*this, kRespawnCountdown))
        countdown->SetText(ReviveMinutesLine(kTotalSeconds, m_elapsed));
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIRespawn::ShowRandomHint() {
    int first = kHintFirst, last = kHintLast;
    CPlayer* player = g_pPlayerEntity;
    if (hud::ContentOn(150) && player &&
        (player->GetSkillSlots().HasAffect(36897) || player->GetSkillSlots().HasAffect(40975))) {
        first = kMurdererHintFirst;
        last = kMurdererHintLast;
    }
    // The range check comes before the text lookup and bounds the scan. If all five texts from
    // 1910035 to 1910039 exist, count is 5 and the draw below gets 4.0 as its upper bound, which
    // keeps the number within the range.
    int count = 0;
    // Counts the hints there are: shows no text.
    while (first + count <= last && *hud::GameText(first + count)) ++count;
    // With no hint text the old m_hint stays and nothing is counted.
    if (count == 0) return;
    // Two draws of the runtime's generator: the low numbers come up more often.
    m_hint = first + int(RandomFloatRange(0.0f, float(count - 1)));
    // The hints run from text 1910002 (an assassin's from text 1910035) to the first number without one.
    if (CUIControlTextBox* box = TextBox(*this, kHintText)) box->SetText(hud::GameText(m_hint));
    ++m_hintCount;
}

// Each toggle follows an open check, so it can only shut a window. A recycling window that is open
// but not idle stays open, and window 478 is then not looked at.
void CUIRespawn::ToggleItemWindowsShut() {
    CUIMgr* ui = Manager();
    if (!ui) return;
    if (ui->IsWindowOpen(CUIReuseItemSystem::kWindowId)) {
        auto* recycling = dynamic_cast<CUIReuseItemSystem*>(ui->FindWindowById(CUIReuseItemSystem::kWindowId));
        if (recycling && recycling->IsIdle()) ui->ToggleWindow(CUIReuseItemSystem::kWindowId);
    } else if (ui->IsWindowOpen(478)) {
        ui->ToggleWindow(478);
    }
    if (ui->IsWindowOpen(548)) ui->ToggleWindow(548);
    else if (ui->IsWindowOpen(549)) ui->ToggleWindow(549);
    if (ui->IsWindowOpen(550)) ui->ToggleWindow(550);
}

void CUIRespawn::Activate() {
    CUIBase::Activate();
    m_elapsed = 0.0f;
    m_reviveSent = false;
    CPlayer* player = g_pPlayerEntity;
    CClientPvPSystem* pvp = player ? player->GetPvP() : nullptr;
    // While the PvP state is lasting, a revive point outside the saved portal list sends the
    // player to window 86 instead. Both the opening and the close are queued, so the rest of this
    // method still runs.
    if (pvp && pvp->GetState() == PvPStateTimer::kLasting && !IsListedRevivePoint(player->revivePoint)) {
        if (CUIMgr* ui = Manager()) {
            ui->OpenWindowLater(kMurdererWindowId);
            ui->CloseWindowLater(kWindowId);
        }
    }
    if (hud::ContentOn(111)) {
        m_hintCount = 0;
        m_hint = -1;
        // Emptied first, so no hint from the previous opening remains if ShowRandomHint finds
        // none.
        if (CUIControlTextBox* box = TextBox(*this, kHintText)) box->SetText("");
        ShowRandomHint();
    }
    ToggleItemWindowsShut();
}

void CUIRespawn::Deactivate() {
    CUIBase::Deactivate();
    m_elapsed = 0.0f;
}
