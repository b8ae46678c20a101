/*
 * Fills three maps from the fishing files and answers lookups by bait item type or by grade. Load
 * chooses the loaders by mode; each loader walks its file's records, reads the columns by name and
 * copies the values out, so nothing refers to the file table once the loader returns. The getters
 * return pointers into the maps, and null for a key that has not been filed.
 */
#include "tables/ItemFishingTable.h"

#include "tables/TradeTableSchemas.h"

namespace {

// Looks the column up by name on each call and narrows the table's integer to 32 bits.
int32_t FishingColumn(const CSchemaTable& table, int index, const std::string& column) {
    return int32_t(table.GetInt(index, table.Layout().FieldIndex(column)));
}

}  // namespace

int CItemFishingTable::Load(const char* folder, const CItemScriptManager* scripts, int mode) {
    if (!folder || !scripts) return 0;
    m_scripts = scripts;
    // A mode outside 0 to 3 matches none of these tests, so nothing is loaded and the answer is
    // still 1.
    if (mode == kBaits || mode == kAll) LoadBaits(folder);
    if (mode == kRewards || mode == kAll) LoadRewards(folder);
    if (mode == kSpecialRewards || mode == kAll) LoadSpecialRewards(folder);
    return 1;
}

void CItemFishingTable::LoadBaits(const std::string& folder) {
    CItemFishingBaitRecordTable table;
    table.LoadFile((folder + "\\ItemFishingBait.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (FishingColumn(table, i, "Disable") != 0) continue;
        FishingBait bait;
        bait.item = FishingColumn(table, i, "Name");
        bait.grade = FishingColumn(table, i, "Grade");
        bait.speed = FishingColumn(table, i, "Speed");
        bait.maxDelay = FishingColumn(table, i, "MaxDelay");
        bait.range = FishingColumn(table, i, "Range");
        bait.fishValues = {{77, FishingColumn(table, i, "SmallFish")},
                           {78, FishingColumn(table, i, "NormalFish")},
                           {79, FishingColumn(table, i, "LargeFish")},
                           {80, FishingColumn(table, i, "SpecialFish")}};
        // An existing key is left alone: of two enabled rows for one bait, the first in the file
        // counts.
        m_baits.try_emplace(bait.item, std::move(bait));
    }
}

void CItemFishingTable::LoadRewards(const std::string& folder) {
    CItemFishingRewardRecordTable table;
    table.LoadFile((folder + "\\ItemFishingReward.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (FishingColumn(table, i, "Disable") != 0) continue;
        // The list is created before RewardItem is tested, so a grade whose enabled rows all hold
        // 0 there yields an empty list from GetRewards, not null.
        FishingRewardList& list = m_rewards[FishingColumn(table, i, "Grade")];
        list.grade = FishingColumn(table, i, "Grade");
        if (FishingColumn(table, i, "RewardItem") > 0) list.rewards.push_back(FishingColumn(table, i, "RewardItem"));
    }
}

void CItemFishingTable::LoadSpecialRewards(const std::string& folder) {
    CItemFishingSpecialRewardRecordTable table;
    table.LoadFile((folder + "\\ItemFishingSpecialReward.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        FishingSpecialReward reward;
        for (int r = 0; r < 3; ++r) {
            reward.reward[r] = FishingColumn(table, i, "Reward" + std::to_string(r + 1));
            reward.probability[r] = FishingColumn(table, i, "Probability" + std::to_string(r + 1));
        }
        // As with baits, the first row of a grade wins.
        m_specialRewards.try_emplace(FishingColumn(table, i, "Grade"), reward);
    }
}

const FishingBait* CItemFishingTable::GetBait(int itemType) const {
    auto at = m_baits.find(itemType);
    return at == m_baits.end() ? nullptr : &at->second;
}

const FishingRewardList* CItemFishingTable::GetRewards(int grade) const {
    auto at = m_rewards.find(grade);
    return at == m_rewards.end() ? nullptr : &at->second;
}

const FishingSpecialReward* CItemFishingTable::GetSpecialReward(int grade) const {
    auto at = m_specialRewards.find(grade);
    return at == m_specialRewards.end() ? nullptr : &at->second;
}
