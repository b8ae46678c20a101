/*
 * Asks for confirmation before one mail is deleted. SetPendingDelete must supply the player and
 * mail first; Confirm sends the request and forgets them, while Cancel only closes the window.
 */
#include "Interface3/Chat/UIDeleteMailDlg.h"

#include "Interface/UIMgr.h"
#include "Network/MailRecords.h"
#include "Interface3/Chat/UIReceiveMail.h"

namespace KavelUIHelper {

CUIDeleteMailDlg::CUIDeleteMailDlg(int windowId, const char* layout)
    : UIHelperTableWindow<CUIDeleteMailDlg>(windowId, layout) {
    m_buttonHandlers.Register(kCancel, kLButtonUp, &CUIDeleteMailDlg::Cancel);
    m_buttonHandlers.Register(kConfirm, kLButtonUp, &CUIDeleteMailDlg::Confirm);
    m_buttonHandlers.Register(kCancel2, kLButtonUp, &CUIDeleteMailDlg::Cancel);
    m_dragButton = kDragHandle;
    m_draggable = true;
}

void CUIDeleteMailDlg::Confirm(const UIEventRecord&) {
    // An id of -1 means nothing is pending, and the dialog then stays open.
    if (m_playerId == -1 || m_mailId == -1) return;
    SendMailDelete(m_mailId, uint32_t(m_playerId));
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->IsWindowOpen(CUIReceiveMail::kWindowId))
        if (CUIReceiveMail* receive = CUIReceiveMail::Find()) receive->ClearView();
    // Forgetting the ids keeps a second confirmation from sending the same deletion again.
    m_playerId = m_mailId = -1;
    // GetId is used because the class serves two window ids.
    if (ui) ui->CloseWindow(GetId());
}

void CUIDeleteMailDlg::Cancel(const UIEventRecord&) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(GetId());
}

}  // namespace KavelUIHelper
