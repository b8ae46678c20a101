// The real client in the game frame against the server double: a right click on a socketed item in
// the bag whose sockets are still being asked for (the pointer came onto it and was clicked before
// the server answered) opens the socket explanation once the answer comes; the click was answered
// with nothing on the screen before.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kSocketGloves = 0x290201, kSocketGlovesId = 0xA2;  // two socket places (ItemArmor.tsv)

TEST(SocketExplainClient, ARightClickBeforeTheSocketAnswerOpensTheExplanationWhenItComes) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    kit::QrItemBytes gloves;
    gloves.type = kSocketGloves, gloves.id = kSocketGlovesId, gloves.inventory = 1, gloves.slot = 0;
    gloves.options = {{75, 1}};  // the socket number's first digit: 2
    road.scene.items.push_back(gloves.Bytes());
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot settled;
    kit::WaitForStillScreen(client, settled, 15000);
    // A first key focuses the game window, as a person's first key or click does; I opens the bag.
    for (const char* key : {"Shift_L", "i"}) {
        client.x.SendKey(client.window.window, key, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        client.x.SendKey(client.window.window, key, false);
    }
    const kit::IconPicture glovesIcon("icon_gloves.qtx");
    std::vector<std::pair<int, int>> found;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot bag;
        return bag.Read(client.x, client.window) &&
               (found = glovesIcon.Find(bag, client.window.width - 301, 0, 301, client.window.height)).size() == 1;
    }, 15000)) << found.size() << " gloves in the bag\n" << client.Stderr();
    const int x = found[0].first, y = found[0].second;

    // The pointer on the gloves asks for their sockets; the right click comes before the answer.
    road.server.ClearReceived();
    client.x.MovePointer(client.window.window, x, y);
    ASSERT_TRUE(road.WaitForRequest(0x2311, 10000)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
    client.x.MovePointer(client.window.window, 5, 5);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    EXPECT_EQ(client.process.CountInStderr("window 367 open"), 0u) << "opened before its sockets were known";
    ASSERT_TRUE(road.server.SendFrame(
        0x2311, kit::ToVector(kit::SocketAnswerBody(0, kSocketGloves, kSocketGlovesId, 2, {{0, 0, 0}, {1, 0, 0}}))));
    EXPECT_TRUE(client.process.WaitForStderr("window 367 open", 10000)) << client.Stderr();
    client.process.Kill();
}

}  // namespace
