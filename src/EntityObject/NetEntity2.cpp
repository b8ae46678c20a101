/*
 * Drives one server-controlled entity through each frame. A state code picks one of four handler
 * groups, and states without their own handler fall back to a default frame that shows the current
 * command's hits, then takes the next command, then walks toward the move target. Walking asks for
 * a speed built from state, affects, weight, items and mount, and passes it to a movement step
 * that checks terrain and collisions before committing a position. These parts share the current
 * net command, the move target and the last server position. A command must be released before the
 * entity leaves its pointer behind, and the main-thread release step must run before the
 * destructor.
 */
#include "EntityObject/NetEntity2.h"
#include "effectengine/EffectSynthesizer.h"

#include "Actor/NuvorActor.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/NuvorMessage.h"
#include "PathFind/PathFindManager.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectServices.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <cmath>

#include "EntityObject/NetEntityHelpers.h"
#include "utility/ScreenPort.h"

using namespace netentity;

namespace {

constexpr char kModule[] = "NetEntity2";


// Console variables may not be registered, so the fallback keeps the speed formulas usable without
// them.
float CVar(CVariable* variable, float fallback) { return variable ? variable->m_value : fallback; }



}  // namespace

void ReportEntityError(const char* text, int line) { NuvorException(10, text, "no function info", kModule, line); }

NetEntityClass2::NetEntityClass2() : actionCommands(std::make_unique<ActionCommandQueue>()) {
    skillSlots.SetOwner(this);
}

NetEntityClass2::~NetEntityClass2() {
    // The release step on the main thread has taken the command, projectiles and actions already;
    // only what the entity owns alone goes here.
    actionCommands.reset();
    effectIds.clear();
    EffectSynthesizer::RemoveEntityArrows(this);
}

// The current command goes back through the manager, so its queue entry and the entity's pointer
// disappear together; the pointer is cleared even when the manager no longer exists.
void NetEntityClass2::ReleaseMainThreadLinks() {
    if (currentNetCommand) {
        if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->RemoveCommand(currentNetCommand);
        currentNetCommand = nullptr;
    }
    ReleaseAttachedActions(this);
    if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance())
        projectiles->RemoveAll(key);
    EffectSynthesizer::RemoveEntityArrows(this);
    if (actionCommands) actionCommands->Clear();
    // This cast has to happen here and not in the base destructor: by then the player part is
    // already destroyed and the cast would give null.
    if (auto* player = dynamic_cast<CPlayer*>(this)) player->ReleasePlayerLinks();
}

// Compares object identity, not keys. It is false while no local player exists, so callers need no
// null test of their own.
bool NetEntityClass2::IsLocalPlayer() const {
    return g_pPlayerEntity && static_cast<const NetEntityClass2*>(g_pPlayerEntity) == this;
}

float NetEntityClass2::GetBoundingRadius() const { return collisionBase ? collisionBase->boundingRadius : 0.0f; }

NuvorItem* NetEntityClass2::GetEquippedItem(int slot) const {
    const auto* player = dynamic_cast<const CPlayer*>(this);
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    return slots ? slots->GetItem(NuvorItemSlotManager::kEquipmentInven, slot) : nullptr;
}

// ---- the state table ----

int NetEntityClass2::GetStateGroup(uint32_t state) {
    // Every state code must be listed here. An unlisted code is reported and gets kGroupInvalid,
    // for which ProcessState returns false without running a handler.
    switch (state) {
        case 0x10002: case 0x40001: case 0x50002: case 0x5000B: case 0x60001: case 0x60002: case 0x60003:
        case 0x60004: case 0x60005: case 0x60006: case 0x60007: case 0x60008: case 0x6000B: case 0x6000C:
        case 0x6000D: case 0x6000E: case 0x6000F: case 0x60010: case 0x70001: case 0x80003: case 0xC0001:
        case 0xD0001: case 0xD0002: case 0xD0003: case 0xD0005: case 0xD0006: case 0x100001: case 0x110001:
        case 0x110002: case 0x12000E: case 0x12000F: case 0x120010: case 0x120011: case 0x120013: case 0x120014:
        case 0x120015: case 0x150001: case 0x150002: case 0x150003: case 0x150004: case 0x150005:
            return kGroupBasic;
        case 0x20001: case 0x20004: case 0x50003: case 0x50005: case 0x50006: case 0x60009: case 0x80001:
        case 0x80002: case 0xA0001:
            return kGroupCombat;
        case 0x6000A: case 0x6001C: case 0x6001D: case 0xE0001: case 0xE0002: case 0xE0003: case 0xE0004:
        case 0xE0005: case 0xE0006: case 0xE0007: case 0x120001: case 0x120002: case 0x120004: case 0x120012:
        case 0x120016:
            return kGroupSkill;
        case 0x5000A: case 0x60014: case 0x60015: case 0x12000A: case 0x12000B: case 0x12000C: case 0x12000D:
            return kGroupRiding;
        default:
            ReportEntityError("Invalid State!", __LINE__);
            return kGroupInvalid;
    }
}

bool NetEntityClass2::ProcessState(int event, NuvorMessage* message, StateId* state) {
    if (!state) return false;
    switch (GetStateGroup(state->code)) {
        case kGroupBasic: return ProcessBasicState(event, message, state);
        case kGroupCombat: return ProcessCombatState(event, message, state);
        case kGroupSkill: return ProcessSkillState(event, message, state);
        case kGroupRiding: return ProcessRidingState(event, message, state);
        default: return false;
    }
}

// Any message is treated as a state request by its payload code. The result is true even for a
// null message, which changes nothing.
bool NetEntityClass2::OnMessage(NuvorMessage* message) {
    if (message) SetNextState(int(message->payload.code));
    return true;
}

// Works by priority: a current attack or cast command owns the frame and returns early, so no new
// command is taken and no walking happens until it is released. Only then are queued commands
// tried, and only if none claims the frame does the state decide about movement.
void NetEntityClass2::RunDefaultFrame() {
    const uint32_t s = GetState();
    NetCommand* command = currentNetCommand;
    CAniSFManager* sf = GetAniSF();
    if (command && command->kind == NetCommand::kAttack) {
        if (s == 0x20001 || s == 0xE0003 || s == 0xE0007 || s == 0xE0005) {
            if (ContentOn(229))
                ApplyHitsAtTempoAll();
            else
                ApplyHitsAtTempo();
            // Showing a hit can end or replace the current command, so the pointer is compared
            // again before it is released; without that, a command already back in the pool could
            // be released twice. The attack is over once hitState reaches 3, and a rider then
            // returns to the riding stand instead of the combat stance.
            if (currentNetCommand == command && sf && sf->hitState == 3) {
                ReleaseCommand(command);
                SetNextState(IsRidingPlayer() ? 0x60014 : 0x50003);
            }
        } else if (s == 0x20004 || s == 0xE0004) {
            // These two states show all hits in one go and do not wait for hitState; the release
            // depends on the result of ApplyAllHits alone.
            if (ApplyAllHits() && currentNetCommand == command) {
                ReleaseCommand(command);
                SetNextState(IsRidingPlayer() ? 0x60014 : 0x50003);
            }
        }
        return;
    }
    if (command && command->kind == NetCommand::kCast) {
        CNetCommandManager* commands = CNetCommandManager::GetInstance();
        // A running command stays in the queue until it is released, so it counts itself; a count
        // of 2 is the first that proves a newer command is waiting.
        if (command->cast.castType == 3 && commands && commands->CountCommands(this) > 1) {
            // The cast is over once the server's next command for it has come.
            ReleaseCommand(command);
        } else if (command->cast.castType == 4 && (s == 0xE0002 || s == 0xE0005 || s == 0xE0006)) {
            // The effects belong to the current command, so they must be finished before the
            // release clears it and gives it back to the pool.
            FinishCommandEffects();
            ReleaseCommand(command);
            SetNextState(0x60006);
        }
        return;
    }
    if (ProcessNetCommands()) return;
    switch (s) {
        case 0x60001: case 0x60005: case 0x60007: case 0x60008: case 0x60015:
            if (IsLocalPlayer()) {
                // The local player moves by its own path rules. Other entities stop when MoveStep
                // reports an obstruction or when they are within 1 unit; the distance test is
                // needed because the step returns false, not true, on a normal arrival.
                UpdateMoveToTarget();
            } else if (MoveStep(1.0f) || Distance(position, moveTarget) < 1.0f) {
                SetNextState(IsRidingPlayer() ? 0x60014 : 0x60006);
            }
            break;
        case 0x6000A:
            if (ChargeStep(GetMoveSpeed() * 2.0f, FrameSeconds())) SetNextState(0x60006);
            break;
        case 0x60006:
            if (IsLocalPlayer()) {
                SyncStandTurn(true);
                break;
            }
            if (Distance(position, moveTarget) >= 1.0f) ChooseMoveState();
            break;
        default:
            // A remote entity in some other state starts walking once its target is at least 1
            // unit away. Both death tests are needed to keep a corpse from being sent into a move
            // state.
            if (!IsLocalPlayer() && Distance(position, moveTarget) >= 1.0f && !IsDeadState() &&
                currentState.Class() != EntityStates::kDeathClass)
                ChooseMoveState();
            break;
    }
}


// ---- speed ----

float NetEntityClass2::GetCatchUpFactor() {
    // Smooths the gap to the server's position by pace instead of by jumps. The entity is behind
    // when the server's position is nearer to the move target than its own. Example on foot: own
    // distance to the target 500, server's 300, gap 200; as 200 is below the reach of 400, the
    // factor is 1.2 and a speed of 600 becomes 720. An entity ahead of the server gets 0.9
    // instead. Riders use a reach of 800, and outside the reach the result is 1.0.
    const float d = Distance(position, serverPosition);
    const float reach = IsRidingPlayer() ? 800.0f : 400.0f;
    const bool behind = Distance(moveTarget, serverPosition) < Distance(moveTarget, position);
    if (behind) {
        if (catchUpFactor < 1.0f) {
            catchUpFactor = 1.0f;
            catchUpFlag = 0;
        }
        if (d < reach) {
            catchUpFactor = 1.2f;
            catchUpFlag = 1;
            return 1.2f;
        }
    } else {
        if (catchUpFactor > 1.0f) {
            catchUpFactor = 1.0f;
            catchUpFlag = 0;
        }
        if (d < reach) {
            catchUpFactor = 0.9f;
            catchUpFlag = 1;
            return 0.9f;
        }
    }
    return 1.0f;
}

namespace {

// Param 0 of an affect's level record, from the skill's first level when the affect's own level
// is not learnable.
bool AffectBoost(const CSkillSlotManager& slots, uint16_t kind, float* percent) {
    // The result says whether the affect is on, even when no level data is found and the percent
    // is 0. The percent is left untouched when the affect is absent, so callers must initialise
    // it.
    const AffectSkillRecord* record = slots.GetAffect(kind);
    if (!record) return false;
    const SkillLevelData* level = FindSkillLevelData(kind, record->Level());
    if (!level || level->LearnLevel <= 0) level = FindSkillLevelData(kind, 0);
    *percent = level ? float(uint32_t(level->Param[0])) : 0.0f;
    return true;
}

}  // namespace

float NetEntityClass2::GetSocketMoveSpeedValue(const NuvorItem* item) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const SocketRecord* sockets = items && item ? items->GetSocketInfo(item) : nullptr;
    CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    if (!sockets || !scripts) return 0.0f;
    float sum = 0.0f;
    for (const SocketRecord::Entry& entry : sockets->entries) {
        if (entry.itemType <= 0) continue;  // empty or broken
        // The cast filters out items that are not socket stones; only stones of socket type 2 with
        // the move-speed value type add to the sum. The sum is in percent, and callers divide it
        // by 100.
        const auto* stone = dynamic_cast<const CSocketScript*>(scripts->Find(entry.itemType));
        if (stone && stone->socketType == 2 && stone->socketValueType == kMoveSpeedOption) sum += float(stone->socketValue);
    }
    return sum;
}

float NetEntityClass2::GetItemPetSpeedPercent() const {
    if (!IsPlayer() || GetState() == 0x60007 || skillSlots.HasAffect(4131)) return 0.0f;
    int number = 0, stage = 0;
    const CItemScript* item = nullptr;
    // The stage limits also protect the table lookups below, which index with stage - 1. Example:
    // pet number 10 at stage 2 reads attribute 91; a pet number not listed below gives 0.
    if (!GetActiveItemPet(number, stage, item) || !item || stage < 1 || stage > 3) return 0.0f;
    static const int kCommon[] = {37, 38, 39}, kSecond[] = {90, 91, 92}, kThird[] = {93, 94, 95};
    if (number == 1) return float(item->GetAttribute(kCommon[stage - 1]));
    if (number == 18) return float(item->GetAttribute(kThird[stage - 1]));
    if (number == 10 || number == 17 || number == 20) return float(item->GetAttribute(kSecond[stage - 1]));
    return 0.0f;
}

// Builds the speed in units per second: base by state, times affect rate and weight percent, then
// weapon, mount, affect boosts and item pet, each applied to the result so far. It is not a pure
// getter, since a speed of zero can request a new state. With content 146 on, the additive formula
// replaces all of this.
float NetEntityClass2::GetMoveSpeed() {
    if (ContentOn(146)) return GetAdditiveMoveSpeed(true);
    float rate = skillSlots.GetMoveSpeedRate(this);
    // A rate of 0 is read as no change, so the affect rate cannot by itself bring the speed to
    // zero.
    if (rate == 0.0f) rate = 1.0f;
    // This variable is shared by all entities, so it is rewritten from this entity's type bit on
    // each call, just before it is read; one entity's 660 therefore does not carry over to the
    // next.
    if (ContentOn(76) && g_cvForwardSpeed)
        g_cvForwardSpeed->m_value = (key.type & 0x400) ? 660.0f : 600.0f;
    const float forward = CVar(g_cvForwardSpeed, 600.0f), back = CVar(g_cvBackSpeed, 160.0f);
    const float side = CVar(g_cvSideSpeed, 160.0f), speedKey = CVar(g_cvMoveSpeedKey, 1.5f);
    const uint32_t state = GetState();
    float base;
    // With the fallback values and a catch-up factor of 1.2, a normal run gives 600 * 1.2 = 720
    // and state 0x60008 gives 1440. States not listed get 1.5 * 160 = 240. Only the forward states
    // are adjusted to the server's position.
    switch (state) {
        case 0x60001: case 0x6000D: case 0x6000E: case 0x60015: base = forward * GetCatchUpFactor(); break;
        case 0x60008: base = 2.0f * forward * GetCatchUpFactor(); break;
        case 0x60003: case 0x60004: base = side * speedKey; break;
        case 0x6000B: case 0x6000C: base = side; break;
        default: base = speedKey * back; break;
    }
    int percent = 100;
    // Weight slows the local player only. A base of 600 becomes 420 at level 1, 180 at level 2 and
    // 0 at level 3.
    if (IsLocalPlayer()) {
        if (weightLevel == 1) percent = 70;
        else if (weightLevel == 2) percent = 30;
        else if (weightLevel == 3) percent = 0;
    }
    float speed = base * rate * float(percent) / 100.0f;
    // An entity that cannot move must not stay in a moving state. The two standing states are
    // excluded so that standing still does not request a state again on every call. The local
    // state variable keeps the old code, which the test further down still uses.
    if (speed <= 0.0f && state != 0x60006 && state != 0x60014) {
        const int kind = skillSlots.GetAffectStateCode();
        if (kind == 4) SetNextState(IsRidingPlayer() ? 0x12000A : 0x120001);
        else if (kind == 0) SetNextState(0x60006);
    }
    // Weapon option and socket stones are percents that are added together before multiplying: an
    // option of 10 and stones worth 5 turn 600 into 690.
    if (IsLocalPlayer() && state != 0x60007) {
        float bonus = 0.0f;
        if (NuvorItem* weapon = GetEquippedItem(5)) {
            const int option = weapon->GetOption(kMoveSpeedOption);
            if (option > 0) bonus += float(option) / 100.0f;
            bonus += GetSocketMoveSpeedValue(weapon) / 100.0f;
        }
        speed *= 1.0f + bonus;
    }
    if (IsRidingPlayer())
        if (NuvorItem* riding = static_cast<const CPlayer*>(this)->GetRidingItem())
            if (const auto* script = dynamic_cast<const CRidingScript*>(riding->GetScript()))
                speed += speed * float(script->speed) / 100.0f;
    if (IsPlayer()) {
        float p = 0.0f;
        // The second affect is looked up only when the first is absent, so these two never add up.
        const bool hasA = AffectBoost(skillSlots, 36884, &p) || AffectBoost(skillSlots, 41125, &p);
        const float a = hasA ? speed * (1.0f + p / 100.0f) : speed;
        float q = 0.0f;
        const bool hasB = AffectBoost(skillSlots, 1069, &q);
        const float b = hasB ? speed * std::max(1.0f, 1.0f + q / 100.0f) : speed;
        // The two kinds of boost do not stack; the higher resulting speed wins. At 600 with boosts
        // of 20 and 30 percent the result is 780, not 936. The item pet's percent is then applied
        // on top.
        if (hasA || hasB) speed = a > b ? a : b;
        speed *= 1.0f + GetItemPetSpeedPercent() / 100.0f;
        if (GetAuthorityLevel() > 10) speed *= speedMultiplier;
    }
    return speed;
}

// ---- the movement step ----

bool NetEntityClass2::StepTowardTarget(float distancePerSecond, double frameSeconds) {
    // Returns true when the move was stopped or held by something, and false both after a normal
    // step and on arrival, so a caller must test the distance itself to detect arrival. Everything
    // that forbids movement is checked before the position changes, and those exits set the move
    // target to the current position so the walk does not resume next frame.
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    if (IsPlayer() && fences && fences->IsMoveBlocked(this)) {
        StopInPlace();
        return true;
    }
    if (weightLevel == 3) {
        StopInPlace();
        if (IsLocalPlayer())
            if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(46);
        // An overloaded player cannot reach its target, so the selected attack is stopped together
        // with the walk.
        if (targetSelect && !targetSelect->GetAttackTargetId().IsNull()) targetSelect->StopAttack();
        return true;
    }
    // Terrain bit 0 is tested twice: here for the ground the entity stands on, and later for the
    // predicted position before that is committed.
    if (TerrainBit(0, position)) {
        StopInPlace();
        return true;
    }
    // Height is left out, so the distance and heading are horizontal and a target above or below
    // counts as reached. Normalize returns the length before scaling.
    Vector3 direction(moveTarget.x - position.x, 0.0f, moveTarget.z - position.z);
    const float toTarget = direction.Normalize();
    if (toTarget < 0.5f) {
        StopInPlace();
        return false;
    }
    PhysicsClass* physics = PhysicsClass::GetInstance();
    PlayerPredictionClass* prediction = PlayerPredictionClass::GetInstance();
    if (!physics || !prediction) {
        StopInPlace();
        return true;
    }
    // One record is shared by all entities, so each field the step depends on is filled in again
    // here. The speed is capped by the remaining distance: with 5 units left and a frame of 0.02
    // seconds it is at most 250 per second, which ends exactly on the target.
    MovementRecord& record = prediction->record;
    record.key = key;
    // The last step goes no further than the target.
    record.forwardSpeed = frameSeconds > 0.0 ? std::min(distancePerSecond, float(toTarget / frameSeconds)) : distancePerSecond;
    record.sideSpeed = 0.0f;
    record.position = position;
    record.target = moveTarget;
    record.angleX = 0.0f;
    record.angleY = std::atan2(direction.x, direction.z);
    record.owner = this;
    physics->MoveEntity(record, frameSeconds);
    // The shared record outlives the entity, so the owner is set only for the duration of the call
    // and no pointer to a later deleted entity remains.
    record.owner = nullptr;
    const Vector3 predicted = record.position;
    // A result more than 10000 units away cannot come from one step and is discarded before it
    // reaches the scene graph.
    if (Distance(predicted, position) > 10000.0f) {
        StopInPlace();
        return true;
    }
    if (TerrainBit(0, predicted)) {
        StopInPlace();
        return true;
    }
    // A step of less than a unit is taken for a stall on a slope, and the player is put back where the
    // stall began; the last step onto the target is short by nature and is no stall (put back 27 units,
    // a walk ending within a unit of its target ran there again frame after frame and never ended).
    if (IsLocalPlayer() && toTarget >= 1.0f && SlopeTest(predicted.x, predicted.y, predicted.z)) return true;
    // With a scene graph the position is changed through it, so that its own placement of the
    // entity stays in step; the direct assignment serves only when there is none. The checks below
    // already work with the new position.
    if (g_pSceneGraph)
        g_pSceneGraph->SetEntityPosition(this, predicted.x, predicted.y, predicted.z);
    else
        position = predicted;
    // A rider who reaches ground the mount may not tread is asked off it.
    if (IsLocalPlayer() && g_pPlayerEntity)
        if (NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager())
            slots->DismountWhereForbidden(TerrainBit(1, position), position.x, position.z);
    const bool blocked = collisionMover.lastResult == SurfaceWalker::kFailure;
    if (blocked) {
        Vector3 rest(moveTarget.x - position.x, moveTarget.y - position.y, moveTarget.z - position.z);
        const float remaining = rest.Length();
        if (remaining < 0.4f) {
            StopInPlace();
            return true;
        }
        // A negative dot product means the target now lies behind the step's heading, so the
        // entity has slid past it along an obstacle. Example: heading (1, 0) and a remainder of
        // (-3, 0) give -3. If the target is still ahead, the blocked entity keeps trying on the
        // next frame.
        if (remaining > 0.1f && rest.x * direction.x + rest.z * direction.z < 0.0f) {
            StopInPlace();
            // An automatic trip stuck against something plans its way again from here.
            if (IsLocalPlayer())
                if (PathFindManager* paths = PathFindManager::GetInstance()) paths->RequestReSearch();
            return true;
        }
    }
    return false;
}

bool NetEntityClass2::MoveStep(float factor) {
    // The snap comes before the step so that speed and direction are worked out from the corrected
    // position. The local player is never snapped here, and neither is a charge in state 0x6000A.
    if (!IsLocalPlayer() && GetState() != 0x6000A && IsLate()) SnapToServerPosition();
    return StepTowardTarget(GetMoveSpeed() * factor, FrameSeconds());
}

void NetEntityClass2::UpdateMoveToTarget() {
    HCamera* camera = HCamera::GetInstance();
    // The local player walks only while the camera is in path movement, the move target is flagged
    // as active and MustMove still asks for a step; otherwise the frame passes without movement.
    if (IsLocalPlayer() && camera && camera->IsPathMove() && moveTargetFlag && MustMove(2.0f)) MoveStep(1.0f);
}

// ---- init, update, drawing ----

void NetEntityClass2::Init(const EntityKey* entityKey, const std::string& titleText, const std::string& nameText,
                           const Vector3& pos, const Vector3& ang, const Vector3& scl, bool loadActorNow,
                           int startState) {
    // The base class goes first because the lines below read the key, state and position it sets
    // up.
    EntityObjectClass::Init(entityKey, titleText, nameText, pos, ang, scl, loadActorNow, startState);
    moveTargetFlag = 0;
    pathMovePhase = 1;
    // An entity that starts in the charge state at exactly this position keeps its existing move
    // target; in every other case the target becomes the start position, so that it does not walk
    // off at once.
    if (!(GetState() == 0x6000A && !Vector3Differs(pos, position))) moveTarget = pos;
    serverPosition = pos;
    serverRotation = ang;
    switch (key.Kind()) {
        case EntityKinds::kMonster:
            // A negative result means the type has no such effect to start, and the general appear
            // effect is used instead. The other two type effects are optional and have no
            // substitute.
            if (StartTypeEffect(this, 1) < 0) StartCatalogEffect(0, 114);
            StartTypeEffect(this, 2);
            StartTypeEffect(this, 3);
            break;
        case 51:
            if (StartTypeEffect(this, 181) < 0) StartCatalogEffect(0, 114);
            StartTypeEffect(this, 182);
            StartTypeEffect(this, 183);
            break;
        case 11:
            StartCatalogEffect(0, 116);
            break;
        case EntityKinds::kTrap:
            StartCatalogEffect(0, 128);
            StartTypeEffect(this, 2);
            break;
        case EntityKinds::kPlayer:
            // The appear effect by the type word with its low 7 bits cleared (the race and sex bits).
            if (ContentOn(101) && ContentOn(166)) {
                // Example: type 0x01A3 with its low 7 bits cleared is 0x0180 and starts entry 126,
                // while 0x0123 becomes 0x0100 and starts entry 127. Values not listed show
                // nothing.
                switch ((key.type & 0xFFFF) & ~0x7Fu) {
                    case 0x0180: case 0x0200: case 0x0280: case 0x0480: case 0x0880: case 0x8080:
                        StartCatalogEffect(0, 126);
                        break;
                    case 0x0100: case 0x0400: case 0x0800: case 0x8000:
                        StartCatalogEffect(0, 127);
                        break;
                    default: break;
                }
            }
            break;
        default: break;
    }
    // Replaces the field's initial 0x10002, so the last known server movement starts out as
    // standing.
    serverMoveState = StateId(0x60006);
}

void NetEntityClass2::Update() {
    // The scale is set only around the base update and put back to 1 afterwards, so code that
    // reads it outside this call sees normal time. State 0xE0005 runs at triple speed whatever the
    // affects say.
    animationTimeScale = GetState() == 0xE0005 ? 3.0f : skillSlots.GetAnimationSpeedRate(this);
    CBiotic::Update();
    animationTimeScale = 1.0f;
}

void NetEntityClass2::Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) {
    // Without a camera the distance stays 0, so the entity is drawn rather than culled.
    float distance = 0.0f;
    if (g_pNuvor3D && g_pNuvor3D->GetCamera()) {
        const gfx::Vector3& eye = g_pNuvor3D->GetCamera()->GetPosition();
        distance = Distance(position, Vector3(eye.x, eye.y, eye.z));
    }
    // Statues and monster subtype 20003 are exempt from the 9000 unit limit and stay visible from
    // afar.
    const bool farDrawn = key.Kind() == EntityKinds::kStatue || (key.Kind() == EntityKinds::kMonster && key.SubType() == 20003);
    if (distance < 9000.0f || farDrawn) EntityObjectClass::Render(drawInfo, drawCollisionBox, pass, mountInPass19);
    // Item models carry their information sprite over them.
    if (key.Kind() == kItemModelKind) screens::DrawEntityInfo(this);
}

bool NetEntityClass2::IsInBattleState() const {
    const uint32_t s = GetState();
    if (currentState.Class() == EntityStates::kDeathClass) return false;
    return s == 0x20001 || s == 0x20004 || s == 0x50003 || s == 0x50005 || s == 0xA0001 || s == 0xE0003 ||
           s == 0xE0004 || s == 0xE0007;
}

// Decides whether a struck reaction may interrupt the entity. Riders, casts and skill attacks are
// never interrupted; a basic attack is only once its hitState is 3, the same value at which
// RunDefaultFrame ends it.
bool NetEntityClass2::CanBeStruck() const {
    if (IsRidingPlayer()) return false;
    if (const NetCommand* command = currentNetCommand) {
        if (command->kind == NetCommand::kCast) return false;
        if (command->kind == NetCommand::kAttack && NetCommand::IsSkillCode(command->skillId)) return false;
    }
    const uint32_t s = GetState();
    if (s == 0x50002 || s == 0x50003 || s == 0x60006) return true;
    return s == 0x20001 && aniSF && aniSF->hitState == 3;
}

void NetEntityClass2::ClearActionCommands() {
    // Without an actor the queued actions are left as they are.
    if (actor && actionCommands) actionCommands->Clear();
}

bool NetEntityClass2::IsRidingPlayer() const {
    const auto* player = dynamic_cast<const CPlayer*>(this);
    // Safe to call on any entity: one that is not a player, or has no slot manager yet, counts as
    // not riding.
    return player && player->GetItemSlotManager() && player->GetItemSlotManager()->IsRiding();
}

bool NetEntityClass2::IsWalkMode() const { return false; }

int NetEntityClass2::GetAuthorityLevel() const {
    const auto* player = dynamic_cast<const CPlayer*>(this);
    // Entities other than players get level 0, which keeps them below every privilege threshold.
    return player ? player->authorityLevel : 0;
}
