/*
 * Keeps the two fixed warp menus, turns a place into a menu row, and prices, lists and routes
 * warps from it. A world position becomes a region tile; the kind of tile picks the table, and on
 * dungeon tiles the room can decide between rows that share a tile. A price joins a base, looked
 * up by the pair of destinations, with a factor for the local player's level. OpenNpcWarpList
 * fills the list window from these pieces, and FindWarpRoute uses the same tile lookup to pick
 * warp characters.
 */
#include "Interface3/PvpDungeon/NpcWarpDestination.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "PathFind/PathFindManager.h"
#include "tables/NpcPortalPriceMgr.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

// A row's menuIndex must equal its position, here and in the dungeon table, because FindWarpRoute
// uses the index from GetMenuIndexAt as a subscript.
const NpcWarpDestination PvpFieldMenuTable[kPvpFieldMenuRows] = {
    {0, 0, 842, "비아마레아", 1, 0, {-1, -1, -1, -1}},
    {1, 1, 840, "델라고스", 1, 1, {-1, -1, -1, -1}},
    {2, 2, 838, "발레른", 1, 2, {-1, -1, -1, -1}},
    {3, 3, 836, "리옴", 1, 3, {-1, -1, -1, -1}},
    {4, 4, 834, "아르메네스", 1, 4, {-1, -1, -1, -1}},
    {5, 5, 843, "에이브러리", 2, 0, {-1, -1, -1, -1}},
    {6, 6, 841, "모리센", 2, 1, {-1, -1, -1, -1}},
    {7, 7, 839, "가이잔", 2, 2, {-1, -1, -1, -1}},
    {8, 8, 837, "다르베가완", 2, 3, {-1, -1, -1, -1}},
    {9, 9, 835, "바란섬동부", 2, 4, {-1, -1, -1, -1}},
    {10, 10, 1600, "이그니스", 3, 0, {-1, -1, -1, -1}},
    {11, 11, 1599, "아이바흐", 3, 1, {-1, -1, -1, -1}},
    {12, 12, 1598, "리마", 3, 2, {-1, -1, -1, -1}},
    {13, 13, 1242, "코와르", 3, 3, {-1, -1, -1, -1}},
    {14, 14, 1241, "드라트", 3, 4, {-1, -1, -1, -1}},
    {15, 15, 2777, "카리스티아", 0, 2, {-1, -1, -1, -1}},
    {16, 16, 2268, "쉴레노스", 0, 3, {-1, -1, -1, -1}},
    {17, 17, 2267, "시라이아", 0, 4, {-1, -1, -1, -1}},
};

// There is no destination 26.
const NpcWarpDestination DungeonMenuTable[kDungeonMenuRows] = {
    {0, 18, 890, "크리스탈채석장", 5, 3, {103, -1, -1, -1}},
    {1, 19, 2573, "파이어템플", 5, 3, {195, -1, -1, -1}},
    {2, 20, 1077, "라우케 수도원", 5, 0, {115, 116, -1, -1}},
    {3, 21, 993, "흑룡의성전", 5, 1, {5, -1, -1, -1}},
    {4, 22, 920, "카로니아 고분", 5, 1, {101, 6, -1, -1}},
    {5, 23, 2260, "그라트의 지하수로", 5, 1, {216, -1, -1, -1}},
    {6, 24, 865, "악령의 동굴", 5, 1, {8, -1, -1, -1}},
    {7, 25, 1798, "워터템플가든", 6, 0, {147, -1, -1, -1}},
    {8, 27, 0, "Lacon Level 2", 6, 0, {120, -1, -1, -1}},
    {9, 28, 0, "Lacon Level 3", 6, 1, {121, -1, -1, -1}},
    {10, 29, 0, "Lacon Level 4", 5, 0, {142, 143, 144, 145}},
};

const NpcWarpDestination* FindFieldMenuRow(int32_t tileColumn, int32_t tileRow) {
    for (const auto& row : PvpFieldMenuTable)
        if (row.tileColumn == tileColumn && row.tileRow == tileRow) return &row;
    return nullptr;
}

const NpcWarpDestination* FindDungeonMenuRow(int32_t tileColumn, int32_t tileRow, int32_t area) {
    // Unused area slots hold -1, so without this test an unknown room would match the first row of
    // the tile that has a free slot.
    if (area == -1) return nullptr;
    for (const auto& row : DungeonMenuTable) {
        if (row.tileColumn != tileColumn || row.tileRow != tileRow) continue;
        // Rows can share a tile, so the area decides: on tile (5, 1) area 6 passes over row 3,
        // which lists only 5, and returns row 4 with destination 22.
        for (int32_t a : row.areas)
            if (a == area) return &row;
    }
    return nullptr;
}

// ---------------------------------------------------------------- warp services

namespace {

// One level band. The bands must stay in ascending order of upTo, since the search takes the first
// one that fits; a null group marks a band that costs nothing.
struct LevelFactor {
    int upTo;
    const char* group;
    const char* subkey;
};

// Levels 111-119 have no factor (price 0); 120 and above take the 120 factor.
constexpr LevelFactor kLevelFactors[] = {
    {10, "KEY_PORTAL_PRICE_0_50", "SKEY_PORTAL_LEVEL_10"},      {20, "KEY_PORTAL_PRICE_0_50", "SKEY_PORTAL_LEVEL_20"},
    {30, "KEY_PORTAL_PRICE_0_50", "SKEY_PORTAL_LEVEL_30"},      {40, "KEY_PORTAL_PRICE_0_50", "SKEY_PORTAL_LEVEL_40"},
    {50, "KEY_PORTAL_PRICE_0_50", "SKEY_PORTAL_LEVEL_50"},      {60, "KEY_PORTAL_PRICE_60_100", "SKEY_PORTAL_LEVEL_60"},
    {70, "KEY_PORTAL_PRICE_60_100", "SKEY_PORTAL_LEVEL_70"},    {80, "KEY_PORTAL_PRICE_60_100", "SKEY_PORTAL_LEVEL_80"},
    {90, "KEY_PORTAL_PRICE_60_100", "SKEY_PORTAL_LEVEL_90"},    {100, "KEY_PORTAL_PRICE_60_100", "SKEY_PORTAL_LEVEL_100"},
    {110, "KEY_PORTAL_PRICE_110_120", "SKEY_PORTAL_LEVEL_110"}, {119, nullptr, nullptr},
};

// Prefers the level in the status record and falls back to the entity's own. Without a player it
// is 0, which falls in the band up to 10.
int LocalLevel() {
    if (!g_pPlayerEntity) return 0;
    const CharacterStatusRecord* status = g_pPlayerEntity->GetStatus();
    return status ? status->level : g_pPlayerEntity->GetLevel();
}

// Without a player both stay -1, a tile that no table row uses, so the town list then leaves out
// no row on account of the tile.
void LocalTile(int& tx, int& tz) {
    tx = tz = -1;
    if (g_pPlayerEntity) CRegionMgr::WorldToTile(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z, tx, tz);
}

// The price text of a row; empty when the pair has no base price or the factor is missing.
std::string PriceText(int destination) {
    const int from = NpcWarpList::GetCurrentDestination();
    CNpcPortalPriceMgr* prices = CNpcPortalPriceMgr::GetInstance();
    int base = 0;
    if (from == -1 || !prices || !prices->GetPrice(from, destination, base)) return std::string();
    // A missing factor is -1 and would turn the price negative, so it is caught before
    // GetNpcWarpPrice. A factor of 0 passes and shows "0", as at level 115.
    if (NpcWarpLevelFactor(LocalLevel()) < 0.0f) return std::string();
    return std::to_string(GetNpcWarpPrice(base));
}

void AddRow(CUIControlListBox& list, const std::string& name, const std::string& price, int menuIndex, bool dungeon) {
    list.AddStringWithTag(name.c_str(), price.c_str(), 17, true, 15, 0, 0, 1);
    // The new row is fetched back as the last item, because the extra data can only be attached to
    // the item itself.
    CUIListBoxItem* row = list.GetCount() > 0 ? list.GetItem(list.GetCount() - 1) : nullptr;
    if (!row) return;
    row->data = 14;
    // The index counts within one table only: 3 is a row in both the town and the dungeon table,
    // so IsDungeon is needed to tell them apart.
    row->extraData["MenuIndex"] = new KavelUIHelper::CExtraDataINT(menuIndex);
    row->extraData["IsDungeon"] = new KavelUIHelper::CExtraDataBOOL(dungeon ? 1 : 0);
}

const char* GameText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? texts->GetUIText(number) : nullptr;
}

CUIControlListBox* WarpListBox() {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* window = ui ? ui->FindWindowById(kNpcWarpListWindow) : nullptr;
    // The cast also gives null when the control is there but is not a list box.
    return window ? dynamic_cast<CUIControlListBox*>(window->GetControl(kNpcWarpListControl)) : nullptr;
}

}  // namespace

float NpcWarpLevelFactor(int level) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    if (!reserved) return -1.0f;
    // Taken first because the band table ends at 119; a level that gets past this line therefore
    // fits some band.
    if (level >= 120) return reserved->GetFloat(CReservedDef::GetKeyIndex("KEY_PORTAL_PRICE_110_120"),
                                                CReservedDef::GetSubKeyIndex("SKEY_PORTAL_LEVEL_120"));
    // The first upper limit not below the level wins: 50 stops at the 50 band, while 51 goes on to
    // the 60 band and so to another key group.
    for (const LevelFactor& f : kLevelFactors)
        if (level <= f.upTo) {
            if (!f.group) return 0.0f;
            return reserved->GetFloat(CReservedDef::GetKeyIndex(f.group), CReservedDef::GetSubKeyIndex(f.subkey));
        }
    return 0.0f;
}

// The cast cuts towards zero: base 15 with factor 0.5 is 7.5 and costs 7. With a missing factor
// the result is the negated base, so callers test the factor beforehand.
int GetNpcWarpPrice(int base) { return int(float(base) * NpcWarpLevelFactor(LocalLevel())); }

// The room counts only on dungeon tiles; on a field tile it is ignored.
int FindWarpDestination(int tileX, int tileY, int room) {
    const NpcWarpDestination* row = CRegionMgr::IsSpecialTile(tileX, tileY) ? FindDungeonMenuRow(tileX, tileY, room)
                                                                           : FindFieldMenuRow(tileX, tileY);
    return row ? row->destination : -1;
}

namespace NpcWarpList {

float characterPosition[3] = {};

int GetCurrentDestination() {
    // The -1 makes PriceText return an empty text, so the lists can still be filled without a
    // player, only without prices.
    if (!g_pPlayerEntity) return -1;
    const float x = g_pPlayerEntity->position.x, z = g_pPlayerEntity->position.z;
    int tx = -1, tz = -1, region = 0, room = -1;
    CRegionMgr::WorldToTile(x, z, tx, tz);
    // Town rows need no room; without the region table no dungeon room matches.
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) regions->GetRegionAndRoom(x, z, region, room);
    return FindWarpDestination(tx, tz, room);
}

// Looks at the tile alone, not the room: on tile (5, 1), shared by dungeon rows 3 to 6, the answer
// is 3.
int GetMenuIndexAt(float x, float z) {
    int tx = -1, tz = -1;
    CRegionMgr::WorldToTile(x, z, tx, tz);
    const bool special = CRegionMgr::IsSpecialTile(tx, tz);
    const NpcWarpDestination* table = special ? DungeonMenuTable : PvpFieldMenuTable;
    // Must follow the same flag as the table pointer, as the tables differ in length (11 and 18)
    // and the pointer carries no size.
    const int rows = special ? kDungeonMenuRows : kPvpFieldMenuRows;
    for (int i = 0; i < rows; ++i)
        if (table[i].tileColumn == tx && table[i].tileRow == tz) return table[i].menuIndex;
    return -1;
}

void FillTownList(CUIControlListBox& list) {
    list.ResetContent();
    int tx = -1, tz = -1;
    LocalTile(tx, tz);
    for (const NpcWarpDestination& row : PvpFieldMenuTable) {
        const char* name = GameText(row.nameText);
        // Rows left out here shift the later ones up, so a line's position in the list is not its
        // menu index; the index stored by AddRow is what identifies it.
        if (!name || !*name || (row.tileColumn == tx && row.tileRow == tz)) continue;
        AddRow(list, name, PriceText(row.destination), row.menuIndex, false);
    }
}

void FillDungeonList(CUIControlListBox& list) {
    list.ResetContent();
    for (const NpcWarpDestination& row : DungeonMenuTable) {
        // Row 10 is not offered as a destination, but it stays in the table, so a player standing
        // in areas 142 to 145 still has a destination number to be priced from.
        if (row.menuIndex == 10) continue;
        const char* text = row.nameText ? GameText(row.nameText) : nullptr;
        // A missing text becomes an empty name, since a string must not be built from null. Unlike
        // in the town list, the row is still added.
        const std::string name = row.nameText ? (text ? text : "") : row.label;
        AddRow(list, name, PriceText(row.destination), row.menuIndex, true);
    }
}

}  // namespace NpcWarpList

void OpenNpcWarpList(int action, const float position[3]) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui || !ui->FindWindowById(kNpcWarpListWindow)) return;
    for (int i = 0; i < 3; ++i) NpcWarpList::characterPosition[i] = position[i];
    ui->OpenWindow(kNpcWarpListWindow, 0);
    CUIControlListBox* list = WarpListBox();
    if (!list) return;
    // With any other action the window is opened and this function leaves its rows as they were.
    if (action == 208) NpcWarpList::FillTownList(*list);
    else if (action == 209) NpcWarpList::FillDungeonList(*list);
}

// The outputs are written only on success, so after false they hold what the caller put in.
bool FindWarpRoute(const Vector3& target, const Vector3& position, MapNpcEntry& from, MapNpcEntry& to) {
    CUIMgr* ui = CUIMgr::GetInstance();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    PathFindManager* paths = PathFindManager::GetInstance();
    if (!ui || !ui->FindWindowById(kNpcWarpListWindow) || !regions || !paths) return false;
    // For a target in this room only from is set; to keeps the caller's value although the result
    // is true.
    if (regions->IsInRoom141(target.x, target.z)) {
        std::vector<MapNpcEntry> exits;
        if (!paths->CollectNpcsOfKind(6, 0, PathFindManager::kFishZoneOutKind, exits)) return false;
        from = exits.front();
        return true;
    }
    int px = -1, pz = -1;
    CRegionMgr::WorldToTile(position.x, position.z, px, pz);
    const bool special = CRegionMgr::IsSpecialTile(px, pz);
    const int index = NpcWarpList::GetMenuIndexAt(position.x, position.z);
    // A negative index means that no row lies on the player's tile. The limit has to come from the
    // same table that is subscripted next.
    if (index < 0 || index >= (special ? kDungeonMenuRows : kPvpFieldMenuRows)) return false;
    const NpcWarpDestination& row = special ? DungeonMenuTable[index] : PvpFieldMenuTable[index];
    // The pointers a and b below point into these vectors, so the vectors must stay unchanged
    // until the entries are copied out at the end.
    std::vector<MapNpcEntry> here, there;
    paths->CollectJumpNpcs(px, pz, here);
    paths->CollectJumpNpcs(row.tileColumn, row.tileRow, there);
    if (here.empty() || there.empty()) return false;
    const MapNpcEntry* b = nullptr;
    // A single character is taken without looking at its region; among several, the first whose
    // region is in the row's areas is taken.
    if (there.size() == 1) b = &there.front();
    else
        for (const MapNpcEntry& npc : there)
            if (std::find(std::begin(row.areas), std::end(row.areas), npc.regionId) != std::end(row.areas)) {
                b = &npc;
                break;
            }
    const MapNpcEntry* a = nullptr;
    if (here.size() == 1) {
        a = &here.front();
    } else {
        const int room = regions->GetRoomId(position.x, position.z);
        // Among several characters the player's room has to decide, and room 0 cannot, so the
        // search gives up.
        if (room == 0) return false;
        for (const MapNpcEntry& npc : here)
            if (npc.regionId == room) {
                a = &npc;
                break;
            }
    }
    if (!a || !b) return false;
    from = *a;
    to = *b;
    return true;
}
