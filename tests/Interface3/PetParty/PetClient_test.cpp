// The real client in the game frame against the server double: the bag holds the generated teleport
// pet and its food; a double click on the pet asks for the summon (0x0102); the summon answer and
// the 38-byte information notice open the pet window on "Pet_1.ui" with its hunger gauge half full,
// and the mini pet status beside it with its own hunger gauge; the food dragged onto the food slot
// shows there, the feed button sends 0x0104 and the answer with stack 0 empties the food's cell.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace pet_client {

// The generated teleport pet (kind 68) and its food (kind 71), with the sample pet and food icons.
constexpr uint32_t kPetType = 0x3E0003, kPetId = 0x71, kFoodType = 0x2F1001, kFoodId = 0x72;
const kit::IconPicture kPetIcon("icon_pet.qtx"), kFoodIcon("icon_food.qtx");
constexpr uint32_t kPetFrame = 0x221E30, kHunger = 0xE69614;
constexpr int kPetTolerance = 8;

std::vector<uint8_t> PetBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// The middle of the first icon of the picture on the screen, at least shown of its drawing there.
bool PetIconMiddle(const kit::WindowShot& shot, const kit::IconPicture& picture, int& x, int& y,
                   double shown = kit::IconPicture::kShown) {
    const auto icons = picture.Find(shot, 0, 0, shot.width, shot.height, shown);
    if (icons.empty()) return false;
    x = icons[0].first, y = icons[0].second;
    return true;
}

void PetDoubleClick(kit::ShownClient& client, int x, int y) {
    client.x.DoubleClick(client.window.window, x, y, 1);
}

// The widest run of a colour on the rows of a rectangle.
int PetWidestRun(const kit::WindowShot& shot, uint32_t colour, int x, int y, int w, int h) {
    int best = 0;
    for (int yy = y; yy < y + h; ++yy) {
        int run = 0;
        for (int xx = x; xx < x + w; ++xx) {
            run = kit::WindowShot::Near(shot.At(xx, yy), colour, kPetTolerance) ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

TEST(PetClient, ASummonedPetShowsItsWindowAndTheMiniStatus) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    for (auto [type, id, slot, stack] : {std::tuple{kPetType, kPetId, 0, 1}, std::tuple{kFoodType, kFoodId, 1, 1}}) {
        kit::QrItemBytes item;
        item.type = type;
        item.id = id;
        item.inventory = 1;
        item.slot = uint8_t(slot);
        item.stack = uint8_t(stack);
        road.scene.items.push_back(item.Bytes());
    }
    root.WriteFile("user/data/kavel/0_" + std::to_string(road.scene.characterId) + ".set", std::string("\0\0\0\0", 4));
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;

    // The inventory by its hot key: the pet and its food side by side.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    // No pet was put away yet, so the pet's cell wears no use sweep: its whole icon shows at once.
    int petX = 0, petY = 0, foodX = 0, foodY = 0;
    const bool bag = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && PetIconMiddle(shot, kFoodIcon, foodX, foodY) &&
               PetIconMiddle(shot, kPetIcon, petX, petY, 0.95);
    }, 8000);
    shot.SaveIfAsked("pet-inventory");
    ASSERT_TRUE(bag) << client.Stderr();

    // The summon request names the pet item.
    road.server.ClearReceived();
    PetDoubleClick(client, petX, petY);
    ASSERT_TRUE(road.WaitForRequest(0x0102, 10000)) << "no summon request\n" << client.Stderr();
    std::vector<uint8_t> summon;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x0102) summon = frame.body;
    EXPECT_EQ(summon, PetBytes(kit::LeBytes().U32(kPetType).U32(kPetId).U8(1).U8(0)));

    // The answer (17 bytes: result, the pet item's reference, a byte, the active flag at 12, four
    // bytes) and the information notice (38 bytes: level byte 1, life at 6, feeding experience at 10,
    // cooldown at 14, hunger time at 32): 15 of the 30 hunger minutes left.
    ASSERT_TRUE(road.server.SendFrame(0x0102, PetBytes(kit::LeBytes().U8(0).U32(kPetType).U32(kPetId).U8(1).U8(0)
                                                        .U8(0).U8(1).Zeros(4))));
    auto info = [](int32_t hunger) {
        kit::LeBytes b(38);
        b.At(0).U8(0).U8(0).At(6).I32(3600000).I32(0).I32(0).At(32).I32(hunger);
        return PetBytes(b);
    };
    ASSERT_TRUE(road.WaitForRequest(0x0101, 10000)) << "no information request\n" << client.Stderr();
    ASSERT_TRUE(road.server.SendFrame(0x0101, info(900000)));

    // Window 50 on "Pet_1.ui": its frame (240 x 330, 200 in, centred down) with the hunger gauge
    // (180 wide at 50, 30) half full; the mini status at (0, 117) with its gauge (130 wide at 40, 24).
    const int left = 200, top = client.window.height / 2 - 165;
    int frame = 0, gauge = 0, miniGauge = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        frame = shot.CountIn(kPetFrame, kPetTolerance, left, top + 100, 240, 200);
        gauge = PetWidestRun(shot, kHunger, left + 50, top + 30, 180, 10);
        miniGauge = PetWidestRun(shot, kHunger, 40, 117 + 24, 130, 8);
        return frame > 20000 && std::abs(gauge - 90) <= 3 && std::abs(miniGauge - 65) <= 3;
    }, 10000)) << frame << " " << gauge << " " << miniGauge << "\n" << client.Stderr();
    shot.SaveIfAsked("pet-window");

    // Feeding: a notice with no hunger time left; the food dragged from its bag cell onto the food
    // slot (10, 28 in the window) shows there, and the feed button (120, 300) asks with the food's
    // reference.
    ASSERT_TRUE(road.server.SendFrame(0x0101, info(0)));
    const int slotX = left + 10, slotY = top + 28;
    ASSERT_TRUE(shot.Read(client.x, client.window) && PetIconMiddle(shot, kFoodIcon, foodX, foodY));
    ASSERT_TRUE(client.x.Drag(client.window.window, foodX, foodY, slotX + 16, slotY + 16));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kFoodIcon.ShowsIn(shot, slotX, slotY, 32, 32);
    }, 5000)) << client.Stderr();
    shot.SaveIfAsked("pet-food-slot");
    road.server.ClearReceived();
    client.x.Click(client.window.window, left + 146, top + 311, 1);
    ASSERT_TRUE(road.WaitForRequest(0x0104, 5000)) << "no feed request\n" << client.Stderr();
    std::vector<uint8_t> feed;
    for (const auto& f : road.server.Received())
        if (f.opcode == 0x0104) feed = f.body;
    EXPECT_EQ(feed, (std::vector<uint8_t>{0x01, 0x10, 0x2F, 0x00, 0x72, 0x00, 0x00, 0x00, 0x01, 0x01}));

    // The answer (result, the food's serial in bytes 1-4, its stack left in byte 7) with stack 0
    // empties the food's bag cell.
    ASSERT_TRUE(road.server.SendFrame(0x0104, PetBytes(kit::LeBytes().U8(0).U32(kFoodId).U8(0).U8(0).U8(0))));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && !kFoodIcon.ShowsIn(shot, foodX - 14, foodY - 14, 28, 28);
    }, 5000)) << client.Stderr();
    shot.SaveIfAsked("pet-fed");

    client.process.Kill();
}

}  // namespace pet_client
