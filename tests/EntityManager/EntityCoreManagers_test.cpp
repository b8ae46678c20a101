// The entity map, the factory's pools and the deferred deleter.
#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/D3DTextureDeleter.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ItemKit.h"
#include "support/SkillKit.h"
#include "support/BugReportRecorder.h"
#include "support/CollisionKit.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Builds entities inside a kit::EntityWorld and follows them from creation to destruction. The map
// tests fill a map of their own, and this fixture gives back what is left at the end. The pool
// tests compare free counts around allocation and deletion. The deferred tests release through the
// factory, then watch the entity wait in the deleter until a pass destroys it; those passes are
// run by hand on a scripted clock, except in the last test, where a worker thread runs them. The
// factory and g_QuitRequested are global, so a test that sets the flag must see it cleared again.
class EntityMaps : public ::testing::Test {
protected:
    kit::EntityWorld world;
    kit::BugReportRecorder reports;
    kit::EngineReportRecorder engine;
    EntityManagerClass map;
    // Entities the map does not hold, because it refused them or they were removed from it. An
    // entity belongs either here or in the map at the end of a test: in both it would be released
    // twice, in neither it would not be released by the fixture.
    std::vector<EntityObjectClass*> loose;
    // The destructor body runs before the members are destroyed, so the world still exists while
    // the entities are given back.
    ~EntityMaps() override {
        map.ReleaseAll();
        for (EntityObjectClass* e : loose) CEntityFactory::GetInstance()->ReleaseEntity(e);
    }
};

// The key's type packs the kind above the low 16 bits: kind 4 with 1 gives 0x40001, which the
// report prints in hex without a prefix.
TEST_F(EntityMaps, DuplicateKeepsTheFirstAndMissingRemovalIsReported) {
    EntityObjectClass* first = kit::EntityBuilder(4, 1, 9).Build();
    EntityObjectClass* second = kit::EntityBuilder(4, 1, 9).At(5, 6, 7).Build();
    loose.push_back(second);
    map.AddEntity(first);
    map.AddEntity(second);
    EXPECT_EQ(map.FindEntity(EntityKey(0x40001, 9)), first);
    auto list = reports.Reports();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(engine.Any("Entity Duplicate!"));  // and the engine's error object
    EXPECT_EQ(list[0].key, 302);
    EXPECT_EQ(list[0].subject, "Entity Duplicate!");
    EXPECT_NE(list[0].body.find("Type:40001, Id:9"), std::string::npos);

    // The first removal succeeds silently and the second finds nothing, so the two calls add one
    // report and the list goes from one to two. Removal does not release the entity, which is why
    // first ends up in loose.
    map.RemoveEntity(EntityKey(0x40001, 9));
    map.RemoveEntity(EntityKey(0x40001, 9));
    list = reports.Reports();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].subject, "EntityManagerClass::RemoveEntity Error!");
    EXPECT_TRUE(engine.Any("Entity Not Exist!"));
    loose.push_back(first);
}

// The entity marked by its state is listed while the other is left out. Neither goes into loose,
// since the map still holds both for the fixture to release.
TEST_F(EntityMaps, EntitiesToBeRemovedAreCollectedNotUpdated) {
    EntityObjectClass* gone = kit::EntityBuilder(4, 1, 1).State(0x80003).Build();
    EntityObjectClass* alive = kit::EntityBuilder(4, 1, 2).Build();
    map.AddEntity(gone);
    map.AddEntity(alive);
    map.UpdateAll(false);
    ASSERT_EQ(map.GetRemovalList().size(), 1u);
    EXPECT_EQ(map.GetRemovalList()[0], gone);
}

TEST_F(EntityMaps, NextNearestOfAKind) {
    EntityObjectClass* from = kit::EntityBuilder(3, 0x100, 1).Build();
    EntityObjectClass* a = kit::EntityBuilder(4, 1, 1).At(10, 0, 0).Build();
    EntityObjectClass* b = kit::EntityBuilder(4, 1, 2).At(20, 0, 0).Build();
    EntityObjectClass* c = kit::EntityBuilder(4, 1, 3).At(30, 0, 0).Build();
    for (auto* e : {from, a, b, c}) map.AddEntity(e);
    // The search steps outward by distance from the source: with no current target it gives a at
    // 10, then from a it gives b at 20. The source itself is kind 3, so a search for kind 4 passes
    // it by.
    EXPECT_EQ(map.FindNextNearest(from, nullptr, 4), a);
    EXPECT_EQ(map.FindNextNearest(from, a, 4), b);
    EXPECT_EQ(map.FindNextNearest(from, c, 4), a);  // none farther: the nearest other than the current
    EXPECT_EQ(map.FindNextNearest(nullptr, a, 4), nullptr);
    // Leaves a as the sole candidate, so that the fallback to the nearest other entity has nothing
    // to pick and the current one comes back.
    map.RemoveEntity(b->key);
    map.RemoveEntity(c->key);
    loose.push_back(b);
    loose.push_back(c);
    EXPECT_EQ(map.FindNextNearest(from, a, 4), a);  // the only one
}

// The source carries affect 269 and the targets 566, and all are built without a position so that
// they share one spot.
TEST_F(EntityMaps, DetectionPassTakesTheFirst149HiddenOnly) {
    auto* source = static_cast<CBiotic*>(kit::EntityBuilder(3, 0x200, 1).Build());  // an ELF player
    source->skillSlots.AddAffect(kit::MakeAffect(269));
    map.AddEntity(source);
    std::vector<CBiotic*> hidden;
    // 151 targets are two more than the limit, so exactly indices 149 and 150 must stay hidden.
    // Ids rise in the order of insertion, which lets the vector's index stand for the order in
    // which the map takes them.
    for (uint32_t id = 10; id < 10 + 151; ++id) {
        auto* h = static_cast<CBiotic*>(kit::EntityBuilder(4, 1, id).Build());
        h->skillSlots.AddAffect(kit::MakeAffect(566));
        map.AddEntity(h);
        hidden.push_back(h);
    }
    // Without skill data the detection range is 0: only entities at the source's spot are found.
    map.UpdateAll(true);
    int revealed = 0;
    for (CBiotic* h : hidden) revealed += h->skillSlots.revealed;
    EXPECT_EQ(revealed, 149);
    EXPECT_FALSE(hidden[149]->skillSlots.revealed);
    EXPECT_FALSE(hidden[150]->skillSlots.revealed);
    // Passing false leaves the detection pass out. With true the flag would be cleared and then
    // set again, and the clearing could not be seen.
    map.UpdateAll(false);
    EXPECT_FALSE(hidden[0]->skillSlots.revealed);  // cleared every frame
}

TEST_F(EntityMaps, GuildNamesAndStatues) {
    auto* p1 = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Build());
    auto* p2 = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).Build());
    // The two players match guild 77 by different routes: p1 through its guildKey, p2 through its
    // entity id.
    p1->guildKey = 77;
    map.AddEntity(p1);
    map.AddEntity(p2);
    map.SetGuildNameFor(77, "Rooks");
    EXPECT_EQ(p1->guildName, "Rooks");
    EXPECT_EQ(p2->guildName, "Rooks");  // its own id is the guild key
    map.ClearGuildOf(77);
    EXPECT_EQ(p1->guildName, "");
    // The key does not become 0 but 1, which is p1's own id.
    EXPECT_EQ(p1->guildKey, 1);
    auto* statue = static_cast<CNuvorStatue*>(kit::EntityBuilder(71, 1, 3).Build());
    map.AddEntity(statue);
    map.SetStatueValue(4097);
    EXPECT_EQ(statue->statueValue, 4097);
}

TEST(EntityFactoryPools, FilledAtConstructionAndGrownBy200) {
    kit::EntityWorld world;
    CEntityFactory& factory = *CEntityFactory::GetInstance();
    EXPECT_EQ(factory.PlainPool().GetFreeCount(), 1000u);
    EXPECT_EQ(factory.ItemSlotPool().GetFreeCount(), 500u);  // built as players are first taken
    std::vector<EntityObjectClass*> players;
    for (int i = 0; i < 501; ++i) players.push_back(factory.AllocForKind(3));
    // 501 players are one more than the first 500, so the pool grows once by 200: 700 made, less
    // 501 taken, leaves 199 free.
    EXPECT_EQ(factory.PlayerPool().GetFreeCount(), 199u);
    // Deleting the players directly bypasses the player pool, but their item slot managers still
    // go back to a pool of their own, which the next count checks.
    for (EntityObjectClass* p : players) delete p;
    EXPECT_EQ(factory.ItemSlotPool().GetFreeCount(), 500u);  // the pool keeps its initial count, the 501st is deleted
    // Kind 28 is never created.
    EntityAppearRecord record;
    // The high half of the type is 0x1C, which is 28.
    record.key = EntityKey(0x1C0001, 1);
    EXPECT_EQ(factory.CreateNetEntity(&record, nullptr), nullptr);
    // The refused creation must not cost the pool an object.
    EXPECT_EQ(factory.PlainPool().GetFreeCount(), 1000u);
}

TEST(EntityFactoryPools, VehicleByteSetsTheRidingState) {
    kit::TempDataRoot root;
    // The result is kept in a named local so that it lives through the test. Locals are destroyed
    // in reverse order: the world goes before the items, and the items before the data directory.
    const auto items = kit::StartMountItems(root, {{0x4F0003}});
    kit::EntityWorld world;
    kit::EngineReportRecorder engine;
    world.AddTemplate(0x30101);
    EntityAppearRecord record;
    record.key = EntityKey(0x30101, 5);
    record.vehicleByte = 1;
    record.vehicleItemType = 0x4F0003;
    auto* player = static_cast<CPlayer*>(CEntityFactory::GetInstance()->CreateNetEntity(&record, nullptr));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->currentState.code, 0x12000Bu);
    ASSERT_NE(player->GetRidingItem(), nullptr);
    EXPECT_EQ(player->GetRidingItem()->GetId().type, 0x4F0003u);
    EXPECT_EQ(player->GetItemSlotManager()->RidingState(), 1u);
    EXPECT_EQ(world.Scene().FindEntity(record.key), player);
    // The record is reused with vehicleByte still 1, so a vehicle is announced with item type 0.
    // That is reported, yet the player is created.
    record.key = EntityKey(0x30101, 6);
    record.vehicleItemType = 0;
    auto* walker = CEntityFactory::GetInstance()->CreateNetEntity(&record, nullptr);
    ASSERT_NE(walker, nullptr);  // still made
    EXPECT_TRUE(engine.Any("Invalid Vehicle Item Type!"));
    // A key already in the scene graph: the newcomer goes back and nothing is returned.
    EXPECT_EQ(CEntityFactory::GetInstance()->CreateNetEntity(&record, nullptr), nullptr);
    EXPECT_EQ(world.Scene().FindEntity(record.key), walker);
}

// The deleter on the scripted clock, passes run by hand.
class DeferredDestruction : public ::testing::Test {
protected:
    // The fixture's members are constructed before SetUp runs, so the scripted clock already
    // exists when the timer is reset and first read.
    void SetUp() override {
        ResetPerformanceTimer();
        GetPerformanceTime();
        g_QuitRequested = false;
    }
    // Runs even when an ASSERT ends the test early, so a flag left set cannot reach the next test.
    void TearDown() override { g_QuitRequested = false; }
    kit::ScriptedClock time;
    kit::EntityWorld world;
    // Start is not called in these tests, so nothing is destroyed until RunPass. Being declared
    // last, the deleter is destroyed first, before the world and the clock.
    CD3DTextureDeleter deleter;
};

TEST_F(DeferredDestruction, ABuildingReturnsToItsPoolAfterThreeSecondsAndOnlyOnceLoaded) {
    CEntityFactory& factory = *CEntityFactory::GetInstance();
    EntityObjectClass* building = kit::EntityBuilder(6, 1, 1).Build();
    auto* actor = new kit::SwitchActor(building);
    building->actor.reset(actor);
    // Counted after Build, when the building is already out of the pool, so its return shows as
    // before + 1.
    const uint32_t before = factory.PlainPool().GetFreeCount();
    factory.ReleaseEntity(building);
    EXPECT_EQ(building->released, 1);
    time.AdvanceMs(3000);
    deleter.RunPass();
    EXPECT_EQ(deleter.Pending(), 1u);
    time.AdvanceMs(10);
    deleter.RunPass();
    EXPECT_EQ(deleter.Pending(), 1u);  // the actor has not loaded
    actor->loaded = true;
    // The clock has not moved since the previous pass: loading alone was holding the building
    // back.
    deleter.RunPass();
    EXPECT_EQ(deleter.Pending(), 0u);
    EXPECT_EQ(factory.PlainPool().GetFreeCount(), before + 1);
    // The pointer may still be read because the building went back to its pool instead of being
    // deleted; its actor was destroyed on the way.
    EXPECT_EQ(building->actor, nullptr);
}

TEST_F(DeferredDestruction, AnActorThatNeverLoadsIsNotWaitedForForever) {
    EntityObjectClass* building = kit::EntityBuilder(7, 1, 1).Build();
    building->actor = std::make_unique<kit::SwitchActor>(building);
    CEntityFactory::GetInstance()->ReleaseEntity(building);
    // The passes at 59 s and at 60.5 s bracket the longest wait for an actor that does not load.
    time.AdvanceMs(59000);
    deleter.RunPass();
    EXPECT_EQ(deleter.Pending(), 1u);
    time.AdvanceMs(1500);
    deleter.RunPass();
    EXPECT_EQ(deleter.Pending(), 0u);
}

TEST_F(DeferredDestruction, QuittingDestroysAtOnceAndAFullRingNeverDrops) {
    // Counted before Build takes a monster, so before - 1 at the end means it was not returned to
    // the pool.
    const uint32_t monstersBefore = CEntityFactory::GetInstance()->MonsterPool().GetFreeCount();
    g_QuitRequested = true;
    EntityObjectClass* monster = kit::EntityBuilder(4, 1, 1).Build();
    monster->actor = std::make_unique<kit::SwitchActor>(monster);
    CEntityFactory::GetInstance()->ReleaseEntity(monster);
    // One pass is enough although the clock has not advanced and the actor has not loaded:
    // quitting overrides both waits.
    deleter.RunPass();
    EXPECT_EQ(deleter.Pending(), 0u);
    EXPECT_EQ(CEntityFactory::GetInstance()->MonsterPool().GetFreeCount(), monstersBefore - 1);  // deleted
    g_QuitRequested = false;
    int released = 0;
    for (size_t i = 0; i < CD3DTextureDeleter::kRingSize + 5; ++i) deleter.Defer([&] { ++released; });
    EXPECT_EQ(released, int(CD3DTextureDeleter::kRingSize + 5));  // no worker: at once
    // Push queues directly, without the immediate release that Defer gives when no worker runs.
    // The five entries beyond kRingSize must be kept as well. They carry no delay, so a single
    // pass releases the lot without moving the clock.
    for (size_t i = 0; i < CD3DTextureDeleter::kRingSize + 5; ++i) {
        CD3DTextureDeleter::Entry entry;
        entry.release = [&] { ++released; };
        deleter.Push(std::move(entry));
    }
    EXPECT_EQ(deleter.Pending(), CD3DTextureDeleter::kRingSize + 5);
    deleter.RunPass();
    EXPECT_EQ(released, int(2 * (CD3DTextureDeleter::kRingSize + 5)));
}

// Two players' boxes side by side share the four corners of the faces where they meet. The one
// released leaves the corner filing at once, on the main thread: taken out by the worker's
// destruction, it raced the movement step's placings (a chain of the filing came back to itself).
TEST_F(DeferredDestruction, AReleasedPlayersBoxLeavesTheCornerFilingBeforeTheWorkerHasIt) {
    // The boxes reach 40 to either side and their centres are 80 apart, so their faces meet at x =
    // 40. The shared corners are those at y 0 and 170 with z -40 and 40.
    const Vector3 lo(-40, 0, -40), hi(40, 170, 40);
    EntityObjectClass* stays = kit::InsertBoxEntity(world, EntityKinds::kPlayer, 0x80, 1, {0, 0, 0}, lo, hi, true);
    EntityObjectClass* goes = kit::InsertBoxEntity(world, EntityKinds::kPlayer, 0x80, 2, {80, 0, 0}, lo, hi, true);
    auto* box = dynamic_cast<CBoxCollisionBase*>(stays->GetCollisionBase());
    auto* other = dynamic_cast<CBoxCollisionBase*>(goes->GetCollisionBase());
    ASSERT_TRUE(box && other);
    // A pointer to the live count, not a copy: it is read again after the other box is placed,
    // after the release and after the destruction.
    const int* shared = box->PlaceMovingTriangles(stays, 0.0f).sharedCorners;
    ASSERT_NE(other->PlaceMovingTriangles(goes, 0.0f).triangles, nullptr);
    EXPECT_EQ(*shared, 4);
    world.Scene().RemoveEntity(goes);
    CEntityFactory::GetInstance()->ReleaseEntity(goes);
    // Checked before any pass has run, so it is the release that emptied the count, not the
    // destruction.
    EXPECT_EQ(*shared, 0);
    // The destruction on a thread of its own, as the worker's, takes nothing out again.
    time.AdvanceMs(3100);
    // Joined at once, so the pass runs on another thread but does not overlap this one. 3100 ms is
    // past the three-second delay.
    std::thread([this] { deleter.RunPass(); }).join();
    EXPECT_EQ(deleter.Pending(), 0u);
    EXPECT_EQ(*shared, 0);
    // Placing the box afresh must also find no shared corners, which shows that the filing itself
    // is free of the other box.
    EXPECT_EQ(*box->PlaceMovingTriangles(stays, 1.0f).sharedCorners, 0);
    world.Scene().RemoveEntity(stays);
    CEntityFactory::GetInstance()->ReleaseEntity(stays);
}

// The worker thread on the real clock (run under ThreadSanitizer in the sanitizer build).
TEST(DeferredDeleterThread, WorkerDestroysWhileTheMainThreadReleases) {
    kit::EntityWorld world;
    CD3DTextureDeleter deleter;
    ASSERT_TRUE(deleter.Start());
    // A second Start is refused while the worker is running.
    EXPECT_FALSE(deleter.Start());
    g_QuitRequested = true;  // destroy as soon as seen
    for (uint32_t id = 1; id <= 300; ++id) {
        // Odd ids make kind 6 and even ids kind 3, 150 of each, with keys to match, so the worker
        // handles two kinds of entity while this thread is still allocating and releasing.
        EntityObjectClass* e = CEntityFactory::GetInstance()->AllocForKind(id % 2 ? 6 : 3);
        e->key = EntityKey(id % 2 ? 0x60001 : 0x30101, id);
        CEntityFactory::GetInstance()->ReleaseEntity(e);
    }
    // Waits for up to 500 sleeps of at least 2 ms and leaves as soon as the queue is empty.
    // Checking before Stop shows that the running worker emptied it.
    for (int i = 0; i < 500 && deleter.Pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(deleter.Pending(), 0u);
    deleter.Stop();
    // There is no fixture here to restore the flag, so the test does it itself, once the worker
    // has stopped.
    g_QuitRequested = false;
    EXPECT_FALSE(deleter.IsWorkerRunning());
}

}  // namespace
