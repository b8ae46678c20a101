#include "Interface3/Guild/GuildDataManager.h"

#include "EntityObject/PlayerEntity.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

namespace {
struct PlayerReset {
    ~PlayerReset() { g_pPlayerEntity = nullptr; }
};
}  // namespace

TEST(GuildDataManager, NoticeIsAnEmptyTextUntilOneArrives) {
    GuildDataManager guild;
    EXPECT_EQ(g_pGuildDataMgr, &guild);
    ASSERT_NE(guild.GetNoticeText(), nullptr);
    EXPECT_STREQ(guild.GetNoticeText(), "");

    guild.SetGuildMessage("Meet at the castle gate");
    EXPECT_STREQ(guild.GetNoticeText(), "Meet at the castle gate");
    guild.SetGuildMessage(nullptr);
    EXPECT_STREQ(guild.GetNoticeText(), "");

    // A notice field filled to its end without a terminator is read only up to the field's length.
    char field[GuildDataManager::kGuildMessageMax + 8];
    std::fill(std::begin(field), std::end(field), 'n');
    guild.SetGuildMessage(field);
    EXPECT_EQ(std::string(guild.GetNoticeText()), std::string(GuildDataManager::kGuildMessageMax, 'n'));
}

TEST(GuildDataManager, HasGuildNeedsThePlayerItsGuildIdAndTheGuildName) {
    PlayerReset reset;
    GuildDataManager guild;
    guild.SetGuildName("Ravens");
    EXPECT_FALSE(guild.HasGuild());  // no player entity yet

    CPlayerEntity player;
    g_pPlayerEntity = &player;
    EXPECT_FALSE(guild.HasGuild());  // the player has no guild id
    player.SetGuildId(4711);
    EXPECT_TRUE(guild.HasGuild());
    guild.SetGuildName("");
    EXPECT_FALSE(guild.HasGuild());

    guild.SetGuildName("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(guild.GetGuildName(), "ABCDEFGHIJKLMNOPQ");
}

TEST(GuildDataManager, GlobalPointerFollowsTheOneModel) {
    {
        GuildDataManager guild;
        EXPECT_EQ(g_pGuildDataMgr, &guild);
        // A game screen's own manager is current while it lives, then the application's comes back,
        // so each is deleted once.
        auto screen = std::make_unique<GuildDataManager>();
        EXPECT_EQ(g_pGuildDataMgr, screen.get());
        screen.reset();
        EXPECT_EQ(g_pGuildDataMgr, &guild);
    }
    EXPECT_EQ(g_pGuildDataMgr, nullptr);
}
