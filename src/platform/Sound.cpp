#include "platform/Sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace plat {

namespace {

// libsndfile reads the clip straight from memory.
struct MemoryStream {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t StreamLength(void* user) { return static_cast<MemoryStream*>(user)->size; }

sf_count_t StreamSeek(sf_count_t offset, int whence, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : s->size;
    sf_count_t target = base + offset;
    if (target < 0 || target > s->size) return -1;
    s->position = target;
    return s->position;
}

sf_count_t StreamRead(void* buffer, sf_count_t count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    sf_count_t n = std::min(count, s->size - s->position);
    if (n <= 0) return 0;
    std::memcpy(buffer, s->data + s->position, size_t(n));
    s->position += n;
    return n;
}

sf_count_t StreamWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t StreamTell(void* user) { return static_cast<MemoryStream*>(user)->position; }

// Decoded clips longer than this are refused (a broken header could claim anything).
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 60 * 30;

}  // namespace

bool DecodeSound(const uint8_t* data, size_t size, SoundClip& out, std::string& error) {
    out = SoundClip{};
    if (!data || size == 0) {
        error = "empty sound file";
        return false;
    }
    MemoryStream stream{data, sf_count_t(size), 0};
    SF_VIRTUAL_IO io{&StreamLength, &StreamSeek, &StreamRead, &StreamWrite, &StreamTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
    if (!file) {
        error = std::string("unreadable sound file: ") + sf_strerror(nullptr);
        return false;
    }
    bool ok = true;
    if (info.channels < 1 || info.channels > 2) {
        error = "unsupported channel count " + std::to_string(info.channels);
        ok = false;
    } else if (info.samplerate <= 0 || info.frames <= 0 || info.frames > kMaxFrames) {
        error = "sound file has no usable samples";
        ok = false;
    }
    if (ok) {
        out.channels = info.channels;
        out.sampleRate = info.samplerate;
        out.samples.resize(size_t(info.frames) * size_t(info.channels));
        sf_count_t got = sf_readf_short(file, out.samples.data(), info.frames);
        if (got <= 0) {
            error = "sound file has no usable samples";
            ok = false;
        } else {
            out.samples.resize(size_t(got) * size_t(info.channels));
        }
    }
    sf_close(file);
    if (!ok) out = SoundClip{};
    return ok;
}

int RecordingSoundDevice::Play(const std::string& name, const std::shared_ptr<const SoundClip>& clip, bool loop,
                               float fadeInSeconds, float volume) {
    if (!clip || clip->Frames() == 0) return -1;
    Played p;
    p.name = name;
    p.loop = loop;
    p.fadeInSeconds = fadeInSeconds;
    p.volume = volume;
    p.channels = clip->channels;
    p.sampleRate = clip->sampleRate;
    p.frames = clip->Frames();
    p.channel = m_nextChannel++;
    m_history.push_back(p);
    m_channels.push_back({p.channel, loop ? -1.0 : clip->Seconds()});
    return p.channel;
}

void RecordingSoundDevice::Stop(int channel) {
    m_channels.erase(std::remove_if(m_channels.begin(), m_channels.end(), [&](const Channel& c) { return c.id == channel; }),
                     m_channels.end());
}

bool RecordingSoundDevice::IsPlaying(int channel) {
    return std::any_of(m_channels.begin(), m_channels.end(), [&](const Channel& c) { return c.id == channel; });
}

void RecordingSoundDevice::Update(double seconds) {
    for (Channel& c : m_channels)
        if (c.remaining >= 0.0) c.remaining -= seconds;
    m_channels.erase(std::remove_if(m_channels.begin(), m_channels.end(), [](const Channel& c) { return c.remaining == -1.0 ? false : c.remaining <= 0.0; }),
                     m_channels.end());
}

namespace {

// Opens the default output device with the audio libraries' own diagnostics kept off standard
// error: a machine without sound gets the client's one line instead of theirs.
ALCdevice* OpenQuietly() {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
    if (null >= 0) ::close(null);
    if (saved >= 0) ::close(saved);
    return device;
}

class OpenAlSoundDevice : public SoundDevice {
public:
    ~OpenAlSoundDevice() override {
        for (Source& s : m_sources) {
            alSourceStop(s.id);
            alDeleteSources(1, &s.id);
        }
        for (auto& [clip, buffer] : m_buffers) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        if (m_context) alcDestroyContext(m_context);
        if (m_device) alcCloseDevice(m_device);
    }

    bool Open() {
        m_device = OpenQuietly();
        if (!m_device) return false;
        m_context = alcCreateContext(m_device, nullptr);
        if (!m_context || !alcMakeContextCurrent(m_context)) return false;
        alGetError();
        return true;
    }

    int Play(const std::string&, const std::shared_ptr<const SoundClip>& clip, bool loop, float fadeInSeconds,
             float volume) override {
        if (!clip || clip->Frames() == 0) return -1;
        ALuint buffer = BufferFor(clip);
        if (!buffer) return -1;
        Source* source = FreeSource();
        if (!source) return -1;
        alSourcei(source->id, AL_BUFFER, ALint(buffer));
        alSourcei(source->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcei(source->id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source->id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        source->volume = std::clamp(volume, 0.0f, 1.0f);
        source->fade = fadeInSeconds > 0.0f ? fadeInSeconds : 0.0f;
        source->elapsed = 0.0;
        source->clip = clip;
        alSourcef(source->id, AL_GAIN, source->fade > 0.0f ? 0.0f : source->volume);
        alSourcePlay(source->id);
        if (alGetError() != AL_NO_ERROR) {
            source->clip.reset();
            return -1;
        }
        source->busy = true;
        return source->channel;
    }

    void Stop(int channel) override {
        if (Source* s = Find(channel)) {
            alSourceStop(s->id);
            alSourcei(s->id, AL_BUFFER, 0);
            s->busy = false;
            s->clip.reset();
        }
    }

    bool IsPlaying(int channel) override {
        Source* s = Find(channel);
        if (!s) return false;
        ALint state = 0;
        alGetSourcei(s->id, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_INITIAL;
    }

    void SetMasterVolume(float volume) override { alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f)); }

    void Update(double seconds) override {
        for (Source& s : m_sources) {
            if (!s.busy) continue;
            if (!IsPlaying(s.channel)) {
                Stop(s.channel);
                continue;
            }
            if (s.fade > 0.0f) {
                s.elapsed += seconds;
                double share = std::min(1.0, s.elapsed / s.fade);
                alSourcef(s.id, AL_GAIN, float(share) * s.volume);
                if (share >= 1.0) s.fade = 0.0f;
            }
        }
        // Buffers of clips nobody holds any more are given back.
        for (auto it = m_buffers.begin(); it != m_buffers.end();) {
            bool used = std::any_of(m_sources.begin(), m_sources.end(),
                                    [&](const Source& s) { return s.busy && s.clip.get() == it->first; });
            if (!used && it->second.clip.use_count() == 1) {
                alDeleteBuffers(1, &it->second.id);
                it = m_buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool IsSilent() const override { return false; }

private:
    struct Source {
        ALuint id = 0;
        int channel = 0;
        bool busy = false;
        float volume = 1.0f;
        float fade = 0.0f;
        double elapsed = 0.0;
        std::shared_ptr<const SoundClip> clip;
    };
    struct Buffer {
        ALuint id = 0;
        std::shared_ptr<const SoundClip> clip;
    };
    static constexpr size_t kMaxSources = 32;

    Source* Find(int channel) {
        if (channel < 0 || size_t(channel) >= m_sources.size()) return nullptr;
        return m_sources[size_t(channel)].busy ? &m_sources[size_t(channel)] : nullptr;
    }

    Source* FreeSource() {
        for (Source& s : m_sources) {
            if (!s.busy) return &s;
            if (!IsPlaying(s.channel)) {
                Stop(s.channel);
                return &s;
            }
        }
        if (m_sources.size() >= kMaxSources) return nullptr;
        Source s;
        alGenSources(1, &s.id);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        s.channel = int(m_sources.size());
        m_sources.push_back(s);
        return &m_sources.back();
    }

    ALuint BufferFor(const std::shared_ptr<const SoundClip>& clip) {
        auto it = m_buffers.find(clip.get());
        if (it != m_buffers.end()) return it->second.id;
        Buffer b;
        alGenBuffers(1, &b.id);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(b.id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                     ALsizei(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b.id);
            return 0;
        }
        b.clip = clip;
        m_buffers.emplace(clip.get(), b);
        return b.id;
    }

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    std::vector<Source> m_sources;
    std::map<const SoundClip*, Buffer> m_buffers;
};

bool g_silentRequested = false;

}  // namespace

std::unique_ptr<SoundDevice> OpenAudioDevice() {
    auto device = std::make_unique<OpenAlSoundDevice>();
    if (!device->Open()) return nullptr;
    return device;
}

void UseSilentSound(bool silent) { g_silentRequested = silent; }

std::unique_ptr<SoundDevice> CreateSoundDevice() {
    const char* mode = std::getenv("KAVEL_SOUND");
    if (mode && std::strcmp(mode, "off") == 0) return nullptr;
    if (!g_silentRequested && !(mode && std::strcmp(mode, "silent") == 0)) {
        if (auto device = OpenAudioDevice()) return device;
        static std::atomic<bool> said{false};
        if (!said.exchange(true)) std::fputs("[Kavel] No sound device: sound is off.\n", stderr);
    }
    return std::make_unique<RecordingSoundDevice>();
}

}  // namespace plat
