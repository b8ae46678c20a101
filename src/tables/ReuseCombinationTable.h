#pragma once
// The combination rules of the reuse panel: which two material types (with an optional correction
// type) combine, whether bonus items may be added, and the bonus steps by summed bonus value.
// No game file carries these rows yet; the running client's table is empty and refuses every
// material.
#include <cstdint>
#include <set>
#include <vector>

class CReuseCombinationTable {
public:
    struct Combination {
        int index = 0;
        uint32_t material1 = 0, material2 = 0;
        int32_t correction = 0;  // below 1: none
        bool bonus = false;
    };
    struct BonusStep {
        int threshold = 0;
        int values[3] = {};
    };

    static CReuseCombinationTable* GetInstance();

    void Clear();
    void AddCombination(const Combination& row);
    void AddMaterial(uint32_t type) { m_materials.insert(type); }
    void AddCorrection(uint32_t type) { m_corrections.insert(type); }
    void AddBonusStep(const BonusStep& step) { m_steps.push_back(step); }

    bool IsMaterial(uint32_t type) const { return m_materials.count(type) != 0; }
    bool IsCorrectionItem(uint32_t type) const { return m_corrections.count(type) != 0; }
    // A combination of a and b in either order; bonus from one without correction when there is one.
    bool FindPair(uint32_t a, uint32_t b, bool& bonus) const;
    bool HasPairWithCorrection(uint32_t a, uint32_t correction) const;
    // The index of a and b (either order) with correction (0: none), or -1.
    int FindCombination(uint32_t a, uint32_t b, uint32_t correction, bool& bonus) const;
    // The step with the largest threshold not above sum; all zero when none.
    BonusStep GetBonusStep(int sum) const;
    bool Empty() const { return m_rows.empty(); }

private:
    static bool HasCorrection(const Combination& row) { return row.correction >= 1; }
    std::vector<Combination> m_rows;
    std::set<uint32_t> m_materials, m_corrections;
    std::vector<BonusStep> m_steps;
};
