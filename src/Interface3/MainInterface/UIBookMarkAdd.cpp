/*
 * Asks for a name and hands it to BookMarkAddHere by one of two routes registered in the
 * constructor, a click on the ok button or Enter in the edit box, and then closes.
 */
#include "Interface3/MainInterface/UIBookMarkAdd.h"

#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIBookMark.h"
#include "Interface/UIHelper.h"

namespace KavelUIHelper {

CUIBookMarkAdd::CUIBookMarkAdd() : UIHelperTableWindow(kWindowId, "Developer_Bookmark_add.ui") {
    CUIBase* self = this;
    SetButtonText(self, kTitle, "BookMark Append");
    SetButtonText(self, kOk, "Ok");
    SetButtonText(self, kCancel, "Cancle");
    InitEditBox(self, kName, 2, kNameCharacters, true);
    m_buttonHandlers.Register(kOk, kLButtonUp, &CUIBookMarkAdd::OnOkClick);
    m_buttonHandlers.Register(kCancel, kLButtonUp, &CUIBookMarkAdd::OnCancelClick);
    m_editHandlers.Register(kName, kEditEnter, &CUIBookMarkAdd::OnNameEnter);
    m_dragButton = kTitle;
    m_draggable = true;
}

void CUIBookMarkAdd::OnOkClick(const UIEventRecord&) {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* self = this;
    const std::string name = GetEditText(self, kName);
    // Unless the manager finds the bookmark list window, the click is dropped and this window
    // stays open.
    if (!ui || !ui->FindWindowById(CUIBookMark::kWindowId) || name.empty()) return;
    BookMarkAddHere(name);
    ui->CloseWindow(kWindowId);
}

void CUIBookMarkAdd::OnCancelClick(const UIEventRecord&) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIBookMarkAdd::OnNameEnter(const UIEventRecord& record) {
    // The name comes from the event record, not from the edit box, and the list window is not
    // looked for.
    BookMarkAddHere(record.text);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

}  // namespace KavelUIHelper
