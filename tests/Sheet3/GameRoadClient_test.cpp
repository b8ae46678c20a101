// The real client from its start into the game frame, against the server double: the start screen and
// the gate's loading picture on the way to the character screen, the loading window on the way in.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t kLoadingSky = 0x5C8CCC;   // loading_back.qtx.map: the sky's top band
constexpr uint32_t kLoadingBand = 0x181C28;  // and the dark band under the town for the tip and gauge
constexpr uint32_t kLoadingBar = 0xE68C14;   // loading_bar.qtx.map
constexpr uint32_t kStartSky = 0x0E1230;     // CL_1.emp.map: the start screen's night sky at the top
constexpr uint32_t kStartTitle = 0xF0C85A;   // its golden title
constexpr uint32_t kGateSky = 0x466EB0;      // gate_bg_1.qtx.map: the gate picture's sky at the top
constexpr uint32_t kFrameBorder = 0xC8B478;  // frame.qtx.ppm's border
constexpr uint32_t kCursorNormal = 0x28D2C8;  // cursor_normal.qtx.solid, image 61954
constexpr uint32_t kCursorAttack = 0xDC2828;  // cursor_attack.qtx.solid, image 61953
// The gate serves a service whose content 78 is on (the next-monster key); the developer service
// the gate serves by default has it off.
constexpr const char* kServiceLine = "setvariable DeveloperServiceTag KV_4.0.0.0\n";
constexpr uint32_t kMenuBar = 0x283C78;       // menubar.qtx.solid, the menu bar's strip
constexpr int kRoadTolerance = 12;

// The first of the places where the pointer shows no attack cursor: the road's wolf roams, and a click
// meant for the ground that lands on it attacks it instead. Each place is looked at for two input
// ticks before anything is clicked, as a person looks before clicking.
bool PlaceWithoutFoe(kit::ShownClient& client, const std::vector<std::pair<int, int>>& places, int& x, int& y) {
    for (const auto& [px, py] : places) {
        client.x.MovePointer(client.window.window, px, py);
        if (!kit::LetATickPass(client) || !kit::LetATickPass(client)) return false;
        if (client.x.CursorIsSolid(kCursorAttack)) continue;
        x = px, y = py;
        return true;
    }
    return false;
}

TEST(GameRoadClient, TheChosenCharacterEntersTheGameFrame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    // Once the window shows: the start screen (the night sky and the title over the castle) while
    // the client starts, then the gate's loading picture while the character screen is built. The
    // start screen lasts as long as the start-up's last steps, a quarter of a second here: small
    // rectangles are read as fast as the X server gives them.
    bool startSeen = false, gateSeen = false, gateAfterStart = false;
    road.afterWindowShown = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<uint32_t> sky, title, gate;
        while (!gateSeen && std::chrono::steady_clock::now() < until) {
            kit::X11Session& x = road.client.x;
            const unsigned long window = road.client.window.window;
            // The title's "KA" (its letters' strokes cover about a third of it), the sky left of it.
            if (!x.ReadPixels(window, 272, 56, 240, 112, title) || !x.ReadPixels(window, 0, 0, 256, 80, sky)) break;
            const bool start = kit::CountNear(title, kStartTitle, 8) > 240 * 112 / 5 && kit::CountNear(sky, kStartSky, 8) > 256 * 80 * 9 / 10;
            if (start && !startSeen) {
                startSeen = true;
                kit::WindowShot shot;
                if (shot.Read(x, road.client.window)) shot.SaveIfAsked("road-start-screen");
            }
            if (!x.ReadPixels(window, 0, 0, 256, 100, gate)) break;
            if (kit::CountNear(gate, kGateSky, 8) > 256 * 100 * 9 / 10) {
                gateSeen = true;
                gateAfterStart = startSeen;
                kit::WindowShot shot;
                if (shot.Read(x, road.client.window)) shot.SaveIfAsked("road-gate-loading");
            }
        }
    };
    // While the double holds a map-login answer the loading window shows its picture (the town's
    // gate under a sky, the dark band under it) and, in the bar control's rectangle, the gauge's
    // left part over its groove.
    bool loadingSeen = false, backgroundSeen = false, barSeen = false;
    kit::WindowShot loading;
    road.beforeStepAnswer = [&](uint16_t opcode) {
        if (loadingSeen || opcode < 0xD108) return;
        loadingSeen = true;
        kit::Eventually([&] {
            if (!loading.Read(road.client.x, road.client.window)) return false;
            // The picture is 1024 x 768, centred on the screen.
            const int left = (loading.width - 1024) / 2, top = (loading.height - 768) / 2;
            backgroundSeen = loading.CountIn(kLoadingSky, 4, left, top, 1024, 60) > 1024 * 60 * 3 / 4 &&
                             loading.CountIn(kLoadingBand, 4, left, top + 624, 1024, 90) > 1024 * 90 / 2;
            // The bar control sits at (112, 720), 800 x 16.
            const int barX = left + 112, barY = top + 720;
            barSeen = kit::WindowShot::Near(loading.At(barX + 1, barY + 8), kLoadingBar, kRoadTolerance) &&
                      !kit::WindowShot::Near(loading.At(barX + 799, barY + 8), kLoadingBar, kRoadTolerance) &&
                      loading.CountIn(kLoadingBar, kRoadTolerance, barX, barY, 800, 16) >= 16 * 8;
            return backgroundSeen && barSeen;
        }, 8000);
        loading.SaveIfAsked("road-loading");
    };
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, kServiceLine)) << why;
    // The window appears as the start-up ends, so the start screen is seen only on a slow start;
    // where it is, the gate's picture follows it.
    EXPECT_TRUE(gateSeen) << "the gate's loading picture never showed";
    if (startSeen) EXPECT_TRUE(gateAfterStart);
    EXPECT_TRUE(loadingSeen);
    EXPECT_TRUE(backgroundSeen);
    EXPECT_TRUE(barSeen);

    // In the game frame the generated tile lies below the horizon: once the entry's fade is over,
    // the lower quarter of the screen shows the grass layer (a green well above its red and blue),
    // neither the fog nor the black of the fade. Only its middle, between the chat window on the left
    // and the system tab's window on the right, which the sample layout puts at the bottom corners.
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
            for (int x = game.width * 3 / 8; x < game.width * 5 / 8; ++x, ++lowerPixels) grass += isGrass(game.At(x, y));
        return grass > lowerPixels / 2;
    }, 15000);
    game.SaveIfAsked("road-game");
    EXPECT_GT(grass, lowerPixels / 2) << road.client.Stderr();

    // The server's set-file answer (code 200 with its copy) takes the place of the character's file
    // in the user's data folder and is laid out: quick-slot bar 0 stands where the copy puts it.
    const std::string copyBytes = road.Bar0SetFileBytes();
    ASSERT_TRUE(road.OpenInterface(why, road.Bar0SetFileAnswer())) << why;
    std::vector<uint8_t> copied;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!std::filesystem::exists(root.UserDataDir())) return false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.UserDataDir()))
            if (entry.path().filename().string().ends_with("_4242.set")) return plat::ReadWholeFile(entry.path().string(), copied);
        return false;
    }, 8000)) << road.client.Stderr();
    EXPECT_EQ(copied, std::vector<uint8_t>(copyBytes.begin(), copyBytes.end()));
    // The menu bar draws its strip along the bottom edge, right of its start button, and bar 0 its
    // back at the copy's place.
    const int menuLeft = 36, menuTop = road.client.window.height - 36;
    kit::WindowShot interface;
    int menuStrip = 0;
    bool barBack = false;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!interface.Read(road.client.x, road.client.window)) return false;
        // The strip between the start button and the first window button.
        menuStrip = interface.CountIn(kMenuBar, 6, menuLeft, menuTop, 2, 36);
        barBack = road.Bar0Drawn(interface);
        return menuStrip == 2 * 36 && barBack;
    }, 8000)) << menuStrip << " " << barBack << road.client.Stderr();
    interface.SaveIfAsked("road-interface");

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

    // X key events reach the game keyboard: I shows the inventory window (its frame picture's
    // border), a second I hides it again.
    kit::ShownClient& client = road.client;
    auto borderPixels = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kFrameBorder, 8, 0, 0, shot.width, shot.height) : -1;
    };
    auto pressKey = [&](const char* key) {
        client.x.SendKey(client.window.window, key, true);
        kit::Eventually([] { return false; }, 150);
        client.x.SendKey(client.window.window, key, false);
    };
    // the windows of the set-file answer settle
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const int bordersBefore = borderPixels();
    ASSERT_GE(bordersBefore, 0);
    pressKey("i");
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() > bordersBefore + 200; }, 8000)) << client.Stderr();
    pressKey("i");
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() <= bordersBefore + 20; }, 8000)) << client.Stderr();
    // So does the menu bar's inventory button (the fifth control: 74 px right of the bar's left
    // edge, 36 px left of its strip).
    const int inventoryX = menuLeft - 36 + 74 + 16, inventoryY = menuTop + 18;
    ASSERT_TRUE(client.x.Click(client.window.window, inventoryX, inventoryY, 1));
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() > bordersBefore + 200; }, 8000)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, inventoryX, inventoryY, 1));
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() <= bordersBefore + 20; }, 8000)) << client.Stderr();

    // F1 shows the target window (window 20: its frame buttons) on the player itself; Escape closes
    // it.
    const int bordersNoTarget = borderPixels();
    pressKey("F1");
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() > bordersNoTarget + 40; }, 8000)) << client.Stderr();
    pressKey("Escape");
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() <= bordersNoTarget + 10; }, 8000)) << client.Stderr();
    // Over nothing the X server shows the normal cursor, the generated picture 61954 (20 x 24, one
    // colour).
    client.x.MovePointer(client.window.window, client.window.width / 2 - 100, client.window.height / 4);
    int cursorWidth = 0, cursorHeight = 0;
    std::vector<uint32_t> cursorPixels;
    EXPECT_TRUE(kit::Eventually([&] {
        return client.x.CursorIsSolid(kCursorNormal) && client.x.ReadCursorImage(cursorWidth, cursorHeight, cursorPixels) &&
               cursorWidth == 20 && cursorHeight == 24;
    }, 8000)) << cursorWidth << "x" << cursorHeight << client.Stderr();

    // The double's wolf beside the player: Home (content 78) targets it and window 20 opens on it.
    kit::WindowShot noWolf;
    ASSERT_TRUE(noWolf.Read(client.x, client.window));
    const std::string wolf = kit::LeBytes()
                                 .U32(0x40001).U32(701).F32(road.scene.x + 150).F32(road.scene.y).F32(road.scene.z)
                                 .F32(0).F32(0).F32(0).I32(500).I32(500).I32(0).I32(0).U16(3).U8(0)
                                 .Str();
    ASSERT_TRUE(road.server.SendFrame(0x1202, std::vector<uint8_t>(wolf.begin(), wolf.end())));
    ASSERT_TRUE(client.process.WaitForStderr("mon_wolf.qbf", 10000)) << client.Stderr();
    pressKey("Home");
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() > bordersNoTarget + 40; }, 8000)) << client.Stderr();
    pressKey("Escape");
    EXPECT_TRUE(kit::Eventually([&] { return borderPixels() <= bordersNoTarget + 10; }, 8000)) << client.Stderr();

    // The pointer brought over the wolf as a person aims at it (the client traces it as a foe there):
    // the cursor becomes the attack picture, 61953; away from it the normal one again.
    kit::WindowShot withWolf;
    if (withWolf.Read(client.x, client.window)) {
        noWolf.SaveIfAsked("road-no-wolf");
        withWolf.SaveIfAsked("road-wolf");
    }
    int wolfX = 0, wolfY = 0;
    ASSERT_TRUE(kit::PointAtHover(client, "foe", wolfX, wolfY)) << client.Stderr();
    EXPECT_NE(client.Stderr().find("hover foe 0x00040001 701"), std::string::npos) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return client.x.CursorIsSolid(kCursorAttack); }, 4000))
        << "at " << wolfX << "," << wolfY << "\n" << client.Stderr();
    int awayX = 0, awayY = 0;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(PlaceWithoutFoe(client, {{w / 2 - 100, h / 4}, {w / 2 + 100, h / 4}, {w / 2, h / 6}}, awayX, awayY))
        << client.Stderr();
    client.x.Click(client.window.window, awayX, awayY, 3);
    EXPECT_TRUE(kit::Eventually([&] { return client.x.CursorIsSolid(kCursorNormal); }, 4000));

    // A right drag turns the camera, also over the in-world label layer in the middle of the
    // screen: dragged sideways, the tile's edge moves across the view.
    kit::WindowShot before, after;
    ASSERT_TRUE(before.Read(client.x, client.window));
    const int cx = client.window.width / 2, cy = client.window.height / 2;
    ASSERT_TRUE(client.x.SendButton(client.window.window, cx, cy, 3, true));
    for (int step = 1; step <= 8; ++step) {
        kit::Eventually([] { return false; }, 60);
        client.x.MovePointer(client.window.window, cx + step * 25, cy);
    }
    ASSERT_TRUE(client.x.SendButton(client.window.window, cx + 200, cy, 3, false));
    int changed = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!after.Read(client.x, client.window) || after.rgb.size() != before.rgb.size()) return false;
        changed = 0;
        for (size_t i = 0; i < after.rgb.size(); ++i) changed += !kit::WindowShot::Near(after.rgb[i], before.rgb[i], 16);
        return changed > int(after.rgb.size() / 50);
    }, 8000)) << changed;
    after.SaveIfAsked("road-turned");

    // A left click on the ground in front of the camera walks the player there: the client reports
    // its moves to the server (0x1207, 36 bytes each).
    road.server.ClearReceived();
    int walkX = 0, walkY = 0;
    ASSERT_TRUE(PlaceWithoutFoe(client, {{cx + 150, cy + 250}, {cx - 150, cy + 250}, {cx, cy + 300}}, walkX, walkY))
        << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, walkX, walkY, 1));
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x1207 && frame.body.size() == 36) return true;
        return false;
    }, 8000)) << client.Stderr();

    // Alt+X opens the exit dialog: the client asks the server's time, then saves its set file in
    // the user's data folder and sends it in 1010-byte parts; after 15 s it ends by itself with 0.
    road.server.ClearReceived();
    auto received = [&](uint16_t opcode) {
        std::vector<kit::GameServerDouble::Frame> found;
        for (const auto& frame : road.server.Received())
            if (frame.opcode == opcode) found.push_back(frame);
        return found;
    };
    client.x.SendKey(client.window.window, "Alt_L", true);
    pressKey("x");
    client.x.SendKey(client.window.window, "Alt_L", false);
    ASSERT_TRUE(kit::Eventually([&] { return !received(0x1A23).empty(); }, 8000)) << client.Stderr();
    std::vector<uint8_t> now(36, 0);
    now[20] = 126;  // 2026
    now[16] = 11;   // December
    now[12] = 15;
    ASSERT_TRUE(road.server.SendFrame(0x1A23, now));
    ASSERT_TRUE(kit::Eventually([&] {
        const auto parts = received(0x1A2F);
        return !parts.empty() && parts.back().body.size() == 1010 && parts.back().body[0] == parts.back().body[1];
    }, 8000)) << client.Stderr();
    const auto parts = received(0x1A2F);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].body.size(), 1010u);
        EXPECT_EQ(parts[i].body[0], i);
    }
    // The file of this character ("<server>_4242.set") somewhere below the user's data folder.
    std::string setFile;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.UserDataDir()))
        if (entry.path().filename().string().ends_with("_4242.set")) setFile = entry.path().string();
    std::vector<uint8_t> saved;
    EXPECT_TRUE(plat::ReadWholeFile(setFile, saved)) << setFile;
    EXPECT_EQ(std::vector<uint8_t>(parts[0].body.begin() + 10, parts[0].body.begin() + 14),
              std::vector<uint8_t>(saved.begin(), saved.begin() + std::min<size_t>(saved.size(), 4)));
    int exitCode = -1;
    EXPECT_TRUE(road.client.process.WaitForExit(30000, exitCode)) << client.Stderr();
    EXPECT_EQ(exitCode, 0) << client.Stderr();

    road.client.process.Kill();
}

}  // namespace
