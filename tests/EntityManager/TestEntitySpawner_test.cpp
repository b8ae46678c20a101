// The developer spawner: templates of a kind spawned ten per frame and laid out in rows.
#include "Actor/SceneGraph.h"
#include "EntityManager/TestEntitySpawner.h"
#include "EntityObject/EntityClasses.h"
#include "app/state/NuvorSystem.h"
#include "support/EntityKit.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Spawner : public ::testing::Test {
protected:
    // The spawner is given neither scene nor player, so both globals must be set before it starts.
    // The player's place, x 1000 and z 2000, is the origin the rows are measured from.
    void SetUp() override {
        g_pSceneGraph = &world.Scene();
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(1000, 0, 2000).Insert(world.Scene()));
        g_pPlayerEntity = local;
    }
    // Runs before the members are destroyed, so the globals are cleared while the scene they point
    // to still exists.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    // Every waiting entity gets an actor that loads when told, with a box collision of radius r.
    std::vector<kit::SwitchActor*> GiveActors(CTestEntitySpawner& spawner, float radius) {
        std::vector<kit::SwitchActor*> actors;
        for (EntityObjectClass* e : spawner.WaitingForLayOut()) {
            auto* actor = new kit::SwitchActor(e);
            // The entity takes over the actor. The returned plain pointers are there to flip the
            // loaded flag and are valid as long as the entity keeps that actor.
            e->actor.reset(actor);
            e->collisionBase = std::make_unique<EntityCollisionBase>(1);
            e->collisionBase->boundingRadius = radius;
            actors.push_back(actor);
        }
        return actors;
    }
    kit::EntityWorld world;
    NuvorSystemClass clock;
    CPlayer* local = nullptr;
};

TEST(ServerCharacterKinds, InteractiveKindsWithoutTheItemPet) {
    // The kind sits in the high 16 bits of the type word, so kind 4 becomes 0x40000. The low word
    // is left at 0, as the answer depends on the kind.
    for (int kind : {3, 4, 5, 11, 27, 49, 51, 71, 76}) EXPECT_TRUE(IsServerCharacterKind(EntityKey(kind << 16, 1)));
    for (int kind : {0, 6, 22, 50, 62, 65}) EXPECT_FALSE(IsServerCharacterKind(EntityKey(kind << 16, 1)));
}

TEST_F(Spawner, TwentyFiveTemplatesComeTenTenAndFiveAndAreLaidOutInRows) {
    for (uint32_t i = 1; i <= 25; ++i) world.AddMonsterTemplate(0x40000 + i, 10);
    CTestEntitySpawner spawner;
    ASSERT_EQ(spawner.Start(4, 0, 65535), 0);
    // Start and Remove return 0 when they accept the call and 1 when they refuse it. The refused
    // call must not disturb the run in progress, which the batch sizes below would reveal.
    EXPECT_EQ(spawner.Start(4, 0, 1), 1);  // refused while running
    const size_t expected[] = {10, 10, 5};
    float rowZ[3] = {};
    for (int batch = 0; batch < 3; ++batch) {
        SCOPED_TRACE(batch);
        spawner.Update();
        ASSERT_EQ(spawner.WaitingForLayOut().size(), expected[batch]);
        // Ids run on from batch to batch: kFirstId, then kFirstId + 10, then kFirstId + 20.
        EXPECT_EQ(spawner.WaitingForLayOut().front()->key.id, CTestEntitySpawner::kFirstId + uint32_t(batch * 10));
        // Copied on purpose: laying out empties the waiting list, and the positions are checked
        // after that.
        const std::vector<EntityObjectClass*> row = spawner.WaitingForLayOut();
        auto actors = GiveActors(spawner, 40.0f);
        spawner.Update();  // actors not loaded yet: nothing moves, nothing more spawns
        EXPECT_EQ(spawner.WaitingForLayOut().size(), expected[batch]);
        for (auto* actor : actors) actor->loaded = true;
        spawner.Update();
        EXPECT_TRUE(spawner.WaitingForLayOut().empty());
        // One row behind the player, columns of radius + 300 to its right.
        rowZ[batch] = row[0]->position.z;
        // The column step is the radius plus the spacing: 40 + 300 = 340. The absolute difference
        // is compared, so the check does not depend on which way the row runs.
        for (size_t i = 1; i < row.size(); ++i) {
            EXPECT_NEAR(row[i]->position.z, row[0]->position.z, 0.01f);
            EXPECT_NEAR(std::fabs(row[i]->position.x - row[i - 1]->position.x), 340.0f, 0.01f);
        }
        auto* net = dynamic_cast<NetEntityClass2*>(row[0]);
        ASSERT_NE(net, nullptr);
        // The layout must move the server position and the move target together with the shown
        // position; otherwise the entity would still hold a destination other than its place in
        // the row.
        EXPECT_NEAR(net->serverPosition.x, row[0]->position.x, 0.01f);
        EXPECT_NEAR(net->GetMoveTarget().z, row[0]->position.z, 0.01f);
    }
    // Rows step back by the largest radius plus the spacing.
    EXPECT_NEAR(std::fabs(rowZ[1] - rowZ[0]), 340.0f, 0.01f);
    EXPECT_NEAR(std::fabs(rowZ[0] - 2000.0f), 20.0f, 0.01f);
    EXPECT_EQ(spawner.Spawned().size(), 25u);
    // Laying out the last batch does not end the run. It takes one more update, which finds
    // nothing waiting and nothing left to spawn.
    EXPECT_TRUE(spawner.IsRunning());
    spawner.Update();
    EXPECT_FALSE(spawner.IsRunning());
}

TEST_F(Spawner, RemoveKeepsTheEntitiesOutsideTheRange) {
    for (uint32_t i = 1; i <= 4; ++i) world.AddMonsterTemplate(0x40000 + i, 10);
    world.AddTemplate(0x160001);  // an animated object: counted, not spawned
    CTestEntitySpawner spawner;
    // 22 is 0x16, the kind of the template 0x160001. The run is accepted although nothing of it
    // can be spawned, and it still needs two updates to finish.
    ASSERT_EQ(spawner.Start(22, 0, 65535), 0);
    spawner.Update();
    EXPECT_TRUE(spawner.Spawned().empty());
    spawner.Update();
    ASSERT_FALSE(spawner.IsRunning());

    ASSERT_EQ(spawner.Start(4, 0, 65535), 0);
    spawner.Update();
    ASSERT_EQ(spawner.Spawned().size(), 4u);
    for (auto* actor : GiveActors(spawner, 10.0f)) actor->loaded = true;
    EXPECT_EQ(spawner.Remove(4, 1, 2), 1);  // refused while running
    // The first update lays out the four loaded entities and the second ends the run; before that,
    // Remove is refused.
    spawner.Update();
    spawner.Update();
    ASSERT_FALSE(spawner.IsRunning());
    const EntityKey first = spawner.Spawned()[0]->key, fourth = spawner.Spawned()[3]->key;
    const EntityKey second = spawner.Spawned()[1]->key;
    // The range counts from 0 and includes both ends: of the four entities, positions 1 and 2 go,
    // while 0 and 3 stay in their old order. Removal also takes them out of the scene, not just
    // out of the spawner's list.
    EXPECT_EQ(spawner.Remove(4, 1, 2), 0);
    ASSERT_EQ(spawner.Spawned().size(), 2u);
    EXPECT_EQ(spawner.Spawned()[0]->key, first);
    EXPECT_EQ(spawner.Spawned()[1]->key, fourth);
    EXPECT_EQ(world.Scene().FindEntity(second), nullptr);
    EXPECT_NE(world.Scene().FindEntity(first), nullptr);
}

TEST_F(Spawner, CommandWordsFromTheTextTable) {
    for (uint32_t i = 1; i <= 3; ++i) world.AddMonsterTemplate(0x40000 + i, 10);
    CTextMgr texts("");
    // The command words are data: these two text records supply them, so the parser has nothing to
    // match before they are added.
    texts.AddTextRecord(110057, "spawn", "", "", 0.0f);
    texts.AddTextRecord(110058, "unspawn", "", "", 0.0f);
    CTestEntitySpawner spawner;
    EXPECT_FALSE(RunSpawnerCommand(&spawner, "hello 4"));
    EXPECT_FALSE(RunSpawnerCommand(nullptr, "spawn 4"));
    EXPECT_FALSE(RunSpawnerCommand(&spawner, "spawn"));
    EXPECT_FALSE(RunSpawnerCommand(&spawner, "spawn 4 1"));  // a first index wants a last one
    EXPECT_FALSE(RunSpawnerCommand(&spawner, "spawn x"));
    EXPECT_FALSE(spawner.IsRunning());
    // Both ends of the range count here too: of the three templates, indexes 1 and 2 are spawned,
    // which makes two.
    ASSERT_TRUE(RunSpawnerCommand(&spawner, "spawn 4 1 2"));
    spawner.Update();
    EXPECT_EQ(spawner.Spawned().size(), 2u);
}

}  // namespace
