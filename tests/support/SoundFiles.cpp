#include "support/SoundFiles.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace kit {

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(sampleRate));
    Put32(out, uint32_t(sampleRate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, uint16_t(s));
    return out;
}

std::vector<uint8_t> EncodeTone(const std::string& format, int channels, int sampleRate, int frames) {
    char path[] = "/tmp/kavel_toneXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = format == "ogg" ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::vector<uint8_t> bytes;
    if (SNDFILE* f = sf_open(path, SFM_WRITE, &info)) {
        std::vector<float> samples(size_t(frames) * size_t(channels));
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                samples[size_t(i) * size_t(channels) + size_t(c)] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / float(sampleRate));
        sf_writef_float(f, samples.data(), frames);
        sf_close(f);
        if (FILE* in = std::fopen(path, "rb")) {
            uint8_t buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
            std::fclose(in);
        }
    }
    std::remove(path);
    return bytes;
}

}  // namespace kit
