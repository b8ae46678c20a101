#pragma once
// Sound output with the semantics of the engine's sound library: one output with its drivers, samples
// loaded whole (2D or 3D, mono on request), channels that start paused and carry a volume 0..255,
// mute, priority, loop and 3D attributes, up to two listeners, room reverb and file streams.
// Two devices: OpenAL Soft (libsndfile decodes WAV and Ogg, mpg123 MP3; streams decode on a worker
// thread), and a silent device that records every call and whose state a test scripts.
#include "platform/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The clip's channels mixed down to one.
void MixToMono(SoundClip& clip);
// A sine tone at half of full scale.
SoundClip MakeTone(int channels, int sampleRate, int frames, double hertz);
// Encodes a clip as "wav" (16-bit PCM), "wav-adpcm" (IMA ADPCM), "wav-float", "ogg" (Vorbis) or
// "mp3"; false with a reason.
bool EncodeSound(const SoundClip& clip, const std::string& format, std::vector<uint8_t>& out, std::string& error);

// Outputs, driver caps and modes keep the numbers the engine was written against.
namespace snd {
constexpr int kOutputWaveOut = 1;
constexpr int kOutputDirect = 2;
constexpr uint32_t kCapsHardware3D = 0x1, kCapsEax2 = 0x2, kCapsEax3 = 0x10;
// Room reverb mixed in software (OpenAL Soft's EFX), with or without hardware 3D.
constexpr uint32_t kCapsSoftwareReverb = 0x100;
constexpr uint32_t kLoopOff = 0x1, kLoopNormal = 0x2, kBits16 = 0x10, kSigned = 0x20, kMono = 0x100,
                   kHardware3D = 0x1000, kLoadMemory = 0x8000, kMpegAccurate = 0x20000, kForceMono = 0x40000,
                   kHardware2D = 0x80000;
constexpr int kFreeChannel = -1;
// Error codes of the last failure and their texts.
enum Error {
    kErrNone = 0, kErrBusy, kErrUninitialized, kErrInit, kErrAllocated, kErrPlay, kErrOutputFormat,
    kErrCooperativeLevel, kErrCreateBuffer, kErrFileNotFound, kErrFileFormat, kErrFileBad, kErrMemory,
    kErrVersion, kErrInvalidParam, kErrNoEax, kErrChannelAlloc, kErrRecord, kErrMediaPlayer, kErrCdDevice
};
const char* ErrorText(int code);
}  // namespace snd

struct SoundVector {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Room reverb, field for field as the engine fills it.
struct SoundReverb {
    int environment = 0;
    float envSize = 0.0f, envDiffusion = 0.0f;
    int room = 0, roomHF = 0, roomLF = 0;
    float decayTime = 0.0f, decayHFRatio = 0.0f, decayLFRatio = 0.0f;
    int reflections = 0;
    float reflectionsDelay = 0.0f;
    float reflectionsPan[3] = {0.0f, 0.0f, 0.0f};
    int reverb = 0;
    float reverbDelay = 0.0f;
    float reverbPan[3] = {0.0f, 0.0f, 0.0f};
    float echoTime = 0.0f, echoDepth = 0.0f, modulationTime = 0.0f, modulationDepth = 0.0f;
    float airAbsorptionHF = 0.0f, hfReference = 0.0f, lfReference = 0.0f, roomRolloffFactor = 0.0f;
    float diffusion = 0.0f, density = 0.0f;
    uint32_t flags = 0;
};

// A loaded sample and an open stream belong to the device that made them.
class SoundSample {
public:
    virtual ~SoundSample() = default;
};
class SoundStream {
public:
    virtual ~SoundStream() = default;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // ---- set-up ----
    virtual float GetVersion() = 0;
    // Whether that output starts at that rate with that many channels; it is closed again.
    virtual bool ProbeOutput(int output, int rate, int channels) = 0;
    virtual bool SetOutput(int output) = 0;
    virtual int GetNumDrivers() = 0;
    virtual uint32_t GetDriverCaps(int driver) = 0;
    virtual bool SetDriver(int driver) = 0;
    virtual bool SetWindow(void* window) = 0;
    virtual void GetHardwareChannels(int& hw2d, int& hw3d, int& total) = 0;
    virtual bool Init(int rate, int channels) = 0;
    virtual void Close() = 0;
    virtual void SetStreamBufferSize(int milliseconds) = 0;
    virtual int GetLastError() = 0;

    // ---- samples ----
    // From a file path (mode without kLoadMemory) or bytes in memory; null on failure.
    virtual SoundSample* LoadSample(const std::string& path, uint32_t mode) = 0;
    virtual SoundSample* LoadSample(const uint8_t* data, size_t size, uint32_t mode) = 0;
    virtual void FreeSample(SoundSample* sample) = 0;  // null is ignored

    // ---- channels (handles go stale once a channel is reused) ----
    virtual int PlayPaused(SoundSample* sample) = 0;  // any free channel; -1 when none
    virtual bool SetLoopMode(int channel, bool loop) = 0;
    virtual bool SetVolume(int channel, int volume) = 0;  // 0..255
    virtual bool SetMute(int channel, bool mute) = 0;
    virtual bool SetPaused(int channel, bool paused) = 0;
    virtual bool SetPriority(int channel, int priority) = 0;  // 0..255
    virtual bool Set3DAttributes(int channel, const SoundVector& position, const SoundVector& velocity) = 0;
    virtual bool Set3DMinMaxDistance(int channel, float minDistance, float maxDistance) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual bool StopSound(int channel) = 0;

    // ---- listeners and the frame ----
    virtual void SetCurrentListener(int current, int count) = 0;
    virtual void SetListenerAttributes(const SoundVector& position, const SoundVector& velocity,
                                       const SoundVector& facing, const SoundVector& up) = 0;
    virtual SoundVector GetListenerPosition() = 0;  // of the current listener
    virtual void Update() = 0;
    virtual bool SetReverb(const SoundReverb& reverb) = 0;
    // Takes the room reverb away again.
    virtual bool ClearReverb() = 0;

    // ---- streams ----
    virtual SoundStream* OpenStream(const std::string& path, uint32_t mode) = 0;
    virtual bool SetStreamLoop(SoundStream* stream, bool loop) = 0;
    virtual int PlayStreamPaused(SoundStream* stream) = 0;
    virtual bool CloseStream(SoundStream* stream) = 0;

    // True when nothing is heard (the recording device).
    virtual bool IsSilent() const = 0;
};

// Plays nothing, records every call and answers from its script.
class RecordingSoundDevice : public SoundDevice {
public:
    struct Script {
        float version = 3.75f;
        bool waveOut = true, direct = true;
        std::vector<uint32_t> driverCaps{0};
        bool setDriver = true, setWindow = true, init = true;
        int hw2d = 0, hw3d = 0, hwTotal = 0;
        int channels = 32;      // at most this many channels at once (the Init count when smaller)
        bool reverb = true;     // what SetReverb answers
        bool unpause = true;    // what SetPaused(channel, false) answers
    };
    struct Channel {
        int id = -1;
        std::string name;  // the sample's path (or "memory") or the stream's path
        bool stream = false, paused = true, loop = false, mute = false, started = false;
        int volume = 255, priority = 128;
        SoundVector position;
        float minDistance = 1.0f, maxDistance = 1e9f;
        double remaining = 0.0;  // seconds of sound left; negative while looping
    };
    struct Listener {
        SoundVector position, velocity, facing, up;
    };

    RecordingSoundDevice();
    explicit RecordingSoundDevice(const Script& script);

    float GetVersion() override;
    bool ProbeOutput(int output, int rate, int channels) override;
    bool SetOutput(int output) override;
    int GetNumDrivers() override;
    uint32_t GetDriverCaps(int driver) override;
    bool SetDriver(int driver) override;
    bool SetWindow(void* window) override;
    void GetHardwareChannels(int& hw2d, int& hw3d, int& total) override;
    bool Init(int rate, int channels) override;
    void Close() override;
    void SetStreamBufferSize(int milliseconds) override;
    int GetLastError() override { return m_lastError; }
    SoundSample* LoadSample(const std::string& path, uint32_t mode) override;
    SoundSample* LoadSample(const uint8_t* data, size_t size, uint32_t mode) override;
    void FreeSample(SoundSample* sample) override;
    int PlayPaused(SoundSample* sample) override;
    bool SetLoopMode(int channel, bool loop) override;
    bool SetVolume(int channel, int volume) override;
    bool SetMute(int channel, bool mute) override;
    bool SetPaused(int channel, bool paused) override;
    bool SetPriority(int channel, int priority) override;
    bool Set3DAttributes(int channel, const SoundVector& position, const SoundVector& velocity) override;
    bool Set3DMinMaxDistance(int channel, float minDistance, float maxDistance) override;
    bool IsPlaying(int channel) override;
    bool StopSound(int channel) override;
    void SetCurrentListener(int current, int count) override;
    void SetListenerAttributes(const SoundVector& position, const SoundVector& velocity, const SoundVector& facing,
                               const SoundVector& up) override;
    SoundVector GetListenerPosition() override;
    void Update() override;
    bool SetReverb(const SoundReverb& reverb) override;
    bool ClearReverb() override;
    SoundStream* OpenStream(const std::string& path, uint32_t mode) override;
    bool SetStreamLoop(SoundStream* stream, bool loop) override;
    int PlayStreamPaused(SoundStream* stream) override;
    bool CloseStream(SoundStream* stream) override;
    bool IsSilent() const override { return true; }

    // ---- for tests ----
    Script& GetScript() { return m_script; }
    // Every call as one line, e.g. "SetVolume 3 200".
    const std::vector<std::string>& Calls() const { return m_calls; }
    bool Called(const std::string& prefix) const;
    void ClearCalls() { m_calls.clear(); }
    // Channels started (stopped ones included), by handle.
    const std::map<int, Channel>& Channels() const { return m_channels; }
    const Channel* FindChannel(int channel) const;
    // Lets time pass: non-looping channels whose sound is over stop playing.
    void Advance(double seconds);
    // Ends a channel as if its sound were over.
    void EndChannel(int channel);
    const Listener& GetListener(int index) const { return m_listeners[index & 1]; }
    int ListenerCount() const { return m_listenerCount; }
    const SoundReverb* LastReverb() const { return m_hasReverb ? &m_reverb : nullptr; }
    int LiveSamples() const { return m_liveSamples; }
    int LiveStreams() const { return m_liveStreams; }
    // Seconds a stream plays before it ends by itself (negative: until stopped).
    void SetStreamSeconds(double seconds) { m_streamSeconds = seconds; }

private:
    void Log(const std::string& line) { m_calls.push_back(line); }
    Channel* Live(int channel);
    int Start(Channel channel);
    // Logs the call and changes the channel when it is live.
    template <typename Change>
    bool Modify(int channel, const std::string& call, Change change);

    Script m_script;
    std::vector<std::string> m_calls;
    std::map<int, Channel> m_channels;
    int m_nextChannel = 1;
    int m_initChannels = 0;
    bool m_initialised = false;
    int m_lastError = 0;
    Listener m_listeners[2];
    int m_currentListener = 0, m_listenerCount = 1;
    SoundReverb m_reverb;
    bool m_hasReverb = false;
    int m_liveSamples = 0, m_liveStreams = 0;
    double m_streamSeconds = -1.0;
};

// The OpenAL device, not yet started (its outputs are probed by the caller).
std::unique_ptr<SoundDevice> CreateAudioDevice();

// The device a sound system starts with: the recorder when silent sound was asked for
// (UseSilentSound, or KAVEL_SOUND=silent), a test's own device when one was installed, otherwise
// the OpenAL device. Null only when sound is switched off (KAVEL_SOUND=off).
std::unique_ptr<SoundDevice> CreateSoundDevice();
void UseSilentSound(bool silent);
// Tests install a maker of their own device (an empty function removes it); the previous one is
// returned.
using SoundDeviceMaker = std::function<std::unique_ptr<SoundDevice>()>;
SoundDeviceMaker UseSoundDeviceMaker(SoundDeviceMaker maker);
// Says once per process that no audio device opened and sound is off.
void ReportNoSoundDevice();

}  // namespace plat
