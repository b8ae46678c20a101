#pragma once
// Window 498, laid out by "KillingList_merce_a.ui": a page of the honor window listing the contracts
// the local player commissioned (up to twenty, five a page), with the tracked players' online state,
// their recall and the claim of a finished contract.
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"

class CUIHonorWindow;

class CUIHonorProgressSoldier : public CUIMercenaryDialog {
public:
    static constexpr int kWindowId = 498;
    static constexpr int kRows = 20, kRowsPerPage = 5;
    static constexpr uint32_t kOnlineColour = 0xFFFFFFFFu, kOfflineColour = 0xFF909090u;
    enum Control {
        kTitle = 0, kKillersTab = 1, kCommissionTab = 2, kClose = 3, kPageText = 4, kFirst = 5, kPrevious = 6,
        kNext = 7, kLast = 8, kNameFirst = 9, kGuildFirst = 14, kMarkFirst = 19, kRecallFirst = 24,
        kCountFirst = 29, kGiveUpFirst = 34, kStateFirst = 39, kClaimFirst = 44,
    };

    explicit CUIHonorProgressSoldier(CUIHonorWindow* owner);

    void Activate() override;
    void Deactivate() override;
    bool OnLButtonUp() override;
    void Show() override;

    void RequestList();
    void SetProgressList(int count, const uint8_t* rows);
    void ShowPage(int page, bool forced);
    int SetPlayerOnline(uint32_t playerId);
    int SetPlayerOffline(uint32_t playerId);
    void RequestClaim(int index);
    void OnClaimAnswer();
    int RequestRecall(int index);
    void OnGiveUpAnswer(int32_t number, int32_t kind);
    void OnProgressNotice(int32_t number, int32_t kind);

    bool IsPending() const { return m_pending != 0; }
    int GetPageCount() const { return m_pageCount; }
    int GetPage() const { return m_page; }
    const ProgressRow& GetRow(int index) const { return m_rows[index]; }

protected:
    void MoveTo(int x, int y) override;
    void Anchor(int x, int y) override;

private:
    int SetOnline(uint32_t playerId, uint8_t online, int text);
    bool HasNumber(int32_t number) const;

    int m_rowsPerPage = kRowsPerPage;
    int m_pageCount = 1;
    int m_page = 0;
    CUIHonorWindow* m_owner;
    int m_pending = 0;
    ProgressRow m_rows[kRows];
};
