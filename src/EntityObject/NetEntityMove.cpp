// Movement of a server-driven entity: its move target, arrival, facing, reach and approach, the
// charge move, obstacle sliding, the slope guard, the additive speed, gathering, the push-apart of
// melee hits and the movement requests of the local player.
#include "Actor/Physics.h"
#include "item/NuvorItemSlotManager.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/CharacterBoard.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "item/EquipManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/NetCommand.h"
#include "Network/NetLocker.h"
#include "Network/SkillMessages.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "platform/Random.h"
#include "tables/CraftSystemMgr.h"
#include "tables/RegionMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "EntityObject/NetEntityHelpers.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

using namespace netentity;

namespace {



// Each axis is compared on its own with a tolerance of 0.0001, so this tests for practically the
// same point, not for closeness in walking terms.
bool Near(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f;
}



// The arguments are x before z, so yaw 0 looks along +z and a target straight along +x gives about
// 1.57. Height plays no part.
float YawToward(const Vector3& from, const Vector3& to) { return std::atan2(to.x - from.x, to.z - from.z); }

// The result lies between 0 and pi whatever turns the inputs carry. For 0.1 and 6.2 the raw
// difference is 6.1, which is past pi, so the gap becomes about 0.18.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 6.2831853f);
    return d > 3.1415927f ? 6.2831853f - d : d;
}

// Field n of a skill's level data for a level below 7, read as unsigned.
float LevelField(uint16_t skill, unsigned level, int field) {
    // Indexes into the array below count from 0: duration is 3, cooling is 4, and Param[0] to
    // Param[4] are 5 to 9. The callers here use 5 (Param[0]), 6 (Param[1]) and 8 (Param[3]).
    // Missing level data reads as 0, which callers take as no bonus.
    const SkillLevelData* data = FindSkillLevelData(skill, level);
    if (!data) return 0.0f;
    // The fields after the learn level: the two 16-bit pairs (1-4), duration (5), cooling (6)... the
    // Param words follow as fields 5 onwards of the level record's 32-bit words.
    const int32_t words[] = {data->LearnLevel, int32_t(data->CastingMana | data->CastingTime << 16),
                             int32_t(data->SkillAniTime | data->ManaPerSec << 16), data->DurationTime,
                             data->CoolingTime, data->Param[0], data->Param[1], data->Param[2], data->Param[3],
                             data->Param[4]};
    if (field < 0 || field >= int(sizeof words / sizeof words[0])) return 0.0f;
    // The cast to unsigned comes before the float, so a stored -1 would come out as roughly 4.29
    // billion rather than a small reduction.
    return float(uint32_t(words[field]));
}

}  // namespace

// ---- target and position ----

void NetEntityClass2::SetMoveTarget(float x, float y, float z, uint8_t flag, int32_t value) {
    // The flag and the phase are stored before the state check, so they change even when the
    // target itself is left alone.
    moveTargetFlag = flag;
    pathMovePhase = value;
    const Vector3 target(x, y, z);
    // In state 0x6000A a target equal to the current position is ignored and the earlier
    // moveTarget stays in force.
    if (GetState() == 0x6000A && Near(target, position)) return;
    moveTarget = target;
}

// While a scene graph exists, the position change goes through it, and the field is written
// directly when there is none. The other moves and turns in this code follow the same pattern. The
// move target is not touched here.
void NetEntityClass2::SnapToServerPosition() {
    if (g_pSceneGraph)
        g_pSceneGraph->SetEntityPosition(this, serverPosition.x, serverPosition.y, serverPosition.z);
    else
        position = serverPosition;
}

// Tells whether the shown position has drifted too far from the server's. The local player is
// exempt because it reports its own position. Players are late beyond 1500 units, other entities
// from exactly 1000. Nothing is moved here; SnapToServerPosition does the correction.
bool NetEntityClass2::IsLate() const {
    if (IsLocalPlayer()) return false;
    const float d = Distance(position, serverPosition);
    return IsPlayer() ? d > 1500.0f : d >= 1000.0f;
}

// ---- facing ----

void NetEntityClass2::FaceEntity(const EntityObjectClass* entity) {
    if (entity) FacePoint(entity->position);
}

// Turns about the vertical axis alone; the x and z angles are passed through unchanged.
void NetEntityClass2::FacePoint(const Vector3& point) {
    const float yaw = YawToward(position, point);
    if (g_pSceneGraph)
        g_pSceneGraph->SetEntityAngles(this, angles.x, yaw, angles.z);
    else
        angles.y = yaw;
}

// True means that a command exists but its target entity could not be found. Having no command and
// having turned successfully both return false, so the result does not tell whether a turn took
// place.
bool NetEntityClass2::FaceCommandTarget() {
    if (!currentNetCommand) return false;
    // A cast takes its primary target, other commands their first listed target, and an empty list
    // a default key. That last case is a temporary, whose life the const reference extends to the
    // end of the method. The local name hides the entity's own key here.
    const EntityKey& key = currentNetCommand->kind == NetCommand::kCast ? currentNetCommand->cast.primaryTarget
                           : currentNetCommand->TargetCount() > 0   ? currentNetCommand->targets[0].target
                                                                    : EntityKey();
    EntityObjectClass* target = Find(key);
    if (!target) return true;
    FaceEntity(target);
    return false;
}

// A non-player with an attack target looks at that target and not along its path. If the target
// has vanished, the attack is stopped and the facing stays as it is for this call.
void NetEntityClass2::FaceMoveDirection() {
    if (!IsPlayer() && targetSelect && !targetSelect->GetAttackTargetId().IsNull()) {
        if (EntityObjectClass* target = Find(targetSelect->GetAttackTargetId()))
            FaceEntity(target);
        else
            targetSelect->StopAttack();
        return;
    }
    // Closer than 1 unit the direction to the move target is mostly noise, so the old yaw is kept
    // to avoid the entity spinning on arrival.
    if (HorizontalDistance(position, moveTarget) >= 1.0f) {
        const float yaw = YawToward(position, moveTarget);
        if (g_pSceneGraph)
            g_pSceneGraph->SetEntityAngles(this, angles.x, yaw, angles.z);
        else
            angles.y = yaw;
    }
}

// ---- reach and range ----

float NetEntityClass2::GetSkillRangeBonus() const {
    // The bonus comes from affect 8254 and is read from Param[1] of its level data. Without the
    // affect, or from level 7 up, it is 0.
    const AffectSkillRecord* record = skillSlots.GetAffect(8254);
    if (!record || record->Level() >= 7) return 0.0f;
    return LevelField(8254, record->Level(), 6);
}

// Skill 0 means no skill and gets no bonus either, while a skill without data still returns the
// bonus alone.
float NetEntityClass2::GetSkillRange(uint16_t skill) const {
    if (skill == 0) return 0.0f;
    const SkillData* data = FindSkillData(skill);
    return (data ? float(data->Range) : 0.0f) + GetSkillRangeBonus();
}

bool NetEntityClass2::HasRangedWeapon() const {
    const NuvorItem* weapon = GetEquippedItem(5);
    return weapon && NuvorItemManager::IsRangedWeapon(weapon);
}

// The range is measured without body radii, which GetReach adds. Players derive it from weapon and
// affects, monsters and pets from their script, and other kinds have none.
float NetEntityClass2::GetAttackRange() const {
    const int kind = key.Kind();
    if (kind == EntityKinds::kPlayer) {
        // This one player type has a fixed range; neither its weapon nor the skill bonus changes
        // it.
        if (key.type == 0x34035) return 2300.0f;
        const float a = GetSkillRangeBonus();
        const NuvorItem* weapon = GetEquippedItem(5);
        if (!weapon) return a;
        const float b = float(weapon->GetAttribute(16));
        if (HasRangedWeapon()) {
            // Affect 513 lengthens a ranged weapon by a percentage of the weapon's own range. With
            // weapon range 1000, a percentage of 20 and a bonus of 100, the result is 1200 + 100 =
            // 1300. The 4800 ceiling applies on this path alone.
            if (const AffectSkillRecord* record = skillSlots.GetAffect(513)) {
                const float c = b + b * LevelField(513, record->Level(), 5) * 0.01f;
                return std::min(a + c, 4800.0f);
            }
        }
        return a + b;
    }
    if (kind == EntityKinds::kMonster || kind == EntityKinds::kPet) {
        EntityScriptManager* scripts = EntityScriptManager::GetInstance();
        const CEntityScript* script = scripts ? scripts->FindScript(key.type) : nullptr;
        return script ? script->AttackRange : 0.0f;
    }
    return 0.0f;
}

// Reach is a centre-to-centre distance: range 200 with radii 50 and 60 gives 310. A null target,
// or one without a collision shape, adds 0.
float NetEntityClass2::GetReach(const EntityObjectClass* target) const {
    const float other = target && target->collisionBase ? target->collisionBase->boundingRadius : 0.0f;
    return GetAttackRange() + GetBoundingRadius() + other;
}

// The comparison is strict, so standing exactly at the reach counts as outside. A negative extra
// tightens the test, as CalculatePush does with -40, and a positive one loosens it, as ApplyPush
// does with 100.
bool NetEntityClass2::IsWithinReach(const EntityObjectClass* target, float extra) const {
    if (!target) return false;
    Vector3 point = target->position;
    // A target in state 0x6000A is measured at its charge target, the place it is heading for,
    // instead of where it is passing now.
    if (const auto* net = dynamic_cast<const NetEntityClass2*>(target); net && net->GetState() == 0x6000A)
        point = net->chargeTarget;
    return Distance(position, point) < GetReach(target) + extra;
}

// ---- movement decisions ----

float NetEntityClass2::GetReservedSkillReach(uint16_t skill) const {
    // These four skills take their reach from Param[3] of the level data instead of the skill's
    // Range. A skill missing from the slots is looked up as level 0. MoveIntoSkillRange repeats
    // this choice, so both need to change together.
    if (skill == 174 || skill == 192 || skill == 1072 || skill == 8233) {
        const SkillSlotEntry* entry = const_cast<CSkillSlotManager&>(skillSlots).GetSkill(skill);
        return GetSkillRangeBonus() + LevelField(skill, entry ? entry->level : 0, 8);
    }
    return GetSkillRange(skill);
}

EntityObjectClass* NetEntityClass2::FindReservedSkillTarget() const {
    const SkillUseRequest* reserved = skillSlots.GetQueuedRequest();
    if (!reserved) return nullptr;
    return Find(EntityKey(reserved->targetType, reserved->targetId));
}

// Returns true while the entity should keep walking. It is more than a query: on the way it can
// choose a new move target, send a position report, use the reserved skill, end an attack or stop
// the walk.
bool NetEntityClass2::MustMove(float margin) {
    const bool local = IsLocalPlayer();
    const SkillUseRequest* reserved = local ? skillSlots.GetQueuedRequest() : nullptr;
    // A queued kind outside 1 to 65535 becomes 0 and counts as no reserved skill, because skill
    // numbers are handled as 16 bits.
    const uint16_t reservedKind = reserved && reserved->kind > 0 && reserved->kind <= 0xFFFF ? uint16_t(reserved->kind) : 0;
    if (local && reservedKind && PathMode()) {
        // In reach of the reserved skill's target the skill goes out now.
        const float e = GetReservedSkillReach(reservedKind) - 50.0f;
        // The 50 units taken off the reach make the skill go out slightly inside its limit. With a
        // reach of 500 and radii of 80 in total, it is used at a distance of 530 or less. A
        // reduced reach of 0 or below passes without needing a target.
        const EntityObjectClass* aim = FindReservedSkillTarget();
        const float radii = GetBoundingRadius() + (aim && aim->collisionBase ? aim->collisionBase->boundingRadius : 0.0f);
        if (e <= 0.0f || (aim && Distance(position, aim->position) - (e + radii) <= 0.0f)) {
            // The position report goes out before the skill is used, so the server has the current
            // place first. It is skipped when the position already matches both the last reported
            // place and the move target.
            if (Differs(position, serverPosition) || Differs(position, moveTarget)) SendPositionUpdate();
            UseReservedSkill();
        }
        // A wall steeper than 70 degrees before the move target ends the walk here.
        if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
            gfx::Vector3 hit, normal;
            float free = 0.0f;
            const gfx::Vector3 from(position.x, position.y, position.z), to(moveTarget.x, moveTarget.y, moveTarget.z);
            // A hit farther away than the move target lies beyond the walk and is ignored.
            if (physics->RayCastStatic(key, from, to, &hit, &free, &normal) && free <= Distance(position, moveTarget)) {
                const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
                // The angle is taken between the surface normal and straight up: flat ground gives
                // 0, an upright wall about 1.57. Clamping keeps rounding such as 1.0000001 from
                // turning the arc cosine into NaN.
                if (length > 0.0f && std::acos(std::clamp(normal.y / length, -1.0f, 1.0f)) > 1.2217305f) {
                    StopInPlace();
                    return false;
                }
            }
        }
    }
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // In these rooms, while LOCALMODE is 0, only a player with role 3 or 4 may move. Anything that
    // is not a CPlayer counts as role 0 and is held too. The refusal leaves the move target as it
    // was.
    if (regions && regions->IsInRooms184To186(position.x, position.z) && GetCVarValue("LOCALMODE") == 0.0) {
        const auto* player = dynamic_cast<const CPlayer*>(this);
        const int role = player ? player->occupationWarRole : 0;
        if (role != 3 && role != 4) return false;
    }
    EntityObjectClass* target = nullptr;
    // Without a reserved skill, or for entities other than the local player, the attack target
    // steers the walk. A reserved skill that needs a target steers toward that target, and one
    // that needs none ends the walk.
    if (!skillSlots.HasReservedSkill() || !local) {
        if (targetSelect) {
            ApproachSelectedTarget();
            target = Find(targetSelect->GetAttackTargetId());
        }
    } else if (const uint16_t skill = uint16_t(skillSlots.GetQueuedKind()); SkillNeedsTarget(skill)) {
        target = FindReservedSkillTarget();
        if (target) MoveIntoSkillRange(target, skill);
    } else {
        StopInPlace();
    }
    // The distance is taken after the approach code above, since that code may just have replaced
    // the move target. Measuring earlier would judge the old destination.
    const float d = Distance(position, moveTarget);
    // Half the margin counts as arrived, so a margin of 20 lets the walk end 10 units from the
    // move target.
    const float h = margin * 0.5f;
    if (target) {
        const auto* living = dynamic_cast<const CBiotic*>(target);
        const auto* net = dynamic_cast<const NetEntityClass2*>(target);
        if ((net && net->IsDeadState()) || (living && living->GetLife() <= 0 && net && net->IsDeadState())) {
            targetSelect->StopAttack();
            return false;
        }
        if (IsWithinReach(target, 0.0f)) {
            // Within reach, an entity still finishes a walk of more than 10 units. The exception
            // is a monster attacking the local player, which stops as soon as it has reach.
            const bool monsterOnLocal = IsMonster() && g_pPlayerEntity &&
                                        targetSelect->GetAttackTargetId() == g_pPlayerEntity->key;
            if (d > 10.0f && !monsterOnLocal) return true;
            StopInPlace();
            return false;
        }
        if (d > h) return true;
    } else if (d > h) {
        return true;
    }
    // On arrival in path mode a waiting skill gets its chance. If it is used, the method returns
    // true and skips the stop below.
    if (local && PathMode() && UseReservedSkill()) return true;
    StopInPlace();
    return false;
}

// The local player's state follows its own riding and walk mode. For others a server state of
// 0x60005 or 0x60008 is taken over as it is, and any other server state leads to the same local
// choice.
void NetEntityClass2::ChooseMoveState() {
    if (IsLocalPlayer()) {
        SetNextState(IsRidingPlayer() ? 0x60015 : IsWalkMode() ? 0x60007 : 0x60001);
        return;
    }
    // A pending change to one of these two states must survive, as choosing a walk state here
    // would overwrite it before it takes effect.
    if (changePending && (nextState.code == 0x6001C || nextState.code == 0x6001D)) return;
    if (serverMoveState.code == 0x60005 || serverMoveState.code == 0x60008) {
        SetNextState(int(serverMoveState.code));
        return;
    }
    if (IsPlayer())
        SetNextState(IsRidingPlayer() ? 0x60015 : IsWalkMode() ? 0x60007 : 0x60001);
    else
        SetNextState(0x60001);
}

// Sets a move target on the straight line to the target, short of it by the given distance. From
// 500 units away with a distance of 200, the walk covers 300.
void NetEntityClass2::MoveNear(const EntityObjectClass* target, float distance) {
    // A trip the local player's path finder walks keeps its waypoints.
    if (!target || (IsLocalPlayer() && PathFinderWalking())) return;
    Vector3 toward(target->position.x - position.x, target->position.y - position.y, target->position.z - position.z);
    const float length = toward.Length();
    // Already being near enough ends the walk. With a positive distance this also catches a target
    // at the very same point, whose zero vector could not be normalised.
    if (length < distance) {
        StopInPlace();
        return;
    }
    Vector3 unit = toward;
    unit.Normalize();
    Vector3 point(target->position.x - unit.x * distance, target->position.y - unit.y * distance,
                  target->position.z - unit.z * distance);
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) point = fences->ClampMoveTarget(point);
    // The fence may have shifted the point, so its position is projected on the direction to the
    // target. A negative result means the point now lies behind the walker, and stopping is better
    // than walking away from the target.
    const float ahead =
        (point.x - position.x) * unit.x + (point.y - position.y) * unit.y + (point.z - position.z) * unit.z;
    if (ahead < 0.0f) {
        StopInPlace();
        return;
    }
    SetMoveTarget(point.x, point.y, point.z, 0, 1);
}

// The stopping distance lies 50 units inside the range. MustMove allows a skill at that same
// distance plus both radii, so the walk ends where the skill can go out.
void NetEntityClass2::MoveIntoSkillRange(const EntityObjectClass* target, uint16_t skill) {
    float r;
    if (skill == 174 || skill == 192 || skill == 1072 || skill == 8233) {
        const SkillSlotEntry* entry = const_cast<CSkillSlotManager&>(skillSlots).GetSkill(skill);
        r = GetSkillRangeBonus() + LevelField(skill, entry ? entry->level : 0, 8);
    } else {
        r = GetSkillRange(skill);
    }
    const SkillData* data = FindSkillData(skill);
    // For these skill types the distance is practically unlimited: any target nearer than 99950
    // units stops the walk at once, so they are used from where the player stands.
    if (data && (data->Type == 3 || data->Type == 5 || data->Type == 144)) r = 100000.0f;
    MoveNear(target, r - 50.0f);
}

// The target has to be cleared along with the attack. Otherwise ApproachSelectedTarget would find
// it again and set a walk back toward it from the new place.
void NetEntityClass2::EndApproachAfterTeleport() {
    if (targetSelect) {
        targetSelect->StopAttack();
        targetSelect->ClearPendingTarget();
        targetSelect->ClearTargetId();
    }
    StopInPlace();
}

// Turns the current selection into a walk, or into reports to the server in path mode. It does
// nothing for remote entities or while any gathering phase is active. A set moveTargetFlag
// suppresses the approach to NPCs, items and targets that are not under attack.
void NetEntityClass2::ApproachSelectedTarget() {
    if (!IsLocalPlayer() || gatheringPhase != 0 || !targetSelect) return;
    EntityObjectClass* selected = Find(targetSelect->GetTargetId());
    if (!selected) return;
    // An NPC is approached to 200 units between centres; its radius is not considered.
    if (selected->key.Kind() == EntityKinds::kNpc) {
        if (!moveTargetFlag) MoveNear(selected, 200.0f);
        return;
    }
    if (selected->key.Kind() == 11) {
        if (!moveTargetFlag) MoveNear(selected, GetBoundingRadius() + 100.0f);
        return;
    }
    EntityObjectClass* target = Find(targetSelect->GetAttackTargetId());
    const int mode = targetSelect->GetAttackMode();
    // Outside the attack modes the walk ends 100 units from the attack target, or from the
    // selected entity when there is no attack target.
    if (mode < TargetSelectClass::kModeAttack || mode > TargetSelectClass::kModeLeave) {
        if (!moveTargetFlag) MoveNear(target ? target : selected, 100.0f);
        return;
    }
    if (!target) {
        // An attack whose target is gone ends here.
        targetSelect->StopAttack();
        targetSelect->ClearPendingTarget();
        return;
    }
    const auto* player = dynamic_cast<const CPlayer*>(this);
    const bool restricted = player && player->IsActionRestricted();
    // Beyond reach + 3000 the walk to the target is given up.
    auto giveUpWhenFar = [&] {
        if (Distance(position, target->position) >= GetReach(target) + kApproachGiveUpMargin) {
            targetSelect->StopAttack();
            targetSelect->ClearPendingTarget();
        }
    };
    // In this mode the player is walking back into reach. Once there, the mode returns to attack;
    // until then a path report goes out on each call unless actions are restricted. The give-up
    // check runs even when they are.
    if (mode == TargetSelectClass::kModeLeave) {
        if (IsWithinReach(target, 0.0f)) {
            targetSelect->SetAttackMode(TargetSelectClass::kModeAttack);
            return;
        }
        giveUpWhenFar();
        if (!restricted) {
            pathMovePhase = 1;
            SendPathMoveUpdate();
        }
        return;
    }
    // Modes 1 and 2: an attack waits for the target to come within reach.
    if (!PathMode()) {
        // Without path mode the client walks straight to the edge of its reach, and the attack
        // mode stays as it is.
        MoveNear(target, GetReach(target));
        return;
    }
    if (IsWithinReach(target, 0.0f)) return;
    // Leaving mode 2 tells the server to stop attacking for us (0x1308) while we walk.
    targetSelect->SetAttackMode(TargetSelectClass::kModeLeave);
    // The local copy of the mode was read before the change above, so it still tells whether the
    // server had been attacking.
    if (mode == TargetSelectClass::kModeServerAttack) SendPositionUpdateIfDue();
    giveUpWhenFar();
    if (!restricted) SendMoveUpdate(true, 1);
}

// The result is true on every path, so it says nothing about whether a request was sent.
bool NetEntityClass2::PickUpTargetItem() {
    static double lastRequest = -10.0;
    if (!IsLocalPlayer() || !targetSelect) return true;
    EntityObjectClass* target = Find(targetSelect->GetAttackTargetId());
    if (!target || target->key.Kind() != 11) return true;
    const double now = FrameClockNow();
    // At most one request leaves per second. A call that comes too early returns before the attack
    // target is cleared, so a later call can still pick the item up. The start value of -10 lets
    // the first request through even at clock 0.
    if (now - lastRequest < 1.0) return true;
    lastRequest = now;
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->TryPickUp(target->key.type, target->key.id);
    targetSelect->SetAttackMode(0);
    FaceEntity(target);
    targetSelect->StopAttack();
    return true;
}

// Moves a charge by one step and returns true once it is over, false while it goes on.
bool NetEntityClass2::ChargeStep(float speed, double seconds) {
    auto end = [this] {
        StopInPlace();
        // Pulling the charge target to the current position makes a further call end at the 0.5
        // unit check instead of resuming the charge.
        chargeTarget = position;
        return true;
    };
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    // Circle fences stop players alone, while the terrain bit ends the charge for any entity
    // standing on it.
    if ((IsPlayer() && fences && fences->IsMoveBlocked(this)) || TerrainBit(0, position)) return end();
    if (HorizontalDistance(position, chargeTarget) < 0.5f) return end();
    PhysicsClass* physics = PhysicsClass::GetInstance();
    PlayerPredictionClass* prediction = PlayerPredictionClass::GetInstance();
    if (!physics || !prediction) return end();
    // The prediction record is one shared object, so every value the step depends on is set here
    // before MoveEntity runs. The result comes back in its position field.
    MovementRecord& record = prediction->record;
    record.key = key;
    record.forwardSpeed = speed;
    record.sideSpeed = 0.0f;
    record.position = position;
    record.target = chargeTarget;
    record.angleX = 0.0f;
    record.angleY = YawToward(position, chargeTarget);
    record.owner = this;
    physics->MoveEntity(record, seconds);
    // The owner is cleared straight after the step so that the shared record does not hold on to
    // this entity.
    record.owner = nullptr;
    const Vector3 predicted = record.position;
    // A prediction more than 10000 units away is taken as a bad result: the charge ends where the
    // entity was before the step.
    if (Distance(predicted, position) > 10000.0f) return end();
    const Vector3 before = position;
    // When SlopeTest returns true it has itself moved the local player back, so the predicted
    // position must not be applied over that.
    if (!TerrainBit(0, predicted) && (!IsLocalPlayer() || !SlopeTest(predicted.x, predicted.y, predicted.z))) {
        if (g_pSceneGraph)
            g_pSceneGraph->SetEntityPosition(this, predicted.x, predicted.y, predicted.z);
        else
            position = predicted;
    }
    if (collisionMover.lastResult == SurfaceWalker::kFailure) {
        moveTarget = position;
        chargeTarget = position;
        return end();
    }
    Vector3 rest(chargeTarget.x - position.x, chargeTarget.y - position.y, chargeTarget.z - position.z);
    const Vector3 step(position.x - before.x, position.y - before.y, position.z - before.z);
    const float length = rest.Length();
    // A negative dot product means the step led away from the target, usually past it. Starting 30
    // short and landing 20 beyond gives a rest of -20 and a step of 50, product -1000, so the
    // charge ends instead of turning round.
    if (length > 0.1f && rest.x * step.x + rest.y * step.y + rest.z * step.z < 0.0f) return end();
    // Being within 100 units counts as arrival. Farther out the entity is turned toward the
    // remaining way, as sliding along something may have changed the line.
    if (length >= 100.0f) {
        if (length > 1.0f) {
            const float yaw = std::atan2(rest.x, rest.z);
            if (g_pSceneGraph)
                g_pSceneGraph->SetEntityAngles(this, angles.x, yaw, angles.z);
            else
                angles.y = yaw;
        }
        return false;
    }
    return end();
}

void NetEntityClass2::AvoidObstacle() {
    // The distance check also ensures that the horizontal direction below has a length to
    // normalise.
    if (HorizontalDistance(position, moveTarget) <= 0.5f || !IsLocalPlayer()) return;
    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (!physics) return;
    gfx::Vector3 direction(moveTarget.x - position.x, 0.0f, moveTarget.z - position.z);
    direction.Normalize();
    // The ray rises by half a unit for each horizontal unit, about 27 degrees, starting 100 above
    // the feet, so low things on the ground are passed over.
    gfx::Vector3 along(direction.x, 0.5f, direction.z);
    along.Normalize();
    const gfx::Vector3 from(position.x, position.y + 100.0f, position.z);
    const gfx::Vector3 to = from + along * 1000.0f;
    gfx::Vector3 hit, normal;
    float distance = 0.0f;
    EntityObjectClass* obstacle = physics->RayCastEntities(key, from, to, &hit, &distance, &normal);
    if (!obstacle || !obstacle->collisionBase || obstacle->collisionBase->GetShape() != 2) return;
    // Surfaces that look mostly up or down are not sides to walk round, and a normal pointing
    // along the walk belongs to a face turned away from the walker.
    if (std::fabs(normal.y) > 0.5f || normal.x * direction.x + normal.z * direction.z >= 0.0f) return;
    // Along the obstacle's side: the normal turned a quarter to the side the walker heads.
    gfx::Vector3 side(-normal.z, 0.0f, normal.x);
    // For a normal of (0, 0, -1) the quarter turn gives (1, 0, 0). If the walker heads slightly
    // toward -x, it is flipped to (-1, 0, 0), so the detour goes the shorter way.
    if (side.x * direction.x + side.z * direction.z < 0.0f) side = side * -1.0f;
    side.Normalize();
    SetMoveTarget(hit.x + side.x * 100.0f, position.y, hit.z + side.z * 100.0f, 0, 1);
}

// Returns true when the move was refused and the entity was put back at the remembered place. That
// place is a single static value shared by all calls, so the test suits one entity; ChargeStep
// uses it for the local player alone.
bool NetEntityClass2::SlopeTest(float x, float y, float z) {
    static Vector3 remembered;
    (void)y;
    const float dx = position.x - x, dz = position.z - z;
    // A step of more than 1 unit horizontally is real progress, so the place it starts from
    // becomes the one to return to.
    if (std::sqrt(dx * dx + dz * dz) > 1.0f) {
        remembered = position;
        return false;
    }
    // The step hardly advances. With the remembered place 30 units away, the entity is sent back
    // there. Under 1 unit going back would change nothing, and over 200 the memory is too old, so
    // both cases store the current position and allow the step.
    const float h = Distance(position, remembered);
    if (h > 200.0f || h < 1.0f) {
        remembered = position;
        return false;
    }
    if (g_pSceneGraph)
        g_pSceneGraph->SetEntityPosition(this, remembered.x, remembered.y, remembered.z);
    else
        position = remembered;
    return true;
}

// Keeps the facing in line with the camera, the target or the walk, and tells the server when the
// difference grows large enough. Each threshold trades accuracy against the number of messages.
void NetEntityClass2::SyncStandTurn(bool sendUpdates) {
    static double lastFacingUpdate = -10.0;
    const bool special = IsPlayer() && (key.type & (0x0400 | 0x0800 | 0x8000));
    // Hidden entities, and those with one of the affects below, look along their path and send no
    // facing update from here. Which affects count depends on the type bits tested above.
    if ((special && skillSlots.IsHidden() && !skillSlots.HasAffect(566)) ||
        (!special && (skillSlots.IsHidden() || skillSlots.HasAffect(576)))) {
        FaceMoveDirection();
        return;
    }
    static const int kSpecialAffects[3] = {1032, 576, 516}, kOtherAffects[3] = {4162, 8254, 199};
    const int* affects = special ? kSpecialAffects : kOtherAffects;
    for (int i = 0; i < 3; ++i)
        if (skillSlots.HasAffect(affects[i])) {
            FaceMoveDirection();
            return;
        }
    const uint32_t state = GetState();
    if (IsLocalPlayer()) {
        if (PathMode()) {
            HCamera* camera = HCamera::GetInstance();
            if (camera) angles.y = camera->GetYaw();
            if (!sendUpdates) return;
            // This gap compares the camera's yaw with the last facing reported. Standing (0x60006)
            // it is sent from about 10 degrees, and walking without a target from about 30.
            const float gap = AngleGap(angles.y, serverRotation.y);
            if (state == 0x60006 && gap >= 0.174f) SendFacingUpdate();
            if (state == 0x60001) {
                EntityObjectClass* target = targetSelect ? Find(targetSelect->GetAttackTargetId()) : nullptr;
                if (target) {
                    // Looking at the target replaces the camera's yaw, so the gap has to be
                    // measured again. Here about 3 degrees are enough for a report.
                    FaceEntity(target);
                    if (AngleGap(angles.y, serverRotation.y) >= 0.0523f) SendFacingUpdate();
                } else if (gap >= 0.523f) {
                    SendFacingUpdate();
                }
            }
            return;
        }
        // Outside path mode a turn of about 2 degrees is reported, but no more than once in 5
        // seconds.
        if (sendUpdates && AngleGap(angles.y, serverRotation.y) >= 0.034f && FrameClockNow() - lastFacingUpdate >= 5.0) {
            lastFacingUpdate = FrameClockNow();
            SendFacingUpdate();
        }
        return;
    }
    if (IsPlayer() && state == 0x60001) {
        // A remote player looks along its walk as long as that is less than about 90 degrees off
        // the server's facing. From there on the yaw is derived from the server's rotation.
        float yaw = YawToward(position, moveTarget);
        const float gap = AngleGap(yaw, serverRotation.y);
        if (gap >= 1.74f)
            yaw = -serverRotation.y;
        else if (gap >= 1.57f)
            yaw = serverRotation.y;
        angles.y = yaw;
    }
}

bool NetEntityClass2::IsIdleActionDue() {
    const double now = FrameClockNow();
    if (IsMonster()) {
        // The wait is drawn anew on each call. With Rand giving 0 to 32767 it falls between 10 and
        // 20 seconds, so an action can come after 10 and is due by 20. Then one chance in three
        // lets it happen, and a miss restarts the timer too.
        const double wait = (double(plat::Rand()) / 32767.0 + 1.0) * 10.0;
        if (now - idleTimerStart < wait) return false;
        idleTimerStart = now;
        return plat::Rand() % 3 == 0;
    }
    // For other entities an interval of 0 means no timer is running. The first call draws 30 to 60
    // seconds, and the call that reports the action due resets it to 0, so the next one draws
    // again.
    if (idleTimerInterval == 0.0) {
        idleTimerInterval = (double(plat::Rand()) / 32767.0 + 1.0) * 30.0;
        idleTimerStart = now;
        return false;
    }
    if (now - idleTimerStart < idleTimerInterval) return false;
    idleTimerInterval = 0.0;
    return true;
}

// Adds weight loss, worn items, mount and pet on top of a base speed, then multiplies by the skill
// rate. The percentages refer to the forward speed, not to the base, so they do not compound with
// each other.
float NetEntityClass2::GetAdditiveMoveSpeed(bool byState) {
    // This writes the shared console variable, not a local copy. It has to happen before the read
    // below, so that this entity gets its own value and not the one left by the previous call.
    if (ContentOn(76) && g_cvForwardSpeed) g_cvForwardSpeed->m_value = (key.type & 0x400) && IsPlayer() ? 660.0f : 600.0f;
    const float forward = g_cvForwardSpeed ? g_cvForwardSpeed->m_value : 600.0f;
    const float side = g_cvSideSpeed ? g_cvSideSpeed->m_value : 160.0f;
    const float back = g_cvBackSpeed ? g_cvBackSpeed->m_value : 160.0f;
    const float speedKey = g_cvMoveSpeedKey ? g_cvMoveSpeedKey->m_value : 1.5f;
    const uint32_t state = GetState();
    float base = forward;
    // Without byState the forward speed is the base whatever the entity is doing.
    if (byState) {
        switch (state) {
            case 0x60001: case 0x6000D: case 0x6000E: case 0x60015: base = GetCatchUpFactor() * forward; break;
            case 0x60008: base = GetCatchUpFactor() * 2.0f * forward; break;
            case 0x6000B: case 0x6000C: base = side; break;
            default: base = speedKey * back; break;
        }
    }
    float p = 100.0f;
    if (weightLevel == 1) p = 70.0f;
    else if (weightLevel == 2) p = 30.0f;
    else if (weightLevel == 3) p = 0.0f;
    // The weight loss is a share of the forward speed and is subtracted from any base. At forward
    // 600 and weight level 1 the loss is 180: a base of 600 falls to 420, while a sideways base of
    // 160 falls below 0 and returns 0.
    float speed = base - (forward - forward * p * 0.01f);
    if (speed <= 0.0f) return 0.0f;
    // Walk mode returns here, before items, mounts, pets and the skill rate, so none of them speed
    // it up.
    if (state == 0x60007) return speed;
    if (IsPlayer()) {
        float g = 0.0f;
        for (int slot = 0; slot <= 12; ++slot) {
            const NuvorItem* item = GetEquippedItem(slot);
            if (!item) continue;
            const int option = item->GetOption(kMoveSpeedOption);
            const float value = (option > 0 ? float(option) : 0.0f) + GetSocketMoveSpeedValue(item);
            // Slot 6 counts for a fifth, so a value of 10 there adds 2 percent. A sum of 15 raises
            // a forward speed of 600 by 90.
            g += slot == 6 ? 0.2f * value : value;
        }
        if (g > 0.0f) speed += forward * g * 0.01f;
        if (IsRidingPlayer()) {
            float t = 0.0f, o = 0.0f;
            if (const AffectSkillRecord* r = skillSlots.GetAffect(1069)) o = forward * LevelField(1069, r->Level(), 5) * 0.01f;
            // Affect 36884 takes precedence over 41125. The result competes with affect 1069, and
            // the larger of the two is added rather than their sum.
            const AffectSkillRecord* r = skillSlots.GetAffect(36884);
            const uint16_t k = r ? 36884 : 41125;
            if (!r) r = skillSlots.GetAffect(41125);
            if (r) t = forward * LevelField(k, r->Level(), 5) * 0.01f;
            speed += std::max(t, o);
        }
        speed += forward * GetItemPetSpeedPercent() * 0.01f;
    }
    speed *= skillSlots.GetMoveSpeedRate(this);
    if (IsPlayer() && GetAuthorityLevel() > 10) speed *= speedMultiplier;
    return speed;
}

// ---- gathering and fishing ----

void NetEntityClass2::StartGathering() {
    if (!IsLocalPlayer()) return;
    // The place is noted before anything else, even when no bar is started.
    gatheringPosition = position;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script =
        scripts && gatheringTarget ? scripts->FindScript(gatheringTarget->key.type) : nullptr;
    const NuvorItem* gear = GetEquippedItem(22);
    const double toolBonus = gear ? double(gear->GetAttribute(104)) * 0.001 : 0.0;
    // Both times are stored in milliseconds: 5000 for the object less 1500 from the tool in slot
    // 22 gives a bar of 3.5 seconds. A tool that removes the whole time, or an object without a
    // script, leads to phase 4 below.
    const double seconds = (script ? double(script->GatheringTime) * 0.001 : 0.0) - toolBonus;
    // Without the skill state window, or with its bar already running, nothing is gathered.
    if (seconds > 0.0 && screens::AskWindow(screens::kSkillStateWindow, screens::kAskGatherGaugeFree)) {
        const float barSeconds = float(seconds);
        uint8_t kept[4];
        std::memcpy(kept, &barSeconds, sizeof kept);
        screens::Deliver(screens::kSkillStateWindow, screens::kGatherGaugeStarted, kept, sizeof kept);
        if (auto* player = dynamic_cast<CPlayer*>(this)) player->StartGatheringEffect(script->GatheringToolKind);
        gatheringPhase = 3;
        return;
    }
    gatheringPhase = 4;
}

// The lock marks a request still waiting for its answer, so repeated calls send nothing more.
// OnGatherEndAnswer and EndGathering release it. Without a locker each call sends.
void NetEntityClass2::SendGatheringDone() {
    NetLocker* locker = g_pNetLocker;
    if (locker && locker->IsLocked(kGatherCancelOpcode)) return;
    if (locker) locker->Lock(kGatherCancelOpcode);
    SendGatherCancelRequest();
}

// Returns everything gathering has touched to rest: the gauge, the lock, effects, attack target,
// phase and sound. Phase 0 also lets ApproachSelectedTarget work again.
void NetEntityClass2::EndGathering() {
    screens::TellWindow(screens::kSkillStateWindow, skillmsg::kGatherGaugeEnded);
    if (NetLocker* locker = g_pNetLocker; locker && locker->IsLocked(kGatherCancelOpcode)) locker->Unlock(kGatherCancelOpcode);
    if (IsLocalPlayer())
        if (auto* player = dynamic_cast<CPlayer*>(this)) player->StopGatheringEffects();
    if (targetSelect) targetSelect->StopAttack();
    gatheringPhase = 0;
    if (gatheringSound >= 0) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopSound(gatheringSound);
        gatheringSound = -1;
    }
}

// A gathering done from an object of the player's own gathering kind counts a use on each worn
// gathering tool that keeps a count (slots 18..22, attribute 129 positive; option 'T').
void NetEntityClass2::RaiseGatheringToolUses(CPlayer& player) const {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts && gatheringTarget ? scripts->FindScript(gatheringTarget->key.type) : nullptr;
    const int kind = script ? script->GatheringToolKind : 0;
    // Kind 4 is a valid gathering kind in OnGatherStartAnswer but counts no tool use here.
    if (kind < 1 || kind > 3 || kind != player.gatheringKind) return;
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    if (!slots) return;
    for (int slot = 18; slot <= 22; ++slot)
        if (NuvorItem* tool = slots->GetItem(0, slot); tool && tool->GetAttribute(129) > 0)
            tool->SetOption(kOptionUseCount, tool->GetOption(kOptionUseCount) + 1);
}

void NetEntityClass2::OnGatherStartAnswer(int result) {
    if (NetLocker* locker = g_pNetLocker) locker->Unlock(kGatherStartOpcode);
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script =
        scripts && gatheringTarget ? scripts->FindScript(gatheringTarget->key.type) : nullptr;
    if (result == 0 && script) {
        gatheringPhase = 2;
        const int kind = script->GatheringToolKind;
        // Kinds 1 to 4 map to the states 0x150001 to 0x150004; any other kind leaves the entity in
        // the standing state 0x60006.
        SetNextState(kind >= 1 && kind <= 4 ? 0x150000u + uint32_t(kind) : 0x60006u);
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
            // A sound still playing is stopped first, since its handle is about to be overwritten
            // and could not be stopped afterwards.
            if (gatheringSound >= 0) sound->StopSound(gatheringSound);
            gatheringSound = sound->PlaySound(kind == 3 || kind == 4 ? "grass_picking.wav" : "mineral_picking.wav", true, 0.0f);
        }
        return;
    }
    // Refused, or nothing known to gather from: the gathering ends at once.
    gatheringPhase = 6;
    ShowGatherError(result);
    if (targetSelect) targetSelect->StopAttack();
    SendGatheringDone();
}

void NetEntityClass2::OnGatherEndAnswer(int result, int16_t proficiency) {
    if (NetLocker* locker = g_pNetLocker) locker->Unlock(kGatherStartOpcode);
    if (result != 0) {
        ShowGatherError(result);
        if (targetSelect) targetSelect->StopAttack();
    } else {
        if (auto* player = dynamic_cast<CPlayer*>(this)) {
            const CCraftSystemMgr* crafts = CCraftSystemMgr::GetInstance();
            const CCollectGradeTable* grades = crafts ? crafts->GetCollectGradeTable() : nullptr;
            // The grades must be compared before the new proficiency is stored, or both sides
            // would be equal and no rise would be noticed.
            const bool gradeUp = grades && grades->GradeOf(proficiency) > grades->GradeOf(player->gatherProficiency);
            player->gatherProficiency = proficiency;
            if (gradeUp) player->ShowProcessingLevelUp();
            // The character window's gathering gauge and grade follow the proficiency.
            if (player == g_pPlayerEntity) screens::TellWindow(screens::kCharacterWindow, character::kGatherProficiency);
            if (g_pSceneGraph) g_pSceneGraph->RefreshNpcQuestMarks();
            RaiseGatheringToolUses(*player);
        }
        if (gatheringTarget && gatheringTarget->GetKind() == EntityKinds::kMarkedItem2)
            if (auto* object = dynamic_cast<NetEntityClass2*>(gatheringTarget)) object->SetNextState(0xD0001);
    }
    // Phases 6 and 7 were already ending and go to 0. Any other running phase moves to 5, and an
    // idle 0 stays 0.
    if (gatheringPhase == 6 || gatheringPhase == 7) gatheringPhase = 0;
    else if (gatheringPhase != 0) gatheringPhase = 5;
    // An entity held in an action lock state keeps that state instead of being made to stand.
    if (!IsActionLockState()) SetNextState(0x60006);
    if (NetLocker* locker = g_pNetLocker) locker->Unlock(kGatherCancelOpcode);
    if (gatheringSound >= 0) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopSound(gatheringSound);
        gatheringSound = -1;
    }
}

void NetEntityClass2::FishingTempo() {
    if (!aniSF) return;
    const int tempo = aniSF->CheckNearHitTempo(currentNetCommand);
    if (tempo != 1 && tempo != 2) return;
    // At the hit tempo the rod takes the weapon's place for the cast and gives it back for the reel.
    if (GetState() == 0x12000E) CEquipManager::ShowFishingTool(this);
    else if (GetState() == 0x120011) CEquipManager::HideFishingTool(this);
}

// ---- push-apart ----

namespace {

// Resistance concerns monsters alone, from a value of 2 up; it is not looked at for other
// entities.
bool PushResistant(const NetEntityClass2* e) { return e->IsMonster() && e->pushResistance >= 2; }

bool IsMovingState(uint32_t s) { return s == 0x60001 || s == 0x60005 || s == 0x60008 || s == 0x60015; }

// The point is taken by value, so the caller's copy is untouched. Without physics it comes back as
// it was given.
Vector3 Grounded(const EntityKey& ignore, Vector3 p) {
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(ignore, p, nullptr, 100);
    return p;
}

}  // namespace

// Works out where a hit pushes the target, and on request the attacker, and leaves the result in
// pushState for ApplyPush. Both flags are cleared first, so each early return means no push.
void NetEntityClass2::CalculatePush(bool alsoMoveAttacker, NetEntityClass2* target) {
    pushState.targetPushPending = 0;
    pushState.attackerPushPending = 0;
    if (!target || PushResistant(this) || PushResistant(target)) return;
    const double start = GetPerformanceTime();
    Vector3 d(target->position.x - position.x, target->position.y - position.y, target->position.z - position.z);
    const float gap = d.Length();
    d.Normalize();
    // The push fills what is left of the reach plus 40. With range 200, radii of 100 in total and
    // a gap of 310 it is 30; at a gap of 250 it would be 90 and is cut to 40. Below 0 the target
    // is too far away.
    const float a = GetAttackRange() + GetBoundingRadius() + target->GetBoundingRadius() - gap + 40.0f;
    if (a < 0.0f) return;
    const float push = std::min(a, 40.0f);
    const Vector3 offset(d.x * push, d.y * push, d.z * push);
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        gfx::Vector3 hit, normal;
        float distance = 0.0f;
        const gfx::Vector3 up(position.x, position.y + 100.0f, position.z), down(position.x, position.y - 100.0f, position.z);
        // An entity found within 100 units straight above or below the attacker cancels the push;
        // the same is checked for the target next.
        if (physics->RayCastEntities(key, up, down, &hit, &distance, &normal)) return;
        const gfx::Vector3 tUp(target->position.x, target->position.y + 100.0f, target->position.z);
        const gfx::Vector3 tDown(target->position.x, target->position.y - 100.0f, target->position.z);
        if (physics->RayCastEntities(target->key, tUp, tDown, &hit, &distance, &normal)) return;
        const gfx::Vector3 from(target->position.x, target->position.y + 30.0f, target->position.z);
        // The target's radius is added so that the ray covers its front edge and not just its
        // centre. The ray starts 30 above the target's position.
        const float reach = push + target->GetBoundingRadius();
        const gfx::Vector3 to(from.x + d.x * reach, from.y + d.y * reach, from.z + d.z * reach);
        if (TerrainBit(0, Vector3(to.x, to.y, to.z))) return;
        if (EntityObjectClass* blocker = physics->RayCastEntities(target->key, from, to, &hit, &distance, &normal)) {
            EntityScriptManager* scripts = EntityScriptManager::GetInstance();
            const CEntityScript* script = scripts ? scripts->FindScript(blocker->key.type) : nullptr;
            // A blocker cancels the push only if it has a script and that script marks it as not
            // passable.
            if (script && script->PassThrough == 0) return;
        }
    }
    if (IsWithinReach(target, -40.0f)) {
        pushState.targetPushDestination = Grounded(target->key, Vector3(target->position.x + offset.x,
                                                                         target->position.y + offset.y,
                                                                         target->position.z + offset.z));
        pushState.targetPushPending = 1;
    }
    if (alsoMoveAttacker) {
        // The attacker gets the same offset as the target, so it follows up and the gap stays
        // about the same.
        pushState.attackerPushDestination =
            Grounded(key, Vector3(position.x + offset.x, position.y + offset.y, position.z + offset.z));
        pushState.attackerPushPending = 1;
    }
    (void)start;  // the elapsed time went to a trace nobody reads
}

void NetEntityClass2::ApplyPush(NetEntityClass2* target) {
    if (!target) return;
    if (PushResistant(this) || PushResistant(target)) {
        pushState.targetPushPending = pushState.attackerPushPending = 0;
        return;
    }
    // A walking target is left to its own movement. The pending flags are not cleared on this
    // path.
    if (IsMovingState(target->GetState())) return;
    Vector3 d(target->position.x - position.x, target->position.y - position.y, target->position.z - position.z);
    const float gap = d.Length();
    d.Normalize();
    if (pushState.targetPushPending && !pushState.attackerPushPending) {
        const Vector3& destination = pushState.targetPushDestination;
        // The destination was worked out earlier and may no longer fit. It has to lie farther from
        // the attacker than the target is now, within 200 units of the target, and the target must
        // still be within reach plus 100.
        if (gap < Distance(position, destination) && Distance(destination, target->position) <= 200.0f &&
            IsWithinReach(target, 100.0f)) {
            if (g_pSceneGraph)
                g_pSceneGraph->SetEntityPosition(target, destination.x, destination.y, destination.z);
            else
                target->position = destination;
            target->StopInPlace();
            const NetCommand* command = currentNetCommand;
            // The server hears of the push only when the local player struck a single monster.
            if (target->IsMonster() && command && command->TargetCount() == 1 && IsLocalPlayer())
                SendPullReport(key, 0, target->position);
        }
        pushState.targetPushPending = 0;
    }
    if (pushState.attackerPushPending) {
        // The attacker's pending push is only cleared here, not carried out, and the separation of
        // overlapping bodies below is skipped for this hit.
        pushState.attackerPushPending = 0;
        return;
    }
    const float radii = GetBoundingRadius() + target->GetBoundingRadius();
    if (gap < radii / 2.0f) {
        // Bodies closer than half their joint radii are moved apart. With radii of 100 in total
        // and a gap of 20 the target moves 40, which leaves 60 between the centres. The gap is the
        // one measured before any push above.
        float by = radii / 2.0f - gap + 10.0f;
        if (by < 0.0f) by = 3.0f;
        const Vector3 to = Grounded(target->key, Vector3(target->position.x + d.x * by, target->position.y + d.y * by,
                                                          target->position.z + d.z * by));
        if (g_pSceneGraph)
            g_pSceneGraph->SetEntityPosition(target, to.x, to.y, to.z);
        else
            target->position = to;
        target->StopInPlace();
    }
}

// ---- requests of the local player ----

void NetEntityClass2::SendPositionUpdate() {
    if (!IsLocalPlayer()) return;
    const EntityKey target = targetSelect ? targetSelect->GetTargetId() : EntityKey();
    SendMoveReport(GetState(), position, moveTarget, target);
    // Recording the position as the server's makes it the base for the next comparison, so an
    // unmoved player does not look out of step again.
    serverPosition = position;
}

void NetEntityClass2::SendFacingUpdate() {
    if (!IsLocalPlayer()) return;
    SendFacing(angles.y);
    // SyncStandTurn measures its gap against this value, so it drops to 0 after each report.
    serverRotation = Vector3(0.0f, angles.y, 0.0f);
}

void NetEntityClass2::SendPathMoveUpdate() {
    if (!IsLocalPlayer()) return;
    // A phase of 0 is raised to 1 before sending, so the report does not go out with phase 0.
    if (pathMovePhase == 0) pathMovePhase = 1;
    const EntityKey target = targetSelect ? targetSelect->GetTargetId() : EntityKey();
    SendPathMoveReport(GetState(), position, moveTarget, target, pathMovePhase, angles.y);
    serverPosition = position;
}
