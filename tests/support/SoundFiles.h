#pragma once
// Sound files made in tests: a hand-built 16-bit PCM WAV and, through libsndfile, WAV or Ogg Vorbis
// files of a sine tone.
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// RIFF/WAVE bytes of 16-bit PCM samples (interleaved when channels is 2).
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int sampleRate);
// A tone of the given length written by libsndfile: format "wav" or "ogg". Empty on failure.
std::vector<uint8_t> EncodeTone(const std::string& format, int channels, int sampleRate, int frames);

}  // namespace kit
