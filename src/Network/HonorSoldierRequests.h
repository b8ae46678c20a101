#pragma once
// The mercenary requests of group 0x1A (and the mercenary recall, 0x131A) that the mercenary windows
// send; the opcodes stand in HonorSoldierMessages.h. Each writes its body field by field and returns 0
// when the network core took it, 1 when it did not.
#include "Network/MercenaryRecords.h"
#include "Network/NuvorID.h"

#include <cstdint>

// 0x1A32, 9 bytes: the NPC's key, u8 page.
int SendHonorSoldierListRequest(const EntityKey& npc, uint8_t page);
// 0x1A33, 156 bytes: the NPC's key, the mercenary record.
int SendHonorSoldierRegister(const EntityKey& npc, const MercenaryRecord& record);
// 147 bytes each: the mercenary's id, the commission record, u16 0, u8 0; 0x1A36 asks, 0x1A41 withdraws.
int SendHonorCommissionRequest(uint32_t mercenaryId, const MercenaryCommission& commission);
int SendHonorCommissionWithdraw(uint32_t mercenaryId, const MercenaryCommission& commission);
// 0x1A38, 143 bytes: the commission record with the answer's state, then the request's u16 and u8 echoed.
int SendHonorRevengeAnswer(const MercenaryCommission& commission, uint16_t echo16, uint8_t echo8);
// 8 bytes each: the commission's or mercenary's id and the new state; 0x1A3B for the requester
// (6: given up), 0x1A3E for the mercenary (3: gone).
int SendHonorCommissionState(uint32_t id, uint32_t state);
int SendHonorSoldierState(uint32_t id, uint32_t state);
// 4 bytes each: the local player's id (0x1A3A the commissions in progress, 0x1A3D the own commissions),
// a commission's number (0x1A40 claims its reward, 0x1A42 removes it).
int SendHonorCommissionListRequest(uint32_t playerId);
int SendHonorSoldierList2Request(uint32_t playerId);
int SendHonorCommissionClaim(int32_t number);
int SendHonorSoldierRemove(int32_t number);
// 0x131A, 8 bytes: the target player's id and the commission's number.
int SendHonorRecall(uint32_t playerId, int32_t number);
// 0x1A31, 8 bytes: the ranking NPC's key (the mercenary ranking).
int SendHonorSoldierRankingRequest(const EntityKey& npc);
