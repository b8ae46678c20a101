#pragma once
// The client's guild model: the player's own guild, every guild the server has described (with its
// ally and the guilds at war with it), the member lists, skills, marks and the guild warehouse. The
// guild messages write it; the guild requests read it before they send; the attack rule asks it.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CGuildWareHouse;
class CPlayer;
class NuvorTexture2;

namespace guild {
// What the guild model tells its windows.
enum Change : int {
    kMembersAndSkillsChanged = 102,  // the guild window (287) lists its members and skills again
    kGuildsListed = 103,             // the guild-war keeper (196) lists the described guilds again
    kGuildDescribed = 104,           // the war information (218) renames a guild's row (kept value: the guild)
};
}  // namespace guild

// One guild as the server described it; created empty by GetOrCreateGuild.
struct GuildRecord {
    int32_t guildId = 0;
    std::string name;
    int32_t memberCount = 0;
    std::string masterName;
    int32_t level = 0;
    int32_t allyGuildId = 0;
    int32_t listNumber = 0;
    bool openToChallenge = false;
    bool openToAlliance = false;
    int32_t warListByte = 0, warListValue = 0;
    int32_t warListValue2 = 0;
    std::vector<int32_t> hostileGuilds;
    int32_t warState = -1;
    uint8_t listed = 0;
    uint8_t relationsKnown = 0;
    // The relation state the guild notices give it.
    int32_t relationState = 0;

    bool IsHostileTo(int32_t id) const;
    int32_t GetHostileAt(int i) const;
    // Appends id unless listed; true when it was added.
    bool AddHostile(int32_t id);
    void RemoveHostile(int32_t id);
};

// An entry of the rank member lists, from a 34-byte wire entry.
struct GuildListMember {
    static constexpr int kWireSize = 34;
    uint32_t kindWord = 0, characterId = 0;  // the object id
    std::string name;
    int32_t listValue2 = 0;
    bool online = false;
    int32_t listValue1 = 0;
    int32_t grade = 0;
    // Only the guild formation fills these: the second rank figure, the superior's id (0: the top
    // of its chain) and the ids of the subordinates that came in the same answer, in answer order.
    int32_t rankExtra = 0;
    uint32_t parentId = 0;
    std::vector<uint32_t> childIds;
    static GuildListMember Parse(const uint8_t* entry);
    // A 30-byte formation entry: id, name (21), rank figure, online, second rank figure, level
    // (signed 16-bit, taken only when withLevel).
    static constexpr int kFormationEntrySize = 30;
    static GuildListMember ParseFormationEntry(const uint8_t* entry, bool withLevel);
};

// An entry of the member table, from a 49-byte wire entry.
struct GuildMemberInfo {
    static constexpr int kWireSize = 49;
    bool online = false;
    int32_t slotValue = 0;
    uint32_t kindWord = 0, characterId = 0;  // the object id
    std::string name;
    int32_t level = 0, grade = 0, authorityBits = 0, value1 = 0, value2 = 0;
    std::string extraText1, extraText2;
    int32_t formationLevel = 0, formationSlot = 0;
    bool authority1 = false, authority2 = false, authority3 = false, authority4 = false, authority5 = false;
    bool isGrade5 = false, isGrade4 = false, isGrade3 = false, isGrade2 = false, isGrade1 = false;

    static GuildMemberInfo Parse(const uint8_t* entry);
    // The one-hot grade flags (none outside 1-5) and the five authority flags of the bits.
    void SetGrade(int32_t value);
    void SetAuthority(int32_t bits);
};

struct GuildMarkEntry {
    int32_t guildId = 0;
    std::unique_ptr<NuvorTexture2> texture;  // null until an image was read
    GuildMarkEntry();
    ~GuildMarkEntry();
    GuildMarkEntry(GuildMarkEntry&&) noexcept;
};

// Guild marks by guild id: 16 x 16 pictures, each requested once while the game frame lives.
class GuildMarkTable {
public:
    static constexpr int kSide = 16;
    static constexpr uint32_t kImageBytes = 1068;

    GuildMarkEntry* Find(int32_t guildId);
    // A new entry without texture; false (and nothing changes) when the id has one.
    bool AddEmpty(int32_t guildId);
    // The picture of a guild: only an uncompressed 32-bit Targa of width x height; a second
    // picture for a guild with a texture is ignored, a bad one leaves the entry without texture.
    void SetImage(int32_t guildId, int width, int height, uint32_t byteCount, const uint8_t* bytes);
    void Clear();
    size_t Size() const { return m_entries.size(); }

private:
    std::map<int32_t, GuildMarkEntry> m_entries;
};

class GuildDataManager {
public:
    static constexpr size_t kGuildNameMax = 17;
    static constexpr size_t kGuildMessageMax = 100;
    // The message boxes the guild opens, by kind.
    enum BoxKind {
        kBoxJoinRequest = 12, kBoxJoinAnswer = 13, kBoxLeave = 15, kBoxAlliance = 19, kBoxLeave2 = 32,
        kBoxWarEnd = 35, kBoxInvite = 39, kBoxInvitation = 40, kBoxLeave3 = 41,
    };

    GuildDataManager();
    virtual ~GuildDataManager();
    GuildDataManager(const GuildDataManager&) = delete;
    GuildDataManager& operator=(const GuildDataManager&) = delete;

    // ---------------------------------------------------------------- own guild
    const char* GetNoticeText() const { return guildMessage.c_str(); }
    // Texts come from fixed wire fields: at most the field's length is read. Null or empty clears.
    void SetGuildName(const char* name);
    void SetGuildMessage(const char* text);
    const std::string& GetGuildName() const { return guildName; }
    // Typed text into a zero-filled request field: at most maxBytes, cut on a character boundary
    // (no half double-byte character goes out); copied as plain text. Returns the bytes copied.
    static size_t CopyTextField(uint8_t* field, size_t maxBytes, const std::string& text);
    uint32_t GetOwnGuildId() const { return uint32_t(guildId); }

    // ---------------------------------------------------------------- queries
    bool IsMyGuild(uint32_t g) const;
    // True when the local player exists, has a guild id and the own guild's name is known.
    bool HasGuild() const;
    // HasGuild and the local player is the master: a guild's id is its master's character id.
    bool IsOwnMaster() const;
    bool HasAlliance() const { return !allyGuildName.empty() || allyGuildId != 0; }
    bool IsAllyGuild(uint32_t g) const;
    // The attack rule between guilds: at war with mine, the ally of a guild at war with mine, and
    // the same through my ally.
    bool IsHostile(int32_t myGuildId, int32_t g) const;
    bool IsHostileThroughAlly(int32_t myGuildId, int32_t g) const;
    bool IsHostileGuild(uint32_t g) const;
    GuildRecord* FindGuild(int32_t id);
    const GuildRecord* FindGuild(int32_t id) const;
    // The name of a described guild; null when none is known.
    const char* FindGuildName(uint32_t id) const;
    static std::string GetGuildLevelText(int level);
    // A player's guild level as its character sheets show it: nothing without a guild (the level code
    // starts at 1 before any guild).
    static std::string GetMemberGuildLevelText(const CPlayer& player);
    static std::string GetGradeName(int grade);
    static std::string GetWarStateText(int code);
    static int64_t ToMoney(int32_t count) { return int64_t(int32_t(uint32_t(count) * 10000u)); }
    static int64_t GetInfoMoney(int32_t) { return 0; }
    const std::map<int32_t, std::unique_ptr<GuildRecord>>& Guilds() const { return m_guilds; }

    // ---------------------------------------------------------------- changes
    GuildRecord* GetOrCreateGuild(int32_t id);
    void RemoveGuild(int32_t id);
    void ClearGuilds() {
        m_guilds.clear();
        m_guildById.clear();
    }
    void ClearRelations();
    void RemoveHostileEverywhere(int32_t id);
    void LinkAlliance(int32_t a, int32_t b);
    void UnlinkAlliance(int32_t a, int32_t b);
    // A 16-byte hostility pair: guild a, ally of a, guild b, ally of b.
    void LinkHostile(int32_t a, int32_t allyOfA, int32_t b, int32_t allyOfB);
    void UnlinkHostile(int32_t a, int32_t allyOfA, int32_t b, int32_t allyOfB);
    // The relation notices: guild a with its state, guild b with its state (both ids non-zero).
    void AddRelationPair(int32_t a, int32_t stateA, int32_t b, int32_t stateB);
    void RemoveRelationPair(int32_t a, int32_t stateA, int32_t b, int32_t stateB);
    // The relation state of both known records becomes 0.
    void ResetRelationState(int32_t a, int32_t b);
    void SetOwnMemberCount(int32_t count);
    void ResetOwnGuild();
    void ResetOwnGuildKeepId();
    void EndAlliance();
    // A player seen with a guild: its name is kept and its relations are asked once.
    void EnsureGuildRecord(int32_t id, const std::string& name);

    // ---------------------------------------------------------------- members, skills, warehouse
    void AddRankMember(const uint8_t* entry) { rankMemberList.push_back(GuildListMember::Parse(entry)); }
    void AddOtherRankMember(const uint8_t* entry) { otherRankMemberList.push_back(GuildListMember::Parse(entry)); }
    void ClearRankMembers() { rankMemberList.clear(); }
    void ClearOtherRankMembers() { otherRankMemberList.clear(); }
    void AddMemberInfo(const uint8_t* entry) { memberInfos.push_back(GuildMemberInfo::Parse(entry)); }
    void AddMemberInfo(const GuildMemberInfo& info) { memberInfos.push_back(info); }
    void ClearMemberInfos() { memberInfos.clear(); }
    GuildMemberInfo* FindMemberInfo(uint32_t characterId);
    static bool IsGuildSkillKind(int kind) { return (kind >= 36865 && kind <= 36939) || (kind >= 41093 && kind <= 41155); }
    void ClearGuildSkills() { guildSkills.clear(); }
    void SetGuildSkillLevel(int kind, int level);
    int GetGuildSkillLevel(int kind) const;
    const std::map<uint16_t, uint8_t>& GetGuildSkills() const { return guildSkills; }
    void SetGuildSkillPoints(int32_t points) { guildSkillPoints = points; }
    int32_t GetGuildSkillPoints() const { return guildSkillPoints; }
    void SetGuildPoints(int64_t points) { guildPoints = int32_t(points); }
    int64_t GetGuildPoints() const { return guildPoints; }
    void EnsureWarehouse();
    CGuildWareHouse* GetWareHouse() const { return warehouse.get(); }
    // The own member's permissions: authority bits 1, 2, 5, 6 and 7 kept as five flags (0xFF all).
    void SetOwnAuthority(uint8_t authority);
    uint16_t GetOwnPermissions() const { return m_ownPermissions; }

    // ---------------------------------------------------------------- result texts
    // Prints the text of a guild result code as one chat line of type 12 (nothing without a chat
    // sink); a code with a voice plays it first.
    void ShowGuildResult(int code);
    struct GuildResultText {
        int textId;        // 0: an empty line; -1: the formatted code 119 line
        int secondTextId;  // printed right after the first, 0 for none
        const char* voice;
    };
    static GuildResultText LookupGuildResult(int code);

    // ---------------------------------------------------------------- model updates
    struct Relation {
        int32_t guildId;
        int32_t allyId;
    };
    void ApplyMapLoginGuild(const uint8_t* body);  // 0xD109, 49 bytes
    void ApplyLoginRelations(const std::vector<Relation>& first, const std::vector<Relation>& second);
    void ApplyRelations(uint8_t result, int32_t a, const std::vector<Relation>& first, int32_t b,
                        const std::vector<Relation>& second);
    // 0x1C20 (73-byte entries), 0x1C21 (77), 0x1C22 (83): count entries from entries.
    void ApplyGuildList(uint8_t result, int page, int lastPage, int count, const uint8_t* entries);
    void ApplyWarList(int count, const uint8_t* entries);
    void ApplyWarList2(int count, const uint8_t* entries);
    void ApplyGuildInfo(const uint8_t* body);      // 0x2103, 245 bytes
    void ApplyGuildInfoRecord(const uint8_t* body);  // 0x1C03, 168 bytes
    void ApplyGuildSummary(const uint8_t* body);   // 0x212A, 52 bytes
    void OnMemberGuildChanged(uint32_t character, const std::string& name, int32_t g, const std::string& guild);
    void OnMemberJoined(uint32_t character, uint32_t kindWord, const std::string& name, int level, int32_t g,
                        const std::string& guild);
    void OnGuildCreated(int32_t g, const std::string& name);
    void OnJoinAnswer(bool accepted);
    void OnMemberLeft(uint32_t character, const std::string& name, int32_t g, const std::string& guild, bool flag);
    void OnMemberLeft2(uint32_t character, const std::string& name, int32_t g, const std::string& guild, bool flag);
    void OnMemberLeft3(uint32_t character, const std::string& name, int32_t g, const std::string& guild, bool flag);
    void OnGuildDissolved(int32_t g);
    void OnGuildDissolved2(int32_t g);
    void OnLeaveAnswer();
    void OnLeaveAnswer2();
    void OnGradeSettingAnswer(int value);
    // 0x1C01 and 0x2101 success: the name asked for, then text 7542 (the answers carry no name).
    void OnGuildFounded();  // 0x2101 success
    void AnnounceFounding();
    void ApplyMemberTable(int count, const uint8_t* entries);  // 0x2104
    // The ally's name then text 7525 (7637 alone without a name), and the alliance ends.
    void AnnounceAllianceEnd();

    // ---------------------------------------------------------------- requests and prompts
    void RequestEndAlliance();
    void RequestGuildRate(int value);
    void AnswerWarEndRequest(int32_t guild, bool accept);
    void RequestRelations(int32_t guild);
    void RequestAlliance(int32_t guild);
    void RequestChallenge(int32_t guild, double percent);
    void RefuseChallenge(int32_t guild);
    void AcceptChallenge(int32_t guild);
    void RequestWarEnd(int32_t guild);
    void RequestMark(int32_t guild);
    bool PromptInviteToGuild(uint32_t kindWord, uint32_t characterId);
    bool PromptJoinRequest(uint32_t kindWord, uint32_t characterId);
    bool ConfirmLeaveGuild();
    bool ConfirmLeaveGuildAlt();
    bool ConfirmLeaveGuild3();
    bool ShowGuildInvitation(uint32_t kindWord, uint32_t characterId);
    bool ShowJoinRequest(uint32_t kindWord, uint32_t characterId);
    bool ShowWarEndRequest(int32_t guild, const std::string& name);
    bool ShowAllianceProposal(int32_t guild, const std::string& name);

    // ---------------------------------------------------------------- the model (public: the
    // windows and handlers read and write it directly)
    std::string masterName;
    std::string guildName;
    // The name of the last founding request sent, for its answer's line.
    std::string foundingName;
    int32_t memberCount = 0;
    int32_t guildId = 0;
    std::string allyGuildName;
    int32_t allyGuildId = 0;
    std::string allyMasterName;
    int32_t allyMemberCount = 0;
    uint16_t guildFlags = 0;
    std::string guildMessage;
    std::string allyGuildMessage;
    std::string guildMessage2;
    int32_t rankListTotal = 0, rankListCount = 0;
    int32_t otherRankListTotal = 0, otherRankListCount = 0;
    int32_t guildPoints = 0;
    int32_t infoValue1 = 0, infoValue2 = 0;
    int32_t guildSkillPoints = 0;
    std::unique_ptr<CGuildWareHouse> warehouse;
    float rejectPageSeconds = 0.0f;
    int32_t infoByte = 0;
    int32_t gradeSetting = 0;
    uint8_t relationRequestPending = 0;
    // Set while a join request (0x1C04) waits for its answer; the answer clears it.
    uint8_t joinRequestPending = 0;
    std::map<uint16_t, uint8_t> guildSkills;
    std::list<GuildListMember> rankMemberList;
    std::list<GuildListMember> otherRankMemberList;
    std::vector<GuildMemberInfo> memberInfos;
    // Counted by the member tab's chart refresh: members online, members with a chart rank.
    int32_t onlineMemberCount = 0, rankedMemberCount = 0;
    GuildMarkTable guildMarks;

private:
    GuildDataManager* m_previous;
    std::map<int32_t, std::unique_ptr<GuildRecord>> m_guilds;
    // The same records by id in a hash table: the attack rule looks guilds up about 18 times a query
    // (ordered, for the windows' lists, m_guilds stays the owner).
    std::unordered_map<int32_t, GuildRecord*> m_guildById;
    uint16_t m_ownPermissions = 0;
    void TakeAllyFrom(int32_t id);
};

extern GuildDataManager* g_pGuildDataMgr;
