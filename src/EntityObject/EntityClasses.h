#pragma once
// The entity classes the factory makes per kind (their own behaviour is added by their features).
#include "EntityObject/NetEntity2.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"

#include <memory>
#include <string>

class NuvorMonsterClass : public NetEntityClass2 {
public:
    int32_t attackerCount = 0;  // players that have it as their current target
};

// A siege building (kind 50): a static object the castle events place and remove. The networked
// entity's state dispatch, movement and distance-limited drawing are not used.
class CSiegeBuildingObject : public NetEntityClass2 {
public:
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override;
    void Update() override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    // Init with an empty name: a siege building shows no name of its own.
    virtual void InitUnnamed(const EntityKey* key, const std::string& title, const Vector3& position,
                             const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState);
};

class ItemPetEntity : public NetEntityClass2 {};

class NuvorTrap : public NetEntityClass2 {};

class CNuvorStatue : public NetEntityClass2 {
public:
    int32_t statueValue = 0;
    int32_t ownerGuildKey = 0;  // the guild owning the statue; 0 or less: none
};

class CAniClientObject : public NetEntityClass2 {};

// A pet monster (kind 27): a monster in all its behaviour, told apart by its class.
class CPet : public NuvorMonsterClass {};

class NuvorLight;

// A point light placed in the world (kind 13): a light of the renderer's light list while the entity
// is in view, moved with it; the entity draws nothing itself.
class CLightEntity : public EntityObjectClass {
public:
    CLightEntity() = default;
    ~CLightEntity() override;
    // Stores the radius and colour (0..255), makes the light at the entity's position and starts
    // the state machine.
    void SetLight(float radius, float red, float green, float blue);
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    void OnVisible() override;
    void OnHidden() override;
    NuvorLight* GetLight() const { return light; }

    Vector3 lightPosition;
    NuvorLight* light = nullptr;
    float lightRadius = 0.0f;
    int32_t lightRed = 0, lightGreen = 0, lightBlue = 0;

private:
    void CreateLight();
    void RemoveLight();
};
