/*
 * Checks the guild model: the notice and name texts, the records with their hostile and ally
 * links, skills and money, and the questions about the player's own guild. Those questions combine
 * the manager's own fields with the global player entity, so the tests that set this pointer also
 * clear it. The manager itself is reached through a global pointer that follows its construction
 * and destruction.
 */
#include "Guild/GuildDataManager.h"

#include "EntityObject/PlayerEntity.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

namespace {
// Clears the global pointer however the test ends. Declared before the player, it runs after the
// player is destroyed, so later tests do not meet a dangling pointer.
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
    // A null message clears the notice, and GetNoticeText still returns a usable text rather than
    // null.
    guild.SetGuildMessage(nullptr);
    EXPECT_STREQ(guild.GetNoticeText(), "");

    // A notice field filled to its end without a terminator is read only up to the field's length.
    char field[GuildDataManager::kGuildMessageMax + 8];
    std::fill(std::begin(field), std::end(field), 'n');
    guild.SetGuildMessage(field);
    EXPECT_EQ(std::string(guild.GetNoticeText()), std::string(GuildDataManager::kGuildMessageMax, 'n'));
}

// Each of the three conditions is missing once: first the player, then his guild id, and last the
// name.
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

    // Names are cut to 17 characters, so the 26 letters end at Q.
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

TEST(GuildDataManager, RecordsLinksSkillsAndMoney) {
    PlayerReset reset;
    GuildDataManager guild;
    EXPECT_EQ(GuildDataManager::ToMoney(-1), -10000);
    // Money counts in units of 10000: 123 gives 1230000, and a negative amount keeps its sign.
    EXPECT_EQ(GuildDataManager::ToMoney(123), 1230000);
    EXPECT_EQ(GuildDataManager::GetInfoMoney(5), 0);
    // Id 0 stands for no guild, so no record is made for it.
    EXPECT_EQ(guild.GetOrCreateGuild(0), nullptr);

    GuildRecord* a = guild.GetOrCreateGuild(1);
    EXPECT_TRUE(a->AddHostile(2));
    EXPECT_FALSE(a->AddHostile(2));
    // Puts in a duplicate past AddHostile, which refuses one, to show that RemoveHostile takes out
    // every copy.
    a->hostileGuilds.push_back(2);
    a->RemoveHostile(2);
    EXPECT_TRUE(a->hostileGuilds.empty());
    // An index past the end gives 0 instead of reading outside the list.
    EXPECT_EQ(a->GetHostileAt(0), 0);
    EXPECT_EQ(a->warState, -1);

    a->allyGuildId = 9;
    guild.LinkAlliance(1, 0);  // the record of 1 gets ally 0 and nothing else happens
    EXPECT_EQ(a->allyGuildId, 0);
    // With 0 as the first guild the call does nothing, not even making a record for 3.
    guild.LinkAlliance(0, 3);
    EXPECT_EQ(guild.FindGuild(3), nullptr);
    // Removing a guild takes it out of every list and ally link.
    guild.LinkHostile(1, 4, 5, 0);
    guild.RemoveGuild(4);
    guild.RemoveGuild(5);
    EXPECT_EQ(a->allyGuildId, 0);
    EXPECT_TRUE(a->hostileGuilds.empty());

    // These four lie just outside the two accepted ranges, 36865 to 36939 and 41093 to 41155, and
    // are dropped. The next four are the ends of the ranges and are kept, hence four skills.
    for (int kind : {36864, 41092, 36940, 41156}) guild.SetGuildSkillLevel(kind, 3);
    for (int kind : {36865, 36939, 41093, 41155}) guild.SetGuildSkillLevel(kind, 2);
    EXPECT_EQ(guild.GetGuildSkills().size(), 4u);
    EXPECT_EQ(guild.GetGuildSkillLevel(36939), 2);
    EXPECT_EQ(guild.GetGuildSkillLevel(36864), 0);
    EXPECT_NE(guild.GetWareHouse(), nullptr);

    GuildMemberInfo info;
    // 0 and 6 lie on either side of the grades 1 to 5, so no flag may be set.
    for (int grade : {0, 6}) {
        info.SetGrade(grade);
        EXPECT_FALSE(info.isGrade1 || info.isGrade2 || info.isGrade3 || info.isGrade4 || info.isGrade5);
    }
    EXPECT_TRUE(guild.guildMarks.AddEmpty(8));
    EXPECT_FALSE(guild.guildMarks.AddEmpty(8));
}

TEST(GuildDataManager, OwnGuildQueriesFollowTheLocalPlayer) {
    PlayerReset reset;
    GuildDataManager guild;
    CPlayerEntity player;
    player.key = EntityKey(0x30100, 77);
    g_pPlayerEntity = &player;
    EXPECT_FALSE(guild.IsMyGuild(0));
    EXPECT_TRUE(guild.IsMyGuild(77));  // a player without guild holds his own id
    player.SetGuildId(50);
    // The own guild's id is held both by the player and by the manager, so the test sets both.
    guild.guildId = 50;
    guild.SetGuildName("Ours");
    guild.LinkAlliance(50, 60);
    EXPECT_TRUE(guild.IsAllyGuild(60));
    EXPECT_FALSE(guild.IsAllyGuild(0));
    // Drops the name and the ally link and puts the manager's id back to the player's own 77,
    // while the player's guild id becomes 0.
    guild.ResetOwnGuild();
    EXPECT_FALSE(guild.HasGuild());
    EXPECT_FALSE(guild.IsAllyGuild(60));
    EXPECT_EQ(guild.guildId, 77);
    EXPECT_TRUE(guild.IsMyGuild(77));
    EXPECT_EQ(player.GetGuildId(), 0u);
    player.SetGuildId(50);
    // Unlike ResetOwnGuild, this leaves the player with his own id 77 as guild id instead of 0.
    guild.ResetOwnGuildKeepId();
    EXPECT_EQ(player.GetGuildId(), 77u);
}
