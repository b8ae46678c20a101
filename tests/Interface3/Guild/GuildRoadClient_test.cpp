// The real client in the game frame with a guild at war (the map login's relations): a player of the
// enemy's ally appears, the client asks for his guild's relations and his guild's mark, once each, and
// shows the attack cursor over him until the warring guild is dissolved.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kHumanMale = 0x30180, kOtherPlayerId = 9001;
constexpr uint32_t kCursorNormal = 0x28D2C8, kCursorAttack = 0xDC2828;  // the generated cursor pictures
constexpr int32_t kOwnGuild = 500, kWarGuild = 600, kWarAlly = 700;

TEST(GuildRoadClient, ASeenPlayerOfAWarringGuildIsAttackedUntilTheWarEnds) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    road.scene.guildId = kOwnGuild;
    road.scene.guildName = "Ours";
    road.scene.guildWars = {{kWarGuild, kWarAlly}};  // at war with 600, which is allied to 700
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;

    // The screen once the entry's fade is over: two shots a moment apart alike.
    kit::WindowShot before, previous;
    ASSERT_TRUE(kit::Eventually([&] {
        previous = before;
        return before.Read(client.x, client.window) && previous.rgb == before.rgb;
    }, 10000));
    road.server.ClearReceived();
    kit::PlayerAppearBytes other;
    other.type = kHumanMale;
    other.id = kOtherPlayerId;
    other.x = road.scene.x + 150.0f;
    other.y = road.scene.y;
    other.z = road.scene.z;
    other.name = "Enemy";
    other.guildId = kWarAlly;
    other.guildName = "Helpers";
    ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
    // His guild's relations are unknown: the client asks for them, once.
    ASSERT_TRUE(road.WaitForRequest(0x1C25, 8000)) << client.Stderr();
    std::vector<std::vector<uint8_t>> asked;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x1C25) asked.push_back(frame.body);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::vector<uint8_t>{0xBC, 0x02, 0x00, 0x00}));  // guild 700
    // The guild line over his head asks for his guild's mark.
    const auto marksAsked = [&](int32_t guild) {
        const std::string id = kit::LeBytes().I32(guild).Str();
        int count = 0;
        for (const auto& frame : road.server.Received())
            count += frame.opcode == 0x1C16 && frame.body == std::vector<uint8_t>(id.begin(), id.end());
        return count;
    };
    ASSERT_TRUE(kit::Eventually([&] { return marksAsked(kWarAlly) > 0; }, 8000)) << client.Stderr();

    // Over him (where the screen changed when he came) the cursor is the attack picture.
    kit::WindowShot after;
    ASSERT_TRUE(kit::Eventually([&] { return after.Read(client.x, client.window) && !after.ChangedCells(before, 4).empty(); }, 8000));
    before.SaveIfAsked("guild-no-player");
    after.SaveIfAsked("guild-player");
    const std::vector<std::pair<int, int>> cells = after.ChangedCells(before, 4);
    std::pair<int, int> over{-1, -1};
    // His body and the larger shadow below both changed the screen: spots of each, kept apart, are tried.
    std::vector<std::pair<int, int>> tried;
    for (size_t i = 0; i < cells.size() && tried.size() < 30 && over.first < 0; ++i) {
        bool near = false;
        for (const auto& t : tried) near = near || (std::abs(t.first - cells[i].first) < 32 && std::abs(t.second - cells[i].second) < 32);
        if (near) continue;
        tried.push_back(cells[i]);
        // The pointer resting there (a right click would open the player's menu under it).
        client.x.MovePointer(client.window.window, cells[i].first, cells[i].second);
        if (kit::Eventually([&] { return client.x.CursorIsSolid(kCursorAttack); }, 600)) over = cells[i];
    }
    ASSERT_GE(over.first, 0) << cells.size() << " cells, first at " << cells[0].first << "," << cells[0].second << "\n"
                             << client.Stderr();

    // The warring guild dissolved: the pointer resting over him shows the normal cursor.
    const std::string dissolved = kit::LeBytes().I32(kWarGuild).Str();
    ASSERT_TRUE(road.server.SendFrame(0x2109, std::vector<uint8_t>(dissolved.begin(), dissolved.end())));
    EXPECT_TRUE(kit::Eventually([&] { return client.x.CursorIsSolid(kCursorNormal); }, 4000)) << client.Stderr();
    // Drawn every frame since, his guild's mark was asked for once.
    EXPECT_EQ(marksAsked(kWarAlly), 1);
}

}  // namespace
