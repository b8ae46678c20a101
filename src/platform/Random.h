#pragma once
// The C runtime's random generator as the client relies on it: range 0..32767, the classic linear
// congruential sequence, one process-wide state (seed 1 until seeded).
#include <cstdint>

namespace plat {

constexpr int kRandMax = 32767;

void SeedRandom(uint32_t seed);
// Next number of the sequence, 0..kRandMax.
int Rand();
// Next number of the sequence as a fraction, 0..1.
inline float Rand01() { return float(Rand()) / float(kRandMax); }

}  // namespace plat
