/*
 * Writes a small set of region, sound and table files into a temporary folder, builds the region
 * manager on it and checks what positions resolve to. A position goes from world units to a tile,
 * then to a cell inside the tile, and the cell's packed value gives a region and a room. The place
 * predicates and the region and room tables are then asked about those two numbers. The tests
 * share one fixture, which creates the manager only after the files are on disk and destroys it
 * after each test. Expected values therefore trace back to the cells and records written in SetUp.
 */
#include "support/TableKit.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/ReservedDef.h"
#include "tables/TableSchemas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kit::CellCentre;
using kit::RegionRoomCell;

struct Pos {
    float x, y, z;
};
// Turns a tile and a cell into the world position at that cell's centre, away from cell borders
// where rounding could pick a neighbour. The height is 0 throughout.
Pos At(int tx, int tz, int cx, int cz) { return Pos{CellCentre(tx, cx), 0, CellCentre(tz, cz)}; }

class RegionMgrTest : public ::testing::Test {
protected:
    // Runs before each test. The manager is built last, so the files have to exist by then; a new
    // test that needs another start-up file adds it above the CreateRegionMgr call.
    void SetUp() override {
        // A cell packs the region above the low 12 bits and the room in them: 0x7D0B5 is 125 *
        // 4096 + 181, so it reads as region 125, room 181. The file name gives the tile as x-z,
        // here tile (4, 0).
        root.WriteFile("world/region/4-0.rdf",
                       kit::MakeRdfFile({{10, 20, RegionRoomCell(125, 182)}, {511, 511, RegionRoomCell(7, 187)},
                                         {100, 300, 0x7D0B5}, {0, 0, RegionRoomCell(3, 125)}}));
        root.WriteFile("world/region/4-0_s.nrd", kit::MakeNrdFile({{10, 20, 77}, {130, 70, 0xABCDEF01}}));
        root.WriteFile("world/region/6-2.rdf", kit::MakeRdfFile({{5, 5, RegionRoomCell(9, 201)}}));
        root.WriteFile("world/region/5-0.rdf", kit::MakeRdfFile({{1, 1, 0}}, kit::RdfHeader{"RDF ", 256, 512}));
        root.WriteFile("world/region/5-0_s.nrd", kit::MakeNrdFile({{1, 1, 5}}, kit::NrdHeader{"NRD ", 1}));
        root.WriteFile("world/region/instancezone/dun1.rdf", kit::MakeRdfFile({{2, 3, RegionRoomCell(40, 41)}}));
        root.WriteFile("world/region/3-3.rdf", kit::MakeRdfFile({}));  // a wrong place for no registered tile
        kit::RecordFileBuilder regions(RegionTableLayout());
        // Regions 125 and 3 share the key text FORT and are written out of id order, so a search
        // by key text shows which of the two it prefers.
        regions.Add().Set("ID", 125).Set("KoreanName", "Fortress").Set("Reserved Text", "FORT");
        regions.Add().Set("ID", 7).Set("KoreanName", "Plains").Set("Reserved Text", "PLAIN");
        regions.Add().Set("ID", 3).Set("KoreanName", "Fort copy").Set("Reserved Text", "FORT");
        regions.WriteTo(root, "data/Region.bin");
        kit::RecordFileBuilder rooms(RoomTableLayout());
        // Room 181 is written twice with different names; the lookups below expect "Gate", so the
        // first record of an id stays.
        rooms.Add().Set("ID", 181).Set("KoreanName", "Gate").Set("Region", "FORT").Set("Town", 1).Set("MapIndex", -4);
        rooms.Add().Set("ID", 181).Set("KoreanName", "Gate again");
        rooms.Add().Set("ID", 20).Set("KoreanName", "Hall");
        rooms.WriteTo(root, "data/Room.bin");
        kit::RecordFileBuilder sounds(RegionDefForSoundTableLayout());
        sounds.Add().Set("ID", 77).Set("BGM", "field.ogg").AppendRaw("xx");  // damaged: kept up to the tail
        sounds.WriteTo(root, "data/RegionDefForSound.bin");
        mgr = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
    }
    // The manager is released through its own function, so mgr is a borrowed pointer that must not
    // be deleted here. The temporary folder still exists at this point, because members go only
    // after TearDown.
    void TearDown() override { DestroyRegionMgr(); }

    kit::TempDataRoot root;
    CRegionMgr* mgr = nullptr;
};

// A tile is 262144 units wide and holds 512 cells, so a cell is 512 units. For 262143.9 the tile
// is 0 and the cell 511, while 262144.0 already belongs to tile 1.
TEST_F(RegionMgrTest, CoordinatesAndTileEdges) {
    int tx, tz, tile, cx, cz, flipped;
    CRegionMgr::WorldToTile(262144.0f, 0.0f, tx, tz);
    EXPECT_EQ(tx, 1);
    CRegionMgr::WorldToTile(262143.9f, 0.0f, tx, tz);
    EXPECT_EQ(tx, 0);
    ASSERT_TRUE(CRegionMgr::GetLocalCoords(262143.9f, 1000.0f, tile, cx, cz));
    EXPECT_EQ(cx, 511);
    EXPECT_EQ(cz, 1);
    // The flipped row is counted from the other edge as 512 minus the plain row: z = 1000 lies in
    // row 1, which gives 511.
    ASSERT_TRUE(CRegionMgr::GetLocalCoordsFlipped(262143.9f, 1000.0f, tile, cx, flipped));
    EXPECT_EQ(flipped, 511);
    // Tiles run from 0 to 15 on an axis, so a negative position and the far edge at 16 tiles both
    // fail. NaN and 1e30 must be refused before any conversion to int, since neither has an int
    // value.
    EXPECT_FALSE(CRegionMgr::GetLocalCoords(-1.0f, 10.0f, tile, cx, cz));
    EXPECT_FALSE(CRegionMgr::GetLocalCoords(16 * 262144.0f, 10.0f, tile, cx, cz));
    EXPECT_FALSE(CRegionMgr::GetLocalCoords(NAN, 10.0f, tile, cx, cz));
    EXPECT_FALSE(CRegionMgr::GetLocalCoords(1e30f, 10.0f, tile, cx, cz));
    // The second argument selects which special tile is meant: 0 matches tile (4, 0) and 1 matches
    // tile (6, 3), and neither answers to the other's number.
    EXPECT_TRUE(IsOnSpecialTile(At(4, 0, 1, 1), 0));
    EXPECT_TRUE(IsOnSpecialTile(At(6, 3, 1, 1), 1));
    EXPECT_FALSE(IsOnSpecialTile(At(6, 3, 1, 1), 2));
    EXPECT_FALSE(IsOnSpecialTile(At(4, 0, 1, 1), 1));
    // The -9 start values show that both outputs are written. Unlike GetLocalCoords, this call
    // accepts -1.0: the quotient is truncated toward zero and gives tile 0. 786431 / 262144 is
    // just under 3, so it gives 2.
    tx = tz = -9;
    TileOfPosition(Pos{262143.9f, 0, -1.0f}, tx, tz);
    EXPECT_EQ(tx, 0);
    EXPECT_EQ(tz, 0);
    TileOfPosition(Pos{524288.0f, 0, 786431.0f}, tx, tz);
    EXPECT_EQ(tx, 2);
    EXPECT_EQ(tz, 2);
}

// The lookups by position and by tile number report a tile without a block differently: 0 for a
// position, kNoBlockInTile for a tile number, including one out of range such as 999.
TEST_F(RegionMgrTest, CellLookups) {
    Pos p = At(4, 0, 100, 300);
    EXPECT_EQ(mgr->GetRegionId(p.x, p.z), 125);
    EXPECT_EQ(mgr->GetRoomId(p.x, p.z), 181);
    int region = -1, room = -1;
    mgr->GetRegionAndRoom(CellCentre(9, 1), 10.0f, region, room);  // no block: untouched
    EXPECT_EQ(region, -1);
    mgr->GetRegionAndRoom(p.x, p.z, region, room);
    EXPECT_EQ(region, 125);
    EXPECT_EQ(room, 181);
    // The lookups by tile number take the flipped row. Row 300 is passed as 512 - 300 = 212, and
    // row 511 as 1.
    EXPECT_EQ(mgr->GetRegionIdInTile(4, 100, 512 - 300), 125);
    EXPECT_EQ(mgr->GetRoomIdInTile(4, 511, 1), 187);
    EXPECT_EQ(mgr->GetRegionIdInTile(9, 1, 1), CRegionMgr::kNoBlockInTile);
    EXPECT_EQ(mgr->GetRegionIdInTile(999, 1, 1), CRegionMgr::kNoBlockInTile);
    EXPECT_EQ(mgr->GetRegionId(CellCentre(9, 1), 10.0f), 0);  // tile without a file
    EXPECT_EQ(mgr->GetRegionId(CellCentre(3, 1), CellCentre(3, 1)), 0);  // 3-3 is not a registered tile
    uint32_t sound = 1;
    // Sound cells are whole 32-bit values with no region and room packing, so 0xABCDEF01 has to
    // come back with its top bit intact.
    EXPECT_EQ(mgr->GetSoundRegionId(At(4, 0, 130, 70).x, At(4, 0, 130, 70).z, sound), 0xABCDEF01u);
    EXPECT_EQ(mgr->GetSoundRegionId(At(4, 0, 10, 20).x, At(4, 0, 10, 20).z, sound), 77u);
    EXPECT_EQ(mgr->GetSoundRegionId(CellCentre(9, 1), 10.0f, sound), 0u);
    EXPECT_TRUE(mgr->GetCellState(At(4, 0, 1, 1)));
    EXPECT_FALSE(mgr->GetCellState(At(9, 0, 1, 1)));
    EXPECT_FALSE(mgr->GetCellState(Pos{0, 0, 5}));
}

// A file whose header does not match still gives its tile a block, so GetCellState is true, but
// its cells read as 0. The sound file holds 5 at this cell, so the 0 comes from the header check
// and not from the data.
TEST_F(RegionMgrTest, WrongHeadersReadAsZero) {
    EXPECT_EQ(mgr->GetRoomId(CellCentre(5, 1), CellCentre(0, 1)), 0);
    uint32_t sound = 9;
    EXPECT_EQ(mgr->GetSoundRegionId(CellCentre(5, 1), CellCentre(0, 1), sound), 0u);
    EXPECT_TRUE(mgr->GetCellState(Pos{CellCentre(5, 1), 0, CellCentre(0, 1)}));
}

TEST_F(RegionMgrTest, RegionAndRoomTables) {
    CRegionTable* table = GetRegionTable();
    ASSERT_NE(table, nullptr);
    // The room's name wins over the region's. With room 999 unknown the name falls back to region
    // 7, and with both unknown it is an empty string.
    EXPECT_EQ(table->GetPlaceName(7, 181), "Gate");
    EXPECT_EQ(table->GetPlaceName(7, 999), "Plains");
    EXPECT_EQ(table->GetPlaceName(8, 999), "");
    EXPECT_EQ(table->GetRoom(181)->town, 1);
    EXPECT_EQ(table->GetRoom(181)->mapIndex, -4);
    EXPECT_EQ(table->GetRoom(181)->region, "FORT");
    EXPECT_EQ(table->FindRegionByKeyText("FORT")->id, 3);  // lowest id first
    EXPECT_EQ(table->FindRegionByKeyText("fort"), nullptr);
    EXPECT_EQ(table->FindRegionByKeyText("FORT "), nullptr);
    EXPECT_EQ(table->GetSoundRegion(77), nullptr);  // the damaged file gave nothing
    // The two ids already in the vector must be gone after the first call: each listing replaces
    // the contents and gives the ids in ascending order.
    std::vector<int> ids{5, 6};
    table->ListRoomIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{20, 181}));
    table->ListRegionIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{3, 7, 125}));
    // ids still holds three region ids here, so an empty result shows that the list is cleared
    // even when there is nothing to add.
    table->ListSoundRegionIds(ids);
    EXPECT_TRUE(ids.empty());
    Pos p = At(4, 0, 100, 300);
    ASSERT_NE(mgr->GetRegionRecordAt(p.x, p.z), nullptr);
    EXPECT_EQ(mgr->GetRegionRecordAt(p.x, p.z)->koreanName, "Fortress");
    EXPECT_EQ(mgr->GetRegionRecordAt(0.0f, p.z), nullptr);
}

TEST_F(RegionMgrTest, PlacePredicates) {
    // These cells carry rooms 182, 181 and 187 in that order. The area index is 3 for room 182 and
    // 1 for room 181, with 0 meaning outside the area.
    Pos war182 = At(4, 0, 10, 20), war181 = At(4, 0, 100, 300), room187 = At(4, 0, 511, 511);
    EXPECT_TRUE(mgr->IsInOccupationWarArea(war182));
    EXPECT_EQ(mgr->GetOccupationWarAreaIndex(war182), 3);
    EXPECT_EQ(mgr->GetOccupationWarAreaIndex(war181), 1);
    EXPECT_FALSE(mgr->IsInRooms184To186(war182));
    EXPECT_FALSE(mgr->IsInOccupationWarArea(room187));
    EXPECT_EQ(mgr->GetOccupationWarAreaIndex(room187), 0);
    // This cell has region 3 and room 125, so the match rests on the room part; region 125 sits in
    // a different cell.
    EXPECT_TRUE(mgr->IsInRoom125(At(4, 0, 0, 0)));
    EXPECT_TRUE(mgr->IsInRoom201(At(6, 2, 5, 5)));
    EXPECT_EQ(mgr->GetRoom201QuestId(At(6, 2, 5, 5)), -1);  // no reserved definitions
    {
        CReservedDef def((root.Path() + "\\data").c_str());
        // Constructing def makes it the instance the manager consults. Group 0 with SKEY_QUESTID
        // is the entry read for room 201, and a cell outside that room still answers -1.
        def.ParseArgs("SKEY_QUESTID = 5101", 0);
        EXPECT_EQ(mgr->GetRoom201QuestId(At(6, 2, 5, 5)), 5101);
        EXPECT_EQ(mgr->GetRoom201QuestId(At(6, 2, 6, 5)), -1);
    }
    EXPECT_TRUE(CRegionMgr::IsSpecialTile(6, 3));
    EXPECT_FALSE(CRegionMgr::IsSpecialTile(6, 4));
    EXPECT_TRUE(mgr->IsOnTile65(At(6, 5, 0, 0)));
    // Outside their rooms these two answer -1, whereas GetOccupationWarAreaIndex answers 0, so
    // callers cannot share one test for "not there".
    EXPECT_EQ(mgr->GetRoom191To194Index(war182), -1);
    EXPECT_EQ(mgr->GetRoom1002To1006(war182), -1);
    EXPECT_FALSE(mgr->IsInRooms1002To1006(war182));
}

TEST_F(RegionMgrTest, NamedInstanceBlocksReplaceTheTile) {
    Pos p = At(6, 5, 2, 3);
    EXPECT_EQ(mgr->GetRegionId(p.x, p.z), 0);
    // A name that climbs out of the folder and an absolute path are both refused, although the
    // files they lead to exist. No block appears at index 6 + 16 * 5 = 86.
    mgr->RegisterNamedBlockFile("..\\4-0.rdf", 6, 5, 0);
    mgr->RegisterNamedBlockFile(root.Path() + "/world/region/4-0.rdf", 6, 5, 0);
    EXPECT_EQ(mgr->GetBlock(0, 6 + 16 * 5), nullptr);
    // Tile x stops at 15, so 16 is out of range; taken as an index, 16 + 16 * 5 = 96 would be the
    // same as tile (0, 6).
    mgr->RegisterNamedBlockFile("dun1.rdf", 16, 5, 0);
    mgr->RegisterNamedBlockFile("dun1.rdf", 6, 5, 0);
    EXPECT_EQ(mgr->GetRegionId(p.x, p.z), 40);
    EXPECT_EQ(mgr->GetRoomId(p.x, p.z), 41);
}

// Follows the idle time of one sub-block. It reads 500 before any lookup, and a lookup loads the
// sub-block and sets it to 1. The first update after a lookup leaves it at 1, and later ones add
// their time.
TEST_F(RegionMgrTest, AgingDropsLongUnusedSubBlocks) {
    Pos p = At(4, 0, 10, 20);
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(4, 0, 0, 0), 500.0f);
    mgr->GetRoomId(p.x, p.z);
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(4, 0, 0, 0), 1.0f);
    mgr->Update(10.0f);
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(4, 0, 0, 0), 1.0f);
    mgr->Update(10.0f);
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(4, 0, 0, 0), 11.0f);
    for (int i = 0; i < 4; ++i) mgr->Update(15.0f);  // 26, 41, 56, then 71: aged while below 60
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(4, 0, 0, 0), 71.0f);
    // At 71 the sub-block is past the limit, so this update drops it instead of adding 15, and the
    // idle time is back at 500. The block itself stays, so the next lookup can load the sub-block
    // again.
    mgr->Update(15.0f);
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(4, 0, 0, 0), 500.0f);
    EXPECT_FALSE(mgr->GetBlock(0, 4)->IsSubBlockLoaded(0, 0));
    EXPECT_EQ(mgr->GetRoomId(p.x, p.z), 182);  // read again
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(4, 0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(mgr->GetSubBlockIdle(9, 0, 0, 0), 0.0f);
}

}  // namespace
