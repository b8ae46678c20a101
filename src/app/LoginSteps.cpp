#include "app/LoginSteps.h"

#include <cstddef>
#include <iterator>

bool ApplicationStopFlag = false;

namespace {
std::vector<uint32_t> g_steps;
int g_counter = 0;

constexpr uint32_t kMapLoginSteps[] = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102, 0xD102,
                                       0xD103, 0xD104, 0xD107, 0xD108, 0xD112, 0xD10B, 0xD10C,
                                       0xD10D, 0xD10F, 0xD111, 0xD113, 0xD114, 0xD10E};
static_assert(sizeof(kMapLoginSteps) / sizeof(kMapLoginSteps[0]) == 20);
}  // namespace

void AppendMapLoginSteps() { g_steps.insert(g_steps.end(), std::begin(kMapLoginSteps), std::end(kMapLoginSteps)); }

uint32_t GetLoginStep(int index) {
    if (index < 0 || static_cast<size_t>(index) >= g_steps.size()) return 0;
    return g_steps[static_cast<size_t>(index)];
}

int GetLoginStepCount() { return static_cast<int>(g_steps.size()); }

int GetLoginStepCounter() { return g_counter; }
void AdvanceLoginStepCounter() { ++g_counter; }
void ResetLoginStepCounter() { g_counter = 0; }
