/*
 * Plays the local player through a state machine whose states share the target key held in the
 * unit. Search writes that key, Chase looks it up and Attack takes its own copy. Orders to the
 * player are given once, in OnEnter; the ticks only watch for the outcome and request the next
 * state.
 */
#include "devtools/AutoPlay.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"

#include <cmath>

namespace nft {

namespace {

// The cast is unchecked: these states may run only in a machine whose Init received an AutoPlay.
AutoPlay* UnitOf(TestUnit* unit) { return static_cast<AutoPlay*>(unit); }

}  // namespace

void AutoPlayHsm::Setup() {
    Attach(new AutoPlayStateAttack, kAttack);
    Attach(new AutoPlayStateChase, kChase);
    Attach(new AutoPlayStatePick, kPick);
    Attach(new AutoPlayStateSearch, kSearch);
}

// Init must come before Transition, because entering Search already writes to the unit.
bool AutoPlay::Start() {
    m_machine.Init(this);
    m_machine.Transition(AutoPlayHsm::kSearch);
    return true;
}

EntityObjectClass* AutoPlay::FindTarget() const {
    return g_pSceneGraph && !target.IsNull() ? g_pSceneGraph->FindEntity(target) : nullptr;
}

// Drops the previous monster's key, so FindTarget returns null until a new one is chosen.
void AutoPlayStateSearch::OnEnter() { UnitOf(Unit())->target = EntityKey(); }

TestState* AutoPlayStateSearch::Tick() {
    if (!g_pSceneGraph || !g_pPlayerEntity) return nullptr;
    EntityManagerClass& entities = g_pSceneGraph->GetMap(SceneGraphClass::kMapNet);
    EntityObjectClass* found = entities.FindNextNearest(g_pPlayerEntity, nullptr, AutoPlay::kMonsterKind);
    // The kind is checked again on the result, so nothing but a monster becomes the target.
    // Without a match the state stays and tries again next tick.
    if (found && found->key.Kind() == AutoPlay::kMonsterKind) {
        UnitOf(Unit())->target = found->key;
        GetMachine()->Transition(AutoPlayHsm::kChase);
    }
    return nullptr;
}

void AutoPlayStateChase::OnEnter() {
    EntityObjectClass* target = UnitOf(Unit())->FindTarget();
    TargetSelectClass* select = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    // A target already gone is noticed by the first tick.
    if (!target || !select) return;
    select->SetTargetId(target->key);
    select->SelectTarget(target);
    g_pPlayerEntity->SetMoveTarget(target->position.x, target->position.y, target->position.z, 0, 1);
}

TestState* AutoPlayStateChase::Tick() {
    if (!g_pPlayerEntity) return nullptr;
    // Tested before arrival, so a vanished monster leads to Search, not Attack. Death alone does
    // not end the chase; the attack state checks for it.
    if (!UnitOf(Unit())->FindTarget()) {
        GetMachine()->Transition(AutoPlayHsm::kSearch);
        return nullptr;
    }
    // Arrival at the walk target, not at the monster: one that moves on does not extend the chase.
    const Vector3& to = g_pPlayerEntity->GetMoveTarget();
    const Vector3& at = g_pPlayerEntity->position;
    // Every axis must agree within 0.0001: a player 0.01 short on x is still chasing.
    if (std::fabs(at.x - to.x) < 0.0001f && std::fabs(at.y - to.y) < 0.0001f && std::fabs(at.z - to.z) < 0.0001f)
        GetMachine()->Transition(AutoPlayHsm::kAttack);
    return nullptr;
}

void AutoPlayStateAttack::OnEnter() {
    EntityObjectClass* target = UnitOf(Unit())->FindTarget();
    TargetSelectClass* select = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    // A target already gone leaves a null key here, which makes the first tick return to Search.
    m_target = target ? target->key : EntityKey();
    if (target && select) select->AttackTarget(target);
}

TestState* AutoPlayStateAttack::Tick() {
    EntityObjectClass* target = g_pSceneGraph && !m_target.IsNull() ? g_pSceneGraph->FindEntity(m_target) : nullptr;
    if (!target || target->GetState() == AutoPlay::kDeadState) GetMachine()->Transition(AutoPlayHsm::kSearch);
    return nullptr;
}

}  // namespace nft
