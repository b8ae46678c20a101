// The dungeon of the demo world on the real client, by clicks as a person plays it: the client comes
// to the demo's gate straight (the developer gate setting) with its first character; the PvP button's
// honor hub with its kill list and honor record answered; the dungeon
// keeper's entrance row, the enter window's Enter, the hall's teal floor with its archers and steward
// (the mini map titled with the dungeon over the hall's floor), the archers struck down by clicks (each
// falls) for the clear's reward, the steward's dice rolled by Go and taken from the result window, and the
// steward's leave row back to the meadow; there the release scroll the clear gave, double-clicked in the
// bags, takes the binding off the practice blade Demo bought beforehand. No request of the walk goes
// unanswered.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

constexpr int kDelveWaitMs = 20000;
constexpr uint32_t kKeeper = 0x50014, kSteward = 0x500D0;  // jobs 46 and 52
constexpr float kKeeperDx = 1730, kKeeperDz = -60;  // from the start point: the town's first row
constexpr int kEntranceRow = 138, kDiceRow = 144, kLeaveRow = 149;  // their menu actions
constexpr const char* kGuardHover = "foe 0x00040002";  // the hall's archers (the client names them foes), 710 to 712
constexpr uint32_t kEnterFrame = 0x283C48;  // dungeon_enter_frame.qtx.solid: the enter and stage reward windows
constexpr uint32_t kScoreFrame = 0x24342C;  // dungeon_score_frame.qtx.solid
constexpr uint32_t kDiceFrame = 0x1E2234;   // dice_frame.qtx.solid: the dice's reels (560 x 300)
constexpr uint32_t kBladeSeller = 0x50003, kBladeSellerId = 603, kBoundBlade = 2622441;  // the merchant's practice blade: it comes bound
const kit::IconPicture kClearsReleaseScrollIcon("icon_scroll_red.qtx"), kBoundBladeIcon("icon_blade_practice.qtx");

// The dungeon floor's teal, however lit: green and blue well above red.
bool DungeonTeal(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return g > r + 50 && b > r + 40;
}

class DemoDungeonRoadClient : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(demo.Start({}, why)) << why;
        // Demo bought the merchant's practice blade and walked up to the keeper beforehand: 200 nearer
        // the camera than it.
        ASSERT_TRUE(kit::BuyAndStand(demo, {{0, 0, kBladeSeller, kBladeSellerId, kBoundBlade, 1, 1}}, kKeeperDx, kKeeperDz - 200, why))
            << why;
        ASSERT_TRUE(game.Enter(demo, why)) << why;
        ASSERT_TRUE(client.process.WaitForStderr(kit::GameRoad::kGameFrameTrace, kDelveWaitMs)) << client.Stderr();
        ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", kDelveWaitMs)) << client.Stderr();
        const int w = client.window.width, h = client.window.height;
        ASSERT_TRUE(kit::Eventually([&] { return Share(kit::MeadowGreen, 0, h / 2, w, h / 8, "delve-meadow") > 0.3; }, kDelveWaitMs))
            << "the meadow never showed\n" << client.Stderr();
    }
    void TearDown() override {
        client.process.Kill();
        kit::StopWith(demo, SIGTERM);
    }
    bool Logged(const std::string& text, int timeoutMs = kDelveWaitMs) { return kit::DemoLogged(demo, text, timeoutMs); }
    double Share(bool (*test)(uint32_t), int x, int y, int w, int h, const char* shotName) {
        return kit::ShareOf(client, test, x, y, w, h, shotName);
    }
    // The window of the frame colour at least minWidth wide and minHeight high: its box (of every
    // pixel within the tolerance of the colour).
    bool WindowBox(uint32_t frame, int tolerance, int minWidth, int minHeight, int& left, int& top, int& right,
                   int& bottom, const char* shotName) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(client.x, client.window)) return false;
            shot.SaveIfAsked(shotName);
            int count = 0;
            return shot.BoxOf(frame, tolerance, left, top, right, bottom, count) && right - left + 1 >= minWidth &&
                   bottom - top + 1 >= minHeight;
        }, kDelveWaitMs);
    }
    bool WindowOf(uint32_t frame, int minWidth, int& left, int& top, const char* shotName) {
        int right = -1, bottom = -1;
        return WindowBox(frame, 3, minWidth, 1, left, top, right, bottom, shotName);
    }
    void Press(int x, int y) {
        client.x.MovePointer(client.window.window, x, y);
        kit::LetATickPass(client);
        ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    }
    // The NPC of the type under the pointer (the hover trace; the eye starts dx, dy from the middle),
    // right-clicked, and its talk menu's row of the action clicked once where the menu traces it; then
    // the demo logs what the row asks.
    void UseRow(uint32_t type, int dx, int dy, int action, const std::string& logged) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, type, dx, action, why, dy)) << why << "\n" << client.Stderr();
        ASSERT_TRUE(Logged(logged)) << logged << "\n" << demo.process.Stderr();
    }

    kit::DemoServer demo;
    kit::DemoGameClient game;
    kit::ShownClient& client = game.client;
};

TEST_F(DemoDungeonRoadClient, TheHonorHubIsAnsweredTheKeepersRowLeadsIntoTheHallWhoseArchersFallForTheClearAndTheStewardLeadsBackWhereTheClearsReleaseScrollFreesTheBlade) {
    const int w = client.window.width, h = client.window.height;
    // The honor hub first: the PvP button of the character's mini status ("CharacterMiniStatus.ui" at
    // the top left, the button at 270, 45: the sample character stands transcended, its panel under
    // the stage's band) opens it; its kill page asks for the kill list and the honor
    // record, both answered.
    Press(270 + 12, 45 + 6);
    ASSERT_TRUE(Logged("bytes) kill list (")) << demo.process.Stderr();
    ASSERT_TRUE(Logged("bytes) honor status (")) << demo.process.Stderr();
    Press(270 + 12, 45 + 6);
    // The keeper stands ahead, beyond the player's figure.
    ASSERT_NO_FATAL_FAILURE(UseRow(kKeeper, 0, 0, kEntranceRow, "bytes) dungeon entrance ("));
    // The enter window's question: Enter (its button at 50, 86 of the window).
    int left = 0, top = 0;
    ASSERT_TRUE(WindowOf(kEnterFrame, 280, left, top, "delve-enter")) << client.Stderr();
    Press(left + 95, top + 97);
    ASSERT_TRUE(Logged("bytes) dungeon map loaded (")) << demo.process.Stderr();
    double floor = 0.0;
    EXPECT_TRUE(kit::Eventually([&] { return (floor = Share(DungeonTeal, 0, h / 2, w, h / 8, "delve-hall")) > 0.6; },
                                kDelveWaitMs)) << floor;

    // The mission's score board opens under the mini map on the hall's tile.
    ASSERT_TRUE(Logged("is in the dungeon")) << demo.process.Stderr();
    EXPECT_TRUE(WindowOf(kScoreFrame, 200, left, top, "delve-score")) << client.Stderr();
    // The mini map (150 wide, 4 in from the top right corner, its disc below the title) is titled
    // with the dungeon and shows the hall's floor around the player.
    EXPECT_TRUE(client.process.WaitForStderr("mini map title: Elemental Dungeon", kDelveWaitMs)) << client.Stderr();
    // The place's banner names the hall as the player comes into it (the hall's region had no name, so
    // it kept the meadow's).
    EXPECT_TRUE(client.process.WaitForStderr("region banner: Elemental Dungeon", kDelveWaitMs)) << client.Stderr();
    double disc = 0.0;
    EXPECT_TRUE(kit::Eventually([&] { return (disc = Share(DungeonTeal, w - 154 + 24, 4 + 18 + 24, 80, 80, "delve-minimap")) > 0.6; },
                                kDelveWaitMs)) << disc;

    // The three archers stand ahead: each clicked (the player turns to it), then clicked again where
    // it shows now, and struck until it falls; after the third the clear's reward.
    // A fallen one lies where it fell (the client still names it) until its body goes: the search
    // names each by its id.
    for (const char* archer : {"711", "710", "712"}) {
        const std::string hover = std::string(kGuardHover) + " " + archer;
        const std::string died = std::string("archer ") + archer + " died in the dungeon";
        for (int click = 0; click < 2; ++click) {
            int x = 0, y = 0;
            // The search starts where the client last named it, if it did (an archer off to a side is
            // beyond the first rings of a search from the middle).
            int dx = 0, dy = -h / 8;
            const std::string seen = client.Stderr();
            // The first click turned the player to it: the second looks from the middle again (where it
            // was named before, far to the side, its body is no longer drawn).
            if (const size_t at = seen.rfind("hover " + hover + " at "); click == 0 && at != std::string::npos) {
                int sx = 0, sy = 0;
                if (std::sscanf(seen.c_str() + at + hover.size() + 10, "%d, %d", &sx, &sy) == 2)
                    dx = sx - client.window.width / 2, dy = sy - h / 2;
            }
            ASSERT_TRUE(kit::PointAtHover(client, hover, x, y, dy, dx)) << "archer " << archer << "\n" << client.Stderr();
            ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
            if (Logged(died, 3000)) break;
        }
        ASSERT_TRUE(Logged(died)) << demo.process.Stderr();
        // The client shows it fall (a struck one stood on where it died).
        EXPECT_TRUE(client.process.WaitForStderr(std::string("entity 0x00040002 ") + archer + " falls", kDelveWaitMs))
            << client.Stderr();
    }
    ASSERT_TRUE(Logged("cleared the dungeon")) << demo.process.Stderr();
    EXPECT_TRUE(WindowOf(kEnterFrame, 280, left, top, "delve-reward")) << "the stage reward window\n" << client.Stderr();
    // Its rate as a player reads it (the demo gives a tenth of the clear's score: 100 points are 10%), not
    // "10.0000%".
    EXPECT_TRUE(client.process.WaitForStderr("dungeon stage reward rate: ", kDelveWaitMs)) << client.Stderr();
    EXPECT_TRUE(std::regex_search(client.Stderr(), std::regex(R"(dungeon stage reward rate: \d+(\.\d{0,3}[1-9])?%\n)")))
        << client.Stderr();

    // The steward (beyond the archers): its first row opens the dice; Go (at 440, 262 of the window)
    // rolls them, the demo answers and, the roll shown, the reels give way to the result window, whose
    // Take (at 105, 150) closes it.
    ASSERT_NO_FATAL_FAILURE(UseRow(kSteward, 0, -h / 4, kDiceRow, "bytes) dungeon dice ("));
    ASSERT_TRUE(Logged("bytes) dungeon dice shown (")) << demo.process.Stderr();
    // The frames are matched exactly: the mini map's dark blue lies within a few steps of the dice's.
    int right = -1, bottom = -1;
    ASSERT_TRUE(WindowBox(kDiceFrame, 0, 560, 300, left, top, right, bottom, "delve-dice")) << client.Stderr();
    const int diceLeft = left, diceTop = top;
    Press(left + 440 + 45, top + 262 + 11);
    ASSERT_TRUE(Logged("bytes) dungeon dice rolled (")) << client.Stderr() << demo.process.Stderr();
    ASSERT_TRUE(Logged("dice are over")) << demo.process.Stderr();
    // The reward window may stand above the result (one box of both): the result's Take lies 34 above
    // the box's bottom.
    ASSERT_TRUE(WindowBox(kEnterFrame, 0, 300, 180, left, top, right, bottom, "delve-dice-result"))
        << "the result window\n" << client.Stderr();
    EXPECT_LT(Share([](uint32_t rgb) { return rgb == kDiceFrame; }, diceLeft, diceTop, 560, 300, "delve-dice-gone"), 0.05)
        << "the reels stayed";
    Press(left + 105 + 45, bottom - 34 + 11);
    EXPECT_TRUE(client.process.WaitForStderr("window 425 closed", kDelveWaitMs)) << "Take\n" << client.Stderr();

    // Its second row leads back to the meadow.
    ASSERT_NO_FATAL_FAILURE(UseRow(kSteward, 0, -h / 4, kLeaveRow, "bytes) dungeon left ("));
    double meadow = 0.0;
    EXPECT_TRUE(kit::Eventually([&] { return (meadow = Share(kit::MeadowGreen, 0, h / 2, w, h / 8, "delve-back")) > 0.3; },
                                kDelveWaitMs)) << meadow;

    // The release scroll of the clear, double-clicked in the bags, opens the release window
    // (Release_Belong.ui, 240 x 160, centred): the blade carried onto its slot (104, 70) and OK (30,
    // 124) take the binding off; the scroll is used up and the window closes.
    const kit::UsedItemWindow release{&kClearsReleaseScrollIcon, &kBoundBladeIcon, 240, 160, 30, 30, 104, 70, 30 + 35, 124 + 11,
                                      "delve-release"};
    uint32_t face = 0;
    std::string why;
    ASSERT_TRUE(kit::UseItemOnBagItem(game, release, face, why)) << why << "\n" << client.Stderr();
    ASSERT_TRUE(Logged("Demo released the binding of item")) << demo.process.Stderr();
    EXPECT_TRUE(kit::UsedAndClosed(game, release, face)) << "the scroll is still in the bags, or the window still open\n"
                                                         << client.Stderr();
    std::smatch unanswered;
    const std::string log = demo.process.Stderr();
    EXPECT_FALSE(std::regex_search(log, unanswered, std::regex(R"(game 0x[0-9A-F]{4} \(\d+ bytes\) not answered)")))
        << unanswered.str();
}

}  // namespace
