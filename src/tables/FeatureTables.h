#pragma once
// Small tables each loaded by the feature that uses it: the guild skill-point prices, the
// game-master penalty reasons and crime grades, the mini-map's registered rooms and the bank
// extension costs.
#include "tables/RuleTableSchemas.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// "GuildSkillBuyMoney.bin" in file order.
class CGuildSkillBuyMoneyTable {
public:
    explicit CGuildSkillBuyMoneyTable(const std::string& dataDirectory);
    // "BuyMoney" of the record at position (0 is the first of the file); -1 when there is none.
    int64_t GetBuyMoney(int position) const;
    int GetCount() const { return int(m_prices.size()); }

private:
    std::vector<int64_t> m_prices;
};

// "BlackPoint.bin" reasons and "Crime.bin" grades under data root + "\data".
class CPenaltyTable {
public:
    explicit CPenaltyTable(const std::string& dataRoot);
    // The first record of a reason / grade; null when none.
    const TableRecord* FindReason(int reason) const;
    const TableRecord* FindCrimeGrade(int grade) const;
    // Every reason record in file order, duplicates included.
    const std::vector<TableRecord>& AllReasons() const { return m_allReasons; }
    const std::map<int32_t, TableRecord>& Reasons() const { return m_reasons; }
    const std::map<int32_t, TableRecord>& CrimeGrades() const { return m_crimeGrades; }

private:
    std::map<int32_t, TableRecord> m_reasons;
    std::map<int32_t, TableRecord> m_crimeGrades;
    std::vector<TableRecord> m_allReasons;
};

struct MinimapRegistEntry {
    int32_t roomIndex = 0;
    float left = 0, right = 0, top = 0, bottom = 0;
    std::string texName;
};

// "MinimapRegistDetail.bin" by room index, read record by record without a service variant. A room
// keeps its first usable row; rows naming no bare file within the 52-byte field, or a rectangle
// without width or height, are skipped.
constexpr size_t kMinimapTexNameBytes = 52;
class CMinimapRegistTable {
public:
    explicit CMinimapRegistTable(const std::string& dataDirectory);
    virtual ~CMinimapRegistTable() = default;
    const std::map<int32_t, MinimapRegistEntry>& Entries() const { return m_entries; }

private:
    std::map<int32_t, MinimapRegistEntry> m_entries;
};

// "bankcost.bin": (ExtensionCount, Cost) pairs in file order.
class CBankCostTable {
public:
    // 0 for a null path; otherwise 1, also when the file could not be read.
    int Load(const char* path);
    // "Cost" of the pair at position; 0 when there is none.
    int32_t GetCost(int position) const;
    // The cost of the next extension of a bank of slotCount slots (54 built in, 6 per extension).
    int32_t GetNextExtensionCost(int slotCount) const { return GetCost((slotCount - 54) / 6); }

private:
    std::vector<std::pair<int32_t, int32_t>> m_costs;
};
