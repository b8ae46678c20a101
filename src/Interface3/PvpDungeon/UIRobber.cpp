#include "Interface3/PvpDungeon/UIRobber.h"

#include "EntityObject/NetEntity2.h"

void CUIRobber::MarkEntity(NetEntityClass2* entity, bool on) {
    if (entity) entity->SetNextState(on ? 0x120016 : 0x60006);
}
