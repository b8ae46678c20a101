/*
 * Holds the video, sound and game option pages in one window that is only their frame. Input,
 * updates and drawing go to the page SelectPage made current, while loading, reverting and moving
 * reach all three. DragAndMove moves the window through the owner's SetRect, which hands the new
 * rectangle to each page. The check box and slider helpers in option_ui look a control up by index
 * and do nothing, or report off, when it is missing or of another type.
 */
#include "Interface3/Character/UIOptionMgr.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/UIOptionPages.h"
#include "Interface3/Character/UIVideoOption.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIInfoBox.h"

#include <string>

CUIOptionMgr::CUIOptionMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_video = std::make_unique<CUIVideoOption>(this);
    m_sound = std::make_unique<CUISoundOption>(this);
    m_game = std::make_unique<CUIGameOption>(this);
    SelectPage(kVideoPage);
    LoadLayout("Option_Mgr.ui");
    // The window is only the frame of its pages: a layout with controls of its own is not this one.
    if (GetControlCount() > 0) {
        SetOpenable(false);
        return;
    }
    CopyLayout(m_video.get());
    // Needed once the layout is in place, so that all three pages start at the frame's rectangle.
    SetRect(m_x, m_y, m_width, m_height);
}

CUIOptionMgr::~CUIOptionMgr() {
    m_video.reset();
    m_sound.reset();
    m_game.reset();
}

void CUIOptionMgr::SelectPage(int page) {
    COptionPage* pages[3] = {m_video.get(), m_sound.get(), m_game.get()};
    // A number outside 0 to 2 is ignored and the current page stays.
    if (page < 0 || page > 2) return;
    m_current = pages[page];
    // Only the open flags: a page chosen by its tab keeps the snapshot it had.
    for (int i = 0; i < 3; ++i) pages[i]->SetOpenFlag(i == page);
}

void CUIOptionMgr::CommitOptions() {
    m_video->TakeSnapshot();
    m_sound->TakeSnapshot();
}

void CUIOptionMgr::RevertOptions() {
    if (!m_current) return;
    // All pages are reverted, not just the one on view, since another tab may have been changed
    // before this one was chosen.
    m_video->Revert(false);
    m_sound->Revert();
    m_game->Revert();
}

void CUIOptionMgr::LoadOptions() {
    m_video->RefreshFromConfig();
    m_game->RefreshFromConfig();
    m_sound->RefreshFromConfig();
}

bool CUIOptionMgr::IsPageOpen() const { return m_current && m_current->IsActive(); }

bool CUIOptionMgr::IsModeListed(int width, int height, int bits) const { return m_video->IsModeListed(width, height, bits); }

void CUIOptionMgr::Close() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

bool CUIOptionMgr::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CUIOptionMgr::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CUIOptionMgr::OnMouseWheel(int delta) { return m_current && m_current->OnMouseWheel(delta); }

bool CUIOptionMgr::OnMouseMove() {
    if (!m_current) return false;
    // The page may drag the whole window here, so the hit test runs afterwards, and its answer is
    // returned instead of the page's.
    m_current->OnMouseMove();
    return HitTest();
}

void CUIOptionMgr::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}

void CUIOptionMgr::Show() {
    if (m_current) m_current->Show();
}

void CUIOptionMgr::Activate() {
    m_active = true;
    if (m_current) m_current->Activate();
}

void CUIOptionMgr::Deactivate() {
    m_active = false;
    if (m_current) m_current->Deactivate();
}

void CUIOptionMgr::SetRect(int x, int y, int width, int height) {
    // Snapping comes before anything is stored, so the frame and its pages share one corner. The
    // pages also take the frame's size.
    SnapToScreenEdges(x, y, width, height);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
    for (CUIBase* page : {static_cast<CUIBase*>(m_video.get()), static_cast<CUIBase*>(m_sound.get()),
                          static_cast<CUIBase*>(m_game.get())})
        page->SetRect(x, y, width, height);
}

bool CUIOptionMgr::HitTest() { return m_current ? m_current->HitTest() : IsMouseInRect(); }

void CUIOptionMgr::OnResolutionChanged() {
    // The video page's rectangle is taken as the frame's. The corner is then rescaled on copies
    // and applied through SetPosition.
    m_x = m_video->GetX();
    m_y = m_video->GetY();
    m_width = m_video->GetWidth();
    m_height = m_video->GetHeight();
    int x = m_x, y = m_y;
    RescaleToScreen(&x, &y);
    SetPosition(x, y);
}

namespace option_ui {

// Null for a control that is not a check box, so callers must test the result.
CUIControlCheckBox* Box(const CUIBase& page, int index) {
    return dynamic_cast<CUIControlCheckBox*>(page.GetControl(index));
}

CUIControlSlider* Slider(const CUIBase& page, int index) { return dynamic_cast<CUIControlSlider*>(page.GetControl(index)); }

void Check(const CUIBase& page, int index, bool on) {
    if (CUIControlCheckBox* box = Box(page, index)) box->SetCheck(on);
}

bool Checked(const CUIBase& page, int index) {
    const CUIControlCheckBox* box = Box(page, index);
    return box && box->GetCheck();
}

void SetSlider(const CUIBase& page, int index, int minimum, int maximum, int value) {
    if (CUIControlSlider* slider = Slider(page, index)) {
        // The range goes first, so that the value is set against the new bounds and not the old
        // ones.
        slider->SetRange(minimum, maximum);
        slider->SetValue(value);
    }
}

void PlayClick() { hud::PlayUiSound("click.wav"); }

bool PressControls(CUIBase& page, int& dragX, int& dragY) { return hud::PressAndStartDrag(page, 0, dragX, dragY); }

void DragAndMove(CUIBase& page, CUIOptionMgr* owner, int dragX, int dragY) {
    int x = 0, y = 0;
    // The controls get the mouse move only after this, when the window already stands at its new
    // place.
    if (owner && hud::HeldDragPosition(page, 0, dragX, dragY, x, y)) owner->SetRect(x, y, owner->GetWidth(), owner->GetHeight());
    for (size_t i = 0; i < page.GetControlCount(); ++i) page.GetControl(int(i))->OnMouseMove();
}

// Puts the slider's number in the shared info box at the cursor. The box is left untouched unless
// the mouse is over the slider, the box exists and the cursor is not covered.
void ShowSliderValue(const CUIBase& page, int index) {
    CUIControlSlider* slider = Slider(page, index);
    if (!slider || !slider->IsMouseOver()) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* box = ui ? dynamic_cast<CUIInfoBox*>(ui->FindWindowById(CUIInfoBox::kWindowId)) : nullptr;
    if (!box || CUIMgr::IsCursorCovered()) return;
    ui->OpenWindow(CUIInfoBox::kWindowId, 0);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    box->SetPosition(x, y);
    box->AddString(std::to_string(slider->GetValue()), 13, false);
}

}  // namespace option_ui
