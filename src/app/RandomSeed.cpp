#include "app/RandomSeed.h"

#include "platform/CalendarTime.h"
#include "platform/Random.h"

namespace {

uint32_t SeedOnce() {
    static const uint32_t s_seed = [] {
        const auto seed = uint32_t(plat::WallClockSeconds());
        plat::SeedRandom(seed);
        return seed;
    }();
    return s_seed;
}

[[maybe_unused]] const uint32_t g_seeded = SeedOnce();

}  // namespace

uint32_t StartupRandomSeed() { return SeedOnce(); }
