// The demo world's area-occupation war on the real client: the demo runs the war on a short clock of
// its own (a 48 s cycle: 24 s of applications, then 8 s each of the call-up, the war and its end); the
// client, straight in the game with its first character on the meadow (no war area), shows the war's
// banner when it begins and again when it ends, as the server's state notices say; the end's cheer
// (a social action) is answered too. No request goes unanswered.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>
#include <thread>

namespace demo_area_war_road {

// The banner's pictures (areawin_banner0.qtx.solid, 320 x 64: the war has begun; areawin_banner7, the
// left half of the end's, 160 x 64), a fifth down the screen, centred.
constexpr uint32_t kBegunBanner = 0xC82828, kOverBanner = 0x28C828;
// The guild war keeper's siege charge of area 2.
constexpr uint32_t kSiegeChargeTwo = 0x2F1302;
const kit::IconPicture kChargeIcon("icon_siege_charge_2.qtx");

TEST(DemoAreaWarRoadClient, TheScoreWindowComesWithTheWarAndGoesAtItsEnd) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh", "--war-period", "48"}, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", 30000)) << client.Stderr();
    const int w = client.window.width, h = client.window.height;
    const auto banner = [&](uint32_t colour) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, 6, (w - 320) / 2, h / 5, 320, 64) : -1;
    };
    ASSERT_TRUE(kit::DemoLogged(demo, "the area-occupation war: state 3 for Demo", 45000)) << demo.process.Stderr();
    int shown = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (shown = banner(kBegunBanner)) > 320 * 64 / 2; }, 4000))
        << shown << "\n" << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("area-war-begun");
    }
    ASSERT_TRUE(kit::DemoLogged(demo, "the area-occupation war: state 4 for Demo", 12000)) << demo.process.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return (shown = banner(kOverBanner)) > 160 * 64 / 2; }, 4000)) << shown;
    EXPECT_TRUE(kit::DemoAnswered(demo, "social action", 0, 5000)) << demo.process.Stderr();
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
    client.process.Kill();
    kit::StopWith(demo, SIGTERM);
}

// The war by clicks, on a guild master whose guild is founded beforehand and who bought a siege charge
// of area 2 at the guild war keeper: a 144 s cycle (72 s of applications, then 24 s each), long enough
// for the 30 s a player stands in a war area before he may register an item there. While
// applications are open, the guild war keeper's area-occupation row opens the war NPC's application
// page (the demo tells the client that applications are open and lists the Wayfarers); Apply, area
// 1's box and OK apply: area 1 has the Wayfarers, so the guild is placed in area 2 (its area flags).
// Once the call-up begins, the gate right-clicked opens the entrance with area 2 chosen from the
// flags; OK opens the spawn points, the second of which sends the entry. The player is put in war area
// 2 on map piece 4-0, where a click picks the area's statue; the war's start opens the war information
// and score windows there, a click on the statue strikes it until it falls to the guild (its title
// then the guild's name), the
// seconds it stands there score for the guild, which takes area 2 at the war's end, and the player is
// sent out to the Hillside's portal. No request goes unanswered.
TEST(DemoAreaWarEntryRoadClient, TheMasterAppliesEntersAreaTwoStrikesItsStatueAndItsGuildTakesTheArea) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh", "--war-period", "144"}, why)) << why;
    const auto begun = std::chrono::steady_clock::now();
    {
        kit::WorldPlayer founder;
        ASSERT_TRUE(founder.Enter(kit::GatePort(demo), "Demo", why, false)) << why;
        ASSERT_EQ(kit::FoundAGuild(founder, "Lanterns"), 0) << demo.process.Stderr();
        // The keeper's siege charge of area 2 (its guild-war page; 500).
        std::vector<uint8_t> bought;
        ASSERT_TRUE(founder.link->Ask(0x1513, kit::BytesOf(kit::LeBytes(20).At(0).U32(0x5001F).U32(690).U32(kSiegeChargeTwo).At(16).U8(1)),
                                      bought));
        ASSERT_FALSE(bought.empty());
        ASSERT_EQ(bought[0], 0) << demo.process.Stderr();
        // On the guild street, 200 nearer the camera than the keeper, the war gate beyond it.
        ASSERT_TRUE(founder.MoveTo(kit::kWarKeeperDx, kit::kGuildStreetDz - 200));
    }
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", 30000)) << client.Stderr();
    const int w = client.window.width, h = client.window.height;
    // Applications are open for the first 72 s of each 144 s war: a starved client that came in with
    // less than 24 s of them left applies in the next war, as a player would.
    const auto opened = [&] { return demo.process.CountInStderr(": applications open"); };
    const double into = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (std::fmod(into, 144.0) > 48.0) {
        const size_t before = opened();
        ASSERT_TRUE(kit::Eventually([&] { return opened() > before; }, 150000)) << demo.process.Stderr();
    }

    // The keeper (ahead) and its "Area occupation war" row (action 66): the application page
    // (GuildWar_1.ui, 420 x 300, its frame 0x1E2C46) asks for the list.
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, 0x5001F, 0, 66, why, -h / 16)) << why << client.Stderr();
    ASSERT_TRUE(kit::DemoAnswered(demo, "war applications", 0, 5000)) << demo.process.Stderr();
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.BoxOf(0x1E2C46, 3, left, top, right, bottom, count) &&
               right - left + 1 >= 400 && bottom - top + 1 >= 260;
    }, 5000)) << client.Stderr();
    game.SaveShot("area-war-applications");
    const int pageX = right + 1 - 420, pageY = bottom + 1 - 300;
    // Apply (10, 270): the area pop-up (GuildWar_Select.ui) at the page's middle; area 1's box
    // (20, 28), then OK (20, 100).
    ASSERT_TRUE(game.Press(pageX + 10 + 40, pageY + 270 + 11));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const int popX = pageX + 210, popY = pageY + 150;
    ASSERT_TRUE(game.Press(popX + 20 + 8, popY + 28 + 8));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(game.Press(popX + 20 + 35, popY + 100 + 11));
    ASSERT_TRUE(kit::DemoLogged(demo, "Lanterns applied for the war: area 2", 5000)) << demo.process.Stderr();
    const size_t appliedAt = demo.process.Stderr().find("Lanterns applied for the war: area 2");
    game.SaveShot("area-war-applied");
    // The page's close button (400, 2).
    ASSERT_TRUE(game.Press(pageX + 408, pageY + 10));

    // The call-up (or, on a slow start, the war itself) of the war applied for opens the gate.
    ASSERT_TRUE(kit::Eventually([&] {
        const std::string log = demo.process.Stderr();
        return log.find("war: state 2 for Demo", appliedAt) != std::string::npos ||
               log.find("war: state 3 for Demo", appliedAt) != std::string::npos;
    }, 110000)) << demo.process.Stderr();

    // The gate (left of the keeper: left of the middle; its upper part, which no passer-by covers)
    // right-clicked: the entrance window (GuildWar_Entrance.ui, 240 x 180, centred) opens at once, area
    // 2 chosen.
    int x = 0, y = 0;
    ASSERT_TRUE(kit::PointAtHover(client, "entity 0x0005001B", x, y, -h / 16, -w / 8)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
    ASSERT_TRUE(client.process.WaitForStderr("window 217 open", 5000)) << client.Stderr();
    game.SaveShot("area-war-entrance");
    const int ex = w / 2 - 120, ey = h / 2 - 90;
    ASSERT_TRUE(game.Press(ex + 120, ey + 159));  // OK: the spawn points (240 x 150, centred)
    ASSERT_TRUE(client.process.WaitForStderr("window 219 open", 5000)) << client.Stderr();
    const int sx = w / 2 - 120, sy = h / 2 - 75;
    ASSERT_TRUE(game.Press(sx + 172, sy + 60));  // the second spawn point
    ASSERT_TRUE(kit::DemoLogged(demo, "Demo arrived in war area 2", 10000)) << demo.process.Stderr();
    const auto arrived = std::chrono::steady_clock::now();
    // The area's statue stands 400 out of the spawn point (above the middle): a click picks it (the
    // target window shows it, its life full) and the player walks up to it.
    int sx2 = 0, sy2 = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, " 0x00470001 ", sx2, sy2, -h / 8)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, sx2, sy2, 1));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();

    // The war begins with the player in the area: the information and the score windows open.
    ASSERT_TRUE(kit::DemoLogged(demo, "the area-occupation war: state 3 for Demo", 40000, appliedAt)) << demo.process.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("window 218 open", 5000)) << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("window 308 open", 5000)) << client.Stderr();
    EXPECT_TRUE(kit::DemoAnswered(demo, "war points", 0, 5000)) << demo.process.Stderr();
    game.SaveShot("area-war-inside");

    // A player may register an item in a war area once he has stood there 30 s (the client's own
    // rule: a right click before that is told to wait).
    std::this_thread::sleep_until(arrived + std::chrono::seconds(31));
    ASSERT_TRUE(kit::PointAtHover(client, "foe 0x00470001", x, y, -h / 8)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
    ASSERT_TRUE(client.process.WaitForStderr("window 216 open", 5000)) << client.Stderr();
    game.SaveShot("area-war-register");
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true) && client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> charges;
    ASSERT_TRUE(kit::Eventually([&] { return (charges = game.BagIcons(kChargeIcon)).size() == 1; }, 10000))
        << charges.size() << " charges in the bags";
    const int rx = w / 2 - 90, ry = h / 2 - 60;  // the registration window; its slot at 74, 36
    ASSERT_TRUE(game.Carry(charges[0].first, charges[0].second, rx + 74 + 16, ry + 36 + 16));
    ASSERT_TRUE(kit::Eventually([&] { return game.Shows(kChargeIcon, rx + 74, ry + 36, 32, 32); }, 10000))
        << "the charge is not on the slot\n" << client.Stderr();
    game.SaveShot("area-war-register-slot");
    ASSERT_TRUE(game.Press(rx + 50 + 40, ry + 90 + 11));  // Register
    ASSERT_TRUE(kit::DemoAnswered(demo, "war item registration", 0, 5000)) << demo.process.Stderr();
    EXPECT_TRUE(kit::DemoLogged(demo, "Demo's charge strikes the statue of area 2 for 500 (500 left)", 5000)) << demo.process.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("window 216 closed", 5000)) << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("war object 0x00470001 262146: life 500", 5000)) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return game.BagIcons(kChargeIcon).empty(); }, 10000)) << "the charge stayed in the bags";
    game.SaveShot("area-war-registered");
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true) && client.x.SendKey(client.window.window, "i", false));

    // In the war the statue, nobody's, is a foe: a click on it, picked, strikes it until it falls to
    // the Lanterns; it stands again at full life, its title their name.
    ASSERT_TRUE(kit::PointAtHover(client, "foe 0x00470001", x, y, -h / 8)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(kit::DemoAnswered(demo, "statue strike", 0, 5000)) << demo.process.Stderr();
    ASSERT_TRUE(kit::DemoLogged(demo, "the statue of area 2 falls to Lanterns", 8000)) << demo.process.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("war object 0x00470001 262146: life 1000, shown as Lanterns", 5000))
        << client.Stderr();
    game.SaveShot("area-war-statue-taken");

    // Its end: area 2 is the Lanterns'; the player is sent out by the bound portal, the windows closed.
    ASSERT_TRUE(kit::DemoLogged(demo, "area 2 goes to Lanterns", 40000)) << demo.process.Stderr();
    ASSERT_TRUE(kit::DemoLogged(demo, "warp answered: out of the war area", 15000)) << demo.process.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("window 308 closed", 5000)) << client.Stderr();
    game.SaveShot("area-war-out");
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
    kit::StopWith(demo, SIGTERM);
}

}  // namespace demo_area_war_road
