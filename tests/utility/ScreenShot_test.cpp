/*
 * Saves pictures from a recording device of one plain colour and reads the files back.
 * SaveScreenShotFrom receives just the device and the path; the documents folder, the clock and
 * the format switches reach it through shared state, so each test sets them up before the call and
 * keeps them alive during it. The path argument tells the outcome: the file's name, empty without
 * a documents folder, or unchanged when no picture could be read.
 */
#include "utility/ScreenShot.h"

#include "utility/OptionConfig.h"
#include "platform/FileSystem.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/TextureFile.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty vector, so the caller's size or image check is what
// fails.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit a
// signed int. The caller must make sure that four bytes are there from `at` on.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

struct Device {
    gfx::RecordingDevice device;
    explicit Device(uint32_t colour, uint32_t width = 40, uint32_t height = 30) {
        gfx::PresentParams pp;
        pp.backBufferWidth = width;
        pp.backBufferHeight = height;
        // Reset creates the back buffer; a device without it has no picture to save, which a later
        // test relies on.
        device.Reset(pp);
        device.clearColor = colour;
    }
};

constexpr plat::LocalTime kNinthMarch{2026, 3, 9, 14, 5, 7, 42, 1};

}  // namespace

TEST(ScreenShot, NameComesFromTheLocalTimeToTheMillisecond) {
    // Month, day, hour, minute, second and milliseconds, zero-padded: 03 09 14 05 07 042. The year
    // is not part of the name.
    EXPECT_EQ(ScreenShotFileName(kNinthMarch, true), "kavel0309140507042.jpg");
    EXPECT_EQ(ScreenShotFileName(plat::LocalTime{2026, 12, 31, 23, 59, 59, 999, 4}, false), "kavel1231235959999.bmp");
}

TEST(ScreenShot, JpegSwitchWritesTheBackBufferUnderTheDocumentsFolder) {
    kit::TempDataRoot root;
    kit::TempDocumentsFolder documents(root, "Papers", true);
    kit::ScriptedClock clock;
    clock.SetLocalTime(kNinthMarch);
    COptionConfig options(false, false);
    // Both switches are set, so the chosen format does not hang on the defaults.
    options.screenshotJpg = true;
    options.screenshotBmp = false;
    Device d(0xFF3080C0u);
    // Filled beforehand to show that the save really replaces it.
    std::string path = "untouched";
    SaveScreenShotFrom(&d.device, path);
    EXPECT_EQ(path, documents.Path() + "/KavelScreenShot/kavel0309140507042.jpg");
    EXPECT_GE(clock.SleptMs(), 10u);
    const std::vector<uint8_t> bytes = ReadAll(path);
    gfx::ImageData image;
    ASSERT_TRUE(gfx::ReadImage(bytes.data(), bytes.size(), image));
    ASSERT_EQ(image.width, 40u);
    ASSERT_EQ(image.height, 30u);
    const std::vector<uint8_t>& px = image.levels[0];
    // The colour 0xFF3080C0 is alpha, red, green, blue from the top byte down, so memory holds C0,
    // 80, 30, FF. The tolerance of 4 allows for JPEG loss.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        // A8R8G8B8 in memory: blue, green, red, alpha.
        ASSERT_NEAR(px[i], 0xC0, 4);
        ASSERT_NEAR(px[i + 1], 0x80, 4);
        ASSERT_NEAR(px[i + 2], 0x30, 4);
    }
}

TEST(ScreenShot, BmpSwitchWritesARealBitmap) {
    kit::TempDataRoot root;
    kit::TempDocumentsFolder documents(root, "Papers", true);
    kit::ScriptedClock clock;
    clock.SetLocalTime(kNinthMarch);
    COptionConfig options(false, false);
    options.screenshotJpg = false;
    options.screenshotBmp = true;
    // A width of 5 makes rows of 15 bytes, so one padding byte is needed and the padding is really
    // tested. The file comes to 54 + 3 * 16 = 102 bytes.
    Device d(0xFF102030u, 5, 3);
    std::string path;
    SaveScreenShotFrom(&d.device, path);
    ASSERT_EQ(path, documents.Path() + "/KavelScreenShot/kavel0309140507042.bmp");
    const std::vector<uint8_t> b = ReadAll(path);
    // 14-byte file header, 40-byte information header, rows of 5 x 3 bytes padded to 16.
    ASSERT_EQ(b.size(), 54u + 16u * 3u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 18), 5u);
    EXPECT_EQ(Le32(b, 22), 3u);
    // Bits per pixel: alpha is not stored.
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(b[54], 0x30);  // blue, green, red
    EXPECT_EQ(b[55], 0x20);
    EXPECT_EQ(b[56], 0x10);
    // Byte 69, the last of the first stored row.
    EXPECT_EQ(b[54 + 15], 0);  // padding
    gfx::ImageData image;
    EXPECT_TRUE(gfx::ReadImage(b.data(), b.size(), image));
}

TEST(ScreenShot, WithoutADocumentsFolderNothingIsWrittenAndThePathIsEmpty) {
    kit::TempDataRoot root;
    kit::TempDocumentsFolder documents(root, "Missing", false);
    COptionConfig options(false, false);
    Device d(0xFFFFFFFFu);
    std::string path = "old";
    // The configured folder is not there. The save neither creates it nor falls back to Documents,
    // and it clears the old path.
    SaveScreenShotFrom(&d.device, path);
    EXPECT_EQ(path, "");
    EXPECT_FALSE(std::filesystem::exists(documents.Home() + "/Missing"));
    EXPECT_FALSE(std::filesystem::exists(documents.Home() + "/Documents"));
}

TEST(ScreenShot, WithoutUserDirsTheHomeDocumentsFolderIsUsed) {
    kit::TempDataRoot root;
    kit::TempDocumentsFolder documents(root, "", true);
    std::string folder;
    ASSERT_TRUE(plat::DocumentsFolder(folder));
    EXPECT_EQ(folder, documents.Home() + "/Documents");
}

TEST(ScreenShot, APictureThatCannotBeReadLeavesThePathAndWritesNothing) {
    kit::TempDataRoot root;
    kit::TempDocumentsFolder documents(root, "Papers", true);
    // Unlike the case of the absent folder, the path stays as it was. The failure must come before
    // the path or the screenshot folder is touched.
    gfx::RecordingDevice device;  // no back buffer yet
    std::string path = "kept";
    SaveScreenShotFrom(&device, path);
    SaveScreenShotFrom(nullptr, path);
    EXPECT_EQ(path, "kept");
    EXPECT_FALSE(std::filesystem::exists(documents.Path() + "/KavelScreenShot"));
}
