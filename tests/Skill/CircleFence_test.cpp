#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "platform/Clock.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"
#include "support/TimerKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Fence radii by level of skill 1070: 300, 500, 1000; skill 1089 level 0 lasts 1000 ms.
class CircleFences : public testing::Test {
protected:
    void SetUp() override {
        kit::SkillTableWriter w;
        w.Skill(1070, 16).Skill(1089, 16);
        w.Level(1070, 0, {.duration = 10000, .param = {0, 0, 0, 300, 0}});
        w.Level(1070, 1, {.duration = 10000, .param = {0, 0, 0, 500, 0}});
        w.Level(1070, 2, {.duration = 10000, .param = {0, 0, 0, 1000, 0}});
        w.Level(1089, 0, {.duration = 1000, .param = {0, 0, 0, 200, 0}});
        ASSERT_TRUE(w.Load(root));
        fences = std::make_unique<CircleFenceManager>();
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Radius(20).Build()));
        g_pPlayerEntity = player.get();
    }
    void TearDown() override {
        fences.reset();
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
        ClearSkillTrees();
    }
    // A fence of the level's radius around a new entity at (x, y, z).
    CircleFence* Fence(uint32_t id, float x, float y, float z, uint8_t level = 0) {
        owners.emplace_back(kit::EntityBuilder(4, 1, id).At(x, y, z).Build());
        return fences->CreateFence(owners.back().get(), 1070, level, plat::TickCount());
    }
    NetEntityClass2* Walker(uint32_t id, Vector3 at, Vector3 target) {
        owners.emplace_back(kit::EntityBuilder(4, 1, id).At(at.x, at.y, at.z).Radius(30).Build());
        auto* net = static_cast<NetEntityClass2*>(owners.back().get());
        net->SetMoveTarget(target);
        return net;
    }

    kit::MainLoopTimers loop;  // the main window the fence timer runs on
    kit::TempDataRoot root;
    std::unique_ptr<CircleFenceManager> fences;
    std::unique_ptr<CPlayer> player;
    std::vector<std::unique_ptr<EntityObjectClass>> owners;
};

TEST_F(CircleFences, InsideIsHorizontalAndTheCircleCounts) {
    CircleFence* f = Fence(10, 0, 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->ContainsXZ(Vector3(300, 0, 0)));
    EXPECT_TRUE(f->ContainsXZ(Vector3(0, 5000, -300)));
    EXPECT_FALSE(f->ContainsXZ(Vector3(300.1f, 0, 0)));
    EXPECT_EQ(fences->FindFenceAt(0, -9000, 299), f);
    EXPECT_EQ(fences->FindNearestFenceOutside(10, 0, 10), nullptr);  // inside every fence
    EXPECT_EQ(fences->FindNearestFenceOutside(1000, 0, 0), f);

    // Overlaps are linked both ways; unknown skills and levels 7 and above make no fence.
    CircleFence* g = Fence(11, 500, 0, 0);
    CircleFence* far = Fence(12, 5000, 0, 0);
    EXPECT_EQ(f->overlaps, std::list<CircleFence*>{g});
    EXPECT_EQ(g->overlaps, std::list<CircleFence*>{f});
    EXPECT_TRUE(far->overlaps.empty());
    EXPECT_EQ(fences->CreateFence(owners[0].get(), 1071, 0, 0), nullptr);
    EXPECT_EQ(fences->CreateFence(owners[0].get(), 1070, 7, 0), nullptr);
    fences->RemoveFence(g->owner);
    EXPECT_TRUE(f->overlaps.empty());
}

TEST_F(CircleFences, ExpireOnTimer201OnlyMoreThanFiveSecondsPastTheirEnd) {
    ASSERT_TRUE(fences->IsTimerRunning());
    owners.emplace_back(kit::EntityBuilder(4, 1, 20).Build());
    fences->CreateFence(owners.back().get(), 1089, 0, plat::TickCount());  // lasts 1000 ms
    loop.Advance(6000);  // ticks at 2000, 4000, 6000: at 6000 it is exactly 5000 past its end
    EXPECT_EQ(fences->Fences().size(), 1u);
    EXPECT_EQ(loop.Advance(1999), 0);
    EXPECT_EQ(fences->Fences().size(), 1u);
    EXPECT_EQ(loop.Advance(1), 1);
    EXPECT_TRUE(fences->Fences().empty());
}

TEST_F(CircleFences, AnUnboundPlayerStopsAtTheEdgeOfTheNearerFence) {
    Fence(30, 1200, 0, 0, 1);   // radius 500, centre farther from the player
    Fence(31, 1000, 0, 0, 0);   // radius 300
    const Vector3 r = fences->ClampMoveTarget(Vector3(1100, 0, 0));
    EXPECT_FLOAT_EQ(r.x, 700.0f);
    EXPECT_FLOAT_EQ(r.z, 0.0f);
    const Vector3 open = fences->ClampMoveTarget(Vector3(-500, 0, 0));
    EXPECT_FLOAT_EQ(open.x, -500.0f);
}

TEST_F(CircleFences, ABoundPlayerTakesTheLastCorrectionThatApplies) {
    player->skillSlots.AddAffect(kit::MakeAffect(1070));
    fences->CreateFence(player.get(), 1070, 0, plat::TickCount());  // radius 300 at the origin
    CircleFence* linked = Fence(40, 0, 0, 400, 1);                  // radius 500 at z 400
    player->skillSlots.AddLinkedEntity(linked->owner);
    // Outside both: the linked fence's edge point nearer the target wins.
    const Vector3 r = fences->ClampMoveTarget(Vector3(0, 0, 2000));
    EXPECT_FLOAT_EQ(r.z, 900.0f);
    // Inside the linked fence but outside its own: its own correction.
    const Vector3 own = fences->ClampMoveTarget(Vector3(0, 0, 800));
    EXPECT_FLOAT_EQ(own.z, 300.0f);

    // The owner's fence going away takes the player's link along.
    fences->RemoveFence(linked->owner);
    EXPECT_FALSE(player->skillSlots.HasLinkedEntity(linked->owner));
}

TEST_F(CircleFences, StepsThatCrossAnEdgeAreBlocked) {
    Fence(50, 0, 0, 0, 1);  // radius 500
    // Another entity inside may not walk out...
    EXPECT_TRUE(fences->IsMoveBlocked(Walker(51, Vector3(450, 0, 0), Vector3(900, 0, 0))));
    EXPECT_FALSE(fences->IsMoveBlocked(Walker(52, Vector3(300, 0, 0), Vector3(0, 0, 0))));
    // ...nor in from outside: one bounding radius ahead lies within the circle.
    EXPECT_TRUE(fences->IsMoveBlocked(Walker(53, Vector3(520, 0, 0), Vector3(0, 0, 0))));
    EXPECT_FALSE(fences->IsMoveBlocked(Walker(54, Vector3(600, 0, 0), Vector3(0, 0, 0))));
    // The unbound local player inside may walk out.
    player->position = Vector3(450, 0, 0);
    player->SetMoveTarget(Vector3(900, 0, 0));
    EXPECT_FALSE(fences->IsMoveBlocked(player.get()));
    EXPECT_TRUE(fences->IsFenced(player.get()));
}

TEST_F(CircleFences, PullInsideMovesBoundEntitiesBackOrReportsThoseInside) {
    CircleFence* f = Fence(60, 0, 0, 0);  // radius 300
    player->skillSlots.AddLinkedEntity(f->owner);
    player->position = Vector3(1000, 0, 0);
    EXPECT_FALSE(fences->IsInsideLinkedFences(player.get()));
    fences->PullBackLinked(player.get());
    // 1000 - ((1000 - 300) + 20 + 50) = 230, and the server is told where the player now stands.
    EXPECT_FLOAT_EQ(player->position.x, 230.0f);
    EXPECT_FLOAT_EQ(player->serverPosition.x, 230.0f);
    EXPECT_TRUE(fences->IsInsideLinkedFences(player.get()));

    kit::EngineReportRecorder reports;
    EXPECT_FALSE(fences->PullInside(f, player.get()));
    EXPECT_FLOAT_EQ(player->position.x, 230.0f);
    EXPECT_TRUE(reports.Any("Damn It!"));
}

TEST_F(CircleFences, AReleasedOwnerTakesItsFenceAlong) {
    kit::EntityWorld world;
    EntityObjectClass* owner = kit::EntityBuilder(4, 1, 70).Build();
    const EntityKey key = owner->key;
    ASSERT_NE(fences->CreateFence(owner, 1070, 0, 0), nullptr);
    CEntityFactory::GetInstance()->ReleaseEntity(owner);
    EXPECT_EQ(fences->FindFenceByOwner(key), nullptr);
}

TEST(CircleFenceLines, EdgePointsAlongTheMoveAndWithoutHorizontalChange) {
    CircleFence f;
    f.radius = 100;
    f.centre = Vector3(0, 7, 0);
    Vector3 p[2];
    CircleFenceManager::GetCrossPoints(Vector3(-50, 0, 0), Vector3(-50, 0, 400), f, p);  // no change in x
    EXPECT_FLOAT_EQ(p[0].z, 100.0f);
    EXPECT_FLOAT_EQ(p[1].z, -100.0f);
    EXPECT_FLOAT_EQ(p[0].y, 7.0f);
    CircleFenceManager::GetCrossPoints(Vector3(0, 0, 300), Vector3(0, 50, 300), f, p);  // no horizontal change
    EXPECT_FLOAT_EQ(p[0].z, 100.0f);
    EXPECT_FLOAT_EQ(p[1].z, 100.0f);
}

TEST(CircleFenceLines, BothPointsLieOnTheCircleForAnyMoveLength) {
    CircleFence f;
    f.radius = 250;
    f.centre = Vector3(1000, 42, -300);
    for (float length : {0.5f, 1.0f, 37.0f, 5000.0f, 1.0e6f}) {
        Vector3 p[2];
        // A slanted move far from the fence: only its direction counts.
        CircleFenceManager::GetCrossPoints(Vector3(-9.5f, 0, 7.25f), Vector3(-9.5f + 0.6f * length, 9, 7.25f + 0.8f * length), f, p);
        for (const Vector3& point : p) {
            SCOPED_TRACE(length);
            EXPECT_NEAR(std::hypot(point.x - f.centre.x, point.z - f.centre.z), 250.0f, 0.01f);
            // No terrain covers the points: they take the centre's height.
            EXPECT_FLOAT_EQ(point.y, 42.0f);
        }
        EXPECT_NEAR(p[0].x - f.centre.x, 150.0f, 0.05f);
        EXPECT_NEAR(p[0].z - f.centre.z, 200.0f, 0.05f);
        EXPECT_NEAR(p[1].x - f.centre.x, -150.0f, 0.05f);
    }
}

// A terrain of one map piece (x, z from 0 to 2048) whose ground rises a quarter unit per unit of x;
// past it no piece covers the ground.
TEST(CircleFenceLines, PointsStandOnTheGroundAndTakeTheCentresHeightBeyondIt) {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    NuvorTerrainManager terrain(engine.root.get(), nullptr, 10);
    terrain.SetCellSize(4.0f);
    terrain.SetHeightRange(0.0f, 65535.0f);
    terrain.SetPieceBounds(16, 16);
    constexpr int32_t kSide = 513;
    std::vector<uint16_t> samples(size_t(kSide) * kSide);
    for (int32_t z = 0; z < kSide; ++z)
        for (int32_t x = 0; x < kSide; ++x) samples[size_t(z) * kSide + size_t(x)] = uint16_t(x);
    root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(kSide, kSide, samples));
    MapSettings& settings = terrain.GetMapSettings();
    settings = MapSettings();
    settings.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\0-0\\";
    settings.heightMapName = "h.hgt";
    auto piece = std::make_shared<NuvorMapPiece>(&terrain);
    ASSERT_TRUE(piece->IsLoaded());
    terrain.SetPiece(NuvorTerrainManager::KeyOf(0, 0), piece);

    CircleFence f;
    f.radius = 500;
    f.centre = Vector3(1000, 77, 1000);
    Vector3 p[2];
    CircleFenceManager::GetCrossPoints(Vector3(0, 0, 1000), Vector3(10, 0, 1000), f, p);
    EXPECT_NEAR(p[0].x, 1500.0f, 0.01f);
    EXPECT_NEAR(p[0].y, 375.0f, 1.0f);
    EXPECT_NEAR(p[1].x, 500.0f, 0.01f);
    EXPECT_NEAR(p[1].y, 125.0f, 1.0f);
    // A fence at the piece's edge: the point beyond it (x 2400) takes the centre's height, the
    // other stands on the ground.
    f.centre = Vector3(1900, 77, 1000);
    CircleFenceManager::GetCrossPoints(Vector3(0, 0, 1000), Vector3(10, 0, 1000), f, p);
    EXPECT_FLOAT_EQ(p[0].y, 77.0f);
    EXPECT_NEAR(p[1].y, 350.0f, 1.0f);
    // A move along z: the points straight up and down z from the centre.
    f.centre = Vector3(1000, 77, 1000);
    CircleFenceManager::GetCrossPoints(Vector3(300, 0, 0), Vector3(300, 0, 900), f, p);
    EXPECT_NEAR(p[0].x, 1000.0f, 0.01f);
    EXPECT_NEAR(p[0].z, 1500.0f, 0.01f);
    EXPECT_NEAR(p[1].z, 500.0f, 0.01f);
    EXPECT_NEAR(p[0].y, 250.0f, 1.0f);
}

}  // namespace
