#pragma once
// The client's guild model: the player's own guild as the server describes it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGuildWareHouse;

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
    // Texts 7701-7710 for guild levels 1-10; empty otherwise.
    static std::string GetGuildLevelText(int level);

    // Prints the text of a guild result code as one chat line of type 12 (nothing without a chat
    // sink); a code with a voice also plays it.
    void ShowGuildResult(int code);
    // The text id (0: an empty line; -1: the formatted code 119 line) and voice of a result code.
    struct GuildResultText {
        int textId;
        int secondTextId;  // printed right after the first, 0 for none
        const char* voice;
    };
    static GuildResultText LookupGuildResult(int code);

    // The server names a guild: the local player's own character id founds the player's guild; the
    // own guild id takes the name on the player and here (printed with text 7542); a name of 1-17
    // characters goes on to the entities of that guild.
    void OnGuildNamed(uint32_t guildId, const char* name);
    uint32_t GetOwnGuildId() const { return m_ownGuildId; }
    uint32_t GetMasterId() const { return m_masterId; }
    // The own member's permissions: authority bits 1, 2, 5, 6 and 7 kept as five flags (0xFF all).
    void SetOwnAuthority(uint8_t authority);
    uint16_t GetOwnPermissions() const { return m_ownPermissions; }

    // Guild relations the hostility and attack rules ask: the own guild, its allies and its enemies.
    bool IsMyGuild(uint32_t guildId) const { return guildId != 0 && guildId == m_ownGuildId; }
    bool IsAllyGuild(uint32_t guildId) const { return guildId != 0 && m_allies.count(guildId) != 0; }
    bool IsHostileGuild(uint32_t guildId) const { return guildId != 0 && m_hostiles.count(guildId) != 0; }
    void SetAllyGuild(uint32_t guildId, bool on);
    void SetHostileGuild(uint32_t guildId, bool on);
    // Keeps the name of every guild a seen player belongs to (the first name of an id stays).
    void NoteGuild(uint32_t guildId, const char* name);
    const char* FindGuildName(uint32_t guildId) const;

    // The guild's skills as the server lists them (guild kinds only) and its unspent skill points.
    void ClearGuildSkills() { m_guildSkills.clear(); }
    void SetGuildSkill(uint16_t kind, uint8_t level) { m_guildSkills[kind] = level; }
    const std::map<uint16_t, uint8_t>& GetGuildSkills() const { return m_guildSkills; }
    void SetGuildSkillPoints(int32_t points) { m_guildSkillPoints = points; }
    int32_t GetGuildSkillPoints() const { return m_guildSkillPoints; }
    // The guild's points, which guild skill uses spend.
    void SetGuildPoints(int64_t points) { m_guildPoints = points; }
    int64_t GetGuildPoints() const { return m_guildPoints; }
    // The guild relations of the map login: each pair relates its guild to the own guild (the
    // related guild keeps the pair's value, each lists the other); with a second guild, the two
    // relate to each other and the second list relates its guilds to the second guild.
    struct Relation {
        uint32_t guildId;
        int32_t value;
    };
    void ApplyLoginRelations(uint32_t ownGuildId, const std::vector<Relation>& own, const std::vector<Relation>& second);
    void SetSecondGuildId(uint32_t guildId) { m_secondGuildId = guildId; }
    // The value a guild holds towards another; 0 when they are not related.
    int32_t GetRelationValue(uint32_t guildId, uint32_t otherGuildId) const;
    bool IsGuildLoaded(uint32_t guildId) const { return m_loadedGuilds.count(guildId) != 0; }
    // The guild warehouse, made at the first need with create.
    CGuildWareHouse* GetWareHouse(bool create);

private:
    GuildDataManager* m_previous;
    void Relate(uint32_t a, uint32_t b, int32_t value);
    std::map<uint32_t, std::map<uint32_t, int32_t>> m_relations;
    std::set<uint32_t> m_loadedGuilds;
    uint32_t m_secondGuildId = 0;
    std::set<uint32_t> m_allies;
    std::set<uint32_t> m_hostiles;
    std::map<uint32_t, std::string> m_knownGuilds;
    std::string m_guildName;
    std::string m_guildMessage;
    uint32_t m_ownGuildId = 0;
    uint32_t m_masterId = 0;
    uint16_t m_ownPermissions = 0;
    std::map<uint16_t, uint8_t> m_guildSkills;
    int32_t m_guildSkillPoints = 0;
    int64_t m_guildPoints = 0;
    std::unique_ptr<CGuildWareHouse> m_wareHouse;
};

extern GuildDataManager* g_pGuildDataMgr;
