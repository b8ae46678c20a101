#pragma once
// Window 483, laid out by "post_send.ui": the mail being written, with a recipient, a title, a body,
// money and up to eight attached inventory items. It shows the postage and the money left, checks
// the recipient with the server (0x260B) and then sends the mail (0x260A); the sent items and the
// charges leave the player when the server accepts.
#include "Interface3/Chat/UIMailSystem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <map>
#include <memory>
#include <vector>

class NuvorItem;

namespace KavelUIHelper {

class CUISendMail : public UIHelperTableWindow<CUISendMail>, public UIHelperReportCtrl, public screens::ModelListener,
                    public screens::ItemHolder {
public:
    static constexpr int kWindowId = screens::kSendMailWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kMaxAttachments = 8;
    static constexpr int kAttachedText = 7000083;
    static constexpr int kControlCount = 22;
    enum Control {
        kClose = 1, kReceiveTab = 2, kSendTab = 3, kBoxTab = 4, kSend = 5, kReset = 6, kPicker = 7, kSlot0 = 8,
        kBodyBox = 16, kMoneyBox = 17, kRecipientBox = 18, kTitleBox = 19, kFeeBox = 20, kRemainingBox = 21,
    };
    // Postage keys of the reserved settings.
    static constexpr int kMailGroup = 312, kBasisRateKey = 132, kCroneRateKey = 133, kItemRateKey = 134;

    CUISendMail(int windowId, const char* layout);
    ~CUISendMail() override;

    // ---- attachments ----
    // Attaches to the first free slot without the window's checks; false when full or attached.
    bool AttachItem(NuvorItem* item);
    bool AttachCarriedItem(int slot);
    void DropMovingAttachment(int slot);
    void StartMoveAttachment(int slot);
    void CancelMoveAttachment();
    bool IsMoving() const { return m_moving; }
    void DetachItem(const NuvorItem* item);
    std::vector<NuvorItem*> GetAttachments() const;
    NuvorItem* AttachmentAt(int slot) const;
    bool IsAlreadyAttached(const NuvorItem* item) const;
    // True when the item is attached; unless quiet, the text goes to the chat as type 12.
    bool IsItemAttached(const NuvorItem* item, int textId = kAttachedText, bool quiet = false) const;
    bool LetGo(const NuvorItem* item) override {
        DetachItem(item);
        return true;
    }
    bool Holds(const NuvorItem* item, int refusalText) const override {
        return IsItemAttached(item, refusalText ? refusalText : kAttachedText);
    }
    bool IsMailForbidden(const NuvorItem* item) const;
    void RebuildEntries();

    // ---- money and fees ----
    void ComputeFees();
    void ShowFees();
    bool ValidateMoney();
    bool CanAfford();
    void OnMoneyEdited();
    int64_t TotalFee() const { return m_totalFee; }
    int64_t Remaining() const { return m_remaining; }
    int64_t MoneyTyped() const { return m_money; }
    int64_t BasisRate() const { return m_basisRate; }

    // ---- sending ----
    void CheckRecipient();
    void SendMail();
    bool BuildOutgoingMail(OutgoingMail& block, bool report);
    void OnRecipientChecked(uint8_t result);
    void OnSent(uint8_t result);
    void ApplySentMoney();
    void RemoveSentItems();
    void ResetSendWindow();
    void ResetAndCancelMove();
    void ClearSentFlag() { m_sent = false; }
    bool IsSent() const { return m_sent; }
    bool IsSendRequested() const { return m_sendRequested; }
    void SetRecipient(const std::string& name);
    const std::string& TitleSuggestion() const { return m_titleSuggestion; }

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;
    void OnButtonEvent(int index, int event, const UIEventRecord& record) override {
        m_eventControl = index;
        UIHelperTableWindow<CUISendMail>::OnButtonEvent(index, event, record);
    }

private:
    void OnCloseButton(const UIEventRecord&);
    void OnReceiveTab(const UIEventRecord&);
    void OnSendTab(const UIEventRecord&);
    void OnBoxTab(const UIEventRecord&);
    void OnSendButton(const UIEventRecord&);
    void OnResetButton(const UIEventRecord&);
    void OnPickerButton(const UIEventRecord&);
    void OnSlotUp(const UIEventRecord&);
    void OnSlotDown(const UIEventRecord&);
    std::string BoxText(int index) const;
    void SetBoxText(int index, const std::string& text);
    void SetTextBox(int index, const std::string& text);
    void AfterAttachmentChange();
    void StepInputChain();

    std::map<int, std::unique_ptr<MailItemCell>> m_cells;
    std::vector<MailAttachmentEntry> m_entries;
    OutgoingMail m_block;
    int64_t m_sentCharge = 0;
    int64_t m_money = 0, m_itemFee = 0, m_moneyCharge = 0, m_totalFee = 0, m_remaining = 0;
    int64_t m_basisRate = 1000, m_croneRate = 10000, m_itemRate = 10000;
    std::string m_titleSuggestion;
    int m_movingSlot = -1;
    bool m_moving = false, m_sendRequested = false, m_sent = false;
    int m_eventControl = -1;
};

// The send-mail window when it exists.
CUISendMail* FindSendMailWindow();
// True when the send window holds the item attached; unless quiet, the text goes to the chat (type 12).
bool IsAttachedToMail(const NuvorItem* item, int textId, bool quiet);

}  // namespace KavelUIHelper
