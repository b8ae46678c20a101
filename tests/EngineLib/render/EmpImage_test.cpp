/*
 * Writes small EMP pictures into a temporary folder and checks how EmpImage finds, flips, halves
 * or refuses them. A file holds the length of the magic, the magic, the width, the height and then
 * three bytes per pixel. The loaded image has its rows in the opposite order to the file.
 */
#include "EngineLib/Src/render/EmpImage.h"
#include "app/base/TamFileSystem.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

std::string EmpLe32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * i));
    return out;
}

// Stored row k, pixel x, byte b = (k * 7 + x * 3 + b) & 0xFF.
std::string Emp(int32_t w, int32_t h, const std::string& magic = "EMP", int32_t rowsWritten = -1) {
    std::string s = EmpLe32(static_cast<uint32_t>(magic.size())) + magic + EmpLe32(w) + EmpLe32(h);
    // Fewer rows than the header states make a file that ends too early; -1 writes them all.
    if (rowsWritten < 0) rowsWritten = h;
    for (int32_t k = 0; k < rowsWritten; ++k)
        for (int32_t x = 0; x < w; ++x)
            for (int b = 0; b < 3; ++b) s += static_cast<char>((k * 7 + x * 3 + b) & 0xFF);
    return s;
}

class EmpImageTest : public ::testing::Test {
protected:
    kit::TempDataRoot root;
    std::unique_ptr<CTamFileSystem> fs;
    void SetUp() override { fs = std::make_unique<CTamFileSystem>(false, true, (root.Path() + "/").c_str(), true); }
    std::string Bitmaps() { return root.Path() + "\\bitmap"; }
};

}  // namespace

TEST_F(EmpImageTest, StoresRowsTopFirst) {
    std::string s = EmpLe32(3) + "EMP" + EmpLe32(2) + EmpLe32(2) + "AAAaaa" + "BBBbbb";
    root.WriteFile("bitmap/terrain/layer.emp", s);
    EmpImage img(Bitmaps(), 2048);
    // The folder part is dropped and the extension replaced, and the caller's string receives the
    // result, "Layer.emp". The file on disk is named in lower case, so the lookup ignores case.
    std::string name = "some\\folder\\Layer.bmp";
    ASSERT_TRUE(img.LoadFromFolder("terrain", name));
    EXPECT_EQ(name, "Layer.emp");
    EXPECT_EQ(img.m_Width, 2);
    EXPECT_EQ(img.m_Height, 2);
    EXPECT_EQ(std::string(img.m_Data.begin(), img.m_Data.end()), "BBBbbbAAAaaa");
}

TEST_F(EmpImageTest, HalvesWideMapsOnlyOnSmallDevices) {
    root.WriteFile("bitmap/t/square.emp", Emp(512, 512));
    root.WriteFile("bitmap/t/tall.emp", Emp(512, 300));
    root.WriteFile("bitmap/t/wide.emp", Emp(1024, 4));
    struct Case {
        const char* name;
        int32_t maxWidth, w, h;
    } cases[] = {{"square", 256, 256, 256}, {"tall", 256, 256, 150}, {"wide", 256, 1024, 4}, {"square", 2048, 512, 512}};
    for (const Case& c : cases) {
        EmpImage img(Bitmaps(), c.maxWidth);
        std::string name = c.name;
        ASSERT_TRUE(img.LoadFromFolder("t", name)) << c.name;
        EXPECT_EQ(img.m_Width, c.w) << c.name;
        EXPECT_EQ(img.m_Height, c.h) << c.name;
        EXPECT_EQ(img.m_Data.size(), static_cast<size_t>(c.w) * c.h * 3) << c.name;
    }
    // Output (0, 0) byte 0 averages image rows 0 and 1 (stored rows 511 and 510), columns 0 and 1.
    EmpImage img(Bitmaps(), 256);
    // Load replaces the extension as well: the path says .dds, but the file read is square.emp.
    ASSERT_TRUE(img.Load((root.Path() + "\\bitmap\\t\\square.dds").c_str()));
    // The four values are 249, 252, 242 and 245. Their sum is 988, and shifting it right by two
    // gives 247.
    const int s00 = (511 * 7) & 0xFF, s01 = (511 * 7 + 3) & 0xFF, s10 = (510 * 7) & 0xFF, s11 = (510 * 7 + 3) & 0xFF;
    EXPECT_EQ(img.m_Data[0], (s00 + s01 + s10 + s11) >> 2);
    EXPECT_EQ(img.m_Width, 256);
    EXPECT_EQ(img.m_Height, 256);
}

TEST_F(EmpImageTest, RefusesBadMagicSizesAndShortFiles) {
    root.WriteFile("bitmap/t/long.emp", Emp(2, 2, "EMPX"));
    root.WriteFile("bitmap/t/neg.emp", Emp(-2, 2));
    // The byte count for this size does not even fit a signed 64-bit number, so the size must be
    // refused before memory is requested. No rows are written.
    root.WriteFile("bitmap/t/huge.emp", Emp(0x7FFFFFFF, 0x7FFFFFFF, "EMP", 0));
    // The header promises 48 bytes of pixels, but only 36 follow.
    root.WriteFile("bitmap/t/short.emp", Emp(4, 4, "EMP", 3));
    // No file is written for the last name, which covers a picture that does not exist.
    for (const char* n : {"long", "neg", "huge", "short", "missing"}) {
        EmpImage img(Bitmaps(), 256);
        std::string name = n;
        EXPECT_FALSE(img.LoadFromFolder("t", name)) << n;
        EXPECT_TRUE(img.m_Data.empty()) << n;
    }
}
