// The main road as a person walks it, on the real client with no developer shortcut: the login typed
// into the login window, the server list's row and Connect, the character screen's platforms, Start,
// the loading screen and the game frame; and the clicks the character screen and its boxes take.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRoadWaitMs = 15000;

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Pixels with every channel above a level (white text on the darker scene and windows).
int Lighter(const kit::WindowShot& shot, int x, int y, int w, int h, int level = 200) {
    int n = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const uint32_t p = shot.At(px, py);
            n += int(p >> 16 & 0xFF) > level && int(p >> 8 & 0xFF) > level && int(p & 0xFF) > level;
        }
    return n;
}

// Pixels that differ from the same place of another shot.
int Changed(const kit::WindowShot& a, const kit::WindowShot& b, int x, int y, int w, int h) {
    int n = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) n += !kit::WindowShot::Near(a.At(px, py), b.At(px, py), 24);
    return n;
}

// The client sent a frame with that opcode within the time.
bool Sent(kit::GameRoad& road, uint16_t opcode, int timeoutMs) {
    return kit::Eventually([&] {
        for (const auto& frame : road.server.Received())
            if (frame.opcode == opcode) return true;
        return false;
    }, timeoutMs);
}

kit::MapLoginScene Character(int32_t id, const char* name, uint32_t typeWord) {
    kit::MapLoginScene scene;
    scene.characterId = id;
    scene.name = name;
    scene.typeWord = typeWord;
    return scene;
}

TEST(MainRoadClient, APersonLogsInChoosesTheSecondCharacterAndEntersTheGame) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    // A man and a woman of the first race (the two player bundles of the sample folder).
    road.characters = {Character(4101, "Alda", 0x30180), Character(4102, "Berin", 0x30104)};
    road.scene = road.characters[1];
    std::string why;
    ASSERT_TRUE(road.LogInByHand(root, why)) << why;
    kit::ShownClient& client = road.client;

    // The typed values went to the login service in the bodies; the trace never spells the
    // password's keys (p and w: key codes 0x19 and 0x11), only stars.
    const auto requests = road.web.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/p/KavelAuth/sendcode3.asp");
    EXPECT_EQ(requests[0].body, "id=kim&passwd=pw");
    const std::string trace = client.Stderr();
    EXPECT_NE(trace.find("raw key DIK 0x25 down"), std::string::npos) << trace;  // k of the ID
    EXPECT_NE(trace.find("raw key *** down"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("raw key DIK 0x19"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("raw key DIK 0x11"), std::string::npos) << trace;

    // The character screen as the list comes: the scene without characters, once its platforms are
    // placed and it stands still.
    kit::WindowShot empty;
    road.beforeCharacterList = [&] {
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(kit::Eventually([&] { return road.PlatformRect(3, x, y, w, h); }, 30000))
            << "the character screen placed no platforms\n" << client.Stderr();
        EXPECT_TRUE(kit::WaitForStillScreen(client, empty, 30000)) << "the character screen never stood still";
        empty.SaveIfAsked("mainroad-empty");
    };
    ASSERT_TRUE(road.ConnectFirstServer(why)) << why;

    // Then both characters stand on their platforms, each with its name over the head (white text
    // just above the platform's button, which reaches up to head height).
    int rects[2][4] = {};
    for (int slot = 0; slot < 2; ++slot)
        ASSERT_TRUE(kit::Eventually([&] { return road.PlatformRect(slot, rects[slot][0], rects[slot][1], rects[slot][2],
                                                                    rects[slot][3]); }, kRoadWaitMs))
            << client.Stderr();
    kit::WindowShot shot;
    int tags[2] = {}, bodies[2] = {};
    const bool shown = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        for (int slot = 0; slot < 2; ++slot) {
            const int* r = rects[slot];
            tags[slot] = Lighter(shot, r[0] - 60, r[1] - 60, r[2] + 120, 60);
            // The body: pixels of the platform's button that the characters changed.
            bodies[slot] = Changed(shot, empty, r[0], r[1] + 40, r[2], r[3] - 40);
        }
        return tags[0] > 10 && tags[1] > 10 && bodies[0] > 20 && bodies[1] > 20;
    }, kRoadWaitMs);
    shot.SaveIfAsked("mainroad-characters");
    EXPECT_TRUE(shown) << "name tags " << tags[0] << ", " << tags[1] << "; bodies " << bodies[0] << ", " << bodies[1]
                       << "\n" << client.Stderr();
    // Each name stands over its character's head, not across the body: the tag's lowest white row is
    // above the highest skin-coloured row of the figure, and close to it (the tag is 50 over the head
    // bone, which sits 5 above the top of the sample bodies: less than the platform button's 80 width).
    for (int slot = 0; slot < 2; ++slot) {
        const int* r = rects[slot];
        const int x0 = std::max(0, r[0] - 60), x1 = std::min(shot.width, r[0] + r[2] + 60);
        const int y0 = std::max(0, r[1] - 120), y1 = std::min(shot.height, r[1] + r[3]);
        int headTop = -1, tagBottom = -1;
        for (int y = y0; y < y1 && headTop < 0; ++y) {
            int skin = 0;
            for (int x = r[0]; x < r[0] + r[2]; ++x) {
                const uint32_t p = shot.At(x, y);
                const int red = int(p >> 16 & 0xFF), green = int(p >> 8 & 0xFF), blue = int(p & 0xFF);
                skin += !kit::WindowShot::Near(p, empty.At(x, y), 24) && red > green + 15 && green > blue && red > 90;
            }
            if (skin >= 3) headTop = y;
        }
        for (int y = y0; y < y1; ++y)
            if (Lighter(shot, x0, y, x1 - x0, 1, 230) >= 2 && (headTop < 0 || y < headTop)) tagBottom = y;
        SCOPED_TRACE(slot);
        ASSERT_GE(headTop, 0) << "no head found";
        ASSERT_GE(tagBottom, 0) << "no name over the head (head at " << headTop << ")";
        EXPECT_LT(tagBottom, headTop);
        EXPECT_LT(headTop - tagBottom, r[2]) << "tag " << tagBottom << ", head " << headTop;
        // Nothing of the name is drawn across the body.
        EXPECT_LT(Lighter(shot, r[0], headTop + 4, r[2], std::min(40, y1 - headTop - 4), 230), 2)
            << "white across the body below the head at " << headTop;
    }

    // Nothing chosen yet: the window's name box is empty. A click on the second platform chooses
    // Berin: the box shows the name.
    int nameX = 0, nameY = 0;
    road.CharacterWindowPoint(20, 40, nameX, nameY);
    ASSERT_TRUE(shot.Read(client.x, client.window));
    const int emptyBox = Lighter(shot, nameX, nameY, 200, 20, 150);
    int chosenBox = 0;
    const int* second = rects[1];
    ASSERT_TRUE(client.x.Click(client.window.window, second[0] + second[2] / 2, second[1] + second[3] / 2));
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot after;
        if (!after.Read(client.x, client.window)) return false;
        chosenBox = Lighter(after, nameX, nameY, 200, 20, 150);
        return chosenBox > emptyBox + 10;
    }, kRoadWaitMs)) << emptyBox << " -> " << chosenBox << "\n" << client.Stderr();

    // Start asks the map server for Berin: 0xD101 with the character's id, nothing else.
    road.server.ClearReceived();
    int startX = 0, startY = 0;
    road.CharacterWindowPoint(180 + 50, 180 + 14, startX, startY);
    ASSERT_TRUE(client.x.Click(client.window.window, startX, startY));
    ASSERT_TRUE(Sent(road, 0xD101, kRoadWaitMs)) << client.Stderr();
    const std::string expected = kit::LeBytes().I32(4102).Str();
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0xD101) EXPECT_EQ(frame.body, std::vector<uint8_t>(expected.begin(), expected.end()));

    // The loading screen and the map login lead into the game frame.
    ASSERT_TRUE(road.RunMapLogin(why)) << why;
    EXPECT_TRUE(client.Close(why)) << why;
}

// A person types the demo login ahead of a slow machine: ID, Tab, password and Enter reach the
// client in one burst, and each part still lands in its own box, in order.
TEST(LoginWindowRoadClient, AnIdTabAndPasswordTypedInOneBurstOnABusyClientLandInTheirOwnBoxes) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.typedId = "demo";
    road.typedPassword = "demo";
    road.typeLoginInOneBurst = true;
    std::string why;
    ASSERT_TRUE(road.LogInByHand(root, why)) << why;
    const auto requests = road.web.Requests();
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "id=demo&passwd=demo");
    // The password's keys went to the password box: traced as stars only (d, e, m, o: 0x20, 0x12,
    // 0x32, 0x18 appear once each, from the ID).
    const std::string trace = road.client.Stderr();
    for (const char* key : {"raw key DIK 0x20 down", "raw key DIK 0x32 down"}) {
        const size_t first = trace.find(key);
        ASSERT_NE(first, std::string::npos) << trace;
        EXPECT_EQ(trace.find(key, first + 1), std::string::npos) << trace;
    }
    std::string closed;
    EXPECT_TRUE(road.client.Close(closed)) << closed;
}

// A login the service refuses tells the person why: the popup's text is game text 20004.
TEST(LoginWindowRoadClient, ARefusedLoginShowsItsText) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.loginAnswer = "-13";
    std::string why;
    EXPECT_FALSE(road.LogInByHand(root, why));
    kit::ShownClient& client = road.client;
    // The popup (Login_pop.UI, 300 x 150, centred) holds text in its first row.
    const int left = (client.window.width - 300) / 2, top = (client.window.height - 150) / 2;
    int text = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        text = Lighter(shot, left + 10, top + 12, 280, 20, 150);
        return text > 20;
    }, kRoadWaitMs)) << text << "\n" << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
}

// The gate frame's boxes draw their text and OK over the gate scene, and OK ends the client: the
// gate refusing the login (3005), and the link lost on the character screen, reset by the server or
// closed by the client for an oversize frame (5101).
TEST(GateBoxRoadClient, GateBoxesShowTheirTextAndOkEndsTheClient) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    enum class Cause { RefusedLogin, Reset, OversizeFrame };
    for (const Cause cause : {Cause::RefusedLogin, Cause::Reset, Cause::OversizeFrame}) {
        SCOPED_TRACE(int(cause));
        kit::TempDataRoot root;
        kit::GameRoad road;
        road.loginAnswer = "0123456789abcdefghijklmnopqrstuvwxyzABCD|123|TAG";
        if (cause == Cause::RefusedLogin) road.gateLoginAnswer = {5, 0, 0, 0, 0};
        std::string why;
        ASSERT_TRUE(road.LogInByHand(root, why) && road.ConnectFirstServer(why)) << why;
        kit::ShownClient& client = road.client;
        if (cause == Cause::Reset) road.server.ResetClient();
        if (cause == Cause::OversizeFrame)
            ASSERT_TRUE(road.server.SendRaw(kit::GameServerDouble::RawFrame(0x1001, 8193, std::vector<uint8_t>(64, 0))));
        // "gate server connect failded   3005" or "The connection to the server was lost.   5101" in
        // white inside the box's frame (frame.qtx's border), above OK.
        kit::WindowShot shot;
        int left = 0, top = 0, right = 0, bottom = 0, count = 0, text = 0, ok = 0;
        // It stands in the upper part, above the character list's small waiting box in the middle.
        const bool shown = kit::Eventually([&] {
            if (!shot.Read(client.x, client.window)) return false;
            left = shot.width, top = shot.height, right = -1, bottom = -1, count = 0;
            for (int y = 0; y < shot.height * 2 / 5; ++y)
                for (int x = 0; x < shot.width; ++x)
                    if (kit::WindowShot::Near(shot.At(x, y), 0xC8B478, 8)) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                        ++count;
                    }
            if (right - left <= 100 || bottom - top <= 40) return false;
            // OK (60 x 24) sits 15 pixels from the box's right edge and 8 above its bottom.
            text = Lighter(shot, left, top, right - left, bottom - top - 36);
            ok = Lighter(shot, right - 75, bottom - 32, 60, 24);
            return text > 20 && ok > 5;
        }, kRoadWaitMs);
        shot.SaveIfAsked("mainroad-gatebox-" + std::to_string(int(cause)));
        ASSERT_TRUE(shown) << left << "," << top << " " << right << "," << bottom << " text " << text << " ok " << ok
                           << "\n" << client.Stderr();
        int code = -1;
        ASSERT_TRUE(client.x.Click(client.window.window, right - 15 - 30, bottom - 8 - 12));
        EXPECT_TRUE(client.process.WaitForExit(kRoadWaitMs, code)) << client.Stderr();
    }
}

// The character screen's Exit ends the client: the gate frame hands the click to its window.
TEST(CharacterScreenExitClient, ExitOnTheCharacterScreenEndsTheClient) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    {
        kit::TempDataRoot root;
        kit::GameRoad road;
        std::string why;
        ASSERT_TRUE(road.LogInByHand(root, why) && road.ConnectFirstServer(why)) << why;
        kit::ShownClient& client = road.client;
        int platformX = 0, platformY = 0, w = 0, h = 0;
        ASSERT_TRUE(kit::Eventually([&] { return road.PlatformRect(0, platformX, platformY, w, h); }, kRoadWaitMs))
            << client.Stderr();
        int exitX = 0, exitY = 0;
        road.CharacterWindowPoint(230 + 30, 10 + 12, exitX, exitY);
        int code = -1;
        ASSERT_TRUE(client.x.Click(client.window.window, exitX, exitY));
        EXPECT_TRUE(client.process.WaitForExit(kRoadWaitMs, code)) << client.Stderr();
        EXPECT_EQ(code, 0) << client.Stderr();
    }
}

}  // namespace

namespace {

// The start picture always gives way: once the login screen runs, its window is on the screen
// within 3 seconds, start after start. KAVEL_LOGIN_STARTS sets the number of starts (50 for the
// long check by hand; each start takes some seconds, too long for fifty in the suite).
TEST(LoginStartsClient, TheLoginWindowFollowsTheStartPictureEveryTime) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    const char* wanted = std::getenv("KAVEL_LOGIN_STARTS");
    const int kStarts = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 10;
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    int late = 0;
    std::string lateTrace;
    for (int start = 0; start < kStarts; ++start) {
        kit::ClientProcess client;
        ASSERT_TRUE(kit::StartClientInGameFolder(client, root));
        kit::X11WindowInfo window;
        ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), kit::kWindowWaitMs, window)) << client.Stderr();
        ASSERT_TRUE(client.WaitForStderr("frame 2 current", kit::kWindowWaitMs)) << client.Stderr();
        // Between the login window's password box and its web button: its background alone.
        const int left = (window.width - 320) / 2 + 130, top = (window.height - 200) / 2 + 108;
        std::vector<uint32_t> rgb;
        const auto begun = std::chrono::steady_clock::now();
        const bool shown = kit::Eventually([&] {
            return x.ReadPixels(window.window, left, top, 60, 10, rgb) && kit::ShowsWindowGround(rgb, 0x283048);
        }, 20000);
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun).count();
        std::fprintf(stderr, "start %d: login window after %lld ms%s\n", start, ms, shown ? "" : " (never)");
        if (!shown || ms > 3000) {
            ++late;
            lateTrace = client.Stderr() + "\n" + client.ThreadStacks();
            kit::WindowShot shot;
            if (shot.Read(x, window)) shot.SaveIfAsked("login-late-" + std::to_string(start));
        }
        client.Kill();
    }
    EXPECT_EQ(late, 0) << lateTrace;
}

}  // namespace
