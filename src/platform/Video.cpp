/*
 * Opens video clips, decodes their pictures and sound, and plays the pictures on a thread of its
 * own into a render sink. OpenVideoClip yields either what an installed opener supplies or a clip
 * read through FFmpeg, whose libraries are loaded at run time. A VideoGraph needs its source and
 * renderer first, then Render to agree on the format, then Run to start Play. Each frame travels
 * as a bitmap header followed by its rows, and the graph passes just the rows to the sink. The
 * graph's mutex guards the stop and rewind flags and the event queue, but not the clip.
 */
#include "platform/Video.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

namespace plat {

namespace video {

namespace {
// Stores the lowest byte first; the vector must already reach at + 4, as nothing is grown here.
void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
void PutLe16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
// The bytes are joined as unsigned values because shifting into the sign bit of an int is unsafe
// ground; the final cast brings negatives back, so four 0xFF bytes give -1.
int32_t GetLe32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }
}  // namespace

// The offsets follow the Windows BITMAPINFOHEADER: its own size at 0, width at 4, height at 8,
// planes at 12, bits per pixel at 14, compression at 16 and image size at 20. The remaining fields
// stay zero.
std::vector<uint8_t> BitmapHeader(int32_t width, int32_t height) {
    std::vector<uint8_t> h(kBitmapHeaderSize, 0);
    PutLe32(h, 0, kBitmapHeaderSize);
    PutLe32(h, 4, uint32_t(width));
    PutLe32(h, 8, uint32_t(height));
    PutLe16(h, 12, 1);
    PutLe16(h, 14, 24);
    PutLe32(h, 16, 0);
    // A negative height marks top-down rows, so the size uses its magnitude. It is widened before
    // the negation because the lowest 32-bit value has no positive counterpart in 32 bits.
    const int64_t image = RowLength(width) * (height < 0 ? -int64_t(height) : int64_t(height));
    PutLe32(h, 20, uint32_t(std::min<int64_t>(image, INT32_MAX)));
    return h;
}

// Checks the length alone, not the header's own fields, so a caller has to judge the dimensions
// itself. On false, width and height are left untouched.
bool ReadBitmapSize(const uint8_t* header, size_t size, int32_t& width, int32_t& height) {
    if (!header || size < size_t(kBitmapHeaderSize)) return false;
    width = GetLe32(header + 4);
    height = GetLe32(header + 8);
    return true;
}

}  // namespace video

using video::StreamKind;

// ---- scripted clips ----

int ScriptedVideoClip::StreamCount(StreamKind kind) const {
    return kind == StreamKind::Video ? m_script.videoStreams : m_script.audioStreams;
}

bool ScriptedVideoClip::ReadFormat(StreamKind kind, int index, std::vector<uint8_t>& out) {
    if (m_script.failFormat || index < 0 || index >= StreamCount(kind)) return false;
    if (kind == StreamKind::Video) {
        out = video::BitmapHeader(m_script.width, m_script.height);
    } else {
        // The scripted sound format fills in just the PCM tag and the low byte of the channel
        // count; the rate and the other fields stay zero.
        out.assign(video::kWaveFormatSize, 0);
        out[0] = 1;
        out[2] = uint8_t(m_script.sound.channels);
    }
    return true;
}

bool ScriptedVideoClip::OpenFrames(int index) {
    return !m_script.failFrames && index >= 0 && index < m_script.videoStreams;
}

bool ScriptedVideoClip::CloseFrames(int index) { return index >= 0 && index < m_script.videoStreams; }

// Three frames of 40 ms end at 120 ms.
int32_t ScriptedVideoClip::EndTimeMs(int) const { return int32_t(m_script.frames.size()) * m_script.frameMs; }

// Rounds down to the frame on show: with 40 ms frames, 95 ms falls in sample 2. A frame length of
// zero or less gives sample 0 instead of a division by zero.
int64_t ScriptedVideoClip::TimeToSample(int, int32_t timeMs) const {
    return m_script.frameMs > 0 ? timeMs / m_script.frameMs : 0;
}

// The pointer leads into m_frame, which the next call rebuilds, so a caller must be done with one
// frame before asking for another. size is set on success only.
const uint8_t* ScriptedVideoClip::GetFrame(int, int64_t sample, size_t& size) {
    if (sample < 0 || sample >= int64_t(m_script.frames.size())) return nullptr;
    m_frame = video::BitmapHeader(m_script.width, m_script.height);
    const std::vector<uint8_t>& rows = m_script.frames[size_t(sample)];
    m_frame.insert(m_frame.end(), rows.begin(), rows.end());
    size = m_frame.size();
    return m_frame.data();
}

bool ScriptedVideoClip::DecodeAudio(SoundClip& out, std::string& error) {
    if (m_script.audioStreams == 0 || m_script.sound.samples.empty()) {
        error = "no audio stream";
        return false;
    }
    out = m_script.sound;
    return true;
}

// ---- FFmpeg ----

namespace {
// FFmpeg's libraries (and the hundred or so they pull in) are opened when the first clip is, not at
// every start: few runs play a clip, and loading them was most of the dynamic loader's work in each
// start of the client and of the test programs.
struct AvCalls {
    // Each pointer takes its type from the FFmpeg headers, so calls through the table are checked
    // like direct ones, yet the program needs no link-time reference to the libraries.
    decltype(&::av_channel_layout_default) av_channel_layout_default = nullptr;
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    decltype(&::av_rescale_q) av_rescale_q = nullptr;
    decltype(&::av_rescale_q_rnd) av_rescale_q_rnd = nullptr;
    decltype(&::av_seek_frame) av_seek_frame = nullptr;
    decltype(&::av_strerror) av_strerror = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2 = nullptr;
    decltype(&::swr_convert) swr_convert = nullptr;
    decltype(&::swr_free) swr_free = nullptr;
    decltype(&::swr_init) swr_init = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
};

#define KAVEL_AV_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

// The loaded calls, or null when the libraries are not installed.
const AvCalls* LoadAv() {
    // The static is initialised once, even when threads race for it, and the outcome is kept:
    // after a failed load, later calls return null without trying again. The table is static as
    // well, so the returned address stays valid.
    static const AvCalls* const calls = []() -> const AvCalls* {
        static AvCalls c;
        // The file name carries the major version of the headers used in the build. Struct fields
        // are read directly in this code, and their layout may differ between major versions.
        void* util = LoadSystemLibrary(KAVEL_AV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR));
        void* codec = LoadSystemLibrary(KAVEL_AV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR));
        void* format = LoadSystemLibrary(KAVEL_AV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR));
        void* scale = LoadSystemLibrary(KAVEL_AV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR));
        void* resample = LoadSystemLibrary(KAVEL_AV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR));
        // All five libraries and every symbol must be found. The chain stops binding at the first
        // failure and the result is null, so no caller gets a half-filled table.
        bool ok = util && codec && format && scale && resample;
        ok = ok && BindSymbol(util, c.av_channel_layout_default, "av_channel_layout_default");
        ok = ok && BindSymbol(util, c.av_frame_alloc, "av_frame_alloc");
        ok = ok && BindSymbol(util, c.av_frame_free, "av_frame_free");
        ok = ok && BindSymbol(util, c.av_log_set_level, "av_log_set_level");
        // The packet functions belong to libavcodec, although their prefix looks like that of
        // libavutil.
        ok = ok && BindSymbol(codec, c.av_packet_alloc, "av_packet_alloc");
        ok = ok && BindSymbol(codec, c.av_packet_free, "av_packet_free");
        ok = ok && BindSymbol(codec, c.av_packet_unref, "av_packet_unref");
        ok = ok && BindSymbol(format, c.av_read_frame, "av_read_frame");
        ok = ok && BindSymbol(util, c.av_rescale_q, "av_rescale_q");
        ok = ok && BindSymbol(util, c.av_rescale_q_rnd, "av_rescale_q_rnd");
        ok = ok && BindSymbol(format, c.av_seek_frame, "av_seek_frame");
        ok = ok && BindSymbol(util, c.av_strerror, "av_strerror");
        ok = ok && BindSymbol(codec, c.avcodec_alloc_context3, "avcodec_alloc_context3");
        ok = ok && BindSymbol(codec, c.avcodec_find_decoder, "avcodec_find_decoder");
        ok = ok && BindSymbol(codec, c.avcodec_flush_buffers, "avcodec_flush_buffers");
        ok = ok && BindSymbol(codec, c.avcodec_free_context, "avcodec_free_context");
        ok = ok && BindSymbol(codec, c.avcodec_open2, "avcodec_open2");
        ok = ok && BindSymbol(codec, c.avcodec_parameters_to_context, "avcodec_parameters_to_context");
        ok = ok && BindSymbol(codec, c.avcodec_receive_frame, "avcodec_receive_frame");
        ok = ok && BindSymbol(codec, c.avcodec_send_packet, "avcodec_send_packet");
        ok = ok && BindSymbol(format, c.avformat_close_input, "avformat_close_input");
        ok = ok && BindSymbol(format, c.avformat_find_stream_info, "avformat_find_stream_info");
        ok = ok && BindSymbol(format, c.avformat_open_input, "avformat_open_input");
        ok = ok && BindSymbol(resample, c.swr_alloc_set_opts2, "swr_alloc_set_opts2");
        ok = ok && BindSymbol(resample, c.swr_convert, "swr_convert");
        ok = ok && BindSymbol(resample, c.swr_free, "swr_free");
        ok = ok && BindSymbol(resample, c.swr_init, "swr_init");
        ok = ok && BindSymbol(scale, c.sws_scale, "sws_scale");
        ok = ok && BindSymbol(scale, c.sws_getCachedContext, "sws_getCachedContext");
        ok = ok && BindSymbol(scale, c.sws_freeContext, "sws_freeContext");
        return ok ? &c : nullptr;
    }();
    return calls;
}

#undef KAVEL_AV_SONAME

// Only called once a clip is open, that is once the libraries are.
const AvCalls& Av() { return *LoadAv(); }

// Frames larger than this are refused: the texture they go to is 1024 texels a side, and a
// damaged header must not make the reader allocate gigabytes.
constexpr int kMaxVideoSide = 8192;

// FFmpeg's free functions take the address of a pointer and set it to null. Here that is the
// deleter's own parameter, as the unique_ptr gives up its copy anyway.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { Av().avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}

// Returns an opened container with its stream details read, or null with error set to the path and
// the reason.
FormatPtr OpenFormat(const std::string& path, std::string& error) {
    if (!LoadAv()) {
        error = path + ": the video libraries (FFmpeg) are not installed";
        return nullptr;
    }
    Av().av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    const int opened = Av().avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    // A failed avformat_open_input has already freed its context, so there is nothing to close on
    // this path.
    if (opened < 0) {
        error = path + ": " + AvError(opened);
        return nullptr;
    }
    // Ownership is taken before the streams are probed, so that a failed probe closes the input.
    FormatPtr format(raw);
    const int found = Av().avformat_find_stream_info(raw, nullptr);
    if (found < 0) {
        error = path + ": " + AvError(found);
        return nullptr;
    }
    return format;
}

// Returns null when no decoder exists for the codec or a set-up step fails. The parameters must be
// copied in before avcodec_open2, since many decoders need the size or extra data from the
// container to start.
CodecPtr OpenDecoder(AVStream* stream) {
    const AVCodec* codec = Av().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    CodecPtr context(Av().avcodec_alloc_context3(codec));
    if (!context || Av().avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    // A single thread keeps decoding on the caller's thread and avoids the delay of several frames
    // that frame threading adds.
    context->thread_count = 1;
    if (Av().avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

// Callers number streams within their kind, while FFmpeg numbers them across the whole file;
// m_video and m_audio translate. Each video stream has a Reader that holds its decoder and
// position, and all readers share the read position of one container.
class FfmpegVideoClip : public VideoClip {
public:
    FfmpegVideoClip(FormatPtr format, std::string path) : m_format(std::move(format)), m_path(std::move(path)) {
        // For a file whose streams are sound, video, sound, m_video becomes {1} and m_audio {0,
        // 2}.
        for (unsigned i = 0; i < m_format->nb_streams; ++i) {
            const AVMediaType type = m_format->streams[i]->codecpar->codec_type;
            if (type == AVMEDIA_TYPE_VIDEO) m_video.push_back(int(i));
            else if (type == AVMEDIA_TYPE_AUDIO) m_audio.push_back(int(i));
        }
        m_readers.resize(m_video.size());
    }

    int StreamCount(StreamKind kind) const override {
        return int(kind == StreamKind::Video ? m_video.size() : m_audio.size());
    }

    bool ReadFormat(StreamKind kind, int index, std::vector<uint8_t>& out) override {
        AVStream* stream = Stream(kind, index);
        if (!stream) return false;
        const AVCodecParameters* p = stream->codecpar;
        if (kind == StreamKind::Video) {
            // This limit also serves OpenFrames, which calls ReadFormat before it creates a
            // decoder.
            if (p->width <= 0 || p->height <= 0 || p->width > kMaxVideoSide || p->height > kMaxVideoSide) return false;
            out = video::BitmapHeader(p->width, p->height);
            return true;
        }
        if (p->ch_layout.nb_channels <= 0 || p->sample_rate <= 0) return false;
        out.assign(video::kWaveFormatSize, 0);
        const uint16_t channels = uint16_t(p->ch_layout.nb_channels);
        // Compressed formats often state no sample width, and 16 bits are then assumed.
        const uint16_t bits = uint16_t(p->bits_per_coded_sample > 0 ? p->bits_per_coded_sample : 16);
        const uint32_t rate = uint32_t(p->sample_rate);
        // In 32 bits: a damaged file's counts (65,535 bits of 44,032 channels) overflow an int.
        const uint16_t align = uint16_t(uint32_t(channels) * bits / 8);
        // From here the fields are written low byte first: the PCM tag at 0, channels at 2, rate
        // at 4, bytes per second at 8, bytes per sample frame at 12 and bits at 14.
        const uint8_t fields[] = {1, 0};
        std::memcpy(out.data(), fields, 2);
        out[2] = uint8_t(channels);
        out[3] = uint8_t(channels >> 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(rate >> (8 * i));
        // For 16-bit stereo at 44,100 Hz, align is 2 * 16 / 8 = 4 and this gives 176,400.
        const uint32_t bytesPerSecond = rate * align;
        for (int i = 0; i < 4; ++i) out[8 + i] = uint8_t(bytesPerSecond >> (8 * i));
        out[12] = uint8_t(align);
        out[13] = uint8_t(align >> 8);
        out[14] = uint8_t(bits);
        out[15] = uint8_t(bits >> 8);
        return true;
    }

    bool OpenFrames(int index) override {
        AVStream* stream = Stream(StreamKind::Video, index);
        if (!stream) return false;
        std::vector<uint8_t> header;
        // Called for its size checks; the header itself is not used.
        if (!ReadFormat(StreamKind::Video, index, header)) return false;
        CodecPtr decoder = OpenDecoder(stream);
        if (!decoder) return false;
        // The reader changes only after the decoder has opened, so a failed call leaves it as it
        // was.
        Reader& reader = m_readers[size_t(index)];
        reader = Reader{};
        reader.decoder = std::move(decoder);
        reader.width = stream->codecpar->width;
        reader.height = stream->codecpar->height;
        reader.open = true;
        return true;
    }

    bool CloseFrames(int index) override {
        if (index < 0 || size_t(index) >= m_readers.size() || !m_readers[size_t(index)].open) return false;
        Reader& reader = m_readers[size_t(index)];
        // The scaler is a raw pointer that Reader does not free, so it has to go before the reader
        // is overwritten. The decoder is released by its own smart pointer.
        if (reader.scaler) Av().sws_freeContext(reader.scaler);
        reader = Reader{};
        return true;
    }

    int32_t EndTimeMs(int index) const override {
        AVStream* stream = Stream(StreamKind::Video, index);
        if (!stream) return 0;
        int64_t length = stream->duration != AV_NOPTS_VALUE ? stream->duration : stream->nb_frames;
        if (length <= 0) return 0;
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // Converts from the stream's time base: 250 units of 1/25 second that start at 0 end at
        // 10,000 ms. The clamp then keeps the result within 32 bits.
        const int64_t ms = Av().av_rescale_q(start + length, stream->time_base, AVRational{1, 1000});
        return int32_t(std::clamp<int64_t>(ms, 0, INT32_MAX));
    }

    // Samples are counted in units of the stream's time base. Rounding down keeps the current
    // picture until the next one is due: at 1/25 second per unit, 95 ms is 2.375 units and gives
    // 2.
    int64_t TimeToSample(int index, int32_t timeMs) const override {
        AVStream* stream = Stream(StreamKind::Video, index);
        if (!stream || timeMs < 0) return 0;
        return Av().av_rescale_q_rnd(timeMs, AVRational{1, 1000}, stream->time_base, AV_ROUND_DOWN);
    }

    // Decodes forward until a frame's timestamp, counted from the stream's start, reaches the
    // requested sample. Earlier frames are decoded but not converted, since later ones may depend
    // on them. The returned pointer leads into the reader's buffer and holds until that buffer is
    // refilled or the reader is closed.
    const uint8_t* GetFrame(int index, int64_t sample, size_t& size) override {
        if (index < 0 || size_t(index) >= m_readers.size() || !m_readers[size_t(index)].open || sample < 0)
            return nullptr;
        Reader& reader = m_readers[size_t(index)];
        AVStream* stream = Stream(StreamKind::Video, index);
        // Asking again for the same sample is answered from the buffer without moving the decoder.
        if (reader.haveFrame && reader.sample == sample) {
            size = reader.out.size();
            return reader.out.data();
        }
        // Backwards: start again from the first sample.
        if (sample < reader.next) {
            if (Av().av_seek_frame(m_format.get(), stream->index, stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0,
                              AVSEEK_FLAG_BACKWARD) < 0)
                return nullptr;
            // Flushing drops frames left from the old position and also ends the drained state,
            // without which a decoder that had reached the end would accept no more packets.
            Av().avcodec_flush_buffers(reader.decoder.get());
            reader.next = 0;
            reader.haveFrame = false;
        }
        FramePtr frame(Av().av_frame_alloc());
        PacketPtr packet(Av().av_packet_alloc());
        if (!frame || !packet) return nullptr;
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        bool draining = false;
        for (;;) {
            // Frames are asked for before packets are fed, because one packet may yield several
            // frames or none. EAGAIN is the decoder's request for more input.
            const int got = Av().avcodec_receive_frame(reader.decoder.get(), frame.get());
            if (got == 0) {
                const int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp - start
                                                                                  : reader.next;
                // next is one past the newest decoded timestamp. It tells a later call whether it
                // must go back, and it stands in as the timestamp of a frame that has none.
                reader.next = pts + 1;
                if (pts >= sample) {
                    if (!Convert(reader, frame.get())) return nullptr;
                    // The requested number is stored, not the frame's timestamp. If sample 7 is
                    // asked for and the first frame at or after it is 8, a repeated request for 7
                    // still matches.
                    reader.sample = sample;
                    reader.haveFrame = true;
                    size = reader.out.size();
                    return reader.out.data();
                }
                continue;
            }
            // Once the input has run out, an answer other than a frame means that the sample lies
            // beyond the last picture.
            if (got == AVERROR_EOF || draining) return nullptr;
            if (got != AVERROR(EAGAIN)) return nullptr;
            // The decoder wants a packet of this stream.
            for (;;) {
                const int read = Av().av_read_frame(m_format.get(), packet.get());
                if (read < 0) {
                    // A null packet starts draining, which lets the decoder hand out the frames it
                    // still holds back for reordering.
                    Av().avcodec_send_packet(reader.decoder.get(), nullptr);
                    draining = true;
                    break;
                }
                if (packet->stream_index == stream->index) {
                    const int sent = Av().avcodec_send_packet(reader.decoder.get(), packet.get());
                    Av().av_packet_unref(packet.get());
                    if (sent < 0 && sent != AVERROR(EAGAIN)) return nullptr;
                    break;
                }
                // Packets of other streams are dropped. Each packet's data has to be released
                // before the packet is filled again.
                Av().av_packet_unref(packet.get());
            }
        }
    }

    // Decodes the whole of the first audio stream into interleaved 16-bit samples at the source's
    // own rate. Failures before the clip is reset below leave out unchanged.
    bool DecodeAudio(SoundClip& out, std::string& error) override {
        if (m_audio.empty()) {
            error = "no audio stream";
            return false;
        }
        // A reader of its own, so that the video's position is untouched.
        FormatPtr format = OpenFormat(m_path, error);
        if (!format) return false;
        AVStream* stream = nullptr;
        for (unsigned i = 0; i < format->nb_streams && !stream; ++i)
            if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream = format->streams[i];
        CodecPtr decoder = stream ? OpenDecoder(stream) : nullptr;
        if (!decoder || decoder->ch_layout.nb_channels <= 0 || decoder->sample_rate <= 0) {
            error = "the sound cannot be decoded";
            return false;
        }
        // Mono stays mono, and sources with more than two channels are mixed down to stereo by the
        // resampler.
        const int channels = std::min(decoder->ch_layout.nb_channels, 2);
        AVChannelLayout layout;
        Av().av_channel_layout_default(&layout, channels);
        SwrContext* resampler = nullptr;
        if (Av().swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, decoder->sample_rate, &decoder->ch_layout,
                                decoder->sample_fmt, decoder->sample_rate, 0, nullptr) < 0 ||
            Av().swr_init(resampler) < 0) {
            // swr_free accepts a context that was never allocated, so one call covers both ways of
            // failing.
            Av().swr_free(&resampler);
            error = "the sound cannot be converted";
            return false;
        }
        out = SoundClip{};
        out.channels = channels;
        out.sampleRate = decoder->sample_rate;
        FramePtr frame(Av().av_frame_alloc());
        PacketPtr packet(Av().av_packet_alloc());
        // Empties the decoder into out.samples. It captures the locals by reference, so it serves
        // both the reading loop and the final flush.
        auto drain = [&] {
            while (Av().avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
                const size_t at = out.samples.size();
                // Makes room for the full frame first: 1,024 samples of stereo add 2,048 values.
                out.samples.resize(at + size_t(frame->nb_samples) * size_t(channels));
                uint8_t* target = reinterpret_cast<uint8_t*>(out.samples.data() + at);
                const int made = Av().swr_convert(resampler, &target, frame->nb_samples,
                                             const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                // Trims the room to what the resampler produced; a negative error code counts as
                // zero, so that frame adds nothing.
                out.samples.resize(at + size_t(std::max(made, 0)) * size_t(channels));
            }
        };
        while (Av().av_read_frame(format.get(), packet.get()) >= 0) {
            // Draining after each accepted packet keeps the decoder's output from filling up and
            // blocking the next send. A packet that the decoder refuses is passed over.
            if (packet->stream_index == stream->index && Av().avcodec_send_packet(decoder.get(), packet.get()) >= 0) drain();
            Av().av_packet_unref(packet.get());
        }
        // The null packet releases frames that the decoder still holds, so the end of the sound is
        // not lost.
        Av().avcodec_send_packet(decoder.get(), nullptr);
        drain();
        Av().swr_free(&resampler);
        if (out.samples.empty()) {
            error = "the sound holds no samples";
            return false;
        }
        return true;
    }

    // Frees the raw scaler pointers; decoders and container follow through their smart pointers.
    ~FfmpegVideoClip() override {
        for (size_t i = 0; i < m_readers.size(); ++i)
            if (m_readers[i].scaler) Av().sws_freeContext(m_readers[i].scaler);
    }

private:
    // Decoding position and output buffer of one video stream. sample names the request that out
    // answers and counts only while haveFrame is set; next is the lowest timestamp that can still
    // be reached without seeking back.
    struct Reader {
        CodecPtr decoder;
        SwsContext* scaler = nullptr;
        int width = 0, height = 0;
        bool open = false, haveFrame = false;
        int64_t next = 0, sample = -1;
        std::vector<uint8_t> out;
    };

    // Maps an index within a kind to the container's stream, or null when out of range. The stream
    // belongs to m_format and must not be freed.
    AVStream* Stream(StreamKind kind, int index) const {
        const std::vector<int>& list = kind == StreamKind::Video ? m_video : m_audio;
        if (index < 0 || size_t(index) >= list.size()) return nullptr;
        return m_format->streams[list[size_t(index)]];
    }

    // Into the reader's buffer: the bitmap header and bottom-up 24-bit rows (blue, green, red).
    bool Convert(Reader& reader, const AVFrame* frame) {
        // The header and the buffer are sized from the dimensions seen at opening, so a frame of
        // another size is refused.
        if (frame->width != reader.width || frame->height != reader.height) return false;
        // Returns the same scaler while the parameters stay the same; otherwise it frees the old
        // one and makes another, so its result must replace the stored pointer. Source and target
        // sizes are equal, so the work is a change of pixel format.
        reader.scaler = Av().sws_getCachedContext(reader.scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                             reader.width, reader.height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr,
                                             nullptr, nullptr);
        if (!reader.scaler) return false;
        const int64_t row = video::RowLength(reader.width);
        reader.out = video::BitmapHeader(reader.width, reader.height);
        reader.out.resize(size_t(video::kBitmapHeaderSize + row * reader.height));
        // The last row first: the destination starts at the bottom row and steps upwards.
        uint8_t* planes[4] = {reader.out.data() + video::kBitmapHeaderSize + row * (reader.height - 1), nullptr,
                              nullptr, nullptr};
        // The negative stride walks up through the buffer: with 3 rows of 12 bytes, the picture's
        // rows land at offsets 24, 12 and 0 after the header.
        int strides[4] = {-int(row), 0, 0, 0};
        // sws_scale returns the number of rows written, and fewer than the full height counts as
        // failure.
        return Av().sws_scale(reader.scaler, frame->data, frame->linesize, 0, reader.height, planes, strides) ==
               reader.height;
    }

    // Members are destroyed in reverse order, so the readers' decoders go before the container.
    FormatPtr m_format;
    std::string m_path;
    std::vector<int> m_video, m_audio;
    std::vector<Reader> m_readers;
};

std::mutex g_openerMutex;
VideoClipOpener g_opener;

}  // namespace

std::unique_ptr<VideoClip> OpenVideoClip(const std::string& path, std::string& error) {
    {
        // The installed opener runs with the lock held. It must not call OpenVideoClip or
        // SetVideoClipOpener itself, as this mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> hold(g_openerMutex);
        if (g_opener) return g_opener(path, error);
    }
    // An installed opener gets the path as given; resolving applies to the FFmpeg route alone.
    const std::string resolved = ResolvePath(path);
    FormatPtr format = OpenFormat(resolved, error);
    if (!format) return nullptr;
    return std::make_unique<FfmpegVideoClip>(std::move(format), resolved);
}

// An empty opener brings back the FFmpeg route.
void SetVideoClipOpener(VideoClipOpener opener) {
    std::lock_guard<std::mutex> hold(g_openerMutex);
    g_opener = std::move(opener);
}

// ---- the graph ----

namespace {

// Wraps a frame for the sink without copying it. The bytes belong to the clip, so a sink that
// wants them after its render call must copy them. The const_cast is there because the interface
// hands out a writable pointer.
class BufferSample : public MediaSample {
public:
    BufferSample(const uint8_t* data, size_t size) : m_data(const_cast<uint8_t*>(data)), m_size(size) {}
    bool GetPointer(uint8_t** out) override {
        if (!out || !m_data) return false;
        *out = m_data;
        return true;
    }
    int32_t GetSize() override { return int32_t(std::min<size_t>(m_size, INT32_MAX)); }

private:
    uint8_t* m_data;
    size_t m_size;
};

}  // namespace

// A std::thread destroyed while still joinable ends the program, so the playing thread is stopped
// and joined first.
VideoGraph::~VideoGraph() { Stop(); }

// The graph borrows the sink, which must outlive the playing.
int32_t VideoGraph::AddRenderer(VideoRenderSink* sink, const std::string&) {
    if (!sink) return video::kPointer;
    m_sink = sink;
    return video::kOk;
}

// Play uses the clip without a lock, so the source must not be exchanged while the thread runs. A
// failed open leaves the graph without a clip.
int32_t VideoGraph::AddSourceFilter(const std::string& path, const std::string&) {
    std::string error;
    m_clip = OpenVideoClip(path, error);
    return m_clip ? video::kOk : video::kNotFound;
}

// Opens the first video stream and offers its format to the sink, which may refuse it in either
// step. The sink's own error code is then returned, and Run stays barred until a Render succeeds.
int32_t VideoGraph::Render() {
    if (!m_clip || !m_sink) return video::kUnexpected;
    std::vector<uint8_t> header;
    if (m_clip->StreamCount(video::StreamKind::Video) < 1 || !m_clip->ReadFormat(video::StreamKind::Video, 0, header) ||
        !m_clip->OpenFrames(0))
        return video::kFail;
    MediaType type;
    type.majorType = video::kMajorVideo;
    type.subType = video::kSubtypeRgb24;
    type.formatType = video::kFormatVideoInfo;
    // The bytes ahead of the bitmap header stay zero; the header begins at the fixed offset.
    type.format.assign(video::kVideoInfoHeaderOffset, 0);
    type.format.insert(type.format.end(), header.begin(), header.end());
    int32_t result = m_sink->CheckMediaType(&type);
    if (video::Failed(result)) return result;
    result = m_sink->SetMediaType(&type);
    if (video::Failed(result)) return result;
    m_connected = true;
    return video::kOk;
}

int32_t VideoGraph::Run() {
    if (!m_connected) return video::kUnexpected;
    // Play returns only on a stop, so a joinable thread is either playing or resting at the end of
    // the clip. A second Run therefore changes nothing, and a finished clip starts again through
    // PutCurrentPosition.
    if (m_thread.joinable()) return video::kOk;
    m_stop = false;
    m_thread = std::thread([this] { Play(); });
    return video::kOk;
}

int32_t VideoGraph::Stop() {
    {
        // Setting the flag under the lock keeps it from falling between a waiter's test and its
        // sleep, where the wake-up would be missed.
        std::lock_guard<std::mutex> hold(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joining happens outside the lock, since Play needs the mutex to see the flag. The sink must
    // not call Stop from its render call, because a thread cannot join itself.
    if (m_thread.joinable()) m_thread.join();
    return video::kOk;
}

int32_t VideoGraph::PutCurrentPosition(double seconds) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // Play clears this flag at the top of its loop and begins again at the first sample.
        m_rewind = true;
    }
    m_wake.notify_all();
    return video::kOk;
}

// Hands out events oldest first. A timeout of zero or less only polls, and on false code is left
// unchanged. Stop and rewinds use the same condition variable, so the wait tests the queue itself.
bool VideoGraph::GetEvent(int32_t& code, int timeoutMs) {
    std::unique_lock<std::mutex> hold(m_mutex);
    if (m_events.empty() && timeoutMs > 0)
        m_wake.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return !m_events.empty(); });
    if (m_events.empty()) return false;
    code = m_events.front();
    m_events.pop_front();
    return true;
}

// Playing follows the clock, not a frame count. With three 40 ms frames, sample 0 is shown at once
// and sample 1 at about 40 ms; if the thread gets back only at 95 ms, sample 2 is shown and 1 is
// skipped. At 120 ms no frame is left and the pass ends.
void VideoGraph::Play() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    int64_t sample = 0;
    bool ended = false;
    const int32_t end = m_clip->EndTimeMs(0);
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(m_mutex);
            if (m_stop) return;
            if (m_rewind) {
                m_rewind = false;
                ended = false;
                start = Clock::now();
                sample = 0;
            }
            // The thread stays alive after the end and sleeps until a rewind or a stop, so each
            // pass posts a single completion event.
            if (ended) {
                m_wake.wait(hold, [this] { return m_stop || m_rewind; });
                continue;
            }
        }
        const int32_t due = int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        const int64_t wanted = m_clip->TimeToSample(0, std::min(due, end));
        size_t size = 0;
        // A pass ends when the time is beyond the clip's end, when the wanted sample was already
        // shown, or when the clip has no frame to give.
        const uint8_t* frame = due <= end && wanted >= sample ? m_clip->GetFrame(0, wanted, size) : nullptr;
        if (!frame) {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_events.push_back(video::kEventComplete);
            ended = true;
            m_wake.notify_all();
            continue;
        }
        BufferSample media(frame + video::kBitmapHeaderSize, size - video::kBitmapHeaderSize);
        // Called without the mutex, so a slow sink does not hold up callers that set flags or
        // fetch events.
        m_sink->DoRenderSample(&media);
        sample = wanted + 1;
        // Until the next sample is due.
        std::unique_lock<std::mutex> hold(m_mutex);
        int32_t nextMs = 0;
        // Searches millisecond by millisecond for the time at which a new sample becomes current,
        // as the clip converts only from time to sample. With 40 ms frames and sample 0 shown at 3
        // ms, the search stops at 40.
        for (int32_t t = due; t <= end + 1; ++t)
            if (m_clip->TimeToSample(0, t) >= sample) {
                nextMs = t;
                break;
            }
        // Waiting at least until due + 1 makes the clock advance even when the search found
        // nothing.
        const Clock::time_point at = start + std::chrono::milliseconds(std::max(nextMs, due + 1));
        // A stop or a rewind cuts the wait short, and the top of the loop then handles it.
        m_wake.wait_until(hold, at, [this] { return m_stop || m_rewind; });
    }
}

}  // namespace plat
