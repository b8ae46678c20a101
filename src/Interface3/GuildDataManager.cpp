/*
 * Keeps the guild name and notice as bounded copies and publishes the latest constructed manager
 * through a global pointer.
 */
#include "Interface3/GuildDataManager.h"

#include <cstring>

GuildDataManager* g_pGuildDataMgr = nullptr;

namespace {
GuildDataManager::LocalPlayerGuildQuery g_localPlayerGuild = nullptr;

std::string BoundedText(const char* text, size_t max) { return text ? std::string(text, strnlen(text, max)) : std::string(); }
}  // namespace

GuildDataManager::GuildDataManager() { g_pGuildDataMgr = this; }

GuildDataManager::~GuildDataManager() {
    // A manager built later has taken over the pointer, and destroying the older one must not
    // clear it.
    if (g_pGuildDataMgr == this) g_pGuildDataMgr = nullptr;
}

void GuildDataManager::SetLocalPlayerGuildQuery(LocalPlayerGuildQuery query) { g_localPlayerGuild = query; }

bool GuildDataManager::HasGuild() const {
    int32_t guildId = 0;
    // Without a registered query there is no local player to ask.
    if (!g_localPlayerGuild || !g_localPlayerGuild(guildId)) return false;
    return guildId != 0 && !m_guildName.empty();
}

void GuildDataManager::SetGuildName(const char* name) { m_guildName = BoundedText(name, kGuildNameMax); }

void GuildDataManager::SetGuildMessage(const char* text) { m_guildMessage = BoundedText(text, kGuildMessageMax); }
