#include "EntityObject/EntityClasses.h"

#include "EntityManager/EntityFactory.h"
#include "item/NuvorItemSlotManager.h"

CPlayer::CPlayer() {
    if (CEntityFactory* factory = CEntityFactory::GetInstance()) m_itemSlots = factory->TakeItemSlotManager();
}

CPlayer::~CPlayer() {
    if (!m_itemSlots) return;
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReturnItemSlotManager(m_itemSlots);
    else
        delete m_itemSlots;
}
