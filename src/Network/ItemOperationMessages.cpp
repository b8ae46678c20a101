/*
 * Takes the server's answers to item operations and either passes them on or applies them to the
 * local player's items. An answer meant for a window is checked for length and handed over as raw
 * bytes, so its meaning is left to that window. The growth and level-up answers instead look up
 * the item through the player's slot manager and write its attributes here, the level-up also
 * replacing the item itself. The handlers keep no state between calls and return 0 on every path,
 * so a caller can't tell a dropped answer from an applied one. RegisterItemOperationProtocols ties
 * each opcode to its handler.
 */
#include "Network/ItemOperationMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Text/Placeholders.h"
#include "item/EquipManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>

namespace {

constexpr int kAttrGrowthRatio = 164, kAttrGrowthLevel = 165;
// A record is a 4-byte item id, a 4-byte level and a 4-byte float, read at offsets 0, 4 and 8.
constexpr int kGrowthRecordSize = 12, kMaxGrowthRecords = 5;
constexpr int kTextLevelUp = 3960;

// True means the body is too short, and the handler must leave before it reads any field.
bool Short(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Item Operation Error");
}

// An operation window's answer, kept whole for it.
void DeliverAnswer(int window, const MessageBody& body, int32_t size) {
    // Copies no length check of its own: callers test the same size with Short first. Bytes beyond
    // size are not passed on.
    screens::Deliver(window, itemop::kAnswer, body.Bytes(0), size_t(size));
}

// Null while there is no local player, so callers test the result before using it.
NuvorItemSlotManager* OperationSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The growth fraction is stored as an integer in hundred-thousandths: 0.25 becomes 25000. The cast
// drops whatever is left after the fifth decimal.
int Ratio(float fraction) { return int(fraction * 100000.0f); }

// One growth record (item id, level, fraction): the item, when carried, takes them.
void ApplyGrowthRecord(const MessageBody& body, int32_t at) {
    // A record whose item isn't found is skipped without touching the other records.
    NuvorItemSlotManager* slots = OperationSlots();
    NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(at)) : nullptr;
    if (!item) return;
    item->SetAttribute(kAttrGrowthLevel, body.I32(at + 4));
    item->SetAttribute(kAttrGrowthRatio, Ratio(body.F32(at + 8)));
}

}  // namespace

int Unflat_ChangeAccessory(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Short(body, RCM_CHANGE_ACCESSORY, itemop::kChangeAccessoryAnswerSize)) return 0;
    DeliverAnswer(screens::kChangeAccessoryWindow, body, itemop::kChangeAccessoryAnswerSize);
    return 0;
}

// Reads an item id and a float, 8 bytes in all. Only the ratio changes; the level stays as it was.
int Unflat_SpiritWeaponGrowth(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Short(body, RCM_SPIRIT_WEAPON_GROWTH, 8)) return 0;
    NuvorItemSlotManager* slots = OperationSlots();
    if (NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(0)) : nullptr)
        item->SetAttribute(kAttrGrowthRatio, Ratio(body.F32(4)));
    return 0;
}

// The 75 bytes hold the old item's two-part id at 0 and 4, the new item's record from 10 and the
// level in the last four, from 71.
int Unflat_SpiritWeaponLevelUp(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Short(body, RCM_SPIRIT_WEAPON_LEVEL_UP, 75)) return 0;
    NuvorItemSlotManager* slots = OperationSlots();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!slots || !items) return 0;
    // The old item goes before the new one is placed, so its slot is free if the record names the
    // same one. When it isn't found, the new item is still created.
    if (NuvorItem* old = slots->FindItem(NuvorID2(body.U32(0), body.U32(4))))
        slots->DeleteSlotItem(old, 20819, "Network/NetGameFunction2", "UnFlat_SpiritWeaponLevelUp");
    QR_ITEM record;
    if (!QR_ITEM::Read(body.Bytes(10), QR_ITEM::kSize, record)) return 0;
    NuvorItem* item = items->CreateItem(record);
    if (!item) return 0;
    // Until SetItem succeeds the new item belongs to this handler, which must delete it on
    // failure.
    if (!slots->SetItem(record.inventory, record.slot, item, "UnFlat_SpiritWeaponLevelUp")) {
        delete item;
        return 0;
    }
    // The level comes from the answer, not from counting up, and the ratio restarts at zero for
    // the new level.
    const int level = body.I32(71);
    item->SetAttribute(kAttrGrowthLevel, level);
    item->SetAttribute(kAttrGrowthRatio, 0);
    if (CPlayer* player = g_pPlayerEntity) {
        CEquipManager::ApplyEquipMeshOnActor(player, item, nullptr, record.slot);
        player->UpdateWeaponAnimationSet();
    }
    slots->UpdateWeight();
    // A text without its {0} is shown as it stands.
    if (std::string line = NuvorItemManager::Text(kTextLevelUp); !line.empty()) {
        // The same string is source and target, so the text is changed in place.
        ReplaceBraceZeroWithNumber(line, level, line);
        screens::ShowNotification(line, false);
    }
    return 0;
}

int Unflat_SpiritWeaponEvolve(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Short(body, RCM_SPIRIT_WEAPON_EVOLVE, itemop::kEvolutionAnswerSize)) return 0;
    DeliverAnswer(screens::kTrinityWeaponEvolutionWindow, body, itemop::kEvolutionAnswerSize);
    return 0;
}

int Unflat_SpiritWeaponCopy(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Short(body, RCM_SPIRIT_WEAPON_COPY, itemop::kCopyAnswerSize)) return 0;
    DeliverAnswer(screens::kTrinityWeaponCopyWindow, body, itemop::kCopyAnswerSize);
    return 0;
}

int Unflat_SpiritWeaponGrowthList(CProtocolData* packet) {
    const MessageBody body(packet);
    // All five record places must be present whatever the count says: 4 + 12 * 5 = 64 bytes.
    if (Short(body, RCM_SPIRIT_WEAPON_GROWTH_LIST, 4 + kGrowthRecordSize * kMaxGrowthRecords)) return 0;
    // The count comes from the server: at most the five records the body holds.
    const int count = std::clamp(body.I32(0), 0, kMaxGrowthRecords);
    // Records start at 4, 16, 28, 40 and 52. A count of 7 is cut to 5 and one of -1 to 0, so the
    // last read ends at byte 64.
    for (int i = 0; i < count; ++i) ApplyGrowthRecord(body, 4 + kGrowthRecordSize * i);
    return 0;
}

// One record with no count before it, so it starts at byte 0.
int Unflat_SpiritWeaponGrowthSet(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Short(body, RCM_SPIRIT_WEAPON_GROWTH_SET, kGrowthRecordSize)) return 0;
    ApplyGrowthRecord(body, 0);
    return 0;
}

int Unflat_SpiritWeaponFeed(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Short(body, RCM_SPIRIT_WEAPON_FEED, itemop::kGrowthAnswerSize)) return 0;
    DeliverAnswer(screens::kTrinityWeaponGrowthWindow, body, itemop::kGrowthAnswerSize);
    return 0;
}

// Growth and level-up are registered with no request packer, only an answer handler; the other
// kinds have both.
void RegisterItemOperationProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, RCM_CHANGE_ACCESSORY, Flat_Bytes24, Unflat_ChangeAccessory, link0);
    RegisterProtocolKind(core, RCM_SPIRIT_WEAPON_GROWTH, nullptr, Unflat_SpiritWeaponGrowth, link0);
    RegisterProtocolKind(core, RCM_SPIRIT_WEAPON_LEVEL_UP, nullptr, Unflat_SpiritWeaponLevelUp, link0);
    RegisterProtocolKind(core, RCM_SPIRIT_WEAPON_EVOLVE, Flat_Bytes20, Unflat_SpiritWeaponEvolve, link0);
    RegisterProtocolKind(core, RCM_SPIRIT_WEAPON_COPY, Flat_Bytes30, Unflat_SpiritWeaponCopy, link0);
    RegisterProtocolKind(core, RCM_SPIRIT_WEAPON_GROWTH_LIST, Flat_Bytes1, Unflat_SpiritWeaponGrowthList, link0);
    RegisterProtocolKind(core, RCM_SPIRIT_WEAPON_GROWTH_SET, Flat_Bytes4, Unflat_SpiritWeaponGrowthSet, link0);
    RegisterProtocolKind(core, RCM_SPIRIT_WEAPON_FEED, Flat_Bytes20, Unflat_SpiritWeaponFeed, link0);
}
