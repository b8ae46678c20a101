#pragma once
// The circular fences that skills 1070 and 1089 put around an entity. Entities bound to a fence
// (its owner while it carries the affect, and every entity that lists the owner among its linked
// entities) may not leave it; everybody else may not enter it. The manager corrects the local
// player's move targets, tells the movement code when a step would cross an edge, pulls bound
// entities back in, lays each fence as a terrain decal and forgets fences a few seconds after they
// end (timer 201 of the main window).
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "effectengine/KavelTerrainDecalPlane.h"
#include "platform/Window.h"

#include <cstdint>
#include <list>
#include <vector>

class EntityObjectClass;

class CircleFence {
public:
    float radius = 0.0f;
    Vector3 centre;
    EntityKey owner;
    uint32_t startTime = 0;  // millisecond tick
    uint32_t duration = 0;   // milliseconds
    std::list<CircleFence*> overlaps;
    KavelTerrainDecalPlane decal;

    // Horizontal test: on the circle counts as inside.
    bool ContainsXZ(const Vector3& p) const;
    bool Overlaps(const CircleFence& other) const;
    // Whether a point stays inside (bound entities) or outside (everybody else) of the fence.
    bool CheckStayInside(const Vector3& p) const { return ContainsXZ(p); }
    bool CheckStayOutside(const Vector3& p) const { return !ContainsXZ(p); }
};

class CircleFenceManager : public Singleton<CircleFenceManager> {
public:
    static constexpr uintptr_t kTimerId = 201;
    static constexpr uint32_t kTimerPeriodMs = 2000;
    static constexpr int32_t kExpiryGraceMs = 5000;
    static constexpr float kDecalRange = 35000.0f;
    static constexpr int kDecalTexture = 10;
    static constexpr int kMaxFencesAt = 50;

    // Starts the expiry timer on the main window.
    CircleFenceManager();
    virtual ~CircleFenceManager();

    // Null for an unknown kind or a level of 7 or more.
    CircleFence* CreateFence(EntityObjectClass* entity, uint16_t kind, uint8_t level, uint32_t startTime);
    void RemoveFence(const EntityKey& owner);
    void Clear();

    CircleFence* FindFenceByOwner(const EntityKey& key) const;
    CircleFence* FindFenceAt(float x, float y, float z) const;
    int CollectFencesAt(float x, float y, float z, CircleFence** out, int maximum) const;
    CircleFence* FindNearestFenceOutside(float x, float y, float z) const;
    const std::vector<CircleFence*>& Fences() const { return m_fences; }

    // The local player's move target corrected to the fence edges.
    Vector3 ClampMoveTarget(const Vector3& target) const;
    bool IsMoveBlocked(EntityObjectClass* entity);
    bool IsFenced(const EntityObjectClass* entity) const;
    bool IsInsideLinkedFences(const EntityObjectClass* entity) const;
    void PullBackLinked(EntityObjectClass* entity);
    bool PullInside(CircleFence* fence, EntityObjectClass* entity);
    // The two points where the line through the fence's centre, parallel to the move start -> end,
    // crosses its circle, each on the terrain's ground (the centre's height where no map piece
    // covers it). A move without horizontal change gives twice the edge point nearest the start.
    static void GetCrossPoints(const Vector3& start, const Vector3& end, const CircleFence& fence, Vector3 out[2]);

    // Once per frame each: lays and draws the decals of the fences near the camera and in view.
    void PlaceDecals();
    void DrawDecals();

    bool StartTimer();
    bool IsTimerRunning() const { return m_timerRunning; }
    void RemoveExpired();

private:
    template <typename Fn>
    void ForEachVisibleFence(Fn fn);

    std::vector<CircleFence*> m_fences;
    bool m_timerRunning = false;
};

// The timer callback: RemoveExpired for WM_TIMER of timer 201.
void FenceTimerProc(plat::WindowHandle window, uint32_t message, uintptr_t id, uint32_t time);
