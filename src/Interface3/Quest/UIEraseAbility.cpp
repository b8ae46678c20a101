/*
 * Stores the local player's skill points, or zero without a player or status.
 */
#include "Interface3/Quest/UIEraseAbility.h"

#include "EntityObject/PlayerEntity.h"

void CUIEraseAbility::Refresh() {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    m_skillPoints = status ? status->skillPoints : 0;
}
