// The distance fade of actors: which level an entity shows at its distance from the camera, how
// the alpha runs between levels, and the fixed see-through look of hidden players.
#include "Actor/NuvorActor.h"

#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "utility/OptionConfig.h"
#include "platform/Random.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

class LoadedStatic : public StaticActorClass {
public:
    explicit LoadedStatic(EntityObjectClass* owner) : StaticActorClass(owner, nullptr) {}
    bool IsLoaded() override { return true; }
    bool AllPartsArrived() const override { return true; }
};

class ActorFadeTest : public ::testing::Test {
protected:
    ActorFadeTest() {
        engine.Start();
        world = std::make_unique<kit::EntityWorld>();
        // The camera stands at the origin; entities stand along +x, so their distance is x - radius.
        engine.Camera().SetLookAt(0, 500, 0, 1, 500, 0);
        engine.Camera().SetFarPlane(80000.0f);
        NuvorActorClass::SetDrawDistances(8000.0f, 8000.0f);
    }
    ~ActorFadeTest() override { NuvorActorClass::SetDrawDistances(8000.0f, 8000.0f); }

    // An entity whose horizontal distance from the camera less its radius (100) is d.
    EntityObjectClass* At(int kind, float d, bool isStatic = false, uint32_t id = 1) {
        EntityObjectClass* e = kit::EntityBuilder(kind, 1, id)
                                   .At(d + kRadius, 0, 0)
                                   .Radius(kRadius)
                                   .Mask(isStatic ? kCategoryStaticModel : 0x20)
                                   .Build();
        if (isStatic) e->actor = std::make_unique<LoadedStatic>(e);
        else e->actor = std::make_unique<kit::LoadedActor>(e);
        return e;
    }
    static void MoveTo(EntityObjectClass* e, float d) { e->position.x = d + kRadius; }

    static constexpr float kRadius = 100.0f;
    kit::ScriptedClock clock;
    kit::RecordingEngine engine;
    std::unique_ptr<kit::EntityWorld> world;
};

TEST_F(ActorFadeTest, TargetLevelsFollowTheKindsDistances) {
    struct Case {
        int kind;
        bool isStatic;
        bool detail;
        float d;
        int level;
    };
    // Moving kinds switch around the moving-object distance (8000 +- 100); plain static objects at
    // max(6 x radius, 15000) - 1000; detail objects at their distance - 100; trees are billboards
    // beyond 40000 and vanish beyond the camera's far distance (79000 here) less 15000 and 1000.
    const Case cases[] = {
        {4, false, false, 7800.0f, 0},   {4, false, false, 8200.0f, -1}, {71, false, false, 7800.0f, 0},
        {6, true, false, 13900.0f, 0},   {6, true, false, 14100.0f, -1}, {9, true, true, 7800.0f, 0},
        {9, true, true, 8000.0f, -1},    {7, true, false, 25000.0f, 0},  {7, true, false, 45000.0f, 1},
        {7, true, false, 62900.0f, 1},   {7, true, false, 63100.0f, -1},
    };
    uint32_t id = 1;
    for (const Case& c : cases) {
        EntityObjectClass* e = At(c.kind, c.d, c.isStatic, id++);
        e->secondPass = c.detail ? 1 : 0;
        EXPECT_EQ(e->actor->UpdateFadeTarget(e), c.level) << c.kind << " at " << c.d;
    }
    // Between the two moving-object limits the level stays as it was.
    EntityObjectClass* wolf = At(4, 7800.0f, false, id++);
    ASSERT_EQ(wolf->actor->UpdateFadeTarget(wolf), 0);
    MoveTo(wolf, 8050.0f);
    EXPECT_EQ(wolf->actor->UpdateFadeTarget(wolf), 0);
    MoveTo(wolf, 8150.0f);
    EXPECT_EQ(wolf->actor->UpdateFadeTarget(wolf), -1);
    MoveTo(wolf, 8050.0f);
    EXPECT_EQ(wolf->actor->UpdateFadeTarget(wolf), -1);
}

TEST_F(ActorFadeTest, WithinDrawDistanceIsHalfTheSettingForMovingAndDetailObjects) {
    NuvorActorClass::SetDrawDistances(6000.0f, 16000.0f);
    EntityObjectClass* wolf = At(4, 2900.0f, false, 1);
    EXPECT_TRUE(wolf->actor->WithinDrawDistance(wolf));
    MoveTo(wolf, 3100.0f);
    EXPECT_FALSE(wolf->actor->WithinDrawDistance(wolf));
    EntityObjectClass* grass = At(9, 7900.0f, true, 2);
    grass->secondPass = 1;
    EXPECT_TRUE(grass->actor->WithinDrawDistance(grass));
    EntityObjectClass* tree = At(7, 10.0f, true, 3);
    EXPECT_FALSE(tree->actor->WithinDrawDistance(tree));  // trees always fade
    EntityObjectClass* house = At(6, 11900.0f, true, 4);
    EXPECT_TRUE(house->actor->WithinDrawDistance(house));
}

TEST_F(ActorFadeTest, AnEntityFadesInOverOneSecondAndOutWhenItLeavesTheDistance) {
    EntityObjectClass* wolf = At(4, 6000.0f);  // beyond half the distance: it fades
    NuvorActorClass& actor = *wolf->actor;
    ASSERT_EQ(actor.fade.target, 0);
    ASSERT_EQ(actor.fade.current, -1);
    actor.Render(0, wolf);
    EXPECT_TRUE(actor.fade.fading);
    EXPECT_EQ(actor.DrawAlpha(), 0u);
    clock.AdvanceMs(500);
    actor.Render(0, wolf);
    EXPECT_NEAR(double(actor.DrawAlpha()), 127.0, 2.0);
    clock.AdvanceMs(600);
    actor.Render(0, wolf);
    EXPECT_FALSE(actor.fade.fading);
    EXPECT_EQ(actor.fade.current, 0);
    EXPECT_EQ(actor.DrawAlpha(), 255u);

    // Out of range the model fades out (the alpha falls) and then is no longer drawn.
    MoveTo(wolf, 8500.0f);
    actor.Render(0, wolf);
    EXPECT_EQ(actor.fade.target, -1);
    clock.AdvanceMs(250);
    actor.Render(0, wolf);
    EXPECT_NEAR(double(actor.DrawAlpha()), 255.0 - 63.0, 2.0);
    clock.AdvanceMs(800);
    actor.Render(0, wolf);
    EXPECT_EQ(actor.fade.current, -1);
    EXPECT_EQ(actor.DrawAlpha(), 0u);
    EXPECT_FALSE(actor.Render(0, wolf));

    // Back within half the distance it shows at once, opaque.
    MoveTo(wolf, 1000.0f);
    actor.Render(0, wolf);
    EXPECT_EQ(actor.fade.current, 0);
    EXPECT_EQ(actor.DrawAlpha(), 255u);
}

TEST_F(ActorFadeTest, HiddenPlayersKeepTheirSeeThroughAlphaWhateverTheDistance) {
    EntityObjectClass* player = At(4, 6000.0f);
    NuvorActorClass& actor = *player->actor;
    actor.SetTranslucent(true);
    actor.Render(0, player);
    clock.AdvanceMs(2000);
    actor.Render(0, player);
    MoveTo(player, 100.0f);
    actor.Render(0, player);
    EXPECT_EQ(actor.DrawAlpha(), 120u);
    actor.SetTranslucent(false);
    EXPECT_EQ(actor.DrawAlpha(), 255u);
}

TEST_F(ActorFadeTest, TreesInTheBandsSwitchOnlyNowAndThenAndStayOpaqueWhileFading) {
    plat::SeedRandom(1234);
    EntityObjectClass* tree = At(7, 37000.0f, true);
    NuvorActorClass& actor = *tree->actor;
    int switches = 0;
    constexpr int kCalls = 20000;
    for (int i = 0; i < kCalls; ++i) {
        actor.fade.target = actor.fade.current = 0;
        switches += actor.UpdateFadeTarget(tree) == 1;
    }
    // 11 chances in 1001: about one call in 91.
    EXPECT_GT(switches, kCalls / 91 / 2);
    EXPECT_LT(switches, kCalls / 91 * 2);
    // While a change runs the level stays put.
    actor.fade.current = 1;
    actor.fade.target = 0;
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(actor.UpdateFadeTarget(tree), 0);

    // A tree's change runs fully opaque (its billboard takes over at the end).
    actor.fade = ActorFade{};
    actor.fade.current = 0;
    MoveTo(tree, 45000.0f);
    actor.UpdateFade(tree);
    ASSERT_TRUE(actor.fade.fading);
    clock.AdvanceMs(500);
    actor.UpdateFade(tree);
    EXPECT_EQ(actor.DrawAlpha(), 255u);
    clock.AdvanceMs(600);
    actor.UpdateFade(tree);
    EXPECT_EQ(actor.fade.current, 1);
}

TEST_F(ActorFadeTest, TheDisplayOptionsSetTheDrawDistances) {
    COptionConfig options{false, false};
    options.SetActorRange(0);
    EXPECT_EQ(NuvorActorClass::GetMovingObjectDistance(), 6000.0f);
    options.SetActorRange(2);
    EXPECT_EQ(NuvorActorClass::GetMovingObjectDistance(), 8000.0f);
    options.SetFarObjectRange(0);
    EXPECT_EQ(NuvorActorClass::GetDetailObjectDistance(), 0.0f);
    options.SetFarObjectRange(2);
    EXPECT_EQ(NuvorActorClass::GetDetailObjectDistance(), 16000.0f);
    EXPECT_EQ(NuvorActorClass::GetMovingObjectDistance(), 8000.0f);
}

}  // namespace
