// The positioned one-shot sounds, the far ambience generator and the weapon, hit and skill sound
// tables, on the recording sound device (what played is read back from its channels).
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/NetCommand.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/SkillSounds.h"
#include "effectengine/SoundEntities.h"
#include "platform/Random.h"
#include "support/EntityKit.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/EffectTableSchemas.h"
#include "tables/EtcEffectTable.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Runs the sound calls in a small scene with the player at the origin and a monster 100 units
// away, both reachable through the globals the calls read. Nothing is heard: the recording device
// keeps the name of each started sound. A test notes the number of names before a call and asks
// PlayedSince for what came after it.
class CombatSounds : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // Both switches are registered as off, so a test starts on the built-in tables and the
        // short weapon lists until it turns one on itself.
        Content(67, false);
        Content(85, false);
        kit::SoundFolderBuilder folders(root);
        for (const char* name : {"weapon/dagger_01.wav", "weapon/dagger_02.wav", "weapon/dagger_03.wav",
                                 "weapon/dagger_04.wav", "weapon/dagger_05.wav", "weapon/dagger_06.wav",
                                 "weapon/dagger_skin.wav", "weapon/dagger_cr.wav", "weapon/dd_attack_cr.wav",
                                 "weapon/tr_spellattack_hit_01.wav", "weapon/tr_spellattack_hit_02.wav",
                                 "weapon/tr_spellattack_hit_03.wav", "chr/same/man_cr_hitvoice.wav",
                                 "chr/same/wm_cr_hitvoice.wav", "spell/2106_a_fatal_c_wv.wav", "spell/first.wav",
                                 "spell/man_cast.wav", "spell/woman_cast.wav", "ambi/far_wind.wav",
                                 "ambi/far_birds.wav"})
            folders.Entity(name);
        sound.Start();
        // Kind 3 and word 0x480 make up the type word 0x30480 that the voice tables are asked
        // with. The cast is unchecked and relies on the builder making a CPlayer for kind 3.
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x480, 1).At(0, 0, 0).Insert(world.Scene()));
        target = kit::EntityBuilder(4, 1, 2).At(100, 0, 0).Insert(world.Scene());
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = player;
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the globals are cleared
        // while the scene and the player still exist. The global skill table outlives the test and
        // is emptied to keep its records from the next one.
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
        SkillSoundTable::Global().Reset();
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // The start is capped at the number of names, so a mark beyond the end gives an empty list
    // instead of an iterator past it.
    std::vector<std::string> PlayedSince(size_t from) const {
        const auto played = sound.Played();
        return std::vector<std::string>(played.begin() + std::min(from, played.size()), played.end());
    }
    // The names heard over many hits of the kind.
    std::set<std::string> HitNames(int kind, EntityObjectClass* attacker, int hits = 300) {
        std::set<std::string> names;
        // A new variant is drawn for each hit and the set drops repeats, so its size is the number
        // of different names. Nothing is played here.
        for (int i = 0; i < hits; ++i) names.insert(WeaponHitSoundName(kind, WeaponHitVariant(kind), attacker));
        return names;
    }

    kit::TempDataRoot root;
    // The rig is built from root, so root has to be declared above it; members are destroyed in
    // reverse, which also keeps the folder until the rig is gone.
    kit::SoundRig sound{root};
    kit::EntityWorld world;
    CContentsManager contents;
    CPlayer* player = nullptr;
    EntityObjectClass* target = nullptr;
};

TEST_F(CombatSounds, EffectSoundsStopAtTheirReachAndAreListedOnlyUnderTheSwitch) {
    // The player stands at the origin, so x is the distance. The limit itself is already out of
    // reach: 4999 plays and 5000 is refused.
    EXPECT_GE(PlayEffectSound(gfx::Vector3(4999, 0, 0), "ambi\\far_wind.wav", 1.0f), 0);
    EXPECT_EQ(PlayEffectSound(gfx::Vector3(5000, 0, 0), "ambi\\far_wind.wav", 1.0f), -1);
    // Motion sounds carry less far: 4000 is refused here, while the effect sound above was still
    // heard at 4999.
    EXPECT_EQ(PlayMotionSound(gfx::Vector3(4000, 0, 0), "ambi\\far_wind.wav", 1.0f), -1);
    EXPECT_EQ(PlayEffectSound(gfx::Vector3(10, 0, 0), "ambi\\unknown.wav", 1.0f), -1);
    // The last entry has the highest channel number. Only the first call above started a sound, so
    // this is its channel.
    const plat::RecordingSoundDevice::Channel* channel = sound.Device().FindChannel(sound.Device().Channels().rbegin()->first);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->minDistance, 5.0f);
    // Later counts are compared with this one, so the test does not depend on the debug list being
    // empty at the start.
    const size_t listed = GetDebugSoundCount();
    PlayMotionSound(gfx::Vector3(10, 0, 0), "ambi\\far_wind.wav", 0.5f);
    EXPECT_EQ(GetDebugSoundCount(), listed);
    CVariableManagerClass variables;
    variables.SetVariable("SHOW_SOUND", "1");
    PlayMotionSound(gfx::Vector3(10, 0, 0), "ambi\\far_wind.wav", 0.5f);
    PlayEffectSound(gfx::Vector3(10, 0, 0), "ambi\\unknown.wav", 0.5f);  // refused: not listed
    EXPECT_EQ(GetDebugSoundCount(), listed + 1);
    // Once the sound ended the overlay drops it.
    sound.Device().Advance(10.0);
    DrawSoundDebugOverlay();
    EXPECT_EQ(GetDebugSoundCount(), listed);
    // Without a player entity even a sound 10 units from the origin is refused.
    g_pPlayerEntity = nullptr;
    EXPECT_EQ(PlayEffectSound(gfx::Vector3(10, 0, 0), "ambi\\far_wind.wav", 1.0f), -1);
}

TEST_F(CombatSounds, WeaponVariantsFollowSwitch67AndTheSpiritAttackerAddsASound) {
    // A fixed seed makes the draws repeat from run to run, so the sets below cannot change by
    // chance.
    plat::SeedRandom(11);
    EXPECT_EQ(HitNames(1, player), (std::set<std::string>{"weapon\\dagger_01.wav", "weapon\\dagger_02.wav"}));
    // A fist draws among five whether or not the switch is on.
    EXPECT_EQ(HitNames(234, player).size(), 5u);
    Content(67, true);
    // Seven names are expected instead of two, so more hits are drawn to make sure that each of
    // them turns up.
    const auto daggers = HitNames(1, player, 700);
    EXPECT_EQ(daggers.size(), 7u);
    EXPECT_TRUE(daggers.count("weapon\\dagger_skin.wav"));
    EXPECT_EQ(HitNames(234, player).size(), 5u);
    EXPECT_EQ(HitNames(235, player), (std::set<std::string>{"weapon\\tr_spellattack_hit_01.wav",
                                                            "weapon\\tr_spellattack_hit_02.wav",
                                                            "weapon\\tr_spellattack_hit_03.wav"}));
    // A kind-8 hit by a monster is silent; a kind without a row too.
    EXPECT_EQ(WeaponHitSoundName(8, 1, target), "");
    // A kind without a row gives an empty name, not an error.
    EXPECT_EQ(WeaponHitSoundName(13, 1, player), "");
    // The lookup does not ask whether the file exists: this name is not among the files SetUp
    // creates and is returned all the same.
    EXPECT_EQ(WeaponHitSoundName(8, 3, player), "weapon\\decan_zenattack_skin.wav");
    EXPECT_EQ(WeaponCriticalSoundName(235, player), "weapon\\dd_attack_cr.wav");

    size_t before = sound.Played().size();
    // The struck entity comes before the attacker, so here the monster hits the player with kind
    // 8.
    EXPECT_EQ(PlayWeaponHitSound(8, player, target), -1);
    EXPECT_TRUE(PlayedSince(before).empty());
    // The attacker of type word 0x34035 adds a spell-attack hit: two sounds with a known kind, one
    // with a kind that has none.
    EntityObjectClass* spirit = kit::EntityBuilder(3, 0x4035, 3).At(50, 0, 0).Insert(world.Scene());
    before = sound.Played().size();
    PlayWeaponHitSound(1, target, spirit);
    auto heard = PlayedSince(before);
    ASSERT_EQ(heard.size(), 2u);
    // The added sound is drawn among several numbered files, so only the start of the name is
    // compared. rfind with position 0 matches at the beginning or not at all.
    EXPECT_EQ(heard[1].rfind("weapon\\tr_spellattack_hit_0", 0), 0u);
    before = sound.Played().size();
    PlayWeaponHitSound(13, target, spirit);
    // Kind 13 has no sound of its own, so the one name heard is the attacker's addition.
    EXPECT_EQ(PlayedSince(before).size(), 1u);
    before = sound.Played().size();
    PlayWeaponCriticalSound(1, target, spirit);
    // The weapon's own critical sound comes first and the attacker's addition second; the
    // comparison depends on this order.
    EXPECT_EQ(PlayedSince(before), (std::vector<std::string>{"weapon\\dagger_cr.wav", "weapon\\dd_attack_cr.wav"}));
}

TEST_F(CombatSounds, CriticalCryAndBuiltInVoiceTablesFollowRaceAndSex) {
    NetCommand* command = kit::NetCommandBuilder().Attack(player->key).Target(target->key, 258, 10).Get();
    size_t before = sound.Played().size();
    // The cry is heard although the call returns -1, so this result does not mean silence. The
    // voice is that of the attacking player, as the target is a monster.
    EXPECT_EQ(PlayCriticalHitVoice(command), -1);
    EXPECT_EQ(PlayedSince(before), (std::vector<std::string>{"chr\\same\\man_cr_hitvoice.wav"}));  // 0x480: male

    // Race 0x400: skill 515 speaks only for a female caster.
    EXPECT_EQ(CastingVoiceTable.Find(0x30400, 515), "spell\\2106_a_fatal_c_wv.wav");
    // Bit 0x80 separates the two sexes of a race: it is set in the male word 0x30480 and clear in
    // the female word 0x30400. The same skill therefore finds a voice above and none here.
    EXPECT_EQ(CastingVoiceTable.Find(0x30480, 515), "");
    EXPECT_EQ(CastingVoiceTable.Find(0x30180, 129), "spell\\1104_k_protection_c_mv.wav");
    EXPECT_EQ(CastingVoiceTable.Find(0x30200, 297), "spell\\3113_wm_intekkigenceblow_c_wv.wav");
    EXPECT_EQ(CastingVoiceTable.Find(0x40100, 129), "");  // not a player
    EXPECT_EQ(CastingVoiceTable.Find(0x30100, 513), "");  // another race's skill
    // Two skills may share one voice file.
    EXPECT_EQ(FiringVoiceTable.Find(0x30100, 167), FiringVoiceTable.Find(0x30100, 184));
    EXPECT_EQ(FiringVoiceTable.Find(0x30180, 174), "spell\\1211_k_rush_f_mv.wav");
    EXPECT_EQ(FiringVoiceTable.Find(0x30100, 192), "spell\\1211_k_rush_f_wv.wav");
    EXPECT_EQ(AffectVoiceTable.Find(0x30800, 170), "");
    EXPECT_EQ(AffectReleaseVoiceTable.Find(0x30280, 281), "spell\\3211_wm_manashield_f_mv.wav");
    EXPECT_TRUE(IsCureSoundSkill(32914));
    EXPECT_FALSE(IsCureSoundSkill(32919));

    auto* female = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x400, 4).At(20, 0, 0).Insert(world.Scene()));
    before = sound.Played().size();
    // Switch 85 is off, so the voice comes from the built-in casting table. Both entities cast the
    // same skill, and only the female one adds a sound.
    PlaySkillPhaseVoice(female, 515, kSkillSoundCasting);
    PlaySkillPhaseVoice(player, 515, kSkillSoundCasting);
    EXPECT_EQ(PlayedSince(before), (std::vector<std::string>{"spell\\2106_a_fatal_c_wv.wav"}));
}

TEST_F(CombatSounds, SkillSoundFileKeepsTheFirstRecordAndServesUnderSwitch85Only) {
    // Two records of skill 515 and one of 600, written from the record table: the man's columns at
    // 2 and 258, the woman's at 514 and 770, the begin sound at 1026.
    auto record = [](uint16_t skill, const std::string& man, const std::string& woman, const std::string& begin) {
        // A record is the 2-byte skill number and five columns of 256 bytes: 2 + 5 * 256 = 1282.
        // The zero fill ends each name and leaves the columns at 258 and 770 empty.
        std::string bytes(1282, '\0');
        // The number is stored low byte first: 515 is 0x0203, so byte 0 is 3 and byte 1 is 2.
        bytes[0] = char(skill & 0xFF);
        bytes[1] = char(skill >> 8);
        // As many bytes are replaced as are written, so the record keeps its length and the later
        // columns stay at their offsets.
        bytes.replace(2, man.size(), man);
        bytes.replace(514, woman.size(), woman);
        bytes.replace(1026, begin.size(), begin);
        return bytes;
    };
    kit::RecordFileBuilder file(SkillSoundTableLayout());
    file.AppendRaw(record(515, "man_cast.wav", "woman_cast.wav", "first.wav") + record(515, "x.wav", "y.wav", "second.wav") +
                   record(600, "..\\escape.wav", "", ""));
    file.WriteTo(root, "data/SkillSound.bin");
    SkillSoundTable table;
    table.Load(root.Path() + "\\data\\SkillSound.bin");
    // Three records give two entries, as the second one of skill 515 is dropped. Skill 600 counts
    // although its name holds a path; that name is refused only when it is to be played.
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Find(515)->beginEffectSound, "first.wav");
    EXPECT_EQ(table.Find(515)->NameOf(0x30480, kSkillSoundCasting), "man_cast.wav");
    EXPECT_EQ(table.Find(515)->NameOf(0x30400, kSkillSoundCasting), "woman_cast.wav");
    // A phase number without a column gives an empty name.
    EXPECT_EQ(table.Find(515)->NameOf(0x30400, 5), "");

    // Switch 85 on: the file serves (100 above the caster), the built-in tables do not.
    Content(85, true);
    auto* female = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x400, 4).At(20, 0, 0).Insert(world.Scene()));
    size_t before = sound.Played().size();
    // The play calls read the global table, not the local one checked above, so the file has to be
    // loaded once more.
    SkillSoundTable::Global().Load(root.Path() + "\\data\\SkillSound.bin");
    EXPECT_GE(PlaySkillPhaseVoice(female, 515, kSkillSoundCasting), 0);
    EXPECT_GE(PlaySkillPhaseVoice(player, 515, kSkillSoundCasting), 0);
    // The begin sound has a single column, so it does not depend on the caster's sex.
    PlaySkillPhaseVoice(player, 515, kSkillSoundBeginEffect);
    EXPECT_EQ(PlaySkillDataSound(600, player, kSkillSoundCasting), -1);  // not a bare name
    EXPECT_EQ(PlayedSince(before),
              (std::vector<std::string>{"spell\\woman_cast.wav", "spell\\man_cast.wav", "spell\\first.wav"}));
    const auto& channels = sound.Device().Channels();
    // The last channel belongs to the begin sound of the player at the origin. Its height must be
    // 100 world units, converted the way the sound system does it.
    EXPECT_EQ(channels.rbegin()->second.position.y, NuvorSoundSystem::ToSoundUnits(gfx::Vector3(0, 100, 0)).y);

    // A missing file leaves skills silent and is not read again.
    SkillSoundTable::Global().Reset();
    SkillSoundTable::Global().Load(root.Path() + "\\data\\none.bin");
    EXPECT_TRUE(SkillSoundTable::Global().IsLoaded());
    before = sound.Played().size();
    // The built-in table has a voice for this caster and skill, but it does not step in while
    // switch 85 is on.
    EXPECT_EQ(PlaySkillPhaseVoice(female, 515, kSkillSoundCasting), -1);
    EXPECT_TRUE(PlayedSince(before).empty());
}

TEST(FarAmbienceRules, SlotsByDayFractionAndRegionLists) {
    // The argument is a fraction of the day: 0.25 is 6 hours, 0.5 is 12, 0.7 is 16.8 and 0.833 is
    // just under 20. Slot 0 runs over midnight, so the late evening and the start of the day share
    // it.
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::SlotOfDay(0.0f), 0);
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::SlotOfDay(0.25f), 1);
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::SlotOfDay(0.5f), 2);
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::SlotOfDay(0.7f), 3);
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::SlotOfDay(0.833f), 0);
    // A negative fraction is not wrapped around: -0.3 gives slot 1, while 0.7 would give slot 3.
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::SlotOfDay(-0.3f), 1);
    // A full day is outside the range and has no slot; it does not fall back to 0.
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::SlotOfDay(1.0f), -1);
    // Regions 14 and 34, 55 and 58 lie at the edges of the groups with lists of their own. Their
    // outer neighbours, and -1, use the shared list 0.
    for (int region : {0, 13, 35, 54, 59, -1}) EXPECT_EQ(FarDistanceAmbientSoundGenerator::ListOfRegion(region), 0) << region;
    for (int region : {14, 34, 55, 58}) EXPECT_EQ(FarDistanceAmbientSoundGenerator::ListOfRegion(region), region);
}

TEST_F(CombatSounds, FarAmbienceBurstsEveryFiveSecondsWhileNoneOfItsSoundsPlays) {
    kit::RecordFileBuilder rows(FarDistanceAmbiSoundTableLayout());
    // A bare 0 is also a null pointer constant and could match a text overload; the cast keeps it
    // a number.
    rows.Add().Set("ID", 1).Set("T0 Sound", "far_wind.wav").Set("T6 Sound", "far_birds.wav").Set("Region ID", int64_t(0));
    rows.Add().Set("ID", 2).Set("T0 Sound", "..\\far_wind.wav").Set("Region ID", 20);
    rows.WriteTo(root, "data/FarDistanceAmbiSound.bin");
    rows.WriteTo(root, "data/EtcEffect.bin");  // not its layout: read as nothing useful
    CEtcEffectTable table(root.Path() + "\\data");
    // Only the first row belongs to list 0. The second names region 20, which has a list of its
    // own.
    ASSERT_EQ(table.GetFarSoundCount(0), 1);
    CRegionMgr* regions = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
    ASSERT_NE(regions, nullptr);

    FarDistanceAmbientSoundGenerator generator;
    // The far limit is passed before the near one.
    generator.Init(6, 5000.0f, 2000.0f);
    // Without this the generator stays silent, as the calls after SetInArea(false) show.
    generator.SetInArea(true);
    plat::SeedRandom(3);
    size_t before = sound.Played().size();
    for (int i = 0; i < 200; ++i) {
        generator.GenerateOne(0.25f);  // 6 hours: the T6 slot
        sound.Device().Advance(10.0);
    }
    auto heard = PlayedSince(before);
    EXPECT_GT(heard.size(), 10u);
    // One in five of 200 tries is about 40 sounds. The bounds leave wide room on both sides, as
    // the draw is random.
    EXPECT_LT(heard.size(), 80u);  // about one in five
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](const std::string& n) { return n == "ambi\\far_birds.wav"; }));
    // Every point lies 2000-5000 from the player (within rounding of the sound units).
    const auto& channels = sound.Device().Channels();
    for (const auto& [id, channel] : channels) {
        // Positions on the device are in sound units. Dividing by this scale gives world units,
        // and with the player at the origin the length of the position is the distance.
        const float scale = NuvorSoundSystem::kUnitScaleNumerator / NuvorSoundSystem::kUnitScaleDenominator;
        const float d = std::sqrt(channel.position.x * channel.position.x + channel.position.y * channel.position.y +
                                  channel.position.z * channel.position.z) / scale;
        if (channel.name.find("far_birds") != std::string::npos) {
            EXPECT_GE(d, 1999.0f);
            EXPECT_LE(d, 5001.0f);
        }
    }
    before = sound.Played().size();
    // The fraction 1.0 has no slot. At one in five, 50 tries would stay silent by chance only
    // about once in 70,000 runs, so silence here is a real result.
    for (int i = 0; i < 50; ++i) generator.GenerateOne(1.0f);  // no slot
    generator.SetInArea(false);
    for (int i = 0; i < 50; ++i) generator.GenerateOne(0.0f);  // not in the area
    EXPECT_TRUE(PlayedSince(before).empty());

    // The burst: once a second the timer moves; at 5 s a burst when none of its sounds plays.
    FarDistanceAmbientSoundGenerator fresh;
    fresh.Init(6, 5000.0f, 2000.0f);
    fresh.SetInArea(true);
    // A burst may draw no sound at all, so five-second rounds are repeated until one leaves a
    // handle. The timer is back at 0 after each round, whether or not a sound came.
    for (int i = 0; i < 40 && fresh.GetHandles().empty(); ++i) {
        for (int s = 0; s < 5; ++s) fresh.Update(1.0f, 0.0f);
        EXPECT_EQ(fresh.GetBurstTimer(), 0.0f);
    }
    ASSERT_FALSE(fresh.GetHandles().empty());
    const size_t playing = sound.Played().size();
    // Ten seconds would be time for two bursts. The device is not advanced, so the earlier sound
    // goes on playing and holds them back.
    for (int s = 0; s < 10; ++s) fresh.Update(1.0f, 0.0f);  // its sound still plays: no new burst
    EXPECT_EQ(sound.Played().size(), playing);
    sound.Device().Advance(10.0);  // the sounds end
    // Four seconds are one short of the next burst, so no new sound can refill the list: it is
    // empty because the ended handles were dropped.
    for (int s = 0; s < 4; ++s) fresh.Update(1.0f, 0.0f);
    EXPECT_TRUE(fresh.GetHandles().empty());
    EXPECT_EQ(fresh.GetBurstTimer(), 4.0f);
    delete regions;
}

TEST_F(CombatSounds, TheGeneratorStopsItsSoundsWhenItGoes) {
    kit::RecordFileBuilder rows(FarDistanceAmbiSoundTableLayout());
    rows.Add().Set("ID", 1).Set("T0 Sound", "far_wind.wav").Set("Region ID", int64_t(0));
    rows.WriteTo(root, "data/FarDistanceAmbiSound.bin");
    CEtcEffectTable table(root.Path() + "\\data");
    CRegionMgr* regions = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
    std::vector<int> handles;
    {
        // The inner block ends the generator's life before the checks below, which look at what
        // its destruction leaves behind.
        FarDistanceAmbientSoundGenerator generator;
        generator.Init(6, 5000.0f, 2000.0f);
        generator.SetInArea(true);
        // GenerateOne is called directly, without the burst timer and its wait for playing sounds.
        // The device stands still, so two sounds can play at once.
        for (int i = 0; i < 100 && generator.GetHandles().size() < 2; ++i) generator.GenerateOne(0.1f);
        // The handles are copied because the generator's own list goes away with it.
        handles = generator.GetHandles();
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(FarDistanceAmbientSoundGenerator::GetInstance(), &generator);
    }
    EXPECT_EQ(FarDistanceAmbientSoundGenerator::GetInstance(), nullptr);
    for (int handle : handles) EXPECT_FALSE(sound.System()->IsSound3DPlaying(handle));
    delete regions;
}

}  // namespace
