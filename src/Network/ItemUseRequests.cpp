#include "Network/ItemUseRequests.h"

#include "Network/ItemUseMessages.h"
#include "Network/PvPActionMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"

namespace {

int SendItemAtPlace(uint32_t opcode, const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    return worldmsg::Request().U32(item.type).U32(item.id).U8(inventory).U8(slot).Send(opcode);
}

}  // namespace

int SendReleaseMurdererItem(const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    return SendItemAtPlace(kReleaseMurdererOpcode, item, inventory, slot);
}

int SendExpRecoveryItemAt(const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    return SendItemAtPlace(kExpRecoveryItemOpcode, item, inventory, slot);
}

int SendClassChangeItem(const NuvorID2& item, uint8_t inventory, uint8_t slot, uint32_t nextClass) {
    return worldmsg::Request()
        .U32(item.type)
        .U32(item.id)
        .U8(inventory)
        .U8(slot)
        .U32(nextClass)
        .Send(RCM_ITEM_USE_CLASS_CHANGE);
}

int SendCountedItemUse(const uint8_t* block) {
    return worldmsg::Request().Bytes(block, EIHItemEtc::kUseRequestSize).Send(EIHItemEtc::kUseOpcode);
}
