// The README's run command path on the real client: scripts/run-demo.sh (what run-client.sh runs
// without an argument) starts the demo server, points the game folder at it and runs the client.
// The login window shows its field labels before anything is typed; the typed demo account logs in,
// the server is chosen, a character enters the game on the sample ground with the HUD around it; the
// merchant's talk menu, its trade row, the shop and a purchase reach the inventory and the money;
// closing the client ends the script and the server.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStepWaitMs = 30000;

struct Rect {
    int x, y, w, h;
};

std::vector<uint32_t> Picture(kit::ShownClient& client, const Rect& r) {
    std::vector<uint32_t> rgb;
    client.x.ReadPixels(client.window.window, r.x, r.y, r.w, r.h, rgb);
    return rgb;
}

// Pixels with every channel above a level: text drawn in light colours.
size_t Lighter(const std::vector<uint32_t>& rgb, uint32_t level) {
    size_t n = 0;
    for (uint32_t p : rgb) n += (p >> 16 & 0xFF) > level && (p >> 8 & 0xFF) > level && (p & 0xFF) > level ? 1 : 0;
    return n;
}

// Pixels where green clearly leads: the sample meadow under the daylight.
size_t Greenish(const std::vector<uint32_t>& rgb) {
    size_t n = 0;
    for (uint32_t p : rgb) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        n += g > r + 12 && g > b + 12 ? 1 : 0;
    }
    return n;
}

void Type(kit::ShownClient& client, const std::vector<const char*>& keys) {
    for (const char* key : keys) {
        client.x.SendKey(client.window.window, key, true);
        client.x.SendKey(client.window.window, key, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The kavel-demoserver process the script started (its parent is the script's shell).
pid_t FindServerBelow(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
        if (ppid == parent && line.substr(open + 1, close - open - 1) == "kavel-demoserve") return pid_t(std::stoi(name));
    }
    return 0;
}

class DemoRoadClient : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    }
    void TearDown() override {
        // A failed step leaves the client running: end it, then the script stops the server.
        if (client.window.pid > 0) ::kill(client.window.pid, SIGKILL);
        int code = 0;
        if (client.process.Pid() > 0 && !client.process.WaitForExit(10000, code)) client.process.Kill();
    }
    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked(name);
    }
    // A rectangle of a window-centred layout of width x height.
    Rect Centred(int width, int height, int x, int y, int w, int h) const {
        return Rect{(client.window.width - width) / 2 + x, (client.window.height - height) / 2 + y, w, h};
    }
    bool WaitForTrace(const std::string& text) { return client.process.WaitForStderr(text, kStepWaitMs); }

    kit::TempDataRoot root;
    kit::ShownClient client;
};

TEST_F(DemoRoadClient, TheDemoAccountPlaysFromTheLoginWindowToAPurchase) {
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(client.process.Start("/bin/bash",
                                     {std::string(KAVEL_SOURCE_DIR) + "/scripts/run-demo.sh", root.Path(),
                                      std::string(KAVEL_BINARY_DIR) + "/tools/kavel-demoserver"},
                                     root.Path(),
                                     {{"KAVEL_NO_BOXES", "1"},
                                      {"XDG_DATA_HOME", root.UserDataDir()},
                                      {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    ASSERT_TRUE(client.x.WaitForViewableWindow(client.process.Pid(), kit::kWindowWaitMs, client.window))
        << client.Stderr();
    const pid_t server = FindServerBelow(client.process.Pid());
    ASSERT_GT(server, 0) << client.Stderr();
    // Only the three demo lines were added to the game folder's settings.
    const std::string config = root.ReadFile("config.cfg");
    EXPECT_NE(config.find("setvariable LoginAddress https://127.0.0.1:"), std::string::npos) << config;
    EXPECT_NE(config.find("setvariable LoginAllowedHosts 127.0.0.1"), std::string::npos);
    EXPECT_NE(config.find("setvariable LoginCaFile /"), std::string::npos);
    ASSERT_TRUE(WaitForTrace("frame 2 current")) << client.Stderr();

    // The login window (Login_safe.ui, 320 x 200, centred): "ID" and "Password" inside the framed
    // fields before anything is typed; the boxes right of the labels are still empty.
    const Rect idLabel = Centred(320, 200, 24, 40, 72, 24), passwordLabel = Centred(320, 200, 24, 80, 72, 24);
    const Rect idBox = Centred(320, 200, 104, 42, 190, 20);
    size_t idText = 0, passwordText = 0, boxText = 0;
    kit::Eventually([&] {
        idText = Lighter(Picture(client, idLabel), 160);
        passwordText = Lighter(Picture(client, passwordLabel), 160);
        boxText = Lighter(Picture(client, idBox), 160);
        return idText >= 8 && passwordText > idText;
    }, 10000);
    SaveShot("demo-login");
    EXPECT_GE(idText, 8u) << "no ID label";
    EXPECT_GT(passwordText, idText) << "no Password label (it is the longer word)";
    EXPECT_EQ(boxText, 0u);

    // The demo account typed as a person does: ID, Tab, password, Return.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Type(client, {"d", "e", "m", "o", "Tab"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Type(client, {"d", "e", "m", "o", "Return"});
    ASSERT_TRUE(WaitForTrace("server list: 1 rows")) << client.Stderr();

    // The server choice: its one row, then Connect (the wide layout when its content switch is on).
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const bool wide = kit::WindowShot::Near(Picture(client, Centred(520, 340, 510, 5, 1, 1)).at(0), 0x283048, 3);
    const int width = wide ? 520 : 400, height = wide ? 340 : 320;
    const Rect row = Centred(width, height, 40, 24, 10, 4), connect = Centred(width, height, wide ? 400 : 280, wide ? 300 : 280, 100, 28);
    ASSERT_TRUE(client.x.Click(client.window.window, row.x, row.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(client.x.Click(client.window.window, connect.x + 50, connect.y + 14));
    ASSERT_TRUE(WaitForTrace("frame 5 current")) << client.Stderr();

    // The character screen: a click on a character standing in the scene, then Start (SelectPlayer_1.ui,
    // 300 x 220 at the bottom centre, 10 above the edge; Start at 180, 180) until the map login begins.
    const Rect start{(client.window.width - 300) / 2 + 180, client.window.height - 230 + 180, 100, 28};
    bool chosen = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (double fy : {0.33, 0.45, 0.55, 0.25, 0.65})
        for (double fx : {0.4, 0.6, 0.22, 0.78, 0.5, 0.3, 0.7}) {
            if (chosen) break;
            ASSERT_TRUE(client.x.Click(client.window.window, int(fx * client.window.width), int(fy * client.window.height)));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ASSERT_TRUE(client.x.Click(client.window.window, start.x + 50, start.y + 14));
            chosen = client.process.WaitForStderr("map login 0xD101", 700);
        }
    SaveShot("demo-characters");
    ASSERT_TRUE(chosen) << client.Stderr();
    // The map login runs; the game frame shows.
    ASSERT_TRUE(WaitForTrace("frame 3 current")) << client.Stderr();
    const int w = client.window.width, h = client.window.height;
    size_t ground = 0;
    const Rect lower{0, h / 2, w, h / 2};
    kit::Eventually([&] { return (ground = Greenish(Picture(client, lower))) > size_t(w * h / 2) / 5; }, 15000);
    SaveShot("demo-game");
    EXPECT_GT(ground, size_t(w * h / 2) / 5) << "no sample ground in the lower half";
    // The HUD: the quick-slot cells (0x5A5A5A) and the life gauge (0xC81E1E), once the frame switch's
    // fade has lifted (it darkens the whole picture, the windows too, for its last 0.4 s).
    int cells = 0, gauge = 0;
    kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        cells = shot.CountIn(0x5A5A5A, 3, 0, 0, w, h);
        gauge = shot.CountIn(0xC81E1E, 6, 0, 0, w, h);
        return cells > 200 && gauge > 20;
    }, 5000);
    EXPECT_GT(cells, 200);
    EXPECT_GT(gauge, 20);
    // The merchant (its grey body, 0x8D8B94 in the daylight) carries its name in the NPC colour
    // (0xFFE080) over its head: letters in the band above the body, none across it.
    {
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        shot.SaveIfAsked("demo-npc");
        // The body: rows with a long run of its grey (a stray pixel of a gauge is no body).
        int left = w, right = -1, top = h;
        for (int y = h / 4; y < h; ++y) {
            int count = 0, rowLeft = w, rowRight = -1;
            for (int x = 0; x < w; ++x)
                if (kit::WindowShot::Near(shot.At(x, y), 0x8D8B94, 16)) {
                    ++count;
                    rowLeft = std::min(rowLeft, x), rowRight = std::max(rowRight, x);
                }
            if (count < 40) continue;
            left = std::min(left, rowLeft), right = std::max(right, rowRight), top = std::min(top, y);
        }
        ASSERT_GT(right - left, 20) << "no merchant on the screen";
        const int bandLeft = std::max(0, left - 60), bandWidth = std::min(w, right + 60) - bandLeft;
        const int above = shot.CountIn(0xFFE080, 40, bandLeft, std::max(0, top - 150), bandWidth, std::min(top, 150));
        const int across = shot.CountIn(0xFFE080, 40, left, top, right - left, std::min(h - top, 60));
        EXPECT_GT(above, 15) << "no name over the merchant's head (body from " << top << ")";
        EXPECT_EQ(across, 0);
    }

    // The merchant stands at the player's right (the banker at the left): right-clicks from the middle
    // rightwards until its talk menu (NpcTalk.ui, 260 x 300, centred, frame 0x3A2C1E) opens.
    const Rect menu{(w - 260) / 2, (h - 300) / 2, 260, 300};
    auto menuShown = [&] { return kit::CountNear(Picture(client, menu), 0x3A2C1E, 4) > size_t(260 * 300) / 3; };
    bool talked = false;
    static constexpr int kSteps[] = {0, -40, 40, -80, 80, -120, 120, -160, 160, 200};
    static constexpr int kRightSteps[] = {0, 40, 80, 120, 160, 200};
    for (int dy : kSteps)
        for (int dx : kRightSteps) {
            if (talked) break;
            ASSERT_TRUE(client.x.Click(client.window.window, w / 2 + dx, h / 2 + dy, 3));
            talked = kit::Eventually(menuShown, 250);
        }
    SaveShot("demo-menu");
    ASSERT_TRUE(talked) << client.Stderr();

    // The trade row opens the shop with the inventory at the right edge.
    const Rect inventory{w - 300, 0, 300, h};
    const auto inventoryBefore = Picture(client, inventory);
    auto changedShare = [&](const std::vector<uint32_t>& before) {
        const auto now = Picture(client, inventory);
        size_t differ = 0;
        for (size_t i = 0; i < now.size() && i < before.size(); ++i) differ += now[i] != before[i];
        return double(differ) / double(std::max<size_t>(1, now.size()));
    };
    bool opened = false;
    for (int y = 32; y < 200 && !opened; y += 6) {
        ASSERT_TRUE(client.x.Click(client.window.window, menu.x + 60, menu.y + y, 1));
        opened = kit::Eventually([&] { return changedShare(inventoryBefore) > 0.3; }, 400);
    }
    ASSERT_TRUE(opened) << client.Stderr();
    Rect shop{};
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot s;
        if (!s.Read(client.x, client.window)) return false;
        for (int y = 0; y < s.height; ++y) {
            int run = 0;
            for (int x = 0; x < s.width - 300; ++x) {
                run = kit::WindowShot::Near(s.At(x, y), 0x2E3446, 3) ? run + 1 : 0;
                if (run == 200) {
                    shop = Rect{x - 199, y, 260, 330};
                    return true;
                }
            }
        }
        return false;
    }, 5000)) << client.Stderr();
    SaveShot("demo-shop");

    // The first goods (cell 4), then Buy: the item lands in the inventory, the money shown changes.
    const auto withShop = Picture(client, inventory);
    ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 28, shop.y + 56, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 40, shop.y + 311, 1));
    ASSERT_TRUE(client.process.WaitForStderr("bytes) buy", kStepWaitMs)) << client.Stderr();
    // Changes both in the cells (upper part) and in the money row (lower part) of the inventory.
    bool upper = false, lowerPart = false;
    kit::Eventually([&] {
        const auto now = Picture(client, inventory);
        int top = h, bottom = -1;
        for (size_t i = 0; i < now.size() && i < withShop.size(); ++i)
            if (now[i] != withShop[i]) {
                top = std::min(top, int(i) / 300);
                bottom = std::max(bottom, int(i) / 300);
            }
        upper = bottom >= 0 && top < 300;
        lowerPart = bottom > top + 250;
        return upper && lowerPart;
    }, 5000);
    SaveShot("demo-bought");
    EXPECT_TRUE(upper) << "the bought item does not show";
    EXPECT_TRUE(lowerPart) << "the money shown did not change";
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(game 0x151[35] \(2[01] bytes\) buy)"))) << client.Stderr();

    // Closing the client ends the script, which stops the server: no process is left.
    ASSERT_TRUE(client.Close(why)) << why;
    EXPECT_TRUE(kit::Eventually([&] { return ::kill(server, 0) != 0; }, 5000)) << "the demo server is still running";
    EXPECT_NE(client.Stderr().find("demoserver: stopped"), std::string::npos);
}

}  // namespace
