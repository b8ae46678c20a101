#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "app/NuvorSystem.h"

int CUIAreaOccupyGuildWarNpcMgr::GetWarState() const {
    const CPlayer* player = g_pPlayerEntity;
    return player ? player->occupationWarPhase : 0;
}

void CUIAreaOccupyGuildWarNpcMgr::ShowTimedNotice(const std::string& text, float seconds) {
    timedNotice = text;
    timedNoticeUntil = FrameClockNow() + seconds;
}
