// The getting-started help as a new player meets it on the README's run command: a character made on
// the character screen and Start; the help stands in the middle above the chat (540 x 320), its first
// steps on the left and its keys on the right, each a list over its own dark field. The first list
// is longer than its field: its scroll bar's down arrow shows its later lines. The X closes it, and
// the screen shows the menu bar's pictures and the mini status alone at the top left; turned along
// the town's rows, the NPCs' name tags stand stacked, each readable.
#include "support/DemoWalk.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace demo_getting_started_road {

constexpr uint32_t kFrame = 0x283454;  // the window's frame colour (40, 52, 84)
constexpr uint32_t kField = 0x181E30;  // each list's field (24, 30, 48)
constexpr uint32_t kPlate = 0x1C243C;  // the menu bar buttons' plates (28, 36, 60)
// Each list's field in the window: 254 x 258 at 10, 52 and 276, 52.
constexpr int kFieldTop = 52, kFieldWidth = 254, kFieldHeight = 258, kFirstLeft = 10, kKeysLeft = 276;

TEST(DemoGettingStartedRoadClient, ANewCharacterReadsItsFirstStepsAndKeysScrollsTheStepsAndClosesIt) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::HandWalk walk;
    kit::ShownClient& client = walk.client;
    std::string why;
    ASSERT_TRUE(kit::StartDemoWalk(client, walk.root, why, 0)) << why;
    ASSERT_TRUE(kit::LogInByHand(client, "demo", "demo", why)) << why;
    ASSERT_TRUE(kit::CreateCharacterByHand(client, "sorrel", why)) << why;
    ASSERT_TRUE(kit::StartByHand(client, why)) << why;
    ASSERT_TRUE(walk.Logged("character sorrel is shown the getting-started help")) << client.Stderr();
    ASSERT_TRUE(walk.Logged("window 311 open")) << client.Stderr();

    const kit::GettingStartedHelp help(client);
    kit::WindowShot shot;
    // Drawn whole: its frame round it, both fields, and lines of light letters in each list and in
    // the title bar.
    ASSERT_TRUE(kit::Eventually([&] {
        return kit::ReadDrawnShot(client, shot) && shot.CountIn(kFrame, 6, help.x + 266, help.y + 60, 8, 240) > 1000 &&
               shot.CountLightIn(help.x + kKeysLeft, help.y + kFieldTop, kFieldWidth, kFieldHeight) > 400;
    }, 20000)) << "no help drawn";
    shot.SaveIfAsked("getting-started");
    EXPECT_GT(shot.CountIn(kField, 8, help.x + kFirstLeft, help.y + kFieldTop, kFieldWidth, kFieldHeight), 20000);
    EXPECT_GT(shot.CountIn(kField, 8, help.x + kKeysLeft, help.y + kFieldTop, kFieldWidth, kFieldHeight), 20000);
    const int steps = shot.CountLightIn(help.x + kFirstLeft, help.y + kFieldTop, kFieldWidth - 14, kFieldHeight);
    EXPECT_GT(steps, 600) << "no first steps";
    EXPECT_GT(shot.CountLightIn(help.x + 150, help.y + 2, 240, 20), 60) << "no title";

    // The down arrow of the first list's scroll bar (its last 12 pixels, right in the field).
    const kit::WindowShot before = shot;
    for (int click = 0; click < 6; ++click)
        ASSERT_TRUE(client.x.Click(client.window.window, help.x + kFirstLeft + 248, help.y + kFieldTop + kFieldHeight - 6, 1));
    int changed = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!kit::ReadDrawnShot(client, shot)) return false;
        changed = 0;
        for (int y = help.y + kFieldTop; y < help.y + kFieldTop + kFieldHeight; ++y)
            for (int x = help.x + kFirstLeft; x < help.x + kFirstLeft + kFieldWidth - 14; ++x) changed += shot.At(x, y) != before.At(x, y);
        return changed > 500;
    }, 10000)) << "the first steps did not scroll (" << changed << " pixels changed)";
    shot.SaveIfAsked("getting-started-scrolled");
    EXPECT_GT(shot.CountLightIn(help.x + kFirstLeft, help.y + kFieldTop, kFieldWidth - 14, kFieldHeight), 600) << "no later steps";
    EXPECT_EQ(walk.Count("window 311 closed"), 0u) << "a click on its list closed it";

    // The X closes it: the world shows where it stood.
    ASSERT_TRUE(kit::CloseGettingStartedHelp(client, why)) << why;
    ASSERT_TRUE(kit::Eventually([&] {
        return kit::ReadDrawnShot(client, shot) &&
               shot.CountIn(kField, 8, help.x + kKeysLeft, help.y + kFieldTop, kFieldWidth, kFieldHeight) < 2000;
    }, 10000)) << "the help stayed on screen";
    shot.SaveIfAsked("getting-started-closed");

    // The screen a new player then meets. The menu bar along the bottom (612 x 36 at the left edge):
    // the start button and the fifteen window buttons (32 x 32, 36 apart from 38, 2) each show their
    // window's sign on a dark plate (28, 36, 60) above its name, not a bare face.
    const int barY = client.window.height - 36;
    EXPECT_GT(shot.CountIn(kPlate, 6, 0, barY, 36, 36), 150) << "the start button shows no picture";
    for (int button = 0; button < 15; ++button)
        EXPECT_GT(shot.CountIn(kPlate, 6, 38 + 36 * button, barY + 2, 32, 32), 100) << "button " << button << " shows no picture";
    // The mini status of a character that has not transcended stands at the top left with no
    // transcendence band above it: its name bar (220 x 14 at 40, 0) is there, not a dark band (16, 19,
    // 26); the bar's right part holds no letters.
    EXPECT_LT(shot.CountIn(0x10131A, 6, 180, 2, 70, 10), 20) << "a transcendence band over the mini status";

    // The town's people, the camera turned right along their rows: the name tags of NPCs standing
    // near each other stack, each whole and none over another's letters. The client traces where the
    // frame's NPC names stand; each tag's left and right thirds show letters of the NPC colour.
    const std::regex names(R"(npc names: (\d+) drawn, (\d+) over each other:([-0-9, ]*))");
    struct Tag {
        int left, top, right, bottom;
    };
    const auto lastTags = [&](int& over) {
        std::vector<Tag> tags;
        const std::string log = client.Stderr();
        std::smatch last;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), names); it != std::sregex_iterator(); ++it) last = *it;
        over = last.empty() ? -1 : std::stoi(last[2]);
        std::istringstream rects(last.empty() ? "" : last[3].str());
        Tag t{};
        char comma = 0;
        while (rects >> t.left >> comma >> t.top >> comma >> t.right >> comma >> t.bottom) tags.push_back(t);
        return tags;
    };
    // The NPC names' yellow (238, 248, 127) however the letters blend into the sky or the grass.
    const auto letters = [&](int x, int y, int w, int h) {
        int n = 0;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) {
                const uint32_t c = shot.At(col, row);
                const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                n += r > 170 && g > 170 && b < std::min(r, g) - 50;
            }
        return n;
    };
    size_t most = 0;
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(walk.TurnCamera(true, 4));
        // The camera comes to rest: the tags traced before the shot stand where they stood after it.
        int over = -1;
        std::vector<Tag> tags;
        ASSERT_TRUE(kit::Eventually([&] {
            int after = -1;
            tags = lastTags(over);
            if (!walk.Tick() || !kit::ReadDrawnShot(client, shot)) return false;
            const std::vector<Tag> again = lastTags(after);
            return again.size() == tags.size() &&
                   std::equal(tags.begin(), tags.end(), again.begin(), [](const Tag& p, const Tag& q) {
                       return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
                   });
        }, 10000)) << "the tags never came to rest";
        shot.SaveIfAsked("getting-started-town-" + std::to_string(turn));
        EXPECT_EQ(over, 0) << "turn " << turn;
        most = std::max(most, tags.size());
        for (size_t i = 0; i < tags.size(); ++i) {
            const Tag& t = tags[i];
            for (size_t j = i + 1; j < tags.size(); ++j)
                EXPECT_FALSE(t.left < tags[j].right && tags[j].left < t.right && t.top < tags[j].bottom && tags[j].top < t.bottom)
                    << "turn " << turn << ": tags " << i << " and " << j << " over each other";
            // A tag at the window's edge is cut by it, not by another tag.
            if (t.left < 0 || t.top < 0 || t.right > client.window.width || t.bottom > client.window.height) continue;
            const int third = (t.right - t.left) / 3, h = t.bottom - t.top;
            const std::string at = "turn " + std::to_string(turn) + ": the tag at " + std::to_string(t.left) + ", " +
                                   std::to_string(t.top) + " (" + std::to_string(t.right - t.left) + " x " + std::to_string(h) + ")";
            EXPECT_GT(letters(t.left, t.top, third, h), 4) << at << ": its left third";
            EXPECT_GT(letters(t.right - third, t.top, third, h), 4) << at << ": its right third";
        }
    }
    EXPECT_GE(most, 3u) << "the turn met no group of NPCs";
    EXPECT_EQ(walk.Unanswered(), "");
}

}  // namespace demo_getting_started_road
