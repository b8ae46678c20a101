// Buying from another player's street stall by clicks: a second player of the demo world (on the
// server's other gate, through its own requests) opens a stall in view of the start point with its
// red potions; the client's player left-clicks that player (once to select her, once to visit), the
// stall window shows the goods, and the first goods and Buy move the potions and the money between
// the two characters: the seller is told of the sale and its money, the buyer's bags show the potions.
#include "support/DemoClientRoad.h"
#include "support/StallBodies.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace demo_player_stall_test {

constexpr uint32_t kPotion = 0x2B0001;
constexpr int64_t kPrice = 600;  // above what Bram buys (500 or less)

TEST(DemoPlayerStallRoadClient, APlayersStallIsOpenedByClicksOnItsOwnerAndItsPotionsAreBought) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    const std::vector<uint16_t> gates = kit::GatePorts(demo);
    ASSERT_EQ(gates.size(), 2u);

    // Anna stands a little right of the start point, out of the wolves' reach, and sells her two potions.
    kit::WorldPlayer anna;
    ASSERT_TRUE(anna.Enter(gates[1], "Anna", why)) << why;
    // Her place as a move report that ends where it starts: the others see her stand there (a walk
    // that ends would set her back from selling to standing on their screens).
    {
        const float x = 296056.0f + 80, y = 3906.3f, z = 285486.0f + 180;
        ASSERT_TRUE(anna.link->Send(0x1207, kit::Body(kit::LeBytes().U32(0x60006).F32(x).F32(y).F32(z).F32(x).F32(y).F32(z).U32(0).U32(0))));
    }
    const kit::WorldPlayer::Carried potion = *anna.Carrying(kPotion);
    std::vector<uint8_t> b;
    ASSERT_EQ(kit::AskCode(*anna.link, 0x1D01, {}), 0);
    ASSERT_TRUE(anna.link->Ask(0x1D05, kit::StallOpenRequestBytes("Anna's potions", {{potion.id, potion.inventory, potion.slot, 0, kPrice}}), b));
    ASSERT_EQ(b, std::vector<uint8_t>{0});

    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(demo.process.WaitForStderr("is shown the stall \"Anna's potions\"", 10000)) << demo.process.Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    game.SaveShot("player-stall-start");

    // Anna under the pointer (the hover trace names her by id). The first left click selects her: the
    // target window at the top shows her red gauge, and the player stays where it is (a walk toward a
    // merely selected player turned the view, and the next click at the same place missed her).
    int x = 0, y = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, "hover entity 0x00030180 " + std::to_string(anna.id) + "\n", x, y, -h / 10, w / 16))
        << client.Stderr();
    const size_t movesBefore = demo.process.CountInStderr(") move (");
    ASSERT_TRUE(game.Press(x, y));
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(0xC81E1E, 8, w / 2 - 100, 0, 200, 40) > 100;
    }, 5000)) << "no target window";
    EXPECT_EQ(demo.process.CountInStderr(") move ("), movesBefore) << demo.process.Stderr();
    // The second click on her visits her stall: its window (300 x 260, centred) with her goods; the
    // first goods, Buy.
    ASSERT_TRUE(game.Press(x, y));
    ASSERT_TRUE(kit::DemoAnswered(demo, "stall view")) << demo.process.Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    game.SaveShot("player-stall-view");
    const int sx = (w - 300) / 2, sy = (h - 260) / 2;
    ASSERT_TRUE(game.Press(sx + 12 + 16, sy + 52 + 16));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(game.Press(sx + 12 + 40, sy + 228 + 12));
    ASSERT_TRUE(kit::DemoAnswered(demo, "stall purchase")) << demo.process.Stderr();
    EXPECT_TRUE(demo.process.WaitForStderr("Anna sold item " + std::to_string(potion.id) + " from the stall for 600", 5000))
        << demo.process.Stderr();
    EXPECT_TRUE(demo.process.WaitForStderr("Demo bought item " + std::to_string(potion.id) + " from a stall; 9400 left", 5000))
        << demo.process.Stderr();
    // The seller hears of the sale with her money after it.
    ASSERT_TRUE(anna.link->Next(0x1D0A, b, 5000)) << "no sale notice";
    EXPECT_EQ(b, kit::StallSoldBytes(0, anna.money + kPrice));
    // The buyer's bags (I) hold the two potions they had and the two bought: the sample icon in its
    // cells (the bought ones stack on its own or take a cell of their own).
    kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down");
    EXPECT_TRUE(kit::Eventually([&] { return game.BagIcons().size() >= 2; }, 5000));
    game.SaveShot("player-stall-bought");
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
}

}  // namespace demo_player_stall_test
