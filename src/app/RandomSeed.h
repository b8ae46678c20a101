#pragma once
// The C random generator is seeded once, before main, with the wall clock in seconds.
#include <cstdint>

// The seed that start-up used.
uint32_t StartupRandomSeed();
