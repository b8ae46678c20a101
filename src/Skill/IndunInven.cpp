#include "Skill/IndunInven.h"

#include "Frame/GameDocFrame.h"
#include "rules/IndunSystem.h"

uint32_t CurrentDungeonKey() {
    const CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr;
    return dungeon ? dungeon->GetKey() : 0;
}

uint32_t CIndunInven::ClaimDungeonId() {
    if (const uint32_t key = CurrentDungeonKey()) dungeonId = key;
    return dungeonId;
}
