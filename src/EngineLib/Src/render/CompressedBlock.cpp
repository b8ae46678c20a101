/*
 * Checks a block's header against the number of bytes given, then inflates or copies the payload
 * into memory the holder owns until Clear. The members are set only after everything has
 * succeeded, so a failed Load leaves them unchanged.
 */
#include "EngineLib/Src/render/CompressedBlock.h"

#include <cstring>
#include <new>

#include <zlib.h>

namespace {
uint32_t Le32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}
// zlib's deflate never expands more than about 1032 to 1; a larger stated size cannot be genuine.
constexpr uint64_t kMaxInflateRatio = 1032;
}  // namespace

bool CompressedBlockHolder::Load(const void* block, uint32_t blockSize) {
    // A holder that already has data refuses another block until Clear is called.
    if (!block || blockSize == 0 || m_Data || blockSize < kHeaderSize) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    const uint32_t compressed = Le32(bytes + 4);
    const uint32_t packed = Le32(bytes + 8);
    const uint32_t unpacked = Le32(bytes + 12);
    // The sum is made in 64 bits because a packed size of 0xFFFFFFF0 plus 16 would wrap to 0 in
    // 32.
    if (Le32(bytes) != kMagic || static_cast<uint64_t>(packed) + kHeaderSize != blockSize) return false;
    if (compressed == 0 && unpacked > packed) return false;
    if (compressed != 0 && unpacked > static_cast<uint64_t>(packed) * kMaxInflateRatio + 64) return false;

    // An empty payload still gets one byte, so m_Data is non-null after each successful Load.
    uint8_t* data = new (std::nothrow) uint8_t[unpacked ? unpacked : 1];
    if (!data) return false;
    if (compressed != 0) {
        uLongf outLength = unpacked;
        const int rc = uncompress(data, &outLength, bytes + kHeaderSize, packed);
        // uncompress stores the real length in outLength, so a stream shorter than stated is
        // refused too.
        if (rc != Z_OK || outLength != unpacked) {
            delete[] data;
            return false;
        }
    } else if (unpacked) {
        std::memcpy(data, bytes + kHeaderSize, unpacked);
    }
    m_Data = data;
    m_Size = unpacked;
    return true;
}

void CompressedBlockHolder::Clear() {
    delete[] m_Data;
    m_Data = nullptr;
    m_Size = 0;
}
