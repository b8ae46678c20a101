// The real client in the game frame against the server double: D (X key events) opens the basic
// actions window, its expression tab's first emote sends the emote request; a right click on the
// sample recaller and its recall row open the recall window, which asks for the recall list; the
// double's list of two fills two rows; the first row, OK and the confirmation's OK send the recall.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr uint32_t kRecaller = 0x50006;     // job 5: the recall row
constexpr int kRecallRow = 36;
constexpr uint32_t kDialogButton = 0x46506E;  // login_button.qtx.solid, the dialogs' buttons

struct Area {
    int x, y, w, h;
};

std::vector<uint32_t> Pixels(kit::ShownClient& client, const Area& a) {
    std::vector<uint32_t> rgb;
    client.x.ReadPixels(client.window.window, a.x, a.y, a.w, a.h, rgb);
    return rgb;
}

double ChangedShare(kit::ShownClient& client, const Area& a, const std::vector<uint32_t>& before) {
    const auto now = Pixels(client, a);
    if (now.empty() || now.size() != before.size()) return 0.0;
    size_t differ = 0;
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != before[i];
    return double(differ) / double(now.size());
}

// The body of the first request of the opcode; "none" marks none sent.
std::vector<uint8_t> Sent(kit::GameRoad& road, uint16_t opcode) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) return frame.body;
    return {'n', 'o', 'n', 'e'};
}

void Key(kit::ShownClient& client, const char* key) {
    client.x.SendKey(client.window.window, key, true);
    kit::Eventually([] { return false; }, 60);
    client.x.SendKey(client.window.window, key, false);
}

class SocialWindowsClient : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        W = road.client.window.width;
        H = road.client.window.height;
        // the windows of the set-file answer settle
        ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    }
    void TearDown() override { road.client.process.Kill(); }
    void Click(int x, int y, int button = 1) {
        ASSERT_TRUE(road.client.x.Click(road.client.window.window, x, y, button));
        kit::Eventually([] { return false; }, 120);
    }
    void Save(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    int W = 0, H = 0;
};

TEST_F(SocialWindowsClient, TheDKeyOpensTheEmotesAndAnEmoteClickSendsIt) {
    kit::ShownClient& client = road.client;
    // "BasicAction_Move_1.ui": 240 x 260, centred.
    const Area window{(W - 240) / 2, (H - 260) / 2, 240, 260};
    const auto closed = Pixels(client, window);
    ASSERT_FALSE(closed.empty());
    Key(client, "d");
    ASSERT_TRUE(kit::Eventually([&] { return ChangedShare(client, window, closed) > 0.6; }, 5000)) << client.Stderr();
    Save("emotes-actions");
    // The expression tab (control 3 at (112, 24), 100 x 20), then emote 13 (its control 3 at (8, 50)).
    const auto actions = Pixels(client, window);
    Click(window.x + 112 + 50, window.y + 24 + 10);
    ASSERT_TRUE(kit::Eventually([&] { return ChangedShare(client, window, actions) > 0.02; }, 3000)) << client.Stderr();
    Save("emotes-expressions");
    road.server.ClearReceived();
    Click(window.x + 8 + 20, window.y + 50 + 18);
    ASSERT_TRUE(road.WaitForRequest(0x1A0E, 5000)) << client.Stderr();
    // No target: type word and id 0, then animation 500.
    const std::vector<uint8_t> emote = {0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0};
    EXPECT_EQ(Sent(road, 0x1A0E), emote);
}

TEST_F(SocialWindowsClient, TheRecallersRowOpensTheRecallWindowAndARecallGoesOut) {
    kit::ShownClient& client = road.client;
    // The recaller appears under the player and is right-clicked where the pointer finds it; the
    // greeting takes no click, and the recall row, clicked once where the menu traces it, opens window
    // 119, which asks for list B.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kRecaller, 605)) << client.Stderr();
    road.server.ClearReceived();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kRecaller, 0, kRecallRow, why)) << why << "\n" << client.Stderr();
    Save("recaller-menu");
    const bool asked = road.WaitForRequest(0x1A30, 10000);
    ASSERT_TRUE(asked) << client.Stderr();
    EXPECT_EQ(Sent(road, 0x1A30), std::vector<uint8_t>{0});

    // "KillingList_RC.ui": 300 x 300, centred; its list at (8, 46), 284 x 216.
    const Area recall{(W - 300) / 2, (H - 300) / 2, 300, 300};
    const Area rows{recall.x + 8, recall.y + 46, 284, 40};
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const auto noRows = Pixels(client, rows);
    // The list: result 0, list B, two entries of 78 bytes (type word, id, name, second name, 5
    // bytes, selector 0, removed 0, online 1, flags 0, value 0, 16 bytes), the rest zero.
    kit::LeBytes list;
    list.U8(0).U8(0).I32(2).Zeros(3);
    for (const auto& [id, name] : {std::pair<uint32_t, const char*>{7001, "Ann"}, {7002, "Bob"}})
        list.U32(0x30100).U32(id).Text(name, 21).Text("", 17).Zeros(5).U8(0).U8(0).U8(1).I32(0).I32(0).Zeros(16);
    list.At(3909);
    ASSERT_TRUE(road.server.SendFrame(0x1A30, std::vector<uint8_t>(list.Str().begin(), list.Str().end())));
    ASSERT_TRUE(kit::Eventually([&] { return ChangedShare(client, rows, noRows) > 0.01; }, 5000)) << client.Stderr();
    // Two rows: both halves of the area (one row each) gained text.
    const Area first{rows.x, rows.y, rows.w, 16}, second{rows.x, rows.y + 16, rows.w, 16};
    const std::vector<uint32_t> noFirst(noRows.begin(), noRows.begin() + 284 * 16),
        noSecond(noRows.begin() + 284 * 16, noRows.begin() + 284 * 32);
    EXPECT_GT(ChangedShare(client, first, noFirst), 0.005);
    EXPECT_GT(ChangedShare(client, second, noSecond), 0.005);
    Save("recall-list");

    // Money for the cost, the first row, OK: the confirmation shows at y 200 with OK left of Cancel.
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 100000, 100000)));
    Click(rows.x + 60, rows.y + 2 + 6);
    road.server.ClearReceived();
    Click(recall.x + 150 + 30, recall.y + 270 + 10);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        left = W, top = H, right = -1, bottom = -1;
        for (int y = 200; y < H - 80; ++y)
            for (int x = W / 2 - 220; x < W / 2 + 220; ++x)
                if (kit::WindowShot::Near(shot.At(x, y), kDialogButton, 3)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return right - left > 100;
    }, 4000)) << client.Stderr();
    Save("recall-confirm");
    EXPECT_EQ(Sent(road, 0x1306), (std::vector<uint8_t>{'n', 'o', 'n', 'e'}));
    Click(left + 30, (top + bottom) / 2);
    ASSERT_TRUE(road.WaitForRequest(0x1306, 5000)) << client.Stderr();
    // The recaller's id, the chosen character's id, 1.
    const std::vector<uint8_t> recallBody = {0x5D, 0x02, 0, 0, 0x59, 0x1B, 0, 0, 1};
    EXPECT_EQ(Sent(road, 0x1306), recallBody);
}

}  // namespace
