#pragma once
// Window 484, laid out by "post_read.ui": one mail after its read request, with the sender, the
// body, the money and up to eight attached items. The player takes single items or the money,
// replies, deletes the mail or submits it (0x2605).
#include "Interface3/Chat/UIMailSystem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <map>
#include <memory>

namespace KavelUIHelper {

class CUIReadMail : public UIHelperTableWindow<CUIReadMail>, public UIHelperReportCtrl, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kReadMailWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 18;
    enum Control {
        kClose = 1, kReply = 2, kSubmit = 3, kDelete = 4, kClose2 = 5, kItem0 = 6, kTakeMoney = 14, kSenderBox = 15,
        kMoneyBox = 16, kBodyList = 17,
    };

    CUIReadMail(int windowId, const char* layout);
    static CUIReadMail* Find();

    void ShowMail(const MailContent& content);
    void TakeItem(int index);
    void TakeMoney();
    void Reply();
    void DeleteShownMail();
    void SubmitShownMail();
    void RemoveTakenItem();
    void ClearReadWindow();
    void ClearMoney();
    void SetMoneyButtonEnabled(bool enabled);
    void SetSubmitEnabled(bool enabled);
    void ClearFlags() { m_moneyRequested = m_itemRequested = m_submitRequested = false; }
    void ClearMoneyRequest() { m_moneyRequested = false; }
    void ClearItemRequest() { m_itemRequested = false; }
    void ClearSubmitRequest() { m_submitRequested = false; }
    bool IsMoneyRequested() const { return m_moneyRequested; }
    bool IsItemRequested() const { return m_itemRequested; }
    bool IsSubmitRequested() const { return m_submitRequested; }
    void SetMailKind(int32_t kind) { m_kind = kind; }
    // The answer to the submit (0x2605).
    void OnSubmitAnswer(uint8_t result);

    const MailContent& Content() const { return m_content; }
    int ItemsLeft() const { return m_itemsLeft; }
    const MailItemCell* Cell(int index) const;

    void Show() override;
    void Deactivate() override;

private:
    void OnCloseButton(const UIEventRecord&);
    void OnReplyButton(const UIEventRecord&);
    void OnSubmitButton(const UIEventRecord&);
    void OnDeleteButton(const UIEventRecord&);
    void OnItemButton(const UIEventRecord&);
    void OnMoneyButton(const UIEventRecord&);
    void Close();

    MailContent m_content;
    int32_t m_kind = 0;
    int m_itemsLeft = 0;
    int m_takingIndex = -1;
    std::map<int, std::unique_ptr<MailItemCell>> m_cells;
    bool m_moneyRequested = false, m_itemRequested = false, m_submitRequested = false;
    int m_eventControl = -1;

public:
    void OnButtonEvent(int index, int event, const UIEventRecord& record) override {
        m_eventControl = index;
        UIHelperTableWindow<CUIReadMail>::OnButtonEvent(index, event, record);
    }
};

}  // namespace KavelUIHelper
