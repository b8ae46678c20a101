#include "platform/Random.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<uint32_t> g_state{1};

constexpr uint32_t Step(uint32_t state) { return state * 214013u + 2531011u; }

}  // namespace

void SeedRandom(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

int Rand() {
    uint32_t state = g_state.load(std::memory_order_relaxed);
    uint32_t next = Step(state);
    // Threads that draw at once each get their own step of the sequence.
    while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed)) next = Step(state);
    return int((next >> 16) & 0x7FFFu);
}

}  // namespace plat
