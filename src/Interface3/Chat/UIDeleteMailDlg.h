#pragma once
// Windows 486 ("post_pop_postdelete.ui", received mails and the read window) and 487
// ("Post_pop_Selectdelete.ui", the mailbox): the confirmation of deleting one mail. A cancelled
// deletion stays pending, so a later OK deletes the same mail.
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"

#include <cstdint>

namespace KavelUIHelper {

class CUIDeleteMailDlg : public UIHelperTableWindow<CUIDeleteMailDlg>, public UIHelperReportCtrl {
public:
    static constexpr int kWindowId = 486;
    static constexpr int kBoxWindowId = 487;
    enum Control { kDragHandle = 0, kCancel = 1, kConfirm = 2, kCancel2 = 3 };

    CUIDeleteMailDlg(int windowId, const char* layout);

    void SetPendingDelete(int32_t playerId, int32_t mailId) {
        m_playerId = playerId;
        m_mailId = mailId;
    }
    int32_t PendingMail() const { return m_mailId; }
    void Confirm(const UIEventRecord& = UIEventRecord());
    void Cancel(const UIEventRecord& = UIEventRecord());

private:
    int32_t m_playerId = -1;
    int32_t m_mailId = -1;
};

}  // namespace KavelUIHelper
