// The real client in the game frame against the server double: the option key opens window 16;
// the video page's post-effect box and OK write "Option.cfg" in the user's folder with that switch
// changed, a toggle and Cancel leave the file as it was; the mode list drops below its face, and the
// display's own mode picked from it switches the client to that size, where it goes on drawing.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {


std::string ReadOptionFile(const kit::TempDataRoot& root) {
    // The client's own folder below the user's data folder.
    std::ifstream in(root.UserDataDir() + "/kavel/Option.cfg", std::ios::binary);
    return in ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) : std::string();
}

TEST(OptionWindowClient, TheOptionKeyOpensTheWindowAndOkWritesTheOptionFileCancelDoesNot) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    // "Option_Video.ui": 300 x 300 in the middle of the screen.
    int X = W / 2 - 150, Y = H / 2 - 150;
    auto framePixels = [&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return -1;
        return shot.CountIn(kit::kFramePictureBorder, 8, X, Y, 300, 300) + shot.CountIn(kit::kFramePictureInside, 8, X, Y, 300, 300);
    };
    // The windows of the set-file answer settle.
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const int closed = framePixels();
    ASSERT_GE(closed, 0);
    auto openWithKey = [&] {
        if (kit::PressKeyAndWaitTaken(client, "o", "raw key DIK 0x18 up") &&
            kit::Eventually([&] { return framePixels() > closed + 2000; }, 12000))
            return true;
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("option-not-open");
        std::fprintf(stderr, "frame pixels %d, closed %d\n", framePixels(), closed);
        return false;
    };
    auto click = [&](int x, int y) {
        ASSERT_TRUE(client.x.Click(client.window.window, X + x, Y + y, 1));
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    };
    auto shutByButton = [&](int x, int y) {
        click(x, y);
        return kit::Eventually([&] { return framePixels() < closed + 2000; }, 9000);
    };
    // Video page controls: post-effect box (10, 110), OK (160, 270), Cancel (230, 270).
    constexpr int kPostEffectX = 18, kPostEffectY = 118, kOkX = 190, kOkY = 280, kCancelX = 260, kCancelY = 280;

    // The key opens window 16; OK writes the record as it stands.
    ASSERT_TRUE(openWithKey()) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("option-window");
    }
    ASSERT_TRUE(shutByButton(kOkX, kOkY)) << client.Stderr();
    std::string before;
    ASSERT_TRUE(kit::Eventually([&] { return (before = ReadOptionFile(root)).size() == 212; }, 4000)) << client.Stderr();

    // The post-effect box and OK: the file with field 13 (post effects) changed, nothing else.
    ASSERT_TRUE(openWithKey()) << client.Stderr();
    click(kPostEffectX, kPostEffectY);
    ASSERT_TRUE(shutByButton(kOkX, kOkY)) << client.Stderr();
    std::string after;
    ASSERT_TRUE(kit::Eventually([&] { return (after = ReadOptionFile(root)) != before && after.size() == 212; }, 4000))
        << client.Stderr();
    for (size_t field = 0; field < 53; ++field) {
        if (field == 12) continue;
        EXPECT_EQ(after.substr(field * 4, 4), before.substr(field * 4, 4)) << "field " << field + 1;
    }
    EXPECT_NE(after.substr(12 * 4, 4), before.substr(12 * 4, 4));

    // A toggle and Cancel: the file stays, and so does the record (OK again writes the same).
    ASSERT_TRUE(openWithKey()) << client.Stderr();
    click(kPostEffectX, kPostEffectY);
    ASSERT_TRUE(shutByButton(kCancelX, kCancelY)) << client.Stderr();
    kit::Eventually([] { return false; }, 300);
    EXPECT_EQ(ReadOptionFile(root), after);
    ASSERT_TRUE(openWithKey()) << client.Stderr();
    ASSERT_TRUE(shutByButton(kOkX, kOkY)) << client.Stderr();
    kit::Eventually([] { return false; }, 300);
    EXPECT_EQ(ReadOptionFile(root), after);

    // The mode list (150 x 16 at (140, 50), its drop button at its right end): the face is empty
    // (the window of the client is no listed mode), the drop button drops the list, whose row
    // stands below the face and not in it, on the list's own ground (the skin frame's inside) with
    // its letters light on it: the detail row's captions under it do not show through.
    ASSERT_TRUE(openWithKey()) << client.Stderr();
    auto rowAt = [&](int y) {
        // 134 x 16 left of the drop button: at y 50 the face, where the choice is written.
        std::vector<uint32_t> row;
        client.x.ReadPixels(client.window.window, X + 140, Y + y, 134, 16, row);
        return row;
    };
    EXPECT_EQ(kit::CountNear(rowAt(50), 0xFFFFFF, 40), 0u);
    click(140 + 134 + 8, 50 + 8);
    // The first row's band inside the ground's edges, 130 x 12.
    int ground = 0, letters = 0;
    auto rowOnGround = [&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        ground = shot.CountIn(kit::kSkinFrameInside, 3, X + 142, Y + 68, 130, 12);
        letters = shot.CountLightIn(X + 142, Y + 68, 130, 12);
        return ground > 130 * 12 / 2 && letters > 40;
    };
    EXPECT_TRUE(kit::Eventually(rowOnGround, 8000))
        << ground << " pixels of the ground, " << letters << " of letters\n" << client.Stderr();
    EXPECT_EQ(kit::CountNear(rowAt(50), 0xFFFFFF, 40), 0u);
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("option-mode");
    }
    // The display's own mode (the X server's screen, 1280 x 1024) picked from the dropped list: the
    // client switches to it and goes on drawing at that size. The window takes the mode's size, the
    // option window keeps its place in proportion to the screen, with the mode on its face, and the
    // option key closes it there.
    click(140 + 40, 50 + 16 + 8);
    int w = 0, h = 0;
    ASSERT_TRUE(kit::Eventually([&] { return client.x.WindowSize(client.window.window, w, h) && w == 1280 && h == 1024; },
                                8000))
        << w << "x" << h << "\n" << client.Stderr();
    client.window.width = w, client.window.height = h;
    X = X * w / W, Y = Y * h / H;
    EXPECT_TRUE(kit::Eventually([&] { return kit::CountNear(rowAt(50), 0xFFFFFF, 40) > 0; }, 8000)) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("option-mode-picked");
    }
    const int shown = framePixels();
    ASSERT_GT(shown, 2000) << client.Stderr();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "o", "raw key DIK 0x18 up")) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        const int now = framePixels();
        return now >= 0 && now < shown - 2000;
    }, 8000)) << client.Stderr();
    client.process.Kill();
}

// The merchant a little way off, with its name over its head beside the player's: the option key
// opens the window and closes it again (what a closing key does: the pages put back what they took
// when the game began), and the names stand as they did.
TEST(OptionWindowClient, TheOptionKeyOpenAndClosedLeavesTheNamesOverHeads) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;
    const std::string appear = kit::LeBytes().U32(0x50003).U32(603).F32(s.x + 200).F32(s.y).F32(s.z + 200).F32(0)
                                   .F32(0).F32(0).I32(100).I32(100).I32(0).I32(0).U16(1).U8(0).Str();
    ASSERT_TRUE(road.server.SendFrame(0x1202, std::vector<uint8_t>(appear.begin(), appear.end())));
    // The player's name stands above the middle of the screen, the merchant's to its right: read
    // once they stand still (the merchant's name is there) over two of the client's input ticks, so
    // that a starved client has drawn a frame between the reads.
    const int W = client.window.width, H = client.window.height;
    const int nx = W / 2 - 60, ny = H / 2 - 110, nw = 280, nh = 80;
    std::vector<uint32_t> names, previous;
    ASSERT_TRUE(kit::Eventually([&] {
        previous = names;
        if (!kit::LetATickPass(client) || !kit::LetATickPass(client)) return false;
        return client.x.ReadPixels(client.window.window, nx, ny, nw, nh, names) && names == previous;
    }, 20000)) << client.Stderr();
    kit::WindowShot shot;
    const int X = W / 2 - 150, Y = H / 2 - 150;
    auto optionShown = [&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kit::kFramePictureBorder, 8, X, Y, 300, 300) > 1000;
    };
    kit::PressKey(client, "o");
    ASSERT_TRUE(kit::Eventually(optionShown, 4000)) << client.Stderr();
    kit::PressKey(client, "o");
    ASSERT_TRUE(kit::Eventually([&] { return !optionShown(); }, 4000)) << client.Stderr();
    std::vector<uint32_t> after;
    const bool same = kit::Eventually([&] {
        return client.x.ReadPixels(client.window.window, nx, ny, nw, nh, after) && after == names;
    }, 2000);
    shot.SaveIfAsked("option-names");
    size_t differ = 0;
    for (size_t i = 0; i < after.size() && i < names.size(); ++i) differ += after[i] != names[i];
    EXPECT_TRUE(same) << differ << " pixels of the names changed";
}

}  // namespace
