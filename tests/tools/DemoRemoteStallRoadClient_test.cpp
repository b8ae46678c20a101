// The real client buying from Mira's stall from afar in the demo world, by clicks: Demo bought the
// travel merchant's remote trade ticket beforehand as a client's bytes and stands in the town, well
// beyond the stall's reach of Mira. F opens the trade search (460 x 300, centred): "potion" typed,
// Search lists Mira's potions; a double click on the first row's seller asks whether to open her
// stall with the ticket; OK uses it (the demo's remote visit), her stall window (300 x 260, centred)
// opens with her goods however far she stands; the first goods and Buy buy them. The ticket is gone
// from the bags and the bought potions are in them.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_remote_stall_road {

constexpr uint32_t kTravelMerchant = 0x50066, kTravelMerchantId = 660, kTicket = 0x2F1009;
const kit::IconPicture kTicketIcon("icon_ticket.qtx");

TEST(DemoRemoteStallRoadClient, ATicketOpensMirasStallFromAfarAndItsGoodsAreBought) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // The ticket from the travel merchant (left of the banker); then 700 right of the start point,
    // some 1,100 from Mira's stall (420 left, 100 behind).
    ASSERT_TRUE(kit::BuyAndStand(demo, {{-220.0f, -20.0f, kTravelMerchant, kTravelMerchantId, kTicket, 1, 1}}, 700.0f, 0.0f, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << game.client.Stderr();
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    // The trade search: "potion" typed into its box, Search.
    const int sx = (w - 460) / 2, sy = (h - 300) / 2;
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "f", "raw key DIK 0x21 down")) << client.Stderr();
    kit::WindowShot empty;
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(empty.Read(client.x, client.window));
    ASSERT_TRUE(game.Press(sx + 12 + 100, sy + 30 + 10));
    ASSERT_TRUE(kit::LetATickPass(client));
    game.Type({"p", "o", "t", "i", "o", "n"});
    ASSERT_TRUE(game.Press(sx + 220 + 30, sy + 30 + 10));
    ASSERT_TRUE(kit::DemoAnswered(demo, "trade search")) << demo.process.Stderr();
    // The first row's seller (176, 88; 90 x 16) shows Mira's name.
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot now;
        return now.Read(client.x, client.window) && kit::ChangedIn(now, empty, sx + 176, sy + 88, 90, 16) > 40;
    }, 10000))
        << "no offers listed\n" << client.Stderr();
    game.SaveShot("demo-remote-stall-search");

    // A double click on her name: the question box (upper quarter); its OK uses the ticket.
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, sx + 176 + 45, sy + 88 + 8));
    int okX = 0, okY = 0;
    ASSERT_TRUE(game.MessageBoxOk(before, okX, okY, 10000)) << "no question box\n" << client.Stderr();
    game.SaveShot("demo-remote-stall-question");
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::DemoAnswered(demo, "remote stall visit")) << demo.process.Stderr();
    EXPECT_TRUE(kit::DemoLogged(demo, "used a remote trade ticket on Mira's stall; 0 left")) << demo.process.Stderr();

    // Her stall window over the search, with her goods: the first goods, Buy. It stays open while
    // Mira stands beyond the stall's reach.
    const int tx = (w - 300) / 2, ty = (h - 260) / 2;
    ASSERT_TRUE(kit::Eventually([&] { return !game.Icons(tx + 8, ty + 48, 40, 40).empty(); }, 10000))
        << "no stall goods\n" << client.Stderr();
    game.SaveShot("demo-remote-stall-open");
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(game.Press(tx + 12 + 16, ty + 52 + 16));
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(game.Press(tx + 12 + 40, ty + 228 + 12));
    ASSERT_TRUE(kit::DemoAnswered(demo, "stall purchase")) << demo.process.Stderr() << client.Stderr();
    EXPECT_TRUE(kit::DemoLogged(demo, "from a stall; ")) << demo.process.Stderr();
    game.SaveShot("demo-remote-stall-bought");

    // The ticket left the bags (I).
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down")) << client.Stderr();
    EXPECT_TRUE(kit::WithinTicksAndTime(client, [&] { return game.BagIcons(kTicketIcon).empty() && !game.BagIcons().empty(); },
                                        30, 20000))
        << "the ticket is still in the bags";
    game.SaveShot("demo-remote-stall-bags");
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_remote_stall_road
