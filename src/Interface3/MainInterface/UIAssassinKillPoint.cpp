#include "Interface3/MainInterface/UIAssassinKillPoint.h"

#include "EntityObject/PlayerEntity.h"

bool CUIAssassinKillPoint::IsKillPointSpent() const {
    return g_pPlayerEntity && g_pPlayerEntity->IsAssassinMode() && remaining <= 0;
}
