#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"

#include "EntityObject/PlayerEntity.h"

int CUIAreaOccupyGuildWarNpcMgr::GetWarState() const {
    const CPlayer* player = g_pPlayerEntity;
    return player ? player->occupationWarPhase : 0;
}
