/*
 * Builds collision scenes for tests: file bytes, pooled triangle meshes, an analytic plane
 * terrain, entities filed in a scene graph and a crowd that keeps moving. Floors and walls are cut
 * into quads, and quads into triangles drawn from the main pool, which the mesh hands back when it
 * dies. A terrain reaches the physics only while its scope lives. The crowd builds its runners
 * through the box-entity helper and draws all their points from one seeded sequence, so the order
 * of the draws decides every path.
 */
#include "support/CollisionKit.h"

#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "Actor/TrianglePools.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/NetEntity2.h"
#include "EntityManager/EntityFactory.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"

#include <cmath>

namespace kit {

std::string CollisionFileBytes(int32_t count, const std::vector<TriangleCorners>& triangles) {
    LeBytes bytes;
    // Written as given and never checked against the list, so count 5 with two triangles yields a
    // header of 5 and 72 bytes of corners.
    bytes.I32(count);
    for (const TriangleCorners& t : triangles)
        for (float v : t) bytes.F32(v);
    return bytes.Str();
}

std::string CollisionFileBytes(const std::vector<TriangleCorners>& triangles) {
    return CollisionFileBytes(int32_t(triangles.size()), triangles);
}

WalkerMesh::~WalkerMesh() { PhysicsClass::ReleaseTriangles(m_list); }

Triangle* WalkerMesh::Add(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c, uint32_t attribute) {
    Triangle* t = PhysicsTrianglePools::Main().Alloc();
    t->SetVertices(a, b, c);
    t->Update(attribute);
    t->ClearNeighbours();
    m_list.push_back(t);
    return t;
}

void WalkerMesh::Quad(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c, const gfx::Vector3& d,
                      uint32_t attribute) {
    Add(a, b, c, attribute);
    // Shares the edge b-c and keeps the winding of the first triangle, so both normals point the
    // same way.
    Add(b, d, c, attribute);
}

void WalkerMesh::Floor(float x0, float z0, float x1, float z1, float height, float cell, uint32_t attribute) {
    // The half unit keeps rounding in the summed steps from adding a sliver at the far edge; a
    // remainder that thin stays uncovered. The cell must be positive or the loops do not end. With
    // x from 0 to 250 and cell 100, the last column is clipped to 200-250.
    for (float z = z0; z < z1 - 0.5f; z += cell)
        for (float x = x0; x < x1 - 0.5f; x += cell) {
            const float xe = std::fmin(x + cell, x1), ze = std::fmin(z + cell, z1);
            Quad({x, height, z}, {x, height, ze}, {xe, height, z}, {xe, height, ze}, attribute);
        }
}

void WalkerMesh::WallFacingMinusX(float x, float z0, float z1, float y0, float y1, uint32_t attribute) {
    Quad({x, y0, z0}, {x, y0, z1}, {x, y1, z0}, {x, y1, z1}, attribute);
}

bool PlaneTerrain::GetHeight(float x, float z, float* height) const {
    *height = 0.0f;
    // Written as a negated "inside" test so that a NaN coordinate also counts as outside. The
    // height is then already 0.
    if (!(x >= minX && x < maxX && z >= minZ && z < maxZ)) return false;
    for (const auto& h : holes)
        if (x >= h[0] && x <= h[2] && z >= h[1] && z <= h[3]) return false;
    *height = m_base + slopeX * x + slopeZ * z;
    return true;
}

bool PlaneTerrain::GetNormal(float x, float z, gfx::Vector3* normal) const {
    float h;
    *normal = gfx::Vector3(0.0f, 1.0f, 0.0f);
    // Shares the bounds and holes of the height query; on failure the normal stays straight up.
    if (!GetHeight(x, z, &h)) return false;
    *normal = gfx::Vector3(-slopeX, 1.0f, -slopeZ).Normalized();
    return true;
}

TerrainScope::TerrainScope(PhysicsClass& physics, const PhysicsTerrain& terrain) : m_physics(physics) {
    m_physics.SetTerrain(&terrain);
}
// Leaves no terrain set, not the previous one, so scopes should not be nested.
TerrainScope::~TerrainScope() { m_physics.SetTerrain(nullptr); }

EntityObjectClass* InsertBoxEntity(EntityWorld& world, int kind, uint32_t subType, uint32_t id, const Vector3& at,
                                   const Vector3& boxMin, const Vector3& boxMax, bool moving, int life) {
    const uint32_t type = uint32_t(kind) << 16 | subType;
    // Only the first entity of a type sets the moving flag; later calls with the same kind and
    // subtype keep that template.
    if (!world.Templates().FindScript(type)) world.AddTemplate(type, 50.0f, 1).MoveType = moving ? 1 : 0;
    EntityObjectClass* e = EntityBuilder(kind, subType, id).At(at.x, at.y, at.z).Life(life).Build();
    e->categoryMask |= kCategoryAnimated;
    auto actor = std::make_unique<SwitchActor>(e);
    actor->loaded = true;
    e->actor = std::move(actor);
    auto box = std::make_unique<CBoxCollisionBase>();
    box->SetBox(boxMin, boxMax, e);
    const float dx = boxMax.x - boxMin.x, dy = boxMax.y - boxMin.y, dz = boxMax.z - boxMin.z;
    // The full diagonal, not half: the player box of 80 x 170 x 80 gives about 204.
    box->boundingRadius = std::sqrt(dx * dx + dy * dy + dz * dz);
    e->collisionBase = std::move(box);
    world.Scene().InsertEntity(e);
    return e;
}

EntityObjectClass* InsertMover(EntityWorld& world, int kind, uint32_t id, const Vector3& at) {
    EntityObjectClass* e = EntityBuilder(kind, 1, id).At(at.x, at.y, at.z).Build();
    auto actor = std::make_unique<SwitchActor>(e);
    actor->loaded = true;
    e->actor = std::move(actor);
    world.Scene().InsertEntity(e);
    return e;
}

int RunFrames(PhysicsClass& physics, MovementRecord& record, double dt, int frames) {
    int run = 0;
    while (run < frames) {
        ++run;
        // The failing frame is counted: a failure in the third of 10 returns 3, and one in the
        // last returns 10.
        if (!physics.MoveEntity(record, dt)) break;
    }
    return run;
}

RunningCrowd::RunningCrowd(EntityWorld& world, size_t count, const Vector3& middle, float spread, uint32_t seed)
    : m_world(world), m_middle(middle), m_spread(spread), m_random(seed) {
    // The players' box: the body that stops walks, 80 across and 170 high.
    const Vector3 boxMin(-40.0f, 0.0f, -40.0f), boxMax(40.0f, 170.0f, 40.0f);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 at = NextPoint();
        EntityObjectClass* e =
            InsertBoxEntity(world, EntityKinds::kPlayer, 0x80, uint32_t(1000 + i), at, boxMin, boxMax, true);
        auto* runner = dynamic_cast<NetEntityClass2*>(e);
        if (!runner) continue;
        runner->currentState = StateId(0x60001);
        const Vector3 to = NextPoint();
        runner->SetMoveTarget(to.x, to.y, to.z, 0, 1);
        m_runners.push_back(runner);
    }
}

RunningCrowd::~RunningCrowd() {
    for (NetEntityClass2* runner : m_runners) {
        // Out of the scene first, so the graph holds no released entity.
        m_world.Scene().RemoveEntity(runner);
        if (CEntityFactory* factory = CEntityFactory::GetInstance()) factory->ReleaseEntity(runner);
    }
}

Vector3 RunningCrowd::NextPoint() {
    // The C runtime's classic sequence, the same on every machine.
    const auto next = [this] {
        // Unsigned wraparound is part of the sequence. Seed 7 gives 0.597 as its first draw.
        m_random = m_random * 1103515245u + 12345u;
        return float((m_random >> 16) & 0x7FFF) / 32767.0f;
    };
    // The square root spreads points evenly over the disc instead of crowding the middle: a draw
    // of 0.25 reaches half the spread.
    const float angle = next() * 6.2831853f, reach = std::sqrt(next()) * m_spread;
    return Vector3(m_middle.x + reach * std::cos(angle), m_middle.y, m_middle.z + reach * std::sin(angle));
}

void RunningCrowd::Step(double seconds) {
    ++m_step;
    for (size_t i = 0; i < m_runners.size(); ++i) {
        NetEntityClass2* runner = m_runners[i];
        // The index staggers the turns: runner 29 is due at step 1, runner 0 at step 30.
        if ((m_step + int(i)) % kStepsPerTarget == 0) {
            const Vector3 to = NextPoint();
            runner->SetMoveTarget(to.x, to.y, to.z, 0, 1);
        }
        runner->StepTowardTarget(kSpeed, seconds);
    }
}

std::vector<Vector3> RunningCrowd::Positions() const {
    std::vector<Vector3> out;
    out.reserve(m_runners.size());
    for (const NetEntityClass2* runner : m_runners) out.push_back(runner->position);
    return out;
}

}  // namespace kit
