#pragma once
// Window 472, laid out by "KillingList_ranking_A.ui": the kill ranking, a page of the ranking
// window. Its hundred rows are asked for once a run and paged here, ten a page (pages 1-based).
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"

class CUIHonorMngRanking;

class CUIHonorKillRankingDlg : public CUIMercenaryDialog {
public:
    static constexpr int kWindowId = 472;
    static constexpr int kRows = kKillRankingRows, kRowsPerPage = 10;
    static constexpr int kRowBytes = kRows * KillRankEntry::kSize;
    enum Control {
        kTitle = 0, kMercenaryTab = 1, kClose = 2, kPageText = 3, kFirst = 4, kPrevious = 5, kNext = 6, kLast = 7,
        kBadgeFirst = 8, kRankFirst = 18, kMarkFirst = 28, kNameFirst = 38, kGuildFirst = 48, kValueFirst = 58,
    };

    explicit CUIHonorKillRankingDlg(CUIHonorMngRanking* owner);

    void Activate() override;
    bool OnLButtonUp() override;
    void Show() override;

    // The answer's 100 rows (4800 bytes) and its total.
    void SetRankingData(const uint8_t* rows, int32_t total);
    void ShowPage(int page, bool forced);

    int GetPageCount() const { return m_pageCount; }
    int GetPage() const { return m_page; }
    bool WasRequested() const { return m_requested != 0; }
    void ClearRequested() { m_requested = 0; }
    const KillRankEntry& GetRow(int index) const { return m_rows[index]; }

protected:
    void MoveTo(int x, int y) override;
    void Anchor(int x, int y) override;

private:
    int m_pageCount = 1;
    int m_page = 1;
    int m_requested = 0;
    CUIHonorMngRanking* m_owner;
    KillRankEntry m_rows[kRows];
};
