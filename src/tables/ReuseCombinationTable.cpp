/*
 * Keeps the combination rules in memory and answers lookups by scanning the rows in the order they
 * were added. Rows, material types, correction types and bonus steps are four separate containers:
 * adding a combination does not register its types as materials or corrections.
 */
#include "tables/ReuseCombinationTable.h"

CReuseCombinationTable* CReuseCombinationTable::GetInstance() {
    static CReuseCombinationTable table;
    return &table;
}

void CReuseCombinationTable::Clear() {
    m_rows.clear();
    m_materials.clear();
    m_corrections.clear();
    m_steps.clear();
}

void CReuseCombinationTable::AddCombination(const Combination& row) { m_rows.push_back(row); }

namespace {
bool Pairs(const CReuseCombinationTable::Combination& row, uint32_t a, uint32_t b) {
    return (row.material1 == a && row.material2 == b) || (row.material1 == b && row.material2 == a);
}
}  // namespace

bool CReuseCombinationTable::FindPair(uint32_t a, uint32_t b, bool& bonus) const {
    bool found = false;
    for (const Combination& row : m_rows) {
        if (!Pairs(row, a, b)) continue;
        found = true;
        // A row without correction settles bonus and ends the search. If the pair exists with
        // corrections alone, the result is true and bonus keeps the caller's value.
        if (!HasCorrection(row)) {
            bonus = row.bonus;
            return true;
        }
    }
    return found;
}

bool CReuseCombinationTable::HasPairWithCorrection(uint32_t a, uint32_t correction) const {
    for (const Combination& row : m_rows)
        if (HasCorrection(row) && uint32_t(row.correction) == correction && (row.material1 == a || row.material2 == a))
            return true;
    return false;
}

int CReuseCombinationTable::FindCombination(uint32_t a, uint32_t b, uint32_t correction, bool& bonus) const {
    for (const Combination& row : m_rows) {
        if (!Pairs(row, a, b)) continue;
        // A correction below 1 counts as 0, so a row holding -1 matches a query for 0.
        const uint32_t wanted = HasCorrection(row) ? uint32_t(row.correction) : 0;
        if (wanted != correction) continue;
        bonus = row.bonus;
        return row.index;
    }
    return -1;
}

CReuseCombinationTable::BonusStep CReuseCombinationTable::GetBonusStep(int sum) const {
    BonusStep best;
    bool found = false;
    for (const BonusStep& step : m_steps) {
        // Steps may come in any order: with thresholds 10, 30, 20 and sum 25, 10 is taken, 30
        // skipped, then 20 replaces 10. Of equal thresholds the first stays.
        if (step.threshold > sum || (found && step.threshold <= best.threshold)) continue;
        best = step;
        found = true;
    }
    return found ? best : BonusStep{};
}
