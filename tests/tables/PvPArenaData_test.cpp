#include "support/TableKit.h"
#include "tables/PvPArenaData.h"
#include "tables/WorldTableSchemas.h"

#include <gtest/gtest.h>

namespace {

class PvPArena : public ::testing::Test {
protected:
    PvPArena()
        : options(PvPArenaOptionTableLayout()), rewards(PvPArenaRewardTableLayout()), zones(PvPArenaZoneTableLayout()),
          skills(PvPArenaSkillTableLayout()), schedules(PvPArenaSchedulePowerTableLayout()),
          monsters(PvPArenaMonsterInfoTableLayout()) {}
    bool Load(CPvPArenaData& arena) {
        options.WriteTo(root, "data/pvparenaoption.bin");
        rewards.WriteTo(root, "data/pvparenareward.bin");
        zones.WriteTo(root, "data/pvparenazone.bin");
        skills.WriteTo(root, "data/pvparenaskill.bin");
        schedules.WriteTo(root, "data/pvparenaschedulepower.bin");
        monsters.WriteTo(root, "data/pvparenamonsterinfo.bin");
        return arena.Load(root.Path(), "\\data\\pvparenaoption.bin", "\\data\\pvparenareward.bin",
                          "\\data\\pvparenazone.bin", "\\data\\pvparenaskill.bin", "\\data\\pvparenaschedulepower.bin",
                          "\\data\\pvparenamonsterinfo.bin");
    }
    kit::TempDataRoot root;
    kit::RecordFileBuilder options, rewards, zones, skills, schedules, monsters;
};

TEST_F(PvPArena, LoadsEveryTableAndAnswersRewardsAndZones) {
    options.Add().Set("ID", 1).Set("EntranceMax", 30);
    rewards.Add().Set("ID", 5).Set("RewardItem1", 1001).Set("ItemCnt1", 2).Set("RewardItem3", 1003).Set("ItemCnt3", 4)
        .Set("RewardExp", 900);
    rewards.Add().Set("ID", 5).Set("RewardItem1", 7);  // the first record of an id stays
    zones.Add().Set("ID", int64_t{0}).Set("HomeRevivalTime", 15);
    zones.Add().Set("ID", 8).Set("DamageZoneTicTime", 3);
    skills.Add().Set("ID", 2).Set("MonsterKillPoint0", 10).Set("SkillKind0", 300).Set("SkillLevel0", 1)
        .Set("MonsterKillPoint1", 10).Set("SkillKind1", 301).Set("SkillLevel1", 2)  // same points: the later one
        .Set("MonsterKillPoint2", int64_t{0}).Set("SkillKind2", 302)                          // no points: nothing
        .Set("MonsterKillPoint3", 20).Set("SkillKind3", int64_t{0})                           // no kind: nothing
        .Set("RevivalSkill", 55).Set("RevivalSkillLevel", 3);
    skills.Add().Set("ID", 2).Set("MonsterKillPoint6", 40).Set("SkillKind6", 310).Set("SkillLevel6", 4);
    schedules.Add().Set("Disable", int64_t{0}).Set("ID", 9).Set("ZoneID", 8).Set("RewardWinTopID", 61).Set("RewardLoseTopID", 62);
    schedules.Add().Set("Disable", 1).Set("ID", 3);
    schedules.Add().Set("Disable", int64_t{0}).Set("ID", 4).Set("ZoneID", 80);
    monsters.Add().Set("ID", 1).Set("Monster", 7777).Set("Point", 5);

    CPvPArenaData arena;
    ASSERT_TRUE(Load(arena));
    const PvPArenaReward* reward = arena.GetReward(5);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->RewardItem[0], 1001);
    EXPECT_EQ(reward->ItemCnt[0], 2);
    EXPECT_EQ(reward->RewardItem[2], 1003);
    EXPECT_EQ(reward->ItemCnt[2], 4);
    EXPECT_EQ(reward->RewardExp, 900);
    EXPECT_EQ(arena.GetReward(6), nullptr);
    ASSERT_NE(arena.GetZone(8), nullptr);
    EXPECT_EQ(arena.GetZone(8)->DamageZoneTicTime, 3);
    // Zone 0 is the current bout's zone, which is zone 0 on a fresh instance.
    ASSERT_NE(arena.GetZone(0), nullptr);
    EXPECT_EQ(arena.GetZone(0)->HomeRevivalTime, 15);

    const PvPArenaSkill* skill = arena.GetSkill(2);
    ASSERT_NE(skill, nullptr);
    using Entry = std::pair<const int32_t, std::pair<int, int>>;
    std::map<int32_t, std::pair<int, int>> expected = {Entry{10, {301, 2}}, Entry{40, {310, 4}}};
    EXPECT_EQ(skill->byKillPoint, expected);
    EXPECT_EQ(skill->RevivalSkill, 0);  // the second record overwrites the revival skill

    EXPECT_EQ(arena.GetSchedule(3), nullptr);
    ASSERT_NE(arena.GetSchedule(9), nullptr);
    EXPECT_EQ(arena.GetSchedule(9)->RewardWinTopID, 61);
    EXPECT_EQ(arena.GetSchedule(9)->RewardLoseTopID, 62);
    EXPECT_EQ(arena.GetCurrentSchedule().ID, 4);
    EXPECT_EQ(arena.GetCurrentSchedule().Disable, 0);
    ASSERT_NE(arena.GetMonster(7777), nullptr);
    EXPECT_EQ(arena.GetMonster(7777)->Point, 5);
    EXPECT_EQ(arena.GetMonster(1), nullptr);
    arena.RemoveSchedule(9);
    EXPECT_EQ(arena.GetSchedule(9), nullptr);
}

TEST_F(PvPArena, AFileThatDoesNotLoadEndsTheLoad) {
    rewards.Add().Set("ID", 5);
    zones.Add().Set("ID", 8);
    {
        CPvPArenaData arena;
        root.WriteFile("data/pvparenaoption.bin", "");
        EXPECT_FALSE(arena.Load(root.Path(), "\\data\\missing.bin", "\\data\\pvparenareward.bin", "\\data\\pvparenazone.bin",
                                "\\data\\pvparenaskill.bin", "\\data\\pvparenaschedulepower.bin",
                                "\\data\\pvparenamonsterinfo.bin"));
        EXPECT_EQ(arena.GetReward(5), nullptr);
        EXPECT_EQ(arena.GetZone(8), nullptr);
        EXPECT_EQ(arena.GetCurrentSchedule().Disable, 1);
    }
    {
        // A damaged zone file: options and rewards stay, nothing after them is read.
        zones.AppendRaw("12");
        CPvPArenaData arena;
        EXPECT_FALSE(Load(arena));
        EXPECT_NE(arena.GetReward(5), nullptr);
        EXPECT_EQ(arena.GetZone(8), nullptr);
    }
}

TEST(PvPArenaBouts, AdvanceMovesThroughTheQueueAndRequeuesWeekly) {
    CPvPArenaData arena;
    // An empty queue pushes the current bout on by a week.
    EXPECT_TRUE(arena.AdvanceBout(0));
    EXPECT_EQ(arena.GetCurrentBout().Time(), CPvPArenaData::kWeekSeconds);

    auto bout = [](int64_t time, int zone, int schedule) {
        PvPArenaBout b;
        b.SetTime(time);
        b.words[6] = zone;
        b.words[8] = schedule;
        return b;
    };
    CPvPArenaData queued;
    queued.QueueBout(bout(100, 1, 1));
    queued.QueueBout(bout(5000000000, 2, 2));  // past 32 bits: both words count
    queued.QueueBout(bout(6000000000, 3, 3));
    // Entries up to now are dropped; the first later one becomes current. The old current bout
    // (time 0, not later than now) goes to the back a week on.
    EXPECT_TRUE(queued.AdvanceBout(200));
    EXPECT_EQ(queued.GetCurrentBout().Time(), 5000000000);
    EXPECT_EQ(queued.GetCurrentBout().words[6], 2);
    EXPECT_EQ(queued.QueuedBouts(), 2u);
    // The current bout is later than now: it goes back to the front.
    EXPECT_TRUE(queued.AdvanceBout(300));
    EXPECT_EQ(queued.GetCurrentBout().words[6], 3);
    EXPECT_EQ(queued.QueuedBouts(), 2u);
}

TEST(PvPArenaBouts, AHighScheduleIdIsRemovedInsteadOfRequeued) {
    CPvPArenaData arena;
    PvPArenaBout b;
    b.SetTime(30);
    b.words[8] = 10000;
    arena.QueueBout(b);
    arena.AdvanceBout(20);  // b becomes current, the zero bout goes back a week on
    ASSERT_EQ(arena.GetCurrentBout().words[8], 10000);
    arena.AdvanceBout(40);
    EXPECT_EQ(arena.GetCurrentBout().Time(), CPvPArenaData::kWeekSeconds);
    EXPECT_EQ(arena.QueuedBouts(), 0u);  // b is not requeued although its time has passed
}

TEST(PvPArenaInstance, MadeOnFirstUseAndClearedOnDelete) {
    EXPECT_FALSE(CPvPArenaData::HasInstance());
    CPvPArenaData* arena = CPvPArenaData::GetInstance();
    EXPECT_EQ(CPvPArenaData::GetInstance(), arena);
    delete arena;
    EXPECT_FALSE(CPvPArenaData::HasInstance());
}

}  // namespace
