#pragma once
// Turning the records of the item tables into item scripts, one reader per loaded table.
#include "item/ItemScript.h"
#include "tables/RecordTable.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

enum class ItemTableKind : uint8_t {
    Weapon, Armor, Shield, Accessory, Potion, Etc, Option, Scroll, Quest, Siege, Riding, Reset, Pet, Fish,
    Costume, BuffScroll, Charm, Recipe, Socket, RandomBox,
};

class ItemTableReader {
public:
    ItemTableReader(ItemTableKind kind, const CSchemaTable& table);

    int GetRecordCount() const { return m_table.GetRecordCount(); }
    // A record whose first field is not 0 makes no script.
    bool IsDisabled(int index) const { return m_table.GetInt(index, 0) != 0; }
    bool HasColumn(std::string_view column) const { return m_columns.count(column) != 0; }
    // The column of record index; 0 or empty when the table has no such column.
    int64_t Int(int index, std::string_view column) const;
    std::string Text(int index, std::string_view column) const;
    // The first of the named columns that the table has.
    int64_t IntOf(int index, std::initializer_list<std::string_view> columns) const;
    std::string TextOf(int index, std::initializer_list<std::string_view> columns) const;

    // A new script of the table's class made from record index (the caller owns it).
    CItemScript* MakeScript(int index) const;

private:
    void FillCommon(CItemScript& script, int index) const;
    void FillAttributes(CItemScript& script, int index) const;
    void FillKind(CItemScript& script, int index) const;
    CItemScript* NewScript() const;

    ItemTableKind m_kind;
    const CSchemaTable& m_table;
    std::unordered_map<std::string_view, int> m_columns;
    std::vector<std::pair<int, int>> m_attributePairs;  // type and value field of each pair, in column order
    std::vector<std::pair<int, int>> m_optionPairs;
};

// One ItemEtcDetails.bin record (the caller owns it).
EtcItemDetails* MakeEtcItemDetails(const CSchemaTable& table, int index);
