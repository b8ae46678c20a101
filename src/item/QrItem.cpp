/*
 * Converts the item record between its packed bytes and the struct through offsets computed from
 * the option layout; Read and Write mirror each other, so a layout change must be made in both.
 */
#include "item/QrItem.h"

#include "tables/TableLayout.h"

namespace {

// The low byte comes first: bytes 0x34, 0x12 give 0x1234.
uint16_t Load16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Store16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

constexpr size_t kOptionsAt = 8;
constexpr size_t kOptionSize = 3;
constexpr size_t kInventoryAt = kOptionsAt + QR_ITEM::kOptionCount * kOptionSize;  // 50

}  // namespace

bool QR_ITEM::Read(const uint8_t* bytes, size_t size, QR_ITEM& out) {
    if (!bytes || size < kSize) return false;
    // Filled as a local copy and assigned to out at the end.
    QR_ITEM r;
    r.type = LoadLE32(bytes);
    r.id = LoadLE32(bytes + 4);
    for (int i = 0; i < kOptionCount; ++i) {
        // Options are 3 bytes apart: the last, index 13, starts at 47 and ends just before the
        // inventory byte at 50.
        const uint8_t* o = bytes + kOptionsAt + size_t(i) * kOptionSize;
        r.options[i].kind = o[0];
        // The cast restores the sign: 0xFFFF becomes -1.
        r.options[i].value = int16_t(Load16(o + 1));
    }
    const uint8_t* p = bytes + kInventoryAt;
    r.inventory = p[0];
    r.slot = p[1];
    r.stack = p[2];
    r.attribute11 = p[3];
    r.attribute5 = p[4];
    r.attribute6 = int16_t(Load16(p + 5));
    r.attribute7 = int16_t(Load16(p + 7));
    r.attribute8 = int16_t(Load16(p + 9));
    out = r;
    return true;
}

// No size is passed, so the caller must provide room for all 61 bytes.
void QR_ITEM::Write(uint8_t* out) const {
    StoreLE32(out, type);
    StoreLE32(out + 4, id);
    for (int i = 0; i < kOptionCount; ++i) {
        uint8_t* o = out + kOptionsAt + size_t(i) * kOptionSize;
        o[0] = options[i].kind;
        Store16(o + 1, uint16_t(options[i].value));
    }
    uint8_t* p = out + kInventoryAt;
    p[0] = inventory;
    p[1] = slot;
    p[2] = stack;
    p[3] = attribute11;
    p[4] = attribute5;
    Store16(p + 5, uint16_t(attribute6));
    Store16(p + 7, uint16_t(attribute7));
    Store16(p + 9, uint16_t(attribute8));
}
