// On the road: the terrain manager created at start-up reads the map pieces that kavel-makemap
// generates into the game folder from data/world/*.txt, once a place among them is entered.
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "Actor/Physics.h"
#include "app/state/StartupTerrain.h"
#include "EntityManager/ClientWorld.h"
#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

bool MakeMap(const kit::TempDataRoot& root) {
    const std::string command = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-makemap '" + KAVEL_SOURCE_DIR +
                                "/data' '" + root.Path() + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

TEST(TerrainStartup, TheGeneratedMapPieceReadsBackAsItsSourceSays) {
    kit::TempDataRoot root;
    ASSERT_TRUE(MakeMap(root));
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    NuvorTerrainManager terrain(engine.root.get(), nullptr, 10);
    terrain.SetCellSize(512.0f);
    terrain.SetHeightRange(0.0f, 65535.0f);
    const std::string folder = std::string(engine.root->GetRootPath()) + "\\world\\0-0\\";
    terrain.SetFolders(engine.root->GetRootPath(), "", std::string(engine.root->GetRootPath()) + "\\world\\texture\\");
    MapSettings settings;
    settings.pieceFolder = folder;
    settings.heightMapName = "0-0.hgt";
    settings.lightMapName = "0-0.lmp";
    settings.attributeFileName = "0-0.att";
    settings.layerFileName = "0-0.lay";
    auto piece = terrain.LoadPiece(settings);
    ASSERT_NE(piece, nullptr);
    // The control heights at the corners and the centre of data/world/0-0.txt.
    EXPECT_FLOAT_EQ(piece->GetHeight(0.0f, 0.0f), 20000.0f);
    EXPECT_FLOAT_EQ(piece->GetHeight(512 * 512.0f, 512 * 512.0f), 22000.0f);
    EXPECT_FLOAT_EQ(piece->GetHeight(256 * 512.0f, 256 * 512.0f), 30000.0f);
    // The physics sees the same ground through the manager of the moment, and none beyond the piece.
    float ground = -1.0f;
    EXPECT_TRUE(TerrainGround().GetHeight(256 * 512.0f, 256 * 512.0f, &ground));
    EXPECT_FLOAT_EQ(ground, 30000.0f);
    EXPECT_FALSE(TerrainGround().GetHeight(600 * 512.0f, 10.0f, &ground));
    EXPECT_EQ(ground, 0.0f);
    EXPECT_EQ(TerrainGround().GetCellSize(), 512.0f);
    EXPECT_TRUE(terrain.GetAttribute(1, 10.0f, 0.0f, 10.0f));           // block (0, 0): safe zone
    EXPECT_TRUE(terrain.GetAttribute(0, 511 * 512.0f, 0.0f, 300 * 512.0f));  // row block 3, column 2
    EXPECT_FALSE(terrain.GetAttribute(0, 10.0f, 0.0f, 511 * 512.0f));        // row block 0, column 3
    ASSERT_NE(piece->GetLightMapTexture(), nullptr);
    TerrainLayerSet* layers = piece->GetLayers();
    ASSERT_EQ(layers->GetLayerCount(), 2u);
    EXPECT_EQ(layers->GetLayer(1).textureName, "rock.dds");
    EXPECT_TRUE(layers->GetLayer(1).IsEmptyOn(0, 0));
    EXPECT_FALSE(layers->GetLayer(1).IsEmptyOn(10, 10));
    const LeafIndexLists* hill = layers->GetLeafIndexLists(10, 10);
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->slots[1].count, 1536);
    EXPECT_EQ(layers->GetLeafIndexLists(0, 0)->slots[1].count, 0);
    EXPECT_NE(layers->GetAlphaTexture(1), nullptr);
    EXPECT_NE(layers->GetLayerTexture(0), nullptr);

    // A tile's header gives its piece water: the fishing meadow's, and only it.
    for (const auto& [x, z, water] : {std::tuple{6, 0, true}, std::tuple{0, 0, false}, std::tuple{1, 1, false}}) {
        MapSettings tile;
        ASSERT_TRUE(PieceSettingsFor(engine.root->GetRootPath(), x, z, tile)) << x << "-" << z;
        WorldMapInfo header(engine.root->GetRootPath());
        ASSERT_TRUE(header.LoadTile(x, z)) << x << "-" << z;
        header.FillWaterSettings(tile);
        EXPECT_EQ(tile.hasWater, water) << x << "-" << z;
        if (water) EXPECT_FLOAT_EQ(tile.waterLevel, 4700.0f);
    }
}

TEST(TerrainStartup, TheClientStartsWithItsTerrainReadyAndNoMapPieceRead) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(root.Exists("world/0-0/0-0.hgt"));
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(client.Close(why)) << why;
    // The shared drawing lists and both block buffer pools were made on the GL device; the pieces
    // wait for a place to be entered (the player's world entry reads them: DemoRoadClient).
    EXPECT_EQ(client.Stderr().find("fail to create static index"), std::string::npos);
    EXPECT_NE(client.Stderr().find("terrain: 0 map piece(s); drawing: leaf strips of 604 in 9664 indices, water "
                                   "strips of 52 in 832, 64 + 64 block buffers"),
              std::string::npos)
        << client.Stderr();
}

}  // namespace
