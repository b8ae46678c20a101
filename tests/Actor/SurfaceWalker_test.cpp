// The movement step and the surface walker on hand-made meshes and plane terrains.
#include "Actor/CollisionBase.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Actor/SurfaceWalker.h"
#include "Actor/TrianglePools.h"
#include "EntityManager/WorldServices.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/TargetSelect.h"
#include "support/CollisionKit.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

using V = gfx::Vector3;
using kit::WalkerMesh;

namespace {

constexpr uint32_t kTerrain = TriangleAttr::kTerrain;
constexpr uint32_t kModel = TriangleAttr::kModel;

struct WalkResult {
    int result;
    V at;
};

WalkResult WalkOn(SurfaceWalker& walker, WalkerMesh& mesh, const V& from, const V& to, float budget,
                  Triangle* start = nullptr) {
    V out = from;
    const int r = walker.Walk(from, to, &out, budget, mesh.List(), start);
    return {r, out};
}

// A ramp rising towards +x from x = 0 at height h0 by the angle (degrees), z in [z0, z1], cell by cell.
void Ramp(WalkerMesh& mesh, float h0, float degrees, float length, float z0, float z1, float cell, uint32_t attr) {
    const float a = degrees * 3.14159265358979f / 180.0f;
    const float x1 = length * std::cos(a), y1 = h0 + length * std::sin(a);
    for (float z = z0; z < z1 - 0.5f; z += cell)
        mesh.Quad({0, h0, z}, {0, h0, z + cell}, {x1, y1, z}, {x1, y1, z + cell}, attr);
}

}  // namespace

TEST(SurfaceWalkerSteps, AFlatWalkStopsOnTheTargetAndATargetAboveGivesNoDirection) {
    WalkerMesh mesh;
    mesh.Floor(-300, -300, 300, 300, 100, 100, kTerrain);
    SurfaceWalker walker;
    const WalkResult r = WalkOn(walker, mesh, {0, 100, 0}, {130, 100, 40}, 1000);
    ASSERT_EQ(r.result, SurfaceWalker::kSuccess);
    EXPECT_NEAR(r.at.x, 130, 1e-2f);
    EXPECT_NEAR(r.at.z, 40, 1e-2f);
    EXPECT_EQ(walker.lastPosition, r.at);
    // Straight above: stays, success.
    SurfaceWalker still;
    const WalkResult up = WalkOn(still, mesh, {10, 100, 10}, {10, 500, 10}, 100);
    ASSERT_EQ(up.result, SurfaceWalker::kSuccess);
    EXPECT_EQ(up.at, V(10, 100, 10));
    // Budget short of the target: stops after the budget.
    SurfaceWalker shortWalk;
    const WalkResult part = WalkOn(shortWalk, mesh, {0, 100, 0}, {200, 100, 0}, 50);
    ASSERT_EQ(part.result, SurfaceWalker::kSuccess);
    EXPECT_NEAR(part.at.x, 50, 1e-2f);
}

TEST(SurfaceWalkerSteps, ModelSlopesUpTo59AreWalkedAnd60Blocks) {
    for (float degrees : {59.0f, 60.0f}) {
        WalkerMesh mesh;
        mesh.Floor(-300, -300, 0, 300, 100, 100, kModel);
        Ramp(mesh, 100, degrees, 200, -300, 300, 100, kModel);
        Triangle* ramp = mesh.List().back();
        if (degrees == 60.0f) {
            ASSERT_GE(ramp->SlopeDegrees(), 60.0f);
            EXPECT_TRUE(SurfaceWalker::IsBlocking(*ramp));
        } else {
            EXPECT_TRUE(SurfaceWalker::IsWalkable(*ramp));
        }
        SurfaceWalker walker;
        const WalkResult r = WalkOn(walker, mesh, {-100, 100, 50}, {300, 100, 50}, 200);
        if (degrees == 59.0f) {
            ASSERT_EQ(r.result, SurfaceWalker::kSuccess);
            EXPECT_GT(r.at.y, 150.0f);
        } else {
            EXPECT_LE(r.at.x, 0.001f);
            EXPECT_NEAR(r.at.y, 100.0f, 1e-3f);
        }
    }
    // Terrain of any slope is walked.
    Triangle steep;
    steep.SetVertices({0, 0, 0}, {0, 0, 10}, {1, 100, 0});
    steep.Update(kTerrain);
    EXPECT_TRUE(SurfaceWalker::IsWalkable(steep));
    EXPECT_FALSE(SurfaceWalker::IsBlocking(steep));
}

TEST(SurfaceWalkerSteps, RunningIntoTheMoversTargetStopsInsteadOfSliding) {
    for (uint32_t wall : {TriangleAttr::kTarget, TriangleAttr::kStaticBox}) {
        WalkerMesh mesh;
        mesh.Floor(-300, -300, 300, 300, 100, 100, kTerrain);
        mesh.WallFacingMinusX(50, -300, 300, 50, 300, wall);
        SurfaceWalker walker;
        const WalkResult r = WalkOn(walker, mesh, {0, 100, 0}, {200, 100, 100}, 150);
        ASSERT_EQ(r.result, SurfaceWalker::kSuccess) << wall;
        EXPECT_NEAR(r.at.x, 50, 1e-2f) << wall;
        if (wall == TriangleAttr::kTarget)
            EXPECT_NEAR(r.at.z, 25, 1e-2f);  // stopped where it met it
        else
            EXPECT_GT(r.at.z, 30.0f);        // slid along it
    }
}

TEST(SurfaceWalkerSteps, AHoleUnderThePathFailsAndTenIterationsAreTheLimit) {
    WalkerMesh holed;
    holed.Floor(-100, -100, 100, 100, 100, 100, kTerrain);
    SurfaceWalker walker;
    // The mesh ends at x = 100: walking on beyond it fails.
    EXPECT_EQ(WalkOn(walker, holed, {0, 100, 50}, {400, 100, 50}, 300).result, SurfaceWalker::kFailure);
    // Nothing under the walker at all.
    WalkerMesh empty;
    SurfaceWalker lost;
    EXPECT_EQ(WalkOn(lost, empty, {0, 100, 0}, {100, 100, 0}, 50).result, SurfaceWalker::kFailure);

    // Cells of 10 make one walk cross more than ten triangles; cells of 100 do not.
    for (float cell : {10.0f, 100.0f}) {
        WalkerMesh mesh;
        mesh.Floor(-200, -200, 200, 200, 100, cell, kTerrain);
        SurfaceWalker w;
        const int r = WalkOn(w, mesh, {1, 100, 55}, {150, 100, 55}, 140).result;
        EXPECT_EQ(r, cell == 10.0f ? SurfaceWalker::kFailure : SurfaceWalker::kSuccess) << cell;
    }
}

TEST(SurfaceWalkerSteps, EdgesWithinATenThousandthAreStitched) {
    for (float offset : {0.00005f, 0.001f}) {
        WalkerMesh mesh;
        Triangle* a = mesh.Add({0, 1, 0}, {0, 1, 1}, {1, 1, 0}, kTerrain);
        Triangle* b = mesh.Add({0 + offset, 1, 1 + offset}, {1, 1, 1}, {1 + offset, 1, 0}, kTerrain);
        SurfaceWalker walker;
        V hit;
        walker.FindGround(mesh.List(), {0.2f, 1, 0.2f}, &hit);
        if (offset < 0.0001f) {
            EXPECT_EQ(a->neighbour[1], b);
            EXPECT_EQ(a->neighbourEdge[1], 2);
            EXPECT_EQ(b->neighbour[2], a);
            EXPECT_EQ(b->neighbourEdge[2], 1);
        } else {
            EXPECT_EQ(a->neighbour[1], nullptr);
            EXPECT_EQ(b->neighbour[2], nullptr);
        }
    }
}

namespace {

// A step of the given height at x = 50 across z in [-200, 200]: a lower floor (x < 50), the riser
// facing -x and an upper floor (x > 50), all model triangles with shared edges.
void Ledge(WalkerMesh& mesh, float height) {
    mesh.Floor(-200, -200, 50, 200, 100, 50, kModel);
    for (float z = -200; z < 199; z += 50) mesh.WallFacingMinusX(50, z, z + 50, 100, 100 + height, kModel);
    mesh.Floor(50, -200, 300, 200, 100 + height, 50, kModel);
}

}  // namespace

TEST(SurfaceWalkerSteps, ALedgeOf50IsSteppedAnd51IsNot) {
    for (float height : {50.0f, 51.0f}) {
        WalkerMesh mesh;
        Ledge(mesh, height);
        SurfaceWalker walker;
        const WalkResult r = WalkOn(walker, mesh, {0, 100, 25}, {200, 100, 25}, 120);
        if (height == 50.0f) {
            ASSERT_EQ(r.result, SurfaceWalker::kSuccess);
            EXPECT_NEAR(r.at.y, 150, 1e-3f);
            EXPECT_GT(r.at.x, 50.0f);
        } else {
            EXPECT_LE(r.at.x, 50.001f);
            EXPECT_NEAR(r.at.y, 100, 1e-3f);
        }
    }
}

TEST(SurfaceWalkerSteps, AlongAFallingLedgeTheStepIsTakenWhereTheRiseIs50) {
    // A riser at x = 50 whose top falls from 160 at z = -200 to 140 at z = 200, and the top beyond.
    WalkerMesh mesh;
    Triangle* floor = mesh.Add({-100, 100, -200}, {-100, 100, 200}, {50, 100, -200}, kModel);
    mesh.Add({-100, 100, 200}, {50, 100, 200}, {50, 100, -200}, kModel);
    Triangle* riser = mesh.Add({50, 100, -200}, {50, 100, 200}, {50, 160, -200}, kModel);
    mesh.Add({50, 100, 200}, {50, 140, 200}, {50, 160, -200}, kModel);
    Triangle* top = mesh.Add({50, 160, -200}, {50, 140, 200}, {300, 160, -200}, kModel);
    mesh.Add({50, 140, 200}, {300, 140, 200}, {300, 160, -200}, kModel);
    SurfaceWalker walker;
    V hit;
    walker.FindGround(mesh.List(), {0, 100, 0}, &hit);  // stitches the links
    walker.ground = floor;
    walker.contact = riser;
    V out;
    float fraction = -1;
    // The rise is 55 where the walker stands and 45 at the step's end: half way it is 50.
    ASSERT_TRUE(walker.StepOver({50, 100, -100}, {50, 100, 100}, &out, &fraction));
    EXPECT_NEAR(fraction, 0.5f, 1e-4f);
    EXPECT_NEAR(out.y, 150, 1e-2f);
    EXPECT_NEAR(out.z, 0, 1e-1f);
    EXPECT_EQ(walker.ground, top);
    // Where the rise is 50 at once the walker steps without cost.
    walker.ground = floor;
    walker.contact = riser;
    ASSERT_TRUE(walker.StepOver({50, 100, 0}, {50, 100, 50}, &out, &fraction));
    EXPECT_EQ(fraction, 0.0f);
    EXPECT_NEAR(out.y, 150, 1e-2f);
    // Rising everywhere above 50 along the step: no step.
    walker.ground = floor;
    walker.contact = riser;
    EXPECT_FALSE(walker.StepOver({50, 100, -180}, {50, 100, -120}, &out, &fraction));
}

TEST(SurfaceWalkerSteps, WalkingOffALedgeFallsAndLandsInTheNextFrame) {
    WalkerMesh mesh;
    mesh.Floor(-200, -200, 50, 200, 300, 50, kModel);
    // The drop's face, facing +x, from the upper floor's edge down to the lower floor.
    for (float z = -200; z < 199; z += 50) mesh.Quad({50, 300, z}, {50, 300, z + 50}, {50, 100, z}, {50, 100, z + 50}, kModel);
    mesh.Floor(50, -200, 400, 200, 100, 50, kModel);
    Triangle* face = mesh.List()[80];
    ASSERT_GT(face->UnitNormal().x, 0.99f);

    SurfaceWalker walker;
    walker.speed = 500;
    // The budget ends soon after the edge: the walker is falling.
    WalkResult r = WalkOn(walker, mesh, {0, 300, 25}, {300, 300, 25}, 60);
    ASSERT_EQ(r.result, SurfaceWalker::kSuccess);
    ASSERT_TRUE(walker.IsFalling());
    EXPECT_EQ(walker.fallStart, V(50, 300, 25));
    EXPECT_NEAR(walker.fallVelocity.x, 0.1f * 500, 1e-3f);
    const int steps = walker.fallSteps;
    ASSERT_GT(steps, 0);
    const float t = 0.004f * steps;
    EXPECT_NEAR(r.at.x, 50 + 50 * t, 1e-3f);
    EXPECT_NEAR(r.at.y, 300 - 500 * t * t, 1e-2f);
    // The next frame goes on along the same curve and lands on the lower floor.
    r = WalkOn(walker, mesh, r.at, {300, 300, 25}, 1000);
    ASSERT_EQ(r.result, SurfaceWalker::kSuccess);
    EXPECT_FALSE(walker.IsFalling());
    EXPECT_NEAR(r.at.y, 100, 1e-2f);
    EXPECT_GT(r.at.x, 50.0f);
}

// ---------------------------------------------------------------------------------------------
// The movement step

namespace {

class MovementWorld : public ::testing::Test {
protected:
    MovementWorld() : scope(physics, terrain) {
        mover = dynamic_cast<NetEntityClass2*>(kit::InsertMover(world, EntityKinds::kMonster, 7, {0, 100, 0}));
        record.key = mover->key;
        record.position = Vector3(50, 100, 50);
        record.target = Vector3(5000, 100, 50);
        record.forwardSpeed = 100;
    }
    ~MovementWorld() override {
        for (EntityObjectClass* e : obstacles) {
            world.Scene().RemoveEntity(e);
            CEntityFactory::GetInstance()->ReleaseEntity(e);
        }
    }
    kit::EntityWorld world;
    std::vector<EntityObjectClass*> obstacles;
    PhysicsClass physics;
    PlayerPredictionClass prediction;
    kit::PlaneTerrain terrain{100.0f};
    kit::TerrainScope scope;
    NetEntityClass2* mover = nullptr;
    MovementRecord record;
};

}  // namespace

TEST_F(MovementWorld, TheFrameTimeIsClampedAndStandingStillChangesNothing) {
    ASSERT_NE(mover, nullptr);
    const struct {
        double dt;
        float moved;
    } cases[] = {{1.0, 50}, {0.001, 2}, {0.25, 25}};
    for (const auto& c : cases) {
        record.position = Vector3(50, 100, 50);
        ASSERT_TRUE(physics.MoveEntity(record, c.dt));
        EXPECT_NEAR(record.position.x, 50 + c.moved, 1e-2f) << c.dt;
        EXPECT_NEAR(record.position.y, 100, 1e-3f);
    }
    record.position = Vector3(50, 100, 50);
    record.forwardSpeed = 0;
    EXPECT_TRUE(physics.MoveEntity(record, 0.1));
    EXPECT_EQ(record.position.x, 50.0f);
    // An unknown mover is refused.
    record.forwardSpeed = 100;
    record.key = EntityKey(4 << 16 | 1, 999);
    EXPECT_FALSE(physics.MoveEntity(record, 0.1));
}

TEST_F(MovementWorld, AnEntityMovedByTheServerMakesTheWalkerForgetItsFloor) {
    ASSERT_TRUE(physics.MoveEntity(record, 0.1));
    // A floor the next mesh does not hold: found again only when the walker keeps its state.
    mover->collisionMover.groundKey = V(1, 2, 3);
    const Vector3 there = record.position;
    EXPECT_FALSE(physics.MoveEntity(record, 0.1));  // where the walker left it: the lost floor fails
    EXPECT_EQ(record.position.x, there.x);
    ASSERT_TRUE(physics.MoveEntity(record, 0.1));  // the failure reset the walker: it walks again
    ASSERT_NE(mover->collisionMover.ground, nullptr);
    mover->collisionMover.groundKey = V(1, 2, 3);
    record.position = Vector3(400, 100, 400);  // placed elsewhere by the server
    EXPECT_TRUE(physics.MoveEntity(record, 0.1));
    EXPECT_NEAR(record.position.x, 410, 0.1f);
}

TEST_F(MovementWorld, AHoleInTheTerrainFailsResetsAndStopsTheMover) {
    // No height around the grid line x = 200: the terrain part of the mesh is empty there.
    terrain.holes.push_back({190, -1000, 210, 1000});
    mover->SetMoveTarget(5000, 100, 50, 0, 1);
    const int frames = kit::RunFrames(physics, record, 0.5, 10);
    EXPECT_LT(frames, 10);
    EXPECT_EQ(mover->collisionMover.lastResult, SurfaceWalker::kFailure);
    EXPECT_EQ(mover->collisionMover.ground, nullptr);
    EXPECT_EQ(mover->moveTarget.x, record.position.x);
    EXPECT_EQ(mover->pathMovePhase, 1);
    EXPECT_LT(record.position.x, 200.0f);
}

TEST_F(MovementWorld, ABoxInTheWayIsGatheredAndWalkedAround) {
    obstacles.push_back(
        kit::InsertBoxEntity(world, EntityKinds::kBuilding, 9, 9, {200, 100, 50}, {-20, 0, -20}, {20, 50, 20}, false));
    record.target = Vector3(400, 100, 90);
    kit::RunFrames(physics, record, 0.5, 12);
    // Never inside the box.
    EXPECT_FALSE(record.position.x > 180 && record.position.x < 220 && record.position.z > 30 &&
                 record.position.z < 70);
    EXPECT_GT(record.position.x, 150.0f);
}

TEST_F(MovementWorld, TheEntityStepWalksToItsMoveTargetThroughThePhysics) {
    world.Scene().SetEntityPosition(mover, 0, 100, 0);
    mover->SetMoveTarget(60, 100, 0, 0, 1);
    EXPECT_FALSE(mover->StepTowardTarget(200, 0.2));
    EXPECT_NEAR(mover->position.x, 40, 1e-2f);
    EXPECT_EQ(prediction.record.key, mover->key);
    EXPECT_FALSE(mover->StepTowardTarget(200, 0.2));
    EXPECT_NEAR(mover->position.x, 60, 1e-2f);
    EXPECT_FALSE(mover->StepTowardTarget(200, 0.2));  // arrived: stopped in place
    EXPECT_EQ(mover->moveTarget.x, mover->position.x);
}

// ---------------------------------------------------------------------------------------------
// Against the plain ways

namespace {

// The stitching as a pass over every pair: each open edge, in the list's order, takes the first other
// triangle that runs it the other way (each coordinate within 0.0001), linked both ways.
void StitchEveryPair(std::vector<Triangle*>& list) {
    const auto near = [](const V& a, const V& b) {
        return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f;
    };
    for (Triangle* t : list)
        for (int e = 0; e < 3; ++e) {
            if (t->neighbour[e]) continue;
            const V& a = t->Vertex(e);
            const V& b = t->Vertex((e + 1) % 3);
            for (size_t j = 0; j < list.size() && !t->neighbour[e]; ++j) {
                Triangle* o = list[j];
                if (o == t) continue;
                for (int f = 0; f < 3; ++f)
                    if (near(o->Vertex(f), b) && near(o->Vertex((f + 1) % 3), a)) {
                        t->neighbour[e] = o, t->neighbourEdge[e] = f;
                        o->neighbour[f] = t, o->neighbourEdge[f] = e;
                        break;
                    }
            }
        }
}

// A list's links as the indices they name (-1 none) and their edges.
std::vector<int> Links(const std::vector<Triangle*>& list) {
    std::vector<int> out;
    for (const Triangle* t : list)
        for (int e = 0; e < 3; ++e) {
            const auto at = std::find(list.begin(), list.end(), t->neighbour[e]);
            out.push_back(t->neighbour[e] ? int(at - list.begin()) : -1);
            out.push_back(t->neighbour[e] ? t->neighbourEdge[e] : -1);
        }
    return out;
}

}  // namespace

// The stitching files edges by the cells of their points; it links as the pass over every pair does:
// points a little apart within the tolerance and across a cell's side, points just beyond it, edges
// three triangles share, triangles linked before (overwritten as the pass overwrites them), far and
// negative coordinates.
TEST(SurfaceWalkerSteps, TheStitchingLinksAsThePassOverEveryPairDoes) {
    struct Mesh {
        const char* what;
        float originX, originZ, cell, jitter;
        bool duplicates, linkedBefore;
    };
    const Mesh meshes[] = {
        {"a grid", 1000.0f, 2000.0f, 50.0f, 0.0f, false, false},
        {"points apart within the tolerance", 0.0f, 0.0f, 50.0f, 0.00009f, false, false},
        {"points apart by more", 0.0f, 0.0f, 50.0f, 0.0003f, false, false},
        {"on the cells' sides", 1.0f / 64.0f, 3.0f / 64.0f, 1.0f / 64.0f, 0.00004f, false, false},
        {"edges three triangles share", -300.0f, -700.0f, 40.0f, 0.00002f, true, false},
        {"linked before", 296000.0f, 285000.0f, 512.0f, 0.0f, true, true},
        {"far out", -1600000.0f, 51456.0f, 100.0f, 0.05f, false, false},
    };
    for (const Mesh& m : meshes) {
        SCOPED_TRACE(m.what);
        uint32_t seed = 12345;
        const auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return float(int((seed >> 16) & 0x7FFF) - 16384) / 16384.0f;
        };
        // A 6 x 6 grid of cells, two triangles each, every point moved by up to the jitter, heights
        // rolling; with duplicates every fifth triangle again; linked before: the first row's
        // triangles linked to each other's first edge.
        std::vector<std::array<V, 3>> corners;
        const auto point = [&](int i, int j) {
            return V(m.originX + float(i) * m.cell + next() * m.jitter, float((i * 7 + j * 3) % 5) * 10.0f + next() * m.jitter,
                     m.originZ + float(j) * m.cell + next() * m.jitter);
        };
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i) {
                corners.push_back({point(i, j), point(i, j + 1), point(i + 1, j)});
                corners.push_back({point(i + 1, j + 1), point(i + 1, j), point(i, j + 1)});
                if (m.duplicates && corners.size() % 5 == 0) corners.push_back(corners[corners.size() - 3]);
            }
        WalkerMesh plain, hashed;
        for (const auto& c : corners) {
            plain.Add(c[0], c[1], c[2], kModel);
            hashed.Add(c[0], c[1], c[2], kModel);
        }
        if (m.linkedBefore)
            for (WalkerMesh* mesh : {&plain, &hashed})
                for (int k = 0; k + 1 < 6; k += 2) {
                    Triangle* a = mesh->List()[size_t(k)];
                    Triangle* b = mesh->List()[size_t(k + 1)];
                    a->neighbour[0] = b, a->neighbourEdge[0] = 0, b->neighbour[0] = a, b->neighbourEdge[0] = 0;
                }
        StitchEveryPair(plain.List());
        SurfaceWalker::StitchOpenEdges(hashed.List());
        const std::vector<int> expected = Links(plain.List());
        EXPECT_EQ(Links(hashed.List()), expected);
        if (m.jitter == 0.0f || m.jitter < 0.0001f) EXPECT_GT(std::count(expected.begin(), expected.end(), -1), 0);
    }
}

namespace {

// The movement step as it was before it left out what the walk cannot meet: every triangle of the
// gathering copied into the list with the terrain's, the walker stitching them all.
bool TheWholeStep(PhysicsClass& physics, MovementRecord& record, double elapsed) {
    const double dt = std::clamp(elapsed, double(0.02f), 0.5);
    V forward, up, right;
    gfx::Matrix4 rotation;
    rotation.SetRotationAxes(record.angleX, record.angleY, 0.0f, forward, up, right);
    const V v = forward * (0.5f * record.forwardSpeed) + right * (0.5f * record.sideSpeed);
    if (gfx::Dot(v, v) < 0.0001f) return true;
    auto* mover = dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(record.key));
    if (!mover) return false;
    SurfaceWalker& walker = mover->collisionMover;
    const V position = ToGfx(record.position);
    if (!walker.IsAtLastPosition(position) && !walker.IsFalling()) walker.Reset();
    const float r = float(v.Length() * 4.0 * dt);
    const V cubeMin = position - V(r, r, r), cubeMax = position + V(r, r, r);
    std::vector<Triangle*> list;
    physics.GatherCollisionTriangles(record, list, cubeMin, cubeMax);
    const size_t gathered = list.size();
    Triangle* start = physics.BuildTerrainMesh(list, position, cubeMin, cubeMax);
    walker.speed = record.forwardSpeed;
    V out = position;
    const int result = walker.Walk(position, ToGfx(record.target), &out, float(record.forwardSpeed * dt), list,
                                   gathered == 0 ? start : nullptr);
    walker.lastResult = result;
    if (result == SurfaceWalker::kFailure) walker.Reset(), out = position;
    record.position = FromGfx(out);
    if (result == SurfaceWalker::kFailure) mover->SetMoveTarget(out.x, out.y, out.z, 0, 1);
    PhysicsClass::ReleaseTriangles(list);
    return result != SurfaceWalker::kFailure;
}

struct Still {
    float x, z;
};

// A runner among players standing still (each with a player's box), walked a number of steps by the
// one step or the other: the places it went through.
std::vector<Vector3> RunAmong(bool whole, const std::vector<Still>& others, const Vector3& from, const Vector3& to,
                              bool targetFirst, int steps) {
    kit::EntityWorld world;
    PhysicsClass physics;
    PlayerPredictionClass prediction;
    kit::PlaneTerrain terrain{100.0f, 512.0f};
    kit::TerrainScope scope(physics, terrain);
    std::vector<EntityObjectClass*> boxes;
    uint32_t id = 500;
    for (const Still& o : others) {
        EntityObjectClass* e = kit::InsertBoxEntity(world, EntityKinds::kPlayer, 0x80, id++, {o.x, 100.0f, o.z},
                                                    {-40, 0, -40}, {40, 170, 40}, true);
        e->currentState = StateId(0x60001);  // running: the others walk round it
        boxes.push_back(e);
    }
    auto* runner = dynamic_cast<NetEntityClass2*>(kit::InsertBoxEntity(world, EntityKinds::kPlayer, 0x80, 900, from,
                                                                        {-40, 0, -40}, {40, 170, 40}, true));
    runner->currentState = StateId(0x60001);
    if (targetFirst && !boxes.empty())
        if (TargetSelectClass* select = runner->GetTargetSelect()) select->SetAttackTarget(boxes.front());
    MovementRecord record;
    record.key = runner->key;
    record.position = from;
    record.target = to;
    record.forwardSpeed = 600.0f;
    record.angleY = std::atan2(to.x - from.x, to.z - from.z);
    std::vector<Vector3> path;
    for (int i = 0; i < steps; ++i) {
        if (whole)
            TheWholeStep(physics, record, 0.05);
        else
            physics.MoveEntity(record, 0.05);
        world.Scene().SetEntityPosition(runner, record.position.x, record.position.y, record.position.z);
        path.push_back(record.position);
    }
    for (EntityObjectClass* e : boxes) world.Scene().RemoveEntity(e), CEntityFactory::GetInstance()->ReleaseEntity(e);
    world.Scene().RemoveEntity(runner);
    CEntityFactory::GetInstance()->ReleaseEntity(runner);
    return path;
}

}  // namespace

// The step gathers only the boxes the walk can meet (and those the mesh would link to them) and walks
// over them as placed: the runner goes through the very places the whole step takes it, along a wall of
// two boxes that share an edge (the second beyond the first steps' reach), through a still crowd with
// boxes touching, against the walker's own target, and from the top of a box.
TEST(SurfaceWalkerSteps, TheStepWalksWhereTheWholeStepWalks) {
    struct Case {
        const char* what;
        std::vector<Still> others;
        Vector3 from, to;
        bool targetFirst;
    };
    std::vector<Still> crowd;
    uint32_t seed = 99;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float a = float((seed >> 16) & 0x7FFF) / 32767.0f * 6.2831853f;
        seed = seed * 1103515245u + 12345u;
        const float r = 60.0f + float((seed >> 16) & 0x7FFF) / 32767.0f * 300.0f;
        crowd.push_back({r * std::cos(a), r * std::sin(a)});
    }
    crowd.push_back({100, 0}), crowd.push_back({180, 0});  // touching
    const Case cases[] = {
        {"a wall of two boxes sharing an edge", {{150, 85}, {230, 85}}, {0, 100, 0}, {600, 100, 60}, false},
        {"a still crowd", crowd, {-300, 100, -300}, {300, 100, 300}, false},
        {"the walker's own target", {{150, 85}, {230, 85}}, {0, 100, 0}, {600, 100, 60}, true},
        {"from the top of a box", {{0, 0}, {90, 0}}, {0, 270, 0}, {400, 100, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vector3> whole = RunAmong(true, c.others, c.from, c.to, c.targetFirst, 40);
        const std::vector<Vector3> step = RunAmong(false, c.others, c.from, c.to, c.targetFirst, 40);
        ASSERT_EQ(step.size(), whole.size());
        bool moved = false;
        for (size_t i = 0; i < step.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(step[i].x, whole[i].x);
            EXPECT_EQ(step[i].y, whole[i].y);
            EXPECT_EQ(step[i].z, whole[i].z);
            moved = moved || whole[i].x != c.from.x;
        }
        EXPECT_TRUE(moved);
    }
}

// ---------------------------------------------------------------------------------------------
// A crowd

namespace {

// Where 40 runners of a crowd stood after 60 steps of 50 ms (3 s, each given a new point of a circle
// 300 across twice on the way), as the step with the plain gathering and stitching took them.
const float kCrowdAfter60Steps[][3] = {
#include "SurfaceWalkerCrowd.inc"
};

}  // namespace

TEST(SurfaceWalkerCrowd, ARunningCrowdEndsWhereTheStepAlwaysTookIt) {
    kit::EntityWorld world;
    PhysicsClass physics;
    PlayerPredictionClass prediction;
    kit::PlaneTerrain terrain{100.0f, 512.0f};
    terrain.slopeX = 0.03f;  // a gentle rise: the ground under each runner differs
    kit::TerrainScope scope(physics, terrain);
    kit::RunningCrowd crowd(world, 40, Vector3(10000.0f, 100.0f + 0.03f * 10000.0f, 20000.0f), 300.0f);
    ASSERT_EQ(crowd.Size(), 40u);
    for (int step = 0; step < 60; ++step) crowd.Step(0.05);
    const std::vector<Vector3> after = crowd.Positions();
    ASSERT_EQ(after.size(), std::size(kCrowdAfter60Steps));
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after[i].x, kCrowdAfter60Steps[i][0], 0.01f);
        EXPECT_NEAR(after[i].y, kCrowdAfter60Steps[i][1], 0.01f);
        EXPECT_NEAR(after[i].z, kCrowdAfter60Steps[i][2], 0.01f);
    }
}
