// Target selection, the player-combat minimum level and the cursor kinds.
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPLevels.h"
#include "Actor/Physics.h"
#include "Actor/SpherePack.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorTerrainCursor.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/MousePicker.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ProtocolData.h"
#include "action/BasicAction.h"
#include "app/state/ServiceCode.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastleTable.h"
#include "EntityManager/EntityFactory.h"
#include "platform/Window.h"
#include "support/CollisionKit.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/ScreenPortRecorder.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class Targets : public testing::Test {
protected:
    void SetUp() override {
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 500).At(1000, 10, 1000).Insert(world.Scene()));
        ASSERT_NE(player, nullptr);
        g_pPlayerEntity = player;
        targets = player->GetTargetSelect();
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    EntityObjectClass* Monster(uint32_t id, uint32_t state = 0x60006) {
        return kit::EntityBuilder(4, 1, id).At(1100, 10, 1000).State(state).Insert(world.Scene());
    }

    kit::EntityWorld world;
    CPlayer* player = nullptr;
    TargetSelectClass* targets = nullptr;
};

TEST_F(Targets, SelectingAttackingAndStopping) {
    EntityObjectClass* alive = Monster(7);
    EntityObjectClass* dead = Monster(8, EntityStates::kDead);
    targets->SelectTarget(alive);
    EXPECT_EQ(targets->GetTargetId(), alive->key);
    EXPECT_EQ(targets->GetMarkedId(), alive->key);
    targets->SelectTarget(dead);  // a dead monster is not selected
    EXPECT_EQ(targets->GetTargetId(), alive->key);
    targets->SelectTarget(nullptr);
    EXPECT_TRUE(targets->GetTargetId().IsNull());

    targets->AttackTarget(alive);
    EXPECT_EQ(targets->GetAttackTargetId(), alive->key);
    EXPECT_EQ(targets->GetAttackMode(), TargetSelectClass::kModeAttack);
    targets->SetAttackMode(TargetSelectClass::kModeServerAttack);
    targets->SetAttackTarget(alive);  // the same target with a mode set changes nothing
    EXPECT_EQ(targets->GetAttackMode(), TargetSelectClass::kModeServerAttack);
    EXPECT_EQ(targets->GetAttackTargetId(), alive->key);
    // Attacking oneself only clears the old attack.
    targets->SetAttackMode(TargetSelectClass::kModeAttack);
    targets->AttackTarget(player);
    EXPECT_FALSE(targets->IsAttacking());
    EXPECT_EQ(targets->GetAttackMode(), TargetSelectClass::kModeNone);

    // Ground items are picked up, NPCs interacted with.
    EntityObjectClass* item = kit::EntityBuilder(11, 1, 9).At(1050, 10, 1000).Insert(world.Scene());
    targets->SetAttackTarget(item);
    EXPECT_EQ(targets->GetAttackMode(), TargetSelectClass::kModePickUp);
    EXPECT_TRUE(targets->GetValidAttackTarget().IsNull());  // items are never attacked
    EntityObjectClass* npc = kit::EntityBuilder(5, 1, 10).At(1050, 10, 1000).Insert(world.Scene());
    targets->SetAttackTarget(npc);
    EXPECT_EQ(targets->GetAttackMode(), TargetSelectClass::kModeInteract);

    // Stopping with nothing targeted only clears the marked key.
    targets->StopAttack();
    targets->StopAttack();
    EXPECT_TRUE(targets->GetMarkedId().IsNull());
    EXPECT_FALSE(targets->HasAttackTarget());
}

// A player of mode byte 11, 12 or 13 is no attack target of another player; the bytes around them
// leave the target as it is.
TEST_F(Targets, PlayersOfModeBytesElevenToThirteenAreNoAttackTargets) {
    auto* other = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 501).At(1050, 10, 1000).Insert(world.Scene()));
    ASSERT_NE(other, nullptr);
    targets->SetAttackTarget(other);
    ASSERT_EQ(targets->GetAttackTargetId(), other->key);
    for (const int mode : {0, 10, 11, 12, 13, 14}) {
        other->SetAuthorityLevel(mode);
        EXPECT_EQ(targets->GetValidAttackTarget().IsNull(), mode >= 11 && mode <= 13) << mode;
    }
}

// Walking with the keyboard there is no click to attack with: a new target is attacked as it comes.
TEST_F(Targets, UnderKeyboardWalkingANewTargetIsAttackedAtOnce) {
    kit::ScreenPortRecorder screen;
    CBasicAction actions;
    targets->SetClickBlockTime(-100.0f);
    EntityObjectClass* monster = Monster(7);
    targets->SelectTarget(monster);
    targets->SetPendingTarget(monster->key);
    EXPECT_FALSE(targets->IsAttacking());
    screen.keyboardWalking = true;
    targets->SetPendingTarget(monster->key);
    EXPECT_EQ(targets->GetAttackTargetId(), monster->key);
}

TEST_F(Targets, SiegeBuildingsAreActedOnByTheirBuildingType) {
    struct Case {
        int buildingType;
        uint32_t id;
        int32_t mode;
    };
    // Binders (1, 2), sub-building binders (14) and add-ons (15) are acted on; the center (3) and
    // the gates (4-13) wait for their castle's record; other values are no siege building.
    const Case cases[] = {{1, 1, 5}, {2, 2, 5}, {14, 3, 5}, {15, 4, 5}, {3, 5, 0}, {7, 6, 0}, {0, 7, 0}};
    for (const Case& c : cases) {
        auto script = std::make_unique<CSiegeBuildingScript>();
        script->TypeWord = 0x320000u | uint32_t(c.buildingType + 100);
        script->BuildingType = c.buildingType;
        world.Templates().Insert(std::move(script));
        EntityObjectClass* building =
            kit::EntityBuilder(50, uint32_t(c.buildingType + 100), c.id).At(1100, 10, 1000).Insert(world.Scene());
        targets->StopAttack();
        targets->SetAttackTarget(building);
        EXPECT_EQ(targets->GetAttackMode(), c.mode) << c.buildingType;
        EXPECT_EQ(SiegeBuildings::IsSiegeBuilding(building->key), c.buildingType != 0) << c.buildingType;
    }
    int castle = -1, door = -1;
    EXPECT_FALSE(SiegeBuildings::GetCastleDoorIndex(EntityKey(0x320000u | 103, 0x0305), castle, door));
    EXPECT_EQ(castle, -1);
    auto gate = std::make_unique<CSiegeBuildingScript>();
    gate->TypeWord = 0x320000u | 200;
    gate->BuildingType = 9;
    world.Templates().Insert(std::move(gate));
    ASSERT_TRUE(SiegeBuildings::GetCastleDoorIndex(EntityKey(0x320000u | 200, 0x0305), castle, door));
    EXPECT_EQ(castle, 3);
    EXPECT_EQ(door, 5);
    EXPECT_EQ(SiegeBuildings::GetCastleCenterIndex(EntityKey(0x320000u | 103, 0x0305)), 5);

    // A castle stands where the castle binder the server shows does: its appear files the castle's
    // definition, so the server's castle is taken and its center acted on.
    SiegeCastleTable siege(&world.Templates());
    const EntityKey binderKey(0x320000u | 101, 0x0C000007u);  // building type 1, castle 7
    EntityAppearRecord appear;
    appear.key = binderKey;
    appear.position = Vector3(5000, 40, 6000);
    appear.angles = Vector3(0, 1.5f, 0);
    ASSERT_NE(CEntityFactory::GetInstance()->CreateNetEntity(&appear, nullptr), nullptr);
    const SiegeCastleDefinition* definition = siege.FindDefinition(7);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->origin.x, 5000.0f);
    EXPECT_EQ(definition->rotation.y, 1.5f);
    EXPECT_EQ(definition->baseTypeWord, binderKey.type);
    EXPECT_EQ(definition->baseId, binderKey.id);
    EXPECT_EQ(siege.FindDefinition(int32_t(binderKey.id & 0xFF)), definition);
    EXPECT_FALSE(siege.AddBinderDefinition(EntityKey(0x320000u | 103, 0x08), Vector3(), Vector3()));  // a center
    ASSERT_NE(siege.AddCastle(7, 1), nullptr);
    EntityObjectClass* center =
        kit::EntityBuilder(50, 103, 0xC0000000u | 7).At(1100, 10, 1000).Insert(world.Scene());
    targets->StopAttack();
    targets->SetAttackTarget(center);
    EXPECT_EQ(targets->GetAttackMode(), 5);
    // The castle shows near the player only: exactly 80000 away it is hidden.
    SiegeCastle* active = siege.FindCastle(7);
    ASSERT_NE(active, nullptr);
    siege.UpdateVisibility(SiegeVec3{5000 + 80000, 40, 6000});
    EXPECT_FALSE(active->visible);
    siege.UpdateVisibility(SiegeVec3{5000 + 79999, 40, 6000});
    EXPECT_TRUE(active->visible);
    siege.UpdateVisibility(SiegeVec3{5000, 40, 6000 + 80000});
    EXPECT_FALSE(active->visible);
}

TEST_F(Targets, TheLocalPlayersTerrainCursorsAreProjectedFromHigh) {
    kit::TempDataRoot data;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (data.Path() + "/client").c_str()));
    // A 4 x 2 image map: 4-byte name length, "EMP", width, height, then BGR rows.
    auto emp = [] {
        kit::LeBytes b;
        b.U32(3).Bytes("EMP").U32(4).U32(2).Bytes(std::string(4 * 2 * 3, '\x50'));
        return b.Str();
    };
    data.WriteFile("bitmaps/mouse/TerrainCursor.emp", emp());
    data.WriteFile("bitmaps/mouse/TerrainCursor_a.emp", emp());
    targets->CreateTerrainCursors();
    ASSERT_NE(targets->GetTerrainCursor(), nullptr);
    ASSERT_NE(targets->GetNoAreaCursor(), nullptr);
    EXPECT_TRUE(targets->GetTerrainCursor()->IsLoaded());
    EXPECT_EQ(targets->GetTerrainCursor()->GetTexture()->GetWidth(), 4);
    EXPECT_EQ(targets->GetTerrainCursor()->GetProjectionHeight(), 1500.0f);
    // Its picture missing, the no-area cursor stays without one, still projected from 1500.
    EXPECT_FALSE(targets->GetNoAreaCursor()->IsLoaded());
    EXPECT_EQ(targets->GetNoAreaCursor()->GetProjectionHeight(), 1500.0f);
    EXPECT_EQ(NuvorTerrainCursor(nullptr).GetProjectionHeight(), 100.0f);
    targets->DestroyTerrainCursors();
    EXPECT_EQ(targets->GetTerrainCursor(), nullptr);
}

TEST_F(Targets, SkillTargetLivesTwoSeconds) {
    EntityObjectClass* monster = Monster(7);
    targets->SetSkillTarget(monster->key, 10.0f);
    EXPECT_TRUE(targets->HasAttackTarget());
    EXPECT_EQ(targets->GetAttackTargetId(), monster->key);
    targets->ExpireSkillTarget(12.0f);
    EXPECT_EQ(targets->GetSkillTarget(), monster->key);
    targets->ExpireSkillTarget(12.01f);
    EXPECT_TRUE(targets->GetSkillTarget().IsNull());
}

TEST_F(Targets, LeavingAServerRunAttackTellsTheServerOnlyFromModeTwo) {
    CProtocolDataPool pool(300, 50);
    CDisposer core(0, 20000);
    RegisterEntityRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(core.ConnectServer(server.HostPort().c_str(), 1, server.Port()));
    ASSERT_TRUE(server.WaitForClient());
    EntityObjectClass* monster = Monster(7);
    targets->AttackTarget(monster);
    targets->StopAttack();  // mode 1: nothing to tell
    targets->AttackTarget(monster);
    targets->SetAttackMode(TargetSelectClass::kModeServerAttack);
    targets->StopAttack();
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_FALSE(server.WaitForFrames(2, 100));
    const auto frames = server.Received();
    EXPECT_EQ(frames[0].opcode, 0x1308u);
    EXPECT_TRUE(frames[0].body.empty());
}

TEST_F(Targets, PickingStartsTheRayNearThePlayerAndFiltersKinds) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    PhysicsClass physics;
    kit::PlaneTerrain ground(0.0f);
    kit::TerrainScope terrain(physics, ground);
    InputDeviceClass input;
    MousePickerClass picker;
    player->position = Vector3(1000, 0, 1000);
    engine.Camera().SetLookAt(1000, 3000, -1000, 1000, 0, 1000);
    // A roof half-way between the camera and the player.
    EntityObjectClass* roof = kit::InsertBoxEntity(world, 6, 1, 40, Vector3(1000, 1500, 0), Vector3(-3000, -50, -3000),
                                                   Vector3(3000, 50, 3000), false);
    int px = 0, py = 0;
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(1000, 0, 1000), px, py));
    // Above the player on the screen: the ray starts near the player, under the roof.
    input.m_MouseX = px;
    input.m_MouseY = py - 40;
    targets->SetTargetId(roof->key);
    EntityObjectClass* picked = roof;
    Vector3 point;
    ASSERT_TRUE(picker.PickUnderCursor(true, picked, point));
    EXPECT_EQ(picked, nullptr);
    EXPECT_NEAR(point.y, 0.0f, 1.0f);
    EXPECT_GT(point.z, 1000.0f);
    EXPECT_TRUE(targets->GetTargetId().IsNull());
    EXPECT_TRUE(picker.GetPickedKey().IsNull());
    // On the player itself the ray starts at the camera and meets the roof, whose kind is filtered.
    input.m_MouseX = px;
    input.m_MouseY = py;
    ASSERT_TRUE(picker.PickUnderCursor(false, picked, point));
    EXPECT_EQ(picked, nullptr);
    EXPECT_NEAR(point.y, 1550.0f, 1.0f);
    // A static model's walkable top: the point goes 50 past where the ray met it (at z -33.3).
    EXPECT_NEAR(point.z, -1000.0f + 2000.0f * 1450.0f / 3000.0f + 50.0f, 3.0f);
    // A monster under the cursor passes the filter.
    EntityObjectClass* monster = kit::InsertBoxEntity(world, 4, 1, 41, Vector3(1000, 0, 1300), Vector3(-100, 0, -100),
                                                      Vector3(100, 200, 100), false);
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(1000, 100, 1300), px, py));
    input.m_MouseX = px;
    input.m_MouseY = py;
    ASSERT_TRUE(picker.PickUnderCursor(true, picked, point));
    EXPECT_EQ(picked, monster);
    // A character: the point goes 80 past the ray's hit on its top (z 1220.7), down on the ground.
    EXPECT_NEAR(point.z, -1000.0f + 2300.0f * 2800.0f / 2900.0f + 80.0f, 3.0f);
    EXPECT_NEAR(point.y, 0.0f, 0.5f);
    EXPECT_EQ(targets->GetTargetId(), monster->key);
    EXPECT_EQ(picker.GetPickedKey(), monster->key);
    // The picked monster is lit 150 above it and 200 toward the camera; the roof never was.
    const float len = std::sqrt(3000.0f * 3000.0f + 2000.0f * 2000.0f);
    const MousePickerClass::HighlightLight& light = picker.GetHighlightLight();
    EXPECT_EQ(light.entity, monster->key);
    EXPECT_TRUE(light.on);
    EXPECT_NEAR(light.position.x, 1000.0f, 0.01f);
    EXPECT_NEAR(light.position.y, 150.0f + 200.0f * 3000.0f / len, 0.01f);
    EXPECT_NEAR(light.position.z, 1300.0f - 200.0f * 2000.0f / len, 0.01f);
    EXPECT_EQ(light.intensity, 0.5f);
    EXPECT_EQ(light.range, 1000.0f);
    EXPECT_EQ(light.attenuation.y, 0.0025f);
    EXPECT_EQ(light.colour.x, 1.0f);
    // The hover pick: the monster's box under the cursor finds it; beside the box, still inside its
    // culling sphere, nothing is hovered.
    EXPECT_EQ(picker.PickEntityUnderCursor(), monster);
    // A preview copy under the cursor is neither hovered nor clicked.
    monster->previewOnly = 1;
    EXPECT_EQ(picker.PickEntityUnderCursor(), nullptr);
    ASSERT_TRUE(picker.PickUnderCursor(true, picked, point));
    EXPECT_EQ(picked, nullptr);
    monster->previewOnly = 0;
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(1230, 100, 1300), px, py));
    input.m_MouseX = px;
    input.m_MouseY = py;
    ASSERT_NE(monster->cullingSphere, nullptr);
    EXPECT_LT(230.0f, monster->cullingSphere->radius);
    EXPECT_EQ(picker.PickEntityUnderCursor(), nullptr);
    // Kind 50 answers only as a siege building (its template says so): without one, nothing.
    EntityObjectClass* post = kit::InsertBoxEntity(world, 50, 1, 42, Vector3(1400, 0, 1300), Vector3(-100, 0, -100),
                                                   Vector3(100, 200, 100), false);
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(1400, 100, 1300), px, py));
    input.m_MouseX = px;
    input.m_MouseY = py;
    ASSERT_TRUE(picker.PickUnderCursor(true, picked, point));
    EXPECT_EQ(picked, nullptr);
    EXPECT_TRUE(picker.GetPickedKey().IsNull());
    EXPECT_EQ(targets->GetTargetId(), post->key);  // the target follows the ray as it is
    // Without a player nothing is picked.
    g_pPlayerEntity = nullptr;
    EXPECT_FALSE(picker.PickUnderCursor(false, picked, point));
}

// With the camera low behind the player, a figure between them is what the pointer points at, above
// the player's feet on the screen: it is picked (a roof there still is not).
TEST_F(Targets, AFigureBetweenTheCameraAndThePlayerIsPicked) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    PhysicsClass physics;
    kit::PlaneTerrain ground(0.0f);
    kit::TerrainScope terrain(physics, ground);
    InputDeviceClass input;
    MousePickerClass picker;
    player->position = Vector3(1000, 0, 1000);
    engine.Camera().SetLookAt(1000, 250, -200, 1000, 150, 1000);
    EntityObjectClass* near = kit::InsertBoxEntity(world, 4, 1, 51, Vector3(1000, 0, 700), Vector3(-40, 0, -40),
                                                   Vector3(40, 200, 40), false);
    int px = 0, py = 0, nx = 0, ny = 0;
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(1000, 0, 1000), px, py));
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(1000, 150, 700), nx, ny));
    ASSERT_LT(ny + 5, py) << "the near figure's top is above the player's feet on the screen";
    input.m_MouseX = nx;
    input.m_MouseY = ny;
    EntityObjectClass* picked = nullptr;
    Vector3 point;
    ASSERT_TRUE(picker.PickUnderCursor(false, picked, point));
    EXPECT_EQ(picked, near);
    EXPECT_EQ(picker.PickEntityUnderCursor(), near);
}

TEST(PvPMinLevel, PlaceContentAffectAndService) {
    kit::TempDataRoot root;
    kit::EntityWorld world;
    kit::RegionGrid grid(root, {kit::RegionGrid::kBattlefield, kit::RegionGrid::kRoom125, kit::RegionGrid::kWarRoom});
    EXPECT_EQ(GetPvPMinLevel(nullptr), 0);
    auto* player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 500).Insert(world.Scene()));
    ASSERT_NE(player, nullptr);
    const int savedService = ServiceCode;
    struct Case {
        kit::RegionGrid::Place place;
        int service;
        int level;
    } cases[] = {
        {kit::RegionGrid::kBattlefield, 8, 90},
        {kit::RegionGrid::kWarRoom, 8, 30},
        {kit::RegionGrid::kRoom125, 8, 100},  // content 45 off: the service decides
        {kit::RegionGrid::kRoom125, 9, 115},
        {kit::RegionGrid::kRoom125, 11, 115},
        {kit::RegionGrid::kRoom125, 1, 30},
    };
    for (const Case& c : cases) {
        ServiceCode = c.service;
        player->position = Vector3(kit::RegionGrid::X(c.place), 0, kit::RegionGrid::Z(c.place));
        EXPECT_EQ(GetPvPMinLevel(player), c.level) << c.place.room << " service " << c.service;
    }
    ServiceCode = savedService;
}

TEST(CursorKinds, ImagesHotSpotsDecalAndTextureCursor) {
    plat::MainWindow::UseHeadless(true);
    plat::MainWindow::Create("Kavel", 640, 480, &plat::DefWindowProcedure);
    {
        kit::UiImages images;
        // Each cursor image a size of its own, so the window's cursor tells which one is shown.
        for (int i = 0; i < 14; ++i) ASSERT_TRUE(images.Add(CursorManagerClass::kFirstImageId + i, 8 + i, 8 + i));
        ASSERT_TRUE(images.Add(5000, 20, 30));
        int w = 0, h = 0;
        CursorManagerClass cursors;
        EXPECT_EQ(cursors.GetCursorKind(), 1);
        plat::MainWindow::GetCursorImageSize(w, h);
        EXPECT_EQ(w, 9);  // image 1: 61954
        // The same kind again does not touch the window's cursor.
        plat::MainWindow::SetCursorImage({}, 0, 0, 0, 0);
        cursors.SetCursorKind(1);
        plat::MainWindow::GetCursorImageSize(w, h);
        EXPECT_EQ(w, 0);
        cursors.SetCursorKind(13);
        plat::MainWindow::GetCursorImageSize(w, h);
        EXPECT_EQ(w, 8 + 11);  // kind 13 shows image 11
        EXPECT_TRUE(cursors.GetGroundDecal().IsEnabled());
        EXPECT_TRUE(cursors.IsGroundTargetInRange());
        cursors.SetCursorKind(14);
        EXPECT_TRUE(cursors.IsGroundTargetOutOfRange());
        cursors.SetCursorKind(1);
        EXPECT_FALSE(cursors.GetGroundDecal().IsEnabled());
        ASSERT_TRUE(cursors.SetCursorTexture(images.Registry().GetImageRef(5000)));
        EXPECT_EQ(cursors.GetCursorKind(), CursorManagerClass::kTextureKind);
        plat::MainWindow::GetCursorImageSize(w, h);
        EXPECT_EQ(h, 30);
        cursors.SetCursorKind(1);  // a real kind replaces the icon cursor
        EXPECT_TRUE(cursors.GetCursorTexture().IsNull());
        EXPECT_NE(cursors.GetImage(16), nullptr);
        cursors.Release();
        plat::MainWindow::GetCursorImageSize(w, h);
        EXPECT_EQ(w, 0);
        CursorManagerClass disabled(false);
        EXPECT_EQ(disabled.GetCursorKind(), CursorManagerClass::kNoKind);
        disabled.SetCursorKind(3);
        EXPECT_EQ(disabled.GetCursorKind(), CursorManagerClass::kNoKind);
        EXPECT_EQ(disabled.GetImage(1), nullptr);
    }
    plat::MainWindow::Destroy();
    plat::MainWindow::UseHeadless(false);
}

}  // namespace
