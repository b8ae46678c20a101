#pragma once
// Test kit of the collision and movement issue: the collision-file writer (from the file's byte
// table: int32 count, then nine float32 per triangle), walker meshes made of pooled triangles,
// plane terrains (flat or tilted, with holes), entities with real box and model shapes, and a
// fixed-step frame harness for the movement step.
#include "Actor/CollisionGeometry.h"
#include "Actor/Physics.h"
#include "Network/NuvorID.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EntityObjectClass;
class NetEntityClass2;
class SceneGraphClass;

namespace kit {

class EntityWorld;

using TriangleCorners = std::array<float, 9>;

// The collision file's bytes; the count may be given apart from the triangles (damaged files).
std::string CollisionFileBytes(const std::vector<TriangleCorners>& triangles);
std::string CollisionFileBytes(int32_t count, const std::vector<TriangleCorners>& triangles);

// Triangles taken from the main pool, given back (links cleared) with the mesh.
class WalkerMesh {
public:
    WalkerMesh() = default;
    ~WalkerMesh();
    WalkerMesh(const WalkerMesh&) = delete;
    WalkerMesh& operator=(const WalkerMesh&) = delete;

    Triangle* Add(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c, uint32_t attribute);
    // Two triangles over the quad a, b, c, d (a-b-d-c around), normal (a - c) x (b - a) side.
    void Quad(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c, const gfx::Vector3& d,
              uint32_t attribute);
    // A grid of square cells on the plane y = height, x in [x0, x1], z in [z0, z1], facing up.
    void Floor(float x0, float z0, float x1, float z1, float height, float cell, uint32_t attribute);
    // A wall across x = x, facing -x (towards smaller x), z in [z0, z1], y in [y0, y1].
    void WallFacingMinusX(float x, float z0, float z1, float y0, float y1, uint32_t attribute);
    std::vector<Triangle*>& List() { return m_list; }

private:
    std::vector<Triangle*> m_list;
};

// Height = baseHeight + slopeX * x + slopeZ * z inside [min, max) (x and z), minus the holes.
class PlaneTerrain : public PhysicsTerrain {
public:
    PlaneTerrain(float baseHeight = 0.0f, float cell = 100.0f) : m_base(baseHeight), m_cell(cell) {}
    bool GetHeight(float x, float z, float* height) const override;
    bool GetNormal(float x, float z, gfx::Vector3* normal) const override;
    float GetCellSize() const override { return m_cell; }

    float slopeX = 0.0f, slopeZ = 0.0f;
    float minX = -100000.0f, minZ = -100000.0f, maxX = 100000.0f, maxZ = 100000.0f;
    // Points inside any of these rectangles (x0, z0, x1, z1) have no terrain.
    std::vector<std::array<float, 4>> holes;

private:
    float m_base, m_cell;
};

// Installs a terrain in the physics service for the scope.
class TerrainScope {
public:
    TerrainScope(PhysicsClass& physics, const PhysicsTerrain& terrain);
    ~TerrainScope();

private:
    PhysicsClass& m_physics;
};

// A box entity (template collision kind 1, moving flag as given, a loaded actor, a real box)
// filed in the scene graph.
EntityObjectClass* InsertBoxEntity(EntityWorld& world, int kind, uint32_t subType, uint32_t id, const Vector3& at,
                                   const Vector3& boxMin, const Vector3& boxMax, bool moving, int life = 100);
// A net entity (a mover) without shape, filed in the scene graph.
EntityObjectClass* InsertMover(EntityWorld& world, int kind, uint32_t id, const Vector3& at);

// Runs the movement step with a fixed frame time; stops at the first failure. The frames run.
int RunFrames(PhysicsClass& physics, MovementRecord& record, double dt, int frames);

// A crowd of players running among each other, as the movement step meets the load players in the
// client: each a player with a player's moving box, running (a state in which the others walk round
// it) at 600 a second to a point within `spread` of the middle, and to a new one every 30 steps (1.5 s
// at 20 steps a second; the runners' turns spread over those steps), from a seeded sequence of its own.
// The world needs its physics, prediction and terrain; the crowd leaves the scene with it.
class RunningCrowd {
public:
    static constexpr float kSpeed = 600.0f;
    static constexpr int kStepsPerTarget = 30;
    RunningCrowd(EntityWorld& world, size_t count, const Vector3& middle, float spread, uint32_t seed = 7);
    ~RunningCrowd();
    RunningCrowd(const RunningCrowd&) = delete;
    RunningCrowd& operator=(const RunningCrowd&) = delete;
    // One game step of every runner (NetEntityClass2::StepTowardTarget), new targets given when due.
    void Step(double seconds);
    std::vector<Vector3> Positions() const;
    size_t Size() const { return m_runners.size(); }

private:
    Vector3 NextPoint();
    EntityWorld& m_world;
    std::vector<NetEntityClass2*> m_runners;
    Vector3 m_middle;
    float m_spread;
    uint32_t m_random;
    int m_step = 0;
};

}  // namespace kit
