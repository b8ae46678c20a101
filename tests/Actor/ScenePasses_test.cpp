// The scene graph's frame passes: what the camera sees, attacker counts, the draw in distance order
// with the player-draw limit, and the reports of characters leaving view without an actor.
#include "Actor/SceneGraph.h"

#include "Actor/CollisionBase.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "app/base/ConsoleVariables.h"

#include "EntityObject/EntityClasses.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "utility/OptionConfig.h"
#include "app/state/NuvorSystem.h"
#include "support/BugReportRecorder.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ScenePasses : public ::testing::Test {
protected:
    ScenePasses() {
        engine.Start();
        world = std::make_unique<kit::EntityWorld>();
        local = static_cast<CPlayer*>(Character(3, 1, 0.0f));
        g_pPlayerEntity = local;
        LookAtStrip();
    }
    ~ScenePasses() override { g_pPlayerEntity = nullptr; }
    SceneGraphClass& Scene() { return world->Scene(); }
    // Characters stand along +x at z = 2000; the camera looks at the strip from behind.
    EntityObjectClass* Character(int kind, uint32_t id, float x, bool withActor = true) {
        EntityObjectClass* e =
            kit::EntityBuilder(kind, kind == 3 ? 0x101 : 1, id).At(x, 0, 2000).Radius(40).Insert(Scene());
        if (withActor) e->actor = std::make_unique<kit::DrawnActor>(e);
        return e;
    }
    void LookAtStrip() { engine.Camera().SetLookAt(500, 300, -1500, 500, 0, 2000); }
    void LookAway() { engine.Camera().SetLookAt(500, 300, -1500, 500, 0, -9000); }
    static bool Drawn(const EntityObjectClass* e) { return e->GetActor() && e->GetActor()->WasDrawn(); }

    kit::ScriptedClock clock;
    kit::BugReportRecorder reports;
    kit::RecordingEngine engine;
    std::unique_ptr<kit::EntityWorld> world;
    COptionConfig options{false, false};
    CPlayer* local = nullptr;
};

TEST_F(ScenePasses, ThePlayerDrawLimitGivesTheNearestShownPlayersTheirModels) {
    options.visibleCharacters = 3;
    std::vector<EntityObjectClass*> players;
    // Inserted farthest first: the draw order comes from the distance sort alone.
    for (uint32_t i = 10; i >= 1; --i) players.insert(players.begin(), Character(3, 100 + i, float(i) * 90.0f));
    Scene().UpdateVisibility();
    ASSERT_EQ(Scene().GetVisible().size(), 11u);
    Scene().RenderScene();
    EXPECT_TRUE(Drawn(local));
    for (size_t i = 0; i < players.size(); ++i) EXPECT_EQ(Drawn(players[i]), i < 3) << i;
    const auto& infoOnly = Scene().GetInfoOnlyPlayers();
    ASSERT_EQ(infoOnly.size(), 7u);
    EXPECT_EQ(infoOnly.front(), players[3]);
    EXPECT_EQ(infoOnly.back(), players[9]);
    // The visible list is now nearest first.
    EXPECT_EQ(Scene().GetVisible().front(), local);
    EXPECT_EQ(Scene().GetVisible()[1], players[0]);
}

// The developer's collision display ("/sbbox" sets SHOW_COLLISION): while it is on every drawn figure
// draws its collision box too, a monster the server moves a second one where the server put it.
TEST_F(ScenePasses, TheCollisionDisplayDrawsTheBoxesOfTheFiguresDrawn) {
    kit::TextQueue batcher;
    EntityObjectClass* wolf = Character(4, 300, 200.0f);
    auto box = std::make_unique<CBoxCollisionBase>();
    wolf->categoryMask |= 0x20;
    box->SetBox({-30, 0, -30}, {30, 60, 30}, wolf);
    box->boundingRadius = 60.0f;
    wolf->collisionBase = std::move(box);
    Scene().UpdateVisibility();
    CVariableManagerClass variables;
    Scene().RenderScene();
    EXPECT_EQ(batcher.Sprites().DebugDrawCount(), 0u);
    variables.SetVariable("SHOW_COLLISION", "1");
    Scene().RenderScene();
    EXPECT_EQ(batcher.Sprites().DebugDrawCount(), 2u);
    variables.SetVariable("SHOW_COLLISION", "0");
    Scene().RenderScene();
    EXPECT_EQ(batcher.Sprites().DebugDrawCount(), 2u);
}

// A server that announces thousands of monsters around the player gets only the nearest of them drawn;
// the players' own limit is apart from theirs.
TEST_F(ScenePasses, OnlyTheNearestOtherCharactersAreDrawnBeyondTheirLimit) {
    constexpr int limit = SceneGraphClass::kOtherCharacterDrawLimit;
    std::vector<EntityObjectClass*> monsters;
    for (int i = limit + 2; i >= 1; --i) monsters.insert(monsters.begin(), Character(4, 1000 + i, float(i) * 2.0f));
    EntityObjectClass* player = Character(3, 100, 500.0f);
    Scene().UpdateVisibility();
    Scene().RenderScene();
    EXPECT_TRUE(Drawn(local));
    EXPECT_TRUE(Drawn(player));
    for (size_t i = 0; i < monsters.size(); ++i) EXPECT_EQ(Drawn(monsters[i]), int(i) < limit) << i;
}

// Past both budgets what acts on the player is still drawn: a monster whose strike names the player
// (its command queued), one that spoke to it, a player beyond the players' limit who whispered to it or
// whose attack target it is; each for ten seconds after its last act, then the budget holds again.
TEST_F(ScenePasses, WhatActsOnThePlayerIsDrawnPastEveryBudget) {
    constexpr int limit = SceneGraphClass::kOtherCharacterDrawLimit;
    std::vector<EntityObjectClass*> monsters;
    for (int i = limit + 4; i >= 1; --i) monsters.insert(monsters.begin(), Character(4, 1000 + i, float(i) * 2.0f));
    EntityObjectClass* striker = monsters[size_t(limit)];
    EntityObjectClass* speaker = monsters[size_t(limit + 1)];
    EntityObjectClass* idle = monsters[size_t(limit + 2)];
    options.visibleCharacters = 1;
    EntityObjectClass* near = Character(3, 100, 900.0f);
    auto* whisperer = static_cast<CBiotic*>(Character(3, 101, 950.0f));
    auto* foe = static_cast<CBiotic*>(Character(3, 102, 990.0f));
    EntityObjectClass* bystander = Character(3, 103, 995.0f);
    Scene().UpdateVisibility();
    Scene().RenderScene();
    ASSERT_FALSE(Drawn(striker));
    ASSERT_FALSE(Drawn(foe));
    ASSERT_TRUE(Drawn(near));
    // The strike comes as a command that names the player among its targets; the other acts are noted.
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    ASSERT_NE(commands, nullptr);
    commands->AddCommand(kit::NetCommandBuilder().Attack(striker->key).Target(local->key, 2, 90).Get());
    commands->AddCommand(kit::NetCommandBuilder().Attack(idle->key).Target(near->key, 2, 90).Get());
    Scene().NoteActsOnPlayer(speaker->key);
    Scene().NotePlayerActsOnPlayer(whisperer->key.id);
    foe->GetTargetSelect()->SetAttackTarget(local);
    clock.AdvanceMs(50);
    Scene().RenderScene();
    EXPECT_TRUE(Drawn(striker));
    EXPECT_TRUE(Drawn(speaker));
    EXPECT_TRUE(Drawn(whisperer));
    EXPECT_TRUE(Drawn(foe));
    EXPECT_FALSE(Drawn(idle)) << "striking someone else is no act on the player";
    EXPECT_FALSE(Drawn(bystander));
    EXPECT_EQ(Scene().GetInfoOnlyPlayers(), std::vector<EntityObjectClass*>{bystander});
    // Eleven seconds later only the foe still targets the player.
    clock.AdvanceMs(11000);
    Scene().RenderScene();
    EXPECT_FALSE(Drawn(striker));
    EXPECT_FALSE(Drawn(speaker));
    EXPECT_FALSE(Drawn(whisperer));
    EXPECT_TRUE(Drawn(foe));
}

// A crowd that keeps the frames slow is drawn by fewer: two slow frames in a row take the budget to
// two thirds of those drawn, down to the floor; quick frames give it back; one stall or a slow
// frame with no more than the floor in view takes nothing.
TEST_F(ScenePasses, SlowFramesShrinkTheOtherCharactersBudgetAndQuickOnesGiveItBack) {
    constexpr int limit = SceneGraphClass::kOtherCharacterDrawLimit, floor = SceneGraphClass::kOtherCharacterDrawFloor;
    std::vector<EntityObjectClass*> monsters;
    for (int i = limit + 2; i >= 1; --i) monsters.insert(monsters.begin(), Character(4, 1000 + i, float(i) * 2.0f));
    Scene().UpdateVisibility();
    const auto frame = [&](uint64_t ms) {
        clock.AdvanceMs(ms);
        Scene().RenderScene();
        return int(std::count_if(monsters.begin(), monsters.end(), Drawn));
    };
    ASSERT_EQ(frame(0), limit);
    // A stall between quick frames.
    EXPECT_EQ(frame(20), limit);
    EXPECT_EQ(frame(500), limit);
    EXPECT_EQ(frame(20), limit);
    // Slow frames: the second in a row shrinks the budget, for the next frame.
    int expected = limit;
    while (expected > floor) {
        EXPECT_EQ(frame(100), expected);
        EXPECT_EQ(frame(100), expected);
        expected = std::max(floor, expected * 2 / 3);
        ASSERT_EQ(Scene().OtherCharacterBudget(), expected);
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(frame(100), floor) << i;
    // The nearest are the ones drawn.
    for (int i = 0; i < floor; ++i) EXPECT_TRUE(Drawn(monsters[size_t(i)])) << i;
    // Quick frames give a few back a frame, up to the limit; middling ones keep the budget.
    EXPECT_EQ(frame(20), floor);
    EXPECT_EQ(Scene().OtherCharacterBudget(), floor + SceneGraphClass::kOtherCharacterBudgetStep);
    EXPECT_EQ(frame(45), floor + SceneGraphClass::kOtherCharacterBudgetStep);
    EXPECT_EQ(Scene().OtherCharacterBudget(), floor + SceneGraphClass::kOtherCharacterBudgetStep);
    for (int i = 0; i < limit; ++i) frame(20);
    EXPECT_EQ(frame(20), limit);
}

// The main loop paces the frames (50 ms apart at 20 a second): what it waited for its step is no
// frame's work, so quick frames at that pace give the budget back as they do unpaced.
TEST_F(ScenePasses, PacedFramesAreWeighedByTheirOwnWork) {
    constexpr int floor = SceneGraphClass::kOtherCharacterDrawFloor, step = SceneGraphClass::kOtherCharacterBudgetStep;
    for (int i = SceneGraphClass::kOtherCharacterDrawLimit; i >= 1; --i) Character(4, 1000 + i, float(i) * 2.0f);
    Scene().UpdateVisibility();
    NuvorSystemClass loop;
    const auto frame = [&](uint64_t ms, double waited) {
        clock.AdvanceMs(ms);
        loop.LoopWait = waited;
        Scene().RenderScene();
    };
    frame(0, 0.0);
    while (Scene().OtherCharacterBudget() > floor) frame(100, 0.0);
    frame(50, 0.0);  // 50 ms of work: neither slow nor quick
    EXPECT_EQ(Scene().OtherCharacterBudget(), floor);
    frame(50, 0.035);
    EXPECT_EQ(Scene().OtherCharacterBudget(), floor + step);
    frame(50, 0.035);
    EXPECT_EQ(Scene().OtherCharacterBudget(), floor + 2 * step);
    // A frame of 90 ms with 20 waited is slow work: two in a row shrink the budget again.
    frame(90, 0.02);
    frame(90, 0.02);
    EXPECT_EQ(Scene().OtherCharacterBudget(), std::max(floor, (floor + 2 * step) * 2 / 3));
}

TEST_F(ScenePasses, SlowFramesWithNoMoreThanTheFloorInViewKeepTheBudget) {
    for (int i = SceneGraphClass::kOtherCharacterDrawFloor; i >= 1; --i) Character(4, 1000 + i, float(i) * 2.0f);
    Scene().UpdateVisibility();
    for (int i = 0; i < 6; ++i) {
        clock.AdvanceMs(100);
        Scene().RenderScene();
    }
    EXPECT_EQ(Scene().OtherCharacterBudget(), SceneGraphClass::kOtherCharacterDrawLimit);
}

// The ground comes once a frame, after the models in view were drawn; a scene that draws nothing
// leaves it to the caller.
TEST_F(ScenePasses, TheGroundIsDrawnOnceAfterTheModelsAndNotWhileDrawingIsOff) {
    EntityObjectClass* wolf = Character(4, 7, 100.0f);
    Scene().UpdateVisibility();
    int grounds = 0;
    bool afterTheModels = false;
    const auto ground = [&] {
        ++grounds;
        afterTheModels = Drawn(wolf) && Drawn(local);
    };
    Scene().RenderScene(ground);
    EXPECT_EQ(grounds, 1);
    EXPECT_TRUE(afterTheModels);
    Scene().drawing = 0;
    Scene().RenderScene(ground);
    EXPECT_EQ(grounds, 1);
}

TEST_F(ScenePasses, DrawingOffClearsTheMarksAndDrawsNothing) {
    EntityObjectClass* wolf = Character(4, 7, 100.0f);
    Scene().UpdateVisibility();
    Scene().RenderScene();
    ASSERT_TRUE(Drawn(wolf));
    Scene().drawing = 0;
    Scene().RenderScene();
    EXPECT_FALSE(Drawn(wolf));
    EXPECT_FALSE(Drawn(local));
}

TEST_F(ScenePasses, ACharacterLeavingViewWithoutActorIsReported) {
    EntityObjectClass* ghost = Character(3, 300, 200.0f, false);
    EntityObjectClass* tree = kit::EntityBuilder(7, 1, 301).At(250, 0, 2000).Insert(Scene());
    Scene().UpdateVisibility();
    ASSERT_NE(std::find(Scene().GetVisible().begin(), Scene().GetVisible().end(), ghost), Scene().GetVisible().end());
    ASSERT_NE(std::find(Scene().GetVisible().begin(), Scene().GetVisible().end(), tree), Scene().GetVisible().end());
    LookAway();
    Scene().UpdateVisibility();
    ASSERT_EQ(reports.Reports().size(), 1u);  // the local player has an actor; scenery is not checked
    EXPECT_EQ(reports.Reports()[0].key, 123);
    EXPECT_EQ(reports.Reports()[0].subject, "actor null");
    EXPECT_EQ(reports.Reports()[0].body, "SceneGraphClass::EndFrustumTest()");
    Scene().UpdateVisibility();
    EXPECT_EQ(reports.Reports().size(), 1u);  // once, when it leaves
    Scene().RemoveEntity(tree);
}

TEST_F(ScenePasses, AttackersAreCountedFromThePlayersTargets) {
    auto* wolf = static_cast<NuvorMonsterClass*>(Character(4, 7, 100.0f));
    auto* bat = static_cast<NuvorMonsterClass*>(Character(4, 8, 150.0f));
    auto* other = static_cast<CPlayer*>(Character(3, 2, 300.0f));
    bat->attackerCount = 5;
    local->GetTargetSelect()->SetTargetId(wolf->key);
    other->GetTargetSelect()->SetTargetId(wolf->key);
    Scene().UpdateEntities();
    EXPECT_EQ(wolf->attackerCount, 2);
    EXPECT_EQ(bat->attackerCount, 0);
}

}  // namespace
