/*
 * Turns each record of the price file into a row of words kept under its start world, which
 * GetPrice then indexes by destination. Without load the table starts empty and rows can come
 * through AddRow.
 */
#include "tables/NpcPortalPriceMgr.h"

#include "tables/RuleTableSchemas.h"

#include <string>

CNpcPortalPriceMgr::CNpcPortalPriceMgr(const char* dataRoot, bool load) {
    if (!load) return;
    const std::string path = std::string(dataRoot ? dataRoot : "") + "\\data\\npcportalprice.bin";
    CNpcPortalPriceRecordTable table;
    if (table.LoadFile(path.c_str()) == 0) return;
    // Every word comes through the layout, destination 5's too (the one field without a column).
    const TableLayout& layout = table.Layout();
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        Row row{};
        for (size_t f = 0; f < layout.fields.size(); ++f) {
            // The byte offset gives the word's place in the row: offset 24 is word 6, the price of
            // destination 5.
            const uint32_t word = layout.fields[f].offset / 4;
            if (word < uint32_t(kWords)) row[word] = int32_t(table.GetInt(i, int(f)));
        }
        AddRow(row);
    }
}

CNpcPortalPriceMgr::~CNpcPortalPriceMgr() = default;

void CNpcPortalPriceMgr::AddRow(const Row& row) { m_rows.try_emplace(int64_t(row[0]), row); }

bool CNpcPortalPriceMgr::GetPrice(int startWorld, int destination, int& price) const {
    if (startWorld < 0 || startWorld >= kDestinations || destination < 0 || destination >= kDestinations) return false;
    auto it = m_rows.find(startWorld);
    if (it == m_rows.end()) return false;
    // Word 0 is the start world, so destination 30 is word 31, the last.
    price = it->second[size_t(destination) + 1];
    return true;
}
