#pragma once
// Window 497, laid out by "KillingList_merce_B.ui": a page of the honor window listing the contracts
// the local player holds as a mercenary (up to three).
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"

class CUIHonorWindow;

class CUIHonorCommissionSoldier : public CUIMercenaryDialog {
public:
    static constexpr int kWindowId = 497;
    static constexpr int kRows = 3;
    enum Control {
        kTitle = 0, kKillersTab = 1, kProgressTab = 2, kClose = 3, kSecondNameFirst = 4, kGuildFirst = 7,
        kFirstNameFirst = 10, kStateFirst = 13, kRemoveFirst = 16, kMarkFirst = 19, kGiveUpFirst = 22,
    };

    explicit CUIHonorCommissionSoldier(CUIHonorWindow* owner);

    void Activate() override;
    void Deactivate() override;
    bool OnLButtonUp() override;
    void Show() override;

    void RequestList();
    void RequestRemove(int32_t number);
    // count rows of 113 bytes.
    void SetCommissionList(int count, const uint8_t* rows);
    void OnRemoveAnswer();
    void OnGiveUpAnswer(int32_t number, int32_t kind);
    void OnCommissionNotice(int32_t number, int32_t kind);

    bool IsPending() const { return m_pending != 0; }
    int GetCount() const { return m_count; }
    const CommissionRow& GetRow(int r) const { return m_rows[r]; }

protected:
    void MoveTo(int x, int y) override;
    void Anchor(int x, int y) override;

private:
    const CommissionRow* FindRow(int32_t number) const;

    int m_count = 0;
    CUIHonorWindow* m_owner;
    int m_pending = 0;
    CommissionRow m_rows[kRows];
};
