// The real client on its login screen: F11 held on the X display writes the shown frames as image
// files named from the local time into the documents folder.
#include "platform/gfx/TextureFile.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace {

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(ScreenShotOnDisplay, F11HeldWritesEveryShownFrameAsAPictureOfTheWindow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    const std::string documents = root.Path() + "/papers";
    std::filesystem::create_directories(documents);
    // The client reads the user's folder names from its XDG configuration folder.
    root.WriteFile("user/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents + "\"\n");

    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    kit::WindowShot steady;
    ASSERT_TRUE(kit::WaitForStillScreen(client, steady)) << client.Stderr();  // the login screen is up and steady
    const std::string folder = documents + "/KavelScreenShot";
    EXPECT_FALSE(std::filesystem::exists(folder));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "F11", true));
    // Held until a few frames were shown (a loaded machine draws slowly), at most 15 s.
    const auto countPictures = [&folder] {
        size_t count = 0;
        std::error_code ec;
        if (std::filesystem::exists(folder, ec))
            for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator(); ++it) ++count;
        return count;
    };
    Wait(700);
    for (int waited = 700; waited < 15000 && countPictures() < 3; waited += 100) Wait(100);
    ASSERT_TRUE(client.x.SendKey(client.window.window, "F11", false));
    Wait(500);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(client.x.ReadPixels(client.window.window, 0, 0, client.window.width, client.window.height, shown));
    ASSERT_TRUE(client.Close(why)) << why;
    const std::string err = client.Stderr();
    EXPECT_EQ(err.find("BitmapFont Texture Surface Error"), std::string::npos) << err;
    EXPECT_NE(err.find("bitmap font: 12 glyph sets"), std::string::npos) << err;

    std::vector<std::string> names;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // One file per displayed frame while the key was down.
    ASSERT_GE(names.size(), 3u) << err;
    // The format follows the game options: JPEG where content switch 69 is on, else BMP (this
    // nation's default).
    const std::regex pattern("kavel[0-9]{13}\\.(jpg|bmp)");
    for (const std::string& name : names) EXPECT_TRUE(std::regex_match(name, pattern)) << name;

    std::ifstream in(folder + "/" + names.back(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::ImageData image;
    ASSERT_TRUE(gfx::ReadImage(bytes.data(), bytes.size(), image));
    ASSERT_EQ(int(image.width), client.window.width);
    ASSERT_EQ(int(image.height), client.window.height);
    const std::vector<uint8_t>& px = image.levels[0];
    double total = 0.0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int r = int(shown[i] >> 16 & 0xFF), g = int(shown[i] >> 8 & 0xFF), b = int(shown[i] & 0xFF);
        total += std::abs(r - px[i * 4 + 2]) + std::abs(g - px[i * 4 + 1]) + std::abs(b - px[i * 4]);
    }
    // Within JPEG tolerance on average (a BMP is exact).
    EXPECT_LT(total / double(shown.size() * 3), 4.0);
}

}  // namespace
