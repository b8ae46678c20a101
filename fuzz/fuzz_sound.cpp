// Feeds arbitrary bytes to the sound-file readers: byte 0 even decodes them whole from memory as a
// sample is loaded (WAV, Ogg Vorbis or MP3, mixed to mono by bit 1), odd writes them to a file and
// opens, reads and rewinds them as a stream plays them. The rest is the file.
#include "FuzzScratch.h"
#include "platform/SoundFile.h"
#include "platform/Sound.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kStreamBit = 0x01, kMonoBit = 0x02;
// A stream is read this far at most: a few seconds' worth is all a fuzz input needs.
constexpr size_t kStreamFrameLimit = size_t(1) << 18;
constexpr size_t kStreamStep = 4096;

void CheckClip(const plat::SoundClip& clip) {
    if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0 || clip.Frames() == 0 ||
        clip.samples.size() % size_t(clip.channels) != 0)
        std::abort();
}

// Reads the stream to its end (or the limit); the frames it reports fit the buffer it was given.
size_t ReadStream(plat::StreamDecoder& decoder, std::vector<int16_t>& pcm) {
    size_t total = 0;
    while (total < kStreamFrameLimit) {
        const size_t got = decoder.Read(pcm.data(), kStreamStep);
        if (got > kStreamStep) std::abort();
        if (got == 0) break;
        total += got;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;
    if (!(pick & kStreamBit)) {
        plat::SoundClip clip;
        std::string error;
        if (plat::DecodeSound(file, fileSize, clip, error)) {
            CheckClip(clip);
            if (pick & kMonoBit) {
                const size_t frames = clip.Frames();
                plat::MixToMono(clip);
                if (clip.channels != 1 || clip.Frames() != frames) std::abort();
            }
        } else if (error.empty() || clip.channels != 0 || !clip.samples.empty()) {
            // A refusal says why and leaves nothing behind.
            std::abort();
        }
        return 0;
    }
    static const std::string path = fuzzkit::Scratch("fuzz-sound") + "/stream.snd";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file), static_cast<std::streamsize>(fileSize));
    }
    plat::StreamDecoder decoder;
    if (!decoder.Open(path)) {
        // Nothing of a file that did not open is read.
        std::vector<int16_t> pcm(kStreamStep * 2);
        if (decoder.Channels() != 0 || decoder.Read(pcm.data(), kStreamStep) != 0) std::abort();
        return 0;
    }
    if (decoder.Channels() < 1 || decoder.Channels() > 2 || decoder.Rate() <= 0) std::abort();
    std::vector<int16_t> pcm(kStreamStep * size_t(decoder.Channels()));
    ReadStream(decoder, pcm);
    // A looping stream starts again at its end.
    if (decoder.Rewind()) ReadStream(decoder, pcm);
    decoder.Close();
    return 0;
}
