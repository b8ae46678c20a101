// Entity collision shapes (box and model) and the physics service's queries.
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "support/EngineReports.h"
#include "support/ModelFiles.h"
#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionBase.h"
#include "Actor/CollisionMesh.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Actor/TrianglePools.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/NetEntity2.h"
#include "support/BugReportRecorder.h"
#include "support/CollisionKit.h"
#include "support/EngineTestKit.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using V = gfx::Vector3;

namespace {

// Fixture that places box entities in a real scene and puts questions to their collision shapes
// and to the physics service. Entities the scene cannot find again by key are listed in made, and
// the destructor takes them out of the scene and hands them back to the factory. A test that
// builds an entity itself adds it to made by hand, and a test that releases entities early must
// also clear the list.
class PhysicsWorld : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the scene still exists here. Each entity
    // leaves the scene before its release, so that the scene holds no pointer to a released one.
    ~PhysicsWorld() override {
        for (EntityObjectClass* e : made) {
            world.Scene().RemoveEntity(e);
            CEntityFactory::GetInstance()->ReleaseEntity(e);
        }
    }
    // The corners mn and mx are relative to the position at. An entity that FindEntity answers for
    // is not recorded; kind 6 boxes, for instance, are not found that way and so end up in made.
    EntityObjectClass* Box(int kind, uint32_t sub, uint32_t id, const Vector3& at, const Vector3& mn,
                           const Vector3& mx, bool moving = false) {
        EntityObjectClass* e = kit::InsertBoxEntity(world, kind, sub, id, at, mn, mx, moving);
        if (!world.Scene().FindEntity(e->key)) made.push_back(e);
        return e;
    }
    kit::EntityWorld world;
    PhysicsClass physics;
    std::vector<EntityObjectClass*> made;
};

const V kLo(-1, -1, -1), kHi(1, 1, 1);

}  // namespace

// The box stands at x 990 to 1010, y 0 to 20 and z -5 to 5. A box that does not move keeps its
// triangles in world space, and callers get copies with other attributes.
TEST_F(PhysicsWorld, AStaticBoxKeepsTwelveOutwardTrianglesAndHandsOutCopies) {
    EntityObjectClass* e = Box(6, 1, 1, {1000, 0, 0}, {-10, 0, -5}, {10, 20, 5});
    auto* box = dynamic_cast<CBoxCollisionBase*>(e->GetCollisionBase());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetStoredTriangles(), nullptr);
    // The middle of the box in world space: 1000 + 0, (0 + 20) / 2 and 0.
    const V centre(1000, 10, 0);
    int faces[6] = {};
    for (const Triangle& c : box->GetStoredTriangles()->triangles) {
        // Work on a copy, so that nothing the calls below do can reach the stored triangle.
        Triangle t = c;
        EXPECT_EQ(t.attribute, 32u);
        const V n = t.UnitNormal();
        EXPECT_GT(gfx::Dot(n, t.centroid - centre), 0.0f);  // outward
        // Each normal lies along one axis, so the component above 0.5 names it. The slot is twice
        // the axis, plus one for the positive side: (0, -1, 0) counts in slot 2 and (0, 0, 1) in
        // slot 5. Two triangles in each of the six slots mean that no face is missing or doubled.
        const int axis = std::fabs(n.x) > 0.5f ? 0 : (std::fabs(n.y) > 0.5f ? 1 : 2);
        ++faces[axis * 2 + ((axis == 0 ? n.x : axis == 1 ? n.y : n.z) > 0 ? 1 : 0)];
    }
    for (int f : faces) EXPECT_EQ(f, 2);
    // Half the diagonal of the 20 by 10 footprint is about 11.18; the radius is that times the
    // root of two, about 15.81. The height of the box plays no part.
    EXPECT_NEAR(box->horizontalRadius, std::sqrt(20.0f * 20.0f + 10.0f * 10.0f) * std::sqrt(2.0f) * 0.5f, 1e-3f);

    std::vector<Triangle*> plain, flagged, far;
    // The stored triangles carry 32, while the copies carry 4, or 20 when the flag is set. The
    // third query ends at x = 200, far short of the box at 990, and adds nothing. The copies
    // belong to the caller, who gives them back through ReleaseTriangles.
    box->CollectTriangles(e, plain, {900, -100, -100}, {1100, 100, 100}, false, 0);
    box->CollectTriangles(e, flagged, {900, -100, -100}, {1100, 100, 100}, true, 0);
    box->CollectTriangles(e, far, {0, -100, -100}, {200, 100, 100}, false, 0);
    ASSERT_EQ(plain.size(), 12u);
    EXPECT_EQ(plain[0]->attribute, 4u);
    EXPECT_EQ(flagged[0]->attribute, 20u);
    EXPECT_TRUE(far.empty());
    PhysicsClass::ReleaseTriangles(plain);
    PhysicsClass::ReleaseTriangles(flagged);

    // The segment test: the nearest face, its normal, and a box beyond the segment's end.
    V hit, normal;
    float distance = 0;
    // The segment ends at x = 920, yet the face at 990 is hit: a box treats the two points as a
    // ray that goes on past its end. The distance counts from the start, 990 - 900 = 90. The
    // downward ray likewise ends at y = 50 and still meets the top at 20.
    ASSERT_TRUE(box->IntersectSegment({900, 10, 0}, {920, 10, 0}, kLo, kHi, e, &hit, &normal, &distance));
    EXPECT_NEAR(hit.x, 990, 1e-3f);
    EXPECT_NEAR(distance, 90, 1e-3f);
    EXPECT_NEAR(normal.x, -1, 1e-5f);
    ASSERT_TRUE(box->IntersectSegment({1000, 100, 0}, {1000, 50, 0}, kLo, kHi, e, &hit, &normal, &distance));
    EXPECT_NEAR(hit.y, 20, 1e-3f);
    EXPECT_NEAR(normal.y, 1, 1e-5f);
    // At y = 100 the ray passes above the top at 20, and going on past its end does not help.
    EXPECT_FALSE(box->IntersectSegment({900, 100, 0}, {920, 100, 0}, kLo, kHi, e, &hit, &normal, &distance));
}

// A moving box stores no triangles and works them out from the entity's current position at each
// query, so a move needs no call to the shape.
TEST_F(PhysicsWorld, AMovingBoxIsRebuiltAtEveryTestAndWidenedByTheMargin) {
    EntityObjectClass* e = Box(6, 2, 2, {0, 0, 0}, {-10, 0, -20}, {10, 20, 20}, true);
    auto* box = dynamic_cast<CBoxCollisionBase*>(e->GetCollisionBase());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetStoredTriangles(), nullptr);
    V hit, normal;
    float distance;
    ASSERT_TRUE(box->IntersectSegment({-100, 10, 0}, {0, 10, 0}, kLo, kHi, e, &hit, &normal, &distance));
    EXPECT_NEAR(hit.x, -10, 1e-3f);
    world.Scene().SetEntityPosition(e, 50, 0, 0);
    // The same ray after the move: the near face is now at 50 - 10 = 40, which again lies beyond
    // the segment's end at 0.
    ASSERT_TRUE(box->IntersectSegment({-100, 10, 0}, {0, 10, 0}, kLo, kHi, e, &hit, &normal, &distance));
    EXPECT_NEAR(hit.x, 40, 1e-3f);

    std::vector<Triangle*> list;
    box->CollectTriangles(e, list, {-1000, -1000, -1000}, {1000, 1000, 1000}, false, 8);
    // Appends to the same list, so entries 0 to 11 come from the plain call and 12 to 23 from the
    // flagged one. A moving box marks them 8 and 16, where a static one uses 4 and 20.
    box->CollectTriangles(e, list, {-1000, -1000, -1000}, {1000, 1000, 1000}, true, 8);
    ASSERT_EQ(list.size(), 24u);
    // The limits start reversed, so the first vertex replaces both.
    float minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(list[i]->attribute, 8u);
        EXPECT_EQ(list[12 + i]->attribute, 16u);
        for (int k = 0; k < 3; ++k) {
            minZ = std::fmin(minZ, list[i]->Vertex(k).z);
            maxZ = std::fmax(maxZ, list[i]->Vertex(k).z);
        }
    }
    // Along z the box is first drawn in to nine tenths and then widened by the margin of 8: 20 *
    // 0.9 + 8 = 26 on each side. Adding the margin before scaling would give 25.2.
    EXPECT_FLOAT_EQ(minZ, -20 * 0.9f - 8);
    EXPECT_FLOAT_EQ(maxZ, 20 * 0.9f + 8);
    PhysicsClass::ReleaseTriangles(list);
}

// The shape gets its mesh from the actor cache rather than building it, so a query may come before
// the mesh does. Unlike a box, a model does not answer for faces beyond the segment's end.
TEST_F(PhysicsWorld, AModelShapeAsksTheActorCacheAndStopsAtTheSegmentEnd) {
    kit::TempDataRoot root;
    // A wall across x = 100 (file frame z-up: the wall spans file z 0..100).
    const std::string path = root.WriteFile(
        "collision/wall.col", kit::CollisionFileBytes({{100, 100, 0, 100, -100, 0, 100, 100, 100},
                                                       {100, -100, 0, 100, -100, 100, 100, 100, 100}}));
    // The cache is not passed to the shape, so it has to exist before Load is called. Being
    // declared first, it is also destroyed after the shape.
    ActorCacheManager cache(false);
    CModelCollisionBase model;
    kit::BugReportRecorder reports;
    // Not built yet: nothing answers.
    model.Load(path, {}, {});
    V hit, normal;
    float distance;
    // The request is still queued, as no loader has been started. A shape without a mesh answers
    // no rather than waiting.
    EXPECT_FALSE(model.IntersectSegment({0, 50, 0}, {200, 50, 0}, kLo, kHi, nullptr, &hit, &normal, &distance));
    // From here on a request builds its mesh before it returns, so the second Load can be followed
    // by queries at once.
    cache.SetSynchronous(true);
    model.Load(path, {}, {});
    ASSERT_NE(model.GetMesh(), nullptr);
    // No entity is needed for the query, because the mesh was placed with the position and angles
    // given to Load. The wall is at x = 100 and the ray starts at 0, hence the distance of 100.
    ASSERT_TRUE(model.IntersectSegment({0, 50, 0}, {200, 50, 0}, kLo, kHi, nullptr, &hit, &normal, &distance));
    EXPECT_NEAR(distance, 100, 1e-3f);
    // The segment stops at x = 90, ten short of the wall. A box shape would have reported this
    // hit.
    EXPECT_FALSE(model.IntersectSegment({0, 50, 0}, {90, 50, 0}, kLo, kHi, nullptr, &hit, &normal, &distance));
    EXPECT_TRUE(model.IntersectWalls({0, 50, 0}, {200, 50, 0}, kLo, kHi, nullptr, &hit, &normal, &distance));
    std::vector<Triangle*> list;
    model.CollectTriangles(nullptr, list, {50, 0, -50}, {150, 100, 50}, false, 0);
    EXPECT_EQ(list.size(), 2u);
    PhysicsClass::ReleaseTriangles(list);
    // Debug drawing without an actor is reported.
    model.RenderBox(nullptr);
    // Exactly one report also means that the earlier queries with a null entity, and the one made
    // before the mesh was there, reported nothing.
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "actor null");
}

// The collision display's boxes: a monster's where it stands and where the server last put it, a
// building's once.
TEST_F(PhysicsWorld, AServerMovedFiguresSecondBoxStandsWhereTheServerPutIt) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    kit::TextQueue batcher;
    batcher.Sprites().Setup();
    EntityObjectClass* wolf = Box(EntityKinds::kMonster, 1, 7, {1000, 0, 0}, {-10, 0, -10}, {10, 20, 10}, true);
    auto* moved = dynamic_cast<NetEntityClass2*>(wolf);
    ASSERT_NE(moved, nullptr);
    // Away from the monster's own place in both x and z, so the two boxes can be told apart by
    // their matrices.
    moved->serverPosition = Vector3(1300, 0, 50);
    EntityObjectClass* hall = Box(6, 1, 8, {0, 0, 0}, {-10, 0, -5}, {10, 20, 5});
    auto& draws = engine.device->draws;
    // Drop whatever was drawn during setup, so that the indices below count from the first box.
    draws.clear();
    wolf->GetCollisionBase()->RenderBox(wolf);
    ASSERT_EQ(draws.size(), 2u);
    // _41 and _43 are the x and z translation of the world matrix. Read as ARGB, the box at the
    // entity's own position is a half-transparent blue and the one at the server's position a
    // half-transparent red.
    EXPECT_EQ(draws[0].world._41, 1000.0f);
    EXPECT_EQ(draws[0].rs[gfx::rs::TextureFactor], 0x7B00007Au);
    EXPECT_EQ(draws[1].world._41, 1300.0f);
    EXPECT_EQ(draws[1].world._43, 50.0f);
    EXPECT_EQ(draws[1].rs[gfx::rs::TextureFactor], 0x7B7A0000u);
    draws.clear();
    hall->GetCollisionBase()->RenderBox(hall);
    EXPECT_EQ(draws.size(), 1u);
}

// A collision model's display: the box around its figure's model parts, where the figure is drawn,
// then the collision mesh itself.
TEST_F(PhysicsWorld, ACollisionModelsDisplayDrawsItsFiguresBoundsThenItsMesh) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    kit::TextQueue batcher;
    batcher.Sprites().Setup();
    for (const auto& [file, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/two/" + file, bytes);
    std::string folder = root.Path() + "/model/two";
    // The temporary folder is written with forward slashes, while the actor core is given a path
    // with backslashes.
    std::replace(folder.begin(), folder.end(), '/', '\\');
    NuvorActorCoreClass core("two.qbf", folder, engine.root.get(), 30, true);
    ASSERT_NE(core.GetCoreModel(), nullptr);
    NuvorActorInstance model;
    ASSERT_TRUE(model.Create(&core, 0x30001));
    model.Place(gfx::Vector3(500, 0, 500), gfx::Vector3(0, 1.0f, 0), 20.0f);
    model.Update(0.0, true);
    // Every part gets the same bounds, so the box around them together is exactly (-1, 0, -1) to
    // (1, 10, 1), and its corner can be worked out by hand further down.
    for (NuvorMesh* mesh : model.GetModel()->GetRenderer()->GetMeshes())
        if (auto* part = dynamic_cast<NuvorCoreMesh*>(NuvorResourceManager::GetInstance()->GetMeshResource(mesh->GetCoreMeshHandle())))
            part->SetBounds(gfx::Vector3(-1, 0, -1), gfx::Vector3(1, 10, 1));
    EntityObjectClass* hall = kit::EntityBuilder(6, 1, 9).At(500, 0, 500).Insert(world.Scene());
    kit::GiveLoadedModel(hall, &model);
    const std::string path = root.WriteFile("collision/wall.col", kit::CollisionFileBytes({{100, 100, 0, 100, -100, 0, 100, 100, 100}}));
    ActorCacheManager cache(false);
    cache.SetSynchronous(true);
    auto shape = std::make_unique<CModelCollisionBase>();
    shape->Load(path, {}, {});
    ASSERT_NE(shape->GetMesh(), nullptr);
    // The entity takes ownership of the shape on the next line, so keep a plain pointer for the
    // call.
    CModelCollisionBase* drawn = shape.get();
    hall->collisionBase = std::move(shape);
    auto& draws = engine.device->draws;
    draws.clear();
    drawn->RenderBox(hall);
    ASSERT_GE(draws.size(), 2u);
    // Twelve triangles are the six faces of the bounds box, drawn before the mesh. How many draws
    // the mesh itself takes is left open by the check above.
    EXPECT_EQ(draws[0].primitiveCount, 12u);
    EXPECT_EQ(draws[0].rs[gfx::rs::TextureFactor], 0x7B7D007Au);
    // The parts' top corner, drawn where the placed figure has it.
    gfx::Matrix4 down;
    // The parts' bounds lie in a frame without the up-axis turn. With row vectors the left matrix
    // applies first, so the corner goes through the inverse of that turn and then through the
    // figure's world matrix.
    ASSERT_TRUE(gfx::Inverse(down, NuvorActorInstance::ModelUpAxis()));
    const gfx::Vector3 expected = gfx::TransformCoord(gfx::Vector3(1, 10, 1), down * model.GetWorld());
    const gfx::Vector3 seen = gfx::TransformCoord(gfx::Vector3(1, 10, 1), draws[0].world);
    EXPECT_NEAR((seen - expected).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR(gfx::TransformCoord(gfx::Vector3(0, 0, 0), draws[0].world).x, 500.0f, 1e-3f);
    // The actor was given a pointer to the model on this test's stack, while the entity lives on
    // in the scene. Drop the actor before the model goes out of scope.
    hall->actor.reset();
}

// A caster's shadow also falls on the ground of collision models near it: their upward-facing
// triangles, raised by 1 and given relative to the camera; walls and far ground take none.
TEST_F(PhysicsWorld, CollisionModelGroundNearACasterReceivesItsShadow) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    // The eye is away from the origin on each axis, so receivers left in world coordinates would
    // fail the checks.
    engine.Camera().SetLookAt(10, 500, -490, 10, 0, 10);
    kit::TempDataRoot root;
    // File frame z-up: a floor at height 20 under the caster, a wall across x = 100, and a floor
    // 1000 away.
    const std::string path = root.WriteFile(
        "collision/yard.col",
        kit::CollisionFileBytes({{-50, -50, 20, 50, -50, 20, -50, 50, 20},
                                 {100, 100, 0, 100, -100, 0, 100, 100, 100},
                                 {1000, 0, 20, 1100, 0, 20, 1000, 100, 20}}));
    ActorCacheManager cache(false);
    cache.SetSynchronous(true);
    EntityObjectClass* yard = kit::EntityBuilder(6, 9, 9).At(0, 0, 0).Build();
    auto yardActor = std::make_unique<kit::SwitchActor>(yard);
    // The yard needs an actor that counts as loaded, though the ground itself comes from the
    // collision mesh.
    yardActor->loaded = true;
    yard->actor = std::move(yardActor);
    auto model = std::make_unique<CModelCollisionBase>();
    model->Load(path, {}, {});
    ASSERT_NE(model->GetMesh(), nullptr);
    // Set by hand; the corners of the near floor lie about 71 out from the yard's position, well
    // inside it, and the far floor starts at 1000.
    model->boundingRadius = 150.0f;
    yard->collisionBase = std::move(model);
    // Insert last: insertion makes the culling sphere, and both its size and the tree it goes to
    // depend on the collision shape.
    world.Scene().InsertEntity(yard);
    made.push_back(yard);

    // The caster is not put into the scene; its actor is enough to gather the receivers around it.
    EntityObjectClass* caster = kit::EntityBuilder(4, 1, 10).At(0, 0, 0).Build();
    caster->actor = std::make_unique<kit::LoadedActor>(caster);
    made.push_back(caster);
    const std::vector<ShadowVertex> receivers = caster->GetActor()->CollectShadowReceivers();
    // One triangle of three corners, the near floor. The wall does not face upward and the other
    // floor is too far away.
    ASSERT_EQ(receivers.size(), 3u);
    const gfx::Vector3 eye = engine.Camera().GetPosition();
    // The floor's height of 20, raised by 1, less the eye's height of 500: -479. For the first
    // corner x is -50 - 10 = -60.
    for (const ShadowVertex& v : receivers) EXPECT_FLOAT_EQ(v.y, 21.0f - eye.y);
    EXPECT_FLOAT_EQ(receivers[0].x, -50.0f - eye.x);
}

// Box and terrain offer the same height, so the height alone cannot show which was taken. The
// normal does: the box top gives y = 1, the slope of 0.5 gives 1 / sqrt(1.25), about 0.894.
TEST_F(PhysicsWorld, AHitExactlyAtTerrainHeightWinsInAllThreeSnaps) {
    kit::PlaneTerrain terrain(0.0f);
    terrain.slopeX = 0.5f;  // the terrain's normal differs from a box top's
    kit::TerrainScope scope(physics, terrain);
    Box(6, 3, 3, {0, 0, 0}, {-50, -40, -50}, {50, 0, 50});  // top exactly at the terrain's height at x = 0
    Vector3 p(0, 30, 0), n;
    physics.SnapToGround(EntityKey(), p, &n, 100);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    p = Vector3(0, 30, 0);
    EXPECT_TRUE(physics.SnapToGroundAbove(EntityKey(), p, &n, 100.0f));
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    p = Vector3(0, 30, 0);
    // The result says whether the terrain supplied the height, so false is a successful snap onto
    // the box.
    EXPECT_FALSE(physics.SnapToGroundTerrainTest(EntityKey(), p, &n, 100.0f));  // the box gave it
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    // Ignoring the box, the terrain gives the height and its normal.
    p = Vector3(0, 30, 0);
    // The key passed first is the entity to leave out, here the box itself: kind 6 in the upper
    // half of the type word, 3 in the lower, and id 3.
    EXPECT_TRUE(physics.SnapToGroundTerrainTest(EntityKey(6 << 16 | 3, 3), p, &n, 100.0f));
    EXPECT_LT(n.y, 0.99f);
    // Beside the box: the terrain.
    p = Vector3(200, 300, 0);
    physics.SnapToGround(EntityKey(), p, &n, 100);
    // The terrain's height is half of x, so 100 at x = 200. The point starts 200 above it, twice
    // the probe length, and still comes down.
    EXPECT_FLOAT_EQ(p.y, 100.0f);
}

// The probe length limits how far above the point an entity's top may lie, while the terrain
// serves as the ground below.
TEST_F(PhysicsWorld, SnapsOntoABridgeWithinTheProbeAndLeaveUncoveredPointsAlone) {
    kit::PlaneTerrain terrain(0.0f);
    terrain.maxX = 1000.0f;
    kit::TerrainScope scope(physics, terrain);
    Box(6, 4, 4, {0, 0, 0}, {-50, 280, -50}, {50, 300, 50});
    Vector3 p(0, 250, 0), n;
    // The bridge top at 300 is 50 above the point and within the probe of 100. From 150, in the
    // next case, the probe ends at 250, under the bridge's lower face at 280, and the terrain at 0
    // is taken.
    physics.SnapToGround(EntityKey(), p, &n, 100);
    EXPECT_FLOAT_EQ(p.y, 300.0f);
    p = Vector3(0, 150, 0);
    physics.SnapToGround(EntityKey(), p, &n, 100);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    // Outside the terrain: unchanged, normal up; the variants say no.
    p = Vector3(5000, 77, 0);
    // Start from a sideways normal, so that the upward one below must have been written by the
    // call.
    n = Vector3(1, 0, 0);
    physics.SnapToGround(EntityKey(), p, &n, 100);
    EXPECT_FLOAT_EQ(p.y, 77.0f);
    EXPECT_FLOAT_EQ(n.y, 1.0f);
    EXPECT_FALSE(physics.SnapToGroundAbove(EntityKey(), p, &n, 100.0f));
    EXPECT_FALSE(physics.SnapToGroundTerrainTest(EntityKey(), p, &n, 100.0f));
    p = Vector3(0, 250, 0);
    // With a probe of 0 the snap fails although terrain lies under the point, and the point keeps
    // its height.
    EXPECT_FALSE(physics.SnapToGroundAbove(EntityKey(), p, &n, 0.0f));
    EXPECT_FLOAT_EQ(p.y, 250.0f);
}

// The near face of the box is at x = 90. An item 150 further on, with its face at 240, is picked
// through it; at 250 further, with its face at 340, the box wins.
TEST_F(PhysicsWorld, ADroppedItemShortlyBehindIsPickedAndAFarOneIsNot) {
    for (float behind : {150.0f, 250.0f}) {
        const uint32_t id = uint32_t(behind);
        Box(6, 5, id, {100, 0, 0}, {-10, -10, -10}, {10, 10, 10});
        EntityObjectClass* item = Box(11, 0, id, {100 + behind, 0, 0}, {-10, -10, -10}, {10, 10, 10});
        // Both entities are released by hand at the end of each pass, so the item must be listed
        // exactly once, whether or not Box has already recorded it.
        if (std::find(made.begin(), made.end(), item) == made.end()) made.push_back(item);
        V hit, normal;
        float distance;
        EntityObjectClass* got =
            physics.RayCastEntities(EntityKey(), {0, 0, 0}, {1000, 0, 0}, &hit, &distance, &normal);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->key.Kind(), behind < 200 ? 11 : 6) << behind;
        EXPECT_NEAR(distance, behind < 200 ? 90 + behind : 90, 1e-3f);
        // Take both out of the scene before releasing either, then clear the list, or the
        // fixture's destructor would release them a second time.
        for (EntityObjectClass* e : made) world.Scene().RemoveEntity(e);
        for (EntityObjectClass* e : made) CEntityFactory::GetInstance()->ReleaseEntity(e);
        made.clear();
    }
}

TEST_F(PhysicsWorld, RayPickPrefersTheEntityOnATieAndElseTakesTheTerrainPoint) {
    kit::PlaneTerrain terrain(0.0f);
    kit::TerrainScope scope(physics, terrain);
    Box(6, 6, 6, {0, 0, 0}, {-20, -20, -20}, {20, 0, 20});
    V to(0, -100, 0), normal;
    bool met = false;
    // The end point goes in and the hit point comes out through the same argument, which is why it
    // is set anew before each call.
    EntityObjectClass* got = physics.RayPickEntity(EntityKey(), {0, 100, 0}, to, &normal, &met);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(met);
    EXPECT_NEAR(to.y, 0, 1e-4f);
    // Beside the box: the terrain's point, no entity.
    to = V(300, -100, 0);
    met = false;
    EXPECT_EQ(physics.RayPickEntity(EntityKey(), {300, 100, 0}, to, &normal, &met), nullptr);
    EXPECT_TRUE(met);
    EXPECT_NEAR(to.y, 0, 1e-3f);
    // Nothing at all (a ray into the sky): 'to' stays, and the ray met nothing.
    to = V(300, 50, 0);
    EXPECT_EQ(physics.RayPickEntity(EntityKey(), {300, 100, 0}, to, &normal, &met), nullptr);
    EXPECT_FALSE(met);
    EXPECT_EQ(to, V(300, 50, 0));
    V hit;
    float distance;
    // The terrain test stops at the segment's end: carried on downward, this ray would have met
    // the ground at 0.
    EXPECT_FALSE(PhysicsClass::RayCastTerrain({300, 100, 0}, {300, 50, 0}, &hit, &distance, false));
    // The ray falls from 100 to -100 over 700 in x, so it crosses height 0 halfway, at 350.
    ASSERT_TRUE(PhysicsClass::RayCastTerrain({0, 100, 0}, {700, -100, 0}, &hit, &distance, false));
    EXPECT_NEAR(hit.x, 350, 1e-2f);
}

TEST_F(PhysicsWorld, MoveUntilBlockedBacksOffAtTheTargetDistanceAndFailsBeyond) {
    kit::PlaneTerrain terrain(0.0f);
    kit::TerrainScope scope(physics, terrain);
    V result;
    // Nothing in the way: the target.
    EXPECT_TRUE(physics.MoveUntilBlocked(EntityKey(), {0, 0, 0}, {100, 0, 0}, &result, false, 10));
    EXPECT_EQ(result, V(100, 0, 0));
    Box(6, 7, 7, {150, 0, 0}, {-50, -50, -50}, {50, 50, 50});  // its face at x = 100
    // The face is met at 100, exactly the target's distance, and that still counts: the result
    // steps back by 10 to x = 90 and is set down on the terrain.
    ASSERT_TRUE(physics.MoveUntilBlocked(EntityKey(), {0, 20, 0}, {100, 20, 0}, &result, false, 10));
    EXPECT_NEAR(result.x, 90, 1e-3f);
    EXPECT_NEAR(result.y, 0, 1e-3f);  // put on the ground
    // The target is now at 90 and the box still answers with its face at 100. A hit farther away
    // than the target refuses the move.
    EXPECT_FALSE(physics.MoveUntilBlocked(EntityKey(), {0, 20, 0}, {90, 20, 0}, &result, false, 10));
    // Without terrain at the target: no.
    terrain.maxX = 50.0f;
    EXPECT_FALSE(physics.MoveUntilBlocked(EntityKey(), {0, 20, 0}, {60, 20, 0}, &result, false, 10));
}

// The parameter is held between 0 and 1, so a point beside an end is measured to that end: (13, 4,
// 0) gives 3 * 3 + 4 * 4 = 25 at parameter 1. Between the ends only the height counts, 16 at 0.5.
TEST(PointSegment, DistancesAndParameters) {
    struct Case {
        V point;
        float distanceSq, parameter;
    } cases[] = {{{-3, 4, 0}, 25, 0}, {{13, 4, 0}, 25, 1}, {{5, 4, 0}, 16, 0.5f}, {{10, 0, 0}, 0, 1}};
    for (const Case& c : cases) {
        // Outside the valid range, so a parameter left unwritten would show.
        float t = -1;
        EXPECT_FLOAT_EQ(PointSegmentDistanceSq(c.point, {0, 0, 0}, {10, 0, 0}, &t), c.distanceSq);
        EXPECT_FLOAT_EQ(t, c.parameter);
    }
    // The parameter is optional; null is accepted and the distance is the same.
    EXPECT_FLOAT_EQ(PointSegmentDistanceSq({5, 4, 0}, {0, 0, 0}, {10, 0, 0}, nullptr), 16);
}
