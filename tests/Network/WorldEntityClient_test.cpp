#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The real client at its gate answers the battlefield query at once and refuses a trap appear of
// the wrong kind with an engine error that reaches the report host.
TEST(WorldEntityClient, BattlefieldQueryIsAnsweredAndAWrongTrapIsReported) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameServerDouble gate;
    kit::HttpTestServer reports;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why,
                                             "setvariable DeveloperGateServer " + gate.HostPort() +
                                                 "\nsetvariable DeveloperGateService 4\nsetvariable BugReportHost " +
                                                 reports.HostPort() + "\n"))
        << why;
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

    // Kind 64 where a trap (65) belongs.
    const std::string trap =
        kit::LeBytes().U32(0x400001).U32(5).F32(0).F32(0).F32(0).U8(0).I32(0).I32(1).I32(1).I32(1).I32(1).U16(1).U8(0).Str();
    ASSERT_TRUE(gate.SendFrame(0x120B, std::vector<uint8_t>(trap.begin(), trap.end())));
    bool reported = false;
    for (int i = 0; i < 50 && !reported; ++i) {
        for (const auto& request : reports.Requests())
            reported = reported || request.body.find("Not%20Trap%21") != std::string::npos;
        if (!reported) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(reported) << client.Stderr();
    client.process.Kill();
}

}  // namespace
