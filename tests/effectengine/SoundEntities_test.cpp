// The sound entities' step: their hours, their reach and how they start their sounds.
#include "effectengine/SoundEntities.h"

#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/DebugLogs.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/EffectSystem.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

namespace {

// Equal hours mean always shown, whatever their value. Otherwise the first hour belongs to the
// window and the last does not: 8-18 shows at 8 and 17 but not at 18. A start later than the end
// runs over midnight: 20-6 covers 20 to 23 and 0 to 5, so 5 is shown and 6 is not.
TEST(SoundEntityHours, WindowsAndWrapsPastMidnight) {
    const struct {
        float on, off;
        int hour;
        bool shown;
    } cases[] = {{0, 0, 3, true},    {20, 6, 20, true},  {20, 6, 23, true}, {20, 6, 5, true},
                 {20, 6, 6, false},  {20, 6, 19, false}, {8, 18, 8, true},  {8, 18, 17, true},
                 {8, 18, 18, false}, {8, 18, 7, false},  {9, 9, 9, true},   {9, 9, 3, true},
                 {20, 4, 4, false},  {20, 4, 12, false}, {0, 6, 0, true},   {0, 6, 6, false}};
    for (const auto& c : cases) EXPECT_EQ(IsInActiveHours(c.on, c.off, c.hour), c.shown) << c.on << "-" << c.off << " " << c.hour;
}

class SoundEntities : public ::testing::Test {
protected:
    SoundEntities() {
        auto script = std::make_unique<CSoundEntityScript>();
        script->TypeWord = 0x110001;
        script->SoundFile = "birds.wav";
        // Read before the script is moved away. The templates own it from then on, and this plain
        // pointer lets a test change the hours or the delay of entities that already exist.
        sound = script.get();
        world.Templates().Insert(std::move(script));
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Build());
        g_pPlayerEntity = player;
        clock.SetTime(22, 0, 0);
    }
    // This body runs before the members are destroyed, so the entities and the player go back to
    // the factory while world still exists. The global is cleared first and never points at a
    // released player.
    ~SoundEntities() override {
        g_pPlayerEntity = nullptr;
        for (EntityObjectClass* e : made) CEntityFactory::GetInstance()->ReleaseEntity(e);
        CEntityFactory::GetInstance()->ReleaseEntity(player);
    }
    EntityObjectClass* At(float x) {
        EntityObjectClass* e = CEntityFactory::GetInstance()->AllocForKind(17);
        // The first half repeats the script's TypeWord, which ties the entity to its sound. The
        // second half counts up from 1, so two entities of one test never share a key.
        const EntityKey key(0x110001, uint32_t(made.size() + 1));
        e->Init(&key, "", "sound", Vector3(x, 0, 0), Vector3(), Vector3(1, 1, 1), false, 0x60006);
        made.push_back(e);
        return e;
    }
    kit::EntityWorld world;
    EnviornmentSystemClass clock;
    CSoundEntityScript* sound = nullptr;
    CPlayer* player = nullptr;
    std::vector<EntityObjectClass*> made;
};

TEST_F(SoundEntities, ShownWithinReachAndHoursThenStartedOnTheirUpdate) {
    EntityObjectClass* near = At(7999);
    EntityObjectClass* edge = At(8000);
    near->Update();
    edge->Update();
    EXPECT_EQ(near->active, 1);
    EXPECT_EQ(edge->active, 0);
    // No delay: the looped sound starts at once; the flag stays set even when nothing played.
    EXPECT_EQ(near->soundPlaying, 1);
    EXPECT_EQ(near->soundChannel, -1);
    // The next step finds it not playing and starts over.
    near->Update();
    EXPECT_EQ(near->soundPlaying, 0);

    // Outside its hours it is hidden and stops.
    sound->ActivateTime = 6;
    sound->DeactivateTime = 20;
    // The update before left the flag at 0, so it is raised by hand; otherwise the check below
    // would pass without anything having been stopped. The clock's hour, 22, lies outside 6-20.
    near->soundPlaying = 1;
    near->Update();
    EXPECT_EQ(near->active, 0);
    EXPECT_EQ(near->soundPlaying, 0);

    // A player walking away hides it as well.
    sound->ActivateTime = sound->DeactivateTime = 0;
    // Equal hours lift the window again. Seeing the entity shown here first proves that the hiding
    // further down comes from the distance alone.
    near->Update();
    EXPECT_EQ(near->active, 1);
    // One unit is enough: 7999 + 1 = 8000, the first distance that is out of reach.
    player->position = Vector3(-1, 0, 0);
    near->Update();
    EXPECT_EQ(near->active, 0);
}

TEST_F(SoundEntities, ARepeatedSoundWaitsItsDelayFirst) {
    sound->DelayTime = 4.0f;
    EntityObjectClass* e = At(100);
    e->Update();
    EXPECT_EQ(e->active, 1);
    EXPECT_EQ(e->soundPlaying, 0);  // waiting
    EXPECT_EQ(e->soundDelay, 0.0f);
    // Once the wait is over it starts again from 0; without a camera no sound is asked for.
    e->soundDelay = 4.5f;
    e->Update();
    EXPECT_EQ(e->soundDelay, 0.0f);
    EXPECT_EQ(e->soundPlaying, 0);
}

// The engine comes up before the entity world, as in the client.
TEST(SoundEntityOverlay, ShowSoundPrintsEachSoundEntityOverIt) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.Camera().SetLookAt(0, 0, 0, 0, 0, 1);
    kit::EntityWorld world;
    auto script = std::make_unique<CSoundEntityScript>();
    script->TypeWord = 0x110001;
    script->SoundFile = "birds.wav";
    script->MinDistance = 10;
    script->MaxDistance = 20;
    world.Templates().Insert(std::move(script));
    EntityObjectClass* e = CEntityFactory::GetInstance()->AllocForKind(17);
    const EntityKey key(0x110001, 1);
    e->Init(&key, "", "sound", Vector3(0, 0, 1000), Vector3(), Vector3(1, 1, 1), false, 0x60006);
    g_DeveloperMode = 1;  // the overlay is a developer's
    // The queue may already hold texts, so the checks look at how far it grows from here and not
    // at its absolute size.
    const size_t before = QueuedDebugText().size();
    e->Render(true, false, 0, false);
    EXPECT_EQ(QueuedDebugText().size(), before);  // the switch is off
    CVariableManagerClass variables;
    variables.SetVariable("SHOW_SOUND", "1");
    e->Render(true, false, 0, false);
    ASSERT_EQ(QueuedDebugText().size(), before + 1);
    EXPECT_NE(QueuedDebugText().back().text.find("birds.wav[10.000000,20.000000] : (D)-(CH:-1)"), std::string::npos);
    // The letter follows this flag and not the channel, which still reads -1 in the second text.
    e->soundPlaying = 1;
    e->Render(true, false, 0, false);
    EXPECT_NE(QueuedDebugText().back().text.find(": (A)-(CH:-1)"), std::string::npos);
    g_DeveloperMode = 0;
    CEntityFactory::GetInstance()->ReleaseEntity(e);
}

TEST(SoundEntityOverlay, EffectSoundsAreListedOnlyUnderTheSwitchAndTheEffectLineFollowsItsOwn) {
    g_DeveloperMode = 1;
    CVariableManagerClass variables;
    const gfx::Vector3 at(1, 2, 3);
    NoteDebugSound("spell\\a.wav", at, 4, 3.0f, 50.0f, 0.7f);
    EXPECT_EQ(GetDebugSoundCount(), 0u);
    variables.SetVariable("SHOW_SOUND", "1");
    NoteDebugSound("spell\\a.wav", at, -1, 3.0f, 50.0f, 0.7f);  // refused by the sound system
    // Of three identical notes this is the one that gets listed: the first came while the switch
    // was off and the second carried channel -1.
    NoteDebugSound("spell\\a.wav", at, 4, 3.0f, 50.0f, 0.7f);
    EXPECT_EQ(GetDebugSoundCount(), 1u);
    // Without a sound system nothing plays any more: the list empties.
    DrawSoundDebugOverlay();
    EXPECT_EQ(GetDebugSoundCount(), 0u);

    const size_t before = QueuedDebugText().size();
    // SHOW_SOUND is still on at this point, so the unchanged count shows that this line does not
    // listen to it.
    ShowEffectPerformance();
    EXPECT_EQ(QueuedDebugText().size(), before);
    variables.SetVariable("SHOW_EFFECT_PERFOMANCE", "1");
    ShowEffectPerformance();
    // Fatal on purpose, because the next lines index back from the end of the queue. The two new
    // texts sit 15 apart, at 240 and 255.
    ASSERT_EQ(QueuedDebugText().size(), before + 2);
    const auto& pools = QueuedDebugText()[QueuedDebugText().size() - 2];
    EXPECT_EQ(pools.text.find("Effect Pool : Q["), 0u);
    EXPECT_EQ(pools.y, 240);
    EXPECT_NE(QueuedDebugText().back().text.find("Effect PolyDataMapSize : Cylinder[0], Quad[0], Ellipse[0]"),
              std::string::npos);
    EXPECT_EQ(QueuedDebugText().back().y, 255);
    g_DeveloperMode = 0;
}

}  // namespace
