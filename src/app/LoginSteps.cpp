#include "app/LoginSteps.h"

#include <cstddef>
#include <iterator>
#include <vector>

bool ApplicationStopFlag = false;
int32_t LoginExtraValue = 0;

namespace {
std::vector<uint16_t> g_steps;
int g_index = 0;

constexpr uint16_t kMapLoginSteps[] = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102, 0xD102,
                                       0xD103, 0xD104, 0xD107, 0xD108, 0xD112, 0xD10B, 0xD10C,
                                       0xD10D, 0xD10F, 0xD111, 0xD113, 0xD114, 0xD10E};
static_assert(std::size(kMapLoginSteps) == 20);
}  // namespace

void BuildLoginStepList() { g_steps.assign(std::begin(kMapLoginSteps), std::end(kMapLoginSteps)); }

void ResetLoginStepIndex() { g_index = 0; }
int GetLoginStepIndex() { return g_index; }
void AdvanceLoginStepIndex() { ++g_index; }

uint32_t GetLoginStepCode(int index) {
    if (index < 0 || static_cast<size_t>(index) >= g_steps.size()) return 0;
    return g_steps[static_cast<size_t>(index)];
}

int GetLoginStepCount() { return static_cast<int>(g_steps.size()); }
