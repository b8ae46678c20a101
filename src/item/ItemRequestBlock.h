#pragma once
// The argument block of an item request: little-endian, field by field, as the request packers
// copy it.
#include "item/NuvorItem.h"

#include <cstdint>

class ItemRequestBlock {
public:
    ItemRequestBlock& U8(int v) {
        if (size < int(sizeof bytes)) bytes[size++] = uint8_t(v);
        return *this;
    }
    ItemRequestBlock& U16(uint32_t v) { return U8(int(v & 0xFF)).U8(int((v >> 8) & 0xFF)); }
    ItemRequestBlock& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(int((v >> (8 * i)) & 0xFF));
        return *this;
    }
    // The item's type and id.
    ItemRequestBlock& Id(const NuvorItem* item) { return U32(item->GetId().type).U32(item->GetId().id); }
    // The item's type, id, inventory and slot.
    ItemRequestBlock& Ref(const NuvorItem* item) { return Id(item).U8(item->inven).U8(item->slot); }
    // The same, or ten zero bytes for no item.
    ItemRequestBlock& RefOrZero(const NuvorItem* item) {
        if (item) return Ref(item);
        for (int i = 0; i < 10; ++i) U8(0);
        return *this;
    }
    const uint8_t* Data() const { return bytes; }
    int Size() const { return size; }

    uint8_t bytes[128] = {};
    int size = 0;
};
