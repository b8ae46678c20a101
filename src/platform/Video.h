#pragma once
// Video clips in place of the original's AVI file library and filter graph: a clip's streams by
// type, the video format as a 40-byte bitmap header, frames by time decoded into bottom-up 24-bit
// rows padded to four bytes, and the first audio stream decoded to PCM. Two backends: FFmpeg
// (libavformat, libavcodec, libswscale, libswresample) and a scripted clip for tests.
// The graph plays a clip on a thread of its own and hands each frame to a renderer sink, as the
// original's filter graph hands samples to its last filter.
#include "platform/Sound.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

namespace video {
enum class StreamKind { Audio, Video };
constexpr int kBitmapHeaderSize = 40;
constexpr int kWaveFormatSize = 18;
// Bytes of one 24-bit row: three a pixel, padded to four.
constexpr int64_t RowLength(int64_t width) { return (3 * width + 3) & ~int64_t(3); }
// A 40-byte bitmap header of a 24-bit uncompressed picture.
std::vector<uint8_t> BitmapHeader(int32_t width, int32_t height);
// Width and height of a bitmap header (height as stored, negative for top-down).
bool ReadBitmapSize(const uint8_t* header, size_t size, int32_t& width, int32_t& height);

// Result codes of the graph and its renderer (the numbers the original's callers test).
constexpr int32_t kOk = 0;
constexpr int32_t kPointer = int32_t(0x80004003u), kInvalidArg = int32_t(0x80070057u), kFail = int32_t(0x80004005u),
                  kUnexpected = int32_t(0x8000FFFFu), kNotFound = int32_t(0x80040216u),
                  kTypeNotAccepted = int32_t(0x8004022Au);
inline bool Failed(int32_t result) { return result < 0; }
// Graph event codes.
constexpr int32_t kEventComplete = 1;
// Media type words (the original's GUIDs, by the fourcc or name they stand for).
constexpr uint32_t kMajorVideo = 0x73646976;  // 'vids'
constexpr uint32_t kMajorAudio = 0x73647561;  // 'auds'
constexpr uint32_t kSubtypeRgb24 = 0xE436EB7D, kSubtypeRgb32 = 0xE436EB7E;
constexpr uint32_t kFormatVideoInfo = 0x05589F80, kFormatWaveFormatEx = 0x05589F81;
// The video-info block: source and target rectangles (16 bytes each), bit rate, error rate,
// 64-bit frame time in 100 ns, then the 40-byte bitmap header.
constexpr int kVideoInfoHeaderOffset = 48;
constexpr int kVideoInfoSize = kVideoInfoHeaderOffset + kBitmapHeaderSize;
}  // namespace video

// One open clip. Frames are read on one thread at a time.
class VideoClip {
public:
    virtual ~VideoClip() = default;
    // Streams of a kind in file order.
    virtual int StreamCount(video::StreamKind kind) const = 0;
    // A stream's format block at its start: video the 40-byte bitmap header of the 24-bit frames it
    // gives, audio an 18-byte wave format. False when there is none.
    virtual bool ReadFormat(video::StreamKind kind, int index, std::vector<uint8_t>& out) = 0;
    virtual bool OpenFrames(int index) = 0;
    virtual bool CloseFrames(int index) = 0;
    // Milliseconds of the sample just after the last one.
    virtual int32_t EndTimeMs(int index) const = 0;
    // The sample holding a time.
    virtual int64_t TimeToSample(int index, int32_t timeMs) const = 0;
    // The decoded sample: a bitmap header, then bottom-up 24-bit rows of the row length; null when
    // it cannot be had. Valid until the next call on the clip.
    virtual const uint8_t* GetFrame(int index, int64_t sample, size_t& size) = 0;
    // The first audio stream as 16-bit PCM; false without one.
    virtual bool DecodeAudio(SoundClip& out, std::string& error) = 0;
};

// A clip made of given frames (bottom-up 24-bit rows each) and an optional sound.
class ScriptedVideoClip : public VideoClip {
public:
    struct Script {
        int32_t width = 0, height = 0;
        int32_t frameMs = 40;
        int videoStreams = 1, audioStreams = 0;
        std::vector<std::vector<uint8_t>> frames;  // rows only
        SoundClip sound;
        bool failFormat = false, failFrames = false;
    };
    explicit ScriptedVideoClip(Script script) : m_script(std::move(script)) {}
    int StreamCount(video::StreamKind kind) const override;
    bool ReadFormat(video::StreamKind kind, int index, std::vector<uint8_t>& out) override;
    bool OpenFrames(int index) override;
    bool CloseFrames(int index) override;
    int32_t EndTimeMs(int index) const override;
    int64_t TimeToSample(int index, int32_t timeMs) const override;
    const uint8_t* GetFrame(int index, int64_t sample, size_t& size) override;
    bool DecodeAudio(SoundClip& out, std::string& error) override;

private:
    Script m_script;
    std::vector<uint8_t> m_frame;
};

// Opens a clip for reading (path through ResolvePath); null with the reason when it cannot.
std::unique_ptr<VideoClip> OpenVideoClip(const std::string& path, std::string& error);
// Tests put a scripted opener in place of FFmpeg (null: FFmpeg again).
using VideoClipOpener = std::function<std::unique_ptr<VideoClip>(const std::string& path, std::string& error)>;
void SetVideoClipOpener(VideoClipOpener opener);

// ---- the graph ----

struct MediaType {
    uint32_t majorType = 0, subType = 0, formatType = 0;
    std::vector<uint8_t> format;
};

class MediaSample {
public:
    virtual ~MediaSample() = default;
    // The sample's bytes; false when they cannot be had.
    virtual bool GetPointer(uint8_t** out) = 0;
    virtual int32_t GetSize() = 0;
};

// The graph's last filter.
class VideoRenderSink {
public:
    virtual ~VideoRenderSink() = default;
    virtual int32_t CheckMediaType(const MediaType* type) = 0;
    virtual int32_t SetMediaType(const MediaType* type) = 0;
    virtual int32_t DoRenderSample(MediaSample* sample) = 0;
};

// A source, its decoder and one renderer: Render connects them (the renderer checks and takes the
// type of 24-bit frames), Run plays the frames at their times on the graph's thread, the end of the
// clip posts the complete event. The renderer is called only on that thread.
class VideoGraph {
public:
    VideoGraph() = default;
    ~VideoGraph();
    VideoGraph(const VideoGraph&) = delete;
    VideoGraph& operator=(const VideoGraph&) = delete;

    int32_t AddRenderer(VideoRenderSink* sink, const std::string& name);
    // kNotFound when the file cannot be opened as a clip.
    int32_t AddSourceFilter(const std::string& path, const std::string& name);
    // The source's pin by name ("Output").
    bool FindPin(const std::string& name) const { return m_clip && name == "Output"; }
    int32_t Render();
    int32_t Run();
    int32_t Stop();
    int32_t PutCurrentPosition(double seconds);
    // One pending event; false when none came within the time-out.
    bool GetEvent(int32_t& code, int timeoutMs);

private:
    void Play();

    VideoRenderSink* m_sink = nullptr;
    std::unique_ptr<VideoClip> m_clip;
    bool m_connected = false;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_rewind = false;
    std::deque<int32_t> m_events;
};

}  // namespace plat
