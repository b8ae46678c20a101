// Vertex and index buffers hold their bytes from the first lock or read on: until then a buffer is
// all zeros, and a lock's range is checked against the length it was made with. A texture tells
// whether it is one colour throughout.
#include "platform/gfx/RenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

template <typename Buffer>
void ExpectZeroedUntilWrittenThenKept(Buffer& buffer) {
    ASSERT_EQ(buffer.Length(), 64u);
    const uint8_t* before = buffer.Data();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(std::all_of(before, before + 64, [](uint8_t b) { return b == 0; }));
    void* bytes = nullptr;
    EXPECT_EQ(buffer.Lock(60, 8, &bytes, 0), gfx::result::InvalidCall);  // past the end
    EXPECT_EQ(buffer.Lock(65, 0, &bytes, 0), gfx::result::InvalidCall);
    ASSERT_EQ(buffer.Lock(8, 4, &bytes, 0), gfx::result::Ok);
    std::memcpy(bytes, "\x01\x02\x03\x04", 4);
    ASSERT_EQ(buffer.Unlock(), gfx::result::Ok);
    ASSERT_EQ(buffer.Lock(0, 0, &bytes, 0), gfx::result::Ok);  // 0: to the end
    EXPECT_EQ(static_cast<uint8_t*>(bytes)[9], 2);
    ASSERT_EQ(buffer.Unlock(), gfx::result::Ok);
    EXPECT_EQ(buffer.Data()[11], 4);
    EXPECT_EQ(buffer.Data()[63], 0);
}

TEST(GfxBuffers, AVertexBufferIsZeroesUntilWrittenAndKeepsWhatIsWritten) {
    gfx::VertexBuffer buffer(64, 0, 0);
    ExpectZeroedUntilWrittenThenKept(buffer);
}

TEST(GfxBuffers, AnIndexBufferIsZeroesUntilWrittenAndKeepsWhatIsWritten) {
    gfx::IndexBuffer buffer(64, 0, gfx::fmt::Index16);
    ExpectZeroedUntilWrittenThenKept(buffer);
}

// Fills every level of the texture with one texel value; then, when odd is set, texel 3 of level
// odd - 1 with another.
void Fill(gfx::Texture& texture, uint32_t texel, uint32_t odd = 0, uint32_t other = 0) {
    for (uint32_t level = 0; level < texture.Levels(); ++level) {
        gfx::LockedRect rect{};
        ASSERT_EQ(texture.LockRect(level, rect, 0), gfx::result::Ok);
        const uint32_t w = std::max(1u, texture.Width() >> level), h = std::max(1u, texture.Height() >> level);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                std::memcpy(static_cast<uint8_t*>(rect.bits) + size_t(y) * size_t(rect.pitch) + x * 4, &texel, 4);
        if (odd == level + 1) std::memcpy(static_cast<uint8_t*>(rect.bits) + 12, &other, 4);
        ASSERT_EQ(texture.UnlockRect(level), gfx::result::Ok);
    }
}

// A picture of one colour stands for that colour under any filter: every texel of every level must
// hold it (alpha aside where the format has none), and a rewritten picture is looked at again.
TEST(GfxBuffers, ATextureIsOneColourOnlyWhenEveryTexelOfEveryLevelIs) {
    struct Case {
        uint32_t format, texel, odd, other;
        bool one;
        uint32_t colour;
    };
    const Case cases[] = {
        {gfx::fmt::A8R8G8B8, 0xFF468C3Cu, 0, 0, true, 0xFF468C3Cu},
        {gfx::fmt::A8R8G8B8, 0x80468C3Cu, 0, 0, true, 0x80468C3Cu},
        {gfx::fmt::A8R8G8B8, 0xFF468C3Cu, 1, 0xFF468C3Du, false, 0},
        {gfx::fmt::A8R8G8B8, 0xFF468C3Cu, 3, 0xFE468C3Cu, false, 0},  // the smallest level's alpha
        {gfx::fmt::X8R8G8B8, 0x00468C3Cu, 2, 0x7F468C3Cu, true, 0xFF468C3Cu},  // the unused byte differs
        {gfx::fmt::X8R8G8B8, 0x00468C3Cu, 2, 0x00478C3Cu, false, 0},
    };
    for (const Case& c : cases) {
        gfx::Texture texture(8, 8, 4, 0, c.format);
        Fill(texture, c.texel, c.odd, c.other);
        uint32_t colour = 0x12345678u;
        EXPECT_EQ(texture.IsOneColour(colour), c.one) << std::hex << c.format << " " << c.texel << " " << c.odd;
        EXPECT_EQ(colour, c.one ? c.colour : 0x12345678u) << std::hex << c.texel << " " << c.odd;
    }
    gfx::Texture texture(8, 8, 1, 0, gfx::fmt::A8R8G8B8);
    Fill(texture, 0xFF000000u);
    uint32_t colour = 0;
    ASSERT_TRUE(texture.IsOneColour(colour));
    Fill(texture, 0xFF000000u, 1, 0xFFFFFFFFu);
    EXPECT_FALSE(texture.IsOneColour(colour));
    // Other formats and render targets are never taken for one colour.
    gfx::Texture packed(8, 8, 1, 0, gfx::fmt::R5G6B5), target(8, 8, 1, gfx::usage::RenderTarget, gfx::fmt::A8R8G8B8);
    EXPECT_FALSE(packed.IsOneColour(colour));
    EXPECT_FALSE(target.IsOneColour(colour));
}

}  // namespace
