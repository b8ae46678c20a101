/*
 * Fills two process-wide tables from their files and answers lookups on them: a tree of buildings
 * per castle type and a fixed array of castle records. Loading adds to what is already held, so
 * ClearSiegeTables must come first when the tree is read again, or parents are appended twice.
 */
#include "tables/SiegeTables.h"

#include "tables/SkillTableSchemas.h"

#include <array>
#include <map>

namespace {

std::array<std::map<int32_t, SiegeBuildingNode>, kSiegeCastleTypeCount> g_tree;
std::array<SiegeCastleRecord, kSiegeCastleRecordCapacity> g_castles{};
// Tells a stored record from an untouched slot, which also reads as all zeros.
std::array<bool, kSiegeCastleRecordCapacity> g_castleFilled{};

}  // namespace

int AddSiegeBuildingTreeRecord(const SiegeBuildingTreeRecord& record) {
    // The unsigned cast turns a negative type into a huge number, so one test covers both ends.
    if (uint32_t(record.CastleType) > 4) return 0;
    auto& map = g_tree[size_t(record.CastleType)];
    auto it = map.find(record.SiegeBuilding);
    // The first record of a building sets BuildParentCount; later ones add just their parent.
    // Records (0, 7, 3, 2) and (0, 7, 5, 2) give building 7 the count 2 and parents 3, 5.
    if (it == map.end()) it = map.emplace(record.SiegeBuilding, SiegeBuildingNode{record.BuildParentCount, {}}).first;
    // Parent 0 means none, yet the building itself is still entered.
    if (record.ParentBuilding != 0) it->second.parents.push_back(record.ParentBuilding);
    return 1;
}

int LoadSiegeBuildingTree(const std::string& dataFolder) {
    CSiegeBuildingTreeRecordTable table;
    if (!table.LoadFile((dataFolder + "\\SiegeBuildingTree.bin").c_str())) return 0;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        const SiegeBuildingTreeRecord r{int32_t(table.GetInt(i, 0)), int32_t(table.GetInt(i, 1)),
                                        int32_t(table.GetInt(i, 2)), int32_t(table.GetInt(i, 3))};
        if (!AddSiegeBuildingTreeRecord(r)) return 0;
    }
    return 1;
}

const SiegeBuildingNode* FindSiegeBuilding(int castleType, int32_t building) {
    if (castleType < 0 || castleType >= kSiegeCastleTypeCount) return nullptr;
    const auto& map = g_tree[size_t(castleType)];
    auto it = map.find(building);
    return it == map.end() ? nullptr : &it->second;
}

void GetSiegeBuildings(int castleType, std::vector<int32_t>& out) {
    out.clear();
    if (castleType < 0 || castleType >= kSiegeCastleTypeCount) return;
    // Map order makes the list ascending by building number.
    for (const auto& entry : g_tree[size_t(castleType)]) out.push_back(entry.first);
}

int LoadSiegeCastles(const std::string& dataFolder) {
    CSiegeCastleRecordTable table;
    if (!table.LoadFile((dataFolder + "\\SiegeCastle.bin").c_str())) return 0;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        const SiegeCastleRecord r{int32_t(table.GetInt(i, 0)), int32_t(table.GetInt(i, 1)), int32_t(table.GetInt(i, 2)),
                                  int32_t(table.GetInt(i, 3))};
        // Skipped records do not fail the load; of two records with one type, the later wins.
        if (r.Disable != 0 || r.Type < 0 || r.Type >= kSiegeCastleRecordCapacity) continue;
        g_castles[size_t(r.Type)] = r;
        g_castleFilled[size_t(r.Type)] = true;
    }
    return 1;
}

const SiegeCastleRecord* FindSiegeCastleRecord(int type) {
    if (type < 0 || type >= kSiegeCastleRecordCapacity || !g_castleFilled[size_t(type)]) return nullptr;
    return &g_castles[size_t(type)];
}

void ClearSiegeTables() {
    for (auto& map : g_tree) map.clear();
    g_castles.fill({});
    g_castleFilled.fill(false);
}
