#pragma once
// The entity and world services of start-up: player prediction, environment, ground items, the
// shadow services and the client world.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/MovementRecord.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityManager/WorldShadows.h"
#include "app/base/Singleton.h"

#include <map>
#include <memory>

#include <string>
#include <vector>

// Holds the one movement record every entity's movement step fills, hands to the physics and reads
// back; steps run on the main thread one after another.
class PlayerPredictionClass : public Singleton<PlayerPredictionClass> {
public:
    PlayerPredictionClass() = default;
    virtual ~PlayerPredictionClass() = default;

    MovementRecord record;
};

// An item lying on the ground as the server announced it, held until its dropper lets it go.
struct GroundItemRecord {
    EntityKey itemKey;     // kind 11; type word 0xB0000 for money
    EntityKey dropperKey;  // the entity it came from: the items of one drop share it
    std::string name;
    Vector3 position;      // already on the ground
    Vector3 angles;
};

// The announced ground items, grouped by dropper. A monster's loot stays hidden while the monster
// still stands; a group is released (its entities made, drop sounds played near the player) on the
// first frame its dropper is gone or dying.
class CGroundItemBufferManager : public Singleton<CGroundItemBufferManager> {
public:
    // Drop sounds are heard only nearer than this to the local player.
    static constexpr float kDropSoundReach = 1000.0f;

    CGroundItemBufferManager() = default;
    virtual ~CGroundItemBufferManager();

    // Takes the record; appended to its dropper's group in arrival order.
    void AddGroundItem(GroundItemRecord* record);
    // Drops every held record of the key (kind 11 keys only) and the groups left empty.
    void RemoveGroundItem(EntityKey key);
    // The per-frame release: one scene lookup per dropper.
    void Flush();
    void Clear();

    // The drop sound of an item type word; null for none.
    static const char* DropSoundOf(uint32_t typeWord);

    const GroundItemRecord* Find(const EntityKey& key) const;
    size_t Count() const;
    size_t GroupCount() const { return m_groups.size(); }
    std::vector<const GroundItemRecord*> Group(const EntityKey& dropperKey) const;

private:
    // Whether the dropper still holds its loot back: a monster that lives and is not dying.
    static bool HoldsLoot(const EntityKey& dropperKey);

    std::map<EntityKey, std::vector<std::unique_ptr<GroundItemRecord>>> m_groups;
};

