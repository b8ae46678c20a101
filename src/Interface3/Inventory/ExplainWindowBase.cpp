/*
 * Builds a description window from its layout, centres it on the screen and keeps a nine-part
 * frame around it through growing and dragging. The constructor does the set-up; when the layout
 * doesn't fit, it returns before the frame exists, so later methods test m_frame first. A derived
 * window fills the list with Add and then calls FitListToLines once the lines are in. Position and
 * size live in m_x, m_y, m_width and m_height; code that changes them must also move the frame and
 * place the controls again, or the parts drift apart.
 */
#include "Interface3/Inventory/ExplainWindowBase.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"

CExplainWindowBase::CExplainWindowBase(int windowId, CUIMgr* manager, const char* layout, int controlCount,
                                       int listControl, int titleControl, int closeControl)
    : CUIBase(windowId),
      m_manager(manager),
      m_listControl(listControl),
      m_titleControl(titleControl),
      m_closeControl(closeControl) {
    LoadLayout(layout);
    if (!IsLaidOut() || GetControlCount() != size_t(controlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_x = GetScreenWidth() / 2 - m_width / 2;
    m_y = GetScreenHeight() / 2 - m_height / 2;
    UpdateChildPositions();
    m_frame = std::make_unique<CUIFlexibleSizeWindow>();
    // The pieces kept by their image ids too: a picture registered after the window was made is
    // found when the frame is drawn.
    if (m_frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height)) return;
    // Fallback when the frame can't take its pieces straight from the layout: images 0, 4 and 8
    // supply the widths and heights, and a control that is no image counts as 0.
    auto size = [this](int index, bool width) {
        const CUIControlBase* image = GetImageControl(index);
        return image ? (width ? image->GetWidth() : image->GetHeight()) : 0;
    };
    m_frame->SetFrame(m_x, m_y, m_width, m_height, size(0, true), size(4, true), size(8, true), size(0, false),
                      size(4, false), size(8, false));
    SetFramePieces(*this, *m_frame);
}

CExplainWindowBase::~CExplainWindowBase() = default;

CUIControlListBox* CExplainWindowBase::GetList() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(m_listControl));
}

void CExplainWindowBase::Add(const std::string& text, int colour) {
    if (CUIControlListBox* list = GetList()) list->AddString(text.c_str(), colour, false, 0, 15, 0, 2);
}

// The height is lines times font height plus spacing: 10 lines of 12 + 2 give 140, and with an
// oldListHeight of 100 the window grows by 40. Pass the returned height as oldListHeight on the
// next call, otherwise the same growth is added twice.
int CExplainWindowBase::FitListToLines(int oldListHeight) {
    CUIControlListBox* list = GetList();
    if (!list) return oldListHeight;
    const int height = int(list->GetCount()) * (list->GetFontHeight() + list->GetLineSpacing());
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), height);
    m_height += height - oldListHeight;
    m_x = GetScreenWidth() / 2 - m_width / 2;
    m_y = GetScreenHeight() / 2 - m_height / 2;
    if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
    SetRect(m_x, m_y, m_width, m_height);
    // The window moved to stay centred: its name, icon place, lines and close button go with its frame.
    UpdateChildPositions();
    return height;
}

void CExplainWindowBase::OnKillFocus() {
    if (m_manager) m_manager->CloseWindow(GetId());
}

bool CExplainWindowBase::OnLButtonDown() {
    // Without a title bar the control count is passed, one past the last index, so no control
    // stands for the title.
    if (m_titleControl < 0) return hud::PressAndStartDrag(*this, GetControlCount(), m_grabX, m_grabY);
    return hud::PressAndStartDrag(*this, size_t(m_titleControl), m_grabX, m_grabY);
}

bool CExplainWindowBase::OnMouseMove() {
    int x = 0, y = 0;
    if (m_titleControl >= 0 && hud::HeldDragPosition(*this, size_t(m_titleControl), m_grabX, m_grabY, x, y)) {
        m_x = x;
        m_y = y;
        if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls)
        if (control) control->OnMouseMove();
    return HitTest();
}

bool CExplainWindowBase::OnLButtonUp() {
    const int count = int(GetControlCount());
    for (int k = 0; k < count; ++k) {
        // With 5 controls and m_releaseLastFirst set, k = 0 offers the release to control 4. The
        // first control that takes it ends the loop, so the order decides between overlapping
        // controls.
        const int i = m_releaseLastFirst ? count - 1 - k : k;
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == m_closeControl) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(GetId());
        } else {
            OnControlReleased(i);
        }
        return true;
    }
    return false;
}
