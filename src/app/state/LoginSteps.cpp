#include "app/state/LoginSteps.h"

#include "Network/NetGameFunction.h"

#include <cstddef>
#include <iterator>
#include <vector>

bool ApplicationStopFlag = false;
int32_t LoginExtraValue = 0;

namespace {
std::vector<uint16_t> g_steps;
int g_index = 0;

constexpr uint16_t kMapLoginSteps[] = {
    RCM_MAP_GETCHARACTER,
    RCM_MAP_GETGUILD,
    RCM_MAP_GETITEMOFCHARACTER,
    RCM_MAP_GETITEMOFCHARACTER,
    RCM_MAP_GETITEMOFCHARACTER,
    RCM_MAP_GETITEMOFCHARACTER,
    RCM_MAP_GETITEMOFCHARACTER,
    RCM_SKILL_GETSKILLLIST,
    RCM_SKILL_GETAFFECTSKILLLIST,
    RCM_MAP_COMPLETION_QUEST_LIST2,
    RCM_MAP_CHAR_QUEST_LIST2,
    RCM_MAP_DIVORCE_STATE,
    RCM_MAP_GUILD_RELATIONS,
    RCM_MAP_LOGIN_FRIEND_LIST,
    RCM_MAP_LOGIN_BLOCK_LIST,
    RCM_MAP_MSG_D10F,
    RCM_MAP_TIMER,
    RCM_MAP_ACHIEVE_LIST,
    RCM_MAP_ACHIEVE_PROGRESS_LIST,
    RCM_MAP_STARTGAME,
};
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
