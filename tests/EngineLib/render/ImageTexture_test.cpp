// Image textures: the builders from image maps, the per-kind pixel reads, and the qtx writer and
// reader, on the recording device over a data folder on the disk.
#include "EngineLib/Src/render/NuvorImageTexture.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "platform/FileSystem.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The temporary folder and the recorders are declared before the engine, so they exist when SetUp
// starts it and, since members die in reverse order, they outlive it. Reports and message boxes
// raised anywhere in a test pile up in one list, which is why later checks expect growing counts.
struct ImageFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::BugReportRecorder bugs;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;

    void SetUp() override { ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str())); }
    // The name is joined to the engine's root with a backslash and then every forward slash of the
    // whole path is turned, those of the root included: "tex/red.dds" ends as "\tex\red.dds".
    // Files put there through root.WriteFile are found under these paths.
    std::string Game(const std::string& relative) {
        std::string path = std::string(engine.root->GetRootPath()) + "\\" + relative;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    // What SaveQtx wrote for a game path (the client writes into the user's folders).
    std::string Read(const std::string& relative) {
        // Binary mode keeps the bytes as written. A file that cannot be opened gives an empty
        // string, so a test has to check the size before it indexes into the result.
        std::ifstream in(plat::ResolveWritePath(Game(relative)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    uint32_t Le32(const std::string& s, size_t at) {
        // The casts to uint8_t stop bytes above 127 from being sign-extended into the higher bits.
        // Nothing checks the range: at + 3 must lie inside the string.
        return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
               uint32_t(uint8_t(s[at + 3])) << 24;
    }
    NuvorImageTexture Make() { return NuvorImageTexture(engine.root.get(), NuvorMultiRender::GetInstance()); }
};

TEST_F(ImageFixture, SaveQtxCompressesWholeBlocksAndStampsTheFile) {
    NuvorImageTexture image(engine.root.get(), NuvorMultiRender::GetInstance());
    // The buffer holds 3 bytes a pixel, 98304 in all, with blue first. Filling just the third byte
    // makes a swapped channel order show up as blue in the decoded picture.
    std::vector<uint8_t> rgb(size_t(256) * 128 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 0;       // blue
        rgb[i + 1] = 0;   // green
        rgb[i + 2] = 255; // red
    }
    ASSERT_TRUE(image.CreateFromRgb(rgb.data(), 256, 128));
    EXPECT_EQ(image.GetKind(), 1);
    // A ".dds" path writes the ".qtx" of the same folder and name.
    ASSERT_TRUE(image.SaveQtx(Game("tex/red.dds").c_str()));
    const std::string file = Read("tex/red.qtx");
    // The header takes 128 bytes and DXT1 half a byte a pixel, 16384 here, so the file must be
    // longer than 16512. This also guards the fixed offsets and the decoding below.
    ASSERT_GT(file.size(), 128u + 256u * 128u / 2u);
    // The rest follows the DDS header layout behind a mark of its own: pixel format flags at 80,
    // the four-cc at 84 and the bits per pixel at 88.
    EXPECT_EQ(file.substr(0, 3), "QIM");
    EXPECT_EQ(Le32(file, 84), gfx::fmt::DXT1);
    const std::vector<uint32_t> pixels =
        kit::DecodeDxt1(reinterpret_cast<const uint8_t*>(file.data()) + 128, 256, 128);
    // The first pixel, one inside (row 64, column 100) and the last are sampled. The bounds leave
    // room for the colour loss of DXT1, so exact red is not demanded.
    for (uint32_t p : {pixels[0], pixels[256 * 64 + 100], pixels.back()}) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_GE((p >> 16) & 0xFF, 0xF0u);
        EXPECT_LE(p & 0xFFFF, 0x1010u);
    }
    // Read back through the packed file system from the game folder.
    root.WriteFile("tex/red.qtx", file);
    NuvorImageTexture again = Make();
    ASSERT_TRUE(again.LoadQtx(Game("tex/red.qtx").c_str()));
    EXPECT_EQ(again.GetWidth(), 256);
    EXPECT_EQ(again.GetTexture()->Format(), gfx::fmt::DXT1);

    // 30 x 30 is no multiple of 4: saved as it is.
    NuvorImageTexture odd = Make();
    ASSERT_TRUE(odd.CreateEmpty(30, 30, 1));
    ASSERT_TRUE(odd.SaveQtx(Game("tex/odd").c_str()));
    const std::string plain = Read("tex/odd.qtx");
    EXPECT_EQ(plain.substr(0, 3), "QIM");
    EXPECT_EQ(Le32(plain, 80) & 0x4u, 0u);  // no four-cc
    EXPECT_EQ(Le32(plain, 88), 32u);
    EXPECT_TRUE(boxes.Boxes().empty());

    // A missing file: the report names the qtx file.
    NuvorImageTexture missing = Make();
    EXPECT_FALSE(missing.LoadQtx(Game("tex/none.dds").c_str()));
    ASSERT_EQ(bugs.Reports().size(), 1u);
    EXPECT_EQ(bugs.Reports()[0].subject, "texture load");
    EXPECT_NE(bugs.Reports()[0].body.find("none.qtx File Creation failed"), std::string::npos);
}

TEST_F(ImageFixture, AlphaPairsOfUnequalSizeFailWithTheirBoxAndOddSizesOnlyWarn) {
    root.WriteFile("bitmaps/fx/c.emp", kit::EmpFile(4, 4, 10, 20, 30));
    root.WriteFile("bitmaps/fx/a.emp", kit::EmpFile(4, 4, 99, 0, 0));
    root.WriteFile("bitmaps/fx/short.emp", kit::EmpFile(4, 2, 99, 0, 0));
    root.WriteFile("bitmaps/fx/odd.emp", kit::EmpFile(3, 3, 10, 20, 30));
    root.WriteFile("bitmaps/fx/odda.emp", kit::EmpFile(3, 3, 7, 0, 0));

    NuvorImageTexture pair = Make();
    // This builder takes bare names and a folder below "bitmaps", whereas CreateFromEmpPairSingle
    // further down takes full paths.
    ASSERT_TRUE(pair.CreateFromEmpPair("c.emp", "a.emp", "fx", 0));
    EXPECT_EQ(pair.GetKind(), 3);
    ASSERT_TRUE(pair.Lock());
    // Starting from -1, a value no channel can hold, tells an output that was written from one
    // left alone.
    int32_t r = -1, g = -1, b = -1, a = -1;
    pair.GetPixel(1, 1, r, g, b, a);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(a, 99);  // the alpha map's red
    // Outside the image the outputs stay.
    r = -1;
    // Column 4 is the first one past a 4-wide image.
    pair.GetPixel(4, 0, r, g, b, a);
    EXPECT_EQ(r, -1);
    pair.Unlock();
    EXPECT_TRUE(boxes.Boxes().empty());

    NuvorImageTexture unequal = Make();
    EXPECT_FALSE(unequal.CreateFromEmpPair("c.emp", "short.emp", "fx", 0));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("height dismatch"), std::string::npos);
    EXPECT_EQ(boxes.Boxes()[0].caption, "textureloading");
    EXPECT_EQ(unequal.GetTexture(), nullptr);

    NuvorImageTexture odd = Make();
    // A 3 x 3 pair matches in size, so the box is a warning and the texture is still made, with a
    // single level.
    EXPECT_TRUE(odd.CreateFromEmpPairSingle(Game("bitmaps/fx/odd.emp").c_str(), Game("bitmaps/fx/odda.emp").c_str()));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].text.find("3 ,3 width height not good"), std::string::npos);
    EXPECT_EQ(odd.GetKind(), 2);
    EXPECT_EQ(odd.GetTexture()->Levels(), 1u);

    // One counts as a power of two and 1024 is accepted, but 2048 is refused although it is one:
    // the check has an upper limit too. Zero is refused.
    EXPECT_TRUE(NuvorImageTexture::IsPowerOfTwoSize(1, 1024));
    EXPECT_FALSE(NuvorImageTexture::IsPowerOfTwoSize(2048, 4));
    EXPECT_FALSE(NuvorImageTexture::IsPowerOfTwoSize(0, 4));
}


TEST_F(ImageFixture, LoadDdsOpensTheDdsOfTheNameGiven) {
    kit::DdsDesc desc;
    desc.width = 16;
    desc.height = 8;
    root.WriteFile("shaderbin/clouds.dds", kit::DdsFile(desc));
    // Named without an extension, or with another one: the ".dds" of that folder and name is read.
    for (const char* name : {"shaderbin/clouds", "shaderbin/clouds.dds", "shaderbin/clouds.tga"}) {
        NuvorImageTexture image = Make();
        ASSERT_TRUE(image.LoadDds(Game(name).c_str())) << name;
        image.MarkLoaded();
        EXPECT_EQ(image.GetWidth(), 16) << name;
        EXPECT_EQ(image.GetHeight(), 8) << name;
        EXPECT_EQ(image.GetKind(), 3) << name;
    }
    NuvorImageTexture missing = Make();
    EXPECT_FALSE(missing.LoadDds(Game("shaderbin/none").c_str()));
    EXPECT_EQ(missing.GetTexture(), nullptr);
}

}  // namespace
