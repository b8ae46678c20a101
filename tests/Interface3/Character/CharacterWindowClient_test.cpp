// The real client in the game frame against the server double: the character key opens the
// character window with its status and equipment pages; a stat button sends the one-point raise and
// the double's status answer changes the shown value; a level-up's new maximum life shows in the life
// row. A right click on the sample world's stylist and its style row open the style shop, whose
// snapshot box shows the player's copy; the next hair and Buy send the purchase.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSnapshotClear = 0x0E1922;
constexpr uint32_t kStylist = 0x50005;      // job 1036: the style shop row (data/tables/NPC.tsv)
constexpr uint32_t kStylistId = 605;
constexpr int kStyleShopRow = 52;
constexpr uint32_t kPlayerType = 0x30180;   // the sample human male

std::vector<uint8_t> CharacterBytes(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

const kit::GameServerDouble::Frame* CharacterFrame(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t op) {
    for (const auto& frame : frames)
        if (frame.opcode == op) return &frame;
    return nullptr;
}

// 0x1808: the player's key, then the 192-byte status record: strength (byte 0), the maximum life
// (byte 52), the unspent stat points (byte 176) and the six base values (bytes 180..191).
std::vector<uint8_t> StatusAnswer(uint32_t type, uint32_t id, int32_t strength, int16_t points, int32_t maxLife = 500) {
    kit::LeBytes body(200);
    body.At(0).U32(type).U32(id).I32(strength);
    body.At(8 + 52).I32(maxLife);
    body.At(8 + 176).I16(points).I16(0);
    for (int i = 0; i < 6; ++i) body.I16(int16_t(10 + i));
    return CharacterBytes(body);
}

// The client in the game frame with its interface laid out and drawn, the game window focused.
class CharacterWindowClient : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        // The windows of the game screen all drawn (a slow client draws some late, over the status
        // window's place) before the closed picture is taken.
        kit::WindowShot settled;
        kit::WaitForStillScreen(road.client, settled, 15000);
        closedStatus = Borders(kStatusX, kStatusY + 30, 300, kStatusRows);
        closedPage = Borders(kPageX, kStatusY, 240, 520);
        // A first key focuses the game window, as a person's first key or click does.
        Key("Shift_L");
        kit::Eventually([] { return false; }, 200);
    }
    void TearDown() override { road.client.process.Kill(); }

    void Key(const char* name) {
        road.client.x.SendKey(road.client.window.window, name, true);
        road.client.x.SendKey(road.client.window.window, name, false);
    }
    int Borders(int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) ? shot.CountIn(kit::kFramePictureBorder, 8, x, y, w, h) : -1;
    }
    void Save(const char* name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    // The character key opens the window: its status page and the equipment page beside it drawn.
    void OpenWithTheKey() {
        Key("c");
        EXPECT_TRUE(kit::Eventually([&] { return Borders(kStatusX, kStatusY + 30, 300, kStatusRows) > closedStatus + 300; }, 5000))
            << road.client.Stderr();
        EXPECT_TRUE(kit::Eventually([&] { return Borders(kPageX, kStatusY, 240, 520) > closedPage + 300; }, 5000))
            << road.client.Stderr();
    }
    // The pixels of a box of the status page.
    std::vector<uint32_t> Read(int x, int y, int w, int h) {
        std::vector<uint32_t> pixels;
        road.client.x.ReadPixels(road.client.window.window, kStatusX + x, kStatusY + y, w, h, pixels);
        return pixels;
    }

    // "Characterstatus_Hcs.ui" at (20, 60), 300 x 520; the equipment page beside it at (320, 60).
    static constexpr int kStatusX = 20, kStatusY = 60, kPageX = 320;
    // The window's rows below the mini status (whose gauges' tracks change with the life the answers
    // give) and above the level-up notice that stat points bring, above the chat.
    static constexpr int kStatusRows = 350;
    kit::TempDataRoot root;
    kit::GameRoad road;
    int closedStatus = 0, closedPage = 0;
};

TEST_F(CharacterWindowClient, TheCharacterKeyRaiseAndTheStyleShopOnTheRoad) {
    kit::ShownClient& client = road.client;
    const int H = client.window.height;
    const auto& scene = road.scene;
    auto borders = [&](int x, int y, int w, int h) { return Borders(x, y, w, h); };
    auto save = [&](const char* name) { Save(name); };
    const int statusX = kStatusX, statusY = kStatusY;
    ASSERT_NO_FATAL_FAILURE(OpenWithTheKey());
    save("character-window");
    // Its title bar (280 x 16) names the window.
    {
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        EXPECT_GT(shot.CountLightIn(statusX + 100, statusY + 1, 80, 14), 20) << "no title on the title bar";
    }

    // Three stat points from the double; the value text of strength (control 14 at (80, 120)).
    ASSERT_TRUE(road.server.SendFrame(0x1808, StatusAnswer(kPlayerType, uint32_t(scene.characterId), 25, 3)));
    const int valueX = statusX + 80, valueY = statusY + 120;
    std::vector<uint32_t> before;
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.ReadPixels(client.window.window, valueX, valueY, 36, 14, before));
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, statusX + 120 + 8, statusY + 120 + 8, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1807, 5000)) << client.Stderr();
    EXPECT_EQ(CharacterFrame(road.server.Received(), 0x1807)->body, (std::vector<uint8_t>{0, 0, 0, 0}));
    ASSERT_TRUE(road.server.SendFrame(0x1808, StatusAnswer(kPlayerType, uint32_t(scene.characterId), 926, 2)));
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> now;
        return client.x.ReadPixels(client.window.window, valueX, valueY, 36, 14, now) && now != before;
    }, 5000)) << client.Stderr();
    save("character-raised");
    // The key again closes the window.
    client.x.MovePointer(client.window.window, 5, 5);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    Key("c");
    EXPECT_TRUE(kit::Eventually([&] { return borders(statusX, statusY + 30, 300, kStatusRows) <= closedStatus + 50; }, 15000))
        << client.Stderr();
    save("character-closed");

    // The stylist beside the player, right-clicked where the pointer finds it; its style shop row,
    // clicked once where the menu traces it, opens "Style_Shop.ui": left-anchored 20 px from the edge,
    // centred 40 px below the middle.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kStylist, kStylistId)) << client.Stderr();
    const int shopX = 20, shopY = H / 2 + 40 - 250;
    const int closedShop = borders(shopX, shopY, 280, 500);
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kStylist, 0, kStyleShopRow, why)) << why << "\n" << client.Stderr();
    save("stylist-menu");
    const bool opened = kit::Eventually([&] { return borders(shopX, shopY, 280, 500) > closedShop + 300; }, 10000);
    save("style-shop");
    ASSERT_TRUE(opened) << client.Stderr();
    // The snapshot box (12, 24, 256 x 256) shows snapshot target 0, rendered from the player's copy
    // once its actor loaded: the target's clear colour around the copy's body.
    size_t clearPixels = 0, modelPixels = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> box;
        if (!client.x.ReadPixels(client.window.window, shopX + 12, shopY + 24, 256, 256, box)) return false;
        clearPixels = size_t(kit::CountNear(box, kSnapshotClear, 6));
        modelPixels = box.size() - clearPixels;
        return clearPixels > box.size() / 2 && modelPixels > 800;
    }, 8000)) << "clear " << clearPixels << " model " << modelPixels << "\n" << client.Stderr();
    save("style-shop-copy");

    // Money for the purchase, the next hair (control 4), Buy (control 12).
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 100000, 100000)));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, shopX + 244 + 12, shopY + 290 + 10, 1));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, shopX + 20 + 55, shopY + 460 + 13, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1A0C, 5000)) << client.Stderr();
    // NPC id, no style part (group 0, position 0), variant 1.
    EXPECT_EQ(CharacterFrame(road.server.Received(), 0x1A0C)->body,
              (std::vector<uint8_t>{0x5D, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}));
}

// A level-up's new maximum life is what the status page's life row shows, as a status record with
// that maximum shows it: the row kept the last level's life beside the status bar's new one.
TEST_F(CharacterWindowClient, ALevelUpShowsItsMaximumLifeOnTheStatusPage) {
    kit::ShownClient& client = road.client;
    const uint32_t id = uint32_t(road.scene.characterId);
    ASSERT_NO_FATAL_FAILURE(OpenWithTheKey());
    // The life row's total (control 31 at (225, 190), 38 x 14) as a status record of 140 and of 100
    // draws it.
    auto lifeShown = [&](int32_t maxLife, std::vector<uint32_t>& shown) {
        ASSERT_TRUE(road.server.SendFrame(0x1808, StatusAnswer(kPlayerType, id, 25, 0, maxLife)));
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        shown = Read(225, 190, 38, 14);
    };
    std::vector<uint32_t> at140, at100;
    ASSERT_NO_FATAL_FAILURE(lifeShown(140, at140));
    ASSERT_NO_FATAL_FAILURE(lifeShown(100, at100));
    ASSERT_NE(at140, at100) << "the row does not show the maximum life";
    ASSERT_TRUE(road.server.SendFrame(0x180A, kit::LevelNotice(7, kPlayerType, id, 11, 3, 1, 140, 140, 60, 60)));
    ASSERT_TRUE(client.process.WaitForStderr("chat line 12: [11] ", 10000)) << client.Stderr();
    EXPECT_TRUE(kit::WithinTicks(client, [&] { return Read(225, 190, 38, 14) == at140; })) << client.Stderr();
    Save("character-level-up");
}

}  // namespace
