/*
 * Implements the sound device interface twice, with the clip tools both share.
 * RecordingSoundDevice makes no sound: it logs calls, answers from a script, and its sounds run
 * out only when Advance or EndChannel says so. OpenAlSoundDevice plays through OpenAL, with a
 * fixed set of sources handed out as numbered channels and one worker thread for each playing
 * stream. In both, a sound is loaded or opened, started paused on a channel, set up, and then let
 * go with SetPaused. CreateSoundDevice picks the device from the environment, an installed maker
 * and the silent flag.
 */
#include "platform/Sound.h"

#include "platform/FileSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace plat {

namespace snd {
// The code is the index into the table, so the order of the texts is part of the interface: 0 is
// "No errors", 9 is "File not found", and 20 or a negative code gives "Unknown error".
const char* ErrorText(int code) {
    static const char* const kTexts[] = {
        "No errors",
        "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
        "This command failed because FSOUND_Init was not called",
        "Error initializing output device.",
        "The output device is already in use and cannot be reused.",
        "Playing the sound failed.",
        "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        "Error setting cooperative level for hardware.",
        "Error creating hardware sound buffer.",
        "File not found",
        "Unknown file format",
        "Error loading file",
        "Not enough memory or resources",
        "The version number of this file format is not supported",
        "An invalid parameter was passed to this function",
        "Tried to use an EAX command on a non EAX enabled channel or output.",
        "Failed to allocate a new channel",
        "Recording is not supported on this machine",
        "Windows Media Player not installed so cannot play wma or use internet streaming.",
        "An error occured trying to open the specified CD device",
    };
    if (code < 0 || size_t(code) >= sizeof kTexts / sizeof kTexts[0]) return "Unknown error";
    return kTexts[code];
}
}  // namespace snd


// Works in place: frame i is written at i and read from 2i and 2i+1, which are never behind it, so
// no unread sample is overwritten. The sum is taken in 32 bits, since 32767 + 32767 does not fit
// in 16. Clips that are not stereo are left as they are.
void MixToMono(SoundClip& clip) {
    if (clip.channels != 2) return;
    const size_t frames = clip.Frames();
    for (size_t i = 0; i < frames; ++i)
        clip.samples[i] = int16_t((int32_t(clip.samples[2 * i]) + int32_t(clip.samples[2 * i + 1])) / 2);
    clip.samples.resize(frames);
    clip.channels = 1;
}

SoundClip MakeTone(int channels, int sampleRate, int frames, double hertz) {
    SoundClip clip;
    clip.channels = channels;
    clip.sampleRate = sampleRate;
    // Negative counts are taken as zero and give an empty clip.
    clip.samples.resize(size_t(std::max(frames, 0)) * size_t(std::max(channels, 0)));
    for (int i = 0; i < frames; ++i) {
        // The peak is 16384, half of full scale. At 44100 Hz a tone of 11025 Hz moves a quarter
        // turn for each frame, so it runs 0, 16384, 0, -16384. The same value goes to each channel
        // of the frame.
        const auto v = int16_t(16384.0 * std::sin(2.0 * 3.14159265358979 * hertz * double(i) / double(sampleRate)));
        for (int c = 0; c < channels; ++c) clip.samples[size_t(i) * size_t(channels) + size_t(c)] = v;
    }
    return clip;
}

namespace {
// libsndfile writes into a growing buffer.
struct GrowingStream {
    // Not owned; must outlive the open sound file.
    std::vector<uint8_t>* bytes;
    sf_count_t position;
};
sf_count_t GrowLength(void* user) { return sf_count_t(static_cast<GrowingStream*>(user)->bytes->size()); }
// A place past the end is allowed, and a later write fills the gap with zeros. A place before the
// start is refused and the position stays. With 100 bytes held, an offset of -4 from the end gives
// 96.
sf_count_t GrowSeek(sf_count_t offset, int whence, void* user) {
    auto* s = static_cast<GrowingStream*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : sf_count_t(s->bytes->size());
    if (base + offset < 0) return -1;
    s->position = base + offset;
    return s->position;
}
sf_count_t GrowRead(void* buffer, sf_count_t count, void* user) {
    auto* s = static_cast<GrowingStream*>(user);
    // Negative when the position was moved past the end, which the next line treats as end of
    // data.
    const sf_count_t n = std::min(count, sf_count_t(s->bytes->size()) - s->position);
    if (n <= 0) return 0;
    std::memcpy(buffer, s->bytes->data() + s->position, size_t(n));
    s->position += n;
    return n;
}
sf_count_t GrowWrite(const void* buffer, sf_count_t count, void* user) {
    auto* s = static_cast<GrowingStream*>(user);
    // Grows only when the write passes the end: an encoder that seeks back to complete its header
    // overwrites the old bytes and the length stays.
    if (size_t(s->position + count) > s->bytes->size()) s->bytes->resize(size_t(s->position + count));
    std::memcpy(s->bytes->data() + s->position, buffer, size_t(count));
    s->position += count;
    return count;
}
sf_count_t GrowTell(void* user) { return static_cast<GrowingStream*>(user)->position; }
}  // namespace

// Encodes into out through the callbacks above. The error text is set only on failure.
bool EncodeSound(const SoundClip& clip, const std::string& format, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0) {
        error = "no channels or rate";
        return false;
    }
    SF_INFO info{};
    info.channels = clip.channels;
    info.samplerate = clip.sampleRate;
    if (format == "wav")
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    else if (format == "wav-adpcm")
        info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    else if (format == "wav-float")
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    else if (format == "ogg")
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    else if (format == "mp3")
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    else {
        error = "unknown format " + format;
        return false;
    }
    GrowingStream stream{&out, 0};
    SF_VIRTUAL_IO io{&GrowLength, &GrowSeek, &GrowRead, &GrowWrite, &GrowTell};
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &stream);
    // Also reached when the installed libsndfile was built without the wanted encoder.
    if (!file) {
        error = std::string("cannot encode: ") + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t frames = sf_count_t(clip.Frames());
    const bool wrote = sf_writef_short(file, clip.samples.data(), frames) == frames;
    // Closing writes what the encoder still holds and completes the header, so out is judged only
    // afterwards.
    sf_close(file);
    if (!wrote || out.empty()) {
        error = "encoding failed";
        out.clear();
        return false;
    }
    return true;
}

namespace {

// Common loader of both devices. Non-null data is decoded as it is and the path is ignored; null
// data means read the file. The three error codes tell a missing file, an unreadable one and an
// undecodable one apart, and error is untouched on success.
bool ReadClip(const std::string& path, const uint8_t* data, size_t size, uint32_t mode, SoundClip& clip,
              int& error) {
    // Declared outside the branch because data points into it until the decoding is done.
    std::vector<uint8_t> bytes;
    if (!data) {
        if (!FileExists(path)) {
            error = snd::kErrFileNotFound;
            return false;
        }
        if (!ReadWholeFile(path, bytes)) {
            error = snd::kErrFileBad;
            return false;
        }
        data = bytes.data();
        size = bytes.size();
    }
    std::string reason;
    if (!DecodeSound(data, size, clip, reason)) {
        error = snd::kErrFileFormat;
        return false;
    }
    if (mode & snd::kForceMono) MixToMono(clip);
    return true;
}

// The attribute lets the compiler check the arguments against the format string, which it can't do
// for a plain variadic function.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut, so a log line with a very long path may lose its end.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The recording device

namespace {
// A loaded sample keeps only its name and length; the decoded samples are dropped.
struct RecordedSample : SoundSample {
    std::string name;
    double seconds = 0.0;
    bool is3D = false;
};
struct RecordedStream : SoundStream {
    std::string path;
    bool loop = false;
    // The channel of the latest play, or -1 when never played or refused. CloseStream uses it to
    // end the sound.
    int channel = -1;
};
}  // namespace

RecordingSoundDevice::RecordingSoundDevice() = default;
RecordingSoundDevice::RecordingSoundDevice(const Script& script) : m_script(script) {}

float RecordingSoundDevice::GetVersion() {
    Log("GetVersion");
    return m_script.version;
}

bool RecordingSoundDevice::ProbeOutput(int output, int rate, int channels) {
    Log(Format("ProbeOutput %d %d %d", output, rate, channels));
    // The script answers for the two known outputs; any other is refused.
    return output == snd::kOutputWaveOut ? m_script.waveOut : output == snd::kOutputDirect ? m_script.direct : false;
}

bool RecordingSoundDevice::SetOutput(int output) {
    Log(Format("SetOutput %d", output));
    return output == snd::kOutputWaveOut || output == snd::kOutputDirect;
}

// Not logged, like GetHardwareChannels, IsPlaying and GetListenerPosition: these queries leave no
// trace in the call list.
int RecordingSoundDevice::GetNumDrivers() { return int(m_script.driverCaps.size()); }

uint32_t RecordingSoundDevice::GetDriverCaps(int driver) {
    Log(Format("GetDriverCaps %d", driver));
    return driver >= 0 && size_t(driver) < m_script.driverCaps.size() ? m_script.driverCaps[size_t(driver)] : 0;
}

bool RecordingSoundDevice::SetDriver(int driver) {
    Log(Format("SetDriver %d", driver));
    return m_script.setDriver && driver >= 0 && size_t(driver) < m_script.driverCaps.size();
}

bool RecordingSoundDevice::SetWindow(void*) {
    Log("SetWindow");
    return m_script.setWindow;
}

void RecordingSoundDevice::GetHardwareChannels(int& hw2d, int& hw3d, int& total) {
    hw2d = m_script.hw2d;
    hw3d = m_script.hw3d;
    total = m_script.hwTotal;
}

bool RecordingSoundDevice::Init(int rate, int channels) {
    Log(Format("Init %d %d", rate, channels));
    if (!m_script.init) {
        m_lastError = snd::kErrInit;
        return false;
    }
    m_initialised = true;
    // The count asked for is only kept; the limit that Start applies comes from the script.
    m_initChannels = channels;
    return true;
}

void RecordingSoundDevice::Close() {
    Log("Close");
    m_initialised = false;
    // Forgets the channels but not the samples and streams, which stay counted until they are
    // freed or closed.
    m_channels.clear();
}

void RecordingSoundDevice::SetStreamBufferSize(int milliseconds) { Log(Format("SetStreamBufferSize %d", milliseconds)); }

SoundSample* RecordingSoundDevice::LoadSample(const std::string& path, uint32_t mode) {
    Log(Format("LoadSample %s 0x%x", path.c_str(), mode));
    SoundClip clip;
    // The file is really decoded, so a missing or broken one fails here with the same codes as on
    // the OpenAL device.
    if (!ReadClip(path, nullptr, 0, mode, clip, m_lastError)) return nullptr;
    auto* s = new RecordedSample;
    s->name = path;
    s->seconds = clip.Seconds();
    s->is3D = (mode & snd::kHardware3D) != 0;
    ++m_liveSamples;
    return s;
}

SoundSample* RecordingSoundDevice::LoadSample(const uint8_t* data, size_t size, uint32_t mode) {
    Log(Format("LoadSample memory %zu 0x%x", size, mode));
    SoundClip clip;
    // Null is caught before ReadClip, which would take it as a request to read the file with the
    // empty path.
    if (!data || !ReadClip("", data, size, mode, clip, m_lastError)) {
        if (!data) m_lastError = snd::kErrInvalidParam;
        return nullptr;
    }
    auto* s = new RecordedSample;
    s->name = "memory";
    s->seconds = clip.Seconds();
    s->is3D = (mode & snd::kHardware3D) != 0;
    ++m_liveSamples;
    return s;
}

// A channel already playing the sample goes on, since Start stored a copy of its name and length.
void RecordingSoundDevice::FreeSample(SoundSample* sample) {
    Log(sample ? "FreeSample" : "FreeSample null");
    if (!sample) return;
    --m_liveSamples;
    delete sample;
}

// Finds a channel that is still sounding. In the remaining time 0 means ended, a negative value
// means no end, and a positive one is the seconds left. Ended channels stay in the map, so the
// map's size does not tell how many are playing.
RecordingSoundDevice::Channel* RecordingSoundDevice::Live(int channel) {
    auto it = m_channels.find(channel);
    if (it == m_channels.end() || it->second.remaining == 0.0) return nullptr;
    return &it->second;
}

// Puts the channel under a new number, or returns -1 with an error before Init or when the
// script's limit of live channels is reached. Nothing is taken over to make room.
int RecordingSoundDevice::Start(Channel channel) {
    const int limit = m_script.channels;
    int live = 0;
    for (auto& [id, c] : m_channels)
        if (c.remaining != 0.0) ++live;
    if (!m_initialised || live >= limit) {
        m_lastError = snd::kErrChannelAlloc;
        return -1;
    }
    // Numbers keep counting up, even over Close, so the number of an ended sound does not come to
    // mean a newer one.
    channel.id = m_nextChannel++;
    m_channels[channel.id] = channel;
    return channel.id;
}

int RecordingSoundDevice::PlayPaused(SoundSample* sample) {
    auto* s = dynamic_cast<RecordedSample*>(sample);
    if (!s) {
        Log("PlayPaused null");
        return -1;
    }
    Channel c;
    c.name = s->name;
    // An empty sample gets a tiny length, since exactly 0 would mean it had already ended; the
    // first Advance then ends it.
    c.remaining = s->seconds > 0.0 ? s->seconds : 1e-9;
    const int id = Start(c);
    // Logged after the start, unlike most calls, so that the line can show the channel number.
    Log(Format("PlayPaused %s -> %d", s->name.c_str(), id));
    return id;
}

// Common path of the channel setters: the call is logged first, so it appears even when the
// channel is dead and the change is not made.
template <typename Change>
bool RecordingSoundDevice::Modify(int channel, const std::string& call, Change change) {
    Log(call);
    Channel* c = Live(channel);
    if (!c) return false;
    change(*c);
    return true;
}

bool RecordingSoundDevice::SetLoopMode(int channel, bool loop) {
    return Modify(channel, Format("SetLoopMode %d %d", channel, loop ? 2 : 1), [&](Channel& c) { c.loop = loop; });
}

bool RecordingSoundDevice::SetVolume(int channel, int volume) {
    return Modify(channel, Format("SetVolume %d %d", channel, volume),
                  [&](Channel& c) { c.volume = std::clamp(volume, 0, 255); });
}

bool RecordingSoundDevice::SetMute(int channel, bool mute) {
    return Modify(channel, Format("SetMute %d %d", channel, mute ? 1 : 0), [&](Channel& c) { c.mute = mute; });
}

bool RecordingSoundDevice::SetPaused(int channel, bool paused) {
    // Written out instead of going through Modify because the script can refuse the unpause, and
    // then the channel must stay as it was.
    Log(Format("SetPaused %d %d", channel, paused ? 1 : 0));
    Channel* c = Live(channel);
    if (!c) return false;
    if (!paused && !m_script.unpause) return false;
    c->paused = paused;
    // Stays set through later pauses. Advance needs it: a channel that was never let go does not
    // run down.
    if (!paused) c->started = true;
    return true;
}

bool RecordingSoundDevice::SetPriority(int channel, int priority) {
    return Modify(channel, Format("SetPriority %d %d", channel, priority), [&](Channel& c) { c.priority = priority; });
}

bool RecordingSoundDevice::Set3DAttributes(int channel, const SoundVector& position, const SoundVector& velocity) {
    // The velocity appears in the log line only; the channel keeps just the position.
    return Modify(channel,
                  Format("Set3DAttributes %d %g %g %g %g %g %g", channel, position.x, position.y, position.z,
                         velocity.x, velocity.y, velocity.z),
                  [&](Channel& c) { c.position = position; });
}

bool RecordingSoundDevice::Set3DMinMaxDistance(int channel, float minDistance, float maxDistance) {
    return Modify(channel, Format("Set3DMinMaxDistance %d %g %g", channel, minDistance, maxDistance), [&](Channel& c) {
        c.minDistance = minDistance;
        c.maxDistance = maxDistance;
    });
}

bool RecordingSoundDevice::IsPlaying(int channel) { return Live(channel) != nullptr; }

bool RecordingSoundDevice::StopSound(int channel) {
    Log(Format("StopSound %d", channel));
    Channel* c = Live(channel);
    if (!c) return false;
    c->remaining = 0.0;
    return true;
}

void RecordingSoundDevice::SetCurrentListener(int current, int count) {
    Log(Format("SetCurrentListener %d %d", current, count));
    // Reduced to 0 or 1, the two places in the listener array, so any number is a valid index: 2
    // selects the first again.
    m_currentListener = current & 1;
    m_listenerCount = std::clamp(count, 1, 2);
}

void RecordingSoundDevice::SetListenerAttributes(const SoundVector& position, const SoundVector& velocity,
                                                 const SoundVector& facing, const SoundVector& up) {
    Log(Format("SetListenerAttributes %d", m_currentListener));
    m_listeners[m_currentListener] = Listener{position, velocity, facing, up};
}

SoundVector RecordingSoundDevice::GetListenerPosition() { return m_listeners[m_currentListener].position; }

void RecordingSoundDevice::Update() { Log("Update"); }

bool RecordingSoundDevice::ClearReverb() {
    Log("ClearReverb");
    if (!m_script.reverb) return false;
    m_hasReverb = false;
    return true;
}

bool RecordingSoundDevice::SetReverb(const SoundReverb& reverb) {
    Log(Format("SetReverb %d", reverb.environment));
    // A refusal leaves the last accepted reverb in place.
    if (!m_script.reverb) return false;
    m_reverb = reverb;
    m_hasReverb = true;
    return true;
}

SoundStream* RecordingSoundDevice::OpenStream(const std::string& path, uint32_t mode) {
    Log(Format("OpenStream %s 0x%x", path.c_str(), mode));
    // Only the file's presence is tested; its content is never read, so an undecodable stream
    // opens here.
    if (!FileExists(path)) {
        m_lastError = snd::kErrFileNotFound;
        return nullptr;
    }
    auto* s = new RecordedStream;
    s->path = path;
    ++m_liveStreams;
    return s;
}

bool RecordingSoundDevice::SetStreamLoop(SoundStream* stream, bool loop) {
    Log(Format("SetStreamLoop %d", loop ? 1 : 0));
    auto* s = dynamic_cast<RecordedStream*>(stream);
    if (!s) return false;
    s->loop = loop;
    return true;
}

int RecordingSoundDevice::PlayStreamPaused(SoundStream* stream) {
    auto* s = dynamic_cast<RecordedStream*>(stream);
    if (!s) return -1;
    Channel c;
    c.name = s->path;
    c.stream = true;
    c.loop = s->loop;
    // A looping stream, or a negative stream length, gives -1 and so never runs down. The loop
    // setting is read at this moment: changing it later affects the next play only.
    c.remaining = s->loop || m_streamSeconds < 0.0 ? -1.0 : std::max(m_streamSeconds, 1e-9);
    s->channel = Start(c);
    Log(Format("PlayStreamPaused %s -> %d", s->path.c_str(), s->channel));
    return s->channel;
}

bool RecordingSoundDevice::CloseStream(SoundStream* stream) {
    auto* s = dynamic_cast<RecordedStream*>(stream);
    Log("CloseStream");
    if (!s) return false;
    // The channel is ended before the stream goes. Live gives null for -1 or an ended channel, so
    // a stream that never played closes as well.
    if (Channel* c = Live(s->channel)) c->remaining = 0.0;
    --m_liveStreams;
    delete s;
    return true;
}

bool RecordingSoundDevice::Called(const std::string& prefix) const {
    // True when a logged call begins with the prefix. "SetVolume 3" also matches a call for
    // channel 30; a space at the end of the prefix avoids that.
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

// Unlike Live, it also returns ended channels, so their last settings can still be looked at.
const RecordingSoundDevice::Channel* RecordingSoundDevice::FindChannel(int channel) const {
    auto it = m_channels.find(channel);
    return it == m_channels.end() ? nullptr : &it->second;
}

// Moves time on for channels that were let go and are neither paused, looping nor endless. A
// channel with 0.5 s left has 0.3 after 0.2, and a further 0.4 ends it at exactly 0, the value
// Live tests for.
void RecordingSoundDevice::Advance(double seconds) {
    for (auto& [id, c] : m_channels) {
        if (c.remaining <= 0.0 || !c.started || c.paused || c.loop) continue;
        c.remaining = std::max(0.0, c.remaining - seconds);
    }
}

// Ends a sound as if it had played out: unlike StopSound it is not logged, and it works on looping
// and endless channels too.
void RecordingSoundDevice::EndChannel(int channel) {
    auto it = m_channels.find(channel);
    if (it != m_channels.end()) it->second.remaining = 0.0;
}

// ---------------------------------------------------------------------------------------------
// The OpenAL device

namespace {

// Opens the default output device with the audio libraries' own diagnostics kept off standard
// error: a machine without sound gets the client's one line instead of theirs.
ALCdevice* OpenQuietly() {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Every output but JACK's, unless the user chose the outputs: opening a JACK client waits without
    // end on the JACK server's shared lock when another program died holding it (a killed client
    // left every later start hanging before its window).
    ::setenv("ALSOFT_DRIVERS", "-jack,", 0);
    // Text already waiting in the buffer goes to the real standard error before the descriptor is
    // switched.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Switched only when both descriptors were had. Otherwise there would be no way back, so the
    // device is opened with its messages showing.
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
    if (null >= 0) ::close(null);
    if (saved >= 0) ::close(saved);
    return device;
}

// The engine's space is left-handed, OpenAL's right-handed.
void ToAl(const SoundVector& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

struct AlSample : SoundSample {
    ALuint buffer = 0;
    bool is3D = false;
    // The loop setting a channel starts with; SetLoopMode can change it for one channel.
    bool loop = false;
};


// A playing stream is shared between the device's thread and its worker. The atomics carry signals
// between them. The decoder, pcm and endOfData have no lock: the device touches them only while no
// worker runs, that is before the thread starts or after it was joined.
struct AlStream : SoundStream {
    static constexpr int kBuffers = 4;
    StreamDecoder decoder;
    std::atomic<bool> loop{false};
    std::atomic<bool> quit{false};
    // Set by the worker when the last buffer has been played, and by Release; Sounding reads it.
    std::atomic<bool> finished{false};
    // Tells the worker that the source was let go, so that a stopped source means an underrun or
    // the end.
    std::atomic<bool> started{false};
    // Nothing more can be decoded, though queued buffers may still be sounding.
    bool endOfData = false;
    ALuint source = 0;
    // Index of the channel in use, -1 when none. Only the device's side reads or writes it.
    int slot = -1;
    ALuint buffers[kBuffers] = {};
    // OpenStream replaces this by a quarter of the stream buffer time, at least 256: at 44100 Hz
    // and 1000 ms each of the four buffers holds 11025 frames.
    size_t framesPerBuffer = 4096;
    std::vector<int16_t> pcm;
    std::thread worker;
    std::mutex wake;
    std::condition_variable wakeup;

    // Decodes one buffer's worth (rewinding when looping); false when nothing is left.
    bool Fill(ALuint buffer) {
        if (endOfData) return false;
        pcm.resize(framesPerBuffer * size_t(decoder.Channels()));
        size_t got = decoder.Read(pcm.data(), framesPerBuffer);
        // The rewind is tried once. A looping file that yields no frames therefore ends below
        // instead of spinning. The loop flag is read at each end of data, so it can be changed
        // while the stream plays.
        if (got == 0 && loop.load() && decoder.Rewind()) got = decoder.Read(pcm.data(), framesPerBuffer);
        if (got == 0) {
            endOfData = true;
            return false;
        }
        // Sized by the frames really read, so the last buffer may be short: 1000 stereo frames are
        // 4000 bytes.
        alBufferData(buffer, decoder.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(got * size_t(decoder.Channels()) * 2), decoder.Rate());
        return alGetError() == AL_NO_ERROR;
    }

    // The worker: keeps the source's queue full, restarts it after an underrun and marks the end.
    void Run() {
        // Held except during the wait below, which needs it. The state shared with the device is
        // guarded by the atomics, not by this lock.
        std::unique_lock<std::mutex> lock(wake);
        while (!quit.load()) {
            ALint processed = 0, queued = 0, state = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            // Only buffers that were played may be taken off the queue. Each is refilled and goes
            // to the back; once the data has ended it stays off and the queue drains.
            while (processed-- > 0) {
                ALuint b = 0;
                alSourceUnqueueBuffers(source, 1, &b);
                if (Fill(b)) alSourceQueueBuffers(source, 1, &b);
            }
            // Counted after the refill, so buffers just queued are included in the decision below.
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            // A paused source has its own state and is left alone. A stopped one has played all it
            // had: with data left it fell behind and is started again with the refilled buffers,
            // and without data the stream is over.
            if (started.load() && state == AL_STOPPED) {
                if (queued > 0 && !endOfData) {
                    alSourcePlay(source);
                } else if (endOfData) {
                    finished = true;
                    // The thread ends here but still has to be joined, which StopWorker does.
                    return;
                }
            }
            // Wakes for StopWorker's notice or after 15 ms. Should the notice come while the loop
            // is busy, the time-out still brings it back to the quit test.
            wakeup.wait_for(lock, std::chrono::milliseconds(15));
        }
    }
};

// Channels are slots, each with one OpenAL source made in Init and reused until Close. ProbeOutput
// opens the device and Init the context; loading and playing fail before that. A channel number
// also carries the slot's generation, so a number kept after its sound ended matches nothing.
class OpenAlSoundDevice : public SoundDevice {
public:
    ~OpenAlSoundDevice() override { Close(); }

    float GetVersion() override { return 3.75f; }

    bool ProbeOutput(int output, int, int) override {
        if (output != snd::kOutputWaveOut && output != snd::kOutputDirect) return false;
        // Both outputs are the default OpenAL device; it is opened once and kept for Init.
        if (!m_probed) {
            // Remembered on failure too, so a machine without sound is tried once and not for each
            // output; Close allows another try.
            m_probed = true;
            m_device = OpenQuietly();
        }
        return m_device != nullptr;
    }
    bool SetOutput(int output) override {
        m_output = output;
        return output == snd::kOutputWaveOut || output == snd::kOutputDirect;
    }
    // Zero until ProbeOutput or Init has opened the device.
    int GetNumDrivers() override { return m_device ? 1 : 0; }
    // Software mixing only: no hardware 3D, no EAX; room reverb through EFX when the device has it.
    uint32_t GetDriverCaps(int) override {
        return m_device && alcIsExtensionPresent(m_device, "ALC_EXT_EFX") ? snd::kCapsSoftwareReverb : 0;
    }
    bool SetDriver(int driver) override { return m_device && driver == 0; }
    bool SetWindow(void*) override { return true; }
    void GetHardwareChannels(int& hw2d, int& hw3d, int& total) override { hw2d = hw3d = total = 0; }

    bool Init(int rate, int channels) override {
        // Opens the device here when the caller did not probe first.
        if (!m_device && !ProbeOutput(m_output, rate, channels)) {
            m_lastError = snd::kErrInit;
            return false;
        }
        // A second Init keeps the running context, and with it the first rate and channel count.
        if (m_context) return true;
        const ALCint attributes[] = {ALC_FREQUENCY, rate, 0};
        m_context = alcCreateContext(m_device, attributes);
        if (!m_context || !alcMakeContextCurrent(m_context)) {
            m_lastError = snd::kErrInit;
            return false;
        }
        // OpenAL keeps an error until it is read. An old one is cleared here so that the tests
        // below see only their own.
        alGetError();
        // Under this model gain falls as reference / distance at the default roll-off: with a
        // reference of 2, a sound at 8 has a gain of 0.25. Nearer than the reference it grows no
        // louder.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // At most 255 slots, since a channel number keeps the slot index in its low 8 bits.
        m_slots.resize(size_t(std::clamp(channels, 1, 255)));
        for (Slot& s : m_slots) {
            alGenSources(1, &s.source);
            if (alGetError() != AL_NO_ERROR) {
                m_lastError = snd::kErrMemory;
                return false;
            }
        }
        // After the sources exist, since it connects each one to the effect slot. A device without
        // EFX still initialises, just without reverb.
        InitReverb();
        return true;
    }

    void Close() override {
        // The order matters: releasing the slots joins the workers and detaches the buffers, which
        // OpenAL will not delete while a source uses them. Then go the streams, the sources, the
        // effect objects, the context and last the device. After it the object is as new, and a
        // repeated Close finds nothing to do.
        for (size_t i = 0; i < m_slots.size(); ++i) Release(int(i));
        for (AlStream* s : m_streams) StopWorker(*s);
        for (AlStream* s : m_streams) {
            alDeleteBuffers(AlStream::kBuffers, s->buffers);
            delete s;
        }
        m_streams.clear();
        for (Slot& s : m_slots) alDeleteSources(1, &s.source);
        m_slots.clear();
        // A non-zero slot means InitReverb got every entry point, so the pointer can be called.
        if (m_efx.effectSlot) m_efx.deleteSlots(1, &m_efx.effectSlot);
        if (m_efx.effect) m_efx.deleteEffects(1, &m_efx.effect);
        m_efx = Efx{};
        alcMakeContextCurrent(nullptr);
        if (m_context) alcDestroyContext(m_context);
        if (m_device) alcCloseDevice(m_device);
        m_context = nullptr;
        m_device = nullptr;
        m_probed = false;
    }

    // Applies to streams opened afterwards; OpenStream works out the buffer length once.
    void SetStreamBufferSize(int milliseconds) override { m_streamMs = std::clamp(milliseconds, 100, 10000); }
    int GetLastError() override { return m_lastError; }

    SoundSample* LoadSample(const std::string& path, uint32_t mode) override { return Load(path, nullptr, 0, mode); }
    SoundSample* LoadSample(const uint8_t* data, size_t size, uint32_t mode) override {
        // Load takes null data as a request to read the path, so null is refused first.
        if (!data) {
            m_lastError = snd::kErrInvalidParam;
            return nullptr;
        }
        return Load("", data, size, mode);
    }

    void FreeSample(SoundSample* sample) override {
        auto* s = dynamic_cast<AlSample*>(sample);
        if (!s) return;
        // Channels playing the sample are released first: the buffer can't be deleted while
        // attached, and the slots would be left pointing at a deleted sample.
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].sample == s) Release(int(i));
        alDeleteBuffers(1, &s->buffer);
        delete s;
    }

    // Prepares the source without playing it. The channel counts as playing from now on, so it is
    // not reused while the caller sets volume and position, until SetPaused lets it go.
    int PlayPaused(SoundSample* sample) override {
        auto* s = dynamic_cast<AlSample*>(sample);
        if (!s || !m_context) return -1;
        const int index = TakeSlot();
        if (index < 0) return -1;
        Slot& slot = m_slots[size_t(index)];
        slot.sample = s;
        slot.is3D = s->is3D;
        alSourcei(slot.source, AL_BUFFER, ALint(s->buffer));
        alSourcei(slot.source, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        // A flat sound is tied to the listener and sits at its place, so it is neither attenuated
        // nor panned wherever the listener moves.
        alSourcei(slot.source, AL_SOURCE_RELATIVE, s->is3D ? AL_FALSE : AL_TRUE);
        alSource3f(slot.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(slot.source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        Place(slot);
        // The source may have served another sound, so its distances are set back here;
        // Set3DMinMaxDistance can change them again.
        alSourcef(slot.source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(slot.source, AL_MAX_DISTANCE, 1e9f);
        ApplyGain(slot);
        return Handle(index);
    }

    bool SetLoopMode(int channel, bool loop) override {
        Slot* s = Find(channel);
        // Streams are refused: a looping source never marks its buffers as played, so the worker
        // would get none back to refill. They loop through SetStreamLoop.
        if (!s || s->stream) return false;
        alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        return true;
    }
    bool SetVolume(int channel, int volume) override {
        Slot* s = Find(channel);
        if (!s) return false;
        s->volume = std::clamp(volume, 0, 255);
        ApplyGain(*s);
        return true;
    }
    bool SetMute(int channel, bool mute) override {
        Slot* s = Find(channel);
        if (!s) return false;
        // The volume is kept beside the mute flag, so unmuting brings back the last one, even one
        // set while muted.
        s->mute = mute;
        ApplyGain(*s);
        return true;
    }
    bool SetPaused(int channel, bool paused) override {
        Slot* s = Find(channel);
        if (!s) return false;
        if (paused) {
            alSourcePause(s->source);
        } else {
            // Play comes before the started flag. A reused source can still be in the stopped
            // state from its last sound, and a worker that saw the flag first could take that for
            // the end of a short, fully queued stream.
            alSourcePlay(s->source);
            s->started = true;
            if (s->stream) s->stream->started = true;
        }
        s->paused = paused;
        return alGetError() == AL_NO_ERROR;
    }
    bool SetPriority(int channel, int priority) override {
        Slot* s = Find(channel);
        if (!s) return false;
        // Below 128, the default, the channel may be taken over when all others are in use (see
        // FreeSlot).
        s->priority = std::clamp(priority, 0, 255);
        return true;
    }
    bool Set3DAttributes(int channel, const SoundVector& position, const SoundVector& velocity) override {
        Slot* s = Find(channel);
        if (!s || !s->is3D) return false;
        s->position = position;
        s->velocity = velocity;
        Place(*s);
        return true;
    }
    bool Set3DMinMaxDistance(int channel, float minDistance, float maxDistance) override {
        Slot* s = Find(channel);
        if (!s || !s->is3D) return false;
        // The reference is kept above zero because the gain is worked out as a ratio to it. The
        // maximum is kept from falling below the minimum.
        alSourcef(s->source, AL_REFERENCE_DISTANCE, std::max(minDistance, 1e-6f));
        alSourcef(s->source, AL_MAX_DISTANCE, std::max(maxDistance, minDistance));
        return true;
    }
    bool IsPlaying(int channel) override {
        Slot* s = Find(channel);
        return s && Sounding(*s);
    }
    bool StopSound(int channel) override {
        Slot* s = Find(channel);
        if (!s) return false;
        // The slot's index from its place in the vector. Release also retires the channel number.
        Release(int(s - m_slots.data()));
        return true;
    }

    // OpenAL hears through one listener: the first one's attributes are used. With two listeners
    // (the engine's two ears, facing opposite ways) sounds are not panned, only attenuated.
    void SetCurrentListener(int current, int count) override {
        m_currentListener = current & 1;
        m_listenerCount = std::clamp(count, 1, 2);
    }
    void SetListenerAttributes(const SoundVector& position, const SoundVector& velocity, const SoundVector& facing,
                               const SoundVector& up) override {
        // Kept for both listeners, since GetListenerPosition reads it back and Place measures from
        // the first; only the first is passed on to OpenAL.
        m_listenerPosition[m_currentListener] = position;
        if (m_currentListener != 0 || !m_context) return;
        ALfloat p[3], v[3], orientation[6];
        ToAl(position, p);
        ToAl(velocity, v);
        // OpenAL takes the orientation as six numbers: the facing direction, then up.
        ToAl(facing, orientation);
        ToAl(up, orientation + 3);
        alListenerfv(AL_POSITION, p);
        alListenerfv(AL_VELOCITY, v);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    SoundVector GetListenerPosition() override { return m_listenerPosition[m_currentListener]; }

    void Update() override {
        // Channels whose sound ended are free again; the others follow the listeners.
        for (size_t i = 0; i < m_slots.size(); ++i) {
            Slot& s = m_slots[i];
            // Streams are left out: a finished stream keeps its slot until it is played again or
            // closed. A sound not yet let go is kept as well.
            if (s.busy && !s.stream && s.started && !Sounding(s))
                Release(int(i));
            else if (s.busy)
                Place(s);
        }
    }

    // The engine's room (EAX-style, millibels) as an EFX reverb on the one auxiliary slot every
    // source sends to.
    bool SetReverb(const SoundReverb& r) override {
        if (!m_efx.effectSlot) {
            m_lastError = snd::kErrNoEax;
            return false;
        }
        // Hundredths of a decibel to a linear gain: 0 gives 1.0, -2000 (-20 dB) gives 0.1, and
        // anything above 0 is held at 1.0.
        auto gain = [](int millibels) { return std::clamp(std::pow(10.0f, float(millibels) / 2000.0f), 0.0f, 1.0f); };
        const ALuint e = m_efx.effect;
        m_efx.effecti(e, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        // The values are held to EFX's ranges because OpenAL rejects one outside them and keeps
        // the former value. Density comes as 0 to 100 and is wanted as 0 to 1.
        m_efx.effectf(e, AL_REVERB_DENSITY, std::clamp(r.density / 100.0f, 0.0f, 1.0f));
        m_efx.effectf(e, AL_REVERB_DIFFUSION, std::clamp(r.envDiffusion, 0.0f, 1.0f));
        m_efx.effectf(e, AL_REVERB_GAIN, std::min(gain(r.room), AL_REVERB_MAX_GAIN));
        m_efx.effectf(e, AL_REVERB_GAINHF, std::min(gain(r.roomHF), AL_REVERB_MAX_GAINHF));
        m_efx.effectf(e, AL_REVERB_DECAY_TIME, std::clamp(r.decayTime, AL_REVERB_MIN_DECAY_TIME, AL_REVERB_MAX_DECAY_TIME));
        m_efx.effectf(e, AL_REVERB_DECAY_HFRATIO,
                      std::clamp(r.decayHFRatio, AL_REVERB_MIN_DECAY_HFRATIO, AL_REVERB_MAX_DECAY_HFRATIO));
        m_efx.effectf(e, AL_REVERB_REFLECTIONS_GAIN, std::min(gain(r.reflections) , AL_REVERB_MAX_REFLECTIONS_GAIN));
        m_efx.effectf(e, AL_REVERB_REFLECTIONS_DELAY, std::clamp(r.reflectionsDelay, 0.0f, AL_REVERB_MAX_REFLECTIONS_DELAY));
        m_efx.effectf(e, AL_REVERB_LATE_REVERB_GAIN, std::min(gain(r.reverb), AL_REVERB_MAX_LATE_REVERB_GAIN));
        m_efx.effectf(e, AL_REVERB_LATE_REVERB_DELAY, std::clamp(r.reverbDelay, 0.0f, AL_REVERB_MAX_LATE_REVERB_DELAY));
        m_efx.effectf(e, AL_REVERB_ROOM_ROLLOFF_FACTOR, std::clamp(r.roomRolloffFactor, 0.0f, 10.0f));
        // The slot takes a copy of the effect when it is attached, so the changes above are heard
        // only through this call, which is needed each time.
        m_efx.slotEffect(m_efx.effectSlot, AL_EFFECTSLOT_EFFECT, ALint(e));
        return alGetError() == AL_NO_ERROR;
    }
    bool ClearReverb() override {
        if (!m_efx.effectSlot) return false;
        // Empties the slot but keeps the effect object, so the next SetReverb can attach it again.
        m_efx.slotEffect(m_efx.effectSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        return true;
    }

    SoundStream* OpenStream(const std::string& path, uint32_t) override {
        if (!m_context) {
            m_lastError = snd::kErrUninitialized;
            return nullptr;
        }
        const std::string real = ResolvePath(path);
        if (!FileExists(path)) {
            m_lastError = snd::kErrFileNotFound;
            return nullptr;
        }
        auto* s = new AlStream;
        if (!s->decoder.Open(real)) {
            delete s;
            m_lastError = snd::kErrFileFormat;
            return nullptr;
        }
        alGenBuffers(AlStream::kBuffers, s->buffers);
        if (alGetError() != AL_NO_ERROR) {
            delete s;
            m_lastError = snd::kErrMemory;
            return nullptr;
        }
        // The buffer time is shared by the queued buffers.
        s->framesPerBuffer = std::max<size_t>(
            256, size_t(int64_t(s->decoder.Rate()) * m_streamMs / 1000 / AlStream::kBuffers));
        // Listed so that Close can free a stream its owner left open and CloseStream can recognise
        // its own.
        m_streams.push_back(s);
        return s;
    }

    bool SetStreamLoop(SoundStream* stream, bool loop) override {
        auto* s = dynamic_cast<AlStream*>(stream);
        if (!s) return false;
        s->loop = loop;
        return true;
    }

    int PlayStreamPaused(SoundStream* stream) override {
        auto* s = dynamic_cast<AlStream*>(stream);
        if (!s) return -1;
        // A stream that played to its end starts again from the beginning.
        if (s->slot >= 0 && s->finished.load()) Release(s->slot);
        // Still playing or paused: one stream can't sound on two channels, as it has one decoder
        // and one set of buffers.
        if (s->slot >= 0) return -1;
        const int index = TakeSlot();
        if (index < 0) return -1;
        Slot& slot = m_slots[size_t(index)];
        slot.stream = s;
        slot.is3D = false;
        // Puts the music out of reach of the take-over in FreeSlot, which considers only
        // priorities below 128.
        slot.priority = 255;
        // A source holds either one fixed buffer or a queue; with no buffer set it will accept the
        // queue.
        alSourcei(slot.source, AL_BUFFER, 0);
        alSourcei(slot.source, AL_LOOPING, AL_FALSE);
        alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(slot.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        ApplyGain(slot);
        s->source = slot.source;
        s->slot = index;
        // An earlier Release left quit and finished set. All the flags have to be reset before the
        // thread starts, or it would leave at once.
        s->quit = false;
        s->finished = false;
        s->started = false;
        s->endOfData = false;
        s->decoder.Rewind();
        // The first buffers are filled here, on the caller's thread, so that sound is ready when
        // the channel is let go. A short file may fill fewer than four.
        int queued = 0;
        for (ALuint b : s->buffers)
            if (s->Fill(b)) {
                alSourceQueueBuffers(s->source, 1, &b);
                ++queued;
            }
        // Nothing could be decoded: the slot is given back, and as no worker was started there is
        // nothing to join.
        if (queued == 0) {
            Release(index);
            m_lastError = snd::kErrPlay;
            return -1;
        }
        // Last, because from here on the decoder and buffers belong to the worker until Release
        // joins it.
        s->worker = std::thread([s] { s->Run(); });
        return Handle(index);
    }

    bool CloseStream(SoundStream* stream) override {
        auto* s = dynamic_cast<AlStream*>(stream);
        // Only a stream in the list is closed, so null or one from another device gives false.
        auto it = std::find(m_streams.begin(), m_streams.end(), s);
        if (!s || it == m_streams.end()) return false;
        // Joins the worker first; it would otherwise go on using the stream while it is deleted.
        if (s->slot >= 0) Release(s->slot);
        alDeleteBuffers(AlStream::kBuffers, s->buffers);
        m_streams.erase(it);
        delete s;
        return true;
    }

    bool IsSilent() const override { return false; }

private:
    // One channel. Its source and generation outlive the sounds; Release sets all else back to
    // these defaults.
    struct Slot {
        ALuint source = 0;
        // Goes up by one at each release, which makes old channel numbers invalid.
        uint32_t generation = 1;
        bool busy = false, started = false, paused = true, mute = false, is3D = false;
        int volume = 255, priority = 128;
        SoundVector position, velocity;
        // At most one of sample and stream is set, and neither is owned here.
        AlSample* sample = nullptr;
        AlStream* stream = nullptr;
    };

    SoundSample* Load(const std::string& path, const uint8_t* data, size_t size, uint32_t mode) {
        if (!m_context) {
            m_lastError = snd::kErrUninitialized;
            return nullptr;
        }
        SoundClip clip;
        const bool is3D = (mode & snd::kHardware3D) != 0;
        // Only mono sources are placed in space.
        if (!ReadClip(path, data, size, is3D ? (mode | snd::kForceMono) : mode, clip, m_lastError)) return nullptr;
        auto* s = new AlSample;
        s->is3D = is3D;
        // Looping needs its flag set and the loop-off flag clear; with both given, off wins.
        s->loop = (mode & snd::kLoopNormal) != 0 && (mode & snd::kLoopOff) == 0;
        alGenBuffers(1, &s->buffer);
        // OpenAL copies the samples, so the clip may go when the function returns.
        alBufferData(s->buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                     ALsizei(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &s->buffer);
            delete s;
            m_lastError = snd::kErrCreateBuffer;
            return nullptr;
        }
        return s;
    }

    // The generation sits above the 8-bit index: generation 3 of slot 5 is 0x305, or 773.
    // Generations start at 1, so the smallest number is 256.
    int Handle(int index) const { return int(m_slots[size_t(index)].generation << 8) | index; }

    // Turns a channel number back into its slot. A negative number, an index out of range, a free
    // slot or an older generation gives null, so the setters simply return false for a sound that
    // has ended. The pointer holds until Close, as the slots are not resized in between.
    Slot* Find(int channel) {
        if (channel < 0) return nullptr;
        const size_t index = size_t(channel & 0xFF);
        if (index >= m_slots.size()) return nullptr;
        Slot& s = m_slots[index];
        if (!s.busy || int(s.generation << 8) != (channel & ~0xFF)) return nullptr;
        return &s;
    }

    bool Sounding(const Slot& s) {
        // A stream's source can stop for a moment when the decoding falls behind, so the worker's
        // flag is asked and not the source.
        if (s.stream) return !s.stream->finished.load();
        if (!s.started) return true;  // started paused, not yet let go
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // A paused sound counts as sounding, which keeps its channel from being reused.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    // A 3D source in the world; with two listeners it is placed straight ahead at its distance
    // from the first one, so it is attenuated without panning or doppler.
    void Place(Slot& s) {
        if (!s.is3D) return;
        ALfloat p[3], v[3];
        if (m_listenerCount >= 2) {
            const SoundVector& l = m_listenerPosition[0];
            const float dx = s.position.x - l.x, dy = s.position.y - l.y, dz = s.position.z - l.z;
            alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
            // With the first listener at the origin, a sound at (3, 0, 4) is 5 away and is placed
            // at (0, 0, -5).
            alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, -std::sqrt(dx * dx + dy * dy + dz * dz));
            alSource3f(s.source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
            return;
        }
        ToAl(s.position, p);
        ToAl(s.velocity, v);
        // Set each time, since the source may have been relative while there were two listeners.
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(s.source, AL_POSITION, p);
        alSourcefv(s.source, AL_VELOCITY, v);
    }

    void ApplyGain(const Slot& s) { alSourcef(s.source, AL_GAIN, s.mute ? 0.0f : float(s.volume) / 255.0f); }

    // A free channel; when all are taken, the lowest-priority one below the default is taken over.
    int FreeSlot() {
        // The lowest-priority slot is only noted during the loop. A free or ended slot found later
        // still wins, so no sound is cut while there is room.
        int lowest = -1;
        for (size_t i = 0; i < m_slots.size(); ++i) {
            Slot& s = m_slots[i];
            if (!s.busy) return int(i);
            if (!s.stream && s.started && !Sounding(s)) {
                Release(int(i));
                return int(i);
            }
            // With equal priorities the first slot found is kept: 128, 100, 60, 60 gives the
            // third. Slots at 128 or above never qualify, so the result can be -1.
            if (s.priority < 128 && (lowest < 0 || s.priority < m_slots[size_t(lowest)].priority)) lowest = int(i);
        }
        if (lowest >= 0) Release(lowest);
        return lowest;
    }

    // A free channel marked busy, or -1 (with the error) when none can be had.
    int TakeSlot() {
        const int index = FreeSlot();
        if (index < 0) {
            m_lastError = snd::kErrChannelAlloc;
            return -1;
        }
        m_slots[size_t(index)].busy = true;
        return index;
    }

    void StopWorker(AlStream& s) {
        s.quit = true;
        s.wakeup.notify_all();
        // Joined even when the worker has ended by itself: giving a new thread to a std::thread
        // that is still joinable ends the program. A second call finds nothing to join.
        if (s.worker.joinable()) s.worker.join();
    }

    void Release(int index) {
        Slot& s = m_slots[size_t(index)];
        if (!s.busy) return;
        // The worker goes first, since it could otherwise queue buffers on the source or start it
        // again after the stop below.
        if (s.stream) StopWorker(*s.stream);
        alSourceStop(s.source);
        // Detaches the sample or the whole queue, which OpenAL allows only on a stopped source.
        // After it the buffers can be deleted or filled anew.
        alSourcei(s.source, AL_BUFFER, 0);
        if (s.stream) {
            // Frees the stream to be played again; PlayStreamPaused refuses it while it has a
            // slot.
            s.stream->slot = -1;
            s.stream->finished = true;
        }
        const ALuint source = s.source;
        const uint32_t generation = s.generation + 1;
        s = Slot{};
        s.source = source;
        // Wraps to 1 after 0xFFFFF, so that the generation shifted by 8 bits stays within a
        // positive int and is never 0.
        s.generation = generation > 0xFFFFFu ? 1 : generation;
    }

    // The EFX entry points and the one reverb effect and slot; all zero without EFX.
    struct Efx {
        LPALGENEFFECTS genEffects = nullptr;
        LPALDELETEEFFECTS deleteEffects = nullptr;
        LPALEFFECTI effecti = nullptr;
        LPALEFFECTF effectf = nullptr;
        LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
        LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
        LPALAUXILIARYEFFECTSLOTI slotEffect = nullptr;
        ALuint effect = 0, effectSlot = 0;
    } m_efx;

    void InitReverb() {
        if (!alcIsExtensionPresent(m_device, "ALC_EXT_EFX")) return;
        // Collected in a local copy and stored only when everything worked. A non-zero effectSlot
        // in m_efx therefore vouches for all the pointers, and the other methods test just that.
        Efx f;
        f.genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
        f.deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
        f.effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
        f.effectf = reinterpret_cast<LPALEFFECTF>(alGetProcAddress("alEffectf"));
        f.genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
        f.deleteSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
        f.slotEffect = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
        if (!f.genEffects || !f.deleteEffects || !f.effecti || !f.effectf || !f.genSlots || !f.deleteSlots || !f.slotEffect)
            return;
        alGetError();
        f.genEffects(1, &f.effect);
        f.genSlots(1, &f.effectSlot);
        // Failure is not reported: whichever object was made is deleted and the device goes on
        // without reverb.
        if (alGetError() != AL_NO_ERROR) {
            if (f.effectSlot) f.deleteSlots(1, &f.effectSlot);
            if (f.effect) f.deleteEffects(1, &f.effect);
            return;
        }
        m_efx = f;
        // Every channel sends to the slot; an empty slot adds nothing.
        for (Slot& s : m_slots) alSource3i(s.source, AL_AUXILIARY_SEND_FILTER, ALint(m_efx.effectSlot), 0, AL_FILTER_NULL);
        // Cleared so that a refused send is not blamed on the next call that checks for errors.
        alGetError();
    }

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    bool m_probed = false;
    // The output Init probes with when SetOutput was never called.
    int m_output = snd::kOutputDirect;
    int m_streamMs = 1000;
    int m_lastError = 0;
    std::vector<Slot> m_slots;
    // The open streams, owned by the device until CloseStream or Close deletes them.
    std::vector<AlStream*> m_streams;
    int m_currentListener = 0, m_listenerCount = 1;
    SoundVector m_listenerPosition[2];
};

bool g_silentRequested = false;
// Empty unless UseSoundDeviceMaker installed one.
SoundDeviceMaker g_deviceMaker;

}  // namespace

std::unique_ptr<SoundDevice> CreateAudioDevice() { return std::make_unique<OpenAlSoundDevice>(); }

void UseSilentSound(bool silent) { g_silentRequested = silent; }

SoundDeviceMaker UseSoundDeviceMaker(SoundDeviceMaker maker) {
    // The former maker is handed back so that the caller can put it in place again later.
    SoundDeviceMaker previous = std::move(g_deviceMaker);
    g_deviceMaker = std::move(maker);
    return previous;
}

// The first match decides: "off" in the environment gives null, which means no sound at all and
// which the caller must expect, even with a maker installed. Then come the maker, the silent
// device on request or by "silent" in the environment, and finally OpenAL. Any other value in the
// environment has no effect.
std::unique_ptr<SoundDevice> CreateSoundDevice() {
    const char* mode = std::getenv("KAVEL_SOUND");
    if (mode && std::strcmp(mode, "off") == 0) return nullptr;
    if (g_deviceMaker) return g_deviceMaker();
    if (g_silentRequested || (mode && std::strcmp(mode, "silent") == 0))
        return std::make_unique<RecordingSoundDevice>();
    return CreateAudioDevice();
}

void ReportNoSoundDevice() {
    static std::atomic<bool> said{false};
    // The exchange returns the old value, so of several threads arriving together only one prints,
    // once for the whole process.
    if (!said.exchange(true)) std::fputs("[Kavel] No sound device: sound is off.\n", stderr);
}

}  // namespace plat
