// The real client in the game frame against the server double: the double answers the clock request
// and the schedule request (0x280C) with a 60-byte schedule starting this minute; the merged bar's
// arena button opens the chooser (528), its battlefield button the entrance (529) with the entry
// phase's schedule line; enter sends 0x2801 with ten zero bytes, and the double's {0, 1} sends the
// player through one of team 1's arena portals (0x8002 at a "PORTAL_PVP_Arena_A0n" of the folder).
// Taken out again (code 55), the chooser's mall button opens the mall (532); with medals in the bag a
// row and Buy send 0x280A, and the double's 76-byte answer puts the goods in the bag.
#include "platform/CalendarTime.h"
#include "support/BattlefieldBodies.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/TravelBodies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace battlefield_road {

constexpr uint32_t kFrame = 0x302C46;     // 48 44 70 (battlefield_frame.qtx.solid)
constexpr uint32_t kMedal = 4060;         // the mall's currency (kind 223, data/tables/ItemEtc.tsv)

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& f : frames)
        if (f.opcode == opcode) return &f;
    return nullptr;
}

class BattlefieldRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    void ClickAt(int x, int y) {
        auto& x11 = road.client.x;
        x11.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(x11.Click(road.client.window.window, x, y, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x11.MovePointer(road.client.window.window, 5, road.client.window.height - 5);
    }
    int Colour(uint32_t colour, int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) ? shot.CountIn(colour, 6, x, y, w, h) : -1;
    }
    // Pixels brighter than 150 in every channel (white text).
    int Bright(int x, int y, int w, int h) {
        std::vector<uint32_t> rgb;
        if (!road.client.x.ReadPixels(road.client.window.window, x, y, w, h, rgb)) return -1;
        int n = 0;
        for (uint32_t p : rgb) n += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) > 150;
        return n;
    }
    const kit::GameServerDouble::Frame* WaitFor(uint16_t opcode, int timeoutMs) {
        if (!kit::Eventually([&] { return Find(road.server.Received(), opcode) != nullptr; }, timeoutMs)) return nullptr;
        received = road.server.Received();
        return Find(received, opcode);
    }
    static std::vector<uint8_t> Bytes(const kit::LeBytes& b) {
        const std::string s = b.Str();
        return std::vector<uint8_t>(s.begin(), s.end());
    }
    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    std::vector<kit::GameServerDouble::Frame> received;
};

TEST_F(BattlefieldRoad, TheArenaButtonLeadsToTheEntranceWhoseEnterSendsThePlayerToTheArena) {
    // The clock: the client's local calendar now, as the server's time answer (0x1A23, 36 bytes).
    const int64_t now = plat::WallClockSeconds();
    plat::LocalTime t{};
    ASSERT_TRUE(plat::TimeToLocalCalendar(now, t));
    if (kit::Eventually([&] { return Find(road.server.Received(), 0x1A23) != nullptr; }, 4000))
        ASSERT_TRUE(road.server.SendFrame(0x1A23, Bytes(kit::LeBytes()
                                                        .I32(t.second).I32(t.minute).I32(t.hour).I32(t.day)
                                                        .I32(t.month - 1).I32(t.year - 1900).I32(t.weekday)
                                                        .I32(0).I32(0))));
    // The schedule request, answered with a battle of today starting this minute.
    ASSERT_NE(WaitFor(0x280C, 8000), nullptr) << road.client.Stderr();
    EXPECT_EQ(Find(received, 0x280C)->body, std::vector<uint8_t>{0});
    kit::LeBytes schedule(60);
    schedule.At(0).I32(1).I32(t.weekday + 1).I32(t.hour * 100 + t.minute).I32(900).At(20).I32(900).I32(60);
    ASSERT_TRUE(road.server.SendFrame(0x2806, Bytes(schedule)));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();

    // The merged bar's arena button: the tenth of its column (party matching first at 4 + 176 + 30).
    const int W = road.client.window.width, H = road.client.window.height;
    const int barX = W - 4 - 32 + 12, arenaY = 4 + 176 + 30 + 30 * 9 + 12;
    const int selectX = W / 2 - 110, selectY = H / 2 - 55;
    const int closed = Colour(kFrame, selectX, selectY, 220, 110);
    ClickAt(barX, arenaY);
    ASSERT_TRUE(kit::Eventually([&] { return Colour(kFrame, selectX, selectY, 220, 110) > closed + 10000; }, 5000))
        << road.client.Stderr();
    SaveShot("battlefield-select");

    // Its battlefield button opens the entrance, whose schedule line says that entry is open.
    const int entryX = W / 2 - 180, entryY = H / 2 - 150;
    ClickAt(selectX + 20 + 90, selectY + 40 + 12);
    ASSERT_TRUE(kit::Eventually([&] { return Colour(kFrame, entryX, entryY, 360, 300) > 60000; }, 5000))
        << road.client.Stderr();
    // The line's white text against an empty stretch of the same frame.
    EXPECT_TRUE(kit::Eventually([&] {
        return Bright(entryX + 12, entryY + 30, 300, 16) > Bright(entryX + 12, entryY + 200, 300, 16) + 30;
    }, 5000)) << road.client.Stderr();
    SaveShot("battlefield-entrance");

    // Enter: ten zero bytes.
    road.server.ClearReceived();
    ClickAt(entryX + 90 + 40, entryY + 266 + 12);
    const auto* enter = WaitFor(0x2801, 5000);
    ASSERT_NE(enter, nullptr) << road.client.Stderr();
    EXPECT_EQ(enter->body, std::vector<uint8_t>(10, 0));

    // Team 1: the player goes through one of the folder's A portals.
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x2801, {0, 1}));
    const auto* warp = WaitFor(0x8002, 5000);
    ASSERT_NE(warp, nullptr) << road.client.Stderr();
    ASSERT_GE(warp->body.size(), 12u);
    float x = 0, z = 0;
    std::memcpy(&x, warp->body.data(), 4);
    std::memcpy(&z, warp->body.data() + 8, 4);
    EXPECT_TRUE(x == 1178648 || x == 1178748 || x == 1178848 || x == 1178948 || x == 1179048) << x;
    EXPECT_EQ(z, 1441792.0f);

    // Inside the battlefield's rooms the arena button opens nothing: the double takes the player out
    // first (the warp answer's code 55, to the meadow).
    ASSERT_TRUE(road.server.SendFrame(0x8002, kit::WarpAnswer(55, 296056.0f, 3906.3f, 285486.0f)));
    // The mall: the double hands over 20 medals (the battlefield's reward message 0x2808), the arena
    // button opens the chooser again and its mall button the mall, centred (440 x 520).
    kit::QrItemBytes medals;
    medals.type = kMedal, medals.id = 0x500, medals.inventory = 1, medals.slot = 0, medals.stack = 20;
    ASSERT_TRUE(road.server.SendFrame(0x2808, kit::BattlefieldRewardNotice(0, medals)));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ClickAt(barX, arenaY);
    ASSERT_TRUE(kit::Eventually([&] { return Colour(kFrame, selectX, selectY, 220, 110) > 10000; }, 5000))
        << road.client.Stderr();
    const int mallX = W / 2 - 220, mallY = H / 2 - 260;
    ClickAt(selectX + 20 + 90, selectY + 72 + 12);
    ASSERT_TRUE(kit::Eventually([&] { return Colour(kFrame, mallX, mallY, 440, 520) > 50000; }, 5000))
        << road.client.Stderr();
    SaveShot("battlefield-mall");
    // Its two categories' tabs read "Items" and "Gear"; each row names its price beside its goods
    // ("5 medals" at 326, 90 of the first row), the price and the medals held have their captions.
    EXPECT_GT(Bright(mallX + 8, mallY + 28, 38, 22), 8) << "the first tab's caption";
    EXPECT_GT(Bright(mallX + 46, mallY + 28, 38, 22), 8) << "the second tab's caption";
    EXPECT_GT(Bright(mallX + 326, mallY + 90, 100, 16), 20) << "the first row's price";
    EXPECT_GT(Bright(mallX + 326, mallY + 124, 100, 16), 20) << "the second row's price";
    EXPECT_EQ(Bright(mallX + 326, mallY + 158, 100, 16), 0) << "the empty third row";
    EXPECT_GT(Bright(mallX + 8, mallY + 460, 80, 16), 10) << "the price's caption";
    EXPECT_GT(Bright(mallX + 8, mallY + 488, 80, 16), 20) << "the medals' caption";

    // The first row (goods 4061, price 5), then Buy: the goods' identity and the quantity 1.
    road.server.ClearReceived();
    ClickAt(mallX + 8 + 100, mallY + 82 + 16);
    ClickAt(mallX + 360 + 35, mallY + 488 + 11);
    const auto* buy = WaitFor(0x280A, 5000);
    ASSERT_NE(buy, nullptr) << road.client.Stderr();
    EXPECT_EQ(buy->body, (std::vector<uint8_t>{0xDD, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));

    // The bag shows one icon more once the answer (the goods in bag 1 slot 1, 15 medals left) came.
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));
    const auto iconsOutsideMall = [&] {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return size_t(0);
        return kit::FindIcons(shot, kit::ItemPictures(), 0, 0, mallX, H).size() +
               kit::FindIcons(shot, kit::ItemPictures(), mallX + 440, 0, W - mallX - 440, H).size();
    };
    // The bag shows the medals' icon.
    size_t before = 0;
    ASSERT_TRUE(kit::Eventually([&] { return (before = iconsOutsideMall()) > 0; }, 20000))
        << before << "\n" << road.client.Stderr();
    SaveShot("battlefield-bag-before");
    kit::QrItemBytes goods;
    goods.type = 4061, goods.id = 0x600, goods.inventory = 1, goods.slot = 1, goods.stack = 1;
    ASSERT_TRUE(road.server.SendFrame(0x280A, kit::BattlefieldMallAnswer(0, goods, kMedal, 0x500, 1, 0, 15)));
    EXPECT_TRUE(kit::Eventually([&] { return iconsOutsideMall() > before; }, 5000))
        << road.client.Stderr();
    SaveShot("battlefield-bag-after");
    // The purchase is told in the system chat.
    EXPECT_TRUE(road.client.process.WaitForStderr("chat line 6: Battle Potion was bought.", 5000)) << road.client.Stderr();
}

}  // namespace battlefield_road
