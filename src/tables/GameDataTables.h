#pragma once
// The game data tables of the entity, skill-sound, mini-map, crafting, character and trade
// managers (the item tables are the item script manager's own): read at start-up from the data
// folder, each through the load its manager uses, and kept whole for those managers, which look
// them up by file name.
#include "app/base/Singleton.h"
#include "tables/RecordTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CGameDataTables : public Singleton<CGameDataTables> {
public:
    enum class LoadKind : uint8_t { Whole, File, ServiceFile, ServiceFileByRecord, FileByRecord };

    struct Entry {
        const char* fileName;  // as the data folder names it
        const TableLayout& (*layout)();
        LoadKind load;
    };
    // Every table read here, in reading order.
    static const std::vector<Entry>& Entries();

    CGameDataTables() = default;
    virtual ~CGameDataTables() = default;

    // Reads every table from dataFolder (a backslash path); a table that cannot be read, or ends
    // inside a record, keeps the whole records it read. Returns how many loads succeeded.
    int Load(const std::string& dataFolder);

    // The table read from fileName (any case, with or without a folder); null when it is not one
    // of these tables or nothing has been loaded.
    const CSchemaTable* Find(std::string_view fileName) const;
    // Whether the table's load succeeded.
    bool WasLoaded(std::string_view fileName) const;
    size_t GetTableCount() const { return m_tables.size(); }

private:
    struct Table {
        const Entry* entry;
        std::unique_ptr<CSchemaTable> schema;
        bool loaded;
    };
    const Table* FindTable(std::string_view fileName) const;

    std::vector<Table> m_tables;
};
