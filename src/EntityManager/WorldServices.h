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

// An item lying on the ground as the server announced it.
struct GroundItemRecord {
    EntityKey key;
    EntityKey groupKey;  // the items of one drop share it
    std::string name;
    float values[6] = {};  // position x, y, z and the three values the announcement carries
};

// The items on the ground, grouped by their second key.
class CGroundItemBufferManager : public Singleton<CGroundItemBufferManager> {
public:
    CGroundItemBufferManager() = default;
    virtual ~CGroundItemBufferManager() = default;

    // A record whose key is held already replaces the old one.
    void Add(const GroundItemRecord& record);
    // False when no record has the key.
    bool Remove(const EntityKey& key);
    const GroundItemRecord* Find(const EntityKey& key) const;
    size_t Count() const;
    std::vector<const GroundItemRecord*> Group(const EntityKey& groupKey) const;
    void Clear() { m_groups.clear(); }

private:
    std::map<EntityKey, std::vector<GroundItemRecord>> m_groups;
};

