#pragma once
// The entity classes the factory makes per kind (their own behaviour is added by their features).
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"

#include <memory>
#include <string>

class NuvorMonsterClass : public NetEntityClass2 {
public:
    int32_t attackerCount = 0;  // players that have it as their current target
};

class CNpc : public NetEntityClass2 {
public:
    int32_t npcValues[3] = {};
};

class CSiegeBuildingObject : public NetEntityClass2 {};

class ItemPetEntity : public NetEntityClass2 {};

class NuvorTrap : public NetEntityClass2 {};

class CNuvorStatue : public NetEntityClass2 {
public:
    int32_t statueValue = 0;
    int32_t ownerGuildKey = 0;  // the guild owning the statue; 0 or less: none
};

class CAniClientObject : public NetEntityClass2 {};

class CPet : public NetEntityClass2 {};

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
