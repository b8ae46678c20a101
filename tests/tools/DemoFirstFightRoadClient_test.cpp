// A new character's first hour on the meadow, in the real client against the demo, by clicks and
// keys as a person plays: the wolf found by its drawn body and struck by clicks on it until it dies,
// the life gauge's bar following each bite the demo logs and the potion drunk, then a second wolf
// fought with Power Strike from the quick slot, cast again once its rest is over. In the town, a
// click picks the figure drawn under the pointer: townsfolk between the camera and the player, a name
// over a head its own figure, and the grass beside a figure the ground.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/DemoWalk.h"
#include "support/FigureBodies.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace first_fight {

constexpr int kStepWaitMs = 30000;
constexpr uint32_t kHumanWoman = 0x30104;
constexpr uint32_t kBanker = 0x5000C, kMerchant = 0x50003, kGuide = 0x50004;
constexpr int kBankerId = 608, kMerchantId = 603, kGuideId = 604;
// The mini status's life bar (control 10): its red, in the panel's rows at the top left.
constexpr uint32_t kLifeRed = 0xC81E1E;
const kit::IconPicture kPotionIcon("icon_potion_red.qtx");
const kit::IconPicture kPowerStrikeIcon("bitmaps/interface4/SkillIcon/skill_100.qtx");
constexpr int kPowerStrike = 162;  // a human's, the knight tree's row (data/tables/skill.tsv)
constexpr int kAchievementWindow = 449;  // the success pop-up of an achievement without reward items

std::string Hex8(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(v));
    return text;
}

// The life bar's drawn width: from its left end to its right, in the rows of the mini status (the
// numbers are written over its middle). A character made at the gate has not transcended: its panel
// stands at the screen's top, no stage picture above it.
int LifeBarWidth(const kit::WindowShot& shot) {
    int left = 300, right = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            if (kit::WindowShot::Near(shot.At(x, y), kLifeRed, 30)) left = std::min(left, x), right = std::max(right, x);
    return right < left ? 0 : right - left + 1;
}

class FirstHourRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(demo.Start({}, why)) << why;
    }
    kit::ShownClient& Client() { return game.client; }
    std::string Log() { return demo.process.Stderr() + game.client.Stderr(); }
    // The client in the game as the account's character at that place in the list, the interface
    // its set file laid out on the screen.
    void Enter(int characterIndex) {
        std::string why;
        ASSERT_TRUE(game.Enter(demo, why, "setvariable CharacterIndex " + std::to_string(characterIndex) + "\n")) << why;
        ASSERT_TRUE(game.OnTheGameScreen()) << Log();
    }
    bool Shot(kit::WindowShot& shot, const std::string& name = {}) {
        if (!kit::ReadDrawnShot(Client(), shot)) return false;
        if (!name.empty()) shot.SaveIfAsked(name);
        return true;
    }
    // The world between the quick-slot bar and the chat windows, left of the buttons' column.
    std::vector<kit::FigureBody> Bodies(const kit::WindowShot& shot, uint32_t colour) {
        const int w = Client().window.width, h = Client().window.height;
        return kit::FindFigureBodies(shot, colour, 0, 140, w * 93 / 100, h * 65 / 100 - 140);
    }
    // A click as a hand makes it, the pointer come to rest first (pressed the moment it jumps there,
    // the right button turns the camera by the whole way it came), and the line the client wrote for
    // it: what it picked ("left click on entity 0x00040001 803 at ..." or "... on the ground ...").
    std::string ClickAndRead(int x, int y, unsigned button) {
        EXPECT_TRUE(Client().x.MovePointer(Client().window.window, x, y));
        EXPECT_TRUE(kit::LetATickPass(Client()));
        const size_t from = Client().process.StderrSize();
        EXPECT_TRUE(Client().x.Click(Client().window.window, x, y, button));
        return kit::ClickLineAfter(Client(), from, button);
    }
    static std::string EntityClicked(uint32_t type, int id) { return "on entity " + Hex8(type) + " " + std::to_string(id) + " "; }
    // A ground click ahead, between the figures (the pointer rests there first, and no figure may lie
    // under it), and the walk it began ended.
    void WalkTo(int x, int y) {
        const size_t hovers = Client().process.CountInStderr("hover "), walks = Client().process.CountInStderr("local walk ended at ");
        ASSERT_TRUE(Client().x.MovePointer(Client().window.window, x, y));
        ASSERT_TRUE(kit::LetATickPass(Client())) << Log();
        ASSERT_EQ(Client().process.CountInStderr("hover "), hovers) << "a figure under the pointer\n" << Log();
        ASSERT_NE(ClickAndRead(x, y, 1).find("on the ground"), std::string::npos) << Log();
        ASSERT_TRUE(Client().process.WaitForMoreInStderr("local walk ended at ", walks, kStepWaitMs)) << Log();
    }

    kit::DemoServer demo;
    kit::DemoGameClient game;
};

class DemoFirstFightRoadClient : public FirstHourRoad {
protected:
    // The life bar's width for the life left of the maximum, within a pixel or two of its drawing.
    bool LifeBarShows(int life, int maxLife, int& width) {
        return kit::WithinTicksAndTime(Client(), [&] {
            kit::WindowShot shot;
            if (!shot.Read(Client().x, Client().window)) return false;
            width = LifeBarWidth(shot);
            return std::abs(width - m_fullBar * life / maxLife) <= 2;
        }, 60);
    }
    // The life the demo's last bite left, and how many bites it logged.
    // Her full life is what the first bite found: its damage and what it left.
    int LastLifeLeft(size_t* bites = nullptr) {
        const std::string log = demo.process.Stderr();
        static const std::regex bite(R"(bites Lark for (\d+) \((\d+) left\))");
        int left = m_maxLife;
        size_t count = 0;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), bite); it != std::sregex_iterator(); ++it, ++count) {
            left = std::stoi((*it)[2].str());
            if (count == 0) m_maxLife = std::stoi((*it)[1].str()) + left;
        }
        if (bites) *bites = count;
        return left;
    }
    // After a bite the demo logged since the last look, the life bar shows what the latest bite left
    // (a bite may follow the one it was looking for: then that one's).
    void ExpectTheBarFollowsTheBites() {
        size_t bites = 0;
        LastLifeLeft(&bites);
        if (bites == m_bitesSeen) return;
        int left = 0, width = -1;
        const bool shown = kit::WithinTicksAndTime(Client(), [&] {
            left = LastLifeLeft(&m_bitesSeen);
            kit::WindowShot shot;
            if (left <= 0 || !shot.Read(Client().x, Client().window)) return left <= 0;
            width = LifeBarWidth(shot);
            return std::abs(width - m_fullBar * left / m_maxLife) <= 2;
        }, 60);
        EXPECT_TRUE(shown) << "life " << left << " of " << m_maxLife << ": the bar is " << width << " of " << m_fullBar
                           << " pixels";
    }
    // The wolf's drawn body found as a person's eye finds it and clicked on its middle until the demo
    // logs the player's blows on it; each click picks the wolf (none falls through to the ground).
    void StrikeTheWolfByClicks(int wolf) {
        const std::string blow = "Lark strikes wolf " + std::to_string(wolf);
        std::string why;
        ASSERT_TRUE(kit::ClickFigureUntil(Client(), kit::kWolfFur, EntityClicked(0x40001, wolf), [&] {
            ExpectTheBarFollowsTheBites();
            return demo.process.CountInStderr(blow) > 0;
        }, why)) << why << "\n" << Log();
    }

    int m_fullBar = 0;
    size_t m_bitesSeen = 0;
    int m_maxLife = 100;  // until the first bite tells
};

// The first fight by left clicks on the wolf's drawn body, a potion, and the second by Home, Iron Skin
// (2) and Power Strike (1) twice; the life bar follows every bite and the potion.
TEST_F(DemoFirstFightRoadClient, ANewCharacterWinsItsFirstFightByClicksOnTheWolfAndItsSecondByPowerStrikeCastTwice) {
    // A new human woman, made as the character screen's Create makes her, is the account's third.
    {
        kit::GameLink link(kit::GatePort(demo));
        std::map<int32_t, std::string> listed;
        int32_t id = 0;
        ASSERT_TRUE(link.Gate(listed)) << Log();
        ASSERT_EQ(link.Create("Lark", id, kHumanWoman), 0) << Log();
    }
    ASSERT_NO_FATAL_FAILURE(Enter(3));
    // She is new: the getting-started help stands in the middle of the screen until she closes it.
    std::string why;
    ASSERT_TRUE(kit::CloseGettingStartedHelp(Client(), why)) << why;
    const int w = Client().window.width, h = Client().window.height;
    kit::WindowShot shot;
    ASSERT_TRUE(Shot(shot, "fight-start"));
    m_fullBar = LifeBarWidth(shot);
    ASSERT_GT(m_fullBar, 100) << "no life bar";

    // Out to the wolves: the one living ahead, right of the guide, notices her and comes running.
    ASSERT_NO_FATAL_FAILURE(WalkTo(w * 685 / 1000, h * 62 / 100));
    ASSERT_TRUE(demo.process.WaitForStderr("wolf 803 hunts Lark", kStepWaitMs)) << Log();
    // It bites from before her: she turns the camera round to face it (the arrow held for half a
    // turn, 0.075 of a radian a frame), so the wolf stands between the camera and her, beside a
    // townsman whose collision box reaches over it. Left clicks on its drawn body strike it until it
    // falls.
    ASSERT_TRUE(demo.process.WaitForStderr("wolf 803 bites Lark", kStepWaitMs)) << Log();
    ASSERT_TRUE(Client().x.SendKey(Client().window.window, "Right", true));
    for (int tick = 0; tick < 42; ++tick) ASSERT_TRUE(kit::LetATickPass(Client()));
    ASSERT_TRUE(Client().x.SendKey(Client().window.window, "Right", false));
    ASSERT_TRUE(Shot(shot, "fight-turned"));
    ASSERT_NO_FATAL_FAILURE(StrikeTheWolfByClicks(803));
    while (!demo.process.WaitForStderr("wolf 803 died", 500)) {
        ExpectTheBarFollowsTheBites();
        ASSERT_EQ(demo.process.CountInStderr("Lark fell"), 0u) << Log();
    }
    ExpectTheBarFollowsTheBites();
    ASSERT_TRUE(Shot(shot, "fight-first-won"));
    // Past the bar's red the life she lost shows as its dark sunken track (250 x 16 at 40, 14 behind
    // the life and mana bars), not the sky.
    {
        const int lost = 40 + LifeBarWidth(shot) + 3, rest = 40 + 250 - 3 - lost;
        if (rest > 10) EXPECT_GE(shot.CountIn(0x08090C, 16, lost, 15, rest, 6), rest * 6 / 2) << "no track behind the life bar";
    }
    ASSERT_EQ(demo.process.CountInStderr("Lark fell"), 0u) << Log();
    // The first wolf's achievement comes up over the middle (HCS_POP_04.ui, 280 x 140 centred): its OK
    // (at 110, 112, 60 x 20) closes it.
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowOpenTrace(kAchievementWindow), kStepWaitMs)) << Log();
    ASSERT_TRUE(kit::LetATickPass(Client()));
    ASSERT_TRUE(Client().x.Click(Client().window.window, w / 2, h / 2 + 52, 1));
    ASSERT_TRUE(Client().process.WaitForStderr(kit::WindowClosedTrace(kAchievementWindow), kStepWaitMs)) << Log();

    // A red potion from the bags (I, a double click on it): 50 life back, and the bar shows it.
    const int lifeLeft = LastLifeLeft();
    kit::TypeKeys(Client(), {"i"});
    std::vector<std::pair<int, int>> potions;
    ASSERT_TRUE(kit::Eventually([&] { return !(potions = game.BagIcons(kPotionIcon)).empty(); }, 10000)) << Log();
    ASSERT_TRUE(kit::LetATickPass(Client()));
    ASSERT_TRUE(Client().x.DoubleClick(Client().window.window, potions[0].first, potions[0].second));
    ASSERT_TRUE(demo.process.WaitForStderr("bytes) potion (", kStepWaitMs)) << Log();
    int width = -1;
    EXPECT_TRUE(LifeBarShows(std::min(m_maxLife, lifeLeft + 50), m_maxLife, width)) << "after the potion the bar is " << width;
    kit::TypeKeys(Client(), {"i"});

    // The second fight, once the first wolf's body has left: Home takes the nearest wolf, and she walks
    // up to it; it notices her and bites. Then 1 casts Power Strike, and again once the quick slot's
    // sweep shows its rest is over. She attacks on after the blow, so the wolf may fall to her strikes
    // before the rest is over: the second cast then goes to the next wolf Home takes.
    ASSERT_TRUE(Client().process.WaitForStderr("corpse removed: 0x00040001 803", 3 * kStepWaitMs)) << Log();
    auto takeTheNextWolf = [&](std::string& wolf) {
        const size_t taken = Client().process.StderrSize();
        kit::TypeKeys(Client(), {"Home"});
        std::smatch m;
        std::string after;
        // The line of this press (the earlier fights' Home wrote one too).
        ASSERT_TRUE(Client().process.WaitUntil([&] {
            after = Client().Stderr().substr(taken);
            return std::regex_search(after, m, std::regex(R"(next monster: target 0x00040001 (80[1-3]))"));
        }, kStepWaitMs)) << after;
        wolf = m[1].str();
        // A wolf come back after its fall hunted her before: its new hunt and bite.
        const size_t hunts = demo.process.CountInStderr("wolf " + wolf + " hunts Lark");
        ASSERT_TRUE(demo.process.WaitForMoreInStderr("wolf " + wolf + " hunts Lark", hunts, kStepWaitMs)) << Log();
        const size_t bites = demo.process.CountInStderr("wolf " + wolf + " bites Lark");
        ASSERT_TRUE(demo.process.WaitForMoreInStderr("wolf " + wolf + " bites Lark", bites, kStepWaitMs)) << Log();
    };
    std::string picked;
    ASSERT_NO_FATAL_FAILURE(takeTheNextWolf(picked));
    // 2 first casts Iron Skin on her (bites 5 weaker for a minute), as a person with the potion's 69
    // life would: the wolf bites on in the demo's time while a starved client shows Power Strike's rest
    // over, and at full bites the second cast had to come within two seconds of the rest's end (it
    // came after her fall).
    kit::TypeKeys(Client(), {"2"});
    ASSERT_TRUE(Client().process.WaitForStderr("chat line 10: Iron Skin takes effect on you.\n", kStepWaitMs)) << Log();
    // The client takes no other skill within a second of a request (the paced loop runs at most 20
    // ticks a second).
    ASSERT_TRUE(kit::LetTicksPass(Client(), 24)) << Log();
    // Slot 0 of the bar the demo gave: Power Strike's icon shows whole there while the skill is ready,
    // and the cool-down sweep over it while it rests.
    const int cellX = int(w * 0.05 + 0.5) + 20, cellY = int(h * 0.12 + 0.5) + 4;
    auto ready = [&] {
        kit::WindowShot now;
        return now.Read(Client().x, Client().window) && kPowerStrikeIcon.ShowsIn(now, cellX - 8, cellY - 8, 48, 48);
    };
    ASSERT_TRUE(kit::WithinTicks(Client(), ready)) << "no Power Strike in slot 0";
    for (int cast = 1; cast <= 2; ++cast) {
        const std::string strike = "Lark strikes wolf " + picked + " for ";
        const size_t struck = demo.process.CountInStderr(strike);
        // 1, once: the slot shows the skill ready only once the client takes a press of it (the
        // demo's end of the rest come), so a person's press is never told the skill is not ready.
        const std::string refused = "skill use " + std::to_string(kPowerStrike) + " refused";
        const size_t skills = demo.process.CountInStderr("bytes) skill ("), refusals = Client().process.CountInStderr(refused);
        kit::TypeKeys(Client(), {"1"});
        ASSERT_TRUE(Client().process.WaitUntil([&] {
            return demo.process.CountInStderr("bytes) skill (") > skills || Client().process.CountInStderr(refused) > refusals;
        }, kStepWaitMs)) << Log();
        ASSERT_EQ(Client().process.CountInStderr(refused), refusals) << "cast " << cast << " refused\n" << Log();
        ASSERT_GT(demo.process.CountInStderr("bytes) skill ("), skills) << "cast " << cast << " sent nothing\n" << Log();
        ASSERT_TRUE(demo.process.WaitForMoreInStderr(strike, struck, kStepWaitMs)) << "cast " << cast << "\n" << Log();
        ASSERT_TRUE(Shot(shot, "fight-cast-" + std::to_string(cast)));
        if (cast == 2) break;
        // The slot shows its rest, then the skill ready again.
        EXPECT_TRUE(kit::WithinTicksAndTime(Client(), [&] { return !ready(); }, 40)) << "no sweep on the slot";
        ASSERT_TRUE(kit::WithinTicksAndTime(Client(), ready, 400, 60000)) << "the slot's rest never ended\n" << Log();
        ExpectTheBarFollowsTheBites();
        if (demo.process.CountInStderr("wolf " + picked + " died") > 0) {
            // Once its body has left: Home would take the body again.
            ASSERT_TRUE(Client().process.WaitForStderr("corpse removed: 0x00040001 " + picked, 3 * kStepWaitMs)) << Log();
            ASSERT_NO_FATAL_FAILURE(takeTheNextWolf(picked));
        }
    }
    ASSERT_TRUE(demo.process.WaitForStderr("wolf " + picked + " died", kStepWaitMs)) << Log();
    ExpectTheBarFollowsTheBites();
    EXPECT_EQ(demo.process.CountInStderr("Lark fell"), 0u) << Log();
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
    // Every line the fight printed (the blows, the bites, the skills, the loot) reads as a sentence.
    EXPECT_EQ(kit::UnreadableChatLines(Client().Stderr()), "");
}

class DemoPickingRoadClient : public FirstHourRoad {};

// In the town, the player a few steps ahead of the first row: the banker and the merchant now stand
// between the camera and her. A left click on the banker's drawn body takes him as the target, a
// right click on the merchant's opens his talk, a right click on the guide's name over his head opens
// the guide's, and a left click on the grass beside the guide is a click on the ground.
TEST_F(DemoPickingRoadClient, AClickPicksTheFigureDrawnUnderThePointerAndANamePicksItsOwnFigure) {
    ASSERT_NO_FATAL_FAILURE(Enter(2));
    const int w = Client().window.width, h = Client().window.height;
    ASSERT_NO_FATAL_FAILURE(WalkTo(w / 2, h * 62 / 100));
    kit::WindowShot shot;
    ASSERT_TRUE(Shot(shot, "pick-town"));
    // The largest body of the colour on the screen's one half.
    const auto largest = [&](bool left) {
        return [=](const std::vector<kit::FigureBody>& bodies) {
            for (const kit::FigureBody& b : bodies)
                if ((b.x < w / 2) == left) return b;
            return kit::FigureBody{};
        };
    };
    const kit::FigureBody banker = largest(true)(Bodies(shot, kit::kBlueCoat));
    ASSERT_GT(banker.pixels, 0) << "no banker in sight";
    const size_t targets = Client().process.CountInStderr(kit::WindowOpenTrace(screens::kTargetWindow));
    std::string line = ClickAndRead(banker.x, banker.y, 1);
    EXPECT_NE(line.find(EntityClicked(kBanker, kBankerId)), std::string::npos) << line << "\n" << Log();
    EXPECT_TRUE(Client().process.WaitForMoreInStderr(kit::WindowOpenTrace(screens::kTargetWindow), targets, kStepWaitMs));
    // The click walks her up to him: the merchant is looked for once the view stands.
    kit::FigureBody merchant;
    ASSERT_TRUE(kit::StandingBody(Client(), kit::kGreenCoat, largest(false), shot, merchant)) << "no merchant in sight\n"
                                                                                              << Log();
    const size_t talks = Client().process.CountInStderr(kit::WindowOpenTrace(screens::kNpcMenuWindow));
    line = ClickAndRead(merchant.x, merchant.y, 3);
    EXPECT_NE(line.find(EntityClicked(kMerchant, kMerchantId)), std::string::npos) << line << "\n" << Log();
    EXPECT_TRUE(Client().process.WaitForMoreInStderr(kit::WindowOpenTrace(screens::kNpcMenuWindow), talks, kStepWaitMs))
        << "no talk\n" << Log();
    // The guide's name over his head (his red coat the nearest to the right): a right click on it opens
    // his talk.
    // The guide's red coat, once the view stands: the only one right of the middle (the postman's is
    // far on the left), its lit and its shaded side (apart where a fold's edge is drawn dark) taken as
    // one body, aimed at in its larger part.
    const auto guideOf = [&](const std::vector<kit::FigureBody>& bodies) {
        kit::FigureBody guide;
        for (const kit::FigureBody& b : bodies) {
            if (b.x <= w / 2) continue;
            if (guide.pixels == 0) {
                guide = b;
                continue;
            }
            guide.left = std::min(guide.left, b.left), guide.right = std::max(guide.right, b.right);
            guide.top = std::min(guide.top, b.top), guide.bottom = std::max(guide.bottom, b.bottom);
            guide.pixels += b.pixels;
        }
        return guide;
    };
    kit::FigureBody guide;
    ASSERT_TRUE(kit::StandingBody(Client(), kit::kRedCoat, guideOf, shot, guide)) << "no guide in sight\n" << Log();
    shot.SaveIfAsked("pick-name");
    int nameX = 0, nameY = 0;
    ASSERT_TRUE(kit::FindNameAbove(shot, guide, nameX, nameY)) << "no name over the guide";
    // The talk window, open with the merchant's rows, takes the guide's greeting and rows.
    const size_t greetings = Client().process.CountInStderr("npc greeting: ");
    line = ClickAndRead(nameX, nameY, 3);
    EXPECT_NE(line.find(EntityClicked(kGuide, kGuideId)), std::string::npos) << line << "\n" << Log();
    EXPECT_TRUE(Client().process.WaitForMoreInStderr("npc greeting: ", greetings, kStepWaitMs)) << "no talk\n" << Log();
    // The grass just beside the guide's drawn body (inside his collision box, which reaches past his
    // coat): a click there is a click on the ground. The talk walked her up to him: he is looked for
    // again once the view stands.
    ASSERT_TRUE(kit::StandingBody(Client(), kit::kRedCoat, guideOf, shot, guide)) << "the guide does not stand in sight\n"
                                                                                  << Log();
    shot.SaveIfAsked("pick-beside");
    int besideX = guide.right + 6;
    while (besideX < guide.right + 12 && !kit::MeadowGreen(shot.At(besideX, guide.y))) ++besideX;
    ASSERT_TRUE(kit::MeadowGreen(shot.At(besideX, guide.y))) << "no grass beside the guide's coat at " << guide.left << "-"
                                                                << guide.right << ", " << guide.y;
    line = ClickAndRead(besideX, guide.y, 1);
    EXPECT_NE(line.find("left click on the ground"), std::string::npos) << line << "\n" << Log();
}

}  // namespace first_fight
