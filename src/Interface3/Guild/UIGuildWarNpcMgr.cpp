#include "Interface3/Guild/UIGuildWarNpcMgr.h"

#include "Interface3/Guild/GuildDataManager.h"

void CUIGuildWarNpcMgr::RefreshGuildPage() {
    m_guildPage.clear();
    if (!g_pGuildDataMgr) return;
    for (const auto& [id, record] : g_pGuildDataMgr->Guilds())
        if (record->listed) m_guildPage.push_back(id);
}

void CUIGuildWarNpcMgr::ShowWarEntries(int pageFlag, const std::vector<int32_t>& guilds) {
    m_warPageFlag = pageFlag;
    m_warPage = guilds;
    m_scores = false;
}

void CUIGuildWarNpcMgr::ShowWarScores(int pageFlag, const std::vector<int32_t>& guilds) {
    m_warPageFlag = pageFlag;
    m_warPage = guilds;
    m_scores = true;
}
