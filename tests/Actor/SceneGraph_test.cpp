// The scene graph: which map files an entity, lookups, adding and deleting net entities, the
// distance-ordered lists and the queries.
#include "Actor/SceneGraph.h"
#include "Actor/ActorCacheManager.h"
#include "EntityManager/D3DTextureDeleter.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/Npc.h"
#include "quest/QuestSystemManager.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/ContentsManager.h"
#include "support/BugReportRecorder.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/QuestFiles.h"
#include "support/ScreenPortRecorder.h"
#include "support/TestKit.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Fixture with a scene, a clock the tests move by hand and a recorder for bug reports. The clock
// is declared before the world and so outlives it.
class SceneGraphTest : public ::testing::Test {
protected:
    // The local player is a global pointer into this world. Clear it before the members go, so
    // that neither their destruction nor the next test follows it to a dead entity.
    ~SceneGraphTest() override { g_pPlayerEntity = nullptr; }
    SceneGraphClass& Scene() { return world.Scene(); }
    kit::ScriptedClock time;
    kit::EntityWorld world;
    kit::BugReportRecorder reports;
};

// The kind decides which map files an entity, and for kind 10 the subtype does too. The culling
// tree is a separate choice, so an entity without a map can still be found by range.
TEST_F(SceneGraphTest, MapsByKindAndLookups) {
    EntityObjectClass* sound = kit::EntityBuilder(17, 1, 1).Insert(Scene());
    EntityObjectClass* effect = kit::EntityBuilder(12, 1, 1).Insert(Scene());
    // 399 and 400 lie on either side of the border: below 400 scenery has no map, from 400 on it
    // goes into the nature map.
    EntityObjectClass* lowNature = kit::EntityBuilder(10, 399, 1).Insert(Scene());
    EntityObjectClass* highNature = kit::EntityBuilder(10, 400, 1).Insert(Scene());
    EntityObjectClass* monster = kit::EntityBuilder(4, 1, 77).Insert(Scene());
    EntityObjectClass* player = kit::EntityBuilder(3, 0x101, 78).Insert(Scene());
    EntityObjectClass* siege = kit::EntityBuilder(50, 1, 2).Insert(Scene());
    EXPECT_EQ(Scene().GetEntityMap(sound), &Scene().GetMap(SceneGraphClass::kMapSound));
    EXPECT_EQ(Scene().GetMap(SceneGraphClass::kMapSound).FindEntity(sound->key), sound);
    // FindEntity does not search each map: a sound is filed and can be found in its own map, yet
    // the general lookup does not return it.
    EXPECT_EQ(Scene().FindEntity(sound->key), nullptr);
    EXPECT_EQ(Scene().FindEntity(effect->key), nullptr);
    EXPECT_EQ(Scene().GetEntityMap(lowNature), nullptr);
    EXPECT_EQ(Scene().GetEntityMap(highNature), &Scene().GetMap(SceneGraphClass::kMapNature));
    EXPECT_EQ(Scene().FindEntity(monster->key), monster);
    EXPECT_EQ(Scene().FindEntity(player->key), player);
    EXPECT_EQ(Scene().FindEntity(siege->key), siege);
    EXPECT_EQ(Scene().FindNetEntityById(77), monster);
    EXPECT_EQ(Scene().FindPlayerById(78), player);
    // The type word holds the kind in its upper half and the subtype in its lower: 0x40001 is kind
    // 4, subtype 1, whatever the id.
    EXPECT_EQ(Scene().FindEntityByType(0x40001), monster);
    EXPECT_EQ(Scene().GetCullingTree(player), &Scene().TreeC());
    EXPECT_EQ(Scene().GetCullingTree(sound), &Scene().TreeB());
    // The collision shape sends this one to tree A, while the sound went to B and the player to C.
    EntityObjectClass* boxed = kit::EntityBuilder(6, 1, 9).Shape(1).Insert(Scene());
    EXPECT_EQ(Scene().GetCullingTree(boxed), &Scene().TreeA());
    // Scenery without a map is still culled.
    Scene().CollectInRangeAll(Vector3(), 10.0f);
    EXPECT_NE(std::find(Scene().GetRangeResults().begin(), Scene().GetRangeResults().end(), lowNature),
              Scene().GetRangeResults().end());
    // This query leaves out tree A, so the boxed entity is missing although it is within range.
    Scene().CollectInRangeCB(Vector3(), 10.0f);
    EXPECT_EQ(std::find(Scene().GetRangeResults().begin(), Scene().GetRangeResults().end(), boxed),
              Scene().GetRangeResults().end());
    for (EntityObjectClass* e : {sound, effect, lowNature, highNature, siege, boxed}) {
        // Out of the scene first, so that no map or tree is left pointing at a released entity.
        Scene().RemoveEntity(e);
        CEntityFactory::GetInstance()->ReleaseEntity(e);
    }
}

// The key is checked before anything is built for the entity, so a refused one is left as it was
// and there is nothing to undo.
TEST_F(SceneGraphTest, ADuplicateKeyIsRefusedBeforeAnySphereIsMade) {
    kit::EntityBuilder(4, 1, 5).Insert(Scene());
    EntityObjectClass* twin = kit::EntityBuilder(4, 1, 5).Build();
    EXPECT_FALSE(Scene().InsertEntity(twin));
    EXPECT_EQ(twin->cullingSphere, nullptr);
    // A refused entity still belongs to the caller.
    CEntityFactory::GetInstance()->ReleaseEntity(twin);
    // Without a collision shape the kind's default radius culls it.
    EntityObjectClass* bare = kit::EntityBuilder(4, 1, 6).Build();
    bare->collisionBase.reset();
    ASSERT_TRUE(Scene().InsertEntity(bare));
    // 400 is the default for kind 4.
    EXPECT_EQ(bare->cullingSphere->radius, 400.0f);
}

// A record makes an entity only if its key is new; otherwise the known entity is returned and the
// record's values are not applied to it.
TEST_F(SceneGraphTest, AddNetEntityKeepsKnownEntitiesAndReportsNegativeLife) {
    world.AddTemplate(0x40001);
    world.AddTemplate(0x30101);
    EntityAppearRecord record;
    record.key = EntityKey(0x40001, 3);
    record.life = -5;
    record.maxLife = 100;
    record.mana = 10;
    record.maxMana = 10;
    auto* monster = dynamic_cast<CBiotic*>(Scene().AddNetEntity(&record, nullptr));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->GetLife(), 0);
    auto list = reports.Reports();
    // Look at the last report, since making the entity may have filed others before it.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().key, 33);
    EXPECT_EQ(list.back().subject, "error lifemana");
    EXPECT_NE(list.back().body.find("hp:-5"), std::string::npos);
    record.life = 70;
    // Same key, now with a life of 70: the same entity comes back and keeps the 0 to which the
    // negative life was raised.
    EXPECT_EQ(Scene().AddNetEntity(&record, nullptr), monster);
    EXPECT_EQ(monster->GetLife(), 0);  // unchanged

    EntityAppearRecord playerRecord;
    playerRecord.key = EntityKey(0x30101, 4);
    playerRecord.level = 120;
    auto* player = dynamic_cast<CBiotic*>(Scene().AddNetEntity(&playerRecord, nullptr));
    ASSERT_NE(player, nullptr);
    // Levels above 115 are kept apart: 120 is split into level 115 and conqueror level 5.
    EXPECT_EQ(player->GetStatus()->level, 115);
    EXPECT_EQ(player->GetStatus()->conquerorLevel, 5);
    // Kind 28 is never made: nothing goes on with no entity.
    EntityAppearRecord never;
    never.key = EntityKey(0x1C0001, 1);
    EXPECT_EQ(Scene().AddNetEntity(&never, nullptr), nullptr);
    // Nor is a light a message names: only the map's placements make lights, and the scene holds them.
    EntityAppearRecord light;
    light.key = EntityKey(0xD0001, 2);
    EXPECT_EQ(Scene().AddNetEntity(&light, nullptr), nullptr);
    EXPECT_EQ(Scene().FindEntity(light.key), nullptr);
}

// The effect needs a distance below 1500, life above 0 and a suitable state. Each failing row
// breaks one of these conditions and keeps the others.
TEST_F(SceneGraphTest, VanishEffectOnlyForLiveMonstersCloseToThePlayer) {
    CPlayer* local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Insert(Scene()));
    g_pPlayerEntity = local;
    // 1499 and 1500 show that the limit itself is already too far. The last two rows have life and
    // are close, so their state alone rules them out.
    const struct {
        float distance;
        int life;
        uint32_t state;
        bool shows;
    } cases[] = {{1499, 1, 0x60006, true}, {1500, 1, 0x60006, false}, {10, 0, 0x60006, false},
                 {10, 5, 0x80001, false}, {10, 5, 0x80002, false}};
    uint32_t id = 100;
    for (const auto& c : cases) {
        EntityObjectClass* m =
            kit::EntityBuilder(4, 1, id++).At(c.distance, 0, 0).Life(c.life).State(c.state).Insert(Scene());
        // Ask before the delete, as the answer is read from the living entity. The delete is then
        // run for each row, with the effect and without.
        EXPECT_EQ(Scene().WantsVanishEffect(m), c.shows) << c.distance << " " << c.life;
        const EntityKey key = m->key;  // the entity is gone after the delete
        Scene().DeleteNetEntity(key);
        EXPECT_EQ(Scene().FindEntity(key), nullptr);
    }
}

// The scene keeps a list of monster keys beside its map. Deleting one monster also sweeps from
// that list the keys that the map no longer knows.
TEST_F(SceneGraphTest, RemovingAMonsterDropsKeysOfVanishedMonsters) {
    // The sweep depends on content switch 78, so the test turns it on for the first service tag
    // and is skipped if that does not take.
    CContentsManager::GetInstance()->RegisterContentList(78, 1, {0});
    CContentsManager::GetInstance()->SetServiceTag(ServiceTagTable[0]);
    if (!CContentsManager::GetInstance()->IsContentEnabled(78)) GTEST_SKIP() << "switch 78 not settable here";
    EntityObjectClass* a = kit::EntityBuilder(4, 1, 1).Insert(Scene());
    EntityObjectClass* b = kit::EntityBuilder(4, 1, 2).Insert(Scene());
    EntityObjectClass* c = kit::EntityBuilder(4, 1, 3).Insert(Scene());
    ASSERT_EQ(Scene().GetMonsterKeys().size(), 3u);
    // b leaves the map behind the scene graph's back.
    Scene().GetMap(SceneGraphClass::kMapNet).RemoveEntity(b->key);
    Scene().DeleteNetEntity(a->key);
    // a was deleted and b's key no longer leads to an entity, so c alone is left.
    EXPECT_EQ(Scene().GetMonsterKeys(), std::vector<EntityKey>{c->key});
    // Put b back, so that the regular delete can find it and dispose of it.
    Scene().GetMap(SceneGraphClass::kMapNet).AddEntity(b);
    Scene().DeleteNetEntity(b->key);
}

// What only a skill (kind 49) or an item (kind 76) lets the player sense is marked on the minimap while
// it stands in the scene; a monster is not.
TEST_F(SceneGraphTest, SensedObjectsAreToldToTheMiniMapAsTheyComeAndGo) {
    kit::ScreenPortRecorder port;
    // Keep the keys and not the entities, which are gone after the delete.
    const EntityKey monster = kit::EntityBuilder(4, 1, 1).Insert(Scene())->key;
    const EntityKey skillSensed = kit::EntityBuilder(49, 2, 5).Insert(Scene())->key;
    const EntityKey itemSensed = kit::EntityBuilder(76, 3, 6).Insert(Scene())->key;
    Scene().DeleteNetEntity(monster);
    Scene().DeleteNetEntity(skillSensed);
    using namespace screens;
    // Two arrivals and one departure, in the order they happened; the monster's coming and going
    // adds no entry.
    EXPECT_EQ(port.changes, (std::vector<std::pair<int, int>>{{kMiniMapWindow, kSensedEntityAppeared},
                                                             {kMiniMapWindow, kSensedEntityAppeared},
                                                             {kMiniMapWindow, kSensedEntityGone}}));
    // The details lie in a kept answer of nine bytes: the two halves of the key as little-endian
    // 32-bit words, then one byte that is 1 for the skill's kind 49 and 0 for the item's kind 76.
    const auto gone = KeptAnswer(kMiniMapWindow, kSensedEntityGone);
    ASSERT_EQ(gone.size(), 9u);
    EXPECT_EQ(EntityKey(le::U32(gone.data()), le::U32(gone.data() + 4)), skillSensed);
    EXPECT_EQ(gone[8], 1);
    // One answer is kept for each message, so the second arrival, the item, has replaced the
    // first.
    const auto appeared = KeptAnswer(kMiniMapWindow, kSensedEntityAppeared);
    ASSERT_EQ(appeared.size(), 9u);
    EXPECT_EQ(EntityKey(le::U32(appeared.data()), le::U32(appeared.data() + 4)), itemSensed);
    EXPECT_EQ(appeared[8], 0);
    Scene().DeleteNetEntity(itemSensed);
}

// Indexing and cycling share one list sorted by distance from the local player, which is itself at
// index 0. The list is a snapshot and can lag behind the players' movements.
TEST_F(SceneGraphTest, PlayersInDistanceOrderWithinTwoThousand) {
    CPlayer* local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Insert(Scene()));
    g_pPlayerEntity = local;
    // Inserted farthest first, so the order of insertion cannot pass for the order of distance.
    EntityObjectClass* far = kit::EntityBuilder(3, 0x101, 2).At(2500, 0, 0).Insert(Scene());
    EntityObjectClass* mid = kit::EntityBuilder(3, 0x101, 3).At(1500, 0, 0).Insert(Scene());
    EntityObjectClass* near = kit::EntityBuilder(3, 0x101, 4).At(100, 0, 0).Insert(Scene());
    EXPECT_EQ(Scene().PlayerAt(0), local);
    EXPECT_EQ(Scene().PlayerAt(1), near);
    EXPECT_EQ(Scene().PlayerAt(2), mid);
    EXPECT_EQ(Scene().PlayerAt(3), nullptr);  // beyond 2000
    EXPECT_EQ(Scene().PlayerAt(9), nullptr);
    // The list is sorted again only after 3 seconds.
    Scene().SetEntityPosition(far, 50, 0, 0);
    // The moved player is now at 50, closer than the one at 100, but the old order still holds.
    EXPECT_EQ(Scene().PlayerAt(1), near);
    time.AdvanceMs(3001);
    EXPECT_EQ(Scene().PlayerAt(1), far);
    // Each call moves on by one place. After the new sort the order is 0, 50, 100 and 1500.
    EXPECT_EQ(Scene().NextPlayerForCycling(), local);
    EXPECT_EQ(Scene().NextPlayerForCycling(), far);
    // A player its condition flags hide is passed over.
    static_cast<CPlayer*>(mid)->SetConditionFlags(CPlayer::kHidden);
    EXPECT_EQ(Scene().NextPlayerForCycling(), near);
    // The hidden player at 1500 was the last one left, so the round ends with null.
    EXPECT_EQ(Scene().NextPlayerForCycling(), nullptr);
}

// Both NPCs have a quest in the file, so the difference between their marks comes from their kind
// and not from missing data.
TEST_F(SceneGraphTest, QuestMarksAreRefreshedOnStandingNpcsOnly) {
    kit::TempDataRoot root;
    kit::QuestFile file;
    // 0x50021 is kind 5 and 0x330021 is kind 51, both with subtype 0x21, the same types as the two
    // NPCs built below.
    for (uint32_t npcType : {0x50021u, 0x330021u}) {
        kit::QuestRecord quest;
        // Adds subtype and kind so that the two quests get different ids: 33 + 5 = 38 and 33 + 51
        // = 84.
        quest.questId = int32_t(npcType & 0xFF) + int32_t(npcType >> 16);
        quest.npcId = int32_t(npcType);
        quest.name = "Quest";
        file.records.push_back(quest);
    }
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    // The local player whose quests the marks describe.
    g_pPlayerEntity = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 9).At(5000, 0, 5000).Insert(Scene()));
    auto* standing = dynamic_cast<CNpc*>(kit::EntityBuilder(5, 0x21, 1).Insert(Scene()));
    auto* fighting = dynamic_cast<CNpc*>(kit::EntityBuilder(51, 0x21, 2).Insert(Scene()));
    ASSERT_NE(standing, nullptr);
    ASSERT_NE(fighting, nullptr);
    ASSERT_EQ(standing->GetQuestMark(), -1);
    Scene().RefreshNpcQuestMarks();  // no quest system yet: nothing changes
    EXPECT_EQ(standing->GetQuestMark(), -1);
    // Constructing the manager is enough for the scene to find it; it is not handed over.
    QuestSystemManager quests(root.Path());
    Scene().RefreshNpcQuestMarks();
    EXPECT_EQ(standing->GetQuestMark(), 0);  // it offers a quest not taken yet
    EXPECT_EQ(fighting->GetQuestMark(), -1);
}

TEST_F(SceneGraphTest, ADeletedPetIsNoLongerTracked) {
    CD3DTextureDeleter deleter;
    auto* local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Insert(Scene()));
    g_pPlayerEntity = local;
    EntityObjectClass* pet = kit::EntityBuilder(27, 1, 5).Insert(Scene());
    const EntityKey other(0x1B0001, 6);
    // The pet is listed twice, around another key, so the delete has to remove each occurrence and
    // not stop at the first.
    local->trackedKeys = {pet->key, other, pet->key};
    Scene().DeleteNetEntity(pet->key);
    EXPECT_EQ(local->trackedKeys, std::vector<EntityKey>{other});
}

// The pet is an entity of its own in the scene, and its owner holds a plain pointer to it.
// Deleting the owner must therefore remove the pet as well.
TEST_F(SceneGraphTest, DeletingAPlayerTakesItsItemPetAlong) {
    CContentsManager::GetInstance()->RegisterContentList(4, 1, {0});
    CContentsManager::GetInstance()->SetServiceTag(ServiceTagTable[0]);
    if (!CContentsManager::GetInstance()->IsContentEnabled(4)) GTEST_SKIP() << "switch 4 not settable here";
    CD3DTextureDeleter deleter;
    auto* owner = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Insert(Scene()));
    auto* pet = static_cast<ItemPetEntity*>(kit::EntityBuilder(62, 1, 1).Insert(Scene()));
    owner->itemPet = pet;
    ASSERT_EQ(Scene().FindEntity(pet->key), pet);
    Scene().DeleteNetEntity(owner->key);
    EXPECT_EQ(Scene().FindEntity(pet->key), nullptr);
    // The pet can still be read after it has left the scene, because removed entities wait in the
    // deleter; the two pending there are owner and pet.
    EXPECT_EQ(pet->released, 1);
    EXPECT_EQ(deleter.Pending(), 2u);

    // Dismissed pets go five seconds later, or with the world.
    auto* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 2).Insert(Scene()));
    auto* later = static_cast<ItemPetEntity*>(kit::EntityBuilder(62, 1, 2).Insert(Scene()));
    auto* cleared = static_cast<ItemPetEntity*>(kit::EntityBuilder(62, 1, 3).Insert(Scene()));
    other->itemPet = later;
    // The owner lets go of the pet at once, while the pet itself stays in the scene, marked as
    // dying, until its time is up.
    RemoveItemPet(other, true, true);
    EXPECT_EQ(other->itemPet, nullptr);
    EXPECT_EQ(later->dyingFlag, 1);
    // At exactly 5000 ms the pet is still there; it goes once the time is past that, here at 5010.
    time.AdvanceMs(5000);
    UpdateDeferredPetRemovals();
    EXPECT_EQ(Scene().FindEntity(later->key), later);
    time.AdvanceMs(10);
    UpdateDeferredPetRemovals();
    EXPECT_EQ(Scene().FindEntity(later->key), nullptr);
    other->itemPet = cleared;
    RemoveItemPet(other, true, false);
    // Clearing the scene does not wait for the five seconds: the dismissed pet is released with
    // the rest.
    Scene().ShutdownClear();
    EXPECT_EQ(Scene().FindEntity(cleared->key), nullptr);
    EXPECT_EQ(cleared->released, 1);
}

// Stands outside the fixture because it needs a world with other options, one in which the player
// cannot be made.
TEST(SceneGraphLocalPlayer, APlayerThatCannotBeMadeStopsTheModelLoaders) {
    kit::EntityWorld world{kit::EntityWorld::Options{false, true, true, true}};
    EntityAppearRecord record;
    record.key = EntityKey(0x30101, 1);
    // The flag is static and shared by the whole process, so make sure that no earlier test left
    // it set. It is put back at the end for the same reason.
    ASSERT_FALSE(ActorCacheManager::IsLoadingAbandoned());
    EXPECT_EQ(world.Scene().AddLocalPlayer(record), nullptr);
    EXPECT_TRUE(ActorCacheManager::IsLoadingAbandoned());
    ActorCacheManager::SetLoadingAbandoned(false);
}

TEST_F(SceneGraphTest, ShutdownClearEmptiesThePlayersAndNetEntities) {
    CD3DTextureDeleter deleter;
    kit::EntityBuilder(3, 0x101, 1).Insert(Scene());
    kit::EntityBuilder(4, 1, 1).Insert(Scene());
    Scene().ShutdownClear();
    EXPECT_EQ(Scene().GetMap(SceneGraphClass::kMapPlayers).GetCount(), 0u);
    EXPECT_EQ(Scene().GetMap(SceneGraphClass::kMapNet).GetCount(), 0u);
    EXPECT_TRUE(Scene().GetPlayerKeys().empty());
    // One player and one monster, both handed to the deleter rather than destroyed on the spot.
    EXPECT_EQ(deleter.Pending(), 2u);
}

}  // namespace

namespace {

// The real client makes the factory's pools and the scene graph at start-up, updates the scene
// graph in its loop, and stops the deleter's thread at shutdown.
TEST(SceneGraphClient, StartUpLoopAndShutdownOfTheEntityCore) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    std::string trace;
    // Poll for up to two seconds, 100 times 20 ms, and stop as soon as the first frame is
    // reported.
    for (int i = 0; i < 100 && trace.find("scene graph: first frame update") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        trace = client.Stderr();
    }
    ASSERT_TRUE(client.Close(why)) << why;
    // Read the output again after the client has closed, since the deleter's last line is written
    // during shutdown.
    trace = client.Stderr();
    size_t at = 0;
    for (const char* line : {"entity factory: 10 pools, 4470 objects", "scene graph: trees of 10000, 10000 and 2000",
                             "scene graph: first frame update", "deleter thread stopped"}) {
        // Each search starts where the previous line was found, so the lines must appear in this
        // order as well as be present.
        const size_t found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << trace;
        at = found;
    }
}

}  // namespace
