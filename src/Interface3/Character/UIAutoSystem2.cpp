/*
 * Runs the newer form of the image challenge: it shows the picture and an answer box, sends what
 * is typed and reacts to the verdict. The window is either full or minimized, and drawing, presses
 * and mouse moves depend on m_minimized. Minimize saves the rectangle and shrinks the window to
 * one button; Restore brings it back. Update drives what needs no mouse: the delayed banner and
 * the Enter key.
 */
#include "Interface3/Character/UIAutoSystem2.h"
#include "Network/ItemUseMessages.h"

#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "app/base/BugReport.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kMiniMapWindow = 12, kMiniMapButtonBar = 21;
// Drawing failures are reported at most three times a run.
int g_drawReports = 0;

void ShowBanner(int number) {
    MainInterfaceClass* main = GetMainInterface();
    if (CQuestItemDisplayer* displayer = main ? main->GetQuestDisplayer() : nullptr)
        displayer->ShowMessage(hud::GameText(number), 6.0f, 6);
}

}  // namespace

CUIAutoSystem2::CUIAutoSystem2(CUIMgr* manager) : CUIAutoChallengeBase(manager, "Auto_2_New.ui") {
    // Controls are addressed by index up to kRestore (7), so a layout with fewer than 8 leaves the
    // window not openable and m_ready false.
    if (GetControlCount() < 8) {
        SetOpenable(false);
        return;
    }
    m_ready = true;
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
    if (CUIControlEditBox* edit = EditBox(kEdit)) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 160);
        edit->SetText("");
    }
}

bool CUIAutoSystem2::ReportsBadImages() const { return hud::ContentOn(182); }

void CUIAutoSystem2::Activate() {
    CUIBase::Activate();
    m_opened = true;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) {
        ui->CloseWindow(42);
        ui->CloseWindow(30);
    }
    // A minimized window keeps its place. Otherwise, on a 1024x768 screen, a 300x200 window is
    // sent to (674, 284): 50 pixels from the right edge and centred in height.
    if (!m_minimized) MoveAndPlace(GetScreenWidth() - m_width - 50, GetScreenHeight() / 2 - m_height / 2);
    if (CUIControlEditBox* edit = EditBox(kEdit))
        if (EditControlClass* input = edit->GetInput()) input->BeginInput();
}

void CUIAutoSystem2::Deactivate() {
    m_announcePending = false;
    m_opened = false;
    // Without this the window would reopen as the bare button, since Activate does not clear
    // m_minimized.
    if (m_minimized) Restore();
    if (CUIControlEditBox* edit = EditBox(kEdit))
        if (EditControlClass* input = edit->GetInput()) input->EndInput();
    CUIBase::Deactivate();
}

void CUIAutoSystem2::Minimize() {
    CUIControlBase* button = GetControl(kRestore);
    // A second call while minimized must not pass, or the button's own size would overwrite the
    // saved rectangle and Restore could not bring the full window back.
    if (!button || m_minimized) return;
    m_savedX = m_x;
    m_savedY = m_y;
    m_savedWidth = m_width;
    m_savedHeight = m_height;
    int x = button->GetX(), y = button->GetY();
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // A first place for the button, below the map window if there is one: a map at (800, 0) of
    // 200x150 and a button 30 wide give (930, 158).
    if (CUIBase* map = ui ? ui->FindWindowById(kMiniMapWindow) : nullptr) {
        x = map->GetX() + map->GetWidth() - button->GetWidth() - 40;
        y = map->GetY() + map->GetHeight() + 8;
    }
    button->SetPosition(x, y);
    CUIBase::SetRect(x, y, button->GetWidth(), button->GetHeight());
    m_minimized = true;
}

void CUIAutoSystem2::Restore() {
    CUIBase::SetRect(m_savedX, m_savedY, m_savedWidth, m_savedHeight);
    UpdateChildPositions();
    m_minimized = false;
}

// Show calls this on each draw, so the minimized button follows the bar, and the window rectangle
// goes with it.
void CUIAutoSystem2::PlaceMinimizedButton() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    CUIBase* bar = ui ? ui->FindWindowById(kMiniMapButtonBar) : nullptr;
    CUIControlBase* button = GetControl(kRestore);
    if (!bar || !button || !m_minimized) return;
    const int x = bar->GetX() - button->GetWidth() - 2, y = bar->GetY() + 4;
    button->SetPosition(x, y);
    CUIBase::SetRect(x, y, button->GetWidth(), button->GetHeight());
}

void CUIAutoSystem2::Show() {
    PlaceMinimizedButton();
    if (m_minimized) {
        DrawControl(GetControl(kRestore));
        return;
    }
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (int(i) != kRestore) DrawControl(m_controls[i]);
    const bool whole = hud::ContentOn(182);
    // The counter is kept for the whole run, so from the fourth failure on this returns without a
    // report.
    if (DrawChallenge(kPicture, whole) || g_drawReports >= 3) return;
    ++g_drawReports;
    char text[128];
    std::snprintf(text, sizeof text, "Type:%d [m_Texture:%s pBtn:%s]", whole ? 1 : 2, m_texture ? "true" : "null",
                  GetControl(kPicture) ? "true" : "null");
    SendBugReport(0, "CUIAutoSystem2::Show() Fail", text);
}

bool CUIAutoSystem2::OnLButtonDown() {
    // Minimized, only the button the window shrank to takes the press (it restores the window).
    if (m_minimized) {
        CUIControlBase* button = GetControl(kRestore);
        return button && button->OnLButtonDown();
    }
    return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
}

bool CUIAutoSystem2::OnMouseMove() {
    if (m_minimized) return HitTest();
    return DragByTitleButton(m_dragX, m_dragY);
}

// Offers the release to each control in turn and goes on after one has taken it; only an answer
// that was not sent ends the loop early. The result is false either way.
bool CUIAutoSystem2::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        switch (int(i)) {
            case kMinimize:
            case kMinimizeToo: Minimize(); break;
            case kRestore: Restore(); break;
            case kSend:
                hud::PlayUiSound("click.wav");
                if (!SubmitAnswer(kEdit)) return false;
                break;
            default: break;
        }
    }
    return false;
}

void CUIAutoSystem2::ProcessEditText() {
    CUIControlEditBox* edit = EditBox(kEdit);
    EditControlClass* input = edit ? edit->GetInput() : nullptr;
    if (!input || !input->m_enterPressed) return;
    // Cleared before submitting, so one key press makes one attempt. Input ends only when the
    // answer was sent; an empty or overlong one leaves the box ready for typing.
    input->m_enterPressed = false;
    if (SubmitAnswer(kEdit)) input->EndInput();
}

void CUIAutoSystem2::Update(float seconds) {
    m_elapsed += seconds;
    // m_elapsed may already be past 5 when the announcement arrives; the banner then appears on
    // the next update. Clearing the flag keeps it from repeating.
    if (m_elapsed >= 5.0f && m_announcePending) {
        m_announcePending = false;
        ShowBanner(1899995);
    }
    ProcessEditText();
    if (m_failedAnswers < 10)
        if (auto* left = dynamic_cast<CUIControlTextBox*>(GetControl(kAnswersLeft))) left->SetText(std::to_string(10 - m_failedAnswers));
}

void CUIAutoSystem2::ShowVerdict(int result, uint32_t, uint32_t) {
    switch (result) {
        case 1:
        case 2:
        case 3:
            PostText(1900000 + result, 9);
            Toggle();
            break;
        case 6:
            Toggle();
            PostRefusedText();
            break;
        case 8:
            PostText(1899999, 9);
            Toggle();
            m_failedAnswers = 0;
            break;
        // The one handled verdict that does not toggle the window.
        case 154: PostText(1702001, 12); break;
        default: break;
    }
}

void CUIAutoSystem2::OnModelChanged(int change) {
    if (change == itemuse::kAutoAnnounce) SetAnnouncePending();
    else CUIAutoChallengeBase::OnModelChanged(change);
}
