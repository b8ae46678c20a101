/*
 * Changes how the buff icon window lays out its icons by writing its switches and icons-per-row
 * count directly. A press only claims the click from the mouse handler; the release finds the
 * control, applies the option, redraws the check marks and asks to be closed. The chosen mark
 * lives in a static shared by all instances, and m_rowOption follows it counted from zero.
 */
#include "Interface3/MainInterface/UIBuffSize.h"

#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"

namespace {
void TakeClick() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}
}  // namespace

CUIBuffSize::CUIBuffSize(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("buffoption.ui");
    // Controls are addressed by fixed index, so a layout with another count makes the window
    // unopenable.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

int& CUIBuffSize::SelectedMark() {
    static int mark = -1;
    return mark;
}

void CUIBuffSize::ShowMark(int control, bool shown) {
    if (CUIControlBase* mark = GetControl(control)) mark->SetVisible(shown);
}

void CUIBuffSize::ApplyScreenLayout() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* icons = ui ? dynamic_cast<CUISkillStateMgr*>(ui->FindWindowById(CUISkillStateMgr::kWindowId)) : nullptr;
    if (!icons) return;
    // With the icons hidden, the count goes back to 8 and the layout marks keep their last state.
    if (!icons->iconsShown) {
        m_iconsPerRow = 8;
        icons->narrowLayout = 0;
    } else if (GetScreenWidth() > 1024) {
        m_iconsPerRow = 8;
        icons->narrowLayout = 0;
        ShowMark(kNarrowMark, false);
        ShowMark(kWideMark, true);
    } else {
        m_iconsPerRow = 6;
        icons->narrowLayout = 1;
        ShowMark(kNarrowMark, true);
        ShowMark(kWideMark, false);
    }
    icons->SetIconsPerRow(m_iconsPerRow);
}

void CUIBuffSize::ResetPosition() {
    m_width = m_layoutWidth;
    m_height = m_layoutHeight;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (const CUIBase* miniMap = ui ? ui->FindWindowById(kMiniMapWindow) : nullptr) {
        // Puts the right edge against the mini map's left edge: a map at x 800 and a width of 200
        // give x 600.
        SetPosition(miniMap->GetX() - m_width, miniMap->GetY());
        UpdateChildPositions();
    }
    ApplyScreenLayout();
}

void CUIBuffSize::OnKillFocus() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

bool CUIBuffSize::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    TakeClick();
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIBuffSize::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return false;
}

bool CUIBuffSize::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    int& selected = SelectedMark();
    // Before the first choice the mark is derived from m_rowOption, so option 0 gives mark 7.
    if (selected < 0) selected = m_rowOption + kFirstMark;
    TakeClick();
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* icons = ui ? dynamic_cast<CUISkillStateMgr*>(ui->FindWindowById(CUISkillStateMgr::kWindowId)) : nullptr;
    if (!icons) return true;
    static constexpr int kPerRow[] = {5, 6, 8, 10, 15};
    if (index <= 6) {
        hud::PlayUiSound("click.wav");
        if (index == 0) {
            icons->iconsShown = icons->iconsShown ? 0 : 1;
            ApplyScreenLayout();
            selected = 7;
        } else if (index <= 5) {
            // Control 3 reads kPerRow[2], which is 8, and selects mark 10; m_rowOption then
            // becomes 3.
            m_iconsPerRow = kPerRow[index - 1];
            selected = 7 + index;
        } else {
            // This toggle leaves the selected row mark alone and swaps only the two layout marks.
            icons->narrowLayout = icons->narrowLayout ? 0 : 1;
            ShowMark(kNarrowMark, icons->narrowLayout != 0);
            ShowMark(kWideMark, icons->narrowLayout == 0);
        }
        icons->SetIconsPerRow(m_iconsPerRow);
    }
    for (int mark = kFirstMark; mark < kFirstMark + 6; ++mark) ShowMark(mark, mark == selected);
    m_rowOption = selected - kFirstMark;
    if (ui) ui->CloseWindowLater(kWindowId);
    return true;
}
