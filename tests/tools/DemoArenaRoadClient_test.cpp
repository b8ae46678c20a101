// The honor battlefield of the demo world on the real client, by clicks as a person plays it: the
// client comes to the demo's gate straight with its first character. The honor hub's kill page shows
// an empty list; the merged bar's arena button opens the chooser, its battlefield button the entrance
// (its gates open by the demo's schedule), whose Enter sends the player through a team 1 portal onto
// the battlefield's sand, where Bram stands ahead for team 2. Once the battle begins a click selects
// him and a second one strikes; he fights back and falls, the demo counts the kill, pays the medals
// and sends the player back to the meadow, and the kill page now lists him; the medals buy a potion at
// the battlefield's mall. No request of the walk goes unanswered.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <regex>
#include <string>
#include <tuple>

namespace demo_arena_road {

constexpr int kWaitMs = 20000;
constexpr uint32_t kFrame = 0x302C46;  // battlefield_frame.qtx.solid: the chooser and the entrance
constexpr uint32_t kHonorFrame = 0x34285A;  // honor_frame.qtx.solid: the honor hub's pages

// The battlefield's packed sand, however lit: red leads green, green leads blue.
bool ArenaSand(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r > g + 12 && g > b + 20;
}

class DemoArenaRoadClient : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
        ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
        ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", kWaitMs)) << client.Stderr();
        const int w = client.window.width, h = client.window.height;
        ASSERT_TRUE(kit::Eventually([&] { return Share(kit::MeadowGreen, 0, h / 2, w, h / 8, "arena-meadow") > 0.3; }, kWaitMs))
            << "the meadow never showed\n" << client.Stderr();
    }
    void TearDown() override {
        client.process.Kill();
        kit::StopWith(demo, SIGTERM);
    }
    bool Logged(const std::string& text, int timeoutMs = kWaitMs) { return kit::DemoLogged(demo, text, timeoutMs); }
    double Share(bool (*test)(uint32_t), int x, int y, int w, int h, const char* shotName) {
        return kit::ShareOf(client, test, x, y, w, h, shotName);
    }
    int Frame(int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kFrame, 6, x, y, w, h) : -1;
    }
    // The page's text: its grey against the page's dark violet (green 40).
    int Lettering(int x, int y, int w, int h) {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return -1;
        int n = 0;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) n += (shot.At(col, row) >> 8 & 0xFF) > 80;
        return n;
    }
    // The honor hub's page (honor_frame.qtx.solid, 460 x 330) once it shows whole: its top left corner.
    bool PageAt(int& left, int& top) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            int right = -1, bottom = -1, count = 0;
            return shot.Read(client.x, client.window) && shot.BoxOf(kHonorFrame, 3, left, top, right, bottom, count) &&
                   right - left + 1 >= 400 && count > 460 * 330 / 3;
        }, kWaitMs);
    }
    void Press(int x, int y) {
        client.x.MovePointer(client.window.window, x, y);
        kit::LetATickPass(client);
        ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    }

    kit::DemoServer demo;
    kit::TempDataRoot root;
    kit::ShownClient client;
};

TEST_F(DemoArenaRoadClient, TheEntranceLeadsToAMatchWithBramWhoseFallTheKillPageLists) {
    const int w = client.window.width, h = client.window.height;
    // The kill page of the honor hub (the PvP button of the mini status, at 270, 45: the sample
    // character stands transcended, its panel under the stage's band): its list empty. Its names'
    // column: the first name 40, 110 into the page, five rows 32 apart.
    Press(270 + 12, 45 + 6);
    ASSERT_TRUE(Logged("bytes) kill list (")) << demo.process.Stderr();
    int pageX = 0, pageY = 0;
    ASSERT_TRUE(PageAt(pageX, pageY)) << client.Stderr();
    const int namesX = pageX + 40, namesY = pageY + 110, namesW = 190, namesH = 4 * 32 + 16;
    const int emptyNames = Lettering(namesX, namesY, namesW, namesH);
    Press(270 + 12, 45 + 6);

    // The gates: the client's poll was answered open and its schedule asked for.
    ASSERT_TRUE(Logged("bytes) battlefield schedule (")) << demo.process.Stderr();
    // The merged bar's arena button (the tenth of its column) opens the chooser; its battlefield
    // button the entrance.
    const int barX = w - 4 - 32 + 12, arenaY = 4 + 176 + 30 + 30 * 9 + 12;
    const int selectX = w / 2 - 110, selectY = h / 2 - 55;
    const int closed = Frame(selectX, selectY, 220, 110);
    Press(barX, arenaY);
    ASSERT_TRUE(kit::Eventually([&] { return Frame(selectX, selectY, 220, 110) > closed + 10000; }, kWaitMs))
        << client.Stderr();
    const int entryX = w / 2 - 180, entryY = h / 2 - 150;
    Press(selectX + 20 + 90, selectY + 40 + 12);
    ASSERT_TRUE(kit::Eventually([&] { return Frame(entryX, entryY, 360, 300) > 60000; }, kWaitMs)) << client.Stderr();
    // Enter: team 1, through one of its portals onto the battlefield's sand; Bram comes in.
    Press(entryX + 90 + 40, entryY + 266 + 12);
    ASSERT_TRUE(Logged("bytes) battlefield entered (")) << demo.process.Stderr();
    ASSERT_TRUE(Logged("bytes) warp answered: battlefield (")) << demo.process.Stderr() << client.Stderr();
    double sand = 0.0;
    EXPECT_TRUE(kit::Eventually([&] { return (sand = Share(ArenaSand, 0, h / 2, w, h / 8, "arena-sand")) > 0.5; }, kWaitMs))
        << sand << "\n" << client.Stderr();
    const std::string log = demo.process.Stderr();
    std::smatch bram;
    ASSERT_TRUE(std::regex_search(log, bram, std::regex(R"(Bram \((0x[0-9a-f]+) (\d+)\) comes into the battlefield)")))
        << log;
    const uint32_t bramType = uint32_t(std::stoul(bram[1].str(), nullptr, 16));
    char hover[64];
    std::snprintf(hover, sizeof hover, "hover foe 0x%08X %s at ", bramType, bram[2].str().c_str());

    // The battle begins after the gates: a click on Bram selects him (the player turns to him), a
    // second where he now shows strikes. He fights back and falls.
    ASSERT_TRUE(Logged("the battle begins")) << demo.process.Stderr();
    int x = 0, y = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, hover, x, y, -h / 8)) << hover << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(kit::PointAtTrace(client, hover, x, y, -h / 8)) << hover << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(Logged("bytes) battlefield attack (")) << demo.process.Stderr() << client.Stderr();
    ASSERT_TRUE(Logged("strikes Demo for")) << demo.process.Stderr();
    ASSERT_TRUE(Logged("Demo felled Bram in the battlefield")) << demo.process.Stderr();
    ASSERT_TRUE(Logged("Demo wins the battle: 5 honor medals")) << demo.process.Stderr();
    Share(kit::MeadowGreen, 0, 0, 1, 1, "arena-score");  // the score board's shot, when asked

    // The result window (531) shows the win long enough to be read (it opens 5 s into the result's
    // time and goes as the player is taken out), then back on the meadow.
    EXPECT_TRUE(client.process.WaitForStderr("window 531 open", kWaitMs)) << client.Stderr();
    // Its first reward cell (40, 90 of the window, 300 x 220, centred) shows the win's five medals.
    const kit::IconPicture medal("icon_medal.qtx");
    kit::WindowShot result;
    EXPECT_TRUE(kit::Eventually([&] {
        return result.Read(client.x, client.window) && medal.ShowsIn(result, w / 2 - 150 + 40, h / 2 - 110 + 90, 32, 32);
    }, 5000)) << "no medals in the result's reward cell";
    result.SaveIfAsked("arena-result");
    // Its numbers are captioned: the teams' scores and the player's kills and honor points.
    for (const auto& [cx, cy, cw] : {std::tuple{10, 36, 74}, std::tuple{160, 36, 74}, std::tuple{10, 150, 84}, std::tuple{150, 150, 100}})
        EXPECT_GT(result.CountLightIn(w / 2 - 150 + cx, h / 2 - 110 + cy, cw, 16), 15) << cx << ", " << cy;
    EXPECT_FALSE(client.process.WaitForStderr("window 531 closed", 5000)) << "the result window went at once";
    ASSERT_TRUE(Logged("Demo left the battlefield")) << demo.process.Stderr();
    double meadow = 0.0;
    EXPECT_TRUE(kit::Eventually([&] { return (meadow = Share(kit::MeadowGreen, 0, h / 2, w, h / 8, "arena-back")) > 0.3; },
                                kWaitMs)) << meadow;
    // The kill page lists Bram now.
    const size_t asked = demo.process.CountInStderr("bytes) kill list (");
    Press(270 + 12, 45 + 6);
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.CountInStderr("bytes) kill list (") > asked; }, kWaitMs));
    ASSERT_TRUE(PageAt(pageX, pageY)) << client.Stderr();
    int names = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (names = Lettering(namesX, namesY, namesW, namesH)) > emptyNames + 20; }, 15000))
        << names << " against " << emptyNames;
    Share(kit::MeadowGreen, 0, 0, 1, 1, "arena-kills");  // the kill page's shot, when asked
    // The honor gauge (50, 52 of the page, 130 x 10, drawn in pieces of 20) fills the record's share of
    // its grade, 10 of 50 points: 26 pixels, none over the "Honor" caption at 184 (a whole picture of
    // 200 drawn as the first piece ran over it).
    const auto gaugeYellow = [](uint32_t rgb) { return (rgb >> 16 & 0xFF) > 180 && (rgb >> 8 & 0xFF) > 140 && (rgb & 0xFF) < 80; };
    kit::WindowShot page;
    ASSERT_TRUE(page.Read(client.x, client.window));
    int filled = 0, beyond = 0;
    for (int row = pageY + 52; row < pageY + 62; ++row)
        for (int col = pageX + 40; col < pageX + 270; ++col)
            (col < pageX + 50 + 32 ? filled : beyond) += gaugeYellow(page.At(col, row));
    EXPECT_GT(filled, 20 * 8) << "the honor gauge shows nothing of the record's 10 points";
    EXPECT_EQ(beyond, 0) << "the honor gauge runs past its share";

    // The battlefield's mall, the chooser's second button (440 x 520, centred): its two tabs captioned
    // (Items, Gear: 38 x 22 from 8, 28) and none beside them; each row of the first tab's two goods its
    // name and its price in medals (from 48 and 326, 90 of the window, 34 apart). The first row chosen, Buy
    // spends the win's five medals on the Battle Potion, and the chat says what was bought.
    Press(270 + 12, 45 + 6);
    Press(barX, arenaY);
    ASSERT_TRUE(kit::Eventually([&] { return Frame(selectX, selectY, 220, 110) > closed + 10000; }, kWaitMs)) << client.Stderr();
    Press(selectX + 20 + 90, selectY + 72 + 12);
    ASSERT_TRUE(client.process.WaitForStderr("window 532 open", kWaitMs)) << client.Stderr();
    const int mallX = w / 2 - 220, mallY = h / 2 - 260;
    kit::WindowShot mall;
    ASSERT_TRUE(kit::Eventually([&] {
        return kit::ReadDrawnShot(client, mall) && mall.CountLightIn(mallX + 48, mallY + 90, 260, 16) > 20;
    }, kWaitMs)) << "no goods in the mall";
    mall.SaveIfAsked("arena-mall");
    EXPECT_GT(mall.CountLightIn(mallX + 8, mallY + 28, 38, 22), 15) << "the first tab has no caption";
    EXPECT_GT(mall.CountLightIn(mallX + 46, mallY + 28, 38, 22), 15) << "the second tab has no caption";
    EXPECT_LT(mall.CountLightIn(mallX + 84, mallY + 28, 38 * 8, 22), 5) << "captioned tabs beyond the mall's two";
    for (int row = 0; row < 2; ++row)
        EXPECT_GT(mall.CountLightIn(mallX + 326, mallY + 90 + 34 * row, 100, 16), 15) << "row " << row << " shows no price";
    Press(mallX + 200, mallY + 82 + 16);
    Press(mallX + 360 + 35, mallY + 488 + 11);
    ASSERT_TRUE(Logged("Demo bought ")) << demo.process.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("was bought.", kWaitMs)) << "no line says what was bought\n" << client.Stderr();
    Share(kit::MeadowGreen, 0, 0, 1, 1, "arena-mall-bought");  // the chat's shot, when asked

    EXPECT_EQ(kit::DemoUnanswered(demo), "");
}

}  // namespace demo_arena_road
