/*
 * Shows the guild's current war points. Opening the window or pressing refresh sends the request,
 * and the answer arrives through the model: OnModelChanged reads the board and hands it to
 * SetPoints, which fills the controls. Nothing is filled in at the moment of asking, so the
 * earlier figures stay until an answer comes.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarCurPoint.h"

#include "Network/AreaOccupationMessages.h"
#include "Interface/UIMgr.h"
#include "Network/AreaWarShared.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "Interface3/MainInterface/EventWindowKit.h"

CUIAreaOccupyGuildWarCurPoint::CUIAreaOccupyGuildWarCurPoint(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GuildWar_Point.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

void CUIAreaOccupyGuildWarCurPoint::Activate() {
    CUIBase::Activate();
    areawar::RequestCurrentPoints();
}

bool CUIAreaOccupyGuildWarCurPoint::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIAreaOccupyGuildWarCurPoint::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetRect(x, y, GetWidth(), GetHeight());
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

void CUIAreaOccupyGuildWarCurPoint::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // The controls have to be placed again after each move, or they would stay behind while the
    // title bar is dragged.
    UpdateChildPositions();
}

bool CUIAreaOccupyGuildWarCurPoint::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kClose) {
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    } else if (index == kRefresh) {
        areawar::RequestCurrentPoints();
    }
    return true;
}

void CUIAreaOccupyGuildWarCurPoint::SetPoints(uint8_t result, uint32_t first, uint32_t second, int32_t third,
                                              const std::string& text) {
    // A failed request shows its result text and leaves the figures already in the window as they
    // were.
    if (result != 0) {
        CUIAreaOccupyGuildWarNpcMgr::ShowResult(result);
        return;
    }
    const struct {
        int control;
        // 64 bits hold the sum of two unsigned 32-bit values: 3,000,000,000 + 2,000,000,000 gives
        // 5,000,000,000 where 32 bits would wrap. The signed third value keeps its sign as well.
        int64_t value;
    } numbers[] = {{kSum, int64_t(first) + int64_t(second)}, {kFirst, first}, {kSecond, second}, {kThird, third}};
    for (const auto& n : numbers) {
        std::string shown;
        FontClass::FormatNumber(shown, n.value);
        eventui::SetControlText(*this, n.control, shown);
    }
    eventui::SetControlText(*this, kText, text);
}

void CUIAreaOccupyGuildWarCurPoint::OnModelChanged(int change) {
    if (change != areawar::kCurrentPoints) return;
    const AreaWarBoard::CurrentPoints& points = GetAreaWarBoard().currentPoints;
    SetPoints(points.result, points.first, points.second, points.third, points.text);
}
