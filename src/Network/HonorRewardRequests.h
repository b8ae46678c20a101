#pragma once
// The honor windows' requests: the kill lists and the honor status (0x1A30, 0x1464, in
// EntityAppearMessages.h), the recall of a listed player (0x1303) and the reward lists and money
// (0x1468-0x146A, in HonorRewardMessages.h). Each writes its body field by field and returns 0 when the
// network core took it, 1 when it did not.
#include "Network/NuvorID.h"

#include <cstdint>

// 1 byte: the kill list's kind.
int SendHonorKillListRequest(uint8_t kind);
// 1 byte (0): the local player's honor status.
int SendHonorStatusRequest();
// 4 bytes: the listed player recalled.
int SendHonorKillRecall(uint32_t playerId);
// 0x1468, 8 bytes: the local player's id twice.
int SendHonorRewardListRequest(uint32_t playerId);
// 4 bytes each: the local player's id; 0x1469 the rewards to decide, 0x146A takes the reward money.
int SendHonorRewardDecideListRequest(uint32_t playerId);
int SendHonorRewardTakeMoney(uint32_t playerId);
// 0x1462, 8 bytes: the ranking NPC's key (the kill ranking).
int SendHonorKillRankingRequest(const EntityKey& npc);
// 0x1466, 16 bytes: the reward's counterpart (type and id), the local player's id, the chosen item's id.
int SendHonorItemDecide(uint32_t counterpartType, uint32_t counterpartId, uint32_t playerId, uint32_t itemId);
// 0x1306, 9 bytes: four zeros, the recalled player's id, u8 the count of recalls bought.
int SendHonorRecallCharge(uint32_t playerId, uint8_t count);
// 0x280A, 9 bytes: the battlefield mall good's item key, u8 the count 1.
int SendBattlefieldMallBuy(const NuvorID2& item);
