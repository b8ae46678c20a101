#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The real client at its gate answers the battlefield query at once.
TEST(WorldEntityClient, BattlefieldQueryIsAnsweredAtOnce) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameServerDouble gate;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, kit::GateConfig(gate.HostPort()))) << why;
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(gate.WaitForClient(kit::kWindowWaitMs)) << client.Stderr();

    ASSERT_TRUE(gate.SendFrame(0x2805, {1, 0, 0, 0}));
    bool answered = false;
    for (int i = 0; i < 50 && !answered; ++i) {
        for (const auto& frame : gate.Received())
            if (frame.opcode == 0x2806) {
                EXPECT_EQ(frame.body, std::vector<uint8_t>(1, 0));
                answered = true;
            }
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(answered) << client.Stderr();

    client.process.Kill();
}

}  // namespace
