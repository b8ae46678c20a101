#include "tables/ChangeAccessoryTable.h"

#include "tables/RuleTableSchemas.h"

ChangeAccessoryTable& ChangeAccessoryTable::Instance() {
    static ChangeAccessoryTable table;
    return table;
}

bool ChangeAccessoryTable::Load(const std::string& dataFolder) {
    m_makeItems.clear();
    const std::string path = dataFolder + "\\ChangeAccessory.bin";
    if (!HasBinExtension(path.c_str())) return false;
    CTranscendenceAuthorityRecordTable table;
    if (table.Load(path.c_str(), -1) == 0) return false;
    const TableLayout& layout = table.Layout();
    const int disable = layout.FieldIndex("Disable"), useItem = layout.FieldIndex("UseItem"),
              materialItem = layout.FieldIndex("MaterialItem"), makeItem = layout.FieldIndex("MakeItem");
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (table.GetInt(i, disable) != 0) continue;
        // The first row of a pair wins.
        m_makeItems[int(table.GetInt(i, useItem))].try_emplace(int(table.GetInt(i, materialItem)),
                                                               int(table.GetInt(i, makeItem)));
    }
    return true;
}

int ChangeAccessoryTable::GetMakeItem(int useItem, int materialItem) const {
    auto outer = m_makeItems.find(useItem);
    if (outer == m_makeItems.end()) return 0;
    auto inner = outer->second.find(materialItem);
    return inner == outer->second.end() ? 0 : inner->second;
}
