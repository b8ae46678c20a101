#pragma once
// Window 489, laid out by "KillingList_ranking_B.ui": the mercenary ranking, a page of the ranking
// window, asked for on its first opening and paged here, ten a page (pages 0-based).
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"

class CUIHonorMngRanking;

class CUIHonorSoldierRankingDlg : public CUIMercenaryDialog {
public:
    static constexpr int kWindowId = 489;
    static constexpr int kRows = 100, kRowsPerPage = 10, kAnswerRows = 50;
    enum Control {
        kTitle = 0, kKillTab = 1, kClose = 2, kPageText = 3, kFirst = 4, kPrevious = 5, kNext = 6, kLast = 7,
        kRankFirst = 8, kMarkFirst = 18, kNameFirst = 28, kGuildFirst = 38, kPointsFirst = 48, kBadgeFirst = 58,
    };

    explicit CUIHonorSoldierRankingDlg(CUIHonorMngRanking* owner);

    void Activate() override;
    bool OnLButtonUp() override;
    void Show() override;

    // count rows of 149 bytes.
    void SetRankingData(const uint8_t* rows, int count);
    void ShowPage(int page);
    // A failed answer: the next opening asks again.
    void ClearRequested() { m_requested = false; }

    int GetPage() const { return m_page; }
    int GetLastPage() const { return m_lastPage; }
    bool WasRequested() const { return m_requested; }
    const MercenaryRankEntry& GetRow(int index) const { return m_rows[index]; }

protected:
    void MoveTo(int x, int y) override;
    void Anchor(int x, int y) override;

private:
    CUIHonorMngRanking* m_owner;
    int m_lastPage = 0;
    int m_page = 0;
    bool m_requested = false;
    MercenaryRankEntry m_rows[kRows];
};
