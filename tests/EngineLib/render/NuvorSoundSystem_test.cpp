/*
 * Runs the sound system end to end: mostly on a scripted device that records its calls, then from
 * packed archives, and last on a real mixer without audible output. Starting the system scans the
 * sound folders into lower-case name tables, so a test writes its files and adjusts the script
 * before it calls Start. Playing looks a name up in those tables, and for 2D and 3D samples a
 * cache lends one of its 70 channel objects. UpdateListener is the frame step: fades, distance
 * sorting and the removal of ended streams happen there, so tests call it to let time pass.
 */
#include "EngineLib/Src/render/NuvorSoundSystem.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/FMOD_SndBufferCache.h"
#include "EngineLib/Src/render/NuvorStreamSound.h"
#include "platform/Sound.h"
#include "app/base/TamFileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/EngineReports.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Script = plat::RecordingSoundDevice::Script;

// World units for a distance in sound units along x.
gfx::Vector3 AtSoundDistance(float d) { return {d * 200.0f / 1.8f, 0.0f, 0.0f}; }

// The builder and the rig both refer to the temporary folder, so it is declared first and
// destroyed last. Cache() needs a system that started enabled, because a disabled one has no cache
// to dereference.
class SoundSystem : public testing::Test {
protected:
    NuvorSoundSystem& Start() { return rig.Start(); }
    plat::RecordingSoundDevice& Device() { return rig.Device(); }
    FMOD_SndBufferCache& Cache() { return *rig.System()->GetCache(); }
    // An unknown channel records a failure and yields an empty static channel, so a test goes on
    // to its other checks instead of following a null pointer.
    const plat::RecordingSoundDevice::Channel& ChannelOf(int channel) {
        const auto* c = Device().FindChannel(channel);
        EXPECT_NE(c, nullptr);
        static plat::RecordingSoundDevice::Channel none;
        return c ? *c : none;
    }

    kit::TempDataRoot root;
    kit::SoundFolderBuilder folders{root};
    kit::SoundRig rig{root};
};

TEST_F(SoundSystem, StartsInItsStepsAndFilesTheSoundFolders) {
    folders.Interface("Click.WAV");
    folders.Interface("SystemVoice/Sys_Voice01.wav");
    folders.Interface("odd_namewav");  // no dot: the last three letters decide
    folders.Interface("notes.txt", {'x'});
    folders.Entity("direct.wav");
    folders.Entity("Monster/Orc/Attack.WAV");
    folders.Entity("Monster/Orc/readme.txt", {'x'});
    folders.Music("bg_town.mp3");
    folders.Music("Event/Fanfare.MP3");
    // The files above have to exist by now, because this call fills the tables.
    NuvorSoundSystem& sound = Start();
    ASSERT_TRUE(sound.IsEnabled());
    EXPECT_EQ(NuvorSoundSystem::GetInstance(), &sound);
    EXPECT_TRUE(Device().Called("Init 44100 32"));
    EXPECT_TRUE(Device().Called("SetStreamBufferSize 1000"));
    EXPECT_TRUE(Device().Called("SetOutput 2"));
    // Both volumes start at one half: 0.5 x 255 = 127.5, cut to 127.
    EXPECT_EQ(sound.GetEffectVolumeByte(), 127);
    EXPECT_EQ(sound.GetMusicVolumeByte(), 127);

    std::vector<std::string> interfaceKeys;
    for (const auto& [key, handle] : sound.GetInterfaceTable()) interfaceKeys.push_back(key);
    // Keys are lower case with backslashes and keep their subfolder. The text file is left out,
    // and the name without a dot is kept because it ends in "wav".
    EXPECT_EQ(interfaceKeys, (std::vector<std::string>{"click.wav", "odd_namewav", "systemvoice\\sys_voice01.wav"}));
    EXPECT_EQ(sound.GetDefaultEntityTable().count("direct.wav"), 1u);
    // Files directly in the entity folder go to the default table. A folder gets a table of its
    // own for the sounds directly inside it, so "monster", which has just a subfolder, gets none.
    EXPECT_EQ(sound.GetFolderTableCount(), 1u);
    std::string key = "Monster\\ORC";
    ASSERT_NE(sound.FindSampleTable(key), nullptr);
    // The lookup lowers the caller's key in place, which is why the argument has to be a string
    // variable and not a literal.
    EXPECT_EQ(key, "monster\\orc");
    EXPECT_EQ(sound.FindSampleTable(key)->count("attack.wav"), 1u);
    std::string unknown = "monster";
    EXPECT_EQ(sound.FindSampleTable(unknown), nullptr);
    EXPECT_EQ(sound.GetStreamCount(), 2u);
    // Streams sit in one table whatever their folder, with the subfolder as part of the name.
    EXPECT_NE(sound.FindStream("event\\fanfare.mp3"), nullptr);
    rig.Stop();
    EXPECT_EQ(NuvorSoundSystem::GetInstance(), nullptr);
}

TEST_F(SoundSystem, PlaySoundFindsACapitalisedNameAndLowersTheCallersString) {
    folders.Interface("SystemVoice/Sys_Voice01.wav");
    NuvorSoundSystem& sound = Start();
    std::string name = "SYSTEMVOICE\\Sys_Voice01.WAV";
    const int channel = sound.PlaySound(name, false, 0.0f);
    ASSERT_NE(channel, -1);
    EXPECT_EQ(name, "systemvoice\\sys_voice01.wav");
    EXPECT_EQ(rig.Played(), (std::vector<std::string>{"systemvoice\\sys_voice01.wav"}));
    // 2D, mono not forced, from the path (no pack mode), looping mode on the sample.
    EXPECT_TRUE(Device().Calls().end() != std::find_if(Device().Calls().begin(), Device().Calls().end(), [](const std::string& c) {
        // The mode is matched as part of the recorded call's text, so this holds for any loaded
        // sample and not for a particular file.
        return c.find("LoadSample") == 0 && c.find("0x80002") != std::string::npos;
    }));
    EXPECT_EQ(ChannelOf(channel).volume, 127);
    EXPECT_TRUE(ChannelOf(channel).started);
    EXPECT_FALSE(ChannelOf(channel).paused);
    std::string missing = "nothing.wav";
    EXPECT_EQ(sound.PlaySound(missing, false, 0.0f), -1);
    std::string playing = "systemvoice\\sys_voice01.wav";
    EXPECT_TRUE(sound.IsSoundPlaying(playing));
    // Stopping goes by channel, while the question whether it plays goes by name.
    EXPECT_TRUE(sound.StopSound(channel));
    EXPECT_FALSE(sound.IsSoundPlaying(playing));
}

TEST_F(SoundSystem, ADisabledSystemAnswersMinusOneOrFalse) {
    folders.Interface("a.wav");
    folders.Entity("b.wav");
    folders.Music("bg.mp3");
    // With both output probes refused, the start gives up after its third device call. It still
    // returns a system object that can be called.
    rig.GetScript().waveOut = rig.GetScript().direct = false;
    NuvorSoundSystem& sound = Start();
    EXPECT_FALSE(sound.IsEnabled());
    EXPECT_TRUE(sound.GetInterfaceTable().empty());
    std::string a = "a.wav", b = "b.wav", m = "bg.mp3";
    EXPECT_EQ(sound.PlaySound(a, false, 0.0f), -1);
    EXPECT_EQ(sound.PlaySound3D(b, {0, 0, 0}, false, 1, 10, 1, 0), -1);
    EXPECT_EQ(sound.PlaySoundDucked(a, false, 0.0f), -1);
    EXPECT_FALSE(sound.StopSound(0));
    EXPECT_FALSE(sound.StopSound3D(0));
    EXPECT_FALSE(sound.IsSound3DPlaying(0));
    EXPECT_FALSE(sound.IsSoundPlaying(a));
    EXPECT_FALSE(sound.PlayStream(m, false, 0.0f));
    EXPECT_FALSE(sound.StopStream(m, 0.0f));
    EXPECT_FALSE(sound.IsStreamPlaying(m));
    EXPECT_FALSE(sound.SetReverbPreset(1));
    sound.UpdateListener({1, 2, 3}, {0, 0, 1}, 0.1f, true);
    sound.SetSoundVolume(0.3f);
    // The count is taken last on purpose: none of the calls above, the listener update and the
    // volume change included, may have reached the device.
    EXPECT_EQ(Device().Calls().size(), 3u);  // version and the two output probes
}

TEST_F(SoundSystem, EachFailingStartStepLeavesTheSystemSilent) {
    struct Case {
        const char* what;
        void (*breakIt)(Script&);
    } cases[] = {
        {"old version", [](Script& s) { s.version = 3.7f; }},
        {"no driver", [](Script& s) { s.driverCaps.clear(); }},
        {"driver refused", [](Script& s) { s.setDriver = false; }},
        {"window refused", [](Script& s) { s.setWindow = false; }},
        {"init refused", [](Script& s) { s.init = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script and a rig of its own keep one broken step from affecting the next case.
        // The fixture's own rig is not started in this test.
        Script script;
        c.breakIt(script);
        kit::SoundRig other(root, script);
        EXPECT_FALSE(other.Start().IsEnabled());
        EXPECT_EQ(other.System()->GetCache(), nullptr);
    }
    // Wave out alone is enough.
    Script waveOnly;
    waveOnly.direct = false;
    kit::SoundRig other(root, waveOnly);
    EXPECT_TRUE(other.Start().IsEnabled());
    // The output number follows what the probes found: 1 with wave out alone, 2 in the start-up
    // test where direct sound is there too.
    EXPECT_TRUE(other.Device().Called("SetOutput 1"));
    EXPECT_FALSE(other.System()->HasDirectSound());
}

TEST_F(SoundSystem, PlaySound3DChecksDistancesAndFindsFolderTables) {
    folders.Entity("step.wav");
    folders.Entity("Monster/Orc/Attack.wav");
    NuvorSoundSystem& sound = Start();
    std::string name = "MONSTER\\orc\\ATTACK.wav";
    // The minimum distance 5 is above the maximum 3, so the pair is rejected and replaced by 1 and
    // 1e9. The sound is still played.
    const int a = sound.PlaySound3D(name, {1000, 0, 0}, false, 5.0f, 3.0f, 0.5f, 0);
    ASSERT_NE(a, -1);
    EXPECT_EQ(name, "monster\\orc\\attack.wav");
    EXPECT_EQ(ChannelOf(a).minDistance, 1.0f);
    EXPECT_EQ(ChannelOf(a).maxDistance, 1e9f);
    EXPECT_EQ(ChannelOf(a).volume, 63);  // trunc(127 x 0.5)
    // World units become sound units by 1.8 / 200: 1000 x 1.8 / 200 = 9.
    EXPECT_FLOAT_EQ(ChannelOf(a).position.x, 9.0f);
    EXPECT_TRUE(sound.IsSound3DPlaying(a));
    // Valid distances pass unscaled; a bare file name looks in the default table.
    std::string step = "Step.wav";
    const int b = sound.PlaySound3D(step, {0, 0, 0}, true, 2.0f, 40.0f, 1.0f, 0);
    ASSERT_NE(b, -1);
    EXPECT_EQ(ChannelOf(b).minDistance, 2.0f);
    EXPECT_EQ(ChannelOf(b).maxDistance, 40.0f);
    EXPECT_TRUE(ChannelOf(b).loop);
    // The first name asks for a folder without a table. The second asks an existing table for a
    // file that just the default table has, so the lookup does not fall back to the default.
    std::string wrongFolder = "monster\\step.wav", wrongFile = "monster\\orc\\step.wav";
    EXPECT_EQ(sound.PlaySound3D(wrongFolder, {0, 0, 0}, false, 1, 2, 1, 0), -1);
    EXPECT_EQ(sound.PlaySound3D(wrongFile, {0, 0, 0}, false, 1, 2, 1, 0), -1);
    // Entity samples load as forced-mono 3D samples.
    EXPECT_TRUE(std::any_of(Device().Calls().begin(), Device().Calls().end(),
                            [](const std::string& c) { return c.find("0x41002") != std::string::npos; }));
    EXPECT_TRUE(sound.StopSound3D(a));
    EXPECT_FALSE(sound.IsSound3DPlaying(a));
    // The same name played above, so the refusal comes from the switch and not from the lookup.
    sound.Set3DEnabled(false);
    EXPECT_EQ(sound.PlaySound3D(step, {0, 0, 0}, false, 1, 2, 1, 0), -1);
}

TEST_F(SoundSystem, OneSampleHoldsTwo2DObjectsAndReusesAnIdleOne) {
    folders.Interface("click.wav");
    NuvorSoundSystem& sound = Start();
    std::string name = "click.wav";
    const int first = sound.PlaySound(name, false, 0.0f);
    const int second = sound.PlaySound(name, false, 0.0f);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    // Two objects for the sample are both busy, so the third request is refused and no running
    // sound is cut off.
    EXPECT_EQ(sound.PlaySound(name, false, 0.0f), -1);
    EXPECT_TRUE(Device().IsPlaying(first));
    EXPECT_TRUE(Device().IsPlaying(second));
    Device().EndChannel(first);
    const int third = sound.PlaySound(name, false, 0.0f);
    EXPECT_NE(third, -1);
    // The third play took over the object whose channel had ended. The list stays at two and 70 -
    // 2 = 68 objects remain free.
    EXPECT_EQ(Cache().List(FMOD_SndBufferCache::k2D).size(), 2u);
    EXPECT_EQ(Cache().FreeCount(), 68);
}

TEST_F(SoundSystem, ATwentyObject2DListRecyclesItsFirstTwoIdleObjects) {
    // Numbering from 100 keeps the names three digits long. Twenty are played to fill the list,
    // and the last, "s120.wav", is kept for the request that overflows it.
    for (int i = 0; i < 21; ++i) folders.Interface("s" + std::to_string(100 + i) + ".wav");
    NuvorSoundSystem& sound = Start();
    std::vector<int> channels;
    for (int i = 0; i < 20; ++i) {
        std::string name = "s" + std::to_string(100 + i) + ".wav";
        channels.push_back(sound.PlaySound(name, false, 0.0f));
        ASSERT_NE(channels.back(), -1);
    }
    // All idle: the sounds are over.
    for (int c : channels) Device().EndChannel(c);
    // The order is noted now because the test has to name the two front objects after they are
    // gone.
    std::vector<ResHandle> before;
    for (NuvorSndChannel* o : Cache().List(FMOD_SndBufferCache::k2D)) before.push_back(o->handle);
    std::string fresh = "s120.wav";
    ASSERT_NE(sound.PlaySound(fresh, false, 0.0f), -1);
    const auto& list = Cache().List(FMOD_SndBufferCache::k2D);
    // Two idle objects leave the front and one new one joins: 20 - 2 + 1 = 19. What was third is
    // now first.
    ASSERT_EQ(list.size(), 19u);
    EXPECT_EQ(list.front()->handle, before[2]);
    EXPECT_EQ(Cache().Count(before[0], FMOD_SndBufferCache::k2D), 0);
    EXPECT_EQ(Cache().Count(before[1], FMOD_SndBufferCache::k2D), 0);
    EXPECT_EQ(Cache().FreeCount(), 70 - 19);
}

TEST_F(SoundSystem, FiftyPlaying3DSoundsGiveWayOnlyToANearerOne) {
    // Raised above the number of sounds played here, so the cache's limit of 50 decides and not
    // the device. It must be set before Start.
    rig.GetScript().channels = 100;
    for (int i = 0; i < 52; ++i) folders.Entity("e" + std::to_string(100 + i) + ".wav");
    NuvorSoundSystem& sound = Start();
    for (int i = 0; i < 50; ++i) {
        std::string name = "e" + std::to_string(100 + i) + ".wav";
        // The distances run from 10 to 59 sound units, and the sounds loop so that none is idle
        // when the list is full.
        ASSERT_NE(sound.PlaySound3D(name, AtSoundDistance(10.0f + float(i)), true, 1, 100, 1, 0), -1) << i;
    }
    sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.016f, false);  // sorts: farthest first
    // After the sort the front is the sound at 59 units. It is the one a newcomer is measured
    // against.
    const ResHandle farthest = Cache().List(FMOD_SndBufferCache::k3D).front()->handle;
    std::string far = "e150.wav", near = "e151.wav";
    // At 100 units the newcomer is farther than 59 and is refused. At 5 it is nearer, so the front
    // object is given up and the new one joins at the back, with the list still at 50.
    EXPECT_EQ(sound.PlaySound3D(far, AtSoundDistance(100.0f), false, 1, 100, 1, 0), -1);
    const int taken = sound.PlaySound3D(near, AtSoundDistance(5.0f), false, 1, 100, 1, 0);
    ASSERT_NE(taken, -1);
    const auto& list = Cache().List(FMOD_SndBufferCache::k3D);
    EXPECT_EQ(list.size(), 50u);
    EXPECT_EQ(list.back()->channel, taken);
    EXPECT_EQ(Cache().Count(farthest, FMOD_SndBufferCache::k3D), 0);
}

TEST_F(SoundSystem, UnknownKindsAndBrokenCountersAreReported) {
    NuvorSoundSystem& sound = Start();
    (void)sound;
    kit::EngineReportRecorder reports;
    // The counters accept a handle put together by hand, so no sample has to be loaded for this
    // test.
    const ResHandle handle(60u << 16, 5);
    // The known kinds are 2D and 3D. Any other number is reported and answered with false or null
    // instead of being used as a list index.
    EXPECT_FALSE(Cache().CanPlay(handle, 2));
    EXPECT_EQ(Cache().FindIdle(handle, 7), nullptr);
    EXPECT_TRUE(reports.Any("Unknown Type!"));
    reports.Clear();
    // Counting down a handle that was not counted is reported, yet answers true, the same answer
    // as reaching zero.
    EXPECT_TRUE(Cache().DecrementCount(handle, FMOD_SndBufferCache::k2D));
    EXPECT_TRUE(reports.Any("Invalid Snd Counter!"));
    EXPECT_TRUE(Cache().IncrementCount(handle, FMOD_SndBufferCache::k2D));
    EXPECT_TRUE(Cache().IncrementCount(handle, FMOD_SndBufferCache::k2D));
    EXPECT_FALSE(Cache().IncrementCount(handle, FMOD_SndBufferCache::k2D));  // at the limit of 2
    // The refused third increment did not count, so this goes from 2 to 1 and answers false. The
    // next goes from 1 to 0 and answers true: true means no instance is left.
    EXPECT_FALSE(Cache().DecrementCount(handle, FMOD_SndBufferCache::k2D));
    EXPECT_TRUE(Cache().DecrementCount(handle, FMOD_SndBufferCache::k2D));
}

TEST_F(SoundSystem, AFifthPlayOfOne3DSampleMovesItsFarthestInstance) {
    folders.Entity("roar.wav");
    NuvorSoundSystem& sound = Start();
    std::string name = "roar.wav";
    // Four looping instances are the limit for one 3D sample. They are started nearest first, and
    // no frame runs to sort them.
    for (float d : {20.0f, 30.0f, 40.0f, 50.0f}) ASSERT_NE(sound.PlaySound3D(name, AtSoundDistance(d), true, 1, 100, 1, 0), -1);
    // The first listed instance (20 units) is nearer than 25: no room.
    EXPECT_EQ(sound.PlaySound3D(name, AtSoundDistance(25.0f), false, 1, 100, 1, 0), -1);
    // Ten units is nearer than the first listed instance at 20, so this play gets through by
    // taking over an instance. The count stays at 4, and the object found by the new channel
    // carries the new priority class 7.
    const int moved = sound.PlaySound3D(name, AtSoundDistance(10.0f), false, 1, 100, 1, 7);
    ASSERT_NE(moved, -1);
    EXPECT_EQ(Cache().Count(Cache().List(FMOD_SndBufferCache::k3D).front()->handle, FMOD_SndBufferCache::k3D), 4);
    EXPECT_EQ(Cache().FindByChannel(moved, FMOD_SndBufferCache::k3D)->priorityClass, 7);
}

TEST_F(SoundSystem, DistanceRanksBecomePrioritiesWithClass255Pinned) {
    for (const char* f : {"a.wav", "b.wav", "c.wav", "d.wav"}) folders.Entity(f);
    NuvorSoundSystem& sound = Start();
    std::string a = "a.wav", b = "b.wav", c = "c.wav", d = "d.wav";
    const int ca = sound.PlaySound3D(a, AtSoundDistance(10.0f), true, 1, 100, 1, 0);
    const int cb = sound.PlaySound3D(b, AtSoundDistance(30.0f), true, 1, 100, 1, 0);
    const int cc = sound.PlaySound3D(c, AtSoundDistance(20.0f), true, 1, 100, 1, 0);
    const int cd = sound.PlaySound3D(d, AtSoundDistance(25.0f), true, 1, 100, 1, 255);
    // Priorities are handed out by the frame step, so nothing can be checked before it. Farthest
    // first, b at 30 gets 0, c at 20 gets 1 and a at 10 gets 2.
    sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.016f, false);
    EXPECT_EQ(ChannelOf(cb).priority, 0);
    EXPECT_EQ(ChannelOf(cc).priority, 1);
    EXPECT_EQ(ChannelOf(ca).priority, 2);
    // The sound at 25 lies between b and c but uses up no rank; otherwise c would have got 2 and a
    // 3.
    EXPECT_EQ(ChannelOf(cd).priority, 255);
}

// The dice's effect mute leaves the samples named "bg" playing.
TEST_F(SoundSystem, MuteEffectsSparesBackgroundSamples) {
    folders.Interface("click.wav");
    folders.Interface("bg_wind.wav");
    NuvorSoundSystem& sound = Start();
    std::string click = "click.wav", wind = "BG_Wind.wav";
    // Both sounds loop, so their channels are still there to be inspected after the mute.
    const int clickChannel = sound.PlaySound(click, true, 0.0f);
    const int windChannel = sound.PlaySound(wind, true, 0.0f);
    ASSERT_GE(clickChannel, 0);
    ASSERT_GE(windChannel, 0);
    sound.MuteEffects(true);
    EXPECT_TRUE(sound.IsEffectsMuted());
    EXPECT_TRUE(ChannelOf(clickChannel).mute);
    // The name was given as "BG_Wind.wav", so the test for "bg" has to work on the lowered name.
    EXPECT_FALSE(ChannelOf(windChannel).mute);
    sound.MuteEffects(false);
    EXPECT_FALSE(ChannelOf(clickChannel).mute);
}

TEST_F(SoundSystem, VolumesMutesAndDucking) {
    folders.Interface("voice.wav");
    folders.Interface("click.wav");
    folders.Music("bg_field.mp3");
    folders.Music("battle.mp3");
    NuvorSoundSystem& sound = Start();
    sound.SetSoundVolume(0.8f);
    sound.SetMasterVolume(0.5f);
    // The master volume scales both: 0.8 x 0.5 x 255 = 102 for effects, and 0.5 x 0.5 x 255 =
    // 63.75, cut to 63, for music, whose own volume is still one half.
    EXPECT_EQ(sound.GetEffectVolumeByte(), 102);
    EXPECT_EQ(sound.GetMusicVolumeByte(), 63);
    sound.SetMasterVolume(1.0f);

    std::string bg = "BG_Field.mp3", battle = "battle.mp3", click = "click.wav", voice = "voice.wav";
    ASSERT_TRUE(sound.PlayStream(bg, true, 0.0f));
    ASSERT_TRUE(sound.PlayStream(battle, true, 0.0f));
    const int clickChannel = sound.PlaySound(click, true, 0.0f);
    sound.SetMusicMute(true);
    // The music switch spares streams named "bg" as the effect mute spares such samples, and it
    // does not touch the playing effect.
    EXPECT_FALSE(ChannelOf(sound.FindStream("bg_field.mp3")->GetChannel()).mute);
    EXPECT_TRUE(ChannelOf(sound.FindStream("battle.mp3")->GetChannel()).mute);
    EXPECT_FALSE(ChannelOf(clickChannel).mute);
    sound.SetMusicMute(false);
    sound.SetEffectsMute(true);
    EXPECT_TRUE(ChannelOf(clickChannel).mute);
    sound.SetEffectsMute(false);

    // Two voices lower the others once; the second voice plays at the saved full volume.
    const int effectByte = sound.GetEffectVolumeByte(), musicByte = sound.GetMusicVolumeByte();
    const int v1 = sound.PlaySoundDucked(voice, false, 0.0f);
    EXPECT_EQ(ChannelOf(v1).volume, effectByte);
    // With the master back at 1, the effect byte falls from 204 to 81 and the music byte from 127
    // to 50. The voice itself keeps 204, so it stands out.
    EXPECT_EQ(sound.GetEffectVolumeByte(), int(effectByte * 0.4f));
    EXPECT_EQ(sound.GetMusicVolumeByte(), int(musicByte * 0.4f));
    const int v2 = sound.PlaySoundDucked(voice, false, 0.0f);
    EXPECT_EQ(ChannelOf(v2).volume, effectByte);
    // A second lowering would have given 32. The saved full volumes would also be lost if the
    // lowered ones were saved over them.
    EXPECT_EQ(sound.GetEffectVolumeByte(), int(effectByte * 0.4f));
    EXPECT_EQ(ChannelOf(sound.FindStream("battle.mp3")->GetChannel()).volume, int(musicByte * 0.4f));
    sound.RestoreDuckedVolumes(2);
    // With 2 as the argument the volumes stay lowered; the call with 3 brings the saved bytes
    // back, and the stream that is already playing gets its volume again too.
    EXPECT_EQ(sound.GetEffectVolumeByte(), int(effectByte * 0.4f));
    sound.RestoreDuckedVolumes(3);
    EXPECT_EQ(sound.GetEffectVolumeByte(), effectByte);
    EXPECT_EQ(sound.GetMusicVolumeByte(), musicByte);
    EXPECT_EQ(ChannelOf(sound.FindStream("battle.mp3")->GetChannel()).volume, musicByte);
}

TEST_F(SoundSystem, TheMusicSwitchLooksAtTheStreamsNameNotItsFolders) {
    // The data folder's name contains "bg" while the file's does not, so a check over the whole
    // path would wrongly spare this stream.
    root.WriteFile("bg_data/music/background/battle.mp3", kit::EncodeTone("mp3", 1, 22050, 2205));
    const std::string dataRoot = root.Path() + "/bg_data";
    // The system is built directly because the fixture's rig would start it on the plain temporary
    // folder. ChannelOf still finds its channels on the rig's device.
    NuvorSoundSystem sound(nullptr, nullptr, dataRoot.c_str());
    std::string battle = "battle.mp3";
    ASSERT_TRUE(sound.PlayStream(battle, true, 0.0f));
    sound.SetMusicMute(true);
    EXPECT_TRUE(ChannelOf(sound.FindStream(battle)->GetChannel()).mute);
}

TEST_F(SoundSystem, A2DFadeOutFollowsTheFadeCurveThenStops) {
    folders.Interface("hum.wav");
    NuvorSoundSystem& sound = Start();
    // The small addition guards against the byte being cut to 199 when the division is not exact:
    // 0.001 x 255 adds about a quarter, too little to reach 201.
    sound.SetSoundVolume(200.0f / 255.0f + 0.001f);
    std::string hum = "hum.wav";
    const int channel = sound.PlaySound(hum, true, 0.0f);
    ASSERT_EQ(ChannelOf(channel).volume, 200);
    // A stop with a duration leaves the channel playing. The frame steps lower its volume and stop
    // it at the end.
    ASSERT_TRUE(sound.StopSound(channel, 2.0f));
    int last = 200;
    for (int frame = 1; frame < 4; ++frame) {
        sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.5f, true);
        // Half a second of a two-second fade is a quarter, so the three frames see 0.75, 0.5 and
        // 0.25 of the way left. The fourth completes the fade.
        const int expected = FMOD_SndBufferCache::FadeVolume(1.0 - frame * 0.25, 200);
        EXPECT_EQ(ChannelOf(channel).volume, expected) << frame;
        EXPECT_LT(expected, last);
        last = expected;
    }
    sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.5f, true);
    EXPECT_FALSE(Device().IsPlaying(channel));
    // The curve: full at x = 1, silent at x = 0.
    EXPECT_EQ(FMOD_SndBufferCache::FadeVolume(1.0, 200), 199);
    EXPECT_EQ(FMOD_SndBufferCache::FadeVolume(0.0, 200), 0);

    // A fade-in rises to the target and lands on it.
    const int in = sound.PlaySound(hum, true, 1.0f);
    EXPECT_EQ(ChannelOf(in).volume, 0);
    sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.5f, true);
    EXPECT_EQ(ChannelOf(in).volume, FMOD_SndBufferCache::FadeVolume(0.5, 200));
    // The steps add up to 1.1 s for a fade of 1 s. The overshoot must not push the volume above
    // the target.
    sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.6f, true);
    EXPECT_EQ(ChannelOf(in).volume, 200);
}

TEST_F(SoundSystem, StreamsFadeEndAndRefuseMissingFiles) {
    folders.Music("Theme.mp3");
    folders.Music("gone.mp3");
    NuvorSoundSystem& sound = Start();
    sound.SetStreamVolume(100.0f / 255.0f + 0.001f);
    ASSERT_EQ(sound.GetMusicVolumeByte(), 100);
    std::string theme = "THEME.mp3";
    ASSERT_TRUE(sound.PlayStream(theme, false, 4.0f));
    EXPECT_EQ(theme, "theme.mp3");
    // The pointer is kept through the whole test: closing a stream does not remove it from the
    // table, and the same object is played again later.
    NuvorStreamSound* stream = sound.FindStream(theme);
    EXPECT_EQ(sound.GetPlayingStreamCount(), 1u);
    EXPECT_EQ(ChannelOf(stream->GetChannel()).priority, 255);
    for (int frame = 0; frame < 5; ++frame) sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.25f, true);
    // A quarter of the four seconds gives 100 x 0.25 = 25. Five frames have passed, which would be
    // 1.25 s and 31, so the volume trails the clock by one frame.
    EXPECT_EQ(stream->GetVolume(), 25);  // the frame at 1 s
    // Playing again changes nothing, not even the fade.
    EXPECT_TRUE(sound.PlayStream(theme, false, 0.0f));
    // The second call asked for no fade, yet the running one goes on. A caller may therefore
    // repeat the request without a jump in volume.
    EXPECT_EQ(stream->GetFadeState(), NuvorStreamSound::kFadeIn);
    EXPECT_TRUE(sound.IsStreamPlaying(theme));
    // It ends by itself: gone from the playing streams on the next frame and closed.
    Device().EndChannel(stream->GetChannel());
    sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.25f, true);
    // The end is noticed by the frame step, so the count would still be 1 before the update.
    EXPECT_EQ(sound.GetPlayingStreamCount(), 0u);
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(stream->GetFadeState(), NuvorStreamSound::kFinished);

    // A fade-out runs its length, then the stream closes.
    ASSERT_TRUE(sound.PlayStream(theme, true, 0.0f));
    ASSERT_TRUE(sound.StopStream(theme, 1.0f));
    for (int frame = 0; frame < 5; ++frame) sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.25f, true);
    // Again the volume trails by a frame: the fifth step reaches the silence of 1 s, and the
    // stream is closed by the one after it.
    EXPECT_EQ(stream->GetVolume(), 0);
    sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.25f, true);
    EXPECT_FALSE(stream->IsOpen());
    // Counted on the device, this shows that both plays of the stream released what they had
    // opened.
    EXPECT_EQ(Device().LiveStreams(), 0);

    // A file gone after start-up does not start, and says so.
    std::remove((root.Path() + "/music/background/gone.mp3").c_str());
    kit::EngineReportRecorder reports;
    std::string gone = "gone.mp3", unknown = "nothing.mp3";
    EXPECT_FALSE(sound.PlayStream(gone, false, 0.0f));
    EXPECT_TRUE(reports.Any("..file not found.."));
    EXPECT_FALSE(sound.PlayStream(unknown, false, 0.0f));
    EXPECT_FALSE(sound.StopStream(unknown, 0.0f));
}

TEST_F(SoundSystem, TheListenerHearsWithOneOrTwoEars) {
    NuvorSoundSystem& sound = Start();
    // The last argument chooses one ear or two. The speed comes from the distance moved since the
    // previous position, the origin here: 1.8 sound units in 0.5 s give 3.6.
    sound.UpdateListener({200, 0, 0}, {0, 0, 1}, 0.5f, false);
    const auto& one = Device().GetListener(0);
    EXPECT_FLOAT_EQ(one.position.x, 1.8f);
    EXPECT_FLOAT_EQ(one.velocity.x, 3.6f);
    EXPECT_EQ(one.facing.z, 1.0f);
    EXPECT_EQ(one.up.y, 1.0f);
    // A frame without elapsed time has no speed.
    sound.UpdateListener({400, 0, 0}, {0, 0, 1}, 0.0f, true);
    EXPECT_EQ(Device().ListenerCount(), 2);
    const auto& left = Device().GetListener(0);
    const auto& right = Device().GetListener(1);
    // The listener has moved 200 world units in no time. The speed must be 0, because dividing by
    // the elapsed time would give infinity.
    EXPECT_EQ(left.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(left.position.x, 3.6f);
    // The two ears share the position and look in exactly opposite directions.
    EXPECT_FLOAT_EQ(left.facing.x, -right.facing.x);
    EXPECT_FLOAT_EQ(left.facing.y, -right.facing.y);
    EXPECT_FLOAT_EQ(left.facing.z, -right.facing.z);
    EXPECT_EQ(right.up.y, 1.0f);
    EXPECT_TRUE(Device().Called("Update"));
}

TEST_F(SoundSystem, ReverbNeedsDirectSoundEaxAnd25HardwareChannels) {
    {
        NuvorSoundSystem& sound = Start();
        // The default script lacks what reverb needs, so the preset is refused and switching
        // reverb off sends nothing to the device either.
        EXPECT_FALSE(sound.SetReverbPreset(7));
        sound.SetReverbOff();
        EXPECT_EQ(Device().LastReverb(), nullptr);
        rig.Stop();
    }
    Script eax;
    // There is one entry for each driver and the capable one comes second, so presets work here
    // just if its capabilities are the ones looked at.
    eax.driverCaps = {0, plat::snd::kCapsHardware3D | plat::snd::kCapsEax2};
    eax.hw3d = 30;
    kit::SoundRig rich(root, eax);
    NuvorSoundSystem& sound = rich.Start();
    // Presets end at 23, which is accepted below; 24 is the first number past them.
    EXPECT_FALSE(sound.SetReverbPreset(24));
    // The value is kept until a preset is set: it shows up as the diffusion of preset 7.
    sound.SetReverbDiffusion(42);
    ASSERT_TRUE(sound.SetReverbPreset(7));
    const plat::SoundReverb* r = rich.Device().LastReverb();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->environment, 6);
    EXPECT_EQ(r->diffusion, 42.0f);
    EXPECT_EQ(r->decayTime, 4.32f);
    EXPECT_EQ(r->airAbsorptionHF, -5.0f);
    EXPECT_EQ(r->flags, 0x3fu);
    ASSERT_TRUE(sound.SetReverbPreset(23));
    EXPECT_EQ(rich.Device().LastReverb()->modulationDepth, 0.348f);
    // The music manager's dungeon setting is preset 7's diffusion; no preset's room level moves.
    sound.SetReverbLevel(60);
    ASSERT_TRUE(sound.SetReverbPreset(7));
    // Despite its name, SetReverbLevel changes the diffusion of preset 7 and leaves the room level
    // alone. Preset 1 keeps its own 100.
    EXPECT_EQ(rich.Device().LastReverb()->diffusion, 60.0f);
    EXPECT_EQ(rich.Device().LastReverb()->room, -1000);
    ASSERT_TRUE(sound.SetReverbPreset(1));
    EXPECT_EQ(rich.Device().LastReverb()->diffusion, 100.0f);
    EXPECT_EQ(rich.Device().LastReverb()->room, -1000);
    rich.Stop();

    // Fewer than 25 hardware channels: no preset, but reverb off still applies.
    eax.hw3d = 24;
    kit::SoundRig poor(root, eax);
    NuvorSoundSystem& small = poor.Start();
    EXPECT_FALSE(small.SetReverbPreset(1));
    small.SetReverbOff();
    // Unlike on the first rig, switching off does reach this device, because its driver offers the
    // reverb even though the presets are held back.
    ASSERT_NE(poor.Device().LastReverb(), nullptr);
    EXPECT_EQ(poor.Device().LastReverb()->room, -10000);
    EXPECT_EQ(poor.Device().LastReverb()->flags, 0x33fu);
}

TEST_F(SoundSystem, DuplicatesAndUnreadableFilesAreReported) {
    folders.Entity("same.wav");
    folders.Entity("a/same.wav");
    folders.Entity("b/c/same.wav");
    // Recording starts before the system does, since the folders are filed during the start.
    kit::EngineReportRecorder reports;
    NuvorSoundSystem& sound = Start();
    // The default table is not counted, which leaves "a" and "b\c". The same file name in three
    // different tables is no duplicate.
    EXPECT_EQ(sound.GetFolderTableCount(), 2u);
    std::string key = "b\\c";
    ASSERT_NE(sound.FindSampleTable(key), nullptr);
    EXPECT_EQ(sound.FindSampleTable(key)->count("same.wav"), 1u);
    EXPECT_FALSE(reports.Any("Sound Duplication!"));
    // A sample the device cannot read is unplayable.
    folders.Interface("broken.wav", kit::MakeNotRiff());
    // The new file is seen after a restart, as the tables are filled at the start.
    rig.Stop();
    NuvorSoundSystem& again = rig.Start();
    std::string broken = "broken.wav";
    EXPECT_EQ(again.PlaySound(broken, false, 0.0f), -1);
    // The failed load must give its channel object back; losing one on each try would in time use
    // up the cache.
    EXPECT_EQ(again.GetCache()->FreeCount(), 70);
}

}  // namespace

namespace {

bool CalledWithMode(const plat::RecordingSoundDevice& device, const char* mode) {
    return std::any_of(device.Calls().begin(), device.Calls().end(), [&](const std::string& c) {
        // Searching backwards from position 0 tests for a prefix, so just loads from memory count.
        // The mode may stand anywhere after it.
        return c.rfind("LoadSample memory", 0) == 0 && c.find(mode) != std::string::npos;
    });
}

TEST(PackedSounds, ArchivesFillTheTablesAndSamplesLoadFromMemory) {
    kit::TempDataRoot root;
    kit::ArchiveSet set{root};
    const auto& tone = kit::SoundFolderBuilder::ShortTone();
    TamArchiveWriter& ui = set.Add("sound\\interface\\", "interface.pak");
    ui.AddFile("click.wav", tone);
    ui.AddFile("systemvoice\\v1.ogg", kit::EncodeTone("ogg", 1, 8000, 800));
    ui.AddFile("readme.txt", std::string("no sound"));
    TamArchiveWriter& entity = set.Add("sound\\entity\\", "entity.pak");
    entity.AddFile("step.wav", tone);
    entity.AddFile("monster\\orc\\attack.wav", tone);
    // The archives have to be on the disk before the file system below opens them.
    set.Write();
    // The rig is not handed this object, yet it reads through it. Declared before the rig, it is
    // still there when the rig goes.
    auto files = std::make_unique<CTamFileSystem>(true, true, set.DataRoot().c_str(), true);
    ASSERT_EQ(files->GetStartupResult(), 0);

    kit::SoundRig rig(root);
    NuvorSoundSystem& sound = rig.Start();
    std::vector<std::string> keys;
    for (const auto& [key, handle] : sound.GetInterfaceTable()) keys.push_back(key);
    // Names from an archive follow the same rules as those from folders: lower case, subfolder
    // kept, and the text file left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"click.wav", "systemvoice\\v1.ogg"}));
    EXPECT_EQ(sound.GetDefaultEntityTable().count("step.wav"), 1u);
    std::string orc = "monster\\orc";
    ASSERT_NE(sound.FindSampleTable(orc), nullptr);

    std::string click = "click.wav", attack = "Monster\\Orc\\Attack.wav";
    EXPECT_NE(sound.PlaySound(click, false, 0.0f), -1);
    // Compared with the samples loaded from a path, the mode has the bit 0x8000 added: 0x80002
    // becomes 0x88002, and the 3D mode 0x41002 becomes 0x49002.
    EXPECT_TRUE(CalledWithMode(rig.Device(), "0x88002"));
    EXPECT_NE(sound.PlaySound3D(attack, {0, 0, 0}, false, 1, 10, 1, 0), -1);
    EXPECT_TRUE(CalledWithMode(rig.Device(), "0x49002"));
    rig.Stop();
}

}  // namespace

namespace {

// The whole chain on OpenAL Soft's null output: tables, resources, the cache and the streams.
class RealOutput : public testing::Test {
protected:
    void SetUp() override {
        // These tests use a real resource manager, so it is given budgets before a sound is
        // loaded; the smallest ones are enough for the short tones.
        resources.SetMemoryBudgets(NuvorResourceManager::kMinCommonBudget, NuvorResourceManager::kMinTextureBudget,
                                   NuvorResourceManager::kMinVertexBudget, NuvorResourceManager::kMinSoundBudget);
    }
    // Runs frames (at most a few seconds) until done says so.
    template <typename Done>
    bool FramesUntil(NuvorSoundSystem& sound, Done done, bool frames = true) {
        // The time limit turns a sound that does not end into a failed check instead of a hanging
        // test. The steady clock keeps it unaffected by changes to the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            // The step of 0.01 s matches the sleep of 10 ms below, so the system's time runs about
            // as fast as the real playback. Without frames the loop merely waits, and nothing is
            // cleaned up.
            if (frames) sound.UpdateListener({0, 0, 0}, {0, 0, 1}, 0.01f, true);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    kit::TempDataRoot root;
    kit::SoundFolderBuilder folders{root};
    // The output and the resource manager are members while the tests build their sound systems as
    // locals, so a system is gone before what it relies on.
    kit::NullAudioOutput output;
    NuvorResourceManager resources;
};

TEST_F(RealOutput, AGeneratedWavPlaysIn2DAnd3DAndAClipPlaysAsAStreamToItsEnd) {
    // The clips last 0.1 and 0.2 seconds, far below the five-second limit of FramesUntil.
    folders.Interface("Click.wav", kit::EncodeTone("wav", 1, 22050, 2205));
    folders.Entity("Monster/Orc/Attack.wav", kit::EncodeTone("wav", 2, 22050, 2205));
    folders.Music("bg_short.mp3", kit::EncodeTone("mp3", 1, 22050, 4410));
    NuvorSoundSystem sound(nullptr, nullptr, root.Path().c_str());
    ASSERT_TRUE(sound.IsEnabled());
    ASSERT_FALSE(sound.Device()->IsSilent());
    // No EAX here: room reverb only where the device mixes it itself (EFX).
    const bool efx = (sound.Device()->GetDriverCaps(0) & plat::snd::kCapsSoftwareReverb) != 0;
    // The expected answer is read from the driver, so the test holds on machines with and without
    // that support.
    EXPECT_EQ(sound.SetReverbPreset(7), efx);

    std::string click = "CLICK.wav", attack = "Monster\\Orc\\Attack.wav", music = "BG_Short.mp3";
    const int flat = sound.PlaySound(click, false, 0.0f);
    ASSERT_NE(flat, -1);
    const int spatial = sound.PlaySound3D(attack, {100, 0, 50}, false, 1.0f, 100.0f, 1.0f, 0);
    ASSERT_NE(spatial, -1);
    ASSERT_TRUE(sound.PlayStream(music, false, 0.0f));
    // Asked right after the starts, before a frame has run, so a sound counts as playing at once.
    EXPECT_TRUE(sound.IsSoundPlaying(click));
    EXPECT_TRUE(sound.IsSound3DPlaying(spatial));
    EXPECT_TRUE(sound.IsStreamPlaying(music));
    EXPECT_EQ(sound.GetPlayingStreamCount(), 1u);

    EXPECT_TRUE(FramesUntil(sound, [&] {
        // Sounds are asked about one by one, but the stream is over when it has left the list of
        // playing streams. That takes frames, so this wait runs them.
        return !sound.IsSoundPlaying(click) && !sound.IsSound3DPlaying(spatial) && sound.GetPlayingStreamCount() == 0;
    }));
    EXPECT_FALSE(sound.FindStream(music)->IsOpen());
    // The idle object is played again without a second one.
    EXPECT_NE(sound.PlaySound(click, false, 0.0f), -1);
    EXPECT_EQ(sound.GetCache()->List(FMOD_SndBufferCache::k2D).size(), 1u);
}

TEST_F(RealOutput, AStreamThatEndedPlaysAgainBeforeTheNextFrame) {
    folders.Music("bg_short.mp3", kit::EncodeTone("mp3", 1, 22050, 2205));
    NuvorSoundSystem sound(nullptr, nullptr, root.Path().c_str());
    ASSERT_TRUE(sound.IsEnabled());
    std::string music = "bg_short.mp3";
    ASSERT_TRUE(sound.PlayStream(music, false, 0.0f));
    // Waiting without frames is the point: the stream has ended on the device, but no frame step
    // has yet removed it from the playing streams.
    ASSERT_TRUE(FramesUntil(sound, [&] { return !sound.IsStreamPlaying(music); }, false));
    // The music manager starts it again at once: it plays, from the start.
    ASSERT_TRUE(sound.PlayStream(music, false, 0.0f));
    EXPECT_TRUE(sound.IsStreamPlaying(music));
    // The restart must neither be taken for a stream that still plays nor be listed a second time.
    EXPECT_EQ(sound.GetPlayingStreamCount(), 1u);
    EXPECT_TRUE(FramesUntil(sound, [&] { return sound.GetPlayingStreamCount() == 0; }));
}

}  // namespace
