/*
 * Takes the spawn point and sends the entry request as the window closes. A release on a point
 * stores it and closes the window, and Deactivate then sends the war or the ticket request
 * according to the mode. Area, mode and ticket are set from outside and must be in place before
 * the window closes, whereas the spawn point starts over at each Activate.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarEntranceStep2.h"

#include "Network/AreaWarShared.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/ItemUseMessages.h"

namespace {
constexpr int kTitle = 0, kClose = 1, kLastPoint = 5;
}  // namespace

CUIAreaOccupyGuildWarEntranceStep2::CUIAreaOccupyGuildWarEntranceStep2(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("guildwar_entrance_Regen.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

void CUIAreaOccupyGuildWarEntranceStep2::Activate() {
    // Only the choice starts over; the window is shown by the manager's open.
    spawnPoint = 0;
    m_active = true;
}

bool CUIAreaOccupyGuildWarEntranceStep2::OnLButtonDown() {
    return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
}

bool CUIAreaOccupyGuildWarEntranceStep2::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetRect(x, y, GetWidth(), GetHeight());
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

void CUIAreaOccupyGuildWarEntranceStep2::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

bool CUIAreaOccupyGuildWarEntranceStep2::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index >= kClose && index <= kLastPoint) {
        // The close button shares this path: control 1 gives 0, meaning no point, while controls 2
        // to 5 give points 1 to 4.
        spawnPoint = index - kClose;
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    }
    return true;
}

void CUIAreaOccupyGuildWarEntranceStep2::Deactivate() {
    CUIBase::Deactivate();
    // Closed without a choice, so no request goes out.
    if (spawnPoint <= 0) return;
    if (mode == kWarEntry) {
        areawar::SendEnter(m_manager, areaIndex);
    } else if (mode == kTicketEntry && ticket) {
        areawar::RequestObserve(areaIndex, *ticket);
    }
}
