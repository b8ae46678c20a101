#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"

#include "Interface3/Guild/GuildDataManager.h"

void CUIAreaOccupyGuildWarInfo::ShowGuild(int32_t guildId) {
    m_shown = Shown{};
    const GuildRecord* record = g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(guildId) : nullptr;
    if (!record) return;
    m_shown.guildId = guildId;
    m_shown.name = record->name;
    m_shown.masterName = record->masterName;
    m_shown.memberCount = record->memberCount;
    if (const GuildRecord* ally = g_pGuildDataMgr->FindGuild(record->allyGuildId)) m_shown.allyName = ally->name;
}
