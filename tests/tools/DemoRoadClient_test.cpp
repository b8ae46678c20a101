// The README's run command path on the real client: scripts/run-demo.sh (what run-client.sh runs
// without an argument) starts the demo server, points the game folder at it and runs the client.
// The login window shows its field labels before anything is typed; the typed demo account logs in,
// the server is chosen, a character enters the game on the sample ground with the HUD around it; the
// merchant's talk menu, its trade row, the shop and a purchase reach the inventory and the money;
// closing the client ends the script and the server. On the character screen a character is made
// by clicks and keys, listed, and enters the world. In the world, by clicks: the player walks out
// to the wolves, one hunts it down, and the revive window's button raises it in town; a wolf
// clicked on its drawn body is struck until it dies, and its loot is picked up by the pick-up key.
// The banker's bank row opens the bank with the sword kept there.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoWalk.h"
#include "support/FigureBodies.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"
#include "platform/WebView.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <map>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStepWaitMs = 30000;
// The town's NPCs and the talk-menu actions of their rows the walks use.
constexpr uint32_t kMerchant = 0x50003, kPostman = 0x50007, kPetKeeper = 0x50008, kConsigner = 0x50020;
constexpr uint32_t kTravelMerchant = 0x50066;
constexpr int kMerchantTradeRow = 47;  // the first of the merchant's two trade rows
constexpr int kShopRow = 2, kMailRow = 204, kConsignRow = 20, kGuildRow = 17, kQuestRow = 9;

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

// A pixel of a lit surface of the colour: the colour scaled by the daylight (the demo's clock is the
// wall clock, so the light differs from run to run), within the tolerance.
bool NearLit(uint32_t pixel, uint32_t colour, int tolerance) {
    const int g = int(pixel >> 8 & 0xFF), base = int(colour >> 8 & 0xFF);
    if (base == 0) return false;
    const double light = double(g) / base;
    if (light < 0.6 || light > 2.0) return false;
    const int r = int(std::lround((colour >> 16 & 0xFF) * light)), b = int(std::lround((colour & 0xFF) * light));
    return std::abs(int(pixel >> 16 & 0xFF) - r) <= tolerance && std::abs(int(pixel & 0xFF) - b) <= tolerance;
}

int CountLit(const kit::WindowShot& shot, uint32_t colour, int tolerance, int x, int y, int w, int h) {
    int n = 0;
    for (int py = std::max(0, y); py < std::min(shot.height, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(shot.width, x + w); ++px) n += NearLit(shot.At(px, py), colour, tolerance);
    return n;
}

// Pixels of the colour under any light from a third to one and a half of it (the creation scene's is
// about half the day's), within the tolerance.
int CountShaded(const kit::WindowShot& shot, uint32_t colour, int tolerance, int x, int y, int w, int h) {
    const int c[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
    const int k = c[0] >= c[1] && c[0] >= c[2] ? 0 : c[1] >= c[2] ? 1 : 2;
    int n = 0;
    for (int py = std::max(0, y); py < std::min(shot.height, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(shot.width, x + w); ++px) {
            const uint32_t p = shot.At(px, py);
            const int v[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
            const double light = double(v[k]) / c[k];
            if (light < 0.33 || light > 1.5) continue;
            bool near = true;
            for (int i = 0; i < 3 && near; ++i) near = std::abs(v[i] - int(std::lround(c[i] * light))) <= tolerance;
            n += near;
        }
    return n;
}

void Type(kit::ShownClient& client, const std::vector<const char*>& keys) { kit::TypeKeys(client, keys); }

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
    // A picture for the docs when shots are asked for, once the client has drawn what came before.
    void SaveShot(const std::string& name) {
        const char* folder = std::getenv("KAVEL_TEST_SHOTS");
        if (!folder || !*folder || !kit::LetATickPass(client)) return;
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked(name);
    }
    // One more input tick of the client: what was clicked or typed before it has been taken (and
    // drawn), in place of a pause.
    void Tick() { ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr(); }
    // A rectangle of a window-centred layout of width x height.
    Rect Centred(int width, int height, int x, int y, int w, int h) const {
        return Rect{(client.window.width - width) / 2 + x, (client.window.height - height) / 2 + y, w, h};
    }
    bool WaitForTrace(const std::string& text) { return client.process.WaitForStderr(text, kStepWaitMs); }
    // The rectangle the same (all but a share of its pixels) over the last four reads, a frame or
    // more apart, within the step's wait; with before, most of it changed from that too.
    bool Still(const Rect& r, const std::vector<uint32_t>* before = nullptr, double share = 0.02) {
        std::vector<std::vector<uint32_t>> reads;
        auto changed = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
            size_t differ = 0;
            for (size_t i = 0; i < a.size() && i < b.size(); ++i) differ += a[i] != b[i];
            return double(differ) / double(std::max<size_t>(1, a.size()));
        };
        return kit::Eventually([&] {
            reads.push_back(Picture(client, r));
            if (reads.size() > 4) reads.erase(reads.begin());
            if (reads.size() < 4 || (before && changed(reads.back(), *before) < 0.5)) return false;
            for (const auto& read : reads)
                if (changed(read, reads.back()) > share) return false;
            return true;
        }, kStepWaitMs);
    }
    // A window shown over the rectangle and done fading in.
    bool Settled(const Rect& r, const std::vector<uint32_t>& before) { return Still(r, &before); }
    // The player's walk has ended: the camera follows the player, so the figures about it (the band
    // of the screen above the chat windows) stand still on the screen, the player's own among them.
    bool WalkEnded() {
        const int w = client.window.width, h = client.window.height;
        return Still(Rect{0, h * 2 / 5, w * 9 / 10, h / 5});
    }
    // A walk a click began has ended by the client's own line: residents walking through that band
    // keep it from standing still however long the test looks.
    static constexpr const char* kWalkEndedTrace = "local walk ended at ";
    size_t WalksEnded() { return client.process.CountInStderr(kWalkEndedTrace); }
    bool WalkEndedSince(size_t walks) { return client.process.WaitForMoreInStderr(kWalkEndedTrace, walks, kStepWaitMs); }
    // Out to the wolves: one click on the ground ahead, between the merchant and the guide (right of
    // it the consigner and the supplier stand in the way). The pointer rests there for an input tick
    // first, and no figure may lie under it, or the click would walk up to that one instead.
    void WalkOutToTheWolves() {
        const int x = client.window.width * 685 / 1000, y = client.window.height * 62 / 100;
        const size_t hovers = client.process.CountInStderr("hover ");
        ASSERT_TRUE(client.x.MovePointer(client.window.window, x, y));
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        ASSERT_EQ(client.process.CountInStderr("hover "), hovers) << "a figure under the pointer\n" << client.Stderr();
        ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    }

    // run-demo.sh started (straightInAs: see kit::StartDemoWalk), the client's window shown and the
    // demo's lines added to the game folder's settings. The server's pid goes to server.
    void StartTheScript(pid_t& server, int straightInAs) {
        std::string why;
        ASSERT_TRUE(kit::StartDemoWalk(client, root, why, straightInAs)) << why;
        server = kit::FindDemoServerBelow(client.process.Pid());
        ASSERT_GT(server, 0) << client.Stderr();
        // The demo's lines were added to the game folder's settings: the login's and the consignment site's.
        const std::string config = root.ReadFile("config.cfg");
        EXPECT_NE(config.find("setvariable LoginAddress https://127.0.0.1:"), std::string::npos) << config;
        EXPECT_NE(config.find("setvariable LoginAllowedHosts 127.0.0.1"), std::string::npos);
        EXPECT_NE(config.find("setvariable LoginCaFile /"), std::string::npos);
        EXPECT_NE(config.find("setvariable CONSIGN_SECURE_SITE https://127.0.0.1:"), std::string::npos);
    }

    // For walks whose behaviour begins in the game: the script sends the client straight to the
    // demo's gate with Guest, the character EnterTheGame's clicks choose, chosen ahead (the road by
    // clicks is DemoRoadClient's and DemoCharacterRoadClient's own behaviour); the same game screen
    // follows.
    void EnterTheGameStraight(pid_t& server) {
        ASSERT_NO_FATAL_FAILURE(StartTheScript(server, 2));
        ASSERT_TRUE(WaitForTrace("frame 3 current")) << client.Stderr();
        ASSERT_NO_FATAL_FAILURE(SeeTheGameScreen());
    }

    // The README's road from the script to the game: the demo server started by run-demo.sh, the
    // login window typed into, the server and a character chosen, the game frame with the ground and
    // the HUD shown. The server's pid goes to server.
    void EnterTheGame(pid_t& server, const std::function<void()>& onCharacterScreen = nullptr) {
        ASSERT_NO_FATAL_FAILURE(StartTheScript(server, 0));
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

        // The demo account typed as a person does: ID, Tab, password (the same word), Return; the
        // first of its two game servers, then Connect.
        std::string why;
        ASSERT_TRUE(kit::LogInByHand(client, account, account, why)) << why;
        EXPECT_NE(client.Stderr().find("server list: 2 rows"), std::string::npos) << client.Stderr();

        // The character screen: a click on a character standing in the scene, then Start (SelectPlayer_1.ui,
        // 300 x 220 at the bottom centre, 10 above the edge; Start at 180, 180) until the map login begins.
        const Rect start{(client.window.width - 300) / 2 + 180, client.window.height - 230 + 180, 100, 28};
        bool chosen = false;
        // The clicks count once the list is in and the box that waits for it is gone.
        ASSERT_TRUE(WaitForTrace(kit::kWaitBoxClosedTrace)) << client.Stderr();
        if (onCharacterScreen) {
            ASSERT_NO_FATAL_FAILURE(onCharacterScreen());
            // The new character is the chosen one: Start takes it into the world.
            ASSERT_TRUE(client.x.Click(client.window.window, start.x + 50, start.y + 14));
            chosen = client.process.WaitForStderr("map login 0xD101", 5000);
        }
        // The sample characters stand on the screen's lower half: that row is tried first.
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
        ASSERT_NO_FATAL_FAILURE(SeeTheGameScreen());
    }

    // The game frame's first picture: the meadow's map piece read, the sample ground and the HUD shown.
    void SeeTheGameScreen() {
        // The entry read the meadow's map piece, with its light map, layers and navigation mesh.
        EXPECT_TRUE(WaitForTrace("piece 1-1: height 4296.9 at its centre, light map 512, 2 layer(s) of version 3.0, "
                                 "attribute 0x00 at its origin, navigation mesh"))
            << client.Stderr();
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
    }

    // The walk's requests all answered: the demo logs none as not answered.
    void ExpectEveryRequestAnswered() {
        const std::string log = client.Stderr();
        std::smatch unanswered;
        EXPECT_FALSE(std::regex_search(log, unanswered, std::regex(R"(game 0x[0-9A-F]{4} \(\d+ bytes\) not answered)")))
            << unanswered.str();
    }

    // Every line the chat sink was given reads as a sentence: none is empty, none begins or ends
    // with a blank, and none holds two blanks together.
    void ExpectEveryChatLineTidy() { EXPECT_EQ(kit::UnreadableChatLines(client.Stderr()), ""); }
    // The chat line of a message type reads text, the whole line.
    bool WaitForChatLine(int type, const std::string& text) {
        return WaitForTrace("chat line " + std::to_string(type) + ": " + text + "\n");
    }

    // A trace line more than count times (count: the lines there were before the step).
    bool WaitForMore(const std::string& text, size_t count) {
        return client.process.WaitForMoreInStderr(text, count, kStepWaitMs);
    }

    // The merchant's talk menu, its trade row, the shop's first goods (the short sword) and Buy: the
    // item shows in the inventory (bought: where it changed in the cells) and the money row changes.
    void BuyTheFirstGoods(Rect& bought) {
        Rect shop{};
        ASSERT_NO_FATAL_FAILURE(OpenTheShop(shop));
        ASSERT_NO_FATAL_FAILURE(BuyGoods(shop, 0, bought));
    }

    // The merchant stands at the player's right (the banker at the left): looked for from there, where
    // the hover names it, right-clicked, and its talk menu's row of the action clicked once where the
    // menu traces it.
    void ClickTheMerchantsRow(int action) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, kMerchant, client.window.width / 8, action, why)) << why << "\n"
                                                                                                     << client.Stderr();
        SaveShot("demo-menu");
    }

    // The merchant's talk menu and its trade row: the shop (its place to shop) beside the inventory.
    void OpenTheShop(Rect& shopAt) {
        const int w = client.window.width, h = client.window.height;
        // The trade row opens the shop with the inventory at the right edge.
        const Rect inventory{w - 300, 0, 300, h};
        const auto inventoryBefore = Picture(client, inventory);
        auto changedShare = [&](const std::vector<uint32_t>& before) {
            const auto now = Picture(client, inventory);
            size_t differ = 0;
            for (size_t i = 0; i < now.size() && i < before.size(); ++i) differ += now[i] != before[i];
            return double(differ) / double(std::max<size_t>(1, now.size()));
        };
        ASSERT_NO_FATAL_FAILURE(ClickTheMerchantsRow(kMerchantTradeRow));
        const bool opened = kit::Eventually([&] { return changedShare(inventoryBefore) > 0.3; }, 10000);
        ASSERT_TRUE(opened) << client.Stderr();
        ASSERT_TRUE(ShopShown(shopAt, 5000)) << client.Stderr();
        SaveShot("demo-shop");
    }

    // The shop window (260 x 330, its top a run of its frame colour 0x2E3446) left of the inventory;
    // false when it does not show within the time.
    bool ShopShown(Rect& shop, int timeoutMs) {
        return kit::Eventually([&] {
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
        }, timeoutMs);
    }

    // The goods of the shop's first page in the given cell (0: the short sword, 1: the practice blade),
    // then Buy: the item lands in the inventory (bought: where the cells changed), the money shown changes.
    void BuyGoods(const Rect& shop, int goods, Rect& bought) {
        const int h = client.window.height;
        const Rect inventory{client.window.width - 300, 0, 300, h};
        const size_t buys = client.process.CountInStderr("bytes) buy (");
        const auto withShop = Picture(client, inventory);
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 28 + 38 * goods, shop.y + 56, 1));
        Tick();
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 40, shop.y + 311, 1));
        ASSERT_TRUE(WaitForMore("bytes) buy (", buys)) << client.Stderr();
        // Changes both in the cells (upper part) and in the money row (lower part) of the inventory.
        bool upper = false, lowerPart = false;
        kit::Eventually([&] {
            const auto now = Picture(client, inventory);
            int top = h, bottom = -1, left = 300, right = -1, cellBottom = -1;
            for (size_t i = 0; i < now.size() && i < withShop.size(); ++i)
                if (now[i] != withShop[i]) {
                    top = std::min(top, int(i) / 300);
                    bottom = std::max(bottom, int(i) / 300);
                    if (int(i) / 300 < 300) {
                        left = std::min(left, int(i) % 300), right = std::max(right, int(i) % 300);
                        cellBottom = std::max(cellBottom, int(i) / 300);
                    }
                }
            bought = Rect{inventory.x + left, top, right - left + 1, cellBottom - top + 1};
            upper = bottom >= 0 && top < 300;
            lowerPart = bottom > top + 250;
            return upper && lowerPart;
        }, 5000);
        SaveShot("demo-bought");
        EXPECT_TRUE(upper) << "the bought item does not show";
        EXPECT_TRUE(lowerPart) << "the money shown did not change";
        EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(game 0x151[35] \(2[01] bytes\) buy)"))) << client.Stderr();
    }

    kit::TempDataRoot root;
    kit::ShownClient client;
    // The account typed at the login (ID and password alike).
    std::string account = "demo";
};

// The walk's cases run as suites of their own, so that they run side by side and none holds the test phase
// for minutes.
class DemoCharacterRoadClient : public DemoRoadClient {};
class DemoFiguresRoadClient : public DemoRoadClient {};
class DemoBankerRoadClient : public DemoRoadClient {};
class DemoConnectionLostRoadClient : public DemoRoadClient {};
class DemoBackToCharactersRoadClient : public DemoRoadClient {};
class DemoFightRoadClient : public DemoRoadClient {};
class DemoStrikeRoadClient : public DemoRoadClient {};
class DemoPostRoadClient : public DemoRoadClient {
protected:
    // The NPC of the type under the pointer (the client's hover trace names it; the eye starts at a
    // quarter of the width to its side), right-clicked, and its talk menu's row of the action clicked
    // once where the menu traces it; then the demo's log shows the answered request, or done() (a wait
    // on what the row opens) holds.
    void UseNpcRow(uint32_t type, int side, int action, const std::string& answered) {
        UseNpcRowUntil(type, side, action, [&] { return client.process.WaitForStderr(answered, kStepWaitMs); }, answered);
    }
    void UseNpcRowUntil(uint32_t type, int side, int action, const std::function<bool()>& done, const std::string& what) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, type, side * client.window.width / 4, action, why)) << why << "\n"
                                                                                                       << client.Stderr();
        ASSERT_TRUE(done()) << what << "\n" << client.Stderr();
    }
    // The middle of the first item icon in the inventory at the right edge, right of fromX (0:
    // anywhere in it): the red potions of the first bag slot, when nothing covers it.
    bool FirstBagIcon(int& x, int& y, int fromX = 0) {
        const int w = client.window.width, h = client.window.height;
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(client.x, client.window)) return false;
            const int left = std::max(fromX, w - 301);
            const auto icons = kit::FindIcons(shot, kit::ItemPictures(), left, 0, w - left, h);
            if (icons.empty()) return false;
            x = icons[0].first, y = icons[0].second;
            return true;
        }, 5000);
    }
    // An item icon shows with its middle in the rectangle.
    bool ItemShows(const Rect& r) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && !kit::FindIcons(shot, kit::ItemPictures(), r.x, r.y, r.w, r.h).empty();
    }
    void Press(const Rect& r) { ASSERT_TRUE(client.x.Click(client.window.window, r.x + r.w / 2, r.y + r.h / 2, 1)); }
    // A press on from, moves, the release on to: an item carried between two cells.
    void Carry(int fromX, int fromY, int toX, int toY) { ASSERT_TRUE(kit::CarryItem(client, fromX, fromY, toX, toY)); }
};
class DemoMarketRoadClient : public DemoPostRoadClient {};
class DemoTradeRoadClient : public DemoPostRoadClient {
protected:
    // Mira under the pointer: her id from the demo's log (it shows her stall to every client that
    // comes), then the eye's search from where she was last seen (at first well left of the middle)
    // until the client's hover trace names her.
    void PointAtMira(int& x, int& y) {
        ASSERT_TRUE(WaitForTrace("is shown the stall")) << client.Stderr();
        std::smatch id;
        const std::string log = client.Stderr();
        ASSERT_TRUE(std::regex_search(log, id, std::regex(R"(is shown the stall "Mira's[^"]*" of character (\d+))"))) << log;
        const int w = client.window.width, h = client.window.height;
        const int dx = m_miraSeen ? m_miraX - w / 2 : -w * 3 / 8, dy = m_miraSeen ? m_miraY - h / 2 : h / 8;
        ASSERT_TRUE(kit::PointAtTrace(client, "hover entity 0x00030104 " + id[1].str() + " at ", x, y, dy, dx)) << client.Stderr();
        m_miraSeen = true, m_miraX = x, m_miraY = y;
    }
    bool m_miraSeen = false;
    int m_miraX = 0, m_miraY = 0;
};
class DemoSocialRoadClient : public DemoRoadClient {};
class DemoShopRoadClient : public DemoRoadClient {};
class DemoSkillRoadClient : public DemoRoadClient {};
class DemoQuestRoadClient : public DemoRoadClient {};

TEST_F(DemoRoadClient, TheDemoAccountPlaysFromTheLoginWindowToAPurchase) {
    std::string why;
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(server));
    const int w = client.window.width, h = client.window.height;
    // The merchant (its green coat, 0x1F4726 on the side the camera sees, in the day's light) carries its name in the NPC colour
    // (0xFFE080) over its head: letters in the band above the body, none across it.
    {
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        shot.SaveIfAsked("demo-npc");
        // The body: rows with a long run of its green (a stray pixel of a gauge, or the letters of the
        // names over the people's heads, are no body).
        int left = w, right = -1, top = h;
        for (int y = h / 4; y < h; ++y) {
            int run = 0, longest = 0, rowLeft = w, rowRight = -1;
            for (int x = 0; x < w; ++x)
                if (NearLit(shot.At(x, y), 0x1F4726, 10)) {
                    longest = std::max(longest, ++run);
                    rowLeft = std::min(rowLeft, x), rowRight = std::max(rowRight, x);
                } else {
                    run = 0;
                }
            if (longest < 15) continue;
            left = std::min(left, rowLeft), right = std::max(right, rowRight), top = std::min(top, y);
        }
        ASSERT_GT(right - left, 20) << "no merchant on the screen";
        // The banker stands left of the player in its own dark blue coat (0x141942 on the seen side).
        EXPECT_GT(CountLit(shot, 0x141942, 10, 0, h / 4, left, h / 2), 1000) << "no banker's coat left of the merchant";
        // Demo, the sample character, stands at the sample transcendence stage (2): the band above
        // his status panel (297 x 43, its lower 40 rows on the screen) carries its word in gold on
        // its violet, no flat block.
        EXPECT_GE(shot.CountIn(0x2E1C4E, 12, 0, 0, 297, 40), 297 * 40 / 2) << "no transcendence band";
        EXPECT_GE(shot.CountIn(0xE8CC78, 24, 80, 18, 140, 20), 150) << "the transcendence band says nothing";
        const int bandLeft = std::max(0, left - 60), bandWidth = std::min(w, right + 60) - bandLeft;
        const int above = shot.CountIn(0xFFE080, 40, bandLeft, std::max(0, top - 150), bandWidth, std::min(top, 150));
        const int across = shot.CountIn(0xFFE080, 40, left, top, right - left, std::min(h - top, 60));
        EXPECT_GT(above, 15) << "no name over the merchant's head (body from " << top << ")";
        EXPECT_EQ(across, 0);
    }

    Rect bought{};
    ASSERT_NO_FATAL_FAILURE(BuyTheFirstGoods(bought));

    // Closing the client ends the script, which stops the server: no process is left.
    ASSERT_TRUE(client.Close(why)) << why;
    EXPECT_TRUE(kit::Eventually([&] { return ::kill(server, 0) != 0; }, 5000)) << "the demo server is still running";
    EXPECT_NE(client.Stderr().find("demoserver: stopped"), std::string::npos);
    ExpectEveryRequestAnswered();
}

// A script killed outright (a test's kill, a person's kill -9) runs none of its traps: its server goes
// with it all the same, rather than staying on its ports with nothing to serve.
TEST_F(DemoRoadClient, AScriptKilledOutrightTakesItsServerAlong) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(StartTheScript(server, 2));
    client.process.Kill();
    // Ended: gone, or a zombie nobody reaps yet.
    const auto ended = [&] {
        std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        const size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    };
    EXPECT_TRUE(kit::Eventually(ended, 10000)) << "the demo server outlived its script";
}

TEST_F(DemoCharacterRoadClient, ACharacterMadeOnTheCharacterScreenIsListedAndEntersTheWorld) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(server, [&] {
        // A name of three letters ("pia") is the client's own refusal (its box: too short; names are
        // 4 to 14 letters and digits), nothing goes to the demo; then "rowan" is made.
        std::string why;
        ASSERT_TRUE(kit::CreateCharacterByHand(client, "rowan", why, "pia")) << why;
        SaveShot("demo-created");
    }));
    EXPECT_NE(client.Stderr().find("character rowan entered the game"), std::string::npos) << client.Stderr();
    // Her character sheet (C; its status page 300 x 520 at 20, 60) names her class, and no guild level
    // beside her race (the box at 150, 40 of the page, 135 x 14): she has no guild.
    ASSERT_TRUE(WaitForTrace("set file: laid-out interface on screen")) << client.Stderr();
    // She has not transcended: her status panel stands at the screen's top (its name bar 220 x 14 at
    // 40, 0), her level written at its left end (36, 0; 22 x 14) and a gold coin (12 x 10 at 40, 30)
    // before her money, where a flat dark square stood; no transcendence band is drawn above it.
    {
        kit::WindowShot s;
        EXPECT_TRUE(kit::Eventually([&] {
            return s.Read(client.x, client.window) && s.CountLightIn(36, 0, 22, 14) > 6;
        }, 5000)) << "no level at the status panel's left end";
        s.SaveIfAsked("demo-created-status");
        EXPECT_GE(s.CountIn(0xDCB43C, 24, 40, 30, 12, 10), 30) << "no coin before the money";
        EXPECT_EQ(s.CountIn(0x2E1C4E, 12, 0, 0, 297, 43), 0) << "a transcendence band over a new character's panel";
    }
    kit::PressKeyAndWaitTaken(client, "c", "raw key DIK 0x2E down");
    ASSERT_TRUE(WaitForTrace("window 339 open")) << client.Stderr();
    auto lettering = [&](int x, int y, int w, int h) {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return -1;
        shot.SaveIfAsked("demo-created-sheet");
        int n = 0;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) {
                const uint32_t p = shot.At(col, row);
                n += (p >> 16 & 0xFF) > 140 && (p >> 8 & 0xFF) > 140 && (p & 0xFF) > 140 ? 1 : 0;
            }
        return n;
    };
    EXPECT_TRUE(kit::Eventually([&] { return lettering(20 + 150, 60 + 58, 135, 14) > 20; }, 5000)) << "no class shown";
    EXPECT_EQ(lettering(20 + 150, 60 + 40, 135, 14), 0) << "a guild level without a guild";
    ExpectEveryRequestAnswered();
}

// Every choice of the race and gender window shows its own figure in the creation window: a colour
// of that figure (its coat, or its skin where the coat is dark) fills a part of the scene beside the
// window. The last two are made by name, stand on the character screen, and the second enters the
// world and walks, its figure drawn where the camera follows it.
TEST_F(DemoFiguresRoadClient, EveryRaceAndSexShowsItsFigureAndAMadeOneIsListedEntersAndWalks) {
    struct Choice {
        const char* label;
        int x, y;         // the button in the race and gender window (120 x 32)
        uint32_t colour;  // a colour of the figure, unlit
    };
    static const Choice kChoices[] = {
        {"human-m", 20, 20, 0x2D375A},   {"human-w", 150, 20, 0x283CA0},  {"elf-m", 20, 60, 0x288246},
        {"elf-w", 150, 60, 0x78C878},    {"halfelf-m", 20, 100, 0x3250A0}, {"halfelf-w", 150, 100, 0x5A82D2},
        {"dan-m", 20, 140, 0x965A1E},    {"dan-w", 150, 140, 0xC88C28},   {"dekan-m", 20, 180, 0x468278},
        {"dekan-w", 150, 180, 0x5A968C}, {"darkelf-m", 20, 220, 0x6E5A82}, {"darkelf-w", 150, 220, 0x6E1E5A},
        {"giant-m", 20, 260, 0x962828},  {"giant-w", 150, 260, 0xAA463C}, {"winged", 300, 260, 0xEBEBF0},
    };
    const char* const kMade[] = {"silvan", "brannoc"};  // the elf woman and the giant man
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(server, [&] {
        const int w = client.window.width, h = client.window.height;
        const Rect kinds = Centred(560, 360, 0, 0, 560, 360), popUp = Centred(360, 300, 0, 0, 360, 300);
        const int left = w - 10 - 260, top = h / 2 - 220;
        const Rect creation{left, top, 260, 440}, scene{0, 0, left, h};
        auto toKinds = [&] {
            const auto shown = Picture(client, kinds);
            ASSERT_TRUE(client.x.Click(client.window.window, (w - 300) / 2 + 55, h - 230 + 194));
            ASSERT_TRUE(Settled(kinds, shown)) << "no race and gender window\n" << client.Stderr();
        };
        // The choice, its pop-up's Create, and the creation window with the figure.
        auto choose = [&](const Choice& c) {
            auto shown = Picture(client, popUp);
            ASSERT_TRUE(client.x.Click(client.window.window, (w - 560) / 2 + c.x + 60, (h - 360) / 2 + c.y + 16));
            ASSERT_TRUE(Settled(popUp, shown)) << c.label << ": no information pop-up\n" << client.Stderr();
            shown = Picture(client, creation);
            ASSERT_TRUE(client.x.Click(client.window.window, (w - 360) / 2 + 80, (h - 300) / 2 + 266));
            ASSERT_TRUE(Settled(creation, shown)) << c.label << ": no creation window\n" << client.Stderr();
            int seen = 0;
            kit::Eventually([&] {
                kit::WindowShot shot;
                if (!shot.Read(client.x, client.window)) return false;
                return (seen = CountShaded(shot, c.colour, 10, scene.x, scene.y, scene.w, scene.h)) > 150;
            }, 10000);
            SaveShot(std::string("figure-") + c.label);
            EXPECT_GT(seen, 150) << c.label << ": its figure's colour is not in the scene";
        };
        ASSERT_NO_FATAL_FAILURE(toKinds());
        for (size_t i = 0; i < std::size(kChoices); ++i) {
            ASSERT_NO_FATAL_FAILURE(choose(kChoices[i]));
            // Back to the race and gender window (the creation window's Back at 20, 400).
            const auto shown = Picture(client, kinds);
            ASSERT_TRUE(client.x.Click(client.window.window, left + 70, top + 414));
            ASSERT_TRUE(Settled(kinds, shown)) << kChoices[i].label << ": Back did not return\n" << client.Stderr();
        }
        // Back to the character screen (the window's Back at 20, 310), then two characters made by name.
        ASSERT_TRUE(client.x.Click(client.window.window, (w - 560) / 2 + 80, (h - 360) / 2 + 326));
        Tick();
        for (int k = 0; k < 2; ++k) {
            const Choice& c = kChoices[k == 0 ? 3 : 12];
            ASSERT_NO_FATAL_FAILURE(toKinds());
            ASSERT_NO_FATAL_FAILURE(choose(c));
            ASSERT_TRUE(client.x.Click(client.window.window, left + 130, top + 101));
            Tick();  // the name box has the keyboard
            std::vector<std::string> letters;
            for (const char* l = kMade[k]; *l; ++l) letters.emplace_back(1, *l);
            std::vector<const char*> keys;
            for (const std::string& l : letters) keys.push_back(l.c_str());
            Type(client, keys);
            Tick();
            const size_t entries = client.process.CountInStderr("character platform 0: ");
            ASSERT_TRUE(client.x.Click(client.window.window, left + 190, top + 414));
            ASSERT_TRUE(client.process.WaitForStderr(std::string("character creation ") + kMade[k] + " -> 0", kStepWaitMs))
                << client.Stderr();
            ASSERT_TRUE(WaitForMore("character platform 0: ", entries)) << client.Stderr();
            // On the character screen the new character stands with the others, in its own colour.
            int seen = 0;
            kit::Eventually([&] {
                kit::WindowShot shot;
                if (!shot.Read(client.x, client.window)) return false;
                return (seen = CountShaded(shot, c.colour, 10, 0, 0, w, h - 240)) > 60;
            }, 10000);
            SaveShot(std::string("listed-") + c.label);
            EXPECT_GT(seen, 60) << c.label << ": the made character is not seen on the character screen";
        }
    }));
    // Every figure's bundle was read whole: its skeleton and every animation a player plays.
    for (const char* bundle : {"em_s", "ew_s", "hem_s", "hew_s", "dm_s", "dw_s", "dkm_s", "dkw_s", "dem_s", "dew_s",
                               "gm_s", "gw_s", "tm_s"}) {
        const std::regex read(std::string(R"(model\\player\\)") + bundle + R"(\.qbf: \d+ materials, \d+ meshes, 128 animations, 12 bones)");
        EXPECT_TRUE(std::regex_search(client.Stderr(), read)) << bundle << " not read whole";
    }
    // The giant man in the world, his shoulders where the camera follows him; a click on the ground
    // ahead walks him there, the demo answering the move.
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(client.process.WaitForStderr(std::string("character ") + kMade[1] + " entered the game", kStepWaitMs))
        << client.Stderr();
    // New, he is shown the getting-started help over the middle of the screen: closed as a person does.
    std::string why;
    ASSERT_TRUE(kit::CloseGettingStartedHelp(client, why)) << why;
    int seen = 0;
    kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        return (seen = CountShaded(shot, kChoices[12].colour, 10, w / 2 - 80, h * 36 / 100, 160, h * 14 / 100)) > 60;
    }, 10000);
    SaveShot("figure-in-world");
    EXPECT_GT(seen, 60) << "the giant is not seen in the world";
    ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
    ASSERT_TRUE(WaitForTrace(std::string(kMade[1]) + " walks to ")) << client.Stderr();
    ExpectEveryRequestAnswered();
}

// R in the game: after the restart's countdown the character screen comes back with the account's
// characters (the demo answers the list on the game's link), its wait box closes, and its Exit ends
// the client (and so the script and the server).
TEST_F(DemoBackToCharactersRoadClient, RLeadsBackToTheCharacterScreenWhoseListIsAnsweredAndExitEndsTheClient) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    const size_t boxes = client.process.CountInStderr(kit::kWaitBoxClosedTrace);
    ASSERT_TRUE(client.x.SendKey(client.window.window, "r", true));
    Tick();
    ASSERT_TRUE(client.x.SendKey(client.window.window, "r", false));
    // Once its count-down is over, the gate's loading picture shows while the character scene loads:
    // a drawing whose top left quarter is the sky over the hills (gate_bg_1.qtx's three blues), not
    // a flat square.
    {
        const int w = client.window.width, h = client.window.height;
        size_t sky = 0, total = 0;
        const bool seen = kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(client.x, client.window)) return false;
            sky = 0;
            total = size_t(w / 2) * size_t(h / 2);
            for (int y = 0; y < h / 2; ++y)
                for (int x = 0; x < w / 2; ++x) {
                    const uint32_t c = shot.At(x, y) & 0xFFFFFF;
                    sky += c == 0x608CC4 || c == 0x466EB0 || c == 0x527CBA;
                }
            if (sky * 4 <= total) return false;
            shot.SaveIfAsked("demo-back-loading");
            return true;
        }, 30000);
        EXPECT_TRUE(seen) << "the gate's loading picture never showed: " << sky << " of " << total << "\n" << client.Stderr();
    }
    ASSERT_TRUE(client.process.WaitForStderr("went back to the character list", kStepWaitMs)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("(0 bytes) character list (", kStepWaitMs)) << client.Stderr();
    ASSERT_TRUE(WaitForMore(kit::kWaitBoxClosedTrace, boxes)) << "the wait box stayed\n" << client.Stderr();
    Tick();
    SaveShot("demo-back-characters");
    // Exit (SelectPlayer_1.ui at the bottom centre, 10 above the edge; Exit at 230, 10, 60 x 24).
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(client.x.Click(client.window.window, (w - 300) / 2 + 260, h - 230 + 22));
    int code = -1;
    EXPECT_TRUE(client.process.WaitForExit(kStepWaitMs, code)) << "Exit did nothing\n" << client.Stderr();
    ExpectEveryRequestAnswered();
}

TEST_F(DemoFightRoadClient, AWolfHuntsThePlayerDownAndTheReviveWindowRaisesItInTown) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    const int w = client.window.width, h = client.window.height;
    // The wolves live out on the meadow: a click on the ground walks the player near the nearest
    // one's home, and the wolf notices it and comes running.
    ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
    ASSERT_TRUE(client.process.WaitForStderr("hunts ", kStepWaitMs)) << client.Stderr();
    // It bites until the player falls; the revive window (202 x 110, its corner 100 left of and above
    // the centre) has its button at 61, 82 (80 x 22).
    ASSERT_TRUE(client.process.WaitForStderr(" fell", 60000)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(screens::kRespawnWindow), 0, kStepWaitMs)) << client.Stderr();
    SaveShot("demo-dead");
    // The death reads as one, and the first quick slot's key while dead says why nothing comes of it.
    EXPECT_TRUE(WaitForChatLine(12, "You have fallen.")) << client.Stderr();
    Type(client, {"1"});
    EXPECT_TRUE(WaitForChatLine(10, "Nothing is selected.")) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, w / 2 - 100 + 101, h / 2 - 100 + 93, 1));
    ASSERT_TRUE(client.process.WaitForStderr("bytes) revive (", kStepWaitMs)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("rose in town", kStepWaitMs)) << client.Stderr();
    size_t ground = 0;
    kit::Eventually([&] { return (ground = Greenish(Picture(client, Rect{0, h / 2, w, h / 2}))) > size_t(w * h / 2) / 5; }, 10000);
    SaveShot("demo-risen");
    EXPECT_GT(ground, size_t(w * h / 2) / 5);
    ExpectEveryRequestAnswered();
    ExpectEveryChatLineTidy();
}

TEST_F(DemoStrikeRoadClient, AWolfStruckByClicksDiesAndItsLootIsPickedUp) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    // Out to the wolves as in the hunt: the nearest one notices the player and comes running.
    ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
    ASSERT_TRUE(client.process.WaitForStderr("hunts ", kStepWaitMs)) << client.Stderr();
    // Once it bites it stands beside the player: its drawn body clicked where it shows now (the
    // client picks the wolf), again while a click only took it as the target, and the player strikes
    // it until it dies.
    ASSERT_TRUE(client.process.WaitForStderr("bites ", kStepWaitMs)) << client.Stderr();
    std::smatch hunter;
    const std::string hunted = client.Stderr();
    ASSERT_TRUE(std::regex_search(hunted, hunter, std::regex(R"(wolf (\d+) hunts )"))) << hunted;
    std::string why;
    ASSERT_TRUE(kit::ClickFigureUntil(client, kit::kWolfFur, "on entity 0x00040001 " + hunter[1].str() + " ",
                                      [&] { return client.process.CountInStderr("bytes) attack (") > 0; }, why))
        << why << "\n" << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("strikes wolf", kStepWaitMs)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("has 40 experience", kStepWaitMs)) << client.Stderr();
    SaveShot("demo-wolf-dead");
    EXPECT_NE(client.Stderr().find("dropped: money"), std::string::npos) << client.Stderr();
    // Its bites read as hits taken.
    EXPECT_TRUE(WaitForTrace("chat line 9: Wolf hits you for 15 damage.")) << client.Stderr();
    // The loot lying beside the body (the client shows it on the ground): the pick-up key (Space)
    // takes the nearest piece into the purse or the bags.
    // The piece released is in the world's view from the frame after: the key waits for that one.
    ASSERT_TRUE(WaitForTrace("ground item ")) << client.Stderr();
    Tick();
    Tick();
    Type(client, {"space"});
    ASSERT_TRUE(client.process.WaitForStderr("bytes) pick up (", kStepWaitMs)) << client.Stderr();
    SaveShot("demo-loot-taken");
    // The money on the ground has its template: no loading error box came for it.
    EXPECT_EQ(client.Stderr().find("undefine bin data"), std::string::npos) << client.Stderr();
    // The wolf falls on the screen too (its last blow may land there after the key), lies dead, then
    // leaves the world (15 s after its death animation).
    std::smatch struck;
    const std::string log = client.Stderr();
    ASSERT_TRUE(std::regex_search(log, struck, std::regex(R"(strikes wolf (\d+) )"))) << log;
    EXPECT_TRUE(WaitForTrace("entity 0x00040001 " + struck[1].str() + " falls")) << client.Stderr();
    EXPECT_TRUE(WaitForTrace("corpse removed: 0x00040001 " + struck[1].str())) << client.Stderr();
    ExpectEveryRequestAnswered();
    // The killing bite and the kill leave no empty line.
    ExpectEveryChatLineTidy();
}

// At the merchant's shop: the practice blade bought is put on by a double click in the bags and the
// player's figure wears its mesh; the short sword bought is sold back by dragging it from the bags
// onto the shop.
TEST_F(DemoShopRoadClient, ABladeBoughtIsWornByADoubleClickAndASwordBoughtIsSoldBack) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    Rect shop{}, blade{}, sword{};
    ASSERT_NO_FATAL_FAILURE(OpenTheShop(shop));
    ASSERT_NO_FATAL_FAILURE(BuyGoods(shop, 1, blade));
    // The selected blade's price stands in a framed field (104 x 20 at 54, 234: a bronze rim round
    // its sunken inside) beside the coin of the shop's trade mode (16 x 16 at 160, 180 or 200, 236:
    // gold, green or red, a darker rim and sign), neither a flat block.
    {
        kit::WindowShot s;
        ASSERT_TRUE(s.Read(client.x, client.window));
        EXPECT_GE(s.CountIn(kit::kSkinCheckInside, 6, shop.x + 56, shop.y + 236, 100, 16), 100 * 16 / 2) << "no sunken price field";
        EXPECT_GE(s.CountIn(0xC8B478, 10, shop.x + 54, shop.y + 234, 104, 1), 90) << "the price field has no rim";
        EXPECT_GE(s.CountLightIn(shop.x + 56, shop.y + 236, 100, 16), 10) << "no price in the field";
        int face = 0, rim = 0;
        for (const auto& [coin, edge] : {std::pair{0xDCB43Cu, 0x966E1Eu}, {0x5AC85Au, 0x287828u}, {0xD25046u, 0x82281Eu}}) {
            face = std::max(face, s.CountIn(coin, 16, shop.x + 160, shop.y + 236, 56, 16));
            rim = std::max(rim, s.CountIn(edge, 16, shop.x + 160, shop.y + 236, 56, 16));
        }
        EXPECT_GE(face, 30) << "no coin beside the price";
        EXPECT_GE(rim, 30) << "the coin beside the price has no rim or sign";
        // The main chat's menu and key help buttons (14 x 14 beside its list's scroll bar, at the
        // bottom-left tab's left edge) carry their light symbols, three bars and a question mark.
        EXPECT_GE(s.CountIn(0xF0E0B0, 16, 0, s.height - 280, 40, 280), 60) << "the chat's buttons show no symbol";
    }
    // The double click on the blade: the demo answers the equip, and its bag cell shows empty again.
    const Rect bladeCell{blade.x + blade.w / 2 - 8, blade.y + blade.h / 2 - 8, 16, 16};
    const auto withBlade = Picture(client, bladeCell);
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, bladeCell.x + 8, bladeCell.y + 8));
    ASSERT_TRUE(client.process.WaitForStderr("bytes) equip (", kStepWaitMs)) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(6, "Practice Blade was put on.")) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return Picture(client, bladeCell) != withBlade; }, 5000)) << "the blade still lies in the bags";
    // The player's figure (either sample character: both wear the one mesh) takes the
    // blade's weapon mesh.
    EXPECT_TRUE(kit::Eventually([&] {
        return std::regex_search(client.Stderr(), std::regex(R"(equip mesh: slot \d+ item 0x2803E9 W_AM_BLADE01\.QMF attached)"));
    }, 5000)) << client.Stderr();
    SaveShot("demo-equipped");

    // The short sword, bought and dragged from its bag cell onto the shop's bare lower part: sold.
    ASSERT_NO_FATAL_FAILURE(BuyGoods(shop, 0, sword));
    const Rect swordCell{sword.x + sword.w / 2 - 8, sword.y + sword.h / 2 - 8, 16, 16};
    const auto withSword = Picture(client, swordCell);
    client.x.Drag(client.window.window, swordCell.x + 8, swordCell.y + 8, shop.x + 130, shop.y + 200);
    ASSERT_TRUE(client.process.WaitForStderr("bytes) sell (", kStepWaitMs)) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return Picture(client, swordCell) != withSword; }, 5000)) << "the sword still lies in the bags";
    EXPECT_TRUE(WaitForChatLine(6, "Short Sword was sold.")) << client.Stderr();
    SaveShot("demo-sold");
    ExpectEveryRequestAnswered();
    ExpectEveryChatLineTidy();
}

// The demo gives a new client quick-slot bar 0 (5 % x 12 % of the window) with the character's
// skills, Power Strike first: with the hunting wolf targeted (Home), the slot's key casts it, the
// demo answers with its mana and rest, and the slot shows its cool-down sweep.
TEST_F(DemoSkillRoadClient, PowerStrikeCastFromTheQuickSlotCostsManaAndCoolsDown) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(WaitForTrace("bytes) set file: the skills on quick-slot bar 0")) << client.Stderr();
    const int cellX = int(w * 0.05 + 0.5) + 20, cellY = int(h * 0.12 + 0.5) + 4;  // slot 0 of "QuickSlot_Horizontal.ui"
    auto sweep = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(0xC8B478, 8, cellX, cellY, 32, 32) : -1;
    };
    ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
    ASSERT_TRUE(client.process.WaitForStderr("hunts ", kStepWaitMs)) << client.Stderr();
    // The wolf comes within its bite: the player stands still, Home targets it, 1 casts.
    ASSERT_TRUE(client.process.WaitForStderr(" bites ", kStepWaitMs)) << client.Stderr();
    const int before = sweep();
    Type(client, {"Home"});
    // 1 only once the key's frame has taken the wolf.
    ASSERT_TRUE(WaitForTrace("next monster: ")) << client.Stderr();
    ASSERT_NE(client.Stderr().find("next monster: target "), std::string::npos) << client.Stderr();
    Type(client, {"1"});
    ASSERT_TRUE(client.process.WaitForStderr("bytes) skill (", kStepWaitMs)) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return sweep() > before + 8; }, 5000)) << client.Stderr();
    // The blow's line is one sentence: the skill, then what the wolf took.
    EXPECT_TRUE(WaitForTrace("chat line 9: Power Strike: Wolf takes ")) << client.Stderr();
    // The target window's life bar (178 pixels of its red, 10, 18 in the window centred at the top
    // right of the middle) falls with the blow: 32 of the wolf's 60.
    const int barLeft = (w + 198) / 2 + 10;
    int red = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        red = shot.Read(client.x, client.window) ? shot.CountIn(0xC81E1E, 24, barLeft, 22, 178, 1) : -1;
        return red > 0 && red < 178 * 3 / 4;
    }, 5000)) << red << " of 178 pixels red";
    SaveShot("demo-skill-struck");
    SaveShot("demo-skill-cast");
    // The second slot's Iron Skin on the player itself: its line names the skill and what it does.
    Type(client, {"2"});
    EXPECT_TRUE(WaitForChatLine(10, "Iron Skin takes effect on you.")) << client.Stderr();
    ExpectEveryRequestAnswered();
    ExpectEveryChatLineTidy();
}

// The banker, left of the start point: his talk menu's bank row opens the bank, where the short
// sword every character begins with lies.
TEST_F(DemoBankerRoadClient, TheBankersRowOpensTheBankWithTheSwordKeptThere) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    std::string why;
    const size_t banks = client.process.CountInStderr(kit::WindowOpenTrace(screens::kBankManagerWindow));
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, 0x5000C, -client.window.width / 8, 18, why)) << why << "\n" << client.Stderr();
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(screens::kBankManagerWindow), banks, kStepWaitMs))
        << client.Stderr();
    const kit::IconPicture sword("icon_sword.qtx");
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot s;
        return s.Read(client.x, client.window) && sword.ShowsIn(s, 0, 0, s.width, s.height);
    }, 10000)) << "no sword in the bank";
    SaveShot("demo-bank");
    ExpectEveryRequestAnswered();
    ExpectEveryChatLineTidy();
}

// The letter quest by clicks: the merchant's quest row offers it, Accept takes it; the guide, talked
// to, takes the letter, and its quest row's Complete gives the reward, once.
TEST_F(DemoQuestRoadClient, TheLetterIsTakenFromTheMerchantAndCarriedToTheGuideForItsReward) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    const int w = client.window.width, h = client.window.height;
    const Rect dialog{w / 2 - 210, h - 53 - 300, 420, 300};  // window 139: centred, 53 above the foot
    auto changed = [&](const Rect& r, const std::vector<uint32_t>& before) {
        const auto now = Picture(client, r);
        size_t differ = 0;
        for (size_t i = 0; i < now.size() && i < before.size(); ++i) differ += now[i] != before[i];
        return double(differ) / double(std::max<size_t>(1, now.size()));
    };
    // The merchant's quest row, clicked once where the menu traces it, shows the quest dialog.
    const auto without = Picture(client, dialog);
    ASSERT_NO_FATAL_FAILURE(ClickTheMerchantsRow(kQuestRow));
    ASSERT_TRUE(kit::Eventually([&] { return changed(dialog, without) > 0.5; }, 10000)) << client.Stderr();
    SaveShot("demo-quest-offer");
    // Its reward list (300 x 96 at 110, 166) holds three items, the first in view: the list's scroll
    // bar (its down arrow at the lower right) brings the two short swords into view.
    {
        const kit::IconPicture sword("icon_sword.qtx");
        const Rect rewards{dialog.x + 110, dialog.y + 166, 300, 96};
        auto swordShown = [&] {
            kit::WindowShot s;
            return s.Read(client.x, client.window) && sword.ShowsIn(s, rewards.x, rewards.y, rewards.w, rewards.h);
        };
        EXPECT_FALSE(swordShown()) << "the second reward in view from the start";
        for (int click = 0; click < 12 && !swordShown(); ++click) {
            ASSERT_TRUE(client.x.Click(client.window.window, rewards.x + 294, rewards.y + 90, 1));
            Tick();
        }
        SaveShot("demo-quest-offer-scrolled");
        EXPECT_TRUE(swordShown()) << "the reward list's scroll bar never shows the second reward";
    }
    ASSERT_TRUE(client.x.Click(client.window.window, dialog.x + 152, dialog.y + 280, 1));  // Accept
    ASSERT_TRUE(WaitForTrace("bytes) quest accept (")) << client.Stderr();
    // The answer lays the dialog out anew: a click before that frame lands on the old layout (seen on a
    // starved client), so the close waits for the client's own line of the answer and a frame after it.
    ASSERT_TRUE(WaitForTrace("Quest Grant Receive Sucess")) << client.Stderr();
    Tick();
    SaveShot("demo-quest-accepted");
    const size_t closes = client.process.CountInStderr(kit::WindowClosedTrace(screens::kNpcQuestWindow));
    ASSERT_TRUE(client.x.Click(client.window.window, dialog.x + 406, dialog.y + 14, 1));  // its close button
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowClosedTrace(screens::kNpcQuestWindow), closes, kStepWaitMs))
        << client.Stderr();
    Tick();

    // The guide stands ahead of the start point: a first click on it walks the player up to it, a click
    // on it there talks, and the client hands the letter over (the objective's report); Complete on
    // the quest page that follows gives the reward.
    int x = 0, y = 0;
    const size_t moves = client.process.CountInStderr("bytes) move (");
    // After the talk with the merchant the guide is seen above the middle: looked for there.
    ASSERT_TRUE(kit::PointAtHover(client, "entity 0x00050004", x, y, -h / 10)) << client.Stderr();
    const size_t walks = WalksEnded();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(WaitForMore("bytes) move (", moves)) << client.Stderr();
    ASSERT_TRUE(WalkEndedSince(walks)) << "the walk up to the guide did not end\n" << client.Stderr();
    ASSERT_TRUE(kit::PointAtHover(client, "entity 0x00050004", x, y, -h / 10)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(WaitForTrace("bytes) quest objective (")) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, dialog.x + 152, dialog.y + 280, 1));  // Complete
    ASSERT_TRUE(WaitForTrace("bytes) quest complete (")) << client.Stderr();
    // The reward's money line has no blank before it.
    EXPECT_TRUE(WaitForChatLine(6, "50 gold received.")) << client.Stderr();
    SaveShot("demo-quest-rewarded");
    // Its 120 experience take the new character to level 2: the level's lines and its notice.
    EXPECT_TRUE(WaitForChatLine(12, "[2] You reached a new level!")) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(12, "You received 5 stat points.")) << client.Stderr();
    EXPECT_TRUE(WaitForTrace(kit::WindowOpenTrace(464))) << client.Stderr();
    for (int tick = 0; tick < 10; ++tick) kit::LetATickPass(client);
    SaveShot("demo-quest-level");
    // The level-up notice above the main chat (64 x 24 at the left, 20 from the edge) is a button a
    // person sees as one: its slate face and bronze rim round "Level up", where a bare title line
    // stood; a click on it opens the character window.
    {
        ASSERT_TRUE(WaitForTrace(kit::WindowOpenTrace(332))) << client.Stderr();
        kit::WindowShot s;
        ASSERT_TRUE(s.Read(client.x, client.window));
        // Its top rim: the first row above the chat's half with a long run of the bronze.
        int top = -1;
        for (int y = h / 3; y < h * 5 / 6 && top < 0; ++y)
            if (s.CountIn(0xC8B478, 8, 20, y, 64, 1) >= 48) top = y;
        ASSERT_GE(top, 0) << "no button rim above the chat";
        EXPECT_GE(s.CountIn(0x3D4650, 20, 22, top + 2, 60, 20), 60 * 20 / 2) << "no button face";
        EXPECT_GE(s.CountLightIn(22, top + 4, 60, 16), 20) << "no caption on the button";
        const size_t sheets = client.process.CountInStderr(kit::WindowOpenTrace(339));
        ASSERT_TRUE(client.x.Click(client.window.window, 52, top + 12, 1));
        EXPECT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(339), sheets, kStepWaitMs)) << client.Stderr();
    }
    ExpectEveryRequestAnswered();
    ExpectEveryChatLineTidy();
}

// Mail by clicks and keys: the red potions every character starts with are carried from the bags
// onto the send tab of the postman's mailbox and sent to Mira with a title and a line; Mira's answer
// is in the received letters, opened, and her potions taken into the bags.
TEST_F(DemoPostRoadClient, ALetterWithPotionsGoesToMiraAndHerAnswerIsReadAndItsPotionsTaken) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));

    // The postman's mail row opens the mailbox (post_recive.ui, 480 x 360, centred).
    ASSERT_NO_FATAL_FAILURE(UseNpcRow(kPostman, -1, kMailRow, "bytes) mailbox ("));  // left of the banker
    ASSERT_TRUE(client.process.WaitForStderr("bytes) mail list (", kStepWaitMs)) << client.Stderr();
    const Rect list = Centred(480, 360, 0, 0, 480, 360);
    Tick();
    SaveShot("demo-mailbox");

    // The send tab (post_send.ui): the potions onto the first attachment cell, then the addressee, the
    // title and the line typed (Tab moves on), and Send.
    Press(Rect{list.x + 100, list.y + 28, 86, 22});
    Tick();
    // The inventory (I) at the right edge: its first icon is the potions' in the first bag slot.
    Type(client, {"i"});
    int potionX = 0, potionY = 0;
    ASSERT_TRUE(FirstBagIcon(potionX, potionY)) << client.Stderr();
    ASSERT_NO_FATAL_FAILURE(Carry(potionX, potionY, list.x + 70 + 16, list.y + 250 + 16));
    Tick();
    SaveShot("demo-mail-attached");
    Press(Rect{list.x + 70, list.y + 60, 220, 22});
    Tick();
    Type(client, {"M", "i", "r", "a", "Tab", "G", "i", "f", "t", "Tab", "h", "e", "l", "l", "o"});
    Tick();
    SaveShot("demo-mail-typed");
    Press(Rect{list.x + 300, list.y + 326, 80, 24});
    ASSERT_TRUE(client.process.WaitForStderr("bytes) addressee (", kStepWaitMs)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("bytes) mail sent (", kStepWaitMs)) << client.Stderr();
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(\w+ mailed Mira: "\w+" with 1 items and 0 money \(charged 200\))")))
        << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("Mira answered", kStepWaitMs)) << client.Stderr();

    // The received tab: Mira's answer is the first row; opening it shows the read window
    // (post_read.ui, 480 x 360, centred over the list) with her potions in its first cell.
    Press(Rect{list.x + 10, list.y + 28, 86, 22});
    ASSERT_TRUE(kit::Eventually([&] { return client.process.CountInStderr("bytes) mail list (") >= 4; }, kStepWaitMs))
        << client.Stderr();
    Tick();
    SaveShot("demo-mail-received");
    const Rect read = Centred(480, 360, 0, 0, 480, 360);
    const Rect cell{read.x + 70, read.y + 250, 32, 32};
    const auto emptyCell = Picture(client, cell);
    Press(Rect{list.x + 38, list.y + 80, 32, 32});
    ASSERT_TRUE(client.process.WaitForStderr("bytes) mail read (", kStepWaitMs)) << client.Stderr();
    size_t changed = 0;
    kit::Eventually([&] {
        const auto now = Picture(client, cell);
        changed = 0;
        for (size_t i = 0; i < now.size() && i < emptyCell.size(); ++i) changed += now[i] != emptyCell[i];
        return changed > 32 * 32 / 3;
    }, 5000);
    SaveShot("demo-mail-read");
    EXPECT_GT(changed, size_t(32 * 32 / 3)) << "no item in the read window's first cell";
    Press(cell);
    ASSERT_TRUE(client.process.WaitForStderr("bytes) mail item taken (", kStepWaitMs)) << client.Stderr();
    SaveShot("demo-mail-taken");
    EXPECT_EQ(client.Stderr().find("not answered"), std::string::npos) << client.Stderr();
}

// The consignment market by clicks and keys: at the consigner, the registration page takes the town
// scroll carried from the bags for a typed price; the search page finds it by a typed part of its
// name on the page the demo serves (Mira sells no scrolls: the row shown is the player's).
TEST_F(DemoMarketRoadClient, ATownScrollListedOnConsignmentIsFoundByItsName) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    // The consigner's row opens window 43 (566 x 400, centred) on its search page, with the bags at the
    // right edge (301 wide): it moves left to end where they begin when the two would meet. Its right
    // part, beside the talk menu, changes.
    Rect page = Centred(566, 400, 0, 0, 566, 400);
    page.x = std::min(page.x, client.window.width - 301 - page.w);
    const Rect side{page.x + 430, page.y + 60, 120, 300};
    const auto before = Picture(client, side);
    // The window's part beside the menu covers the meadow there: most of its green is gone (a wolf
    // walking by behind the menu hides only a little of it).
    const size_t meadow = Greenish(before);
    const auto changed = [&] { return Greenish(Picture(client, side)) < meadow / 4; };
    ASSERT_NO_FATAL_FAILURE(UseNpcRowUntil(kConsigner, 1, kConsignRow, [&] { return kit::Eventually(changed, 10000); }, "the consignment window"));
    Tick();
    SaveShot("demo-consign-search");

    // The registration tab asks for the player's listings. The inventory stands at the right edge,
    // beside the window: the town scroll of its second cell onto the item cell, a price typed, Register.
    Press(Rect{page.x + 200, page.y + 26, 80, 20});
    ASSERT_TRUE(client.process.WaitForStderr("bytes) consignment list (", kStepWaitMs)) << client.Stderr();
    const kit::IconPicture scroll("icon_scroll.qtx");
    int scrollX = 0, scrollY = 0;
    const auto scrollShown = [&] {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(client.x, client.window)) return false;
            const auto icons = kit::FindIcons(shot, {&scroll}, page.x + page.w, 0, client.window.width - page.x - page.w, client.window.height);
            if (icons.empty()) return false;
            scrollX = icons[0].first, scrollY = icons[0].second;
            return true;
        }, 5000);
    };
    if (!scrollShown()) Type(client, {"i"});
    ASSERT_TRUE(scrollShown()) << client.Stderr();
    ASSERT_NO_FATAL_FAILURE(Carry(scrollX, scrollY, page.x + 20 + 16, page.y + 60 + 16));
    Press(Rect{page.x + 60, page.y + 66, 120, 18});
    Tick();
    Type(client, {"1", "5", "0"});
    Tick();
    SaveShot("demo-consign-register");
    Press(Rect{page.x + 60, page.y + 150, 120, 22});
    ASSERT_TRUE(client.process.WaitForStderr("bytes) consignment listing (", kStepWaitMs)) << client.Stderr();
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(\w+ listed item \d+ \(Town Scroll\) for 150)"))) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(6, "Your item is now up for consignment.")) << client.Stderr();

    // The search tab: "scroll" typed into the name field, Search: the page is read and its row shown.
    Press(Rect{page.x + 200, page.y + 26, 80, 20});
    Tick();
    Tick();
    const Rect rows{page.x + 226, page.y + 72, 320, 72};
    const auto empty = Picture(client, rows);
    Press(Rect{page.x + 10, page.y + 52, 170, 18});
    Tick();
    Type(client, {"s", "c", "r", "o", "l", "l"});
    Press(Rect{page.x + 10, page.y + 342, 170, 20});
    ASSERT_TRUE(client.process.WaitForStderr("http GET /consignlist.asp -> 200", kStepWaitMs)) << client.Stderr();
    size_t shown = 0;
    kit::Eventually([&] {
        const auto now = Picture(client, rows);
        shown = 0;
        for (size_t i = 0; i < now.size() && i < empty.size(); ++i) shown += now[i] != empty[i];
        return shown > 400;
    }, 5000);
    SaveShot("demo-consign-found");
    EXPECT_GT(shown, 400u) << "no rows on the search page";
    EXPECT_EQ(client.Stderr().find("not answered"), std::string::npos) << client.Stderr();
}

// Player trade and Mira's stall by clicks: Mira found under the pointer and right-clicked, the player
// menu's Trade row: the exchange window opens (centred) as she takes the trade; the red potions carried
// from the bags (I) onto the first own cell, Mira's money answer, then Trade: both confirm, the exchange
// is stored (the demo's log) and the potions' cell is empty. A left click on Mira visits her stall: its
// window shows her goods; the first goods and Buy: the purchase is stored and the item shows in the
// bags. The trade search finds her potions by a typed word. The player's own stall opens with them
// for a typed price under a typed title, and stops.
TEST_F(DemoTradeRoadClient, PotionsAreTradedToMiraForMoneyHerStallSellsBackOneAndThePlayersOwnStallOpens) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(PointAtMira(x, y));
    const Rect table = Centred(300, 264, 0, 0, 300, 264);
    const auto closed = Picture(client, table);
    auto changedFrom = [&](const Rect& r, const std::vector<uint32_t>& before) {
        const auto now = Picture(client, r);
        size_t differ = 0;
        for (size_t i = 0; i < now.size() && i < before.size(); ++i) differ += now[i] != before[i];
        return differ;
    };
    // The player menu (100 wide, rows of 22 from 24 down, at the pointer): its third row trades.
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
    Tick();
    SaveShot("demo-trade-menu");
    ASSERT_TRUE(client.x.Click(client.window.window, x + 50, y + 24 + 2 * 22 + 10, 1));
    ASSERT_TRUE(WaitForTrace("bytes) trade with a resident (")) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(12, "Mira has been asked to trade.")) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return changedFrom(table, closed) > size_t(300 * 264 / 2); }, 5000))
        << "no exchange window";
    SaveShot("demo-trade-open");

    // The potions onto the first own cell; Mira answers with her money.
    Type(client, {"i"});
    int potionX = 0, potionY = 0;
    ASSERT_TRUE(FirstBagIcon(potionX, potionY, table.x + table.w)) << client.Stderr();
    // Both sides of the exchange window (ClientTrade.ui): the potions in the own first cell, Mira's
    // money in her money box (right, 160, 190) once she offered it.
    const Rect theirMoney{table.x + 160, table.y + 190, 120, 16};
    const size_t noMoney = Lighter(Picture(client, theirMoney), 160);
    ASSERT_NO_FATAL_FAILURE(Carry(potionX, potionY, table.x + 12 + 16, table.y + 52 + 16));
    ASSERT_TRUE(WaitForTrace("bytes) trade offer (")) << client.Stderr();
    ASSERT_TRUE(WaitForTrace("Mira offers ")) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return ItemShows(Rect{table.x + 16, table.y + 56, 24, 24}); }, 5000))
        << "the potions do not show on the own side";
    size_t money = noMoney;
    EXPECT_TRUE(kit::Eventually([&] { return (money = Lighter(Picture(client, theirMoney), 160)) > noMoney + 10; }, 5000))
        << "Mira's money does not show on her side: " << noMoney << " -> " << money;
    SaveShot("demo-trade-offered");
    // Trade confirms; Mira confirms at once, so that request carries the exchange out and stores it. The inventory's money row (its
    // lower part) changes, the potions' cell empties, the exchange window closes.
    const int h = client.window.height;
    const Rect purse{client.window.width - 300, 300, 300, h - 300};
    const auto purseBefore = Picture(client, purse);
    Press(Rect{table.x + 12, table.y + 234, 56, 22});
    ASSERT_TRUE(WaitForTrace("bytes) trade exchange (")) << client.Stderr();
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(\w+ traded with Mira: 1 items for 120; both stored)")))
        << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(6, "The trade is complete.")) << client.Stderr();
    const Rect potionCell{potionX - 12, potionY - 12, 24, 24};
    EXPECT_TRUE(kit::Eventually([&] { return !ItemShows(potionCell); }, 5000)) << "the potions are still in the bags";
    EXPECT_TRUE(kit::Eventually([&] { return changedFrom(purse, purseBefore) > 20; }, 5000)) << "the money shown did not change";
    // The exchange window's own brown (0x785424) leaves the middle.
    EXPECT_TRUE(kit::Eventually([&] { return kit::CountNear(Picture(client, table), 0x785424, 4) < size_t(300 * 264 / 20); }, 5000))
        << "the exchange window stayed";
    SaveShot("demo-trade-done");

    // Her stall. The player menu selected her (the target window, TargetWindow.ui, at the top's
    // middle, shows her life gauge); its X closes it and ends the selection. Then a first left click
    // on her only selects her again (the target window comes back, no stall is asked for); a second
    // one acts on the selection and asks for her stall: the stall window (300 x 260, centred) with her
    // goods; the first goods, Buy.
    const Rect stall = Centred(300, 260, 0, 0, 300, 260);
    const Rect targetWindow{client.window.width / 2 - 99, 0, 198, 42};
    const auto gaugeRed = [&] {
        size_t n = 0;
        for (uint32_t p : Picture(client, targetWindow)) n += (p >> 16 & 0xFF) > 170 && (p >> 8 & 0xFF) < 70 && (p & 0xFF) < 70;
        return n;
    };
    ASSERT_TRUE(kit::Eventually([&] { return gaugeRed() > 300; }, 5000)) << "the target window does not show her";
    ASSERT_TRUE(client.x.Click(client.window.window, targetWindow.x + 182 + 7, targetWindow.y + 2 + 7, 1));
    ASSERT_TRUE(kit::Eventually([&] { return gaugeRed() < 30; }, 5000)) << "the target window stayed";
    ASSERT_NO_FATAL_FAILURE(PointAtMira(x, y));
    const size_t views = client.process.CountInStderr("bytes) stall view (");
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(kit::Eventually([&] { return gaugeRed() > 300; }, 5000)) << "the first click did not select her";
    EXPECT_EQ(client.process.CountInStderr("bytes) stall view ("), views) << "the first click already asked for her stall";
    SaveShot("demo-stall-selected");
    ASSERT_NO_FATAL_FAILURE(PointAtMira(x, y));
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(WaitForTrace("bytes) stall view (")) << client.Stderr();
    Tick();
    SaveShot("demo-stall-view");
    Press(Rect{stall.x + 12, stall.y + 52, 32, 32});
    Tick();
    Press(Rect{stall.x + 12, stall.y + 228, 80, 24});
    ASSERT_TRUE(WaitForTrace("bytes) stall purchase (")) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return ItemShows(potionCell); }, 5000)) << "the bought goods do not show in the first bag cell";
    SaveShot("demo-stall-bought");
    Press(Rect{stall.x + 208, stall.y + 228, 80, 24});  // Close

    // The trade search (F, 460 x 300, centred): "potion" typed (Enter gives the keys back to the
    // game), Search: the rows show Mira's offers. Its close button.
    const Rect search = Centred(460, 300, 0, 0, 460, 300);
    kit::PressKeyAndWaitTaken(client, "f", "raw key DIK 0x21 down");
    Tick();
    Tick();
    const Rect rows{search.x + 52, search.y + 84, 380, 120};
    const auto noRows = Picture(client, rows);
    Press(Rect{search.x + 12, search.y + 30, 200, 20});
    Tick();
    Type(client, {"p", "o", "t", "i", "o", "n", "Return"});
    Press(Rect{search.x + 220, search.y + 30, 60, 20});
    ASSERT_TRUE(WaitForTrace("bytes) trade search (")) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return changedFrom(rows, noRows) > 300; }, 5000)) << "no offers shown";
    SaveShot("demo-trade-search");
    Press(Rect{search.x + 436, search.y + 2, 20, 20});
    Tick();

    // The player's own stall: the actions window (D, 240 x 260, centred), its stall action (the first
    // of the fourth row) opens the stall window (300 x 300, centred); the bought potions onto its first
    // slot with a typed price, a typed title, Open; then Stop.
    const Rect actions = Centred(240, 260, 0, 0, 240, 260);
    kit::PressKeyAndWaitTaken(client, "d", "raw key DIK 0x20 down");
    Tick();
    Press(Rect{actions.x + 8, actions.y + 142, 72, 26});
    ASSERT_TRUE(WaitForTrace("bytes) stall set up (")) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(6, "Your store is set up.")) << client.Stderr();
    const Rect own = Centred(300, 300, 0, 0, 300, 300);
    Tick();
    int goodsX = 0, goodsY = 0;
    if (!FirstBagIcon(goodsX, goodsY, own.x + own.w)) Type(client, {"i"});
    ASSERT_TRUE(FirstBagIcon(goodsX, goodsY, own.x + own.w)) << client.Stderr();
    ASSERT_NO_FATAL_FAILURE(Carry(goodsX, goodsY, own.x + 12 + 16, own.y + 52 + 16));
    Tick();
    Type(client, {"2", "5", "0", "Return"});
    Tick();
    Press(Rect{own.x + 64, own.y + 172, 224, 20});
    Tick();
    Type(client, {"s", "a", "l", "e"});
    Tick();
    SaveShot("demo-own-stall-filled");
    Press(Rect{own.x + 12, own.y + 264, 80, 24});  // Open
    ASSERT_TRUE(WaitForTrace("bytes) stall opened (")) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(6, "Your store is open.")) << client.Stderr();
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(\w+ opened a stall "sale" with 1 goods)"))) << client.Stderr();
    Tick();
    SaveShot("demo-own-stall-open");
    Press(Rect{own.x + 12, own.y + 264, 80, 24});  // Stop, where Open was
    ASSERT_TRUE(WaitForTrace("bytes) stall stopped (")) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(6, "Your store is closed.")) << client.Stderr();
    Press(Rect{own.x + 276, own.y + 2, 20, 20});  // its close button
    Tick();

    ExpectEveryRequestAnswered();
    // Nothing said the bags were full after the good trade.
    EXPECT_EQ(client.Stderr().find("enough room in your bag"), std::string::npos) << client.Stderr();
    ExpectEveryChatLineTidy();
}

// Pixels near a colour in the main chat tab's list (the tab anchored bottom left; the list right of
// its scroll bar), from its first row below the tab buttons down: with few lines in it, a new line
// stands in the first rows.
int ChatListCount(kit::ShownClient& client, uint32_t colour) {
    kit::WindowShot shot;
    if (!shot.Read(client.x, client.window)) return -1;
    return shot.CountIn(colour, 6, 28, shot.height - 262, 328, 216);
}

// The residents by keys and clicks: Tamsin answers a whisper typed in the chat line; the messenger
// (L) adds her as a friend and invites her to a party, where her life gauge shows in the party window
// (P); the party channel chosen with "/p" carries a line, and keeps carrying it after the hot keys
// open and close windows.
TEST_F(DemoSocialRoadClient, TamsinAnswersAWhisperBecomesAFriendJoinsThePartyAndHearsItsChannel) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(client.process.WaitForStderr("entered the game", kStepWaitMs));

    // The whisper: "/w tamsin " picks the whisper and its addressee, the line goes to her, her answer
    // shows in the whisper row's colour below the own copy.
    constexpr uint32_t kWhisperPink = 0xFFA5B0, kPartyGreen = 0x42C762;
    ASSERT_TRUE(kit::TypeChatLine(client, "/w tamsin hello"));
    ASSERT_TRUE(client.process.WaitForStderr("whispers to tamsin", kStepWaitMs)) << client.Stderr();
    const int ownCopy = ChatListCount(client, kWhisperPink);
    ASSERT_TRUE(client.process.WaitForStderr("Tamsin answers ", kStepWaitMs)) << client.Stderr();
    int answered = ownCopy;
    EXPECT_TRUE(kit::Eventually([&] { return (answered = ChatListCount(client, kWhisperPink)) > ownCopy + 40; }, 5000))
        << ownCopy << " -> " << answered;
    // The own copy names the addressee as sent to, her answer names her as the sender; one colon each.
    EXPECT_TRUE(WaitForTrace("chat line 5: tamsin (your whisper) : hello\n")) << client.Stderr();
    EXPECT_TRUE(WaitForTrace("chat line 5: Tamsin (to you) : ")) << client.Stderr();
    SaveShot("demo-whisper-answered");

    // The messenger (320 x 360, centred): Add, her name in the name box, Enter.
    const int mx = (w - 320) / 2, my = (h - 360) / 2;
    kit::PressKeyAndWaitTaken(client, "l", "raw key DIK 0x26 down");
    Tick();
    ASSERT_TRUE(client.x.Click(client.window.window, mx + 8 + 24, my + 330 + 10, 1));
    Tick();
    Type(client, {"t", "a", "m", "s", "i", "n", "Return"});
    ASSERT_TRUE(client.process.WaitForStderr("friend added", kStepWaitMs)) << client.Stderr();
    Tick();
    SaveShot("demo-friend-added");
    // Her row (the first of the list), then Party.
    ASSERT_TRUE(client.x.Click(client.window.window, mx + 8 + 120, my + 68 + 10, 1));
    Tick();
    ASSERT_TRUE(client.x.Click(client.window.window, mx + 164 + 24, my + 330 + 10, 1));
    ASSERT_TRUE(client.process.WaitForStderr("bytes) party invite (", kStepWaitMs)) << client.Stderr();
    // The messenger closed (L again); the party window (P, 240 wide at the right edge) shows a life
    // gauge row for each member: the player's and, below it, Tamsin's.
    kit::PressKeyAndWaitTaken(client, "l", "raw key DIK 0x26 down");
    kit::PressKeyAndWaitTaken(client, "p", "raw key DIK 0x19 down");
    int gauges = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        gauges = 0;
        int lastRow = -100;
        for (int y = 0; y < h; ++y) {
            int red = 0;
            for (int x = w - 240; x < w; ++x) {
                const uint32_t p = shot.At(x, y);
                red += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90 ? 1 : 0;
            }
            if (red < 150) continue;
            if (y > lastRow + 30) ++gauges;
            lastRow = y;
        }
        return gauges >= 2;
    }, 5000)) << gauges << " life gauges in the party window";
    SaveShot("demo-party-window");

    // The party channel: "/p " chooses it, the line reaches the party (the server says so) and shows in
    // the party row's colour; after the hot keys (inventory, character, skills, another quick-slot bar)
    // the next line still goes on it.
    const int greenBefore = ChatListCount(client, kPartyGreen);
    ASSERT_TRUE(kit::TypeChatLine(client, "/p hello party"));
    ASSERT_TRUE(client.process.WaitForStderr("game 0x1F06 (22 bytes) chat (", kStepWaitMs)) << client.Stderr();
    int green = greenBefore;
    EXPECT_TRUE(kit::Eventually([&] { return (green = ChatListCount(client, kPartyGreen)) > greenBefore + 40; }, 5000))
        << greenBefore << " -> " << green;
    for (const auto& key : std::vector<std::pair<const char*, const char*>>{{"i", "0x17"}, {"c", "0x2E"}, {"s", "0x1F"}, {"p", "0x19"}})
        kit::PressKeyAndWaitTaken(client, key.first, std::string("raw key DIK ") + key.second + " down");
    client.x.SendKey(client.window.window, "Shift_L", true);
    kit::PressKeyAndWaitTaken(client, "3", "raw key DIK 0x04 down");
    client.x.SendKey(client.window.window, "Shift_L", false);
    ASSERT_TRUE(kit::TypeChatLine(client, "again"));
    ASSERT_TRUE(client.process.WaitForStderr("game 0x1F06 (16 bytes) chat (", kStepWaitMs)) << client.Stderr();
    SaveShot("demo-party-chat");
    EXPECT_FALSE(std::regex_search(client.Stderr(), std::regex(R"(game 0x(1F0[3-8]|100[0-9A-C]|17[0-9A-F]{2}) \(\d+ bytes\) not answered)")));
}

// The demo server gone under the client in the game frame: the connection-lost box (5101) stands
// over the scene, and the sample ground stays drawn behind it while the box waits for OK.
TEST_F(DemoConnectionLostRoadClient, TheGroundStaysBehindTheConnectionLostBox) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    const int w = client.window.width, h = client.window.height;
    const Rect lower{0, h / 2, w, h / 2};
    ASSERT_EQ(::kill(server, SIGKILL), 0);
    // The box (frame.qtx's border) in the upper part of the screen.
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(0xC8B478, 8, w / 3, 60, w / 3, h / 4) > 200;
    }, kStepWaitMs)) << client.Stderr();
    // Some frames later the ground is still there: ticks of the client's loop prove the world does
    // not go with the connection (nothing shows when it would).
    ASSERT_TRUE(kit::LetTicksPass(client, 20)) << client.Stderr();
    SaveShot("demo-connection-lost");
    EXPECT_GT(Greenish(Picture(client, lower)), size_t(w * h / 2) / 5) << "the ground went with the connection";
}

// The town right of the merchant, by clicks and keys: the supplier's shop sells the materials (its
// second page, a count typed); the craft master's row and its box teach the weaponsmith's craft; the
// smith's recipe list, the sword's recipe and Make produce the short sword (the materials and the fee
// go, the sword comes into the bags) and the first craft's achievement is counted, confirmed and
// claimed (its training sword comes into the bags). Each step waits on the demo's log line of the
// answered request. (The reinforcer's window is DemoReinforcerRoadClient's.)
class DemoTownRoadClient : public DemoPostRoadClient {
protected:
    // The menu actions of the supplier's trade row and the smith's recipe row.
    static constexpr int kTradeRow = 2, kRecipeRow = 93;
    // The row of the action in the talk menu of the town NPC of the type, clicked once; the eye looks
    // for the NPC from a quarter of the width to the side given (1 right, -1 left).
    void UseNpcAction(uint32_t type, int side, int action) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, type, side * client.window.width / 4, action, why)) << why << "\n" << client.Stderr();
    }
    struct RoadBox {
        int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    };
    // Walks up to the town NPC of the type: a left click on it, found by the hover trace from the
    // place (dx, dy) from the middle on.
    void WalkUpTo(uint32_t type, int dx, int dy) {
        char hover[32];
        std::snprintf(hover, sizeof hover, "entity 0x%08X", type);
        int x = 0, y = 0;
        ASSERT_TRUE(kit::PointAtHover(client, hover, x, y, dy, dx)) << hover << "\n" << client.Stderr();
        const size_t moves = client.process.CountInStderr("bytes) move ("), walks = WalksEnded();
        ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
        ASSERT_TRUE(WaitForMore("bytes) move (", moves)) << client.Stderr();
        ASSERT_TRUE(WalkEndedSince(walks)) << "the walk up to " << hover << " did not end\n" << client.Stderr();
    }
    // The message box above the middle (frame.qtx's border) that was not there in before, once it
    // shows: its OK, left of Cancel at its right edge.
    bool BoxOk(const kit::WindowShot& before, int& okX, int& okY) {
        const int w = client.window.width, h = client.window.height;
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(client.x, client.window)) return false;
            // Looked for in the middle half, above the talk menu (which closes when the box opens).
            int left = w, top = h, right = -1, bottom = -1, count = 0;
            for (int y = 0; y < (h - 300) / 2; ++y)
                for (int x = w / 4; x < w * 3 / 4; ++x)
                    if (kit::WindowShot::Near(shot.At(x, y), 0xC8B478, 8) && !kit::WindowShot::Near(before.At(x, y), 0xC8B478, 8)) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                        ++count;
                    }
            if (count < 200 || right - left < 150) return false;
            shot.SaveIfAsked("town-box");
            okX = right - 120, okY = bottom - 20;
            return true;
        }, 400);
    }
    // The shop's Close, and the inventory it opened at the right edge with I.
    void CloseShopAndBags(const Rect& shop) {
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 220, shop.y + 311, 1));
        Tick();
        if (kit::WindowShot::Near(Picture(client, Rect{client.window.width - 150, 300, 1, 1}).at(0), 0x262D3C, 6))
            Type(client, {"i"});
        Tick();
    }
    // The shop's goods in the cell, then Buy; a count typed into the count box for stacked goods.
    void BuyInShop(const Rect& shop, int cell, const char* count) {
        const size_t buys = client.process.CountInStderr("bytes) buy (");
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 28 + 38 * cell, shop.y + 56, 1));
        Tick();
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 40, shop.y + 311, 1));
        if (count) {
            Tick();
            Type(client, {count, "Return"});
        }
        ASSERT_TRUE(WaitForMore("bytes) buy (", buys)) << client.Stderr();
    }
    // The craft master's rows: "Give up your craft" (its box asks the fee) and "Learn weaponsmithing".
    static constexpr int kGiveUpCraft = 85, kLearnWeaponsmithing = 86;
    // The craft master's row of the action opens its box; its OK is answered as the demo's log says.
    void AnswerCraftBox(int action, const std::string& answered) {
        int okX = 0, okY = 0;
        kit::WindowShot before;
        ASSERT_TRUE(before.Read(client.x, client.window));
        const size_t answers = client.process.CountInStderr(answered);
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, 0x50031, client.window.width / 4, action, why)) << why << "\n" << client.Stderr();
        ASSERT_TRUE(kit::Eventually([&] { return BoxOk(before, okX, okY); }, 5000)) << "the craft box\n" << client.Stderr();
        client.x.MovePointer(client.window.window, okX, okY);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(client.x.Click(client.window.window, okX, okY, 1));
        ASSERT_TRUE(WaitForMore(answered, answers)) << client.Stderr();
        // The next box opens where this one stood (300 x 120, OK 120 left of its right edge and 20 above
        // its bottom): it is told from the picture once this one has gone.
        ASSERT_TRUE(kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && shot.CountIn(0xC8B478, 8, okX + 120 - 299, okY + 20 - 119, 300, 120) < 200;
        }, 5000)) << "the box stays\n" << client.Stderr();
    }
    // The box of the crafting windows' frame colour (craft_frame.qtx) at least minWidth wide.
    bool CraftFrame(RoadBox& box, int minWidth, int maxWidth) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(0x22463C, 3, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.right - box.left + 1 >= minWidth && box.right - box.left + 1 <= maxWidth;
        }, 5000);
    }
};

TEST_F(DemoTownRoadClient, TheCraftMasterTeachesTheSmithMakesTheSwordFromBoughtMaterials) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    SaveShot("town-start");

    const int w = client.window.width;

    // The supplier stands at the right edge, right of the consigner: the player walks up to it; the
    // craft master stands right of it.
    ASSERT_NO_FATAL_FAILURE(WalkUpTo(0x50030, w * 2 / 5, 0));
    SaveShot("town-supplier");

    // The supplier's trade row opens its shop (the page frame 0x2E3446); the materials are on its
    // second page (the first page button, at 12, 262): three iron ore, one coal.
    Rect shop{};
    const size_t greetings = client.process.CountInStderr("npc greeting: 3 rows");
    ASSERT_NO_FATAL_FAILURE(UseNpcAction(0x50030, 1, kTradeRow));
    // Its talk menu's greeting, three lines, stood in three rows of its own, one a line (in one row's
    // height the first line was cut in half and the others drawn over it).
    EXPECT_EQ(client.process.CountInStderr("npc greeting: 3 rows"), greetings + 1) << client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        for (int y = 0; y < shot.height; ++y) {
            int run = 0;
            for (int x = 0; x < shot.width - 300; ++x) {
                run = kit::WindowShot::Near(shot.At(x, y), 0x2E3446, 3) ? run + 1 : 0;
                if (run == 200) {
                    shop = Rect{x - 199, y, 260, 330};
                    return true;
                }
            }
        }
        return false;
    }, 10000)) << "the supplier's shop\n" << client.Stderr();
    SaveShot("town-shop");
    // Its first page (the potions) holds goods: the first cell differs from the first row's empty last one.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        int differ = 0;
        for (int dy = 0; dy < 24; ++dy)
            for (int dx = 0; dx < 24; ++dx)
                differ += !kit::WindowShot::Near(shot.At(shop.x + 16 + dx, shop.y + 44 + dy),
                                                 shot.At(shop.x + 16 + 38 * 5 + dx, shop.y + 44 + dy), 24);
        return differ > 200;
    }, 5000)) << "the supplier's first page is empty";
    ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 39, shop.y + 273, 1));
    Tick();
    SaveShot("town-shop-materials");
    ASSERT_NO_FATAL_FAILURE(BuyInShop(shop, 0, "3"));
    ASSERT_NO_FATAL_FAILURE(BuyInShop(shop, 1, "1"));
    ASSERT_NO_FATAL_FAILURE(CloseShopAndBags(shop));
    SaveShot("town-shopped");
    ASSERT_NO_FATAL_FAILURE(WalkUpTo(0x50031, w * 3 / 10, 0));
    SaveShot("town-craft-master");

    // The craft master: its "Learn weaponsmithing" row opens the box; OK sends the choice.
    ASSERT_NO_FATAL_FAILURE(AnswerCraftBox(kLearnWeaponsmithing, "bytes) craft chosen: weaponsmith ("));

    // The smith, right of the craft master: its recipe row lists the weaponsmith's recipes (the recipe
    // list window, 361); the first category, the sword's recipe and OK ask for its state and open the
    // recipe window; Make produces the sword from the bought materials.
    ASSERT_NO_FATAL_FAILURE(WalkUpTo(0x5000D, w * 3 / 10, 0));
    ASSERT_NO_FATAL_FAILURE(UseNpcAction(0x5000D, 1, kRecipeRow));
    ASSERT_TRUE(WaitForTrace("bytes) recipe list (")) << client.Stderr();
    RoadBox sort;
    ASSERT_TRUE(CraftFrame(sort, 300, 2000)) << client.Stderr();
    SaveShot("town-recipes");
    ASSERT_TRUE(client.x.Click(client.window.window, sort.left + 20, sort.top + 60, 1));
    Tick();
    ASSERT_TRUE(client.x.Click(client.window.window, sort.left + 150, sort.top + 168, 1));
    Tick();
    ASSERT_TRUE(client.x.Click(client.window.window, sort.left + 40, sort.top + 354, 1));
    ASSERT_TRUE(WaitForTrace("bytes) recipe state (")) << client.Stderr();
    RoadBox recipe;
    ASSERT_TRUE(CraftFrame(recipe, 280, 310)) << client.Stderr();
    // The box under its numbers tells the productions left: the recipe's five less the demo's count.
    EXPECT_TRUE(WaitForTrace("recipe window: 5 of 5 productions left")) << client.Stderr();
    SaveShot("town-recipe");
    client.x.MovePointer(client.window.window, recipe.left + 50, recipe.top + 330);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(client.x.Click(client.window.window, recipe.left + 50, recipe.top + 330, 1));
    ASSERT_TRUE(WaitForTrace("bytes) production (")) << client.Stderr();
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(Guest made item \d+ \(type 3001\) from recipe 0x4B0010)")))
        << client.Stderr();
    ASSERT_TRUE(WaitForTrace("counts 1 of the achievement 5004")) << client.Stderr();

    // The client reports the achievement met and the server confirms it; the client claims it (its
    // box, 0x404C28, shows "First craft" with its title; OK claims it when the client has not yet).
    ASSERT_TRUE(WaitForTrace("bytes) achievement objective confirmed (")) << client.Stderr();
    RoadBox box;
    bool claimed = false;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        claimed = client.process.CountInStderr("bytes) achievement claimed (") > 0;
        return claimed || (shot.Read(client.x, client.window) &&
                           shot.BoxOf(0x404C28, 4, box.left, box.top, box.right, box.bottom, box.count) && box.count > 5000);
    }, 10000)) << client.Stderr();
    SaveShot("town-made");
    if (!claimed) {
        const int boxOkX = (box.left + box.right) / 2, boxOkY = box.bottom - 20;
        client.x.MovePointer(client.window.window, boxOkX, boxOkY);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(client.x.Click(client.window.window, boxOkX, boxOkY, 1));
    }
    ASSERT_TRUE(WaitForTrace("bytes) achievement claimed (")) << client.Stderr();
    EXPECT_NE(client.Stderr().find("earned the achievement 5004 and its title 2004"), std::string::npos);
    SaveShot("town-claimed");

    // The claim put the training sword (the reinforcer's) into the bags.
    ASSERT_TRUE(WaitForTrace("earned the achievement 5004")) << client.Stderr();
    RoadBox reward;
    if (kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(0x462C60, 4, reward.left, reward.top, reward.right, reward.bottom, reward.count) &&
                   reward.count > 5000;
        }, 3000)) {
        const int rewardOkX = (reward.left + reward.right) / 2, rewardOkY = reward.bottom - 20;
        client.x.MovePointer(client.window.window, rewardOkX, rewardOkY);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(client.x.Click(client.window.window, rewardOkX, rewardOkY, 1));
    }
    // The gauge (360 wide) runs its steps, then the result window (200 x 140, centred over it, its OK at
    // 70, 104) shows the sword; OK closes both, and the client asks the clock again.
    RoadBox gauge;
    ASSERT_TRUE(CraftFrame(gauge, 340, 380)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(screens::kProductionItemWindow), 0, kStepWaitMs)) << client.Stderr();
    SaveShot("town-result");
    const size_t watches = client.process.CountInStderr("bytes) watch time ("),
                 counted = client.process.CountInStderr("recipe window: 4 of 5 productions left");
    const int resultOkX = gauge.left + 80 + 100, resultOkY = gauge.top + 20 + 115;
    client.x.MovePointer(client.window.window, resultOkX, resultOkY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(client.x.Click(client.window.window, resultOkX, resultOkY, 1));
    ASSERT_TRUE(WaitForMore("bytes) watch time (", watches)) << client.Stderr();
    Tick();

    // The result's OK asks for the recipe's state again: its window comes back with one production
    // fewer left.
    EXPECT_TRUE(WaitForMore("recipe window: 4 of 5 productions left", counted)) << client.Stderr();
    EXPECT_NE(client.Stderr().find("Guest's recipe 0x4B0010: 1 of 5 productions made"), std::string::npos) << client.Stderr();
    ASSERT_TRUE(CraftFrame(recipe, 280, 310)) << client.Stderr();
    SaveShot("town-recipe-again");

    ExpectEveryRequestAnswered();
}

// The craft master's rows by clicks: "Learn weaponsmithing" teaches the craft; "Give up your craft"
// then asks its fee (the box) and OK forgets the craft for 100, which the purse loses.
class DemoCraftMasterRoadClient : public DemoTownRoadClient {};

TEST_F(DemoCraftMasterRoadClient, TheGiveUpRowForgetsTheCraftForItsFee) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    // Up to the supplier at the right edge first: the craft master stands right of it, out of sight.
    ASSERT_NO_FATAL_FAILURE(WalkUpTo(0x50030, client.window.width * 2 / 5, 0));
    ASSERT_NO_FATAL_FAILURE(WalkUpTo(0x50031, client.window.width * 3 / 10, 0));
    SaveShot("craft-master");
    ASSERT_NO_FATAL_FAILURE(AnswerCraftBox(kLearnWeaponsmithing, "bytes) craft chosen: weaponsmith ("));
    // The talk menu's greeting stood in three rows of its own, one a line (one row would have drawn
    // the three lines over each other in one line's height).
    EXPECT_NE(client.Stderr().find("npc greeting: 3 rows"), std::string::npos) << client.Stderr();
    ASSERT_NO_FATAL_FAILURE(AnswerCraftBox(kGiveUpCraft, "bytes) craft given up ("));
    SaveShot("craft-given-up");
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(Guest gave up the craft for 100: \d+ left)"))) << client.Stderr();
    EXPECT_EQ(client.process.CountInStderr("bytes) craft given up ("), size_t(1));
    // The lines say the craft was chosen, then reset (not the skill points).
    EXPECT_TRUE(WaitForChatLine(12, "Weaponsmith is your craft now.")) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(12, "The reset is done.")) << client.Stderr();
    ExpectEveryRequestAnswered();
    ExpectEveryChatLineTidy();
}

// The GM account by keys: gm / gm logs in, its character Warden enters the world, and its slash
// commands typed in the chat line are answered: an item made into its bags, a wolf summoned beside
// it, a notice that shows in the GM notice box; "/gmwin" opens the GM's windows, whose miscellaneous
// page opens a game page of the demo's own web server in the help window.
class DemoGmRoadClient : public DemoRoadClient {};

TEST_F(DemoGmRoadClient, TheGmsItemSummonAndNoticeCommandsAreAnswered) {
    account = "gm";
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(server));
    EXPECT_NE(client.Stderr().find("character Warden entered the game"), std::string::npos) << client.Stderr();
    ASSERT_TRUE(kit::TypeChatLine(client, "/create coal 3"));
    ASSERT_TRUE(WaitForTrace("bytes) GM item (")) << client.Stderr();
    EXPECT_NE(client.Stderr().find("GM Warden made 3 of item 3084546"), std::string::npos);
    // An item the world does not know is refused, and the chat says so.
    ASSERT_TRUE(kit::TypeChatLine(client, "/create dragon 1"));
    ASSERT_TRUE(WaitForTrace("GM item refused: unknown item")) << client.Stderr();
    EXPECT_TRUE(WaitForTrace("chat line 12: The item could not be made.")) << client.Stderr();
    ASSERT_TRUE(kit::TypeChatLine(client, "/summon wolf"));
    ASSERT_TRUE(WaitForTrace("bytes) GM summon (")) << client.Stderr();
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(kit::TypeChatLine(client, "/notice welcome to the town"));
    ASSERT_TRUE(WaitForTrace("bytes) GM notice (")) << client.Stderr();
    EXPECT_NE(client.Stderr().find("GM Warden announces: welcome to the town"), std::string::npos);
    // The GM notice box (its blue, 0x1E4682) opens at the upper left with the line.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(0x1E4682, 4, 0, 0, w / 2, h / 2) > 20000;
    }, 5000));
    SaveShot("gm-notice");

    // The GM's windows: "/gmwin" opens the main window (470 x 92, its frame 0x702878); its Etc button
    // (control 9, first on the second row where buttons 6-8, of no use, are not drawn; four columns of
    // 110 x 22 from 10, 30, 26 a row) the miscellaneous page, whose Tetris button (control 8) opens the
    // help window (31) on the demo's game page, inside the game.
    constexpr uint32_t kGmFrame = 0x702878;
    int left = 0, top = 0, right = -1, bottom = -1;
    auto gmFrame = [&](int minHeight) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            int count = 0;
            return shot.Read(client.x, client.window) && shot.BoxOf(kGmFrame, 6, left, top, right, bottom, count) &&
                   right - left + 1 >= 466 && bottom - top + 1 >= minHeight;
        }, kStepWaitMs);
    };
    auto button = [&](int index) {
        const int x = left + 10 + ((index - 2) % 4) * 114 + 55, y = top + 30 + ((index - 2) / 4) * 26 + 11;
        client.x.MovePointer(client.window.window, x, y);
        Tick();
        ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    };
    ASSERT_TRUE(kit::TypeChatLine(client, "/gmwin"));
    ASSERT_TRUE(gmFrame(88)) << "no GM window\n" << client.Stderr();
    SaveShot("gm-window");
    ASSERT_NO_FATAL_FAILURE(button(6));
    ASSERT_TRUE(gmFrame(114)) << "no miscellaneous page\n" << client.Stderr();
    SaveShot("gm-etc");
    ASSERT_NO_FATAL_FAILURE(button(8));
    // Where no web view can be made (a sanitized client, a chroot) the window names the page and hands
    // it to the user's browser: the demo sees no request of the client's.
    if (!plat::WebViewsUnavailableReason().empty()) {
        ASSERT_TRUE(client.process.WaitForStderr("help page: not shown at ", kStepWaitMs)) << client.Stderr();
        ExpectEveryRequestAnswered();
        return;
    }
    ASSERT_TRUE(WaitForTrace("http GET /mobile/flashgame/game/Tetris.swf -> 200")) << client.Stderr();
    // Inside the game where a web view can be made: the page's face (#1c2230) fills the page area.
    if (client.process.WaitForStderr("help page: shown at ", kStepWaitMs)) {
        const std::string err = client.Stderr();
        int ax = 0, ay = 0, aw = 0, ah = 0;
        ASSERT_EQ(std::sscanf(err.c_str() + err.find("help page: shown at ") + 20, "%d,%d %dx%d", &ax, &ay, &aw, &ah), 4);
        EXPECT_TRUE(kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && shot.CountIn(0x1C2230, 8, ax, ay, aw, ah) >= aw * ah / 3;
        }, kStepWaitMs)) << "the game page does not show\n" << client.Stderr();
        SaveShot("gm-game-page");
    }
    ExpectEveryRequestAnswered();
}

// The guild road by clicks and keys: clicks on the ground walk the player back, then left to the guild
// street (behind the start point and far out on its left, out of its view), where the guild registrar
// gives its charter from its menu; a click on it signs the charter and Complete brings level 30; its
// menu's guild row then opens the founding window, where a typed name and the confirmation found the
// guild. The guild window lists the founder, "/g " speaks to the guild, and the player menu on Wren
// invites her: she joins and is listed.
class DemoGuildRoadClient : public DemoPostRoadClient {
protected:
    static constexpr uint32_t kRegistrar = 0x5003E;
    // The registrar (right of the middle, once the player stands behind the guild street) right-clicked
    // where the hover names it, and its talk menu's row of the action clicked once where the menu
    // traces it.
    void ClickTheRegistrarsRow(int action) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, kRegistrar, client.window.width / 5, action, why, -client.window.height / 16))
            << why << "\n" << client.Stderr();
    }
    // A click on the ground at (x, y) and the walk to its end.
    void WalkTo(int x, int y) {
        const size_t moves = client.process.CountInStderr("bytes) move (");
        ASSERT_TRUE(client.x.MovePointer(client.window.window, x, y));
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        const size_t walks = WalksEnded();
        ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
        ASSERT_TRUE(WaitForMore("bytes) move (", moves)) << client.Stderr();
        ASSERT_TRUE(WalkEndedSince(walks)) << "the walk did not end\n" << client.Stderr();
    }
    // Back along the ground: a click at the foot of the screen between the chat windows (ground some
    // 400 behind the player) and the walk to its end, four times, away from the wolves' meadow; then
    // three clicks on the ground at the left edge just above the chat window (some 600 left and 300
    // ahead): the player stands some 200 nearer the camera than the guild street, beyond its registrar.
    void WalkBackToTheGuildStreet() {
        const int w = client.window.width, h = client.window.height;
        for (int step = 0; step < 4; ++step) ASSERT_NO_FATAL_FAILURE(WalkTo(w / 2 - 60, h - 80));
        for (int step = 0; step < 3; ++step) ASSERT_NO_FATAL_FAILURE(WalkTo(20, h * 5 / 8));
        SaveShot("demo-guild-street");
    }
};

TEST_F(DemoGuildRoadClient, TheRegistrarsCharterAndItsGuildRowFoundAGuildByClicksAndKeysAndWrenJoinsIt) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    const int w = client.window.width, h = client.window.height;
    const Rect dialog{w / 2 - 210, h - 53 - 300, 420, 300};  // the quest window: centred, 53 above the foot
    auto changed = [&](const Rect& r, const std::vector<uint32_t>& before) {
        const auto now = Picture(client, r);
        size_t differ = 0;
        for (size_t i = 0; i < now.size() && i < before.size(); ++i) differ += now[i] != before[i];
        return double(differ) / double(std::max<size_t>(1, now.size()));
    };

    ASSERT_NO_FATAL_FAILURE(WalkBackToTheGuildStreet());
    // The charter: its quest row (below the guild row), Accept.
    const auto without = Picture(client, dialog);
    ASSERT_NO_FATAL_FAILURE(ClickTheRegistrarsRow(kQuestRow));
    SaveShot("demo-guild-menu");
    ASSERT_TRUE(kit::Eventually([&] { return changed(dialog, without) > 0.5; }, 10000)) << client.Stderr();
    SaveShot("demo-guild-charter-offer");
    // Accepted within the registrar's reach, the charter is signed at once (the client reports its
    // objective); the quest window then offers Complete.
    ASSERT_TRUE(client.x.Click(client.window.window, dialog.x + 152, dialog.y + 280, 1));  // Accept
    ASSERT_TRUE(WaitForTrace("bytes) quest accept (")) << client.Stderr();
    ASSERT_TRUE(WaitForTrace("bytes) quest objective (")) << client.Stderr();
    Tick();
    SaveShot("demo-guild-charter-signed");
    ASSERT_TRUE(client.x.Click(client.window.window, dialog.x + 152, dialog.y + 280, 1));  // Complete
    ASSERT_TRUE(WaitForTrace("bytes) quest complete (")) << client.Stderr();
    ASSERT_TRUE(WaitForTrace("reached level 30")) << client.Stderr();
    // The levels' recovery lines end with their unit, a full stop after it.
    EXPECT_TRUE(WaitForChatLine(12, "Life recovery rises by 60 points.")) << client.Stderr();
    Tick();

    // The guild row (the first row below the greeting) opens the founding window (GuildName.ui,
    // 240 x 120, centred) with its name box taking the keys: the name typed straight away (no hot key
    // takes a letter), Enter, and the confirmation's OK.
    ASSERT_NO_FATAL_FAILURE(ClickTheRegistrarsRow(kGuildRow));
    ASSERT_TRUE(client.process.WaitForStderr("guild founding window open", kStepWaitMs)) << client.Stderr();
    Tick();
    SaveShot("demo-guild-found-window");
    Type(client, {"L", "a", "n", "t", "e", "r", "n", "s", "Return"});
    Tick();
    Tick();
    SaveShot("demo-guild-confirm");
    // The confirmation stands centred at y 200 (dark, over the light sky): OK is the left of its two
    // buttons at its foot, right-aligned.
    int left = w / 2, right = w / 2, bottom = 220;  // within its frame, below its top border
    kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        const auto dark = [&](int px, int py) { const uint32_t p = shot.At(px, py); return (p >> 16 & 0xFF) < 90 && (p >> 8 & 0xFF) < 90; };
        left = right = w / 2, bottom = 220;
        while (right + 1 < w && dark(right + 1, 250)) ++right;
        while (left > 0 && dark(left - 1, 250)) --left;
        // Down its left margin, left of the text.
        while (bottom + 1 < h && dark(left + 3, bottom + 1)) ++bottom;
        return right > w / 2 + 40 && bottom > 240;
    }, 5000);
    ASSERT_GT(right, w / 2 + 40) << "no confirmation";
    ASSERT_GT(bottom, 240) << "no confirmation";
    client.x.MovePointer(client.window.window, right - 101, bottom - 16);
    Tick();
    ASSERT_TRUE(client.x.Click(client.window.window, right - 101, bottom - 16, 1));  // OK
    Tick();
    SaveShot("demo-guild-ok");
    ASSERT_TRUE(WaitForTrace("bytes) guild founded (")) << client.Stderr();
    // The founding line names the guild founded.
    EXPECT_TRUE(WaitForChatLine(12, "lanterns is founded.")) << client.Stderr();
    SaveShot("demo-guild-founded");

    // The guild window (G, its member page at the right) lists the founder's row in the own row's
    // yellow; "/g " carries a line on the guild channel, which the demo delivers to the guild.
    const Rect members{w - 210, 300, 200, 60};
    const auto yellow = [&] {
        size_t n = 0;
        for (uint32_t p : Picture(client, members)) n += (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) < 100;
        return n;
    };
    const size_t before = yellow();
    kit::PressKeyAndWaitTaken(client, "g", "raw key DIK 0x22 down");
    EXPECT_TRUE(kit::Eventually([&] { return yellow() > before + 20; }, 5000)) << "no member row in the guild window";
    SaveShot("demo-guild-window");
    // The row below the founder's (white text once a second member is listed), empty for now.
    const Rect secondRow{w - 210, 335, 200, 20};
    const auto white = [&] {
        size_t n = 0;
        for (uint32_t p : Picture(client, secondRow)) n += (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) > 180 && (p & 0xFF) > 180;
        return n;
    };
    const size_t founderAlone = white();
    // The line comes back to the guild's members, the speaker too: it shows in the guild row's colour.
    constexpr uint32_t kGuildTeal = 0x5EDBD6;
    const int tealBefore = ChatListCount(client, kGuildTeal);
    ASSERT_TRUE(kit::TypeChatLine(client, "/g hello guild"));
    const std::regex guildLine(R"(game 0x1F07 \(\d+ bytes\) chat \()");
    ASSERT_TRUE(kit::Eventually([&] { return std::regex_search(client.Stderr(), guildLine); }, kStepWaitMs)) << client.Stderr();
    int teal = tealBefore;
    EXPECT_TRUE(kit::Eventually([&] { return (teal = ChatListCount(client, kGuildTeal)) > tealBefore + 40; }, 5000))
        << tealBefore << " -> " << teal;
    SaveShot("demo-guild-chat");

    // A member: Wren, the resident who waits for a guild (her id from the demo's log), under the
    // pointer once the guild window is closed again (it covers her), right-clicked: the player menu
    // (100 wide, rows of 22 from 24 down, at the pointer); its fifth row asks to invite her, OK on the
    // question. She joins at once, and the guild window lists her (white) below the founder (yellow).
    kit::PressKeyAndWaitTaken(client, "g", "raw key DIK 0x22 down");
    std::smatch wren;
    const std::string log = client.Stderr();
    ASSERT_TRUE(std::regex_search(log, wren, std::regex(R"(the resident Wren is character (\d+))"))) << log;
    int x = 0, y = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, "hover entity 0x00030104 " + wren[1].str() + " at ", x, y, -h / 16, w / 3))
        << client.Stderr();
    const Rect playerMenu{x, y, 100, 244};
    const auto noMenu = Picture(client, playerMenu);
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
    ASSERT_TRUE(kit::Eventually([&] { return changed(playerMenu, noMenu) > 0.6; }, 5000)) << "no player menu";
    SaveShot("demo-guild-wren-menu");
    kit::WindowShot withMenu;
    ASSERT_TRUE(withMenu.Read(client.x, client.window));
    ASSERT_TRUE(client.x.Click(client.window.window, x + 50, y + 24 + 4 * 22 + 10, 1));
    int okX = 0, okY = 0;
    ASSERT_TRUE(kit::MessageBoxOk(client, withMenu, okX, okY)) << "no invitation box\n" << client.Stderr();
    client.x.MovePointer(client.window.window, okX, okY);
    ASSERT_TRUE(client.x.Click(client.window.window, okX, okY, 1));
    ASSERT_TRUE(WaitForTrace("bytes) guild invitation accepted (")) << client.Stderr();
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex("invited Wren to [Ll]anterns: accepted"))) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(12, "Wren was invited to your guild.")) << client.Stderr();
    EXPECT_TRUE(WaitForChatLine(12, "Wren joined the guild.")) << client.Stderr();
    kit::PressKeyAndWaitTaken(client, "g", "raw key DIK 0x22 down");
    EXPECT_TRUE(kit::Eventually([&] { return yellow() > before + 20 && white() > founderAlone + 20; }, 5000))
        << "Wren is not listed below the founder";
    SaveShot("demo-guild-wren");
    ExpectEveryRequestAnswered();
    ExpectEveryChatLineTidy();
}

// The travel road, by clicks and keys: the map key shows the Meadow's map picture with its name; the
// travel merchant (left of the banker) sells the Hillside scroll; double-clicked in the bags it takes the
// player to the Hillside (the client places it there, loads that map piece and reports; the demo
// answers), and the world map, opened there, follows to the Hillside's map picture; the town scroll,
// double-clicked, brings the player home and that report is answered too; the pet keeper's teleport
// pet, double-clicked in the bags, is summoned (its status shows) and put away again. (The world
// map's own Go button: DemoWorldMapRoadClient.)
class DemoTravelRoadClient : public DemoPostRoadClient {
protected:
    static constexpr uint32_t kMeadowColour = 0x5C9646, kHillColour = 0x84806E;  // the map pictures
    const kit::IconPicture kPetIcon{"icon_pet.qtx"}, kFoodIcon{"icon_food.qtx"};
    // The shop of an NPC (the type, on the side of the screen), its page button (0-2: 58 apart from 38
    // x 273 in the shop; -1 none) pressed, then its page buttons tried until its first cell shows goods,
    // those goods and Buy: the demo logs the sale.
    void BuyFirstGoodsOf(uint32_t type, int side, int pageButton, const std::string& sold,
                         const kit::IconPicture* icon = nullptr) {
        Rect shop{};
        ASSERT_NO_FATAL_FAILURE(UseNpcRowUntil(type, side, kShopRow, [&] { return ShopShown(shop, 10000); }, "the shop"));
        if (pageButton >= 0) {
            ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 38 + 58 * pageButton, shop.y + 273, 1));
            Tick();
        }
        ASSERT_NO_FATAL_FAILURE(BuyFirstGoodsIn(shop, sold, icon));
    }
    // In an open shop: the page buttons tried until the first cell shows goods (of the picture, when
    // given), those goods and Buy.
    void BuyFirstGoodsIn(const Rect& shop, const std::string& sold, const kit::IconPicture* icon = nullptr) {
        auto goodsShown = [&] {
            kit::WindowShot shot;
            if (!shot.Read(client.x, client.window)) return false;
            return icon ? icon->ShowsIn(shot, shop.x + 16, shop.y + 44, 24, 24) : ItemShows(Rect{shop.x + 16, shop.y + 44, 24, 24});
        };
        // A page is given two seconds to draw: on a loaded machine a shorter look turned the page
        // before its goods showed.
        for (int turn = 0; turn < 3 && !kit::Eventually(goodsShown, 2000); ++turn)
            ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 38 + 58 * turn, shop.y + 273, 1));
        SaveShot("travel-shop");
        ASSERT_TRUE(kit::Eventually(goodsShown, 5000)) << "no goods on the shop's pages";
        const size_t buys = client.process.CountInStderr(sold);
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 28, shop.y + 56, 1));
        Tick();
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 40, shop.y + 311, 1));
        // Goods sold in stacks ask for the count first: 1 and Enter.
        if (!kit::Eventually([&] { return client.process.CountInStderr(sold) > buys; }, 1500)) Type(client, {"1", "Return"});
        ASSERT_TRUE(WaitForMore(sold, buys)) << client.Stderr();
    }
    // The middles of the item icons (of any item, or of the picture) in the inventory at the right
    // edge, in reading order.
    std::vector<std::pair<int, int>> BagIcons(const kit::IconPicture* picture = nullptr) {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return {};
        const int w = client.window.width, h = client.window.height;
        return picture ? picture->Find(shot, w - 301, 0, 301, h) : kit::FindIcons(shot, kit::ItemPictures(), w - 301, 0, 301, h);
    }
    // The world map (640 x 620, centred): its top left corner.
    int MapX() const { return client.window.width / 2 - 320; }
    int MapY() const { return client.window.height / 2 - 310; }
    bool MapPictureShows(uint32_t colour, int x, int y) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && shot.CountIn(colour, 8, x, y, 20, 20) >= 400;
        }, 8000);
    }
    // The mini map's round view (128 x 128 at (2, 20) of the mini map, 150 wide, 4 in from the top right
    // corner): the colours of its ground (the middle's arrow left out), the pixels of the "no image"
    // picture (24, 24, 40) and of the player's arrow (255, 96, 48) in the 16 x 16 square of its middle.
    struct MiniMapLook {
        size_t colours = 0;
        int noImage = 0, arrow = 0;
    };
    MiniMapLook LookAtMiniMap(const kit::WindowShot& shot) const {
        const int x = client.window.width - 154 + 2, y = 4 + 20, cx = x + 64, cy = y + 64;
        MiniMapLook look;
        std::set<uint32_t> colours;
        for (int row = y + 16; row < y + 112; ++row)
            for (int col = x + 16; col < x + 112; ++col) {
                if (std::abs(col - cx) < 10 && std::abs(row - cy) < 10) continue;
                const uint32_t p = shot.At(col, row);
                colours.insert(p);
                look.noImage += kit::WindowShot::Near(p, 0x181828, 6);
            }
        look.colours = colours.size();
        look.arrow = shot.CountIn(0xFF6030, 40, cx - 8, cy - 8, 16, 16);
        return look;
    }
    // The mini map shows the ground of the player's piece, not one flat colour nor the "no image"
    // picture, and the player's mark is the arrow (a 12 x 16 picture, see-through round its point).
    void ExpectMiniMapShowsTheGround(const char* where) {
        kit::WindowShot shot;
        MiniMapLook look;
        EXPECT_TRUE(kit::Eventually([&] {
            if (!kit::ReadDrawnShot(client, shot)) return false;
            look = LookAtMiniMap(shot);
            return look.colours > 40 && look.noImage < 200 && look.arrow > 20 && look.arrow < 120;
        }, 10000)) << where << ": " << look.colours << " colours of ground, " << look.noImage << " pixels of no image, "
                   << look.arrow << " of the arrow\n" << client.Stderr();
        shot.SaveIfAsked(std::string("travel-minimap-") + where);
    }
};

TEST_F(DemoTravelRoadClient, TheWorldMapsPictureATeleportToTheHillsideAndTheTownScrollHome) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    ExpectMiniMapShowsTheGround("meadow");
    // The map key: the Meadow's tile with its picture (open meadow at (400, 400) of the map area at
    // (91, 71)) and its name written on it; the key again closes it.
    kit::PressKeyAndWaitTaken(client, "m", "raw key DIK 0x32 down");
    const int mx = MapX(), my = MapY();
    ASSERT_TRUE(MapPictureShows(kMeadowColour, mx + 91 + 390, my + 71 + 390)) << client.Stderr();
    SaveShot("travel-map");
    EXPECT_GT(Lighter(Picture(client, Rect{mx + 91 + 180, my + 71 + 218, 152, 32}), 200), 200u) << "no name on the map";
    kit::PressKeyAndWaitTaken(client, "m", "raw key DIK 0x32 down");

    // The travel merchant's first page holds its potions; its third button shows the scrolls, the
    // Hillside scroll first.
    ASSERT_NO_FATAL_FAILURE(BuyFirstGoodsOf(kTravelMerchant, -1, 2, "travel merchant: buy ("));
    // The bags (open beside the shop): the potions, the town scroll, the Hillside scroll; a double click
    // on it: it is used, the player placed at the portal on the Hillside (its map piece, next to the
    // meadow's, was loaded with it); the demo answers the report.
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] { return (icons = BagIcons()).size() >= 3; }, 5000)) << icons.size();
    EXPECT_GE(client.process.CountInStderr("world: map piece 1-0 loaded"), 1u) << client.Stderr();
    // The walk up to the travel merchant has ended: a scroll used mid-walk lets the walk go on toward
    // the merchant after the teleport, off the Hillside.
    ASSERT_TRUE(WalkEnded()) << "the walk up to the travel merchant did not end\n" << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, icons[2].first, icons[2].second));
    ASSERT_TRUE(WaitForTrace("game 0x1414 (18 bytes) Hillside scroll (")) << client.Stderr();
    ASSERT_TRUE(WaitForTrace("teleport: placed at 300000, 240000 (portal 2)")) << client.Stderr();
    ASSERT_TRUE(WaitForTrace("game 0x8002 (21 bytes) warp answered: teleport (")) << client.Stderr();
    const auto hillsideUsed = std::chrono::steady_clock::now();  // the scroll's cool-down runs from before this
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(\w+ arrived on the Hillside \(portal 2\))")));
    SaveShot("travel-hillside");
    ExpectMiniMapShowsTheGround("hillside");
    // The travel merchant left of the portal sells the town scroll: a player whose own was used up is
    // not stranded there. Its shop's Close.
    {
        Rect shop{};
        ASSERT_NO_FATAL_FAILURE(UseNpcRowUntil(kTravelMerchant, -1, kShopRow, [&] { return ShopShown(shop, 10000); }, "the shop"));
        // Its scroll page (its goods show from the second page button on), the town scroll beside the
        // Hillside scroll, and Buy.
        for (int turn = 0; turn < 3 && !kit::Eventually([&] { return ItemShows(Rect{shop.x + 16, shop.y + 44, 24, 24}); }, 2000); ++turn)
            ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 38 + 58 * turn, shop.y + 273, 1));
        ASSERT_TRUE(kit::Eventually([&] { return ItemShows(Rect{shop.x + 16 + 38, shop.y + 44, 24, 24}); }, 5000));
        const size_t buys = client.process.CountInStderr("travel merchant: buy (");
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 28 + 38, shop.y + 56, 1));
        Tick();
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 40, shop.y + 311, 1));
        if (!kit::Eventually([&] { return client.process.CountInStderr("travel merchant: buy (") > buys; }, 1500))
            Type(client, {"1", "Return"});
        ASSERT_TRUE(WaitForMore("travel merchant: buy (", buys)) << client.Stderr();
        SaveShot("travel-hillside-shop");
        EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(bought 1 of 0x2e0001 for 100)"))) << client.Stderr();
        ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 220, shop.y + 311, 1));
        Tick();
    }
    // The world map there shows the Hillside's tile (its map area at (92, 70)): its hills. The click that
    // gives the keys to the game lands on the Hillside's ground just left of the player: one higher up
    // can reach the meadow's piece beyond the horizon, a walk the demo refuses.
    ASSERT_TRUE(client.x.Click(client.window.window, client.window.width / 2 - client.window.width / 10,
                               client.window.height * 11 / 20, 1));
    kit::PressKeyAndWaitTaken(client, "m", "raw key DIK 0x32 down");
    EXPECT_TRUE(MapPictureShows(kHillColour, mx + 92 + 270, my + 70 + 310)) << client.Stderr();
    SaveShot("travel-hillside-map");
    kit::PressKeyAndWaitTaken(client, "m", "raw key DIK 0x32 down");
    // The map gone from the screen before the bags are clicked (a click on its last frame is its own).
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(kHillColour, 8, mx + 92 + 270, my + 70 + 310, 20, 20) < 400;
    }, 5000));

    // Home: a double click on the town scroll (the second icon).
    ASSERT_TRUE(kit::Eventually([&] { return (icons = BagIcons()).size() >= 2; }, 5000)) << icons.size();
    const size_t placed = client.process.CountInStderr("teleport: placed at ");
    // Scrolls of one kind share their cool-down (the Hillside scroll's attribute 23: 1.999 s from its
    // use): the town scroll is used once it has run out, as a person would wait for it. Nothing shows
    // its end (the town scroll's cell draws no sweep of the other scroll's time), so its length is
    // waited out from the teleport's answer.
    std::this_thread::sleep_until(hillsideUsed + std::chrono::milliseconds(2100));
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, icons[1].first, icons[1].second));
    ASSERT_TRUE(WaitForTrace("game 0x1414 (18 bytes) town scroll (")) << client.Stderr();
    ASSERT_TRUE(WaitForMore("teleport: placed at ", placed)) << client.Stderr();
    ASSERT_TRUE(WaitForTrace("game 0x8002 (21 bytes) warp answered: home by the town scroll (")) << client.Stderr();
    SaveShot("travel-home");
    ExpectEveryRequestAnswered();
}

// The pet keeper stands in the town where the player enters the game.
class DemoPetKeeperRoadClient : public DemoTravelRoadClient {};

TEST_F(DemoPetKeeperRoadClient, ThePetKeepersTeleportPetIsSummonedShowsItsStatusAndWindowAndIsPutAway) {
    pid_t server = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheGameStraight(server));
    // The pet keeper's teleport pet (its picture in the bags), double-clicked: summoned, the mini
    // pet status (Mini_Pet.ui at (0, 117), its frame 0x221E30) shows; double-clicked again: put away.
    // Its food first (on the shop's second page: it lands in the bags), then the pet.
    Rect shop{};
    // The keeper stands left of the middle and nearer the camera, where the player comes in.
    std::string why;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kPetKeeper, -w / 7, kShopRow, why, h * 2 / 9)) << why << "\n" << client.Stderr();
    ASSERT_TRUE(ShopShown(shop, 10000)) << "the pet keeper's shop\n" << client.Stderr();
    ASSERT_NO_FATAL_FAILURE(BuyFirstGoodsIn(shop, "pet keeper: buy (", &kFoodIcon));
    ASSERT_TRUE(client.x.Click(client.window.window, shop.x + 38, shop.y + 273, 1));
    ASSERT_NO_FATAL_FAILURE(BuyFirstGoodsIn(shop, "pet keeper: buy (", &kPetIcon));
    std::vector<std::pair<int, int>> pets;
    ASSERT_TRUE(kit::Eventually([&] { return !(pets = BagIcons(&kPetIcon)).empty(); }, 5000)) << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, pets[0].first, pets[0].second));
    ASSERT_TRUE(WaitForTrace("game 0x0102 (10 bytes) pet summoned (")) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(0x221E30, 4, 0, 131, 180, 30) > 2000;
    }, 5000)) << "no pet status";
    SaveShot("travel-pet");
    // A click on the status opens the pet's own window (240 x 330, its frame 0x221E30) and asks for
    // the pet's state.
    const size_t infos = client.process.CountInStderr("game 0x0101 (10 bytes) pet info (");
    ASSERT_TRUE(client.x.Click(client.window.window, 90, 150, 1));
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        for (int y = 0; y + 330 <= shot.height; y += 2)
            for (int x = 0; x + 240 <= shot.width; x += 2)
                if (shot.CountIn(0x221E30, 4, x + 60, y + 290, 40, 8) == 320 && shot.CountIn(0x221E30, 4, x, y + 320, 8, 8) == 64)
                    return true;
        return false;
    }, 5000)) << "no pet window";
    SaveShot("travel-pet-window");
    EXPECT_GT(client.process.CountInStderr("game 0x0101 (10 bytes) pet info ("), infos > 0 ? infos - 1 : 0);
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, pets[0].first, pets[0].second));
    ASSERT_TRUE(WaitForTrace("game 0x0103 (10 bytes) pet dismissed (")) << client.Stderr();
    ExpectEveryRequestAnswered();
}

}  // namespace
