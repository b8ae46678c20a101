#include "EntityObject/EntityClasses.h"

#include "EntityObject/ClientPvPSystem.h"
#include "EntityManager/EntityFactory.h"
#include "item/NuvorItemSlotManager.h"

CPlayer::CPlayer() : m_pvp(std::make_unique<CClientPvPSystem>(this)) {
    if (CEntityFactory* factory = CEntityFactory::GetInstance()) m_itemSlots = factory->TakeItemSlotManager();
    if (m_itemSlots) m_itemSlots->SetOwner(this);
}

CPlayer::~CPlayer() {
    if (!m_itemSlots) return;
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReturnItemSlotManager(m_itemSlots);
    else
        delete m_itemSlots;
}
