#pragma once
// The composition services' rules (docs/demo-world.md, "The town"): the armour composer's set rows,
// the accessory change and the recycling window's combination page, from the sample tables
// (ItemSet, ItemCombination, ChangeAccessory, ItemCom).
#include <cstdint>

namespace demo::rules {

// ---- Multi composition (ItemCombination.tsv set 2003, the wanderer's set of ItemSet.tsv): at the
// armour composer, each row of the request makes its part from its two materials, for its cost.
// The answer's success is result 0 with its made flag, its refusal 1 (the composition's).
constexpr uint32_t kArmourComposerType = 0x50034, kArmourComposerId = 649;
constexpr uint32_t kLinenType = 3968, kLeatherType = 3969;
constexpr uint32_t kWandererHoodType = 0x290101, kWandererCoatType = 0x290102, kWandererTrousersType = 0x290103;
struct SetRowRule {
    uint32_t product, first, second;
    int64_t cost;
};
inline const SetRowRule* FindSetRow(uint32_t product) {
    static const SetRowRule rows[] = {
        {kWandererHoodType, kLinenType, kLeatherType, 100},
        {kWandererCoatType, kLinenType, kLinenType, 100},
        {kWandererTrousersType, kLeatherType, kLeatherType, 100},
    };
    for (const SetRowRule& r : rows)
        if (r.product == product) return &r;
    return nullptr;
}
constexpr int kSetRowsMost = 5;

// ---- The accessory change (ChangeAccessory.tsv): the change stone (kind 251) turns the plain ring into
// the wanderer's ring (both the supplier's, one to a slot); the stone and the old ring go, the new
// ring comes.
constexpr uint32_t kChangeStoneType = 3970, kPlainRingType = 3971, kWandererRingType = 3972;
inline uint32_t ChangedAccessory(uint32_t accessory, uint32_t stone) {
    return accessory == kPlainRingType && stone == kChangeStoneType ? kWandererRingType : 0;
}
constexpr uint8_t kAccessoryRefused = 1;

// ---- The recycling window's combination page (ItemCom.tsv row 2003): the short sword and the practice
// blade, in either cell, make the veteran blade; the demo's row takes no correction item and no bonus
// items. The refusals are the page's own codes.
struct ReuseRule {
    uint32_t index, first, second, product;
};
inline const ReuseRule* FindReuseCombination(uint32_t index) {
    static const ReuseRule rows[] = {{2003, 3001, 2622441, 2622442}};
    for (const ReuseRule& r : rows)
        if (r.index == index) return &r;
    return nullptr;
}
constexpr uint8_t kReuseNoCombination = 235, kReuseBadIndex = 236, kReuseNoCorrection = 237;

}  // namespace demo::rules
