#pragma once
// Answer bodies of the crafting, processing, composition, extraction and reinforcement messages and
// of the achievement and GM messages, laid out from their byte tables, for the game-server double
// and the demo world to send.
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// 0x2301, 4 bytes: result, gathering kind, i16 proficiency.
inline std::vector<uint8_t> GatherKindAnswer(uint8_t result, uint8_t kind, int16_t proficiency) {
    return BytesOf(LeBytes().U8(result).U8(kind).I16(proficiency));
}
// 0x230E, 2 bytes: result, second gathering kind (the craft).
inline std::vector<uint8_t> CraftKindAnswer(uint8_t result, uint8_t kind) { return BytesOf(LeBytes().U8(result).U8(kind)); }
// 0x2307, 1,602 bytes: result, a byte, up to 399 u32 recipe ids from +2 (0: none), u16 at +1600.
inline std::vector<uint8_t> RecipeListAnswer(uint8_t result, const std::vector<uint32_t>& recipes) {
    LeBytes b(1602);
    b.At(0).U8(result).U8(0);
    for (size_t i = 0; i < recipes.size() && i < 399; ++i) b.At(2 + 4 * i).U32(recipes[i]);
    return BytesOf(b);
}
// 0x2308, 13 bytes: result, u32 not read, i32 last production time, i32 productions counted.
inline std::vector<uint8_t> RecipeStateAnswer(uint8_t result, int32_t lastProduction, int32_t counted) {
    return BytesOf(LeBytes(13).At(0).U8(result).At(5).I32(lastProduction).I32(counted));
}
// 0x1827, 4 bytes: the server's clock (seconds).
inline std::vector<uint8_t> WatchTimeAnswer(uint32_t clock) { return BytesOf(LeBytes().U32(clock)); }
// 0x230A, 102 bytes: result, step count (at most 99), the steps' outcomes (1 success).
inline std::vector<uint8_t> CraftStartAnswer(uint8_t result, const std::vector<uint8_t>& steps) {
    LeBytes b(102);
    b.At(0).U8(result).U8(uint8_t(steps.size() > 99 ? 99 : steps.size()));
    for (size_t i = 0; i < steps.size() && i < 99; ++i) b.At(2 + i).U8(steps[i]);
    return BytesOf(b);
}
// 0x230B, 70 bytes: result, i32 craft experience, i32 craft level, the product's QR_ITEM at +9.
inline std::vector<uint8_t> CraftResultAnswer(uint8_t result, int32_t experience, int32_t level, const QrItemBytes& product) {
    return BytesOf(LeBytes(70).At(0).U8(result).I32(experience).I32(level).Bytes(product.Bytes()));
}
// 0x1427 (64 bytes: result, made flag, a byte, QR_ITEM at +3) and 0x143B (67 bytes: result, made flag,
// 4 bytes, QR_ITEM at +6): a composition's product, the made flag set with one. The client takes a
// product only with the flag: a result 2 clears it (the materials go, nothing is made).
inline std::vector<uint8_t> ComposeAnswer(bool extended, uint8_t result, const QrItemBytes& product) {
    LeBytes b(extended ? 67 : 64);
    b.At(0).U8(result).U8(product.type != 0 ? 1 : 0).At(extended ? 6 : 3).Bytes(product.Bytes());
    return BytesOf(b);
}
// 0x1428 (308 bytes: result, success flag, materials kept, five QR_ITEM records from +3) and 0x143C
// (311 bytes: the same with a u32 materials-kept word, the records from +6): a multi composition's
// products, one a row, with the success flag (a result 2 would clear it: the client then takes the
// answer as a failure).
inline std::vector<uint8_t> MultiComposeAnswer(bool extended, uint8_t result, const std::vector<QrItemBytes>& made) {
    LeBytes b(extended ? 311 : 308);
    b.At(0).U8(result).U8(result == 0 && !made.empty() ? 1 : 0);
    for (size_t i = 0; i < made.size() && i < 5; ++i) b.At((extended ? 6 : 3) + 61 * i).Bytes(made[i].Bytes());
    return BytesOf(b);
}
// 0x1D29 (613 bytes: result, made flag, count, up to 10 QR_ITEM records from +3) and 0x1D2C (614 bytes:
// the same with a kept-materials byte at +3 and the records from +4): a potion composition's products.
inline std::vector<uint8_t> PotionComposeAnswer(bool extended, uint8_t result, const std::vector<QrItemBytes>& made) {
    LeBytes b(extended ? 614 : 613);
    const size_t count = made.size() > 10 ? 10 : made.size();
    b.At(0).U8(result).U8(result == 0 && count ? 1 : 0).U8(uint8_t(count));
    for (size_t i = 0; i < count; ++i) b.At((extended ? 4 : 3) + 61 * i).Bytes(made[i].Bytes());
    return BytesOf(b);
}
// 0x2309, 1,161 bytes: result, record count, up to 19 QR_ITEM records of what the extraction gave.
inline std::vector<uint8_t> ExtractionAnswer(uint8_t result, const std::vector<QrItemBytes>& records) {
    LeBytes b(1161);
    b.At(0).U8(result).U8(uint8_t(records.size() > 19 ? 19 : records.size()));
    for (size_t i = 0; i < records.size() && i < 19; ++i) b.At(2 + 61 * i).Bytes(records[i].Bytes());
    return BytesOf(b);
}
// 0x1453, 24 bytes: result, success flag, destroyed flag, the reinforced item's inventory and slot at
// +11, the side item's at +21 (255: none), the new level at +23.
inline std::vector<uint8_t> ReinforceAnswer(uint8_t result, bool success, bool destroyed, uint8_t inventory, uint8_t slot,
                                            uint8_t level) {
    return BytesOf(LeBytes(24).At(0).U8(result).U8(success ? 1 : 0).U8(destroyed ? 1 : 0).At(11).U8(inventory).U8(slot)
                       .At(21).U8(255).U8(255).U8(level));
}
// 0x1403, 25 bytes: result, u32 item type, u32 item id, success flag, i32 new equip level at +12,
// i64 the purse at +16, destroyed flag at +24.
inline std::vector<uint8_t> LevelDownAnswer(uint8_t result, uint32_t type, uint32_t id, bool success, int32_t level,
                                            int64_t money) {
    return BytesOf(LeBytes(25).At(0).U8(result).U32(type).U32(id).U8(success ? 1 : 0).At(12).I32(level).I64(money).U8(0));
}
// 0x1458, 1 byte: the binding release's result (0 released, else an item error).
inline std::vector<uint8_t> ReleaseBelongAnswer(uint8_t result) { return {result}; }
// 0x230F, 34 bytes: result, success flag, destroyed flag (0: the demo destroys nothing), the
// weapon's {type, id} at +3 with its inventory and slot, the booster's at +13 and +21, the side item's
// at +23 and +31 (none: zeros, slot 255), the weapon's level at +33.
inline std::vector<uint8_t> EquipReinforceAnswer(uint8_t result, bool success, const ItemPartBytes& item,
                                                 const ItemPartBytes& booster, const ItemPartBytes* side, uint8_t level) {
    LeBytes b(34);
    b.At(0).U8(result).U8(success ? 1 : 0).U8(0).U32(item.type).U32(item.id).U8(item.inventory).U8(item.slot);
    b.U32(booster.type).U32(booster.id).U8(booster.inventory).U8(booster.slot);
    if (side) b.U32(side->type).U32(side->id).U8(side->inventory).U8(side->slot);
    else b.At(32).U8(255);
    b.At(33).U8(level);
    return BytesOf(b);
}
// 0x2310 and 0x2320, 27 bytes: result, the target's type (+1), id (+5), inventory and slot (+9), the
// socket's new content (+11, the booster's type), the booster's id, inventory and slot (+15), the
// outcome (+21: 1 set, 2 emptied, 3 destroyed), the socket index (+22), the socket's state (+23).
inline std::vector<uint8_t> SlotBoosterAnswer(uint8_t result, const ItemPartBytes& target, const ItemPartBytes& booster,
                                              uint8_t socket, uint8_t outcome, int32_t state) {
    LeBytes b(27);
    b.At(0).U8(result).U32(target.type).U32(target.id).U8(target.inventory).U8(target.slot).U32(booster.type);
    b.U32(booster.id).U8(booster.inventory).U8(booster.slot).U8(outcome).U8(socket).I32(state);
    return BytesOf(b);
}
// 0x1440, 62 bytes: the single composition's result (0 made, else refused) and the product's QR_ITEM at +1.
inline std::vector<uint8_t> SinglePotionComposeAnswer(uint8_t result, const QrItemBytes& made) {
    return BytesOf(LeBytes(62).At(0).U8(result).Bytes(made.Bytes()));
}
// 0x1472, 23 bytes: the safe reinforcement's result, success flag, the item's and the ticket's
// references {type, id, inventory, slot} at +2 and +12, the item's level at +22.
inline std::vector<uint8_t> SafeReinforceAnswer(uint8_t result, bool success, const ItemPartBytes& item,
                                                const ItemPartBytes& ticket, uint8_t level) {
    return BytesOf(LeBytes(23).At(0).U8(result).U8(success ? 1 : 0).U32(item.type).U32(item.id).U8(item.inventory)
                       .U8(item.slot).U32(ticket.type).U32(ticket.id).U8(ticket.inventory).U8(ticket.slot).U8(level));
}
// 0x1467, 62 bytes: the recycling's result (0, else an item error) and the new item's QR_ITEM at +1.
inline std::vector<uint8_t> RecycleAnswer(uint8_t result, const QrItemBytes& made) {
    return BytesOf(LeBytes(62).At(0).U8(result).Bytes(made.Bytes()));
}
// 0x146C, 67 bytes: the reuse combination's result (0, else one of its codes 235-244), the bonus flag,
// u32 the bonus item's type, the new item's QR_ITEM at +6.
inline std::vector<uint8_t> ReuseCombineAnswer(uint8_t result, uint8_t bonusFlag, uint32_t bonusType, const QrItemBytes& made) {
    return BytesOf(LeBytes(67).At(0).U8(result).U8(bonusFlag).U32(bonusType).Bytes(made.Bytes()));
}
// 0x1416, 63 bytes: the point reset composition's error, success flag and the product's QR_ITEM at +2.
inline std::vector<uint8_t> PointResetComposeAnswer(uint8_t error, bool success, const QrItemBytes& product) {
    return BytesOf(LeBytes(63).At(0).U8(error).U8(success ? 1 : 0).Bytes(product.Bytes()));
}
// The point reset item uses: the used item's {type, id, inventory, slot}, then (with the stack
// byte) the stack left, the 176-byte status record, i32 free points, the show flag and a tail.
// 0x1417, 205 bytes (tail: six i16 base stats); 0x1433, 204 bytes, the same without the stack byte.
inline std::vector<uint8_t> StatResetAnswer(bool withStack, uint8_t result, const ItemPartBytes& item,
                                            const std::vector<uint8_t>& status, int32_t points, bool shown,
                                            const int16_t (&base)[6]) {
    const size_t shift = withStack ? 0 : 1;
    LeBytes b(205 - shift);
    b.At(0).U8(result).U32(item.type).U32(item.id).U8(item.inventory).U8(item.slot);
    if (withStack) b.U8(item.stack);
    b.At(12 - shift).Bytes(std::string(status.begin(), status.begin() + std::min<size_t>(status.size(), 176)));
    b.At(188 - shift).I32(points).U8(shown ? 1 : 0);
    for (int16_t v : base) b.I16(v);
    return BytesOf(b);
}
// 0x1418, 194 bytes: as 0x1417 up to the show flag at +192, then the reset-all flag at +193.
inline std::vector<uint8_t> SkillResetAnswer(uint8_t result, const ItemPartBytes& item, const std::vector<uint8_t>& status,
                                             int32_t points, bool shown, bool all) {
    LeBytes b(194);
    b.At(0).U8(result).U32(item.type).U32(item.id).U8(item.inventory).U8(item.slot).U8(item.stack);
    b.At(12).Bytes(std::string(status.begin(), status.begin() + std::min<size_t>(status.size(), 176)));
    b.At(188).I32(points).U8(shown ? 1 : 0).U8(all ? 1 : 0);
    return BytesOf(b);
}
// 0x1404-0x1407, 34 bytes: result, success flag, the item's {type, id, inventory, slot} at +2, the
// lowered value (i16) at +12, the purse (i64) at +14, the stone used {type, id, inventory, slot} at
// +22 (zeroes without one) and the answered opcode at +32.
inline std::vector<uint8_t> DownEnchantAnswer(uint8_t result, bool success, const ItemPartBytes& item, int16_t value,
                                              int64_t money, const ItemPartBytes& stone, uint16_t opcode) {
    LeBytes b(34);
    b.At(0).U8(result).U8(success ? 1 : 0).U32(item.type).U32(item.id).U8(item.inventory).U8(item.slot).I16(value).I64(money);
    b.U32(stone.type).U32(stone.id).U8(stone.inventory).U8(stone.slot).U16(opcode);
    return BytesOf(b);
}
// 0x142F-0x1432 (21 bytes) and 0x142E (22 bytes), the lowerings' short form: result, the item's type
// and id, the success flag at +9, its inventory and slot, the new value (a byte) at +12.
inline std::vector<uint8_t> DownEnchantShortAnswer(size_t size, uint8_t result, const ItemPartBytes& item, bool success,
                                                   uint8_t value) {
    return BytesOf(LeBytes(size).At(0).U8(result).U32(item.type).U32(item.id).U8(success ? 1 : 0).U8(item.inventory)
                       .U8(item.slot).U8(value));
}
// 0x144D, 682 bytes: result, made flag, a byte, the made item's QR_ITEM at +3, 610 bytes, i64 the fee
// charged at +674.
inline std::vector<uint8_t> OptionItemAnswer(uint8_t result, bool made, const QrItemBytes& item, int64_t fee) {
    return BytesOf(LeBytes(682).At(0).U8(result).U8(made ? 1 : 0).At(3).Bytes(item.Bytes()).At(674).I64(fee));
}
// 0x1442, 63 bytes: result, made flag (1), the new item's QR_ITEM at +2.
inline std::vector<uint8_t> AscentSkillAnswer(uint8_t result, bool made, const QrItemBytes& item) {
    return BytesOf(LeBytes(63).At(0).U8(result).U8(made ? 1 : 0).Bytes(item.Bytes()));
}
// 0x231F, 82 bytes: result, the two used items {u32 type, u32 id, 2 bytes} at +1 and +11, the
// product's QR_ITEM at +21.
inline std::vector<uint8_t> TranscendenceStoneAnswer(uint8_t result, uint32_t firstType, uint32_t firstId, uint32_t secondType,
                                                     uint32_t secondId, const QrItemBytes& product) {
    return BytesOf(LeBytes(82).At(0).U8(result).U32(firstType).U32(firstId).At(11).U32(secondType).U32(secondId).At(21)
                       .Bytes(product.Bytes()));
}
// 0x2322, 2 bytes: result, the character's aura grade.
inline std::vector<uint8_t> TranscendenceAnswer(uint8_t result, uint8_t grade) { return {result, grade}; }
// 0x2324, 86 bytes: result, the request's first word, the change stone's and the old accessory's
// references {type, id, inventory, slot} at +5 and +15, the new accessory's QR_ITEM at +25.
inline std::vector<uint8_t> ChangeAccessoryAnswer(uint8_t result, uint32_t first, const ItemPartBytes& stone,
                                                  const ItemPartBytes& old, const QrItemBytes& made) {
    LeBytes b(86);
    b.At(0).U8(result).U32(first).U32(stone.type).U32(stone.id).U8(stone.inventory).U8(stone.slot);
    b.U32(old.type).U32(old.id).U8(old.inventory).U8(old.slot).Bytes(made.Bytes());
    return BytesOf(b);
}
// 0x1A27, 9 bytes: result, u32 achievement id, u32 value.
inline std::vector<uint8_t> AchieveCompleteAnswer(uint8_t result, uint32_t id, uint32_t value) {
    return BytesOf(LeBytes().U8(result).U32(id).U32(value));
}
// 0x1A24, 5 bytes: result, i32 achievement id.
inline std::vector<uint8_t> AchieveAcceptAnswer(uint8_t result, int32_t id) { return BytesOf(LeBytes().U8(result).I32(id)); }
// 0x1A25, 5 bytes: result, u32 achievement id.
inline std::vector<uint8_t> AchieveDropAnswer(uint8_t result, uint32_t id) { return BytesOf(LeBytes().U8(result).U32(id)); }
// 0x1A26, 7 bytes: u32 achievement id, u8 objective index, u16 count.
inline std::vector<uint8_t> AchieveCountNotice(uint32_t id, uint8_t index, uint16_t count) {
    return BytesOf(LeBytes().U32(id).U8(index).U16(count));
}
// 0x1A28, 6 bytes: result, u32 achievement id, u8 objective index.
inline std::vector<uint8_t> AchieveObjectiveDoneAnswer(uint8_t result, uint32_t id, uint8_t index) {
    return BytesOf(LeBytes().U8(result).U32(id).U8(index));
}
// 0x1A2A, 181 bytes: result, u32 title id, the 176-byte status record.
inline std::vector<uint8_t> SetTitleAnswer(uint8_t result, uint32_t title, const std::vector<uint8_t>& status) {
    LeBytes b(181);
    b.At(0).U8(result).U32(title).Bytes(std::string(status.begin(), status.begin() + long(std::min<size_t>(status.size(), 176))));
    return BytesOf(b);
}
// 0x1A2B, 13 bytes: result, the player's type word and id, u32 title id.
inline std::vector<uint8_t> TitleNotice(uint8_t result, uint32_t type, uint32_t id, uint32_t title) {
    return BytesOf(LeBytes().U8(result).U32(type).U32(id).U32(title));
}
// 0xD113 (map login), 14,705 bytes: result, i32 count, 21-byte entries {i32 id, u8, i32 completion time}.
inline std::vector<uint8_t> AchieveListAnswer(const std::vector<std::pair<uint32_t, uint32_t>>& claimed) {
    LeBytes b(14705);
    b.At(0).U8(0).I32(int32_t(claimed.size()));
    for (size_t i = 0; i < claimed.size() && i < 700; ++i) b.At(5 + 21 * i).U32(claimed[i].first).U8(0).U32(claimed[i].second);
    return BytesOf(b);
}
// 0xD114 (map login), 1,909 bytes: result, i32 count, 4 bytes, 95-byte entries {i32 id, u8 0, 2 bytes,
// objective records of 5 bytes from +7: u16 count, u8 done, u16 seconds left}.
struct AchieveProgressEntry {
    uint32_t id;
    uint16_t count;
    bool done;
};
inline std::vector<uint8_t> AchieveProgressAnswer(const std::vector<AchieveProgressEntry>& entries) {
    LeBytes b(1909);
    b.At(0).U8(0).I32(int32_t(entries.size()));
    for (size_t i = 0; i < entries.size() && i < 20; ++i)
        b.At(9 + 95 * i).U32(entries[i].id).U8(0).At(9 + 95 * i + 7).U16(entries[i].count).U8(entries[i].done ? 1 : 0);
    return BytesOf(b);
}
// 0x1A2D, 4 bytes: the achievement the window selects.
inline std::vector<uint8_t> AchieveSelectNotice(uint32_t id) { return BytesOf(LeBytes().U32(id)); }

// 0x1B09, 62 bytes: result, the made item's QR_ITEM.
inline std::vector<uint8_t> GmMakeItemAnswer(uint8_t result, const QrItemBytes& item) {
    return BytesOf(LeBytes(62).At(0).U8(result).Bytes(item.Bytes()));
}
// 0x1B06, 25 bytes: result, six i32: players, maximum clients, shop clients, monsters, items, magic boxes.
inline std::vector<uint8_t> GmServerInfoAnswer(uint8_t result, int32_t players, int32_t maxClients, int32_t monsters,
                                               int32_t items) {
    return BytesOf(LeBytes().U8(result).I32(players).I32(maxClients).I32(0).I32(monsters).I32(items).I32(0));
}

}  // namespace kit
