#pragma once
// Sound files made in tests: RIFF WAVE files written field by field (PCM, other formats with extra
// bytes, an empty data chunk, bytes that are no RIFF), tones encoded by libsndfile (WAV, Ogg, MP3),
// a builder of the game's sound folders and the recording sound device installed for a test.
#include "platform/Sound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NuvorSoundSystem;
class NuvorResourceManager;

namespace kit {

class TempDataRoot;

// RIFF/WAVE bytes of 16-bit PCM samples (interleaved when channels is 2).
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int sampleRate);

// A wave file as its chunks say: "RIFF" size "WAVE", "fmt " (16 bytes, then for a format other than
// PCM the 2-byte extra size and the extra bytes), "data" with the given bytes.
struct WaveSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 8000;
    uint16_t bitsPerSample = 16;
    std::vector<uint8_t> extra;     // written after the extra size when formatTag is not 1
    std::vector<uint8_t> data;      // empty: an empty data chunk
    bool dataChunk = true;          // false: no data chunk at all
};
std::vector<uint8_t> MakeRiffWave(const WaveSpec& spec);
// Bytes that are no RIFF file.
std::vector<uint8_t> MakeNotRiff();

// A tone of the given length written by libsndfile: format "wav", "ogg" or "mp3". Empty on failure.
std::vector<uint8_t> EncodeTone(const std::string& format, int channels, int sampleRate, int frames);

// Lays the game's sound folders out below a data root: "sound/interface/", "sound/entity/" and
// "music/background/"; relative paths take '/' between folders and keep their capitals.
class SoundFolderBuilder {
public:
    explicit SoundFolderBuilder(const TempDataRoot& root) : m_root(root) {}
    // A short tone (or the given bytes) at sound/interface/<relative>.
    std::string Interface(const std::string& relative, std::vector<uint8_t> bytes = {}) const;
    std::string Entity(const std::string& relative, std::vector<uint8_t> bytes = {}) const;
    // An mp3 tone (or the bytes) at music/background/<relative>.
    std::string Music(const std::string& relative, std::vector<uint8_t> bytes = {}) const;
    static const std::vector<uint8_t>& ShortTone();

private:
    const TempDataRoot& m_root;
};

// Installs the recording device with a script for every sound system started while alive.
class RecordingSound {
public:
    explicit RecordingSound(const plat::RecordingSoundDevice::Script& script = {});
    ~RecordingSound();
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;
    plat::RecordingSoundDevice::Script& GetScript() { return m_script; }
    // The device the last sound system made (owned by that system), or null.
    plat::RecordingSoundDevice* Last() const { return m_last; }

private:
    plat::RecordingSoundDevice::Script m_script;
    plat::RecordingSoundDevice* m_last = nullptr;
    plat::SoundDeviceMaker m_previous;
};

// OpenAL Soft's null output (a real device that needs no sound card) for every sound system started
// while alive, and for plat::CreateAudioDevice; the environment is restored afterwards.
class NullAudioOutput {
public:
    NullAudioOutput();
    ~NullAudioOutput();
    NullAudioOutput(const NullAudioOutput&) = delete;
    NullAudioOutput& operator=(const NullAudioOutput&) = delete;

private:
    std::string m_saved;
    bool m_hadSaved = false;
    plat::SoundDeviceMaker m_previous;
};

// OpenAL Soft's wave-file output for the clients started while alive: their whole mix is written
// to a 16-bit stereo 44.1 kHz wave file (a config file in the root named by ALSOFT_CONF); the
// environment is restored afterwards.
class WaveFileAudioOutput {
public:
    explicit WaveFileAudioOutput(const TempDataRoot& root);
    ~WaveFileAudioOutput();
    WaveFileAudioOutput(const WaveFileAudioOutput&) = delete;
    WaveFileAudioOutput& operator=(const WaveFileAudioOutput&) = delete;
    const std::string& Path() const { return m_path; }
    // The mix written so far, mixed down to mono (empty while nothing was written).
    std::vector<float> ReadMix(int& sampleRate) const;

private:
    std::string m_path;
    std::vector<std::pair<std::string, std::string>> m_saved;
};
// The strength of a tone of that frequency in the samples: the largest Goertzel magnitude over
// windows of 50 ms, relative to full scale (a full-scale sine gives about 0.5).
double ToneLevel(const std::vector<float>& samples, int sampleRate, double hertz);

// A sound system on the recording device over a data root, with the resource manager it needs
// (made here when none exists). Start() builds the system, which loads the root's sound folders.
class SoundRig {
public:
    explicit SoundRig(const TempDataRoot& root, const plat::RecordingSoundDevice::Script& script = {});
    ~SoundRig();
    NuvorSoundSystem& Start();
    void Stop();
    NuvorSoundSystem* System() const { return m_system.get(); }
    plat::RecordingSoundDevice& Device() const { return *m_sound.Last(); }
    plat::RecordingSoundDevice::Script& GetScript() { return m_sound.GetScript(); }
    // The samples started so far, in order, as lower-case paths below "sound\interface\" or
    // "sound\entity\".
    std::vector<std::string> Played() const;

private:
    const TempDataRoot& m_root;
    RecordingSound m_sound;
    std::unique_ptr<NuvorResourceManager> m_resources;
    std::unique_ptr<NuvorSoundSystem> m_system;
};

}  // namespace kit
