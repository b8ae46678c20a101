#pragma once
// Item test kit: QR_ITEM records written from their byte table, item-table records filled by column
// name through the record-table writer, and a product-reinforcement table.
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "tables/TradeShopData.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NuvorItem;
class NuvorItemSlotManager;

namespace gfx { class Texture; }

namespace kit {

// The 61 bytes of a QR_ITEM at their packed offsets (0 type, 4 id, 8 fourteen {kind, i16 value},
// 50 inventory, 51 slot, 52 stack, 53 attribute 11, 54 attribute 5, 55/57/59 i16 attributes 6-8).
struct QrItemBytes {
    uint32_t type = 0;
    uint32_t id = 0;
    std::vector<std::pair<uint8_t, int16_t>> options;  // at most 14, in triple order
    uint8_t inventory = 0, slot = 0, stack = 1, attribute11 = 0, attribute5 = 0;
    int16_t attribute6 = 0, attribute7 = 0, attribute8 = 0;

    std::string Bytes() const {
        LeBytes b(61);
        b.At(0).U32(type).U32(id);
        for (size_t i = 0; i < options.size() && i < 14; ++i)
            b.At(8 + 3 * i).U8(options[i].first).I16(options[i].second);
        b.At(50).U8(inventory).U8(slot).U8(stack).U8(attribute11).U8(attribute5);
        b.At(55).I16(attribute6).I16(attribute7).I16(attribute8);
        return b.Str();
    }
};

// Answer bodies of the inventory item messages (group 0x15), laid out from the message table's
// offsets, for the game-server double to send.
struct ItemPartBytes {
    uint32_t type = 0, id = 0;
    uint8_t inventory = 0, slot = 0, stack = 0;
};
inline std::vector<uint8_t> ToVector(const std::string& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }
// 0x1507, 21 bytes: +0 result, +5 item id, +19 target inventory, +20 target slot.
inline std::vector<uint8_t> MoveAnswer(uint8_t result, uint32_t itemId, uint8_t inventory, uint8_t slot) {
    return ToVector(LeBytes(21).At(0).U8(result).At(5).U32(itemId).At(19).U8(inventory).U8(slot).Str());
}
// 0x1508 / 0x1509, 23 bytes: result, then two parts {type, id, inventory, slot, stack} at +1 and +12.
inline std::vector<uint8_t> SplitAnswer(uint8_t result, const ItemPartBytes& a, const ItemPartBytes& b) {
    LeBytes bytes(23);
    bytes.At(0).U8(result);
    bytes.At(1).U32(a.type).U32(a.id).U8(a.inventory).U8(a.slot).U8(a.stack);
    bytes.At(12).U32(b.type).U32(b.id).U8(b.inventory).U8(b.slot).U8(b.stack);
    return ToVector(bytes.Str());
}
// 0x150A, 21 bytes: result, then {type, id, inventory, slot} at +1 and +11.
inline std::vector<uint8_t> SwapAnswer(uint8_t result, const ItemPartBytes& a, const ItemPartBytes& b) {
    LeBytes bytes(21);
    bytes.At(0).U8(result).At(1).U32(a.type).U32(a.id).U8(a.inventory).U8(a.slot);
    bytes.At(11).U32(b.type).U32(b.id).U8(b.inventory).U8(b.slot);
    return ToVector(bytes.Str());
}
// 0x1513 / 0x1515, 70 bytes: result, QR_ITEM at +1, money low at +62 and high at +66.
inline std::vector<uint8_t> BuyAnswer(uint8_t result, const QrItemBytes& item, int64_t money) {
    LeBytes bytes(70);
    bytes.At(0).U8(result).At(1).Bytes(item.Bytes()).At(62).U32(uint32_t(money)).I32(int32_t(money >> 32));
    return ToVector(bytes.Str());
}
// 0x1504, 67 bytes: result, picker id +1, QR_ITEM +5, skip flag +66.
inline std::vector<uint8_t> PickUpAnswer(uint8_t result, uint32_t pickerId, const QrItemBytes& item, uint8_t skip = 0) {
    LeBytes bytes(67);
    bytes.At(0).U8(result).U32(pickerId).At(5).Bytes(item.Bytes()).At(66).U8(skip);
    return ToVector(bytes.Str());
}
// 0x1505, 16 bytes: the picker's key, the ground item's key.
inline std::vector<uint8_t> PickedUpNotice(uint32_t pickerType, uint32_t pickerId, uint32_t groundType, uint32_t groundId) {
    return ToVector(LeBytes().U32(pickerType).U32(pickerId).U32(groundType).U32(groundId).Str());
}
// 0x1514, 77 bytes: result, coupon id +1, inventory +5, slot +6, QR_ITEM +7, money +68/+72, coupon
// stack left +76.
inline std::vector<uint8_t> DiscountBuyAnswer(uint8_t result, uint32_t couponId, uint8_t inventory, uint8_t slot,
                                              const QrItemBytes& item, int64_t money, uint8_t couponLeft) {
    LeBytes bytes(77);
    bytes.At(0).U8(result).U32(couponId).U8(inventory).U8(slot).At(7).Bytes(item.Bytes());
    bytes.At(68).U32(uint32_t(money)).I32(int32_t(money >> 32)).At(76).U8(couponLeft);
    return ToVector(bytes.Str());
}
// 0x1502 / 0x1512, 12 bytes: result, item type, item id, inventory, slot, stack left (0: the item is gone).
inline std::vector<uint8_t> ItemDropAnswer(uint8_t result, uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot,
                                           uint8_t stackLeft) {
    return ToVector(LeBytes().U8(result).U32(type).U32(id).U8(inventory).U8(slot).U8(stackLeft).Str());
}
// 0x1501 / 0x1516, 12 bytes: result, inventory, slot, stack left, money low/high.
inline std::vector<uint8_t> SellAnswer(uint8_t result, uint8_t inventory, uint8_t slot, uint8_t stackLeft, int64_t money) {
    return ToVector(LeBytes(12).At(0).U8(result).U8(inventory).U8(slot).U8(stackLeft).U32(uint32_t(money))
                        .I32(int32_t(money >> 32)).Str());
}
// 0x150B / 0x150D, 187 bytes: result, item type, item id, inventory (0x150D: the target inventory),
// equipment slot (0x150D: the target slot), then the 176-byte status record.
inline std::vector<uint8_t> EquipAnswer(uint8_t result, uint32_t itemType, uint32_t itemId, uint8_t inventory,
                                        uint8_t slot, const std::vector<uint8_t>& status) {
    LeBytes bytes(187);
    bytes.At(0).U8(result).U32(itemType).U32(itemId).U8(inventory).U8(slot);
    bytes.At(11).Bytes(std::string(status.begin(), status.begin() + long(std::min<size_t>(status.size(), 176))));
    return ToVector(bytes.Str());
}
// 0x1413, 40 bytes: the update sequence of the life and mana (the client keeps neither when it is
// older than the last it took), result, the potion {type, id, inventory, slot}, life, max life, life
// gained, mana, max mana, mana gained, and the potion's stack left (0: the client removes the potion).
inline std::vector<uint8_t> PotionUseAnswer(uint8_t result, const ItemPartBytes& potion, int32_t life, int32_t maxLife,
                                            int32_t mana, int32_t maxMana, uint32_t sequence = 0, int32_t lifeGained = 0,
                                            uint8_t stackLeft = 0) {
    LeBytes bytes(40);
    bytes.At(0).U32(sequence).U8(result).U32(potion.type).U32(potion.id).U8(potion.inventory).U8(potion.slot);
    bytes.At(15).I32(life).I32(maxLife).I32(lifeGained).I32(mana).I32(maxMana).At(39).U8(stackLeft);
    return ToVector(bytes.Str());
}
// 0x1414 / 0x1415 / 0x1421 (and others of the layout), 12 bytes: result, item type, id, inventory,
// slot, stack left.
inline std::vector<uint8_t> ItemUsedAnswer(uint8_t result, const ItemPartBytes& item) {
    return ToVector(LeBytes(12).At(0).U8(result).U32(item.type).U32(item.id).U8(item.inventory).U8(item.slot)
                        .U8(item.stack).Str());
}
// 0x1506, 17 bytes: reason, change low/high at +1/+5, new money low/high at +9/+13.
inline std::vector<uint8_t> MoneyNotice(uint8_t reason, int64_t change, int64_t money) {
    LeBytes bytes(17);
    bytes.At(0).U8(reason).U32(uint32_t(change)).I32(int32_t(change >> 32)).U32(uint32_t(money)).I32(int32_t(money >> 32));
    return ToVector(bytes.Str());
}

// One socket entry as the socket messages carry it: u8 index, i32 socketed item type, i32 state.
struct SocketEntryBytes {
    uint8_t index = 0;
    int32_t itemType = 0;
    int32_t state = 0;
};

// The 59-byte answer of message 0x2311: u8 result, u32 (not read), u32 item type, u32 item id,
// u8 socket count, five 9-byte entries from byte 14.
inline std::string SocketAnswerBody(uint8_t result, uint32_t itemType, uint32_t itemId, uint8_t count,
                                    const std::vector<SocketEntryBytes>& entries, uint32_t ownerValue = 0) {
    LeBytes b(59);
    b.At(0).U8(result).U32(ownerValue).U32(itemType).U32(itemId).U8(count);
    for (size_t i = 0; i < entries.size() && i < 5; ++i)
        b.At(14 + 9 * i).U8(entries[i].index).I32(entries[i].itemType).I32(entries[i].state);
    return b.Str();
}

// The socket change notice: u32 item id at 5, i32 item type at 11, action at 21, entry index at 22,
// i32 state at 23.
inline std::string SocketChangeNotice(uint32_t itemId, int32_t itemType, uint8_t action, uint8_t index, int32_t state) {
    LeBytes b(27);
    b.At(5).U32(itemId);
    b.At(11).I32(itemType);
    b.At(21).U8(action).U8(index).I32(state);
    return b.Str();
}

// The socket clear notice: u32 item id at 5, entry index at 11.
inline std::string SocketClearNotice(uint32_t itemId, uint8_t index) {
    LeBytes b(12);
    b.At(5).U32(itemId);
    b.At(11).U8(index);
    return b.Str();
}

// Starts an enabled item record with its type, internal name, display name and item kind, whatever
// the table calls those columns ("ID"/"Id"/"nID", "ItemType"/"nItemType", the buff scroll's names).
inline RecordFileBuilder& AddItemRecord(RecordFileBuilder& table, const TableLayout& layout, int itemType,
                                        const std::string& displayName, int kind = 0) {
    table.Add();
    for (const char* id : {"ID", "Id", "nID"})
        if (layout.FieldIndex(id) >= 0) table.Set(id, itemType);
    const bool buffScroll = layout.FieldIndex("szKoreanName") >= 0;
    table.Set(buffScroll ? "szKoreanName" : "KoreanName", displayName);
    table.Set(buffScroll ? "szEnglishName" : "Name", displayName);
    table.Set(buffScroll ? "nItemType" : "ItemType", kind);
    return table;
}

// A ProductReinforce.bin row: the attribute number and its values for levels 1 to 30.
struct ProductReinforceRow {
    int attributeType;
    std::vector<std::pair<int, int>> levelValues;  // level 1-30, value
};
std::string WriteProductReinforceTable(const TempDataRoot& root, const std::string& relative,
                                       const std::vector<ProductReinforceRow>& rows);

// The tables the item script manager cannot start without (achievements, special titles, the
// spirit-weapon, event and transcendence tables), one record each, in folder (relative to the root,
// slashes).
// The twelve bitmap-font glyph images (interface images 61697-61708: 36 glyphs of 20 pixels, each
// closed by an opaque black marker in the top row) under bitmaps/interface4/ui, entered in the
// interface image registry data/InterfaceTexture.cit (appended when the file exists): the client
// ends at start-up without them.
void WriteBitmapFontImages(const TempDataRoot& root);
void WriteRequiredItemData(const TempDataRoot& root, const std::string& folder = "data");

// The item's icon as the resource manager treats one nobody holds when textures run over their budget:
// its device texture freed, another picture (written under root's bitmaps/item) loaded meanwhile, which
// may take the freed memory, and the icon loaded again. Its new device texture; null when the item's
// icon has no engine texture.
gfx::Texture* ReloadItemIcon(NuvorItemManager& items, const NuvorItemBase& item, const TempDataRoot& root);

// Mount items as "data/ItemRiding.bin" rows, and an item manager started on them (with the required
// item data) that makes the mount items of riding players.
struct MountRow {
    int type = 0;
    int race = 0xFFFF;  // "PlayerRace"
    int equipLevel = 0;
    bool dungeon = false, safeZone = false;
    int castingTime = 0;  // "CastingTime", milliseconds
};
std::unique_ptr<NuvorItemManager> StartMountItems(const TempDataRoot& root, const std::vector<MountRow>& mounts);
// Gives slots a mount item of type in the given use state (1 summoning, 2 riding); the mount item.
NuvorItem* PutOnMount(NuvorItemSlotManager& slots, uint32_t type, uint32_t state);

// Item scripts made in the test, with the item kind (attribute 0) and description (attribute 1) the
// trade lists sort by, answered through the same lookup the tables take from the item manager.
class ItemScriptDouble {
public:
    CItemScript& Add(int itemType, int kind, int description = 0) {
        auto script = std::make_unique<CItemScript>();
        script->type = itemType;
        script->attributes.Set(0, kind);
        script->attributes.Set(1, description);
        CItemScript& added = *script;
        m_scripts[itemType] = std::move(script);
        return added;
    }
    CItemScript* Find(int itemType) const {
        auto at = m_scripts.find(itemType);
        return at == m_scripts.end() ? nullptr : at->second.get();
    }
    ItemScriptLookup Lookup() const {
        return [this](int itemType) { return Find(itemType); };
    }

private:
    std::map<int, std::unique_ptr<CItemScript>> m_scripts;
};

}  // namespace kit
