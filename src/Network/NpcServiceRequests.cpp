#include "Network/NpcServiceRequests.h"

#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemRequestBlock.h"

int SendChangeAttitude(bool toAssassin) { return worldmsg::Request().U8(toAssassin ? 1 : 0).Send(kChangeAttitudeOpcode); }

int SendSkillResetInfo(const EntityKey& npc, uint8_t step, uint32_t value) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).U8(step).U32(value).Send(kSkillResetInfoOpcode);
}

int SendGatherKind(const EntityKey& object, uint8_t kind) {
    return worldmsg::Request().U32(object.type).U32(object.id).U8(kind).Send(kGatherKindOpcode);
}

int SendGatherKind2(const EntityKey& object, uint8_t kind) {
    return worldmsg::Request().U32(object.type).U32(object.id).U8(kind).Send(kGatherKind2Opcode);
}

int SendReturnPointNotice(int32_t point) { return worldmsg::Request().U32(uint32_t(point)).U32(0).Send(kReturnPointOpcode); }

int SendWaterTempleEnter(uint32_t npcId) { return worldmsg::Request().U32(npcId).U32(0).Send(kWaterTempleEnterOpcode); }

int SendStatResetInfo(const EntityKey& npc, uint32_t mode, uint32_t price) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).U32(mode).U32(price).Send(kStatResetInfoOpcode);
}

int SendBoardGameBalanceRequest() { return worldmsg::Request().U8(0).Send(kBoardGameBalanceOpcode); }

int SendRecipeListRequest() { return worldmsg::Request().U8(0).Send(kRecipeListOpcode); }

int SendMoneyExchangeQuery(const EntityKey& npc) { return worldmsg::Request().U32(npc.type).U32(npc.id).Send(kMoneyExchangeOpcode); }

namespace {
int SendBlock(const ItemRequestBlock& block, uint32_t opcode) {
    return worldmsg::Request().Bytes(block.Data(), size_t(block.Size())).Send(opcode);
}
}  // namespace

int SendReleaseBelong(const NuvorItem& scroll, const NuvorItem& target) {
    return SendBlock(ItemRequestBlock().Ref(&scroll).Ref(&target), kReleaseBelongOpcode);
}

int SendStatusExchange(uint32_t mode, const NuvorItem* material, uint32_t code) {
    return SendBlock(ItemRequestBlock().U32(mode).RefOrZero(material).U32(code), kStatusExchangeOpcode);
}

int SendRestart() { return worldmsg::Request().Send(kRestartOpcode); }

int SendGuildCompensationRequest(uint8_t subKind) { return worldmsg::Request().U8(subKind).Send(kGuildCompensationOpcode); }

int SendGuildCompensationAccept(uint8_t kind) { return worldmsg::Request().U8(kind).Send(kGuildCompensationAcceptOpcode); }
