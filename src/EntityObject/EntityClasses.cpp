/*
 * Keeps a light entity's entry in the renderer's light list in step with its visibility and
 * position, and gives siege buildings their reduced behaviour. For the light, a non-null pointer
 * means an entry is held, and lightPosition is the place last given to the list. The siege
 * building's overrides name the base class they want, which passes over the networked entity's
 * versions.
 */
#include "EntityObject/EntityClasses.h"

#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/EntityFactory.h"
#include "Actor/SceneGraph.h"
#include "item/NuvorItemSlotManager.h"

// ---------------------------------------------------------------- light entity

CLightEntity::~CLightEntity() { RemoveLight(); }

void CLightEntity::CreateLight() {
    NuvorLightList* lights = NuvorLightList::GetInstance();
    // Without a light list the pointer stays null, so a later OnVisible tries again.
    if (!lights) return;
    lightPosition = position;
    light = lights->AddLight(NuvorLight::Point, lightRadius, float(lightRed), float(lightGreen), float(lightBlue),
                             gfx::Vector3(position.x, position.y, position.z), -1.0f, 3.1415925f, 3.1415925f, 0.005f);
}

void CLightEntity::RemoveLight() {
    NuvorLightList* lights = NuvorLightList::GetInstance();
    if (light && lights) lights->RemoveLight(light);
    // Cleared in every case, so hiding the entity and then destroying it removes the light only
    // once.
    light = nullptr;
}

void CLightEntity::SetLight(float radius, float red, float green, float blue) {
    lightRadius = radius;
    // The fraction is cut off: 127.9 is stored as 127.
    lightRed = int32_t(red);
    lightGreen = int32_t(green);
    lightBlue = int32_t(blue);
    // The old light must go first, because CreateLight overwrites the pointer and the old entry
    // could no longer be removed.
    RemoveLight();
    CreateLight();
    Start();
}

void CLightEntity::Render(bool, bool, int, bool) {
    // Comparing with the last place sent spares the list a call on each draw while the entity
    // stands still.
    if (!light || Vector3NearlyEqual(position, lightPosition)) return;
    lightPosition = position;
    if (NuvorLightList* lights = NuvorLightList::GetInstance())
        lights->MoveLight(light, gfx::Vector3(position.x, position.y, position.z));
}

void CLightEntity::OnVisible() {
    if (!light) CreateLight();
}

void CLightEntity::OnHidden() { RemoveLight(); }
// ---------------------------------------------------------------- siege building

bool CSiegeBuildingObject::ProcessState(int event, NuvorMessage* message, StateId* state) {
    return StateMachine::ProcessState(event, message, state);
}

void CSiegeBuildingObject::Update() { CBiotic::Update(); }

void CSiegeBuildingObject::Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) {
    EntityObjectClass::Render(drawInfo, drawCollisionBox, pass, mountInPass19);
}

void CSiegeBuildingObject::SetBuildingStatus(int32_t status) {
    m_buildingStatus = status;
    // Without an actor only the stored number changes.
    if (actor) actor->statusWord = status;
}

void CSiegeBuildingObject::InitUnnamed(const EntityKey* key, const std::string& title, const Vector3& position,
                                       const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState) {
    Init(key, title, std::string(), position, angles, scale, loadActorNow, startState);
}
