// The real client in the game frame against the server double, the player leading the double's guild:
// the sample guild warehouse keeper is right-clicked, its talk menu's warehouse row opens window 202,
// whose first page asks for its inventory (0x1D20); the double's page (a sword in slot 0, money
// 12,345) shows the sword's icon and the grouped money; after the three-second wait the bag's sword
// dragged onto slot 1 asks for the deposit (0x1D21), and the second page's tab asks for its inventory. With switches 98 and 106 off (the developer's switch list: no shop row before it),
// the sample guild-war NPC's talk menu has the guild-war row, which opens window 196 and asks for the
// guilds' information (0x1C20, the master's request).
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

namespace guild_warehouse_road_test {

constexpr uint32_t kKeeper = 0x5001E;  // job 7: the guild warehouse row (data/tables/NPC.tsv)
constexpr uint32_t kKeeperId = 610;    // 0x262
constexpr uint32_t kWarNpc = 0x5001F;  // job 267: the guild-war row without switch 98
constexpr uint32_t kWarNpcId = 611;
constexpr int kWarehouseRow = 46;  // the menu actions of the two rows
constexpr int kGuildWarRow = 45;
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kSword = 3001;
const kit::IconPicture kSwordIcon("icon_sword.qtx");
constexpr uint32_t kFrame = 0x343028;  // guildbank_frame.qtx: 52 48 40
// "Guild_Npc_War_Bank_01.ui" (410 x 232): slots in rows of 10 from (14, 30), 38 apart; the money box at
// (66, 150); the twelve page tabs (31 x 22) from (12, 202), 33 apart.
constexpr int kCellX = 14, kCellY = 30, kCellPitch = 38, kFrameWidth = 410, kFrameHeight = 232;
constexpr int kTabX = 12, kTabY = 202, kTabPitch = 33;

class GuildWareHouseRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        kit::QrItemBytes carried;
        carried.type = kSword;
        carried.id = 0x51;
        carried.inventory = 1;
        carried.slot = 0;
        road.scene.items.push_back(carried.Bytes());
        road.scene.typeWord = kPlayerType;
        road.scene.guildId = uint32_t(road.scene.characterId);
        road.scene.guildName = "Oaks";
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why, ExtraConfig())) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }
    virtual std::string ExtraConfig() const { return {}; }

    // An NPC of that type appears at the player's feet; it is right-clicked where the pointer finds it
    // and its talk menu's row of the action clicked once where the menu traces it. The first frame of
    // the opcode the row sends; null when none came.
    const kit::GameServerDouble::Frame* ClickMenuRow(uint32_t type, uint32_t id, int action, uint16_t opcode) {
        std::string why = "no NPC figure";
        road.server.ClearReceived();
        if (road.ShowNpcAtPlayer(type, id) && kit::ClickNpcMenuAction(road.client, type, 0, action, why))
            return WaitFor(opcode, 10000);
        ADD_FAILURE() << why << "\n" << road.client.Stderr();
        return nullptr;
    }

    // The first frame of that opcode the client sent; null on time-out.
    const kit::GameServerDouble::Frame* WaitFor(uint16_t opcode, int timeoutMs) {
        if (!road.WaitForRequest(opcode, timeoutMs)) return nullptr;
        received = road.server.ReceivedOf(opcode);
        return received.empty() ? nullptr : &received.front();
    }
    // The page's frame: the left end of the first run of 380 frame pixels in a row.
    bool FindPage() {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            for (int row = 0; row < shot.height; ++row)
                for (int col = 0, run = 0; col < shot.width; ++col) {
                    run = kit::WindowShot::Near(shot.At(col, row), kFrame, 3) ? run + 1 : 0;
                    if (run == 380) {
                        pageX = col - 379;
                        pageY = row;
                        return true;
                    }
                }
            return false;
        }, 5000);
    }
    // The sword's icon shows in the page's slot.
    bool IconIn(int slot) {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) &&
               kSwordIcon.ShowsIn(shot, pageX + kCellX + kCellPitch * (slot % 10), pageY + kCellY + kCellPitch * (slot / 10), 32, 32);
    }
    // Pixels of the money box that are not the frame's: the drawn digits.
    int MoneyPixels() {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return 0;
        int n = 0;
        for (int y = pageY + 150; y < pageY + 166; ++y)
            for (int x = pageX + 66; x < pageX + 186; ++x) n += !kit::WindowShot::Near(shot.At(x, y), kFrame, 24);
        return n;
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    int pageX = 0, pageY = 0;
    std::vector<kit::GameServerDouble::Frame> received;
};

TEST_F(GuildWareHouseRoad, TheWarehouseRowOpensThePageWhichTakesADeposit) {
    // The warehouse row: the first page asks for inventory 151.
    const kit::GameServerDouble::Frame* open = ClickMenuRow(kKeeper, kKeeperId, kWarehouseRow, 0x1D20);
    ASSERT_NE(open, nullptr) << road.client.Stderr();
    EXPECT_EQ(open->body, (std::vector<uint8_t>{0x62, 0x02, 0x00, 0x00, 151}));
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(FindPage()) << road.client.Stderr();
    const int zeroPixels = MoneyPixels();
    // The page is drawn whole: each of its 30 cells has its edge, not the bare frame, around an
    // inside of the frame's ground, and each of the twelve tabs its face and its number.
    {
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(road.client.x, road.client.window));
        for (int slot = 0; slot < 30; ++slot) {
            const int x = pageX + kCellX + kCellPitch * (slot % 10), y = pageY + kCellY + kCellPitch * (slot / 10);
            // The edge lies just outside the 32 x 32 an icon fills.
            EXPECT_LT(shot.CountIn(kFrame, 3, x - 1, y - 1, 34, 1), 4) << "cell " << slot << " has no top edge";
            EXPECT_LT(shot.CountIn(kFrame, 3, x - 1, y - 1, 1, 34), 4) << "cell " << slot << " has no left edge";
        }
        for (int tab = 0; tab < 12; ++tab) {
            const int x = pageX + kTabX + kTabPitch * tab, y = pageY + kTabY;
            EXPECT_LT(shot.CountIn(kFrame, 3, x, y, 31, 22), 31 * 22 / 10) << "tab " << tab << " has no face";
            int light = 0;
            for (int yy = y + 4; yy < y + 18; ++yy)
                for (int xx = x + 4; xx < x + 27; ++xx) {
                    const uint32_t p = shot.At(xx, yy);
                    light += ((p >> 16) & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0;
                }
            EXPECT_GT(light, 4) << "tab " << tab << " has no number";
        }
        shot.SaveIfAsked("warehouse-page");
    }

    // The page: result 0, money 12,345 (8 bytes), inventory 151, one sword in slot 0.
    kit::QrItemBytes sword;
    sword.type = kSword;
    sword.id = 0x61;
    sword.inventory = 151;
    sword.slot = 0;
    ASSERT_TRUE(road.server.SendFrame(0x1D20, kit::BodyOf(kit::LeBytes().U8(0).U32(12345).U32(0).U8(151).U8(1).Bytes(sword.Bytes()))));
    EXPECT_TRUE(kit::Eventually([&] { return IconIn(0); }, 5000)) << road.client.Stderr();
    EXPECT_FALSE(IconIn(1));
    EXPECT_TRUE(kit::Eventually([&] { return MoneyPixels() > 3 * zeroPixels; }, 3000)) << zeroPixels << " " << MoneyPixels();

    // The inventory, its sword dragged onto slot 1 once the three seconds are over.
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));
    int iconX = -1, iconY = -1;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return false;
        for (const auto& [x, y] : kSwordIcon.Find(shot, 0, 0, shot.width, shot.height)) {
            const bool inPage = x >= pageX && x < pageX + kFrameWidth && y >= pageY && y < pageY + kFrameHeight;
            if (!inPage && iconX < 0) iconX = x - 16, iconY = y - 16;
        }
        return iconX >= 0;
    }, 5000)) << road.client.Stderr();
    std::this_thread::sleep_until(opened + std::chrono::milliseconds(3500));
    road.server.ClearReceived();
    ASSERT_TRUE(road.client.x.Drag(road.client.window.window, iconX + 16, iconY + 16, pageX + kCellX + kCellPitch + 16,
                                   pageY + kCellY + 16));
    const auto* deposit = WaitFor(0x1D21, 5000);
    ASSERT_NE(deposit, nullptr) << road.client.Stderr();
    EXPECT_EQ(deposit->body, (std::vector<uint8_t>{0x62, 0x02, 0x00, 0x00, 0x51, 0x00, 0x00, 0x00, 0x01, 0x00, 151, 0x01}));

    // The second page's tab shows the second page, which asks for inventory 152.
    road.server.ClearReceived();
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, pageX + kTabX + kTabPitch + 15, pageY + kTabY + 11, 1));
    const auto* second = WaitFor(0x1D20, 5000);
    ASSERT_NE(second, nullptr) << road.client.Stderr();
    EXPECT_EQ(second->body, (std::vector<uint8_t>{0x62, 0x02, 0x00, 0x00, 152}));
}

class GuildWarNpcRoad : public GuildWareHouseRoad {
protected:
    std::string ExtraConfig() const override { return "setvariable DeveloperContentSwitches -98,-106\n"; }
};

TEST_F(GuildWarNpcRoad, TheGuildWarRowOpensTheNpcWindowWhichAsksForTheGuilds) {
    const kit::GameServerDouble::Frame* asked = ClickMenuRow(kWarNpc, kWarNpcId, kGuildWarRow, 0x1C20);
    ASSERT_NE(asked, nullptr) << road.client.Stderr();
    EXPECT_TRUE(asked->body.empty());
}

}  // namespace guild_warehouse_road_test
