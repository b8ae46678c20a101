/*
 * Fills the two lists of the help window with game texts and answers its clicks and wheel. The
 * constructor loads the layout and passes a range of text numbers to Fill for each list, so the
 * rows stay as they were when the window was made.
 */
#include "Interface3/MainInterface/BeginAdviser.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "tables/TextMgr.h"

CBeginAdviser::CBeginAdviser(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Start_Help.ui");
    UpdateChildPositions();
    Fill(kFirstSteps, kFirstList[0], kFirstList[1]);
    Fill(kKeys, kSecondList[0], kSecondList[1]);
}

std::vector<std::string> CBeginAdviser::HelpTexts(int first, int last) {
    std::vector<std::string> lines;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return lines;
    for (int id = first; id <= last; ++id) {
        // Any of texts 6100001 to 6100199 and 6100201 to 6100399: a number without a text is no row.
        const char* text = texts->GetText(id);
        if (text && *text) lines.emplace_back(text);
    }
    return lines;
}

void CBeginAdviser::Fill(int control, int first, int last) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(control));
    if (!list) return;
    for (const std::string& line : HelpTexts(first, last)) list->AddString(line.c_str(), 13, false, 15, 0, 0, 2);
    // The list gets its own rectangle again after the rows are in, and then starts at the first
    // row.
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    list->SetScrollPos(0);
}

bool CBeginAdviser::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked == kClose) {
        hud::PlayUiSound("click.wav");
        // The close is put off because this handler is still running in the window.
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    }
    return clicked >= 0;
}

bool CBeginAdviser::OnMouseWheel(int delta) {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseWheel(delta)) return true;
    return false;
}
