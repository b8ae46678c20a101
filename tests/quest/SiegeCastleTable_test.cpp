#include "quest/SiegeCastleTable.h"
#include "platform/FileSystem.h"
#include "support/TableKit.h"
#include "tables/SiegeTables.h"
#include "tables/SkillTableSchemas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

void U32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}
void F32(std::string& s, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(s, v);
}
std::string Text(const std::string& t, size_t width) { return t + std::string(width - t.size(), '\0'); }

TEST(SiegeCastleTable, LoadsStatusTextsPlacementsWarpPointsAndTheSiegeTables) {
    kit::TempDataRoot root;
    std::string sbi;
    U32(sbi, 2);
    U32(sbi, 0x320065);
    U32(sbi, 2);
    for (int status : {1, 1}) {  // a repeated status keeps the first
        U32(sbi, uint32_t(status));
        U32(sbi, 9);
        sbi += Text("d", 50) + Text(status == 1 && sbi.size() < 100 ? "look1" : "other", 50) + Text("fx", 50) +
               Text("c", 50);
    }
    U32(sbi, 0x320066);
    U32(sbi, 1000000);  // count past the end: stops at the file's end
    root.WriteFile("world/siegecastle/SeigeSubBuildingInfomation.sbi", sbi);
    std::string bei;
    U32(bei, 2);
    U32(bei, 0x50001);  // an NPC
    for (float f : {1.f, 2.f, 3.f, 0.f, 0.5f, 0.f, 1.f, 1.f, 50.f}) F32(bei, f);
    U32(bei, uint32_t(-4));
    U32(bei, 0x320070);  // a siege building without a template: skipped
    bei += std::string(40, '\0');
    root.WriteFile("world/siegecastle/keep.bei", bei);
    std::string prl;
    U32(prl, 2);
    for (uint32_t key : {1u, 1u}) {
        U32(prl, key);
        U32(prl, 1);
        for (float f : {4.f, 5.f, 6.f}) F32(prl, f);
    }
    root.WriteFile("world/siegecastle/keep.prl", prl);
    kit::RecordFileBuilder tree(SiegeBuildingTreeTableLayout());
    tree.Add().Set("CastleType", 1).Set("SiegeBuilding", 10).Set("ParentBuilding", int64_t(0)).Set("BuildParentCount", 2);
    tree.Add().Set("CastleType", 1).Set("SiegeBuilding", 10).Set("ParentBuilding", 4).Set("BuildParentCount", 5);
    tree.Add().Set("CastleType", 5).Set("SiegeBuilding", 11);
    tree.WriteTo(root, "data/SiegeBuildingTree.bin");
    kit::RecordFileBuilder castles(SiegeCastleTableLayout());
    castles.Add().Set("Type", 2).Set("GuardNum", 8);
    castles.Add().Set("Disable", 1).Set("Type", 3);
    castles.WriteTo(root, "data/SiegeCastle.bin");

    SiegeCastleTable table(nullptr);
    table.Load(root.Path() + "/world/siegecastle", root.Path() + "/data");
    std::string look;
    ASSERT_TRUE(table.GetBuildingStatusText(0x320065, 1, look));
    EXPECT_EQ(look, "look1");
    EXPECT_FALSE(table.GetBuildingStatusText(0x320065, 2, look));
    ASSERT_NE(table.FindBuildingGroup(0x320066), nullptr);
    const CastleTemplate* keep = table.FindTemplate(1);
    ASSERT_NE(keep, nullptr);
    ASSERT_EQ(keep->npcs.size(), 1u);
    EXPECT_EQ(keep->npcs[0].heightOffset, -4);
    EXPECT_FLOAT_EQ(keep->npcs[0].scale.z, 50.f);
    EXPECT_TRUE(keep->otherBuildings.empty());
    ASSERT_EQ(keep->warpPoints.at(1).size(), 2u);
    ASSERT_NE(table.FindTemplate(4), nullptr);
    EXPECT_TRUE(table.FindTemplate(4)->warpPoints.empty());
    ASSERT_NE(FindSiegeBuilding(1, 10), nullptr);
    EXPECT_EQ(FindSiegeBuilding(1, 10)->BuildParentCount, 2);
    EXPECT_EQ(FindSiegeBuilding(1, 10)->parents, std::vector<int32_t>{4});
    EXPECT_EQ(LoadSiegeBuildingTree(root.Path() + "/data"), 0);  // castle type 5 refused
    ASSERT_NE(FindSiegeCastleRecord(2), nullptr);
    EXPECT_EQ(FindSiegeCastleRecord(2)->GuardNum, 8);
    EXPECT_EQ(FindSiegeCastleRecord(3), nullptr);
    ClearSiegeTables();
}

TEST(SiegeCastleTable, MissingFolderLeavesEmptyTemplatesAndNoStatusRecords) {
    kit::TempDataRoot root;
    SiegeCastleTable table(nullptr);
    table.SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
    table.SetEventProcessor(new KavelClientSiegeCastle_EventProcessor());
    table.Load(root.Path() + "/none", root.Path() + "/none");
    ASSERT_NE(table.FindTemplate(1), nullptr);
    EXPECT_TRUE(table.FindTemplate(1)->npcs.empty());
    EXPECT_EQ(table.FindBuildingGroup(1), nullptr);
    EXPECT_EQ(table.LoadLocalStatus(root.Path() + "/none.sbcsi"), 0);
    EXPECT_EQ(FindSiegeCastleRecord(0), nullptr);
    ASSERT_TRUE(SiegeCastleTable::HasInstance());
}

TEST(SiegeCastleTable, TheStateDumpWritesEachActiveCastlesRecordAndAReadableCopy) {
    kit::TempDataRoot root;
    SiegeCastleTable table(nullptr);
    table.AddDefinition(7, SiegeCastleDefinition{{}, {}, 0x320001, 77});
    table.AddDefinition(9, SiegeCastleDefinition{{}, {}, 0x320001, 99});
    SiegeCastle* castle = table.AddCastle(7, 2);
    ASSERT_NE(castle, nullptr);
    castle->SetCenter(SiegeBuildingEntry{0x320001, 77, 3});
    castle->AddDoor(2, SiegeBuildingEntry{0x320010, 12, 1});
    castle->AddDoor(1, SiegeBuildingEntry{0x320010, 11, 4});
    castle->BuildAddOn(5, 0x320020, 15);
    // Five gates: the record keeps index, type and center status only.
    SiegeCastle* crowded = table.AddCastle(9, 1);
    ASSERT_NE(crowded, nullptr);
    for (int32_t gate = 1; gate <= 5; ++gate) crowded->AddDoor(gate, SiegeBuildingEntry{0x320010, uint32_t(gate), 1});

    ASSERT_TRUE(table.DumpState(plat::GameFolder() + "\\state.sbcsi"));
    std::string expected;
    U32(expected, 2);
    auto slot = [&](uint8_t active, int32_t index, uint32_t type, int32_t status) {
        expected += char(active);
        expected += std::string(3, '\0');
        U32(expected, uint32_t(index));
        U32(expected, type);
        U32(expected, uint32_t(status));
    };
    U32(expected, 7), U32(expected, 2), U32(expected, 3);
    slot(1, 1, 0x320010, 4), slot(1, 2, 0x320010, 1), slot(0, 0, 0, 0), slot(0, 0, 0, 0);
    slot(1, 5, 0x320020, 1);
    for (int i = 1; i < 16; ++i) slot(0, 0, 0, 0);
    U32(expected, 9), U32(expected, 1), U32(expected, 0);
    expected += std::string(320, '\0');
    EXPECT_EQ(root.ReadFile("user/data/state.sbcsi"), expected);

    const std::string text = root.ReadFile("user/data/state.sbcsi.siege_dbg_txt");
    EXPECT_EQ(text.rfind("Active Castle Size = 2\n\n\n" + std::string(97, '=') + "\n", 0), 0u) << text.substr(0, 60);
    for (const char* line : {" Global Castle Index = 7    Castle Type = 2 \n", " MainCenter Status = 3\n",
                             "SubBD.. ----------------------------------\n"
                             "bActivity = 1, Sub BD Index = 5 , Sub BD Type = 3276832, Sub BD Status = 1\n",
                             "Doors.. ----------------------------------\n"
                             "bActivity = 1, Sub BD Index = 1 , Sub BD Type = 3276816, Sub BD Status = 4\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.substr(text.size() - 98), std::string(97, '=') + "\n");
}

TEST(SiegeCalculateHelper, CastleToWorldTurnsAndMoves) {
    KavelClientSiegeCastleCalculateHelper h;
    SiegeVec3 p{1, 2, 3};
    ASSERT_TRUE(h.CastleToWorld({10, 0, 20}, {0, 0, 0}, p));
    EXPECT_FLOAT_EQ(p.x, 11);
    EXPECT_FLOAT_EQ(p.z, 23);
    SiegeVec3 q{1, 0, 0};
    const SiegeVec3 turn{0, float(M_PI / 2), 0};
    h.CastleToWorld({}, turn, q);
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.z, -1, 1e-6);
    h.WorldToCastle({}, turn, q);
    EXPECT_NEAR(q.x, 1, 1e-6);
    SiegeVec3 r{5, 6, 7};
    EXPECT_FALSE(h.SnapToTerrain(r));
    EXPECT_FLOAT_EQ(r.y, 6);
}

}  // namespace
