#pragma once
// The process-wide siege tables: the building tree per castle type ("SiegeBuildingTree.bin") and
// the castle records by type ("SiegeCastle.bin").
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSiegeCastleTypeCount = 5;      // castle types 0 to 4 in the building tree
constexpr int kSiegeCastleRecordCapacity = 16;  // types 0-15; a record of another type is not stored

struct SiegeBuildingNode {
    int32_t BuildParentCount = 0;
    std::vector<int32_t> parents;  // file order
};

struct SiegeBuildingTreeRecord {
    int32_t CastleType = 0;
    int32_t SiegeBuilding = 0;
    int32_t ParentBuilding = 0;
    int32_t BuildParentCount = 0;
};

struct SiegeCastleRecord {
    int32_t Disable = 0;
    int32_t Type = 0;
    int32_t GuardNum = 0;
    int32_t StructureNum = 0;
};

// 1 when the table was read and every record accepted; the records before a refused one stay.
int LoadSiegeBuildingTree(const std::string& dataFolder);
int AddSiegeBuildingTreeRecord(const SiegeBuildingTreeRecord& record);
const SiegeBuildingNode* FindSiegeBuilding(int castleType, int32_t building);
void GetSiegeBuildings(int castleType, std::vector<int32_t>& out);

// 1 when the table was read; records with Disable 0 fill the entry of their Type.
int LoadSiegeCastles(const std::string& dataFolder);
// Null for a type outside the array or one no record filled.
const SiegeCastleRecord* FindSiegeCastleRecord(int type);

void ClearSiegeTables();
