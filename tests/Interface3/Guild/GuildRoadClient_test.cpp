// The real client in the game frame with a guild at war (the map login's relations): a player of the
// enemy's ally appears and the client asks for his guild's relations, once.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kHumanMale = 0x30180, kOtherId = 9001;
constexpr int32_t kOwnGuild = 500, kWarGuild = 600, kWarAlly = 700;

TEST(GuildRoadClient, ASeenPlayersGuildHasItsRelationsAskedOnce) {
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

    road.server.ClearReceived();
    kit::PlayerAppearBytes other;
    other.type = kHumanMale;
    other.id = kOtherId;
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
}

}  // namespace
