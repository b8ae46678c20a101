/*
 * Keeps what the client knows about guilds: its own guild's name, message and permissions, the
 * names of other guilds, allies and hostiles, and a table of relation values between guilds.
 * OnGuildNamed and ApplyLoginRelations take in news and spread it over these stores, which the
 * getters then read. A second part turns guild result codes into a chat line and sometimes a
 * voice. Guild id 0 means no guild throughout and is kept out of the stores of other guilds. The
 * player entity, chat window and text table may be absent, and the step that needs them is then
 * skipped or yields an empty text.
 */
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWareHouse.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface3/Chat/ChatWindows.h"
#include "app/ContentsManager.h"
#include "app/GameClientManager.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <cstring>

GuildDataManager* g_pGuildDataMgr = nullptr;

namespace {
// Looks at no more than max bytes, so the text need not be terminated within them; null gives an
// empty string.
std::string BoundedText(const char* text, size_t max) { return text ? std::string(text, strnlen(text, max)) : std::string(); }
}  // namespace

// The game screen makes its own for each game and the application keeps one besides: the newest
// is the current one, and the one before comes back when it goes.
GuildDataManager::GuildDataManager() : m_previous(g_pGuildDataMgr) { g_pGuildDataMgr = this; }

GuildDataManager::~GuildDataManager() {
    // An instance that is not the current one leaves the pointer alone. Each remembers only the
    // one before it, so instances must go in the reverse order of their making.
    if (g_pGuildDataMgr == this) g_pGuildDataMgr = m_previous;
}

// The warehouse is made on the first call with create set; until then the result is null. The
// manager keeps ownership.
CGuildWareHouse* GuildDataManager::GetWareHouse(bool create) {
    if (!m_wareHouse && create) m_wareHouse = std::make_unique<CGuildWareHouse>();
    return m_wareHouse.get();
}

// Both are needed because the id lives on the player entity while the name is set here separately.
bool GuildDataManager::HasGuild() const {
    return g_pPlayerEntity && g_pPlayerEntity->GetGuildId() != 0 && !m_guildName.empty();
}

void GuildDataManager::SetGuildName(const char* name) { m_guildName = BoundedText(name, kGuildNameMax); }

void GuildDataManager::SetGuildMessage(const char* text) { m_guildMessage = BoundedText(text, kGuildMessageMax); }

namespace {
const char* const kVoice09 = "SystemVoice\\sys_voice09.wav";
const char* const kVoice23 = "SystemVoice\\sys_voice23.wav";

std::string GuildText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? std::string(texts->GetText(number)) : std::string();
}

bool ContentOn(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}
}  // namespace

// In the result, textId above 0 is a text number, 0 means no text and -1 asks ShowGuildResult to
// compose the line itself. Special codes and ranges are tested before the table, and a code found
// nowhere gets 7638.
GuildDataManager::GuildResultText GuildDataManager::LookupGuildResult(int code) {
    struct Row {
        int code, text, second;
        const char* voice;
    };
    // The rows are not in order of code (47 stands before 45, 192 before 80), so the table is
    // searched from the front and would not suit a binary search.
    static const Row kRows[] = {
        {1, 1626, 0, kVoice09}, {6, 60003, 0, nullptr},  {7, 7602, 0, nullptr},   {9, 7603, 0, nullptr},
        {10, 7604, 0, nullptr}, {11, 7605, 0, nullptr},  {12, 7606, 0, nullptr},  {14, 7607, 0, nullptr},
        {15, 7608, 0, nullptr}, {16, 7609, 0, nullptr},  {17, 7610, 0, nullptr},  {18, 7611, 0, nullptr},
        {19, 7612, 0, nullptr}, {21, 60027, 0, nullptr}, {22, 7615, 0, nullptr},  {24, 7616, 0, nullptr},
        {25, 7617, 0, nullptr}, {26, 7618, 0, nullptr},  {27, 7619, 0, kVoice23}, {28, 7620, 0, nullptr},
        {30, 7621, 0, nullptr}, {32, 7622, 0, nullptr},  {34, 7623, 0, nullptr},  {35, 7624, 0, nullptr},
        {36, 7625, 0, nullptr}, {38, 7626, 0, nullptr},  {39, 12002, 0, nullptr}, {40, 7628, 0, nullptr},
        {41, 7629, 0, nullptr}, {42, 1626, 0, kVoice09}, {43, 7630, 0, nullptr},  {44, 7631, 0, nullptr},
        {47, 7631, 0, nullptr}, {45, 7632, 0, nullptr},  {50, 7639, 0, nullptr},  {51, 7640, 0, nullptr},
        {52, 7642, 0, nullptr}, {53, 60000, 0, nullptr}, {54, 60001, 0, nullptr}, {55, 60007, 0, nullptr},
        {56, 60010, 0, nullptr}, {57, 60011, 0, nullptr}, {58, 60015, 0, nullptr}, {59, 60016, 0, nullptr},
        {60, 60026, 0, nullptr}, {61, 60028, 0, nullptr}, {62, 60056, 0, nullptr}, {63, 60062, 0, kVoice23},
        {64, 60063, 0, nullptr}, {65, 60057, 0, nullptr}, {69, 60064, 0, nullptr}, {70, 60071, 0, nullptr},
        {72, 60072, 0, nullptr}, {73, 60075, 0, nullptr}, {74, 60077, 0, kVoice23}, {75, 60078, 0, nullptr},
        {76, 60079, 0, nullptr}, {77, 60081, 0, nullptr}, {79, 60082, 0, nullptr}, {81, 60082, 0, nullptr},
        {192, 60082, 0, nullptr}, {80, 60083, 0, nullptr}, {82, 60083, 0, nullptr}, {87, 60083, 0, nullptr},
        {92, 60083, 0, nullptr}, {83, 60084, 0, nullptr}, {85, 60093, 0, nullptr}, {86, 60094, 0, nullptr},
        {88, 60085, 0, nullptr}, {90, 60086, 0, nullptr}, {93, 60087, 0, nullptr}, {94, 12033, 0, nullptr},
        {95, 5000038, 5000040, nullptr}, {96, 5000041, 5000042, nullptr}, {97, 12000, 0, nullptr},
        {98, 12055, 0, nullptr}, {99, 12001, 0, nullptr}, {101, 12034, 0, nullptr}, {102, 12035, 0, nullptr},
        {103, 12036, 0, nullptr}, {104, 12037, 0, nullptr}, {105, 12038, 0, nullptr}, {106, 12039, 0, nullptr},
        {108, 60095, 0, nullptr}, {109, 60096, 0, nullptr}, {110, 12042, 0, nullptr}, {111, 12041, 0, nullptr},
        {112, 400028, 0, nullptr}, {113, 12043, 0, nullptr}, {122, 61068, 0, nullptr}, {127, 61022, 0, nullptr},
        {128, 61023, 0, nullptr}, {129, 61024, 0, nullptr}, {133, 61025, 0, nullptr}, {134, 61026, 0, nullptr},
        {135, 61027, 0, nullptr}, {191, 5610, 0, nullptr}, {193, 2136, 0, nullptr}, {200, 700519, 0, nullptr},
        {201, 700520, 0, nullptr}, {202, 700518, 0, nullptr}, {203, 700521, 0, nullptr},
        {204, 700525, 0, nullptr}, {205, 700522, 0, nullptr}, {206, 700600, 0, nullptr},
    };
    if (code == 20) return {ContentOn(97) ? 7712 : 7613, 0, nullptr};
    if (code == 119) return {-1, 0, nullptr};
    // Consecutive codes map to consecutive texts: 155 gives 61028 + 3 = 61031, and below 187 gives
    // 7660 + 2 = 7662.
    if (code >= 152 && code <= 159) return {61028 + (code - 152), 0, nullptr};
    if (code >= 185 && code <= 189) return {7660 + (code - 185), 0, nullptr};
    switch (code) {
        // Listed so that they get text number 0 instead of falling through to the 7638 of unknown
        // codes.
        case 71: case 78: case 84: case 89: case 91: case 100: case 107:
        case 114: case 115: case 116: case 117: case 118:
            return {0, 0, nullptr};
        default:
            break;
    }
    for (const Row& row : kRows)
        if (row.code == code) return {row.text, row.second, row.voice};
    return {7638, 0, nullptr};
}

void GuildDataManager::ShowGuildResult(int code) {
    CChatWindows* chat = CChatWindows::GetInstance();
    // Without a chat window the voice is not played either.
    if (!chat) return;
    GuildResultText entry = LookupGuildResult(code);
    std::string line;
    // Only code 119 comes here: three texts with the numbers 1 and 100 set between them, cut at
    // 511 bytes.
    if (entry.textId == -1) {
        char text[512];
        std::snprintf(text, sizeof(text), "%s %d %s %d %s", GuildText(12046).c_str(), 1, GuildText(12047).c_str(), 100,
                      GuildText(12048).c_str());
        line = text;
    } else if (entry.textId > 0) {
        line = GuildText(entry.textId);
        // The second text follows directly, with no separator: code 95 joins 5000038 and 5000040.
        if (entry.secondTextId) line += GuildText(entry.secondTextId);
    }
    chat->AddMessage(line.c_str(), 12);
    if (entry.voice)
        if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(entry.voice);
}

void GuildDataManager::OnGuildNamed(uint32_t guildId, const char* name) {
    // Reads one byte more than a name may have, so that an overlong name can be told by its size
    // below and is kept out of the known names instead of being noted in cut form.
    std::string shown = BoundedText(name, kGuildNameMax + 1);
    CPlayerEntity* player = g_pPlayerEntity;
    // A guild whose id equals the player's character id is taken as the player's own foundation.
    // The ids are set first, so the comparison below already sees this guild as the own one.
    if (player && guildId != 0 && player->GetCharacterId() == guildId) {
        player->SetGuildId(guildId);
        m_ownGuildId = guildId;
        m_masterId = guildId;
        SetOwnAuthority(0xFF);  // the founder holds every permission
    }
    uint32_t ownGuild = m_ownGuildId;
    // The entity's guild id goes before the stored one, which serves only while there is no entity
    // or its id is 0.
    if (player && player->GetGuildId() != 0) ownGuild = player->GetGuildId();
    if (guildId != 0 && guildId == ownGuild) {
        SetGuildName(shown.c_str());
        if (player) player->SetGuildName(m_guildName);
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage((shown + GuildText(7542)).c_str(), 12);
    }
    // Kept for every guild, so the mini map's statue labels find the name they asked for.
    if (!shown.empty() && shown.size() <= kGuildNameMax) NoteGuild(guildId, shown.c_str());
    // The entities of that guild show its name; the player is the one entity of the client so far.
    if (!shown.empty() && shown.size() <= kGuildNameMax && player && player->GetGuildId() == guildId)
        player->SetGuildName(shown);
}

// Packs bits 1, 2, 5, 6 and 7 of authority into bits 0 to 4, replacing the earlier permissions.
// Example: 0x22 has bits 1 and 5, which are entries 0 and 2, so the result is 0x05; 0xFF gives
// 0x1F.
void GuildDataManager::SetOwnAuthority(uint8_t authority) {
    static constexpr int kBits[] = {1, 2, 5, 6, 7};
    m_ownPermissions = 0;
    for (int i = 0; i < 5; ++i)
        if (authority == 0xFF || (authority & (1u << kBits[i]))) m_ownPermissions |= uint16_t(1u << i);
}

std::string GuildDataManager::GetGuildLevelText(int level) {
    // Levels 1 to 10 have the texts 7701 to 7710; any other level gives an empty string.
    if (level < 1 || level > 10) return std::string();
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(7700 + level) : nullptr;
    return text ? text : "";
}

void GuildDataManager::SetAllyGuild(uint32_t guildId, bool on) {
    // Switching on id 0 lands in the erase branch, so 0 is never stored. The ally and hostile sets
    // are kept independently: entering one does not leave the other.
    if (on && guildId != 0) m_allies.insert(guildId);
    else m_allies.erase(guildId);
}

void GuildDataManager::SetHostileGuild(uint32_t guildId, bool on) {
    if (on && guildId != 0) m_hostiles.insert(guildId);
    else m_hostiles.erase(guildId);
}

void GuildDataManager::NoteGuild(uint32_t guildId, const char* name) {
    if (guildId == 0 || !name || !*name) return;
    // emplace leaves an existing entry alone, so the first name noted for an id stays.
    m_knownGuilds.emplace(guildId, std::string(name, strnlen(name, kGuildNameMax)));
}

// Null for an unknown guild; otherwise the pointer is into the map's own string and lives as long
// as that entry.
const char* GuildDataManager::FindGuildName(uint32_t guildId) const {
    const auto it = m_knownGuilds.find(guildId);
    return it == m_knownGuilds.end() ? nullptr : it->second.c_str();
}

// Stores the value in both directions, so GetRelationValue gives the same answer whichever guild
// is named first. A later value replaces an earlier one.
void GuildDataManager::Relate(uint32_t a, uint32_t b, int32_t value) {
    if (a == 0 || b == 0 || a == b) return;
    m_relations[b][a] = value;
    m_relations[a][b] = value;
}

void GuildDataManager::ApplyLoginRelations(uint32_t ownGuildId, const std::vector<Relation>& own,
                                           const std::vector<Relation>& second) {
    // Adds to the relations already held; nothing is cleared first.
    if (ownGuildId == 0) return;
    for (const Relation& r : own) Relate(r.guildId, ownGuildId, r.value);
    m_loadedGuilds.insert(ownGuildId);
    // m_secondGuildId must be set before this call, or the second list is ignored.
    if (m_secondGuildId == 0) return;
    // The order counts: this 0 replaces a value the own list may have given for the pair, and an
    // entry for the own guild in the second list replaces it in turn.
    Relate(ownGuildId, m_secondGuildId, 0);
    for (const Relation& r : second) Relate(r.guildId, m_secondGuildId, r.value);
}

// An unknown pair reads 0, the same as a stored 0. find is used because operator[] would add
// entries and is not available on a const map.
int32_t GuildDataManager::GetRelationValue(uint32_t guildId, uint32_t otherGuildId) const {
    const auto found = m_relations.find(guildId);
    if (found == m_relations.end()) return 0;
    const auto value = found->second.find(otherGuildId);
    return value == found->second.end() ? 0 : value->second;
}
