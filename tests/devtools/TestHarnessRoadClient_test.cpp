// The real client in the game frame against the server double: a developer (authority 250 from the
// map login) types the harness words into the chat (X key events, Enter). Auto-play walks the player
// to the monster the double placed and sends the attack request; the item test asks for the item
// with the hand-written 0x1B09 body, drops the bag's item after the double's answer and finishes,
// and test.log in the user's data folder holds the steps.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/HarnessKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace harness_road {

constexpr uint16_t kMakeItem = 0x1B09, kDrop = 0x1502, kAttack = 0x1307;
constexpr uint32_t kMonster = 0x40002, kMonsterId = 711;
constexpr uint32_t kSword = 3002, kSwordId = 0x91;  // the sample training sword
constexpr const char* kLog = "user/data/kavel/test.log";

std::vector<kit::GameServerDouble::Frame> Frames(kit::GameServerDouble& server, uint16_t opcode) {
    std::vector<kit::GameServerDouble::Frame> found;
    for (const auto& frame : server.Received())
        if (frame.opcode == opcode) found.push_back(frame);
    return found;
}

class HarnessRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        road.scene.authorityLevel = 250;
        // Out of the sample tile's safe zone (its attribute grid's first two x blocks), where fights are allowed.
        road.scene.x = 140000.0f;
        kit::QrItemBytes sword;
        sword.type = kSword, sword.id = kSwordId, sword.inventory = 1, sword.slot = 3;
        road.scene.items.push_back(sword.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        ASSERT_TRUE(Type("/nft enable", [&] { return Logged("Test intialized"); })) << road.client.Stderr();
    }
    void TearDown() override { road.client.process.Kill(); }

    kit::ShownClient& Client() { return road.client; }
    bool Logged(const std::string& line) {
        const auto lines = kit::TestLogLines(root, kLog);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // How many messages of the opcode the client has taken, by the log.
    size_t Taken(uint16_t opcode) {
        char line[48];
        std::snprintf(line, sizeof line, "Net message> unflat protocol 0x%04x", opcode);
        const auto lines = kit::TestLogLines(root, kLog);
        return size_t(std::count(lines.begin(), lines.end(), std::string(line)));
    }
    // Types the line once, as a person does; done answers true once it was taken.
    template <typename Done>
    bool Type(const std::string& line, Done done) {
        return kit::TypeChatLine(road.client, line) && kit::Eventually(done, 10000);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
};

TEST_F(HarnessRoad, AutoPlayWalksToTheDoublesMonsterAndAttacksIt) {
    const auto& s = road.scene;
    ASSERT_GE(s.x, 140000.0f);  // out of the sample tile's safe zone
    // The harness logs every message the client takes: autoplay starts once the monster is in.
    const size_t appears = Taken(0x1202);
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kMonster, kMonsterId, s.x + 300, s.y, s.z + 300, 500, 3)));
    ASSERT_TRUE(kit::Eventually([&] { return Taken(0x1202) > appears; }, 20000))
        << "the monster's appear was never taken\n" << Client().Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(Type("/nft start autoplay", [&] { return Logged("Starting autoplay"); })) << Client().Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return !Frames(road.server, kAttack).empty(); }, 30000)) << Client().Stderr();
    const std::vector<uint8_t> attack = Frames(road.server, kAttack).front().body;
    ASSERT_GE(attack.size(), 8u);
    EXPECT_EQ(std::string(attack.begin(), attack.begin() + 8), kit::LeBytes().U32(kMonster).U32(kMonsterId).Str());
}

TEST_F(HarnessRoad, TheItemTestAsksDropsAndFinishesInTheLog) {
    road.server.ClearReceived();
    ASSERT_TRUE(Type("/nft start testitem 2884583", [&] { return !Frames(road.server, kMakeItem).empty(); }))
        << Client().Stderr();
    const std::vector<uint8_t> asked = Frames(road.server, kMakeItem).front().body;
    EXPECT_EQ(std::string(asked.begin(), asked.end()), kit::LeBytes().Text("2884583", 161).I32(0).Str());

    // The double refuses the item (result 1): the reply alone moves the test on to dropping.
    ASSERT_TRUE(road.server.SendFrame(kMakeItem, kit::ToVector(kit::LeBytes(62).At(0).U8(1).Str())));
    ASSERT_TRUE(kit::Eventually([&] { return !Frames(road.server, kDrop).empty(); }, 5000)) << Client().Stderr();
    const std::vector<uint8_t> drop = Frames(road.server, kDrop).front().body;
    EXPECT_EQ(std::string(drop.begin(), drop.end()), kit::LeBytes().U32(kSword).U32(kSwordId).U8(1).U8(3).U8(1).Str());
    // The drop refused too (result 1, the item's place): the test ends.
    ASSERT_TRUE(road.server.SendFrame(
        kDrop, kit::ToVector(kit::LeBytes(12).At(0).U8(1).U32(kSword).U32(kSwordId).U8(1).U8(3).U8(1).Str())));
    ASSERT_TRUE(kit::Eventually([&] { return Logged("Test stopped"); }, 5000)) << Client().Stderr();

    // The game frame's other traffic is reported too: only the test's own messages are kept.
    const auto lines = kit::TestLogLines(root, kLog);
    std::vector<std::string> own;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("Message> ", 0) != 0) {
            own.push_back(lines[i]);
            continue;
        }
        const std::string next = i + 1 < lines.size() ? lines[i + 1] : "";
        if (next.find("0x1b09") != std::string::npos || next.find("0x1502") != std::string::npos) {
            own.push_back(lines[i]);
            own.push_back(next);
        }
        ++i;
    }
    const std::vector<std::string> expected = {
        "Test intialized",
        "Message> net", "Net message>   flat protocol 0x1b09", "Starting testitem",
        "Message> net", "Net message> unflat protocol 0x1b09",
        "Message> net", "Net message>   flat protocol 0x1502", "TestItemDroppingState> Dropped",
        "Message> net", "Net message> unflat protocol 0x1502",
        "Enter> TestItemFinishedState", "Test stopped"};
    EXPECT_EQ(own, expected);
}

}  // namespace harness_road
