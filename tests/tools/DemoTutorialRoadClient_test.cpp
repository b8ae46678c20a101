// The tutorial start of a new character on the real client: the demo with --tutorial-start, a
// character made at the gate beforehand (as the character screen would) enters in tutorial room 191,
// where the client begins the tutorial. Its world introduction's Leave asks whether to leave the
// tutorial; OK ends it, and the demo takes the player to the start point by the town. No request goes
// unanswered.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>

namespace demo_tutorial_road {

TEST(DemoTutorialRoadClient, ANewCharacterBeginsInTheTutorialAndItsLeaveEndsItInTown) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh", "--tutorial-start"}, why)) << why;
    const std::vector<uint16_t> gates = kit::GatePorts(demo);
    ASSERT_EQ(gates.size(), 2u);
    {
        kit::GameLink link(gates[1]);
        std::map<int32_t, std::string> listed;
        int32_t id = 0;
        ASSERT_TRUE(link.Gate(listed));
        ASSERT_EQ(listed.size(), 2u) << "Demo and Guest";
        ASSERT_EQ(link.Create("Novice", id), 0);
    }
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why, "setvariable CharacterIndex 3\n")) << why;
    kit::ShownClient& client = game.client;
    ASSERT_TRUE(kit::DemoLogged(demo, "character Novice entered the game", 5000)) << demo.process.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("tutorial begun", 20000)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", 30000)) << client.Stderr();
    game.SaveShot("tutorial-begun");

    // The tutorial's world introduction (07_Kavel_World.ui, 300 x 320, 50 from the left, centred upright)
    // comes; its Leave asks whether to leave the tutorial (07_tutoconfirm.ui, 260 x 120, centred).
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(client.process.WaitForStderr("window 326 open", 20000)) << client.Stderr();
    game.SaveShot("tutorial-world");
    ASSERT_TRUE(game.Press(50 + 240, h / 2 - 160 + 296));  // Leave
    ASSERT_TRUE(client.process.WaitForStderr("window 333 open", 8000)) << client.Stderr();
    game.SaveShot("tutorial-confirm");
    ASSERT_TRUE(game.Press(w / 2 - 130 + 70, h / 2 - 60 + 96));  // OK
    ASSERT_TRUE(client.process.WaitForStderr("tutorial ended", 8000)) << client.Stderr();
    ASSERT_TRUE(kit::DemoAnswered(demo, "warp answered: out of the tutorial", 0, 8000)) << demo.process.Stderr();
    game.SaveShot("tutorial-town");
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
    kit::StopWith(demo, SIGTERM);
}

}  // namespace demo_tutorial_road
