#pragma once
// The item-pet notices about other players' pets: a player who comes into view with a pet out,
// summons, dismissals, deaths, growth and activity.
#include "Network/Disposer.h"
#include "Network/EntityAppearMessages.h"

#include <cstdint>

constexpr uint32_t kItemPetDismissOpcode = 0x0103;
constexpr uint32_t kItemPetOtherSummonOpcode = 0x010C;
constexpr uint32_t kItemPetOtherDismissOpcode = 0x010D;
constexpr uint32_t kItemPetOtherGrowOpcode = 0x010E;
constexpr uint32_t kItemPetOtherDeadOpcode = 0x010F;
constexpr uint32_t kItemPetOtherActivityOpcode = 0x0114;
constexpr uint32_t kItemPetOtherSummonStyledOpcode = 0x011D;

void RegisterItemPetProtocols(CDisposer& core);
// Asks the server to dismiss the local player's pet (its one pet item named); false when there is
// no pet, no single pet item or the message was not taken.
bool RequestItemPetDismiss();
int UnFlat_ITEMPET_Dismiss(CProtocolData* packet);

int Unflat_SummonItemPet(CProtocolData* packet);
int UnFlat_ITEMPET_OtherSummon(CProtocolData* packet);
int UnFlat_ITEMPET_OtherSummonStyled(CProtocolData* packet);
int UnFlat_ITEMPET_OtherDismiss(CProtocolData* packet);
int UnFlat_ITEMPET_OtherDead(CProtocolData* packet);
int UnFlat_ITEMPET_OtherGrow(CProtocolData* packet);
int UnFlat_ITEMPET_OtherActivity(CProtocolData* packet);
