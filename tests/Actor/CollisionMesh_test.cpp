// Collision files, the placed mesh with its loose quadtree, and the actor cache's mesh requests.
#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionMesh.h"
#include "Actor/TrianglePools.h"
#include "support/BugReportRecorder.h"
#include "support/CollisionKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using V = gfx::Vector3;

namespace {

// One triangle (1, 2, 3), (101, 2, 3), (1, 2, 103), written byte by byte.
const std::string kGolden(
    "\x01\x00\x00\x00"
    "\x00\x00\x80\x3f\x00\x00\x00\x40\x00\x00\x40\x40"
    "\x00\x00\xca\x42\x00\x00\x00\x40\x00\x00\x40\x40"
    "\x00\x00\x80\x3f\x00\x00\x00\x40\x00\x00\xce\x42",
    40);

bool Has(const std::vector<Triangle*>& list, const V& v) {
    for (const Triangle* t : list)
        for (int i = 0; i < 3; ++i)
            if ((t->Vertex(i) - v).Length() < 1e-4f) return true;
    return false;
}

bool Build(CollisionMesh& mesh, const std::string& bytes, const V& at = {}, const V& angles = {}) {
    return mesh.BuildFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), at, angles);
}

}  // namespace

TEST(CollisionFiles, TheWriterMatchesTheHandWrittenFile) {
    EXPECT_EQ(kit::CollisionFileBytes({{1, 2, 3, 101, 2, 3, 1, 2, 103}}), kGolden);
}

TEST(CollisionFiles, TheFileIsTurnedFromZUpAndPlaced) {
    CollisionMesh mesh;
    ASSERT_TRUE(Build(mesh, kGolden));
    std::vector<Triangle*> all;
    mesh.ListTriangles(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(Has(all, {1, 3, -2}));
    EXPECT_TRUE(Has(all, {101, 3, -2}));
    EXPECT_TRUE(Has(all, {1, 103, -2}));
    EXPECT_EQ(all[0]->attribute, TriangleAttr::kModel);

    // A quarter turn of yaw and a translation.
    CollisionMesh placed;
    ASSERT_TRUE(Build(placed, kGolden, {1000, 10, 0}, {0, 1.5707964f, 0}));
    all.clear();
    placed.ListTriangles(all);
    ASSERT_EQ(all.size(), 1u);
    // (1, 3, -2) turned about y by +90 degrees: (x, z) -> (-z... ) left-handed: x' = -z, z' = x.
    EXPECT_TRUE(Has(all, {1000 - 2, 13, -1}));
}

TEST(CollisionFiles, DamagedOrMissingFilesLeaveAnEmptyMeshAndAreReported) {
    const std::vector<std::string> damaged = {
        std::string(),                                    // no count
        std::string("\x01\x00", 2),                       // half a count
        kit::CollisionFileBytes(-1, {}),                  // below zero
        kit::CollisionFileBytes(2, {{0, 0, 0, 1, 0, 0, 0, 0, 1}}),  // beyond the bytes present
        kit::CollisionFileBytes(0x7FFFFFFF, {}),
        kGolden.substr(0, 39),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        CollisionMesh mesh;
        EXPECT_FALSE(Build(mesh, damaged[i])) << i;
        EXPECT_EQ(mesh.GetRoot(), nullptr) << i;
    }

    kit::TempDataRoot root;
    const std::string bad = root.WriteFile("collision/bad.col", kit::CollisionFileBytes(5, {}));
    const std::vector<std::string> paths = {root.Path() + "/collision/missing.col", bad};
    for (const std::string& path : paths) {
        kit::BugReportRecorder reports;
        CollisionMesh mesh;
        EXPECT_FALSE(mesh.Build(path, {}, {}));
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].key, 0);
        EXPECT_EQ(reports.Reports()[0].subject, "Model Collision NULL");
        EXPECT_EQ(reports.Reports()[0].body, "Collsion NULL : " + path);
        V p, n;
        EXPECT_FALSE(mesh.IntersectSegment({0, 100, 0}, {0, -100, 0}, &p, &n));
        std::vector<Triangle*> got;
        mesh.Collect(got, {0, 0, 0}, 1000, false);
        EXPECT_TRUE(got.empty());
    }
    // The same file whole is read.
    const std::string good = root.WriteFile("collision/good.col", kGolden);
    CollisionMesh mesh;
    EXPECT_TRUE(mesh.Build(good, {}, {}));
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);
}

TEST(CollisionFiles, SliversAreDroppedAndLargeTrianglesStayHigh) {
    // File frame is z-up: triangles "on the ground" have constant z.
    const std::string bytes = kit::CollisionFileBytes({
        {0, 0, 0, 1000, 0, 0, 0, 1000, 0},         // covers the whole bounds: stays at the root
        {10, 10, 0, 20, 10, 0, 10, 20, 0},          // small: sinks to the deepest level
        {500, 500, 0, 600, 500, 0, 600, 500.005f, 0},  // shortest edge 0.005 < 600/10000: dropped
        {500, 500, 0, 600, 500, 0, 600, 500.1f, 0},    // 0.1: kept
    });
    CollisionMesh mesh;
    ASSERT_TRUE(Build(mesh, bytes));
    EXPECT_EQ(mesh.GetTriangleCount(), 3u);
    EXPECT_FLOAT_EQ(mesh.GetRootSize(), 1000.0f);
    const CollisionMeshNode* root = mesh.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->triangles.size(), 1u);
    EXPECT_TRUE(Has(root->triangles, {1000, 0, 0}));
    // The small triangle sits at depth 4, the deepest level.
    int depth = -1;
    auto find = [&](auto&& self, const CollisionMeshNode* node) -> void {
        if (Has(node->triangles, {10, 0, -10})) depth = node->depth;
        for (auto& row : node->children)
            for (const CollisionMeshNode* c : row)
                if (c) self(self, c);
    };
    find(find, root);
    EXPECT_EQ(depth, CollisionMesh::kMaxDepth - 1);
}

TEST(CollisionFiles, QueriesFindTheNearestFaceAndTheWallsAndCollectNearby) {
    // A floor square at height 0 (two triangles) and a wall at x = 100 in world space.
    const std::string bytes = kit::CollisionFileBytes({
        {0, 0, 0, 0, -200, 0, 200, 0, 0},      // world: (0,0,0) (0,0,200) (200,0,0)
        {0, -200, 0, 200, -200, 0, 200, 0, 0},
        {100, 0, 0, 100, -200, 0, 100, 0, 100},  // vertical, x = 100
    });
    CollisionMesh mesh;
    ASSERT_TRUE(Build(mesh, bytes));
    V p, n;
    ASSERT_TRUE(mesh.IntersectSegment({50, 50, 50}, {50, -50, 50}, &p, &n));
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(std::fabs(n.y), 1, 1e-5f);
    ASSERT_TRUE(mesh.IntersectSegment({0, 20, 20}, {300, 20, 20}, &p, &n));
    EXPECT_NEAR(p.x, 100, 1e-3f);
    // The floor is no wall: only the wall answers the wall test.
    EXPECT_FALSE(mesh.IntersectWalls({50, 50, 50}, {50, -50, 50}, &p, &n));
    ASSERT_TRUE(mesh.IntersectWalls({0, 20, 20}, {300, 20, 20}, &p, &n));
    EXPECT_NEAR(std::fabs(n.x), 1, 1e-5f);
    // The model's test stops at the segment's end.
    EXPECT_FALSE(mesh.IntersectSegment({0, 20, 20}, {90, 20, 20}, &p, &n));

    std::vector<Triangle*> near, flagged, far;
    mesh.Collect(near, {150, 10, 150}, 60, false);
    mesh.Collect(flagged, {150, 10, 150}, 60, true);
    mesh.Collect(far, {1000, 0, 1000}, 60, false);
    EXPECT_FALSE(near.empty());
    ASSERT_EQ(near.size(), flagged.size());
    EXPECT_EQ(near[0]->attribute, 2u);
    EXPECT_EQ(flagged[0]->attribute, 34u);
    EXPECT_TRUE(far.empty());
    PhysicsClass::ReleaseTriangles(near);
    PhysicsClass::ReleaseTriangles(flagged);
}

TEST(CollisionFiles, TwoDimensionalNodeTests) {
    // Circle against a square of half size 10 at the origin.
    EXPECT_TRUE(CircleOverlapsSquare(0, 0, 10, {0, 0, 0}, 1));
    EXPECT_TRUE(CircleOverlapsSquare(0, 0, 10, {15, 0, 0}, 6));
    EXPECT_FALSE(CircleOverlapsSquare(0, 0, 10, {15, 0, 0}, 5));
    EXPECT_TRUE(CircleOverlapsSquare(0, 0, 10, {13, 0, 14}, 5.01f));
    EXPECT_FALSE(CircleOverlapsSquare(0, 0, 10, {13, 0, 14}, 4.99f));
    // Segments: inside, crossing a side, and beside.
    EXPECT_TRUE(SegmentOverlapsSquare(0, 0, 10, {-1, 0, -1}, {1, 0, 1}));
    EXPECT_TRUE(SegmentOverlapsSquare(0, 0, 10, {-20, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(SegmentOverlapsSquare(0, 0, 10, {-20, 0, 20}, {20, 0, 20}));
}

TEST(CollisionFiles, TheActorCacheBuildsFindsAndReleasesMeshes) {
    kit::TempDataRoot root;
    const std::string path = root.WriteFile("collision/m.col", kGolden);
    ActorCacheManager cache(false);
    // Synchronous: filed at once.
    const CollisionMeshHandle now = cache.RequestCollisionMesh(EntityKey(0x60001, 1), path, {}, {}, true);
    EXPECT_EQ(now.typeWord, 0x60001u);
    ASSERT_NE(cache.FindCollisionMesh(now.request), nullptr);
    EXPECT_EQ(cache.FindCollisionMesh(now.request)->GetTriangleCount(), 1u);
    // Queued: built by a loader thread.
    const CollisionMeshHandle later = cache.RequestCollisionMesh(EntityKey(), path, {}, {}, false);
    EXPECT_NE(later.request, now.request);
    EXPECT_EQ(cache.FindCollisionMesh(later.request), nullptr);
    ASSERT_TRUE(cache.StartLoaders());
    for (int i = 0; i < 2000 && cache.CollisionMeshCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(cache.FindCollisionMesh(later.request), nullptr);
    cache.ReleaseCollisionMesh(now);
    cache.ReleaseCollisionMesh(later);
    for (int i = 0; i < 2000 && cache.CollisionMeshCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(cache.CollisionMeshCount(), 0u);
    // Releasing nothing queues nothing.
    cache.ReleaseCollisionMesh(CollisionMeshHandle{});
    EXPECT_EQ(cache.Pending(), 0u);
}
