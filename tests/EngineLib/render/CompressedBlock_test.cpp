/*
 * Loads hand-built blocks into a CompressedBlockHolder, which must unpack the good ones and refuse
 * the damaged ones without keeping anything. A block is a header of 16 bytes, holding magic, flag,
 * packed size and unpacked size with the low byte first, followed by the payload. A holder with
 * data refuses another load until it is cleared.
 */
#include "EngineLib/Src/render/CompressedBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

namespace {

// packedDelta changes only the stated packed size and leaves the payload as it is, so the header
// can be made to disagree with the data.
std::vector<uint8_t> Block(uint32_t flag, const std::vector<uint8_t>& payload, uint32_t unpacked, int32_t packedDelta = 0) {
    std::vector<uint8_t> b(16);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, 0xFEDCBA98u);
    put(4, flag);
    put(8, static_cast<uint32_t>(payload.size() + packedDelta));
    put(12, unpacked);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::vector<uint8_t> Deflate(const std::string& text) {
    // compressBound gives the largest possible result; compress then writes the real length back
    // into len, and the resize cuts off the rest.
    uLongf len = compressBound(text.size());
    std::vector<uint8_t> out(len);
    compress(out.data(), &len, reinterpret_cast<const Bytef*>(text.data()), text.size());
    out.resize(len);
    return out;
}

}  // namespace

TEST(CompressedBlockHolder, UnpacksGoodBlocksAndRefusesBadOnes) {
    const std::string text(5000, 'q');
    const std::vector<uint8_t> z = Deflate(text);
    CompressedBlockHolder h;
    // Flag 1 marks a zlib payload, and flag 0 below marks bytes stored as they are.
    auto good = Block(1, z, 5000);
    ASSERT_TRUE(h.Load(good.data(), static_cast<uint32_t>(good.size())));
    EXPECT_EQ(std::string(h.m_Data, h.m_Data + h.m_Size), text);
    EXPECT_FALSE(h.Load(good.data(), static_cast<uint32_t>(good.size())));  // still holds data
    h.Clear();
    EXPECT_EQ(h.m_Data, nullptr);

    const std::vector<uint8_t> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto stored = Block(0, ten, 10);
    ASSERT_TRUE(h.Load(stored.data(), static_cast<uint32_t>(stored.size())));
    EXPECT_EQ(std::vector<uint8_t>(h.m_Data, h.m_Data + h.m_Size), ten);
    h.Clear();

    auto badMagic = good;
    badMagic[0] ^= 1;
    auto corrupt = good;
    // Byte 20 lies four bytes into the payload, so the header stays correct and the damage has to
    // be noticed while inflating.
    corrupt[20] ^= 0x55;
    std::vector<std::vector<uint8_t>> bad = {
        Block(1, z, 5000, -1),      // stated packed size one short of what arrived
        Block(1, z, 4999),          // size mismatch after inflation
        Block(0, ten, 11),          // stored block larger than what arrived
        Block(1, z, 0xFFFFFFF0u),   // more than zlib could ever produce
        badMagic, corrupt,
    };
    // The holder is empty at this point, so each refusal is due to the block itself and not to
    // data left from an earlier load.
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(h.Load(bad[i].data(), static_cast<uint32_t>(bad[i].size()))) << i;
        EXPECT_EQ(h.m_Data, nullptr) << i;
        EXPECT_EQ(h.m_Size, 0u) << i;
    }
    EXPECT_FALSE(h.Load(nullptr, 10));
    // Eight bytes are less than the header, so the sizes in it must not be read.
    EXPECT_FALSE(h.Load(good.data(), 8));
}
