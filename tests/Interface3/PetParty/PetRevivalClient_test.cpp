// The real client in the game frame against the server double: the bag holds a dead teleport pet
// (option 47 set) beside the sample revival scroll; the sample world's pet keeper is right-clicked
// with X events and its revival row opens window 51 with the inventory; the pet dragged from its bag
// cell onto the pet slot shows its icon there; revive sends 0x0115 with the keeper's id word and the
// pet's serial, inventory and slot, and closes the window; the double's answer clears the dead mark
// (a second drop of the now live pet is refused and leaves the slot empty) and posts its line.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pet_revival_client {

constexpr uint32_t kPetType = 0x3E0003, kPetId = 0x75, kScrollType = 0x2F1003, kScrollId = 0x76;
constexpr uint32_t kKeeper = 0x50008, kKeeperId = 604;  // job 263
constexpr int kRevivalRow = 49;                        // its pet revival row's action
constexpr uint32_t kPetFrame = 0x221E30;
const kit::IconPicture kPetIcon("icon_pet.qtx"), kScrollIcon("icon_scroll_green.qtx");

std::vector<uint8_t> RevivalBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

struct RevivalRect {
    int x, y, w, h;
};

std::vector<uint32_t> RevivalPicture(kit::ShownClient& client, const RevivalRect& r) {
    std::vector<uint32_t> rgb;
    client.x.ReadPixels(client.window.window, r.x, r.y, r.w, r.h, rgb);
    return rgb;
}

double RevivalChanged(kit::ShownClient& client, const RevivalRect& r, const std::vector<uint32_t>& before) {
    const auto now = RevivalPicture(client, r);
    if (now.empty() || now.size() != before.size()) return 0.0;
    size_t differ = 0;
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != before[i];
    return double(differ) / double(now.size());
}

// The middle of the first icon of the picture on the screen.
bool RevivalIconMiddle(const kit::WindowShot& shot, const kit::IconPicture& picture, int& x, int& y) {
    const auto icons = picture.Find(shot, 0, 0, shot.width, shot.height);
    if (icons.empty()) return false;
    x = icons[0].first, y = icons[0].second;
    return true;
}

// Window 51 ("Pet_Revive_2.ui", 240 x 200, the pet frame below its 20-pixel title bar): the origin
// from the first row that holds 230 frame pixels in a run. The frame is one flat colour, matched
// closely: the skin's panel bodies (the inventory beside it) shade through colours a few steps away.
bool FindRevivalWindow(const kit::WindowShot& shot, int& left, int& top) {
    for (int yy = 0; yy < shot.height; ++yy) {
        int run = 0;
        for (int xx = 0; xx < shot.width; ++xx) {
            run = kit::WindowShot::Near(shot.At(xx, yy), kPetFrame, 2) ? run + 1 : 0;
            if (run == 230) {
                left = xx - 229;
                top = yy - 20;
                return true;
            }
        }
    }
    return false;
}

TEST(PetRevivalClient, TheKeepersRowRevivesADeadPetForMoney) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    kit::QrItemBytes pet;
    pet.type = kPetType;
    pet.id = kPetId;
    pet.inventory = 1;
    pet.slot = 0;
    pet.options = {{47, 1}};
    road.scene.items.push_back(pet.Bytes());
    kit::QrItemBytes scroll;
    scroll.type = kScrollType;
    scroll.id = kScrollId;
    scroll.inventory = 1;
    scroll.slot = 1;
    road.scene.items.push_back(scroll.Bytes());
    std::string why;
    // The revival row needs content switch 49, which the test service (KV_9.9.9.9) has on.
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 10000, 10000)));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();

    // The keeper appears under the player and is right-clicked where the pointer finds it; its talk
    // menu (a textless trade row first: its function code carries the shop bit) traces where its
    // revival row is drawn, and that row, clicked once, opens window 51 with the inventory.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kKeeper, kKeeperId)) << client.Stderr();
    kit::WindowShot shot;
    int left = 0, top = 0;
    auto openRevival = [&](const std::string& name) {
        if (!kit::ClickNpcMenuAction(client, kKeeper, 0, kRevivalRow, why)) return false;
        const bool opened =
            kit::Eventually([&] { return shot.Read(client.x, client.window) && FindRevivalWindow(shot, left, top); }, 10000);
        shot.SaveIfAsked(name);
        return opened;
    };
    ASSERT_TRUE(openRevival("revival-window")) << why << "\n" << client.Stderr();

    // The pet's bag cell lies left of the scroll's (cells 40 pixels apart); dragged onto the pet slot
    // (104, 40) its icon shows there.
    int scrollX = 0, scrollY = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && RevivalIconMiddle(shot, kScrollIcon, scrollX, scrollY);
    }, 5000)) << client.Stderr();
    const int slotX = left + 104, slotY = top + 40;
    EXPECT_FALSE(kPetIcon.ShowsIn(shot, slotX, slotY, 32, 32));
    ASSERT_TRUE(client.x.Drag(client.window.window, scrollX - 40, scrollY, slotX + 16, slotY + 16));
    const bool placed = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kPetIcon.ShowsIn(shot, slotX, slotY, 32, 32);
    }, 5000);
    shot.SaveIfAsked("revival-placed");
    ASSERT_TRUE(placed) << client.Stderr();

    // Revive (20, 166, 80 x 24): 0x0115 {keeper id word, pet serial, inventory 1, slot 0}; the window
    // closes.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, left + 60, top + 178, 1));
    ASSERT_TRUE(road.WaitForRequest(0x0115, 5000)) << "no revival request\n" << client.Stderr();
    std::vector<uint8_t> body;
    for (const auto& f : road.server.Received())
        if (f.opcode == 0x0115) body = f.body;
    EXPECT_EQ(body, (std::vector<uint8_t>{0x5C, 0x02, 0x00, 0x00, 0x75, 0x00, 0x00, 0x00, 0x01, 0x00}));
    EXPECT_TRUE(kit::Eventually([&] {
        int l = 0, t = 0;
        return shot.Read(client.x, client.window) && !FindRevivalWindow(shot, l, t);
    }, 3000)) << client.Stderr();

    // The answer (20 bytes: result, serial, inventory, slot, options 43, 42, 44 at 7-9, the count at
    // 11, the money at 12) posts its line among the notices left of the inventory, below the centre.
    const RevivalRect chat{w - 300 - 160, h / 2 + 100, 160, 80};
    const auto chatBefore = RevivalPicture(client, chat);
    kit::LeBytes answer(20);
    answer.At(0).U8(0).U32(kPetId).U8(1).U8(0).U8(10).U8(0).U8(0).U8(0).U8(0).I64(9000);
    ASSERT_TRUE(road.server.SendFrame(0x0115, RevivalBytes(answer)));
    EXPECT_TRUE(kit::Eventually([&] { return RevivalChanged(client, chat, chatBefore) > 0.01; }, 3000))
        << client.Stderr();
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("revival-answered");

    // The dead mark is gone: the keeper's row again, and the pet dropped on the slot is refused.
    ASSERT_TRUE(openRevival("revival-again")) << why << "\n" << client.Stderr();
    ASSERT_TRUE(client.x.Drag(client.window.window, scrollX - 40, scrollY, left + 120, top + 56));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(shot.Read(client.x, client.window));
    shot.SaveIfAsked("revival-live-refused");
    EXPECT_FALSE(kPetIcon.ShowsIn(shot, left + 104, top + 40, 32, 32));

    client.process.Kill();
}

// The revival scroll pays for the revival it opens window 51 for: double-clicked in the bags it
// opens the window with one line naming the scroll in place of the keeper's three money prices
// (10, 84 / 102 / 120, 220 x 14 each); opened again at the keeper the prices are back.
TEST(PetRevivalClient, TheRevivalScrollsWindowSaysTheScrollPaysInPlaceOfThePrices) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    kit::QrItemBytes pet;
    pet.type = kPetType, pet.id = kPetId, pet.inventory = 1, pet.slot = 0;
    pet.options = {{47, 1}};
    road.scene.items.push_back(pet.Bytes());
    kit::QrItemBytes scroll;
    scroll.type = kScrollType, scroll.id = kScrollId, scroll.inventory = 1, scroll.slot = 1;
    road.scene.items.push_back(scroll.Bytes());
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;
    int left = 0, top = 0, scrollX = 0, scrollY = 0;
    const auto lines = [&](int& first, int& second, int& third) {
        first = shot.CountLightIn(left + 10, top + 84, 220, 14);
        second = shot.CountLightIn(left + 10, top + 102, 220, 14);
        third = shot.CountLightIn(left + 10, top + 120, 220, 14);
    };
    kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down");
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && RevivalIconMiddle(shot, kScrollIcon, scrollX, scrollY);
    }, 10000)) << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, scrollX, scrollY));
    ASSERT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window) && FindRevivalWindow(shot, left, top); }, 10000))
        << client.Stderr();
    int first = 0, second = 0, third = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        shot.Read(client.x, client.window);
        lines(first, second, third);
        return first > 60 && second == 0 && third == 0;
    }, 5000)) << first << " " << second << " " << third << "\n" << client.Stderr();
    shot.SaveIfAsked("revival-scroll-pays");

    // Closed (its X at 216, 2) and opened at the keeper: the three prices.
    ASSERT_TRUE(client.x.Click(client.window.window, left + 226, top + 10, 1));
    ASSERT_TRUE(kit::Eventually([&] {
        int l = 0, t = 0;
        return shot.Read(client.x, client.window) && !FindRevivalWindow(shot, l, t);
    }, 5000)) << client.Stderr();
    ASSERT_TRUE(road.ShowNpcAtPlayer(kKeeper, kKeeperId)) << client.Stderr();
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kKeeper, 0, kRevivalRow, why)) << why << "\n" << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window) || !FindRevivalWindow(shot, left, top)) return false;
        lines(first, second, third);
        return first > 40 && second > 40 && third > 40;
    }, 10000)) << first << " " << second << " " << third << "\n" << client.Stderr();
    shot.SaveIfAsked("revival-prices");
    client.process.Kill();
}

}  // namespace pet_revival_client
