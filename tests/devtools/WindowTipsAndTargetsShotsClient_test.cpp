// The windows a new player meets first, given their content as he meets them (another player's menu
// and speech bubble, an NPC's talk menu with the target window on it, a wolf clicked, an item's and a
// pet's explanations from the bag, the pet summoned, a recipe learned, the war's banner, the
// battle-time flames and a murderer's revive window) and pictured: each picture shows the window drawn
// whole, its ground and its captions, not the world behind an empty rectangle.
#include "devtools/WindowShots.h"
#include "support/PictureFiles.h"
#include "support/TargetsAndTipsShots.h"
#include "support/TestKit.h"
#include "support/WindowShotsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tips_and_targets_shots {

using kit::Picture;

constexpr uint32_t kSword = 3001, kSwordId = 0x95;  // the short sword (ItemWeapon.tsv)

class WindowTipsAndTargetsShotsClient : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        kit::QrItemBytes sword;
        sword.type = kSword, sword.id = kSwordId, sword.inventory = 1, sword.slot = 0, sword.attribute6 = 15;
        road.scene.items.push_back(sword.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why, std::string("setvariable ") + CWindowShots::kVariable + " " + shots + "\n"))
            << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    // The picture of window id; with KAVEL_TEST_SHOTS a copy goes there to look at.
    Picture PictureOf(int id) {
        Picture picture;
        EXPECT_TRUE(kit::ReadPpm(shots + "/" + std::to_string(id) + ".ppm", picture)) << id << " not pictured";
        if (const char* folder = std::getenv("KAVEL_TEST_SHOTS"); folder && *folder)
            std::ofstream(std::string(folder) + "/window-" + std::to_string(id) + ".ppm", std::ios::binary)
                << std::ifstream(shots + "/" + std::to_string(id) + ".ppm", std::ios::binary).rdbuf();
        return picture;
    }

    kit::TempDataRoot root;
    const std::string shots = root.Path() + "/shots";
    kit::GameRoad road;
};

// What must show in a window's picture: a share of its ground, and inks in rectangles of it (light
// strokes of a caption, pixels of a colour, or pixels away from a colour: a picture drawn on a ground).
enum class Ink { kLight, kNear, kAway };
struct Mark {
    const char* what;
    Ink ink;
    uint32_t colour;
    int x, y, w, h, atLeast;
};
struct Look {
    int id;
    uint32_t ground;  // 0: drawn over the world by design
    int groundPercent;
    std::vector<Mark> marks;
};

int Count(const Picture& picture, const Mark& mark) {
    int n = 0;
    for (int y = std::max(0, mark.y); y < std::min(picture.height, mark.y + mark.h); ++y)
        for (int x = std::max(0, mark.x); x < std::min(picture.width, mark.x + mark.w); ++x) {
            const uint32_t p = picture.rgb[size_t(y) * size_t(picture.width) + size_t(x)];
            const bool light = (p >> 16 & 0xFF) > 0xA0 && (p >> 8 & 0xFF) > 0xA0 && (p & 0xFF) > 0xA0;
            const bool near = kit::WindowShot::Near(p, mark.colour, 24);
            n += mark.ink == Ink::kLight ? light : mark.ink == Ink::kNear ? near : !near;
        }
    return n;
}

constexpr uint32_t kMenuGround = 0x246478;    // float_menu.qtx
constexpr uint32_t kBubbleGround = 0xFAFAF0;  // notice_bubble.qtx
constexpr uint32_t kTalkGround = 0x3A2C1E;    // npctalk_frame.qtx
constexpr uint32_t kTipGround = 0x1A1F2A;     // the explanation's nine-part frame
constexpr uint32_t kPetGround = 0x283454;     // pet_explain_frame.qtx
constexpr uint32_t kPreviewGround = 0x0E1922; // inset_128x128.qtx
constexpr uint32_t kLife = 0xC81E1E;          // the target's life bar
constexpr uint32_t kServiceRow = 0xFFFF00;    // the talk menu's service rows
constexpr uint32_t kBannerGround = 0xC82828;  // areawin_banner0.qtx: "THE WAR BEGINS"
constexpr uint32_t kReviveGround = 0x5A1E5A;  // revive_back.qtx
constexpr uint32_t kPetWindowGround = 0x221E30;  // the pet window's frame (Pet_1.ui)
constexpr uint32_t kHunger = 0xE69614;           // its hunger gauge
constexpr uint32_t kRecipePlaque = 0x10304A;  // craft_recipe.qtx: "RECIPE LEARNED"
constexpr uint32_t kDarkText = 0x383836;      // the bubble's letters

const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {193, kMenuGround, 12, {{"the player's name", Ink::kLight, 0, 4, 2, 92, 20, 15},
                                {"Attack", Ink::kLight, 0, 4, 24, 92, 20, 15},
                                {"Party invite", Ink::kLight, 0, 4, 134, 92, 20, 15},
                                {"Close", Ink::kLight, 0, 4, 200, 92, 20, 15}}},
        {81, kBubbleGround, 30, {{"the line's letters", Ink::kNear, kDarkText, 0, 0, 1000, 1000, 40}}},
        {192, kTalkGround, 60, {{"the greeting", Ink::kLight, 0, 10, 30, 240, 40, 50},
                                {"the service rows", Ink::kNear, kServiceRow, 10, 30, 240, 260, 30}}},
        {20, 0, 0, {{"the NPC's name", Ink::kLight, 0, 20, 2, 150, 14, 15},
                    {"its life", Ink::kNear, kLife, 10, 18, 178, 8, 178 * 8 * 3 / 4}}},
        {501, 0, 0, {{"the wolf's name", Ink::kLight, 0, 20, 2, 150, 14, 15},
                     {"its life", Ink::kNear, kLife, 10, 18, 178, 8, 178 * 8 * 3 / 4}}},
        {44, kTipGround, 50, {{"the sword's picture", Ink::kAway, kTipGround, 8, 8, 32, 32, 100},
                              {"its name", Ink::kLight, 0, 48, 10, 160, 16, 20},
                              {"its lines", Ink::kLight, 0, 8, 48, 224, 120, 60}}},
        {47, kPetGround, 40, {{"the title", Ink::kLight, 0, 8, 4, 200, 16, 15},
                              {"the pet", Ink::kAway, kPreviewGround, 56, 36, 128, 128, 800}}},
        {86, kReviveGround, 30, {{"the first revive point", Ink::kLight, 0, 8, 8, 224, 20, 20},
                                 {"the minutes left", Ink::kLight, 0, 8, 152, 224, 14, 15},
                                 {"Revive", Ink::kLight, 0, 80, 172, 80, 22, 10}}},
        {50, kPetWindowGround, 30, {{"the hunger left, half the gauge", Ink::kNear, kHunger, 50, 30, 180, 10, 90 * 4}}},
        {372, kRecipePlaque, 40, {{"its words", Ink::kLight, 0, 0, 0, 256, 64, 100}}},
        {309, kBannerGround, 50, {{"its words", Ink::kLight, 0, 0, 0, 320, 64, 150}}},
    };
    return looks;
}

TEST_F(WindowTipsAndTargetsShotsClient, TheMenusBubbleTargetsAndItemTipsAreDrawnWholeWhereAPlayerMeetsThem) {
    kit::TargetsAndTipsPlace place;
    place.x = road.scene.x, place.y = road.scene.y, place.z = road.scene.z;
    EXPECT_NO_FATAL_FAILURE(kit::MeetTheTargetsAndTips(road, root, place));
    for (const Look& look : Looks()) {
        const Picture picture = PictureOf(look.id);
        if (picture.width <= 0) continue;
        if (look.ground) {
            const Mark all{"ground", Ink::kNear, look.ground, 0, 0, picture.width, picture.height, 0};
            EXPECT_GE(Count(picture, all) * 100, look.groundPercent * picture.width * picture.height)
                << look.id << ": too little of its ground";
        }
        for (const Mark& mark : look.marks) EXPECT_GE(Count(picture, mark), mark.atLeast) << look.id << ": " << mark.what;
    }
    // The battle-time flames, pictured in the screen's corner.
    EXPECT_GT(PictureOf(504).width, 0);
    EXPECT_TRUE(kit::BattleTimeBurns(shots + "/504.ppm")) << "no flames in the corner";
}

}  // namespace tips_and_targets_shots
