#include "Network/LootRequests.h"

#include "Network/WorldMessageKit.h"

#include <algorithm>

int SendLootAllListRequest() { return worldmsg::Request().U8(0).Send(loot::kAllListOpcode); }

int SendLootListRequest(uint8_t page, uint8_t kind) { return worldmsg::Request().U8(page).U8(kind).Send(loot::kListOpcode); }

int SendLootRecordRequest(uint8_t page) { return worldmsg::Request().U8(page).Send(loot::kRecordOpcode); }

int SendLootGetItem(uint32_t itemId) { return worldmsg::Request().U32(itemId).Send(loot::kGetItemOpcode); }

int SendLootGetRecords(const std::vector<uint32_t>& keys) {
    worldmsg::Request request;
    const size_t count = std::min(keys.size(), size_t(loot::kRecordRows));
    for (size_t i = 0; i < size_t(loot::kRecordRows); ++i) request.U32(i < count ? keys[i] : 0);
    return request.U32(uint32_t(count)).Send(loot::kGetRecordOpcode);
}
