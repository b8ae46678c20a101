/*
 * Keeps the local player's list of party members, turns party actions into server requests and
 * turns server notices into list changes, chat lines, voices and window updates. The requests test
 * local state, pack ids into a byte body and pass it to one helper whose result 0 means sent; a
 * leave that was sent is the one request that also empties the list here. The notices copy a
 * member from its live entity or, failing that, from the record, then refresh the mini status. A
 * non-null party id is what counts as being in a party, so a rebuild clears the old state before
 * it sets new ids.
 */
#include "Skill/PartyMgr.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "EntityObject/ClientPvPSystem.h"
#include "Skill/PVPSystem.h"
#include "app/state/ContentsManager.h"
#include "app/state/ClientApplication.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kVoiceRefused = "SystemVoice\\sys_voice24.wav";
constexpr const char* kVoiceLeft = "SystemVoice\\sys_voice35.wav";
constexpr const char* kVoiceKicked = "SystemVoice\\sys_voice34.wav";
constexpr int kMiniStatusWindow = screens::kMiniPartyWindow, kKillCountWindow = screens::kPartyKillCountWindow;
// A window of the party that its leaving closes.
constexpr int kLeftPartyWindow = 3;

using texts::Text;

void Post(const std::string& text, short type) {
    screens::PostLine(text, type);
}

void Voice(const char* name) {
    if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(name);
}

using contents::ContentOn;

// Returns nothing, so a void method can end with it in one statement: the line of type 12 and the
// refusal voice belong together.
void Refuse(int text) {
    Post(Text(text), 12);
    Voice(kVoiceRefused);
}

int Send(uint32_t opcode, const std::vector<uint8_t>& body) {
    // Without a disposer the result is 1. Callers treat any nonzero result as not sent, so no
    // invitation line appears and a leave keeps the party.
    CDisposer* core = CDisposer::GetInstance();
    // No length goes along, so the body must already have the full layout of its opcode.
    return core ? core->SendProtocol(opcode, body.data(), g_NullNuvorID2) : 1;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

CPartyMgr::~CPartyMgr() = default;

bool CPartyMgr::IsMember(uint32_t characterId) const { return IsInParty() && FindMember(characterId) != nullptr; }

bool CPartyMgr::HasMemberKey(const NuvorID2& key) const {
    return std::any_of(m_members.begin(), m_members.end(), [&](const auto& m) { return m->key == key; });
}

// The list owns the member. The pointer dies when that member is removed or the party is cleared,
// so it must not be kept across either.
CPartyMember* CPartyMgr::FindMember(uint32_t characterId) const {
    for (const auto& m : m_members)
        if (m->key.id == characterId) return m.get();
    return nullptr;
}

NuvorID2 CPartyMgr::GetMemberIdAt(int n) const {
    if (n < 0 || n >= GetCount()) return g_NullNuvorID2;
    return m_members[size_t(n)]->key;
}

std::string CPartyMgr::GetMemberNameByKey(const NuvorID2& key) const {
    for (const auto& m : m_members)
        if (m->key == key) return m->name;
    return {};
}

std::string CPartyMgr::GetMemberName(uint32_t characterId) const {
    const CPartyMember* member = FindMember(characterId);
    return member ? member->name : std::string();
}

// The tests run in a fixed order and the first that fails decides which text is shown, if any.
// Nothing is sent until they have all passed.
void CPartyMgr::InviteTarget(CPlayer* target) {
    CPlayer* self = g_pPlayerEntity;
    if (!self) return;
    EntityObjectClass* entity = target;
    if (!entity) {
        // A null target stands for the current selection, which must still be found in the scene.
        TargetSelectClass* targets = self->GetTargetSelect();
        if (!targets || !g_pSceneGraph) return;
        entity = g_pSceneGraph->FindEntity(targets->GetTargetId());
        if (!entity) return;
    }
    if (entity == self) return;
    // A player without a party may invite; inside one, only the leader gets past this test.
    if (IsInParty() && leaderId.id != self->GetCharacterId()) return;
    auto* other = dynamic_cast<CPlayer*>(entity);
    // Both the key kind and the cast must agree that this is a player, as the calls below use
    // CPlayer members.
    if (entity->key.Kind() != 3 || !other) return;
    if (other->IsAssassinMode()) return Refuse(1051);
    if (self->IsAssassinMode()) return;
    // State 3 has no countdown that ends it, so it blocks the invitation as long as it lasts,
    // whichever of the two players is in it.
    if (ContentOn(26) && (CClientPvPSystem::StateOf(other) == PvPStateTimer::kLasting ||
                          CClientPvPSystem::StateOf(self) == PvPStateTimer::kLasting))
        return Refuse(1051);
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // One of the two standing in the area is enough. There the target must belong to the own guild
    // or an allied one, and without guild data the invitation is dropped.
    if (ContentOn(106) && regions &&
        (regions->IsInOccupationWarArea(self->position) || regions->IsInOccupationWarArea(other->position))) {
        if (!g_pGuildDataMgr) return;
        if (!g_pGuildDataMgr->IsMyGuild(other->GetGuildId()) && !g_pGuildDataMgr->IsAllyGuild(other->GetGuildId()))
            return Post(Text(1067), 12);
    }
    if (PvPBattlefieldState::IsEnemyPlayer(other->GetCharacterId(), false)) return Post(Text(1931043), 6);
    // The count includes the local player, whom RebuildFromList adds first: with 5 in the list one
    // more can be invited, with 6 none.
    if (GetCount() >= kMaxMembers) return Refuse(1047);
    std::vector<uint8_t> body;
    PutU32(body, self->GetCharacterId());
    PutU32(body, other->GetCharacterId());
    if (Send(kInviteOpcode, body) != 0) return;
    // The shown name may be null, and building a string from null is undefined, so an empty one
    // takes its place.
    const char* shown = self->GetShownName(other, false);
    Post(std::string(shown ? shown : "") + Text(7008), 12);
}

void CPartyMgr::InviteByName(const std::string& name) {
    CPlayer* self = g_pPlayerEntity;
    if (!self) return;
    if (IsInParty() && leaderId.id != self->GetCharacterId()) return;
    if (GetCount() >= kMaxMembers) return Refuse(1047);
    if (self->IsAssassinMode() || (ContentOn(26) && CClientPvPSystem::StateOf(self) == PvPStateTimer::kLasting))
        return Refuse(1051);
    // The field holds 20 characters and the zero: a longer name is no character's.
    if (name.empty() || name.size() > size_t(kMaxInviteName)) return;
    std::vector<uint8_t> body;
    PutU32(body, self->GetCharacterId());
    body.insert(body.end(), name.begin(), name.end());
    // Zero fill brings the body to a fixed 25 bytes: 4 for the id and 21 for the name. The name
    // "Abc" is followed by 18 zeros, which also end the string.
    body.resize(4 + kMaxInviteName + 1, 0);
    if (Send(kInviteNameOpcode, body) != 0) return;
    Post(name + Text(7008), 12);
}

void CPartyMgr::InviteByMatching(uint32_t targetId, const std::string& name, int flag) {
    CPlayer* self = g_pPlayerEntity;
    if (!self) return;
    if (IsInParty() && leaderId.id != self->GetCharacterId()) return;
    if (GetCount() >= kMaxMembers) return Refuse(1047);
    // Any nonzero flag is sent as 1, in front of the two ids, which gives 9 bytes.
    std::vector<uint8_t> body{uint8_t(flag != 0 ? 1 : 0)};
    PutU32(body, self->GetCharacterId());
    PutU32(body, targetId);
    if (Send(kMatchingInviteOpcode, body) != 0) return;
    Post(name + Text(7008), 12);
}

void CPartyMgr::LeaveParty(const NuvorID2& own) {
    if (!IsInParty()) return;
    std::vector<uint8_t> body;
    PutU32(body, partyId.id);
    PutU32(body, own.id);
    // Leaving and kicking share one opcode; this last byte tells them apart, 0 here and 1 in
    // KickMember.
    body.push_back(0);
    // Only a leave that went out ends the party here; a failed send keeps it as the server has it.
    if (Send(kLeaveOpcode, body) == 0) ClearParty();
}

// The list stays as it is after sending. OnMemberRemoved takes the member out.
void CPartyMgr::KickMember(const NuvorID2& member) {
    std::vector<uint8_t> body;
    PutU32(body, partyId.id);
    PutU32(body, member.id);
    body.push_back(1);
    Send(kLeaveOpcode, body);
}

// Sends the request without touching leaderId, so IsLeader still answers for the old leader
// afterwards.
void CPartyMgr::HandOverLeader(const NuvorID2& member) {
    std::vector<uint8_t> body;
    PutU32(body, partyId.id);
    PutU32(body, member.id);
    Send(kLeaderOpcode, body);
}

// Sends the stored mode, so distributionMode must be set before the call. Only its low byte
// travels.
void CPartyMgr::SendDistribution() { Send(kDistributionOpcode, {uint8_t(distributionMode & 0xFF)}); }

// Takes a snapshot of the entity, which does not follow later changes. The two extra values and
// the position stay 0, as they are not read from the entity.
void CPartyMgr::AddMemberFromEntity(CBiotic& entity) {
    auto member = std::make_unique<CPartyMember>();
    member->key = entity.key;
    member->name = entity.GetName();
    member->life = entity.GetLife();
    member->maxLife = entity.GetMaxLife();
    member->mana = entity.GetMana();
    member->maxMana = entity.GetMaxMana();
    member->level = entity.GetLevel();
    member->auraGrade = entity.auraGrade;
    m_members.push_back(std::move(member));
}

CPartyMember* CPartyMgr::AppendMember(const PartyMemberRecord& record) {
    auto member = std::make_unique<CPartyMember>();
    member->key = record.key;
    member->name = record.name;
    member->life = record.life;
    member->maxLife = record.maxLife;
    member->mana = record.mana;
    member->maxMana = record.maxMana;
    member->level = record.level;
    member->auraGrade = record.auraGrade;
    member->extra[0] = record.extra[0];
    member->extra[1] = record.extra[1];
    m_members.push_back(std::move(member));
    // Members are held by pointer, so this one stays valid while further members are appended.
    return m_members.back().get();
}

// An entity present in the scene wins over the record: its name and values are copied, and of the
// record only the aura grade is used.
std::string CPartyMgr::AddFromRecord(const PartyMemberRecord& record) {
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(record.key) : nullptr;
    if (auto* living = dynamic_cast<CBiotic*>(entity)) {
        // Must come before the copy, which reads the grade back from the entity.
        living->SetAuraGrade(record.auraGrade);
        AddMemberFromEntity(*living);
        return living->GetName();
    }
    AppendMember(record);
    return record.name;
}

void CPartyMgr::AddMemberWithJoinNotice(const PartyMemberRecord& record) {
    const std::string name = AddFromRecord(record);
    Post(name + Text(7002), 12);
    ShowMiniStatus();
}

void CPartyMgr::AddMemberWithLeaderNotice(const PartyMemberRecord& record) {
    const std::string name = AddFromRecord(record);
    const CPlayer* self = g_pPlayerEntity;
    // Only the leader and the local player are announced. In a rebuild the own record is added
    // while leaderId is still null, so the second test lets it through.
    if (record.key.id == leaderId.id || (self && record.key == self->key)) {
        char line[512] = {};
        if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(7012, line, sizeof line, "%s", name.c_str());
        Post(line, 12);
    }
    ShowMiniStatus();
}

void CPartyMgr::RebuildFromList(const std::vector<PartyMemberRecord>& records, int32_t exit, bool leaderNotices) {
    CPlayer* self = g_pPlayerEntity;
    if (!self) return;
    // Has to come first: it resets the ids and exitIndex, which are set again further down.
    ClearParty();
    // The own record is made from the entity because the loop below skips the local player.
    PartyMemberRecord own;
    own.key = self->key;
    own.name = self->GetName();
    own.life = self->GetLife();
    own.maxLife = self->GetMaxLife();
    own.mana = self->GetMana();
    own.maxMana = self->GetMaxMana();
    own.level = self->GetLevel();
    own.auraGrade = self->auraGrade;
    leaderNotices ? AddMemberWithLeaderNotice(own) : AddMemberWithJoinNotice(own);
    exitIndex = exit;
    for (size_t i = 0; i < records.size() && i < size_t(kMaxMembers); ++i) {
        const PartyMemberRecord& record = records[i];
        // The first record names the leader, and its key doubles as the party id. This runs before
        // the skip, so it also works when the local player leads. With records of ids 7, own and
        // 0, both ids become 7 and the list holds the local player and 7.
        if (i == 0) partyId = leaderId = record.key;
        if (record.key.id == 0 || record.key.id == self->GetCharacterId()) continue;
        leaderNotices ? AddMemberWithLeaderNotice(record) : AddMemberWithJoinNotice(record);
    }
}

void CPartyMgr::OnMemberRemoved(const NuvorID2& key, bool kicked) {
    CPartyMember* member = FindMember(key.id);
    // An unknown member leaves the list alone and gives only the voice, without a line.
    if (!member) return Voice(kVoiceLeft);
    std::string text;
    const CPlayer* self = g_pPlayerEntity;
    if (self && member->key.id == self->GetCharacterId()) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("exile.wav", false, 0.0f);
        text = Text(7006);
        // Removing the local player ends the whole party. This frees the member, so nothing below
        // may use it.
        ClearParty();
    } else {
        // The text is built before the removal, which destroys the member and its name.
        text = member->name + Text(kicked ? 7004 : 7003);
        RemoveMember(member);
    }
    Voice(kicked ? kVoiceKicked : kVoiceLeft);
    Post(text, 12);
}

void CPartyMgr::OnPartyLeft() {
    screens::CloseWindow(kLeftPartyWindow);
    // ClearParty leaves the distribution mode alone, so it is reset here.
    distributionMode = 0;
    // Told before ClearParty closes that window.
    screens::TellWindow(kKillCountWindow, screens::kKillCountCleared);
    ClearParty();
    Post(Text(7005), 12);
}

int CPartyMgr::PartyResultText(int code, const char** voice) {
    struct Row {
        int code, text;
        const char* voice;
    };
    static const Row kRows[] = {
        {2, 2308, nullptr},  {3, 2317, nullptr},        {4, 1047, kVoiceRefused},
        {5, 1048, "SystemVoice\\sys_voice26.wav"},      {6, 1043, kVoiceRefused},
        {7, 1052, nullptr},  {8, 1053, nullptr},        {9, 1045, nullptr},       {10, 1054, nullptr},
        {11, 1049, nullptr}, {12, 2320, nullptr},       {13, 1051, kVoiceRefused}, {14, 1023, nullptr},
        {15, 1055, nullptr}, {16, 1056, nullptr},       {17, 1057, kVoiceRefused}, {18, 1058, nullptr},
        {21, 61068, nullptr}, {23, 1067, nullptr},      {63, 11813, nullptr},     {64, 11814, nullptr},
        {65, 11815, nullptr}, {71, 1931051, nullptr},   {74, 3832, nullptr},
    };
    // Code 4 gives text 1047 with the refusal voice, as the invitations do for a full party. A
    // code without a row ends at text 1050 and no voice.
    for (const Row& row : kRows)
        if (row.code == code) {
            if (voice) *voice = row.voice;
            return row.text;
        }
    // The voice is written on both ways out, so the caller never reads a stale one.
    if (voice) *voice = nullptr;
    return 1050;
}

bool CPartyMgr::IsRestrictedLocation(uint32_t region, uint32_t room) {
    switch (region) {
        case 35: case 39: case 40: case 41: case 48: case 49: case 50: case 51: case 52: case 53: case 66: case 74:
        case 89: return true;
        // The room matters only outside the listed regions: region 36 with room 69 is true, with
        // room 5 false.
        default: return room == 4 || room == 69;
    }
}

void CPartyMgr::ShowTeleportError(int code) {
    if (code == 33) return Post(Text(2005009), 6);
    if (code == 62) return Post(Text(2005008), 6);
    Post("Undefined Error CPartyChiefMenu : [" + std::to_string(code) + "]", 6);
}

void CPartyMgr::ShowPartyResult(int code) {
    const char* voice = nullptr;
    const int text = PartyResultText(code, &voice);
    Post(Text(text), 12);
    if (voice) Voice(voice);
}

void CPartyMgr::UpdateMemberPosition(uint32_t partyWord, uint32_t memberId, const float position[3]) {
    // A position for another party, or one that arrives after leaving, is dropped.
    if (partyWord != partyId.id) return;
    CPartyMember* member = nullptr;
    if (EntityObjectClass* player = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(memberId) : nullptr)
        for (const auto& m : m_members)
            if (m->key == player->key) member = m.get();
    // Falls back to the id alone when the player is not in the scene or its full key is not in the
    // list. If that fails too, the position is ignored.
    if (!member) member = FindMember(memberId);
    if (member) std::copy(position, position + 3, member->position);
}

// Only the key changes; the member keeps its place in the list and its last known values.
void CPartyMgr::ReplaceMemberKey(uint32_t characterId, uint32_t newType, uint32_t newId) {
    if (CPartyMember* member = FindMember(characterId)) member->key = NuvorID2(newType, newId);
}

// Frees the members, so pointers from FindMember are dead afterwards. Calling it without a party
// is harmless to the list.
void CPartyMgr::ClearParty() {
    m_members.clear();
    partyId = leaderId = g_NullNuvorID2;
    exitIndex = -1;
    for (int id : {kMiniStatusWindow, kKillCountWindow, screens::kPartyChiefMenuWindow, screens::kPartyMenuWindow,
                   screens::kPartyRestrictMenuWindow})
        screens::CloseWindow(id);
}

void CPartyMgr::RemoveMember(CPartyMember* member) {
    // Compares addresses and not ids, so a pointer that is no longer in the list changes nothing.
    const auto it = std::find_if(m_members.begin(), m_members.end(), [&](const auto& m) { return m.get() == member; });
    if (it == m_members.end()) return;
    m_members.erase(it);
    ShowMiniStatus();
}

// Passes the size of the list at this moment, so it has to follow the change it is meant to show.
void CPartyMgr::ShowMiniStatus() { screens::Deliver(kMiniStatusWindow, screens::kPartyRowsShown, GetCount()); }
