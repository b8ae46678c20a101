#include "Interface3/PvpDungeon/NpcWarpDestination.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(NpcWarpDestination, TablesHoldTheirRowsInMenuOrder) {
    std::set<int> destinations;
    for (int i = 0; i < kPvpFieldMenuRows; ++i) {
        const auto& row = PvpFieldMenuTable[i];
        EXPECT_EQ(row.menuIndex, i);
        EXPECT_EQ(row.destination, i);
        EXPECT_NE(row.nameText, 0);
        for (int32_t a : row.areas) EXPECT_EQ(a, -1);
        destinations.insert(row.destination);
    }
    for (int i = 0; i < kDungeonMenuRows; ++i) {
        EXPECT_EQ(DungeonMenuTable[i].menuIndex, i);
        EXPECT_NE(DungeonMenuTable[i].areas[0], -1);
        destinations.insert(DungeonMenuTable[i].destination);
    }
    EXPECT_EQ(destinations.size(), size_t(kPvpFieldMenuRows + kDungeonMenuRows));
    EXPECT_EQ(destinations.count(26), 0u);
    // The ids jump from 25 to 27; the rows without a text number carry their name in the label.
    EXPECT_EQ(DungeonMenuTable[7].destination, 25);
    EXPECT_EQ(DungeonMenuTable[8].destination, 27);
    EXPECT_EQ(DungeonMenuTable[8].nameText, 0);
    EXPECT_STREQ(DungeonMenuTable[8].label, "Lacon Level 2");
    EXPECT_STREQ(PvpFieldMenuTable[3].label, "리옴");
    EXPECT_STREQ(DungeonMenuTable[5].label, "그라트의 지하수로");
}

TEST(NpcWarpDestination, RegionTileAndAreaSelectTheRow) {
    const NpcWarpDestination* field = FindFieldMenuRow(1, 3);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->menuIndex, 3);
    EXPECT_EQ(field->nameText, 836);
    ASSERT_NE(FindFieldMenuRow(0, 4), nullptr);
    EXPECT_EQ(FindFieldMenuRow(0, 4)->destination, 17);
    EXPECT_EQ(FindFieldMenuRow(0, 0), nullptr);
    EXPECT_EQ(FindFieldMenuRow(5, 1), nullptr);

    struct Case {
        int column, row, area, menuIndex;  // -1 = no row
    };
    const Case cases[] = {
        {5, 1, 6, 4},    {5, 1, 101, 4}, {5, 1, 5, 3},    {5, 1, 216, 5}, {5, 1, 8, 6},
        {5, 3, 103, 0},  {5, 3, 195, 1}, {5, 0, 116, 2},  {5, 0, 145, 10}, {6, 0, 147, 7},
        {6, 0, 120, 8},  {6, 1, 121, 9}, {5, 1, 103, -1}, {5, 3, 6, -1},  {5, 1, 7, -1},
        {5, 1, -1, -1},  {1, 3, 103, -1}, {6, 1, -1, -1},
    };
    for (const auto& c : cases) {
        const NpcWarpDestination* row = FindDungeonMenuRow(c.column, c.row, c.area);
        if (c.menuIndex < 0) {
            EXPECT_EQ(row, nullptr) << c.column << "," << c.row << " area " << c.area;
        } else {
            ASSERT_NE(row, nullptr) << c.column << "," << c.row << " area " << c.area;
            EXPECT_EQ(row->menuIndex, c.menuIndex) << c.column << "," << c.row << " area " << c.area;
        }
    }
}
