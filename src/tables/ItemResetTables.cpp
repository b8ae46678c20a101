/*
 * Loads the lowering steps and the point-reset tables into maps, then answers step lookups and
 * computes an item's reset value from them. Both loaders resolve numbered columns to field indexes
 * once and copy the values out of a table local to the call, so lookups work on the maps alone.
 * Load has to run before the lookups, which otherwise find nothing and answer null or 0. Where a
 * key repeats in a file, its first row stays.
 */
#include "tables/ItemResetTables.h"

#include "item/ItemAttributes.h"
#include "item/NuvorItemBase.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/CraftingTableSchemas.h"

#include <utility>
#include <vector>

namespace {

// The fields of numbered columns (NAME0, NAME1, ...), found once for the whole table rather than
// by name in every record.
template <size_t N>
std::array<int, N> NumberedFields(const CSchemaTable& table, const std::string& name) {
    // With name "Status" and N 4 this finds Status0 to Status3; the position in the array equals
    // the number in the column name.
    std::array<int, N> fields{};
    for (size_t n = 0; n < N; ++n) fields[n] = table.Layout().FieldIndex(name + std::to_string(n));
    return fields;
}

}  // namespace

int CItemEnchantTable::Load(const char* path) {
    if (!path) return 0;
    CSchemaTable table(ItemEnchantTableLayout());
    table.LoadServiceFile(path);
    // Each step's two fields, in the steps' order, found once for the table.
    std::vector<std::pair<int, int>> stepFields;
    // For "Rank" and n 0 the columns are "Rank0 SuccessRate" and "Rank0 Money". Columns count from
    // 0, while the step numbers callers pass start at 1.
    auto pairs = [&](const char* stat, int count) {
        for (int n = 0; n < count; ++n) {
            const std::string prefix = stat + std::to_string(n);
            stepFields.emplace_back(table.Layout().FieldIndex(prefix + " SuccessRate"),
                                    table.Layout().FieldIndex(prefix + " Money"));
        }
    };
    // The order of these four calls fixes the slots that the getters compute: rank 0-8, strength
    // 9-12, dexterity 13-16, intelligence 17-20.
    pairs("Rank", kRankSteps);
    pairs("Strength", kAbilitySteps);
    pairs("Dexterity", kAbilitySteps);
    pairs("Intelligence", kAbilitySteps);
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (table.GetInt(i, "Disable") != 0) continue;
        Entry entry;
        const uint8_t* record = table.GetRecord(i);
        // The whole record is copied because the table holding it ends with this call, while Find
        // hands out a pointer to the bytes later.
        entry.record.assign(record, record + table.GetRecordSize());
        for (size_t at = 0; at < stepFields.size() && at < entry.steps.size(); ++at) {
            entry.steps[at].successRate = int32_t(table.GetInt(i, stepFields[at].first));
            entry.steps[at].money = int32_t(table.GetInt(i, stepFields[at].second));
        }
        m_entries.try_emplace(int32_t(table.GetInt(i, "ItemId")), std::move(entry));
    }
    return 1;
}

const uint8_t* CItemEnchantTable::Find(int itemId) const {
    auto at = m_entries.find(itemId);
    return at == m_entries.end() ? nullptr : at->second.record.data();
}

// Turns a step number counted from 1 into a slot: dexterity step 2 has first = 9 + 4 = 13, so it
// reads slot 13 + 2 - 1 = 14. The range check keeps one stat from reaching into the next one's
// slots.
const EnchantStep* CItemEnchantTable::Step(int itemId, int first, int count, int n) const {
    if (n < 1 || n > count) return nullptr;
    auto at = m_entries.find(itemId);
    return at == m_entries.end() ? nullptr : &at->second.steps[size_t(first + n - 1)];
}

const EnchantStep* CItemEnchantTable::GetRankStep(int itemId, int n) const { return Step(itemId, 0, kRankSteps, n); }
const EnchantStep* CItemEnchantTable::GetStrengthStep(int itemId, int n) const {
    return Step(itemId, kRankSteps, kAbilitySteps, n);
}
const EnchantStep* CItemEnchantTable::GetDexterityStep(int itemId, int n) const {
    return Step(itemId, kRankSteps + kAbilitySteps, kAbilitySteps, n);
}
const EnchantStep* CItemEnchantTable::GetIntelligenceStep(int itemId, int n) const {
    return Step(itemId, kRankSteps + 2 * kAbilitySteps, kAbilitySteps, n);
}

// The files load in a fixed order: items, limits, options, create. If the third fails, the first
// two maps stay filled and usable.
int CItemInitTable::Load(const char* folder) {
    if (!folder) return 0;
    const std::string base = folder;
    CSchemaTable items(InitItemTableLayout());
    if (!items.LoadFile((base + "\\InitItem.bin").c_str())) return 0;
    for (int i = 0; i < items.GetRecordCount(); ++i)
        if (items.GetInt(i, "Disable") == 0)
            m_initItems.try_emplace(int32_t(items.GetInt(i, "Item ID")), int32_t(items.GetInt(i, "Probability")));
    CSchemaTable limits(InitLimitStatusTableLayout());
    if (!limits.LoadFile((base + "\\InitLimitStatus.bin").c_str())) return 0;
    const std::array<int, 4> statusFields = NumberedFields<4>(limits, "Status");
    for (int i = 0; i < limits.GetRecordCount(); ++i) {
        std::array<int32_t, 4> status{};
        for (size_t s = 0; s < 4; ++s) status[s] = int32_t(limits.GetInt(i, statusFields[s]));
        m_limitStatus.try_emplace(int32_t(limits.GetInt(i, "Value")), status);
    }
    CSchemaTable options(InitOptionTableLayout());
    if (!options.LoadFile((base + "\\InitOption.bin").c_str())) return 0;
    const std::array<int, kProbabilities> probabilityFields = NumberedFields<kProbabilities>(options, "Prob");
    for (int i = 0; i < options.GetRecordCount(); ++i) {
        std::array<int32_t, kProbabilities> row{};
        for (size_t p = 0; p < size_t(kProbabilities); ++p) row[p] = int32_t(options.GetInt(i, probabilityFields[p]));
        m_initOptions.try_emplace(int32_t(options.GetInt(i, "Option")), row);
    }
    CSchemaTable create(InitCreateTableLayout());
    if (!create.LoadFile((base + "\\InitCreate.bin").c_str())) return 0;
    // Each row adds one pair to both lists, so the same index in the two lists means the same row.
    for (int i = 0; i < create.GetRecordCount(); ++i) {
        // The status item-type column's name ends in a blank in the file's own header.
        m_statusCreate.emplace_back(int32_t(create.GetInt(i, "Status Probability")),
                                    int32_t(create.GetInt(i, "Status Init Item Type ")));
        m_skillCreate.emplace_back(int32_t(create.GetInt(i, "Skill Probability")),
                                   int32_t(create.GetInt(i, "Skill Init Item Type")));
    }
    return 1;
}

int CItemInitTable::GetOptionValue(int option, int value) const {
    // 160 would read past the row's last value: it answers 0 as the values outside the row do.
    if (value <= 0 || value >= kProbabilities) return 0;
    auto at = m_initOptions.find(option);
    return at == m_initOptions.end() ? 0 : at->second[size_t(value)];
}

// Example: probability 100, one option whose row gives 20 and attribute 6 with a Status0 limit of
// 30 give 100 + 20 - 30 = 90. An InitItem probability of 0 ends the sum early with 0, whatever the
// options hold.
int CItemInitTable::GetResetValue(const NuvorItemBase* item) const {
    if (!item) return 0;
    auto initItem = m_initItems.find(int32_t(item->GetId().type));
    if (initItem == m_initItems.end() || initItem->second == 0) return 0;
    // Summed in 64 bits, so that adding and subtracting 32-bit values cannot overflow on the way.
    int64_t value = initItem->second;
    for (int kind = 0; kind <= kLastOptionKind; ++kind) {
        const int option = item->GetOption(kind);
        if (option > 0) value += GetOptionValue(kind, option);
    }
    // The position here selects the status column: attribute 6 uses Status0, 7 Status1, 8 Status2
    // and 11 Status3.
    const int attributes[4] = {6, 7, 8, 11};
    for (int s = 0; s < 4; ++s) {
        const int attribute = item->GetAttribute(attributes[s]);
        if (attribute <= 0) continue;
        auto limit = m_limitStatus.find(attribute);
        if (limit != m_limitStatus.end()) value -= limit->second[size_t(s)];
    }
    // Keeps the low 32 bits of the sum; the result can be negative when the limits outweigh the
    // rest.
    return int32_t(uint32_t(uint64_t(value)));
}
