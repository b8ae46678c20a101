#pragma once
// The client's guild model: the player's own guild as the server describes it.
#include <cstdint>
#include <string>

class GuildDataManager {
public:
    static constexpr size_t kGuildNameMax = 17;
    static constexpr size_t kGuildMessageMax = 100;

    GuildDataManager();
    virtual ~GuildDataManager();
    GuildDataManager(const GuildDataManager&) = delete;
    GuildDataManager& operator=(const GuildDataManager&) = delete;

    // The guild notice; an empty text (never null) when none is held. Valid until the notice changes.
    const char* GetNoticeText() const { return m_guildMessage.c_str(); }
    // True when the local player exists, has a guild id and the own guild's name is known.
    bool HasGuild() const;

    // Texts come from fixed wire fields: at most the field's length is read, so an unterminated
    // field cannot run past it. Null or empty clears.
    void SetGuildName(const char* name);
    void SetGuildMessage(const char* text);
    const std::string& GetGuildName() const { return m_guildName; }

    // The player entity answers the local player's guild id while the player exists.
    using LocalPlayerGuildQuery = bool (*)(int32_t& guildId);
    static void SetLocalPlayerGuildQuery(LocalPlayerGuildQuery query);

private:
    std::string m_guildName;
    std::string m_guildMessage;
};

extern GuildDataManager* g_pGuildDataMgr;
