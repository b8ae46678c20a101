// On the road: the terrain manager created at start-up loads the map piece that kavel-makemap
// generates into the game folder from data/world/0-0.txt.
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "Actor/Physics.h"
#include "app/StartupTerrain.h"
#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
}

TEST(TerrainStartup, TheClientLoadsTheGeneratedPieceAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(root.Exists("world/0-0/0-0.hgt"));
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(client.Close(why)) << why;
    // The shared drawing lists and both block buffer pools were made on the GL device; the centre is
    // 30000 of 65535 over 0..12800; the safe-zone bit at the origin; the navigation file
    // kavel-makenavi laid beside the piece, loaded through the path finder.
    EXPECT_EQ(client.Stderr().find("fail to create static index"), std::string::npos);
    EXPECT_NE(client.Stderr().find("terrain: 5 map piece(s); drawing: leaf strips of 604 in 9664 indices, water "
                                   "strips of 52 in 832, 64 + 64 block buffers; piece 0-0: height 5859.5 at its centre, light map 512, "
                                   "2 layer(s) of version 3.0, attribute 0x02 at its origin, navigation mesh"),
              std::string::npos)
        << client.Stderr();
    // The fishing meadow's header gives it water, and it alone.
    EXPECT_NE(client.Stderr().find("piece 6-0: height 5859.5 at its centre, light map 512, 1 layer(s) of version 3.0, "
                                   "attribute 0x00 at its origin, no navigation mesh, water at 4700.0"),
              std::string::npos)
        << client.Stderr();
    const std::string& text = client.Stderr();
    EXPECT_EQ(text.find(", water at"), text.rfind(", water at"));
}

}  // namespace
