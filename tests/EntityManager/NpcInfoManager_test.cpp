// Character placements: the ".npc" reader and the per-tile lists.
#include "EntityManager/NpcInfoManager.h"
#include "app/base/TamFileSystem.h"
#include "support/LeBytes.h"
#include "support/NaviFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/EntityTableSchemas.h"
#include "EntityManager/EntityScriptManager.h"
#include "support/WorldFiles.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Covers the whole path from file to list: the tile offset is added to the stored position, the id
// is combined with the piece number, and name and job come from the NPC table through the type
// word.
TEST(NpcInfoManager, PlacementsBecomeAbsoluteWithTheirPieceInTheirIdAndTemplateValues) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder npcs(NpcTableLayout());
    // The type 0x50002 is what links this row to the placements below. 0x50009 is deliberately
    // given no row, to show that a placement without a template is still listed.
    npcs.Add().Set("Type", 0x50002).Set("KoreanName", "Ferryman").Set("JobName", "Portal").Set("Job", 1055);
    npcs.Set("MapView", 1);
    npcs.WriteTo(root, "data/NPC.bin");
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    // Version 1.0 (17-word records) on tile (1, 2); a monster record is read and dropped.
    root.WriteFile("world/1-2/1-2.npc", kit::NpcFileBytes({{0x50002, 3, 100.0f, 7.0f, 200.0f},
                                                           {0x20001, 4, 5, 5, 5},
                                                           {0x50009, 5, 262000.0f, 0, 0}},
                                                          1.0f));
    // Version 0.5 (13-word records) and a file without the header on tile (2, 0); the second
    // file of a tile already read is ignored.
    root.WriteFile("world/2-0/2-0.npc", kit::NpcFileBytes({{0x50002, 1, 10, 0, 10}}, 0.5f));
    root.WriteFile("world/2-1/2-1.npc", kit::NpcFileBytes({{0x50002, 2, 10, 0, 10}}, 0, false));
    CTamFileSystem tam(false, true, (root.Path() + "/").c_str(), false);
    CNpcInfoManager manager;
    manager.LoadAll(false, root.Path(), 0);
    // With false as its first argument LoadAll does nothing and does not count as a load, so the
    // following call with true still reads the files.
    EXPECT_FALSE(manager.IsLoaded());
    manager.LoadAll(true, root.Path(), 0);
    ASSERT_TRUE(manager.IsLoaded());
    const auto list = manager.GetNpcInfoList(1, 2);
    ASSERT_EQ(list.size(), 2u);
    // A tile is 262144 units wide, and the file stores positions relative to its tile. Tile (1, 2)
    // therefore adds 1 x 262144 to x and 2 x 262144 = 524288 to z.
    EXPECT_FLOAT_EQ(list[0].position.x, 100.0f + 262144.0f);
    EXPECT_FLOAT_EQ(list[0].position.z, 200.0f + 524288.0f);
    // The low 16 bits hold the number from the file and the high bits the piece, z x 100 + x. For
    // tile (1, 2) the piece is 201, so number 3 becomes 3 + 201 x 65536 = 13172739.
    EXPECT_EQ(list[0].id, 3u + ((2u * 100 + 1) << 16));
    EXPECT_EQ(list[0].name, "Ferryman");
    EXPECT_EQ(list[0].jobName, "Portal");
    EXPECT_EQ(list[0].job, 1055);
    EXPECT_EQ(list[0].mapView, 1);
    EXPECT_EQ(list[1].job, 0);  // no template
    // The stored x of 262000 lies close to the tile's far edge: 262000 + 262144 = 524144, just
    // under the 524288 where the next piece begins.
    EXPECT_EQ(list[1].id, 5u + ((2u * 100 + 1) << 16));  // still piece 1 (x below 2 x 262144)
    ASSERT_EQ(manager.GetNpcInfoList(2, 0).size(), 1u);
    EXPECT_EQ(manager.GetNpcInfoList(2, 1).size(), 1u);
    EXPECT_TRUE(manager.GetNpcInfoList(9, 9).empty());
    // Tile (2, 0) already has its list, so handing it the file of another tile must leave it
    // alone. The front entry keeps id 1 + (2 << 16) = 131073.
    manager.ReadNpcFile(root.Path() + "\\world\\1-2\\1-2.npc", 2, 0);
    EXPECT_EQ(manager.GetNpcInfoList(2, 0).front().id, 1u + ((0u * 100 + 2) << 16));
    // A second load reads nothing again.
    root.WriteFile("world/0-2/0-2.npc", kit::NpcFileBytes({{0x50002, 1, 10, 0, 10}}, 1.0f));
    manager.LoadAll(true, root.Path(), 0);
    EXPECT_TRUE(manager.GetNpcInfoList(0, 2).empty());
}

TEST(NpcInfoManager, ServiceVariantsOfTheFishingTileAndBadRecords) {
    // The number is the same service value that LoadAll takes as its third argument. 12 and 11
    // have files of their own for this tile; 3 stands for a service that uses the plain name.
    EXPECT_STREQ(CNpcInfoManager::FishingTileFile(12), "6-0\\6-0_a.npc");
    EXPECT_STREQ(CNpcInfoManager::FishingTileFile(11), "6-0\\6-0_h.npc");
    EXPECT_STREQ(CNpcInfoManager::FishingTileFile(3), "6-0\\6-0.npc");
    kit::TempDataRoot root;
    // Both variants exist on disk with different type words, so the type word found in the list
    // tells which file was read. With service 12 it has to be 0x50003, and the list size of 1
    // shows that the plain file was not added to it.
    root.WriteFile("world/6-0/6-0_a.npc", kit::NpcFileBytes({{0x50003, 1, 0, 0, 0}}, 1.0f));
    root.WriteFile("world/6-0/6-0.npc", kit::NpcFileBytes({{0x50004, 1, 0, 0, 0}}, 1.0f));
    // Ids of 65536 and more would collide with another piece's: dropped. A cut record ends the file.
    std::string cut = kit::NpcFileBytes({{0x50005, 2, 0, 0, 0}, {0x50006, 65536, 0, 0, 0}, {0x50007, 3, 0, 0, 0}}, 0.5f);
    // Dropping the last byte spoils the third record. The second is complete, but its number 65536
    // is 0x10000 and would spill into the piece bits, so just the first record is left.
    root.WriteFile("world/4-0/4-0.npc", cut.substr(0, cut.size() - 1));
    CTamFileSystem tam(false, true, (root.Path() + "/").c_str(), false);
    CNpcInfoManager manager;
    manager.LoadAll(true, root.Path(), 12);
    ASSERT_EQ(manager.GetNpcInfoList(6, 0).size(), 1u);
    EXPECT_EQ(manager.GetNpcInfoList(6, 0)[0].typeWord, 0x50003u);
    ASSERT_EQ(manager.GetNpcInfoList(4, 0).size(), 1u);
    EXPECT_EQ(manager.GetNpcInfoList(4, 0)[0].typeWord, 0x50005u);
}

TEST(StatueInfoManager, StatuesGoToTheWarAreaOfTheirRoom) {
    kit::TempDataRoot root;
    // Rooms 181 and 184 are area 1, 183 area 2; room 20 is no war area.
    root.WriteFile("world/region/4-0.rdf",
                   kit::MakeRdfFile({{10, 10, kit::RegionRoomCell(1, 181)}, {20, 10, kit::RegionRoomCell(1, 184)},
                                     {30, 10, kit::RegionRoomCell(1, 183)}, {40, 10, kit::RegionRoomCell(1, 20)}}));
    // The region data must be in place before the statues load, because a statue's area follows
    // from the room at its position. The manager is global and is taken down again at the end of
    // the test.
    CRegionMgr* regions = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
    ASSERT_NE(regions, nullptr);
    root.WriteFile("data/Statue.bin", kit::LeBytes(292).At(4).U32(0x470001).At(58).Text("Guardian", 50).At(288).I32(70001).Str());
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    // Positions are written relative to the tile, hence tile 0 in CellCentre. After loading, the
    // first statue is expected at CellCentre(4, 10), with the offset of tile (4, 0) added.
    auto at = [](int cx, int cz) { return std::array<float, 3>{kit::CellCentre(0, cx), 5.0f, kit::CellCentre(0, cz)}; };
    std::vector<kit::PlacementDesc> placed(5);
    // Placements 1 and 2 fall in area 1, the second without a template. Number 3 falls in area 2,
    // number 4 stands in a room outside the war areas, and number 5 shares the first one's cell
    // but has a type of kind 5, so it must not show up as a statue.
    const uint32_t types[] = {0x470001, 0x470002, 0x470001, 0x470001, 0x50001};
    const int cells[][2] = {{10, 10}, {20, 10}, {30, 10}, {40, 10}, {10, 10}};
    for (size_t i = 0; i < placed.size(); ++i) {
        placed[i].typeWord = types[i];
        placed[i].number = int32_t(i + 1);
        const auto p = at(cells[i][0], cells[i][1]);
        for (int k = 0; k < 3; ++k) placed[i].position[k] = p[size_t(k)];
    }
    root.WriteFile("world/4-0/4-0.statue", kit::PlacementFile(true, 1.0f, placed));
    CTamFileSystem tam(false, true, (root.Path() + "/").c_str(), false);
    CStatueInfoManager statues;
    EXPECT_EQ(CStatueInfoManager::GetInstance(), &statues);
    statues.Load(false, root.Path());
    EXPECT_TRUE(statues.GetStatueList(1).empty());
    statues.Load(true, root.Path());
    const auto first = statues.GetStatueList(1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].valid, 1);
    EXPECT_EQ(first[0].name, "Guardian");
    // The table holds a 32-bit value and the list a 16-bit one, so the upper half is lost: 70001
    // becomes 4465.
    EXPECT_EQ(first[0].minuteGetPoint, int16_t(70001 & 0xFFFF));
    EXPECT_FLOAT_EQ(first[0].position.x, kit::CellCentre(4, 10));
    EXPECT_EQ(first[0].id, 1u + ((0u * 100 + 4) << 16));
    // A statue without a template keeps its place in the list and is marked by valid 0, so a
    // reader has to check valid before using the template's values.
    EXPECT_EQ(first[1].valid, 0);  // no template
    EXPECT_EQ(first[1].minuteGetPoint, 0);
    ASSERT_EQ(statues.GetStatueList(2).size(), 1u);
    EXPECT_TRUE(statues.GetStatueList(3).empty());
    // Area 0 is empty too, which shows that the statue in room 20 is dropped and not collected
    // under a default area.
    EXPECT_TRUE(statues.GetStatueList(0).empty());
    DestroyRegionMgr();
}

}  // namespace
