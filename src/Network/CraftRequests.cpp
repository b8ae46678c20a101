/*
 * Builds each crafting request field by field, sends it under its own opcode and hands back the
 * result of the send. Plain numbers go through worldmsg::Request, item references through
 * ItemRequestBlock and SendBlock. The order of the chained calls is the order of the fields in the
 * body, so it must not change.
 */
#include "Network/CraftRequests.h"

#include "Network/CraftMessages.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemRequestBlock.h"

using worldmsg::SendBlock;

int SendCraftWatchTimeRequest() { return worldmsg::Request().Send(kWatchTimeOpcode); }

int SendRecipeStateRequest(uint32_t recipe) { return worldmsg::Request().U32(recipe).Send(kRecipeStateOpcode); }

int SendCraftStart(uint32_t recipe) { return worldmsg::Request().U32(recipe).Send(kCraftStartOpcode); }

int SendCraftActionItems(std::span<const CraftActionItem> items) {
    // Checked first, because with more than ten items the unsigned subtraction for the padding
    // below would wrap to a huge size.
    if (items.size() > kCraftActionItemsMax) return 1;
    worldmsg::Request out;
    out.U8(uint8_t(items.size()));
    for (const CraftActionItem& item : items) out.U32(item.id.type).U32(item.id.id).U8(item.inventory).U8(item.slot).U8(item.count);
    // Each unused entry takes 11 bytes: three items give 1 + 33 + 77 = 111.
    out.Zeros(11 * (kCraftActionItemsMax - items.size()));
    return out.Send(kActionItemsOpcode);
}

int SendProcessingRequest(uint32_t recipe, const EntityKey& npc) {
    return worldmsg::Request().U32(recipe).U32(npc.type).U32(npc.id).Send(kProcessingOpcode);
}

int SendExtraction(const NuvorItem& item, const EntityKey& npc) {
    return SendBlock(ItemRequestBlock().Ref(&item).U32(npc.type).U32(npc.id), kExtractionOpcode);
}

int SendEquipReinforce(const NuvorItem& equipment, const NuvorItem& booster, const NuvorItem* side, uint8_t level) {
    ItemRequestBlock block;
    block.Ref(&equipment).Ref(&booster);
    // Without a side item ten bytes still stand in its place, so the level stays at offset 30.
    if (side) block.Ref(side);
    else block.U32(0).U32(0).U8(0).U8(255);
    return SendBlock(block.U8(level), kReinforceEquipOpcode);
}

int SendSlotBoost(bool premium, const NuvorItem& target, const NuvorItem& booster, uint8_t socket) {
    return SendBlock(ItemRequestBlock().Ref(&target).Ref(&booster).U8(socket), premium ? kSlotBooster2Opcode : kSlotBoosterOpcode);
}

int SendTranscendenceConfirm(const EntityKey& npc) {
    return worldmsg::Request().U32(npc.type).U32(npc.id).Send(kTranscendenceConfirmOpcode);
}

int SendTranscendenceStone(uint32_t recipe, const NuvorItem& stone, const NuvorItem& target) {
    return SendBlock(ItemRequestBlock().U32(recipe).Ref(&stone).Ref(&target), kTranscendenceStoneOpcode);
}
