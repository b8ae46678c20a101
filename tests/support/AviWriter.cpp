/*
 * Builds a complete uncompressed AVI file in memory. The helpers append little-endian numbers and
 * wrap finished bodies in chunks, so nested parts are built from the inside out. AviFileBytes
 * numbers the audio streams first, then the video streams, and gathers stream headers, media data
 * and index side by side. The main header is put together last, because it needs totals known only
 * after every chunk is added.
 */
#include "support/AviWriter.h"

#include <algorithm>

namespace kit {

namespace {

void U16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8 & 0xFF));
}
void U32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i) & 0xFF));
}
void FourCC(std::string& out, const char* code) { out.append(code, 4); }

// A chunk: id, 32-bit size, the data, a pad byte to an even length.
std::string Chunk(const char* id, const std::string& data) {
    std::string out;
    FourCC(out, id);
    U32(out, uint32_t(data.size()));
    out += data;
    // The stored size leaves out the pad byte: 3 data bytes give size 3 but a 12-byte chunk.
    if (data.size() % 2) out.push_back('\0');
    return out;
}
std::string List(const char* type, const std::string& body) {
    std::string data;
    FourCC(data, type);
    // The list's size counts the type word as well as the body.
    return Chunk("LIST", data + body);
}

// Rows of 24-bit pixels are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16.
uint32_t RowLength(int32_t width) { return uint32_t((3 * width + 3) & ~3); }

std::string StreamHeader(const char* type, uint32_t scale, uint32_t rate, uint32_t length, uint32_t bufferSize,
                         uint32_t sampleSize, int32_t width, int32_t height) {
    std::string h;
    FourCC(h, type);
    U32(h, 0);  // handler: none (uncompressed)
    U32(h, 0);  // flags
    U16(h, 0);  // priority
    U16(h, 0);  // language
    U32(h, 0);  // initial frames
    U32(h, scale);
    U32(h, rate);
    U32(h, 0);  // start
    U32(h, length);
    U32(h, bufferSize);
    U32(h, 0xFFFFFFFFu);  // quality
    U32(h, sampleSize);
    // The frame rectangle as left, top, right and bottom; audio streams pass zero for the last
    // two.
    U16(h, 0);
    U16(h, 0);
    U16(h, uint32_t(width));
    U16(h, uint32_t(height));
    return Chunk("strh", h);
}

// The fields add up to the 40 bytes named first. A positive height means the rows are stored
// bottom-up.
std::string BitmapInfo(int32_t width, int32_t height) {
    std::string f;
    U32(f, 40);
    U32(f, uint32_t(width));
    U32(f, uint32_t(height));
    U16(f, 1);   // planes
    U16(f, 24);  // bits a pixel
    U32(f, 0);   // uncompressed
    U32(f, RowLength(width) * uint32_t(height));
    U32(f, 0);
    U32(f, 0);
    U32(f, 0);
    U32(f, 0);
    return Chunk("strf", f);
}

std::string WaveFormat(const AviAudioStream& a) {
    std::string f;
    U16(f, 1);  // PCM
    U16(f, a.channels);
    U32(f, a.sampleRate);
    // Samples take 2 bytes, so 22050 Hz stereo gives 88200 bytes a second in blocks of 4.
    U32(f, a.sampleRate * a.channels * 2);
    U16(f, a.channels * 2u);
    U16(f, 16);
    return Chunk("strf", f);
}

// Two decimal digits and the kind: index 12 with "wb" gives "12wb". The index must stay below 100.
std::string StreamId(size_t index, const char* kind) {
    std::string id;
    id.push_back(char('0' + index / 10));
    id.push_back(char('0' + index % 10));
    return id + kind;
}

}  // namespace

std::string AviFileBytes(const std::vector<AviVideoStream>& video, const std::vector<AviAudioStream>& audio) {
    std::string streams, movi, index;
    uint32_t totalFrames = 0, microSecPerFrame = 40000;
    int32_t mainWidth = 0, mainHeight = 0;
    uint32_t bufferSize = 0;
    // Offsets in the index count from the "movi" type word.
    auto add = [&](const std::string& id, const std::string& data) {
        index += id;
        U32(index, 0x10);  // key frame
        // Taken before the chunk is appended, so it points at the chunk's id: 4 for the first, 16
        // for the next after 3 data bytes.
        U32(index, uint32_t(4 + movi.size()));
        U32(index, uint32_t(data.size()));
        movi += Chunk(id.c_str(), data);
        bufferSize = std::max<uint32_t>(bufferSize, uint32_t(data.size()));
    };
    size_t number = 0;
    for (const AviAudioStream& a : audio) {
        // A frame is one sample for each channel: 8 samples in stereo are 4 frames. The max keeps
        // zero channels from dividing by zero.
        const uint32_t frames = uint32_t(a.samples.size() / std::max<uint16_t>(a.channels, 1));
        std::string body = StreamHeader("auds", 1, a.sampleRate, frames, a.sampleRate * a.channels * 2,
                                        a.channels * 2u, 0, 0) +
                           WaveFormat(a);
        streams += List("strl", body);
        std::string pcm;
        for (int16_t s : a.samples) U16(pcm, uint16_t(s));
        // A silent stream without samples keeps its header and its number but gets no data chunk.
        if (!pcm.empty()) add(StreamId(number, "wb"), pcm);
        ++number;
    }
    for (const AviVideoStream& v : video) {
        const uint32_t rate = std::max<uint32_t>(v.rate, 1), scale = std::max<uint32_t>(v.scale, 1);
        streams += List("strl", StreamHeader("vids", scale, rate, uint32_t(v.frames.size()),
                                             RowLength(v.width) * uint32_t(v.height), 0, v.width, v.height) +
                                    BitmapInfo(v.width, v.height));
        // The first video stream with frames fixes the main header's values; an empty one before
        // it is overwritten. Rate 30 and scale 1 give 33333 microseconds, and the 64-bit product
        // keeps large scales from overflowing.
        if (!totalFrames) {
            totalFrames = uint32_t(v.frames.size());
            microSecPerFrame = uint32_t(uint64_t(1000000) * scale / rate);
            mainWidth = v.width;
            mainHeight = v.height;
        }
        ++number;
    }
    // The frames of every video stream, interleaved by frame number.
    size_t most = 0;
    for (const AviVideoStream& v : video) most = std::max(most, v.frames.size());
    for (size_t f = 0; f < most; ++f)
        for (size_t s = 0; s < video.size(); ++s)
            if (f < video[s].frames.size()) {
                const std::vector<uint8_t>& rows = video[s].frames[f];
                // Must match the order of the headers above: with one audio stream, the first
                // video stream is "01db". A stream that runs out of frames is skipped.
                add(StreamId(audio.size() + s, "db"), std::string(rows.begin(), rows.end()));
            }
    std::string main;
    U32(main, microSecPerFrame);
    U32(main, 0);
    U32(main, 0);
    U32(main, 0x10);  // has an index
    U32(main, totalFrames);
    U32(main, 0);
    U32(main, uint32_t(number));
    U32(main, bufferSize);
    U32(main, uint32_t(mainWidth));
    U32(main, uint32_t(mainHeight));
    for (int i = 0; i < 4; ++i) U32(main, 0);
    const std::string body =
        List("hdrl", Chunk("avih", main) + streams) + List("movi", movi) + Chunk("idx1", index);
    std::string file;
    FourCC(file, "RIFF");
    // Counts the "AVI " word and the body, but not the 8 bytes of "RIFF" and the size itself.
    U32(file, uint32_t(4 + body.size()));
    FourCC(file, "AVI ");
    return file + body;
}

}  // namespace kit
