// The real client in the game frame against the server double: a treasure box appears beside the
// player and the double's hand-written 630-byte open answer with two short swords opens the box
// window (41) with their icons in its first two places; a double click (X events) on the first asks
// for it (0x1411) and the close button tells the server the window closed (0x140F). The merged
// mini-map bar's meeting-place button opens the countdown (313); 20 s later the player is moved to
// the sample's one meeting point and the server hears the move (0x8002, kind 15). Every request
// body is written out here byte by byte.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace magic_box_road_test {

constexpr uint32_t kPlayerType = 0x30180;
// The box: entity kind 49, the sample box 2001 (0x7D1), and its id.
constexpr uint32_t kBoxType = 0x3107D1, kBoxId = 0x2345;
// The generated short sword and its icon's colour; the box window's frame picture (92 60 24).
constexpr uint32_t kSword = 3001;
const kit::IconPicture kSwordIcon("icon_sword.qtx");
constexpr uint32_t kBoxFrame = 0x5C3C18;
// "Treasure.ui" (240 x 160): places at (12, 30) and (12, 68), 32 x 32; the close button at (214, 2).
constexpr int kPlaceX = 12, kFirstPlaceY = 30, kPlacePitch = 38, kCloseX = 224, kCloseY = 12;

struct Rect {
    int x, y, w, h;
};

class MagicBoxRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        ASSERT_TRUE(kit::LetATickPass(road.client));
    }
    void TearDown() override { road.client.process.Kill(); }

    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    bool IconIn(const Rect& cell) {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return false;
        return kSwordIcon.ShowsIn(shot, cell.x, cell.y, cell.w, cell.h);
    }
    Rect Place(int i) const { return Rect{box.x + kPlaceX, box.y + kFirstPlaceY + kPlacePitch * i, 32, 32}; }
    // The box window by its frame colour: the top-left end of the first run of 200 frame pixels.
    bool FindBox() {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            for (int row = 0; row < shot.height; ++row) {
                int run = 0;
                for (int col = 0; col < shot.width; ++col) {
                    run = kit::WindowShot::Near(shot.At(col, row), kBoxFrame, 3) ? run + 1 : 0;
                    if (run == 200) {
                        box = Rect{col - 199, row, 240, 160};
                        return true;
                    }
                }
            }
            return false;
        }, 5000);
    }
    // The pointer rests on the point a moment before the press, as a person's hand does.
    void PointAt(int x, int y) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::vector<uint8_t> Body(uint16_t opcode) {
        for (const auto& frame : road.server.Received())
            if (frame.opcode == opcode) return frame.body;
        return {};
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    Rect box{};
};

TEST_F(MagicBoxRoad, TheBoxShowsItsItemsTakesOneByDoubleClickAndTheMeetingPlaceMovesThePlayer) {
    const auto& scene = road.scene;
    const auto window = road.client.window.window;
    // The box appears beside the player (the 51-byte appear).
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::BodyOf(kit::LeBytes()
                                                        .U32(kBoxType).U32(kBoxId).F32(scene.x + 100.0f).F32(scene.y)
                                                        .F32(scene.z).F32(0).F32(0).F32(0)
                                                        .I32(100).I32(100).I32(0).I32(0).U16(1).U8(0))));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    // The open answer: result 0, the box, no key item, two items counted, two sword records.
    kit::LeBytes open(630);
    open.At(0).U8(0).U32(kBoxType).U32(kBoxId).At(19).U8(2);
    for (int i = 0; i < 2; ++i) {
        kit::QrItemBytes sword;
        sword.type = kSword;
        sword.id = 0x71 + uint32_t(i);
        sword.stack = 1;
        open.At(20 + 61 * i).Bytes(sword.Bytes());
    }
    ASSERT_TRUE(road.server.SendFrame(0x140D, kit::BodyOf(open)));
    const bool found = FindBox();
    SaveShot("magicbox-open");
    ASSERT_TRUE(found) << road.client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return IconIn(Place(0)) && IconIn(Place(1)); }, 5000)) << road.client.Stderr();
    EXPECT_FALSE(IconIn(Place(2)));

    // A double click on the first place: {box id, item type}.
    road.server.ClearReceived();
    const Rect first = Place(0);
    PointAt(first.x + 16, first.y + 16);
    ASSERT_TRUE(road.client.x.DoubleClick(window, first.x + 16, first.y + 16, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1411, 5000)) << road.client.Stderr();
    EXPECT_EQ(Body(0x1411), (std::vector<uint8_t>{0x45, 0x23, 0x00, 0x00, 0xB9, 0x0B, 0x00, 0x00}));

    // The close button: {box type word, box id}; the window is gone.
    road.server.ClearReceived();
    PointAt(box.x + kCloseX, box.y + kCloseY);
    ASSERT_TRUE(road.client.x.Click(window, box.x + kCloseX, box.y + kCloseY, 1));
    ASSERT_TRUE(road.WaitForRequest(0x140F, 5000)) << road.client.Stderr();
    EXPECT_EQ(Body(0x140F), (std::vector<uint8_t>{0xD1, 0x07, 0x31, 0x00, 0x45, 0x23, 0x00, 0x00}));
    EXPECT_TRUE(kit::Eventually([&] { return !IconIn(Place(1)); }, 3000));
    SaveShot("magicbox-closed");

    // The merged bar under the mini map: the meeting place is its second button (24 x 24, 30 pixels
    // apart from 30 under the map, 32 in from its right edge).
    const int W = road.client.window.width, H = road.client.window.height;
    const int bx = W - 4 - 32 + 12, by = 4 + 176 + 30 + 30 + 12;
    kit::WindowShot quiet;
    ASSERT_TRUE(quiet.Read(road.client.x, road.client.window));
    road.server.ClearReceived();
    PointAt(bx, by);
    ASSERT_TRUE(road.client.x.Click(window, bx, by, 1));
    const auto opened = std::chrono::steady_clock::now();
    // The countdown dialog stands over the middle of the screen.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot s;
        return s.Read(road.client.x, road.client.window) &&
               s.CountIn(0xFFFFFF, 40, W / 2 - 100, H / 2 - 60, 200, 120) >
                   quiet.CountIn(0xFFFFFF, 40, W / 2 - 100, H / 2 - 60, 200, 120) + 20;
    }, 3000)) << road.client.Stderr();
    SaveShot("meetplace-open");
    // Waited for as it comes: the time it took shows the player did not move before the end.
    ASSERT_TRUE(road.WaitForRequest(0x8002, 35000)) << road.client.Stderr();
    // The countdown runs on the game's frame clock, which strays from the wall clock while frames
    // come unevenly (a loaded or sanitized client): its step follows the measured frame rate a second
    // or two late, so after a slow spell it runs fast for a while (18.4 s of 20 seen on two busy cores).
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count(), 17.0);
    // The group's one point (1000, 0, 1000) put on the ground (the sample terrain lies at 3910.8872
    // there: float bits 0x45746E32), kind 15, the zone value 0 (no return point was named), and the
    // value of the portal nearest where the player stood (PORTAL_ENT_TEMPLE_01, 97).
    EXPECT_EQ(Body(0x8002), (std::vector<uint8_t>{0x00, 0x00, 0x7A, 0x44, 0x32, 0x6E, 0x74, 0x45, 0x00, 0x00, 0x7A,
                                                   0x44, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00}));
    SaveShot("meetplace-moved");
}

}  // namespace magic_box_road_test
