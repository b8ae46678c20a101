#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

std::vector<uint8_t> Bytes(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Polls for up to five seconds.
bool Eventually(const std::function<bool()>& seen) {
    for (int i = 0; i < 50; ++i) {
        if (seen()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return seen();
}

// The real client at its gate answers the battlefield query at once; a guild statue appears and
// asks the server for its owner guild's name; a monster appears (a second appear of it is refused
// as a double); a trap appear of the wrong kind is refused with an engine error that reaches the
// report host.
TEST(WorldEntityClient, GateAnswersAndWorldEntitiesAppear) {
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
    bool answered = Eventually([&] {
        for (const auto& frame : gate.Received())
            if (frame.opcode == 0x2806) return frame.body == std::vector<uint8_t>(1, 0);
        return false;
    });
    EXPECT_TRUE(answered) << client.Stderr();

    // A statue of guild 0x01020304, which the client does not know.
    const auto statue = Bytes(kit::LeBytes()
                                  .U32(0x470001).U32(900).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0)
                                  .I32(1000).I32(1000).I32(0).I32(0).U16(1).U8(0)
                                  .I32(0x01020304).U8(0).I32(0));
    ASSERT_EQ(statue.size(), 60u);
    ASSERT_TRUE(gate.SendFrame(0x120C, statue));
    EXPECT_TRUE(Eventually([&] {
        for (const auto& frame : gate.Received())
            if (frame.opcode == 0x212A) return frame.body == std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01};
        return false;
    })) << client.Stderr();

    // A monster appears; the same key again is a double.
    const auto monster = Bytes(kit::LeBytes()
                                   .U32(0x40001).U32(901).F32(10).F32(0).F32(10).F32(0).F32(0).F32(0)
                                   .I32(100).I32(100).I32(0).I32(0).U16(5).U8(0)
                                   .U16(0).I32(0).U8(0).U8(0));
    ASSERT_EQ(monster.size(), 59u);
    ASSERT_TRUE(gate.SendFrame(0x1203, monster));
    ASSERT_TRUE(gate.SendFrame(0x1203, monster));
    EXPECT_TRUE(Eventually([&] {
        for (const auto& request : reports.Requests())
            if (request.body.find("double%20entitynpc") != std::string::npos ||
                request.body.find("double+entitynpc") != std::string::npos)
                return request.body.find("385") != std::string::npos;  // the id 901 in hex
        return false;
    })) << client.Stderr();

    // Kind 64 where a trap (65) belongs: 44 bytes.
    const auto trap = Bytes(kit::LeBytes().U32(0x400001).U32(5).F32(0).F32(0).F32(0).U8(0).I32(0)
                                .I32(1).I32(1).I32(1).I32(1).U16(1).U8(0));
    ASSERT_EQ(trap.size(), 44u);
    ASSERT_TRUE(gate.SendFrame(0x120B, trap));
    EXPECT_TRUE(Eventually([&] {
        for (const auto& request : reports.Requests())
            if (request.body.find("Not%20Trap") != std::string::npos ||
                request.body.find("Not+Trap") != std::string::npos)
                return true;
        return false;
    })) << client.Stderr();
    for (const auto& request : reports.Requests()) {
        EXPECT_EQ(request.body.find("actor%20null"), std::string::npos) << request.body;
        EXPECT_EQ(request.body.find("Invalid%20State"), std::string::npos) << request.body;
    }

    client.process.Kill();
}

}  // namespace
