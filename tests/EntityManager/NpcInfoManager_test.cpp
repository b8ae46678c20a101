// Character placements: the ".npc" reader and the per-tile lists.
#include "EntityManager/NpcInfoManager.h"
#include "app/base/TamFileSystem.h"
#include "support/NaviFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/EntityTableSchemas.h"
#include "tables/GameDataTables.h"

#include <gtest/gtest.h>

namespace {

TEST(NpcInfoManager, PlacementsBecomeAbsoluteWithTheirPieceInTheirIdAndTemplateValues) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder npcs(NpcTableLayout());
    npcs.Add().Set("Type", 0x50002).Set("KoreanName", "Ferryman").Set("JobName", "Portal").Set("Job", 1055);
    npcs.Set("MapView", 1);
    npcs.WriteTo(root, "data/NPC.bin");
    CGameDataTables tables;
    tables.Load(root.Path() + "\\data");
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
    EXPECT_FALSE(manager.IsLoaded());
    manager.LoadAll(true, root.Path(), 0);
    ASSERT_TRUE(manager.IsLoaded());
    const auto list = manager.GetNpcInfoList(1, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].position.x, 100.0f + 262144.0f);
    EXPECT_FLOAT_EQ(list[0].position.z, 200.0f + 524288.0f);
    EXPECT_EQ(list[0].id, 3u + ((2u * 100 + 1) << 16));
    EXPECT_EQ(list[0].name, "Ferryman");
    EXPECT_EQ(list[0].jobName, "Portal");
    EXPECT_EQ(list[0].job, 1055);
    EXPECT_EQ(list[0].mapView, 1);
    EXPECT_EQ(list[1].job, 0);  // no template
    EXPECT_EQ(list[1].id, 5u + ((2u * 100 + 1) << 16));  // still piece 1 (x below 2 x 262144)
    ASSERT_EQ(manager.GetNpcInfoList(2, 0).size(), 1u);
    EXPECT_EQ(manager.GetNpcInfoList(2, 1).size(), 1u);
    EXPECT_TRUE(manager.GetNpcInfoList(9, 9).empty());
    manager.ReadNpcFile(root.Path() + "\\world\\1-2\\1-2.npc", 2, 0);
    EXPECT_EQ(manager.GetNpcInfoList(2, 0).front().id, 1u + ((0u * 100 + 2) << 16));
}

}  // namespace
