#include "Network/ItemUseRequests.h"

#include "Network/CraftMessages.h"
#include "Network/EventRewardMessages.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/PvPActionMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"

#include <algorithm>

namespace {

int SendItemAtPlace(uint32_t opcode, const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    return worldmsg::Request().U32(item.type).U32(item.id).U8(inventory).U8(slot).Send(opcode);
}

// The item's key, inventory and slot (the place an item request names).
void PutItemPlace(worldmsg::Request& request, const NuvorItem& item) {
    request.U32(item.GetId().type).U32(item.GetId().id).U8(uint8_t(item.inven)).U8(uint8_t(item.slot));
}

}  // namespace

int SendAutoCheckAccuse(const NuvorItem& scroll, uint32_t playerId) {
    worldmsg::Request request;
    PutItemPlace(request, scroll);
    return request.U32(playerId).Send(RCM_ITEM_AUTO_CHECK);
}

int SendAutoCheckReport(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(RCM_MAP_AUTO_CHECK); }

int SendAutoSystemAnswer(uint32_t challengeId, uint32_t characterId, const std::string& answer) {
    constexpr size_t kText = kAutoSystemAnswerSize - 8;
    uint8_t text[kText] = {};
    // Always zero-terminated.
    std::copy_n(answer.data(), std::min(answer.size(), kText - 1), text);
    return worldmsg::Request().U32(challengeId).U32(characterId).Bytes(text, kText).Send(RCM_AUTO_SYSTEM_SETTINGS);
}

int SendGmReportPlayer(const std::string& name) {
    uint8_t field[21] = {};
    std::copy_n(name.data(), std::min<size_t>(name.size(), 20), field);
    return worldmsg::Request().Bytes(field, sizeof field).Send(RCM_GM_REPORT_PLAYER);
}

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

int SendItemOpenTake(const std::vector<uint8_t>& indexes) {
    const size_t count = std::min(indexes.size(), size_t(kItemOpenEntries));
    worldmsg::Request request;
    request.U8(uint8_t(count)).Bytes(indexes.data(), count).Zeros(size_t(kItemOpenEntries) - count);
    return request.Send(kMsgBoxItemOpenOpcode);
}

int SendDropMoney(uint32_t amount) { return worldmsg::Request().U32(amount).Send(RCM_ITEM_DROP_MONEY); }

int SendCostumeBoosterInsert(const NuvorItem& costume, const NuvorItem& booster, uint8_t socket) {
    worldmsg::Request request;
    PutItemPlace(request, costume);
    PutItemPlace(request, booster);
    return request.U8(socket).Send(kCostumeBoosterOpcode);
}

int SendCostumeBoosterRemove(const NuvorItem& costume, uint8_t socket) {
    worldmsg::Request request;
    PutItemPlace(request, costume);
    return request.U8(socket).Send(kCostumeBoosterItemOpcode);
}

int SendCronChange(const EntityKey& npc, const NuvorItem& item) {
    return worldmsg::Request()
        .U32(npc.type)
        .U32(npc.id)
        .U32(item.GetId().type >> 16)
        .U32(item.GetId().id)
        .U8(uint8_t(item.inven))
        .U8(uint8_t(item.slot))
        .Send(RCM_ITEM_CRON_CHANGE);
}
