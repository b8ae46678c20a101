/*
 * Turns the player's region and room into a map number, the number into a table row, and the row
 * into one of the map windows built by the constructor. Update drives this: it resolves the
 * player's map, lets ShowMap switch windows when the row changes, then refreshes the player's cell
 * and the party list. Show only draws, using what Update and ShowMap left in shownMap, currentMap,
 * npcMarks and partyMarks. A choice by the user or a search goes through ChooseMap, which sets
 * userChose so that following the player stops changing shownMap. Deactivate clears currentMap and
 * currentKey, so the next opening selects a window and loads its characters again.
 */
#include "Interface3/MiniMap/WorldMapManager.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/NpcInfoManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/MapMarkerMgr.h"
#include "Interface3/MainInterface/UIPositionMarkList.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/UIWorldMapPartMain.h"
#include "Interface3/MiniMap/UIWorldMapDungeon.h"
#include "Interface3/MiniMap/UIWorldMapMemo.h"
#include "Interface3/MiniMap/UIWorldMapStoreSearch.h"
#include "Interface3/MiniMap/UIWorldMapTile.h"
#include "Interface3/MiniMap/UIWorldMapTown.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommandStates.h"
#include "PathFind/PathFindManager.h"
#include "Frame/GameDocFrame.h"
#include "Skill/PartyMgr.h"
#include "quest/QuestSystemManager.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "app/state/DeveloperTrace.h"

#include <cstdio>

#include <cstring>
#include <map>
#include <string>

namespace {

using Entry = CWorldMapManager::MapEntry;

// Map number, class, window id, layout and the tile whose characters it shows (row = tile x).
const std::vector<Entry>& WorldMapEntries() {
    // Built once on the first call and not changed afterwards, so references handed out by EntryOf
    // stay valid. Numbers 26 and 27 are used by the tile tables below but have no row here, and
    // EntryOf answers them with row 14. Row and column go straight to LoadNpcMarks, so they choose
    // which characters a map can show.
    static const std::vector<Entry> entries = {
        {0, "CUIWorldMap_1_0", 55, "WorldMap_2.ui", 1, 0},
        {1, "CUIWorldMap_1_1", 56, "WorldMap_3.ui", 1, 1},
        {2, "CUIWorldMap_1_2", 57, "WorldMap_4.ui", 1, 2},
        {3, "CUIWorldMap_1_3", 58, "WorldMap_5.ui", 1, 3},
        {4, "CUIWorldMap_1_4", 59, "WorldMap_6.ui", 1, 4},
        {5, "CUIWorldMap_2_0", 60, "WorldMap_7.ui", 2, 0},
        {6, "CUIWorldMap_2_1", 61, "WorldMap_8.ui", 2, 1},
        {7, "CUIWorldMap_2_2", 62, "WorldMap_9.ui", 2, 2},
        {8, "CUIWorldMap_2_3", 63, "WorldMap_10.ui", 2, 3},
        {9, "CUIWorldMap_2_4", 64, "WorldMap_11.ui", 2, 4},
        {10, "CUIWorldMap_Town_E", 70, "WorldMap_Einhorn.ui", 1, 1},
        {11, "CUIWorldMap_Town_V", 71, "WorldMap_Vena.ui", 1, 0},
        {12, "CUIWorldMap_Town_K", 72, "WorldMap_Kainon.ui", 2, 1},
        {13, "CUIWorldMap_Town_P", 73, "WorldMap_Partaruka.ui", 2, 4},
        {14, "CUIWorldMapPartMain", 13, "WorldMap_1.ui", 16, 16},
        {15, "CUIWorldMap_3_3", 68, "WorldMap_13.ui", 3, 3},
        {16, "CUIWorldMap_3_4", 69, "WorldMap_12.ui", 3, 4},
        {17, "CUIWorldMap_Town_Eton", 74, "WorldMap_Etton.ui", 3, 4},
        {18, "CUIWorldMap_Town_Deka", 75, "WorldMap_Revdekar.ui", 1, 4},
        {19, "CUIWorldMap_3_2", 67, "WorldMap_14.ui", 3, 2},
        {20, "CUIWorldMap_3_1", 66, "WorldMap_15.ui", 3, 1},
        {21, "CUIWorldMap_3_0", 65, "WorldMap_16.ui", 3, 0},
        {22, "CUIWorldMap_Town_M", 76, "WorldMap_Mont.ui", 3, 0},
        {23, "CUIWorldMap_Town_M_1", 77, "WorldMap_Mont_a.ui", 3, 0},
        {24, "CUIWorldMap_0_3", 53, "WorldMap_18.ui", 0, 3},
        {25, "CUIWorldMap_0_4", 54, "WorldMap_17.ui", 0, 4},
        {28, "CUIWorldMap_0_2", 52, "WorldMap_19.ui", 0, 2},
        {29, "CUIWorldMapTownTrinity", 559, "WorldMap_arbelon.ui", 5, 4},
        {-1, "CUIWorldMapDungeon", 439, "WorldMap_dungeon.ui", 3, 0},
    };
    return entries;
}

// The order the manager creates its map windows in.
const char* const kCreationOrder[] = {
    "CUIWorldMapPartMain", "CUIWorldMap_1_0", "CUIWorldMap_1_1", "CUIWorldMap_1_2", "CUIWorldMap_1_3",
    "CUIWorldMap_1_4", "CUIWorldMap_2_0", "CUIWorldMap_2_1", "CUIWorldMap_2_2", "CUIWorldMap_2_3",
    "CUIWorldMap_2_4", "CUIWorldMap_3_0", "CUIWorldMap_3_1", "CUIWorldMap_3_2", "CUIWorldMap_Town_M",
    "CUIWorldMap_Town_M_1", "CUIWorldMap_3_3", "CUIWorldMap_3_4", "CUIWorldMap_Town_E", "CUIWorldMap_Town_K",
    "CUIWorldMap_Town_V", "CUIWorldMap_Town_P", "CUIWorldMap_Town_Eton", "CUIWorldMap_0_3", "CUIWorldMap_0_4",
    "CUIWorldMap_0_2", "CUIWorldMap_Town_Deka", "CUIWorldMapDungeon", "CUIWorldMapTownTrinity",
};

// Picks the class by name: the two single windows are compared directly, the tile and town windows
// are looked up in their own member lists. The caller owns the result. A name nobody knows gives
// null, which the constructor stores all the same to keep its list aligned with kCreationOrder.
CWorldMapParent* CreateWorldMapWindow(const char* className, CWorldMapManager* manager, int x, int y, int w, int h) {
    if (std::strcmp(className, "CUIWorldMapPartMain") == 0) return new CUIWorldMapPartMain(manager, x, y, w, h);
    if (std::strcmp(className, "CUIWorldMapDungeon") == 0) return new CUIWorldMapDungeon(manager, x, y, w, h);
    if (const WorldMapTileMember* member = CUIWorldMapTile::MemberOf(className))
        return new CUIWorldMapTile(manager, *member, x, y, w, h);
    if (const WorldMapTownMember* member = CUIWorldMapTown::MemberOf(className))
        return new CUIWorldMapTown(manager, *member, x, y, w, h);
    return nullptr;
}

// One tile of the world grid and the map number that belongs to it.
struct TileNumber {
    int x, y, number;
};
// Read from tile to number, with one number for each tile. Tile (3, 0) gives 22, so 23 can't come
// out of this lookup although it is a town number too.
const TileNumber kTownNumbers[] = {{1, 0, 11}, {1, 1, 10}, {1, 4, 18}, {2, 0, 26}, {2, 1, 12},
                                   {2, 4, 13}, {3, 0, 22}, {3, 4, 17}, {4, 4, 27}, {5, 4, 29}};
// The numbers of the same tiles outside a town: (1, 1) is map 1 here but map 10 in the table
// above.
const TileNumber kFieldNumbers[] = {{0, 2, 28}, {0, 3, 24}, {0, 4, 25}, {1, 0, 0},  {1, 1, 1},  {1, 2, 2},
                                    {1, 3, 3},  {1, 4, 4},  {2, 0, 5},  {2, 1, 6},  {2, 2, 7},  {2, 3, 8},
                                    {2, 4, 9},  {3, 0, 21}, {3, 1, 20}, {3, 2, 19}, {3, 3, 15}, {3, 4, 16}};
// Town numbers and their tiles (23 shares 22's tile).
const TileNumber kTownTiles[] = {{1, 1, 10}, {1, 0, 11}, {2, 1, 12}, {2, 4, 13}, {3, 4, 17}, {1, 4, 18},
                                 {3, 0, 22}, {3, 0, 23}, {2, 0, 26}, {4, 4, 27}, {5, 4, 29}};

constexpr uint32_t kPartyLabelColour = 0xFFFFFF00u;
constexpr uint32_t kNpcLabelColour = 0xFFFFFFFFu;
// Region and room ids above this limit make GetRegionNamesAt return empty names; the limit itself
// still goes to the table lookup.
constexpr int kNamesNotLoaded = 99999;

// Without a player this gives a default Vector3, which can't be told from a real place, so the
// callers here test g_pPlayerEntity first.
Vector3 LocalPlayerPosition() {
    return g_pPlayerEntity ? Vector3(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ())
                           : Vector3();
}

// Changes only the normal colour; the hover and pressed colours are read back and set again
// unchanged.
void PlaceLabel(CUIControlTextBox* label, const std::string& text, uint32_t colour, int x, int y) {
    label->SetText(text);
    label->SetColours(colour, label->GetHoverColour(), label->GetPressedColour());
    label->SetPosition(x, y);
}

// The file name must begin with a separator because it is appended directly to the root path. With
// no renderer the root is empty and the name is used alone.
ResHandle LoadMapTexture(const char* file) {
    std::string path = std::string(g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "") + file;
    return CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
}

}  // namespace

const std::vector<CWorldMapManager::MapEntry>& CWorldMapManager::MapTable() { return WorldMapEntries(); }

// The loop remembers row 14 while it looks for the number, so a number without a row falls back to
// the whole-world map: 26 returns row 14, while -1 has its own dungeon row. Row 14 must stay in
// the table, since the fallback is dereferenced without a test.
const CWorldMapManager::MapEntry& CWorldMapManager::EntryOf(int number) {
    const MapEntry* whole = nullptr;
    for (const MapEntry& entry : WorldMapEntries()) {
        if (entry.number == number) return entry;
        if (entry.number == kWholeWorldKey) whole = &entry;
    }
    return *whole;
}

// Null when there is no window manager, when it has no window with this id, or when that window is
// of another class.
CWorldMapManager* FindWorldMapManager() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CWorldMapManager*>(ui->FindWindowById(CWorldMapManager::kWindowId)) : nullptr;
}

// The windows have to exist before the layout is copied from the whole-world map and before
// MoveAllMaps places them.
CWorldMapManager::CWorldMapManager(CUIMgr* manager, int x, int y, int width, int height)
    : CWorldMapParent(kWindowId, x, y, width, height), m_manager(manager) {
    markRecord.Reset();
    // Null results are pushed too. Index i of m_maps must stay the window named by
    // kCreationOrder[i], because GetMapWindow relies on that pairing.
    for (const char* name : kCreationOrder) m_maps.push_back(CreateWorldMapWindow(name, this, x, y, width, height));
    if (CUIWorldMapPartMain* world = GetWholeWorldMap()) CopyLayout(world);
    memoWindow = new CUIWorldMapMemo(this);
    // With kUseNpcSearchWindow true the condition fails and storeSearch stays null, so code that
    // uses the panel tests the pointer first.
    if (!kUseNpcSearchWindow && hud::ContentOn(53)) storeSearch = new CUIWorldMapStoreSearch(this);
    m_playerArrowTexture = LoadMapTexture("\\bitmaps\\interface4\\MiniMap\\minimap_charpos.qtx");
    m_targetArrowTexture = LoadMapTexture("\\bitmaps\\interface4\\WorldMap\\WorldMap_Arrow.qtx");
    m_pathDotTexture = LoadMapTexture("\\bitmaps\\interface4\\MiniMap\\minimap_point_monstar.qtx");
    // Gives the windows one common corner and sets their map origins, from which marks are placed.
    MoveAllMaps(m_x, m_y);
}

// The manager owns the map windows, both panels and the cloned markers. currentMap only points at
// one of the windows in m_maps, so it is not deleted by itself. Null entries in m_maps are
// harmless to delete.
CWorldMapManager::~CWorldMapManager() {
    DeleteNpcMarkers();
    for (CWorldMapParent* map : m_maps) delete map;
    delete memoWindow;
    delete storeSearch;
    DeleteMemoMarkers();
}

// Goes from number to class name to position in kCreationOrder. Number 1 gives "CUIWorldMap_1_1",
// which is at index 2, so m_maps[2] is returned. A number without a row gives the whole-world
// window, and a class that could not be created gives null.
CWorldMapParent* CWorldMapManager::GetMapWindow(int number) const {
    const char* name = EntryOf(number).className;
    for (size_t i = 0; i < m_maps.size(); ++i)
        if (std::strcmp(kCreationOrder[i], name) == 0) return m_maps[i];
    return nullptr;
}

// Depends on "CUIWorldMapPartMain" being first in kCreationOrder. If another name were put before
// it, the cast would fail and the layout copy, the moves and the searches would find no world map.
CUIWorldMapPartMain* CWorldMapManager::GetWholeWorldMap() const {
    return m_maps.empty() ? nullptr : dynamic_cast<CUIWorldMapPartMain*>(m_maps.front());
}

// ---- tables ----

int CWorldMapManager::GetMapNumberOfTile(int tileX, int tileY, bool inTown) {
    if (inTown) {
        for (const TileNumber& t : kTownNumbers)
            if (t.x == tileX && t.y == tileY) return t.number;
        return kNoMap;
    }
    for (const TileNumber& t : kFieldNumbers)
        if (t.x == tileX && t.y == tileY) return t.number;
    return kNoMap;
}

// Writes to out only when the number is found, so the caller must pass zeros: the result is judged
// from the values in out. This works because no town lies on tile (0, 0). Both 22 and 23 give (3,
// 0).
bool CWorldMapManager::GetTownTile(int number, int out[2]) {
    for (const TileNumber& t : kTownTiles)
        if (t.number == number) {
            out[0] = t.x;
            out[1] = t.y;
            break;
        }
    return out[0] != 0 || out[1] != 0;
}

// Lists the same numbers as kTownTiles. Keep the two in step, since SearchStore needs a number to
// pass both tests.
bool CWorldMapManager::IsTownMapNumber(int number) {
    return (number >= 10 && number <= 13) || number == 17 || number == 18 || number == 22 || number == 23 ||
           number == 26 || number == 27 || number == 29;
}

// ---- choosing and following ----

void CWorldMapManager::ChooseMap(bool lock, int number) {
    // Unlocking leaves shownMap as it is; the next ResolvePlayerMap that finds a region or room
    // moves it back to the player's map.
    if (!lock) {
        userChose = false;
        return;
    }
    // Accepts 0 to 29. Both kNoMap (30) and the dungeon (-1) are refused, and a refused number
    // leaves the shown map and the lock untouched.
    if (number < 0 || number >= kMapCount) return;
    shownMap = number;
    userChose = true;
}

// Only the room's town value counts here. Missing managers, or a place without a room record,
// count as outside a town.
bool CWorldMapManager::IsTownAt(int x, int z) const {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    CRegionTable* table = GetRegionTable();
    if (!regions || !table) return false;
    const RoomRecord* room = table->GetRoom(regions->GetRoomId(float(x), float(z)));
    return room && room->town != 0;
}

// Column and row are cells of the tile the player is on, as last stored by UpdatePlayerCell. Both
// strings are cleared before any lookup, so an early return leaves them empty instead of showing
// the names of the previous cell.
void CWorldMapManager::GetRegionNamesAt(int column, int row, std::string* regionName, std::string* roomName) const {
    if (!regionName || !roomName) return;
    regionName->clear();
    roomName->clear();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!regions) return;
    const int region = regions->GetRegionIdInTile(playerTileIndex, column, row);
    const int room = regions->GetRoomIdInTile(playerTileIndex, column, row);
    if (region > kNamesNotLoaded || room > kNamesNotLoaded) return;
    CRegionTable* table = GetRegionTable();
    if (!table) return;
    if (const RegionRecord* record = table->GetRegion(region)) *regionName = record->koreanName;
    if (const RoomRecord* record = table->GetRoom(room)) *roomName = record->koreanName;
}

// Without a player or region manager nothing changes and the current window stays. Otherwise the
// map number has to be resolved first, since ShowMap reads shownMap.
void CWorldMapManager::UpdatePlayerLocation() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!g_pPlayerEntity || !regions) return;
    const Vector3 p = LocalPlayerPosition();
    int region = 0, room = 0;
    regions->GetRegionAndRoom(p.x, p.z, region, room);
    ResolvePlayerMap(region, room);
    ShowMap();
}

// The region gives a first answer and the room, if it has a record, replaces it: a region with map
// 1 and a room with map 10 leave playerMap at 10. With userChose set only the player's own fields
// change, and shownMap keeps the chosen map. If neither record exists the earlier map numbers
// remain, but the names are empty and playerInTown is false.
void CWorldMapManager::ResolvePlayerMap(int regionId, int roomId) {
    playerRegionId = regionId;
    playerRoomId = roomId;
    playerRegionName.clear();
    playerRoomName.clear();
    playerInTown = false;
    CRegionTable* table = GetRegionTable();
    if (!table) return;
    if (const RegionRecord* region = table->GetRegion(regionId)) {
        playerRegionName = region->koreanName;
        playerMap = region->worldMapIndex;
        if (!userChose) shownMap = playerMap;
    }
    if (const RoomRecord* room = table->GetRoom(roomId)) {
        playerRoomName = room->koreanName;
        playerMap = room->mapIndex;
        if (!userChose) shownMap = playerMap;
        playerInTown = room->town != 0;
    }
}

// Switches the window and everything that depends on it: the kind of map used by the position
// marks and the characters of the new tile.
void CWorldMapManager::ShowMap() {
    const MapEntry& entry = EntryOf(shownMap);
    // The row's number is compared, not shownMap, because several numbers can share row 14:
    // shownMap 26 is stored as key 14. Update comes here repeatedly, and without this return the
    // character list would be deleted and loaded again each time.
    if (entry.number == currentKey) return;
    CWorldMapParent* next = GetMapWindow(entry.number);
    if (IsValidMap(next) && !next->IsActive()) next->Activate();
    if (IsValidMap(currentMap) && currentMap->IsActive()) currentMap->Deactivate();
    // next may be null if the window was never created. The key is stored anyway, so the switch is
    // not tried again until another row is wanted, and Show then draws nothing.
    currentMap = next;
    currentKey = entry.number;
    CUIPositionMarkList::Global().mapKind = entry.number == kWholeWorldKey ? CUIPositionMarkList::kWholeWorld
                                            : entry.number == kDungeonNumber ? CUIPositionMarkList::kNone
                                            : IsTownMapNumber(entry.number)  ? CUIPositionMarkList::kTown
                                                                             : CUIPositionMarkList::kRegionTile;
    LoadNpcMarks(entry.row, entry.column);
    char line[96];
    std::snprintf(line, sizeof line, "world map: map %d shown (%s)", currentKey, next ? "window" : "no window");
    DeveloperTrace(line);
}

// Keeps the player's place inside the tile, which CollectPartyMarks and GetRegionNamesAt depend
// on.
void CWorldMapManager::UpdatePlayerCell() {
    if (!g_pPlayerEntity || !CRegionMgr::GetInstance()) return;
    const Vector3 p = LocalPlayerPosition();
    int tx = 0, tz = 0;
    CRegionMgr::WorldToTile(p.x, p.z, tx, tz);
    // On a special tile the last ordinary cell is kept. The previous cell is saved only after this
    // test, so it stays unchanged as well.
    if (CRegionMgr::IsSpecialTile(tx, tz)) return;
    previousCellColumn = playerCellColumn;
    previousMapRow = playerMapRow;
    CRegionMgr::WorldToMapCell(p.x, p.z, &playerTileIndex, &playerCellColumn, &playerMapRow);
}

// Marks that were never drawn have a null marker, which delete accepts.
void CWorldMapManager::DeleteNpcMarkers() {
    for (WorldMapNpcMark& mark : npcMarks) delete mark.marker;
    npcMarks.clear();
}

// Row is the tile's x and column its y, in the order of the map table. The old markers are freed
// first, so without a character manager the list ends up empty, not stale.
void CWorldMapManager::LoadNpcMarks(int row, int column) {
    DeleteNpcMarkers();
    tileX = row;
    tileY = column;
    CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    if (!npcs) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    CRegionTable* table = GetRegionTable();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    for (const NpcInfo& info : npcs->GetNpcInfoList(row, column)) {
        // Characters without mapView get no mark, so they can't be hovered or right-clicked on the
        // map.
        if (!info.mapView) continue;
        WorldMapNpcMark mark;
        mark.npc.key = EntityKey{info.typeWord, info.id};
        mark.npc.name = info.name;
        mark.npc.title = info.jobName;
        mark.npc.kind = info.job;
        mark.npc.position = info.position;
        if (regions && table) {
            int region = 0, room = 0;
            regions->GetRegionAndRoom(info.position.x, info.position.z, region, room);
            // As for the player, the room's map number replaces the region's. PlaceNpcMarks
            // compares it with shownMap, which keeps town characters off the field map of the same
            // tile when the room has its own number.
            if (const RegionRecord* record = table->GetRegion(region)) mark.mapNumber = record->worldMapIndex;
            if (const RoomRecord* record = table->GetRoom(room)) {
                mark.mapNumber = record->mapIndex;
                mark.inTown = record->town != 0;
            }
        }
        int tile = 0;
        CRegionMgr::WorldToMapCell(info.position.x, info.position.z, &tile, &mark.cellColumn, &mark.mapRow);
        const int state = quests ? quests->GetNpcMiniMapMark(int(info.typeWord)) : 0;
        // States 1 to 3 select the quest template when the marker is cloned. State 0, also used
        // when there is no quest manager, selects the ordinary one.
        mark.isQuestNpc = state >= 1 && state <= 3;
        // The mark is copied while its marker is still null, so no two marks ever own the same
        // button.
        npcMarks.push_back(mark);
    }
}

// Rebuilt from nothing on each call, so members who left or moved to another tile drop out. The
// dungeon map has no party marks.
void CWorldMapManager::CollectPartyMarks() {
    partyMarks.clear();
    if (currentKey == kDungeonNumber || !g_pPlayerEntity) return;
    CPartyMgr* party = g_pPlayerEntity->GetParty();
    if (!party) return;
    int slot = 0;
    // The member list has no count here; the null id marks its end.
    for (int n = 0;; ++n) {
        const NuvorID2 id = party->GetMemberIdAt(n);
        if (id == g_NullNuvorID2) break;
        const CPartyMember* member = party->FindMember(id.id);
        if (!member || id.id == g_pPlayerEntity->GetId()) continue;
        // Counted before the tile test, so the slot is the member's place among the others in the
        // party. If the second of three is on another tile, the marks carry slots 1 and 3.
        ++slot;
        int tile = 0, column = 0, row = 0;
        CRegionMgr::WorldToMapCell(member->position[0], member->position[2], &tile, &column, &row);
        // playerTileIndex must be current, which is why Update and Activate call UpdatePlayerCell
        // first. Positions are stored as whole units with the fraction cut off.
        if (tile == playerTileIndex)
            partyMarks.push_back({slot, id, int(member->position[0]), int(member->position[2])});
    }
}

// Windows keep their own sizes and only the corner changes. The map origin is set after the
// rectangle, because marks are drawn relative to it.
void CWorldMapManager::MoveAllMaps(int x, int y) {
    for (CWorldMapParent* map : m_maps)
        if (map) {
            map->SetRect(x, y, map->GetWidth(), map->GetHeight());
            map->SetMapOrigin();
        }
    m_x = x;
    m_y = y;
    // Centres the panel on the whole-world map: a map at x 100 with width 800 and a panel of width
    // 300 give 100 + 400 - 150 = 350.
    if (CUIWorldMapPartMain* world = GetWholeWorldMap(); world && storeSearch)
        storeSearch->SetRect(x + world->GetWidth() / 2 - storeSearch->GetWidth() / 2,
                             y + world->GetHeight() / 2 - storeSearch->GetHeight() / 2, storeSearch->GetWidth(),
                             storeSearch->GetHeight());
}

void CWorldMapManager::OpenNpcSearch() {
    CloseMemoWindow();
    if (storeSearch) storeSearch->Activate();
    if (m_manager) m_manager->OpenWindow(kNpcSearchWindow, 0);
}

void CWorldMapManager::CloseStoreSearch() {
    if (storeSearch) storeSearch->Deactivate();
}

void CWorldMapManager::ClearNpcSearch() {
    targetSet = false;
    StopTargetGuideEffect();
    if (CUIWorldMapPartMain* world = GetWholeWorldMap()) world->ClearSearchMarks();
}

// Only the flag is cleared; the old place and ids stay in their fields, so targetSet has to be
// tested before they are read.
void CWorldMapManager::ClearTargetIfNpc(int templateId) {
    if (templateId == targetNpc) targetSet = false;
}

// Stores the world position and also the cell derived from it. DrawSearchTarget uses the cell, and
// only while targetMap is the shown map.
void CWorldMapManager::SetTarget(const Vector3& position, int number, int npcTemplate, int npcId) {
    int tile = 0;
    targetSet = true;
    CRegionMgr::WorldToMapCell(position.x, position.z, &tile, &targetColumn, &targetRow);
    targetMap = number;
    targetPosition = position;
    targetNpc = npcTemplate;
    targetNpcId = npcId;
}

void CWorldMapManager::ShowNoTargetBox() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box = boxes ? boxes->ShowMsgBox(kInnerWindowId, 9, 0, 0, 0, 0, 0, 0, "", true, false) : nullptr;
    if (!box) return;
    box->SetMessage(hud::GameText(3493), 13);
    box->SetMessage(" ", 13);
    // Centred with whole-number halves: a screen 1024 wide and a box 300 wide give x 362.
    box->MoveTo(GetScreenWidth() / 2 - box->GetWidth() / 2, GetScreenHeight() / 2 - box->GetHeight() / 2, 'r');
}

// Takes the results the whole-world map already holds and narrows them to one tile; it starts no
// search itself.
void CWorldMapManager::ShowSearchResultInTile(int tileXArg, int tileYArg) {
    CUIWorldMapPartMain* world = GetWholeWorldMap();
    if (!world) return;
    std::list<SearchResult> results;
    world->CopySearchResults(results);
    if (results.empty()) {
        targetSet = false;
        return;
    }
    int number = -1;
    // SetTarget runs for each match and overwrites the one before, so the last match on the tile
    // becomes the target. The number is worked out per result, because a match in town belongs to
    // another map than one in the field.
    for (const SearchResult& result : results) {
        if (result.tileX != tileXArg || result.tileY != tileYArg) continue;
        number = GetMapNumberOfTile(tileXArg, tileYArg, IsTownAt(int(result.npc.position.x), int(result.npc.position.z)));
        if (number == kNoMap) break;
        SetTarget(result.npc.position, number, int(result.npc.key.type), int(result.npc.key.id));
    }
    // -1 means that no result lay on this tile; the target is dropped without a message and the
    // shown map stays.
    if (number == -1) {
        targetSet = false;
    } else if (targetSet) {
        ChooseMap(true, number);
    } else {
        ShowNoTargetBox();
    }
}

// Needs a town number. It looks through the characters of that town's tile and takes the first one
// of the wanted kind that stands in a town room, so the order of the list decides between several.
void CWorldMapManager::SearchStore(int number, int storeKind) {
    int tile[2] = {0, 0};
    if (!IsTownMapNumber(number) || !GetTownTile(number, tile)) return;
    CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    // Cleared before the search, because the flag tells afterwards whether this search found
    // anything.
    targetSet = false;
    if (npcs)
        for (const NpcInfo& info : npcs->GetNpcInfoList(tile[0], tile[1]))
            if (info.job == storeKind && IsTownAt(int(info.position.x), int(info.position.z))) {
                SetTarget(info.position, number, int(info.typeWord), int(info.id));
                break;
            }
    if (targetSet) {
        // Locks the view on the town; otherwise the next Update would go back to the player's own
        // map.
        ChooseMap(true, number);
        CloseStoreSearch();
    } else {
        ShowNoTargetBox();
    }
}

// ---- window slots ----

bool CWorldMapManager::OnLButtonDown() {
    // The panels are asked before the map, as they are drawn over it. A panel that doesn't handle
    // the click lets it fall through to the map below.
    if (MemoWindowOpen() && memoWindow->HitTest() && memoWindow->OnLButtonDown()) return true;
    if (storeSearch && storeSearch->IsActive() && storeSearch->HitTest() && storeSearch->OnLButtonDown()) return true;
    return currentMap && currentMap->OnLButtonDown();
}

bool CWorldMapManager::OnLButtonUp() {
    if (MemoWindowOpen() && memoWindow->HitTest() && memoWindow->OnLButtonUp()) return true;
    if (storeSearch && storeSearch->IsActive() && storeSearch->HitTest() && storeSearch->OnLButtonUp()) return true;
    return currentMap && currentMap->OnLButtonUp();
}

bool CWorldMapManager::OnRButtonDblClk() { return currentMap && currentMap->OnRButtonDblClk(); }

bool CWorldMapManager::OnMouseWheel(int delta) {
    // Unlike the clicks, the wheel reaches an open panel without a hit test.
    if (storeSearch && storeSearch->IsActive() && storeSearch->OnMouseWheel(delta)) return true;
    return currentMap && currentMap->OnMouseWheel(delta);
}

void CWorldMapManager::SetRect(int x, int y, int width, int height) {
    // Only the shown window is changed, and nothing happens while none is shown. MoveAllMaps is
    // the call that moves them together.
    if (currentMap) currentMap->SetRect(x, y, width, height);
}

bool CWorldMapManager::HitTest() { return currentMap && currentMap->HitTest(); }

// Works down from the top layer, and the first one that takes the move ends it: memo window, store
// panel, position marks, map markers, party members. Characters are tested only if none of these
// did.
bool CWorldMapManager::OnMouseMove() {
    // An open memo window takes all moves, even those outside it, so no label appears behind it.
    if (MemoWindowOpen()) {
        memoWindow->OnMouseMove();
        return true;
    }
    if (storeSearch && storeSearch->IsActive() && storeSearch->OnMouseMove()) return true;
    CUIPositionMarkList& list = CUIPositionMarkList::Global();
    if (list.IsMouseOverMark()) return true;
    if (CMapMarkerMgr* markers = CMapMarkerMgr::GetInstance(); markers && markers->IsWorldMapMarkerHovered()) return true;
    for (WorldMapMemo& record : m_memos)
        if (record.marker) record.marker->OnMouseMove();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (currentMap) {
        // Cleared on each move that gets this far; the hits below set it again. Without this a
        // label would stay after the cursor has left its mark.
        currentMap->labelShown = false;
        // Party labels work only while the map follows the player, not on a map the user has
        // chosen.
        if (!userChose && !partyMarks.empty()) {
            // Image i belongs to partyMarks[i], the same pairing DrawPartyMarks uses. There are
            // five images, so later marks have none.
            for (size_t i = 0; i < partyMarks.size() && i < 5; ++i) {
                CUIControlImage* image = partyMarkImages[i];
                if (!image || !image->HitTest(cx, cy)) continue;
                const CPartyMember* member = party ? party->FindMember(partyMarks[i].memberId.id) : nullptr;
                if (!member) {
                    currentMap->labelShown = false;
                    continue;
                }
                if (CUIControlTextBox* label = currentMap->GetHoverTextBox()) {
                    // Centred on the cursor, with the label's lower edge 7 below it: cursor y 300
                    // and height 20 give y 287.
                    PlaceLabel(label, member->GetName(), kPartyLabelColour, cx - label->GetWidth() / 2,
                               cy - label->GetHeight() + 7);
                    currentMap->labelShown = true;
                }
                return true;
            }
        }
    }
    npcLabelShown = false;
    partyLabelFree = true;
    // The loop doesn't stop at a hit, so where markers overlap the last one in the list supplies
    // the label. That matches the drawing order, in which later markers lie on top.
    for (WorldMapNpcMark& mark : npcMarks) {
        if (!mark.marker || !mark.marker->IsVisible() || !mark.marker->HitTest(cx, cy) || !currentMap) continue;
        CUIControlTextBox* label = currentMap->GetHoverTextBox();
        if (!label) continue;
        // Centred over the marker and 5 above its upper edge, so the label does not cover it.
        PlaceLabel(label, mark.npc.name + mark.npc.title, kNpcLabelColour,
                   mark.marker->GetX() + mark.marker->GetWidth() / 2 - label->GetWidth() / 2,
                   mark.marker->GetY() - label->GetHeight() - 5);
        currentMap->labelShown = true;
        npcLabelShown = true;
        partyLabelFree = false;
    }
    return currentMap && currentMap->OnMouseMove();
}

bool CWorldMapManager::OnRButtonUp() {
    if (!currentMap) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // Here the first hit wins, and the mark must also belong to the shown map. The click counts as
    // handled even when there is no path manager to start the walk.
    for (const WorldMapNpcMark& mark : npcMarks)
        if (mark.marker && mark.marker->IsVisible() && mark.marker->HitTest(cx, cy) && mark.mapNumber == shownMap) {
            if (PathFindManager* paths = PathFindManager::GetInstance())
                paths->GotoPosition(mark.npc.position, PathFindManager::kGotoModeSearch);
            return true;
        }
    return false;
}

// The order matters: the location may switch the window, and the player's cell has to be known
// before party members are compared with its tile. The shown window is updated last, with this
// state in place.
void CWorldMapManager::Update(float dt) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // Inside an occupation war area the window is asked to close, but the rest of this update
    // still runs with the current map.
    if (regions && g_pPlayerEntity && currentMap && regions->IsInOccupationWarArea(LocalPlayerPosition()) && m_manager)
        m_manager->CloseWindowLater(kWindowId);
    elapsed += dt;
    UpdatePlayerLocation();
    UpdatePlayerCell();
    CollectPartyMarks();
    PlaceMemoMarkers();
    if (currentMap) currentMap->Update(dt);
}

void CWorldMapManager::PlayOpenSound() { hud::PlayUiSound("openwindow.wav"); }

void CWorldMapManager::Activate() {
    CUIBase::Activate();
    // A pending portal choice opens the whole-world map as if the user had picked it, so following
    // the player can't replace it. The flag is used up here, and this path returns before the
    // sound and the memo request.
    if (teleportPending) {
        shownMap = kWholeWorldKey;
        userChose = true;
        teleportPending = false;
        ShowMap();
        return;
    }
    // After a Deactivate there is no current map; this call picks one through ShowMap, so it must
    // come before the test of currentMap below.
    UpdatePlayerLocation();
    UpdatePlayerCell();
    CollectPartyMarks();
    // Asked for only while the list has not been loaded, so reopening the window does not send the
    // request again.
    if (!memoListLoaded) RequestMemoList();
    if (currentMap) {
        PlayOpenSound();
        currentMap->Activate();
    }
}

// Ends the user's choice and any pending portal choice, and closes the panels, so the next opening
// starts on the player's own map.
void CWorldMapManager::Deactivate() {
    CUIBase::Deactivate();
    if (currentMap) {
        PlayOpenSound();
        currentMap->Deactivate();
        currentMap = nullptr;
        // If the old key were kept, ShowMap would return early on reopening the same map and
        // currentMap would remain null.
        currentKey = kNoMap;
        userChose = false;
    }
    CloseMemoWindow();
    CloseStoreSearch();
    CUIPositionMarkList::Global().mapKind = CUIPositionMarkList::kNone;
    if (m_manager) m_manager->CloseWindow(kNpcSearchWindow);
    teleportPending = false;
}

void CWorldMapManager::ApplyContentSwitches() {
    for (CWorldMapParent* map : m_maps)
        if (map) map->ApplyContentSwitches();
}

// The whole-world map is rescaled first because its new corner is then given to all the others.
void CWorldMapManager::OnResolutionChanged() {
    CUIWorldMapPartMain* world = GetWholeWorldMap();
    if (!world) return;
    world->RescaleToScreen();
    MoveAllMaps(world->GetX(), world->GetY());
    CloseMemoWindow();
}

// Puts the whole-world map back to its layout size and anchor, then moves the other windows to the
// same corner.
void CWorldMapManager::ResetPosition() {
    CUIWorldMapPartMain* world = GetWholeWorldMap();
    if (!world) return;
    world->SetRect(world->GetX(), world->GetY(), world->GetLayoutWidth(), world->GetLayoutHeight());
    world->ApplyAnchor(world->GetAnchorKind());
    MoveAllMaps(world->GetX(), world->GetY());
    CloseMemoWindow();
}

// ---- drawing ----

void CWorldMapManager::Show() {
    // Counts 0 to 19 once per draw, even with no map shown, and drives the movement of the search
    // arrow.
    blink = (blink + 1) % 20;
    if (!currentMap) return;
    // The map goes first as the background. Whatever is drawn later covers what came before, so
    // the panels come last.
    currentMap->Show();
    DrawRoute();
    CUIPositionMarkList::Global().DrawOnWorldMap();
    if (CMapMarkerMgr* markers = CMapMarkerMgr::GetInstance()) markers->DrawOnWorldMap();
    DrawPlayerArrow();
    DrawPartyMarks();
    PlaceNpcMarks();
    DrawSearchTarget();
    for (WorldMapMemo& record : m_memos)
        if (record.shown && record.marker) {
            record.marker->SetVisible(true);
            record.marker->Show();
        }
    if (MemoWindowOpen()) memoWindow->Show();
    if (storeSearch && storeSearch->IsActive()) storeSearch->Show();
}

// Draws the remaining walk as dots, but only on the map the player is standing on and never on the
// whole-world map.
void CWorldMapManager::DrawRoute() {
    const CUIPositionMarkList& list = CUIPositionMarkList::Global();
    KavelMiniMap::KavelMapManager* images = KavelMiniMap::KavelMapManager::GetInstance();
    gfx::Texture* dot = CUITextureMgr::TextureOfHandle(m_pathDotTexture);
    PathFindManager* paths = PathFindManager::GetInstance();
    PathFinder::PathFindCommandStateFSM* machine = paths ? paths->GetMachine() : nullptr;
    if (!images || !machine || !paths->IsRouteShown() || !dot || list.mapKind == CUIPositionMarkList::kWholeWorld ||
        !g_pPlayerEntity || CUIPositionMarkList::GetMapIndexOfPosition(LocalPlayerPosition()) != shownMap)
        return;
    // Only the state that is walking to a goal has waypoints to draw.
    if (machine->GetCurrentId() != PathFinder::kStateGotoMove) return;
    auto* move = dynamic_cast<PathFinder::PathFindCommandStateGotoMove*>(machine->GetState(PathFinder::kStateGotoMove));
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!move || !batcher) return;
    for (const Vector3& point : move->Waypoints()) {
        int x = 0, y = 0;
        // Points that do not fall on this map are skipped one by one, so a route that leaves the
        // map still shows its part here. The 4 shifts the dot up and left from the point.
        if (list.WorldToMapPoint(point, &x, &y)) batcher->DrawTexture(dot, float(x - 4), float(y - 4), 2);
    }
}

void CWorldMapManager::DrawPlayerArrow() {
    const CUIPositionMarkList& list = CUIPositionMarkList::Global();
    gfx::Texture* arrow = CUITextureMgr::TextureOfHandle(m_playerArrowTexture);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    int x = 0, y = 0;
    if (!arrow || !batcher || !g_pPlayerEntity || !list.WorldToMapPoint(LocalPlayerPosition(), &x, &y)) return;
    // The whole-world map shows the arrow wherever the player is; other maps show it only if the
    // player's position belongs to them.
    if (list.mapKind != CUIPositionMarkList::kWholeWorld &&
        CUIPositionMarkList::GetMapIndexOfPosition(LocalPlayerPosition()) != shownMap)
        return;
    const int w = int(arrow->Width()), h = int(arrow->Height());
    // Half the texture size is taken off to centre the arrow on the point. It turns with the
    // camera's heading, not with the direction the character faces.
    batcher->DrawTextureRectColor(arrow, gfx::Rect{0, 0, w, h}, float(x - w / 2), float(y - h / 2), 2, 0xFFFFFFFFu,
                                  KavelMiniMap::KavelMapManager::CameraHeading(), 1.0f);
}

void CWorldMapManager::DrawPartyMarks() {
    const CUIPositionMarkList& list = CUIPositionMarkList::Global();
    for (size_t i = 0; i < partyMarks.size() && i < 5; ++i) {
        CUIControlImage* image = partyMarkImages[i];
        if (!image) continue;
        // Hidden first, so a member who fails the tests below can't be hit by the hover test at an
        // old place.
        image->SetVisible(false);
        const Vector3 p(float(partyMarks[i].x), 0.0f, float(partyMarks[i].z));
        int x = 0, y = 0;
        if (list.mapKind == CUIPositionMarkList::kWholeWorld || CUIPositionMarkList::GetMapIndexOfPosition(p) != shownMap ||
            !list.WorldToMapPoint(p, &x, &y))
            continue;
        image->SetPosition(x - image->GetWidth() / 2, y - image->GetHeight() / 2);
        image->SetVisible(true);
        image->Show();
    }
}

// Markers are cloned here on first use, so characters belonging to another map of the same tile
// cost no button until that map is shown.
void CWorldMapManager::PlaceNpcMarks() {
    for (WorldMapNpcMark& mark : npcMarks) {
        if (mark.mapNumber != shownMap) continue;
        if (!mark.marker) {
            // The templates come from the whole-world map. Until they are set the mark is skipped
            // and tried again on the next draw.
            CUIControlButton* templ = mark.isQuestNpc ? questNpcMarkTemplate : npcMarkTemplate;
            if (!templ) continue;
            mark.marker = CUIControlButton::Clone(*templ);
        }
        if (!currentMap) continue;
        const int w = mark.marker->GetWidth(), h = mark.marker->GetHeight();
        int x = 0, y = 0;
        // Town maps have their own scale, so the window converts the cell. On other maps one cell
        // is one pixel from the origin: origin 10, cell 200 and a marker 16 wide give x 202.
        if (IsTownMapNumber(shownMap)) {
            currentMap->MapCellToPoint(mark.cellColumn, mark.mapRow, &x, &y);
            x -= w / 2;
            y -= h / 2;
        } else {
            x = currentMap->mapOriginX + mark.cellColumn - w / 2;
            y = currentMap->mapOriginY + mark.mapRow - h / 2;
        }
        mark.marker->SetPosition(x, y);
        mark.marker->PlaceChildren();
        mark.marker->SetVisible(true);
        mark.marker->Show();
    }
}

// Drawn only on the map the target belongs to. The target itself stays set while another map is
// shown and appears again on return.
void CWorldMapManager::DrawSearchTarget() {
    gfx::Texture* arrow = CUITextureMgr::TextureOfHandle(m_targetArrowTexture);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!targetSet || targetMap != shownMap || !arrow || !batcher || !currentMap) return;
    int x = 0, y = 0;
    // 27 keeps the plain cells here, unlike the marks.
    if (IsTownMapNumber(shownMap) && shownMap != 27) {
        currentMap->MapCellToPoint(targetColumn, targetRow, &x, &y);
    } else {
        x = currentMap->mapOriginX + targetColumn;
        y = currentMap->mapOriginY + targetRow;
    }
    // The arrow stands on the target with its lower edge at the point. blink / 10 is 0 for ten
    // draws and 1 for the next ten, so with y 200 and height 32 it moves between 168 and 167.
    batcher->DrawTexture(arrow, float(x - int(arrow->Width()) / 2), float(y - int(arrow->Height()) - blink / 10), 2);
}
