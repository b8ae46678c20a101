#pragma once
// The answers of the item-operation windows and the spirit weapon notices: the accessory change
// (0x2324) and opcode group 0x30 (the reinforce ticket answer 0x1472 is read with the item uses). The requests are packed
// whole by the shared byte packers; the windows hold the answers' mechanics.
#include <cstdint>

class CDisposer;
class CProtocolData;

enum : uint32_t {
    RCM_CHANGE_ACCESSORY = 0x2324,
    RCM_SPIRIT_WEAPON_GROWTH = 0x3001,
    RCM_SPIRIT_WEAPON_LEVEL_UP = 0x3002,
    RCM_SPIRIT_WEAPON_EVOLVE = 0x3003,
    RCM_SPIRIT_WEAPON_COPY = 0x3004,
    RCM_SPIRIT_WEAPON_GROWTH_LIST = 0x3005,
    RCM_SPIRIT_WEAPON_GROWTH_SET = 0x3006,
    RCM_SPIRIT_WEAPON_FEED = 0x3007,
};

int Unflat_ChangeAccessory(CProtocolData* packet);
int Unflat_SpiritWeaponGrowth(CProtocolData* packet);
int Unflat_SpiritWeaponLevelUp(CProtocolData* packet);
int Unflat_SpiritWeaponEvolve(CProtocolData* packet);
int Unflat_SpiritWeaponCopy(CProtocolData* packet);
int Unflat_SpiritWeaponGrowthList(CProtocolData* packet);
int Unflat_SpiritWeaponGrowthSet(CProtocolData* packet);
int Unflat_SpiritWeaponFeed(CProtocolData* packet);

void RegisterItemOperationProtocols(CDisposer& core);

// The operation windows' answers, kept whole for the window (589, 552, 551, 550) and told it.
namespace itemop {
constexpr int32_t kChangeAccessoryAnswerSize = 86, kEvolutionAnswerSize = 76, kCopyAnswerSize = 95,
                  kGrowthAnswerSize = 89;
enum Change : int { kAnswer = 920 };
}  // namespace itemop
