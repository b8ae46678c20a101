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

class CGroundItemBufferManager : public Singleton<CGroundItemBufferManager> {
public:
    CGroundItemBufferManager() = default;
    virtual ~CGroundItemBufferManager() = default;
};

