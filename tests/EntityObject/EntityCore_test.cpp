// Entity keys and kinds, the entity base object, living entities and the template database.
#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/NetEntity2.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Random.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/RecordTable.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestSystemManager.h"
#include "quest/SiegeCastleTable.h"
#include "support/BugReportRecorder.h"
#include "support/EngineTestKit.h"
#include "support/ItemKit.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Keys sort by type word first and by id only after that: the largest id under 0x30105 still comes
// before id 9 under 0x40001. Both parts compare as unsigned numbers, or 0x80000000 would sort as
// negative, ahead of 0x7FFFFFFF.
TEST(EntityKeys, OrderAndPlayerRange) {
    EXPECT_NE(EntityKey(0x30105, 7), EntityKey(0x30105, 8));
    EXPECT_TRUE(EntityKey(0x30105, 0xFFFFFFFF) < EntityKey(0x40001, 9));
    EXPECT_FALSE(EntityKey(0x40001, 9) < EntityKey(0x30105, 0xFFFFFFFF));
    EXPECT_TRUE(EntityKey(0x7FFFFFFF, 0xFFFFFFFF) < EntityKey(0x80000000, 0));  // unsigned
    // Player type words run from 0x30000 to 0x3FFFF, which is kind 3 in the upper half with any
    // lower half.
    EXPECT_TRUE(IsPlayerTypeWord(0x3FFFF));
    EXPECT_FALSE(IsPlayerTypeWord(0x40000));
    EXPECT_FALSE(IsPlayerTypeWord(0x2FFFF));
    EXPECT_TRUE(PlayerHasRace(0x30480, PlayerRace::kHalfElf));
    // The race bit 0x0400 is present in both words; without the player kind it does not count.
    EXPECT_FALSE(PlayerHasRace(0x40480, PlayerRace::kHalfElf));
    // The race number by the high byte of the class code; 100 for none.
    EXPECT_EQ(ClassCodeToRace(0x30400), 2);
    // The race is the position of the set bit: 0x04 gives 2 and 0x80 gives 7. 0x03 has two bits
    // set and matches no single race.
    EXPECT_EQ(ClassCodeToRace(0x38000), 7);
    EXPECT_EQ(ClassCodeToRace(0x0300), 100);
}

// The rows pin the lookups that hang on the kind: category mask, actor category, whether it is
// interactive, and model folder. Kind 99 stands for kinds without an entry of their own and gets
// mask 0, category 160 and the etc folder, the same as kind 17.
TEST(EntityKeys, KindTable) {
    const struct {
        int kind;
        uint32_t mask;
        int category;
        bool interactive;
        const char* folder;
    } rows[] = {{3, 0x34, 20, true, "\\model\\player"},       {4, 0x34, 30, true, "\\model\\monster"},
                {6, 0x22, 80, false, "\\model\\building"},    {10, 0x22, 150, false, "\\model\\natureobject"},
                {12, 0x02, 160, false, "\\model\\effect"},    {16, 0x04, 160, false, "\\model\\etc"},
                {17, 0x00, 160, false, "\\model\\etc"},       {19, 0x22, 10, false, "\\model\\bush"},
                {22, 0x24, 60, false, "\\model\\aniclientobject"}, {50, 0x22, 70, false, "\\model\\buildingsiege"},
                {62, 0x24, 30, true, "\\model\\monster"},     {65, 0x34, 160, false, "\\model\\monster"},
                {71, 0x34, 30, true, "\\model\\monster"},     {76, 0x34, 160, true, "\\model\\item"},
                {99, 0x00, 160, false, "\\model\\etc"}};
    for (const auto& r : rows) {
        // The kind is the upper half of the type word, so kind 3 becomes 0x30000.
        const EntityKey key(uint32_t(r.kind) << 16, 1);
        EXPECT_EQ(EntityTemplateDb::GetCategoryMask(&key), r.mask) << r.kind;
        EXPECT_EQ(EntityTemplateDb::GetActorCategory(&key), r.category) << r.kind;
        EXPECT_EQ(IsInteractiveNetKind(key), r.interactive) << r.kind;
        EXPECT_STREQ(GetEntityKindInfo(r.kind).folder, r.folder) << r.kind;
    }
    // 0x41 is kind 65, which counts as monster or trap here although its row above is not
    // interactive; 0x1B is kind 27.
    EXPECT_TRUE(IsMonsterOrTrapKind(EntityKey(0x410000, 1)));
    EXPECT_TRUE(IsPetKind(EntityKey(0x1B0000, 1)));
}

// Entities come from the factory, as in the game, and must go back to it. Made() keeps a list for
// that purpose, and TearDown() empties it into the factory while the world member still exists,
// since members are destroyed only after TearDown().
class EntityObjects : public ::testing::Test {
protected:
    // The type needs a template in the world first, or Init reports it as missing. Entities made
    // here share id 1, so a test that needs different ids calls Init itself.
    EntityObjectClass* Made(uint32_t typeWord, uint32_t startState = 0x60001) {
        EntityObjectClass* e = CEntityFactory::GetInstance()->AllocForKind(EntityKey(typeWord, 1).Kind());
        const EntityKey key(typeWord, 1);
        e->Init(&key, "", "thing", Vector3(1, 2, 3), Vector3(), Vector3(1, 1, 1), true, int(startState));
        made.push_back(e);
        return e;
    }
    void TearDown() override {
        for (EntityObjectClass* e : made) CEntityFactory::GetInstance()->ReleaseEntity(e);
    }
    kit::EntityWorld world;
    // The recorders keep message boxes and bug reports so that a test can check that one was
    // raised, or that none was.
    kit::MessageBoxRecorder boxes;
    kit::BugReportRecorder reports;
    std::vector<EntityObjectClass*> made;
};


// Kinds 17, 29, 30 and 12 get no actor and so never enter the requested state 0x60001: they stay
// at 0x60006 with the change still pending. Kinds 6 and 4 get an actor and are in 0x60001 when
// Init returns.
TEST_F(EntityObjects, InitMakesActorsAndEntersTheFirstStateOnlyForKindsThatHaveThem) {
    for (uint32_t type : {0x110001u, 0x1D0001u, 0x1E0001u, 0xC0001u, 0x60001u, 0x40001u}) world.AddTemplate(type);
    for (uint32_t type : {0x110001u, 0x1D0001u, 0x1E0001u, 0xC0001u}) {
        EntityObjectClass* e = Made(type);
        EXPECT_EQ(e->GetActor(), nullptr) << std::hex << type;
        EXPECT_EQ(e->currentState.code, 0x60006u) << std::hex << type;  // never started
        EXPECT_TRUE(e->changePending);
        EXPECT_EQ(e->GetEffectList() != nullptr, type == 0xC0001u) << std::hex << type;  // effects only
    }
    // The building and the monster differ in two ways: the building's actor is static and has no
    // effect list, the monster's actor is not static and has one.
    EntityObjectClass* building = Made(0x60001);
    ASSERT_NE(building->GetActor(), nullptr);
    EXPECT_TRUE(building->GetActor()->IsStatic());
    EXPECT_EQ(building->currentState.code, 0x60001u);
    EntityObjectClass* monster = Made(0x40001);
    ASSERT_NE(monster->GetActor(), nullptr);
    EXPECT_FALSE(monster->GetActor()->IsStatic());
    EXPECT_EQ(monster->categoryMask, 0x34u);
    EXPECT_NE(monster->GetEffectList(), nullptr);
    EXPECT_EQ(building->GetEffectList(), nullptr);
    EXPECT_EQ(monster->GetDisplayName(), "thing");
    // The title goes in front of the name with one space between; with the empty title from Init
    // there is no leading space.
    monster->SetTitle("Sir", 5);
    EXPECT_EQ(monster->GetDisplayName(), "Sir thing");
}

TEST_F(EntityObjects, SequenceScaleAndHighlight) {
    EntityObjectClass e;
    EXPECT_TRUE(e.AcceptUpdateSequence(5));
    // A repeat of the current number is accepted and only a lower one is refused, so several
    // updates may share a number.
    EXPECT_TRUE(e.AcceptUpdateSequence(5));
    EXPECT_TRUE(e.AcceptUpdateSequence(6));
    EXPECT_FALSE(e.AcceptUpdateSequence(5));
    // The comparison is unsigned: as a signed number 0x80000000 would be below 6 and be refused.
    EXPECT_TRUE(e.AcceptUpdateSequence(0x80000000u));

    // Targets are clamped to 0.5..2.0, so 3.0 becomes 2.0 and 0.1 becomes 0.5.
    e.SetTargetScale(3.0f);
    EXPECT_EQ(e.targetScale, 2.0f);
    e.SetTargetScale(0.1f);
    EXPECT_EQ(e.targetScale, 0.5f);
    e.SetTargetScale(1.1f);
    // The current scale moves to the target by calls, not at once. The margin of 0.06 leaves the
    // exact step open.
    for (int i = 0; i < 5; ++i) e.ApproachScale();
    EXPECT_NEAR(e.currentScale, 1.1f, 0.06f);

    e.highlightMode = 2;
    e.highlightStart = 1000;
    // The values fit a fade from 1.0 to 0.2 over 1000 ms: halfway, 500 ms after the start, it is
    // 1.0 - 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(e.ComputeHighlight(1500), 0.6f, 1e-5f);
    // At 1001 ms the fade is over. This call still returns the end value 0.2 and also switches the
    // mode, so reading the highlight changes the entity.
    EXPECT_NEAR(e.ComputeHighlight(2001), 0.2f, 1e-6f);
    EXPECT_EQ(e.highlightMode, 0);  // back to the pulse
    EXPECT_NEAR(e.ComputeHighlight(2001 + 1500), 0.5f, 1e-3f);
}

TEST(EntityTitles, NamesOfKind81AchievementsGiveTitleIdsRecordsAndBonuses) {
    kit::TempDataRoot root;
    SetServiceIndex(0);
    // No load call follows the construction of the managers below, so the data files have to be in
    // the folder before that.
    kit::WriteRequiredItemData(root);
    kit::RecordFileBuilder achievements(AchieveTableLayout());
    // Not a title (kind 1), though its shown name is the same text.
    achievements.Add().Set("ID", 0x10009).Set("KoreanName", "Hero");
    // 0x51 in the upper half is kind 81, and the lower half, 3, becomes the title id. Option type
    // 3 stands in slots 1 and 5 on purpose, to show that a bonus is summed over the slots: 5 + 2 =
    // 7.
    achievements.Add()
        .Set("ID", 0x510003)
        .Set("Name", "hero_title")
        .Set("KoreanName", "Hero")
        .Set("ItemOptionType_1", 3)
        .Set("ItemOptionValue_1", 5)
        .Set("ItemOptionType_2", 7)
        .Set("ItemOptionValue_2", 9)
        .Set("ItemOptionType_5", 3)
        .Set("ItemOptionValue_5", 2);
    achievements.Add().Set("ID", 0x510004).Set("KoreanName", "Hero");  // a later one of the same name
    // Begins with the searched name but is not equal to it, and has no options; the title map is
    // pointed at it later.
    achievements.Add().Set("ID", 0x510005).Set("KoreanName", "Heroes");
    achievements.WriteTo(root, "data/Achieve.bin");
    NuvorItemManager items(root.Path(), 0);
    AchieveSystemManager achieve(root.Path());
    kit::EntityWorld world;
    world.AddTemplate(0x110001);

    EntityObjectClass e;
    const EntityKey key(0x110001, 1);
    e.Init(&key, "Hero", "Ann", Vector3(), Vector3(), Vector3(1, 1, 1), false, 0x60006);
    // The first title record with the name wins: 3, not the 4 of the later duplicate.
    EXPECT_EQ(e.titleId, 3);
    EXPECT_EQ(e.GetDisplayName(), "Hero Ann");
    EXPECT_EQ(e.GetTitleBonus(3), 7);
    EXPECT_EQ(e.GetTitleBonus(7), 9);
    EXPECT_EQ(e.GetTitleBonus(4), 0);
    EXPECT_EQ(EntityObjectClass::GetTitleName(&e), "Hero");
    // The title map may name another key for the id.
    achieve.SetTitleKey(3, 0x510005);
    EXPECT_EQ(EntityObjectClass::GetTitleName(&e), "Heroes");
    EXPECT_EQ(e.GetTitleBonus(3), 0);

    // A text that is no title leaves id 0 and still shows.
    e.Init(&key, "Her", "Ann", Vector3(), Vector3(), Vector3(1, 1, 1), false, 0x60006);
    EXPECT_EQ(e.titleId, 0);
    EXPECT_EQ(e.GetDisplayName(), "Her Ann");
    EXPECT_EQ(e.GetTitleRecord(), nullptr);
    EXPECT_EQ(EntityObjectClass::GetTitleName(&e), "");
    // A null entity is allowed and has no title name.
    EXPECT_EQ(EntityObjectClass::GetTitleName(nullptr), "");
}

// The engine comes up before the entity world, as in the client.
TEST(EntityShadows, BlobShadowsOfCharactersInViewNearTheCameraAtMostTenAFrame) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    // The camera stands at the origin and looks along +z, so the z of an entity is its distance
    // from the camera and a negative z is behind it.
    engine.Camera().SetLookAt(0, 0, 0, 0, 0, 1);
    kit::EntityWorld world;
    world.AddTemplate(0x40001, 30.0f);
    world.AddTemplate(0x60001);
    std::vector<EntityObjectClass*> made;
    // Ids follow the number of entities made, so no two share a key. The loaded actor is checked
    // before Update(), so that a missing shadow cannot be blamed on a model that has not arrived.
    auto update = [&](float z, uint32_t type = 0x40001) {
        EntityObjectClass* e = CEntityFactory::GetInstance()->AllocForKind(EntityKey(type, 1).Kind());
        const EntityKey key(type, uint32_t(made.size() + 1));
        e->Init(&key, "", "thing", Vector3(0, 0, z), Vector3(), Vector3(1, 1, 1), true, 0x60001);
        made.push_back(e);
        EXPECT_TRUE(e->HasLoadedActor());
        e->Update();
        return e;
    };
    // Level word 0 turns the shadows off. The entity made here is not updated again, so it adds
    // nothing to the later counts.
    engine.root->levelWord = 0;
    update(1000);
    EXPECT_EQ(engine.root->GetBlobShadowCount(), 0u);  // shadows off
    engine.root->levelWord = 1;
    EntityObjectClass* first = update(1000);
    ASSERT_EQ(engine.root->GetBlobShadowCount(), 1u);
    ASSERT_NE(first->collisionBase, nullptr);
    // The shadow size follows the collision radius, divided by 150.
    EXPECT_NEAR(engine.root->GetBlobShadows()[0].size, first->collisionBase->boundingRadius * 0.006666667f, 1e-6f);
    EXPECT_EQ(engine.root->GetBlobShadows()[0].alpha, 255);
    update(4990);           // the centre is under 5000 away
    update(5000);           // too far
    update(-1000);          // behind the camera
    update(1000, 0x60001);  // scenery casts none
    // Two are counted: the first entity and the one at 4990. The distance limit excludes 5000
    // itself.
    EXPECT_EQ(engine.root->GetBlobShadowCount(), 2u);
    // Twelve more would make 14, so the count has to stop at the limit.
    for (int i = 0; i < 12; ++i) update(1000 + float(i));
    EXPECT_EQ(engine.root->GetBlobShadowCount(), EntityObjectClass::kMaxBlobShadows);
    // The list of shadows belongs to one frame and starting the next one empties it; without that
    // the limit would block later shadows for good.
    engine.root->BeginFrame(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(engine.root->GetBlobShadowCount(), 0u);
    engine.root->EndFrame();
    for (EntityObjectClass* e : made) CEntityFactory::GetInstance()->ReleaseEntity(e);
}

// A value takes two random draws and uses the distance between them, and small distances are more
// likely than large ones. Equal draws give the lower bound, and draws of 0 and 32767 give the
// upper one.
TEST(RandomRanges, FloatRangeLeansTowardTheLowerBound) {
    plat::SeedRandom(1);
    const int r1 = plat::Rand(), r2 = plat::Rand();
    // Seeding again with the same number makes the function draw the same r1 and r2 that were read
    // above.
    plat::SeedRandom(1);
    // The bounds are passed in reverse, and the result still counts up from 0.
    EXPECT_FLOAT_EQ(RandomFloatRange(10.0f, 0.0f), float(std::abs(r1 - r2)) / 32767.0f * 10.0f);
    for (int i = 0; i < 100; ++i) {
        const float f = RandomFloatRange(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
        // Both bounds of the integer range can come up.
        const int n = RandomIntRange(1, 2);
        EXPECT_TRUE(n == 1 || n == 2);
    }
}

// The arguments are the update kind, its sequence number, life and mana. The kind decides whether
// the sequence number is checked and whether the values are used at all.
TEST(LivingEntities, LifeManaUpdatesOutOfOrderAreDropped) {
    CBiotic b;
    EXPECT_EQ(b.GetLife(), 100);
    b.ApplyLifeManaUpdate(0, 8, 90, 90);
    // Number 7 comes after 8 has been applied, so the update is dropped.
    b.ApplyLifeManaUpdate(0, 7, 50, 10);
    EXPECT_EQ(b.GetLife(), 90);
    // Kind 4 is applied in spite of its older number, but it does not turn the stored sequence
    // back: that stays 8.
    b.ApplyLifeManaUpdate(4, 7, 50, 10);
    EXPECT_EQ(b.GetLife(), 50);
    EXPECT_EQ(b.GetMana(), 10);
    EXPECT_EQ(b.updateSequence, 8u);
    // Kind 5 leaves life alone even with a newer number.
    b.ApplyLifeManaUpdate(5, 9, 1, 1);
    EXPECT_EQ(b.GetLife(), 50);
    // Negative values are stored as 0.
    b.ApplyLifeManaUpdate(3, 9, -5, -1);
    EXPECT_EQ(b.GetLife(), 0);
    EXPECT_EQ(b.GetMana(), 0);
}

TEST(LivingEntities, StatusWordsFillTheRecordAndLowerLife) {
    CBiotic b;
    b.key = EntityKey(0x30480, 1);  // a HALFELF player
    CharacterStatusMessage message;
    // Each word holds 100 plus its index, so an expected value shows which word it was copied
    // from: 124 is word 24.
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) message.words[i] = uint32_t(100 + i);
    message.words[13] = 80;  // maximum life
    message.words[15] = 500;
    // The value is in the upper half of the word, 0x00070000 >> 16 = 7.
    message.words[18] = 0x00070000;
    // The bytes come out lowest first: 0x01 goes to index 0 and 0x04 to index 3.
    message.words[20] = 0x04030201;
    b.ApplyCharacterStatus(&message);
    const CharacterStatusRecord& s = *b.GetStatus();
    // The base values are not in message order: words 3 and 4 go to places 2 and 3, and word 2
    // goes to place 4.
    const int32_t base[6] = {100, 101, 103, 104, 102, 105};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.baseValues[i], base[i]) << i;
    EXPECT_EQ(b.GetMaxLife(), 80);
    // Life starts at 100 and is cut to the new maximum of 80.
    EXPECT_EQ(b.GetLife(), 80);
    EXPECT_EQ(b.GetMana(), 100);  // never raised
    EXPECT_EQ(s.valueD, 7);
    EXPECT_EQ(s.bytesG[0], 1);
    EXPECT_EQ(s.bytesG[3], 4);
    EXPECT_EQ(s.valuesH[2], 124);
    EXPECT_EQ(s.valuesJ[2], 134);
    // Words 34 and 43 are 9 apart while the indexes 2 and 16 are 14 apart, so this array is not
    // one straight copy of consecutive words.
    EXPECT_EQ(s.valuesJ[16], 143);
    // Raising the maximum does not heal: life stays at the 80 it was cut to.
    message.words[13] = 120;
    b.ApplyCharacterStatus(&message);
    EXPECT_EQ(b.GetLife(), 80);
}

// The last row is a state the function does not know; it falls back to animation 0, looping.
TEST(LivingEntities, StateAnimations) {
    const struct {
        int state, number;
        bool loop;
    } rows[] = {{0x20004, 11, false}, {0x30002, 0, false}, {0x50003, 9, true},  {0x6000E, 2, true},
                {0x60010, 1, true},   {0x80001, 19, false}, {0x80002, 20, true}, {0xB0005, 14, false},
                {0xD0001, 136, false}, {0xD0002, 137, true}, {0x12345, 0, true}};
    for (const auto& r : rows) {
        // -1 is no animation in the table, so a number that was never written would show.
        int number = -1;
        bool loop = false;
        CBiotic::ChooseAnimation(r.state, &number, &loop);
        EXPECT_EQ(number, r.number) << std::hex << r.state;
        EXPECT_EQ(loop, r.loop) << std::hex << r.state;
    }
    // State 0x20001 picks 11 or 12 at random, hence the repeats. The loop flag starts as true, so
    // false proves that it was written.
    for (int i = 0; i < 20; ++i) {
        int number = -1;
        bool loop = true;
        CBiotic::ChooseAnimation(0x20001, &number, &loop);
        EXPECT_TRUE(number == 11 || number == 12);
        EXPECT_FALSE(loop);
    }
}

TEST_F(EntityObjects, CollisionBoundsFromTemplatesAndLoadedBoxes) {
    // Both templates have the radius 30 and differ only in body shape, which alone gives the other
    // height and a z range that is not symmetric.
    world.AddTemplate(0x40005, 30.0f).BodyShape = 2;
    world.AddTemplate(0x40006, 30.0f);
    for (auto [type, min, max] : {std::tuple{0x40005u, Vector3(-30, -80, -60), Vector3(30, 80, 75)},
                                  std::tuple{0x40006u, Vector3(-30, -140, -30), Vector3(30, 140, 30)}}) {
        // This entity never goes through Init: its key is enough to find the template.
        EntityObjectClass e;
        e.key = EntityKey(type, 1);
        Vector3 lo, hi;
        float horizontal = 0, length = 0;
        ASSERT_TRUE(g_pEntityTemplateDb->GetCollisionBounds(&e, lo, hi, &horizontal, &length));
        EXPECT_EQ(lo.x, min.x);
        EXPECT_EQ(lo.y, min.y);
        EXPECT_EQ(lo.z, min.z);
        EXPECT_EQ(hi.z, max.z);
        EXPECT_EQ(hi.y, max.y);
        EXPECT_EQ(horizontal, 30.0f);
    }
    // A player's sub-types fold by fours onto the group's first.
    CBasicCollisionInfoManager& registry = g_pEntityTemplateDb->GetCollisionRegistry();
    CollisionInfo boxes;
    boxes.boxAMin = Vector3(-10, 0, -10);
    boxes.boxAMax = Vector3(10, 0, 10);
    boxes.boxBMin = Vector3(-20, 0, -40);
    boxes.boxBMax = Vector3(20, 100, 40);
    registry.Register(0x30104, boxes, "m", "n");
    // Sub-types 4 to 7 share one entry, so 0x30106 finds the boxes filed under 0x30104, while
    // 0x30108 starts the next group.
    EXPECT_NE(registry.Find(0x30106), nullptr);
    EXPECT_EQ(registry.Find(0x30108), nullptr);
    EntityObjectClass player;
    player.key = EntityKey(0x30106, 1);
    // Init would set the mask from the kind; without it the test has to fill it in.
    player.categoryMask = 0x34;
    Vector3 lo, hi;
    float horizontal = 0, length = 0;
    ASSERT_TRUE(g_pEntityTemplateDb->GetCollisionBounds(&player, lo, hi, &horizontal, &length));
    // The bottom of box B is at 0 and the bounds start 30 lower.
    EXPECT_EQ(lo.y, -30.0f);
    // The horizontal reach comes from box B, from the middle to a corner: 20 in x and 40 in z give
    // about 44.7. The length is the full diagonal of box A, 20 by 20, about 28.3.
    EXPECT_FLOAT_EQ(horizontal, std::sqrt(40.0f * 40.0f + 20.0f * 20.0f));
    EXPECT_FLOAT_EQ(length, std::sqrt(800.0f));
    // A model without boxes is reported (not boxed: loaders must not wait) and gets the default boxes.
    const CollisionInfo* defaulted = registry.Register(0x40009, CollisionInfo(), "empty", "");
    EXPECT_EQ(defaulted->boxBMax.y, 200.0f);
    // The local boxes hides the fixture's recorder of the same name, so this-> is needed to reach
    // the recorder.
    EXPECT_TRUE(this->boxes.Boxes().empty());
}

TEST_F(EntityObjects, PendingCollisionCompletesWhenTheModelArrives) {
    world.AddTemplate(0x40007, 30.0f, 1);
    EntityObjectClass* e = Made(0x40007);
    ASSERT_NE(e->GetCollisionBase(), nullptr);
    // Until the model's boxes are known the entity has a stand-by base with radius 400, so code
    // that reads the collision base in the meantime does not meet null.
    EXPECT_TRUE(e->GetCollisionBase()->pending);
    EXPECT_EQ(e->GetCollisionBase()->boundingRadius, 400.0f);
    CollisionInfo boxes;
    boxes.boxAMin = Vector3(0, 0, 0);
    boxes.boxAMax = Vector3(0, 300, 400);
    boxes.boxBMin = Vector3(-30, 0, -30);
    boxes.boxBMax = Vector3(30, 100, 30);
    // The boxes must be registered before the next call, which is handed only the entity and finds
    // them by its type.
    g_pEntityTemplateDb->GetCollisionRegistry().Register(0x40007, boxes, "m", "");
    g_pEntityTemplateDb->FinalizeCollisionLoading(e);
    EXPECT_FALSE(e->GetCollisionBase()->pending);
    // The radius is the diagonal of box A: 300 and 400 give 500.
    EXPECT_FLOAT_EQ(e->GetCollisionBase()->boundingRadius, 500.0f);
    auto* box = dynamic_cast<CBoxCollisionBase*>(e->GetCollisionBase());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetBox(), nullptr);
    // As for the player bounds, the box starts 30 below the bottom of box B.
    EXPECT_EQ(box->GetBox()->Min().y, -30.0f);
}

TEST_F(EntityObjects, ActorPartsArriveFromTheLoadersAndCompleteTheCollisionOnceBoxesAreFiled) {
    world.AddTemplate(0x40008, 30.0f, 1, "wolf.nmd");
    // No loader is running yet, so a part requested now stays waiting. The cache is a local of the
    // test body and is gone before TearDown() releases the entities.
    ActorCacheManager cache(false);
    EntityObjectClass* e = Made(0x40008);
    ASSERT_NE(e->GetActor(), nullptr);
    EntityObjectClass* now = CEntityFactory::GetInstance()->AllocForKind(4);
    const EntityKey key(0x40008, 2);
    now->Init(&key, "", "", Vector3(), Vector3(), Vector3(1, 1, 1), false, 0x60006);
    // Made by hand to get id 2, so it has to be added to the list that TearDown() releases.
    made.push_back(now);
    EXPECT_FALSE(now->HasLoadedActor());
    // The switch affects the request that follows; the entity made before it is still loaded by
    // the loaders further down.
    cache.SetSynchronous(true);
    EntityObjectClass* sync = Made(0x40008);
    EXPECT_TRUE(sync->HasLoadedActor());  // synchronous mode loads on the spot
    ASSERT_TRUE(cache.StartLoaders());
    // Waits at most about a second, so a loader that hangs fails the checks below and does not
    // block the run.
    for (int i = 0; i < 500 && cache.Pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The loaders are stopped before the results are read, so no other thread changes them during
    // the checks.
    cache.StopLoaders();
    EXPECT_TRUE(now->HasLoadedActor());
    // Three requests for one model name read its core once.
    EXPECT_EQ(cache.GetModelCount(), 1u);
    EXPECT_NE(cache.FindModelCore("wolf.nmd"), nullptr);
    // Every entity counts as a load of its own, e, now and sync, even though they share one model
    // core.
    EXPECT_EQ(cache.Loaded(), 3u);
    // The loaders file the model's own header boxes, which completes the collision of its entities.
    EXPECT_FALSE(now->GetCollisionBase()->pending);
    EXPECT_FALSE(sync->GetCollisionBase()->pending);
}

// A building of the siege template takes its parts from the looks its statuses have in the siege
// data, each under its status number; statuses without a look give no part.
TEST_F(EntityObjects, SiegeTemplateBuildingsTakeTheirPartsFromTheSiegeLooks) {
    kit::TempDataRoot root;
    std::string sbi;
    // Writes a number as four bytes, lowest first.
    auto u32 = [&sbi](uint32_t v) {
        for (int i = 0; i < 4; ++i) sbi += char(v >> (8 * i));
    };
    // Text fields take exactly 50 bytes, filled up with zeros. The text must not be longer, or the
    // unsigned subtraction wraps round.
    auto text = [&sbi](const std::string& t) { sbi += t + std::string(50 - t.size(), '\0'); };
    // The file is a count of buildings, then for each its type word, its number of looks and the
    // looks. A look is two numbers and four texts, 8 + 200 = 208 bytes, with the model name in the
    // second text.
    u32(1);
    u32(0x320005);
    // Two of the four give no part: status 2 has an empty model name, and status 9 is left out
    // although it has one.
    const std::pair<uint32_t, std::string> looks[] = {{0, "base.nmd"}, {2, ""}, {4, "ruin.nmd"}, {9, "far.nmd"}};
    u32(uint32_t(std::size(looks)));
    for (const auto& [status, look] : looks) {
        u32(status);
        u32(0);
        text("");
        text(look);
        text("fx");
        text("");
    }
    root.WriteFile("castle/SeigeSubBuildingInfomation.sbi", sbi);
    // This model name is a marker, not a file: it sends the entity to the siege data for its
    // parts.
    world.AddTemplate(0x320005, 50.0f, 0, "__REF_SIEGE_BD_TEMPLATE__");
    world.AddTemplate(0x320006, 50.0f, 0, "__REF_SIEGE_BD_TEMPLATE__");  // no looks at all
    world.AddTemplate(0x320007, 50.0f, 0, "tower.nmd");
    EXPECT_TRUE(Made(0x320005)->GetActor()->GetParts().empty());  // no siege data yet
    SiegeCastleTable siege(&world.Templates());
    siege.Load(root.Path() + "/castle", "");
    // A new building is made after loading, because the parts are chosen when the actor is set up.
    const NuvorActorClass* actor = Made(0x320005)->GetActor();
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->GetParts().size(), 2u);
    EXPECT_EQ(actor->GetParts()[0]->GetRequest().model, "base.nmd");
    EXPECT_EQ(actor->GetParts()[0]->GetRequest().part, 0);
    EXPECT_EQ(actor->GetParts()[1]->GetRequest().model, "ruin.nmd");
    // The part number is the status, 4, and not the position in the list, 1.
    EXPECT_EQ(actor->GetParts()[1]->GetRequest().part, 4);
    EXPECT_TRUE(Made(0x320006)->GetActor()->GetParts().empty());
    const NuvorActorClass* tower = Made(0x320007)->GetActor();
    // An ordinary model name gives one part with that name, whether siege data is loaded or not.
    ASSERT_EQ(tower->GetParts().size(), 1u);
    EXPECT_EQ(tower->GetParts()[0]->GetRequest().model, "tower.nmd");
}

// A type without a template does not stop Init: the entity exists without actor and collision
// base, so callers must expect null from both, and it is still released in TearDown().
TEST_F(EntityObjects, MissingTemplateIsReportedAndLeavesNoCollisionBase) {
    EntityObjectClass* e = Made(0x40077);
    EXPECT_EQ(e->GetCollisionBase(), nullptr);
    EXPECT_EQ(e->GetActor(), nullptr);
    bool reported = false;
    // Other reports may be recorded as well, so the whole list is searched for the subject.
    for (const auto& r : reports.Reports()) reported |= r.subject == "Undefined Data[GetCollisionBase]";
    EXPECT_TRUE(reported);
    // Fatal on purpose, since the next line reads the first element.
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes()[0].caption, "loading err [GetCollisionBase]");
}

}  // namespace
