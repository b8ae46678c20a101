/*
 * Holds what an entity has chosen to act on: the selected target, the attack target and the mode
 * that says what to do with it. SelectTarget only selects and marks; SetAttackTarget ends the old
 * attack, selects and picks a mode by kind; AttackTarget and SetCastTarget call it and then adjust
 * the mode. StopAttack undoes this but keeps the selection, and GetValidAttackTarget tests the
 * attack target afresh at each call. The targeting sound, the chat lines and the leave message are
 * kept to an owner who is the local player.
 */
#include "EntityObject/TargetSelect.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorTerrainCursor.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/PvPLevels.h"
#include "Network/EntityRequests.h"
#include "action/BasicAction.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastle.h"
#include "quest/SiegeCastleTable.h"
#include "Guild/GuildDataManager.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/GameEffectTable.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

namespace {

enum Kind : int {
    kPlayer = 3, kMonster = 4, kNpc = 5, kGroundItem = 11, kKind27 = 27, kKind49 = 49, kSiege = 50, kKind51 = 51,
    kKind62 = 62, kKind65 = 65, kKind71 = 71, kKind76 = 76,
};

bool IsSet(const EntityKey& key) { return key.type != 0; }

float TargetClockNow() { return float(FrameClockNow()); }

EntityObjectClass* FindTargetEntity(const EntityKey& key) {
    return g_pSceneGraph && IsSet(key) ? g_pSceneGraph->FindEntity(key) : nullptr;
}

using contents::ContentOn;

// An id of -1 stands for no entry; the callers test for it before they start or stop an effect.
GameEffectInfo EtcEffect(int index) {
    GameEffectInfo info;
    if (CGameEffectTable* table = CGameEffectTable::GetInstance()) table->GetEtcEffect(0, index, info);
    else info.id = -1;
    return info;
}

// Stops the effects of an etc-catalogue entry on the entity (by the entry's id, as a group).
void StopEtcEffect(EntityObjectClass* entity, const GameEffectInfo& info) {
    if (!entity || info.id == -1 || !entity->GetEffectList()) return;
    StopEntityEffect(entity->GetEffectList(), int(uint32_t(info.id) << 16), 1);
}

// Interactive kinds: the kinds a click acts on.
// The active castle a center or gate belongs to; null for other keys or a castle not described.
const SiegeCastle* CastleOf(const EntityKey& key) {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    if (!table) return nullptr;
    if (SiegeBuildings::IsCastleCenter(key)) return table->FindCastle(SiegeBuildings::GetCastleCenterIndex(key));
    int castle = 0, door = 0;
    if (SiegeBuildings::GetCastleDoorIndex(key, castle, door)) return table->FindCastle(castle);
    return nullptr;
}

// The guild a building belongs to: a statue's own guild, else its castle's owner; 0 for none.
uint32_t BuildingGuild(const EntityObjectClass* entity) {
    if (const auto* net = dynamic_cast<const NetEntityClass2*>(entity); net && net->ownerGuild > 0)
        return uint32_t(net->ownerGuild);
    const SiegeCastle* castle = CastleOf(entity->key);
    return castle ? castle->ownerGuildId : 0;
}

bool IsActionKind(int kind) {
    switch (kind) {
        case kPlayer: case kMonster: case kNpc: case kGroundItem: case kKind27: case kKind49: case kKind51:
        case kKind62: case kKind71: case kKind76: case kKind65:
            return true;
        default: return false;
    }
}

// The player stands on ground whose terrain attribute bit 1 is set (no combat between players).
bool OnSafeGround(const EntityObjectClass* entity) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    const Vector3& p = entity->position;
    return terrain && terrain->GetAttribute(1, p.x, p.y, p.z);
}

// Monsters and their kin are fought; a player only as an enemy of the battlefield or while the
// force-attack key applies.
bool IsHostileToLocalPlayer(EntityObjectClass* entity) {
    switch (entity->GetKind()) {
        case kMonster: case kKind27: case kKind65: case kKind71: return true;
        case kPlayer: {
            // Tested first, so holding the force-attack key never makes the local player hostile
            // to himself.
            if (entity == static_cast<EntityObjectClass*>(g_pPlayerEntity)) return false;
            return PvPBattlefieldState::IsEnemyPlayer(entity->GetId(), false) || screens::ForceAttackHeld();
        }
        default: return false;
    }
}

bool IsAssassin(const CPlayer* player) { return (player->conditionWord & 1) != 0; }

// Refusal texts of attacks on buildings, in the chat.
void PrintRefusal(int textId) {
    if (CTextMgr* texts = CTextMgr::GetInstance()) screens::PostLine(texts->GetText(textId), screens::kChatNotice);
}

}  // namespace

// True while a set limit is still running, its last moment included: with a limit of 10, elapsed 0
// and 10 count and 10.5 does not. A limit of 0 or a negative elapsed time means no wait.
bool InZoneWait(const CPlayer* player) {
    if (!player) return false;
    const float wait = CPlayer::GetRegionTimeLimit(player);
    const float elapsed = player->zoneTimerElapsed;
    return wait > 0.0f && elapsed >= 0.0f && elapsed <= wait;
}

TargetSelectClass::TargetSelectClass(CBiotic* owner) : m_clickBlockTime(TargetClockNow()), m_owner(owner) {}

TargetSelectClass::~TargetSelectClass() { DestroyTerrainCursors(); }

void TargetSelectClass::CreateTerrainCursors() {
    // Projected from high up, so the cursor still lies on slopes and steps below the point.
    constexpr float kProjectionHeight = 1500.0f;
    m_terrainCursor = std::make_unique<NuvorTerrainCursor>(g_pNuvor3D);
    m_terrainCursor->Load("TerrainCursor.emp", "TerrainCursor_a.emp", "mouse");
    m_terrainCursor->SetProjectionHeight(kProjectionHeight);
    m_noAreaCursor = std::make_unique<NuvorTerrainCursor>(g_pNuvor3D);
    m_noAreaCursor->Load("Cursor_NoArea.emp", "Cursor_NoArea_a.emp", "mouse");
    m_noAreaCursor->SetProjectionHeight(kProjectionHeight);
}

void TargetSelectClass::DestroyTerrainCursors() {
    m_terrainCursor.reset();
    m_noAreaCursor.reset();
}

bool TargetSelectClass::OwnerIsLocal() const {
    return m_owner && g_pPlayerEntity && static_cast<const CBiotic*>(g_pPlayerEntity) == m_owner;
}

// Only forgets the keys: nothing is sent and no effect is stopped. Markers that must vanish have
// to be stopped beforehand, because StopMarkers finds its entity through m_markedKey.
void TargetSelectClass::Reset() {
    m_attackTarget = m_target = m_cycleKey = m_markedKey = m_skillTarget = m_pendingTarget = m_lastTarget = EntityKey();
    m_mode = kModeNone;
    m_attackPending = false;
}

void TargetSelectClass::SetLastTargetId(const EntityKey& key) {
    if (OwnerIsLocal()) m_lastTarget = key;
}

EntityKey TargetSelectClass::GetPendingTarget() const { return OwnerIsLocal() ? m_pendingTarget : EntityKey(); }

void TargetSelectClass::SetPendingTarget(const EntityKey& key) {
    if (!OwnerIsLocal()) return;
    m_pendingTarget = key;
    // The pending target also becomes the marked one; while it is set, StopAttack leaves the
    // marker in place.
    m_markedKey = key;
    // Under keyboard movement the attack follows the new target at once.
    if (screens::KeyboardWalking())
        if (CBasicAction* actions = CBasicAction::GetInstance()) actions->AttackSelectedTarget();
}

void TargetSelectClass::ExpireSkillTarget(float now) {
    if (IsSet(m_skillTarget) && now - m_skillTargetTime > kSkillTargetSeconds) m_skillTarget = EntityKey();
}

// Has to run while m_mode still holds the old mode, since only kModeServerAttack has something to
// leave; SetAttackMode and StopAttack call it before they write m_mode.
void TargetSelectClass::LeaveServerAttack() {
    if (m_mode == kModeServerAttack && !g_QuitRequested) SendLeaveAttack();
}

void TargetSelectClass::SetAttackMode(int32_t mode) {
    if (mode == kModeLeave && OwnerIsLocal() && HasAttackTarget()) {
        LeaveServerAttack();
        m_attackPending = false;
    }
    m_mode = mode;
}

// Gives the attack target if it may be fought now, else an empty key. m_attackTarget itself is not
// changed, so a target refused here can pass later.
EntityKey TargetSelectClass::GetValidAttackTarget() const {
    const EntityKey& target = m_attackTarget;
    const bool ownerIsPlayer = m_owner && m_owner->key.Kind() == kPlayer;
    // A player on such ground may still fight monsters; everything else is refused.
    if (ownerIsPlayer && OnSafeGround(m_owner)) return target.Kind() == kMonster ? target : EntityKey();
    EntityObjectClass* found = FindTargetEntity(target);
    // Here the target's own ground protects it, whoever the owner is.
    if (target.Kind() == kPlayer && found && OnSafeGround(found)) return EntityKey();
    if (target.type == 0) return target;
    if (target.Kind() == kGroundItem) return EntityKey();
    if (ownerIsPlayer && target.Kind() == kPlayer) {
        auto* owner = dynamic_cast<CPlayer*>(m_owner);
        auto* other = dynamic_cast<CPlayer*>(found);
        // When both have condition bit 0, types with 0x800 and 0x8000 refuse each other in either
        // order. Two that share just one of these type bits go on to the level tests.
        const uint32_t a = m_owner->key.type, b = target.type;
        if (owner && other && IsAssassin(owner) && IsAssassin(other) &&
            (((a & 0x800) && (b & 0x8000)) || ((a & 0x8000) && (b & 0x800))))
            return EntityKey();
        // Each side is measured where it stands: a target of level 80 in the battlefield rooms
        // misses their minimum of 90, although an owner of level 50 elsewhere passes a minimum of
        // 30. A target player who is not found in the scene cannot be checked and is refused.
        if (m_owner->GetLevel() < GetPvPMinLevel(m_owner) || !other) return EntityKey();
        if (other->GetLevel() < GetPvPMinLevel(other)) return EntityKey();
        // Players of mode bytes 11 to 13 (the game's staff) are never fought.
        if (CPlayer::IsUntouchableMode(other->authorityLevel)) return EntityKey();
    }
    if (ownerIsPlayer) {
        // A player may act on all the remaining kinds, but on kind 27 only with the force-attack
        // key held.
        if (target.Kind() != kKind27) return target;
        return screens::ForceAttackHeld() ? target : EntityKey();
    }
    // Owners that are not players fight only these kinds.
    switch (target.Kind()) {
        case kPlayer: case kMonster: case kKind27: case kKind65: case kKind71: return target;
        default: return EntityKey();
    }
}

void TargetSelectClass::StopMarkers() {
    // The marked entity may have left the scene; the stored infos are cleared either way. Call
    // this before m_markedKey changes, or the effects stay on the old entity.
    EntityObjectClass* marked = FindTargetEntity(m_markedKey);
    StopEtcEffect(marked, m_firstMarker);
    StopEtcEffect(marked, m_secondMarker);
    m_firstMarker = GameEffectInfo();
    m_secondMarker = GameEffectInfo();
}

void TargetSelectClass::RemoveTargetMarkers() {
    if (!g_pPlayerEntity) return;
    // The two ground markers hang in the player's own effect list, where ShowGroundMarker puts
    // them: 62 for a blocked point, 61 otherwise.
    StopEtcEffect(g_pPlayerEntity, EtcEffect(62));
    StopEtcEffect(g_pPlayerEntity, EtcEffect(61));
}

void TargetSelectClass::SelectTarget(EntityObjectClass* entity) {
    if (!entity) {
        ClearTargetId();
        return;
    }
    const bool local = OwnerIsLocal();
    if (local) StopMarkers();
    RemoveTargetMarkers();
    const int kind = entity->GetKind();
    if (kind == kMonster && entity->IsDeadState()) return;
    // Compared before m_target is overwritten, so selecting the same monster again makes no sound.
    if (local && kind == kMonster && entity->key != m_target)
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("targeting.wav", false, 0.0f);
    m_target = m_markedKey = entity->key;
    if (!local) return;
    int marker = -1;
    if (kind == kPlayer || kind == kNpc || kind == kKind51) marker = 59;
    else if (kind == kGroundItem) marker = 60;
    else if (kind == kMonster) {
        marker = 57;
        CRegionMgr* regions = CRegionMgr::GetInstance();
        if (ContentOn(158) && regions && regions->GetRoom191To194Group(g_pPlayerEntity->position) != 0) {
            m_secondMarker = EtcEffect(98);
            if (m_secondMarker.id != -1 && entity->GetEffectList())
                CreateEffectByName(entity, 0, m_secondMarker, entity->GetEffectList(), nullptr, 0);
        }
    }
    if (marker < 0) return;
    m_firstMarker = EtcEffect(marker);
    if (m_firstMarker.id != -1 && entity->GetEffectList())
        CreateEffectByName(entity, 0, m_firstMarker, entity->GetEffectList(), nullptr, 0);
}

void TargetSelectClass::SetAttackTarget(EntityObjectClass* entity) {
    // The local player's new target ends what a ground click that could not walk kept.
    if (OwnerIsLocal()) screens::DropPendingMove();
    m_groundBlocked = false;
    // A repeated click on a target already in work must not restart it. With no mode the call goes
    // on to the later test of the same key, which at most selects it again.
    if (entity && m_mode != kModeNone && entity->key == m_attackTarget) return;
    m_skillTarget = EntityKey();
    RemoveTargetMarkers();
    if (!entity) {
        m_attackTarget = EntityKey();
        return;
    }
    // The shift leaves the state class: 0x80002 >> 16 is 8, a death state. The attack target in
    // force stays when either side is dead.
    if ((m_owner && m_owner->GetState() >> 16 == 8) || entity->GetState() >> 16 == 8) return;
    const bool targetIsLocal = g_pPlayerEntity && entity == static_cast<EntityObjectClass*>(g_pPlayerEntity);
    if (entity->key == m_attackTarget) {
        if (!targetIsLocal) SelectTarget(entity);
        return;
    }
    // Stopping comes first because it empties the attack target and the mode; run after the new
    // key is stored, it would wipe the new target.
    StopAttack();
    if (OwnerIsLocal() && targetIsLocal) return;
    SelectTarget(entity);
    m_attackTarget = entity->key;
    // Players and monsters have no case: their mode depends on hostility or on the cast and is set
    // by AttackTarget and SetCastTarget.
    switch (entity->GetKind()) {
        case kGroundItem: m_mode = kModePickUp; break;
        case kNpc: case kKind49: case kKind76: m_mode = kModeInteract; break;
        case kSiege: {
            // Binders and add-ons are acted on; the castle center and its gates only once the
            // castle's record is known. The owners' own gate is opened, anyone else's attacked.
            const EntityKey& key = entity->key;
            if (SiegeBuildings::IsCastleBinder(key) || SiegeBuildings::IsSubBuildingBinder(key) ||
                SiegeBuildings::IsAddonBuilding(key)) {
                m_mode = kModeInteract;
            } else if (SiegeBuildings::IsCastleCenter(key)) {
                if (CastleOf(key)) m_mode = kModeInteract;
            } else if (const SiegeCastle* castle = CastleOf(key)) {
                const uint32_t own = g_pPlayerEntity ? g_pPlayerEntity->GetGuildId() : 0;
                // Guild 0 means none. Without the own != 0 test, a player without a guild would
                // pass as owner of a castle nobody owns, since both ids are 0.
                m_mode = own != 0 && own == castle->ownerGuildId ? kModeInteract : kModeAttack;
            }
            break;
        }
        default: break;
    }
}

void TargetSelectClass::AttackTarget(EntityObjectClass* entity) {
    if (!entity) {
        StopAttack();
        return;
    }
    SetAttackTarget(entity);
    if (!OwnerIsLocal()) return;
    // A friendly player whose stall is open: the click visits the stall.
    if (entity->GetKind() == 3 && entity->GetState() == 0xD0006 && entity != static_cast<EntityObjectClass*>(g_pPlayerEntity) &&
        !IsHostileToLocalPlayer(entity)) {
        m_mode = kModeVisitShop;
        return;
    }
    // A kind that a click acts on is finished here: hostile ones get the attack mode, the others
    // keep what SetAttackTarget chose, such as kModeInteract for an npc. What follows concerns the
    // remaining kinds, buildings among them, and only posts chat lines.
    if (IsActionKind(entity->GetKind())) {
        if (IsHostileToLocalPlayer(entity)) m_mode = kModeAttack;
        return;
    }
    CPlayer* player = g_pPlayerEntity;
    if (InZoneWait(player)) {
        PrintRefusal(1800005);
        return;
    }
    if (auto* other = dynamic_cast<CPlayer*>(FindTargetEntity(m_target)); other && InZoneWait(other)) {
        PrintRefusal(1800004);
        return;
    }
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions && regions->IsInOccupationWarArea(player->position) && player->occupationWarRole != 3) {
        PrintRefusal(70295);
        return;
    }
    const uint32_t guild = BuildingGuild(entity);
    if (GuildDataManager* guilds = g_pGuildDataMgr) {
        if (guilds->IsMyGuild(guild)) PrintRefusal(70312);
        else if (guilds->IsAllyGuild(guild)) PrintRefusal(70313);
    }
}

// Unlike AttackTarget it does not ask about hostility: a cast on any action kind but oneself sets
// the attack mode.
void TargetSelectClass::SetCastTarget(EntityObjectClass* entity) {
    if (!entity) {
        // StopAttack does not drop the pending move; with an entity, SetAttackTarget does.
        if (OwnerIsLocal()) screens::DropPendingMove();
        StopAttack();
        return;
    }
    SetAttackTarget(entity);
    if (!OwnerIsLocal()) return;
    const bool self = entity == static_cast<EntityObjectClass*>(g_pPlayerEntity);
    if (IsActionKind(entity->GetKind()) && !self) m_mode = kModeAttack;
}

void TargetSelectClass::StopAttack() {
    m_cycleKey = EntityKey();
    // Placed before the early return, so a target that was only selected loses its marker too.
    if (!IsSet(m_pendingTarget) && IsSet(m_markedKey)) {
        StopMarkers();
        m_markedKey = EntityKey();
    }
    if (!HasAttackTarget()) return;
    if (OwnerIsLocal()) {
        LeaveServerAttack();
        m_attackPending = false;
        if (CBasicAction* actions = CBasicAction::GetInstance()) actions->SetBusy(false);
    }
    // m_target is not touched: the entity stays selected after the attack ends.
    m_attackTarget = EntityKey();
    m_skillTarget = EntityKey();
    m_mode = kModeNone;
}

void TargetSelectClass::ShowGroundMarker(float x, float y, float z) {
    // The old marker is ended first, so a new click moves the marker rather than adding another.
    RemoveTargetMarkers();
    if (!g_pPlayerEntity || !g_pPlayerEntity->GetEffectList()) return;
    Vector3 point(x, y, z);
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(g_pPlayerEntity->key, point, nullptr, 1000);
    const GameEffectInfo info = EtcEffect(m_groundBlocked ? 62 : 61);
    if (info.id != -1) CreateEffectAtPosition(point.x, point.y, point.z, 3, info, g_pPlayerEntity->GetEffectList());
}
