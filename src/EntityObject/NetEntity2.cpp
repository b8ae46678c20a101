#include "EntityObject/NetEntity2.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/PlayerEntity.h"
#include "app/NuvorSystem.h"

#include <cmath>

float NetEntityClass2::GetMoveSpeed() const {
    if (status && status->moveSpeed > 0) return float(status->moveSpeed);
    return moveSpeed;
}

void NetEntityClass2::Update() {
    CBiotic::Update();
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    StepMovement(clock ? clock->StepTime : 0.0);
}

bool NetEntityClass2::StepMovement(double elapsed) {
    if (moveTargetValue == 0) return false;
    const float dx = moveTarget.x - position.x, dz = moveTarget.z - position.z;
    if (dx * dx + dz * dz < 0.0001f) return false;  // arrived
    PhysicsClass* physics = PhysicsClass::GetInstance();
    PlayerPredictionClass* prediction = PlayerPredictionClass::GetInstance();
    if (!physics || !prediction) return false;
    MovementRecord& record = prediction->record;
    record.key = key;
    record.forwardSpeed = GetMoveSpeed();
    record.sideSpeed = 0.0f;
    record.position = position;
    record.target = moveTarget;
    record.angleX = angles.x;
    record.angleY = angles.y;
    if (static_cast<const EntityObjectClass*>(g_pPlayerEntity) == this) {
        // The local player's prediction runs a little ahead of the server's speed.
        const uint32_t state = GetState();
        record.forwardSpeed = state == 0x6001E || state == 0x6001F ? 600.0f : GetMoveSpeed() * 1.05f;
        record.angleX = record.angleY = 0.0f;
    }
    record.owner = this;
    const bool moved = physics->MoveEntity(record, elapsed);
    if (g_pSceneGraph)
        g_pSceneGraph->SetEntityPosition(this, record.position.x, record.position.y, record.position.z);
    else
        position = record.position;
    record.owner = nullptr;
    return moved;
}
