// The real client on the generated game folder against the server double: the double shows the
// sample keep's castle binder (0x1208, kind 50, castle index 7) 700 units ahead of the player, adds
// its castle (0x1E05, type 1) and sets the center's status (0x1E0B); the client builds the keep
// from "\world\siegecastle" and draws its center, the violet tower of
// data/model/buildingsiege/siege_keep.txt, which a read-back screenshot finds.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace siege_castle_client {

constexpr uint32_t kCastleBinder = 0x32012C, kKeepCenter = 0x3200C8;
constexpr uint32_t kCastleIndex = 7;
// siege_keep_stone.qtx.solid (150, 40, 200) as the sample world's light draws it: about half.
constexpr uint32_t kKeepStone = 0x4C146E;

TEST(SiegeCastleClient, AShownBinderAndItsAddedCastleDrawTheKeepsCenter) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    auto stone = [&]() {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kKeepStone, 30, 0, 0, W, H) : -1;
    };
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const int before = stone();
    ASSERT_GE(before, 0);

    // 0x1208 (56 bytes): key, position, angles, life, mana and their maxima, level, two flags.
    const auto binder = kit::BodyOf(kit::LeBytes()
                                  .U32(kCastleBinder).U32(kCastleIndex)
                                  .F32(2000.0f).F32(3916.0f).F32(2700.0f)
                                  .Zeros(12).I32(1).I32(1).I32(0).I32(0).U16(1).U8(0).U8(0).Zeros(4));
    ASSERT_EQ(binder.size(), 56u);
    ASSERT_TRUE(road.server.SendFrame(0x1208, binder));
    // 0x1E05 (27 bytes): the castle's global index at 22 and its type at 26.
    const auto add = kit::BodyOf(kit::LeBytes().Zeros(22).U32(kCastleIndex).U8(1));
    ASSERT_EQ(add.size(), 27u);
    ASSERT_TRUE(road.server.SendFrame(0x1E05, add));
    // 0x1E0B (9 bytes): the center's key (0xC0000000 | ((type + 199) << 16) + index) and status 2.
    const auto status = kit::BodyOf(kit::LeBytes().U32(kKeepCenter).U32(0xC0000000u | ((200u << 16) + kCastleIndex)).U8(2));
    ASSERT_EQ(status.size(), 9u);
    ASSERT_TRUE(road.server.SendFrame(0x1E0B, status));

    int after = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        after = stone();
        return after > before + 2000;
    }, 15000)) << before << " -> " << after << "\n" << client.Stderr();
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("siege-keep");
    client.process.Kill();
}

}  // namespace siege_castle_client
