// Vertex and index buffers hold their bytes from the first lock or read on: until then a buffer is
// all zeros, and a lock's range is checked against the length it was made with.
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

}  // namespace
