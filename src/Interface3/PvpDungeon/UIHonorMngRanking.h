#pragma once
// Window 499.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIHonorMngRanking : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 499;
    explicit CUIHonorMngRanking(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // Makes child page 472 or 489 the current one and opens the window; nothing when that page is
    // current and shown already.
    void ShowPage(int page);
    int GetCurrentPage() const { return m_page; }
    // The kill ranking answer: its entries (kept whole) split into pages of kRankingPageSize; at
    // least one page, the shown page clamped to the count.
    static constexpr int kRankingBytes = 4800;
    static constexpr int kRankingPageSize = 10;
    void SetRanking(int count, const uint8_t* entries);
    int GetRankingCount() const { return m_rankingCount; }
    int GetRankingPageCount() const { return m_rankingPages; }
    int GetRankingPage() const { return m_rankingPage; }
    void SetRankingPage(int page) { m_rankingPage = page; }
    const std::vector<uint8_t>& GetRankingEntries() const { return m_rankingEntries; }

private:
    CUIMgr* m_manager;
    int m_page = 0;
    bool m_pageShown = false;
    std::vector<uint8_t> m_rankingEntries;
    int m_rankingCount = 0;
    int m_rankingPages = 1;
    int m_rankingPage = 0;
};
