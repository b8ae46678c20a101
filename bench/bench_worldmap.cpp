// One frame of window 13 showing a region tile: the tile picture, the 300 dots of a running route,
// the player arrow, 5 party marks, 40 non-player character marks and the search arrow, against the
// same sprites handed straight to the batcher at precomputed places. The same for the town map of
// map 10 (its 40 marks placed through the town's cell conversion) and for the dungeon map (the
// room picture, the arrow and the five party marks). Every image the interface registry names has a
// picture here, so the maps' buttons and the 40 mark buttons draw as in the game and the baseline
// replays all of their sprites. What the frame costs beyond them is the window's own work: each
// image is looked up by its registry id at every draw (a map of some 950 ids), and each mark button
// is placed with its three pictures before it is shown; on the town and dungeon maps, whose
// sprites are few, that is most of the frame.
#include "EntityObject/PlayerEntity.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIPositionMarkList.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "PathFind/KavelNaviMeshStream.h"
#include "PathFind/NaviMeshRegistry.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommandStates.h"
#include "PathFind/PathFindManager.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "platform/FileSystem.h"
#include "tables/RegionMgr.h"
#include "tables/TableSchemas.h"

#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/NaviFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bench_worldmap {

constexpr float kWorldMapTile = 262144.0f;
constexpr int kWorldMapNpcs = 40, kWorldMapParty = 5, kWorldMapWaypoints = 300, kDungeonCell = 300;
constexpr int kTownMapNumber = 10;

// Writes the picture under every file name of the laid-out interface image registry, except the
// bitmap fonts' pages.
void WriteRegistryPictures(const kit::TempDataRoot& root, const std::string& picture) {
    std::istringstream lines(root.ReadFile("data/InterfaceTexture.cit"));
    std::string line, folder;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "$") {
            folder = second;
            std::replace(folder.begin(), folder.end(), '\\', '/');
            std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            continue;
        }
        if (second.empty() || second.rfind("bitmapfont", 0) == 0) continue;
        std::transform(second.begin(), second.end(), second.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        root.WriteFile("bitmaps/" + folder + "/" + second, picture);
    }
}

struct WorldMapFrameSetup {
    kit::TempDataRoot root;
    kit::TextInputRig rig;  // the memo editor's text input
    kit::RecordingEngine engine;
    CContentsManager contents;
    kit::TextQueue queue;
    std::unique_ptr<CUITextureMgr> textures;
    std::unique_ptr<CUIMgr> ui;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<PathFindManager> paths;
    KavelMiniMap::KavelMapManager* images = nullptr;
    void* mesh = nullptr;
    CWorldMapManager* map = nullptr;

    WorldMapFrameSetup() {
        kit::WriteWindowLayouts(root);
        const std::string picture = kit::TargaQtxFile({16, 16, 32, false, false, 0, kit::CheckerPixels});
        for (const char* name : {"bitmaps/interface4/minimap/minimap_charpos.qtx", "bitmaps/interface4/worldmap/worldmap_arrow.qtx",
                                 "bitmaps/interface4/minimap/minimap_point_monstar.qtx"})
            root.WriteFile(name, picture);
        kit::RecordFileBuilder regions(RegionTableLayout());
        regions.Add().Set("ID", 1).Set("KoreanName", "Meadow").Set("WorldMapIndex", 1);
        regions.WriteTo(root, "data/Region.bin");
        kit::RecordFileBuilder rooms(RoomTableLayout());
        rooms.Add().Set("ID", 2).Set("KoreanName", "Barn").Set("MapIndex", 4);
        rooms.Add().Set("ID", 3).Set("KoreanName", "Crypt").Set("MapIndex", -1);
        rooms.WriteTo(root, "data/Room.bin");
        root.WriteFile("world/region/1-1.rdf", kit::MakeRdfFile({{10, 20, kit::RegionRoomCell(1, 0)},
                                                                 {kDungeonCell, kDungeonCell, kit::RegionRoomCell(1, 3)}}));
        // The dungeon room's picture, 128 x 128 over the whole tile.
        root.WriteFile("world/minimap/crypt.qtx", kit::TargaQtxFile({128, 128, 32, false, false, 0, kit::CheckerPixels}));
        kit::LeBytes pictures(72);
        pictures.At(0).I32(3).F32(kWorldMapTile).F32(2 * kWorldMapTile).F32(2 * kWorldMapTile).F32(kWorldMapTile);
        pictures.At(20).Text("crypt.qtx", 52);
        root.WriteFile("data/MinimapRegistDetail.bin", pictures.Str());
        // A picture for every image of the interface registry (the buttons' skins, the marks, the maps'
        // colours), so that every control of the tile, town and dungeon maps draws as in the game.
        WriteRegistryPictures(root, picture);
        engine.Start(nullptr, (root.Path() + "/KavelClient").c_str());
        textures = std::make_unique<CUITextureMgr>();
        CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
        ui = std::make_unique<CUIMgr>(false);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        player->SetPosition(kWorldMapTile + 500.0f, 0, kWorldMapTile + 500.0f);
        g_pPlayerEntity = player.get();
        images = new KavelMiniMap::KavelMapManager();
        map = new CWorldMapManager(ui.get(), 100, 0, 700, 600);
        ui->AddWindow(map);
        // The mini map's place: the dungeon map draws its arrow only while window 12 exists.
        ui->AddWindow(new CUIBase(12, 0, 0, 150, 176));
        paths = std::make_unique<PathFindManager>();
        paths->SetRouteShown(true);

        // A party of six: the player and five members on the same tile.
        CPartyMgr* party = player->GetParty();
        PartyMemberRecord self;
        self.key = NuvorID2(1, 500);
        self.name = "Self";
        party->AppendMember(self);
        for (int i = 0; i < kWorldMapParty; ++i) {
            PartyMemberRecord record;
            record.key = NuvorID2(1, uint32_t(600 + i));
            record.name = "Member";
            CPartyMember* member = party->AppendMember(record);
            const float at[3] = {kWorldMapTile * 1.2f + 3000.0f * float(i), 0, kWorldMapTile * 1.4f};
            if (member) std::copy(at, at + 3, member->position);
        }
        // A walk planned on a small floor of tile (1, 1), its waypoints then stretched to 300 across the tile.
        auto built = kit::BuildNaviMesh(kit::FlatSquare(64, 4), kit::NaviSettings());
        const std::string navi = root.Path() + "/world/1-1/1-1.navi";
        KavelRecast::KavelNaviMeshStream stream;
        if (built && stream.Save(navi.c_str(), built.get())) mesh = LoadNavMeshForEngine(plat::ResolveWritePath(navi).c_str());
        paths->GotoPosition(Vector3(kWorldMapTile + 5000.0f, 0, kWorldMapTile + 4000.0f), PathFindManager::kGotoModeSearch);
        PathFinder::PathFindCommandStateFSM& machine = *paths->GetMachine();
        machine.Update();
        auto* move = dynamic_cast<PathFinder::PathFindCommandStateGotoMove*>(machine.GetState(PathFinder::kStateGotoMove));
        move->Waypoints().clear();
        for (int i = 0; i < kWorldMapWaypoints; ++i)
            move->Waypoints().push_back(Vector3(kWorldMapTile * 1.1f + 700.0f * float(i), 0, kWorldMapTile * 1.5f));

        map->ResolvePlayerMap(1, 0);
        map->ShowMap();
        for (int i = 0; i < kWorldMapNpcs; ++i) {
            WorldMapNpcMark mark;
            mark.mapNumber = map->shownMap;
            mark.cellColumn = 12 * i;
            mark.mapRow = 40 + 10 * (i % 30);
            mark.isQuestNpc = i % 4 == 0;
            map->npcMarks.push_back(mark);
        }
        map->targetSet = true;
        map->targetMap = map->shownMap;
        map->targetColumn = 200;
        map->targetRow = 300;
    }
};

// Shows a map the way the frame would and gives it the 40 marks and the search target.
void ShowBenchMap(WorldMapFrameSetup& s, int number, const Vector3& player) {
    s.player->SetPosition(player.x, player.y, player.z);
    if (number == CWorldMapManager::kDungeonNumber) {
        s.map->ChooseMap(false, 0);
    } else {
        s.map->ChooseMap(true, number);
    }
    s.map->Update(0.016f);
    for (int i = 0; i < kWorldMapNpcs; ++i) {
        WorldMapNpcMark mark;
        mark.mapNumber = s.map->shownMap;
        mark.cellColumn = 65 + 3 * i;
        mark.mapRow = 310 + 2 * (i % 40);
        mark.isQuestNpc = i % 4 == 0;
        s.map->npcMarks.push_back(mark);
    }
    s.map->targetSet = true;
    s.map->targetMap = s.map->shownMap;
    s.map->targetColumn = 100;
    s.map->targetRow = 350;
}

WorldMapFrameSetup& WorldMapShared() {
    static WorldMapFrameSetup* setup = new WorldMapFrameSetup();
    return *setup;
}

const Vector3 kBenchTilePlayer(kWorldMapTile + 500.0f, 0, kWorldMapTile + 500.0f);
const Vector3 kBenchDungeonPlayer(kWorldMapTile + kDungeonCell * 512 + 256, 0, kWorldMapTile + kDungeonCell * 512 + 256);

// The frame of one shown map; the tile's setup is restored afterwards.
void RunMapFrame(benchmark::State& state, int number, const Vector3& player) {
    WorldMapFrameSetup& s = WorldMapShared();
    if (number != 1) ShowBenchMap(s, number, player);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    for (auto _ : state) {
        s.map->Update(0.016f);
        s.map->Show();
        batcher->Clear();
    }
    // Counted outside the timed frames: the count copies every layer's queue.
    s.map->Update(0.016f);
    s.map->Show();
    state.counters["sprites"] = double(batcher->QueuedCount());
    batcher->Clear();
    state.counters["party"] = double(s.map->partyMarks.size());
    if (number != 1) ShowBenchMap(s, 1, kBenchTilePlayer);
}

// The same textures at the same places, queued directly: what the frame costs beyond the sprites.
void RunPlainQueue(benchmark::State& state, int number, const Vector3& player) {
    WorldMapFrameSetup& s = WorldMapShared();
    if (number != 1) ShowBenchMap(s, number, player);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    s.map->Update(0.016f);
    s.map->Show();
    const std::vector<NuvorSpriteRecord> recorded = batcher->Queued(2);
    batcher->Clear();
    for (auto _ : state) {
        for (const NuvorSpriteRecord& r : recorded)
            batcher->DrawTextureRectColor(r.texture, r.source, r.x, r.y, 2, r.colour, r.rotation, r.scale);
        benchmark::ClobberMemory();
        batcher->Clear();
    }
    state.counters["sprites"] = double(recorded.size());
    if (number != 1) ShowBenchMap(s, 1, kBenchTilePlayer);
}

void BM_WorldMapFrame(benchmark::State& state) { RunMapFrame(state, 1, kBenchTilePlayer); }
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond);
void BM_PlainSpriteQueue(benchmark::State& state) { RunPlainQueue(state, 1, kBenchTilePlayer); }
BENCHMARK(BM_PlainSpriteQueue)->Unit(benchmark::kMicrosecond);

void BM_WorldMapTownFrame(benchmark::State& state) { RunMapFrame(state, kTownMapNumber, kBenchTilePlayer); }
BENCHMARK(BM_WorldMapTownFrame)->Unit(benchmark::kMicrosecond);
void BM_PlainTownSpriteQueue(benchmark::State& state) { RunPlainQueue(state, kTownMapNumber, kBenchTilePlayer); }
BENCHMARK(BM_PlainTownSpriteQueue)->Unit(benchmark::kMicrosecond);

void BM_WorldMapDungeonFrame(benchmark::State& state) {
    RunMapFrame(state, CWorldMapManager::kDungeonNumber, kBenchDungeonPlayer);
}
BENCHMARK(BM_WorldMapDungeonFrame)->Unit(benchmark::kMicrosecond);
void BM_PlainDungeonSpriteQueue(benchmark::State& state) {
    RunPlainQueue(state, CWorldMapManager::kDungeonNumber, kBenchDungeonPlayer);
}
BENCHMARK(BM_PlainDungeonSpriteQueue)->Unit(benchmark::kMicrosecond);


// Beyond the same sprites queued plainly, the map works out its marks' places and the party's. Measured 2.32x
// and 2.44x in this round's runs on two pinned cores of the loaded machine (3.48x the round before): the goal
// leaves the machine's swing between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_WorldMapFrame", "BM_PlainSpriteQueue", 6.5);
// The town map's marks and captions. Measured 4.76x in this round's run on two pinned cores of the loaded
// machine (4.88x the round before): the goal leaves the machine's swing between such runs and misses a
// threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_WorldMapTownFrame", "BM_PlainTownSpriteQueue", 10);
// The dungeon map's rooms and marks. Measured 3.32x in this round's run on two pinned cores of the loaded
// machine (4.35x the round before): the goal leaves the machine's swing between such runs and misses a
// threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_WorldMapDungeonFrame", "BM_PlainDungeonSpriteQueue", 9.0);

}  // namespace bench_worldmap
