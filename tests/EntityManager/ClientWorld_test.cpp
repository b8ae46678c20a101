// The client world around the player: tile presence, the tile (5,1) mode, loading and ageing map
// tiles, instance zones, placement files into cells and the cells' entities, and the tree shadows.
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityClasses.h"
#include "app/base/ConsoleVariables.h"
#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"
#include "support/WorldFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr float kTile = 512.0f * 512.0f;  // world units per tile
constexpr int32_t kCellSpan = 512 * 32;

size_t RecordCount(const TileSlot& slot) {
    size_t n = 0;
    for (const PlacementCell& cell : slot.cells) n += cell.records.size();
    return n;
}

struct World : ::testing::Test {
    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    std::unique_ptr<CVariableManagerClass> cvars;
    std::unique_ptr<kit::EntityWorld> entities;
    NuvorLightList* lights = nullptr;  // the environment's
    std::unique_ptr<EnviornmentSystemClass> environment;
    std::unique_ptr<ClientWorldClass> world;

    void SetUp() override {
        kit::PrefDesc pref;
        root.WriteFile("world/pref/base.prf", kit::PrefFile(pref));
        cvars = std::make_unique<CVariableManagerClass>();
    }
    void TearDown() override {
        world.reset();
        environment.reset();
        lights = nullptr;
        entities.reset();
    }
    // A tile with its ".map" header (tile numbers as given) and an entity file of the records.
    void Tile(int x, int y, const std::vector<kit::PlacementDesc>& records, int fileX = -1, int fileY = -1) {
        const std::string name = std::to_string(x) + "-" + std::to_string(y);
        kit::MapHeaderDesc header;
        header.tileX = fileX < 0 ? x : fileX;
        header.tileY = fileY < 0 ? y : fileY;
        header.strings[3] = name + ".eti";
        root.WriteFile("world/" + name + "/" + name + ".map", kit::MapHeaderFile(header));
        root.WriteFile("world/" + name + "/" + name + ".eti", kit::PlacementFile(true, 1.0f, records));
    }
    void Build() {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        kit::EntityWorld::Options options;
        options.sceneGraph = false;
        entities = std::make_unique<kit::EntityWorld>(options);
        // The templates of what the tiles place (buildings 6, trees 7, lights 13; the generated tile's
        // building, tree and light) and of the camera, as the game's tables hold them.
        for (uint32_t typeWord : {0x60000u, 0x60001u, 0x70001u, 0xD0000u, HCamera::kTypeWord})
            entities->AddTemplate(typeWord);
        auto* sky = new NuvorEnvironment(engine.root.get());
        engine.root->AttachSky(sky);
        lights = &sky->GetLights();
        environment = std::make_unique<EnviornmentSystemClass>();
        world = std::make_unique<ClientWorldClass>(engine.root.get(), g_pEntityTemplateDb);
    }
    NuvorTerrainManager& Terrain() { return *world->GetTerrainManager(); }
};

kit::PlacementDesc Record(uint32_t kind, int32_t number, float x, float z) {
    kit::PlacementDesc r;
    r.typeWord = kind << 16;
    r.number = number;
    r.position[0] = x;
    r.position[2] = z;
    return r;
}

TEST_F(World, StartUpScansTilesAndAppliesThePreferences) {
    Tile(2, 3, {});
    root.WriteFile("world/2-3/2-3Sound.eti", kit::PlacementFile(false, 0.0f, {Record(16, 1, 10.0f, 10.0f)}));
    Build();
    EXPECT_EQ(world->GetPresence(2, 3), 6u);
    EXPECT_EQ(world->GetPresence(3, 2), 0u);
    EXPECT_EQ(world->GetPrefs().skyName, "sky01");
    EXPECT_EQ(Terrain().GetCellSize(), 512.0f);
    EXPECT_EQ(engine.Camera().GetFar(), 80000.0f);
    EXPECT_EQ(lights->GetLightCount(), 2u);
    EXPECT_NE(g_pSceneGraph, nullptr);
    EXPECT_NE(DescribeWorld(*world).find("1 tile(s) with a map file, 1 with a sound placement file"), std::string::npos);
}

TEST_F(World, PlacementRecordsOfBothVersionsGoIntoTheirCells) {
    Build();
    const std::vector<kit::PlacementDesc> records = {
        Record(6, 1, 100.0f, 100.0f),
        Record(7, 2, -1.0f, 3.0f * kCellSpan + 5.0f),   // truncates to cell 0
        Record(7, 3, 16.0f * kCellSpan, 10.0f),         // outside the grid
        Record(5, 4, 10.0f, 10.0f),                     // characters come from elsewhere
        Record(29, 5, 10.0f, 10.0f),                    // portal, SHOW_POTAL 0
        Record(7, 65536, 10.0f, 10.0f),                 // would collide with the next tile's ids
    };
    for (const bool wide : {true, false}) {
        TileSlot slot;
        const std::string path = root.WriteFile("p.eti", kit::PlacementFile(true, wide ? 1.0f : 0.9f, records));
        ASSERT_TRUE(world->LoadEntityFile(slot, path, kTile, 0.0f, 2.0f * kTile, kCellSpan));
        EXPECT_TRUE(slot.loaded);
        ASSERT_EQ(RecordCount(slot), 2u) << (wide ? "68-byte records" : "52-byte records");
        const PlacementRecord& first = *slot.cells[0].records[0];
        EXPECT_EQ(first.key.id, 1u + (2u * 64u + 1u) * 65536u);
        EXPECT_FLOAT_EQ(first.position.x, kTile + 100.0f);
        ASSERT_EQ(slot.cells[3].records.size(), 1u);
        // x = -1 from the origin lies in the tile before: its id counts from that tile.
        EXPECT_EQ(slot.cells[3].records[0]->key.id, 2u + (2u * 64u + 0u) * 65536u);
    }
    cvars->SetVariable("SHOW_POTAL", "1");
    if (GetCVarValue("SHOW_POTAL") == 1.0) {
        TileSlot slot;
        ASSERT_TRUE(world->LoadEntityFile(slot, root.WriteFile("q.eti", kit::PlacementFile(false, 0.0f, records)), 0.0f,
                                          0.0f, 0.0f, kCellSpan));
        EXPECT_EQ(RecordCount(slot), 3u);
    }
}

TEST_F(World, AHeaderOfAnotherTileIsRefusedAndTheNextTileStillLoads) {
    Tile(3, 2, {Record(6, 1, 100.0f, 100.0f)}, 3, 3);
    Tile(0, 0, {Record(6, 1, 100.0f, 100.0f)});
    Build();
    world->EnterAt(3.0f * kTile + 1000.0f, 0.0f, 2.0f * kTile + 1000.0f, 1);
    EXPECT_FALSE(world->GetSlot(3, 2)->loaded);
    ASSERT_NE(g_pWorldMapInfo, nullptr);
    EXPECT_EQ(g_pWorldMapInfo->tileY, 3);
    world->EnterAt(1000.0f, 0.0f, 1000.0f, 1);
    EXPECT_TRUE(world->GetSlot(0, 0)->loaded);
    // Tiles outside 0..15 load and update nothing.
    EXPECT_FALSE(world->LoadTile(16, 0, 3, Vector3(16.0f * kTile, 0.0f, 0.0f)));
}

TEST_F(World, CellsWithinSevenMaterialiseAndFarOnesReleaseOnlyAfterThirtySeconds) {
    // One light in cell (0, 0) and one in cell (15, 15) of tile (0, 0).
    Tile(0, 0, {Record(13, 1, 100.0f, 100.0f), Record(13, 2, 15.5f * kCellSpan, 15.5f * kCellSpan)});
    Build();
    world->EnterAt(100.0f, 0.0f, 100.0f, 1);
    TileSlot& slot = *world->GetSlot(0, 0);
    ASSERT_TRUE(slot.loaded);
    EXPECT_TRUE(slot.cells[0].materialised);
    EXPECT_TRUE(slot.cells[7 * 16].materialised);
    EXPECT_FALSE(slot.cells[8 * 16].materialised);
    EXPECT_FALSE(slot.cells[255].materialised);
    EXPECT_EQ(world->GetPlacementCount(), 1);
    ASSERT_NE(slot.cells[0].records[0]->entity, nullptr);
    EXPECT_EQ(lights->GetLightCount(), 3u);  // the preferences' two and the placed one
    // To the far corner: cell (0, 0) is 21 cells away, but only 10 s have passed.
    clock.AdvanceMs(10000);
    world->UpdateAroundPosition(15.5f * kCellSpan, 0.0f, 15.5f * kCellSpan, 1);
    EXPECT_TRUE(slot.cells[0].materialised);
    EXPECT_TRUE(slot.cells[255].materialised);
    clock.AdvanceMs(20000);
    world->UpdateAroundPosition(15.5f * kCellSpan, 0.0f, 15.5f * kCellSpan, 1);
    EXPECT_FALSE(slot.cells[0].materialised);
    EXPECT_EQ(slot.cells[0].records[0]->entity, nullptr);
    EXPECT_EQ(world->GetPlacementCount(), 1);
    EXPECT_EQ(lights->GetLightCount(), 3u);
}

TEST_F(World, TileFiveOneSwitchesPreferencesAndLoadsOnlyTheTileUnderfoot) {
    Tile(5, 1, {Record(13, 1, 100.0f, 100.0f)});
    Tile(4, 1, {});
    Build();
    const uint32_t evictions = engine.device->EvictionCount();
    world->EnterAt(5.0f * kTile + 100.0f, 0.0f, kTile + 100.0f, 1);
    EXPECT_TRUE(world->IsSingleTileMode());
    EXPECT_FALSE(environment->fixedDaylight);
    EXPECT_GT(engine.device->EvictionCount(), evictions);
    ASSERT_NE(Terrain().FindEntry(5, 1), nullptr);
    EXPECT_NE(Terrain().FindEntry(5, 1)->requestId, 0);
    const PieceEntry* west = Terrain().FindEntry(4, 1);
    EXPECT_TRUE(!west || west->requestId == 0);
    // Far cells are never released in this mode.
    clock.AdvanceMs(60000);
    world->UpdateAroundPosition(5.0f * kTile + 15.5f * kCellSpan, 0.0f, kTile + 15.5f * kCellSpan, 1);
    EXPECT_TRUE(world->GetSlot(5, 1)->cells[0].materialised);
    world->UpdateAroundPosition(1000.0f, 0.0f, 1000.0f, 1);
    EXPECT_FALSE(world->IsSingleTileMode());
    EXPECT_TRUE(environment->fixedDaylight);
}

TEST_F(World, TheTileCacheAgesByIdleTimeAndEvictsOneLeastRecentlyUsed) {
    // The pieces held here only stand for cached ones: made without a height map, each says so.
    kit::MessageBoxRecorder boxes;
    Build();
    NuvorTerrainManager& terrain = Terrain();
    const double now = NuvorPerformanceTime();
    auto hold = [&](int x, double idle) {
        auto piece = std::make_shared<NuvorMapPiece>(&terrain);
        piece->SetKeepUntil(now - idle);
        terrain.SetPiece(NuvorTerrainManager::KeyOf(x, 0), piece);
    };
    hold(0, 120.0);
    hold(1, 120.001);
    world->AgeTileCache();
    EXPECT_NE(terrain.FindEntry(0, 0)->piece, nullptr) << "exactly 120 s idle stays";
    EXPECT_EQ(terrain.FindEntry(1, 0)->piece, nullptr);
    terrain.RemovePiece(NuvorTerrainManager::KeyOf(0, 0));
    const double idles[6] = {10, 20, 50, 40, 30, 5};
    for (int x = 0; x < 6; ++x) hold(x, idles[x]);
    world->AgeTileCache();
    for (int x = 0; x < 6; ++x) EXPECT_EQ(terrain.FindEntry(x, 0)->piece == nullptr, x == 2) << x;
    world->AgeTileCache();  // five left: nothing more
    size_t held = 0;
    for (int x = 0; x < 6; ++x) held += terrain.FindEntry(x, 0)->piece != nullptr;
    EXPECT_EQ(held, 5u);
    ASSERT_EQ(boxes.Boxes().size(), 8u);
    for (const auto& box : boxes.Boxes()) EXPECT_EQ(box.text, "map 0 0 heightmapsize wrong ");
}

TEST_F(World, TheLoadRadiusIsOneDuringAndFiveSecondsAfterABlockingLoad) {
    Build();
    EXPECT_EQ(world->GetLoadRadius(), 2);  // far 80000 over blocks of 32768
    world->BeginBlocking(1);
    EXPECT_EQ(world->GetLoadRadius(), 1);
    world->EndBlocking();
    clock.AdvanceMs(4999);
    EXPECT_EQ(world->GetLoadRadius(), 1);
    clock.AdvanceMs(2);
    EXPECT_EQ(world->GetLoadRadius(), 2);
}

TEST_F(World, EachInstanceZoneReadsItsOwnPlacementFiles) {
    kit::MapHeaderDesc header;
    header.strings[3] = "zone.eti";
    for (const char* zone : {"zoneA", "zoneB"}) {
        const std::string folder = std::string("world/instancezone/") + zone + "/";
        root.WriteFile(folder + zone + ".map", kit::MapHeaderFile(header));
        std::vector<kit::PlacementDesc> records = {Record(6, 1, 100.0f, 100.0f)};
        if (zone[4] == 'B') records.push_back(Record(6, 2, 200.0f, 200.0f));
        root.WriteFile(folder + "zone.eti", kit::PlacementFile(true, 1.0f, records));
    }
    Build();
    world->EnterInstanceZone("zoneA");
    EXPECT_TRUE(world->IsInstanceMode());
    ASSERT_NE(g_pWorldMapInfo, nullptr);
    EXPECT_EQ(g_pWorldMapInfo->strings[3], "zone.eti") << g_pWorldMapInfo->mapFolder;
    EXPECT_EQ(RecordCount(*world->GetSlot(6, 5)), 1u);
    world->LeaveInstanceZone();
    EXPECT_FALSE(world->GetSlot(6, 5)->loaded);
    world->EnterInstanceZone("zoneB");
    EXPECT_EQ(RecordCount(*world->GetSlot(6, 5)), 2u);
    world->LeaveInstanceZone();
    // A name that leaves the instance-zone folder is refused.
    world->EnterInstanceZone("..\\..\\zoneB");
    EXPECT_FALSE(world->IsInstanceMode());
    EXPECT_EQ(RecordCount(*world->GetSlot(6, 5)), 0u);
}

TEST_F(World, TheGeneratedTileLoadsItsPlacementFilesOnEntry) {
    const std::string command = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-makemap '" + KAVEL_SOURCE_DIR +
                                "/data' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Build();
    world->EnterAt(20000.0f, 0.0f, 20000.0f, 1);
    // data/world/0-0.txt: five entity records (the road beacon and the portal trigger among them) and
    // one sound record, all within the tile.
    const TileSlot& slot = *world->GetSlot(0, 0);
    ASSERT_TRUE(slot.loaded);
    EXPECT_EQ(RecordCount(slot), 6u);
    ASSERT_EQ(slot.cells[1 * 16 + 1].records.size(), 3u);  // (20000, 20000), (21000, 19000), (22000, 22000)
    EXPECT_EQ(slot.cells[1 * 16 + 1].records[0]->key.type, 0x70001u);
    // The trigger's line carries its volume: a sphere 70 across.
    ASSERT_FALSE(slot.cells[0].records.empty());
    const PlacementRecord& trigger = *slot.cells[0].records.back();
    EXPECT_EQ(trigger.key.type, 0x1E0E6Eu);
    EXPECT_FLOAT_EQ(trigger.scale.x, 70.0f);
    EXPECT_FLOAT_EQ(trigger.scale.z, 70.0f);
    EXPECT_NE(Terrain().FindEntry(0, 0)->piece, nullptr);
}

// A tile's terrain piece is built on the actor cache's loader and handed to the terrain's table; an
// unloaded tile lets it go, also when the unload came before the loader built it; while blocking it
// is there when the load returns.
TEST_F(World, TilePiecesAreBuiltOnTheLoaderAndLetGoWithTheirTile) {
    Tile(2, 2, {});
    root.WriteFile("world/2-2/2-2.hgt", kit::HeightMapHeadered(513, 513, std::vector<uint16_t>(513 * 513, 300)));
    Build();
    ActorCacheManager cache(false);
    const float x = 2.5f * kTile, z = 2.5f * kTile;
    // Unloaded before the loader ran: neither the loader nor the table keeps the piece.
    world->UpdateAroundPosition(x, 0.0f, z, 1);
    ASSERT_NE(Terrain().FindEntry(2, 2), nullptr);
    EXPECT_NE(Terrain().FindEntry(2, 2)->requestId, 0);
    EXPECT_EQ(Terrain().PeekPiece(2, 2), nullptr);
    world->UncacheTile(2, 2);
    ASSERT_TRUE(cache.StartLoaders());
    EXPECT_TRUE(kit::Eventually([&] { return cache.Pending() == 0 && cache.MapPieceCount() == 0; }));
    EXPECT_EQ(Terrain().PeekPiece(2, 2), nullptr);
    // Loaded on the loader thread.
    world->UpdateAroundPosition(x, 0.0f, z, 1);
    EXPECT_TRUE(kit::Eventually([&] { return Terrain().PeekPiece(2, 2) != nullptr; }));
    EXPECT_EQ(cache.MapPieceCount(), 1u);
    // The loader gave the piece the water of the tile's header (flag 1, level 6).
    float level = 0.0f;
    EXPECT_TRUE(Terrain().GetWaterLevel(x, z, level));
    EXPECT_EQ(level, 6.0f);
    EXPECT_TRUE(world->IsTerrainReadyAt(Vector3(x, 0.0f, z)));
    world->UncacheTile(2, 2);
    EXPECT_EQ(Terrain().PeekPiece(2, 2), nullptr);
    EXPECT_TRUE(kit::Eventually([&] { return cache.MapPieceCount() == 0; }));
    // World entry blocks: the piece is in the table before EnterAt returns.
    world->EnterAt(x, 0.0f, z, 1);
    EXPECT_NE(Terrain().PeekPiece(2, 2), nullptr);
}

// ---------------------------------------------------------------- tree shadows

TEST_F(World, TreeShadowsNeedARadiusOf300AndTheCameraWithin15000AndStopAtTwenty) {
    Build();
    CStaticProjectShadowManager trees(engine.root.get());
    engine.Camera().SetLookAt(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<std::unique_ptr<EntityObjectClass>> owned;
    auto tree = [&](uint32_t id, float radius, float z) {
        auto entity = std::make_unique<EntityObjectClass>();
        entity->key = EntityKey(7u << 16, id);
        entity->position = Vector3(0.0f, 0.0f, z);
        entity->collisionBase = std::make_unique<EntityCollisionBase>();
        entity->collisionBase->boundingRadius = radius;
        entity->actor = std::make_unique<StaticActorClass>(entity.get(), nullptr);
        auto part = std::make_shared<ActorPart>(ActorPartRequest{});
        part->MarkArrived();
        entity->actor->AddPart(part);
        owned.push_back(std::move(entity));
        return owned.back().get();
    };
    EXPECT_FALSE(trees.Register(tree(1, 299.0f, 1000.0f)));
    EXPECT_FALSE(trees.Register(tree(2, 400.0f, 15001.0f)));
    for (uint32_t i = 0; i < 20; ++i) EXPECT_TRUE(trees.Register(tree(10 + i, 400.0f, 1000.0f + float(i)))) << i;
    EXPECT_FALSE(trees.Register(tree(99, 400.0f, 1000.0f)));
    EXPECT_EQ(trees.ActiveCount(), 20u);
    // A tree that registers again keeps its texture.
    EXPECT_TRUE(trees.Register(owned[2].get()));
    trees.Recycle();
    EXPECT_EQ(trees.KeptCount(), 20u);
    EXPECT_EQ(trees.FreeCount(), 0u);
    trees.Reclaim();  // free textures run short: the kept ones go back
    EXPECT_EQ(trees.FreeCount(), 20u);
    // The scene's visibility pass registers the trees it sees.
    EntityObjectClass* seen = kit::EntityBuilder(7, 0, 500).At(0.0f, 0.0f, 2000.0f).Radius(400.0f).Insert(*world->GetSceneGraph());
    ASSERT_NE(seen, nullptr);
    seen->actor = std::make_unique<StaticActorClass>(seen, nullptr);
    auto part = std::make_shared<ActorPart>(ActorPartRequest{});
    part->MarkArrived();
    seen->actor->AddPart(part);
    world->GetSceneGraph()->UpdateVisibility();
    EXPECT_EQ(trees.ActiveCount(), 1u);
}

}  // namespace
