#pragma once
// A compressed data block as the server sends it: uint32 magic 0xFEDCBA98, uint32 compressed flag,
// uint32 packed size, uint32 unpacked size, then the packed bytes (a zlib stream when the flag is
// set, else the data itself).
#include <cstdint>

class CompressedBlockHolder {
public:
    static constexpr uint32_t kMagic = 0xFEDCBA98u;
    static constexpr uint32_t kHeaderSize = 16;

    CompressedBlockHolder() = default;
    ~CompressedBlockHolder() { Clear(); }
    CompressedBlockHolder(const CompressedBlockHolder&) = delete;
    CompressedBlockHolder& operator=(const CompressedBlockHolder&) = delete;

    bool Load(const void* block, uint32_t blockSize);
    void Clear();

    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
};
