// Feeds arbitrary bytes to the item readers: the first byte picks the ".ief" equipment mesh table
// reader (even) or the QR_ITEM record reader and an item built from it (odd) with a script of its
// category, read as the windows read it; the rest is the input.
#include "item/EquipDef.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

volatile uint64_t g_sink = 0;  // keeps the walk from being optimised away

// The script an item of the type's category is built with, as the script manager would hand it over.
CItemScript* ScriptOf(uint32_t type) {
    static CWeaponScript weapon;
    static CArmorScript armor;
    static CShieldScript shield;
    static CAccessoryScript accessory;
    static CCostumeScript costume;
    static CEtcScript etc;
    static bool named = [] {
        weapon.setItemIndex = armor.setItemIndex = shield.setItemIndex = accessory.setItemIndex = costume.setItemIndex = 3;
        for (CItemScript* script : std::initializer_list<CItemScript*>{&weapon, &armor, &shield, &accessory, &costume, &etc})
            script->displayName = "Fuzz";
        return true;
    }();
    (void)named;
    switch (ItemCategory(type)) {
        case kCategoryWeapon: return &weapon;
        case kCategoryArmor: return &armor;
        case kCategoryShield: return &shield;
        case kCategoryAccessory: return &accessory;
        case kCategoryCostume: return &costume;
        default: return &etc;
    }
}

void WalkTable(const EquipMeshTable& table) {
    uint64_t sum = 0;
    for (int c = 0; c < EquipMeshTable::kContainerCount; ++c)
        for (int n = 1; const EquipPartSet* set = table.GetSet(c, n); ++n)
            for (const EquipPartGroup& group : set->groups) {
                sum += group.name.size();
                for (const EquipMeshEntry& entry : group.entries) sum += entry.meshName.size() + entry.materials.size();
            }
    g_sink = g_sink + sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    if ((data[0] & 1) == 0) {
        EquipMeshTable table;
        table.Parse(rest, restSize);
        WalkTable(table);
        return 0;
    }
    QR_ITEM record;
    if (!QR_ITEM::Read(rest, restSize, record)) return 0;
    NuvorItem item(record, ScriptOf(record.type));
    QR_ITEM back;
    item.GetItemQR(back);
    uint8_t bytes[QR_ITEM::kSize];
    back.Write(bytes);
    int step = 0, base = 0, value = 0;
    GetItemReinforceStep(&item, step, base, value);
    // What the windows read of an item: its set, name and, for etc items, its use counts.
    int uses = 0;
    if (const auto* etc = dynamic_cast<const EIHItemEtc*>(item.GetHelper()))
        uses = int(etc->GetLastUseTime()) + etc->GetRemainingUses() + (etc->CanUse() ? 1 : 0);
    item.SetCurStack(record.stack, nullptr);
    item.SetInven(record.inventory);
    item.SetSlot(record.slot);
    if (item.GetAttribute(kAttributeInventory) != record.inventory || item.GetAttribute(kAttributeSlot) != record.slot)
        std::abort();
    g_sink = g_sink + bytes[0] + uint64_t(item.GetAttribute(6)) + uint64_t(item.inven) + uint64_t(step) +
             uint64_t(item.GetSetId()) + std::strlen(item.GetName()) + uint64_t(uses);
    return 0;
}
