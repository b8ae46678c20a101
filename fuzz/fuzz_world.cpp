// Feeds arbitrary world files to the world's readers and to a client world built on them. The input
// is a control byte and three files, each behind a two-byte length: the map preference file
// "base.prf", a tile's ".map" header and a placement file. Each file goes through its reader; then
// they are laid into a game folder (the tile's folder as its header names it, the placement file
// under the name the header gives) where a client world on an engine with a recording device (made
// once) enters the tile and walks about; the tile is dropped again after. Control bits: 0-1 the tile
// (0 the header's, 1 the tile (5,1) of its own preferences, 2 an instance zone, 3 tile (1,1)); 2 the
// placement file is the tile's sound file too; 3 a walk to the far corner; 4 the tile cache aged;
// 5 a world frame and the world's summary; 6 the preferences read and applied; 7 the zone left.
// Further pieces, when there, are siege castle files: each one's first byte chooses which (0 the
// building statuses ".sbi", 1 the NPC positions ".sni", 2 the keep's placements ".bei", 3 its warp
// points ".prl", 4 a local status file ".sbcsi"), the rest is the file. The castle folder is read
// into a castle table on the sample keep's building templates; a keep is added (from the status
// file, or by hand with a center status), shown, dumped, hidden and removed.
#include "FuzzQuiet.h"
#include "FuzzScratch.h"
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityTemplateDb.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/gfx/RecordingDevice.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastleTable.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The open-world tiles of the inputs: (0,0), any tile a header names among these, (5,1) with its own
// preferences, and (1,1).
constexpr const char* kWorldTiles[] = {"0-0", "1-1", "2-3", "5-1", "5-2"};

struct WorldFixture {
    fuzzkit::SilentBoxes boxes;
    fuzzkit::QuietReports reports;
    std::string dir, game;
    std::unique_ptr<Nuvor3D> root;
    std::unique_ptr<CVariableManagerClass> variables;
    std::unique_ptr<CEntityFactory> factory;
    std::unique_ptr<EntityTemplateDb> templates;
    std::unique_ptr<ClientWorldClass> lone;  // a world without an engine, for the placement reader
    std::unique_ptr<ClientWorldClass> world;  // the world on the game folder, kept between inputs

    WorldFixture() {
        plat::SetMessageBoxResponder(&boxes);
        SetBugReportSink(&reports);
        dir = fuzzkit::Scratch("fuzz-world");
        game = dir + "/game";
        root = std::make_unique<Nuvor3D>();
        root->SetRenderBackend(std::make_unique<gfx::RecordingDevice>());
        static int window;
        root->Init((game + "/client").c_str(), &window, true, 640, 480, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                   0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
        variables = std::make_unique<CVariableManagerClass>();
        factory = std::make_unique<CEntityFactory>();
        templates = std::make_unique<EntityTemplateDb>(root.get());
        lone = std::make_unique<ClientWorldClass>(nullptr, nullptr);
        // The tiles the inputs use exist from the start (a world notes its tiles once, as it starts);
        // each input rewrites their files.
        for (const char* tile : kWorldTiles) {
            std::filesystem::create_directories(game + "/world/" + tile);
            std::ofstream(game + "/world/" + tile + "/" + tile + ".map");
        }
        std::filesystem::create_directories(game + "/world/pref");
        std::filesystem::create_directories(game + "/world/InstanceZone/fz");
        world = std::make_unique<ClientWorldClass>(root.get(), templates.get());
    }
};

WorldFixture& Fixture() {
    static WorldFixture* fixture = new WorldFixture();
    return *fixture;
}

struct Piece {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

Piece NextPiece(const uint8_t*& at, const uint8_t* end) {
    Piece piece;
    if (end - at < 2) {
        at = end;
        return piece;
    }
    const size_t length = size_t(at[0]) | size_t(at[1]) << 8;
    at += 2;
    piece.data = at;
    piece.size = std::min(length, size_t(end - at));
    at += piece.size;
    return piece;
}

void WriteWorldFile(const std::string& path, Piece piece) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(piece.data), std::streamsize(piece.size));
}

// Each file through its reader on its own; the header read is returned for laying the files out.
void ReadAlone(WorldFixture& f, Piece prf, Piece map, Piece eti, WorldMapInfo& header) {
    const std::string path = f.dir + "/x.bin";
    EngineMemoryFile file;
    WriteWorldFile(path, prf);
    if (file.Open(path.c_str(), true)) {
        MapPrefClass pref;
        pref.LoadFrom(file);
    }
    WriteWorldFile(path, map);
    EngineMemoryFile mapFile;
    if (mapFile.Open(path.c_str(), true)) (void)header.ReadHeader(mapFile);
    WriteWorldFile(path, eti);
    EngineMemoryFile etiFile;
    if (etiFile.Open(path.c_str(), true)) {
        TileSlot slot;
        f.lone->ReadPlacements(etiFile, slot, 262144.0f, 0.0f, 524288.0f, 16384);
        for (const PlacementCell& cell : slot.cells)
            for (const auto& record : cell.records) {
                const uint32_t kind = record->key.type >> 16;
                if (kind == 5 || kind == 50 || kind == 51) std::abort();
            }
    }
}

void ReadSiegeFiles(WorldFixture& f, const uint8_t* at, const uint8_t* end) {
    if (at >= end) return;
    static const char* const kNames[] = {SiegeCastleTable::kStatusFileName, SiegeCastleTable::kNpcFileName,
                                         "keep.bei", "keep.prl", "status.sbcsi"};
    const std::string folder = f.dir + "/siegecastle";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    bool status = false;
    while (at < end) {
        const Piece siege = NextPiece(at, end);
        if (siege.size == 0) continue;
        const uint8_t choice = uint8_t(siege.data[0] % 5);
        status = status || choice == 4;
        WriteWorldFile(folder + "/" + kNames[choice], Piece{siege.data + 1, siege.size - 1});
    }
    // The sample keep's building templates, for this input only: the world runs without templates.
    EntityScriptManager scripts("");
    const std::pair<uint32_t, int> keep[] = {{0x32012C, SiegeBuildings::kCastleBinder},
                                             {0x3200C8, SiegeBuildings::kCastleCenter},
                                             {0x3200C9, SiegeBuildings::kFirstDoor},
                                             {0x320065, SiegeBuildings::kSubBuildingBinder},
                                             {0x320190, SiegeBuildings::kAddonBuilding}};
    for (auto [typeWord, buildingType] : keep) {
        auto script = std::make_unique<CSiegeBuildingScript>();
        script->TypeWord = typeWord;
        script->BuildingType = buildingType;
        scripts.Insert(std::move(script));
    }
    SiegeCastleTable table(&scripts);
    table.SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
    table.SetEventProcessor(new KavelClientSiegeCastle_EventProcessor());
    table.Load(folder, "");
    table.AddDefinition(1, SiegeCastleDefinition{{1000, 0, 1000}, {}, 0x32012C, 1});
    if (status)
        (void)table.LoadLocalStatus(folder + "/" + kNames[4]);
    else if (SiegeCastle* castle = table.AddCastle(1, 1))
        (void)castle->SetCenterStatus(2);
    table.UpdateVisibility(SiegeVec3{1000, 0, 1000});
    (void)table.DumpState(folder + "/dump.sbcsi");
    table.UpdateVisibility(SiegeVec3{1000, 0, 1000 + SiegeCastleTable::kVisibleRange});
    table.RemoveAllCastles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    WorldFixture& f = Fixture();
    const uint8_t control = data[0];
    const uint8_t* at = data + 1;
    const uint8_t* end = data + size;
    const Piece prf = NextPiece(at, end), map = NextPiece(at, end), eti = NextPiece(at, end);
    WorldMapInfo header("/fuzz");
    ReadAlone(f, prf, map, eti, header);
    ReadSiegeFiles(f, at, end);

    // The game folder of this input: its preferences, the tile (or zone) and its placements.
    WriteWorldFile(f.game + "/world/pref/base.prf", prf);
    int32_t tileX = 0, tileY = 0;
    switch (control & 3) {
        case 0:
            for (const char* tile : kWorldTiles)
                if (std::to_string(header.tileX) + "-" + std::to_string(header.tileY) == tile)
                    tileX = header.tileX, tileY = header.tileY;
            break;
        case 1: tileX = ClientWorldClass::kSingleTileX, tileY = ClientWorldClass::kSingleTileY; break;
        case 3: tileX = tileY = 1; break;
        default: break;
    }
    const bool zone = (control & 3) == 2;
    const std::string name = zone ? "fz" : std::to_string(tileX) + "-" + std::to_string(tileY);
    const std::string folder = f.game + (zone ? "/world/InstanceZone/" : "/world/") + name + "/";
    WriteWorldFile(folder + name + ".map", map);
    const std::string& placements = header.strings[3];
    if (!placements.empty() && plat::IsContainedRelativePath(placements)) WriteWorldFile(folder + placements, eti);
    std::error_code error;
    std::filesystem::remove(folder + name + "Sound.eti", error);
    if (control & 4) WriteWorldFile(folder + name + "Sound.eti", eti);

    ClientWorldClass& world = *f.world;
    constexpr float kTile = 512.0f * 512.0f;
    const float x = float(tileX) * kTile + 1000.0f, z = float(tileY) * kTile + 1000.0f;
    if (zone)
        world.EnterInstanceZone("fz");
    else
        world.EnterAt(x, 0.0f, z, 1);
    if (control & 8) {
        world.UpdateAroundPosition(x + kTile - 2000.0f, 0.0f, z + kTile - 2000.0f, 1);
        world.UpdateAroundPosition(x, 0.0f, z, 1);
    }
    if (control & 16) world.AgeTileCacheIfNotSingle();
    if (control & 32) {
        world.ProcessFrame(0.05);
        (void)world.IsTerrainReadyAt(Vector3(x, 0.0f, z));
        if (DescribeWorld(world).empty()) std::abort();
    }
    if (control & 64) {
        MapPrefClass pref;
        pref.Load(f.root->GetRootPath() + std::string("\\world\\pref\\base.prf"));
        pref.Apply(false);
    }
    if (world.GetPlacementCount() < 0) std::abort();
    // The next input starts from an empty tile: the zone is left, the tile dropped and its slot emptied.
    if (zone || (control & 128)) world.LeaveInstanceZone();
    world.UnloadTile(tileX, tileY);
    if (TileSlot* slot = world.GetSlot(tileX, tileY)) {
        for (PlacementCell& cell : slot->cells) {
            cell.records.clear();
            cell.materialised = false;
        }
        slot->loaded = false;
    }
    return 0;
}
