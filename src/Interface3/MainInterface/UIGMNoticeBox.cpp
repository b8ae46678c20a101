/*
 * Collects notice lines in a list box that the user can drag, scroll and close. Lines arrive
 * through OnModelChanged, where the start of a notice moves the box and empties it before its
 * first line is added. Closing empties the list too, and an optional display time, counted in
 * Update and restarted by Activate, can close the box by itself.
 */
#include "Interface3/MainInterface/UIGMNoticeBox.h"
#include "Network/ChatProtocols.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

CUIGMNoticeBox::CUIGMNoticeBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    const std::string path = LayoutPath("GM_Messege.ui");
    LoadUI(path.c_str());
    // With any other number of controls the object still exists, but List() keeps returning null,
    // so adding, clearing and scrolling do nothing.
    if (GetControlCount() != size_t(kControlCount)) {
        NuvorException(10, path, "no function info", "Interface3\\UIGMNoticeBox", 47);
        return;
    }
    UpdateChildPositions();
    UpdateChildPositions();
    if (CUIControlListBox* list = List()) list->SetFont(kListFont);
}

// Falls back to the global manager when none was given; the result may still be null, so callers
// test it.
CUIMgr* CUIGMNoticeBox::Manager() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

CUIControlListBox* CUIGMNoticeBox::List() const {
    return GetControlCount() == size_t(kControlCount) ? dynamic_cast<CUIControlListBox*>(GetControl(1)) : nullptr;
}

void CUIGMNoticeBox::AddNoticeLine(const std::string& text, int) {
    CUIControlListBox* list = List();
    if (text.empty() || !list) return;
    list->AddString(text.c_str(), 13, false, 15, 0, 0, 2);
    list->SetScrollPos(0);
    UpdateChildPositions();
}

void CUIGMNoticeBox::ClearNotice() {
    if (CUIControlListBox* list = List()) list->ResetContent();
}

std::vector<std::string> CUIGMNoticeBox::Lines() const {
    std::vector<std::string> lines;
    if (const CUIControlListBox* list = List())
        for (int i = 0; i < list->GetCount(); ++i) lines.emplace_back(list->GetItemText(i));
    return lines;
}

// Control 2 closes the box; a release on another control is taken without any action.
bool CUIGMNoticeBox::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == 2) {
        hud::PlayUiSound("click.wav");
        if (CUIMgr* ui = Manager()) ui->CloseWindow(kWindowId);
    }
    return true;
}

bool CUIGMNoticeBox::OnMouseMove() {
    DragByTitleButton(m_dragX, m_dragY);
    return false;
}

bool CUIGMNoticeBox::OnMouseWheel(int delta) {
    CUIControlListBox* list = List();
    return list && list->OnMouseWheel(delta);
}

// A display time of 0 switches the timer off. With 5 seconds the box stays at exactly 5.0 and asks
// to be closed on the first update beyond it.
void CUIGMNoticeBox::Update(float seconds) {
    if (m_displayTime == 0.0f) return;
    m_elapsed += seconds;
    if (m_elapsed > m_displayTime) {
        m_closedByTimer = true;
        if (CUIMgr* ui = Manager()) ui->CloseWindowLater(kWindowId);
    }
}

void CUIGMNoticeBox::Activate() {
    CUIBase::Activate();
    m_elapsed = 0.0f;
    m_closedByTimer = false;
}

// Emptying here means a reopened box doesn't show the lines of its last use.
void CUIGMNoticeBox::Deactivate() {
    CUIBase::Deactivate();
    ClearNotice();
}

void CUIGMNoticeBox::OnModelChanged(int change) {
    if (change != chat::kGmNoticeStarted && change != chat::kGmNoticeLine) return;
    if (change == chat::kGmNoticeStarted) {
        SetPosition(0, 150);
        ClearNotice();
    }
    // Reached by both changes, so the message that starts a notice also carries its first line.
    // The bytes are copied by length, needing no terminator, and an empty answer adds no row.
    const std::span<const uint8_t> line = screens::KeptAnswer(kWindowId, change);
    AddNoticeLine(std::string(line.begin(), line.end()));
}
