#pragma once
// Item test kit: QR_ITEM records written from their byte table, item-table records filled by column
// name through the record-table writer, and a product-reinforcement table.
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "item/ItemScript.h"
#include "tables/TradeShopData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
