#include "tables/ConquerorLevelTable.h"

#include "tables/CharacterTableSchemas.h"

CConquerorLevelTable* g_pConquerorLevelTable = nullptr;

CConquerorLevelTable::CConquerorLevelTable() { g_pConquerorLevelTable = this; }

CConquerorLevelTable::~CConquerorLevelTable() {
    if (g_pConquerorLevelTable == this) g_pConquerorLevelTable = nullptr;
}

bool CConquerorLevelTable::Load(const char* path) {
    m_levels.clear();
    CConquerorLevelRecordTable table;
    if (!table.LoadFile(path)) {
        table.Clear();
        return false;
    }
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        TableRecord record(table.Layout(), table.GetRecord(i));
        m_levels.emplace(int32_t(record.Int("ConquerorLevel")), std::move(record));  // the first record stays
    }
    return true;
}

const TableRecord* CConquerorLevelTable::Find(int32_t level) const {
    auto it = m_levels.find(level);
    return it == m_levels.end() ? nullptr : &it->second;
}

void DestroyConquerorLevelTable() {
    delete g_pConquerorLevelTable;
    g_pConquerorLevelTable = nullptr;
}
