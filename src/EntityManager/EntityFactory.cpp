/*
 * Makes entities from appearance and placement records and takes them apart again on release.
 * Creation picks an object by the kind in the key, mostly from a pool, sets the player's items and
 * looks, calls Init and then files the entity in the scene graph. Release cuts the links to other
 * managers, stamps the time and hands the entity to the deleter, which later pools or deletes it.
 * Player slot managers have a pool of their own that has to outlive the player pool.
 */
#include "EntityManager/EntityFactory.h"
#include "quest/SiegeCastleTable.h"

#include "EntityObject/CharacterInfo.h"

#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "Actor/TransformedActorInstManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/D3DTextureDeleter.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetCommandManager.h"
#include "Skill/CircleFenceManager.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/StyleShopMgr.h"

#include <cstdio>

CEntityFactory::CEntityFactory() {
    // Players take their slot managers from the first pool while the player pool fills.
    m_itemSlots = std::make_unique<PoolTemplateClass<NuvorItemSlotManager>>(500);
    m_plain = std::make_unique<PoolTemplateClass<EntityObjectClass>>(1000);
    m_players = std::make_unique<PoolTemplateClass<CPlayer>>(500);
    m_monsters = std::make_unique<PoolTemplateClass<NuvorMonsterClass>>(1000);
    m_netEntities = std::make_unique<PoolTemplateClass<NetEntityClass2>>(1000);
    m_npcs = std::make_unique<PoolTemplateClass<CNpc>>(200);
    m_siegeBuildings = std::make_unique<PoolTemplateClass<CSiegeBuildingObject>>(100);
    m_itemPets = std::make_unique<PoolTemplateClass<ItemPetEntity>>(50);
    m_traps = std::make_unique<PoolTemplateClass<NuvorTrap>>(100);
    m_statues = std::make_unique<PoolTemplateClass<CNuvorStatue>>(20);
    // A flood of announced entities grows the pools; what comes back beyond their first fill is
    // deleted, so the memory goes back once the crowd has left.
    m_itemSlots->KeepAtMost(500);
    m_plain->KeepAtMost(1000);
    m_players->KeepAtMost(500);
    m_monsters->KeepAtMost(1000);
    m_netEntities->KeepAtMost(1000);
    m_npcs->KeepAtMost(200);
    m_siegeBuildings->KeepAtMost(100);
    m_itemPets->KeepAtMost(50);
    m_traps->KeepAtMost(100);
    m_statues->KeepAtMost(20);
    // The total is the sum of the first fills: 500 + 1000 + 500 + 1000 + 1000 + 200 + 100 + 50 +
    // 100 + 20 = 4470.
    DeveloperTrace("entity factory: 10 pools, 4470 objects");
    {
        // What every player's slot manager starts with.
        NuvorItemSlotManager probe;
        char line[160];
        std::snprintf(line, sizeof line,
                      "item slot managers: 500, inventory 0 %d slots, inventory 1 %d slots, weight factor %.2f",
                      probe.GetSlotCount(0), probe.GetSlotCount(1), double(probe.GetWeightFactor(1)));
        DeveloperTrace(line);
    }
}

CEntityFactory::~CEntityFactory() {
    // Destroying players gives their slot managers back: that pool goes last.
    m_players.reset();
    m_monsters.reset();
    m_netEntities.reset();
    m_npcs.reset();
    m_plain.reset();
    m_siegeBuildings.reset();
    m_itemPets.reset();
    m_traps.reset();
    m_statues.reset();
    m_itemSlots.reset();
}

NuvorItemSlotManager* CEntityFactory::TakeItemSlotManager() { return m_itemSlots ? m_itemSlots->Alloc() : nullptr; }

// The reset comes before the pool gets the manager back, so the next player does not inherit its
// contents. Once the pool itself is gone, a returned manager is simply deleted.
void CEntityFactory::ReturnItemSlotManager(NuvorItemSlotManager* slots) {
    if (!slots) return;
    slots->Reset();
    if (m_itemSlots)
        m_itemSlots->Free(slots);
    else
        delete slots;
}

// Reached from the deleter's pass, which has already dropped the entity's actor.
void CEntityFactory::ReturnPlainEntity(EntityObjectClass* entity) { m_plain->Free(entity); }

// The class returned for a kind is a contract: callers static_cast the result to CPlayer, CNpc or
// CLightEntity on the strength of the kind alone. Lights, animated client objects and pets are
// allocated singly, and a kind without a case of its own gets a plain entity.
EntityObjectClass* CEntityFactory::AllocForKind(int kind) {
    switch (kind) {
        case EntityKinds::kPlayer: return m_players->Alloc();
        case EntityKinds::kMonster: return m_monsters->Alloc();
        case EntityKinds::kNpc:
        case EntityKinds::kNpc2: return m_npcs->Alloc();
        case EntityKinds::kNetItem:
        case EntityKinds::kMarkedItem:
        case EntityKinds::kMarkedItem2: return m_netEntities->Alloc();
        case EntityKinds::kSiegeBuilding: return m_siegeBuildings->Alloc();
        case EntityKinds::kItemPet: return m_itemPets->Alloc();
        case EntityKinds::kTrap: return m_traps->Alloc();
        case EntityKinds::kStatue: return m_statues->Alloc();
        case EntityKinds::kLight: return new CLightEntity();
        case EntityKinds::kAniClientObject: return new CAniClientObject();
        case EntityKinds::kPet: return new CPet();
        default: return m_plain->Alloc();
    }
}

// Returns null for a missing record, for the kind that is never created, and for a key the scene
// graph already holds, so callers must check the result. The equipment pointer may be null;
// otherwise it must point to kAppearEquipmentCount entries, as the loop reads that many.
EntityObjectClass* CEntityFactory::CreateNetEntity(const EntityAppearRecord* record,
                                                   const AppearEquipmentEntry* equipment) {
    if (!record) return nullptr;
    const int kind = record->key.Kind();
    if (kind == EntityKinds::kNeverCreated) return nullptr;
    EntityObjectClass* entity = AllocForKind(kind);
    uint32_t state = record->startState;
    if (kind == EntityKinds::kPlayer) {
        auto* player = static_cast<CPlayer*>(entity);
        // The worn and carried items of the appear list; the item manager refuses another
        // player's bags.
        player->key = record->key;
        if (NuvorItemManager* items = equipment ? NuvorItemManager::GetInstance() : nullptr)
            for (int i = 0; i < kAppearEquipmentCount; ++i) {
                const AppearEquipmentEntry& entry = equipment[i];
                // An item id of 0 marks an empty entry.
                if (entry.itemId == 0) continue;
                QR_NewEntityItem item;
                item.type = entry.itemType;
                item.id = entry.itemId;
                // The low byte is the inventory and the high byte the slot: 0x0301 gives inventory
                // 1, slot 3.
                item.inventory = uint8_t(entry.extra);
                item.slot = uint8_t(entry.extra >> 8);
                items->CreateAndAddItem(item, player, item.inventory == 0);
            }
        player->SetStyleVariant(record->styleVariant);
        player->SetAppearanceCode(record->appearanceCode);
        player->SetAuthorityLevel(record->authorityLevel);
        player->SetCharacterOptions(record->characterOptions);
        CStyleShopMgr* styles = CStyleShopMgr::GetInstance();
        // Style bytes 0 and 255 mean no style part here, and a style without a race value for this
        // player's type is skipped too.
        if (record->styleByte >= 1 && record->styleByte <= 254 && styles &&
            styles->GetRaceValue(record->key.type, record->styleByte, record->styleVariantByte) != 0)
            player->SetStylePart(record->styleByte, record->styleVariantByte);
        if (record->vehicleByte != 0) {
            NuvorItemSlotManager* slots = player->GetItemSlotManager();
            if (slots) slots->SetRidingItem(record->vehicleItemType);
            // The start state changes only if the slot manager really yields a riding item for the
            // type word. Vehicle byte 1 then starts the player in 0x12000B and 2 in 0x60014;
            // another nonzero value sets the item's use state but keeps the record's start state.
            if (NuvorItem* riding = slots ? slots->GetRidingItem() : nullptr) {
                riding->SetUseState(record->vehicleByte);
                if (record->vehicleByte == 1) state = 0x12000B;
                if (record->vehicleByte == 2) {
                    state = 0x60014;
                    player->vehiclePending = 1;
                }
            } else {
                NuvorException(10, "Invalid Vehicle Item Type!", "no function info");
            }
        }
    }
    // Only a trigger takes its scale from the record, and it begins in kStart whatever start state
    // the record carries. Other kinds get scale 1 and the state worked out above.
    const bool trigger = kind == EntityKinds::kTrigger;
    if (auto* building = kind == EntityKinds::kSiegeBuilding ? dynamic_cast<CSiegeBuildingObject*>(entity) : nullptr)
        building->InitUnnamed(&record->key, std::string(), record->position, record->angles, Vector3(1.0f, 1.0f, 1.0f),
                              false, int(state));
    else
        entity->Init(&record->key, std::string(), record->name, record->position, record->angles,
                     trigger ? record->scale : Vector3(1.0f, 1.0f, 1.0f), false,
                     int(trigger ? EntityStates::kStart : state));
    // A castle binder the server shows tells where its castle stands.
    if (kind == EntityKinds::kSiegeBuilding)
        if (SiegeCastleTable* siege = SiegeCastleTable::GetInstance())
            siege->AddBinderDefinition(record->key, record->position, record->angles);
    CContentsManager* contents = CContentsManager::GetInstance();
    // Only kNpc receives these values; kNpc2 shares the pool and the quest mark below but not this
    // step.
    if (kind == EntityKinds::kNpc && contents && contents->IsContentEnabled(98))
        for (int i = 0; i < 3; ++i) static_cast<CNpc*>(entity)->npcValues[i] = record->npcValues[i];
    // A new NPC shows the quest mark the player's quests give it.
    if (auto* npc = kind == EntityKinds::kNpc || kind == EntityKinds::kNpc2 ? dynamic_cast<CNpc*>(entity) : nullptr)
        npc->RefreshQuestMark();
    // A key the scene graph holds already: the newcomer would be reachable by nobody, so it goes back.
    if (kind != EntityKinds::kLight && g_pSceneGraph && !g_pSceneGraph->InsertEntity(entity)) {
        ReleaseEntity(entity);
        return nullptr;
    }
    return entity;
}

// Builds a player for display only: it is not filed in the scene graph, so the returned pointer is
// the caller's one way to reach it. Null comes back if the key is not of the player kind.
CPlayer* CEntityFactory::CreateDisplayPlayer(const DisplayPlayerRecord& record) {
    if (record.key.Kind() != EntityKinds::kPlayer) return nullptr;
    auto* player = static_cast<CPlayer*>(AllocForKind(EntityKinds::kPlayer));
    player->SetStyleVariant(record.styleVariant);
    player->SetAppearanceCode(record.appearanceCode);
    player->SetAuthorityLevel(record.authorityLevel);
    // The style is 16 bits wide here, so 0 or 300 clears the style part explicitly, while a style
    // in range but without a race value leaves the part untouched.
    if (record.style < 1 || record.style > 254) {
        player->SetStylePart(0, 0);
    } else if (CStyleShopMgr* styles = CStyleShopMgr::GetInstance();
               styles && styles->GetRaceValue(record.key.type, record.style, record.variant) != 0) {
        player->SetStylePart(record.style, record.variant);
    }
    player->Init(&record.key, record.title, record.name, record.position, record.angles, Vector3(1, 1, 1), true,
                 int(EntityStates::kStart));
    return player;
}

// Only key, name, position and angles are carried over. The style therefore stays 0, which makes
// CreateDisplayPlayer clear the style part, and the other looks keep their zero defaults.
CPlayer* CEntityFactory::CreateClientObject(const CharacterInfo& record) {
    DisplayPlayerRecord display;
    display.key = EntityKey(record.typeWord, uint32_t(record.characterId));
    display.name = record.name;
    display.position = Vector3(record.x, record.y, record.z);
    display.angles = Vector3(record.angleX, record.angleY, record.angleZ);
    return CreateDisplayPlayer(display);
}

// The start state is not part of a placement, so the default 0x60006 applies. The placement itself
// is not changed; storing the entity in its record is left to the caller.
EntityObjectClass* CEntityFactory::CreateFromPlacement(const PlacementRecord& placement) {
    EntityAppearRecord record;
    record.key = placement.key;
    record.name = placement.name;
    record.position = placement.position;
    record.angles = placement.angles;
    record.scale = placement.scale;
    EntityObjectClass* entity = CreateNetEntity(&record, nullptr);
    if (!entity || placement.key.Kind() != EntityKinds::kLight) return entity;
    auto* light = static_cast<CLightEntity*>(entity);
    light->SetLight(placement.lightRadius, placement.lightColour[0], placement.lightColour[1],
                    placement.lightColour[2]);
    // The bounding radius reaches 100 units past the light, so a light of radius 50 is bounded at
    // 150. It is set before the light goes into the scene graph.
    if (light->collisionBase) light->collisionBase->boundingRadius = placement.lightRadius + 100.0f;
    if (g_pSceneGraph) g_pSceneGraph->InsertEntity(light);
    return entity;
}

// Has to run on the main thread, since the steps up to the queueing undo what that thread still
// shares with the entity. The caller must not use the pointer afterwards.
void CEntityFactory::ReleaseEntity(EntityObjectClass* entity) {
    if (!entity) return;
    entity->released = 1;
    entity->DropEffectList();
    // A released entity's circle fence goes with it.
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->RemoveFence(entity->key);
    // The kind is read once, before the entity's fields may be cleared further down.
    const int k = entity->key.Kind();
    auto* net = dynamic_cast<NetEntityClass2*>(entity);
    // Everything the main thread still links to the entity goes here, never on the worker.
    const bool commandKind = k == 3 || k == 4 || k == 5 || k == 27 || k == 65 || k == 50 || k == 71 || k == 76;
    if (net && commandKind) {
        if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) {
            net->SetCurrentNetCommand(nullptr);
            commands->FlushCommands(net);
        }
        // Clearing again after the flush leaves no current command behind, and it also covers the
        // case without a command manager.
        net->SetCurrentNetCommand(nullptr);
    }
    if (net) net->ReleaseMainThreadLinks();
    // A transformed player's borrowed model instance goes back to the pool.
    if (net && k == EntityKinds::kPlayer && TransformedActorInstManager::IsTransformedKey(entity->key.type))
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            transformed->Release(entity->key.type, entity->key.id);
    // Server-driven kinds keep their fields for the destructor; every other kind is cleared now.
    const bool netKind = k == 3 || k == 4 || k == 5 || k == 27 || k == 65 || k == 11 || k == 13 || k == 22 || k == 62;
    if (NuvorActorClass* actor = entity->GetActor()) actor->AbandonLoading();
    // The collision shape goes now, of every kind: a box's corners are filed in the main thread's
    // corner filing, and taken out by the worker's destructor they raced the movement step's placings.
    entity->collisionBase.reset();
    if (!netKind) entity->ResetForReuse();
    // The stamp follows ResetForReuse, so the reset cannot disturb it, and precedes the queueing,
    // because the worker measures its delay from it.
    entity->releaseTime = float(GetPerformanceTime());
    // From here the entity belongs to the deleter, whose worker may already be looking at it.
    // Without a deleter it is destroyed at once, with no delay.
    if (CD3DTextureDeleter* deleter = CD3DTextureDeleter::GetInstance())
        deleter->EnqueueEntity(entity);
    else
        delete entity;
}
