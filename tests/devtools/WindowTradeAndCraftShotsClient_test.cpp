// The trade, stall, crafting, box and loot windows pictured in the real client with their content as a
// player meets them (kit::PictureTradeAndCraftWindows): each picture shows the window's own ground
// and its captions, not the world behind an empty rectangle, and misses no image or text.
#include "support/IconPictures.h"
#include "support/PictureFiles.h"
#include "support/TestKit.h"
#include "support/TradeAndCraftShots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The commonest colour of a picture: the ground a window's frame picture fills it with.
uint32_t Commonest(const kit::IconPicture& picture) {
    std::map<uint32_t, int> counts;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) ++counts[picture.Pixel(x, y)];
    uint32_t best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) best = colour, most = count;
    return best;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

TEST(WindowTradeAndCraftShotsClient, EachWindowShowsItsGroundCaptionsAndContent) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string shots = root.Path() + "/shots";
    std::filesystem::create_directories(shots);
    EXPECT_NO_FATAL_FAILURE(kit::PictureTradeAndCraftWindows(root, "shots"));

    // Each window's line: pictured with a size, nothing missing.
    std::map<int, std::string> lines;
    {
        std::ifstream in(shots + "/windows.txt");
        for (std::string line; std::getline(in, line);) {
            int id = 0;
            if (std::istringstream(line) >> id) lines[id] = line;
        }
    }
    const char* keep = std::getenv("KAVEL_TEST_SHOTS");
    const auto check = [&](const kit::ContentShot& shot) {
        ASSERT_TRUE(lines.count(shot.id)) << "not pictured";
        const std::string& line = lines[shot.id];
        const size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        EXPECT_EQ(line.find_first_not_of(" |", bar), std::string::npos) << "misses an image or a text: " << line;
        kit::Picture picture;
        const std::string file = shots + "/" + std::to_string(shot.id) + ".ppm";
        ASSERT_TRUE(kit::ReadPpm(file, picture) && picture.width > 0 && picture.height > 0) << file;
        if (keep && *keep)
            std::ofstream(std::string(keep) + "/window-" + std::to_string(shot.id) + ".ppm", std::ios::binary)
                << std::ifstream(file, std::ios::binary).rdbuf();
        // Its ground: the frame picture's fill covers a good part of the window (an empty rectangle
        // shows the sky and the meadow there).
        const kit::IconPicture ground(std::string("bitmaps/interface4/") + shot.ground);
        ASSERT_TRUE(ground.Loaded()) << shot.ground;
        const uint32_t fill = Commonest(ground);
        int grounded = 0, light = 0;
        for (uint32_t rgb : picture.rgb) {
            grounded += Near(rgb, fill, 6);
            light += (rgb >> 16 & 0xFF) > 170 && (rgb >> 8 & 0xFF) > 150 && !Near(rgb, fill, 40);
        }
        EXPECT_GT(grounded, int(picture.rgb.size()) / 4) << "its ground is not drawn";
        // Its captions and texts: light letters on the darker ground (a title and two buttons' at least).
        EXPECT_GT(light, 120) << "no captions";
    };
    for (const kit::ContentShot& shot : kit::TradeAndCraftShots()) {
        SCOPED_TRACE(shot.id);
        check(shot);
    }
}

}  // namespace
