#pragma once
// The price matrix of a non-player character's warp service (NpcPortalPrice.bin): for a start
// world and a destination 0..30, the price of the warp.
#include "app/base/Singleton.h"

#include <array>
#include <cstdint>
#include <map>

class CNpcPortalPriceMgr : public Singleton<CNpcPortalPriceMgr> {
public:
    static constexpr int kWords = 32;  // STARTWORLD, then the prices of destinations 0..30
    static constexpr int kDestinations = 31;
    using Row = std::array<int32_t, kWords>;

    // With load, reads dataRoot + "\data\npcportalprice.bin"; a file that cannot be read or ends
    // inside a record leaves the table empty.
    CNpcPortalPriceMgr(const char* dataRoot, bool load);
    virtual ~CNpcPortalPriceMgr();

    // Files a row under its STARTWORLD; the first row of a start world stays.
    void AddRow(const Row& row);
    // False for a start world or destination outside 0..30 or an unknown start world; price is
    // then left as it was.
    bool GetPrice(int startWorld, int destination, int& price) const;
    int GetCount() const { return int(m_rows.size()); }

private:
    std::map<int64_t, Row> m_rows;
};
