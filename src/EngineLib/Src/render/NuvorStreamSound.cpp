/*
 * Opens a sound file as a device stream, starts it on a channel and moves its volume through
 * fades. Open has to succeed before Play does anything, and Play supplies the channel that the
 * volume calls and Advance work on. Advance applies one fade step per call and closes the stream
 * once its channel no longer plays or a fade-out has run its length. A null stream and a channel
 * of -1 mark the closed state, which Close restores.
 */
#include "EngineLib/Src/render/NuvorStreamSound.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "platform/FileSystem.h"
#include "platform/Sound.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int32_t kStreamSoundCode = 10;
// 16-bit signed mono with accurate MPEG seeking.
constexpr uint32_t kStreamMode = plat::snd::kBits16 | plat::snd::kSigned | plat::snd::kMono | plat::snd::kMpegAccurate;
}  // namespace

NuvorStreamSound::NuvorStreamSound(NuvorSoundSystem* system, const std::string& name, const std::string& path)
    : m_system(system), m_name(name), m_path(path) {}

NuvorStreamSound::~NuvorStreamSound() { Close(); }

plat::SoundDevice* NuvorStreamSound::Device() const { return m_system ? m_system->Device() : nullptr; }

bool NuvorStreamSound::IsPlaying() const {
    plat::SoundDevice* device = Device();
    return device && m_channel != -1 && device->IsPlaying(m_channel);
}

void NuvorStreamSound::Open(bool loop) {
    plat::SoundDevice* device = Device();
    if (m_stream || !device) return;
    // The probe tells a missing file from a device failure, so that each gets its own message. In
    // both cases m_stream stays null and a later Play returns at once.
    if (FILE* probe = plat::OpenFile(m_path, "rb")) {
        std::fclose(probe);
    } else {
        NuvorException(kStreamSoundCode, m_path + " ..file not found..", "no function info", __FILE__, __LINE__);
        return;
    }
    m_stream = device->OpenStream(m_path, kStreamMode);
    if (!m_stream) {
        NuvorException(kStreamSoundCode, m_path + " " + plat::snd::ErrorText(device->GetLastError()) + " \n",
                       "no function info", __FILE__, __LINE__);
        return;
    }
    if (loop) device->SetStreamLoop(m_stream, true);
}

void NuvorStreamSound::Play() {
    plat::SoundDevice* device = Device();
    if (!m_stream || !device) return;
    // The channel starts paused so that volume, priority and mute are in place before the first
    // sample is heard.
    m_channel = device->PlayStreamPaused(m_stream);
    if (m_channel == -1) return;
    device->SetVolume(m_channel, m_volume);
    device->SetPriority(m_channel, 255);
    device->SetMute(m_channel, m_system->IsMusicMuted() || m_system->IsAllMuted());
    device->SetPaused(m_channel, false);
    m_system->AddPlayingStream(this);
}

void NuvorStreamSound::Stop() {
    plat::SoundDevice* device = Device();
    if (!m_stream) return;
    if (m_channel != -1 && device) device->StopSound(m_channel);
    if (m_system) m_system->RemovePlayingStream(this);
}

void NuvorStreamSound::Close() {
    plat::SoundDevice* device = Device();
    if (m_stream && device) device->CloseStream(m_stream);
    m_stream = nullptr;
    m_channel = -1;
}

void NuvorStreamSound::SetFadeIn(float seconds) {
    m_fadeState = kFadeIn;
    m_fadeLength = seconds;
    m_fadeElapsed = 0.0;
}

void NuvorStreamSound::SetFadeOut(float seconds) {
    m_fadeState = kFadeOut;
    m_fadeLength = seconds;
    m_fadeElapsed = 0.0;
}

void NuvorStreamSound::SetVolume(int volumeByte) {
    // Clamping comes before the narrowing: 300 becomes 255, where a bare cast to uint8_t would
    // wrap to 44. The value is kept even with no channel, and Play applies it later.
    m_volume = uint8_t(std::clamp(volumeByte, 0, 255));
    plat::SoundDevice* device = Device();
    if (m_stream && m_channel != -1 && device) device->SetVolume(m_channel, m_volume);
}

bool NuvorStreamSound::Advance(float elapsedSeconds) {
    if (!IsPlaying()) {
        m_fadeState = kFinished;
        Close();
        return false;
    }
    const int music = m_system->GetMusicVolumeByte();
    if (m_fadeState == kFadeIn) {
        if (m_fadeElapsed > m_fadeLength) {
            m_fadeState = kNone;
            return true;
        }
        // With music at 200 and a 2 s fade, 0.5 s elapsed gives 50. The music volume is read
        // afresh on each call, so a changed setting takes effect in mid-fade.
        SetVolume(std::min(int(m_fadeElapsed / m_fadeLength * music), music));
        m_fadeElapsed += elapsedSeconds;
        return true;
    }
    if (m_fadeState == kFadeOut) {
        if (m_fadeElapsed > m_fadeLength) {
            m_fadeState = kNone;
            Close();
            // Close leaves the fade state alone, so the end is recorded here for GetFadeState.
            m_fadeState = kFinished;
            return false;
        }
        SetVolume(std::max(0, int(music - m_fadeElapsed / m_fadeLength * music)));
        m_fadeElapsed += elapsedSeconds;
        return true;
    }
    return true;
}
