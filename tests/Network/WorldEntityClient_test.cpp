#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

std::string Bodies(const kit::HttpTestServer& reports) {
    std::string all;
    for (const auto& request : reports.Requests()) all += request.body.substr(0, 300) + "\n";
    return all;
}

bool Reported(const kit::HttpTestServer& reports, const std::string& encoded) {
    for (const auto& request : reports.Requests())
        if (request.body.find(encoded) != std::string::npos) return true;
    return false;
}

// The real client at its gate answers the battlefield query and echoes the keep-alive at once; a
// trap appear of the wrong kind is refused with an engine error that reaches the report host; a
// guild statue of a guild the client does not know asks the server for the guild's name.
//
// Under the release program name the client sends one report at a time (a report with the bypass
// key lets the next through), so the refused trap comes first: a report sent after another one of
// the run is dropped on purpose.
TEST(WorldEntityClient, GateAnswersRefusesAWrongTrapAndAsksAStatueOwnersName) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameServerDouble gate;
    kit::HttpTestServer reports;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(
        root, why, kit::GateConfig(gate.HostPort()) + "setvariable BugReportHost " + reports.HostPort() + "\n"))
        << why;
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(gate.WaitForClient(kit::kWindowWaitMs)) << client.Stderr();

    ASSERT_TRUE(gate.SendFrame(0x2805, {1, 0, 0, 0}));
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& frame : gate.Received())
            if (frame.opcode == 0x2806) return frame.body == std::vector<uint8_t>(1, 0);
        return false;
    })) << client.Stderr();

    // The keep-alive echo comes back with the value it carried.
    ASSERT_TRUE(gate.SendFrame(0x1829, {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0}));
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& frame : gate.Received())
            if (frame.opcode == 0x1829) return frame.body == std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11};
        return false;
    })) << client.Stderr();

    // The gate read every table of its service whole: nothing was reported so far.
    EXPECT_TRUE(reports.Requests().empty()) << Bodies(reports);

    // Kind 64 where a trap (65) belongs: 44 bytes.
    const auto trap = kit::BodyOf(kit::LeBytes().U32(0x400001).U32(5).F32(0).F32(0).F32(0).U8(0).I32(0)
                                .I32(1).I32(1).I32(1).I32(1).U16(1).U8(0));
    ASSERT_EQ(trap.size(), 44u);
    ASSERT_TRUE(gate.SendFrame(0x120B, trap));
    EXPECT_TRUE(kit::Eventually([&] { return Reported(reports, "Not%20Trap") || Reported(reports, "Not+Trap"); }))
        << Bodies(reports);

    // A statue of guild 0x01020304, which the client does not know: 60 bytes.
    const auto statue = kit::BodyOf(kit::LeBytes()
                                  .U32(0x470001).U32(900).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0)
                                  .I32(1000).I32(1000).I32(0).I32(0).U16(1).U8(0)
                                  .I32(0x01020304).U8(0).I32(0));
    ASSERT_EQ(statue.size(), 60u);
    ASSERT_TRUE(gate.SendFrame(0x120C, statue));
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& frame : gate.Received())
            if (frame.opcode == 0x212A) return frame.body == std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01};
        return false;
    })) << client.Stderr();

    client.process.Kill();
}

}  // namespace
