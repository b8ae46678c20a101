// The real client in the game frame against the server double, a developer (authority 250 from the
// map login): "/gmwin" typed into the chat opens the GM window (its frame and a button's caption read
// back); its World button opens the world page, whose "start" button submits the telepos line and the
// double receives the 12-byte position jump; the double's GM notice opens the notice box with its line; the
// miscellaneous page's game button opens the help window on the game's page, a local page shown inside the
// window's page area, and closing the window ends the page and its web processes. Where no web view
// can be had (a sanitized client opens no engine; in a chroot the engine's sandbox cannot start) the
// page goes to the user's browser, the page area says so and the game goes on.
#include "platform/WebView.h"
#include "support/ChrootLike.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace gm_road {

// gm_frame.qtx.solid, gm_notice_frame.qtx.solid, gm_score_frame.qtx.solid, float_menu.qtx.solid.
constexpr uint32_t kFrameColour = 0x702878, kNoticeColour = 0x1E4682, kScoreColour = 0x825A1E;
constexpr uint32_t kMenuColour = 0x246478;
constexpr int kTolerance = 6;
constexpr int kWidth = 470;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Height() const { return bottom - top + 1; }
};

// The centre of button `index` (2 and on: four columns of 110 x 22 from (10, 30), 26 a row; 1 the close
// button) of a GM page whose frame is box.
void ButtonCentre(const Box& box, int index, int& x, int& y) {
    if (index == 1) {
        x = box.left + kWidth - 14;
        y = box.top + 12;
        return;
    }
    x = box.left + 10 + ((index - 2) % 4) * 114 + 55;
    y = box.top + 30 + ((index - 2) / 4) * 26 + 11;
}

// The main window's Etc (index 9) stands first on its second row: its buttons 6 to 8 have no use and
// are not drawn.
void EtcCentre(const Box& main, int& x, int& y) { ButtonCentre(main, 6, x, y); }

constexpr const char* kGamePage = "/mobile/flashgame/game/Tetris.swf";

// The miscellaneous page's game button clicked, no view to show it in: the client says why, the user's
// browser (the stand-in) gets the game's address, the page area reads the note, the close button closes
// the window and the game's frames go on.
void ExpectTheHandOff(kit::ShownClient& client, kit::WindowShot& shot, const kit::RecordingBrowser& browser,
                      const std::string& host) {
    const std::string said = "help page: not shown at ";
    ASSERT_TRUE(client.process.WaitForStderr(said, 9000)) << client.Stderr();
    const std::string err = client.Stderr();
    int ax = 0, ay = 0, aw = 0, ah = 0;
    ASSERT_EQ(std::sscanf(err.c_str() + err.find(said) + said.size(), "%d,%d %dx%d", &ax, &ay, &aw, &ah), 4);
    EXPECT_NE(err.find("handed to the web browser: ", err.find(said)), std::string::npos) << err;
    EXPECT_EQ(aw, 400);  // control 2 of GM_Help.ui
    // The stand-in browser is started apart from the client and writes its record a moment after the
    // client's trace.
    std::vector<std::vector<std::string>> starts;
    ASSERT_TRUE(kit::Eventually([&] { return !(starts = browser.Starts()).empty(); }, kit::kWindowWaitMs))
        << client.Stderr();
    EXPECT_EQ(starts, (std::vector<std::vector<std::string>>{{"http://" + host + kGamePage}}));
    // The note's light letters in the page area (the pointer moved off the button, whose tip would
    // cover them).
    client.x.MovePointer(client.window.window, 5, 5);
    const bool noted = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(0xFFFFFF, 60, ax, ay, aw, ah) > 200;
    }, 9000);
    shot.SaveIfAsked("gm-help-handed");
    ASSERT_TRUE(noted) << shot.CountIn(0xFFFFFF, 60, ax, ay, aw, ah) << "\n" << client.Stderr();
    // The close button (control 1, at 396, 2 of the window whose page area is at 10, 30).
    client.x.Click(client.window.window, ax - 10 + 406, ay - 30 + 12);
    ASSERT_TRUE(client.process.WaitForStderr(kit::WindowClosedTrace(31), 9000)) << client.Stderr();
    EXPECT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(0, code)) << code << "\n" << client.Stderr();
}

// The GM window's way to the game page of its miscellaneous page: "/gmwin", Etc (index 9), the game
// button (index 8).
void OpenTheGamePage(kit::ShownClient& client, kit::WindowShot& shot) {
    Box box;
    const auto frame = [&](int minHeight, int ms) {
        return kit::Eventually([&] {
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(kFrameColour, kTolerance, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.right - box.left + 1 >= kWidth - 4 && box.Height() >= minHeight;
        }, ms);
    };
    ASSERT_TRUE(kit::TypeChatLine(client, "/gmwin"));
    ASSERT_TRUE(frame(88, 15000)) << box.count << "\n" << client.Stderr();
    int x = 0, y = 0;
    EtcCentre(box, x, y);
    client.x.Click(client.window.window, x, y);
    ASSERT_TRUE(frame(114, 9000)) << box.Height() << "\n" << client.Stderr();
    ButtonCentre(box, 8, x, y);
    client.x.Click(client.window.window, x, y);
}

// A client in a chroot: the web engine's sandbox cannot start there, and a view would have ended the
// game on its first page (GLib's fatal error); no view is made, the page goes to the user's browser.
TEST(GMWindowsRoadClient, InAChrootTheGamePageGoesToTheBrowserAndTheGameGoesOn) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitized client opens no web engine anywhere (the next case shows its hand-off)";
#endif
#endif
    std::string whyNot;
    if (!kit::ChrootLike::Possible(whyNot)) GTEST_SKIP() << whyNot;
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.authorityLevel = 250;
    kit::HttpTestServer games;
    games.SetResponse(200, "<html><body style=\"margin:0;background:#1E8C50\"></body></html>",
                      {"Content-Type: text/html"});
    const std::string host = games.Url("").substr(std::string("http://").size());
    kit::RecordingBrowser browser(root);
    road.client.env.push_back(browser.PathFirst());
    const kit::ChrootLike place;
    road.client.process.place = &place;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\nsetvariable GMGameHost " +
                                                   host + "\n"))
        << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] { return shot.Read(road.client.x, road.client.window); }, 5000));
    ASSERT_TRUE(kit::LetATickPass(road.client));
    OpenTheGamePage(road.client, shot);
    if (HasFatalFailure()) return;
    ExpectTheHandOff(road.client, shot, browser, host);
    const std::string err = road.client.Stderr();
    EXPECT_NE(err.find("sandbox cannot start here"), std::string::npos) << err;
    EXPECT_TRUE(games.Requests().empty());
    road.client.process.Kill();
}

TEST(GMWindowsRoadClient, AGameMasterOpensTheGmWindowTeleportsReadsANoticeAndOpensAGamePage) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.authorityLevel = 250;  // the only level the command table lets use "gmwin"
    // The game pages' host: a local page of one colour.
    kit::HttpTestServer games;
    games.SetResponse(200, "<html><body style=\"margin:0;background:#1E8C50\"></body></html>",
                      {"Content-Type: text/html"});
    const std::string host = games.Url("").substr(std::string("http://").size());
    kit::RecordingBrowser browser(root);
    road.client.env.push_back(browser.PathFirst());
    // This machine's reason for no view (the client is built as this test is, and runs here).
    const std::string noView = plat::WebViewsUnavailableReason();
    std::string why;
    // The test service (9.9.9.9) has switch 204: the GM windows are made.
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\nsetvariable GMGameHost " +
                                                   host + "\n"))
        << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window); }, 5000));
    ASSERT_TRUE(kit::LetATickPass(client));
    Box box;
    const auto frame = [&](int minHeight, int ms = 3000) {
        return kit::Eventually([&] {
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(kFrameColour, kTolerance, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.right - box.left + 1 >= kWidth - 4 && box.Height() >= minHeight;
        }, ms);
    };

    // "/gmwin" opens the main window (470 x 92).
    bool shown = false;
    ASSERT_TRUE(kit::TypeChatLine(client, "/gmwin"));
    shown = frame(88, 15000);
    ASSERT_TRUE(shown) << box.count << "\n" << client.Stderr();
    shot.SaveIfAsked("gmwin-main");
    EXPECT_LT(box.Height(), 120);
    const Box main = box;
    // The buttons carry their white captions ("Character" on the first, "Etc" first on the second row);
    // the rest of the second row is the window's ground, no button without a use drawn there.
    EXPECT_GT(shot.CountIn(0xFFFFFF, 60, main.left + 10, main.top + 30, 110, 22), 15);
    EXPECT_GT(shot.CountIn(0xFFFFFF, 60, main.left + 10, main.top + 56, 110, 22), 8);
    EXPECT_GT(shot.CountIn(kFrameColour, kTolerance, main.left + 124, main.top + 56, 338, 22), 338 * 22 * 9 / 10);

    // World (index 4) opens the world page over it (470 x 196).
    int x = 0, y = 0;
    ButtonCentre(main, 4, x, y);
    bool world = false;
    client.x.Click(client.window.window, x, y);
    world = frame(190, 9000);
    ASSERT_TRUE(world) << box.Height() << "\n" << client.Stderr();
    shot.SaveIfAsked("gmwin-world");
    const Box page = box;

    // Index 5 before any save: "/telepos 345589 4848 336521", a 12-byte jump to x and z.
    road.server.ClearReceived();
    ButtonCentre(page, 5, x, y);
    bool sent = false;
    client.x.Click(client.window.window, x, y);
    sent = kit::Eventually([&] { return !road.server.ReceivedOf(0x1B02).empty(); }, 9000);
    ASSERT_TRUE(sent) << client.Stderr();
    const std::vector<uint8_t> jump = road.server.ReceivedOf(0x1B02).front().body;
    ASSERT_EQ(jump.size(), 12u);
    EXPECT_EQ(kit::F32At(jump, 0), 345589.0f);
    EXPECT_EQ(kit::F32At(jump, 8), 336521.0f);

    // The double's GM notice (kind 1) opens the notice box at (0, 150) with its line.
    const std::string line = "Server restarts soon";
    std::vector<uint8_t> notice = {1, uint8_t(line.size()), 0};
    notice.insert(notice.end(), line.begin(), line.end());
    ASSERT_TRUE(road.server.SendFrame(0x1F0A, notice));
    Box noticeBox;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.BoxOf(kNoticeColour, kTolerance, noticeBox.left, noticeBox.top, noticeBox.right, noticeBox.bottom,
                          noticeBox.count) &&
               noticeBox.count > 250 * 100;
    }, 5000)) << noticeBox.count << "\n" << client.Stderr();
    shot.SaveIfAsked("gmwin-notice");
    EXPECT_LE(noticeBox.left, 2);
    EXPECT_NEAR(noticeBox.top, 150, 2);
    // The line: light text pixels in the list's first row (list at 8, 28 of the box).
    EXPECT_GT(shot.CountIn(0xFFFFFF, 60, noticeBox.left + 10, noticeBox.top + 28, 200, 16), 5);

    // The world page closed (index 1), the main window's Etc (index 9) opens the miscellaneous page;
    // its Tetris button (index 8) hands the game's address to the browser through window 31.
    ButtonCentre(page, 1, x, y);
    bool closed = false;
    client.x.Click(client.window.window, x, y);
    closed = kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.BoxOf(kFrameColour, kTolerance, box.left, box.top, box.right, box.bottom, box.count) &&
               box.Height() < 120;
    }, 9000);
    ASSERT_TRUE(closed) << box.Height() << "\n" << client.Stderr();
    EtcCentre(main, x, y);
    bool etc = false;
    client.x.Click(client.window.window, x, y);
    etc = frame(114, 9000);
    ASSERT_TRUE(etc) << box.Height() << "\n" << client.Stderr();
    ButtonCentre(box, 8, x, y);
    client.x.Click(client.window.window, x, y);
    if (!noView.empty()) {
        std::fprintf(stderr, "no web view here (%s): the page goes to the browser\n", noView.c_str());
        ExpectTheHandOff(client, shot, browser, host);
        client.process.Kill();
        return;
    }
    ASSERT_TRUE(client.process.WaitForStderr("help page: shown at ", 9000)) << client.Stderr();
    const std::string err = client.Stderr();
    int ax = 0, ay = 0, aw = 0, ah = 0;
    ASSERT_EQ(std::sscanf(err.c_str() + err.find("help page: shown at ") + 20, "%d,%d %dx%d", &ax, &ay, &aw, &ah), 4);
    EXPECT_EQ(aw, 400);  // control 2 of GM_Help.ui
    EXPECT_EQ(ah, 290);
    // The page's colour fills the page area (the game's frame goes on around it).
    const auto opened = std::chrono::steady_clock::now();
    bool shownPage = false;
    shownPage = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(0x1E8C50, 8, ax, ay, aw, ah) >= aw * ah * 9 / 10;
    }, 20000);
    ASSERT_TRUE(shownPage) << shot.CountIn(0x1E8C50, 8, ax, ay, aw, ah) << "\n" << client.Stderr();
    shot.SaveIfAsked("gm-help-page");
    // How long the page took to show, for the notes (no budget: a loaded machine takes longer).
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened).count();
    RecordProperty("help_page_shown_ms", int(tookMs));
    std::fprintf(stderr, "the help page showed %lld ms after the window opened\n", static_cast<long long>(tookMs));
    bool asked = false;
    for (const auto& request : games.Requests()) asked = asked || request.target == kGamePage;
    EXPECT_TRUE(asked);
    EXPECT_FALSE(kit::DescendantsNamed(client.process.Pid(), "WebKit").empty());

    // The close button (control 1, at 396, 2 of the window whose page area is at 10, 30) ends the page.
    client.x.Click(client.window.window, ax - 10 + 406, ay - 30 + 12);
    ASSERT_TRUE(client.process.WaitForStderr(kit::WindowClosedTrace(31), 9000)) << client.Stderr();
    bool gone = false;
    gone = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(0x1E8C50, 8, ax, ay, aw, ah) < aw * ah / 10 &&
               kit::DescendantsNamed(client.process.Pid(), "WebKit").empty();
    }, 20000);
    EXPECT_TRUE(gone) << kit::DescendantsNamed(client.process.Pid(), "WebKit").size() << "\n" << client.Stderr();
    client.process.Kill();
}

// The player menu's GM entry gives the selected player black points through window 274: the first kind
// of the sample table (1001, 3001 to 4001), 3500 typed, apply: the request leaves as its 26 bytes.
TEST(BlackPointRoadClient, TheBlackPointWindowGivesTheSelectedPlayerPoints) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.authorityLevel = 250;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::PlayerAppearBytes other;
    other.type = 0x30180;
    other.id = 601;
    other.name = "Ann";
    other.x = road.scene.x;
    other.y = road.scene.y;
    other.z = road.scene.z;
    ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window); }, 5000));
    ASSERT_TRUE(kit::LetATickPass(client));

    // The player stands where the local player stands: a right click on it opens its menu.
    Box menu;
    const auto menuShown = [&] {
        return kit::Eventually([&] {
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(kMenuColour, kTolerance, menu.left, menu.top, menu.right, menu.bottom, menu.count) &&
                   menu.count > 2000;
        }, 10000);
    };
    // Found where the pointer rests on it (the client's hover trace names it) and right-clicked once.
    char hover[48];
    std::snprintf(hover, sizeof hover, "hover entity 0x%08X %u at ", unsigned(other.type), unsigned(other.id));
    int px = 0, py = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, hover, px, py)) << hover << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, px, py, 3));
    ASSERT_TRUE(menuShown()) << client.Stderr();
    // The player's name stands in the menu's top row, above its first entry, on no other caption.
    int nameStrokes = 0;
    for (int y = menu.top + 4; y < menu.top + 20; ++y)
        for (int x = menu.left + 6; x < menu.left + 94; ++x) {
            const uint32_t p = shot.At(x, y);
            nameStrokes += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
        }
    EXPECT_GT(nameStrokes, 15) << "no name in the menu's top row";
    shot.SaveIfAsked("gm-player-menu");
    // Closed again, a left click selects the player; the menu's tenth entry (the GM's: the name row at
    // its top) opens 274.
    kit::PressKey(client, "Escape");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    client.x.Click(client.window.window, px, py);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    client.x.Click(client.window.window, px, py, 3);
    ASSERT_TRUE(menuShown()) << client.Stderr();
    Box score;
    const auto scoreShown = [&] {
        return kit::Eventually([&] {
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(kScoreColour, kTolerance, score.left, score.top, score.right, score.bottom, score.count) &&
                   score.count > 200 * 150;
        }, 3000);
    };
    client.x.Click(client.window.window, menu.left + 50, menu.top + 2 + 10);
    ASSERT_TRUE(scoreShown()) << score.count << "\n" << client.Stderr();
    shot.SaveIfAsked("gm-blackpoint");

    // The kind list dropped down, its first kind (row 1 below the heading) chosen.
    client.x.Click(client.window.window, score.left + 240, score.top + 105);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    client.x.Click(client.window.window, score.left + 60, score.top + 137);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    // The points typed into the edit box, then apply.
    client.x.Click(client.window.window, score.left + 130, score.top + 137);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const char* key : {"3", "5", "0", "0"}) kit::PressKey(client, key);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    road.server.ClearReceived();
    client.x.Click(client.window.window, score.left + 80, score.top + 176);
    ASSERT_TRUE(kit::Eventually([&] { return !road.server.ReceivedOf(0x1B23).empty(); }, 3000)) << client.Stderr();
    const std::vector<uint8_t> block = {'A', 'n', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0,   0,   0,   0, 0, 0, 0, 0, 0xE9, 0xAC, 0x0D, 0, 0};
    EXPECT_EQ(road.server.ReceivedOf(0x1B23).front().body, block);
    client.process.Kill();
}

}  // namespace gm_road
