/*
 * Checks sound decoding and playback. The decoding tests need no device: they encode a tone in
 * memory, decode it back and compare the result, or hand over bytes that must be refused. The
 * playback tests share a fixture that opens a device on a null audio output, so channels run in
 * real time without a sound card. There a sample or stream is started paused, given its settings,
 * unpaused, and then polled until it ends. The test for two ears reads the OpenAL sources
 * themselves, because the device's own calls return only success or failure for a position.
 */
#include "platform/Sound.h"

#include <AL/al.h>

#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST(SoundDecoding, DecodesWavAndOggWrittenByLibsndfile) {
    struct Case {
        const char* format;
        int channels, rate, frames;
    };
    // The lengths are short to keep encoding quick: 1600 frames at 16000 Hz last 0.1 s, and the
    // longest cases last 1 s. Mono and stereo are both used, so a mix-up of samples and frames
    // would double or halve a count.
    for (const Case c : {Case{"wav", 1, 16000, 1600}, Case{"wav", 2, 44100, 4410}, Case{"ogg", 1, 22050, 22050},
                         Case{"ogg", 2, 44100, 8820}, Case{"mp3", 1, 22050, 22050}}) {
        // Names the format and channel count in a failure, since the five cases run through the
        // same lines.
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.channels));
        const auto bytes = kit::EncodeTone(c.format, c.channels, c.rate, c.frames);
        ASSERT_FALSE(bytes.empty());
        plat::SoundClip clip;
        std::string error;
        ASSERT_TRUE(plat::DecodeSound(bytes.data(), bytes.size(), clip, error)) << error;
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.sampleRate, c.rate);
        // Only mp3 gets a tolerance: 22050 frames are accepted as 19746 to 24354. Wav and ogg must
        // return exactly the number of frames that went in.
        if (std::string(c.format) == "mp3")
            EXPECT_NEAR(double(clip.Frames()), c.frames, 2 * 1152);  // encoder delay and padding
        else
            EXPECT_EQ(clip.Frames(), size_t(c.frames));
        // The tone's loudness survives (amplitude 0.5 of full scale).
        int16_t peak = 0;
        for (int16_t s : clip.samples) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
        // Half of full scale is 0.5 * 32768 = 16384. The 1500 on either side, 14884 to 17884,
        // leaves room for the change a lossy codec makes to the peak.
        EXPECT_NEAR(peak, 16384, 1500);
    }
}

// Runs several refused inputs through the same clip and error string. A refusal must leave no
// frames behind in the clip, which the last line checks after all of them.
TEST(SoundDecoding, RefusesBytesThatAreNoSound) {
    plat::SoundClip clip;
    std::string error;
    EXPECT_FALSE(plat::DecodeSound(nullptr, 0, clip, error));
    const std::string junk = "this is not a sound file at all";
    EXPECT_FALSE(plat::DecodeSound(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), clip, error));
    EXPECT_FALSE(error.empty());
    // A WAV header whose data chunk is empty has nothing to play.
    const auto empty = kit::MakeWav({}, 1, 8000);
    EXPECT_FALSE(plat::DecodeSound(empty.data(), empty.size(), clip, error));
    // A header cut short.
    auto wav = kit::MakeWav(std::vector<int16_t>(100, 5), 1, 8000);
    // In the canonical WAV layout the first 12 bytes are the RIFF header and the next 8 the head
    // of the format chunk, so 20 bytes stop just before the channel count and rate.
    wav.resize(20);
    EXPECT_FALSE(plat::DecodeSound(wav.data(), wav.size(), clip, error));
    EXPECT_EQ(clip.Frames(), 0u);
}


// OpenAL Soft's null output: a real device that needs no sound card.
class NullOutput : public testing::Test {
protected:
    // Brings the device up in a fixed order: probe the output, choose it, check that it offers one
    // driver, select that driver, then initialise with the rate and channel count that were
    // probed. The ASSERTs stop at the first step that fails, so a test body never runs on a
    // half-opened device.
    void SetUp() override {
        device = plat::CreateAudioDevice();
        ASSERT_TRUE(device->ProbeOutput(plat::snd::kOutputDirect, 44100, 32));
        ASSERT_TRUE(device->SetOutput(plat::snd::kOutputDirect));
        ASSERT_EQ(device->GetNumDrivers(), 1);
        // No hardware 3D, no EAX; OpenAL Soft mixes room reverb itself (EFX).
        EXPECT_EQ(device->GetDriverCaps(0), plat::snd::kCapsSoftwareReverb);
        ASSERT_TRUE(device->SetDriver(0));
        ASSERT_TRUE(device->Init(44100, 32));
        device->SetStreamBufferSize(1000);
    }
    // Drops the device while the null output and the temporary folder still exist. Left to the
    // destructors, the folder would go first, since members are destroyed in reverse order.
    void TearDown() override { device.reset(); }
    // Waits (at most a few seconds) until the channel stops.
    bool EndsWithin(int channel, double seconds) {
        // The steady clock keeps the limit right even if the system time is changed while waiting.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // The device is updated before every question, so the answer reflects the state after
            // the latest update and not that of an earlier pass.
            device->Update();
            if (!device->IsPlaying(channel)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Declared before the device, so it exists before SetUp creates the device and is destroyed
    // after it.
    kit::NullAudioOutput output;
    std::unique_ptr<plat::SoundDevice> device;
    kit::TempDataRoot root;
};

// Plays the same 0.1 s stereo tone twice, once from a file as a flat sound and once from memory as
// a placed one mixed down to mono, and checks which settings each kind of channel takes.
TEST_F(NullOutput, PlaysAWavAsA2DAndA3DSample) {
    const std::string path = root.WriteFile("tone.wav", kit::EncodeTone("wav", 2, 22050, 2205));
    plat::SoundSample* flat = device->LoadSample(path, plat::snd::kLoopNormal | plat::snd::kHardware2D);
    const auto bytes = kit::EncodeTone("wav", 2, 22050, 2205);
    plat::SoundSample* spatial = device->LoadSample(
        bytes.data(), bytes.size(),
        plat::snd::kLoopNormal | plat::snd::kHardware3D | plat::snd::kLoadMemory | plat::snd::kForceMono);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(spatial, nullptr);

    const int a = device->PlayPaused(flat);
    ASSERT_NE(a, -1);
    EXPECT_TRUE(device->IsPlaying(a));  // started paused still counts
    // The sample was loaded as looping, so without this the channel would never stop and the wait
    // of 3 seconds below would fail.
    EXPECT_TRUE(device->SetLoopMode(a, false));
    EXPECT_TRUE(device->SetVolume(a, 200));
    EXPECT_TRUE(device->SetMute(a, false));
    EXPECT_TRUE(device->SetPaused(a, false));
    const int b = device->PlayPaused(spatial);
    ASSERT_NE(b, -1);
    EXPECT_TRUE(device->Set3DAttributes(b, {1, 0, 2}, {}));
    EXPECT_TRUE(device->Set3DMinMaxDistance(b, 1.0f, 1e9f));
    EXPECT_TRUE(device->SetLoopMode(b, false));  // the sample loops by default
    EXPECT_FALSE(device->Set3DAttributes(a, {1, 0, 2}, {}));  // a 2D channel has no place
    device->SetListenerAttributes({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    EXPECT_TRUE(device->SetPaused(b, false));
    EXPECT_TRUE(EndsWithin(a, 3.0));
    EXPECT_TRUE(EndsWithin(b, 3.0));
    EXPECT_FALSE(device->SetVolume(a, 10));  // the handle went stale
    device->FreeSample(flat);
    device->FreeSample(spatial);
    // A failed load gives null, and the reason is then read from the device with GetLastError.
    EXPECT_EQ(device->LoadSample(root.Path() + "/none.wav", plat::snd::kHardware2D), nullptr);
    EXPECT_EQ(device->GetLastError(), plat::snd::kErrFileNotFound);
}

// Takes a stream through its whole life: open, start paused, unpause, run out, close. The clip is
// 4410 frames at 22050 Hz, about 0.2 s, so 5 seconds are ample for it to end.
TEST_F(NullOutput, PlaysAnMp3StreamToItsEnd) {
    const std::string path = root.WriteFile("clip.mp3", kit::EncodeTone("mp3", 1, 22050, 4410));
    plat::SoundStream* stream = device->OpenStream(path, 0x20130);
    ASSERT_NE(stream, nullptr);
    const int channel = device->PlayStreamPaused(stream);
    ASSERT_NE(channel, -1);
    EXPECT_TRUE(device->IsPlaying(channel));
    EXPECT_TRUE(device->SetVolume(channel, 128));
    EXPECT_TRUE(device->SetPaused(channel, false));
    EXPECT_TRUE(EndsWithin(channel, 5.0));
    EXPECT_TRUE(device->CloseStream(stream));

    // A looping stream plays on until stopped.
    stream = device->OpenStream(path, 0x20130);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(device->SetStreamLoop(stream, true));
    const int looping = device->PlayStreamPaused(stream);
    ASSERT_TRUE(device->SetPaused(looping, false));
    // Half a second is more than twice the clip's length, so a channel still playing by then must
    // have started over at least once.
    EXPECT_FALSE(EndsWithin(looping, 0.5));
    EXPECT_TRUE(device->StopSound(looping));
    EXPECT_FALSE(device->IsPlaying(looping));
    EXPECT_TRUE(device->CloseStream(stream));
    EXPECT_EQ(device->OpenStream(root.Path() + "/none.mp3", 0x20130), nullptr);
    EXPECT_STREQ(plat::snd::ErrorText(device->GetLastError()), "File not found");
    EXPECT_STREQ(plat::snd::ErrorText(99), "Unknown error");
}

// The positions of the OpenAL sources the device placed relative to its listener.
std::vector<std::array<float, 3>> RelativeSourcePositions() {
    std::vector<std::array<float, 3>> out;
    // OpenAL has no call that lists sources, so the ids are tried one by one. This relies on the
    // library giving out small numbers: a source with an id of 512 or more would be missed.
    for (ALuint id = 1; id < 512; ++id) {
        if (!alIsSource(id)) continue;
        ALint relative = 0;
        alGetSourcei(id, AL_SOURCE_RELATIVE, &relative);
        std::array<float, 3> p{};
        alGetSource3f(id, AL_POSITION, &p[0], &p[1], &p[2]);
        if (relative) out.push_back(p);
    }
    return out;
}

// With one listener a 3D sound keeps its place in the world. With two, panning for one would be
// wrong for the other, so the source is put straight ahead at its distance and only the loudness
// depends on where it is. The channel stays paused throughout, as only its position is read.
TEST_F(NullOutput, WithTwoEarsA3DSoundIsAttenuatedByItsDistanceWithoutPanning) {
    const auto bytes = kit::EncodeTone("wav", 1, 22050, 22050);
    plat::SoundSample* spatial =
        device->LoadSample(bytes.data(), bytes.size(), plat::snd::kHardware3D | plat::snd::kLoadMemory);
    ASSERT_NE(spatial, nullptr);
    const int channel = device->PlayPaused(spatial);
    ASSERT_NE(channel, -1);
    ASSERT_TRUE(device->Set3DAttributes(channel, {4, 0, 3}, {}));
    // In OpenAL a listener in the default orientation looks along negative z, so a source straight
    // ahead at distance d stands at (0, 0, -d). Only z gets a tolerance, because x and y must be
    // exactly zero.
    const auto straightAhead = [](const std::array<float, 3>& p, float d) {
        return p[0] == 0.0f && p[1] == 0.0f && std::abs(p[2] + d) < 1e-4f;
    };
    const auto placedAhead = [&](float d) {
        const auto positions = RelativeSourcePositions();
        return std::any_of(positions.begin(), positions.end(), [&](const auto& p) { return straightAhead(p, d); });
    };
    // One ear: the source stands in the world, not ahead of the listener.
    device->SetCurrentListener(0, 1);
    device->SetListenerAttributes({0, 0, 0}, {}, {0, 0, 1}, {0, 1, 0});
    device->Update();
    // The sound at (4, 0, 3) is 5 away from the origin, so 5 is the distance that would show if it
    // had been moved ahead by mistake.
    EXPECT_FALSE(placedAhead(5.0f));
    // Two ears facing opposite ways: straight ahead at its distance from the first.
    device->SetCurrentListener(0, 2);
    device->SetListenerAttributes({1, 0, 0}, {}, {-1, 0, 0}, {0, 1, 0});
    device->SetCurrentListener(1, 2);
    device->SetListenerAttributes({1, 0, 0}, {}, {1, 0, 0}, {0, 1, 0});
    device->Update();
    // From the first listener at (1, 0, 0) the sound at (4, 0, 3) lies (3, 0, 3) away, which is
    // the root of 18, about 4.24.
    EXPECT_TRUE(placedAhead(std::sqrt(18.0f)));
    ASSERT_TRUE(device->Set3DAttributes(channel, {1, 0, 2}, {}));
    // The sound is now (0, 0, 2) from the listener, a distance of 2. There is no Update in
    // between, so setting the attributes must move the source at once.
    EXPECT_TRUE(placedAhead(2.0f));
    device->FreeSample(spatial);
}

// Sets a room, clears it, then sets one again with a decay time and level far out of range. Only
// the success of the calls is checked, not the values that reach the effect.
TEST_F(NullOutput, RoomReverbGoesOnAndOffThroughEfx) {
    plat::SoundReverb room;
    room.room = -1000;
    room.roomHF = -500;
    room.decayTime = 3.92f;
    room.decayHFRatio = 0.7f;
    room.reflections = -1230;
    room.reflectionsDelay = 0.02f;
    room.reverb = -2;
    room.reverbDelay = 0.029f;
    room.envDiffusion = 1.0f;
    room.density = 100.0f;
    EXPECT_TRUE(device->SetReverb(room));
    EXPECT_TRUE(device->ClearReverb());
    // Out-of-range fields are held to what the reverb takes.
    room.decayTime = 1000.0f;
    room.room = 5000;
    EXPECT_TRUE(device->SetReverb(room));
}

}  // namespace
