#pragma once
// The item-pet notices about other players' pets: a player who comes into view with a pet out,
// summons, dismissals, deaths, growth and activity.
#include "Network/Disposer.h"
#include "Network/EntityAppearMessages.h"

#include <cstdint>

constexpr uint32_t kItemPetSummonOpcode = 0x0102;
constexpr uint32_t kItemPetDismissOpcode = 0x0103;
constexpr uint32_t kItemPetDeadOpcode = 0x0106;
constexpr uint32_t kItemPetGrowOpcode = 0x0110;
constexpr uint32_t kItemPetEmoteOpcode = 0x0111;
constexpr uint32_t kItemPetActivityOpcode = 0x0112;
constexpr uint32_t kItemPetHungryOpcode = 0x0113;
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
// The local player's own pet: summon answer, death, growth, emote, activity and hunger.
int UnFlat_ITEMPET_Summon(CProtocolData* packet);
int UnFlat_ITEMPET_PetDead(CProtocolData* packet);
int UnFlat_ITEMPET_Grow(CProtocolData* packet);
int UnFlat_ITEMPET_Emote(CProtocolData* packet);
int UnFlat_ITEMPET_Activity(CProtocolData* packet);
int UnFlat_ITEMPET_Hungry(CProtocolData* packet);

int Unflat_SummonItemPet(CProtocolData* packet);
int UnFlat_ITEMPET_OtherSummon(CProtocolData* packet);
int UnFlat_ITEMPET_OtherSummonStyled(CProtocolData* packet);
int UnFlat_ITEMPET_OtherDismiss(CProtocolData* packet);
int UnFlat_ITEMPET_OtherDead(CProtocolData* packet);
int UnFlat_ITEMPET_OtherGrow(CProtocolData* packet);
int UnFlat_ITEMPET_OtherActivity(CProtocolData* packet);
