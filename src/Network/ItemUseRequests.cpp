/*
 * Turns item actions chosen in windows into network requests. A sender builds a local
 * worldmsg::Request, appends its fields one after another and hands the body to Send with the
 * opcode, whose result goes back to the caller. The order of the appends is the layout on the
 * wire, so reordering them changes the message while still compiling. Small helpers write the
 * ten-byte item place (key, inventory, slot) that many bodies share. No state is kept between
 * calls, and the senders need no order among themselves.
 */
#include "Network/ItemUseRequests.h"

#include "Network/CraftMessages.h"
#include "Network/EventRewardMessages.h"
#include "Network/GmCommandMessages.h"
#include "Network/ItemMessages.h"
#include "Network/ItemOperationMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/PvPActionMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"

#include <algorithm>

namespace {

// Builds and sends in one expression, so it fits only requests whose whole body is the ten-byte
// place. A body with more fields has to be built by its own sender.
int SendItemAtPlace(uint32_t opcode, const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    return worldmsg::Request().U32(item.type).U32(item.id).U8(inventory).U8(slot).Send(opcode);
}

// The item's key, inventory and slot (the place an item request names).
void PutItemPlace(worldmsg::Request& request, const NuvorItem& item) {
    // The inventory and slot are narrowed to one byte each, so only the low eight bits travel: 256
    // would go out as 0.
    request.U32(item.GetId().type).U32(item.GetId().id).U8(uint8_t(item.inven)).U8(uint8_t(item.slot));
}

}  // namespace

int SendAutoCheckAccuse(const NuvorItem& scroll, uint32_t playerId) {
    // The request is a named local because PutItemPlace takes it by reference and returns nothing,
    // so the chain can only start after it.
    worldmsg::Request request;
    PutItemPlace(request, scroll);
    return request.U32(playerId).Send(RCM_ITEM_AUTO_CHECK);
}

int SendAutoCheckReport(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(RCM_MAP_AUTO_CHECK); }

int SendAutoSystemAnswer(uint32_t challengeId, uint32_t characterId, const std::string& answer) {
    // The two ids take 8 of the 169 bytes, which leaves 161 for the text. At most 160 characters
    // are copied, so a 200-character answer loses its last 40 and the final byte stays zero.
    constexpr size_t kText = kAutoSystemAnswerSize - 8;
    uint8_t text[kText] = {};
    // Always zero-terminated.
    std::copy_n(answer.data(), std::min(answer.size(), kText - 1), text);
    return worldmsg::Request().U32(challengeId).U32(characterId).Bytes(text, kText).Send(RCM_AUTO_SYSTEM_SETTINGS);
}

int SendGmReportPlayer(const std::string& name) {
    // The zeroed field is one byte longer than the longest copy, so even a name of 20 or more
    // characters leaves a terminating zero. The whole field is sent whatever the name's length.
    uint8_t field[21] = {};
    std::copy_n(name.data(), std::min<size_t>(name.size(), 20), field);
    return worldmsg::Request().Bytes(field, sizeof field).Send(kGmBlackPointOpcode);
}

int SendReleaseMurdererItem(const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    return SendItemAtPlace(kReleaseMurdererOpcode, item, inventory, slot);
}

int SendExpRecoveryItemAt(const NuvorID2& item, uint8_t inventory, uint8_t slot) {
    return SendItemAtPlace(kExpRecoveryItemOpcode, item, inventory, slot);
}

int SendClassChangeItem(const NuvorID2& item, uint8_t inventory, uint8_t slot, uint32_t nextClass) {
    // The place is written out here because SendItemAtPlace sends at once and leaves no chance to
    // append the class.
    return worldmsg::Request()
        .U32(item.type)
        .U32(item.id)
        .U8(inventory)
        .U8(slot)
        .U32(nextClass)
        .Send(RCM_ITEM_USE_CLASS_CHANGE);
}

int SendCountedItemUse(const uint8_t* block) {
    // The block is passed on without a look at its content; the caller must supply at least
    // kUseRequestSize readable bytes.
    return worldmsg::Request().Bytes(block, EIHItemEtc::kUseRequestSize).Send(EIHItemEtc::kUseOpcode);
}

int SendItemOpenTake(const std::vector<uint8_t>& indexes) {
    // The clamp also keeps the padding below from wrapping, since the subtraction is unsigned.
    // With 3 indexes the body is 1 + 3 + 13 = 17 bytes; with 20, the count is 16 and no padding
    // follows.
    const size_t count = std::min(indexes.size(), size_t(kItemOpenEntries));
    worldmsg::Request request;
    request.U8(uint8_t(count)).Bytes(indexes.data(), count).Zeros(size_t(kItemOpenEntries) - count);
    return request.Send(RCM_ITEM_OPEN);
}

// A zero amount is sent like any other.
int SendDropMoney(uint32_t amount) { return worldmsg::Request().U32(amount).Send(RCM_ITEM_DROP_MONEY); }

// Costume and booster have the same type, so swapped arguments compile and silently exchange the
// two places in the body.
int SendCostumeBoosterInsert(const NuvorItem& costume, const NuvorItem& booster, uint8_t socket) {
    worldmsg::Request request;
    PutItemPlace(request, costume);
    PutItemPlace(request, booster);
    return request.U8(socket).Send(kCostumeBoosterOpcode);
}

int SendCostumeBoosterRemove(const NuvorItem& costume, uint8_t socket) {
    worldmsg::Request request;
    PutItemPlace(request, costume);
    // The removal goes out under kCostumeBoosterItemOpcode, the insertion under the similarly
    // named kCostumeBoosterOpcode.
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

// wallmodel: the point resets.
int SendPointResetUse(uint32_t opcode, const NuvorID2& item, uint8_t inventory, uint8_t slot, bool secondMode) {
    // Other opcodes are turned away before anything is built, so the caller gets the same 1 as for
    // a failed send.
    if (opcode != RCM_ITEM_USE_STAT_RESET && opcode != RCM_ITEM_USE_SKILL_RESET && opcode != RCM_ITEM_USE_STAT_RESET_EX)
        return 1;
    worldmsg::Request request;
    request.U32(item.type).U32(item.id).U8(inventory).U8(slot);
    // Only the skill reset carries the mode byte, making its body 11 bytes against 10 for the two
    // stat resets; secondMode is ignored for those.
    if (opcode == RCM_ITEM_USE_SKILL_RESET) request.U8(secondMode ? 1 : 0);
    return request.Send(opcode);
}

int SendPointResetComposition(const NuvorID2& npc, bool skillPoints, const NuvorItem& first, const NuvorItem& second,
                              int32_t total) {
    worldmsg::Request request;
    request.U32(npc.type).U32(npc.id).U8(skillPoints ? 1 : 0);
    // Both materials are written in argument order, giving 4 + 4 + 1 + 2 * 10 + 4 = 33 bytes with
    // the total.
    for (const NuvorItem* item : {&first, &second})
        request.U32(item->GetId().type).U32(item->GetId().id).U8(uint8_t(item->GetInven())).U8(uint8_t(item->GetSlot()));
    return request.U32(uint32_t(total)).Send(RCM_ITEM_POINT_RESET_INFO);
}

// wallmodel: the item windows' requests of an NPC service or an item pair.
namespace {
// Writes the same ten bytes as PutItemPlace but returns the request, so further fields or Send can
// be chained onto it. The returned reference is the caller's own object, which must outlive the
// chain.
worldmsg::Request& Ref(worldmsg::Request& request, const NuvorItem& item) {
    return request.U32(item.GetId().type).U32(item.GetId().id).U8(uint8_t(item.inven)).U8(uint8_t(item.slot));
}
}  // namespace

int SendTicketUse(const NuvorItem& ticket, const NuvorID2& npc) {
    worldmsg::Request request;
    // Shares its opcode with the scroll use; the ticket's ten bytes and the NPC's eight make up
    // kUseScrollRequestSize, 18.
    return Ref(request, ticket).U32(npc.type).U32(npc.id).Send(RCM_ITEM_USE_SCROLL);
}

int SendChangeAccessory(const NuvorItem& exchange, const NuvorItem& accessory) {
    worldmsg::Request request;
    // The leading zero word is part of the 24-byte layout: 4 + 10 + 10. Without it both references
    // would shift by four bytes.
    request.U32(0);
    Ref(request, exchange);
    return Ref(request, accessory).Send(RCM_CHANGE_ACCESSORY);
}

int SendDiscountBuy(const NuvorID2& npc, const NuvorID2& goods, uint8_t inventory, uint8_t slot, uint8_t count,
                    const NuvorItem& coupon, bool secondMode) {
    // The coupon is named by its id, inventory and slot only. Its type is left out, so Ref cannot
    // be used here: it would add four bytes to the 26.
    return worldmsg::Request()
        .U32(npc.type)
        .U32(npc.id)
        .U32(goods.type)
        .U32(goods.id)
        .U8(inventory)
        .U8(slot)
        .U8(count)
        .U32(coupon.GetId().id)
        .U8(uint8_t(coupon.inven))
        .U8(uint8_t(coupon.slot))
        .U8(secondMode ? 1 : 0)
        .Send(RCM_ITEM_BUY_DISCOUNT);
}

// wallmodel: the item exchange.
int SendExchangePage(uint8_t page) { return worldmsg::Request().U8(page).Send(RCM_ITEM_EXCHANGE_PAGE); }

int SendExchangeItems(const std::vector<const NuvorItem*>& items) {
    // All rows start zeroed, so the unused ones need only their two place bytes set afterwards.
    uint8_t records[kExchangeSendRecords][QR_ITEM::kSize] = {};
    int count = 0;
    for (const NuvorItem* item : items) {
        // Null entries take no row, so the records are packed: {a, null, b} fills rows 0 and 1 and
        // the count is 2. Once five rows are filled the remaining items are passed over, which
        // keeps the write below inside the array.
        if (!item || count == kExchangeSendRecords) continue;
        QR_ITEM record;
        item->GetItemQR(record);
        record.Write(records[count++]);
    }
    // The empty records: zero but for their bag and slot.
    for (int i = count; i < kExchangeSendRecords; ++i) records[i][50] = records[i][51] = 0xFF;
    worldmsg::Request request;
    request.U8(uint8_t(count)).U8(0);
    // All five rows are sent whatever the count, so the body length is fixed and the count byte
    // tells how many are filled.
    for (const auto& record : records) request.Bytes(record, QR_ITEM::kSize);
    return request.Send(RCM_ITEM_EXCHANGE_SEND);
}

// wallmodel: the spirit weapon windows.
int SendSpiritWeaponEvolve(const NuvorItem& material, const NuvorItem& weapon) {
    // The material goes first here and in the feeding request; the two bodies are alike and differ
    // only by opcode.
    worldmsg::Request request;
    Ref(request, material);
    return Ref(request, weapon).Send(RCM_SPIRIT_WEAPON_EVOLVE);
}

int SendSpiritWeaponFeed(const NuvorItem& material, const NuvorItem& weapon) {
    worldmsg::Request request;
    Ref(request, material);
    return Ref(request, weapon).Send(RCM_SPIRIT_WEAPON_FEED);
}

int SendSpiritWeaponCopy(const NuvorItem& plain, const NuvorItem& spirit, const NuvorItem* third) {
    worldmsg::Request request;
    Ref(request, plain);
    Ref(request, spirit);
    if (third) Ref(request, *third);
    else request.Zeros(10);
    return request.Send(RCM_SPIRIT_WEAPON_COPY);
}

// wallnet: the magic box window's requests.
int SendMagicBoxClose(const EntityKey& box) {
    return worldmsg::Request().U32(box.type).U32(box.id).Send(RCM_ITEM_MAGIC_BOX_CLOSE);
}

// Carries the box's id alone, whereas closing sends both halves of its key.
int SendMagicBoxTakeAll(uint32_t boxId) { return worldmsg::Request().U32(boxId).Send(RCM_ITEM_MAGIC_BOX_TAKE_ALL); }
