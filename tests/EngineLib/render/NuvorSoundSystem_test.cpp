#include "EngineLib/Src/render/NuvorSoundSystem.h"

#include "platform/Sound.h"
#include "support/EngineReports.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class SoundSystem : public testing::Test {
protected:
    void SetUp() override { plat::UseSilentSound(true); }
    void TearDown() override { plat::UseSilentSound(false); }

    std::unique_ptr<NuvorSoundSystem> Start() {
        auto sound = std::make_unique<NuvorSoundSystem>(nullptr, nullptr);
        sound->SetRootPath(root.Path() + "/");
        return sound;
    }
    const plat::RecordingSoundDevice& Recorder(NuvorSoundSystem& s) {
        auto* r = dynamic_cast<plat::RecordingSoundDevice*>(s.Device());
        EXPECT_NE(r, nullptr);
        return *r;
    }

    kit::TempDataRoot root;
};

TEST_F(SoundSystem, PlaysAGeneratedWavThroughTheRecordingDevice) {
    std::vector<int16_t> samples(2 * 441);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i * 37);
    root.WriteFile("sound/interface/chat_up.wav", kit::MakeWav(samples, 2, 22050));
    auto sound = Start();
    EXPECT_EQ(NuvorSoundSystem::GetInstance(), sound.get());
    EXPECT_EQ(sound->RegisterFolderSounds("sound\\interface\\"), 1);
    EXPECT_TRUE(sound->IsRegistered("CHAT_UP.WAV"));

    const int channel = sound->PlaySound("chat_up.wav", false, 0.0f);
    ASSERT_GE(channel, 0);
    const auto& played = Recorder(*sound).History();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "chat_up.wav");
    EXPECT_FALSE(played[0].loop);
    EXPECT_EQ(played[0].channels, 2);
    EXPECT_EQ(played[0].sampleRate, 22050);
    EXPECT_EQ(played[0].frames, 441u);
    // The clip lasts 20 ms: it is still playing after 10 ms and gone after 30.
    sound->Update(0.01);
    EXPECT_TRUE(sound->Device()->IsPlaying(channel));
    sound->Update(0.02);
    EXPECT_FALSE(sound->Device()->IsPlaying(channel));

    // A looping sound with a fade-in keeps playing until stopped.
    const int loop = sound->PlaySound("chat_up.wav", true, 1.5f);
    EXPECT_EQ(Recorder(*sound).History().back().fadeInSeconds, 1.5f);
    sound->Update(10.0);
    EXPECT_TRUE(sound->Device()->IsPlaying(loop));
    sound->StopSound(loop);
    EXPECT_FALSE(sound->Device()->IsPlaying(loop));
    sound.reset();
    EXPECT_EQ(NuvorSoundSystem::GetInstance(), nullptr);
}

TEST_F(SoundSystem, UnregisteredNamesAreLookedUpBelowTheSoundFolderOnce) {
    root.WriteFile("sound/SystemVoice/sys_voice01.wav", kit::MakeWav(std::vector<int16_t>(800, 100), 1, 8000));
    auto sound = Start();
    kit::EngineReportRecorder reports;
    EXPECT_GE(sound->PlaySound("SystemVoice\\sys_voice01.wav", false, 0.0f), 0);
    EXPECT_GE(sound->PlaySound("SystemVoice\\sys_voice01.wav", false, 0.0f), 0);

    // A missing file and a file that is no sound fail with one report each, however often played.
    root.WriteFile("sound/broken.wav", std::string("RIFF....WAVEjunk"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sound->PlaySound("missing.wav", false, 0.0f), -1);
        EXPECT_EQ(sound->PlaySound("broken.wav", false, 0.0f), -1);
    }
    EXPECT_EQ(reports.Reports().size(), 2u);
    EXPECT_TRUE(reports.Any("missing.wav"));
    EXPECT_TRUE(reports.Any("broken.wav"));
    EXPECT_EQ(Recorder(*sound).History().size(), 2u);
    EXPECT_EQ(sound->PlaySound(nullptr, false, 0.0f), -1);
    EXPECT_EQ(sound->PlaySound("", false, 0.0f), -1);
}

TEST_F(SoundSystem, SwitchedOffTheSystemIgnoresEveryCall) {
    root.WriteFile("sound/interface/a.wav", kit::MakeWav(std::vector<int16_t>(100, 1), 1, 8000));
    setenv("KAVEL_SOUND", "off", 1);
    auto sound = Start();
    unsetenv("KAVEL_SOUND");
    EXPECT_FALSE(sound->IsEnabled());
    EXPECT_EQ(sound->RegisterFolderSounds("sound\\interface\\"), 0);
    EXPECT_FALSE(sound->RegisterSound("a.wav", "x"));
    EXPECT_EQ(sound->PlaySound("a.wav", false, 0.0f), -1);
    sound->Update(1.0);
    sound->StopSound(0);
}

TEST(SoundDecoding, DecodesWavAndOggWrittenByLibsndfile) {
    struct Case {
        const char* format;
        int channels, rate, frames;
    };
    for (const Case c : {Case{"wav", 1, 16000, 1600}, Case{"wav", 2, 44100, 4410}, Case{"ogg", 1, 22050, 22050},
                         Case{"ogg", 2, 44100, 8820}}) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.channels));
        const auto bytes = kit::EncodeTone(c.format, c.channels, c.rate, c.frames);
        ASSERT_FALSE(bytes.empty());
        plat::SoundClip clip;
        std::string error;
        ASSERT_TRUE(plat::DecodeSound(bytes.data(), bytes.size(), clip, error)) << error;
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.sampleRate, c.rate);
        EXPECT_EQ(clip.Frames(), size_t(c.frames));
        // The tone's loudness survives (amplitude 0.5 of full scale).
        int16_t peak = 0;
        for (int16_t s : clip.samples) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
        EXPECT_NEAR(peak, 16384, 1500);
    }
}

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
    wav.resize(20);
    EXPECT_FALSE(plat::DecodeSound(wav.data(), wav.size(), clip, error));
    EXPECT_EQ(clip.Frames(), 0u);
}

}  // namespace
