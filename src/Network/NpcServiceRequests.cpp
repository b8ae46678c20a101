/*
 * Packs the arguments of each NPC service request into a fixed byte order and sends it under its
 * opcode, returning the result of the send. An entity is written as its type and then its id, four
 * bytes each, and each body must have the length that the opcode's registered builder expects. The
 * functions keep no state and do not wait: the outcome arrives later through the reader registered
 * for the same opcode. Requests that name items write ten bytes per item, and the two reuse
 * requests fill unused places with zeros up to a constant size.
 */
#include "Network/NpcServiceRequests.h"

#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"

#include <algorithm>

int SendChangeAttitude(bool toAssassin) { return worldmsg::Request().U8(toAssassin ? 1 : 0).Send(kChangeAttitudeOpcode); }

// The body is 4 + 4 + 1 + 4 = 13 bytes; the stat reset below sends four full words, 16 bytes, so
// the two are not interchangeable.
int SendSkillResetInfo(const EntityKey& npc, uint8_t step, uint32_t value) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).U8(step).U32(value).Send(kSkillResetInfoOpcode);
}

int SendGatherKind(const EntityKey& object, uint8_t kind) {
    return worldmsg::Request().U32(object.type).U32(object.id).U8(kind).Send(kGatherKindOpcode);
}

int SendGatherKind2(const EntityKey& object, uint8_t kind) {
    return worldmsg::Request().U32(object.type).U32(object.id).U8(kind).Send(kGatherKind2Opcode);
}

// Shares its opcode with SendReturnPointAtNpc; the second word, an NPC id there, is 0 here.
int SendReturnPointNotice(int32_t point) { return worldmsg::Request().U32(uint32_t(point)).U32(0).Send(kReturnPointOpcode); }

int SendWaterTempleEnter(uint32_t npcId) { return worldmsg::Request().U32(npcId).U32(0).Send(kWaterTempleEnterOpcode); }

int SendStatResetInfo(const EntityKey& npc, uint32_t mode, uint32_t price) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).U32(mode).U32(price).Send(kStatResetInfoOpcode);
}

// The zero byte carries no argument; it gives the body the single byte that this opcode's builder
// is registered for.
int SendBoardGameBalanceRequest() { return worldmsg::Request().U8(0).Send(kBoardGameBalanceOpcode); }

int SendRecipeListRequest() { return worldmsg::Request().U8(0).Send(kRecipeListOpcode); }

int SendMoneyExchangeQuery(const EntityKey& npc) { return worldmsg::Request().U32(npc.type).U32(npc.id).Send(kMoneyExchangeOpcode); }

using worldmsg::SendBlock;

// The order matters: the scroll's reference goes first, then the item it is used on.
int SendReleaseBelong(const NuvorItem& scroll, const NuvorItem& target) {
    return SendBlock(ItemRequestBlock().Ref(&scroll).Ref(&target), kReleaseBelongOpcode);
}

// The material may be null. Its place is then filled with zeros, so the code keeps its position
// behind it.
int SendStatusExchange(uint32_t mode, const NuvorItem* material, uint32_t code) {
    return SendBlock(ItemRequestBlock().U32(mode).RefOrZero(material).U32(code), kStatusExchangeOpcode);
}

// Has no body. The builder registered for this opcode raises the flag for returning to the
// character choice.
int SendRestart() { return worldmsg::Request().Send(kRestartOpcode); }

// Sub-kind 0 asks for the compensation offer and 1 for the attack-road page; the answer carries a
// sub-kind byte by which its reader tells them apart.
int SendGuildCompensationRequest(uint8_t subKind) { return worldmsg::Request().U8(subKind).Send(kGuildCompensationOpcode); }

int SendGuildCompensationAccept(uint8_t kind) { return worldmsg::Request().U8(kind).Send(kGuildCompensationAcceptOpcode); }

// wallmodel: the reuse windows' requests.
namespace {
// Recycling takes 1 + 10 × 10 = 101 bytes. A combination takes 4 for the index, 3 × 10 for the
// items, 1 for the count and 6 × 10 for the bonus items, 95 in all.
constexpr size_t kReuseRecycleSize = 101, kReuseCombinationSize = 95, kReuseRecycleItems = 10, kReuseBonusItems = 6;

// Ten bytes: type, id, inventory and slot. The last two are narrowed to one byte each, so they
// must lie between 0 and 255.
worldmsg::Request& ItemRef(worldmsg::Request& request, const NuvorItem& item) {
    return request.U32(item.GetId().type).U32(item.GetId().id).U8(uint8_t(item.inven)).U8(uint8_t(item.slot));
}

// Adds zeros but does not shorten: three recycled items make 31 bytes and get 70 more. Callers
// therefore have to limit their item count first.
int SendPadded(worldmsg::Request& request, size_t size, uint32_t opcode) {
    if (request.Data().size() < size) request.Zeros(size - request.Data().size());
    return request.Send(opcode);
}
}  // namespace

int SendReuseRecycle(const std::vector<const NuvorItem*>& items) {
    // Items beyond the tenth are left out. A null entry within the limit is counted and written as
    // ten zeros, so later items keep their places.
    const size_t n = std::min(items.size(), kReuseRecycleItems);
    worldmsg::Request request;
    request.U8(uint8_t(n));
    for (size_t k = 0; k < n; ++k)
        if (items[k]) ItemRef(request, *items[k]);
        else request.Zeros(10);
    return SendPadded(request, kReuseRecycleSize, kReuseItemOpcode);
}

int SendReuseCombination(uint32_t index, const NuvorItem& first, const NuvorItem& second, const NuvorItem* third,
                         const std::vector<const NuvorItem*>& bonus) {
    worldmsg::Request request;
    request.U32(index);
    ItemRef(request, first);
    ItemRef(request, second);
    // A missing third item still takes its ten bytes, which keeps the bonus count at byte 34.
    if (third) ItemRef(request, *third);
    else request.Zeros(10);
    const size_t n = std::min(bonus.size(), kReuseBonusItems);
    request.U8(uint8_t(n));
    for (size_t k = 0; k < n; ++k)
        if (bonus[k]) ItemRef(request, *bonus[k]);
        else request.Zeros(10);
    return SendPadded(request, kReuseCombinationSize, kReuseCombinationOpcode);
}

// wallnet: the NPC menu's requests.
int SendExpRecoveryOffer() { return worldmsg::Request().U8(0).Send(kSkillResetOpcode); }

int SendAreaWarNpcRequest() { return worldmsg::Request().U8(0).Send(kAreaWarNpcOpcode); }

int SendBankPinStatusRequest() { return worldmsg::Request().U8(0).Send(kPinStatusOpcode); }

int SendTimedNpcService(const EntityKey& target) {
    return worldmsg::Request().U32(target.type).U32(target.id).Send(kTimedNpcServiceOpcode);
}

// The builder for this opcode also locks it until the answer, so this is not a plain two-byte
// send.
int SendIndunEntry(uint8_t first, uint8_t second) { return worldmsg::Request().U8(first).U8(second).Send(kIndunEntryOpcode); }

int SendIndunRankRequest(uint8_t kind) { return worldmsg::Request().U8(kind).Send(kIndunRankOpcode); }

int SendNpcMenuRequest(const EntityKey& npc) { return worldmsg::Request().U32(npc.type).U32(npc.id).Send(kNpcMenuOpcode); }

// Both forms send the same nine bytes; the opcode alone decides whether the answer comes with the
// extension values.
int SendBankOpen(const EntityKey& npc, bool extended) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).U8(0).Send(extended ? kBankOpenExOpcode : kBankOpenOpcode);
}

int SendCostumeBankOpen(const EntityKey& npc) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).Send(kCostumeBankOpcode);
}

int SendClassChange(const EntityKey& npc, uint32_t quest, uint32_t nextClass) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).U32(quest).U32(nextClass).Send(kClassChangeOpcode);
}

int SendReturnPointAtNpc(uint32_t point, uint32_t npcId) {
    return worldmsg::Request().U32(point).U32(npcId).Send(kReturnPointOpcode);
}

int SendNpcMail(uint32_t characterId, uint32_t npcId) {
    return worldmsg::Request().U32(characterId).U32(npcId).Send(kNpcMailOpcode);
}

int SendPaidNpcService(uint8_t service, uint32_t npcId) {
    return worldmsg::Request().U8(service).U32(npcId).Send(kPaidNpcServiceOpcode);
}
