#pragma once
// The one physics service: puts points on the ground (terrain or a collision object standing on
// it), casts rays against collision shapes and the terrain, tests short straight moves, and moves
// networked entities over the collision triangles and the terrain each frame. It owns no world
// data: the terrain answers through PhysicsTerrain, the entities through the scene graph.
#include "Actor/CollisionGeometry.h"
#include "EntityManager/MovementRecord.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <vector>

class EntityObjectClass;

// What the physics asks of the loaded terrain.
class PhysicsTerrain {
public:
    virtual ~PhysicsTerrain() = default;
    // False (height 0) where no loaded map piece covers the point.
    virtual bool GetHeight(float x, float z, float* height) const = 0;
    // False ((0, 1, 0)) where no loaded map piece covers the point.
    virtual bool GetNormal(float x, float z, gfx::Vector3* normal) const = 0;
    // The spacing of the height grid.
    virtual float GetCellSize() const = 0;
};

// Squared distance from the point to the segment (start, vector); the parameter when asked.
float PointSegmentDistanceSq(const gfx::Vector3& point, const gfx::Vector3& start, const gfx::Vector3& segment,
                             float* parameter);

class PhysicsClass : public Singleton<PhysicsClass> {
public:
    PhysicsClass() = default;
    virtual ~PhysicsClass() = default;

    // The terrain of the loaded map (none: no point is covered).
    void SetTerrain(const PhysicsTerrain* terrain) { m_terrain = terrain; }
    const PhysicsTerrain* GetTerrain() const { return m_terrain; }

    // The ground under the point within the probe height above it down to 1000 below: a collision
    // object at or above the terrain wins. Without terrain the point stays and the normal is up.
    void SnapToGround(EntityKey ignore, Vector3& position, Vector3* normal, int probeHeight);
    bool SnapToGroundAbove(EntityKey ignore, Vector3& position, Vector3* normal, float probeHeight);
    // True when the terrain gave the height.
    bool SnapToGroundTerrainTest(EntityKey ignore, Vector3& position, Vector3* normal, float probeHeight);

    EntityObjectClass* RayCastStatic(EntityKey ignore, const gfx::Vector3& from, const gfx::Vector3& to,
                                     gfx::Vector3* hit, float* distance, gfx::Vector3* normal);
    EntityObjectClass* RayCastEntities(EntityKey ignore, const gfx::Vector3& from, const gfx::Vector3& to,
                                       gfx::Vector3* hit, float* distance, gfx::Vector3* normal);
    static bool RayCastTerrain(const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* hit, float* distance,
                               bool debugDraw);
    // 'to' becomes the hit point of what was picked (entity or terrain); met (when given) tells
    // whether the ray met anything at all, 'to' staying its end when not.
    EntityObjectClass* RayPickEntity(EntityKey ignore, const gfx::Vector3& from, gfx::Vector3& to,
                                     gfx::Vector3* normal, bool* met = nullptr);
    // The terrain or static model (a roof, a wall, a building) the segment meets first, the figures
    // left to the caller: 'to' becomes the point met, met tells whether anything was; the model met,
    // or null for the terrain and for nothing.
    EntityObjectClass* RayPickStatic(EntityKey ignore, const gfx::Vector3& from, gfx::Vector3& to, gfx::Vector3* normal,
                                     bool* met);
    void CollectStaticObjects(EntityKey ignore, const gfx::Vector3& from, const gfx::Vector3& to,
                              std::vector<EntityObjectClass*>& out);
    bool MoveUntilBlocked(EntityKey ignore, const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* result,
                          bool keepHeight, float backOff);

    // One frame of an entity's walk towards the record's target; false when the mover is unknown
    // or the walk failed (the mover then stays and stops).
    bool MoveEntity(MovementRecord& record, double elapsed);
    void GatherCollisionTriangles(const MovementRecord& record, std::vector<Triangle*>& list,
                                  const gfx::Vector3& cubeMin, const gfx::Vector3& cubeMax);
    Triangle* BuildTerrainMesh(std::vector<Triangle*>& list, const gfx::Vector3& start, const gfx::Vector3& cubeMin,
                               const gfx::Vector3& cubeMax);
    static void BuildTerrainCellTriangles(std::vector<Triangle*>& list, int cellX, int cellZ, int cellSize);
    static void BuildTerrainTrianglesAlongSegment(std::vector<Triangle*>& list, const gfx::Vector3& from,
                                                  const gfx::Vector3& to);
    // Gives a per-frame list back to the main pool (neighbour links cleared).
    static void ReleaseTriangles(std::vector<Triangle*>& list);

private:
    // The gathering; given the bounds the walk stays within, the moving boxes the walker cannot meet
    // this step are left out and linked says whether everything gathered came linked as the stitching
    // would link it. What the whole gathering gives (the count of its triangles) either way. The
    // triangles the list holds as copies of its own are appended to owned too.
    size_t Gather(const MovementRecord& record, std::vector<Triangle*>& list, std::vector<Triangle*>& owned,
                  const gfx::Vector3& cubeMin, const gfx::Vector3& cubeMax, const gfx::Vector3* reachMin,
                  const gfx::Vector3* reachMax, bool* linked);
    // Whether the walker's ground search meets the terrain under the position.
    static bool StandsOnTerrain(const std::vector<Triangle*>& terrain, const gfx::Vector3& position);
    bool TerrainHeight(float x, float z, float* height) const;
    // The ground between the two heights at the point: true when the terrain gave it.
    bool SnapBetween(EntityKey ignore, Vector3& position, Vector3* normal, float top, float bottom,
                     float terrainHeight);
    const PhysicsTerrain* m_terrain = nullptr;
    // The movement step's lists, kept from step to step for their room.
    std::vector<Triangle*> m_list, m_terrainList, m_owned;
};
