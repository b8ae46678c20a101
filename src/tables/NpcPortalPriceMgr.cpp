#include "tables/NpcPortalPriceMgr.h"

#include "tables/RuleTableSchemas.h"

#include <string>

CNpcPortalPriceMgr::CNpcPortalPriceMgr(const char* dataRoot, bool load) {
    if (!load) return;
    const std::string path = std::string(dataRoot ? dataRoot : "") + "\\data\\npcportalprice.bin";
    CNpcPortalPriceRecordTable table;
    if (table.LoadFile(path.c_str()) == 0) return;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        // Read by position: destination 5 (offset 24) has no column of its own.
        const uint8_t* record = table.GetRecord(i);
        Row row;
        for (int w = 0; w < kWords; ++w) row[size_t(w)] = LoadLEI32(record + 4 * w);
        AddRow(row);
    }
}

CNpcPortalPriceMgr::~CNpcPortalPriceMgr() = default;

void CNpcPortalPriceMgr::AddRow(const Row& row) { m_rows.try_emplace(int64_t(row[0]), row); }

bool CNpcPortalPriceMgr::GetPrice(int startWorld, int destination, int& price) const {
    if (startWorld < 0 || startWorld >= kDestinations || destination < 0 || destination >= kDestinations) return false;
    auto it = m_rows.find(startWorld);
    if (it == m_rows.end()) return false;
    price = it->second[size_t(destination) + 1];
    return true;
}
