#pragma once
// What lies under the mouse cursor in the world: a ray from the camera through the cursor. For the
// ground and the static models it starts close to the player, so that walls and roofs between the
// camera and the player are ignored (the physics layer gives the first of them on it); figures are
// met from the camera by their drawn bodies, a figure's name drawn under the cursor picks that
// figure, and the entity passes a kind filter.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "platform/gfx/Math.h"

#include <cstdint>

class EntityObjectClass;

class MousePickerClass : public Singleton<MousePickerClass> {
public:
    static constexpr float kRayLength = 20000.0f;
    static constexpr float kRayStart = 50.0f;

    MousePickerClass() = default;
    virtual ~MousePickerClass() = default;

    // The entity under the cursor (null when none or filtered out) and the world point under the
    // cursor. With moveTarget the player's current target follows: the entity's key, or none for
    // ground. False while there is no player or no cursor ray, or when the ray meets nothing (the
    // sky: no ground point).
    virtual bool PickUnderCursor(bool moveTarget, EntityObjectClass*& entity, Vector3& ground);
    // The hover pick of every tick: the nearest entity whose bounds the ray meets, among the
    // entities within the ray's length of its start; no key or point is stored.
    virtual EntityObjectClass* PickEntityUnderCursor();

    // The hover picks since the last call: their time, and how many figures' triangles they tested.
    struct PickCounts {
        double seconds = 0.0;
        int64_t picks = 0;
        int64_t bodies = 0;
    };
    PickCounts TakePickCounts();

    // With "SHOW_COLLISION" on, the last picked entity's template name, kind, sub-type and collision
    // radius over it; off, the kept entity is dropped.
    void DrawCollisionDebug(double showCollision);
    const EntityKey& GetDebugKey() const { return m_debugKey; }

    const EntityKey& GetPickedKey() const { return m_pickedKey; }
    const gfx::Vector3& GetRayStart() const { return m_rayStart; }
    const gfx::Vector3& GetHitNormal() const { return m_hitNormal; }
    const Vector3& GetPickPoint() const { return m_pickPoint; }

    // The kinds a pick may answer: players the local player sees, monsters, NPCs, ground items and
    // the kinds acted on by clicks.
    static bool PassesKindFilter(EntityObjectClass* entity);
    // The highlight light of the interactive entity picked last: 150 up, 200 toward the camera.
    struct HighlightLight {
        EntityKey entity;
        Vector3 position;
        Vector3 colour;
        Vector3 attenuation;
        float intensity = 0.0f;
        float range = 0.0f;
        bool on = false;
        bool second = false;
    };
    const HighlightLight& GetHighlightLight() const { return m_highlight; }
    void LightPicked(EntityObjectClass* entity);

private:
    // Start and end of the cursor ray; false without a player, camera or cursor. nearStart is the
    // start by the camera, start the one moved up to before the player for walls and roofs.
    bool CursorRay(gfx::Vector3& start, gfx::Vector3& end, gfx::Vector3& direction, gfx::Vector3& nearStart) const;
    // The nearest figure whose drawn body the segment meets (interactiveOnly: of the kinds the
    // pointer's hover names), with the point, its distance from start and the normal there.
    EntityObjectClass* FigureOnRay(const gfx::Vector3& start, const gfx::Vector3& end, bool interactiveOnly,
                                   gfx::Vector3& hit, float& distance, gfx::Vector3& normal) const;
    // The figure whose name block, as last drawn, lies under the cursor (the nearest to the eye of
    // several), with its distance from the eye; null when none.
    EntityObjectClass* LabelledUnderCursor(const gfx::Vector3& eye, float& distance) const;
    // Moves the point of an entity hit where the player should walk to, by its category bits and
    // shape: past a character, past a small client object or a walkable static top, out from a
    // wall of a model-collision object.
    void AdjustPickPoint(EntityObjectClass* hit, const gfx::Vector3& direction, const gfx::Vector3& normal,
                         Vector3& point) const;

    gfx::Vector3 m_rayStart;
    EntityKey m_pickedKey;
    HighlightLight m_highlight;
    gfx::Vector3 m_hitNormal;
    Vector3 m_pickPoint;
    // Found again by key for each label: the entity may be gone by then.
    EntityKey m_debugKey;
    mutable PickCounts m_counts;
};
