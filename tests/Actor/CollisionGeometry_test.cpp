// Triangle and box geometry, and the triangle pools.
#include "Actor/CollisionGeometry.h"
#include "Actor/TrianglePools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>


namespace {

Triangle Make(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c, uint32_t attr = TriangleAttr::kModel) {
    Triangle t;
    t.SetVertices(a, b, c);
    t.Update(attr);
    return t;
}

// A flat triangle on y = 0, normal up: (0,0,0), (0,0,100), (100,0,0).
Triangle Flat() { return Make({0, 0, 0}, {0, 0, 100}, {100, 0, 0}); }

}  // namespace

TEST(TriangleGeometry, UpdateBuildsEdgesCentroidAndACachedUnitNormal) {
    Triangle t = Flat();
    EXPECT_EQ(t.edge0, gfx::Vector3(0, 0, 100));
    EXPECT_EQ(t.edge1, gfx::Vector3(100, 0, -100));
    EXPECT_EQ(t.edge2, gfx::Vector3(0, 0, 0) - gfx::Vector3(100, 0, 0));
    EXPECT_EQ(t.edge20, gfx::Vector3(100, 0, 0));
    EXPECT_NEAR(t.centroid.x, 33.333336f, 1e-4f);
    EXPECT_FALSE(t.plane.HasUnitDirection());
    EXPECT_EQ(t.UnitNormal(), gfx::Vector3(0, 1, 0));
    EXPECT_TRUE(t.plane.HasUnitDirection());
    // Moving the vertices alone keeps the cached normal until the next update.
    t.SetVertices({0, 0, 0}, {100, 0, 0}, {0, 0, 100});
    EXPECT_EQ(t.UnitNormal(), gfx::Vector3(0, 1, 0));
    t.Update(TriangleAttr::kModel);
    EXPECT_EQ(t.UnitNormal(), gfx::Vector3(0, -1, 0));
}

TEST(TriangleGeometry, SegmentTestHitsBothSidesAndTheEndPointButNotInThePlane) {
    const Triangle t = Flat();
    gfx::Vector3 p;
    float d = -1;
    // From above (against the normal) and from below (from behind) both hit.
    ASSERT_TRUE(t.IntersectSegment({20, 10, 20}, {20, -10, 20}, &p, &d));
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(d, 10.0f, 1e-4f);
    ASSERT_TRUE(t.IntersectSegment({20, -10, 20}, {20, 10, 20}, &p, &d));
    EXPECT_NEAR(d, 10.0f, 1e-4f);
    // Ending exactly on the triangle: the full length is accepted.
    ASSERT_TRUE(t.IntersectSegment({20, 10, 20}, {20, 0, 20}, &p, &d));
    EXPECT_FLOAT_EQ(d, 10.0f);
    // Short of it, beside it, and lying in its plane: misses.
    EXPECT_FALSE(t.IntersectSegment({20, 10, 20}, {20, 1, 20}, &p, &d));
    EXPECT_FALSE(t.IntersectSegment({90, 10, 90}, {90, -10, 90}, &p, &d));
    EXPECT_FALSE(t.IntersectSegment({-10, 0, 20}, {50, 0, 20}, &p, &d));
    // Pointing away.
    EXPECT_FALSE(t.IntersectSegment({20, 10, 20}, {20, 30, 20}, &p, &d));
}

TEST(TriangleGeometry, ClosestPointOfEachRegionAndOfADegenerateTriangle) {
    const Triangle t = Flat();
    EXPECT_EQ(t.ClosestPoint({-5, 3, -5}), gfx::Vector3(0, 0, 0));
    EXPECT_EQ(t.ClosestPoint({150, 0, -10}), gfx::Vector3(100, 0, 0));
    const gfx::Vector3 face = t.ClosestPoint({20, 50, 20});
    EXPECT_NEAR(face.x, 20, 1e-4f);
    EXPECT_NEAR(face.y, 0, 1e-4f);
    EXPECT_NEAR(face.z, 20, 1e-4f);
    const gfx::Vector3 edge = t.ClosestPoint({-10, 0, 50});
    EXPECT_NEAR(edge.x, 0, 1e-4f);
    EXPECT_NEAR(edge.z, 50, 1e-4f);
    // Two identical vertices: still a point on the triangle.
    const Triangle sliver = Make({0, 0, 0}, {0, 0, 0}, {10, 0, 0});
    const gfx::Vector3 q = sliver.ClosestPoint({5, 5, 0});
    EXPECT_NEAR(q.x, 5, 1e-4f);
    EXPECT_NEAR(q.y, 0, 1e-4f);
    const Triangle point = Make({1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(point.ClosestPoint({7, 7, 7}), gfx::Vector3(1, 1, 1));
}

TEST(TriangleGeometry, ExitEdgeThroughASideAndThroughAVertex) {
    Triangle t = Flat();
    gfx::Vector3 p;
    float fraction = 0, parameter = 0;
    // Towards -x: leaves through edge 0 (p0 to p1, the line x = 0).
    EXPECT_EQ(t.FindExitEdge({20, 0, 20}, {-1, 0, 0}, &p, &fraction, &parameter, -1), 0);
    EXPECT_NEAR(parameter, 20, 1e-4f);
    EXPECT_NEAR(fraction, 0.2f, 1e-5f);
    // Skipping that edge, no other edge lies ahead.
    EXPECT_EQ(t.FindExitEdge({20, 0, 20}, {-1, 0, 0}, &p, &fraction, &parameter, 0), -1);
    // Straight at p0 = (0, 0, 0): the lower edge of the two (0 and 2) wins, fraction clamped.
    const gfx::Vector3 dir = gfx::Vector3(-1, 0, -1).Normalized();
    EXPECT_EQ(t.FindExitEdge({20, 0, 20}, dir, &p, &fraction, &parameter, -1), 0);
    EXPECT_FLOAT_EQ(fraction, 0.0001f);
    // Through p1 = (0, 0, 100) from inside: edge 0 at its far end.
    const gfx::Vector3 toP1 = (gfx::Vector3(0, 0, 100) - gfx::Vector3(10, 0, 50)).Normalized();
    EXPECT_EQ(t.FindExitEdge({10, 0, 50}, toP1, &p, &fraction, &parameter, -1), 0);
    EXPECT_FLOAT_EQ(fraction, 0.9999f);
}

TEST(TriangleGeometry, SlopesBelowAndWalls) {
    Triangle flat = Flat();
    Triangle wall = Make({0, 0, 0}, {0, 100, 0}, {0, 0, 100});
    Triangle ceiling = Make({0, 0, 0}, {100, 0, 0}, {0, 0, 100});
    EXPECT_FLOAT_EQ(flat.SlopeDegrees(), 0.0f);
    EXPECT_NEAR(wall.SlopeDegrees(), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ceiling.SlopeDegrees(), 180.0f);
    Triangle low = Make({0, -50, 0}, {0, -50, 100}, {100, -50, 0});
    EXPECT_TRUE(IsBelow(low, flat));
    EXPECT_FALSE(IsBelow(flat, low));
    EXPECT_TRUE(IsWallNormal({0, -1, 0}));
    EXPECT_TRUE(IsWallNormal({1, 0, 0}));
    EXPECT_FALSE(IsWallNormal({0, 1, 0}));
    const float a59 = 59.0f * 3.14159265f / 180.0f, a61 = 61.0f * 3.14159265f / 180.0f;
    EXPECT_FALSE(IsWallNormal({std::sin(a59), std::cos(a59), 0}));
    EXPECT_TRUE(IsWallNormal({std::sin(a61), std::cos(a61), 0}));
}

TEST(OrientedBoxGeometry, LineThroughInsideAndPastTheSegmentEnd) {
    OrientedBox box({-10, -10, -10}, {10, 10, 10});
    int count = 0;
    gfx::Vector3 points[2];
    ASSERT_TRUE(box.IntersectLine({-50, 0, 0}, {1, 0, 0}, &count, points));
    ASSERT_EQ(count, 2);
    EXPECT_FLOAT_EQ(points[0].x, -10);
    EXPECT_FLOAT_EQ(points[1].x, 10);
    ASSERT_TRUE(box.IntersectLine({0, 0, 0}, {1, 0, 0}, &count, points));
    ASSERT_EQ(count, 1);
    EXPECT_FLOAT_EQ(points[0].x, 10);
    EXPECT_FALSE(box.IntersectLine({50, 0, 0}, {1, 0, 0}, &count, points));
    EXPECT_FALSE(box.IntersectLine({-50, 20, 0}, {1, 0, 0}, &count, points));
    // The segment ends at x = -40, far short of the box: still a hit.
    gfx::Vector3 hit;
    ASSERT_TRUE(box.NearestHit({0, 0, 0}, {-50, 0, 0}, {-40, 0, 0}, &hit));
    EXPECT_FLOAT_EQ(hit.x, -10);
    // The offset moves the box.
    ASSERT_TRUE(box.NearestHit({100, 0, 0}, {-50, 0, 0}, {-40, 0, 0}, &hit));
    EXPECT_FLOAT_EQ(hit.x, 90);
}

TEST(TrianglePools, BoxBlocksGivenBackBeyondTheFirstFillAreFreed) {
    ThreadTriangle12Pool pool;
    std::vector<TriangleBlock12*> taken;
    for (uint32_t i = 0; i < ThreadTriangle12Pool::kInitialCount * 3; ++i) taken.push_back(pool.Alloc());
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    for (TriangleBlock12* block : taken) pool.Release(block);
    EXPECT_EQ(pool.GetFreeCount(), ThreadTriangle12Pool::kInitialCount);
}

TEST(TrianglePools, GrowPastTheirContentAndClearTheAttributeOnly) {
    TrianglePool pool;
    EXPECT_EQ(pool.GetFreeCount(), TrianglePool::kInitialCount);
    std::vector<Triangle*> taken;
    for (uint32_t i = 0; i < TrianglePool::kInitialCount + 5; ++i) taken.push_back(pool.Alloc());
    for (Triangle* t : taken) pool.Release(t);
    EXPECT_GT(pool.GetFreeCount(), TrianglePool::kInitialCount);

    // A recycled triangle keeps its links and data but not its attribute.
    TrianglePool small;
    std::vector<Triangle*> all;
    while (small.GetFreeCount() > 0) all.push_back(small.Alloc());
    Triangle* t = all.back();
    t->SetVertices({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    t->Update(34);
    t->neighbour[1] = all.front();
    for (Triangle* x : all) small.Release(x);
    all.clear();
    Triangle* again = nullptr;
    while (small.GetFreeCount() > 0) {
        Triangle* x = small.Alloc();
        all.push_back(x);
        if (x == t) again = x;
    }
    ASSERT_EQ(again, t);
    EXPECT_EQ(again->attribute, 0u);
    EXPECT_NE(again->neighbour[1], nullptr);
    EXPECT_EQ(again->p0, gfx::Vector3(1, 2, 3));
    for (Triangle* x : all) small.Release(x);

    ThreadTriangle12Pool blocks;
    TriangleBlock12* block = blocks.Alloc();
    EXPECT_EQ(block->count, 12);
    blocks.Release(block);
}
