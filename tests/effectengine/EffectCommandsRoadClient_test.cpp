// The real client in the game frame against the server double, driven as a developer would:
//  - "/createeffect etc 11" typed into the chat plays the catalogue's ETC rows of key 11 on the player
//    (the sample's gold pillar, data/effect/effects.txt), and "/createeffect close" clears them again;
//  - with the developer's console setting on, "help" written into the effect console's input pipe
//    comes back on its output pipe with the command list: the two built-ins and the two effect commands;
//    without it the product opens no console pipes.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Pixels of the pillar's gold (255, 215, 0 on its picture) round the player in the middle of the
// screen, apart from the green ground, the pale sky, the beacon's red and blue and the bars below.
int GoldPixels(kit::ShownClient& client) {
    const int W = client.window.width, H = client.window.height;
    std::vector<uint32_t> pixels;
    if (!client.x.ReadPixels(client.window.window, W / 4, H / 8, W / 2, H * 3 / 4, pixels)) return -1;
    int gold = 0;
    for (uint32_t p : pixels) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        gold += r > 200 && g > 160 && g < 240 && b < 80;
    }
    return gold;
}

TEST(EffectCommandsRoad, CreateEffectTypedInChatPlaysTheEtcRowsOnThePlayerAndCloseClearsThem) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.authorityLevel = 250;  // the developer words are open to this level
    road.scene.typeWord = 0x30180;     // the sample male: effects are drawn on a player whose model is up
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why, road.Bar0SetFileAnswer())) << why;
    kit::ShownClient& client = road.client;
    // Without the developer's setting the product opens no console.
    EXPECT_NE(access((root.UserRuntimeDir() + "/effect-console.in").c_str(), F_OK), 0);
    // Typed once the game screen shows its windows and takes keys: letters typed before the chat
    // input opens would be the windows' hot keys.
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && road.Bar0Drawn(shot);
    }, 30000)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << "the game screen took no key\n" << client.Stderr();
    ASSERT_EQ(GoldPixels(client), 0) << "gold before the command";
    ASSERT_TRUE(road.TypeChatLine("/createeffect etc 11"));
    int gold = 0;
    const bool shown = kit::Eventually([&] { return (gold = GoldPixels(client)) > 3000; }, 15000);
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("createeffect-pillar");
    ASSERT_TRUE(shown) << "gold " << gold << "\n" << client.Stderr();

    ASSERT_TRUE(road.TypeChatLine("/createeffect close"));
    EXPECT_TRUE(kit::Eventually([&] { return (gold = GoldPixels(client)) == 0; }, 15000)) << "gold " << gold;
    client.process.Kill();
}

// Reads what the console wrote to its output pipe until it holds text or the time is up.
bool ReadUntil(int fd, const std::string& text, std::string& out, int ms) {
    return kit::Eventually([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
        return out.find(text) != std::string::npos;
    }, ms);
}

TEST(EffectCommandsRoad, HelpWrittenToTheConsolePipeListsTheFourCommands) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperEffectConsole 1\n")) << why;
    const std::string in = root.UserRuntimeDir() + "/effect-console.in";
    const std::string out = root.UserRuntimeDir() + "/effect-console.out";
    const int reader = open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0) << out;
    std::string text;
    // The prompt shows the console is read.
    ASSERT_TRUE(ReadUntil(reader, "ES>>", text, 10000)) << text;
    const int writer = open(in.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0) << in;
    const std::string line = "help\n";
    ASSERT_EQ(write(writer, line.data(), line.size()), ssize_t(line.size()));
    text.clear();
    EXPECT_TRUE(ReadUntil(reader, " 3 : trigger_effect\n", text, 10000)) << text;
    EXPECT_NE(text.find("Command List ="), std::string::npos) << text;
    size_t at = 0;
    for (const char* row : {" 0 : exit_console\n", " 1 : help\n", " 2 : show_all_effects\n", " 3 : trigger_effect\n"}) {
        at = text.find(row, at);
        EXPECT_NE(at, std::string::npos) << row << " in order in\n" << text;
    }
    close(writer);
    close(reader);
    road.client.process.Kill();
}

}  // namespace
