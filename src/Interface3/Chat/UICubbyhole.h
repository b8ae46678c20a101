#pragma once
// Window 482, laid out by "post_storage.ui": the mailbox, the same six-row list as the received
// mails in two sub-tabs (list types 4 and 0x1004), without attachment columns, take-all or submit.
#include "Interface3/Chat/UIMailSystem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

namespace KavelUIHelper {

class CUICubbyhole : public CUIMailSystem, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kMailBoxWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 64;
    enum Control {
        kClose = 1, kReceiveTab = 2, kSendTab = 3, kBoxTab = 4, kCheckAll = 5, kDelete = 6, kOpenChecked = 7,
        kClose2 = 8, kSubTab1 = 9, kSubTab2 = 10, kPrevPage = 11, kNextPage = 12, kOpenRow0 = 13, kSenderCol = 19,
        kTitleCol = 25, kDaysCol = 31, kCheckRow0 = 37, kImageA = 43, kImageB = 44, kPageBox = 45, kLabelCol = 46,
    };

    CUICubbyhole(int windowId, const char* layout);
    static CUICubbyhole* Find();

    int ClampPageLimit() override;
    void CreateRowControls() override;
    void ClearRows() override;
    void RequestMailList() override;
    void UpdateList() override;
    void FillRow(int row, const std::string& attachmentText, const MailListPage& page) override;
    // The rows of a stored page; the count of records shown.
    virtual int FillFromList(const MailListPage& page);

    void Activate() override;
    // The list answer for one of this window's list types.
    void OnListPage(const MailListPage& page);

private:
    void OnCloseButton(const UIEventRecord&);
    void OnReceiveTab(const UIEventRecord&);
    void OnSendTab(const UIEventRecord&);
    void OnBoxTab(const UIEventRecord&);
    void OnCheckAll(const UIEventRecord&);
    void OnDelete(const UIEventRecord&);
    void OnOpenChecked(const UIEventRecord&);
    void OnSubTab1(const UIEventRecord&);
    void OnSubTab2(const UIEventRecord&);
    void OnPrevPage(const UIEventRecord&);
    void OnNextPage(const UIEventRecord&);
    void OnOpenRow(const UIEventRecord&);
    void ShowSubTab(int32_t listType);
};

}  // namespace KavelUIHelper
