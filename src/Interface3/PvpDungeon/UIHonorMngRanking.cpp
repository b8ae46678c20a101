#include "Interface3/PvpDungeon/UIHonorMngRanking.h"

#include "Interface/UIMgr.h"

void CUIHonorMngRanking::ShowPage(int page) {
    if (page == m_page && m_pageShown && IsActive()) return;
    m_page = page;
    m_pageShown = true;
    if (m_manager) m_manager->OpenWindow(kWindowId, 0);
}

void CUIHonorMngRanking::SetRanking(int count, const uint8_t* entries) {
    m_rankingEntries.assign(entries, entries + kRankingBytes);
    m_rankingCount = count < 0 ? 0 : count;
    m_rankingPages = m_rankingCount == 0 ? 1 : (m_rankingCount + kRankingPageSize - 1) / kRankingPageSize;
    if (m_rankingPage >= m_rankingPages) m_rankingPage = m_rankingPages - 1;
    if (m_rankingPage < 0) m_rankingPage = 0;
}
