#pragma once
// Conqueror levels (ConquerorLevel.bin): the experience and bonuses of each level beyond the last
// character level. One instance, reached through g_pConquerorLevelTable.
#include "tables/RuleTableSchemas.h"

#include <cstdint>
#include <map>

class CConquerorLevelTable {
public:
    // An empty table; becomes the process-wide instance.
    CConquerorLevelTable();
    virtual ~CConquerorLevelTable();
    CConquerorLevelTable(const CConquerorLevelTable&) = delete;
    CConquerorLevelTable& operator=(const CConquerorLevelTable&) = delete;

    // Empties the table and reads path; false (table empty) when the file cannot be read.
    // A level already present keeps its first record.
    bool Load(const char* path);
    // The whole record of a conqueror level ("ConquerorLevel", "Experience", "AttributeType0".. ,
    // "AttributeValue0".., "SkillResist"); null when absent.
    const TableRecord* Find(int32_t level) const;
    int GetCount() const { return int(m_levels.size()); }

private:
    std::map<int32_t, TableRecord> m_levels;
};

extern CConquerorLevelTable* g_pConquerorLevelTable;

// Deletes the process-wide instance, when there is one, and clears the pointer.
void DestroyConquerorLevelTable();
