// Trigger entities: their volumes, the entry rule and the portal and effect actions.
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/SharedPackers.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "quest/SiegeCastleTable.h"
#include "rules/TriggerRules.h"
#include "support/EntityKit.h"
#include "support/SiegeKit.h"
#include "support/TestKit.h"
#include "tables/PortalMgr.h"

#include "quest/SiegeBuildingTypes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TriggerEntities : public ::testing::Test {
protected:
    TriggerEntities() : portals(&world.Templates()) {
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Build());
        g_pPlayerEntity = player;
        ForgetTouchedTriggers();
    }
    ~TriggerEntities() override {
        SetGameStarted(false);
        ForgetTouchedTriggers();
        g_pPlayerEntity = nullptr;
        for (EntityObjectClass* e : made) CEntityFactory::GetInstance()->ReleaseEntity(e);
        CEntityFactory::GetInstance()->ReleaseEntity(player);
    }
    CTriggerScript& Template(uint32_t type, int action, int shape, const std::string& text) {
        auto script = std::make_unique<CTriggerScript>();
        script->TypeWord = type;
        script->TriggerType = action;
        script->TriggerCaptureType = shape;
        script->StringParam1 = text;
        CTriggerScript& raw = *script;
        world.Templates().Insert(std::move(script));
        return raw;
    }
    EntityObjectClass* Trigger(uint32_t type, const Vector3& at, const Vector3& scale, const Vector3& angles = Vector3()) {
        EntityObjectClass* e = CEntityFactory::GetInstance()->AllocForKind(30);
        const EntityKey key(type, uint32_t(made.size() + 1));
        e->Init(&key, "", "trigger", at, angles, scale, false, 0x60006);
        made.push_back(e);
        return e;
    }
    kit::EntityWorld world;
    CPortalMgr portals;
    CPlayer* player = nullptr;
    std::vector<EntityObjectClass*> made;
};

TEST_F(TriggerEntities, SphereBoxAndFacingTests) {
    Template(0x1E0001, 0, 1, "");
    EntityObjectClass* sphere = Trigger(0x1E0001, Vector3(1000, 0, 1000), Vector3(200, 1, 1));
    player->position = Vector3(1100, 0, 1000);
    EXPECT_TRUE(IsInsideTriggerSphere(sphere));  // on the surface counts
    player->position = Vector3(1100.1f, 0, 1000);
    EXPECT_FALSE(IsInsideTriggerSphere(sphere));

    EntityObjectClass* box = Trigger(0x1E0001, Vector3(1000, 100, 1000), Vector3(100, 100, 100));
    // The player's point is taken 30 above its feet.
    player->position = Vector3(1049.9f, 70, 1000);
    EXPECT_TRUE(IsInsideTriggerBox(box));
    player->position = Vector3(1050, 70, 1000);
    EXPECT_FALSE(IsInsideTriggerBox(box));  // a face is outside
    player->position = Vector3(1000, 70 + 50, 1000);
    EXPECT_FALSE(IsInsideTriggerBox(box));
    // Turned a quarter about y, the long side follows.
    EntityObjectClass* turned = Trigger(0x1E0001, Vector3(1000, 100, 1000), Vector3(400, 100, 20),
                                        Vector3(0, 1.5707963f, 0));
    player->position = Vector3(1000, 70, 1150);
    EXPECT_TRUE(IsInsideTriggerBox(turned));
    player->position = Vector3(1150, 70, 1000);
    EXPECT_FALSE(IsInsideTriggerBox(turned));

    player->angles = Vector3(0, 0.5f, 0);
    EXPECT_TRUE(IsFacingTrigger(box));
    player->angles = Vector3(0, 3.14159f, 0);
    EXPECT_FALSE(IsFacingTrigger(box));
    EXPECT_FALSE(IsInsideTriggerSphere(player));  // not a trigger
}

TEST_F(TriggerEntities, APortalLeavesAWarpOnEntryOnly) {
    GameClientManagerClass app(GameClientManagerClass::LoopOnly{});
    ASSERT_TRUE(portals.AddPortal("PORTAL_A", gfx::Vector3(500, 10, 600)));
    Template(0x1E0002, kTriggerPortal, kTriggerSphere, "PORTAL_A");
    EntityObjectClass* trigger = Trigger(0x1E0002, Vector3(1000, 0, 1000), Vector3(200, 1, 1));
    player->position = Vector3(1000, 0, 1000);
    trigger->Update();
    EXPECT_EQ(app.GetPendingWarpX(), 0.0f);  // only while the game runs
    SetGameStarted(true);
    trigger->Update();
    EXPECT_EQ(app.GetPendingWarpX(), 500.0f);
    EXPECT_EQ(app.GetPendingWarpZ(), 600.0f);
    EXPECT_TRUE(IsTriggerTouched(trigger));
    // Standing inside does not run it again; leaving and coming back does.
    app.SetPendingWarp(0, 0, 0);
    trigger->Update();
    EXPECT_EQ(app.GetPendingWarpX(), 0.0f);
    player->position = Vector3(2000, 0, 1000);
    trigger->Update();
    EXPECT_FALSE(IsTriggerTouched(trigger));
    player->position = Vector3(1000, 0, 1000);
    trigger->Update();
    EXPECT_EQ(app.GetPendingWarpX(), 500.0f);

    // An unknown portal leaves the zero vector, which is never carried out.
    Template(0x1E0003, kTriggerPortal, kTriggerSphere, "NOWHERE");
    EntityObjectClass* lost = Trigger(0x1E0003, Vector3(1000, 0, 1000), Vector3(200, 1, 1));
    lost->Update();
    EXPECT_EQ(app.GetPendingWarpX(), 0.0f);
    // Two portals stay shut while content switch 61 is off.
    app.SetPendingWarp(0, 0, 0);
    Template(0x1E0034, kTriggerPortal, kTriggerSphere, "PORTAL_A");
    EntityObjectClass* shut = Trigger(0x1E0034, Vector3(1000, 0, 1000), Vector3(200, 1, 1));
    shut->Update();
    EXPECT_EQ(app.GetPendingWarpX(), 0.0f);
}

// Two overlapping portals the player stands in each fire once on entry, not in turns every frame.
TEST_F(TriggerEntities, OverlappingTriggersFireOnceEach) {
    GameClientManagerClass app(GameClientManagerClass::LoopOnly{});
    SetGameStarted(true);
    ASSERT_TRUE(portals.AddPortal("PORTAL_A", gfx::Vector3(500, 10, 600)));
    ASSERT_TRUE(portals.AddPortal("PORTAL_B", gfx::Vector3(700, 10, 800)));
    Template(0x1E0002, kTriggerPortal, kTriggerSphere, "PORTAL_A");
    Template(0x1E0003, kTriggerPortal, kTriggerSphere, "PORTAL_B");
    EntityObjectClass* a = Trigger(0x1E0002, Vector3(1000, 0, 1000), Vector3(200, 1, 1));
    EntityObjectClass* b = Trigger(0x1E0003, Vector3(1010, 0, 1000), Vector3(200, 1, 1));
    player->position = Vector3(1005, 0, 1000);
    int fired = 0;
    for (int frame = 0; frame < 3; ++frame)
        for (EntityObjectClass* trigger : {a, b}) {
            app.SetPendingWarp(0, 0, 0);
            trigger->Update();
            fired += app.GetPendingWarpX() != 0.0f;
        }
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(IsTriggerTouched(a) && IsTriggerTouched(b));
}

// The gates of a siege castle warp to the nearest castle's first point inside (37, for its own
// guild or in local mode) or outside (36), and only while the castle has its first door.
TEST_F(TriggerEntities, CastleGatesWarpToTheNearestCastlesPoints) {
    GameClientManagerClass app(GameClientManagerClass::LoopOnly{});
    SetGameStarted(true);
    kit::TempDataRoot root;
    std::string prl;
    auto u32 = [&prl](uint32_t v) {
        for (int i = 0; i < 4; ++i) prl += char(v >> (8 * i));
    };
    auto f32 = [&u32](float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    };
    u32(2);
    for (const auto& [key, x] : {std::pair{1u, 10.0f}, std::pair{2u, -10.0f}}) {  // castle-local points
        u32(key);
        u32(2);
        for (float f : {x, 0.0f, 0.0f, 99.0f, 0.0f, 99.0f}) f32(f);
    }
    root.WriteFile("castle/keep.prl", prl);
    SiegeCastleTable siege(&world.Templates());
    kit::AddSiegeTemplate(world.Templates(), 0x3200C8, 3);
    kit::AddSiegeTemplate(world.Templates(), 0x320104, 4);
    root.WriteFile("castle/keep.bei", kit::BeiFile({{0x3200C8, 0, 0, 0}, {0x320104, 0, 0, 50}}));
    siege.SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
    siege.SetEventProcessor(new SiegeCastleInstance_EventProcessor());
    siege.LoadCastleType(1, root.Path() + "/castle", "keep.bei", "keep.prl");
    ASSERT_TRUE(siege.AddDefinition(3, SiegeCastleDefinition{{5000, 40, 5000}, {}, 0x3200C8, 1}));
    ASSERT_TRUE(siege.AddDefinition(4, SiegeCastleDefinition{{9000, 0, 5000}, {}, 0x3200C8, 2}));
    SiegeCastle* castle = siege.AddCastle(3, 1);
    ASSERT_NE(castle, nullptr);
    ASSERT_NE(siege.AddCastle(4, 1), nullptr);
    castle->ownerGuildId = 77;
    Template(0x1E0040, kTriggerCastleIn, kTriggerSphere, "");
    Template(0x1E0041, kTriggerCastleOut, kTriggerSphere, "");
    EntityObjectClass* in = Trigger(0x1E0040, Vector3(5100, 0, 5000), Vector3(200, 1, 1));
    EntityObjectClass* out = Trigger(0x1E0041, Vector3(5100, 0, 5000), Vector3(200, 1, 1));
    player->position = Vector3(5100, 0, 5000);
    auto touch = [&](EntityObjectClass* gate) {
        app.SetPendingWarp(0, 0, 0);
        ForgetTouchedTriggers();
        gate->Update();
        return Vector3(app.GetPendingWarpX(), app.GetPendingWarpY(), app.GetPendingWarpZ());
    };
    const Vector3 outside = touch(out);
    EXPECT_EQ(outside.x, 4990.0f);  // the first outside point, at the origin's height
    EXPECT_EQ(outside.y, 40.0f);
    EXPECT_EQ(outside.z, 5000.0f);
    EXPECT_EQ(touch(in).x, 0.0f);  // another guild's castle
    player->SetGuildId(77);
    EXPECT_EQ(touch(in).x, 5010.0f);
    player->SetGuildId(5);
    {
        CVariableManagerClass variables;
        variables.SetVariable("LOCALMODE", "1");
        const bool build = SiegeBuildings::g_EditorBuild;
        SiegeBuildings::g_EditorBuild = false;
        EXPECT_EQ(touch(in).x, 0.0f);  // the product keeps the guild check in local mode
        SiegeBuildings::g_EditorBuild = true;
        EXPECT_EQ(touch(in).x, 5010.0f);  // a developer build's local mode asks for no guild
        SiegeBuildings::g_EditorBuild = build;
    }
    ASSERT_TRUE(castle->RemoveDoor(1));
    EXPECT_EQ(touch(out).x, 0.0f);  // no door 1
    // Nearer to the second castle, which has no door either: nothing.
    ASSERT_TRUE(siege.FindCastle(4)->RemoveDoor(1));
    player->position = in->position = out->position = Vector3(8000, 0, 5000);
    EXPECT_EQ(touch(out).x, 0.0f);
    EXPECT_EQ(siege.FindNearestCastle(SiegeVec3{7000, 20, 5000}), castle);  // a tie keeps the lower index
    EXPECT_EQ(siege.FindNearestCastle(SiegeVec3{5000, 0, 5000 + 2700000.0f}), nullptr);  // out of range
}

}  // namespace
