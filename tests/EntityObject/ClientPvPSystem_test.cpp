// The client's answers to the PvP rules: owner and target questions, the countdown, the state by
// kind, the list lookups and the minimum level by service.
#include "Actor/SceneGraph.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PvPLevels.h"
#include "Guild/GuildDataManager.h"
#include "Skill/SkillSlot.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

// The PvP object looks targets up through the global scene graph, so the fixture points the global
// at its own world for the length of a test and clears it before that world is destroyed.
class ClientPvP : public ::testing::Test {
protected:
    void SetUp() override { g_pSceneGraph = &world.Scene(); }
    void TearDown() override { g_pSceneGraph = nullptr; }
    // Kind 3 is the player kind, which is what makes the downcast valid; sub 0x100 gives the type
    // word 0x30100.
    CPlayer* Player(uint32_t sub, uint32_t id) {
        return static_cast<CPlayer*>(kit::EntityBuilder(3, sub, id).Insert(world.Scene()));
    }
    kit::EntityWorld world;
};

TEST_F(ClientPvP, OwnerRaceGroupAndRaceBit) {
    struct Case {
        uint32_t type;
        int group;
        bool bit0800;
    };
    // Bits 0x0800 and 0x1000 give group 2, 0x0400 and 0x4000 give group 1, and no race bit gives
    // 0. The last row shows the difference between the two questions: the group is read from the
    // bits alone, while the 0x0800 question also wants the player kind.
    const Case cases[] = {{0x30812, 2, true}, {0x30412, 1, false}, {0x31012, 2, false}, {0x34012, 1, false},
                          {0x30012, 0, false}, {0x40812, 2, false}};  // another kind with 0x0800
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CPlayer owner;
        owner.key = EntityKey(c.type, 1);
        CClientPvPSystem pvp(&owner);
        EXPECT_EQ(pvp.GetOwnerRaceGroup(), c.group);
        EXPECT_EQ(pvp.IsOwnerRaceBit0800(), c.bit0800);
    }
    // Without an owner the questions still have answers: group 0 and false.
    CClientPvPSystem orphan(nullptr);
    EXPECT_EQ(orphan.GetOwnerRaceGroup(), 0);
    EXPECT_FALSE(orphan.IsOwnerRaceBit0800());
    EXPECT_FALSE(orphan.IsOwnerAssassin());
}

TEST_F(ClientPvP, TargetsAreFoundByIdInThePlayerMap) {
    CPlayer* owner = Player(0x100, 1);
    CPlayer* target = Player(0x200, 2);
    target->name = "Ria";
    // 3 sets bits 0 and 1 together, so the assassin question (bit 0) and the bit 1 question can
    // both be checked on one target.
    target->conditionWord = 3;
    target->GetPvP()->timer.Set(PvPStateTimer::kEngaged, 40);
    CClientPvPSystem* pvp = owner->GetPvP();
    // Only the id counts.
    const EntityKey byId(0x39999, 2);
    EXPECT_EQ(pvp->GetTargetName(byId), "Ria");
    EXPECT_TRUE(pvp->IsTargetAssassin(byId));
    EXPECT_TRUE(pvp->TargetConditionBit1(byId));
    EXPECT_EQ(pvp->GetTargetState(byId), PvPStateTimer::kEngaged);
    // An id that is not in the map gives the neutral answers: empty name, state 0, false.
    const EntityKey missing(0x30200, 77);
    EXPECT_EQ(pvp->GetTargetName(missing), "");
    EXPECT_EQ(pvp->GetTargetState(missing), 0);
    EXPECT_FALSE(pvp->IsTargetAssassin(missing));
}

TEST_F(ClientPvP, CountdownOnTheMillisecondTimer) {
    kit::ScriptedClock time;
    CClientPvPSystem pvp(nullptr);
    pvp.StartCountdown(10);
    time.AdvanceMs(3500);
    // 6.5 seconds are left and a started second counts in full, so the reading is 7; 0 appears
    // only once the whole 10 seconds have passed.
    EXPECT_EQ(pvp.GetCountdownSeconds(), 7);
    time.AdvanceMs(6500);
    EXPECT_EQ(pvp.GetCountdownSeconds(), 0);
    // Run out: the stored length is gone, later reads stay 0.
    time.SetNs(0);
    EXPECT_EQ(pvp.GetCountdownSeconds(), 0);
}

TEST_F(ClientPvP, StateByKindAndOwnerId) {
    kit::ScriptedClock time;
    CClientPvPSystem pvp(nullptr);
    pvp.SetPvPStateByKind(2);
    EXPECT_EQ(pvp.GetState(), PvPStateTimer::kEngaged);
    EXPECT_EQ(pvp.timer.remainingSeconds, 40);
    // Kind 3 ends in the same state and the same 40 seconds as kind 2.
    pvp.SetPvPStateByKind(3);
    EXPECT_EQ(pvp.GetState(), PvPStateTimer::kEngaged);
    EXPECT_EQ(pvp.timer.remainingSeconds, 40);
    pvp.SetPvPStateByKind(1);
    EXPECT_EQ(pvp.GetState(), PvPStateTimer::kNormal);
    pvp.SetOwnerIdAndState(55, PvPStateTimer::kLasting, 0);
    EXPECT_EQ(pvp.GetOwnerId(), 55u);
    EXPECT_EQ(pvp.GetState(), PvPStateTimer::kLasting);
}

// The steps build on one another: each part leaves the pair in a condition that passes the earlier
// checks, so that a refusal can come only from the step under test. The order of the statements
// therefore matters.
TEST_F(ClientPvP, CanStartPvPWithFollowsItsStepsInOrder) {
    GuildDataManager guilds;
    CPlayer* owner = Player(0x100, 1);
    CPlayer* target = Player(0x200, 2);
    CClientPvPSystem* pvp = owner->GetPvP();
    // 1: the attack rule: a target in assassin mode and the owner not engaged.
    target->conditionWord = 1;
    EXPECT_FALSE(pvp->CanStartPvPWith(target->key));
    target->conditionWord = 0;
    EXPECT_TRUE(pvp->CanStartPvPWith(target->key));
    // 2: an unknown target, the owner engaged: may be fought.
    pvp->timer.Set(PvPStateTimer::kEngaged, 40);
    EXPECT_TRUE(pvp->CanStartPvPWith(EntityKey(0x30100, 99)));
    // 3: the guild relation.
    owner->SetGuildId(10);
    target->SetGuildId(20);
    g_pPlayerEntity = owner;  // the hostility rule is the local player's guild's
    // Linking guilds 10 and 20 as hostile makes the answer no, and unlinking them makes it yes
    // again.
    guilds.LinkHostile(10, 0, 20, 0);
    EXPECT_FALSE(pvp->CanStartPvPWith(target->key));
    guilds.UnlinkHostile(10, 0, 20, 0);
    EXPECT_TRUE(pvp->CanStartPvPWith(target->key));
    // The global must not keep pointing at this test's player after the test. With no local player
    // the question still gets an answer.
    g_pPlayerEntity = nullptr;
    EXPECT_TRUE(pvp->CanStartPvPWith(target->key));
    // 4: the affect 32977 on either side.
    AffectSkillRecord affect;
    affect.SetKind(32977);
    affect.SetDuration(100000);
    // Only the target carries the affect here, and that alone is enough to refuse.
    target->GetSkillSlots().AddAffect(affect);
    EXPECT_FALSE(pvp->CanStartPvPWith(target->key));
}

TEST_F(ClientPvP, ListLookups) {
    CClientPvPSystem pvp(nullptr);
    EXPECT_EQ(pvp.GetEntryAt(0), nullptr);
    // Both ends of the index range give null, a negative index included.
    EXPECT_EQ(pvp.GetEntryAt(-1), nullptr);
    ASSERT_TRUE(pvp.killListBook.first.AddFields(NuvorID2(0x30100, 5), "A", "", 0, 0, 0, 0));
    ASSERT_NE(pvp.GetEntryAt(0), nullptr);
    EXPECT_EQ(pvp.GetEntryAt(0)->Id(), 5u);
    EXPECT_EQ(pvp.GetEntryAt(1), nullptr);
    EXPECT_EQ(pvp.FindEntry(5), pvp.GetEntryAt(0));
    EXPECT_EQ(pvp.FindEntry(6), nullptr);

    // list1 is the one the second-list calls search, so the id 8 put there stays unknown to the
    // first-list lookup.
    ASSERT_TRUE(pvp.rankLists.list1.Update(NuvorID2(0x30100, 8), "B", "", 0, 0, 0));
    ASSERT_NE(pvp.FindSecondListRecord(8), nullptr);
    EXPECT_EQ(pvp.FindFirstListRecord(8), nullptr);
    pvp.SetSecondListFlag(8, 4);
    EXPECT_EQ(pvp.GetRankFlag(8), 4);
    // Setting a flag does not create a record for an unknown id.
    pvp.SetSecondListFlag(9, 4);  // missing: nothing
    EXPECT_EQ(pvp.FindSecondListRecord(9), nullptr);
}

// 10 lies between two services with the minimum 115 but gets 30, as service 0 does, so the rule is
// not a range test.
TEST(PvPMinLevel, ByService) {
    EXPECT_EQ(GetPvPMinLevelByService(8), 100);
    EXPECT_EQ(GetPvPMinLevelByService(9), 115);
    EXPECT_EQ(GetPvPMinLevelByService(11), 115);
    EXPECT_EQ(GetPvPMinLevelByService(10), 30);
    EXPECT_EQ(GetPvPMinLevelByService(0), 30);
}

}  // namespace
