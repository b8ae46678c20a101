// The real client at its login screen, against the login service on a TLS loopback server: the ID
// and password typed on the X display go through the code and login requests, and the server list
// the service answers fills the list box.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStepWaitMs = 30000;

bool WaitForRequest(const kit::HttpTestServer& server, const std::string& pathEnd, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        for (const auto& request : server.Requests()) {
            const std::string path = request.target.substr(0, request.target.find('?'));
            if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Pixels of a window-centred rectangle of a layout (anchor 4) on a 1024 x 768 client area.
bool CentredPixels(kit::ShownClient& client, int width, int height, int offsetX, int offsetY, int w, int h,
                   std::vector<uint32_t>& rgb) {
    const int left = (client.window.width - width) / 2 + offsetX;
    const int top = (client.window.height - height) / 2 + offsetY;
    return client.x.ReadPixels(client.window.window, left, top, w, h, rgb);
}

// Pixels within a few steps of a colour (0xRRGGBB), for what the display rounds.
size_t Matching(const std::vector<uint32_t>& rgb, uint32_t colour) { return kit::CountNear(rgb, colour, 3); }

// Pixels with every channel above a level.
size_t Lighter(const std::vector<uint32_t>& rgb, uint32_t level) {
    size_t n = 0;
    for (uint32_t p : rgb) n += (p >> 16 & 0xFF) > level && (p >> 8 & 0xFF) > level && (p & 0xFF) > level ? 1 : 0;
    return n;
}

void Type(kit::ShownClient& client, const std::vector<const char*>& keys) {
    for (const char* key : keys) {
        client.x.SendKey(client.window.window, key, true);
        client.x.SendKey(client.window.window, key, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

TEST(WebLoginClient, TypedIdAndPasswordLogInAndTheServerListFillsTheListBox) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::HttpTestServer server{true};
    server.SetResponseFor("sendcode3.asp", 200, "-202");
    server.SetResponseFor("Login3.asp", 200, "0123456789abcdefghijklmnopqrstuvwxyzABCD|123|TAG");
    const std::string list =
        "One|127.0.0.1|4000|1|1|1|20|0|1|first|"
        "Two|127.0.0.1|4001|2|2|1|60|0|1|second";
    server.SetResponseFor("ServerListall5.asp", 200, list);
    server.SetResponseFor("ServerList5.asp", 200, list);

    kit::TempDataRoot root;
    const std::string ca = root.WriteFile("login-ca.pem", server.CertificatePem());
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(
        root, why, "setvariable LoginAllowedHosts 127.0.0.1\nsetvariable LoginCaFile " + ca + "\n"))
        << why;

    kit::ShownClient client;
    ASSERT_TRUE(client.x.IsOpen());
    const std::string address = "https://127.0.0.1:" + std::to_string(server.Port()) + "/p";
    ASSERT_TRUE(client.process.Start(root.Path() + "/KavelClient", {address + "&0&JP&1"}, root.Path(),
                                     {{"KAVEL_NO_BOXES", "1"},
                                      {"XDG_DATA_HOME", root.UserDataDir()},
                                      {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    ASSERT_TRUE(client.x.WaitForViewableWindow(client.process.Pid(), kit::kWindowWaitMs, client.window))
        << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("frame 2 current", kStepWaitMs)) << client.Stderr();

    // The login window (Login_safe.ui: 320 x 200, centred) is up on its background, image 0x380
    // (a solid 40, 48, 72), and its buttons show their captions.
    std::vector<uint32_t> rgb;
    size_t background = 0, caption = 0;
    for (int i = 0; i < 100 && (background < 60 * 10 || caption < 10); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Between the password box and the web button: nothing but the background.
        if (CentredPixels(client, 320, 200, 130, 108, 60, 10, rgb)) background = Matching(rgb, 0x283048);
        // The Login button (at 200, 150, 100 x 28): its caption is lighter than the background.
        if (CentredPixels(client, 320, 200, 200, 150, 100, 28, rgb)) caption = Lighter(rgb, 120);
    }
    EXPECT_EQ(background, 60u * 10u) << "the login window's background is not drawn\n" << client.Stderr();
    EXPECT_GE(caption, 10u) << "the Login button's caption is not drawn\n" << client.Stderr();

    // Its ID box (at 100, 40, 200 x 24) holds the keyboard once an input tick ran with the window up:
    // what is typed shows there.
    ASSERT_TRUE(kit::LetATickPass(client)) << "the login window took no key\n" << client.Stderr();
    size_t before = 0;
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        if (CentredPixels(client, 320, 200, 90, 36, 210, 32, rgb)) before = std::max(before, Lighter(rgb, 120));
    }
    Type(client, {"k", "i", "m"});
    size_t typed = 0;
    for (int i = 0; i < 50 && typed <= before + 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (CentredPixels(client, 320, 200, 90, 36, 210, 32, rgb)) typed = Lighter(rgb, 120);
    }
    EXPECT_GT(typed, before + 20) << "the typed ID is not shown in the login window";

    // Tab to the password box (a person waits for it to take the keyboard: a tick after the Tab's),
    // then Enter logs in.
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "Tab", "raw key DIK 0x0F down")) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    Type(client, {"p", "w", "Return"});
    ASSERT_TRUE(WaitForRequest(server, "Login3.asp", kStepWaitMs)) << client.Stderr();
    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/p/KavelAuth/sendcode3.asp");
    EXPECT_EQ(requests[0].body, "id=kim&passwd=pw");
    EXPECT_EQ(requests[1].target, "/p/KavelAuth/Login3.asp?nation=JP");

    // The server choice asks for the list and shows both rows in its list box.
    ASSERT_TRUE(client.process.WaitForStderr("server list: 2 rows", kStepWaitMs)) << client.Stderr();
    bool rows = false;
    for (int i = 0; i < 100 && !rows; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The list of SeverSelect.ui (400 x 320, the list at 20, 20, 360 x 240) or of SeverSelect_new.ui
        // (520 x 340, at 20, 20, 480 x 260), by the content switch; the chosen row is drawn yellow.
        static constexpr int kLists[2][4] = {{400, 320, 360, 240}, {520, 340, 480, 260}};
        for (const int* r : kLists) {
            if (rows || !CentredPixels(client, r[0], r[1], 20, 20, r[2], r[3], rgb)) continue;
            size_t yellow = 0;
            for (uint32_t p : rgb)
                if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) < 80) ++yellow;
            rows = yellow > 10;
        }
    }
    EXPECT_TRUE(rows) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
}

// LOGIN_INFO_DEBUG at start-up: the login screen shows the request texts and a "Save!!" button at
// (100, 80), a copy of the Login button; clicking it writes both request texts, the password hidden,
// to DebugLoginServerAddress.txt.
TEST(WebLoginClient, TheLoginDebugButtonWritesTheRequestTexts) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable LOGIN_INFO_DEBUG 1\nsetvariable LoginAllowedHosts 127.0.0.1\n")) << why;
    kit::ShownClient client;
    ASSERT_TRUE(client.x.IsOpen());
    ASSERT_TRUE(client.process.Start(root.Path() + "/KavelClient", {"https://127.0.0.1:1/p&0&JP&1"}, root.Path(),
                                     {{"KAVEL_NO_BOXES", "1"},
                                      {"XDG_DATA_HOME", root.UserDataDir()},
                                      {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    ASSERT_TRUE(client.x.WaitForViewableWindow(client.process.Pid(), kit::kWindowWaitMs, client.window))
        << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("frame 2 current", kStepWaitMs)) << client.Stderr();

    // The button's caption, lighter than the button's image, shows at (100, 80) on the screen.
    std::vector<uint32_t> rgb;
    size_t caption = 0;
    for (int i = 0; i < 100 && caption < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (client.x.ReadPixels(client.window.window, 100, 80, 100, 28, rgb)) caption = Lighter(rgb, 120);
    }
    EXPECT_GE(caption, 10u) << "the debug button is not drawn\n" << client.Stderr();
    if (kit::WindowShot shot; shot.Read(client.x, client.window)) shot.SaveIfAsked("login-debug-button");

    // The current folder is the game folder: what the client writes there goes to the user's data folder.
    const std::string kFile = "user/data/kavel/DebugLoginServerAddress.txt";
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    std::string text;
    for (int i = 0; i < 100 && text.find("Login3.asp") == std::string::npos; ++i) {
        if (i % 20 == 0) ASSERT_TRUE(client.x.Click(client.window.window, 150, 94)) << client.Stderr();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        text = root.Exists(kFile) ? root.ReadFile(kFile) : "";
    }
    EXPECT_NE(text.find("https://127.0.0.1:1/p/KavelAuth/sendcode3.asp&id=&passwd=***\n"), std::string::npos) << text;
    EXPECT_NE(text.find("https://127.0.0.1:1/p/KavelAuth/Login3.asp?nation=JP&id=&passwd=***"), std::string::npos)
        << text;
    EXPECT_TRUE(client.Close(why)) << why;
}

}  // namespace
