// The demo waits for a client's next map-login step as long as its link stays open: a client whose
// person reads a box during loading asks for the next step late, and still enters the game. A link
// that drops in the middle lets the gate go at once.
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::BytesOf;
using kit::LeBytes;

TEST(DemoMapLoginWait, AStepAskedLongAfterTheLastIsStillAnswered) {
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    int32_t id = 0;
    ASSERT_TRUE(link.Ok() && link.Gate(listed));
    ASSERT_EQ(link.Create("Reader", id), 0);
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0xD101, BytesOf(LeBytes().I32(id)), b) && !b.empty() && b[0] == 0);
    // Longer than any step takes a client that nothing holds (the demo once gave up after 30 s).
    std::this_thread::sleep_for(std::chrono::seconds(35));
    ASSERT_TRUE(link.Ask(0xD102, {0}, b)) << demo.process.Stderr();
    ASSERT_TRUE(link.Ask(0xD10E, {}, b) && link.Next(0x1506, b)) << demo.process.Stderr();
    EXPECT_NE(demo.process.Stderr().find("character Reader entered the game"), std::string::npos)
        << demo.process.Stderr();
}

TEST(DemoMapLoginWait, ALinkThatDropsInTheMiddleFreesTheGateAndTheCharacterAtOnce) {
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    int32_t id = 0;
    {
        kit::GameLink link(kit::GatePort(demo));
        std::map<int32_t, std::string> listed;
        ASSERT_TRUE(link.Ok() && link.Gate(listed));
        ASSERT_EQ(link.Create("Dropper", id), 0);
        std::vector<uint8_t> b;
        ASSERT_TRUE(link.Ask(0xD101, BytesOf(LeBytes().I32(id)), b) && !b.empty() && b[0] == 0);
    }  // the client goes away between two steps
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<kit::GameLink> again;
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(kit::GateOnceFree(again, kit::GatePort(demo), listed)) << demo.process.Stderr();
    int64_t money = 0;
    ASSERT_TRUE(again->Enter(id, money)) << demo.process.Stderr();
    // Well within the wait a step gets: the dropped session ended as its link closed.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15));
}

}  // namespace
