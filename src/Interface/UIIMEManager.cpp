/*
 * Draws the input method's candidate list in the client's own windows, reading the composition
 * state afresh on each update and draw. The manager makes at most one language window, chosen in
 * its constructor, and forwards updates, drawing and input to it. FrameStep must run Update before
 * Show: Update decides from the current page whether there is anything to display and stores that
 * in m_shown, and Show draws nothing without it. The Korean window fills text boxes of its layout,
 * while the list window measures the page, resizes itself and draws the texts directly over a
 * frame.
 */
#include "Interface/UIIMEManager.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface/InputDeviceClass.h"
#include "app/state/ContentsManager.h"
#include "Interface/InputLanguage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Gives one past the page's last index, so loops stop before it. With 23 candidates, page start 18
// and page size 9 it is min(23, 27) = 23, and the short last page ends at index 22.
int CUIIMECommon::LastCandidateOfPage() {
    const IMETextBuffer& state = GetIMECompState();
    return std::min(state.GetCandidateCount(), state.GetCandidatePageStart() + state.GetCandidatePageSize());
}

CUIIMELanguageWindow::CUIIMELanguageWindow(CUIBase* owner, const char* layout, int requiredControls)
    : CUIIMECommon(owner), m_layout(layout) {
    // A layout without exactly the required controls leaves the window not loaded.
    LoadUI(CUIBase::LayoutPath(layout).c_str());
    // The count must match exactly because later code reaches controls by fixed index; the Korean
    // window's 11 cover indices 0 to 10.
    if (int(GetControlCount()) != requiredControls) {
        m_openable = false;
        return;
    }
    m_setUp = true;
    UpdateChildPositions();
}

// ---- Korean ----

CUIIMEKorea::CUIIMEKorea(CUIBase* owner)
    : CUIIMELanguageWindow(owner, "\\bitmaps\\interface4\\UI\\Chatting_Korea.ui", 11) {}

void CUIIMEKorea::ClearCandidateTexts() {
    for (int i = 2; i <= 10; ++i)
        if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(i))) box->SetText("");
}

// m_shown is set before the set-up test, so IsShown follows the candidates even when the layout
// did not load.
void CUIIMEKorea::Update(float dt) {
    (void)dt;
    const int last = LastCandidateOfPage();
    m_shown = last > 0;
    if (!m_shown || !m_setUp) return;
    // Emptied first, so a page shorter than the previous one leaves no old texts in its unused
    // boxes.
    ClearCandidateTexts();
    const IMETextBuffer& state = GetIMECompState();
    const int pageSize = state.GetCandidatePageSize();
    // A page size of 0 would divide by zero in the slot calculation below.
    if (pageSize <= 0) return;
    for (int i = std::max(0, state.GetCandidatePageStart()); i < last; ++i) {
        // With page size 9, candidate 11 gets slot 2: it goes into control 4 and is labelled 3.
        const int slot = i % pageSize;
        auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(2 + slot));
        if (!box) continue;
        char text[256] = {};
        state.GetCandidateText(i, text, sizeof text);
        box->SetText(std::to_string(slot + 1) + text);
        box->SetColours(kCandidateColour, kCandidateColour, kCandidateColour);
    }
}

void CUIIMEKorea::Show() {
    if (!m_shown) return;
    for (CUIControlBase* image : m_images) image->Show();
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

bool CUIIMEKorea::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIIMEKorea::OnLButtonUp() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonUp()) return true;
    return false;
}

// When no control takes the move, the base class still reports it as taken if the mouse is inside
// the window.
bool CUIIMEKorea::OnMouseMove() {
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseMove()) return true;
    return CUIIMELanguageWindow::OnMouseMove();
}

void CUIIMEKorea::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

// ---- Japanese and Chinese ----

CUIIMEListWindow::CUIIMEListWindow(CUIBase* owner)
    : CUIIMELanguageWindow(owner, "\\bitmaps\\interface4\\UI\\ChildDlg.ui", 1) {
    if (!m_setUp) return;
    // Corner and edge sizes from the first, fifth and ninth images, the pieces from all nine.
    auto frame = std::make_unique<CUIFlexibleSizeWindow>();
    // The frame is kept only if its pieces could be made; otherwise m_frame stays null and Show
    // draws the texts without it.
    if (frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height)) m_frame = std::move(frame);
}

// Defined here because the header only forward-declares the frame's class, and unique_ptr needs
// the complete type to delete it.
CUIIMEListWindow::~CUIIMEListWindow() = default;

void CUIIMEListWindow::Update(float dt) {
    (void)dt;
    const IMETextBuffer& state = GetIMECompState();
    const int last = LastCandidateOfPage();
    if (state.GetCandidateCount() == 0 || last == 0) {
        m_shown = false;
        return;
    }
    // Sized to the page's widest candidate, from the middle of the screen.
    const FontClass* fonts = FontClass::GetInstance();
    const int first = std::max(0, state.GetCandidatePageStart());
    int widest = 0;
    // Without fonts the loop is skipped and widest stays 0, which makes the window 32 wide.
    for (int i = first; i < last && fonts; ++i) {
        char text[256] = {};
        state.GetCandidateText(i, text, sizeof text);
        widest = std::max(widest, fonts->GetTextWidth(text, 1));
    }
    const int rows = last - first;
    // The extra row holds the position label under the candidates: 9 rows give a height of 200.
    // The screen's middle is the window's top left corner, not its centre.
    SetRect(GetScreenWidth() / 2, GetScreenHeight() / 2, widest + 32, (rows + 1) * kRowHeight);
    m_shown = true;
}

void CUIIMEListWindow::Show() {
    if (!m_active || !m_shown) return;
    if (m_frame) m_frame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    const IMETextBuffer& state = GetIMECompState();
    const int first = std::max(0, state.GetCandidatePageStart());
    const int last = LastCandidateOfPage();
    const int selected = state.GetCandidateSelection();
    int y = m_y;
    for (int i = first; i < last; ++i, y += kRowHeight) {
        char text[256] = {};
        state.GetCandidateText(i, text, sizeof text);
        const uint32_t colour = i == selected ? kSelectedColour : kCandidateColour;
        // Numbers run 1 to 9 by absolute index, whatever the page size: index 8 shows 9 and index
        // 9 shows 1 again.
        const std::string number = std::to_string(i % 9 + 1) + " ";
        fonts->DrawText(1, gfx::Rect{m_x + 4, y, m_x + m_width, y + kRowHeight}, 1, colour, 2, 1, number.c_str());
        fonts->DrawText(1, gfx::Rect{m_x + 10, y, m_x + m_width, y + kRowHeight}, 1, colour, 2, 1, text);
    }
    // The loop has left y one row below the last candidate, which is where the label goes.
    char label[32];
    std::snprintf(label, sizeof label, "%d / %d", selected, state.GetCandidateCount());
    fonts->DrawText(1, gfx::Rect{m_x + 4, y, m_x + m_width, y + kRowHeight}, 1, kCandidateColour, 2, 1, label);
}

void CUIIMEListWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
    if (m_frame) m_frame->SetRect(x, y, width, height);
}

bool CUIIMELanguageWindow::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->m_MouseX, input->m_MouseY);
}

// The language is read once, so a later change of keyboard layout does not change the window. For
// other languages m_window stays null and the forwarding methods do nothing or return false.
CUIIMEManager::CUIIMEManager() {
    m_language = GetInputLanguageState().language;
    switch (PrimaryLanguage(m_language)) {
        case 4: m_window = new CUIIMETaiwan(this); break;
        case 17: m_window = new CUIIMEJapanese(this); break;
        case 18: m_window = new CUIIMEKorea(this); break;
        default: break;
    }
}

CUIIMEManager::~CUIIMEManager() { delete m_window; }

void CUIIMEManager::FrameStep() {
    CUIIMEManager* manager = GetInstance();
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!manager || !contents || !contents->IsContentEnabled(2)) return;
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    // A lost device skips the update as well as the drawing, so the window keeps its last state
    // until the device is back.
    if (device && device->IsDeviceLost()) return;
    manager->Update(0);
    manager->Show();
}
