#include "Interface3/Guild/UIGuildMemberMgr.h"

#include "Interface3/Guild/GuildDataManager.h"

#include <algorithm>

void CUIGuildMemberMgr::RemoveMember(int memberId) {
    if (GuildDataManager* m = g_pGuildDataMgr)
        m->memberInfos.erase(std::remove_if(m->memberInfos.begin(), m->memberInfos.end(),
                                            [memberId](const GuildMemberInfo& i) { return i.characterId == uint32_t(memberId); }),
                             m->memberInfos.end());
    RefreshMembers();
}

void CUIGuildMemberMgr::RefreshMembers() {
    m_names.clear();
    if (const GuildDataManager* m = g_pGuildDataMgr)
        for (const GuildMemberInfo& info : m->memberInfos) m_names.push_back(info.name);
}
