/*
 * Checks the warp menus at three levels: the static town and dungeon tables, the lookups that turn
 * a map tile and area into a row or destination, and the priced lists built from them. The plain
 * tests work on the tables alone. The fixture adds a scene, a player published through
 * g_pPlayerEntity, row names and a price table, and where the player stands decides both the start
 * of the journey and the town left out. A test that expects prices has to call Factors before it
 * fills a list.
 */
#include "Interface3/PvpDungeon/NpcWarpDestination.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "PathFind/PathFindManager.h"
#include "support/EntityKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/NpcPortalPriceMgr.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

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
        // Town rows hold no area at all, so the tile alone selects them; a dungeon row needs at
        // least its first area.
        for (int32_t a : row.areas) EXPECT_EQ(a, -1);
        destinations.insert(row.destination);
    }
    for (int i = 0; i < kDungeonMenuRows; ++i) {
        EXPECT_EQ(DungeonMenuTable[i].menuIndex, i);
        EXPECT_NE(DungeonMenuTable[i].areas[0], -1);
        destinations.insert(DungeonMenuTable[i].destination);
    }
    // The sizes agree only if no destination number repeats, within one table or across the two.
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
    // One tile can hold several dungeons: on 5,1 area 5 gives row 3, while 6 and 101 both give row
    // 4. An area counts only on its own tile, so 103 finds row 0 on 5,3 and nothing on 5,1. Area
    // -1 must find nothing either.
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

TEST(NpcWarpDestination, TheDestinationComesFromTheTileAndOnDungeonTilesTheRoom) {
    struct Case {
        // Tile 1,2 is a town and gives 2 for room 0 and room 999 alike. Tile 5,1 gives 22 for room
        // 6 but -1 for room 7, which no row there lists.
        int tx, tz, room, destination;
    } cases[] = {{5, 1, 6, 22}, {5, 1, 7, -1}, {1, 2, 0, 2}, {1, 2, 999, 2}, {5, 0, 145, 29}, {4, 5, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindWarpDestination(c.tx, c.tz, c.room), c.destination) << c.tx << "," << c.tz << " room " << c.room;
}

// The warp lists of a warp character, priced by the level factor of the reserved table.
class NpcWarpLists : public ::testing::Test {
protected:
    void SetUp() override {
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        for (const NpcWarpDestination& row : PvpFieldMenuTable) texts.AddUITextRecord(row.nameText, "Town" + std::to_string(row.menuIndex));
        texts.AddUITextRecord(890, "Quarry");
        // From destination 8 (tile 2,3) every destination costs 100 + its number; no other start is priced.
        CNpcPortalPriceMgr::Row row{};
        // Slot 0 is the start and slot 1 + d the price to destination d, so destination 18 sits in
        // slot 19 with 118.
        row[0] = 8;
        for (int d = 0; d < CNpcPortalPriceMgr::kDestinations; ++d) row[size_t(1 + d)] = 100 + d;
        prices.AddRow(row);
        StandOnTile(2, 3);
    }
    void TearDown() override {
        // The scene must let go of the player while it still exists; the unique_ptr destroys it
        // only after TearDown.
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    void StandOnTile(int tx, int tz) { player->position = Vector3(kit::CellCentre(tx, 3), 0.0f, kit::CellCentre(tz, 3)); }
    void Factors(const char* args110) {
        reserved = std::make_unique<CReservedDef>((root.Path() + "/data").c_str());
        reserved->ParseArgs(args110, CReservedDef::GetKeyIndex("KEY_PORTAL_PRICE_110_120"));
    }
    std::string Price(const CUIControlListBox& list, int index) {
        const CUIListBoxItem* item = list.GetItem(index);
        return item ? item->extra[0] : "<none>";
    }

    kit::TempDataRoot root;
    kit::EntityWorld world;
    std::unique_ptr<CPlayer> player;
    CTextMgr texts{"/nonexistent-warp-texts"};
    CNpcPortalPriceMgr prices{"", false};
    std::unique_ptr<CReservedDef> reserved;
};

TEST_F(NpcWarpLists, ThePriceFollowsTheLevelFactor) {
    Factors("SKEY_PORTAL_LEVEL_110 = 1.5; SKEY_PORTAL_LEVEL_120 = 3.0;");
    // The base price of 100 is multiplied by the factor for the level: 101 and 110 take 1.5, 120
    // and 150 take 3.0. Levels 111 to 119 match neither factor and give 0.
    struct Case {
        int level, price;
    } cases[] = {{110, 150}, {101, 150}, {111, 0}, {115, 0}, {119, 0}, {120, 300}, {150, 300}};
    for (const Case& c : cases) {
        player->GetStatus()->level = c.level;
        EXPECT_EQ(GetNpcWarpPrice(100), c.price) << c.level;
    }
}

// The town list leaves out the player's own tile; a row shows its price text and carries its menu
// index and kind. Without the factor a row keeps no price (not the negated base price).
TEST_F(NpcWarpLists, TheTownListSkipsTheOwnTileAndPricesEachRow) {
    Factors("SKEY_PORTAL_LEVEL_110 = 2.0;");
    player->GetStatus()->level = 110;
    CUIControlListBox list;
    NpcWarpList::FillTownList(list);
    ASSERT_EQ(list.GetCount(), kPvpFieldMenuRows - 1);
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_STRNE(list.GetItemText(i), "Town8");
    EXPECT_STREQ(list.GetItemText(0), "Town0");
    // Town 0 has base price 100, doubled by the factor 2.0.
    EXPECT_EQ(Price(list, 0), "200");
    EXPECT_EQ(Price(list, 8), "218");  // the row after the skipped one: town 9
    const CUIListBoxItem* row = list.GetItem(8);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->colour, 17);
    EXPECT_EQ(row->data, 14);
    // List index and menu index part after the skipped town, so a row can be traced back to its
    // table only through this stored value, together with the kind, since both tables count from
    // 0.
    EXPECT_EQ(KavelUIHelper::As<KavelUIHelper::CExtraDataINT>(row->extraData.at("MenuIndex"))->Get(), 9);
    EXPECT_EQ(KavelUIHelper::As<KavelUIHelper::CExtraDataBOOL>(row->extraData.at("IsDungeon"))->Get(), 0);

    // The same list is filled again, so the exact count also proves that the town rows are gone.
    NpcWarpList::FillDungeonList(list);
    ASSERT_EQ(list.GetCount(), kDungeonMenuRows - 1);  // the last row is never listed
    EXPECT_STREQ(list.GetItemText(0), "Quarry");
    // The first dungeon is destination 18: (100 + 18) * 2.0 = 236.
    EXPECT_EQ(Price(list, 0), "236");
    EXPECT_STREQ(list.GetItemText(8), "Lacon Level 2");
    // From a start without a price row nothing is priced.
    StandOnTile(1, 2);
    NpcWarpList::FillDungeonList(list);
    EXPECT_EQ(Price(list, 0), "");
    // Back on the priced start, so that the empty price below can come only from the level.
    StandOnTile(2, 3);

    player->GetStatus()->level = 90;  // no 90 factor in the table
    NpcWarpList::FillTownList(list);
    EXPECT_EQ(Price(list, 0), "");
}

TEST_F(NpcWarpLists, WithoutTheWarpListWindowNothingOpensAndNoRouteIsFound) {
    const float at[3] = {1.0f, 2.0f, 3.0f};
    // No expectation follows for this call; it only has to return without the window.
    OpenNpcWarpList(208, at);
    MapNpcEntry from, to;
    EXPECT_FALSE(FindWarpRoute(player->position, player->position, from, to));
    StandOnTile(1, 2);
    // The menu index depends on the position alone, so it is found even without a window or price
    // factors.
    EXPECT_EQ(NpcWarpList::GetMenuIndexAt(player->position.x, player->position.z), 2);
}
