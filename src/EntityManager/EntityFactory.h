#pragma once
// Makes entities: pools of ready-made objects per class, turns an appear record into an initialised
// entity in the scene graph, and hands released entities to the deferred deleter.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "EntityManager/EntityAppearRecord.h"
#include "app/base/Singleton.h"

#include <memory>

class EntityObjectClass;
class CPlayer;
struct CharacterInfo;
class NuvorMonsterClass;
class NetEntityClass2;
class CNpc;
class CSiegeBuildingObject;
class ItemPetEntity;
class NuvorTrap;
class CNuvorStatue;
class NuvorItemSlotManager;

class CEntityFactory : public Singleton<CEntityFactory> {
public:
    // Fills the ten pools (4,470 objects).
    CEntityFactory();
    virtual ~CEntityFactory();

    // An object of the kind's class, not initialised; null for a kind that is never created.
    EntityObjectClass* AllocForKind(int kind);
    // Null for kind 28 and for a key the scene graph holds already. The equipment list
    // (kAppearEquipmentCount entries) comes with players.
    EntityObjectClass* CreateNetEntity(const EntityAppearRecord* record, const AppearEquipmentEntry* equipment);
    CPlayer* CreateDisplayPlayer(const DisplayPlayerRecord& record);
    // The model of a character shown outside the game world (choice and creation screens): a
    // player with the record's key, position and angles, kept out of the scene graph.
    CPlayer* CreateClientObject(const CharacterInfo& record);
    EntityObjectClass* CreateFromPlacement(const PlacementRecord& placement);
    // The only way an entity leaves the game: detached here on the main thread, destroyed later by
    // the deleter's worker.
    void ReleaseEntity(EntityObjectClass* entity);

    NuvorItemSlotManager* TakeItemSlotManager();
    void ReturnItemSlotManager(NuvorItemSlotManager* slots);
    // The worker gives scenery objects back here.
    void ReturnPlainEntity(EntityObjectClass* entity);

    PoolTemplateClass<NuvorItemSlotManager>& ItemSlotPool() { return *m_itemSlots; }
    PoolTemplateClass<EntityObjectClass>& PlainPool() { return *m_plain; }
    PoolTemplateClass<CPlayer>& PlayerPool() { return *m_players; }
    PoolTemplateClass<NuvorMonsterClass>& MonsterPool() { return *m_monsters; }

private:
    std::unique_ptr<PoolTemplateClass<NuvorItemSlotManager>> m_itemSlots;
    std::unique_ptr<PoolTemplateClass<EntityObjectClass>> m_plain;
    std::unique_ptr<PoolTemplateClass<CPlayer>> m_players;
    std::unique_ptr<PoolTemplateClass<NuvorMonsterClass>> m_monsters;
    std::unique_ptr<PoolTemplateClass<NetEntityClass2>> m_netEntities;
    std::unique_ptr<PoolTemplateClass<CNpc>> m_npcs;
    std::unique_ptr<PoolTemplateClass<CSiegeBuildingObject>> m_siegeBuildings;
    std::unique_ptr<PoolTemplateClass<ItemPetEntity>> m_itemPets;
    std::unique_ptr<PoolTemplateClass<NuvorTrap>> m_traps;
    std::unique_ptr<PoolTemplateClass<CNuvorStatue>> m_statues;
};
