// The real client in the game frame against the server double: the basic actions window's stall
// action (X events) opens the own stall window, which asks for the setup (0x1D01); the inventory's
// sword dropped on a stall slot and priced (typed digits and Enter), a typed title and the open
// button send the 417-byte open request as written by hand; the double's sale notice (0x1D0A)
// takes the sword out of the inventory window.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/RoadFixture.h"
#include "support/StallBodies.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace stall_client_test {

class StallClient : public kit::GameFrameTest {};

constexpr uint32_t kItemType = 3001, kItemId = 0x51;
const kit::IconPicture kIcon("icon_sword.qtx");  // the sample short sword's icon
constexpr uint32_t kStallFrame = 0x308468;   // stall_frame: 48 132 104
constexpr int kTolerance = 6;
constexpr uint32_t kEditField = 0x10131A;  // the inside of an edit box's frame

// The light pixels (a text's strokes) in a rectangle of the shot.
int StallLight(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int light = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            const uint32_t p = shot.At(xx, yy);
            light += ((p >> 16) & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) > 0xA0;
        }
    return light;
}

struct StallBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

bool StallColourBox(const kit::WindowShot& shot, uint32_t colour, StallBox& box) {
    return shot.BoxOf(colour, kTolerance, box.left, box.top, box.right, box.bottom, box.count) && box.count > 0;
}

void StallKey(kit::ShownClient& client, const char* key) {
    client.x.SendKey(client.window.window, key, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    client.x.SendKey(client.window.window, key, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

const kit::GameServerDouble::Frame* LastStallFrame(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    const kit::GameServerDouble::Frame* found = nullptr;
    for (const auto& frame : frames)
        if (frame.opcode == opcode) found = &frame;
    return found;
}

TEST_F(StallClient, TheStallActionOpensTheStallAndAPricedSwordIsSoldOutOfTheInventory) {
    road.scene.level = 20;
    kit::QrItemBytes sword;
    sword.type = kItemType;
    sword.id = kItemId;
    sword.inventory = 1;
    sword.slot = 0;
    road.scene.items.push_back(sword.Bytes());
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const int W = client.window.width, H = client.window.height;

    // The inventory (at the right edge) with the sword in its first cell.
    kit::WindowShot shot;
    StallKey(client, "i");
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && (icons = kIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1;
    }, 15000)) << client.Stderr();
    const int iconX = icons[0].first, iconY = icons[0].second;

    // D opens the basic actions (240 x 260, centred); action 9 is its button at (8, 142), 72 x 26.
    StallKey(client, "d");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    road.server.ClearReceived();
    const int actionsX = (W - 240) / 2, actionsY = (H - 260) / 2;
    ASSERT_TRUE(client.x.Click(client.window.window, actionsX + 8 + 36, actionsY + 142 + 13, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1D01, 10000)) << client.Stderr();
    ASSERT_TRUE(road.server.SendFrame(0x1D01, {0}));
    StallBox frame;
    const bool opened = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && StallColourBox(shot, kStallFrame, frame) && frame.count > 300 * 100;
    }, 10000);
    shot.SaveIfAsked("stall-open");
    ASSERT_TRUE(opened) << frame.count << "\n" << client.Stderr();
    EXPECT_NEAR(frame.Width(), 300, 2);
    EXPECT_NEAR(frame.Height(), 300, 2);

    // The sword carried onto stall slot 3 opens the price input; 500 and Enter put it on slot 0.
    client.x.Drag(client.window.window, iconX, iconY, frame.left + 12 + 3 * 38 + 16, frame.top + 52 + 16);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    for (const char* key : {"5", "0", "0", "Return"}) StallKey(client, key);
    const bool listed = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kIcon.ShowsIn(shot, frame.left + 12, frame.top + 52, 32, 32);
    }, 10000);
    shot.SaveIfAsked("stall-goods");
    ASSERT_TRUE(listed) << client.Stderr();

    // The title box (at (64, 172), 224 x 20) is a sunken field with its edge and "Title" left of it;
    // it takes "abc", which stands inside it; the open button (12, 264) sends the request.
    const int fieldX = frame.left + 64, fieldY = frame.top + 172;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    EXPECT_GT(shot.CountIn(kEditField, 2, fieldX + 4, fieldY + 3, 216, 14), 216 * 14 * 9 / 10);
    EXPECT_LT(shot.CountIn(kEditField, 2, fieldX, fieldY, 1, 20), 4);
    EXPECT_GT(StallLight(shot, frame.left + 12, fieldY + 2, 50, 16), 10);
    EXPECT_EQ(StallLight(shot, fieldX + 2, fieldY + 2, 60, 16), 0);
    ASSERT_TRUE(client.x.Click(client.window.window, fieldX + 40, fieldY + 10, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const char* key : {"a", "b", "c"}) StallKey(client, key);
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && StallLight(shot, fieldX + 2, fieldY + 2, 60, 16) > 10;
    }, 5000)) << "the typed title is not inside its field";
    shot.SaveIfAsked("stall-title");
    // Beside Open the stall's lamp (100, 268; 16 x 16) stands unlit, dark red; once open it is lit green.
    auto lampPixels = [&](bool lit) {
        int n = 0;
        for (int y = frame.top + 268; y < frame.top + 284; ++y)
            for (int x = frame.left + 100; x < frame.left + 116; ++x) {
                const uint32_t p = shot.At(x, y);
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF);
                n += lit ? g > 180 && g > r + 80 : r > g + 50;
            }
        return n;
    };
    EXPECT_GT(lampPixels(false), 40);
    EXPECT_EQ(lampPixels(true), 0);
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, frame.left + 12 + 40, frame.top + 264 + 12, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1D05, 10000)) << client.Stderr();
    const auto frames = road.server.Received();
    const auto* request = LastStallFrame(frames, 0x1D05);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->body, kit::StallOpenRequestBytes("abc", {{kItemId, 1, 0, 0, 500}}));

    // The stall opens; the double sells slot 0: the sword leaves the inventory window.
    ASSERT_TRUE(road.server.SendFrame(0x1D05, {0}));
    ASSERT_TRUE(road.server.SendFrame(0x1D0A, kit::StallSoldBytes(0, 1500)));
    bool inInventory = true, stillListed = true;
    const bool sold = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        inInventory = kIcon.ShowsIn(shot, iconX - 16, iconY - 16, 32, 32);
        stillListed = kIcon.ShowsIn(shot, frame.left + 12, frame.top + 52, 32, 32);
        return !inInventory && !stillListed;
    }, 10000);
    shot.SaveIfAsked("stall-sold");
    EXPECT_TRUE(sold) << inInventory << " " << stillListed << "\n" << client.Stderr();
    EXPECT_GT(lampPixels(true), 40) << "the open stall's lamp";
    EXPECT_EQ(lampPixels(false), 0);
}

// The seller cell of row r (at (176, 88 + 40 r), 90 x 16) shows no button: its pixels are the
// window's ground, as the empty location cell beside it shows it.
bool NoSellerButton(const kit::WindowShot& shot, int x, int y, int r) {
    const int top = y + 88 + 40 * r;
    const uint32_t ground = shot.At(x + 300, top + 8);
    return shot.CountIn(ground, 10, x + 176, top, 90, 16) > 90 * 16 * 9 / 10;
}

// F opens the trade search; the server's answer of two offers fills the rows: each row's seller
// column (a button, so that a click selects the row) shows the seller's name, beside the item's.
// A row without an offer draws no seller button.
TEST_F(StallClient, TheTradeSearchShowsEachOffersSellerInItsColumn) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const int x = (client.window.width - 460) / 2, y = (client.window.height - 300) / 2;
    kit::PressKeyAndWaitTaken(client, "f", "raw key DIK 0x21 down");
    ASSERT_TRUE(kit::LetATickPass(client) && kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot shot;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    shot.SaveIfAsked("trade-search-empty");
    for (int r = 0; r < 2; ++r) EXPECT_EQ(StallLight(shot, x + 178, y + 88 + 40 * r, 86, 16), 0) << r;
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(NoSellerButton(shot, x, y, r)) << "row " << r << " before the answer";
    // The rows' scroll bar (440, 80) carries a raised thumb along its track, not a flat square.
    EXPECT_LT(shot.CommonestShareIn(x + 440, y + 92, 12, 172), 60) << "a flat thumb";
    std::vector<kit::TradeOfferBytes> offers(2);
    offers[0].seller = "Mira";
    offers[1].seller = "Odo";
    for (size_t i = 0; i < offers.size(); ++i) {
        offers[i].item.type = kItemType;
        offers[i].item.id = uint32_t(0x70 + i);
        offers[i].price = 60;
    }
    ASSERT_TRUE(road.server.SendFrame(0x1D0D, kit::TradeSearchAnswerBytes(0, 2, offers)));
    const bool filled = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && StallLight(shot, x + 178, y + 88, 86, 16) > 10 &&
               StallLight(shot, x + 178, y + 128, 86, 16) > 10;
    }, 8000);
    shot.SaveIfAsked("trade-search-sellers");
    EXPECT_TRUE(filled) << client.Stderr();
    EXPECT_GT(StallLight(shot, x + 52, y + 88, 120, 16), 10) << "the item's name";
    for (int r = 0; r < 5; ++r) EXPECT_EQ(NoSellerButton(shot, x, y, r), r >= 2) << "row " << r;
}

}  // namespace stall_client_test
