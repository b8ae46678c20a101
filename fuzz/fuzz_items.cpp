// Feeds arbitrary bytes to the item readers: the first byte picks the ".ief" equipment mesh table
// reader (even) or the QR_ITEM record reader and an item built from it (odd); the rest is the input.
#include "item/EquipDef.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"

#include <cstdint>
#include <cstdlib>

namespace {

volatile uint64_t g_sink = 0;  // keeps the walk from being optimised away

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
    static CWeaponScript script;
    NuvorItem item(record, &script);
    QR_ITEM back;
    item.GetItemQR(back);
    uint8_t bytes[QR_ITEM::kSize];
    back.Write(bytes);
    int step = 0, base = 0, value = 0;
    GetItemReinforceStep(&item, step, base, value);
    g_sink = g_sink + bytes[0] + uint64_t(item.GetAttribute(6)) + uint64_t(item.inven) + uint64_t(step);
    return 0;
}
