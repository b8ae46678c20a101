// A box the client raises during the map login (the missing-data box of a player type the data has
// no template for) waits for its answer in a window of its own while the link goes on: answered long
// after the link's time-outs, the login goes on into the game; a termination request while it is up
// ends the client.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/MapLoginBodies.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A player type (kind 3) whose template the sample data lacks.
constexpr uint32_t kUntemplatedPlayerType = 0x30777;
constexpr const char* kBoxCaption = "loading err [GetCollisionBase]";
// The client's map-login time-out made 6 s (its developer setting): the box is held twice as long, so
// a step's time that counted the box's would end the login.
constexpr int kStepTimeoutSeconds = 6;
constexpr int kHoldSeconds = 2 * kStepTimeoutSeconds;

class BoxDuringMapLogin : public testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no display";
        road.client.env.push_back({"KAVEL_NO_BOXES", ""});  // boxes wait for a person, as in play
        road.client.process.allowLoadingReports = true;
    }
    void TearDown() override {
        stop = true;
        if (serving.joinable()) serving.join();
    }

    // The character chosen, then the map login served on its own thread, its first answer naming
    // the untemplated type: the client's box comes up while its loading screen waits on it.
    bool RaiseBox(kit::X11WindowInfo& box, std::string& why) {
        if (!road.EnterCharacterChoice(root, why, "setvariable CharacterIndex 1\nsetvariable DeveloperMapLoginTimeout " +
                                                      std::to_string(kStepTimeoutSeconds) + "\n"))
            return false;
        kit::MapLoginScene scene = road.scene;
        scene.typeWord = kUntemplatedPlayerType;
        serving = std::thread([this, scene] {
            kit::MapLoginScript script(road.server, scene);
            script.stop = [this] { return stop.load(); };
            answered = script.Run([] {}, (kHoldSeconds + 60) * 1000);
            served = true;
        });
        if (!road.client.process.WaitForStderr(std::string("[") + kBoxCaption + "]", 60000)) {
            why = "no box during the map login\n" + road.client.Stderr();
            return false;
        }
        if (!road.client.x.WaitForTitledWindow(road.client.process.Pid(), kBoxCaption, 30000, box)) {
            why = "the box has no window of its own\n" + road.client.Stderr();
            return false;
        }
        // Drawn in the window it first showed: a window made again at the first draw leaves a
        // person (and this test) holding one that is gone.
        if (!kit::WaitForBoxDrawn(road.client.x, box)) {
            why = "the box is not drawn readable in the window it showed\n" + road.client.Stderr();
            return false;
        }
        return true;
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    std::thread serving;
    std::atomic<bool> stop{false}, served{false};
    std::vector<uint16_t> answered;
};

TEST_F(BoxDuringMapLogin, AnsweredLongAfterTheTimeOutsTheLoginGoesOnIntoTheGame) {
    kit::X11WindowInfo box;
    std::string why;
    ASSERT_TRUE(RaiseBox(box, why)) << why;
    std::this_thread::sleep_for(std::chrono::seconds(kHoldSeconds));  // a person reading the box
    ASSERT_TRUE(road.client.x.SendKey(box.window, "Return", true));
    ASSERT_TRUE(road.client.x.SendKey(box.window, "Return", false));
    ASSERT_TRUE(road.client.process.WaitForStderr(kit::GameRoad::kGameFrameTrace, 60000)) << road.client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return served.load(); }, 10000));
    ASSERT_FALSE(answered.empty());
    EXPECT_EQ(answered.back(), 0xD10E);
}

TEST_F(BoxDuringMapLogin, ATerminationRequestWhileTheBoxIsUpEndsTheClient) {
    kit::X11WindowInfo box;
    std::string why;
    ASSERT_TRUE(RaiseBox(box, why)) << why;
    ASSERT_EQ(kill(road.client.process.Pid(), SIGTERM), 0);
    int code = -1;
    EXPECT_TRUE(road.client.process.WaitForExit(30000, code)) << road.client.Stderr();
}

}  // namespace
