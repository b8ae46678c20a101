#pragma once
// Window 481, laid out by "post_recive.ui": the received mails, six to a page in two sub-tabs (list
// types 11 and 0x100B), each row with its attachment icon. It opens a mail in the read window, takes
// the money and items of every checked mail in one go, submits checked mails without attachments
// and deletes checked mails.
#include "Interface3/Chat/UIMailSystem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <deque>
#include <map>
#include <memory>

namespace KavelUIHelper {

class CUIReceiveMail : public CUIMailSystem, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kReceiveMailWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 89;
    enum Control {
        kClose = 1, kReceiveTab = 2, kSendTab = 3, kBoxTab = 4, kCheckAll = 5, kDelete = 6, kTakeAll = 7, kSubmit = 8,
        kClose2 = 9, kSubTab1 = 10, kSubTab2 = 11, kPrevPage = 12, kNextPage = 13, kOpenRow0 = 14, kPageBox = 20,
        kSenderCol = 21, kTitleCol = 27, kAttachCol = 33, kDateCol = 39, kDaysCol = 45, kCheckRow0 = 51,
        kSeveralIcon = 57, kMoneyIcon = 58, kLabelCol = 59,
    };
    // A take-money request waiting its turn.
    struct MoneyEntry {
        uint32_t playerId = 0;
        int32_t mailId = 0;
        int64_t money = 0;
    };

    CUIReceiveMail(int windowId, const char* layout);
    ~CUIReceiveMail() override;
    static CUIReceiveMail* Find();

    void OpenMail(int row) override;
    int ClampPageLimit() override;
    void CreateRowControls() override;
    void ClearRows() override;
    void RequestMailList() override;
    void UpdateList() override;
    void FillRow(int row, const std::string& attachmentText, const MailListPage& page) override;

    void Activate() override;
    void Show() override;

    // The list answer for one of this window's list types.
    void OnListPage(const MailListPage& page);
    void FillFromPage(const MailListPage& page);
    void ClearView();
    void ReloadAfterAction();
    void ReloadIfIdle();
    void ClearPending() { m_listPending = false; }
    bool IsListPending() const { return m_listPending; }

    // Take all.
    void TakeAll();
    void ProcessNextTakeAll();
    // True when more checked mails remain.
    bool PopTakeAll();
    void QueueMailAttachments(const MailContent& content);
    void QueueMailItems(const MailContent& content);
    void TakeNextMoney();
    void TakeNextItem();
    bool IsBulkRead() const { return m_bulkRead; }
    bool IsTakeAllRunning() const { return m_takeAllRunning; }

    // Answers.
    void OnMailRead(const MailContent& content);
    void OnMoneyTaken(uint8_t result, int64_t amount);
    void OnItemTaken(uint8_t result, int32_t mailId, const NuvorID2& item, uint8_t inventory, uint8_t slot);
    void OnSubmitAnswer(uint8_t result);

    // Submit checked mails (0x2603).
    void SubmitSelectedMails();
    void SubmitNextSelected();

    const std::deque<MoneyEntry>& MoneyQueue() const { return m_moneyQueue; }
    const std::map<int32_t, std::deque<QR_ITEM>>& PendingItems() const { return m_pendingItems; }
    const MailItemCell* Cell(int row) const;

private:
    void OnCloseButton(const UIEventRecord&);
    void OnReceiveTab(const UIEventRecord&);
    void OnSendTab(const UIEventRecord&);
    void OnBoxTab(const UIEventRecord&);
    void OnCheckAll(const UIEventRecord&);
    void OnDelete(const UIEventRecord&);
    void OnTakeAll(const UIEventRecord&);
    void OnSubmit(const UIEventRecord&);
    void OnSubTab1(const UIEventRecord&);
    void OnSubTab2(const UIEventRecord&);
    void OnPrevPage(const UIEventRecord&);
    void OnNextPage(const UIEventRecord&);
    void OnOpenRow(const UIEventRecord&);
    void ShowSubTab(int32_t listType);
    void AddTakenItem(int32_t mailId, const NuvorID2& item, uint8_t inventory, uint8_t slot);
    MailItemCell& CellFor(int row, const NuvorID2& item);
    void Reload();

    std::map<int, std::unique_ptr<MailItemCell>> m_cells;
    std::deque<int> m_takeAll, m_submit;
    std::deque<MoneyEntry> m_moneyQueue;
    std::map<int32_t, std::deque<QR_ITEM>> m_pendingItems;
    bool m_listPending = false;
    bool m_itemsPending = false;
    bool m_takeAllRunning = false;
    bool m_bulkRead = false;
};

}  // namespace KavelUIHelper
