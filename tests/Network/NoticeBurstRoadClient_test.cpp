// The real client in the game frame while the server double sends a burst of 3,000 coded notices
// (0x0201, a blocking box each, codes 1-255 over and over) in one write: one notice box stands, the
// frames keep the quiet game's rate and the window's close is honoured at once. A box per notice
// made some 650 boxes of 170 KB each within one dispatch, and 6 frames a second from then on.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace notice_burst_client {

constexpr uint16_t kBurstNoticeBox = 0x0201;
constexpr int kBurstNotices = 3000;
// The frames with the burst's box standing against the quiet game's, and the close's time.
constexpr double kBurstLeastFrameShare = 0.8;
constexpr int kBurstCloseMs = 1000;
constexpr size_t kBurstSecondsMeasured = 3;

TEST(NoticeBurstRoadClient, ABurstOfNoticeBoxesLeavesOneBoxTheFramesAndTheClose) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperFrameRateTrace 1\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before, 30000)) << "the game screen never stood still";
    const double quiet = kit::TracedFrameRate(client, kBurstSecondsMeasured);
    ASSERT_GT(quiet, 0.0) << "no frame-rate traces\n" << client.Stderr().substr(0, 4000);

    std::vector<std::vector<uint8_t>> burst;
    for (int i = 0; i < kBurstNotices; ++i)
        burst.push_back(kit::GameServerDouble::PlainFrame(kBurstNoticeBox, {uint8_t(1 + i % 255)}));
    ASSERT_TRUE(road.server.SendBatch(burst));
    // The box stands: the game frame lets the links go once a blocking box is up.
    ASSERT_TRUE(road.server.WaitForClientClosed(kit::kWindowWaitMs)) << "no blocking box\n" << client.Stderr().substr(0, 4000);
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("notice-burst");

    const double burstRate = kit::TracedFrameRate(client, kBurstSecondsMeasured);
    std::printf("notice burst: %.1f frames a second quiet, %.1f with the burst's box\n", quiet, burstRate);
    std::fflush(stdout);
    EXPECT_GE(burstRate, quiet * kBurstLeastFrameShare) << "the burst's boxes took the frames";

    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.x.SendDeleteWindow(client.window.window));
    int code = -1;
    ASSERT_TRUE(client.process.WaitForExit(kit::kWindowWaitMs, code)) << "the close was not honoured";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_LE(took, kBurstCloseMs) << "the close waited behind the boxes";
    EXPECT_EQ(code, 0);
}

}  // namespace notice_burst_client
