// The ground-item buffer: loot of a living monster stays hidden until it dies, other loot appears
// on the next frame, removed loot never appears, and the drop sounds follow the type word and the
// distance to the local player (the recording sound device tells what played).
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/PlayerEntity.h"
#include "support/EntityKit.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kWolf = 0x40001, kPouch = 0xB0001, kMoney = 0xB0000;

class GroundItemBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::SoundFolderBuilder folders(root);
        folders.Interface("item_drop.wav");
        folders.Interface("money_drop.wav");
        sound.Start();
        for (uint32_t type : {kWolf, kPouch, kMoney, 0xB0023u, 0xB0037u, 0xB0038u, 0x30100u}) world.AddTemplate(type);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    // Announces an item of the dropper at (x, 0, 0).
    void Drop(uint32_t type, uint32_t id, const EntityKey& dropper, float x = 100.0f) {
        auto* record = new GroundItemRecord;
        record->itemKey = EntityKey(type, id);
        record->dropperKey = dropper;
        record->name = "loot " + std::to_string(id);
        record->position = Vector3(x, 0.0f, 0.0f);
        ground.AddGroundItem(record);
    }
    bool InScene(uint32_t type, uint32_t id) { return world.Scene().FindEntity(EntityKey(type, id)) != nullptr; }
    size_t PlayedCount(const std::string& name) {
        const auto played = sound.Played();
        return size_t(std::count(played.begin(), played.end(), name));
    }

    kit::TempDataRoot root;
    kit::SoundRig sound{root};
    kit::EntityWorld world;
    CGroundItemBufferManager ground;
    CPlayer* local = nullptr;
};

TEST_F(GroundItemBufferTest, ALivingMonstersLootWaitsForItsDeathAndAppearsInArrivalOrder) {
    EntityObjectClass* wolf = kit::EntityBuilder(4, 1, 70).At(150, 0, 0).Insert(world.Scene());
    ASSERT_NE(wolf, nullptr);
    for (uint32_t id : {13u, 11u, 12u}) Drop(kPouch, id, wolf->key);
    ground.Flush();
    ground.Flush();
    EXPECT_FALSE(InScene(kPouch, 13) || InScene(kPouch, 11) || InScene(kPouch, 12));
    EXPECT_EQ(ground.Count(), 3u);
    EXPECT_EQ(PlayedCount("item_drop.wav"), 0u);

    // Dying (class 8) releases the group on the next frame, in the order the items came.
    wolf->currentState.code = 0x80001;
    ground.Flush();
    EXPECT_TRUE(InScene(kPouch, 13) && InScene(kPouch, 11) && InScene(kPouch, 12));
    EXPECT_EQ(world.Scene().FindEntity(EntityKey(kPouch, 13))->name, "loot 13");
    EXPECT_EQ(ground.Count(), 0u);
    EXPECT_EQ(ground.GroupCount(), 0u);
    // One drop sound per item; the sound system holds at most two channels of one interface sample.
    EXPECT_EQ(PlayedCount("item_drop.wav"), 2u);
    sound.Device().Advance(5.0);
    ground.Flush();
    Drop(kPouch, 14, EntityKey(0x30100, 5));
    ground.Flush();
    EXPECT_EQ(PlayedCount("item_drop.wav"), 3u);
}

TEST_F(GroundItemBufferTest, OtherDroppersLootAppearsAtOnceAndRemovedLootNever) {
    // A player's drop and a drop of a dropper the scene does not know: the next frame.
    Drop(kPouch, 21, EntityKey(0x30100, 5));
    Drop(kPouch, 22, EntityKey(kWolf, 999));
    // Taken away before release: gone, its group erased, never heard.
    Drop(kPouch, 23, EntityKey(0x30100, 6));
    ground.RemoveGroundItem(EntityKey(0x30100, 6));  // not kind 11: nothing changes
    ground.RemoveGroundItem(EntityKey(kPouch, 999));
    EXPECT_EQ(ground.Count(), 3u);
    ground.RemoveGroundItem(EntityKey(kPouch, 23));
    EXPECT_EQ(ground.Count(), 2u);
    EXPECT_EQ(ground.GroupCount(), 2u);
    ground.Flush();
    EXPECT_TRUE(InScene(kPouch, 21) && InScene(kPouch, 22));
    EXPECT_FALSE(InScene(kPouch, 23));
    EXPECT_EQ(PlayedCount("item_drop.wav"), 2u);

    // Clear drops everything held.
    EntityObjectClass* wolf = kit::EntityBuilder(4, 1, 71).At(150, 0, 0).Insert(world.Scene());
    Drop(kPouch, 24, wolf->key);
    ground.Clear();
    EXPECT_EQ(ground.Count(), 0u);
}

TEST_F(GroundItemBufferTest, DropSoundsFollowTheTypeAndTheDistance) {
    const struct {
        uint32_t type;
        float x;
        const char* sound;  // null: silent
    } cases[] = {
        {kMoney, 999.0f, "money_drop.wav"}, {kMoney, 1000.0f, nullptr},    {kPouch, 10.0f, "item_drop.wav"},
        {0xB0037, 10.0f, "item_drop.wav"},  {0xB0023, 10.0f, nullptr},     {0xB0038, 10.0f, nullptr},
    };
    uint32_t id = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.x));
        const size_t before = sound.Played().size();
        Drop(c.type, ++id, EntityKey(0x30100, 5), c.x);
        ground.Flush();
        EXPECT_TRUE(InScene(c.type, id));
        const auto played = sound.Played();
        if (c.sound) {
            ASSERT_EQ(played.size(), before + 1);
            EXPECT_EQ(played.back(), c.sound);
        } else {
            EXPECT_EQ(played.size(), before);
        }
    }
    // Without a local player the items still appear, silently.
    g_pPlayerEntity = nullptr;
    const size_t before = sound.Played().size();
    Drop(kMoney, 60, EntityKey(0x30100, 5), 10.0f);
    ground.Flush();
    EXPECT_TRUE(InScene(kMoney, 60));
    EXPECT_EQ(sound.Played().size(), before);
}

}  // namespace
