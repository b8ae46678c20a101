// Projectile controllers and their flying objects: result codes, pools, projectile kinds, the
// flight steps and the hit reports.
#include "effectengine/ProjectileController.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityObject/NetEntity2.h"
#include "Etc/EffectEngine/Src/polygon/ProgramaticEffect.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/NuvorMessage.h"
#include "Network/NetCommand.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/FlyingObjects.h"
#include "effectengine/GameEffectTable.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The same number serves as the owner of the catalogue row and as the template number of each
// archer, so changing it in one place alone would leave the archers without an arrow.
constexpr uint32_t kArcher = 0x2A;  // monster template with an arrow definition

// Tests that need a scene point g_pSceneGraph at the one in world, and TearDown clears it before
// the members die, so the pointer never outlives its scene. Members are destroyed in reverse
// order: the manager goes first, while the model, the clock, the catalogue and the entities still
// exist.
class Projectiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The archer's arrow: MONSTER (0x2A, subtype 9) names a programmatic definition.
        GameEffectRow row;
        row.id = 7;
        row.ownerKey = int32_t(kArcher);
        row.typeName = CGameEffectTable::GetTypeName(kGameEffectMonster);
        row.subTypeName = CGameEffectTable::GetSubTypeName(9);
        row.effectName = "Archer_Arrow";
        ASSERT_TRUE(catalogue.FileRow(row));
        auto arrow = std::make_unique<ProgramaticEffectDef>();
        arrow->name = "Archer_Arrow";
        // The key has to equal the row's effectName. Without a definition behind that name Create
        // returns 2, as the end of SkillsChooseTheirProjectiles shows. The map owns the definition
        // from here on.
        catalogue.GetProgEffects()["Archer_Arrow"] = std::move(arrow);
        clock.StepTime = 0.05;
    }
    void TearDown() override { g_pSceneGraph = nullptr; }

    NetEntityClass2* Monster(uint32_t sub, uint32_t id, float x, uint32_t state = 0x60006) {
        auto* e = dynamic_cast<NetEntityClass2*>(
            kit::EntityBuilder(4, sub, id).At(x, 0, 0).State(state).Insert(world.Scene()));
        // An ASSERT_ macro returns without a value and cannot stand in a function that returns
        // one. A failed cast therefore marks the test as failed and still hands null to the
        // caller.
        EXPECT_NE(e, nullptr);
        return e;
    }
    // A loaded actor whose model instance has no skeleton: every bone falls back.
    void GiveModel(EntityObjectClass* e) { kit::GiveLoadedModel(e, &model); }
    NetCommand* Shot(NetEntityClass2* archer, uint16_t skill, std::initializer_list<NetEntityClass2*> targets) {
        kit::NetCommandBuilder b;
        b.Attack(archer->key, skill).Mode(2);
        // The last number is the life a target is left with once struck, not the damage: the hit
        // test below sends 40 and reads back a life of 40.
        for (NetEntityClass2* t : targets) b.Target(t->key, 257, 50);
        return b.Get();
    }
    // Null stands for a missing list as well as for a list with no controller or several, so
    // callers check the result before they use it.
    ProjectileController* Only(const EntityKey& attacker) {
        const auto* list = manager.FindControllers(attacker);
        return list && list->size() == 1 ? list->front() : nullptr;
    }

    kit::EntityWorld world;
    CGameEffectTable catalogue{""};
    NuvorSystemClass clock;
    NuvorActorInstance model;
    ProjectileControllerManager manager;
};

TEST_F(Projectiles, ResultCodesAndTheFreeControllers) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* archer = Monster(kArcher, 1, 0);
    NetEntityClass2* wolf = Monster(1, 2, 1000);
    NetCommand* first = Shot(archer, 0, {wolf});
    NetCommand* second = Shot(archer, 0, {wolf});
    // The starting size of the array is not assumed. The checks compare with a count read just
    // before, and one Create has to take exactly one controller.
    const int free = manager.GetFreeCount();
    EXPECT_EQ(manager.Create(first), 0);
    EXPECT_EQ(manager.GetFreeCount(), free - 1);
    EXPECT_TRUE(manager.HasReadyController(first));
    // One ready controller per attacker.
    EXPECT_EQ(manager.Create(second), 8);
    // A refusal with 8 must not leave a second controller behind, nor disturb the first one, which
    // still fires below.
    EXPECT_EQ(manager.GetControllerCount(archer->key), 1u);
    // Only the held command fires, once.
    EXPECT_EQ(manager.Fire(second), 7);
    EXPECT_EQ(manager.Fire(first), 0);
    EXPECT_FALSE(manager.HasReadyController(first));
    EXPECT_EQ(manager.Fire(first), 7);

    // Three dead targets: nothing to fly at, and the controller goes straight back.
    NetEntityClass2* archer2 = Monster(kArcher, 3, 0);
    // Both 0x80002 and 0x80001 count as dead here. The attacker is a new one, so nothing held for
    // the first archer can influence the result.
    NetCommand* dead = Shot(archer2, 0,
                            {Monster(1, 4, 500, 0x80002), Monster(1, 5, 600, 0x80002), Monster(1, 6, 700, 0x80001)});
    const int before = manager.GetFreeCount();
    EXPECT_EQ(manager.Create(dead), 2);
    EXPECT_EQ(manager.GetFreeCount(), before);

    // A missing attacker, a melee command and a released one.
    NetCommand* ghost = kit::NetCommandBuilder().Attack(EntityKey(0x40001, 99)).Mode(2).Target(wolf->key, 257, 1).Get();
    EXPECT_EQ(manager.Create(ghost), 1);
    NetCommand* melee = Shot(archer2, 0, {wolf});
    melee->attackForm = 1;
    EXPECT_EQ(manager.Create(melee), 6);
    // The form is put back before the kind is changed, which leaves the released kind as the one
    // reason for a refusal. With both wrong, the result would depend on which check comes first.
    melee->attackForm = 2;
    melee->kind = NetCommand::kReleased;
    EXPECT_EQ(manager.Create(melee), 5);

    // With no free controller the array grows by 20.
    manager.SetFreeCount(0);
    // The refused commands left archer2 without a ready controller, so this one is not turned down
    // with 8. The count then reads 20 and not 19, although a controller has just been handed out.
    EXPECT_EQ(manager.Create(Shot(archer2, 0, {wolf})), 0);
    EXPECT_EQ(manager.GetFreeCount(), 20);
}

TEST_F(Projectiles, LeavingARangedAttackDropsTheShotItsCommandStillHolds) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* wolf = Monster(1, 2, 1000);
    // The plain ranged attack drops it always; the ranged skill only when its attacker died.
    const struct {
        uint32_t state;
        int life;
    } cases[] = {{0x20004, 100}, {0xE0004, 0}};
    uint32_t id = 10;
    for (const auto& c : cases) {
        // The trace prints the state in decimal: 131076 is the case 0x20004 and 917508 is 0xE0004.
        SCOPED_TRACE(c.state);
        NetEntityClass2* archer = Monster(kArcher, ++id, 0, c.state);
        archer->SetLife(c.life);
        NetCommand* shot = Shot(archer, 0, {wolf});
        CNetCommandManager::GetInstance()->AddCommand(shot);
        const int free = manager.GetFreeCount();
        ASSERT_EQ(manager.Create(shot), 0);
        archer->currentNetCommand = shot;
        // Another state requested by message while the shot waits for its moment.
        NuvorMessage stand;
        stand.type = 513;
        stand.payload = StateId(0x60006);
        // From Create up to the checks nothing is asked of the manager, so the drop has to come
        // out of this call. The new state is in place when it returns too, as no Update runs in
        // between.
        archer->Dispatch(2, &stand);
        EXPECT_EQ(archer->GetState(), 0x60006u);
        EXPECT_EQ(archer->currentNetCommand, nullptr);
        EXPECT_EQ(manager.GetControllerCount(archer->key), 0u);
        EXPECT_EQ(manager.GetFreeCount(), free);
    }
}

// Holds plain values and no pointer to a slot or an object, so a copy can still be read after
// RemoveAll has taken the controller away.
struct ShotSeen {
    int type;
    int targetIndex;
    bool spread, drill, multi, allIn;
};

// Each skill in the lambda gets the same five targets, so the number and kind of objects depend on
// the skill alone: 554 puts all five on one drill arrow, while 1101, 310 and 522 make five
// objects.
TEST_F(Projectiles, SkillsChooseTheirProjectiles) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* archer = Monster(kArcher, 1, 0);
    std::vector<NetEntityClass2*> five;
    for (uint32_t i = 0; i < 5; ++i) five.push_back(Monster(1, 10 + i, 800 + 100 * float(i)));
    auto shoot = [&](uint16_t skill) {
        kit::NetCommandBuilder b;
        b.Attack(archer->key, skill).Mode(2);
        for (NetEntityClass2* t : five) b.Target(t->key, 257, 50);
        EXPECT_EQ(manager.Create(b.Get()), 0) << skill;
        ProjectileController* c = Only(archer->key);
        EXPECT_NE(c, nullptr);
        // What the objects are and carry, before they go back to their pools.
        std::vector<ShotSeen> shots;
        if (c)
            for (ProjectileSlot* s : c->slots)
                shots.push_back({s->type, s->targetIndex, s->object->spread != 0,
                                 dynamic_cast<DrillShotArrow*>(s->object) != nullptr,
                                 dynamic_cast<MultiShotArrow*>(s->object) != nullptr,
                                 dynamic_cast<AllInShotArrow*>(s->object) != nullptr});
        // The shot is never fired, so its controller is still ready. Left in place, it would make
        // the next Create return 8.
        manager.RemoveAll(archer->key);
        return shots;
    };
    const auto drill = shoot(554);
    ASSERT_EQ(drill.size(), 1u);
    EXPECT_TRUE(drill[0].drill);
    EXPECT_EQ(shoot(1101).size(), 5u);
    const auto spread = shoot(310);
    ASSERT_EQ(spread.size(), 5u);
    const auto straight = shoot(522);
    ASSERT_EQ(straight.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(spread[i].multi);
        EXPECT_TRUE(straight[i].multi);
        // Skills 310 and 522 both fly MultiShotArrow objects; the spread flag is what tells them
        // apart.
        EXPECT_TRUE(spread[i].spread);
        EXPECT_FALSE(straight[i].spread);
        EXPECT_EQ(straight[i].targetIndex, int(i));
    }
    EXPECT_TRUE(shoot(561).front().allIn);
    // A skill without a definition creates nothing.
    catalogue.GetProgEffects().clear();
    kit::NetCommandBuilder b;
    b.Attack(archer->key, 310).Mode(2).Target(five[0]->key, 257, 50);
    // The target is alive, so the missing definition is what causes the 2. A volley at dead
    // targets gives the same code, and a caller cannot tell the two cases apart by it.
    EXPECT_EQ(manager.Create(b.Get()), 2);
}

TEST_F(Projectiles, AFinishedControllerIsNotDrawnAndIsCollectedAtTheNextUpdate) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* archer = Monster(kArcher, 1, 0);
    NetEntityClass2* wolf = Monster(1, 2, 1000);
    NetCommand* shot = Shot(archer, 0, {wolf});
    ASSERT_EQ(manager.Create(shot), 0);
    manager.Render();
    EXPECT_EQ(EffectSynthesizer::QueuedArrowCount(), 1u);  // held objects are drawn
    // Empties the queue, which belongs to EffectSynthesizer and not to the manager. Otherwise the
    // arrow queued above would still be counted later, where 0 has to prove that a finished
    // controller queues nothing.
    EffectSynthesizer::RenderArrows();
    ASSERT_EQ(manager.Fire(shot), 0);
    const int free = manager.GetFreeCount();
    // The target has no model: the flight stops in the first update and ends in the next.
    ProjectileController* c = Only(archer->key);
    ASSERT_NE(c, nullptr);
    manager.Update();
    EXPECT_EQ(c->state, ProjectileController::kFired);
    manager.Update();
    EXPECT_EQ(c->state, ProjectileController::kAllDone);
    manager.Render();
    EXPECT_EQ(EffectSynthesizer::QueuedArrowCount(), 0u);
    // Finished does not mean free yet: the controller stays with its attacker through this step,
    // which is why c can still be read. After the next Update it is back among the free ones and c
    // is no longer looked at.
    EXPECT_EQ(manager.GetFreeCount(), free);
    manager.Update();
    EXPECT_EQ(manager.GetControllerCount(archer->key), 0u);
    EXPECT_EQ(manager.GetFreeCount(), free + 1);
}

TEST_F(Projectiles, AHitLandsWhenItsObjectArrivesAndOnlyOnce) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* archer = Monster(kArcher, 1, 0);
    NetEntityClass2* wolf = Monster(1, 2, 2000);
    NetEntityClass2* gone = Monster(1, 3, 2100, 0x80002);  // skipped at launch
    NetEntityClass2* fox = Monster(1, 4, 2200);
    GiveModel(archer);
    GiveModel(wolf);
    GiveModel(fox);
    kit::NetCommandBuilder b;
    b.Attack(archer->key).Mode(2).Target(gone->key, 257, 0).Target(wolf->key, 257, 40).Target(fox->key, 257, 30);
    NetCommand* shot = b.Get();
    ASSERT_EQ(manager.Create(shot), 0);
    ProjectileController* c = Only(archer->key);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->slots.size(), 2u);
    // targetIndex counts the entries of the command, not the slots. Slot 0 carries 1 because entry
    // 0 was dead; by its own position it would have picked the life of 0 that was sent for that
    // entry.
    EXPECT_EQ(c->slots[0]->targetIndex, 1);
    EXPECT_EQ(c->slots[1]->targetIndex, 2);
    ASSERT_EQ(manager.Fire(shot), 0);
    EXPECT_NE(c->command, shot);  // the controller flies its own copy
    const int wolfLife = wolf->GetLife();
    manager.Update();  // 3000 x 0.05 = 150 per frame: nowhere near yet
    EXPECT_EQ(wolf->GetLife(), wolfLife);
    // At 150 per frame the fox at 2200 is reached after about 15 frames, and 40 leaves room for
    // the ending and the collection. Thanks to the bound, a flight that never ends fails at the
    // last check instead of hanging the run.
    for (int frame = 0; frame < 40 && manager.GetControllerCount(archer->key) > 0; ++frame) manager.Update();
    // Each object struck its own target, the skipped entry shifted nothing.
    EXPECT_EQ(wolf->GetLife(), 40);
    EXPECT_EQ(fox->GetLife(), 30);
    EXPECT_EQ(manager.GetControllerCount(archer->key), 0u);
}

TEST_F(Projectiles, TheAimIsTheMiddleOfSpineAndHeadFallingBackOnFixedHeights) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* archer = Monster(kArcher, 1, 0);
    NetEntityClass2* wolf = Monster(1, 2, 1000);
    TargetTraceFlyingObject shot;
    // Setup is given keys, and the target's actor is looked for when the flight is computed: the
    // wolf gets its model after this call, and the next OnUFOFlying succeeds without a second
    // Setup.
    shot.Setup(archer->key, wolf->key);
    gfx::Vector3 aim, from;
    // A target without an actor ends the flight.
    EXPECT_FALSE(shot.OnUFOFlying(aim, from));
    GiveModel(wolf);
    ASSERT_TRUE(shot.OnUFOFlying(aim, from));
    EXPECT_FLOAT_EQ(aim.x, 1000.0f);
    EXPECT_FLOAT_EQ(aim.y, 150.0f);  // neither bone: (120 + 180) / 2
    EXPECT_FLOAT_EQ(from.x, 0.0f);
    // Attacker gone: the object ends.
    shot.Setup(EntityKey(0x40001, 77), wolf->key);
    EXPECT_FALSE(shot.OnUFOFlying(aim, from));
    EXPECT_EQ(shot.state, UFO_Entity::kEnding);
}

TEST_F(Projectiles, AHomingShotThatWouldPassItsAimEndsInPlace) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* archer = Monster(kArcher, 1, 0);
    NetEntityClass2* wolf = Monster(1, 2, 400);
    GiveModel(archer);
    GiveModel(wolf);
    TargetTraceFlyingObject shot;
    shot.Setup(archer->key, wolf->key);
    shot.Update();  // held: 120 above the attacker
    EXPECT_FLOAT_EQ(shot.position.y, 120.0f);
    shot.Launch();
    clock.StepTime = 0.5;  // one step of 1500 would pass the aim 400 away
    shot.Update();
    // The aim lies at (400, 150) and the object at (0, 120), about 401 apart, against a step of
    // 3000 x 0.5 = 1500. The object is neither carried past the aim nor set onto it.
    EXPECT_EQ(shot.state, UFO_Entity::kEnding);
    EXPECT_FLOAT_EQ(shot.position.x, 0.0f);
    EXPECT_FLOAT_EQ(shot.position.y, 120.0f);
}

TEST_F(Projectiles, FanAnglesRunInOrderAndWrap) {
    // Whatever the counter's position, eight draws later it repeats; the all-in fan restarts.
    const float first = MultiShotArrow::NextFanAngle();
    for (int i = 0; i < 7; ++i) MultiShotArrow::NextFanAngle();
    EXPECT_FLOAT_EQ(MultiShotArrow::NextFanAngle(), first);
    // This fan can be put back to its start, so its values are checked outright: steps of 0.6283,
    // the tenth draw at 5.6547 and the eleventh at 0 again.
    AllInShotArrow::RestartFan();
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(AllInShotArrow::NextFanAngle(), 0.6283f * float(k), 1e-5f) << k;
    EXPECT_FLOAT_EQ(AllInShotArrow::NextFanAngle(), 0.0f);
    // The 8-angle fan's order from its start.
    while (std::fabs(MultiShotArrow::NextFanAngle() - 7.0f * 3.14159265f / 4.0f) > 1e-5f) {
    }
    // An angle is followed by the one opposite it, half a turn further: 0 and 180 degrees, 45 and
    // 225, 90 and 270, 135 and 315. The loop above stops right after drawing the last of them, so
    // the next draw is the first.
    const float expected[8] = {0, 3.14159265f, 3.14159265f / 4, 5 * 3.14159265f / 4,
                               3.14159265f / 2, 3 * 3.14159265f / 2, 3 * 3.14159265f / 4, 7 * 3.14159265f / 4};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(MultiShotArrow::NextFanAngle(), expected[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(MultiShotArrow::NextFanAngle(), 0.0f);  // the ninth
}

TEST_F(Projectiles, ADrillArrowStrikesItsTargetsOnePerFrameOrAllAtOnceAfterItsTimeOut) {
    g_pSceneGraph = &world.Scene();
    NetEntityClass2* archer = Monster(kArcher, 1, 0);
    std::vector<NetEntityClass2*> targets{Monster(1, 2, 250), Monster(1, 3, 260), Monster(1, 4, 270)};
    GiveModel(archer);
    for (auto* t : targets) GiveModel(t);
    auto drillShot = [&] {
        kit::NetCommandBuilder b;
        b.Attack(archer->key, 554).Mode(2);
        // Lives run 40, 39, 38 in target order, so a target's life after its hit also tells which
        // entry was applied to it.
        int life = 40;
        for (auto* t : targets) b.Target(t->key, 257, life--);
        return b.Get();
    };
    NetCommand* shot = drillShot();
    ASSERT_EQ(manager.Create(shot), 0);
    ASSERT_EQ(manager.Fire(shot), 0);
    ProjectileController* c = Only(archer->key);
    ASSERT_NE(c, nullptr);
    auto* drill = dynamic_cast<DrillShotArrow*>(c->slots[0]->object);
    ASSERT_NE(drill, nullptr);
    // Within 300 at once: it stops at the first target and strikes one target per frame.
    for (int i = 0; i < 3; ++i) {
        manager.Update();
        EXPECT_EQ(drill->state, kFlyingStopped);
        // The comparison works both ways: in frame i = 1 targets 0 and 1 must be at 40 and 39,
        // while target 2 must not be at 38 yet.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(targets[size_t(j)]->GetLife() == 40 - j, j <= i) << i << "," << j;
    }
    EXPECT_TRUE(c->slots[0]->done);

    // Out of reach for 3 s: all targets at once.
    for (auto* t : targets) t->SetLife(100);
    for (auto* t : targets) t->position.x += 20000.0f;
    manager.Update();
    NetCommand* far = drillShot();
    ASSERT_EQ(manager.Create(far), 0);
    ASSERT_EQ(manager.Fire(far), 0);
    clock.StepTime = 0.2;
    for (int frame = 0; frame < 15; ++frame) manager.Update();
    for (auto* t : targets) EXPECT_EQ(t->GetLife(), 100);
    manager.Update();  // 3.2 s
    manager.Update();
    EXPECT_EQ(targets[0]->GetLife(), 40);
    EXPECT_EQ(targets[1]->GetLife(), 39);
    // Two updates have run since all lives were 100. At one strike per frame the third target
    // could not have been reached yet, so 38 shows that they were struck together.
    EXPECT_EQ(targets[2]->GetLife(), 38);
}

}  // namespace
