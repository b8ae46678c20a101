// The real client in the game frame against the server double, read in its chat lines: a money
// notice that only tells the balance (no change, as the server's first one as the game begins) is
// no gain and prints nothing; a gain prints its amount (the line begins with it, no blank before);
// a loss prints nothing either.
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(MoneyNoticeClient, OnlyAGainOfMoneyPrintsItsLine) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    // The balance, a gain of 250, a loss of 50: in order, so the gain's line comes after the
    // balance's was handled. The last gain tells that the loss before it was handled too.
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 0, 5000)));
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 250, 5250)));
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, -50, 5200)));
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 1000, 6200)));
    ASSERT_TRUE(client.process.WaitForStderr("chat line 6: 1,000 gold received.", 10000)) << client.Stderr();
    const std::string log = client.Stderr();
    EXPECT_EQ(client.process.CountInStderr("gold received."), 2u) << log;
    EXPECT_NE(log.find("chat line 6: 250 gold received."), std::string::npos) << log;
    client.process.Kill();
}

}  // namespace
