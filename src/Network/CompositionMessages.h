#pragma once
// The composition requests of window 38's recipe pages and their answers: each answer ends the
// request's interaction state and goes to one result entry of the manager, or to its failure entry
// when its code says so.
#include "Network/Disposer.h"

#include <cstddef>
#include <cstdint>

// The answers no composition request names: the plain composition (no page sends it) and the option item.
constexpr uint32_t kComposeAnswerOpcode = 0x1401, kComposeOptionAnswerOpcode = 0x1440;

// How an answer's first byte decides between the result and the failure entry.
enum class CompositionCodes { Combine, Upgrade, Single, Always };

// The record with its code applied: false when it goes to the failure entry. Combine answers: code 2
// is a result with the success byte cleared; Upgrade answers: codes 0 and 8; Single: codes 0 and 2;
// Always: every code goes to the result entry, whose window handles an error code itself.
bool DecideCompositionAnswer(CompositionCodes codes, uint8_t* record, size_t size);

// What window 38 is told: the answer for one of its result entries (the answer's record is kept for
// it), or the failure (its code kept as a value).
namespace composition {
enum Change : int {
    kFailed,
    kWeaponShield,
    kWeaponShieldEx,
    kArmor,
    kArmorEx,
    kPotion,
    kPotionEx,
    kPotionSingle,
    kUpgrade,
    kUpgradeEx,
    kAscentSkill,
    kOptionItem,
};
}  // namespace composition

void RegisterCompositionProtocols(CDisposer& core);
