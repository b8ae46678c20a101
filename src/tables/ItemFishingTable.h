#pragma once
// The fishing tables of the item data: baits ("ItemFishingBait.bin"), rewards by grade
// ("ItemFishingReward.bin") and special rewards by grade ("ItemFishingSpecialReward.bin").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CItemScriptManager;

struct FishingBait {
    virtual ~FishingBait() = default;
    int32_t item = 0, grade = 0, speed = 0, maxDelay = 0, range = 0;
    std::map<int, int32_t> fishValues;  // attributes 77-80: small, normal, large, special fish
};

struct FishingRewardList {
    virtual ~FishingRewardList() = default;
    int32_t grade = 0;
    std::vector<int32_t> rewards;  // item types, file order
};

struct FishingSpecialReward {
    virtual ~FishingSpecialReward() = default;
    int32_t reward[3] = {};
    int32_t probability[3] = {};
};

class CItemFishingTable {
public:
    enum LoadMode { kBaits = 0, kRewards = 1, kSpecialRewards = 2, kAll = 3 };

    virtual ~CItemFishingTable() = default;
    // 0 for a null folder or script container; otherwise loads what mode names (a file that cannot
    // be read is skipped) and answers 1.
    int Load(const char* folder, const CItemScriptManager* scripts, int mode);
    // The bait of an item type, null when none.
    const FishingBait* GetBait(int itemType) const;
    const FishingRewardList* GetRewards(int grade) const;
    const FishingSpecialReward* GetSpecialReward(int grade) const;
    const CItemScriptManager* Scripts() const { return m_scripts; }

private:
    void LoadBaits(const std::string& folder);
    void LoadRewards(const std::string& folder);
    void LoadSpecialRewards(const std::string& folder);

    const CItemScriptManager* m_scripts = nullptr;
    std::map<int32_t, FishingBait> m_baits;
    std::map<int32_t, FishingRewardList> m_rewards;
    std::map<int32_t, FishingSpecialReward> m_specialRewards;
};
