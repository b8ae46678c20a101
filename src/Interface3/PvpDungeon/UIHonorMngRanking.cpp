#include "Interface3/PvpDungeon/UIHonorMngRanking.h"

#include "Interface/UIMgr.h"

void CUIHonorMngRanking::ShowPage(int page) {
    if (page == m_page && m_pageShown && IsActive()) return;
    m_page = page;
    m_pageShown = true;
    if (m_manager) m_manager->OpenWindow(kWindowId, 0);
}
