#pragma once
// Sound output. Clips are decoded from file bytes (WAV, Ogg Vorbis) into 16-bit samples and played
// on channels of a device: OpenAL for real output, or a silent device that records what it was
// asked to play (tests, and machines where no audio device opens).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct SoundClip {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// Decodes a whole sound file held in memory. False with a reason for anything unreadable, empty,
// or with more than two channels.
bool DecodeSound(const uint8_t* data, size_t size, SoundClip& out, std::string& error);

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts a clip on a free channel at the given volume (0..1), rising from silence over
    // fadeInSeconds when that is above 0. The channel number, or -1 when nothing could start.
    virtual int Play(const std::string& name, const std::shared_ptr<const SoundClip>& clip, bool loop,
                     float fadeInSeconds, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // Advances fades and frees the channels whose clip ended.
    virtual void Update(double seconds) = 0;
    // True when nothing is heard (the recording device).
    virtual bool IsSilent() const = 0;
};

// Plays nothing and records every request.
class RecordingSoundDevice : public SoundDevice {
public:
    struct Played {
        std::string name;
        bool loop = false;
        float fadeInSeconds = 0.0f;
        float volume = 1.0f;
        int channels = 0;
        int sampleRate = 0;
        size_t frames = 0;
        int channel = -1;
    };
    int Play(const std::string& name, const std::shared_ptr<const SoundClip>& clip, bool loop, float fadeInSeconds,
             float volume) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) override;
    void SetMasterVolume(float volume) override { m_master = volume; }
    void Update(double seconds) override;
    bool IsSilent() const override { return true; }

    const std::vector<Played>& History() const { return m_history; }
    float MasterVolume() const { return m_master; }

private:
    struct Channel {
        int id;
        double remaining;  // seconds left; negative for a loop
    };
    std::vector<Played> m_history;
    std::vector<Channel> m_channels;
    int m_nextChannel = 0;
    float m_master = 1.0f;
};

// The default output through OpenAL; null when no device opens.
std::unique_ptr<SoundDevice> OpenAudioDevice();

// The device a sound system starts with: the silent recorder when silent sound was asked for
// (UseSilentSound, or KAVEL_SOUND=silent), otherwise the audio device, falling back to the
// recorder when none opens. Null only when sound is switched off (KAVEL_SOUND=off).
std::unique_ptr<SoundDevice> CreateSoundDevice();
void UseSilentSound(bool silent);

}  // namespace plat
