// The real client in the game frame while the server double floods it with 100,000 set-file answers
// (0x1A2E, each the server's copy: written over the character's file and laid out again). A frame
// takes only what was queued when it began, within its time budget: the client goes on drawing,
// walks where a person clicks and closes when asked, long before the flood is through.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace dispatch_flood_client {

constexpr uint16_t kFloodSetFileAnswer = 0x1A2E, kFloodWalkReport = 0x1207;
constexpr uint32_t kFloodAnswers = 100000, kFloodBatch = 200;
constexpr const char* kFloodLaidOut = "set file: answer laid out";
constexpr const char* kFloodFrameRate = "frame rate: ";
// A close request is honoured within this, however many answers still wait.
constexpr int kFloodCloseMs = 2000;

TEST(DispatchFloodRoadClient, AFloodOfSetFileAnswersLeavesTheClientDrawingTakingAClickAndClosing) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperFrameRateTrace 1\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;

    // The flood goes out from a thread of its own: the client reads it only as fast as it lays the
    // answers out, so the writes wait on the socket; they fail once the client has gone.
    const std::vector<uint8_t> answer = road.Bar0SetFileAnswer();
    std::atomic<uint32_t> sent{0};
    std::thread flood([&] {
        std::vector<std::vector<uint8_t>> batch(kFloodBatch, kit::GameServerDouble::PlainFrame(kFloodSetFileAnswer, answer));
        while (sent < kFloodAnswers && road.server.SendBatch(batch)) sent += kFloodBatch;
    });
    struct Joined {
        std::thread& thread;
        kit::ShownClient& client;
        ~Joined() {
            client.process.Kill();  // ends the writes if a check failed first
            thread.join();
        }
    } joined{flood, client};

    // The flood is being taken, and frames go on being drawn meanwhile: two more seconds traced.
    const size_t laidOut = client.process.CountInStderr(kFloodLaidOut);
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kFloodLaidOut, laidOut + 20, kit::kWindowWaitMs)) << "the flood was not taken";
    const size_t seconds = client.process.CountInStderr(kFloodFrameRate);
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kFloodFrameRate, seconds + 1, kit::kWindowWaitMs))
        << "no frames while the flood was taken\n" << client.Stderr().substr(0, 4000);
    EXPECT_LT(client.process.CountInStderr(kFloodLaidOut), laidOut + kFloodAnswers) << "the flood was through already";

    // A click on the ground below the player walks it: the walk is reported while answers still wait.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, client.window.width / 2, client.window.height / 2 + 150, 1));
    EXPECT_TRUE(road.WaitForRequest(kFloodWalkReport, kit::kWindowWaitMs)) << "the click was not taken";
    EXPECT_LT(client.process.CountInStderr(kFloodLaidOut), laidOut + kFloodAnswers) << "the flood was through already";

    // Closed as a window manager closes it: the client ends well within 2 s.
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.x.SendDeleteWindow(client.window.window));
    int code = -1;
    ASSERT_TRUE(client.process.WaitForExit(kit::kWindowWaitMs, code)) << "the close was not honoured";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_LE(took, kFloodCloseMs) << "the close waited behind the flood";
    EXPECT_EQ(code, 0) << "a frame went on after the close";
    EXPECT_LT(client.process.CountInStderr(kFloodLaidOut), laidOut + kFloodAnswers) << "the flood was through already";
}

}  // namespace dispatch_flood_client
