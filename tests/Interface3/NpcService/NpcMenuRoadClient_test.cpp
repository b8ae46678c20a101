// The real client in the game frame against the server double: an NPC that appears beside the
// player is right-clicked with X events, its talk menu opens in the middle of the screen, the
// function-8 NPC asks the server first, the player moved away by the server closes the menu, and the
// merchant's trade row opens the shop with the inventory.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr uint32_t kMerchant = 0x50003;  // shop kind 257
constexpr int kTradeRow = 47;             // its first trade row's menu action
constexpr uint32_t kGuide = 0x50004;     // function 8
constexpr uint32_t kPlayerType = 0x30180;  // the sample human male


struct Rect {
    int x, y, w, h;
};

// The share of pixels in the rectangle that differ from the earlier picture.
double Changed(kit::ShownClient& client, const Rect& r, const std::vector<uint32_t>& before) {
    std::vector<uint32_t> now;
    if (!client.x.ReadPixels(client.window.window, r.x, r.y, r.w, r.h, now) || now.size() != before.size()) return 0.0;
    size_t differ = 0;
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != before[i];
    return double(differ) / double(now.size());
}

std::vector<uint32_t> Picture(kit::ShownClient& client, const Rect& r) {
    std::vector<uint32_t> rgb;
    client.x.ReadPixels(client.window.window, r.x, r.y, r.w, r.h, rgb);
    return rgb;
}

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

class NpcMenuRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        road.scene.typeWord = kPlayerType;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        const int w = road.client.window.width, h = road.client.window.height;
        menu = Rect{(w - 260) / 2, (h - 300) / 2, 260, 300};  // NpcTalk.ui, centred
        // Let the first frames of the game settle before the picture of the empty screen.
        kit::WindowShot settled;
        kit::WaitForStillScreen(road.client, settled, 15000);
        empty = Picture(road.client, menu);
        ASSERT_FALSE(empty.empty());
    }
    void TearDown() override { road.client.process.Kill(); }
    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }

    bool MenuShown() { return Changed(road.client, menu, empty) > 0.5; }

    // The NPC of the type appears under the player and is right-clicked once where the pointer finds
    // it; menuFrom marks the client's output before the menu that may open.
    void RightClickTheNpc(uint32_t type, uint32_t id) {
        ASSERT_TRUE(road.ShowNpcAtPlayer(type, id)) << road.client.Stderr();
        menuFrom = road.client.process.StderrSize();
        std::string why;
        ASSERT_TRUE(kit::RightClickEntity(road.client, type, why)) << why << "\n" << road.client.Stderr();
    }

    // The shop's page (NpcTrade1_1.ui, 260 x 330) by its frame picture's colour: the top-left end of
    // the first run of 200 frame pixels in a row, left of the inventory (whose cells share the colour).
    bool FindShop() {
        constexpr uint32_t kShopFrame = 0x2E3446;  // 46 52 70
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            for (int row = 0; row < shot.height; ++row) {
                int run = 0;
                for (int col = 0; col < shot.width - 300; ++col) {
                    run = kit::WindowShot::Near(shot.At(col, row), kShopFrame, 3) ? run + 1 : 0;
                    if (run == 200) {
                        shop = Rect{col - 199, row, 260, 330};
                        return true;
                    }
                }
            }
            return false;
        }, 5000);
    }

    // With the merchant's menu open: its trade row opens the shop and the inventory; the goods of
    // cell 4 are bought (stack limit 1, no count input) and the answer's item shows in the inventory.
    void BuyTheSwordFromTheMenu(const std::vector<uint32_t>& inventoryBefore) {
        // Its greeting and service rows: the list is not one flat colour.
        std::vector<uint32_t> list;
        ASSERT_TRUE(road.client.x.ReadPixels(road.client.window.window, menu.x + 10, menu.y + 30, 240, 60, list));
        EXPECT_GT(std::count_if(list.begin(), list.end(), [&](uint32_t p) { return p != list.front(); }), 50);
        SaveShot("npc-merchant-menu");
        // The greeting rows take no click; the trade row is clicked once where the menu traces it.
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuRow(road.client, kTradeRow, menuFrom, why)) << why << "\n" << road.client.Stderr();
        const bool opened =
            kit::Eventually([&] { return Changed(road.client, Inventory(), inventoryBefore) > 0.3; }, 10000);
        SaveShot("npc-merchant-clicked");
        ASSERT_TRUE(opened) << road.client.Stderr();
        // The shop's first page shows the merchant's weapons, the short sword's icon in its first cell
        // (control 4), the third row's last cell empty.
        ASSERT_TRUE(FindShop()) << road.client.Stderr();
        SaveShot("npc-shop");
        const Rect cell4{shop.x + 12, shop.y + 40, 32, 32}, empty{shop.x + 202, shop.y + 116, 32, 32};
        EXPECT_GT(Changed(road.client, cell4, Picture(road.client, empty)), 0.3);

        // Pick the goods and buy: stack limit 1, no count input. The service has the NPC tax switch
        // on, so the purchase is the 21-byte form: the 20 bytes and the NPC's trade code.
        // The player has the sword's price (100): 10,000 from a money notice.
        ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 10000, 10000)));
        road.server.ClearReceived();
        ASSERT_TRUE(road.client.x.Click(road.client.window.window, cell4.x + 16, cell4.y + 16, 1));
        SaveShot("npc-picked");
        ASSERT_TRUE(road.client.x.Click(road.client.window.window, shop.x + 40, shop.y + 311, 1));
        ASSERT_TRUE(kit::Eventually([&] { return Find(road.server.Received(), 0x1515) != nullptr; }, 3000))
            << road.client.Stderr();
        // NPC type word and id, goods type, four zero bytes, count 1, page 0, slot 0, flag 0, code 0.
        const std::vector<uint8_t> purchase = {0x03, 0x00, 0x05, 0x00, 0x5B, 0x02, 0x00, 0x00, 0xB9, 0x0B, 0x00,
                                               0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
        EXPECT_EQ(Find(road.server.Received(), 0x1515)->body, purchase);

        // The answer: result 0, the sword for inventory 1 slot 3, the new money. The inventory shows it.
        const auto inventoryShop = Picture(road.client, Inventory());
        kit::LeBytes answer(70);
        answer.At(0).U8(0).U32(3001).U32(0x4455).At(51).U8(1).U8(3).U8(1).At(62).U32(9900).I32(0);
        ASSERT_TRUE(road.server.SendFrame(0x1515, kit::BodyOf(answer)));
        EXPECT_TRUE(kit::Eventually([&] { return Changed(road.client, Inventory(), inventoryShop) > 0.001; }, 3000));
    }

    // The inventory (300 wide) opens at the right edge of the screen.
    Rect Inventory() const { return Rect{road.client.window.width - 300, 0, 300, road.client.window.height}; }
    void OpenTheGuidesMenu() {
        ASSERT_NO_FATAL_FAILURE(RightClickTheNpc(kGuide, 602));
        const bool asked = kit::Eventually([&] { return Find(road.server.Received(), 0x1A1F) != nullptr; }, 10000);
        ASSERT_TRUE(asked) << road.client.Stderr();
        EXPECT_EQ(Find(road.server.Received(), 0x1A1F)->body,
                  (std::vector<uint8_t>{0x04, 0x00, 0x05, 0x00, 0x5A, 0x02, 0x00, 0x00}));
        EXPECT_FALSE(MenuShown());
        // The answer (result 0, the NPC, levels 10 to 30) opens the menu.
        ASSERT_TRUE(road.server.SendFrame(0x1A1F, kit::BodyOf(kit::LeBytes().U8(0).U32(kGuide).U32(602).I32(10).I32(30))));
        const bool shown = kit::Eventually([&] { return MenuShown(); }, 10000);
        SaveShot("npc-menu");
        ASSERT_TRUE(shown) << road.client.Stderr();
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    Rect menu{};
    Rect shop{};
    std::vector<uint32_t> empty;
    size_t menuFrom = 0;
};

// The guide asks the server for its menu with its key when it is right-clicked; the answer opens it.
TEST_F(NpcMenuRoad, RightClickOpensTheTalkMenuAndTheGuideAsksTheServerFirst) {
    OpenTheGuidesMenu();
}

// The server moves the player 2000 away (a skill teleport): beyond the talk distance the menu closes.
// A suite of its own, so that it runs beside the other.
class NpcMenuCloseRoad : public NpcMenuRoad {};

TEST_F(NpcMenuCloseRoad, MovingThePlayerAwayClosesTheMenu) {
    OpenTheGuidesMenu();
    if (HasFatalFailure()) return;
    const auto& scene = road.scene;
    ASSERT_TRUE(road.server.SendFrame(
        0x160E, kit::BodyOf(kit::LeBytes().U8(0).U16(0).F32(scene.x + 2000.0f).F32(scene.y).F32(scene.z))));
    EXPECT_TRUE(kit::Eventually([&] { return !MenuShown(); }, 6000)) << road.client.Stderr();
}

// Cases of their own suite, so that each suite stays short (each case starts its own client).
class NpcMenuShopRoad : public NpcMenuRoad {};

// The trade row opens the inventory and the shop's page with the sword in cell 4; a click selects it,
// Buy sends the purchase and its answer shows in the inventory.
TEST_F(NpcMenuShopRoad, TheMerchantsTradeRowOpensTheShopAndTheInventory) {
    const auto inventoryBefore = Picture(road.client, Inventory());
    ASSERT_NO_FATAL_FAILURE(RightClickTheNpc(kMerchant, 603));
    ASSERT_TRUE(kit::Eventually([&] { return MenuShown(); }, 10000)) << road.client.Stderr();
    BuyTheSwordFromTheMenu(inventoryBefore);
}

// The same end of the road with the menu opened by the server's menu answer: the trade row, the
// shop's page, the purchase request and its answer in the inventory; then the merchant leaves and the
// shop closes.
// A suite of its own, so that it runs beside the other.
class NpcMenuPurchaseRoad : public NpcMenuShopRoad {};

TEST_F(NpcMenuPurchaseRoad, TheMenuAnswerLeadsToTheShopAndAPurchaseReachesTheInventory) {
    const auto inventoryBefore = Picture(road.client, Inventory());
    // Once the merchant's figure stands in the scene, the answer opens its menu.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kMerchant, 603)) << road.client.Stderr();
    menuFrom = road.client.process.StderrSize();
    ASSERT_TRUE(road.server.SendFrame(0x1A1F, kit::BodyOf(kit::LeBytes().U8(0).U32(kMerchant).U32(603).I32(0).I32(0))));
    ASSERT_TRUE(kit::Eventually([&] { return MenuShown(); }, 10000)) << road.client.Stderr();
    BuyTheSwordFromTheMenu(inventoryBefore);
    if (HasFatalFailure()) return;

    // The merchant leaves the scene: the shop closes.
    const auto withShop = Picture(road.client, shop);
    ASSERT_TRUE(road.server.SendFrame(0x1204, kit::BodyOf(kit::LeBytes().U32(kMerchant).U32(603))));
    EXPECT_TRUE(kit::Eventually([&] { return Changed(road.client, shop, withShop) > 0.3; }, 5000))
        << road.client.Stderr();
}

}  // namespace

namespace {

// The greetings of the sample NPCs whose lines drew over each other, cut or crushed: every line of
// each stands in a band of white lettering of its own, at the font's full height.
class NpcMenuGreetingRoad : public NpcMenuRoad {};

TEST_F(NpcMenuGreetingRoad, EveryGreetingLineStandsWholeInARowOfItsOwn) {
    struct Greeting {
        uint32_t type;
        const char* name;
        int lines;
    };
    const Greeting greetings[] = {
        {0x50014, "dungeon keeper", 3}, {0x50066, "travel merchant", 3}, {0x500E6, "angler", 2},
        {0x50020, "consigner", 3},      {0x5001C, "war keeper", 3},      {kGuide, "guide", 3},
    };
    uint32_t id = 900;
    for (const Greeting& g : greetings) {
        SCOPED_TRACE(g.name);
        // Some share a figure already built: the menu answer after the appearance finds it in the scene.
        const size_t traced = road.client.process.CountInStderr("npc greeting: ");
        const auto& at = road.scene;
        ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(g.type, ++id, at.x, at.y, at.z, 100, 1)));
        ASSERT_TRUE(road.server.SendFrame(0x1A1F, kit::BodyOf(kit::LeBytes().U8(0).U32(g.type).U32(id).I32(0).I32(0))));
        ASSERT_TRUE(road.client.process.WaitForMoreInStderr("npc greeting: ", traced, 10000)) << road.client.Stderr();
        kit::WindowShot shot;
        ASSERT_TRUE(kit::Eventually([&] { return MenuShown(); }, 10000)) << road.client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(road.client) && shot.Read(road.client.x, road.client.window));
        shot.SaveIfAsked(std::string("npc-greeting-") + g.name);
        // White lettering (the service rows below are yellow): the rows of the list holding some.
        std::vector<std::pair<int, int>> bands;  // top, height
        bool inBand = false;
        for (int y = menu.y + 26; y < menu.y + menu.h - 4; ++y) {
            int white = 0;
            for (int x = menu.x + 8; x < menu.x + menu.w - 8; ++x) {
                const uint32_t p = shot.At(x, y);
                white += (p >> 16 & 0xFF) > 190 && (p >> 8 & 0xFF) > 190 && (p & 0xFF) > 190;
            }
            if (white > 0 && !inBand) bands.push_back({y, 0});
            if (white > 0) ++bands.back().second;
            inBand = white > 0;
        }
        std::string seen;
        for (const auto& [top, height] : bands) seen += " " + std::to_string(top - menu.y) + "+" + std::to_string(height);
        ASSERT_GE(bands.size(), size_t(g.lines)) << seen;
        EXPECT_EQ(bands.size(), size_t(g.lines)) << seen;
        // A capital's height at least (the font's 7 pixels; descenders reach lower), the rows 18 apart
        // (the font and the list's spacing).
        for (int k = 0; k < g.lines; ++k) {
            EXPECT_GE(bands[k].second, 7) << "line " << k + 1 << ":" << seen;
            if (k > 0) EXPECT_GE(bands[k].first - bands[k - 1].first, 16) << "line " << k + 1 << ":" << seen;
        }
    }
}

}  // namespace
