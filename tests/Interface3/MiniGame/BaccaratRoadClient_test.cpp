// The real client in the game frame against the server double with baccarat and the card games
// switched on (switches 30 and 153 through the developers' switch list): the card-game window's
// baccarat button sends 0x0301 {0}; the double's 21-byte answer opens window 240 on the channel page;
// choosing the first table sends 0x0307 {0}; after the answer and the table values a chip and the
// prince box send the 9-byte 0x0309; the cards notice and the reveal turn the prince's cards face up;
// the win notice writes its line into the hall's chat. With the notice bar switched off (-117) the
// mini map's baccarat button on peace ground asks first, and the question's OK sends 0x0301 {0}.
#include "support/CardGameBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace baccarat_road {

constexpr uint32_t kFrameColour = 0x145A28;  // bakara_frame.qtx
constexpr uint32_t kFaceColour = 0xFAFAFA;   // bakara_face.qtx

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::vector<uint8_t> Vec(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> TableValues(uint32_t timer) {
    kit::LeBytes b;
    b.U32(timer);
    for (int area = 0; area < 3; ++area) b.U64(0).U64(0).U64(100000000);
    return Vec(b);
}

constexpr uint32_t kDialogButton = 0x46506E;  // login_button.qtx, the question's buttons

// The double's hand-written 21-byte hall answer {result, three user counts, game money} opens window
// 240 on its channel page (500 x 300, centred).
void AnswerHallAndSeeChannels(kit::GameRoad& road) {
    kit::ShownClient& client = road.client;
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    const std::vector<uint8_t> open = {0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 0x40, 0x42, 0x0F, 0, 0, 0, 0, 0};
    ASSERT_EQ(open.size(), 21u);
    ASSERT_TRUE(road.server.SendFrame(0x0301, open));
    const int cx = client.window.width / 2 - 250, cy = client.window.height / 2 - 150;
    int frame = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        frame = now.Read(client.x, client.window) ? now.CountIn(kFrameColour, 10, cx, cy, 500, 300) : 0;
        return frame > 500 * 300 / 3;
    }, 8000)) << frame << "\n" << client.Stderr();
    now.SaveIfAsked("baccarat-channels");
}

TEST(BaccaratRoadClient, MiniMapButtonAsksAndTheQuestionsOkAsksForTheHall) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;  // the player stands at 2000, 2000: the safe-zone corner of piece 0-0
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperContentSwitches 30,153,-117\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width;
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));

    // The mini map (150 x 176, 4 in from the top-right corner) has its baccarat button at 40, 150
    // (16 x 12). It only asks: the question (centred at y 200) shows OK left of Cancel.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, W - 154 + 48, 4 + 156));
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        return now.Read(client.x, client.window) &&
               now.NewBoxOf(before, kDialogButton, 3, left, top, right, bottom, count) && right - left > 100;
    }, 8000)) << client.Stderr();
    now.SaveIfAsked("baccarat-question");
    EXPECT_GE(top, 200);
    std::vector<uint8_t> body;
    EXPECT_FALSE(WaitForBody(road, 0x0301, body, 500));

    // OK asks for the hall at once.
    ASSERT_TRUE(client.x.Click(client.window.window, left + 30, (top + bottom) / 2));
    ASSERT_TRUE(WaitForBody(road, 0x0301, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{0}));
    AnswerHallAndSeeChannels(road);

    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(5, code)) << client.Stderr();
    client.process.Kill();
}

TEST(BaccaratTableRoadClient, CardGameJumpHallTableBetRevealAndWinLine) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperContentSwitches 30,153\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));

    // The road's service shows the notice bar (switch 117), which hides the mini map's baccarat
    // button; the card-game window's jump is the other way in: its channel page (420 x 300, centred)
    // has the baccarat button at 20, 200 (120 x 24).
    ASSERT_TRUE(road.server.SendFrame(0x0328, kit::CardOpenAnswer(0, 5000, 700)));
    const int gx = W / 2 - 210, gy = H / 2 - 150;
    ASSERT_TRUE(kit::Eventually([&] {
        return now.Read(client.x, client.window) && now.CountIn(0x163C28, 10, gx, gy, 420, 300) > 420 * 300 / 3;
    }, 8000)) << client.Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, gx + 80, gy + 212));
    std::vector<uint8_t> body;
    ASSERT_TRUE(WaitForBody(road, 0x0301, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{0}));

    AnswerHallAndSeeChannels(road);
    const int cx = W / 2 - 250, cy = H / 2 - 150;
    int frame = 0;

    // The first row of the list (10, 48, under its column heads) and Enter (250, 190; 110 x 24). The chosen row keeps its
    // label ("Prince Table", its stakes and its count), a gold rim around it in place of a bar over it.
    ASSERT_TRUE(now.Read(client.x, client.window));
    const int rowLabel = now.CountLightIn(cx + 14, cy + 50, 460, 14);
    ASSERT_GT(rowLabel, 100);
    // Heads over the list's three columns (12, 162 and 382) say what a row's values are: its last, the
    // players at the table, was a bare number.
    for (int column : {12, 162, 382}) EXPECT_GT(now.CountLightIn(cx + column, cy + 28, 90, 16), 20) << "no head at " << column;
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 60, cy + 56));
    client.x.MovePointer(client.window.window, cx + 250, cy + 260);
    int chosenLabel = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        chosenLabel = now.Read(client.x, client.window) ? now.CountLightIn(cx + 14, cy + 50, 460, 14) : 0;
        return now.CountIn(0xF0D278, 8, cx + 10, cy + 48, 480, 18) > 200 && chosenLabel > rowLabel * 9 / 10;
    }, 5000)) << chosenLabel << " of " << rowLabel << "\n" << client.Stderr();
    now.SaveIfAsked("baccarat-chosen-row");
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 305, cy + 202));
    ASSERT_TRUE(WaitForBody(road, 0x0307, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{0}));

    // Seated with betting open; the table (800 x 600, centred) gets its values.
    ASSERT_TRUE(road.server.SendFrame(0x0307, {0, 2}));
    ASSERT_TRUE(road.server.SendFrame(0x0305, TableValues(20000)));
    const int tx = W / 2 - 400, ty = H / 2 - 300;
    EXPECT_TRUE(kit::Eventually([&] {
        // A bare stretch of the table below the prince's box.
        frame = now.Read(client.x, client.window) ? now.CountIn(kFrameColour, 10, tx + 20, ty + 440, 200, 60) : 0;
        return frame > 200 * 60 * 3 / 4;
    }, 8000)) << frame << "\n" << client.Stderr();
    now.SaveIfAsked("baccarat-table");
    // The table's chat (box 38 at 440, 436; 350 x 100) says where the player sat, and no button lies on
    // it; one Leave is drawn, at the title bar's end (704, 2): the second lies under it, none stands
    // left of the chat (340, 530), under the bet and the game money, each captioned. The chat's input
    // (its prefix names the table) is a field under the list (446, 536; 338 x 16), not a bare line.
    constexpr uint32_t kButtonFace = 0x967828;  // bakara_button.qtx: 150 120 40
    constexpr uint32_t kInputField = 0x10131A;  // hpart_1.qtx, the middle of an edit field
    // The chat's lines are yellow or white: their strokes are the pixels red and green above 0xA0.
    const auto strokes = [&](int x, int y, int w, int h) {
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) n += (now.At(xx, yy) >> 16 & 0xFF) > 0xA0 && (now.At(xx, yy) >> 8 & 0xFF) > 0xA0;
        return n;
    };
    int said = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        said = now.Read(client.x, client.window) ? strokes(tx + 440, ty + 436, 350, 100) : 0;
        return said > 60;
    }, 8000)) << said << "\n" << client.Stderr();
    EXPECT_EQ(now.CountIn(kButtonFace, 6, tx + 440, ty + 436, 350, 100), 0);
    EXPECT_EQ(now.CountIn(kButtonFace, 6, tx + 340, ty + 530, 90, 24), 0);
    EXPECT_GT(now.CountIn(kButtonFace, 6, tx + 704, ty + 2, 90, 20), 90 * 20 / 2);
    EXPECT_GT(now.CountIn(kInputField, 8, tx + 446, ty + 536, 338, 16), 338 * 16 / 2) << "the chat's input field";
    EXPECT_GT(strokes(tx + 4, ty + 506, 52, 16), 10) << "the bet's caption";
    EXPECT_GT(strokes(tx + 240, ty + 506, 88, 16), 20) << "the game money's caption";
    EXPECT_EQ(strokes(tx + 580, ty + 540, 200, 16), 0) << "the shown amount nothing sets, a bare 0";
    // Each area's column (prince 20, townsman 340, bishop 660) captions its four rows of values at
    // its left ("Wins", "Table bets", "Your bets", "Limit"), the values standing right of them.
    for (int column : {20, 340, 660})
        for (int row = 0; row < 4; ++row)
            EXPECT_GT(strokes(tx + column, ty + 250 + 20 * row, 40, 16), 10) << "column " << column << ", row " << row;

    // A 10,000 chip (10, 560; 80 x 30), then the prince box (20, 390; 200 x 40).
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 50, ty + 575));
    Pause(300);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 120, ty + 410));
    ASSERT_TRUE(WaitForBody(road, 0x0309, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{0, 0x10, 0x27, 0, 0, 0, 0, 0, 0}));
    std::vector<uint8_t> accepted{0};
    const std::vector<uint8_t> values = TableValues(15000);
    accepted.insert(accepted.end(), values.begin(), values.end());
    for (int i = 0; i < 8; ++i) accepted.push_back(i == 0 ? 0x10 : 0);
    ASSERT_EQ(accepted.size(), 85u);
    ASSERT_TRUE(road.server.SendFrame(0x0309, accepted));

    // The cards (prince: ace and two of clubs; bishop: three and four of hearts), then the reveal.
    ASSERT_TRUE(road.server.SendFrame(0x0306, {0, 3, 7, 0, 1, 0, 2, 0, 0, 1, 3, 1, 4, 0, 0}));
    ASSERT_TRUE(road.server.SendFrame(0x030B, {4}));
    // The prince's two large faces rest at box 11 (60, 60): 48 x 68 each, 50 apart.
    int faces = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        faces = now.Read(client.x, client.window) ? now.CountIn(kFaceColour, 8, tx + 60, ty + 60, 100, 68) : 0;
        return faces > 2 * 48 * 68 * 3 / 4;
    }, 40000)) << faces << "\n" << client.Stderr();
    now.SaveIfAsked("baccarat-faces");
    // Each face is its own card, the ace and the two of clubs (the faces were one blank white card).
    double ace = 0, two = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!now.Read(client.x, client.window)) return false;
        ace = kit::PictureShownAt(now, root.Path() + "/bitmaps/interface4/ui/bakara_face_c_a.qtx", tx + 60, ty + 60);
        two = kit::PictureShownAt(now, root.Path() + "/bitmaps/interface4/ui/bakara_face_c_2.qtx", tx + 110, ty + 60);
        return ace > 0.99 && two > 0.99;
    }, 20000)) << ace << ", " << two << "\n" << client.Stderr();
    EXPECT_LT(kit::PictureShownAt(now, root.Path() + "/bitmaps/interface4/ui/bakara_face_h_a.qtx", tx + 60, ty + 60), 0.99);

    // The win notice: its line in the hall's chat (box 38 at 440, 436; 350 x 100).
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    kit::LeBytes win;
    win.U8(31).U64(123456).U64(1123456);
    ASSERT_TRUE(road.server.SendFrame(0x0302, Vec(win)));
    size_t line = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        line = now.Read(client.x, client.window) ? ChangedIn(now, before, tx + 440, ty + 436, 350, 100) : 0;
        return line >= 30;
    }, 8000)) << line << "\n" << client.Stderr();
    now.SaveIfAsked("baccarat-win");

    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(10, code)) << client.Stderr();
    client.process.Kill();
}

}  // namespace baccarat_road
