// The real client in the game frame against the server double, read back as a person reads it: the
// character window's value labels, the option window's captions and the rows of an item's tool tip
// are drawn as text (light pixels in their boxes), not left blank.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace window_texts {

constexpr uint32_t kPlayerType = 0x30180;          // the sample human male
constexpr uint32_t kSword = 3001, kSwordId = 0x95;  // the short sword (data/tables/ItemWeapon.tsv)
const kit::IconPicture kSwordIcon("icon_sword.qtx");

// Text pixels: every channel light (the white of the labels and captions, not the frame's tan).
bool Light(uint32_t p) { return (p >> 16 & 0xFF) > 0xC8 && (p >> 8 & 0xFF) > 0xC8 && (p & 0xFF) > 0xC8; }

// Light pixels of a box that the earlier shot did not have there (the sky behind is light too).
int LightIn(const kit::WindowShot& shot, const kit::WindowShot& before, int x, int y, int w, int h) {
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            n += Light(shot.At(xx, yy)) && !kit::WindowShot::Near(shot.At(xx, yy), before.At(xx, yy), 8) ? 1 : 0;
    return n;
}

struct Box {
    int x, y, w, h;
    const char* what;
};

class WindowTextsClient : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        kit::QrItemBytes sword;
        sword.type = kSword, sword.id = kSwordId, sword.inventory = 1, sword.slot = 0, sword.attribute6 = 15;
        road.scene.items.push_back(sword.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        kit::WindowShot settled;
        kit::WaitForStillScreen(road.client, settled, 15000);
        // A first key focuses the game window, as a person's first key or click does.
        Key("Shift_L");
    }
    void TearDown() override { road.client.process.Kill(); }

    void Key(const char* name) {
        road.client.x.SendKey(road.client.window.window, name, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        road.client.x.SendKey(road.client.window.window, name, false);
    }
    kit::WindowShot Shot(const std::string& name) {
        kit::WindowShot shot;
        shot.Read(road.client.x, road.client.window);
        shot.SaveIfAsked(name);
        return shot;
    }
    // Waits until every box shows text; the boxes without are named in missing.
    bool AllLit(const std::vector<Box>& boxes, const kit::WindowShot& before, const std::string& name,
                std::string& missing, int timeoutMs = 6000) {
        const bool lit = kit::Eventually([&] {
            const kit::WindowShot shot = Shot(name);
            missing.clear();
            for (const Box& b : boxes)
                if (LightIn(shot, before, b.x, b.y, b.w, b.h) < 6) missing += std::string(" ") + b.what;
            return missing.empty();
        }, timeoutMs);
        return lit;
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
};

TEST_F(WindowTextsClient, CharacterLabelsOptionCaptionsAndToolTipRowsAreDrawn) {
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;

    // The character window's status page at (20, 60): the six base stats, the stat points and the
    // right column's first, sixth and last rows are labelled left of their values.
    const int sx = 20, sy = 60;
    std::vector<Box> labels;
    const char* left[] = {"Strength", "Health", "Intellect", "Dexterity", "Mentality", "Quickness"};
    for (int k = 0; k < 6; ++k) labels.push_back({sx + 10, sy + 120 + 20 * k, 68, 14, left[k]});
    labels.push_back({sx + 10, sy + 244, 68, 14, "Stat Points"});
    labels.push_back({sx + 150, sy + 120, 75, 14, "Melee"});
    labels.push_back({sx + 150, sy + 190, 75, 14, "Life"});
    labels.push_back({sx + 150, sy + 316, 75, 14, "Weight"});
    std::string missing;
    const kit::WindowShot closed = Shot("texts-before");
    Key("c");
    EXPECT_TRUE(AllLit(labels, closed, "texts-character", missing)) << "unlabelled:" << missing << "\n" << client.Stderr();
    client.x.MovePointer(client.window.window, 5, 5);
    const std::string characterClosed = kit::WindowClosedTrace(screens::kCharacterWindow);
    const size_t closes = client.process.CountInStderr(characterClosed);
    Key("c");
    ASSERT_TRUE(client.process.WaitForMoreInStderr(characterClosed, closes, 20000)) << client.Stderr();

    // The option window (300 x 300, centred) on its video page: switch and slider captions.
    const int ox = W / 2 - 150, oy = H / 2 - 150;
    const std::vector<Box> captions = {{ox + 30, oy + 90, 100, 16, "Water reflection"},
                                       {ox + 30, oy + 110, 100, 16, "Post effects"},
                                       {ox + 10, oy + 148, 126, 16, "Visible objects"},
                                       {ox + 10, oy + 228, 126, 16, "Effect strength"},
                                       {ox + 30, oy + 270, 120, 16, "Plain look"}};
    kit::WindowShot noOptions;
    ASSERT_TRUE(kit::WaitForStillScreen(client, noOptions, 20000)) << "the screen never stood still";
    noOptions.SaveIfAsked("texts-no-options");
    Key("o");
    const bool open = AllLit(captions, noOptions, "texts-options", missing, 15000);
    EXPECT_TRUE(open) << "no caption:" << missing << "\n" << client.Stderr();
    Key("o");

    // The bag (key I); the pointer over the sword: the tool tip shows at least two rows of text.
    Key("i");
    std::vector<std::pair<int, int>> swords;
    kit::WindowShot parked;
    ASSERT_TRUE(kit::Eventually([&] {
        return parked.Read(client.x, client.window) &&
               (swords = kSwordIcon.Find(parked, 0, 0, client.window.width, client.window.height)).size() == 1;
    }, 15000)) << swords.size() << " swords shown\n" << client.Stderr();
    client.x.MovePointer(client.window.window, 5, 5);
    ASSERT_TRUE(kit::WaitForStillScreen(client, parked, 20000)) << "the screen never stood still";
    parked.SaveIfAsked("texts-bag");
    const int l = swords[0].first - 16, t = swords[0].second - 16, r = l + 31, b = t + 31;  // the sword's cell
    client.x.MovePointer(client.window.window, swords[0].first, swords[0].second);
    int rows = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        const kit::WindowShot tip = Shot("texts-tooltip");
        // Bands of rows holding new light pixels, away from the icon itself.
        rows = 0;
        bool inBand = false;
        for (int y = 0; y < tip.height; ++y) {
            int fresh = 0;
            for (int x = 0; x < tip.width; ++x)
                if (Light(tip.At(x, y)) && !Light(parked.At(x, y)) && (x < l - 4 || x > r + 4 || y < t - 4 || y > b + 4))
                    ++fresh;
            if (fresh >= 3 && !inBand) ++rows;
            inBand = fresh >= 3;
        }
        return rows >= 2;
    }, 6000)) << rows << " rows of text in the tool tip\n" << client.Stderr();
}

}  // namespace window_texts
