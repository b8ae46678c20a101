/*
 * Offers the player a list of revive points and sends one revive request per opening. Activate
 * resets the clock, the choice and the sent flag and fills the list; a press of the button, a
 * double-click on a row or the timeout in Update all end in ReviveAtRow. List rows and m_rowPoints
 * share one index, which is how a selected row becomes a point id.
 */
#include "Interface3/MainInterface/UIMurdererRevive.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIRespawn.h"
#include "tables/PortalMgr.h"

#include <cstring>

namespace {

constexpr int kList = 0, kCountdown = 1, kRevive = 2;

// The point names an assassin may revive at, and those of everyone else.
constexpr int kAssassinNames[] = {156, 157};
constexpr int kOtherNames[] = {151, 152, 153, 154, 155, 158, 159};

// The names are compared with the game's texts, so a point is listed only if its name equals the
// text exactly. N lets both lists, of different lengths, use the same code.
template <size_t N>
bool NamedByOneOf(const std::string& name, const int (&texts)[N]) {
    for (int text : texts)
        // Only compares a point's name: shows no text.
        if (name == hud::GameText(text)) return true;
    return false;
}

}  // namespace

CUIMurdererRevive::CUIMurdererRevive(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Revive_Window.ui");
    // Without its three controls, the first of them a list box, the window is marked as not
    // openable, since the handlers go by control index.
    if (GetControlCount() != kControlCount || !dynamic_cast<CUIControlListBox*>(GetControl(kList))) SetOpenable(false);
}

CUIMgr* CUIMurdererRevive::Manager() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

void CUIMurdererRevive::RebuildList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    m_rowCount = 0;
    std::memset(m_rowPoints, 0, sizeof m_rowPoints);
    if (!list) return;
    list->ResetContent();
    list->SetAllSelectable(true);
    const CPortalMgr* portals = CPortalMgr::HasInstance() ? CPortalMgr::GetInstance() : nullptr;
    const bool assassin = g_pPlayerEntity && g_pPlayerEntity->IsAssassinMode();
    if (portals)
        for (const PortalNameEntry& point : portals->SaveBindPortals) {
            // Stops at the size of m_rowPoints, so the write below stays inside the array.
            if (m_rowCount >= kMaxRows) break;
            if (!(assassin ? NamedByOneOf(point.name, kAssassinNames) : NamedByOneOf(point.name, kOtherNames)))
                continue;
            list->AddString(point.name.c_str(), 13, true, 15, 0, 0, 2);
            // Stored together with the list line, so skipped points leave no gap: if only the
            // first and third points match, row 1 holds the third point's id.
            m_rowPoints[m_rowCount++] = point.id;
        }
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
}

void CUIMurdererRevive::ReviveAtRow(int row, bool closeLater, bool keepChoice) {
    // Holds back a second request, for example when the timeout falls due after a press but before
    // the window has closed.
    if (m_reviveSent) return;
    const int32_t point = GetRowPoint(row < 0 ? 0 : row);
    // The choice is kept before the server's answer confirms it.
    if (keepChoice && g_pPlayerEntity) g_pPlayerEntity->revivePoint = point;
    // A request that did not go out leaves the window open for another press.
    if (!SendReviveAtPoint(point)) return;
    m_reviveSent = true;
    CUIMgr* ui = Manager();
    if (!ui) return;
    if (closeLater) ui->CloseWindowLater(kWindowId);
    else ui->CloseWindow(kWindowId);
}

bool CUIMurdererRevive::OnLButtonDown() {
    bool taken = false;
    // The |= has no short circuit, so each control hears of the press even after one has taken it.
    for (CUIControlBase* control : m_controls) taken |= control->OnLButtonDown();
    return taken;
}

bool CUIMurdererRevive::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (i == size_t(kList)) {
            if (auto* list = dynamic_cast<CUIControlListBox*>(m_controls[i])) m_selectedRow = list->GetCurSel();
        } else if (i == size_t(kRevive)) {
            hud::PlayUiSound("click.wav");
            ReviveAtRow(m_selectedRow, false, true);
        }
        return true;
    }
    return false;
}

bool CUIMurdererRevive::OnLButtonDblClk() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDblClk()) continue;
        if (i == size_t(kList))
            if (auto* list = dynamic_cast<CUIControlListBox*>(m_controls[i]); list && list->GetCurSel() >= 0) {
                m_selectedRow = list->GetCurSel();
                hud::PlayUiSound("click.wav");
                ReviveAtRow(m_selectedRow, false, true);
            }
        return true;
    }
    return false;
}

bool CUIMurdererRevive::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIMurdererRevive::OnMouseWheel(int delta) {
    bool taken = false;
    for (CUIControlBase* control : m_controls) taken |= control->OnMouseWheel(delta);
    return taken;
}

void CUIMurdererRevive::Update(float seconds) {
    // Only the frame that crosses the limit acts: from 299.98 a step of 0.03 gives 300.01 and
    // fires, and the next frame finds wasDue true. It uses row 0 whatever is selected and leaves
    // the player's revivePoint alone. If that request fails to go out, the timer does not try
    // again.
    const bool wasDue = m_elapsed > kTotalSeconds;
    m_elapsed += seconds;
    if (!wasDue && m_elapsed > kTotalSeconds) ReviveAtRow(0, true, false);
}

void CUIMurdererRevive::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The text is set before the controls are drawn, so the countdown shows this frame's time.
    if (auto* countdown = dynamic_cast<CUIControlTextBox*>(GetControl(kCountdown)))
        countdown->SetText(ReviveMinutesLine(kTotalSeconds, m_elapsed));
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIMurdererRevive::Activate() {
    CUIBase::Activate();
    m_elapsed = 0.0f;
    // No choice yet; ReviveAtRow turns -1 into row 0.
    m_selectedRow = -1;
    m_reviveSent = false;
    RebuildList();
}
