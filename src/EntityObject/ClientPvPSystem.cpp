/*
 * Answers PvP questions about one owner and the players it meets. Targets are looked up by id in
 * the scene graph at each call and never kept, so a player that has left the world simply yields
 * the default answer. The PvP state, kill list and rank lists are inherited members that the
 * methods here read or fill. The seconds countdown is separate from the state timer and is worked
 * out from the tick count whenever it is asked for.
 */
#include "EntityObject/ClientPvPSystem.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "Guild/GuildDataManager.h"
#include "platform/Clock.h"

void CClientPvPSystem::Reset() {
    recentIds.ClearBoth();
}

// The cast also turns an entity that is not a CPlayer into null, so callers need only one null
// test.
CPlayer* CClientPvPSystem::FindPlayer(const EntityKey& key) const {
    // Only the id counts: the player map is keyed by it.
    return g_pSceneGraph ? dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(key.id)) : nullptr;
}

bool CClientPvPSystem::IsOwnerAssassin() const { return m_owner && (m_owner->conditionWord & 1u); }
bool CClientPvPSystem::OwnerConditionBit1() const { return m_owner && (m_owner->conditionWord & 2u); }

int CClientPvPSystem::GetOwnerRaceGroup() const {
    if (!m_owner) return 0;
    const uint32_t type = m_owner->key.type;
    // This group is tested first, so a type word with bits of both groups, such as 0x0900, gives
    // 2.
    if (type & (0x0800u | 0x1000u | 0x2000u | 0x8000u)) return 2;
    if (type & (0x0100u | 0x0200u | 0x0400u | 0x4000u)) return 1;
    return 0;
}

bool CClientPvPSystem::IsTargetAssassin(const EntityKey& key) const {
    const CPlayer* target = FindPlayer(key);
    return target && (target->conditionWord & 1u);
}

bool CClientPvPSystem::TargetConditionBit1(const EntityKey& key) const {
    const CPlayer* target = FindPlayer(key);
    return target && (target->conditionWord & 2u);
}

uint8_t CClientPvPSystem::GetTargetState(const EntityKey& key) const { return StateOf(FindPlayer(key)); }

uint8_t CClientPvPSystem::StateOf(const CPlayer* player) {
    // The state comes from the given player's own PvP system, not from the one the question was
    // put to.
    CClientPvPSystem* pvp = player ? player->GetPvP() : nullptr;
    return pvp ? pvp->GetState() : 0;
}

std::string CClientPvPSystem::GetTargetName(const EntityKey& key) const {
    const CPlayer* target = FindPlayer(key);
    return target ? target->GetName() : std::string();
}

bool CClientPvPSystem::IsOwnerRaceBit0800() const {
    return m_owner && PlayerHasRace(m_owner->key.type, PlayerRace::kDan);
}

bool CClientPvPSystem::CanStartPvPWith(const EntityKey& key) {
    // The attack rule comes first, so even a target that cannot be found is refused when MayAttack
    // says no.
    if (!MayAttack(key)) return false;
    CPlayer* target = FindPlayer(key);
    if (!target) return true;
    if (!m_owner) return true;
    // The guild test applies only when both players have a guild; id 0 on either side skips it.
    if (g_pGuildDataMgr && m_owner->GetGuildId() != 0 && target->GetGuildId() != 0 &&
        g_pGuildDataMgr->IsHostileGuild(target->GetGuildId()))
        return false;
    if (target->GetSkillSlots().IsAffectedBy32977() || m_owner->GetSkillSlots().IsAffectedBy32977()) return false;
    return true;
}

// When the target is not found, out is left untouched; otherwise it is reset before being filled,
// so no old field survives. The values b, c and d keep only their low 8 bits (300 becomes 44), and
// the last argument is ignored.
bool CClientPvPSystem::MakeEntry(const EntityKey& key, KillEntry& out, int a, int b, int c, int d, int e, int) {
    const CPlayer* target = FindPlayer(key);
    if (!target) return false;
    out = KillEntry();
    out.SetIdentity(key);
    out.SetNames(target->GetName().c_str(), target->GetGuildName().c_str());
    out.SetValue(uint32_t(a));
    out.SetSelector(uint8_t(b));
    out.SetSmall(uint8_t(c), uint8_t(d));
    out.SetReference(uint32_t(e));
    return true;
}

void CClientPvPSystem::StartCountdown(int32_t seconds) {
    m_countdownStart = plat::TickCount();
    m_countdownSeconds = seconds;
}

int32_t CClientPvPSystem::GetCountdownSeconds() {
    // Unsigned subtraction stays right when the tick count wraps: a start 1000 ms before the wrap
    // and a reading 1000 ms after it give 2000 ms, so a countdown of 10 shows 8.
    const uint32_t elapsed = plat::TickCount() - m_countdownStart;
    // The 64-bit types let the result go below 0; in 32 bits the mix of signed and unsigned would
    // turn an overrun into a huge positive number.
    const int64_t left = int64_t(m_countdownSeconds) - int64_t(elapsed / 1000u);
    if (left <= 0) {
        // Clearing the length keeps a finished countdown finished; otherwise it would show time
        // again once the tick count had gone full circle.
        m_countdownSeconds = 0;
        return 0;
    }
    return int32_t(left);
}

void CClientPvPSystem::SetPvPStateByKind(int kind) {
    if (kind == 2) timer.Set(PvPStateTimer::kEngaged, kEngagedSeconds);
    else if (kind == 1) timer.Set(PvPStateTimer::kNormal, 0);
}

void CClientPvPSystem::SetOwnerIdAndState(uint32_t id, uint8_t state, int32_t seconds) {
    // Only the stored id changes; m_owner still points to the same player.
    m_ownerId = id;
    timer.Set(state, seconds);
}

KillEntry* CClientPvPSystem::GetEntryAt(int index) {
    if (index < 0 || index >= killListBook.first.GetCount()) return nullptr;
    return killListBook.first.GetAt(index);
}

KillEntry* CClientPvPSystem::FindEntry(uint32_t id) { return killListBook.first.Find(id); }

const PvPKillEntry* CClientPvPSystem::FindFirstListRecord(uint32_t id) { return rankLists.list0.FindEntry(int32_t(id)); }

const PvPKillEntry* CClientPvPSystem::FindSecondListRecord(uint32_t id) {
    return rankLists.list1.FindEntry(int32_t(id));
}

void CClientPvPSystem::SetSecondListFlag(uint32_t id, uint8_t value) { rankLists.list1.SetFlag52(int32_t(id), value); }

void CClientPvPSystem::AddKillEntries(uint8_t listKind, const uint8_t* records, int count) {
    // Clearing must come before loading, or the new records would join the old ones. Only the list
    // of this kind is emptied.
    rankLists.ListFor(listKind).Clear();
    LoadRankEntries(records, count);
    // Set even when count is 0, so an empty answer also counts as loaded.
    listsLoaded = true;
}
