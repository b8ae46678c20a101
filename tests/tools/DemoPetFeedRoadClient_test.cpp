// The real client feeding the demo world's teleport pet by clicks: Demo bought the pet and its food at
// the pet keeper beforehand as a client's bytes, then the real client goes straight to the demo's gate.
// A double click on the pet in the bags summons it; a click on its status opens the pet's window; the
// food carried from the bags onto the window's food slot stays there, and Feed gives it to the pet: the
// demo answers with the food eaten (its id and the stack left), so the client takes it out of the bags.
// A pet that fell with its owner is revived by clicks in the window its revival scroll opens.
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace demo_pet_feed_road {

constexpr uint32_t kPetKeeper = 0x50008, kPetKeeperId = 661, kTeleportPet = 0x3E0003, kPetFood = 0x2F1001,
                   kRevivalScroll = 0x2F1003, kRebirthCountUp = 0x2F1004;
constexpr uint32_t kPetFrame = 0x221E30;
const kit::IconPicture kPetIcon("icon_pet.qtx"), kFoodIcon("icon_food.qtx"), kScrollIcon("icon_scroll_green.qtx"),
    kCountUpIcon("icon_crystal.qtx");

bool BuyThePetAndItsFood(kit::DemoServer& demo, std::string& why) {
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    std::vector<uint8_t> b;
    for (const auto& [goods, count] : {std::pair<uint32_t, uint8_t>{kTeleportPet, 1}, {kPetFood, 1}})
        if (!link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kPetKeeper).U32(kPetKeeperId).U32(goods).At(16).U8(count)), b) ||
            b.at(0) != 0)
            return why = "not bought\n" + demo.process.Stderr(), false;
    return true;
}

// The box of the pet frame's pixels left of the inventory at the right edge (the icons' dark ground
// there comes near the frame's colour).
bool PetFrameBox(const kit::WindowShot& shot, int& left, int& top, int& right, int& bottom, int& count) {
    left = shot.width, top = shot.height, right = -1, bottom = -1, count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width - 301; ++x)
            if (kit::WindowShot::Near(shot.At(x, y), kPetFrame, 4)) {
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                ++count;
            }
    return count > 0;
}

// The middle of the first icon of the picture in the inventory at the right edge.
bool BagIcon(kit::ShownClient& client, const kit::IconPicture& picture, int& x, int& y) {
    return kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        const auto icons = picture.Find(shot, client.window.width - 301, 0, 301, client.window.height);
        if (icons.empty()) return false;
        x = icons[0].first, y = icons[0].second;
        return true;
    }, 10000);
}

TEST(DemoPetFeedRoadClient, FoodCarriedOntoThePetWindowsSlotIsFedWithItsButton) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(BuyThePetAndItsFood(demo, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    auto demoSaid = [&](const std::string& line) {
        return kit::Eventually([&] { return demo.process.Stderr().find(line) != std::string::npos; }, 20000);
    };

    // The bags (I); a double click on the pet summons it; a click on its status opens its window.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    int petX = 0, petY = 0;
    ASSERT_TRUE(BagIcon(client, kPetIcon, petX, petY)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, petX, petY));
    ASSERT_TRUE(demoSaid("pet summoned (")) << demo.process.Stderr();
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(kPetFrame, 4, 0, 131, 180, 30) > 2000;
    }, 8000)) << "no pet status";
    ASSERT_TRUE(client.x.Click(client.window.window, 90, 150, 1));
    int wx = -1, wy = -1;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        // The window's outer column keeps its colour from below the title to its last row (the bevel
        // and the text lie inside it): the leftmost column with a run that long is its left edge, and
        // the run's end its last row, 330 below its top.
        for (int x = 0; x < shot.width; ++x) {
            int run = 0;
            for (int y = 0; y < shot.height; ++y) {
                run = kit::WindowShot::Near(shot.At(x, y), kPetFrame, 4) ? run + 1 : 0;
                const bool ends = run >= 300 && (y + 1 == shot.height || !kit::WindowShot::Near(shot.At(x, y + 1), kPetFrame, 4));
                if (ends && y - 329 >= 0) {
                    wx = x, wy = y - 329;
                    return true;
                }
            }
        }
        return false;
    }, 8000)) << "no pet window\n" << client.Stderr();

    // The food carried from the bags onto the food slot (10, 28; 32 x 32): pressed, moved, released.
    int foodX = 0, foodY = 0;
    ASSERT_TRUE(BagIcon(client, kFoodIcon, foodX, foodY)) << client.Stderr();
    const int slotX = wx + 26, slotY = wy + 44;
    ASSERT_TRUE(kit::CarryItem(client, foodX, foodY, slotX, slotY));
    // The slot shows the food's icon.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && kFoodIcon.ShowsIn(shot, wx + 10, wy + 28, 32, 32);
    }, 5000)) << "no food in the slot; window at " << wx << ", " << wy << "; food from " << foodX << ", " << foodY;
    kit::WindowShot slotShot;
    if (slotShot.Read(client.x, client.window)) slotShot.SaveIfAsked("demo-pet-food-slot");

    // Feed (120, 300; 52 x 22). The feed line (the pet's feed experience against its next level, 274
    // below the window's top, left of where Feed's tip shows) as drawn before.
    const auto feedLine = [&](const kit::WindowShot& shot) {
        std::vector<uint32_t> row;
        for (int y = wy + 270; y < wy + 286; ++y)
            for (int x = wx + 60; x < wx + 145; ++x) row.push_back(shot.At(x, y));
        return row;
    };
    const std::vector<uint32_t> unfed = feedLine(slotShot);
    const size_t infos = demo.process.CountInStderr("pet info (");
    ASSERT_TRUE(client.x.Click(client.window.window, wx + 146, wy + 311, 1));
    ASSERT_TRUE(demoSaid("game 0x0104 (10 bytes) pet fed (")) << demo.process.Stderr() << client.Stderr();
    EXPECT_TRUE(demoSaid("Demo fed the pet: 45 feed experience"));
    // The client took the answer (it asks for the pet's state after it) and the piece eaten off the
    // food's stack: the only one, so it left the bags (while it lay on the slot the bags showed it dimmed).
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.CountInStderr("pet info (") > infos; }, 10000));
    kit::WindowShot after;
    EXPECT_TRUE(kit::Eventually([&] {
        return after.Read(client.x, client.window) &&
               !kFoodIcon.ShowsIn(after, client.window.width - 301, 0, 301, client.window.height);
    }, 10000)) << "the food is still in the bags";
    // The window shows what the pet ate: its feed line is drawn again with the information answer's 45.
    EXPECT_TRUE(kit::Eventually([&] { return after.Read(client.x, client.window) && feedLine(after) != unfed; }, 10000))
        << "the pet window's feed line still shows the pet unfed";
    after.SaveIfAsked("demo-pet-fed");

    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

// Beforehand, as a client's bytes: Demo buys the pet and a revival scroll, summons the pet and stands
// by a wolf until both fall, then rises in town; `then` goes on in the same session with the scroll's
// and the pet's references (10 bytes each).
bool LetThePetFallWithItsOwner(kit::DemoServer& demo, std::string& why,
                               const std::function<bool(kit::GameLink&, const std::vector<uint8_t>&)>& then = {}) {
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    std::vector<uint8_t> b;
    if (!link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kPetKeeper).U32(kPetKeeperId).U32(kRevivalScroll).At(16).U8(1)), b) ||
        b.at(0) != 0)
        return why = "not bought\n" + demo.process.Stderr(), false;
    const std::vector<uint8_t> scroll =
        kit::Body(kit::LeBytes().U32(kRevivalScroll).U32(kit::LeView(b).U32(5)).U8(1).U8(b.at(1 + 51)));
    if (!link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kPetKeeper).U32(kPetKeeperId).U32(kTeleportPet).At(16).U8(1)), b) ||
        b.at(0) != 0)
        return why = "not bought\n" + demo.process.Stderr(), false;
    const std::vector<uint8_t> pet = kit::Body(kit::LeBytes().U32(kTeleportPet).U32(kit::LeView(b).U32(5)).U8(1).U8(b.at(1 + 51)));
    if (!link.Ask(0x0102, pet, b) || b.at(0) != 0) return why = "not summoned\n" + demo.process.Stderr(), false;
    // By the wolf ahead of the start point until the player falls, and the pet with it.
    if (!link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 802; })) return why = "no wolf", false;
    const kit::LeView wolf(b);
    const float x = wolf.F32(8) + 100, y = wolf.F32(12), z = wolf.F32(16);
    link.Send(0x1207, kit::Body(kit::LeBytes().U32(0x60006).F32(x).F32(y).F32(z).F32(x).F32(y).F32(z).U32(0).U32(0)));
    if (!link.Next(0x0106, b, 30000)) return why = "the pet did not fall\n" + demo.process.Stderr(), false;
    if (!link.Send(0x8001, {0, 0, 0, 0, 0, 0, 0}) || !link.Next(0x1206, b)) return why = "not raised in town", false;
    std::vector<uint8_t> refs = scroll;
    refs.insert(refs.end(), pet.begin(), pet.end());
    return !then || then(link, refs);
}

// The pet revival by clicks: a double click on the revival scroll in the bags opens the revival window
// (Pet_Revive_2.ui, 240 x 200); the dead pet's item carried from the bags onto its slot (104, 40) and
// Revive (20, 166) bring it back, the scroll spent.
TEST(DemoPetReviveRoadClient, TheRevivalScrollsWindowRevivesTheDeadPetCarriedOntoIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(LetThePetFallWithItsOwner(demo, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    int petX = 0, petY = 0, scrollX = 0, scrollY = 0;
    ASSERT_TRUE(BagIcon(client, kPetIcon, petX, petY)) << client.Stderr();
    ASSERT_TRUE(BagIcon(client, kScrollIcon, scrollX, scrollY)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, scrollX, scrollY));
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && PetFrameBox(shot, left, top, right, bottom, count) &&
               right - left + 1 >= 236 && right - left + 1 <= 244 && bottom - top + 1 >= 196 && bottom - top + 1 <= 204;
    }, 8000)) << "no revival window\n" << client.Stderr();
    // Its title bar says what it is, and the scroll pays: one line names it (10, 84, 220 x 14) where the
    // keeper's window lists its three money prices, the two rows under it empty.
    {
        kit::WindowShot shot;
        ASSERT_TRUE(kit::ReadDrawnShot(client, shot));
        EXPECT_GT(shot.CountLightIn(left + 10, top + 2, 190, 16), 20) << "an empty title bar";
        EXPECT_GT(shot.CountLightIn(left + 10, top + 84, 220, 14), 20) << "no line says the scroll pays";
        EXPECT_LT(shot.CountLightIn(left + 10, top + 102, 220, 32), 5) << "the keeper's money prices";
    }
    ASSERT_TRUE(kit::CarryItem(client, petX, petY, left + 104 + 16, top + 40 + 16));
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && kPetIcon.ShowsIn(shot, left + 104, top + 40, 32, 32);
    }, 5000)) << "the pet is not on the slot\n" << client.Stderr();
    kit::WindowShot placed;
    if (placed.Read(client.x, client.window)) placed.SaveIfAsked("demo-pet-revive");
    ASSERT_TRUE(client.x.Click(client.window.window, left + 20 + 40, top + 166 + 12, 1));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x011E (20 bytes) pet revived by scroll (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo revived the pet with a scroll"), std::string::npos);
    // The client took the answer: the scroll left the bags, and the pet comes when summoned.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) &&
               !kScrollIcon.ShowsIn(shot, client.window.width - 301, 0, 301, client.window.height);
    }, 5000)) << "the scroll is still in the bags";
    ASSERT_TRUE(BagIcon(client, kPetIcon, petX, petY)) << client.Stderr();
    const size_t summons = demo.process.CountInStderr("pet summoned (");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, petX, petY));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.CountInStderr("pet summoned (") > summons; }, 10000))
        << demo.process.Stderr();
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

// The keeper's revival and the rebirth count-up by clicks in one session: Demo's pet fell beforehand
// and Demo bought a count-up item. The keeper's "Revive a pet" row opens the revival window for money;
// the pet carried onto its slot and Revive bring it back reborn (the answer names its rebirth count).
// Then a double click on the count-up in the bags opens its window (Pet_Resurrection.ui, 240 x 200);
// the pet carried onto its slot (104, 40) and OK (20, 166) have the demo raise the count, which the
// client took from the revival's answer: no second login between.
TEST(DemoPetRebirthRoadClient, APetRevivedAtTheKeeperHasItsRebirthCountRaisedInTheSameSession) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    const auto buyACountUp = [&](kit::GameLink& link, const std::vector<uint8_t>&) {
        std::vector<uint8_t> b;
        return link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kPetKeeper).U32(kPetKeeperId).U32(kRebirthCountUp).At(16).U8(1)), b) &&
               b.at(0) == 0;
    };
    ASSERT_TRUE(LetThePetFallWithItsOwner(demo, why, buyACountUp)) << why << demo.process.Stderr();
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    const int w = client.window.width, h = client.window.height;

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    int petX = 0, petY = 0, upX = 0, upY = 0;
    ASSERT_TRUE(BagIcon(client, kPetIcon, petX, petY)) << client.Stderr();
    ASSERT_TRUE(BagIcon(client, kCountUpIcon, upX, upY)) << client.Stderr();
    const auto windowAt = [&](int& left, int& top, const char* what) {
        int right = -1, bottom = -1, count = 0;
        return kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && PetFrameBox(shot, left, top, right, bottom, count) &&
                   right - left + 1 >= 236 && right - left + 1 <= 244 && bottom - top + 1 >= 196 && bottom - top + 1 <= 204;
        }, 8000) || (ADD_FAILURE() << "no " << what << " window\n" << client.Stderr(), false);
    };
    // Each window's title bar (200 x 20 at its top left) says what it is.
    const auto titled = [&](int left, int top) {
        kit::WindowShot shot;
        return kit::ReadDrawnShot(client, shot) && shot.CountLightIn(left + 10, top + 2, 190, 16) > 20;
    };
    const auto carryThePetOnto = [&](int left, int top) {
        return kit::CarryItem(client, petX, petY, left + 104 + 16, top + 40 + 16) && kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && kPetIcon.ShowsIn(shot, left + 104, top + 40, 32, 32);
        }, 5000);
    };
    // The keeper stands left of the middle and nearer the camera, where the player rose.
    constexpr int kReviveRow = 49;
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kPetKeeper, -w / 7, kReviveRow, why, h * 2 / 9)) << why << "\n" << client.Stderr();
    int left = 0, top = 0;
    ASSERT_TRUE(windowAt(left, top, "revival"));
    EXPECT_TRUE(titled(left, top)) << "the revival window's title bar is empty";
    ASSERT_TRUE(carryThePetOnto(left, top)) << "the pet is not on the revival slot\n" << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, left + 20 + 40, top + 166 + 12, 1));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x0115 (10 bytes) pet revived (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    // The window closed on the paid revival; the pet went back to the bags.
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        int l = 0, t = 0, r = -1, b = -1, n = 0;
        return shot.Read(client.x, client.window) && !PetFrameBox(shot, l, t, r, b, n);
    }, 8000)) << "the revival window stayed\n" << client.Stderr();
    ASSERT_TRUE(BagIcon(client, kPetIcon, petX, petY)) << client.Stderr();

    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, upX, upY));
    ASSERT_TRUE(windowAt(left, top, "count-up"));
    EXPECT_TRUE(titled(left, top)) << "the count-up window's title bar is empty";
    ASSERT_TRUE(carryThePetOnto(left, top)) << "the pet is not on the count-up slot (the client holds it unborn)\n"
                                            << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, left + 20 + 40, top + 166 + 12, 1));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x0124 (20 bytes) pet rebirth count changed (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo's pet: rebirth count 1 to 2"), std::string::npos) << demo.process.Stderr();
    // The client took the answer: the count-up left the bags.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) &&
               !kCountUpIcon.ShowsIn(shot, client.window.width - 301, 0, 301, client.window.height);
    }, 5000)) << "the count-up is still in the bags";
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_pet_feed_road
