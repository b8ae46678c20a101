#pragma once
// The sound files the client reads: whole clips decoded from memory (samples) and files decoded
// as they play (streams). libsndfile reads WAV and Ogg Vorbis, mpg123 MP3.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;
struct mpg123_handle_struct;

namespace plat {

struct SoundClip {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// Decodes a whole sound file held in memory (WAV, Ogg Vorbis, MP3). False with a reason for
// anything unreadable, empty, or with more than two channels.
bool DecodeSound(const uint8_t* data, size_t size, SoundClip& out, std::string& error);

// A sound file decoded as it plays: 16-bit frames of one or two channels.
class StreamDecoder {
public:
    StreamDecoder() = default;
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;
    ~StreamDecoder() { Close(); }
    // False for a file neither decoder reads, or one of more than two channels or no rate.
    bool Open(const std::string& realPath);
    // Up to frames frames into out (room for frames * Channels()); 0 at the end.
    size_t Read(int16_t* out, size_t frames);
    bool Rewind();
    void Close();
    int Channels() const { return m_channels; }
    int Rate() const { return m_rate; }

private:
    sf_private_tag* m_sf = nullptr;
    mpg123_handle_struct* m_mpg = nullptr;
    int m_channels = 0, m_rate = 0;
};

}  // namespace plat
