// Window 13 over the project's own world-map layouts: the map table, following the player's region
// and room, the user's choice, the twenty-nine map windows moving together, the region tiles' hover
// label, titles and buttons, the position mark list's conversions and the town buttons' teleport.
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIPositionMarkList.h"
#include "Interface3/MiniMap/UIWorldMapPartMain.h"
#include "Interface3/MiniMap/UIWorldMapTile.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/NpcInfoManager.h"
#include "app/state/ContentsManager.h"
#include "app/base/TamFileSystem.h"
#include "tables/EntityTableSchemas.h"
#include "tables/RegionMgr.h"
#include "tables/TableSchemas.h"

#include "support/NaviFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <cctype>

namespace world_map_manager_test {

// Map 1 is the region tile of tile (1, 1) and map 10 the town inside it, so one pair of test
// places can switch between a tile map and a town map.
constexpr int kTileMap = 1, kTownMap = 10;

// Each test runs against a small region and room table and the real layouts. SetUp leaves the
// windows unmade: a test first sets its content switches and files, then calls Make.
class WorldMapWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        // Region 1 shows on map 1; room 2 of it is a town room of map 10, room 3 a plain room of map 4.
        kit::RecordFileBuilder regions(RegionTableLayout());
        regions.Add().Set("ID", 1).Set("KoreanName", "Meadow").Set("WorldMapIndex", kTileMap);
        regions.WriteTo(root, "data/Region.bin");
        kit::RecordFileBuilder rooms(RoomTableLayout());
        // The room's MapIndex 10 differs from its region's WorldMapIndex 1 on purpose, so a test
        // can tell which of the two numbers was followed.
        rooms.Add().Set("ID", 2).Set("KoreanName", "Einhorn").Set("MapIndex", kTownMap).Set("Town", 1);
        rooms.Add().Set("ID", 3).Set("KoreanName", "Barn").Set("MapIndex", 4);
        rooms.WriteTo(root, "data/Room.bin");
        // Two neighbouring cells of region 1: one in room 2, the other in no room.
        root.WriteFile("world/region/1-1.rdf", kit::MakeRdfFile({{10, 20, kit::RegionRoomCell(1, 2)},
                                                                 {11, 20, kit::RegionRoomCell(1, 0)}}));
        // The manager is pointed at the directories filled above, so the tables and the region
        // grid have to be written before this call.
        CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
        ui.AddWindow(&npcSearch);
    }
    void TearDown() override {
        // npcSearch is a plain member declared after ui, so it is destroyed first. Taking it out
        // here keeps ui from being left with a pointer to a dead window.
        ui.RemoveWindow(&npcSearch);
        DestroyRegionMgr();
    }
    // A test that calls this twice has to remove and delete the first map itself, because the
    // pointer is simply overwritten.
    void Make() {
        map = new CWorldMapManager(&ui, 100, 0, 700, 600);
        ui.AddWindow(map);
    }
    // Gives null when the window under that number is not a region tile, so tests check the result
    // where that matters.
    CUIWorldMapTile* Tile(int number) const { return dynamic_cast<CUIWorldMapTile*>(map->GetMapWindow(number)); }
    // A release on a control of the shown map.
    bool ClickOn(CWorldMapParent* window, int control) {
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        // The events go straight to the given window and not through ui, so a button can be
        // pressed on a map that is not the current one. The point 2 pixels inside the corner has
        // to fall on the control.
        window->OnLButtonDown();
        return window->OnLButtonUp();
    }
    void Follow(int region, int room) {
        // Resolving picks the map number from the region and room; ShowMap then makes its window
        // current. A map the user pinned survives both calls.
        map->ResolvePlayerMap(region, room);
        map->ShowMap();
    }

    kit::TempDataRoot root;
    kit::TextInputRig rig;  // the memo editor's text input
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    // A bare window under the NPC search's number, enough for the tests to see whether the maps'
    // buttons open and close it.
    CUIBase npcSearch{CWorldMapManager::kNpcSearchWindow, 0, 0, 10, 10};
    CWorldMapManager* map = nullptr;
};

TEST_F(WorldMapWindows, MapNumbersOfTilesAndTownsRoundTrip) {
    for (const WorldMapTileMember& m : CUIWorldMapTile::Members()) {
        // The last argument chooses between the two numberings: false asks for the tile's own map,
        // true for the town lying in that tile.
        EXPECT_EQ(CWorldMapManager::GetMapNumberOfTile(m.row, m.column, false), m.mapNumber) << m.className;
        EXPECT_EQ(CWorldMapManager::EntryOf(m.mapNumber).className, std::string(m.className));
    }
    // From number to tile and back again. Number 23 is checked separately below, and only in the
    // first direction.
    for (int number : {10, 11, 12, 13, 17, 18, 22, 26, 27, 29}) {
        int tile[2] = {0, 0};
        ASSERT_TRUE(CWorldMapManager::GetTownTile(number, tile)) << number;
        EXPECT_EQ(CWorldMapManager::GetMapNumberOfTile(tile[0], tile[1], true), number);
    }
    int tile[2] = {0, 0};
    EXPECT_TRUE(CWorldMapManager::GetTownTile(23, tile));
    EXPECT_EQ(tile[0], 3);
    EXPECT_EQ(tile[1], 0);
    // The preset pair shows that a true result alone does not mean the number is a town's: the
    // caller has to fill the pair beforehand and see whether it changed.
    int untouched[2] = {7, 9};
    EXPECT_TRUE(CWorldMapManager::GetTownTile(1, untouched));  // not a town: left as it was
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(CWorldMapManager::GetMapNumberOfTile(4, 4, false), CWorldMapManager::kNoMap);
    EXPECT_EQ(CWorldMapManager::GetMapNumberOfTile(0, 0, true), CWorldMapManager::kNoMap);
    // Towns 26 and 27 have a tile but no entry of their own in the map table, so like the unknown
    // numbers they fall back to the whole-world entry.
    for (int number : {26, 27, 30, 31, 99})
        EXPECT_EQ(CWorldMapManager::EntryOf(number).number, CWorldMapManager::kWholeWorldKey) << number;
}

TEST_F(WorldMapWindows, EveryLayoutNeedsItsExactControlCount) {
    Make();
    const auto& maps = map->GetMapWindows();
    ASSERT_EQ(maps.size(), 29u);
    // The whole-world map sits in slot 0 of the list although its key in the map table is 14, so
    // its slot must not be taken for its key.
    EXPECT_EQ(maps[0], map->GetWholeWorldMap());
    EXPECT_TRUE(map->GetWholeWorldMap()->IsValid());
    for (const WorldMapTileMember& m : CUIWorldMapTile::Members()) {
        CUIWorldMapTile* tile = Tile(m.mapNumber);
        ASSERT_NE(tile, nullptr) << m.className;
        EXPECT_EQ(tile->GetId(), m.windowId);
        EXPECT_TRUE(tile->IsValid()) << m.className;
        EXPECT_EQ(tile->teleportLinks.size(), m.teleportButtons.size());
    }
    // One control short: the window is made but stays unusable, without links.
    ui.RemoveWindow(map);
    // Once removed from ui the window belongs to the test, which has to free it before Make
    // creates the next one.
    delete map;
    for (const WorldMapTileMember& m : CUIWorldMapTile::Members()) {
        kit::UiLayoutFile file;
        // The bound i + 1 < controlCount writes one control too few: a count of 20 gives 19.
        for (int i = 0; i + 1 < m.controlCount; ++i) file.controls.push_back(kit::LayoutControl(1, 0, 0, 4, 4));
        std::string name = m.layout;
        // The file is written under the lower-case form of the layout's name. The cast matters
        // because tolower is undefined for a negative char.
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        root.WriteFile("bitmaps/interface4/ui/" + name, file.Bytes());
    }
    Make();
    for (const WorldMapTileMember& m : CUIWorldMapTile::Members()) {
        EXPECT_FALSE(Tile(m.mapNumber)->IsValid()) << m.className;
        EXPECT_TRUE(Tile(m.mapNumber)->teleportLinks.empty());
    }
}

TEST_F(WorldMapWindows, FollowsTheRoomOverTheRegionAndKeepsTheUsersChoice) {
    Make();
    Follow(1, 2);  // the town room of tile (1, 1)
    // shownMap is the number asked for, currentKey the table key of the window really shown. They
    // agree here, but part for numbers that have no window of their own.
    EXPECT_EQ(map->shownMap, kTownMap);
    EXPECT_EQ(map->currentKey, kTownMap);
    EXPECT_TRUE(map->playerInTown);
    EXPECT_EQ(map->GetPlayerRoomName(), "Einhorn");
    EXPECT_EQ(CUIPositionMarkList::Global().mapKind, CUIPositionMarkList::kTown);
    Follow(1, 0);  // outside it
    EXPECT_EQ(map->currentKey, kTileMap);
    EXPECT_EQ(map->GetCurrentMap(), map->GetMapWindow(kTileMap));
    EXPECT_FALSE(map->playerInTown);
    EXPECT_EQ(CUIPositionMarkList::Global().mapKind, CUIPositionMarkList::kRegionTile);
    Follow(1, 3);
    // Room 3 is no town, yet its MapIndex 4 still outranks the region's map 1: the Town mark is
    // not what makes the room win.
    EXPECT_EQ(map->shownMap, 4);  // the room's number wins

    // Numbers without a window show the whole-world map under key 14, and moving between them
    // switches nothing.
    map->ChooseMap(true, 26);
    map->ShowMap();
    EXPECT_EQ(map->currentKey, CWorldMapManager::kWholeWorldKey);
    CWorldMapParent* shown = map->GetCurrentMap();
    EXPECT_EQ(shown, map->GetWholeWorldMap());
    EXPECT_EQ(CUIPositionMarkList::Global().mapKind, CUIPositionMarkList::kWholeWorld);
    for (int number : {27, 14}) {
        map->ChooseMap(true, number);
        // 26, 27 and 14 all resolve to the same table entry, so the current window has to stay the
        // very same object.
        map->ShowMap();
        EXPECT_EQ(map->GetCurrentMap(), shown);
    }
    // Out-of-range choices change nothing; giving up the choice follows the player again.
    for (int number : {30, -1}) map->ChooseMap(true, number);
    // 14 is the last number the loop above chose; 30 and -1 are refused without touching the
    // number or the pin.
    EXPECT_EQ(map->shownMap, 14);
    EXPECT_TRUE(map->userChose);
    Follow(1, 0);
    EXPECT_EQ(map->currentKey, 14);
    // The 5 passed along with false does not last: the next Follow resolves region 1 to its own
    // map.
    map->ChooseMap(false, 5);
    Follow(1, 0);
    EXPECT_EQ(map->currentKey, kTileMap);
}

TEST_F(WorldMapWindows, MoveAllMapsPlacesEveryWindowAndItsOrigin) {
    Make();
    map->MoveAllMaps(37, 21);
    for (CWorldMapParent* window : map->GetMapWindows()) {
        // The list may hold empty slots, so whoever walks it has to skip null.
        if (!window) continue;
        EXPECT_EQ(window->GetX(), 37);
        EXPECT_EQ(window->GetY(), 21);
    }
    CUIWorldMapPartMain* world = map->GetWholeWorldMap();
    EXPECT_EQ(world->mapOriginX, world->GetMapBox()->GetX() + 10);
    for (const WorldMapTileMember& m : CUIWorldMapTile::Members()) {
        CUIWorldMapTile* tile = Tile(m.mapNumber);
        const CUIControlBase* box = tile->GetMapBox();
        ASSERT_NE(box, nullptr) << m.className;
        // Controls keep screen positions, so moving a window has to move its controls too. A box
        // at offset (0, 20) with a map origin of (91, 51) puts the map's corner at (128, 92) for a
        // window at (37, 21).
        EXPECT_EQ(box->GetX(), 37 + box->GetOffsetX());
        EXPECT_EQ(tile->mapOriginX, box->GetX() + m.originX) << m.className;
        EXPECT_EQ(tile->mapOriginY, box->GetY() + m.originY) << m.className;
    }
}

TEST_F(WorldMapWindows, TheTilesHoverLabelTitleAndSearchButtons) {
    Make();
    Follow(1, 0);
    CUIWorldMapTile* tile = Tile(kTileMap);
    ASSERT_NE(tile, nullptr);
    // The last column of the map shows the label, the one past it not.
    const int y = tile->mapOriginY + 100;
    // The map is 512 columns wide, 0 to 511 from its origin. Shown and hidden alternate, so each
    // step after the first needs the label to change.
    for (auto [x, shown] : {std::pair{tile->mapOriginX + 511, true}, std::pair{tile->mapOriginX + 512, false},
                            std::pair{tile->mapOriginX, true}, std::pair{tile->mapOriginX - 1, false}}) {
        cursor.MoveTo(x, y);
        tile->OnMouseMove();
        EXPECT_EQ(tile->labelShown, shown) << x - tile->mapOriginX;
    }
    // While the manager shows an NPC name the tile leaves the label alone.
    cursor.MoveTo(tile->mapOriginX + 100, y);
    // Column 100 lies on the map, where a move would normally turn the label on; staying off
    // therefore proves that the manager's flag held it back.
    tile->labelShown = false;
    map->npcLabelShown = true;
    EXPECT_TRUE(tile->OnMouseMove());
    EXPECT_FALSE(tile->labelShown);
    map->npcLabelShown = false;

    EXPECT_EQ(CUIWorldMapTile::BuildTitle("Meadow", "Einhorn"), "[ Meadow ] - [ Einhorn ]");
    // The separator belongs to the room's part, so it stays even when the region's name is empty.
    EXPECT_EQ(CUIWorldMapTile::BuildTitle("", "Einhorn"), " - [ Einhorn ]");
    EXPECT_EQ(CUIWorldMapTile::BuildTitle("", ""), "");
    EXPECT_EQ(CUIWorldMapTile::BuildHoverText("Meadow", ""), "Meadow");
    EXPECT_EQ(CUIWorldMapTile::BuildHoverText("", "Barn"), " - Barn");
    tile->Show();
    auto* title = dynamic_cast<CUIControlTextBox*>(tile->GetControl(tile->Member().title));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "[ Meadow ]");
    map->ChooseMap(true, kTileMap);
    // The changed name would appear in the title if Show rebuilt it for a pinned map.
    map->playerRegionName = "Elsewhere";
    tile->Show();
    EXPECT_EQ(title->GetText(), "[ Meadow ]");  // a pinned map keeps its title

    // Switch 53 off: every search button is hidden and disabled, and a click on it does nothing.
    for (const WorldMapTileMember& m : CUIWorldMapTile::Members()) {
        const CUIControlBase* search = Tile(m.mapNumber)->GetControl(m.searchButton);
        EXPECT_FALSE(search->IsVisible()) << m.className;
        EXPECT_FALSE(search->IsEnabled()) << m.className;
    }
    EXPECT_FALSE(map->GetWholeWorldMap()->GetControl(CUIWorldMapPartMain::kSearchButton)->IsVisible());
}

TEST_F(WorldMapWindows, TheTilesButtonsPinSwitchAndClose) {
    // Registered before Make, so that the windows already find the switch on when they are made.
    contents.RegisterContent(53, 1, TAG_0_0_0_0, -1);
    Make();
    EXPECT_TRUE(Tile(kTileMap)->GetControl(Tile(kTileMap)->Member().searchButton)->IsVisible());
    ui.OpenWindow(CWorldMapManager::kWindowId, 0);
    Follow(1, 0);
    CUIWorldMapTile* tile = Tile(kTileMap);
    // 1_1: whole-world at 5, the town button 13 pins map 10, back to the player at 4.
    EXPECT_TRUE(ClickOn(tile, 5));
    EXPECT_EQ(map->shownMap, CWorldMapManager::kWholeWorldKey);
    // The whole-world map is current by now; the click still works because ClickOn hands it to the
    // tile directly.
    EXPECT_TRUE(ClickOn(tile, 13));
    EXPECT_EQ(map->shownMap, kTownMap);
    EXPECT_TRUE(map->userChose);
    EXPECT_TRUE(ClickOn(tile, 4));
    EXPECT_FALSE(map->userChose);
    EXPECT_TRUE(ClickOn(tile, tile->Member().searchButton));
    EXPECT_TRUE(ui.IsWindowOpen(CWorldMapManager::kNpcSearchWindow));
    // 3_3's control 6 only clicks.
    CUIWorldMapTile* other = Tile(15);
    // Pinning 7, which is not the clicked window's number 15, makes any change by the button
    // visible.
    map->ChooseMap(true, 7);
    EXPECT_TRUE(ClickOn(other, 6));
    EXPECT_EQ(map->shownMap, 7);
    EXPECT_TRUE(map->userChose);
    // The whole-world map's region button of tile (1, 1) pins map 1; close closes window 13,
    // which forgets the choice and closes the NPC search.
    CUIWorldMapPartMain* world = map->GetWholeWorldMap();
    EXPECT_TRUE(ClickOn(world, 19));
    EXPECT_EQ(map->shownMap, kTileMap);
    EXPECT_TRUE(ClickOn(tile, 2));
    EXPECT_FALSE(ui.IsWindowOpen(CWorldMapManager::kWindowId));
    EXPECT_FALSE(ui.IsWindowOpen(CWorldMapManager::kNpcSearchWindow));
    EXPECT_FALSE(map->userChose);
    EXPECT_EQ(map->currentKey, CWorldMapManager::kNoMap);
    EXPECT_EQ(CUIPositionMarkList::Global().mapKind, CUIPositionMarkList::kNone);
}

TEST_F(WorldMapWindows, PositionMarkConversionsByMapKind) {
    Make();
    map->MoveAllMaps(50, 40);
    CUIPositionMarkList& list = CUIPositionMarkList::Global();
    // (1.5, 2.25) tiles: whole-world x 50 + 139 + (103 + 51), y 40 + 597 - (200 + 25).
    const Vector3 p(262144.0f * 1.5f, 0.0f, 262144.0f * 2.25f);
    int x = -7, y = -7;
    list.mapKind = CUIPositionMarkList::kNone;
    EXPECT_FALSE(list.WorldToMapPoint(p, &x, &y));
    list.mapKind = CUIPositionMarkList::kWholeWorld;
    ASSERT_TRUE(list.WorldToMapPoint(p, &x, &y));
    EXPECT_EQ(x, 50 + 139 + 154);
    EXPECT_EQ(y, 40 + 597 - 225);
    int overview[2] = {0, 0};
    ASSERT_TRUE(WorldToOverviewPoint(p, 1, 2, overview));
    EXPECT_EQ(overview[0], x);
    EXPECT_EQ(overview[1], y);
    EXPECT_FALSE(list.WorldToMapPoint(Vector3(262144.0f * 4.5f, 0.0f, 10.0f), &x, &y));
    // The point itself is on the continent; the tile passed in decides, and column 4 is already
    // outside.
    EXPECT_FALSE(WorldToOverviewPoint(p, 4, 0, overview));
    // A region tile: its origin plus the cell (column 256, row 512 - 128).
    Follow(1, 0);
    list.mapKind = CUIPositionMarkList::kRegionTile;
    // A cell is 512 units, so half a tile is column 256 and a quarter is 128 rows up from the
    // bottom. The point lies in tile (1, 2) while map 1 shows (1, 1): only the place inside a tile
    // counts, so the caller has to know that the tile matches.
    ASSERT_TRUE(list.WorldToMapPoint(p, &x, &y));
    EXPECT_EQ(x, Tile(kTileMap)->mapOriginX + 256);
    EXPECT_EQ(y, Tile(kTileMap)->mapOriginY + 384);
    // A town kind asks the shown map's own conversion, which the base leaves as it was.
    list.mapKind = CUIPositionMarkList::kTown;
    // The -7 pair shows that true does not promise a written point for this kind.
    x = y = -7;
    EXPECT_TRUE(list.WorldToMapPoint(p, &x, &y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
}

TEST_F(WorldMapWindows, TownButtonsTeleportOnlyWithTheSwitchAndALink) {
    Make();
    CUIWorldMapTile* tile = Tile(kTileMap);
    ASSERT_EQ(tile->teleportLinks.at(21), 1);
    map->teleportDestination = -1;
    tile->UseTeleportLink(21);  // switch 221 off
    EXPECT_EQ(map->teleportDestination, -1);
    contents.RegisterContent(221, 1, TAG_0_0_0_0, -1);
    tile->UseTeleportLink(20);  // no link on that control
    // A link of -1 counts as no destination, so using it has to leave the manager as it was.
    tile->AddTeleportLink(20, -1);
    tile->UseTeleportLink(20);
    EXPECT_EQ(map->teleportDestination, -1);
    EXPECT_FALSE(map->teleportPending);
    tile->AddTeleportLink(21, 409);  // a later link replaces the first
    EXPECT_EQ(tile->teleportLinks.at(21), 409);
}

TEST_F(WorldMapWindows, TheWholeWorldFindsNpcsByTheirExactNameAndMarksTheContinentOnly) {
    kit::RecordFileBuilder npcs(NpcTableLayout());
    npcs.Add().Set("Type", 0x50002).Set("KoreanName", "Ferryman").Set("MapView", 1);
    // The two names differ only in the case of their first letter, so a search that ignored case
    // would find one placement too many.
    npcs.Add().Set("Type", 0x50003).Set("KoreanName", "ferryman").Set("MapView", 1);
    npcs.WriteTo(root, "data/NPC.bin");
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    CTamFileSystem tam(false, true, (root.Path() + "/").c_str(), false);
    root.WriteFile("world/1-2/1-2.npc", kit::NpcFileBytes({{0x50002, 1, 100.0f, 0, 200.0f}, {0x50003, 2, 10, 0, 10}}, 1.0f));
    root.WriteFile("world/2-0/2-0.npc", kit::NpcFileBytes({{0x50002, 3, 5000.0f, 0, 7000.0f}}, 1.0f));
    root.WriteFile("world/4-0/4-0.npc", kit::NpcFileBytes({{0x50002, 4, 10, 0, 10}}, 1.0f));
    CNpcInfoManager placements;
    // The tables and all three placement files are in place by now; the searches below draw on
    // what is loaded here.
    placements.LoadAll(true, root.Path(), 0);
    ASSERT_EQ(placements.GetNpcInfoList(1, 2).size(), 2u);
    Make();
    CUIWorldMapPartMain* world = map->GetWholeWorldMap();
    std::list<SearchResult> found;
    EXPECT_TRUE(CUIWorldMapPartMain::FindNpcsByName("Ferryman", found));
    EXPECT_EQ(found.size(), 2u);  // (1, 2) and (2, 0); not the lower-case one, not (4, 0)
    found.clear();
    EXPECT_FALSE(CUIWorldMapPartMain::FindNpcsByName("FERRYMAN", found));
    EXPECT_TRUE(CUIWorldMapPartMain::FindNpcsByNameOuter("Ferryman", found));
    // The list was not cleared after the failed search, so a single entry also shows that the
    // failure added nothing.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().tileX, 4);

    ui.OpenWindow(CWorldMapManager::kWindowId, 0);
    ASSERT_TRUE(world->ShowSearchResults("Ferryman"));
    EXPECT_EQ(world->GetSearchResultCount(), 2);
    EXPECT_EQ(map->shownMap, CWorldMapManager::kWholeWorldKey);
    // The search of the continent's tile (1, 2) targets its map; a tile without a result clears it.
    map->ShowSearchResultInTile(1, 2);
    EXPECT_TRUE(map->targetSet);
    EXPECT_EQ(map->targetMap, 2);
    EXPECT_EQ(map->shownMap, 2);
    // The target is the NPC of type 0x50002, so clearing by another type, even one placed in the
    // same tile, has to leave it set.
    map->ClearTargetIfNpc(0x50003);
    EXPECT_TRUE(map->targetSet);
    map->ClearTargetIfNpc(0x50002);
    EXPECT_FALSE(map->targetSet);
    map->ShowSearchResultInTile(3, 3);
    EXPECT_FALSE(map->targetSet);
    map->ClearNpcSearch();
    EXPECT_EQ(world->GetSearchResultCount(), 0);
    EXPECT_FALSE(world->ShowSearchResults("Nobody"));
}

}  // namespace world_map_manager_test
