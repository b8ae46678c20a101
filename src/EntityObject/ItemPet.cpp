/*
 * Creates, moves and removes the pet that accompanies a player, and runs its state machine.
 * OnOwnerMoved turns the owner's movement into a trail of points; ProcessState reacts to the
 * trail, the owner's state and pending loot, and its moving states walk the trail through
 * PredictMoveStep and AdvanceTrail. Idle state 0x60006 is the hub to which most other states
 * return. The owner holds the pet by pointer until RemoveItemPet unlinks it; a deferred pet then
 * waits in a shared list while it plays its leaving states, and UpdateDeferredPetRemovals finally
 * releases it.
 */
#include "EntityObject/ItemPet.h"

#include "Actor/NuvorActor.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/NuvorMessage.h"
#include "Skill/SkillSlotManager.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/GameEffectTable.h"
#include "item/EquipManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "platform/Random.h"
#include "tables/StyleShopMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pets in this list no longer belong to an owner, so the list is what keeps track of them until
// RemoveNow releases them.
std::vector<ItemPetEntity*>& Waiting() {
    static std::vector<ItemPetEntity*> pets;
    return pets;
}

// The scene graph has to let go of the pet before its memory is released or reused. The pointer
// must not be used after this call.
void RemoveNow(ItemPetEntity* pet) {
    if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(pet);
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(pet);
    else
        delete pet;
}

float Now() { return float(FrameClockNow()); }

// A point of the owner's frame: rotated by the owner's yaw about the owner's position.
Vector3 OwnerSpot(const Vector3& origin, float yaw, float x, float z) {
    // With yaw 0 the point (0, 100) lies 100 further along z; with a yaw of 90 degrees it lies 100
    // further along x. The height is always the owner's own, not that of the ground at the spot.
    const float c = std::cos(yaw), s = std::sin(yaw);
    return Vector3(origin.x + x * c + z * s, origin.y, origin.z + z * c - x * s);
}

float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float Distance(const Vector3& a, const Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// One stuck record for every pet of the client: where a pet last moved far enough, and when.
struct StuckRecord {
    bool set = false;
    Vector3 position;
    float time = 0.0f;
};
StuckRecord& Stuck() {
    static StuckRecord record;
    return record;
}

// While the pet is in one of these states, OnOwnerMoved adds no trail points, so the owner's steps
// do not pull it away from what it is doing.
constexpr uint32_t kTrailFrozenStates[] = {0x20001, 0x60018, 0x60019, 0x6001A, 0x6001E, 0x70002, 0xD0002, 0x110001};
// These are compared with the owner's state, not the pet's. They send an idle pet behind the owner
// and hold it in 0x20001 until the owner leaves them.
constexpr uint32_t kOwnerActionStates[] = {0x20001, 0x20004, 0x50003, 0x50005, 0x50006, 0x60009, 0x6000A,
                                           0x80001, 0x80002, 0xA0001, 0xE0001, 0xE0002, 0xE0003, 0xE0004,
                                           0xE0007, 0x120001, 0x120002, 0x120004, 0x120012};

template <size_t N>
bool OneOf(uint32_t value, const uint32_t (&list)[N]) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

const CItemScript* FindItemScript(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return scripts ? scripts->Find(int(type)) : nullptr;
}

// Modes 1, 2 and 3 use slots 48, 47 and 49, which is not the order of the modes. The result 0
// marks an unknown mode, and SetMode relies on that.
int ModeSlot(int mode) { return mode == 1 ? 48 : mode == 2 ? 47 : mode == 3 ? 49 : 0; }

}  // namespace

// ---------------------------------------------------------------- pet numbers

int GetItemPetIndex(int kind) {
    switch (kind) {
    case 66: return 1;
    case 67: return 2;
    case 68: return 3;
    case 93: return 4;
    case 121: return 5;
    case 122: return 6;
    case 123: return 7;
    case 148: return 8;
    case 149: case 150: return 9;
    case 151: return 10;
    case 152: return 11;
    case 188: return 12;
    case 189: return 13;
    case 190: return 14;
    case 274: return 25;
    default: break;
    }
    // The two ranges continue the numbering: kind 247 gives 15 + 2 = 17, and kind 261 gives 20 + 4
    // = 24. The final 0 means no pet, and CreateItemPetForItem gives up on it.
    if (kind >= 245 && kind <= 249) return 15 + (kind - 245);
    if (kind >= 257 && kind <= 261) return 20 + (kind - 257);
    return 0;
}

int GetItemPetItemKind(int petNumber) {
    // The reverse mapping searches GetItemPetIndex, so a new kind has to be added to both. Kinds
    // 149 and 150 share number 9, for which 149 is returned; number 1 and unknown numbers end at
    // 66.
    for (int kind : {67, 68, 93, 121, 122, 123, 148, 149, 151, 152, 188, 189, 190, 245, 246, 247, 248, 249, 257, 258,
                     259, 260, 261, 274})
        if (GetItemPetIndex(kind) == petNumber) return kind;
    return 66;
}

// This range is wider than GetItemPetIndex: kinds 191 to 193 count as pet items here but have no
// pet number.
bool IsPetItemKind(int kind) {
    return (kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) || (kind >= 148 && kind <= 152) ||
           (kind >= 188 && kind <= 193) || (kind >= 245 && kind <= 249) || (kind >= 257 && kind <= 261) || kind == 274;
}

bool ItemPetsEnabled() {
    CContentsManager* contents = CContentsManager::GetInstance();
    // The console variable switches pets on by itself, whatever the content setting says and even
    // without a contents manager.
    return GetCVarValue("PET_TEST_ENABLE") != 0.0 || (contents && contents->IsContentEnabled(4));
}

// ---------------------------------------------------------------- the entity

ItemPetEntity::ItemPetEntity() = default;

ItemPetEntity::~ItemPetEntity() = default;

// Entities can come from a pool with values of their last use, so CreateItemPet calls this before
// Init. A field added to the pet needs its reset here as well.
void ItemPetEntity::ResetPetFields() {
    effectMode = savedEffectMode = petNumber = 0;
    ownerPosition = ownerAngles = spotLeft = spotRight = spotFront = spotBack = Vector3();
    ownerState = 0x10002;
    ownerStateArg = -1;
    followSpeed = standTime = removalTime = lastTrailTime = 0.0f;
    dyingFlag = emoteFlag = activeFlag = pickupPending = appearanceApplied = 0;
    petItemType = 0;
    statBonus = appearCounter = emoteCounter = 0;
    // A style type of -1 makes ApplyAppearance leave out the separate style part.
    styleType = styleValue = -1;
    lootFilter = 0;
    trail.clear();
    pickupTargets.clear();
    triedItems.clear();
}

void ItemPetEntity::InitWithoutTitle(const EntityKey* key, const std::string& name, const Vector3& position,
                                     const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState) {
    Init(key, "", name, position, angles, scale, loadActorNow, startState);
    effectMode = 0;
}

// The third argument is ignored; the base class gets 0 in its place.
void ItemPetEntity::Render(bool drawInfo, bool drawCollisionBox, int, bool mountInPass19) {
    NetEntityClass2::Render(drawInfo, drawCollisionBox, 0, mountInPass19);
}

int ItemPetEntity::GetStage() const { return status ? status->level : 0; }

// The stage is stored in the status block, so without one the call has no effect and GetStage
// answers 0.
void ItemPetEntity::SetStage(int stage) {
    if (status) status->level = int16_t(stage);
}

// Looting pets may stray up to 5000 from the owner before PredictMoveStep pulls them back; the
// others may stray up to 1500.
bool ItemPetEntity::IsLootingPet() const {
    return petNumber == 4 || petNumber == 11 || petNumber == 16 || petNumber == 20 || petNumber == 25;
}

int ItemPetEntity::StartPetEffect(int slot) {
    GameEffectInfo info;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    // Pet effects are looked up by the low 16 bits of the type word together with the slot; -1
    // tells that no effect was started.
    if (!table || !table->GetPetEffect(int32_t(key.type & 0xFFFF), slot, info)) return -1;
    return StartEffectOn(this, info);
}

void ItemPetEntity::StopPetEffect(int slot) {
    GameEffectInfo info;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    if (!table || !table->GetPetEffect(int32_t(key.type & 0xFFFF), slot, info) || !GetEffectList()) return;
    // Running effects are addressed by their id in the upper half of the word, which is why the
    // table is asked again to stop one.
    StopEntityEffect(GetEffectList(), info.id << 16, 1);
}

void ItemPetEntity::SetMode(int mode) {
    // Stopping all three slots first means that a change of mode cannot leave the previous effect
    // running beside the new one.
    for (int slot : {47, 48, 49}) StopPetEffect(slot);
    effectMode = ModeSlot(mode) ? mode : 0;
    StartPetEffect(ModeSlot(mode));
}

void ItemPetEntity::StopModeEffect(int mode) {
    StopPetEffect(ModeSlot(mode));
    // The mode is cleared even when the stopped mode was not the current one, so a caller that
    // wants to restore it must save it first, as state 0x70002 does.
    effectMode = 0;
}

void ItemPetEntity::UpdateStatBonus() {
    statBonus = 0;
    const int stage = GetStage();
    if ((petNumber != 7 && petNumber != 12) || stage < 1 || stage > 3) return;
    const CItemScript* script = FindItemScript(petItemType);
    // The attribute index follows the stage: pet 7 reads 93 to 95 and pet 12 reads 113 to 115, so
    // pet 7 at stage 2 reads 94. Other pets and other stages keep a bonus of 0.
    if (script) statBonus = script->GetAttribute((petNumber == 7 ? 92 : 112) + stage);
}

void ItemPetEntity::ApplyAppearance() {
    // Styles are applied to a loaded model, so the call is repeated from the state updates until
    // the actor is ready, and the flag then makes further calls cheap.
    if (appearanceApplied || !actor || !actor->IsLoaded()) return;
    CEquipManager* equipment = CEquipManager::GetInstance();
    NuvorActorInstance* instance = actor->GetActorInstance();
    if (equipment && instance) {
        // Pet style groups follow the pet numbers from 0; they are also the keys of the pet tables.
        const int group = petNumber - 1;
        const CItemScript* script = FindItemScript(petItemType);
        equipment->ChangePetStyle(group, instance, -1, GetStage(), script);
        if (styleType > 0) equipment->ChangePetStylePart5(group, instance, -1, -1, styleValue, CStyleShopMgr::GetTypeIndex(styleType));
    }
    appearanceApplied = 1;
}

void ItemPetEntity::OnOwnerMoved(const Vector3& ownerPos, const Vector3& ownerAng, float speed, uint32_t state,
                                 int32_t stateArg) {
    const bool hasTrail = !trail.empty();
    const Vector3 reference = hasTrail ? trail.back() : position;
    // Without a trail the owner may move up to 400 away from the pet before the first point is
    // dropped. After that a new point follows whenever the owner is more than 100 from the last
    // one.
    const float threshold = hasTrail ? 100.0f : 400.0f;
    if (Distance(ownerPos, reference) > threshold && !OneOf(GetState(), kTrailFrozenStates)) {
        trail.push_back(ownerPos);
        lastTrailTime = Now();
    }
    ownerAngles = ownerAng;
    ownerPosition = ownerPos;
    const float yaw = ownerAng.y;
    // These spots are refreshed on every call, even when no trail point is added, because the idle
    // states choose their destinations from them.
    spotLeft = OwnerSpot(ownerPos, yaw, -100.0f, 0.0f);
    spotRight = OwnerSpot(ownerPos, yaw, 100.0f, 0.0f);
    spotFront = OwnerSpot(ownerPos, yaw, 0.0f, 50.0f);
    spotBack = OwnerSpot(ownerPos, yaw, 0.0f, -300.0f);
    // The speed can only rise here, so a pet keeps the fastest pace of the chase: after 300, a
    // slower 200 still leaves 300. Standing states such as 0x60006 set it back to 0.
    followSpeed = std::max(followSpeed, speed);
    ownerState = state;
    ownerStateArg = stateArg;
}

void ItemPetEntity::AdvanceTrail() {
    // A point counts as reached within 5 units on the ground; height is ignored, so a difference
    // in level cannot keep the pet from going on.
    if (Horizontal(position, moveTarget) > 5.0f) return;
    if (!trail.empty()) {
        // This has to be a copy, since erasing the first element would leave a reference to it
        // pointing at the next point or at nothing.
        const Vector3 next = trail.front();
        trail.erase(trail.begin());
        SetMoveTarget(next.x, next.y, next.z, 0, 1);
        return;
    }
    const uint32_t state = GetState();
    if (state == 0x60006) return;
    SetMoveTarget(position.x, position.y, position.z, 0, 1);
    // State 0x60019 is left alone because ProcessState itself moves it on to 0x20001 once the
    // target is reached.
    if (state != 0x60019) SetNextState(0x60006);
}

// The point becomes position, move target and trail entry in one go. The callers make sure that
// the trail is empty first, so no older point can lead the pet back.
void ItemPetEntity::PlaceAt(const Vector3& point) {
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, point.x, point.y, point.z);
    else position = point;
    SetMoveTarget(point.x, point.y, point.z, 0, 1);
    trail.push_back(point);
}

void ItemPetEntity::PredictMoveStep() {
    const float dt = float(NuvorSystemClass::GetInstance() ? NuvorSystemClass::GetInstance()->StepTime : 0.0);
    // The pet is 5 percent faster than the recorded speed so that it can catch up: a speed of 400
    // over a step of 0.05 gives 21 units.
    float step = followSpeed * 1.05f * dt;
    const uint32_t state = GetState();
    if (state == 0x6001E || state == 0x6001F) step = std::min(step, 600.0f);
    const float dx = moveTarget.x - position.x, dz = moveTarget.z - position.z;
    const float left = std::hypot(dx, dz);
    Vector3 next = moveTarget;
    // A target within one step is taken exactly, so the pet cannot overshoot and swing back. The
    // test for left above 0 keeps the division from running on a zero distance.
    if (left > step && left > 0.0f) {
        // Height changes in proportion to the ground covered: with 50 units left and a step of 20,
        // the pet makes 40 percent of the climb.
        next = Vector3(position.x + dx / left * step, position.y + (moveTarget.y - position.y) * (step / left),
                       position.z + dz / left * step);
    }
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, next.x, next.y, next.z);
    else position = next;

    const float leash = IsLootingPet() ? 5000.0f : 1500.0f;
    // Beyond the leash the pet is placed instead of walked. The last trail point is preferred to
    // the owner's position because the owner has already been there.
    if (Distance(position, ownerPosition) > leash) {
        if (trail.empty()) {
            PlaceAt(ownerPosition);
        } else {
            const Vector3 last = trail.back();
            trail.clear();
            PlaceAt(last);
        }
        // Loot targets are dropped just for the local player's own pet.
        if (g_pPlayerEntity && g_pPlayerEntity->itemPet == this) {
            ClearPickupTargets();
            ReturnToOwner(false);
        }
    }
    StuckRecord& stuck = Stuck();
    const float now = Now();
    // The first call or a move of more than 100 from the recorded point starts the record again.
    // Smaller movements leave it alone, so a pet that shuffles on the spot still counts as stuck.
    if (!stuck.set || Distance(position, stuck.position) > 100.0f) {
        stuck = {true, position, now};
    } else if (now - stuck.time > 10.0f && g_pPlayerEntity && g_pPlayerEntity->itemPet == this) {
        // Restarting the clock before the warp keeps the warp from being repeated on the very next
        // step.
        stuck.time = now;
        pickupTargets.clear();
        WarpToOwner();
    }
}

void ItemPetEntity::WarpToOwner() {
    if (!trail.empty()) {
        // The point is copied before the trail is cleared, because clearing destroys the element.
        const Vector3 last = trail.back();
        trail.clear();
        PlaceAt(last);
    } else {
        PlaceAt(ownerPosition);
    }
    if (g_pPlayerEntity && g_pPlayerEntity->itemPet == this) pickupTargets.clear();
}

bool ItemPetEntity::OwnerInAction() const { return OneOf(ownerState, kOwnerActionStates); }
bool ItemPetEntity::OwnerResting() const {
    return ownerState == 0xD0002 || ownerState == 0xD0005 || ownerState == 0xD0006;
}
bool ItemPetEntity::SideSpotDue() const {
    // standTime is set on entering 0x60006, so the pet first stands there for more than 2 clock
    // units before it moves to the owner's right side.
    return Distance(position, spotRight) >= 50.0f && Now() - standTime > 2.0f;
}
bool ItemPetEntity::WanderDue() {
    // A true answer restarts the timer, so asking uses up the chance. Call this last in a
    // condition, and only where the wander really starts on true.
    if (Now() - lastTrailTime <= 200.0f) return false;
    lastTrailTime = Now();
    return true;
}

void ItemPetEntity::FaceTarget() {
    const float dx = moveTarget.x - position.x, dz = moveTarget.z - position.z;
    // On the target itself there is no direction to compute, so the pet takes the owner's yaw
    // instead of snapping to 0. With atan2(dx, dz), yaw 0 looks along z, as in OwnerSpot.
    const float yaw = (dx == 0.0f && dz == 0.0f) ? ownerAngles.y : std::atan2(dx, dz);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityAngles(this, 0.0f, yaw, 0.0f);
    else angles = Vector3(0.0f, yaw, 0.0f);
}
void ItemPetEntity::FaceOwner() {
    const float yaw = std::atan2(ownerPosition.x - position.x, ownerPosition.z - position.z);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityAngles(this, 0.0f, yaw, 0.0f);
    else angles = Vector3(0.0f, yaw, 0.0f);
}
void ItemPetEntity::FaceOwnerYaw() {
    if (g_pSceneGraph) g_pSceneGraph->SetEntityAngles(this, 0.0f, ownerAngles.y, 0.0f);
    else angles = Vector3(0.0f, ownerAngles.y, 0.0f);
}

void ItemPetEntity::Enter(uint32_t state, bool moving) {
    ChangeAnimation(int(state), 0);
    StartStateActions(state);
    if (moving) FaceTarget();
}

// The command list is always dropped; the flags choose whether running effects stop and whether
// the idle timer interval is cleared, which ProcessState sets differently for different states.
void ItemPetEntity::Leave(bool plus, bool resetIdle) {
    if (actionCommands) actionCommands.reset();
    if (plus) StopEffects();
    if (resetIdle) idleTimerInterval = 0.0;
}

void ItemPetEntity::Push(const Vector3& point) {
    trail.push_back(point);
    // The first point alone becomes the move target; later points wait their turn, so a path can
    // be pushed whole. The point also stays in the trail, and AdvanceTrail takes it from there on
    // arrival.
    if (trail.size() == 1) SetMoveTarget(point.x, point.y, point.z, 0, 1);
}

void ItemPetEntity::WanderPath() {
    // The path goes from the front spot to the left spot and ends behind the owner. The back spot
    // is 300 away, so 30 percent of the way is 90 behind the owner.
    Push(spotFront);
    followSpeed = 100.0f;
    Push(spotLeft);
    Push(Vector3(ownerPosition.x + 0.3f * (spotBack.x - ownerPosition.x), ownerPosition.y + 0.3f * (spotBack.y - ownerPosition.y),
                 ownerPosition.z + 0.3f * (spotBack.z - ownerPosition.z)));
}

void ItemPetEntity::MovingUpdate() {
    UpdateStateActions();
    FaceTarget();
    if (removalTime > 0.0f) return SetNextState(0x80001);
    // The step comes before AdvanceTrail, so a point reached in this update is replaced by the
    // next one at once and the pet does not pause between points.
    if (!trail.empty() || Horizontal(position, moveTarget) > 5.0f) {
        PredictMoveStep();
        AdvanceTrail();
        return;
    }
    SetNextState(0x60006);
}

void ItemPetEntity::ChangeAnimation(int state, int arg) {
    if (!actor) return;
    int number = 0;
    bool loop = true;
    switch (uint32_t(state)) {
    case 0x20001: number = 11; break;
    case 0x50002: number = 3; break;
    case 0x60001: case 0x60018: case 0x60019: case 0x6001A: case 0x6001B: case 0x6001E: case 0x6001F: number = 2; break;
    case 0x60016: number = 37; break;
    case 0x70002: number = 40; break;
    case 0x80001:
        // A dying pet plays 19 once, and its end then leads to 0x80002; a pet that is just put
        // away loops animation 0 instead.
        number = dyingFlag ? 19 : 0;
        loop = !dyingFlag;
        break;
    case 0x80002: number = dyingFlag ? 20 : 0; break;
    case 0xD0002: number = 16; break;
    case 0x110001: number = 12; break;
    default: number = 0; break;
    }
    actor->SetAnimation(number, loop, arg);
}

// The states are handled by entering, updating, message and leaving events; false tells the caller
// that the event was not handled. Each update may request a new state through SetNextState.
bool ItemPetEntity::ProcessState(int event, NuvorMessage* message, StateId* state) {
    if (!state) return false;
    const uint32_t code = state->code;
    const bool changeState = message && message->type == kMsgChangeState;
    const bool animationEnd = message && message->type == kMsgAnimationEnd;
    // State-change messages go to the base state machine. Of the others only the end of an
    // animation gets past this point, so the message cases below can take every message for an
    // animation end.
    if (event == kStateEventMessage) {
        if (changeState) return StateMachine::OnMessage(message);
        if (!animationEnd) return false;
    }
    const bool removal = removalTime > 0.0f;
    const bool moving = code == 0x60001 || code == 0x60018 || code == 0x6001B || code == 0x6001F;
    if (moving || code == 0x60019 || code == 0x6001A || code == 0x6001E) {
        switch (event) {
        // All walking states turn to their target on entry except 0x6001A, which also skips the
        // turn during updates.
        case kStateEventEnter: Enter(code, code != 0x6001A); return true;
        case kStateEventMessage: StartStateActions(code); return true;
        case kStateEventExit: Leave(true, false); return true;
        default: break;
        }
        if (moving) {
            MovingUpdate();
            return true;
        }
        UpdateStateActions();
        if (code != 0x6001A) FaceTarget();
        if (removal) return SetNextState(0x80001), true;
        // On the way to loot the trail is not advanced, since the move target is the item and not
        // a point of the owner's path.
        if (code == 0x6001E) {
            PredictMoveStep();
            CheckPickupArrival();
            return true;
        }
        if (!trail.empty() || Horizontal(position, moveTarget) > 5.0f) {
            PredictMoveStep();
            AdvanceTrail();
        } else {
            SetNextState(code == 0x60019 ? 0x20001 : 0xD0002);
        }
        return true;
    }
    switch (code) {
    case 0x60006:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            FaceOwnerYaw();
            // Clearing the speed lets the next chase start from the owner's current pace, because
            // OnOwnerMoved can only raise it.
            followSpeed = 0.0f;
            standTime = Now();
            return true;
        case kStateEventUpdate:
            ApplyAppearance();
            // The order of this chain is the pet's priority: removal first, then loot, then
            // following the owner, and the idle pastimes last. Moving a branch changes what can
            // interrupt what.
            if (removal) SetNextState(0x80001);
            else if (LookForLoot()) ContinueLooting();
            else if (!trail.empty()) SetNextState(0x60001);
            else if (emoteFlag) SetNextState(0x70002);
            else if (OwnerInAction()) {
                // The pet falls back behind the owner through 0x60019 and then waits in 0x20001
                // until the action is over.
                Push(spotBack);
                followSpeed = 200.0f;
                SetNextState(0x60019);
            } else if (OwnerResting()) {
                Push(spotRight);
                followSpeed = 100.0f;
                SetNextState(0x6001A);
            } else if (SideSpotDue()) {
                Push(spotRight);
                followSpeed = 100.0f;
                SetNextState(0x60018);
            } else if (ownerState == 0x70001 && ownerStateArg == 503) {
                SetNextState(0x70001);
            } else if (IsIdleActionDue()) {
                SetNextState(0x50002);
            } else if (WanderDue()) {
                WanderPath();
                SetNextState(0x6001B);
            }
            UpdateStateActions();
            return true;
        case kStateEventMessage: return true;
        case kStateEventExit: Leave(true, true); return true;
        default: return false;
        }
    case 0x60016:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            followSpeed = 0.0f;
            // The appearing state ends with its animation, or earlier if a removal, a trail or an
            // emote comes up.
            appearCounter = 0;
            FaceOwner();
            return true;
        case kStateEventUpdate:
            if (removal) SetNextState(0x80001);
            else if (!trail.empty()) SetNextState(0x60001);
            else if (emoteFlag) SetNextState(0x70002);
            UpdateStateActions();
            return true;
        case kStateEventMessage: SetNextState(0x60006); return true;
        case kStateEventExit: Leave(true, true); return true;
        default: return false;
        }
    case 0x60017:
        switch (event) {
        case kStateEventEnter: StartPetEffect(46); return true;
        case kStateEventUpdate:
            // A new pet waits here for its model, because the appearing animation and the style
            // both need a loaded actor.
            if (actor && actor->IsLoaded()) {
                SetNextState(0x60016);
                ApplyAppearance();
            }
            return true;
        case kStateEventMessage: return true;
        case kStateEventExit: idleTimerInterval = 0.0; return true;
        default: return false;
        }
    case 0x20001:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            FaceOwnerYaw();
            followSpeed = 0.0f;
            return true;
        case kStateEventUpdate:
            if (removal) SetNextState(0x80001);
            else if (LookForLoot()) ContinueLooting();
            else if (!trail.empty()) SetNextState(0x60001);
            else if (!OwnerInAction()) SetNextState(0x60006);
            UpdateStateActions();
            return true;
        case kStateEventMessage: return true;
        case kStateEventExit: Leave(false, false); return true;
        default: return false;
        }
    case 0x50002:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            FaceOwner();
            followSpeed = 0.0f;
            return true;
        case kStateEventUpdate:
            UpdateStateActions();
            // This pastime gives way to a removal or to the owner walking off; otherwise the end
            // of its animation leads back to 0x60006.
            if (removal) SetNextState(0x80001);
            else if (!trail.empty()) SetNextState(0x60001);
            return true;
        case kStateEventMessage: SetNextState(0x60006); return true;
        case kStateEventExit: Leave(true, false); return true;
        default: return false;
        }
    case 0x70001:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            FaceOwnerYaw();
            followSpeed = 0.0f;
            return true;
        case kStateEventUpdate:
            if (removal) SetNextState(0x80001);
            else if (!trail.empty()) SetNextState(0x60001);
            UpdateStateActions();
            return true;
        case kStateEventMessage: SetNextState(0x60006); return true;
        case kStateEventExit: Leave(false, false); return true;
        default: return false;
        }
    case 0x70002:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            FaceOwner();
            followSpeed = 0.0f;
            emoteCounter = 0;
            // The mode is saved before StopModeEffect, which sets it to 0; the exit event needs
            // the saved value to bring the old effect back.
            savedEffectMode = effectMode;
            StopModeEffect(effectMode);
            SetMode(1);
            return true;
        case kStateEventUpdate:
            // The trail is not tested here, so an owner who walks on does not cut the emote short.
            // The state is also in the frozen list, so no points pile up meanwhile.
            if (removal) SetNextState(0x80001);
            else if (!emoteFlag) SetNextState(0x60006);
            UpdateStateActions();
            return true;
        case kStateEventMessage:
            // The emote plays four times.
            if (emoteCounter < 3) {
                ++emoteCounter;
            } else {
                emoteFlag = 0;
                SetNextState(0x60006);
            }
            return true;
        case kStateEventExit:
            Leave(false, false);
            StopModeEffect(1);
            SetMode(savedEffectMode);
            return true;
        default: return false;
        }
    case 0x80001:
    case 0x80002:
        switch (event) {
        case kStateEventEnter:
            // The loot targets and effect 45 belong to the start of leaving, so they are not
            // repeated when 0x80002 is entered.
            if (code == 0x80001) {
                ClearPickupTargets();
                StartPetEffect(45);
            }
            Enter(code, false);
            followSpeed = 0.0f;
            FaceOwner();
            standTime = Now();
            return true;
        // Neither leaving state chooses a way back during its updates: the pet stays in them until
        // the deferred removal releases it.
        case kStateEventUpdate: UpdateStateActions(); return true;
        case kStateEventMessage:
            if (code == 0x80001) SetNextState(0x80002);
            return true;
        case kStateEventExit: Leave(true, true); return true;
        default: return false;
        }
    case 0xD0002:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            FaceOwnerYaw();
            followSpeed = 0.0f;
            return true;
        case kStateEventUpdate:
            if (removal) SetNextState(0x80001);
            else if (!trail.empty()) SetNextState(0x60001);
            else if (emoteFlag) SetNextState(0x70002);
            else if (OwnerResting()) {
                if (WanderDue()) {
                    WanderPath();
                    SetNextState(0x6001B);
                } else {
                    UpdateStateActions();
                }
            } else {
                SetNextState(0x60006);
            }
            return true;
        case kStateEventMessage: return true;
        case kStateEventExit: Leave(false, false); return true;
        default: return false;
        }
    case 0x110001:
        switch (event) {
        case kStateEventEnter:
            Enter(code, false);
            FaceOwnerYaw();
            return true;
        case kStateEventUpdate:
            ContinueLooting();
            UpdateStateActions();
            return true;
        case kStateEventMessage: SetNextState(0x60006); return true;
        case kStateEventExit: Leave(false, false); return true;
        default: return false;
        }
    default: return false;
    }
}

// ---------------------------------------------------------------- owners

bool HasItemPet(const CPlayer* owner) { return owner && owner->itemPet; }
// 0 stands for an owner without a pet, or for no owner at all; the pet numbers themselves start at
// 1.
int GetItemPetNumber(const CPlayer* owner) { return HasItemPet(owner) ? owner->itemPet->petNumber : 0; }
int GetItemPetLevel(const CPlayer* owner) { return HasItemPet(owner) ? owner->itemPet->GetStage() : 0; }
bool HasActiveItemPet(const CPlayer* owner) { return HasItemPet(owner) && owner->itemPet->activeFlag; }

const CItemScript* GetItemPetItem(const CPlayer* owner) {
    return HasItemPet(owner) ? FindItemScript(owner->itemPet->petItemType) : nullptr;
}

void SetItemPetActive(CPlayer* owner, bool active) {
    if (!HasItemPet(owner)) return;
    ItemPetEntity* pet = owner->itemPet;
    pet->activeFlag = active ? 1 : 0;
    if (active) {
        pet->StartPetEffect(50);
        return;
    }
    pet->StopPetEffect(50);
    // Mode 3 does not outlast the active flag, while modes 1 and 2 keep running when the pet is
    // switched off.
    if (pet->effectMode == 3) pet->StopModeEffect(3);
}

// Returns null, with the owner unchanged, when pets are disabled, the owner already has one, the
// pet number has no script or no entity can be allocated. On success the pet is in the scene and
// linked to its owner.
ItemPetEntity* CreateItemPet(CPlayer* owner, int petNumber, int stage, int styleType, int styleValue) {
    if (!ItemPetsEnabled() || !owner || owner->itemPet) return nullptr;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CPetAsItemScript* pet = scripts ? scripts->FindPetScriptByAbility(petNumber) : nullptr;
    if (!pet || !g_pEntityTemplateDb) return nullptr;
    // The pet's key combines the script's type word with the owner's id, so it can be told from
    // its owner by the type alone.
    const EntityKey key(pet->TypeWord, owner->key.id);
    Vector3 at = OwnerSpot(owner->position, owner->angles.y, 0.0f, 100.0f);
    // The spot 100 in front of the owner has the owner's height, so it is fitted to the ground
    // before the pet appears there.
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(key, at, nullptr, 100);
    auto* entity = dynamic_cast<ItemPetEntity*>(g_pEntityTemplateDb->AllocEntity(&key));
    if (!entity) return nullptr;
    // The reset has to come before the assignments below, since it would wipe the number, stage
    // owner data and style again.
    entity->ResetPetFields();
    entity->Init(&key, "", pet->Name, at, owner->angles, Vector3(1.0f, 1.0f, 1.0f), false, 0x60017);
    if (g_pSceneGraph) g_pSceneGraph->InsertEntity(entity);
    entity->petNumber = petNumber;
    entity->ownerPosition = owner->position;
    entity->ownerAngles = owner->angles;
    entity->SetStage(stage);
    entity->styleType = styleType;
    entity->styleValue = styleValue;
    owner->itemPet = entity;
    return entity;
}

ItemPetEntity* CreateItemPetForItem(CPlayer* owner, uint32_t petItemType, int stageByte, int value, int type) {
    const CItemScript* script = FindItemScript(petItemType);
    // Attribute 0 of the item's script is used as the item kind; a missing script or a kind
    // without a pet number ends in null.
    const int number = script ? GetItemPetIndex(script->GetAttribute(0)) : 0;
    if (!number) return nullptr;
    // The stage byte counts from 0 and the stage from 1, so byte 2 means stage 3. Note that type
    // and value swap places compared with this function's own parameters.
    ItemPetEntity* pet = CreateItemPet(owner, number, stageByte + 1, type, value);
    if (!pet) return nullptr;
    // Already out: the pet stands beside its owner without being summoned.
    pet->SetNextState(0x60006);
    pet->petItemType = petItemType;
    // The bonus depends on the pet number, the stage and the item type, so it can be computed only
    // after all three are set.
    pet->UpdateStatBonus();
    return pet;
}

// The owner is unlinked at once in both cases and may get a new pet while the old one is still
// leaving.
void RemoveItemPet(CPlayer* owner, bool deferred, bool dying) {
    if (!owner || !owner->itemPet || !ItemPetsEnabled()) return;
    ItemPetEntity* pet = owner->itemPet;
    owner->itemPet = nullptr;
    pet->dyingFlag = dying ? 1 : 0;
    if (deferred) {
        // A removal time above 0 is also the signal that makes the pet's states change to 0x80001.
        pet->removalTime = Now();
        Waiting().push_back(pet);
        return;
    }
    RemoveNow(pet);
}

void UpdateDeferredPetRemovals() {
    std::vector<ItemPetEntity*>& pets = Waiting();
    if (pets.empty()) return;
    const float now = Now();
    // Expired pets are collected first and released after the shared list has been tidied, so the
    // list never holds a released pet and is not being changed while RemoveNow runs.
    std::vector<ItemPetEntity*> due;
    pets.erase(std::remove_if(pets.begin(), pets.end(),
                              [&](ItemPetEntity* pet) {
                                  if (now - pet->removalTime <= kItemPetRemovalDelay) return false;
                                  due.push_back(pet);
                                  return true;
                              }),
               pets.end());
    for (ItemPetEntity* pet : due) RemoveNow(pet);
}

void RemoveAllDeferredPets() {
    std::vector<ItemPetEntity*> pets;
    // The swap empties the shared list before the first release, so all the waiting pets go at
    // once regardless of their delay.
    pets.swap(Waiting());
    for (ItemPetEntity* pet : pets) RemoveNow(pet);
}

// This is what feeds the pet: without regular calls no trail grows, and the leash in
// PredictMoveStep is measured from an outdated owner position.
void UpdateItemPetFollow(CPlayer* owner) {
    if (!owner || !owner->itemPet) return;
    owner->itemPet->OnOwnerMoved(owner->position, owner->angles, owner->GetMoveSpeed(), owner->GetState(),
                                 owner->GetSocialAnimation());
}
