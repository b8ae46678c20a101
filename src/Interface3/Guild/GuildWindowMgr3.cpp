#include "Interface3/Guild/GuildWindowMgr3.h"

#include "Interface3/Guild/GuildDataManager.h"

void CGuildWindowMgr3::RefreshSkillPage() {
    m_skillIcons.clear();
    if (!g_pGuildDataMgr) {
        m_skillPoints = 0;
        return;
    }
    m_skillPoints = g_pGuildDataMgr->GetGuildSkillPoints();
    for (const auto& [kind, level] : g_pGuildDataMgr->GetGuildSkills()) m_skillIcons.push_back(kind);
}
