#pragma once
// Writes RIFF AVI files field by field from the container's layout: the main header, one stream
// list per stream (its header and format), the "movi" list of chunks and the "idx1" index.
// Video streams are uncompressed 24-bit bitmaps (bottom row first, rows padded to four bytes);
// the optional audio stream is 16-bit PCM.
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct AviVideoStream {
    int32_t width = 0, height = 0;
    // A frame lasts scale / rate seconds.
    uint32_t scale = 1, rate = 25;
    // Each frame's rows as stored: bottom row first, each (3 x width + 3) & ~3 bytes.
    std::vector<std::vector<uint8_t>> frames;
};

struct AviAudioStream {
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    std::vector<int16_t> samples;  // interleaved
};

// Rows of a frame whose colour at (x, y) (y counted from the top) is colour(x, y) as 0xRRGGBB,
// laid out bottom row first with each row padded to four bytes.
template <typename ColourAt>
std::vector<uint8_t> AviFrameRows(int32_t width, int32_t height, ColourAt colour) {
    const size_t row = size_t((3 * width + 3) & ~3);
    std::vector<uint8_t> rows(row * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = rows.data() + row * size_t(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t rgb = colour(x, y);
            out[3 * x] = uint8_t(rgb);
            out[3 * x + 1] = uint8_t(rgb >> 8);
            out[3 * x + 2] = uint8_t(rgb >> 16);
        }
    }
    return rows;
}

// The whole file; audio streams come first when given (an audio-only file has no video streams).
std::string AviFileBytes(const std::vector<AviVideoStream>& video, const std::vector<AviAudioStream>& audio = {});

}  // namespace kit
