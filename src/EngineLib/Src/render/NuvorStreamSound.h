#pragma once
// One music stream: an mp3 file played from disk while it plays. It opens on its first play and stays
// open until it stops or ends; fades run once a frame from the sound system's listener update.
#include <cstdint>
#include <string>

namespace plat {
class SoundDevice;
class SoundStream;
}  // namespace plat
class NuvorSoundSystem;

class NuvorStreamSound {
public:
    enum FadeState : uint8_t { kNone = 0, kFadeIn = 1, kFadeOut = 2, kFinished = 7 };

    // name: the key below the music folder; path: the file opened.
    NuvorStreamSound(NuvorSoundSystem* system, const std::string& name, const std::string& path);
    ~NuvorStreamSound();
    NuvorStreamSound(const NuvorStreamSound&) = delete;
    NuvorStreamSound& operator=(const NuvorStreamSound&) = delete;

    void Open(bool loop);
    void Play();
    // Stops the channel (when open) and leaves the playing streams.
    void Stop();
    void Close();
    void SetFadeIn(float seconds);
    void SetFadeOut(float seconds);
    void SetVolume(int volumeByte);
    // One frame of the fade; false once the stream has finished.
    bool Advance(float elapsedSeconds);

    bool IsOpen() const { return m_stream != nullptr; }
    bool IsPlaying() const;
    int GetChannel() const { return m_channel; }
    int GetVolume() const { return m_volume; }
    uint8_t GetFadeState() const { return m_fadeState; }
    double GetFadeLength() const { return m_fadeLength; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetName() const { return m_name; }

private:
    plat::SoundDevice* Device() const;

    NuvorSoundSystem* m_system;
    std::string m_name;
    std::string m_path;
    uint8_t m_volume = 128;
    int m_channel = -1;
    plat::SoundStream* m_stream = nullptr;
    double m_fadeLength = 0.0;
    uint8_t m_fadeState = kNone;
    double m_fadeElapsed = 0.0;
};
