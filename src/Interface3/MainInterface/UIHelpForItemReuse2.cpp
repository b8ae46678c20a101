/*
 * Fills a list box with consecutive game texts once, at construction, and then passes clicks and
 * wheel turns to the layout's controls. A layout without exactly three controls and a list at
 * index 2 makes the window unopenable.
 */
#include "Interface3/MainInterface/UIHelpForItemReuse2.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "tables/TextMgr.h"

#include <cstring>

CUIHelpForItemReuse2::CUIHelpForItemReuse2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Recycle2_help.ui");
    ResetToLayout();
    Fill();
}

void CUIHelpForItemReuse2::Fill() {
    m_rows = 0;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(2));
    if (GetControlCount() != 3 || !list) {
        SetOpenable(false);
        return;
    }
    list->SetMaxItems(kListLimit);
    CTextMgr* texts = CTextMgr::GetInstance();
    // Ids 1940001 to 1940090 are tried, 90 at most, which matches kListLimit; the end id itself is
    // not read.
    for (int id = kFirstText; texts && id < kEndText; ++id) {
        const char* line = texts->GetText(id);
        if (!line || !*line || std::strcmp(line, "PAGE_END") == 0) break;  // a missing text ends the page too
        list->AddString(line, 13, false, 15, 0, 0, 2);
        ++m_rows;
    }
    list->Relayout();
    list->SetScrollPos(0);
}

// The first control that takes the release ends the search; only control 1 closes the window.
bool CUIHelpForItemReuse2::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if (i == 1) {
            CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
            if (ui) ui->CloseWindowLater(kWindowId);
        }
        return true;
    }
    return false;
}

bool CUIHelpForItemReuse2::OnMouseWheel(int delta) {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseWheel(delta)) return true;
    return false;
}

void CUIHelpForItemReuse2::ResetPosition() {
    ApplyAnchor(GetAnchorKind());
    UpdateChildPositions();
}
