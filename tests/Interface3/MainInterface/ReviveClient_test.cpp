// The real client in the game frame against the server double: the player dies, the respawn window
// shows at the screen centre, its revive button sends the revive request, the server's reset brings
// the player back elsewhere; then R counts ten seconds down and the client goes back to the
// character screen.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kReviveBack = 0x5A1E5A;    // revive_back.qtx.solid, the respawn window's back
constexpr uint32_t kReviveButton = 0x289646;  // revive_button.qtx.solid (40, 150, 70)
constexpr int kReviveTolerance = 8;

TEST(ReviveClient, ThePlayerDiesRevivesAtTheResetAndRestartsToTheCharacterScreen) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4343;
    // A man of the first race: the sample player model falls when he dies (a player without a model
    // never plays its fall to the end, so never reaches the death state).
    road.scene.typeWord = 0x30180;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::GameServerDouble& server = road.server;
    auto received = [&](uint16_t opcode) {
        std::vector<kit::GameServerDouble::Frame> found;
        for (const auto& frame : server.Received())
            if (frame.opcode == opcode) found.push_back(frame);
        return found;
    };
    const int width = client.window.width, height = client.window.height;
    // Window 85 at (W / 2 - 100, H / 2 - 100), 202 x 110.
    const int left = width / 2 - 100, top = height / 2 - 100;
    auto reviveBackPixels = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kReviveBack, kReviveTolerance, left, top, 202, 110) : -1;
    };
    kit::Eventually([] { return false; }, 500);  // the interface settles
    ASSERT_EQ(reviveBackPixels(), 0) << client.Stderr();

    // The server names the revive point (0x180D answer: accepted, point 613).
    ASSERT_TRUE(server.SendFrame(0x180D, kit::BodyOf(kit::LeBytes(5).At(0).U8(0).I32(613))));
    // The life message of the local player with life 0 (0x1806: sequence, a byte, the key, life,
    // maximum life, mana, maximum mana).
    const auto life = kit::LeBytes(29).At(0).U32(50000).U8(0).U32(road.scene.typeWord).U32(uint32_t(road.scene.characterId))
                          .I32(0).I32(500).I32(40).I32(100);
    ASSERT_TRUE(server.SendFrame(0x1806, kit::BodyOf(life)));
    int back = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        back = reviveBackPixels();
        return back > 202 * 110 / 2;
    }, 15000)) << back << "\n" << client.Stderr();
    kit::WindowShot dead;
    if (dead.Read(client.x, client.window)) dead.SaveIfAsked("revive-dead");
    EXPECT_GT(dead.CountIn(kReviveButton, kReviveTolerance, left + 61, top + 82, 80, 22), 80 * 22 / 2);

    // A click on the revive button sends the revive request for point 613.
    server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, left + 61 + 40, top + 82 + 11, 1));
    ASSERT_TRUE(kit::Eventually([&] { return !received(0x8001).empty(); }, 8000)) << client.Stderr();
    const auto revive = received(0x8001);
    ASSERT_EQ(revive.size(), 1u);
    EXPECT_EQ(revive[0].body, (std::vector<uint8_t>{0x00, 0x65, 0x02, 0x00, 0x00, 0x00, 0x00}));

    // The server's reset at a new position (0x1206: a value, the key, life, mana, x, y, z): the
    // window goes and the alive calls go on.
    const float x = road.scene.x + 400.0f, z = road.scene.z + 300.0f;
    const auto reset = kit::LeBytes(32).At(0).I32(0).U32(road.scene.typeWord).U32(uint32_t(road.scene.characterId))
                           .I32(500).I32(100).F32(x).F32(road.scene.y).F32(z);
    ASSERT_EQ(kit::BodyOf(reset).size(), 32u);
    ASSERT_TRUE(server.SendFrame(0x1206, kit::BodyOf(reset)));
    EXPECT_TRUE(kit::Eventually([&] { return reviveBackPixels() == 0; }, 8000)) << client.Stderr();
    server.ClearReceived();
    EXPECT_TRUE(kit::Eventually([&] { return received(0x8004).size() >= 2; }, 8000)) << client.Stderr();
    EXPECT_TRUE(received(0x8001).empty());  // one revive per opening

    // R opens the restart countdown; ten seconds later the client asks to return to the character
    // choice and shows the character screen of the gate frame.
    kit::WindowShot game;
    ASSERT_TRUE(game.Read(client.x, client.window));
    client.x.SendKey(client.window.window, "r", true);
    kit::Eventually([] { return false; }, 150);
    client.x.SendKey(client.window.window, "r", false);
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(kit::Eventually([&] { return !received(0x181E).empty(); }, 20000)) << client.Stderr();
    const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    // Ten seconds of the frame clock, which runs fast for a while after a slow spell of frames.
    EXPECT_GT(after, 8.5);
    EXPECT_TRUE(received(0x181E)[0].body.empty());
    ASSERT_TRUE(client.process.WaitForStderr("frame 5 current", 10000)) << client.Stderr();
    // The server takes the return: the client asks for its characters again.
    server.ClearReceived();
    ASSERT_TRUE(server.SendFrame(0x181E, {0}));
    ASSERT_TRUE(kit::Eventually([&] { return !received(0xE002).empty(); }, 8000)) << client.Stderr();
    ASSERT_TRUE(server.SendFrame(0xE002, kit::CharacterListAnswer(road.scene)));
    // The character screen replaces the game's picture, and the client runs on.
    int changed = 0;
    kit::WindowShot choice;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!choice.Read(client.x, client.window) || choice.rgb.size() != game.rgb.size()) return false;
        changed = 0;
        for (size_t i = 0; i < choice.rgb.size(); ++i) changed += !kit::WindowShot::Near(choice.rgb[i], game.rgb[i], 24);
        return changed > int(choice.rgb.size() / 4);
    }, 10000)) << changed << "\n" << client.Stderr();
    choice.SaveIfAsked("revive-character-screen");
    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(500, code)) << client.Stderr();
    client.process.Kill();
}

}  // namespace
