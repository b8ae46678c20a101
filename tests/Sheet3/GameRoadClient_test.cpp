// The real client from the character screen into the game frame, against the server double.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kLoadingBack = 0x283C6E;  // loading_back.qtx.solid
constexpr uint32_t kLoadingBar = 0xE68C14;   // loading_bar.qtx.solid
constexpr int kTolerance = 12;

TEST(GameRoadClient, TheChosenCharacterEntersTheGameFrame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    // While the double holds a map-login answer the loading window shows its background and, in
    // the bar control's rectangle, the bar's left part (the generated solid pictures 0x400, 0x401).
    bool loadingSeen = false, backgroundSeen = false, barSeen = false;
    kit::WindowShot loading;
    road.beforeStepAnswer = [&](uint16_t opcode) {
        if (loadingSeen || opcode < 0xD108) return;
        loadingSeen = true;
        kit::Eventually([&] {
            if (!loading.Read(road.client.x, road.client.window)) return false;
            int left = 0, top = 0, right = 0, bottom = 0, count = 0;
            backgroundSeen = loading.BoxOf(kLoadingBack, kTolerance, left, top, right, bottom, count) &&
                             count > loading.width * loading.height / 4;
            // The bar control sits at (112, 720), 800 x 16, in the 1024 x 768 window centred on screen.
            const int barX = (loading.width - 1024) / 2 + 112, barY = (loading.height - 768) / 2 + 720;
            barSeen = kit::WindowShot::Near(loading.At(barX + 1, barY + 8), kLoadingBar, kTolerance) &&
                      !kit::WindowShot::Near(loading.At(barX + 799, barY + 8), kLoadingBar, kTolerance) &&
                      loading.CountIn(kLoadingBar, kTolerance, barX, barY, 800, 16) >= 16 * 8;
            return backgroundSeen && barSeen;
        }, 8000);
        loading.SaveIfAsked("road-loading");
    };
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    EXPECT_TRUE(loadingSeen);
    EXPECT_TRUE(backgroundSeen);
    EXPECT_TRUE(barSeen);

    // In the game frame the generated tile lies below the horizon: once the entry's fade is over,
    // the lower quarter of the screen shows the grass layer (a green well above its red and blue),
    // neither the fog nor the black of the fade.
    kit::WindowShot game;
    int grass = 0, lowerPixels = 0;
    auto isGrass = [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return g > r + 20 && g > b + 20;
    };
    kit::Eventually([&] {
        if (!game.Read(road.client.x, road.client.window)) return false;
        grass = 0;
        lowerPixels = 0;
        for (int y = game.height * 3 / 4; y < game.height; ++y)
            for (int x = 0; x < game.width; ++x, ++lowerPixels) grass += isGrass(game.At(x, y));
        return grass > lowerPixels / 2;
    }, 15000);
    game.SaveIfAsked("road-game");
    EXPECT_GT(grass, lowerPixels / 2) << road.client.Stderr();

    // In the game the alive call keeps going out, once per 1.5 seconds of the frame clock: never
    // sooner (a lagging frame rate must not speed it up), and not much later.
    auto aliveTimes = [&] {
        std::vector<std::chrono::steady_clock::time_point> times;
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x8004) times.push_back(frame.receivedAt);
        return times;
    };
    road.server.ClearReceived();
    ASSERT_TRUE(kit::Eventually([&] { return aliveTimes().size() >= 3; }, 12000)) << road.client.Stderr();
    const auto times = aliveTimes();
    for (size_t i = 1; i < times.size(); ++i) {
        const double apart = std::chrono::duration<double>(times[i] - times[i - 1]).count();
        // A little below 1.5 s only for the socket's own delivery jitter.
        EXPECT_GT(apart, 1.4) << "call " << i;
        EXPECT_LT(apart, 4.0) << "call " << i;
    }
    road.client.process.Kill();
}

}  // namespace
