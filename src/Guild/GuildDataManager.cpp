/*
 * Keeps the client's model of guilds: the player's own guild, records of other guilds with their
 * alliances and hostilities, the member rows, skills and marks. Message bodies are read at fixed
 * byte offsets into that model, and the windows concerned are told afterwards. In the other
 * direction, a prompt or request checks the model, then posts a result line, opens a question box
 * or sends a small fixed block. The own guild's id and name live both on the manager and on the
 * local player's entity, so handlers write the two together. A guild's id equals its master's
 * character id, and many tests rest on that. Relations are stored on both records of a pair and
 * must be changed on both.
 */
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityManager/EntityManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/GuildRequests.h"
#include "Network/NuvorID.h"
#include "Network/SharedPackers.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/ClientApplication.h"
#include "tables/TextMgr.h"
#include "platform/CodePage.h"
#include "platform/Window.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Points at the newest live manager and owns nothing. The constructor sets it and the destructor
// puts the previous manager back, so it may be null.
GuildDataManager* g_pGuildDataMgr = nullptr;

namespace {

// The length stops at the first zero byte or at max, so a field filled to its last byte without a
// terminator is still read within its bounds. A null pointer gives an empty string.
std::string BoundedText(const char* text, size_t max) { return text ? std::string(text, strnlen(text, max)) : std::string(); }

// Fixed wire fields, little-endian.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
// Keeps the bit pattern, so the bytes FF FF FF FF read as -1.
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }
// The shift works on int, and the step through uint16_t brings the sign back: 2C 01 reads as 300
// and FF FF as -1.
int16_t I16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
std::string Field(const uint8_t* p, size_t size) { return BoundedText(reinterpret_cast<const char*>(p), size); }

// Voice 08 plays when a received question cannot be shown and 15 when one opens; 09 and 23 belong
// to rows of the result table.
const char* const kVoice08 = "SystemVoice\\sys_voice08.wav";
const char* const kVoice09 = "SystemVoice\\sys_voice09.wav";
const char* const kVoice15 = "SystemVoice\\sys_voice15.wav";
const char* const kVoice23 = "SystemVoice\\sys_voice23.wav";

// A missing text manager or an unknown number gives an empty string, so callers can join the
// pieces without testing them.
std::string GuildText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

using contents::ContentOn;

// Lines go out as type 12 unless the caller says otherwise; the echo of a sent request and the
// grade setting line use 2.
void Post(const std::string& line, short type = 12) { screens::PostLine(line, type); }

void PlayVoice(const char* name) {
    if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(name);
}

// Requests go out as a fixed, zero-filled block whose first bytes the opcode's packer copies.
template <size_t N>
struct Block {
    // A block of size 0 still gets one byte, because C++ has no zero-length arrays. The zero fill
    // matters: offsets that a request does not set go out as 0.
    uint8_t bytes[N == 0 ? 1 : N] = {};
    // The setters return the block itself so that a request can be written as one chain. The
    // offset is not checked against N, so the caller must keep offset plus value size within the
    // block.
    Block& U8(size_t at, uint8_t v) {
        bytes[at] = v;
        return *this;
    }
    // Writes the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    Block& U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
        return *this;
    }
    // Shifting the unsigned copy keeps a negative value's bit pattern intact.
    Block& I64(size_t at, int64_t v) {
        for (int i = 0; i < 8; ++i) bytes[at + i] = uint8_t(uint64_t(v) >> (8 * i));
        return *this;
    }
    // N is not passed on, so it must cover the bytes that the opcode's packer reads. The result is
    // 1 when there is no disposer, and otherwise what SendProtocol returns.
    int Send(uint32_t opcode) const {
        CDisposer* core = CDisposer::GetInstance();
        return core ? core->SendProtocol(opcode, bytes, g_NullNuvorID2) : 1;
    }
};

// May be null, which is why the methods below test it before they use it.
CPlayer* LocalPlayer() { return g_pPlayerEntity; }

// The cast turns an entity of another class into null, so callers need a single test for "not
// there" and "not a player".
CPlayer* FindPlayer(uint32_t id) {
    if (!g_pSceneGraph) return nullptr;
    return dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(id));
}

EntityManagerClass* Players() { return g_pSceneGraph ? &g_pSceneGraph->GetMap(SceneGraphClass::kMapPlayers) : nullptr; }

// Sent once after a group of changes, as ApplyMemberTable does after its loop, so the window finds
// the finished model.
void RefreshGuildWindow3() { screens::TellWindow(screens::kGuildWindow, guild::kMembersAndSkillsChanged); }

// A character's guild fields on its entity: guild id 0, no name, no grade, level or authority.
void ClearGuildFields(CPlayer* player, bool keepAuthority) {
    player->SetGuildId(0);
    player->SetGuildName(std::string());
    player->guildLevel = 0;
    // MemberLeft keeps the authority of the entity it clears for the kLeft2 form; ResetOwnGuild
    // clears it.
    if (!keepAuthority) player->guildAuthority = 0;
}

}  // namespace

// ---------------------------------------------------------------- records

bool GuildRecord::IsHostileTo(int32_t id) const {
    return std::find(hostileGuilds.begin(), hostileGuilds.end(), id) != hostileGuilds.end();
}

// An index out of range gives 0, the same value that stands for "no guild" elsewhere, so a caller
// can walk a fixed number of slots.
int32_t GuildRecord::GetHostileAt(int i) const {
    return i >= 0 && size_t(i) < hostileGuilds.size() ? hostileGuilds[size_t(i)] : 0;
}

// False means the id was already listed. The test keeps the list free of duplicates, so a relation
// that is reported twice is still undone by one removal.
bool GuildRecord::AddHostile(int32_t id) {
    if (IsHostileTo(id)) return false;
    hostileGuilds.push_back(id);
    return true;
}

void GuildRecord::RemoveHostile(int32_t id) {
    hostileGuilds.erase(std::remove(hostileGuilds.begin(), hostileGuilds.end(), id), hostileGuilds.end());
}

// Reads the first 34 bytes of an entry. The name fills bytes 8 to 28, which puts the 16-bit value
// at the odd offset 29; it is put together from bytes and needs no alignment.
GuildListMember GuildListMember::Parse(const uint8_t* e) {
    GuildListMember m;
    m.kindWord = U32(e);
    m.characterId = U32(e + 4);
    m.name = Field(e + 8, 21);
    m.listValue1 = I16(e + 29);
    m.listValue2 = e[31];
    m.grade = e[32];
    m.online = e[33] != 0;
    return m;
}

// This entry has a single id word, so its fields sit four bytes earlier than in Parse. It takes 28
// bytes, or 30 with the level. Without the level those two bytes are not read, since they need not
// belong to this entry, and listValue1 keeps its default.
GuildListMember GuildListMember::ParseFormationEntry(const uint8_t* e, bool withLevel) {
    GuildListMember m;
    m.characterId = U32(e);
    m.kindWord = m.characterId;  // both words of the id hold the character id
    m.name = Field(e + 4, 21);
    m.listValue2 = e[25];
    m.online = e[26] != 0;
    m.rankExtra = e[27];
    if (withLevel) m.listValue1 = I16(e + 28);
    return m;
}

// Keeps the five flags in step with the number: a value from 1 to 5 sets exactly one of them,
// another value clears them all. Writing grade directly would leave the flags stale.
void GuildMemberInfo::SetGrade(int32_t value) {
    grade = value;
    isGrade1 = value == 1;
    isGrade2 = value == 2;
    isGrade3 = value == 3;
    isGrade4 = value == 4;
    isGrade5 = value == 5;
}

// The flags do not follow the bit order. For example 0x84 sets authority2 (0x04) and authority5
// (0x80), while 255 sets all five.
void GuildMemberInfo::SetAuthority(int32_t bits) {
    authorityBits = bits;
    authority1 = (bits & 0x20) != 0;
    authority2 = (bits & 0x04) != 0;
    authority3 = (bits & 0x40) != 0;
    authority4 = (bits & 0x02) != 0;
    authority5 = (bits & 0x80) != 0;
}

// Reads bytes 4 to 48 of an entry and leaves the first four alone. Tables step from entry to entry
// by kWireSize.
GuildMemberInfo GuildMemberInfo::Parse(const uint8_t* e) {
    GuildMemberInfo m;
    m.kindWord = U32(e + 4);
    m.characterId = U32(e + 8);
    m.name = Field(e + 12, 21);
    m.level = e[33];
    // Grade and authority go through their setters so that the flags derived from them are filled
    // too.
    m.SetGrade(e[34]);
    m.SetAuthority(e[35]);
    m.value1 = I32(e + 36);
    m.value2 = I32(e + 40);
    m.formationLevel = e[44];
    m.formationSlot = I16(e + 45);
    m.online = e[47] != 0;
    m.slotValue = e[48];
    return m;
}

// ---------------------------------------------------------------- marks

GuildMarkEntry::GuildMarkEntry() = default;
// The texture is released before the unique_ptr deletes it. An entry that has been moved from
// holds a null pointer, so the release happens once.
GuildMarkEntry::~GuildMarkEntry() {
    if (texture) texture->ReleaseTexture();
}
// The declared destructor suppresses the implicit move constructor, so it is asked for here.
// Moving hands over the texture pointer and leaves the source empty.
GuildMarkEntry::GuildMarkEntry(GuildMarkEntry&&) noexcept = default;

// Null means no entry was ever made for the guild. An entry without a texture means the mark was
// asked for but no image has been loaded, so callers must test both.
GuildMarkEntry* GuildMarkTable::Find(int32_t guildId) {
    auto it = m_entries.find(guildId);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Returns false and leaves the entry as it is when there is one already, so a loaded mark is not
// lost.
bool GuildMarkTable::AddEmpty(int32_t guildId) {
    if (m_entries.count(guildId)) return false;
    m_entries[guildId].guildId = guildId;
    return true;
}

void GuildMarkTable::SetImage(int32_t guildId, int width, int height, uint32_t byteCount, const uint8_t* bytes) {
    // Makes sure the entry exists with its guildId set; the lookup by [] below would create one
    // without it.
    AddEmpty(guildId);
    GuildMarkEntry& entry = m_entries[guildId];
    // The first loaded image stays until the table is cleared; later images for the same guild are
    // ignored.
    if (entry.texture) return;
    auto texture = std::make_unique<NuvorTexture2>();
    texture->SetOwner(nullptr, nullptr);
    texture->SetDimensions(width, height);
    // The texture is stored only after it has loaded. On failure the local one is destroyed and
    // the entry stays without a texture, so the next image passes the test above.
    if (!bytes || !texture->LoadMarkImage(bytes, byteCount, width, height)) return;  // tried again later
    entry.texture = std::move(texture);
}

// This also forgets which marks were asked for, so RequestMark sends its request again.
void GuildMarkTable::Clear() { m_entries.clear(); }

// ---------------------------------------------------------------- the manager

GuildDataManager::GuildDataManager() : warehouse(std::make_unique<CGuildWareHouse>()), m_previous(g_pGuildDataMgr) {
    // The initializer list has already saved the old pointer in m_previous, so managers can nest.
    g_pGuildDataMgr = this;
}

GuildDataManager::~GuildDataManager() {
    otherRankMemberList.clear();
    rankMemberList.clear();
    ClearRelations();
    ClearMemberInfos();
    // The pointer is put back only if it still names this manager; destroying an older one while a
    // newer one is current leaves the newer in place.
    if (g_pGuildDataMgr == this) g_pGuildDataMgr = m_previous;
    ClearGuilds();
    warehouse.reset();
    guildSkills.clear();
    guildMarks.Clear();
}

// The constructor already builds a warehouse, so this acts only after it has been reset.
void GuildDataManager::EnsureWarehouse() {
    if (!warehouse) warehouse = std::make_unique<CGuildWareHouse>();
}

// The limit counts bytes, not characters. A null name clears the field, which makes HasGuild
// false.
void GuildDataManager::SetGuildName(const char* name) { guildName = BoundedText(name, kGuildNameMax); }

// The length comes from CharBoundaryPrefix with the main window's code page, so the cut respects
// characters of more than one byte. No terminator is written: field needs room for maxBytes, and
// the caller has to zero the rest if the reader expects that. Returns the number of bytes copied.
size_t GuildDataManager::CopyTextField(uint8_t* field, size_t maxBytes, const std::string& text) {
    const size_t n = plat::CharBoundaryPrefix(plat::MainWindow::Translator().CodePage(), text, maxBytes);
    std::memcpy(field, text.data(), n);
    return n;
}

void GuildDataManager::SetGuildMessage(const char* text) { guildMessage = BoundedText(text, kGuildMessageMax); }

// Accepts the guild id and also the player's character id, because the two are equal for a master.
// With character 500 in guild 900, both 500 and 900 give true; 0 gives false.
bool GuildDataManager::IsMyGuild(uint32_t g) const {
    if (g == 0) return false;
    if (g == uint32_t(guildId)) return true;
    return LocalPlayer() && g == LocalPlayer()->GetCharacterId();
}

// The entity's guild id alone proves nothing: ResetOwnGuildKeepId leaves the character id there
// for a player without a guild. The empty guildName is what tells the cases apart.
bool GuildDataManager::HasGuild() const {
    return LocalPlayer() && LocalPlayer()->GetGuildId() != 0 && !guildName.empty();
}

// Holds because a guild carries its master's character id as its own id.
bool GuildDataManager::IsOwnMaster() const {
    return HasGuild() && guildId != 0 && uint32_t(guildId) == LocalPlayer()->GetCharacterId();
}

bool GuildDataManager::IsAllyGuild(uint32_t g) const { return g != 0 && HasGuild() && int32_t(g) == allyGuildId; }

// A guild is hostile when it is on the own guild's list, when it is the ally of one on that list,
// or through the own ally. If 10 lists 20 and 20 is allied with 30, then IsHostile(10, 30) is true
// though no record of 10 names 30. An unknown own guild gives false.
bool GuildDataManager::IsHostile(int32_t myGuildId, int32_t g) const {
    if (g == 0 || myGuildId == 0) return false;
    const GuildRecord* own = FindGuild(myGuildId);
    if (!own) return false;
    if (own->IsHostileTo(g)) return true;
    for (int32_t hostile : own->hostileGuilds) {
        const GuildRecord* record = FindGuild(hostile);
        if (record && record->allyGuildId != 0 && record->allyGuildId == g) return true;
    }
    return IsHostileThroughAlly(myGuildId, g);
}

// Goes one alliance further: with 10 allied to 11, 11 hostile to 20 and 20 allied to 30, both 20
// and 30 count as hostile to 10. The search has a fixed depth and does not call itself, so
// alliances that point at each other cannot make it loop.
bool GuildDataManager::IsHostileThroughAlly(int32_t myGuildId, int32_t g) const {
    if (g == 0 || myGuildId == 0) return false;
    const GuildRecord* own = FindGuild(myGuildId);
    if (!own || own->allyGuildId == 0) return false;
    const GuildRecord* ally = FindGuild(own->allyGuildId);
    if (!ally) return false;
    if (ally->IsHostileTo(g)) return true;
    for (int32_t hostile : ally->hostileGuilds) {
        const GuildRecord* record = FindGuild(hostile);
        // No test for a missing ally is needed, since g is not 0 here.
        if (record && record->allyGuildId == g) return true;
    }
    return false;
}

// Takes the own id from the player's entity, not from guildId.
bool GuildDataManager::IsHostileGuild(uint32_t g) const {
    return LocalPlayer() && IsHostile(int32_t(LocalPlayer()->GetGuildId()), int32_t(g));
}

// Null for an unknown id. The record sits behind a unique_ptr, so the pointer survives the adding
// of other guilds but not the removal of this one.
GuildRecord* GuildDataManager::FindGuild(int32_t id) {
    auto it = m_guildById.find(id);
    return it == m_guildById.end() ? nullptr : it->second;
}

const GuildRecord* GuildDataManager::FindGuild(int32_t id) const {
    auto it = m_guildById.find(id);
    return it == m_guildById.end() ? nullptr : it->second;
}

// The text belongs to the record: use it before the record is renamed or removed. Null covers both
// an unknown guild and one whose name has not arrived yet.
const char* GuildDataManager::FindGuildName(uint32_t id) const {
    const GuildRecord* record = FindGuild(int32_t(id));
    return record && !record->name.empty() ? record->name.c_str() : nullptr;
}

// Levels 1 to 10 map to texts 7701 to 7710.
std::string GuildDataManager::GetGuildLevelText(int level) {
    if (level < 1 || level > 10) return std::string();
    return GuildText(7700 + level);
}

std::string GuildDataManager::GetMemberGuildLevelText(const CPlayer& player) {
    return player.GetGuildId() != 0 ? GetGuildLevelText(player.guildLevel) : std::string();
}

// The text numbers run against the grades: grade 1 gives 7584 and grade 5 gives 7580.
std::string GuildDataManager::GetGradeName(int grade) {
    if (grade < 1 || grade > 5) return std::string();
    return GuildText(7585 - grade);
}

std::string GuildDataManager::GetWarStateText(int code) {
    switch (code) {
        case 0: return GuildText(60067);
        case 1: case 4: return GuildText(60068);
        case 2: return GuildText(60069);
        case 3: return GuildText(60070);
        default: return GuildText(-1);
    }
}

// Two maps hold a record: m_guilds owns it and m_guildById is the index that FindGuild reads. They
// must change together. Id 0 means "no guild" and gets no record; this is the one case that
// returns null.
GuildRecord* GuildDataManager::GetOrCreateGuild(int32_t id) {
    if (id == 0) return nullptr;
    // The [] creates an empty slot on first use, so a null slot means the guild is new.
    auto& slot = m_guilds[id];
    if (!slot) {
        slot = std::make_unique<GuildRecord>();
        slot->guildId = id;
        m_guildById[id] = slot.get();
    }
    return slot.get();
}

void GuildDataManager::RemoveGuild(int32_t id) {
    if (id == 0) return;
    // Alliances that name the guild are cleared even when the guild itself has no record, so this
    // runs before the early return.
    for (auto& [key, record] : m_guilds)
        if (record->allyGuildId == id) record->allyGuildId = 0;
    auto it = m_guilds.find(id);
    if (it == m_guilds.end()) return;
    RemoveHostileEverywhere(id);
    // The index holds a plain pointer, so it is erased before the owning map frees the record.
    m_guildById.erase(id);
    m_guilds.erase(it);
}

// Names and alliance ids stay. The state -1 cannot be confused with one read from a war list, as
// those come from a byte and are 0 to 255.
void GuildDataManager::ClearRelations() {
    for (auto& [key, record] : m_guilds) {
        record->warState = -1;
        record->hostileGuilds.clear();
    }
}

void GuildDataManager::RemoveHostileEverywhere(int32_t id) {
    for (auto& [key, record] : m_guilds) record->RemoveHostile(id);
}

// The id is taken even if the guild has no record yet. The name and master then follow when
// ApplyGuildSummary handles that guild.
void GuildDataManager::TakeAllyFrom(int32_t id) {
    allyGuildId = id;
    if (const GuildRecord* ally = FindGuild(id)) {
        allyMasterName = ally->masterName;
        allyMemberCount = ally->memberCount;
        allyGuildName = ally->name;
    }
}

// Passing 0 for b is allowed and records that a has no ally: the first half stores 0, then the
// missing second record ends the method.
void GuildDataManager::LinkAlliance(int32_t a, int32_t b) {
    GuildRecord* ra = GetOrCreateGuild(a);
    if (!ra) return;
    ra->allyGuildId = b;
    GuildRecord* rb = GetOrCreateGuild(b);
    if (!rb) return;
    rb->allyGuildId = a;
    // The manager's own ally fields change only when the player's guild is one of the two; for
    // other guilds just the records do.
    const int32_t own = LocalPlayer() ? int32_t(LocalPlayer()->GetGuildId()) : 0;
    if (own == 0) return;
    if (a == own) TakeAllyFrom(b);
    if (b == own) TakeAllyFrom(a);
}

// Looks the records up without creating them, since an unknown guild has no link to clear.
void GuildDataManager::UnlinkAlliance(int32_t a, int32_t b) {
    if (GuildRecord* ra = FindGuild(a)) ra->allyGuildId = 0;
    if (GuildRecord* rb = FindGuild(b)) rb->allyGuildId = 0;
}

// The ally ids are stored as given, so 0 clears an alliance. Both guild ids are tested first, so
// GetOrCreateGuild cannot return null below.
void GuildDataManager::LinkHostile(int32_t a, int32_t allyOfA, int32_t b, int32_t allyOfB) {
    if (a == 0 || b == 0) return;
    GuildRecord* ra = GetOrCreateGuild(a);
    ra->allyGuildId = allyOfA;
    ra->AddHostile(b);
    GuildRecord* rb = GetOrCreateGuild(b);
    rb->allyGuildId = allyOfB;
    rb->AddHostile(a);
}

// Creates missing records as LinkHostile does, so the ally ids are kept even for a guild not seen
// before.
void GuildDataManager::UnlinkHostile(int32_t a, int32_t allyOfA, int32_t b, int32_t allyOfB) {
    if (a == 0 || b == 0) return;
    GuildRecord* ra = GetOrCreateGuild(a);
    ra->allyGuildId = allyOfA;
    ra->RemoveHostile(b);
    GuildRecord* rb = GetOrCreateGuild(b);
    rb->allyGuildId = allyOfB;
    rb->RemoveHostile(a);
}

// Stores a state for each side and leaves the ally ids alone, unlike LinkHostile.
void GuildDataManager::AddRelationPair(int32_t a, int32_t stateA, int32_t b, int32_t stateB) {
    if (a == 0 || b == 0) return;
    GuildRecord* ra = GetOrCreateGuild(a);
    GuildRecord* rb = GetOrCreateGuild(b);
    if (!ra || !rb) return;
    ra->relationState = stateA;
    ra->AddHostile(b);
    rb->relationState = stateB;
    rb->AddHostile(a);
}

void GuildDataManager::RemoveRelationPair(int32_t a, int32_t stateA, int32_t b, int32_t stateB) {
    if (a == 0 || b == 0) return;
    if (GuildRecord* ra = FindGuild(a)) {
        ra->relationState = stateA;
        ra->RemoveHostile(b);
    }
    if (GuildRecord* rb = FindGuild(b)) {
        rb->relationState = stateB;
        rb->RemoveHostile(a);
    }
}

// Only the state goes back to 0; the hostile entries stay on both records.
void GuildDataManager::ResetRelationState(int32_t a, int32_t b) {
    if (GuildRecord* ra = FindGuild(a)) ra->relationState = 0;
    if (GuildRecord* rb = FindGuild(b)) rb->relationState = 0;
}

// Changes the record, not the manager's memberCount. AcceptChallenge reads the count from this
// record.
void GuildDataManager::SetOwnMemberCount(int32_t count) {
    if (!LocalPlayer()) return;
    if (GuildRecord* own = FindGuild(int32_t(LocalPlayer()->GetGuildId()))) own->memberCount = count;
}

// Afterwards HasGuild is false, because the name is empty and the entity's guild id is 0. Member
// rows, skills and points are not touched.
void GuildDataManager::ResetOwnGuild() {
    if (CPlayer* player = LocalPlayer()) {
        ClearGuildFields(player, false);
        // guildId falls back to the character id, not to 0. IsOwnMaster still gives false, as it
        // asks HasGuild first.
        guildId = int32_t(player->GetCharacterId());
    }
    infoByte = 0;
    guildName.clear();
    masterName.clear();
    guildMessage.clear();
    allyGuildName.clear();
    allyMasterName.clear();
    allyGuildMessage.clear();
    memberCount = 0;
    allyGuildId = 0;
    allyMemberCount = 0;
}

// Differs from ResetOwnGuild in two results: infoByte survives, and the entity's guild id ends as
// the character id instead of 0.
void GuildDataManager::ResetOwnGuildKeepId() {
    const int32_t keptInfo = infoByte;
    ResetOwnGuild();
    infoByte = keptInfo;
    rankListCount = 0;
    // Has to follow ResetOwnGuild, which sets this id to 0.
    if (CPlayer* player = LocalPlayer()) player->SetGuildId(player->GetCharacterId());
}

void GuildDataManager::EndAlliance() {
    allyGuildName.clear();
    allyMasterName.clear();
    allyGuildMessage.clear();
    const int32_t ally = allyGuildId;
    allyGuildId = 0;
    allyMemberCount = 0;
    // The manager's fields are already cleared at this point, so the alliance ends there even
    // without a player; the rest needs the player's guild id to find the records.
    if (!LocalPlayer()) return;
    GuildRecord* own = FindGuild(int32_t(LocalPlayer()->GetGuildId()));
    if (!own) return;
    // The ally is found through the own record, so its link back must be cleared before the own id
    // is.
    if (own->allyGuildId != 0)
        if (GuildRecord* record = FindGuild(own->allyGuildId)) record->allyGuildId = 0;
    own->allyGuildId = 0;
    (void)ally;
}

// The name fills a record only while that has none, so a name learned earlier is not overwritten.
void GuildDataManager::EnsureGuildRecord(int32_t id, const std::string& name) {
    if (id == 0) return;
    if (!name.empty())
        if (GuildRecord* record = GetOrCreateGuild(id); record->name.empty())
            record->name = BoundedText(name.c_str(), kGuildNameMax);
    // Can be called freely: RequestRelations itself drops guilds whose relations are known and
    // calls made while an answer is awaited.
    RequestRelations(id);
}

// The pointer leads into memberInfos, so it must not be kept once the rows are cleared or changed.
GuildMemberInfo* GuildDataManager::FindMemberInfo(uint32_t characterId) {
    for (GuildMemberInfo& info : memberInfos)
        if (info.characterId == characterId) return &info;
    return nullptr;
}

// A kind that IsGuildSkillKind refuses is dropped without notice.
void GuildDataManager::SetGuildSkillLevel(int kind, int level) {
    if (IsGuildSkillKind(kind)) guildSkills[uint16_t(kind)] = uint8_t(level);
}

int GuildDataManager::GetGuildSkillLevel(int kind) const {
    // Without this range test the cast to 16 bits would turn kind 65537 into kind 1. A skill that
    // was not set gives level 0.
    if (kind < 0 || kind > 0xFFFF) return 0;
    auto it = guildSkills.find(uint16_t(kind));
    return it == guildSkills.end() ? 0 : it->second;
}

// Packs the five authority bits that matter into bits 0 to 4. For example 0x84 has bits 2 and 7,
// which stand at places 1 and 4, so the result is 0x12; 255 gives 0x1F. The entity keeps the
// unpacked byte.
void GuildDataManager::SetOwnAuthority(uint8_t authority) {
    // The same bits that GuildMemberInfo::SetAuthority tests, but in rising order, so a place here
    // does not match the number of an authority flag there.
    static constexpr int kBits[] = {1, 2, 5, 6, 7};
    m_ownPermissions = 0;
    for (int i = 0; i < 5; ++i)
        if (authority == 0xFF || (authority & (1u << kBits[i]))) m_ownPermissions |= uint16_t(1u << i);
    if (CPlayer* player = LocalPlayer()) player->guildAuthority = authority;
}

// ---------------------------------------------------------------- result texts

GuildDataManager::GuildResultText GuildDataManager::LookupGuildResult(int code) {
    // A second text other than 0 is joined to the first, and a null voice means silence.
    struct Row {
        int code, text, second;
        const char* voice;
    };
    // The rows are not sorted; the search runs from the top. Codes answered by the tests below the
    // table need no row.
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
    // Content switch 97 chooses the text, so this code cannot be a fixed row.
    if (code == 20) return {ContentOn(97) ? 7712 : 7613, 0, nullptr};
    // The text id -1 tells ShowGuildResult to build the line itself, since it contains numbers.
    if (code == 119) return {-1, 0, nullptr};
    // Eight codes in a row map to eight texts in a row: 155 gives 61028 + 3 = 61031.
    if (code >= 152 && code <= 159) return {61028 + (code - 152), 0, nullptr};
    if (code >= 185 && code <= 189) return {7660 + (code - 185), 0, nullptr};
    switch (code) {
        case 71: case 78: case 84: case 89: case 91: case 100: case 107:
        case 114: case 115: case 116: case 117: case 118:
            // These codes are known but have no text. Id 0 makes an empty line, whereas an unknown
            // code gets the general text 7638.
            return {0, 0, nullptr};
        default:
            break;
    }
    for (const Row& row : kRows)
        if (row.code == code) return {row.text, row.second, row.voice};
    return {7638, 0, nullptr};
}


// Without a chat nothing happens, and the voice stays silent too.
void GuildDataManager::ShowGuildResult(int code) {
    if (!screens::ChatExists()) return;
    GuildResultText entry = LookupGuildResult(code);
    if (entry.voice) PlayVoice(entry.voice);
    std::string line;
    if (entry.textId == -1) {
        char text[1024];
        // The 1 and 100 are the limits that RequestChallenge sets for its percentage, the case
        // that reports code 119.
        std::snprintf(text, sizeof(text), "%s %d %s %d %s", GuildText(12046).c_str(), 1, GuildText(12047).c_str(), 100,
                      GuildText(12048).c_str());
        line = text;
    } else if (entry.textId > 0) {
        line = GuildText(entry.textId);
        // The second text follows directly, with no space between; codes 95 and 96 use it.
        if (entry.secondTextId) line += GuildText(entry.secondTextId);
    }
    Post(line);
}

// ---------------------------------------------------------------- model updates

void GuildDataManager::ApplyMapLoginGuild(const uint8_t* body) {
    // Bytes 0 to 3 are not read here, and the name field ends at byte 48. Entity and manager are
    // both filled from the same values.
    const int grade = body[4], level = body[5];
    const int32_t id = I32(body + 7), ally = I32(body + 11);
    const std::string name = Field(body + 15, 34);
    if (CPlayer* player = LocalPlayer()) {
        // The byte is taken as signed: 200 becomes -56 and is ignored. A grade or level of 0
        // leaves the entity's earlier value.
        if (int8_t(grade) > 0) player->SetGuildGrade(grade);
        if (level > 0) player->guildLevel = level;
        player->SetGuildId(uint32_t(id));
        player->SetGuildName(name);
    }
    // The entity takes up to 34 bytes of the name, while this copy is cut at kGuildNameMax.
    SetGuildName(name.c_str());
    guildId = id;
    allyGuildId = ally;
    gradeSetting = body[6];
}

// The first list holds guilds hostile to the own guild, the second those hostile to its ally; each
// pair names a guild and that guild's ally. The own and ally ids come from the entity and
// allyGuildId, which ApplyMapLoginGuild sets, so that must run first.
void GuildDataManager::ApplyLoginRelations(const std::vector<Relation>& first, const std::vector<Relation>& second) {
    CPlayer* player = LocalPlayer();
    const int32_t own = player ? int32_t(player->GetGuildId()) : 0;
    if (own == 0) return;
    GuildRecord* ownRecord = GetOrCreateGuild(own);
    for (const Relation& r : first) {
        if (r.guildId == 0) continue;
        GuildRecord* g = GetOrCreateGuild(r.guildId);
        g->allyGuildId = r.allyId;
        ownRecord->AddHostile(r.guildId);
        g->AddHostile(own);
    }
    // Marks the relations as complete even if the list was empty, which keeps RequestRelations
    // from asking for them.
    ownRecord->relationsKnown = 1;
    if (allyGuildId == 0) return;
    const int32_t allyId = allyGuildId;
    GuildRecord* ally = GetOrCreateGuild(allyId);
    ownRecord = GetOrCreateGuild(own);
    ownRecord->allyGuildId = allyId;
    ally->allyGuildId = own;
    for (const Relation& r : second) {
        if (r.guildId == 0) continue;
        GuildRecord* g = GetOrCreateGuild(r.guildId);
        g->allyGuildId = r.allyId;
        ally->AddHostile(r.guildId);
        g->AddHostile(allyId);
    }
    ally->relationsKnown = 1;
}

void GuildDataManager::ApplyRelations(uint8_t result, int32_t a, const std::vector<Relation>& first, int32_t b,
                                      const std::vector<Relation>& second) {
    // Cleared before the result is looked at; otherwise one refused answer would block later
    // relation requests.
    relationRequestPending = 0;
    if (result != 0) return;
    // Enters one guild's hostile list on both sides. For id 10 and the pair (20, 30), 10 and 20
    // become hostile to each other and 20 and 30 become allies. A pair whose ally is 0 leaves that
    // guild without one.
    auto half = [&](int32_t id, const std::vector<Relation>& pairs) {
        for (const Relation& r : pairs) {
            if (r.guildId == 0) continue;
            GetOrCreateGuild(id)->AddHostile(r.guildId);
            GetOrCreateGuild(r.guildId)->AddHostile(id);
            LinkAlliance(r.guildId, r.allyId);
        }
        GetOrCreateGuild(id)->relationsKnown = 1;
    };
    if (a == 0) return;
    half(a, first);
    if (b == 0) return;
    half(b, second);
    // b is the ally of a, so the two are linked once both lists are in.
    LinkAlliance(a, b);
}

namespace {
// The first 70 bytes that the three guild list entries share.
void ApplyListEntry(GuildDataManager& model, GuildRecord& record, const uint8_t* e) {
    // The fields follow each other without gaps: name 4 to 21, count 22 and 23, master 24 to 44,
    // level 45, ally id 46 to 49, ally name 50 to 67 and ally count 68 and 69.
    record.name = Field(e + 4, 18);
    record.memberCount = I16(e + 22);
    record.masterName = Field(e + 24, 21);
    record.level = e[45];
    const int32_t ally = I32(e + 46);
    // Id 0 has no record, so an entry without an ally skips this block and the record keeps the
    // ally id it had.
    if (ally != 0 || model.FindGuild(ally)) {
        record.allyGuildId = ally;
        if (GuildRecord* allyRecord = model.GetOrCreateGuild(ally)) {
            allyRecord->name = Field(e + 50, 18);
            allyRecord->memberCount = I16(e + 68);
        }
    }
}
}  // namespace

// The list comes in pages. Page 1 empties the table and the last page tells the window, so page 1
// has to be applied first. An entry takes 73 bytes: the shared 70 and three of its own.
void GuildDataManager::ApplyGuildList(uint8_t result, int page, int lastPage, int count, const uint8_t* entries) {
    if (result != 0) return;
    if (page == 1) ClearGuilds();
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = entries + 73 * i;
        GuildRecord* record = GetOrCreateGuild(I32(e));
        if (!record) continue;
        record->listed = 1;
        ApplyListEntry(*this, *record, e);
        record->listNumber = e[70];
        record->openToChallenge = e[71] != 0;
        record->openToAlliance = e[72] != 0;
    }
    // The window waits for the last page, so it does not show half a list.
    if (page != lastPage) return;
    screens::TellWindow(screens::kGuildWarNpcWindow, guild::kGuildsListed);
}

// An entry takes 77 bytes: the shared 70, one that is not read, then the state at 71, a byte at 72
// and a value in 73 to 76.
void GuildDataManager::ApplyWarList(int count, const uint8_t* entries) {
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = entries + 77 * i;
        GuildRecord* record = GetOrCreateGuild(I32(e));
        if (!record) continue;
        ApplyListEntry(*this, *record, e);
        // ChallengeTarget reads this state later and turns a challenge away when it is 1 or 2.
        record->warState = e[71];
        record->warListByte = e[72];
        record->warListValue = I32(e + 73);
    }
}

// Entries of 83 bytes: after the shared 70, nine bytes are skipped and the value fills 79 to 82.
void GuildDataManager::ApplyWarList2(int count, const uint8_t* entries) {
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = entries + 83 * i;
        GuildRecord* record = GetOrCreateGuild(I32(e));
        if (!record) continue;
        ApplyListEntry(*this, *record, e);
        record->warListValue2 = I32(e + 79);
    }
}

// Replaces the own guild's values from one body that is read up to byte 244. Master and member
// count are not among them.
void GuildDataManager::ApplyGuildInfo(const uint8_t* b) {
    guildId = I32(b);
    SetGuildName(Field(b + 4, 18).c_str());
    guildMessage = Field(b + 22, 101);
    guildMessage2 = Field(b + 123, 101);
    infoValue1 = I32(b + 224);
    infoValue2 = I32(b + 228);
    guildPoints = I32(b + 232);
    infoByte = b[236];
    gradeSetting = b[237];
    allyGuildId = I32(b + 238);
    guildSkillPoints = b[242];
    guildFlags = uint16_t(b[243] | b[244] << 8);
    RefreshGuildWindow3();
    // The two summaries fill the names of the own guild and its ally.
    if (allyGuildId != 0) Block<4>().U32(0, uint32_t(allyGuildId)).Send(kGuildSummaryOpcode);
    // ApplyGuildSummary recognises the answers by comparing their id with guildId and allyGuildId,
    // so both had to be set above.
    if (guildId != 0) Block<4>().U32(0, uint32_t(guildId)).Send(kGuildSummaryOpcode);
}

// Byte 1 chooses the half: 0 fills the own guild, 1 its ally, and another value changes nothing.
// Both kinds use the same offsets up to byte 149; kind 0 adds the ally's name after that.
void GuildDataManager::ApplyGuildInfoRecord(const uint8_t* b) {
    const int kind = b[1];
    if (kind == 0) {
        guildId = I32(b + 2);
        guildName = Field(b + 6, 18);  // the whole field: the answer may fill it to its last byte
        masterName = Field(b + 24, 21);
        memberCount = I32(b + 45);
        guildMessage = Field(b + 49, 101);
        allyGuildName = Field(b + 150, 18);
    } else if (kind == 1) {
        allyGuildId = I32(b + 2);
        allyGuildName = Field(b + 6, 18);
        allyMasterName = Field(b + 24, 21);
        allyMemberCount = I32(b + 45);
        allyGuildMessage = Field(b + 49, 101);
    }
}

// The summary may describe a guild of no relation to the player: the record is filled either way,
// and the manager's fields follow only for the own guild or its ally.
void GuildDataManager::ApplyGuildSummary(const uint8_t* b) {
    const int32_t id = I32(b + 1);
    GuildRecord* record = GetOrCreateGuild(id);
    if (!record) return;
    record->allyGuildId = I32(b + 5);
    record->name = Field(b + 9, 18);
    record->masterName = Field(b + 27, 21);
    record->memberCount = I16(b + 48);
    if (id == allyGuildId) {
        allyGuildName = record->name;
        allyMasterName = record->masterName;
    }
    if (id == guildId) masterName = record->masterName;
    screens::Deliver(screens::kAreaWarInfoWindow, guild::kGuildDescribed, id);
}

void GuildDataManager::OnMemberGuildChanged(uint32_t c, const std::string& name, int32_t g, const std::string& n) {
    CPlayer* player = LocalPlayer();
    if (!player) return;
    const bool me = c == player->GetCharacterId();
    // The second test covers the own master: his character id is the guild's id, so when he moves
    // to guild g, the player moves with him.
    if (me || c == player->GetGuildId()) player->SetGuildId(uint32_t(g));
    // After the line above this holds for the player and for the own master. For others it asks
    // whether g is the player's guild. An empty guild name selects another text and leaves the
    // stored names alone.
    if (uint32_t(g) == player->GetGuildId() || n.empty()) {
        if (me) {
            Post(GuildText(n.empty() ? 7547 : 7549));
            player->SetGuildId(uint32_t(g));
            if (!n.empty()) player->SetGuildName(n);
            guildId = g;
            if (!n.empty()) SetGuildName(n.c_str());
        } else {
            Post(name + GuildText(n.empty() ? 7546 : 7548));
        }
    }
    // The other player's entity is brought up to date even when no line was posted.
    if (CPlayer* other = FindPlayer(c)) {
        other->SetGuildId(uint32_t(g));
        if (!n.empty()) other->SetGuildName(n);
    }
}

// The local player's own joining opens the sign window and adds no member row; somebody else's
// adds one and refreshes the guild window.
void GuildDataManager::OnMemberJoined(uint32_t c, uint32_t kindWord, const std::string& name, int level, int32_t g,
                                      const std::string& n) {
    CPlayer* player = LocalPlayer();
    if (!player || !CTextMgr::GetInstance() || !g_pSceneGraph) return;
    if (c == player->GetCharacterId()) {
        Post(GuildText(n.empty() ? 7547 : 7549));
        player->SetGuildId(uint32_t(g));
        if (!n.empty()) player->SetGuildName(n);
        guildId = g;
        if (!n.empty()) SetGuildName(n.c_str());
        screens::OpenWindow(screens::kRankSignWindow);
        return;
    }
    Post(name + GuildText(n.empty() ? 7546 : 7548));
    if (CPlayer* other = FindPlayer(c)) {
        other->SetGuildId(uint32_t(g));
        if (!n.empty()) other->SetGuildName(n);
    }
    GuildMemberInfo info;
    info.kindWord = kindWord;
    info.characterId = c;
    info.name = name;
    info.level = level;
    // The message has no grade or authority, so the row gets starting values: grade 1, and 0x04,
    // which sets authority2 alone.
    info.SetGrade(1);
    info.SetAuthority(0x04);
    info.online = true;
    info.slotValue = 1;
    AddMemberInfo(info);
    RefreshGuildWindow3();
}

void GuildDataManager::OnGuildCreated(int32_t g, const std::string& n) {
    CPlayer* player = LocalPlayer();
    if (!player) return;
    // A new guild has its founder's character id, which is how the player's own founding is
    // recognised. The entity's id must be set here, as the next test compares against it.
    if (uint32_t(g) == player->GetCharacterId()) {
        player->SetGuildId(uint32_t(g));
        guildId = g;
    }
    if (g != 0 && uint32_t(g) == player->GetGuildId()) {
        Post(n + GuildText(7542));
        player->SetGuildName(n);
        guildId = g;
        SetGuildName(n.c_str());
    }
    // A name that is too long is not stored at all, instead of being cut. This part runs for other
    // guilds as well, so entities already in the scene get the name.
    if (!n.empty() && n.size() <= kGuildNameMax) {
        if (GuildRecord* record = GetOrCreateGuild(g)) record->name = n;
        if (EntityManagerClass* players = Players()) players->SetGuildNameFor(g, n.c_str());
    }
}

// Posts the outcome and opens the window; the guild id and name are set by OnMemberJoined.
void GuildDataManager::OnJoinAnswer(bool accepted) {
    if (!accepted) {
        Post(GuildText(7511));
        return;
    }
    Post(GuildText(7510));
    screens::OpenWindow(screens::kRankSignWindow);
}

namespace {
enum class LeaveForm { kLeft, kLeft2, kLeft3 };
}

// Handles the three leave messages, which differ in their texts and in how far they reset the
// model. c and name are the character, g and n the guild; r chooses between two texts.
static void MemberLeft(GuildDataManager& m, LeaveForm form, uint32_t c, const std::string& name, int32_t g,
                       const std::string& n, bool r) {
    CPlayer* player = LocalPlayer();
    if (!player) return;
    const bool me = c == player->GetCharacterId();
    const bool switch16 = ContentOn(16);
    // With content switch 16 on, this form posts its line and changes nothing in the model.
    if (form == LeaveForm::kLeft && switch16) {
        Post(me ? GuildText(r ? 7590 : 7513) : name + GuildText(r ? 7589 : 7514));
        return;
    }
    // The guild counts as the player's own if its id matches the entity's guild id or the
    // character id, the second being a master's guild.
    if (uint32_t(g) == player->GetGuildId() || uint32_t(g) == player->GetCharacterId() || n.empty()) {
        int mine = 7513, other = r ? 7589 : 7514;
        // The other pair of texts applies to kLeft2, and to kLeft3 while switch 16 is on. For
        // kLeft3 with the switch on and r false, the player reads 7563 and the others 60020.
        if (form == LeaveForm::kLeft2 || (form == LeaveForm::kLeft3 && switch16)) {
            mine = r ? 7591 : 7563;
            other = r ? 7566 : 60020;
        }
        if (me) {
            Post(GuildText(mine));
            // kLeft2 leaves the entity with guild id 0, the other forms with the character id.
            if (form == LeaveForm::kLeft2) m.ResetOwnGuild();
            else m.ResetOwnGuildKeepId();
        } else {
            Post(name + GuildText(other));
        }
    }
    if (!n.empty())
        if (CPlayer* entity = FindPlayer(c)) ClearGuildFields(entity, form == LeaveForm::kLeft2);
}

void GuildDataManager::OnMemberLeft(uint32_t c, const std::string& name, int32_t g, const std::string& n, bool r) {
    MemberLeft(*this, LeaveForm::kLeft, c, name, g, n, r);
}

void GuildDataManager::OnMemberLeft2(uint32_t c, const std::string& name, int32_t g, const std::string& n, bool r) {
    MemberLeft(*this, LeaveForm::kLeft2, c, name, g, n, r);
}

void GuildDataManager::OnMemberLeft3(uint32_t c, const std::string& name, int32_t g, const std::string& n, bool r) {
    MemberLeft(*this, LeaveForm::kLeft3, c, name, g, n, r);
}

void GuildDataManager::AnnounceAllianceEnd() {
    // The line is built first, because EndAlliance clears the ally's name.
    Post(allyGuildName.empty() ? GuildText(7637) : allyGuildName + GuildText(7525));
    EndAlliance();
}

static void GuildDissolved(GuildDataManager& m, int32_t g, bool second) {
    CPlayer* player = LocalPlayer();
    if (g == 0 || !player) return;
    if (uint32_t(g) == player->GetGuildId()) {
        // The master, whose character id is the guild id, reads a different text from the members.
        Post(GuildText(uint32_t(g) == player->GetCharacterId() ? 7544 : 7588));
        if (second) m.ResetOwnGuild();
        else m.ResetOwnGuildKeepId();
    }
    // If the own guild was dissolved, the reset above has set allyGuildId to 0, so no line about
    // the alliance follows.
    if (g == m.allyGuildId) m.AnnounceAllianceEnd();
    m.RemoveGuild(g);
    if (EntityManagerClass* players = Players()) players->ClearGuildOf(g);
    // The local player is filed apart from the other players.
    if (player->guildKey == g) {
        player->guildName.clear();
        player->SetGuildId(player->GetCharacterId());
    }
}

void GuildDataManager::OnGuildDissolved(int32_t g) { GuildDissolved(*this, g, false); }

void GuildDataManager::OnGuildDissolved2(int32_t g) { GuildDissolved(*this, g, true); }

void GuildDataManager::OnLeaveAnswer() {
    Post(GuildText(7513));
    // Without switch 16, leaving is treated locally like the end of the own guild: its record and
    // the guild fields of its members' entities go. HasGuild also guarantees that the player is
    // not null.
    if (!ContentOn(16) && HasGuild()) OnGuildDissolved(int32_t(LocalPlayer()->GetGuildId()));
}

// Unlike OnLeaveAnswer, this clears the guild whatever the content switch says.
void GuildDataManager::OnLeaveAnswer2() {
    Post(GuildText(7563));
    if (HasGuild()) OnGuildDissolved(int32_t(LocalPlayer()->GetGuildId()));
}

void GuildDataManager::OnGradeSettingAnswer(int value) {
    gradeSetting = value;
    char line[512];
    std::snprintf(line, sizeof(line), "%s %d %s", GuildText(944).c_str(), value, GuildText(943).c_str());
    Post(line, 2);
}

void GuildDataManager::AnnounceFounding() { Post(foundingName + GuildText(7542)); }

// Sets the starting values of a new guild and adds the founder as a member. The guild's id and
// name are not set here; OnGuildCreated does that.
void GuildDataManager::OnGuildFounded() {
    CPlayer* player = LocalPlayer();
    if (!player) return;
    AnnounceFounding();
    guildMessage.clear();
    guildMessage2.clear();
    infoValue1 = infoValue2 = guildPoints = gradeSetting = 0;
    guildSkillPoints = 0;
    GuildMemberInfo founder;
    founder.kindWord = player->key.type;
    founder.characterId = player->GetCharacterId();
    founder.name = player->name;
    founder.level = player->GetLevel();
    founder.SetGrade(5);
    // 255 turns on all five authority flags of the row, and the same value given to
    // SetOwnAuthority makes the player's permissions 0x1F.
    founder.SetAuthority(255);
    founder.formationLevel = 1;
    founder.formationSlot = 1;
    founder.online = true;
    founder.slotValue = 1;
    AddMemberInfo(founder);
    SetOwnAuthority(255);
    player->SetGuildGrade(5);
    RefreshGuildWindow3();
}

void GuildDataManager::ApplyMemberTable(int count, const uint8_t* entries) {
    CPlayer* player = LocalPlayer();
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = entries + GuildMemberInfo::kWireSize * i;
        AddMemberInfo(e);
        // Relies on AddMemberInfo having put the new row at the end.
        const GuildMemberInfo& info = memberInfos.back();
        // The player's own row in the table supplies the grade and the permissions.
        if (player && info.characterId == player->GetCharacterId()) {
            player->SetGuildGrade(info.grade);
            SetOwnAuthority(uint8_t(info.authorityBits));
        }
    }
    RefreshGuildWindow3();
}

// ---------------------------------------------------------------- requests

void GuildDataManager::RequestEndAlliance() { Block<0>().Send(kGuildAllianceEndOpcode); }

void GuildDataManager::RequestGuildRate(int value) {
    // The clamp comes before the cast to a byte: -1 is sent as 0 and 9 as 5.
    Block<1>().U8(0, uint8_t(std::clamp(value, 0, 5))).Send(kGuildLevelRateOpcode);
}

void GuildDataManager::AnswerWarEndRequest(int32_t guild, bool accept) {
    Block<5>().U32(0, uint32_t(guild)).U8(4, accept ? 1 : 0).Send(kGuildWarEndAnswerOpcode);
}

void GuildDataManager::RequestRelations(int32_t guild) {
    // One request runs at a time. A call made meanwhile is dropped, not queued, so the caller has
    // to ask again. ApplyRelations clears the flag when the answer comes.
    if (guild <= 0 || relationRequestPending || !IsGameStarted()) return;
    const GuildRecord* record = FindGuild(guild);
    if (record && record->relationsKnown) return;
    Block<4>().U32(0, uint32_t(guild)).Send(kGuildRelationsOpcode);
    relationRequestPending = 1;
}

void GuildDataManager::RequestAlliance(int32_t guild) {
    CPlayer* player = LocalPlayer();
    // Only the guild's master may ask, and others are turned away without a message. The later
    // refusals post a line, and their order decides which one is shown.
    if (!player || player->GetGuildId() == 0 || guildName.empty() || int32_t(player->GetCharacterId()) != guildId) return;
    const GuildRecord* target = FindGuild(guild);
    if (!target) return;
    if (IsMyGuild(uint32_t(guild))) return ShowGuildResult(51);
    if (HasAlliance()) return ShowGuildResult(21);
    // The flag is filled by ApplyGuildList, so it tells the target's setting as of the last list.
    if (!target->openToAlliance) return Post(GuildText(60088));
    if (target->name.empty() || target->name.size() > kGuildNameMax) return;
    Block<4>().U32(0, uint32_t(guild)).Send(kGuildAllianceAskOpcode);
    Post("[" + target->name + "]" + GuildText(12054), 2);
}

void GuildDataManager::RequestChallenge(int32_t guild, double percent) {
    CPlayer* player = LocalPlayer();
    if (!player) return;
    if (player->GetGuildId() == 0 || guildName.empty()) return ShowGuildResult(15);
    if (int32_t(player->GetCharacterId()) != guildId) return ShowGuildResult(11);
    if (IsMyGuild(uint32_t(guild))) return ShowGuildResult(50);
    if (guild != 0 && guild == allyGuildId) return ShowGuildResult(104);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(percent >= 1.0 && percent <= 100.0)) return ShowGuildResult(119);
    const GuildRecord* target = FindGuild(guild);
    if (!target) return;
    if (!target->openToChallenge) return Post(GuildText(60087));
    // Bytes 4 to 11 stay 0. The cast drops the fraction, so 33.7 percent is sent as 33.
    Block<13>().U32(0, uint32_t(guild)).U8(12, uint8_t(percent)).Send(kGuildChallengeOpcode);
}

namespace {
// The refusal and acceptance checks of a received challenge; the target record, or null.
const GuildRecord* ChallengeTarget(GuildDataManager& m, int32_t guild) {
    CPlayer* player = LocalPlayer();
    if (!player) return nullptr;
    if (player->GetGuildId() == 0 || m.guildName.empty()) {
        m.ShowGuildResult(15);
        return nullptr;
    }
    // Accepting and refusing are both kept to the master, whose character id is the guild id.
    if (int32_t(player->GetCharacterId()) != m.guildId) {
        m.ShowGuildResult(11);
        return nullptr;
    }
    const GuildRecord* target = m.FindGuild(guild);
    if (!target) return nullptr;
    // States 1 and 2 each have their own message; both mean that no answer is sent.
    if (target->warState == 1 || target->warState == 2) {
        m.ShowGuildResult(target->warState == 1 ? 109 : 108);
        return nullptr;
    }
    return target;
}
}  // namespace

void GuildDataManager::RefuseChallenge(int32_t guild) {
    if (ChallengeTarget(*this, guild)) Block<4>().U32(0, uint32_t(guild)).Send(kGuildChallengeRefuseOpcode);
}

void GuildDataManager::AcceptChallenge(int32_t guild) {
    if (!ChallengeTarget(*this, guild)) return;
    const GuildRecord* own = LocalPlayer() ? FindGuild(int32_t(LocalPlayer()->GetGuildId())) : nullptr;
    // The own record's member count goes through ToMoney into bytes 4 to 11, or 0 if the own guild
    // has no record.
    Block<12>().U32(0, uint32_t(guild)).I64(4, own ? ToMoney(own->memberCount) : 0).Send(kGuildChallengeAcceptOpcode);
}

void GuildDataManager::RequestWarEnd(int32_t guild) {
    // The request goes out even for a guild without a record; only the line needs its name.
    Block<4>().U32(0, uint32_t(guild)).Send(kGuildWarEndAskOpcode);
    if (const GuildRecord* target = FindGuild(guild)) Post("[" + target->name + "]" + GuildText(12053), 2);
}

void GuildDataManager::RequestMark(int32_t guild) {
    if (guild == 0 || guildMarks.Find(guild)) return;
    Block<4>().U32(0, uint32_t(guild)).Send(kGuildMarkRequestOpcode);
    // The empty entry marks the guild as asked for, so further calls stop at the test above while
    // the image is on its way.
    guildMarks.AddEmpty(guild);
}

// ---------------------------------------------------------------- prompts

namespace {
// A question above the middle; a second line is added where it stands, or it moves to the upper quarter.
bool OpenBox(int kind, uint32_t v1, uint32_t v2, const std::string& text, const std::string& second = {},
             bool upperQuarter = false) {
    // v1 and v2 travel with the box as its owner pair: a kind word and character id for questions
    // about a player, the guild id for alliance and war questions, zeros for leaving.
    screens::Box box;
    box.kind = kind;
    box.owner1 = int(v1);
    box.owner2 = int(v2);
    box.text = text;
    box.cancel = true;
    if (!second.empty()) box.moreLines.push_back(second);
    box.place = upperQuarter ? screens::BoxPlace::UpperQuarter : screens::BoxPlace::AboveCentre;
    return upperQuarter ? screens::ShowBox(box) : screens::ShowBoxPlacedFirst(box);
}

CPlayer* PromptTarget(uint32_t kindWord, uint32_t id) {
    // The upper 16 bits of the kind word must be 3: 0x00030000 passes, 0x00020000 does not.
    if ((kindWord >> 16) != 3) return nullptr;
    return FindPlayer(id);
}
}  // namespace

// Checks and asks, but sends nothing. Each refusal posts its own line; true means that the box is
// open.
bool GuildDataManager::PromptInviteToGuild(uint32_t kindWord, uint32_t characterId) {
    CPlayer* player = LocalPlayer();
    CPlayer* target = PromptTarget(kindWord, characterId);
    if (!player || !target || target == player) {
        ShowGuildResult(54);
        return false;
    }
    if (!HasGuild()) {
        Post(GuildText(7735));
        return false;
    }
    if (player->authorityLevel == 2 || player->authorityLevel == 3) {
        Post(GuildText(2405));
        return false;
    }
    // Guild level 3 is the lowest that may invite.
    if (player->guildLevel <= 2) {
        Post(GuildText(7772));
        return false;
    }
    return OpenBox(kBoxInvite, kindWord, characterId,
                   GuildText(60041) + player->GetShownName(target, false) + GuildText(61016));
}

bool GuildDataManager::PromptJoinRequest(uint32_t kindWord, uint32_t characterId) {
    CPlayer* player = LocalPlayer();
    CPlayer* target = PromptTarget(kindWord, characterId);
    if (!player || !target || target == player) {
        ShowGuildResult(54);
        return false;
    }
    // A master cannot ask to join another guild, while an ordinary member passes this test.
    if (HasGuild() && int32_t(player->GetCharacterId()) == guildId) {
        ShowGuildResult(64);
        return false;
    }
    if (joinRequestPending) {
        ShowGuildResult(62);
        return false;
    }
    return OpenBox(kBoxJoinRequest, kindWord, characterId,
                   GuildText(60041) + player->GetShownName(target, false) + GuildText(60042));
}

namespace {
bool MayLeave(GuildDataManager& m) {
    CPlayer* player = LocalPlayer();
    // Refuses a master, and with the same test a player without a guild, because ResetOwnGuild
    // sets guildId to the character id.
    if (!player || m.guildId == 0 || int32_t(player->GetCharacterId()) == m.guildId) {
        m.ShowGuildResult(55);
        return false;
    }
    return true;
}
}  // namespace

bool GuildDataManager::ConfirmLeaveGuild() { return MayLeave(*this) && OpenBox(kBoxLeave, 0, 0, GuildText(7508)); }
// Shares its text with the next question; the box kind is what tells the two apart.
bool GuildDataManager::ConfirmLeaveGuildAlt() { return MayLeave(*this) && OpenBox(kBoxLeave2, 0, 0, GuildText(7562)); }
bool GuildDataManager::ConfirmLeaveGuild3() { return MayLeave(*this) && OpenBox(kBoxLeave3, 0, 0, GuildText(7562)); }

namespace {
bool ShowAsked(int kind, int secondText, uint32_t kindWord, uint32_t id) {
    CPlayer* player = LocalPlayer();
    CPlayer* asker = FindPlayer(id);
    // The asker must be present in the scene, since the question shows the name from the entity.
    if (!player || !asker || asker == player) {
        Post(GuildText(7501));
        PlayVoice(kVoice08);
        return false;
    }
    // The voice plays only once the box is open, so a box that fails to open stays silent.
    if (!OpenBox(kind, kindWord, id, asker->name + GuildText(secondText), GuildText(7505))) return false;
    PlayVoice(kVoice15);
    return true;
}
}  // namespace

bool GuildDataManager::ShowGuildInvitation(uint32_t kindWord, uint32_t id) { return ShowAsked(kBoxInvitation, 61020, kindWord, id); }

bool GuildDataManager::ShowJoinRequest(uint32_t kindWord, uint32_t id) { return ShowAsked(kBoxJoinAnswer, 7504, kindWord, id); }

// The one question here that opens in the upper quarter; it plays no voice. Without a name there
// is nothing to ask about, so no box opens.
bool GuildDataManager::ShowWarEndRequest(int32_t guild, const std::string& name) {
    if (name.empty()) return false;
    return OpenBox(kBoxWarEnd, 0, uint32_t(guild), "[" + name + "]" + GuildText(12051), GuildText(12052), true);
}

bool GuildDataManager::ShowAllianceProposal(int32_t guild, const std::string& name) {
    // The guild is not looked up, so a proposal from one without a record can still be shown.
    if (!OpenBox(kBoxAlliance, uint32_t(guild), uint32_t(guild), name + GuildText(7550), GuildText(7505))) return false;
    PlayVoice(kVoice15);
    return true;
}

