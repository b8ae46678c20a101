// The demo world's guild by clicks, on a player whose guild is founded beforehand (the registrar's
// charter and the founding, through the server's own requests, before the client comes; the
// founding by clicks is DemoGuildRoadClient's): the player menu on Wren, the resident who waits for a
// guild, invites her and she joins; the guild window lists her beside the master. At the guild
// warehouse keeper a potion carried from the bags onto the warehouse page is stored with the guild
// and carried back into the bags.
#include "Interface3/MainInterface/PlayerFloatMenu.h"
#include "support/DemoClientRoad.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace demo_guild_members_test {

constexpr uint32_t kWarehouseKeeper = 0x5001E, kWarKeeper = 0x5001F;
// The guild street (kit::kGuildStreetDz): Wren, the registrar, Odo, the warehouse keeper and the war
// keeper, 150 apart. The walks stand 200 nearer the camera than the registrar: each of them some 128
// pixels of the screen from the next.
constexpr float kStreetDx = kit::kRegistrarDx, kStreetDz = kit::kGuildStreetDz - 200;
constexpr int kWarehouseRow = 46, kGuildWarRow = 45;  // their menu actions (jobs 7 and 267)

using kit::DemoAnswered;

class DemoGuildRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(demo.Start({}, why)) << why;
        gates = kit::GatePorts(demo);
        ASSERT_EQ(gates.size(), 2u);
    }
    // The account's first character, Demo, founds the guild on the second gate and leaves it; then the
    // client enters with it on the first. Wren's id: what the founder saw of her.
    void EnterAsGuildMaster(const std::string& extraConfig = {}) {
        std::string why;
        {
            kit::WorldPlayer founder;
            ASSERT_TRUE(founder.Enter(gates[1], "Demo", why, false)) << why;
            ASSERT_EQ(kit::FoundAGuild(founder, "Lanterns"), 0) << demo.process.Stderr();
            wren = founder.Sees("Wren");
            ASSERT_NE(wren, 0u) << "Wren never came";
            ASSERT_TRUE(founder.MoveTo(kStreetDx, kStreetDz));
        }
        ASSERT_TRUE(demo.process.WaitForStderr("client left", 10000)) << demo.process.Stderr();
        ASSERT_TRUE(game.Enter(demo, why, extraConfig)) << why;
        ASSERT_TRUE(kit::Eventually([&] { return demo.process.CountInStderr("character Demo entered the game") == 2; }, 10000))
            << demo.process.Stderr();
    }
    void ExpectEveryRequestAnswered() { EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr(); }
    // The NPC of the type, searched from dy, dx off the middle where the hover names it, right-clicked,
    // and its talk menu's row of the action clicked once where the menu traces it.
    void ClickMenuRow(uint32_t npcType, int action, int dy, int dx) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(game.client, npcType, dx, action, why, dy)) << why << "\n" << game.client.Stderr();
    }

    kit::DemoServer demo;
    std::vector<uint16_t> gates;
    kit::DemoGameClient game;
    uint32_t wren = 0;
};

// The walks run as suites of their own, side by side.
class DemoGuildMembersRoadClient : public DemoGuildRoad {};
class DemoGuildWarehouseRoadClient : public DemoGuildRoad {};
class DemoGuildWarRoadClient : public DemoGuildRoad {};

// The text rows of a list (lines of lit pixels, at least 2 of them in a line) in the rectangle.
int TextRows(kit::ShownClient& client, int left, int top, int width, int height) {
    kit::WindowShot shot;
    if (!shot.Read(client.x, client.window)) return -1;
    int rows = 0;
    bool inRow = false;
    for (int y = top; y < top + height; ++y) {
        int lit = 0;
        for (int x = left; x < left + width; ++x) {
            const uint32_t p = shot.At(x, y);
            lit += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 ? 1 : 0;
        }
        if (lit > 2 && !inRow) ++rows;
        inRow = lit > 2;
    }
    return rows;
}

TEST_F(DemoGuildMembersRoadClient, TheMastersMenuOnWrenInvitesHerAndTheGuildWindowListsHer) {
    ASSERT_NO_FATAL_FAILURE(EnterAsGuildMaster());
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(game.OnTheGameScreen()) << client.Stderr();
    game.SaveShot("guild-members-start");

    // Wren under the pointer (the hover trace names her by id), right-clicked: the player menu (100
    // wide, rows of 22 from 24 down, at the pointer); its fifth row asks to invite her to the guild.
    int x = 0, y = 0;
    // She stands right of the registrar, ahead.
    ASSERT_TRUE(kit::PointAtTrace(client, "hover entity 0x00030104 " + std::to_string(wren) + " at ", x, y, -h / 16, w / 8))
        << client.Stderr();
    const size_t menus = client.process.CountInStderr(kit::WindowOpenTrace(CPlayerFloatMenu::kWindowId));
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(CPlayerFloatMenu::kWindowId), menus, 20000))
        << "no player menu\n" << client.Stderr();
    // Drawn once a tick after its first has taken a key: the box's look below starts from it.
    ASSERT_TRUE(kit::LetATickPass(client) && kit::LetATickPass(client)) << client.Stderr();
    game.SaveShot("guild-members-menu");
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(game.Press(x + 50, y + 24 + 4 * 22 + 10));
    int okX = 0, okY = 0;
    ASSERT_TRUE(game.MessageBoxOk(before, okX, okY)) << "no invitation box\n" << client.Stderr();
    game.SaveShot("guild-members-box");
    client.x.MovePointer(client.window.window, okX, okY);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(DemoAnswered(demo, "guild invitation accepted")) << demo.process.Stderr();
    EXPECT_TRUE(demo.process.WaitForStderr("Demo invited Wren to Lanterns: accepted", 1000));

    // G: the guild window (Guild members, its corner 200 left of and 220 above the middle) lists the
    // master (told at entry) and Wren in its member list at its right: two lines of text. Looked for
    // once it opened: before, the figures behind its place have lines of lit pixels too.
    const size_t guildWindows = client.process.CountInStderr(kit::WindowOpenTrace(screens::kGuildWindow));
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "g", "raw key DIK 0x22 down")) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(screens::kGuildWindow), guildWindows, 20000))
        << "no guild window\n" << client.Stderr();
    const int listX = w / 2 + 310, listY = h / 2 - 64, listW = 170, listH = 80;
    int lines = 0;
    kit::Eventually([&] { return (lines = TextRows(client, listX, listY, listW, listH)) >= 2; }, 20000);
    game.SaveShot("guild-members-window");
    EXPECT_GE(lines, 2) << "the master and Wren in the member list";
    ExpectEveryRequestAnswered();
}

// The guild warehouse keeper's menu opens the warehouse (its first page asked for and shown); the
// red potions carried from the bags (I) onto its first slot are stored with the guild and show there;
// carried back onto the bags they return to them and the slot is empty again.
TEST_F(DemoGuildWarehouseRoadClient, APotionCarriedIntoTheWarehouseIsKeptThereAndCarriedBack) {
    ASSERT_NO_FATAL_FAILURE(EnterAsGuildMaster());
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(game.OnTheGameScreen()) << client.Stderr();

    // The keeper (left of the registrar and Odo ahead) right-clicked where the pointer finds it; its talk menu's
    // warehouse row, clicked once where the menu traces it, asks for the first page.
    ASSERT_NO_FATAL_FAILURE(ClickMenuRow(kWarehouseKeeper, kWarehouseRow, -h / 16, -w / 4));
    ASSERT_TRUE(DemoAnswered(demo, "guild warehouse", 0, 10000)) << demo.process.Stderr();
    const auto openedAt = std::chrono::steady_clock::now();
    game.SaveShot("guild-warehouse-open");

    // The warehouse page (Guild_Npc_War_Bank_01.ui at 200, 120): its first slot at 214, 150.
    const int slotX = 200 + 14 + 16, slotY = 120 + 30 + 16;
    const kit::IconPicture potion("icon_potion_red.qtx");
    auto slotShows = [&] { return game.Shows(potion, slotX - 12, slotY - 12, 24, 24); };
    EXPECT_FALSE(slotShows()) << "the warehouse starts empty";
    kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down");
    std::vector<std::pair<int, int>> bags;
    ASSERT_TRUE(kit::WithinTicks(client, [&] { return !(bags = game.BagIcons()).empty(); })) << "no items in the bags";
    const auto [potionX, potionY] = bags.front();
    // A page takes no drop for its first 3 seconds (the page's own rule, text 2125), and nothing on
    // the screen tells when they are over: the drop waits them out, with room for a starved client,
    // whose steps follow its smoothed frame rate and fell behind the test's clock on two busy cores.
    std::this_thread::sleep_until(openedAt + std::chrono::milliseconds(5000));
    ASSERT_TRUE(game.Carry(potionX, potionY, slotX, slotY));
    ASSERT_TRUE(DemoAnswered(demo, "guild warehouse deposit")) << demo.process.Stderr();
    EXPECT_TRUE(kit::WithinTicksAndTime(client, slotShows)) << "the potions do not show in the warehouse";
    EXPECT_TRUE(kit::WithinTicksAndTime(client, [&] { return game.BagIcons().size() + 1 == bags.size(); })) << "still in the bags";
    game.SaveShot("guild-warehouse-deposited");

    // Back onto the bags where they lay: the first free bag slot takes them.
    ASSERT_TRUE(game.Carry(slotX, slotY, potionX, potionY));
    ASSERT_TRUE(DemoAnswered(demo, "guild warehouse take")) << demo.process.Stderr();
    EXPECT_TRUE(kit::WithinTicksAndTime(client, [&] { return !slotShows() && game.BagIcons().size() == bags.size(); }))
        << "the potions did not come back";
    game.SaveShot("guild-warehouse-taken");
    ExpectEveryRequestAnswered();
}

// The guild war keeper's guild-war row (shown with the developer's switch -98: the sample services
// show the area-occupation rows there instead) opens the guild-war window on its guilds page: the
// own guild (its row in yellow) and the Wayfarers. The Wayfarers' row, Challenge, a share of 10
// percent typed into the box, Enter: Odo takes it at once. The Wars tab asks for the wars running and
// lists the one against the Wayfarers, alone.
TEST_F(DemoGuildWarRoadClient, TheMasterChallengesTheWayfarersAndTheSituationPageShowsTheWar) {
    ASSERT_NO_FATAL_FAILURE(EnterAsGuildMaster("setvariable DeveloperContentSwitches -98\n"));
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    // The keeper (the guild street, beyond Odo and the warehouse keeper: left of the middle) right-clicked where
    // the pointer finds it; its talk menu's guild-war row (below the shop's), clicked once where the
    // menu traces it, opens the guild-war window (Guild_Npc_War_1.ui, 540 x 340, centred, its ground
    // 0x282C46 where the menu stood). Its guilds page asks for the guild list.
    const int menuX = (w - 260) / 2, menuY = (h - 300) / 2;
    const size_t lists = demo.process.CountInStderr(") guild list (");
    ASSERT_NO_FATAL_FAILURE(ClickMenuRow(kWarKeeper, kGuildWarRow, -h / 16, -w * 3 / 8));
    game.SaveShot("guild-war-menu");
    const int gx = w / 2 - 270, gy = h / 2 - 170, rowsY = gy + 72;
    const auto windowShown = [&] {
        std::vector<uint32_t> rgb;
        client.x.ReadPixels(client.window.window, menuX, menuY, 260, 300, rgb);
        return kit::CountNear(rgb, 0x282C46, 3) > size_t(260 * 300) / 2;
    };
    ASSERT_TRUE(kit::Eventually(windowShown, 10000)) << "no guild-war window\n" << client.Stderr();
    ASSERT_TRUE(DemoAnswered(demo, "guild list", lists)) << demo.process.Stderr();

    // Its list from 10, 52: the rows below the 20 of its header, 20 apart, the guild's name in the
    // first 110.
    int guilds = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (guilds = TextRows(client, gx + 10, rowsY, 480, 60)) >= 2; }, 5000))
        << guilds << " guild rows";
    game.SaveShot("guild-war-guilds");
    int ownRow = -1;
    {
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        for (int row = 0; row < 2 && ownRow < 0; ++row)
            if (shot.CountIn(0xFFFF00, 40, gx + 10, rowsY + 20 * row, 110, 18) > 5) ownRow = row;
    }
    ASSERT_GE(ownRow, 0) << "the own guild's row is not yellow";
    const int wayfarers = 1 - ownRow;
    // The row clicked shows the selection bar (0x465078); Challenge opens the question box at the
    // top's middle (its ground 0x1A1F2A) with the share's box taking the keys.
    const auto countIn = [&](uint32_t colour, int left, int top, int width, int height) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, 3, left, top, width, height) : 0;
    };
    ASSERT_TRUE(game.Press(gx + 60, rowsY + 20 * wayfarers + 9));
    ASSERT_TRUE(kit::Eventually([&] { return countIn(0x465078, gx + 10, rowsY + 20 * wayfarers, 480, 18) > 2000; }, 5000))
        << "the Wayfarers' row is not selected";
    ASSERT_TRUE(game.Press(gx + 170 + 40, gy + 310 + 12));  // Challenge
    ASSERT_TRUE(kit::Eventually([&] { return countIn(0x1A1F2A, w / 2 - 150, 200, 300, 100) > 10000; }, 5000))
        << "no challenge box";
    game.SaveShot("guild-war-challenge");
    game.Type({"1", "0", "Return"});
    ASSERT_TRUE(DemoAnswered(demo, "guild war declared: taken at once")) << demo.process.Stderr();
    EXPECT_TRUE(demo.process.WaitForStderr("Lanterns challenged Wayfarers (10%): Odo takes it, at war", 1000))
        << demo.process.Stderr();

    // The Wars tab (322, 26): the situation page asks for the wars and lists the one running, alone.
    ASSERT_TRUE(game.Press(gx + 322 + 50, gy + 26 + 11));
    ASSERT_TRUE(DemoAnswered(demo, "guild war situation")) << demo.process.Stderr();
    int wars = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (wars = TextRows(client, gx + 10, rowsY, 430, 60)) == 1; }, 5000))
        << wars << " rows on the situation page";
    game.SaveShot("guild-war-situation");
    ExpectEveryRequestAnswered();
}

}  // namespace demo_guild_members_test
