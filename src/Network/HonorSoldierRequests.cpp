/*
 * Builds the bodies of the mercenary requests and sends each under the opcode whose answer
 * HonorSoldierMessages.cpp reads. The fields are appended in wire order, so the order of the
 * chained calls is the message layout. Records are first written into a local buffer of their
 * fixed size.
 */
#include "Network/HonorSoldierRequests.h"

#include "Network/EntityStateMessages.h"
#include "Network/HonorSoldierMessages.h"
#include "Network/WorldMessageKit.h"

namespace {

// Asking and withdrawing differ only in the opcode. The last three bytes are zero here, while
// SendHonorRevengeAnswer fills the same place with the values it is given: 4 + 140 + 2 + 1 = 147
// bytes.
int SendHonorCommissionBody(uint32_t opcode, uint32_t mercenaryId, const MercenaryCommission& commission) {
    uint8_t record[MercenaryCommission::kSize];
    commission.Write(record);
    return worldmsg::Request().U32(mercenaryId).Bytes(record, sizeof(record)).U16(0).U8(0).Send(opcode);
}

}  // namespace

int SendHonorSoldierListRequest(const EntityKey& npc, uint8_t page) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).U8(page).Send(kHonorSoldierListOpcode);
}

int SendHonorSoldierRegister(const EntityKey& npc, const MercenaryRecord& record) {
    uint8_t bytes[MercenaryRecord::kSize];
    record.Write(bytes);
    return worldmsg::Request().U32(npc.type).U32(npc.id).Bytes(bytes, sizeof(bytes)).Send(kHonorSoldierRegisterOpcode);
}

int SendHonorCommissionRequest(uint32_t mercenaryId, const MercenaryCommission& commission) {
    return SendHonorCommissionBody(kHonorCommissionOpcode, mercenaryId, commission);
}

int SendHonorCommissionWithdraw(uint32_t mercenaryId, const MercenaryCommission& commission) {
    return SendHonorCommissionBody(kHonorRequestOpcode, mercenaryId, commission);
}

// No mercenary id goes in front, so the body is four bytes shorter than a commission's. The caller
// must already have put the answer's state into the record.
int SendHonorRevengeAnswer(const MercenaryCommission& commission, uint16_t echo16, uint8_t echo8) {
    uint8_t record[MercenaryCommission::kSize];
    commission.Write(record);
    return worldmsg::Request().Bytes(record, sizeof(record)).U16(echo16).U8(echo8).Send(kHonorRevengeAnswerOpcode);
}

int SendHonorCommissionState(uint32_t id, uint32_t state) {
    return worldmsg::Request().U32(id).U32(state).Send(kHonorCommissionStateOpcode);
}

int SendHonorSoldierState(uint32_t id, uint32_t state) {
    return worldmsg::Request().U32(id).U32(state).Send(kHonorSoldierStateOpcode);
}

int SendHonorCommissionListRequest(uint32_t playerId) {
    return worldmsg::Request().U32(playerId).Send(kHonorCommissionListOpcode);
}

int SendHonorSoldierList2Request(uint32_t playerId) {
    return worldmsg::Request().U32(playerId).Send(kHonorSoldierList2Opcode);
}

// The cast keeps the bits, so a negative number would travel as its two's complement.
int SendHonorCommissionClaim(int32_t number) {
    return worldmsg::Request().U32(uint32_t(number)).Send(kHonorCommissionEndOpcode);
}

int SendHonorSoldierRemove(int32_t number) { return worldmsg::Request().U32(uint32_t(number)).Send(kHonorSoldierEndOpcode); }

// The opcode comes from EntityStateMessages.h, not from the mercenary group.
int SendHonorRecall(uint32_t playerId, int32_t number) {
    return worldmsg::Request().U32(playerId).U32(uint32_t(number)).Send(kRecall2Opcode);
}

int SendHonorSoldierRankingRequest(const EntityKey& npc) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).Send(kHonorSoldierRankingOpcode);
}
