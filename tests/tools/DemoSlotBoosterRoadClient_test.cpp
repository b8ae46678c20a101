// The real client setting a slot booster in the demo world by clicks: Demo bought the merchant's
// socket sword and a fire booster from the town's supplier beforehand as a client's bytes, then the
// real client goes straight to the demo's gate. I opens the bags; the pointer on the sword has its
// tool tip ask the demo for its sockets (0x2311); a right click then opens its socket explanation,
// whose Boosters button opens the socket booster window (08_Made_5.ui, 280 x 220, centred). The
// booster carried onto the first socket asks; its OK sends the boost (0x2310): after the dice the
// booster has left the bags and the window closed, and the sword's socket explanation, opened again,
// shows the active booster's picture in its first socket place.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace demo_slot_booster_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kSocketSword = 2622445;
constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kFireBooster = 0x4C0201;
constexpr float kSupplierDx = 380, kSupplierDz = -60;  // from the start point
const kit::IconPicture kSwordIcon("icon_sword_socket.qtx"), kBoosterIcon("icon_booster_fire.qtx");
constexpr uint32_t kButtonFace = 0x46505A;                           // the skin's 80 x 20 button, its upper face
constexpr uint32_t kQuestionButton = 0x46506E;                       // the question's OK and Cancel
const kit::IconPicture kActiveBooster("bitmaps/interface4/ui/socket_booster.qtx");  // image 12 of window 367: a set gem

// The rows where at least 50 pixels of button face came since before, left of the bags: the socket
// explanation's Boosters button (80 wide; its close button is 20). Their middle.
bool NewWideButton(kit::ShownClient& client, const kit::WindowShot& before, int& x, int& y) {
    kit::WindowShot shot;
    if (!shot.Read(client.x, client.window)) return false;
    shot.SaveIfAsked("demo-slot-booster-explain");
    std::map<int, std::vector<int>> rows;  // row: the columns of new face pixels
    for (int row = 0; row < shot.height; ++row)
        for (int col = 0; col < client.window.width - 301; ++col)
            if (kit::WindowShot::Near(shot.At(col, row), kButtonFace, 6) && !kit::WindowShot::Near(before.At(col, row), kButtonFace, 6))
                rows[row].push_back(col);
    int top = -1, bottom = -1, left = 0, right = 0;
    for (const auto& [row, cols] : rows)
        if (cols.size() >= 50) {
            if (top < 0) top = row, left = cols.front(), right = cols.back();
            bottom = row;
        }
    if (top < 0) return false;
    x = (left + right) / 2, y = (top + bottom) / 2;
    return true;
}

// The question centred on the screen: its OK, the left of its two buttons side by side (rows where the
// button face that came since before runs in two pieces; the window's Close below is one).
bool QuestionOk(kit::ShownClient& client, const kit::WindowShot& before, int& x, int& y) {
    kit::WindowShot shot;
    if (!shot.Read(client.x, client.window)) return false;
    const int w = client.window.width, h = client.window.height;
    int rows = 0, sumY = 0, sumX = 0;
    for (int row = h / 4; row < h * 3 / 4; ++row) {
        std::vector<std::pair<int, int>> runs;  // first and last column of each run
        for (int col = w / 4; col < w * 3 / 4; ++col)
            if (kit::WindowShot::Near(shot.At(col, row), kQuestionButton, 4) &&
                !kit::WindowShot::Near(before.At(col, row), kQuestionButton, 4)) {
                if (runs.empty() || col > runs.back().second + 2) runs.emplace_back(col, col);
                else runs.back().second = col;
            }
        if (runs.size() == 2 && runs[0].second - runs[0].first >= 30 && runs[1].second - runs[1].first >= 30)
            ++rows, sumY += row, sumX += (runs[0].first + runs[0].second) / 2;
    }
    if (rows < 8) return false;
    shot.SaveIfAsked("demo-slot-booster-question");
    x = sumX / rows, y = sumY / rows;
    return true;
}

TEST(DemoSlotBoosterRoadClient, AFireBoosterCarriedOntoTheSocketSwordsFirstSocketIsSetAndUsed) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(kit::BuyAndStand(demo, {{0, 0, kMerchant, kMerchantId, kSocketSword, 1, 1},
                                        {kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kFireBooster, 1, 1}},
                                 0, 0, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> sword, booster;
    ASSERT_TRUE(kit::Eventually([&] {
        sword = game.BagIcons(kSwordIcon);
        booster = game.BagIcons(kBoosterIcon);
        return sword.size() == 1 && booster.size() == 1;
    }, 10000)) << sword.size() << " swords, " << booster.size() << " boosters in the bags\n" << client.Stderr();

    // The pointer on the sword: its tool tip asks for the sockets, which the demo answers.
    client.x.MovePointer(client.window.window, sword[0].first, sword[0].second);
    ASSERT_TRUE(kit::DemoAnswered(demo, "socket information")) << demo.process.Stderr();
    client.x.MovePointer(client.window.window, 5, 5);
    kit::WindowShot before;
    ASSERT_TRUE(kit::Eventually([&] { return before.Read(client.x, client.window); }, 5000));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, sword[0].first, sword[0].second, 3));
    client.x.MovePointer(client.window.window, 5, 5);
    ASSERT_TRUE(client.process.WaitForStderr("window 367 open", 10000)) << client.Stderr();
    int boostersX = 0, boostersY = 0;
    ASSERT_TRUE(kit::Eventually([&] { return NewWideButton(client, before, boostersX, boostersY); }, 10000))
        << "no Boosters button\n" << client.Stderr();
    ASSERT_TRUE(game.Press(boostersX, boostersY));
    ASSERT_TRUE(client.process.WaitForStderr("window 362 open", 10000)) << client.Stderr();

    // The socket booster window, centred: its first socket (30, 102; 36 x 36).
    const int left = w / 2 - 140, top = h / 2 - 110;
    const int socketX = left + 30 + 18, socketY = top + 102 + 18;
    kit::WindowShot asked;
    // The window is on the screen once a tick after its first has taken a key: its frame was drawn.
    ASSERT_TRUE(kit::LetATickPass(client) && kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(asked.Read(client.x, client.window));
    game.SaveShot("demo-slot-booster-window");
    ASSERT_TRUE(game.Carry(booster[0].first, booster[0].second, socketX, socketY));
    int okX = 0, okY = 0;
    ASSERT_TRUE(kit::Eventually([&] { return QuestionOk(client, asked, okX, okY); }, 8000)) << "no question\n" << client.Stderr();
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::DemoAnswered(demo, "slot booster")) << "OK at " << okX << ", " << okY << "\n" << demo.process.Stderr() << client.Stderr();
    EXPECT_TRUE(kit::DemoLogged(demo, "Demo set the booster ")) << demo.process.Stderr();
    EXPECT_NE(demo.process.Stderr().find("into socket 0 of item"), std::string::npos) << demo.process.Stderr();

    // After the dice (six seconds) the booster is used and the window closes.
    ASSERT_TRUE(client.process.WaitForStderr("window 362 closed", 20000)) << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && !kBoosterIcon.ShowsIn(shot, w - 301, 0, 301, h);
    }, 10000)) << "the booster is still in the bags\n" << client.Stderr();
    game.SaveShot("demo-slot-booster-used");

    // The sword's socket explanation again: the active booster's picture in the first socket place.
    const size_t opened = client.process.CountInStderr("window 367 open");
    ASSERT_TRUE(kit::Eventually([&] { return client.process.CountInStderr("window 367 closed") >= 1; }, 5000)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, sword[0].first, sword[0].second, 3));
    client.x.MovePointer(client.window.window, 5, 5);
    ASSERT_TRUE(kit::Eventually([&] { return client.process.CountInStderr("window 367 open") > opened; }, 10000))
        << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && kActiveBooster.ShowsIn(shot, 0, 0, w - 301, h);
    }, 10000)) << "no active booster in the socket explanation\n" << client.Stderr();
    game.SaveShot("demo-slot-booster-set");
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_slot_booster_road
