// How a player stands towards others: condition bits and authority, whether the local player sees
// it, race sides and classes, the zone timer that protects a player after entering the war zones,
// the hostility test, the name shown for another entity, guild grade, second rank and pose.
#include "Actor/NuvorActor.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Guild/GuildDataManager.h"
#include "utility/OptionConfig.h"
#include "Skill/PartyMgr.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "app/state/ServiceCode.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionMgr.h"

#include "EntityObject/NetEntityHelpers.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>

using namespace netentity;

namespace {

// The high 16 bits of a type word hold the entity kind, the low 16 the race, sex and class bits:
// 0x30105 gives kind 3.
bool IsPlayerType(uint32_t typeWord) { return (typeWord >> 16) == EntityKinds::kPlayer; }

bool InRoom125(const EntityObjectClass* e) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && e && regions->IsInRoom125(e->position.x, e->position.z);
}

bool InWarRooms(const EntityObjectClass* e) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && e && regions->IsInOccupationWarArea(e->position.x, e->position.z);
}

bool InRoom304(const EntityObjectClass* e) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && e && regions->IsInRoom304(e->position.x, e->position.z);
}

}  // namespace

namespace netentity {

// The pass of room 304: an item of kind 120 whose attribute 88 is 26 somewhere in the bags.
bool HoldsRoom304Pass(const CPlayer* player) {
    const NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    return slots && slots->CollectItemsByKind(120, nullptr, 0, 88, 26) > 0;
}

// The force-attack state of the game keyboard; nobody forces attacks without a keyboard.
bool IsForceAttackHeld() { return screens::ForceAttackHeld(); }

}  // namespace netentity

// ---------------------------------------------------------------- condition and authority

void CPlayer::SetConditionFlags(uint32_t flags) {
    // The old word is kept so that the end of assassin mode is reported only when the mode was
    // really on before.
    const uint32_t old = conditionWord;
    conditionWord = flags;
    const bool local = IsLocalPlayer();
    // Other players are hidden through shownFlag, which IsShownToLocalPlayer tests first; the
    // local player is only made translucent.
    if (!local) shownFlag = IsRestrictedOrHidden() ? 0 : 1;
    // The local player still sees itself, faintly; a hiding affect keeps it faint.
    else if (IsRestrictedOrHidden()) SetActorTranslucent(true);
    else if (!skillSlots.IsHidden()) SetActorTranslucent(false);
    // The effects, window and messages below are only for the local player, and only for races
    // 0x0800 and 0x8000.
    if (!local || !(key.type & (0x0800 | 0x8000))) return;
    if (flags & kAssassinMode) {
        StartCatalogEffect(0, 120);
        if (ContentOn(198)) screens::OpenWindow(screens::kAssassinKillPointWindow);
        PrintGameText(400020, 6);
    } else if (old & kAssassinMode) {
        StartCatalogEffect(0, 121);
        if (ContentOn(198)) screens::CloseWindow(screens::kAssassinKillPointWindow);
        PrintGameText(400019, 6);
    }
}

// Only level 2 touches visibility: the local player turns translucent, any other player is hidden.
void CPlayer::SetAuthorityLevel(int level) {
    authorityLevel = uint8_t(level);
    if (authorityLevel != 2) return;
    if (IsLocalPlayer()) SetActorTranslucent(true);
    else shownFlag = 0;
}

void CPlayer::SetActorTranslucent(bool on) {
    if (actor) actor->SetTranslucent(on);
}

// More than a query: when it finds a concealed player it also drops that player from the local
// player's targeting. The seeAll setting overrides concealment, but not a shownFlag of 0 or a
// missing actor.
bool CPlayer::IsShownToLocalPlayer() {
    if (!actor || shownFlag == 0) return false;
    if (IsLocalPlayer() || (g_pPlayerEntity && g_pPlayerEntity->seeAll == 1)) return true;
    if (skillSlots.IsHidden() && skillSlots.IsConcealedFromLocalPlayer()) {
        if (g_pPlayerEntity && g_pPlayerEntity->GetTargetSelect()) {
            TargetSelectClass* select = g_pPlayerEntity->GetTargetSelect();
            // Selection and attack target are separate, so each is compared and released on its
            // own.
            if (select->GetTargetId() == key) select->ClearTargetId();
            if (select->GetAttackTargetId() == key) select->StopAttack();
        }
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- race and class

int CPlayer::GetRaceSide() const {
    if (!IsPlayerType(key.type)) return 0;
    if (key.type & (0x0800 | 0x1000 | 0x2000 | 0x8000)) return 2;
    if (key.type & (0x0100 | 0x0200 | 0x0400 | 0x4000)) return 1;
    return 0;
}

// Numbers race and sex from 1 to 16, two per race bit, the odd number for a set 0x80 bit: 0x30181
// gives 1, 0x30105 gives 2 and 0x3020D gives 4. A word that is no player, or has no race bit,
// comes back unchanged.
int CPlayer::GetRaceSexIndex(uint32_t typeWord) {
    if (!IsPlayerType(typeWord)) return int(typeWord);
    for (int r = 0; r < 8; ++r)
        if (typeWord & (0x0100u << r)) return (typeWord & 0x80u) ? 2 * r + 1 : 2 * r + 2;
    return int(typeWord);
}

bool CPlayer::IsAdvancedClassType(uint32_t typeWord) {
    static constexpr uint32_t kAdvanced[] = {0x30105, 0x30181, 0x3020D, 0x30289, 0x30415, 0x30491, 0x3081D, 0x30899,
                                             0x31025, 0x310A1, 0x3202D, 0x320A9, 0x34035, 0x3803D, 0x380B9};
    // The whole word must match, so a single additional bit makes the test fail.
    for (uint32_t t : kAdvanced)
        if (t == typeWord) return true;
    return false;
}

bool CPlayer::IsSecondTierClass(uint32_t typeWord) {
    return IsPlayerType(typeWord) && ((typeWord & 3u) == 2 || (typeWord & 3u) == 3);
}

// The second-tier classes of a pair differ only in the lowest bit, so 0x30106 and 0x30107 give
// each other. Any other class gives 0.
uint32_t CPlayer::GetSiblingClass(uint32_t typeWord) {
    if (!IsSecondTierClass(typeWord)) return 0;
    return (typeWord & 3u) == 2 ? typeWord + 1 : typeWord - 1;
}

// ---------------------------------------------------------------- zone timer

float CPlayer::GetRegionTimeLimit(const EntityObjectClass* entity) {
    if (InRoom125(entity)) return 60.0f;
    if (InWarRooms(entity)) return 30.0f;
    return 0.0f;
}

void CPlayer::StartHostileGuildEffect() {
    hostileGuildEffect = 1;
    GameEffectInfo info;
    const CGameEffectTable* table = CGameEffectTable::GetInstance();
    // A negative handle means no effect is running, so repeated calls do not stack a second one.
    // The flag above is set even when no effect can be created.
    if (hostileGuildEffectHandle < 0 && table && table->GetEtcEffect(9, 81, info) && info.id != -1 && GetEffectList())
        hostileGuildEffectHandle = CreateEntityEffect(info, this, GetEffectList());
}

void CPlayer::StopHostileGuildEffect() {
    hostileGuildEffect = 0;
    if (hostileGuildEffectHandle >= 0 && GetEffectList()) StopEntityEffect(GetEffectList(), hostileGuildEffectHandle, 0);
    // Reset even without an effect list, so that a later start can create the effect again.
    hostileGuildEffectHandle = -1;
}

// The argument is a point on the frame clock, not a duration, since UpdateZoneTimer subtracts it
// from the current time. With both content switches off it is replaced by a negative value, which
// means no timer.
void CPlayer::SetZoneTimerStart(float seconds) {
    if (!ContentOn(45) && !ContentOn(106)) seconds = -2000.0f;
    zoneTimerStart = seconds;
    zoneTimerElapsed = 0.0f;
}

// Turns the start into elapsed seconds: a start of 100 at clock 112 gives 12. An elapsed time of
// -1 means that no timer runs.
void CPlayer::UpdateZoneTimer() {
    if (zoneTimerStart <= 0.0f) {
        zoneTimerStart = -1000.0f;
        zoneTimerElapsed = -1.0f;
        return;
    }
    const float elapsed = float(FrameClockNow()) - zoneTimerStart;
    // A start still ahead of the clock counts as 0, so it cannot be mistaken for the -1 of a
    // stopped timer.
    zoneTimerElapsed = elapsed < 0.0f ? 0.0f : elapsed;
}

// ---------------------------------------------------------------- hostility

bool CPlayer::IsHostileTo(const EntityObjectClass* target) {
    if (!target) return false;
    const int kind = target->GetKind();
    // w is the protection time here and e the time elapsed. In the war rooms w is 30: at e = 12
    // the player is still protected, at e = 31 no longer. Elsewhere w is 0, so a running timer is
    // over as soon as it passes 0.
    const float w = GetRegionTimeLimit(this), e = zoneTimerElapsed;
    // Without the pass, monsters and players inside room 304 are no targets, whatever the later
    // rules say.
    if ((kind == EntityKinds::kMonster || kind == EntityKinds::kPlayer) && InRoom304(target) && !HoldsRoom304Pass(this))
        return false;
    if (IsMonsterOrTrapKind(target->key)) return w < e || e <= 0.0f;
    // For targets other than monsters and traps the war phase alone decides here; party, guild and
    // battlefield relation are not consulted.
    if (InWarRooms(target)) return g_pPlayerEntity && g_pPlayerEntity->occupationWarPhase == 3;
    // Relations 1 and 2 are final; any other value leaves the decision to the rules below.
    switch (PvPBattlefieldState::GetPlayerRelation(target->GetId())) {
        case 1: return true;
        case 2: return false;
        default: break;
    }
    const bool force = IsForceAttackHeld();
    if (const auto* other = dynamic_cast<const CPlayer*>(target); other && kind == EntityKinds::kPlayer) {
        // Game masters and party members are exempt before any reason for hostility is looked at,
        // so forcing an attack does not reach them.
        if (IsGameMasterLevel(other->authorityLevel)) return false;
        if (ServiceCode == 3) return false;
        if (m_party && m_party->IsMember(other->key.id)) return false;
        if (w < e) {
            if (other == g_pPlayerEntity) return false;
            if (g_pPlayerEntity && g_pPlayerEntity->GetTargetSelect() && g_pSceneGraph) {
                const auto* current = dynamic_cast<const CPlayer*>(
                    g_pSceneGraph->FindEntity(g_pPlayerEntity->GetTargetSelect()->GetTargetId()));
                if (current && current->zoneTimerElapsed >= 0.0f && w >= current->zoneTimerElapsed) return false;
            }
            // Stands before the guild test, so once protection has run out in room 125 even guild
            // mates and allies are hostile.
            if (InRoom125(target)) return true;
        } else if (e > 0.0f) {
            return false;
        }
        GuildDataManager* guilds = g_pGuildDataMgr;
        // Own and allied guilds are ruled out before assassin mode, PvP state and forced attack,
        // so none of these turns guild mates hostile. A player without a guild skips the test.
        if (guildKey != 0 && guilds &&
            (guilds->IsMyGuild(uint32_t(other->guildKey)) || guilds->IsAllyGuild(uint32_t(other->guildKey))))
            return false;
        if (IsAssassinMode() || other->IsAssassinMode()) return true;
        if (other->GetPvP()) {
            const uint8_t s = other->GetPvP()->GetState();
            if (s == PvPStateTimer::kLasting || s == PvPStateTimer::kEngaged) return true;
        }
        // The keyboard state belongs to the local player, so it must not make other player
        // entities hostile.
        if (IsLocalPlayer() && ((guilds && guilds->IsHostileGuild(uint32_t(other->guildKey))) || force)) return true;
        // Both players must carry the open-fight bit; one alone is not enough.
        if (ContentOn(150) && HasOpenFightBit() && other->HasOpenFightBit()) return true;
    }
    if (kind == 51 && force) return true;
    if (kind == EntityKinds::kStatue && g_pGuildDataMgr) {
        const auto* statue = dynamic_cast<const CNuvorStatue*>(target);
        const uint32_t owner = statue ? uint32_t(statue->ownerGuildKey) : 0;
        // A statue is hostile unless its owner is the own guild or an ally.
        return !(g_pGuildDataMgr->IsMyGuild(owner) || g_pGuildDataMgr->IsAllyGuild(owner));
    }
    return false;
}

// ---------------------------------------------------------------- shown names

const char* CPlayer::GetShownName(const EntityObjectClass* target, bool nameOnly) {
    if (!target) return "";
    if (IsGameMasterLevel(authorityLevel)) return target->name.c_str();
    CTextMgr* texts = CTextMgr::GetInstance();
    auto raceName = [&]() -> const char* {
        const char* text = texts ? texts->GetFlagGroupText(target->GetTypeWord()) : nullptr;
        return text ? text : "";
    };
    // The client option that shows titles before the names.
    COptionConfig* options = COptionConfig::GetInstance();
    const bool titles = options && options->showTitleIcons;
    if (const auto* other = dynamic_cast<const CPlayer*>(target); other && target->GetKind() == EntityKinds::kPlayer) {
        const bool local = IsLocalPlayer();
        // Battlefield enemies show only their race, even when they belong to the own guild,
        // because this comes before the guild test.
        if (other != g_pPlayerEntity && PvPBattlefieldState::IsEnemyPlayer(other->key.id, false)) return raceName();
        if (local && g_pGuildDataMgr &&
            (g_pGuildDataMgr->IsMyGuild(uint32_t(other->guildKey)) ||
             g_pGuildDataMgr->IsAllyGuild(uint32_t(other->guildKey)))) {
            // The local player's own display name does not depend on the title option; for guild
            // mates and allies the option decides.
            if (other == g_pPlayerEntity && !nameOnly) return target->displayName.c_str();
            return titles && !nameOnly ? target->displayName.c_str() : target->name.c_str();
        }
        // Guild mates and allies have returned above, so in the war rooms only the others lose
        // their names.
        if (local && occupationWarRole == 4 && InWarRooms(target)) return raceName();
        if (other == g_pPlayerEntity) return nameOnly ? target->name.c_str() : target->displayName.c_str();
        if (IsAssassinMode() || other->IsAssassinMode() ||
            (ContentOn(150) && HasOpenFightBit() && other->HasOpenFightBit()))
            return raceName();
    }
    return titles && !nameOnly ? target->displayName.c_str() : target->name.c_str();
}

// ---------------------------------------------------------------- guild, rank, pose

void CPlayer::SetGuildGrade(int level) {
    // A negative level is ignored and keeps the grade already known.
    if (level >= 0 && level != guildLevel) guildLevel = level;
}

void CPlayer::SetSecondRank(int code) {
    // The flag is raised only by a real change to a code from 1 to 10; repeats and codes outside
    // that range do nothing.
    if (code >= 1 && code <= 10 && code != secondRank) {
        secondRank = code;
        secondRankFlag = 1;
    }
}

void CPlayer::SetPosePartners(const EntityKey& first, const EntityKey& second) {
    posePartners[0] = first;
    posePartners[1] = second;
}

// Worked out from learnBonusValue, not from the conquerorLevel field that SplitOverLevel fills.
// Ten points make one level, rounded down and capped at 400: 1234 gives 123, 5 gives 0 and 5000
// gives 400.
int NetEntityClass2::GetConquerorLevel() const {
    const CharacterStatusRecord* record = status.get();
    if (!record || record->learnBonusValue <= 0) return 0;
    return std::min(400, int(record->learnBonusValue / 10));
}

int CPlayer::GetLearnLevelBonus() const { return GetConquerorLevel(); }
