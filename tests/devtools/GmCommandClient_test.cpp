// The real client in the game frame against the server double: a game master (authority 250 from
// the map login) types "/create 3001" into the chat (X key events, Enter) and the item-creation
// request leaves as its 165-byte block; the server's 62-byte answer puts the item into the bag and
// its icon into the open inventory. The channel word sends the chat core's line. At authority 0 the
// same create line sends nothing.
#include "support/ChatKit.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The generated sample short sword and its icon.
constexpr uint32_t kItemType = 3001, kItemId = 0x77;
const kit::IconPicture kIcon("icon_sword.qtx");

std::vector<kit::GameServerDouble::Frame> FramesOf(kit::GameServerDouble& server, uint16_t opcode) {
    std::vector<kit::GameServerDouble::Frame> found;
    for (const auto& frame : server.Received())
        if (frame.opcode == opcode) found.push_back(frame);
    return found;
}

// The chat core's normal line of the character: own id, length, no links, the text.
std::vector<uint8_t> SayBody(int32_t characterId, const std::string& text) {
    return kit::ChatBody().U32(uint32_t(characterId)).U16(uint32_t(text.size())).U16(0).U8(0).U8(0).U8(0).Bytes(text).Data();
}

TEST(GmCommandClient, AGameMasterCreatesAnItemAndTalksThroughTheCommandTable) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.authorityLevel = 250;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;

    // The inventory open and empty.
    kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down");
    ASSERT_TRUE(kit::LetATickPass(client));
    kit::WindowShot shot;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    ASSERT_FALSE(kIcon.ShowsIn(shot, 0, 0, shot.width, shot.height));

    // The create line: the item's word as typed (no underscores here) and the count 1 it leaves out.
    road.server.ClearReceived();
    bool sent = false;
    ASSERT_TRUE(kit::TypeChatLine(client, "/create 3001"));
    sent = kit::Eventually([&] { return !FramesOf(road.server, 0x1B09).empty(); }, 15000);
    ASSERT_TRUE(sent) << client.Stderr();
    const std::vector<uint8_t> request = kit::BodyOf(kit::LeBytes().Text("3001", 161).I32(1));
    ASSERT_EQ(request.size(), 165u);
    EXPECT_EQ(FramesOf(road.server, 0x1B09).front().body, request);
    EXPECT_TRUE(FramesOf(road.server, 0x1F03).empty()) << "a slash line went out as chat";

    // The answer: result 0 and the item record, into the first bag cell.
    kit::QrItemBytes item;
    item.type = kItemType;
    item.id = kItemId;
    item.inventory = 1;
    item.slot = 0;
    item.stack = 1;
    const std::vector<uint8_t> answer = kit::BodyOf(kit::LeBytes().U8(0).Bytes(item.Bytes()));
    ASSERT_EQ(answer.size(), 62u);
    ASSERT_TRUE(road.server.SendFrame(0x1B09, answer));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kIcon.ShowsIn(shot, 0, 0, shot.width, shot.height);
    }, 15000)) << client.Stderr();
    shot.SaveIfAsked("gm-create-item");

    // The channel word with a text sends the chat core's request.
    road.server.ClearReceived();
    ASSERT_TRUE(kit::TypeChatLine(client, "/say hello"));
    ASSERT_TRUE(kit::Eventually([&] { return !FramesOf(road.server, 0x1F03).empty(); }, 5000)) << client.Stderr();
    EXPECT_EQ(FramesOf(road.server, 0x1F03).front().body, SayBody(road.scene.characterId, "hello"));
    client.process.Kill();
}

TEST(GmCommandClient, AnOrdinaryPlayersCreateLineSendsNothing) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.authorityLevel = 0;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    road.server.ClearReceived();
    // The create line, then a chat line that must follow it out: once that is there, the create
    // line has been handled.
    bool said = false;
    ASSERT_TRUE(kit::TypeChatLine(client, "/create 3001"));
    ASSERT_TRUE(kit::TypeChatLine(client, "/say done"));
    said = kit::Eventually([&] { return !FramesOf(road.server, 0x1F03).empty(); }, 15000);
    ASSERT_TRUE(said) << client.Stderr();
    EXPECT_EQ(FramesOf(road.server, 0x1F03).front().body, SayBody(road.scene.characterId, "done"));
    EXPECT_TRUE(FramesOf(road.server, 0x1B09).empty());
    client.process.Kill();
}

}  // namespace
