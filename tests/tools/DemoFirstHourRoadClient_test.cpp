// The first hour of a new player in the demo world on the real client, where it went wrong: changing
// characters starts the next one clean (no box, window, tool tip or chat line of the last one).
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/FigureBodies.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace first_hour {

constexpr int kStepWaitMs = 30000;

// Pixels with every channel above a level: the interface's light text.
int LightPixels(const kit::WindowShot& shot, int x, int y, int w, int h, int level = 170) {
    int n = 0;
    for (int py = std::max(0, y); py < std::min(shot.height, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(shot.width, x + w); ++px) {
            const uint32_t p = shot.At(px, py);
            n += int(p >> 16 & 0xFF) > level && int(p >> 8 & 0xFF) > level && int(p & 0xFF) > level;
        }
    return n;
}

// How often text stands in log from the offset on.
size_t CountFrom(const std::string& log, const std::string& text, size_t from) {
    size_t n = 0;
    for (size_t at = log.find(text, from); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

// The bands of rows holding text (a row with a few light pixels) in the rectangle: a list's lines.
int TextRows(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int bands = 0, blank = 3;  // a line's own thin rows (between a letter's parts) do not part it
    for (int row = y; row < y + h; ++row) {
        const bool text = LightPixels(shot, x, row, w, 1, 130) >= 3;
        bands += text && blank >= 3;
        blank = text ? 0 : blank + 1;
    }
    return bands;
}

// The game times the mini map showed (its traced lines) that this computer's clock did not read
// between from and to: the demo's clock is this computer's.
std::string GameTimesOffTheClock(const std::string& log, std::time_t from, std::time_t to) {
    const std::string mark = "mini map game time: Game time ";
    std::string off;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const std::string shown = log.substr(at + mark.size(), 5);
        bool read = false;
        for (std::time_t t = from - from % 60; t <= to && !read; t += 60) {
            std::tm local{};
            localtime_r(&t, &local);
            char clock[8];
            std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
            read = shown == clock;
        }
        if (!read) off += shown + " ";
    }
    return off;
}

class DemoFirstHourRoadClient : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    }
    kit::ShownClient& Client() { return game.client; }
    int W() { return game.client.window.width; }
    int H() { return game.client.window.height; }
    std::string Logs() { return game.client.Stderr() + "\n--- demo ---\n" + demo.process.Stderr(); }
    void Tick() { ASSERT_TRUE(kit::LetATickPass(game.client)) << Logs(); }
    void Shot(const std::string& name) {
        kit::WindowShot shot;
        if (kit::ReadDrawnShot(game.client, shot)) shot.SaveIfAsked(name);
    }
    // One key pressed and released, the client's tick between.
    void Key(const char* key) {
        ASSERT_TRUE(Client().x.SendKey(Client().window.window, key, true));
        Tick();
        ASSERT_TRUE(Client().x.SendKey(Client().window.window, key, false));
    }
    // Out to the wolves: one click on the ground ahead, between the merchant and the guide, where no
    // figure stands under the pointer.
    void WalkOutToTheWolves() {
        const int x = W() * 685 / 1000, y = H() * 62 / 100;
        const size_t hovers = Client().process.CountInStderr("hover ");
        ASSERT_TRUE(Client().x.MovePointer(Client().window.window, x, y));
        Tick();
        ASSERT_EQ(Client().process.CountInStderr("hover "), hovers) << "a figure under the pointer\n" << Logs();
        ASSERT_TRUE(Client().x.Click(Client().window.window, x, y, 1));
    }

    kit::DemoServer demo;
    kit::DemoGameClient game;
};

class DemoCharacterChangeRoadClient : public DemoFirstHourRoadClient {};

// Demo falls to a wolf, R takes the player back to the character screen while the revive window is up,
// and Guest, chosen there by a click on its figure and Start, comes into the world with nothing of
// Demo's: no leaving box, no revive window, no chat line, no tool tip; it moves and is alive, and the
// mini map's game time is the demo's clock for both.
TEST_F(DemoCharacterChangeRoadClient, TheNextCharacterStartsCleanAfterADeadOne) {
    const std::time_t began = std::time(nullptr);
    std::string why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
    ASSERT_TRUE(kit::DemoLogged(demo, " fell", 90000)) << Logs();
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(screens::kRespawnWindow), kStepWaitMs)) << Logs();
    ASSERT_TRUE(Client().process.WaitForStderr("chat line 9: Wolf hits you", kStepWaitMs)) << Logs();
    Shot("hour-dead");
    // R: the leaving box counts down its ten seconds, then the character screen comes.
    ASSERT_NO_FATAL_FAILURE(Key("r"));
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(30), kStepWaitMs)) << Logs();
    Shot("hour-leaving");
    const size_t boxes = Client().process.CountInStderr(kit::kWaitBoxClosedTrace);
    ASSERT_TRUE(kit::DemoLogged(demo, "went back to the character list", kStepWaitMs)) << Logs();
    ASSERT_TRUE(Client().process.WaitForMoreInStderr(kit::kWaitBoxClosedTrace, boxes, kStepWaitMs)) << Logs();
    Shot("hour-characters");
    // Guest's figure (the second platform, as the screen traces its button) clicked, then Start.
    int px = 0, py = 0, pw = 0, ph = 0;
    ASSERT_TRUE(kit::Eventually([&] { return kit::CharacterPlatformRect(Client(), 1, px, py, pw, ph); }, kStepWaitMs)) << Logs();
    const size_t entered = demo.process.CountInStderr(" entered the game\n");
    const size_t guestFrom = Client().Stderr().size();
    ASSERT_TRUE(Client().x.Click(Client().window.window, px + pw / 2, py + ph / 2));
    Tick();
    ASSERT_TRUE(Client().x.Click(Client().window.window, (W() - 300) / 2 + 230, H() - 230 + 194));
    ASSERT_TRUE(demo.process.WaitForMoreInStderr(" entered the game\n", entered, kStepWaitMs)) << Logs();
    ASSERT_TRUE(Client().process.WaitForMoreInStderr(kit::kSetFileOnScreenTrace, 1, kStepWaitMs)) << Logs();
    // Guest's screen: the middle shows no revive window (its face 0x5A1E5A) and no leaving box (its
    // face 0x1A1F2A), the Start button's place no tool tip, and the main chat (lower left) no more
    // rows of text than lines came since Guest entered.
    const int w = W(), h = H();
    kit::WindowShot shot;
    ASSERT_TRUE(kit::ReadDrawnShot(Client(), shot)) << Logs();
    const size_t linesSinceEntry = CountFrom(Client().Stderr(), "chat line ", guestFrom);
    shot.SaveIfAsked("hour-guest");
    EXPECT_LT(shot.CountIn(0x5A1E5A, 6, w / 2 - 110, h / 2 - 110, 220, 120), 100) << "the revive window stayed";
    EXPECT_LT(shot.CountIn(0x1A1F2A, 3, w / 2 - 60, h / 2 - 40, 120, 90), 100) << "the leaving box stayed";
    EXPECT_LT(shot.CountIn(0x1A1F2A, 3, (w - 300) / 2 + 230, h - 90, 60, 50), 100) << "the Start tool tip stayed";
    EXPECT_LE(TextRows(shot, 32, h - 262, 320, 200), int(linesSinceEntry)) << "the last character's chat lines stayed";
    // No box eats the clicks: one on the ground walks Guest.
    const size_t moves = demo.process.CountInStderr(") move (");
    ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
    EXPECT_TRUE(demo.process.WaitForMoreInStderr(") move (", moves, kStepWaitMs)) << "the click walked nobody\n" << Logs();
    // The mini map's game time was the demo's clock all along, for Demo and for Guest: never a time
    // counted before the server's came (it showed this computer's uptime, then went back).
    ASSERT_TRUE(Client().process.WaitForStderr("mini map game time: ", kStepWaitMs)) << Logs();
    EXPECT_EQ(GameTimesOffTheClock(Client().Stderr(), began, std::time(nullptr)), "");
}

class DemoPartyLevelRoadClient : public DemoFirstHourRoadClient {};

// Tamsin (level 1, as the messenger lists her) made a friend and invited by clicks: the party
// window (P) gives her row the level the player's own row reads, Demo being level 1 too (every other
// player read 12 there and in the party frames).
TEST_F(DemoPartyLevelRoadClient, APartyMembersLevelIsTheOneTheServerSent) {
    std::string why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    // The messenger (320 x 360, centred): Add, her name, Enter; her row, then Party.
    const int mx = (W() - 320) / 2, my = (H() - 360) / 2;
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "l", "raw key DIK 0x26 down")) << Logs();
    Tick();
    ASSERT_TRUE(game.Press(mx + 8 + 24, my + 330 + 10));
    Tick();
    game.Type({"t", "a", "m", "s", "i", "n", "Return"});
    ASSERT_TRUE(kit::DemoLogged(demo, ") friend added (", kStepWaitMs)) << Logs();
    Tick();
    ASSERT_TRUE(game.Press(mx + 8 + 120, my + 68 + 10));
    Tick();
    ASSERT_TRUE(game.Press(mx + 164 + 24, my + 330 + 10));
    ASSERT_TRUE(Client().process.WaitForStderr("chat line 12: Tamsin joined the party.", kStepWaitMs)) << Logs();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "l", "raw key DIK 0x26 down")) << Logs();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "p", "raw key DIK 0x19 down")) << Logs();
    // The party window at the right edge: a red life gauge under each row, the level left above it.
    const int w = W(), h = H();
    std::vector<int> gauges;
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!kit::ReadDrawnShot(Client(), shot)) return false;
        gauges.clear();
        for (int y = 20; y < h; ++y) {
            int red = 0;
            for (int x = w - 240; x < w; ++x) {
                const uint32_t p = shot.At(x, y);
                red += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90 ? 1 : 0;
            }
            if (red >= 150 && (gauges.empty() || y > gauges.back() + 30)) gauges.push_back(y);
        }
        return gauges.size() >= 2;
    }, kStepWaitMs)) << gauges.size() << " gauges in the party window";
    shot.SaveIfAsked("hour-party");
    // Her level's place against the player's: the same pixels (a "12" differs by its second digit).
    int differ = 0;
    for (int y = -18; y < -2; ++y)
        for (int x = w - 236; x < w - 210; ++x)
            differ += !kit::WindowShot::Near(shot.At(x, gauges[0] + y), shot.At(x, gauges[1] + y), 40);
    EXPECT_LT(differ, 8) << "Tamsin's level reads unlike the player's 1";
}

const kit::IconPicture kRedPotionIcon("icon_potion_red.qtx");

class DemoGroundDropRoadClient : public DemoFirstHourRoadClient {
protected:
    // The red potions carried from the bags onto the sky: the box that asks comes above the middle;
    // its OK's place.
    void CarryThePotionsOut(int& okX, int& okY) {
        std::vector<std::pair<int, int>> potions;
        ASSERT_TRUE(kit::Eventually([&] { return (potions = game.BagIcons(kRedPotionIcon)).size() == 1; }, 10000)) << Logs();
        kit::WindowShot before;
        ASSERT_TRUE(kit::ReadDrawnShot(Client(), before));
        ASSERT_TRUE(game.Carry(potions[0].first, potions[0].second, W() / 2, H() / 4));
        ASSERT_TRUE(game.MessageBoxOk(before, okX, okY, 10000)) << "no box asked\n" << Logs();
    }
};

// The red potions carried out of the bags onto the sky: a box asks; Cancel keeps them and the bags
// still answer (a double click drinks one); carried out again, OK drops the rest: the demo takes
// it, it leaves the bags and lies beside the player, and the pick-up key takes it back.
TEST_F(DemoGroundDropRoadClient, ABoxAsksBeforeABagItemGoesOnTheGroundAndTheBagsStayUsable) {
    std::string why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "i", "raw key DIK 0x17 down")) << Logs();
    int okX = 0, okY = 0;
    ASSERT_NO_FATAL_FAILURE(CarryThePotionsOut(okX, okY));
    Shot("hour-drop-box");
    EXPECT_EQ(Client().Stderr().find("0x1502"), std::string::npos) << "sent before the answer";
    // Cancel (beside OK): the potions stay where they lay, free to be carried again.
    ASSERT_TRUE(game.Press(okX + 75, okY));
    ASSERT_TRUE(kit::WithinTicks(Client(), [&] { return game.BagIcons(kRedPotionIcon).size() == 1; }, 150)) << Logs();
    // Carried out again, OK: the demo takes them, the bags lose them, they lie on the ground and the
    // pick-up key brings them back.
    ASSERT_NO_FATAL_FAILURE(CarryThePotionsOut(okX, okY));
    const size_t grounds = Client().process.CountInStderr("ground item ");
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::DemoAnswered(demo, "drop")) << Logs();
    EXPECT_TRUE(kit::WithinTicksAndTime(Client(), [&] { return game.BagIcons(kRedPotionIcon).empty(); }, 150, 60000))
        << "still in the bags";
    ASSERT_TRUE(Client().process.WaitForMoreInStderr("ground item ", grounds, kStepWaitMs)) << Logs();
    // The box went, and its OK's tool tip (a dark box at the pointer) with it.
    kit::WindowShot after;
    ASSERT_TRUE(kit::ReadDrawnShot(Client(), after));
    after.SaveIfAsked("hour-dropped");
    EXPECT_LT(after.CountIn(0x1A1F2A, 3, okX - 40, okY - 50, 80, 60), 40) << "the OK's tool tip stayed";
    Tick();
    Tick();
    game.Type({"space"});
    ASSERT_TRUE(kit::DemoAnswered(demo, "pick up")) << Logs();
    std::vector<std::pair<int, int>> cell;
    ASSERT_TRUE(kit::WithinTicksAndTime(Client(), [&] { return (cell = game.BagIcons(kRedPotionIcon)).size() == 1; }, 150, 60000))
        << "not picked up";
    // The bags still answer: a double click on the potions drinks one.
    const size_t drunk = demo.process.CountInStderr(") potion (");
    Tick();
    ASSERT_TRUE(Client().x.DoubleClick(Client().window.window, cell[0].first, cell[0].second));
    EXPECT_TRUE(demo.process.WaitForMoreInStderr(") potion (", drunk, kStepWaitMs)) << "the bags stayed locked\n" << Logs();
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
}

class DemoCombatTextRoadClient : public DemoFirstHourRoadClient {};

// Out among the wolves one bites the player: the number of the blow rises over the player's figure
// in digits of the own set's red, outlined (a digit leaves holes in its box), where it read as a flat
// beige square.
TEST_F(DemoCombatTextRoadClient, TheNumberOfABlowOverTheFigureReadsAsDigits) {
    std::string why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
    ASSERT_TRUE(kit::DemoLogged(demo, " bites ", 60000)) << Logs();
    const int w = W(), h = H();
    const int left = w / 2 - 160, top = h / 8, width = 320, height = h * 3 / 8;
    int ink = 0, beige = 0;
    double fill = 1.0;
    kit::WindowShot shot;
    const bool seen = kit::Eventually([&] {
        if (!kit::ReadDrawnShot(Client(), shot)) return false;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        ink = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                if (!kit::WindowShot::Near(shot.At(x, y), 0xFF503C, 40)) continue;
                ++ink;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        fill = ink ? double(ink) / double((x1 - x0 + 1) * (y1 - y0 + 1)) : 1.0;
        // The beige block stood where the number is drawn; round it, not over the whole scene (the
        // place's yellow name rises there while the first wolf may already bite).
        beige = 0;
        constexpr int kRound = 24;
        for (int y = std::max(0, y0 - kRound); ink && y <= std::min(h - 1, y1 + kRound); ++y)
            for (int x = std::max(0, x0 - kRound); x <= std::min(w - 1, x1 + kRound); ++x) {
                const uint32_t p = shot.At(x, y);
                beige += kit::WindowShot::Near(p, 0xF0E0A0, 12) || kit::WindowShot::Near(p, 0xC08020, 12);
            }
        return ink >= 30;
    }, 60000);
    shot.SaveIfAsked("hour-blow-number");
    EXPECT_TRUE(seen) << "no red number rose over the player\n" << Logs();
    EXPECT_LT(fill, 0.75) << ink << " red pixels fill their box";
    EXPECT_LT(beige, 20) << "beige blocks round the number";
}

class DemoToolTipRoadClient : public DemoFirstHourRoadClient {};

// The pointer rests on the right column's AR button: its tool tip shows; I opens the inventory over
// the button and the pointer: the tip goes with the button out of sight.
TEST_F(DemoToolTipRoadClient, AButtonsToolTipGoesWhenAWindowOpensOverIt) {
    std::string why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    const int w = W(), h = H();
    const int x = w - 24, y = h * 491 / 768;  // the AR button, the last of the right column
    ASSERT_TRUE(Client().x.MovePointer(Client().window.window, x, y));
    // The tip's word in white in its dark box at the pointer.
    auto tipText = [&] {
        kit::WindowShot shot;
        return kit::ReadDrawnShot(Client(), shot) ? LightPixels(shot, x - 5, y - 38, 23, 40, 220) : -1;
    };
    ASSERT_TRUE(kit::Eventually([&] { return tipText() > 10; }, kStepWaitMs)) << "no tool tip on AR";
    Shot("hour-ar-tip");
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "i", "raw key DIK 0x17 down")) << Logs();
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(1), kStepWaitMs)) << Logs();
    int text = 0;
    EXPECT_TRUE(kit::WithinTicks(Client(), [&] { return (text = tipText()) == 0; }, 10)) << text << " tip pixels over the inventory";
    Shot("hour-ar-covered");
}

class DemoAchievementRoadClient : public DemoFirstHourRoadClient {
protected:
    // Out to the wolves, one struck by clicks until it dies (where the pointer finds it beside the
    // player once it bites).
    void KillAWolf() {
        ASSERT_NO_FATAL_FAILURE(WalkOutToTheWolves());
        ASSERT_TRUE(kit::DemoLogged(demo, " bites ", 60000)) << Logs();
        // Its drawn body clicked where it shows, again while no blow goes out, as a person does.
        std::string why;
        ASSERT_TRUE(kit::ClickFigureUntil(Client(), kit::kWolfFur, "on entity 0x00040001 ",
                                          [&] { return kit::DemoAnswered(demo, "attack", 0, 0); }, why))
            << why << "\n" << Logs();
        ASSERT_TRUE(kit::DemoLogged(demo, "has 40 experience", 60000)) << Logs();
    }
};

// The achievement window (the mini map column's A, at the top left): "First wolf", under way from
// the start, is given up by its row's Give up (its button then reads Start, as "First steps"' does)
// and taken again by Start; then a wolf killed brings its success pop-up (which claims it as it
// shows), and the pop-up's OK closes it. No answer is refused on the way.
TEST_F(DemoAchievementRoadClient, FirstWolfIsGivenUpAndTakenAgainInItsRowAndItsPopupClosesOnOk) {
    std::string why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    ASSERT_TRUE(game.Press(W() - 24, H() * 371 / 768));
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(445), kStepWaitMs)) << Logs();
    // Rows 64 apart from 50; a row's Start 17 below its top, its Give up 41 (hcs.ui, at 0, 0).
    constexpr int kButtonX = 430, kFirstStepsStartY = 50 + 17, kFirstWolfTop = 50 + 2 * 64;
    auto buttonPicture = [&](const kit::WindowShot& shot, int y) {
        std::vector<uint32_t> picture;
        for (int row = y - 7; row < y + 7; ++row)
            for (int x = kButtonX - 28; x < kButtonX + 28; ++x) picture.push_back(shot.At(x, row));
        return picture;
    };
    auto readsStart = [&](int y) {
        kit::WindowShot shot;
        if (!kit::ReadDrawnShot(Client(), shot)) return false;
        const std::vector<uint32_t> row = buttonPicture(shot, y), start = buttonPicture(shot, kFirstStepsStartY);
        int differ = 0;
        for (size_t i = 0; i < row.size(); ++i) differ += !kit::WindowShot::Near(row[i], start[i], 24);
        return differ < 20;
    };
    Tick();
    ASSERT_FALSE(readsStart(kFirstWolfTop + 41)) << "First wolf is not under way";
    Shot("hour-ach-window");
    ASSERT_TRUE(game.Press(kButtonX, kFirstWolfTop + 41));
    ASSERT_TRUE(kit::DemoAnswered(demo, "achievement given up")) << Logs();
    EXPECT_TRUE(kit::WithinTicks(Client(), [&] { return readsStart(kFirstWolfTop + 17); })) << "its row offers no Start";
    Shot("hour-ach-given-up");
    ASSERT_TRUE(game.Press(kButtonX, kFirstWolfTop + 17));
    ASSERT_TRUE(kit::DemoAnswered(demo, "achievement accept")) << Logs();
    EXPECT_TRUE(kit::WithinTicks(Client(), [&] { return !readsStart(kFirstWolfTop + 17); })) << "its row stayed on Start";
    // The window closed again (A), a wolf killed: the pop-up claims the achievement as it opens.
    ASSERT_TRUE(game.Press(W() - 24, H() * 371 / 768));
    ASSERT_TRUE(Client().process.WaitForStderr("window 445 closed", kStepWaitMs)) << Logs();
    ASSERT_NO_FATAL_FAILURE(KillAWolf());
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(449), kStepWaitMs)) << Logs();
    ASSERT_TRUE(kit::DemoAnswered(demo, "achievement claimed")) << Logs();
    Shot("hour-ach-popup");
    // OK (HCS_POP_04.ui, 280 x 140 centred: OK at 110, 112, 60 x 20).
    Tick();
    ASSERT_TRUE(game.Press(W() / 2 - 140 + 140, H() / 2 - 70 + 122));
    EXPECT_TRUE(Client().process.WaitForStderr("window 449 closed", kStepWaitMs)) << "OK left the pop-up open\n" << Logs();
    EXPECT_EQ(Client().Stderr().find("chat line 12: The quest was given up."), std::string::npos) << "a refusal was shown";
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
}

class DemoSkillWindowRoadClient : public DemoFirstHourRoadClient {};

// S opens the race skill window, a human's knight tree (Skill_H_1.ui: right-anchored 140 px from the
// edge, 40 down, 456 wide; 17 rows in two columns 224 apart, 40 a line from 52): every row shows its
// skill's picture and names it between the picture and its level, and the pointer resting on a row's
// picture brings that skill's tool tip (the info box) beside it. The rows showed "0 [+] [R]" alone.
TEST_F(DemoSkillWindowRoadClient, EveryRowOfTheTreeShowsItsSkillsPictureNameAndToolTip) {
    std::string why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "s", "raw key DIK 0x1F down")) << Logs();
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(14), kStepWaitMs)) << Logs();
    const int treeX = W() - 140 - 456, treeY = 40;
    auto place = [&](int row, int& x, int& y) { x = treeX + 8 + 224 * (row % 2), y = treeY + 52 + 40 * (row / 2); };
    kit::WindowShot shot;
    ASSERT_TRUE(kit::ReadDrawnShot(Client(), shot)) << Logs();
    shot.SaveIfAsked("hour-skill-window");
    // The face where no row stands (the second column of the ninth line).
    const uint32_t face = shot.At(treeX + 232 + 16, treeY + 52 + 320 + 16);
    for (int row = 0; row < 17; ++row) {
        int x = 0, y = 0;
        place(row, x, y);
        int drawn = 0;
        for (int py = y; py < y + 32; ++py)
            for (int px = x; px < x + 32; ++px) drawn += !kit::WindowShot::Near(shot.At(px, py), face, 30);
        EXPECT_GT(drawn, 100) << "row " << row << " shows no picture";
        EXPECT_GT(LightPixels(shot, x + 36, y + 8, 96, 16, 130), 15) << "row " << row << " names no skill";
    }
    // The first row's picture under the pointer: its skill's info box opens beside it.
    int x = 0, y = 0;
    place(0, x, y);
    const size_t boxes = Client().process.CountInStderr(kit::WindowOpenTrace(87));
    ASSERT_TRUE(Client().x.MovePointer(Client().window.window, x + 16, y + 16));
    EXPECT_TRUE(Client().process.WaitForMoreInStderr(kit::WindowOpenTrace(87), boxes, kStepWaitMs)) << "no tool tip";
    Shot("hour-skill-tip");
}

class DemoCharacterPageRoadClient : public DemoFirstHourRoadClient {};

// C opens the character window's status page (Characterstatus_Hcs.ui at 20, 60): its two columns of
// derived values are headed (Total, Bonus), and a new character holds nothing beyond its base, so
// every bonus of the fourteen rows (120 to 302, 14 apart; the total at 221, 40 wide, the bonus at
// 263, 32 wide) reads one digit, its 0 (it read the whole value, "100", or "-109", as a second unnamed
// column). The practice blade, double-clicked in the bags, is worn: the page's melee attack and attack
// speed take the weapon's damage and timing (two totals change), and still nothing is beyond the base
// (the attack speed's bonus read "2000", the blade's timing being 0 and the demo's the unarmed one).
TEST_F(DemoCharacterPageRoadClient, TheStatusPagesBonusColumnIsHeadedAndHoldsNothingBeyondTheBaseArmedOrNot) {
    constexpr uint32_t kPracticeBlade = 0x2803E9;
    const kit::IconPicture bladeIcon("icon_blade_practice.qtx");
    std::string why;
    ASSERT_TRUE(kit::BuyAndStandBefore(demo, {kPracticeBlade}, 0, 0, why)) << why;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    ASSERT_TRUE(game.OnTheGameScreen()) << Logs();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "c", "raw key DIK 0x2E down")) << Logs();
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(339), kStepWaitMs)) << Logs();
    const int left = 20, top = 60;
    kit::WindowShot unarmed;
    ASSERT_TRUE(kit::ReadDrawnShot(Client(), unarmed)) << Logs();
    unarmed.SaveIfAsked("hour-character-page");
    EXPECT_GT(LightPixels(unarmed, left + 221, top + 104, 76, 14, 150), 30) << "the columns have no heading";
    // The columns of light pixels a cell's text spans.
    auto textWidth = [&](const kit::WindowShot& shot, int x, int y, int w) {
        int first = -1, last = -1;
        for (int col = x; col < x + w; ++col)
            if (LightPixels(shot, col, y, 1, 14, 150) > 0) {
                if (first < 0) first = col;
                last = col;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    auto bonusesAreZero = [&](const kit::WindowShot& shot, const char* when) {
        for (int row = 0; row < 14; ++row) {
            const int width = textWidth(shot, left + 263, top + 120 + 14 * row, 32);
            EXPECT_GT(width, 0) << when << ": row " << row << " has no bonus";
            EXPECT_LE(width, 8) << when << ": row " << row << "'s bonus is more than a 0";
        }
    };
    bonusesAreZero(unarmed, "unarmed");
    // The totals that differ from the unarmed page's.
    auto changedTotals = [&](const kit::WindowShot& shot) {
        int rows = 0;
        for (int row = 0; row < 14; ++row) rows += kit::ChangedIn(shot, unarmed, left + 221, top + 120 + 14 * row, 40, 14) > 3;
        return rows;
    };

    ASSERT_TRUE(kit::PressKeyAndWaitTaken(Client(), "i", "raw key DIK 0x17 down")) << Logs();
    std::vector<std::pair<int, int>> blades;
    ASSERT_TRUE(kit::Eventually([&] { return (blades = game.BagIcons(bladeIcon)).size() == 1; }, kStepWaitMs))
        << "no blade in the bags\n" << Logs();
    ASSERT_TRUE(Client().x.DoubleClick(Client().window.window, blades[0].first, blades[0].second));
    ASSERT_TRUE(kit::DemoAnswered(demo, "equip", 0, kStepWaitMs)) << Logs();
    kit::WindowShot armed;
    int changed = 0;
    EXPECT_TRUE(kit::Eventually([&] { return kit::ReadDrawnShot(Client(), armed) && (changed = changedTotals(armed)) >= 2; },
                                kStepWaitMs))
        << changed << " totals changed";
    armed.SaveIfAsked("hour-character-page-armed");
    EXPECT_EQ(changed, 2) << "totals other than the melee attack and the attack speed changed";
    bonusesAreZero(armed, "armed");
}

}  // namespace first_hour

