#pragma once
// The rank- and ability-lowering steps ("ItemEnchant.bin") and the point-reset tables
// ("InitItem.bin", "InitLimitStatus.bin", "InitOption.bin", "InitCreate.bin").
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class NuvorItemBase;

// One step: success rate, then money.
struct EnchantStep {
    int32_t successRate = 0;
    int32_t money = 0;
};

class CItemEnchantTable {
public:
    static constexpr int kRankSteps = 9;
    static constexpr int kAbilitySteps = 4;

    virtual ~CItemEnchantTable() = default;
    // 0 for a null path; otherwise files the enabled records by "ItemId" and answers 1, also when
    // the file could not be read.
    int Load(const char* path);
    // The item's record (180 bytes), null when absent.
    const uint8_t* Find(int itemId) const;
    // Step n (1-9 for rank, 1-4 for the abilities); null for an absent item or a step out of range.
    const EnchantStep* GetRankStep(int itemId, int n) const;
    const EnchantStep* GetStrengthStep(int itemId, int n) const;
    const EnchantStep* GetDexterityStep(int itemId, int n) const;
    const EnchantStep* GetIntelligenceStep(int itemId, int n) const;

private:
    struct Entry {
        std::vector<uint8_t> record;
        std::array<EnchantStep, kRankSteps + 3 * kAbilitySteps> steps;  // rank, strength, dexterity, intelligence
    };
    const EnchantStep* Step(int itemId, int first, int count, int n) const;

    std::map<int32_t, Entry> m_entries;
};

class CItemInitTable {
public:
    static constexpr int kProbabilities = 160;

    // 0 for a null folder or at the first of the four files that does not load (what was filed
    // stays); 1 when all four loaded.
    int Load(const char* folder);
    // Probability value number value (1-159) of the option's row; 0 otherwise.
    int GetOptionValue(int option, int value) const;
    // The reset value of an item: its InitItem probability, plus its options' values, less the
    // limit-status values of attributes 6, 7, 8 and 11. 0 for a null item or one not in InitItem.
    int GetResetValue(const NuvorItemBase* item) const;

    const std::vector<std::pair<int32_t, int32_t>>& StatusCreate() const { return m_statusCreate; }
    const std::vector<std::pair<int32_t, int32_t>>& SkillCreate() const { return m_skillCreate; }

private:
    std::map<int32_t, int32_t> m_initItems;                     // item type -> probability
    std::map<int32_t, std::array<int32_t, 4>> m_limitStatus;    // value -> status values 0-3
    std::map<int32_t, std::array<int32_t, kProbabilities>> m_initOptions;
    std::vector<std::pair<int32_t, int32_t>> m_statusCreate;    // (probability, item type)
    std::vector<std::pair<int32_t, int32_t>> m_skillCreate;
};
