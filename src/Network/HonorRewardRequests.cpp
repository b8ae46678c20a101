/*
 * Builds the honor and battlefield requests, whose answers are in part read in
 * HonorRewardMessages.cpp. The order of the chained calls is the order of the fields in the body,
 * and each function returns what Send returns.
 */
#include "Network/HonorRewardRequests.h"

#include "Network/EntityAppearMessages.h"
#include "Network/EntityStateMessages.h"
#include "Network/HonorRewardMessages.h"
#include "Network/WorldMessageKit.h"
#include "Network/WindowFeedMessages.h"

int SendHonorKillListRequest(uint8_t kind) { return worldmsg::Request().U8(kind).Send(kKillList2Opcode); }

int SendHonorStatusRequest() { return worldmsg::Request().U8(0).Send(kHonorStatusOpcode); }

int SendHonorKillRecall(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(kRecallOpcode); }

// The same id is written twice, filling the 8 bytes registered for this opcode.
int SendHonorRewardListRequest(uint32_t playerId) {
    return worldmsg::Request().U32(playerId).U32(playerId).Send(kHonorRewardListOpcode);
}

int SendHonorRewardDecideListRequest(uint32_t playerId) {
    return worldmsg::Request().U32(playerId).Send(kHonorRewardDecideListOpcode);
}

int SendHonorRewardTakeMoney(uint32_t playerId) {
    return worldmsg::Request().U32(playerId).Send(kHonorRewardConfirmOpcode);
}

int SendHonorKillRankingRequest(const EntityKey& npc) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).Send(kHonorKillRankingOpcode);
}

// Four u32 make 16 bytes; Unflat_HonorItemDecide reads the answer.
int SendHonorItemDecide(uint32_t counterpartType, uint32_t counterpartId, uint32_t playerId, uint32_t itemId) {
    return worldmsg::Request().U32(counterpartType).U32(counterpartId).U32(playerId).U32(itemId).Send(kHonorItemDecideOpcode);
}

// The body opens with a zero u32, so the player's id sits at 4 and the count at 8.
int SendHonorRecallCharge(uint32_t playerId, uint8_t count) {
    return worldmsg::Request().U32(0).U32(playerId).U8(count).Send(kRecallListValueOpcode);
}

// The last byte is fixed at 1.
int SendBattlefieldMallBuy(const NuvorID2& item) {
    return worldmsg::Request().U32(item.type).U32(item.id).U8(1).Send(kBattlefieldMallBuyOpcode);
}
