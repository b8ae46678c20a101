// The local checks before a skill use is sent (and before a cast notice starts a skill): each
// shows why it refuses and the caller stops. The weapon and item requirements of the skills are
// one table below.
#include "Skill/SkillSlotManager.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/PvPLevels.h"
#include "EntityObject/TargetSelect.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "EntityObject/NetCommandManager.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillData.h"
#include "Skill/SkillError.h"
#include "app/state/ContentsManager.h"
#include "app/state/ClientApplication.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/InList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

using inlist::In;

using contents::ContentOn;

using texts::Text;

void Chat(const std::string& line, int type) {
    screens::PostLine(line.c_str(), type);
}

void ChatText(int number, int type) { Chat(Text(number), type); }

// Set while a check is asked quietly: refusals then say nothing.
int g_quietChecks = 0;

// Returns false in every case, so a check can give its reason and fail in one return statement.
// The quiet count mutes the text and leaves the result alone.
bool Refuse(int number, int type) {
    if (g_quietChecks == 0) ChatText(number, type);
    return false;
}

// A level below the lowest of player combat: the level, then the text.
bool RefuseBelowLevel(int minimum, int number) {
    if (g_quietChecks == 0) Chat(std::to_string(minimum) + Text(number), 10);
    return false;
}

bool RefuseCode(int code) {
    if (g_quietChecks == 0) ShowSkillError(code);
    return false;
}

constexpr uint32_t kDeadStates[] = {0x80001, 0x80002};
constexpr int kDuelRoom = 304;

bool IsDead(const EntityObjectClass* e) {
    const uint32_t s = e->GetState();
    return s == kDeadStates[0] || s == kDeadStates[1];
}

// A missing entity or collision shape counts as radius 0, so CheckRange then measures to that
// entity's position itself.
float Radius(const EntityObjectClass* e) {
    const EntityCollisionBase* shape = e ? e->GetCollisionBase() : nullptr;
    return shape ? shape->boundingRadius : 0.0f;
}

// Looked up by x and z alone, so height plays no part. Without a region manager or entity the
// answer is "outside", and no duel pass is asked for.
bool InDuelRegion(const EntityObjectClass* e) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && e && regions->GetRoomId(e->position.x, e->position.z) == kDuelRoom;
}

// The duel region's pass: an item of kind 120 whose attribute 88 is 26.
bool HasDuelPass(const CPlayer* player) {
    // No output array is handed over because the count alone decides. A missing player or slot
    // manager counts as having no pass.
    const NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    return slots && slots->CollectItemsByKind(120, nullptr, 0, 88, 26) > 0;
}

// Each of these kinds is also in the longer list of IsProtectionSkillKind. This shorter list picks
// the group of affects that blocks a skill in CheckUseConditions; the longer one decides what may
// still be used while stunned.
bool IsProtectionConditionKind(int k) {
    return In(k, {200, 216, 340, 353, 584, 600, 1111, 1126, 2104, 2119, 4163, 4178, 8240, 8255, 16444, 16459});
}

bool IsChargeKind(int k) {
    return In(k, {8210, 8216, 8217, 8218, 8223, 8226, 8229, 8231, 8232, 8234, 8237, 8238, 8252});
}

}  // namespace

// Reads terrain attribute 1 at the point. With no terrain manager no point is in the zone, so
// CheckSafeZone and CheckSelfArea do not refuse on its account.
bool CSkillSlotManager::IsSafeZone(const Vector3& p) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    return terrain && terrain->GetAttribute(1, p.x, p.y, p.z);
}

bool CSkillSlotManager::IsProtectionSkillKind(int k) const {
    if (In(k, {200, 216, 340, 353, 563, 584, 600, 1108, 1111, 1126, 2068, 2086, 2101, 2104, 2119, 4119, 4138, 4163,
               4178, 8202, 8237, 8240, 8255, 16399, 16444, 16459}))
        return true;
    // These four kinds count only once learned with a level: level 0 with bonus 2 adds up to 2 and
    // counts, 0 with 0 does not.
    if (!In(k, {307, 1083, 16404, 16423})) return false;
    const auto it = m_learned.find(uint16_t(k));
    return it != m_learned.end() && int(it->second->level) + int(it->second->bonusLevel) != 0;
}

// Returns a code instead of showing it: 0 lets the skill start, anything else is the reason from
// the first test that failed. Codes come with both signs (29 as well as -100), so compare with 0
// rather than testing for a negative.
int CSkillSlotManager::CheckUseSkill(SkillSlotEntry* entry, uint32_t) {
    if (!entry) return -94;
    if (entry->state != kSkillIdle) return -93;
    if (GetMana() < entry->GetCost()) return -100;
    const uint16_t kind = entry->kind;
    const SkillLevelData* level = entry->GetLevelData();
    // Param[4] is the least charge for these kinds: with 3 there, a charge of 2 gives 29. Affect
    // 8239 lifts the demand, and without level data there is nothing to compare, so the test is
    // skipped.
    if (!HasAffect(8239) && IsChargeKind(kind) && level && GetChargeValue() < level->Param[4]) return 29;
    if (kind == 1034) {
        // Kind 1034 needs the current channel to be kind 1028 or one of the eight affects below to
        // be present.
        const bool hidden = (m_currentChannel && m_currentChannel->kind == 1028) ||
                            [this] {
                                for (int k : {1086, 566, 1102, 16405, 36882, 41123, 36886, 41096})
                                    if (HasAffect(k)) return true;
                                return false;
                            }();
        if (!hidden) return -89;
    }
    // Param[1] is a percentage of the pool that must be exceeded: with a maximum of 1000 and 30
    // percent, a value of 300 is refused and 301 passes. Widening before the multiplication keeps
    // a large maximum from overflowing.
    if (kind == 2049 && level && int64_t(GetPoolMaximum()) * level->Param[1] / 100 >= int64_t(GetPoolValue()))
        return -87;
    const uint8_t type = entry->GetType();
    // Of these four types, a skill with a casting time may not start while another is still
    // casting; one with casting time 0 skips the test. The lock is held while m_active is walked.
    if ((type == 8 || type == 16 || type == 48 || type == 80) && entry->GetCastingTime() != 0) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const SkillSlotEntry* running : m_active)
            if (running->state == kSkillCasting) return -92;
    }
    return 0;
}

// Asks the same conditions as a real use, with the count raised so that the Refuse helpers just
// return false. Being a count and not a flag, it lets quiet calls nest, but each raise needs its
// matching decrease.
bool CSkillSlotManager::CanCastOn(SkillSlotEntry* entry, EntityObjectClass* target) {
    ++g_quietChecks;
    const bool ok = CheckUseConditions(entry, target);
    --g_quietChecks;
    return ok;
}

// Looks mainly at the caster's own state; the target matters only to the distance test near the
// end and may be null. The order decides which text the player sees, since the first refusal
// returns. Some refusals return a bare false and show no reason of their own.
bool CSkillSlotManager::CheckUseConditions(SkillSlotEntry* entry, EntityObjectClass* target) {
    if (!entry) return false;
    const int kind = entry->kind;
    auto anyAffect = [this](std::initializer_list<int> kinds) {
        for (int k : kinds)
            if (HasAffect(k)) return true;
        return false;
    };
    // The two groups are blocked by different affects. A kind from the protection list gets past
    // affect 1072, for example, which stops other kinds. Kind 16399 is the exception among those
    // others: under affect 174 it goes on, under 295 or 8196 it is refused with its own text.
    if (IsProtectionConditionKind(kind)) {
        if (anyAffect({33002, 33005})) return Refuse(1636, 12);
        if (HasAffect(33000)) return Refuse(1634, 12);
        if (HasAffect(33006)) return false;
    } else if (anyAffect({174, 192, 295, 1072, 2060, 8196, 33000, 33002, 33005})) {
        if (kind != 16399) return Refuse(1636, 12);
        if (anyAffect({295, 8196})) return Refuse(1637, 12);
    }
    if (kind == 1034 && !IsHidden() && !HasAffect(1086)) return Refuse(9031, 12);
    // Two demands in turn: 16405 must not be active, and affect 16406 or 16425 must be present.
    // The first has its own text, so it is tested before the second.
    if (In(kind, {16407, 16410, 16413, 16416, 16429, 16436})) {
        if (IsSkillActive(16405)) return Refuse(3605, 12);
        if (!IsAffectedBy16406Or16425()) return Refuse(3603, 12);
    }
    // Only a player owner whose type word has bit 0x8000 is held to the transformed list.
    // CheckTransformedSkill shows its own text where it has one, so nothing is added here.
    if (m_owner && m_owner->key.Kind() == EntityKinds::kPlayer && (m_owner->GetTypeWord() & 0x8000) != 0 &&
        !CheckTransformedSkill(uint16_t(kind)))
        return false;
    // Kinds 285 and 4100 stay usable under a seal. The silence test after it blocks only the kinds
    // that IsSilenceKind names, but shows the same text.
    if (HasSealAffect() && kind != 285 && kind != 4100) return Refuse(9021, 10);
    if (HasAffect(4124) && IsSilenceKind(kind)) return Refuse(9021, 10);
    if (HasAffect(32977)) return Refuse(9072, 10);
    if (HasAffect(32986)) return Refuse(1072, 10);
    // Kind 279 has its own conditions: a cooling slot is refused without a text, then affects 1070
    // and 1089 or any linked entry, then the blink block.
    if (kind == 279) {
        if (entry->state == kSkillCooling) return false;
        if (anyAffect({1070, 1089}) || !m_linked.empty()) return Refuse(3606, 10);
        if (HasBlinkBlockAffect()) return Refuse(3604, 10);
    }
    // Besides affects 4120 and 4139, these kinds are held back while the local player still has
    // commands queued.
    if (In(kind, {566, 1028, 1102, 16405, 36882, 36886, 40974, 41096, 41123})) {
        if (anyAffect({4120, 4139})) return Refuse(1105, 10);
        CPlayer* local = g_pPlayerEntity;
        CNetCommandManager* commands = CNetCommandManager::GetInstance();
        const bool queued = local && commands && commands->CountCommands(local) > 0;
        if (queued) return RefuseCode(-63);
    }
    // Uses the longer protection list, so a stunned caster can still use 16404, for instance, if
    // it is learned with a level above 0.
    if (HasStunAffect() && !IsProtectionSkillKind(kind)) return Refuse(907, 12);
    // The answer is the other way round here: true means refused. CheckFenceSide has already
    // posted its text, hence the plain false.
    if (CheckFenceSide(entry->GetType())) return false;
    // Applies only with content 150 on. Either of the two affects refuses both 36897 and 1077,
    // while assassin mode refuses 36897 alone and is tested first, so its text wins when both
    // hold.
    if (ContentOn(150)) {
        const bool battleMode = HasAffect(36897) || HasAffect(40975);
        if (kind == 36897) {
            if (g_pPlayerEntity && g_pPlayerEntity->IsAssassinMode()) return Refuse(1899993, 12);
            if (battleMode) return Refuse(9076, 12);
        }
        if (kind == 1077 && battleMode) return Refuse(3735, 12);
    }
    if (m_owner && (m_owner->GetState() == 0xD0001 || m_owner->GetState() == 0xD0002)) return Refuse(1635, 12);
    // A blink-blocked caster must already be within the skill's own range, measured on the ground
    // plane without height, radii or range bonus, which makes it differ from CheckRange. With
    // range 100, an offset of 60 and 80 is exactly 100 and passes; 60 and 81 is refused. An
    // unknown skill or range 0 is not tested.
    if (HasBlinkBlockAffect() && target && m_owner) {
        const SkillData* data = FindSkillData(uint16_t(kind));
        const int range = data ? data->Range : 0;
        const float dx = target->position.x - m_owner->position.x, dz = target->position.z - m_owner->position.z;
        if (range > 0 && std::sqrt(dx * dx + dz * dz) > float(range)) return Refuse(40100, 12);
    }
    // Affect 16388 divides these kinds: the first six are refused while it is present, the four on
    // the next line while it is absent.
    if (In(kind, {16390, 16393, 16396, 16411, 16430, 16433}) && HasAffect(16388)) return RefuseCode(-24);
    if (In(kind, {16391, 16397, 16412, 16431}) && !HasAffect(16388)) return RefuseCode(-27);
    return true;
}

// Without affect 16406 or 16425 every kind passes. With one of them, the listed kinds are refused
// with a text, and 16406 and 16425 themselves without one.
bool CSkillSlotManager::CheckTransformedSkill(uint16_t kind) {
    if (!IsAffectedBy16406Or16425()) return true;
    if (In(kind, {16385, 16388, 16405, 19073, 19074, 19075, 36886, 41096})) return Refuse(3602, 10);
    return kind != 16406 && kind != 16425;
}

// Tests whether this entity can be aimed at: first its entity kind, then ownership, life and the
// skill's target setting. Who may be harmed or helped among players and monsters is left to
// CheckPlayerTarget and CheckMonsterTarget.
bool CSkillSlotManager::CheckTarget(SkillSlotEntry* entry, EntityObjectClass* target) {
    if (!entry || !target || !In(target->key.Kind(), {3, 4, 27, 51, 65, 71})) return RefuseCode(-97);
    const uint16_t kind = entry->kind;
    const SkillData* data = FindSkillData(kind);
    const uint32_t aim = data ? uint32_t(data->Target) : 0;
    CPlayer* local = g_pPlayerEntity;
    // A statue can be aimed at only in occupation war phase 3. Kinds 36870 and 41093 skip the
    // ownership test, so they may go at an object of the player's own or an allied guild; other
    // kinds may not.
    if (target->key.Kind() == EntityKinds::kStatue) {
        if (!local || !g_pGuildDataMgr) return RefuseCode(-97);
        if (local->occupationWarPhase != 3) return RefuseCode(-82);
        const auto* object = dynamic_cast<const NetEntityClass2*>(target);
        if (!object) return RefuseCode(-97);
        if (kind != 36870 && kind != 41093) {
            const uint32_t guild = uint32_t(object->ownerGuild);
            if (g_pGuildDataMgr->IsMyGuild(guild)) return RefuseCode(-8);
            if (g_pGuildDataMgr->IsAllyGuild(guild)) return RefuseCode(-7);
        }
    }
    // Skills with target setting 0x80000004 skip both tests here. For the rest, a harmful skill
    // may not hit the own or an allied guild inside the occupation war area, and the current
    // selection, which need not be the target passed in, must still exist in the scene. An empty
    // selection is accepted.
    if (aim != 0x80000004u) {
        const auto* player = dynamic_cast<const CPlayer*>(target);
        if (player && g_pGuildDataMgr && CRegionMgr::EntityInOccupationWarArea(target) && !IsBeneficialSkill(entry) &&
            (g_pGuildDataMgr->IsMyGuild(player->GetGuildId()) || g_pGuildDataMgr->IsAllyGuild(player->GetGuildId())))
            return RefuseCode(-97);
        if (local && local->GetTargetSelect() && g_pSceneGraph) {
            const EntityKey& selected = local->GetTargetSelect()->GetTargetId();
            if (!selected.IsNull() && !g_pSceneGraph->FindEntity(selected)) return RefuseCode(-97);
        }
    }
    // These three kinds against a statue skip the life test. Everywhere else a resurrection needs
    // a dead target and any other skill a living one.
    const bool guildObjectBreaker = In(kind, {1072, 1056, 8226}) && target->key.Kind() == EntityKinds::kStatue;
    if (!guildObjectBreaker) {
        if (IsResurrectionKind(kind)) {
            if (!IsDead(target)) return RefuseCode(-98);
        } else if (IsDead(target)) {
            return RefuseCode(-97);
        }
    }
    // Settings 2, 0x80000000 and 6 rule out the caster. Setting 7 does too, with a text of its
    // own, and further needs the target's key in the local party; having no party is a refusal.
    const bool self = local && target == static_cast<EntityObjectClass*>(local);
    if ((aim == 2 || aim == 0x80000000u) && self) return RefuseCode(-97);
    if (aim == 7) {
        if (self) return Refuse(7830, 12);
        CPartyMgr* party = local ? local->GetParty() : nullptr;
        if (!party || !party->HasMemberKey(target->key)) return RefuseCode(-97);
    }
    if (aim == 6 && self) return RefuseCode(-97);
    if (target->key.Kind() == EntityKinds::kNpc2 && PvPBattlefieldState::IsInBattlefield() &&
        PvPBattlefieldState::GetZone() == 4) {
        const bool enemy = PvPBattlefieldState::IsEnemyPlayer(target->key.id, false);
        // Equal flags mean skill and target do not fit: a beneficial skill on an enemy (true,
        // true) or a harmful one on a friend (false, false).
        if (IsBeneficialSkill(entry) == enemy) return RefuseCode(-97);
    }
    return true;
}

// Beneficial skills are settled in the first half and always return there; what follows concerns
// harmful ones only. The tests run from the strongest rule to the weakest, and an early true skips
// all later refusals, so moving a line changes who can be attacked.
bool CSkillSlotManager::CheckPlayerTarget(SkillSlotEntry* entry, EntityObjectClass* targetEntity) {
    auto* target = dynamic_cast<CPlayer*>(targetEntity);
    CPlayer* local = g_pPlayerEntity;
    if (!entry || !target || !local) return RefuseCode(-97);
    // The mode byte is the activity these checks read: staff at work take no skill, kind or harmful.
    if (CPlayer::IsUntouchableMode(target->authorityLevel)) return RefuseCode(-97);
    if (local->IsActionRestricted()) return Refuse(70396, 12);
    const EntityKey key = target->key;
    CClientPvPSystem* pvp = local->GetPvP();
    const uint8_t targetState = pvp ? pvp->GetTargetState(key) : 0;
    const int relation = PvPBattlefieldState::GetPlayerRelation(key.id);
    if (IsBeneficialSkill(entry)) {
        // The player may always help himself, whatever the states and modes compared below.
        if (target == local) return true;
        if (targetState == 3) {
            const SkillData* data = FindSkillData(entry->kind);
            char line[512];
            // An unknown skill leaves the name empty, and snprintf cuts the line to fit the
            // buffer, terminator included.
            std::snprintf(line, sizeof line, "%s %s %s", Text(9051), data ? data->name : "", Text(9053));
            Chat(line, 10);
            return false;
        }
        // Help needs both players in the same assassin mode, on or off, and a relation other than
        // 1.
        if (local->IsAssassinMode() == target->IsAssassinMode() && relation != 1) return true;
        return RefuseCode(-97);
    }
    // Relation 1 allows the attack at once, ahead of the duel, level, party and guild rules.
    // Relation 2 refuses without a text, and any other value goes on to those rules.
    if (relation == 1) return true;
    if (relation == 2) return false;
    if (InDuelRegion(target) && !HasDuelPass(local)) return Refuse(11534, 6);
    // Both must have the level of player combat where they stand: "30" and the text that says whose.
    if (const int minimum = GetPvPMinLevel(local); local->GetLevel() < minimum) return RefuseBelowLevel(minimum, 1628);
    if (const int minimum = GetPvPMinLevel(target); target->GetLevel() < minimum) return RefuseBelowLevel(minimum, 1622);
    if (CPartyMgr* party = local->GetParty(); party && party->IsMember(key.id)) return RefuseCode(-90);
    // With a limit of 10, an elapsed time of 12 allows the attack without asking about guilds, 5
    // refuses it without a text, and 0 means no timer is running here, so the remaining rules
    // decide.
    if (ContentOn(45)) {
        if (CPlayer::GetRegionTimeLimit(local) < local->zoneTimerElapsed) return true;
        if (local->zoneTimerElapsed > 0.0f) return false;
    }
    // The own and allied guilds are refused before the hostile guild is accepted, so a guild that
    // counts as both stays protected. A hostile guild's member can be attacked without the force
    // key below.
    if (g_pGuildDataMgr) {
        if (g_pGuildDataMgr->IsMyGuild(target->GetGuildId())) return RefuseCode(-44);
        if (g_pGuildDataMgr->IsAllyGuild(target->GetGuildId())) return RefuseCode(-43);
        if (g_pGuildDataMgr->IsHostileGuild(target->GetGuildId())) return true;
    }
    if (target->IsAssassinMode() || targetState == 3) return true;
    if (ContentOn(150) && local->HasOpenFightBit() && target->HasOpenFightBit()) return true;
    // An assassin target has already returned above, so equal modes mean that neither player is
    // one here. Such a target with PvP state 1 can be attacked only while force attack is held.
    if (local->IsAssassinMode() == target->IsAssassinMode() && target->GetPvP() &&
        target->GetPvP()->GetState() == 1 && !screens::ForceAttackHeld())
        return RefuseCode(-96);
    // Comes last on purpose of order: affect 4132 shields only a target that no earlier rule has
    // already opened to attack.
    if (target->GetSkillSlots().HasAffect(4132)) return RefuseCode(-97);
    return true;
}

// Takes harmful skills only, and the listed kinds not even then. In a battlefield, monsters can be
// attacked in zone 4 alone, and the duel region asks for the same pass as it does against players.
bool CSkillSlotManager::CheckMonsterTarget(SkillSlotEntry* entry, EntityObjectClass* target) {
    if (!entry || !target || IsBeneficialSkill(entry)) return RefuseCode(-97);
    const int kind = entry->kind;
    if (In(kind, {321, 581, 1036, 1056, 1075, 1090, 2075, 2096, 4102, 4110, 4111, 8232, 16414})) return RefuseCode(-97);
    if (PvPBattlefieldState::IsInBattlefield() && PvPBattlefieldState::GetZone() != 4) return RefuseCode(19);
    if (InDuelRegion(target) && !HasDuelPass(g_pPlayerEntity)) return Refuse(11534, 6);
    return true;
}

// Compares with the level's CastingMana, where missing level data means a cost of 0. An owner that
// is not a CBiotic has mana 0, so it passes only when the cost is 0 or less.
bool CSkillSlotManager::CheckMana(SkillSlotEntry* entry) {
    const SkillLevelData* level = entry ? entry->GetLevelData() : nullptr;
    const auto* living = dynamic_cast<const CBiotic*>(m_owner);
    const int mana = living ? living->GetMana() : 0;
    if (mana >= (level ? int(level->CastingMana) : 0)) return true;
    ChatText(40003, 12);
    if (ClientApplication* client = ClientApplication::Get())
        client->PlaySystemVoice("SystemVoice\\sys_voice11.wav");
    return false;
}

// Any state but idle refuses, cooling as well as casting. The kinds below also need a party that
// lists the local player; five of them appear again in the Party row of the requirement table,
// with the same code.
bool CSkillSlotManager::CheckBusy(SkillSlotEntry* entry) {
    if (!entry || entry->state != kSkillIdle) return RefuseCode(-45);
    if (In(entry->kind, {139, 167, 184, 261, 2050, 2083, 16386, 16439})) {
        CPlayer* local = g_pPlayerEntity;
        CPartyMgr* party = local ? local->GetParty() : nullptr;
        if (!party || !party->IsMember(local->GetId())) return RefuseCode(-88);
    }
    return true;
}

// Restrains only player owners using harmful skills. Either end in the zone is enough to refuse;
// with no target the caster's position decides alone.
bool CSkillSlotManager::CheckSafeZone(SkillSlotEntry* entry, EntityObjectClass* target) {
    if (!m_owner || m_owner->key.Kind() != EntityKinds::kPlayer || IsBeneficialSkill(entry)) return true;
    if (IsSafeZone(m_owner->position) || (target && IsSafeZone(target->position))) return Refuse(1633, 10);
    return true;
}

// Looks at the caster's place only. Beneficial skills are free of it except 1070 and 1089, which
// are also refused anywhere in a battlefield.
bool CSkillSlotManager::CheckSelfArea(SkillSlotEntry* entry) {
    if (!entry || !m_owner) return false;
    if (IsBeneficialSkill(entry)) {
        if (entry->kind != 1070 && entry->kind != 1089) return true;
        if (IsSafeZone(m_owner->position)) return Refuse(1633, 10);
        if (PvPBattlefieldState::IsInBattlefield()) return Refuse(1931042, 10);
        return true;
    }
    if (IsSafeZone(m_owner->position)) return Refuse(1633, 10);
    return true;
}

bool CSkillSlotManager::CheckRange(SkillSlotEntry* entry, EntityObjectClass* target) {
    if (!entry || !target || !m_owner) return false;
    int range;
    // These four kinds take their range from the level data, so it can differ by level; the others
    // use the skill's fixed Range. The bonus is added to both.
    if (In(entry->kind, {174, 192, 1072, 8233})) {
        const SkillLevelData* level = entry->GetLevelData();
        range = GetRangeBonus() + (level ? level->Param[3] : 0);
    } else {
        const SkillData* data = FindSkillData(entry->kind);
        range = GetRangeBonus() + (data ? data->Range : 0);
    }
    // A total of 0 or less means the skill has no range limit, not that it reaches nowhere.
    if (range <= 0) return true;
    const float dx = target->position.x - m_owner->position.x, dy = target->position.y - m_owner->position.y,
                dz = target->position.z - m_owner->position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Measured in three dimensions between edges: range 100 with radii 5 and 10 reaches 115, so
    // centres 115 apart pass and 116 are refused.
    if (distance - (float(range) + Radius(m_owner) + Radius(target)) <= 0.0f) return true;
    ChatText(40100, 12);
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("untarget.wav", false, 0.0f);
    return false;
}

// Returns true to refuse, unlike the other checks. It looks at the player currently selected, not
// at a target passed in, and refuses when just one of the two is fenced; both in or both out is
// accepted. Other skill types, and selections that are not players, are not tested.
bool CSkillSlotManager::CheckFenceSide(int skillType) {
    if (skillType != 8 && skillType != 16 && skillType != 48 && skillType != 80) return false;
    CPlayer* local = g_pPlayerEntity;
    TargetSelectClass* targets = local ? local->GetTargetSelect() : nullptr;
    EntityObjectClass* selected =
        targets && g_pSceneGraph && !targets->GetTargetId().IsNull() ? g_pSceneGraph->FindEntity(targets->GetTargetId()) : nullptr;
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    if (!selected || selected->key.Kind() != EntityKinds::kPlayer || !fences) return false;
    const bool selfFenced = fences->IsFenced(local), targetFenced = fences->IsFenced(selected);
    if (selfFenced && !targetFenced) {
        ChatText(3608, 10);
        return true;
    }
    if (!selfFenced && targetFenced) {
        ChatText(3609, 10);
        return true;
    }
    return false;
}

// Refuses only a type 8 skill with a ranged weapon in equipment slot 5. Kind 544 and type word
// 213045 are exempt, and a result of 0 from the slot manager means the ammunition is in order.
bool CSkillSlotManager::CheckAmmunition(SkillSlotEntry* entry) {
    CPlayer* local = g_pPlayerEntity;
    NuvorItemSlotManager* slots = local ? local->GetItemSlotManager() : nullptr;
    NuvorItem* weapon = slots ? slots->GetItem(NuvorItemSlotManager::kEquipmentInven, 5) : nullptr;
    if (!entry || !weapon || !NuvorItemManager::IsRangedWeapon(weapon)) return true;
    if (entry->GetType() != 8 || entry->kind == 544 || local->GetTypeWord() == 213045) return true;
    if (slots->CheckAmmunition(weapon) == 0) return true;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(11);
    return false;
}

// The chain stops at the first failure, so the player gets one reason and later checks do not run.
// Only CheckUseConditions receives the target: CheckTarget, CheckRange and CheckSafeZone are not
// part of this and have to be asked separately.
bool CSkillSlotManager::CheckAllForUse(SkillSlotEntry* entry, EntityObjectClass* target) {
    if (!entry) return true;
    return CheckMana(entry) && CheckAmmunition(entry) && CheckSelfArea(entry) && CheckBusy(entry) &&
           CheckWeaponRequirement(entry->kind) && CheckUseConditions(entry, target);
}

// --- Weapon and item requirements ---

namespace {

// Tells CheckWeaponRequirement where to look: among the carried items, in equipment slot 5, 6 or
// 13, or at the party instead of an item.
enum class Need { Carried, Weapon, OffHand, Special, Party };

// An initializer_list does not own its elements. They last as long as the table because its rows
// are built straight from braces at namespace scope.
struct Requirement {
    std::initializer_list<int> kinds;
    Need need;
    std::initializer_list<int> itemKinds;  // the kinds that meet it
    int code;
};

// One row per group of skill kinds, with the code shown when it is not met; a kind in no row needs
// nothing. FindRequirement takes the first match, so a kind belongs in one row only. Kind 136, for
// example, needs weapon kind 2, 3 or 4, while 130 also accepts 1.
const Requirement kRequirements[] = {
    {{3}, Need::Carried, {42}, -68},
    {{300, 313, 16400, 16418}, Need::Carried, {73}, -33},
    {{1056, 1103}, Need::Carried, {37}, -67},
    {{1078, 1079, 1080, 1082, 1093, 1094, 1095, 1096, 1100}, Need::Carried, {74}, -32},
    {{2090, 2092, 2095, 2098}, Need::Carried, {166}, 18},
    {{4151}, Need::Carried, {116}, -6},
    {{130, 132, 134, 135, 147, 189, 190}, Need::Weapon, {1, 2, 3, 4}, -77},
    {{136}, Need::Weapon, {2, 3, 4}, -41},
    {{308, 350}, Need::Weapon, {3}, -39},
    {{131, 133, 143, 171, 180, 213, 351}, Need::OffHand, {18}, -81},
    {{513, 514, 520, 521, 522, 528, 534, 541, 543, 552, 554, 555, 557, 558, 559, 560, 561, 568, 571, 572, 573, 574,
      575, 582, 597},
     Need::Weapon, {11, 12}, -75},
    {{1026, 1034, 1036, 1037}, Need::Weapon, {1, 2, 6}, -74},
    {{1029}, Need::Special, {34}, -78},
    {{2051, 2057, 2088, 2091, 2094, 2097, 2099}, Need::Weapon, {5}, 15},
    {{2053, 2059, 2070, 2073, 2076, 2078, 2079, 2081}, Need::Weapon, {7}, 16},
    {{2066, 2069}, Need::Special, {167}, 17},
    {{16388, 16390, 16391, 16393, 16396, 16397, 16430, 16431, 16433, 16441, 16456, 16470}, Need::Weapon, {8}, -26},
    {{139, 167, 184, 261, 16439}, Need::Party, {}, -88},
};

const Requirement* FindRequirement(int kind) {
    for (const Requirement& r : kRequirements)
        if (In(kind, r.kinds)) return &r;
    return nullptr;
}

// An empty slot gives -1, which is in no row's item list, so it fails like a wrong item.
int ItemKind(const NuvorItem* item) { return item ? item->GetAttribute(IAT_ITEM_TYPE) : -1; }

}  // namespace

bool CSkillSlotManager::CheckWeaponRequirement(uint16_t kind) {
    const Requirement* requirement = FindRequirement(kind);
    if (!requirement) return true;
    CPlayer* local = g_pPlayerEntity;
    NuvorItemSlotManager* slots = local ? local->GetItemSlotManager() : nullptr;
    if (!slots) return RefuseCode(requirement->code);
    switch (requirement->need) {
        case Need::Carried: {
            // Only the first item kind is read, so a Carried row must name one; an empty list
            // would leave nothing to dereference.
            const int itemKind = *requirement->itemKinds.begin();
            NuvorItem* found[64];
            // The clamp keeps the loop inside the array even if the returned count is larger than
            // its 64 places. One matching item in use refuses with code 20, although another may
            // be free.
            const int count = std::min(slots->CollectItemsByKind(itemKind, found, 64), 64);
            for (int i = 0; i < count; ++i)
                if (found[i]->inUse) return RefuseCode(20);
            return count > 0 ? true : RefuseCode(requirement->code);
        }
        case Need::Weapon:
            if (In(ItemKind(slots->GetItem(NuvorItemSlotManager::kEquipmentInven, 5)), requirement->itemKinds))
                return true;
            return RefuseCode(requirement->code);
        case Need::OffHand: {
            const NuvorItem* offHand = slots->GetItem(NuvorItemSlotManager::kEquipmentInven, 6);
            // With content 59 off, any item in slot 6 will do; with it on, the item must be of a
            // listed kind.
            if (offHand && (!ContentOn(59) || In(ItemKind(offHand), requirement->itemKinds))) return true;
            return RefuseCode(requirement->code);
        }
        case Need::Special:
            if (In(ItemKind(slots->GetItem(NuvorItemSlotManager::kEquipmentInven, 13)), requirement->itemKinds))
                return true;
            return RefuseCode(requirement->code);
        // Having a party object is not enough: it must also hold the local player's own key.
        case Need::Party: {
            CPartyMgr* party = local->GetParty();
            if (party && party->HasMemberKey(local->key)) return true;
            return RefuseCode(requirement->code);
        }
    }
    return true;
}
