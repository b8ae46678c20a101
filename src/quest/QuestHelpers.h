#pragma once
// Small lookups the quest files share.
#include "EngineLib/Src/render/NuvorException.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "app/state/ContentsManager.h"
#include "tables/TextMgr.h"

#include <cstdint>
#include <string>

namespace questkit {

using texts::Text;

using contents::ContentOn;

// Quest faults are reported under the quest manager's name.
inline void EngineError(const std::string& text) {
    NuvorException(10, text, "no function info", "quest/QuestSystemManager", 0);
}

// Sends a quest request block; false when the core is missing or refuses it.
inline bool SendBlock(uint32_t opcode, const uint8_t* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

// The experience line of a reward: the amount and its share of the level's span, e.g.
// "EXP : 43,500 (4350.00% of level 1)"; from level 116 the conqueror level counts. span 0 gives a share of 0.
std::string ExperienceLine(int64_t exp, int level, int64_t span);

}  // namespace questkit
