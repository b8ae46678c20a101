#pragma once
// QR_ITEM: the 61-byte item record the server sends and the client sends back. Read and written
// field by field, little-endian, at its packed offsets:
//   0 u32 type, 4 u32 id, 8 14 x {u8 option kind, i16 value}, 50 u8 inventory, 51 u8 slot,
//   52 u8 stack, 53 u8 attribute 11, 54 u8 attribute 5, 55/57/59 i16 attributes 6, 7, 8.
#include <cstddef>
#include <cstdint>

struct QR_ITEM {
    static constexpr size_t kSize = 61;
    static constexpr int kOptionCount = 14;

    struct Option {
        uint8_t kind = 0;  // 0: unused
        int16_t value = 0;
    };

    uint32_t type = 0;
    uint32_t id = 0;
    Option options[kOptionCount];
    uint8_t inventory = 0;
    uint8_t slot = 0;
    uint8_t stack = 0;
    uint8_t attribute11 = 0;
    uint8_t attribute5 = 0;
    int16_t attribute6 = 0;
    int16_t attribute7 = 0;
    int16_t attribute8 = 0;

    // False (out unchanged) when fewer than kSize bytes are given.
    static bool Read(const uint8_t* bytes, size_t size, QR_ITEM& out);
    void Write(uint8_t* out) const;  // kSize bytes
};
