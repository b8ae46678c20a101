/*
 * Checks the limits on announced entities, the per-kind counts of an entity map and a pool that
 * caps its spare objects. The gate keeps no count itself: the caller passes the present number and
 * the gate compares it with the group's limit. The pool test counts constructions and destructions
 * to see what is really deleted.
 */
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "EntityManager/AnnouncedEntityLimits.h"
#include "EntityManager/EntityManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "support/BugReportRecorder.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AnnouncedLimits;

TEST(AnnouncedEntityLimits, EveryKindBelongsToAGroupWithItsOwnLimit) {
    struct Case {
        int kind;
        Group group;
        size_t limit;
    };
    // Several kinds share one group and so one limit: traps count as monsters, and statues and
    // both NPC kinds as NPCs.
    const Case cases[] = {
        {EntityKinds::kPlayer, kPlayers, kPlayerLimit},       {EntityKinds::kMonster, kMonsters, kMonsterLimit},
        {EntityKinds::kTrap, kMonsters, kMonsterLimit},       {EntityKinds::kNpc, kNpcs, kNpcLimit},
        {EntityKinds::kNpc2, kNpcs, kNpcLimit},               {EntityKinds::kStatue, kNpcs, kNpcLimit},
        {EntityKinds::kNetItem, kGroundItems, kGroundItemLimit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupOfKind(c.kind), c.group) << c.kind;
        EXPECT_EQ(LimitOf(c.group), c.limit) << c.kind;
    }
}

TEST(AnnouncedEntityLimits, TheGateRefusesAtTheLimitReportsOncePerGroupAndAdmitsAgainBelowIt) {
    kit::BugReportRecorder reports;
    AnnouncedEntityGate gate;
    for (int g = 0; g < kGroupCount; ++g) {
        const Group group = Group(g);
        const size_t limit = LimitOf(group);
        EXPECT_TRUE(gate.Admit(group, 0));
        // The limit is exclusive: with limit - 1 present one more fits, with limit present none
        // does. A limit of 0 would wrap this argument round.
        EXPECT_TRUE(gate.Admit(group, limit - 1));
        EXPECT_FALSE(gate.Admit(group, limit));
        EXPECT_FALSE(gate.Admit(group, limit + 500));
        EXPECT_FALSE(gate.Admit(group, limit));
        // Deletes made room.
        EXPECT_TRUE(gate.Admit(group, limit - 1));
        // The fourth refusal for this group. Having had room in between does not earn a second
        // report.
        EXPECT_FALSE(gate.Admit(group, limit));
    }
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), size_t(kGroupCount));
    for (int g = 0; g < kGroupCount; ++g) {
        // Groups were refused in index order, one report each, so report g belongs to group g.
        EXPECT_EQ(sent[g].subject, "Entity limit");
        EXPECT_NE(sent[g].body.find(GroupName(Group(g))), std::string::npos) << sent[g].body;
        EXPECT_NE(sent[g].body.find(std::to_string(LimitOf(Group(g)))), std::string::npos) << sent[g].body;
    }
}

TEST(AnnouncedEntityLimits, AnEntityMapCountsItsEntitiesByKindThroughAddsRemovesAndTheFinalRelease) {
    kit::EntityWorld world;
    EntityManagerClass map;
    std::vector<EntityObjectClass*> npcs;
    for (uint32_t id = 1; id <= 3; ++id) npcs.push_back(kit::EntityBuilder(5, id, 1).Build());
    for (EntityObjectClass* npc : npcs) map.AddEntity(npc);
    EntityObjectClass* monster = kit::EntityBuilder(4, 9, 1).Build();
    map.AddEntity(monster);
    EXPECT_EQ(map.CountOfKind(5), 3u);
    EXPECT_EQ(map.CountOfKind(4), 1u);
    EXPECT_EQ(map.CountOfKind(3), 0u);
    // Removing takes the entity out of the map without deleting it, so the test deletes it itself,
    // after its key has been read.
    map.RemoveEntity(npcs[0]->key);
    delete npcs[0];
    EXPECT_EQ(map.CountOfKind(5), 2u);
    map.ReleaseAll();
    EXPECT_EQ(map.CountOfKind(5), 0u);
    EXPECT_EQ(map.CountOfKind(4), 0u);
}

namespace {
struct PoolSurplusCounted {
    static inline int live = 0;
    PoolSurplusCounted() { ++live; }
    ~PoolSurplusCounted() { --live; }
};
}  // namespace

TEST(PoolTemplate, APoolToldToKeepItsFirstFillDeletesTheSurplusGivenBack) {
    // The counter is static and outlives a run of the test, so it starts from zero here.
    PoolSurplusCounted::live = 0;
    {
        PoolTemplateClass<PoolSurplusCounted> pool(3);
        pool.KeepAtMost(3);
        std::vector<PoolSurplusCounted*> taken;
        for (int i = 0; i < 10; ++i) taken.push_back(pool.Alloc());  // grows by 3 at a time: 12 made
        EXPECT_EQ(PoolSurplusCounted::live, 12);
        // Four fills of 3 make 12, and 10 are taken.
        EXPECT_EQ(pool.GetFreeCount(), 2u);
        for (PoolSurplusCounted* object : taken) pool.Free(object);
        // The first object returned raises the free count from 2 to 3; the other nine are deleted,
        // leaving 12 - 9 = 3 alive.
        EXPECT_EQ(pool.GetFreeCount(), 3u);
        EXPECT_EQ(PoolSurplusCounted::live, 3);
        // The kept ones are handed out again.
        PoolSurplusCounted* again = pool.Alloc();
        EXPECT_EQ(PoolSurplusCounted::live, 3);
        // Given back first, so the pool holds all three when it is destroyed and the count can
        // reach zero.
        pool.Free(again);
    }
    EXPECT_EQ(PoolSurplusCounted::live, 0);
}
