// Sphere-tree culling: placement, groups, moves, and randomized runs against testing every sphere.
#include "Actor/SpherePack.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

struct Collector : SpherePackCallback {
    void OnSphereVisible(const NuvorFrustum&, SpherePack* sphere, int state) override {
        states.push_back(state);
        hits.insert(sphere->GetUserData());
    }
    void OnRangeHit(const Vector3&, float, SpherePack* sphere, int) override { hits.insert(sphere->GetUserData()); }
    void OnLineHit(const SphereSegment&, SpherePack* sphere) override { hits.insert(sphere->GetUserData()); }
    std::set<void*> hits;
    std::vector<int> states;
};

struct Object {
    Vector3 centre;
    float radius;
    SpherePack* sphere = nullptr;
};

std::set<void*> VisibleByTree(SpherePackFactory& f, const NuvorFrustum& frustum) {
    Collector c;
    f.CollectVisible(frustum, &c);
    return c.hits;
}

std::set<void*> InRangeByTree(SpherePackFactory& f, const Vector3& centre, float radius) {
    Collector c;
    f.CollectInRange(centre, radius, &c);
    return c.hits;
}

TEST(SphereTree, ANewSphereIsFoundOnlyAfterTheUpdate) {
    SpherePackFactory f(Vector3(), 100, 108140.0f, 15000.0f, 500.0f);
    int tag = 0;
    SpherePack* s = f.CreateSphere(Vector3(10, 0, 10), 50.0f, &tag, SpherePack::kLeafTree);
    EXPECT_TRUE(s->HasFlag(SpherePack::kIntegrate));
    EXPECT_TRUE(InRangeByTree(f, Vector3(), 1000.0f).empty());
    f.Update();
    EXPECT_FALSE(s->HasFlag(SpherePack::kIntegrate));
    EXPECT_EQ(InRangeByTree(f, Vector3(), 1000.0f), std::set<void*>{&tag});
    Collector c;
    f.CollectVisible(kit::BoxFrustum(Vector3(-100, -100, -100), Vector3(100, 100, 100)), &c);
    EXPECT_EQ(c.states, std::vector<int>{1});
}

TEST(SphereTree, FarObjectsFormTwoGroupsNearOnesShareOne) {
    SpherePackFactory f(Vector3(), 100, 108140.0f, 15000.0f, 500.0f);
    int a = 0, b = 0, c = 0;
    SpherePack* sa = f.CreateSphere(Vector3(0, 0, 0), 50.0f, &a, SpherePack::kLeafTree);
    f.Update();
    SpherePack* sb = f.CreateSphere(Vector3(20000, 0, 0), 50.0f, &b, SpherePack::kLeafTree);
    f.Update();
    EXPECT_NE(sa->GetParent(), sb->GetParent());
    SpherePack* sc = f.CreateSphere(Vector3(1000, 0, 0), 50.0f, &c, SpherePack::kLeafTree);
    f.Update();
    EXPECT_EQ(sa->GetParent(), sc->GetParent());
    EXPECT_EQ(f.GetLeafTree()->GetChildCount(), 2);
    EXPECT_EQ(f.GetRootTree()->GetChildCount() >= 1, true);

    // The last child leaving takes its group and the group's link at once.
    const size_t handed = f.GetHandedOutCount();
    f.RemoveSphere(sb);
    EXPECT_EQ(f.GetHandedOutCount(), handed - 3);  // sphere, group, link
    EXPECT_EQ(f.GetLeafTree()->GetChildCount(), 1);
    f.RemoveSphere(f.GetRootTree());  // ignored
    EXPECT_EQ(InRangeByTree(f, Vector3(), 5000.0f), (std::set<void*>{&a, &c}));
}

TEST(SphereTree, MovesWithinTheLeewayChangeNothingBeyondItReplaceAtOnce) {
    SpherePackFactory f(Vector3(), 100, 108140.0f, 15000.0f, 500.0f);
    int a = 0, b = 0;
    SpherePack* sa = f.CreateSphere(Vector3(0, 0, 0), 50.0f, &a, SpherePack::kLeafTree);
    f.Update();
    SpherePack* sb = f.CreateSphere(Vector3(30000, 0, 0), 50.0f, &b, SpherePack::kLeafTree);
    f.Update();
    SpherePack* group = sa->GetParent();
    EXPECT_FLOAT_EQ(sa->GetLeeway(), 500.0f * 500.0f);
    sa->MoveSphere(Vector3(100, 0, 0));
    EXPECT_EQ(sa->GetParent(), group);
    EXPECT_EQ(group->centre.x, 0.0f);
    sa->MoveSphere(Vector3(29500, 0, 0));  // beyond: into b's group at once
    EXPECT_EQ(sa->GetParent(), sb->GetParent());
    EXPECT_FALSE(sa->HasFlag(SpherePack::kIntegrate));
    EXPECT_EQ(InRangeByTree(f, Vector3(29500, 0, 0), 10.0f), std::set<void*>{&a});
}

TEST(SphereTree, ManyWaitingSpheresGrowTheQueueInsteadOfOverwriting) {
    SpherePackFactory f(Vector3(), 2, 108140.0f, 15000.0f, 500.0f);  // queues of 8
    std::vector<int> tags(30);
    for (int& t : tags) f.CreateSphere(Vector3(float(&t - tags.data()) * 100.0f, 0, 0), 10.0f, &t, 0);
    EXPECT_GE(f.GetIntegrationQueue().GetCapacity(), 30u);
    f.Update();
    EXPECT_EQ(InRangeByTree(f, Vector3(), 1e6f).size(), 30u);
}

// Random inserts, moves and removes against testing every sphere directly.
TEST(SphereTree, RandomRunsMatchTestingEverySphere) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coord(-40000.0f, 40000.0f);
    std::uniform_real_distribution<float> small(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> radius(10.0f, 800.0f);
    SpherePackFactory f(Vector3(), 2000, 108140.0f, 15000.0f, 500.0f);
    std::vector<Object> objects(600);
    for (Object& o : objects) {
        o.centre = Vector3(coord(random), coord(random) * 0.05f, coord(random));
        o.radius = radius(random);
        o.sphere = f.CreateSphere(o.centre, o.radius, &o, SpherePack::kLeafTree);
        if (random() % 7 == 0) f.Update();
    }
    f.Update();
    for (int round = 0; round < 30; ++round) {
        for (Object& o : objects) {
            const unsigned action = random() % 10;
            if (action < 3) {
                const bool far = random() % 5 == 0;
                o.centre = far ? Vector3(coord(random), 0, coord(random))
                               : Vector3(o.centre.x + small(random) * 0.1f, o.centre.y, o.centre.z + small(random) * 0.1f);
                if (o.sphere) o.sphere->MoveSphere(o.centre);
            } else if (action == 3 && o.sphere) {
                f.RemoveSphere(o.sphere);
                o.sphere = nullptr;
            } else if (action == 4 && !o.sphere) {
                o.sphere = f.CreateSphere(o.centre, o.radius, &o, SpherePack::kLeafTree);
            }
        }
        f.Update();
        const Vector3 lo(coord(random), -5000, coord(random));
        const Vector3 hi(lo.x + 15000.0f, 5000, lo.z + 15000.0f);
        const NuvorFrustum frustum = kit::BoxFrustum(lo, hi);
        const Vector3 centre(coord(random), 0, coord(random));
        const float reach = 2000.0f + radius(random) * 5.0f;
        std::set<void*> visible, inRange;
        for (Object& o : objects) {
            if (!o.sphere) continue;
            if (frustum.TestSphere(6, gfx::Vector3(o.centre.x, o.centre.y, o.centre.z), o.radius) != 2)
                visible.insert(&o);
            const float d = Vector3(o.centre.x - centre.x, o.centre.y - centre.y, o.centre.z - centre.z).Length();
            if (d <= reach + o.radius) inRange.insert(&o);
        }
        ASSERT_EQ(VisibleByTree(f, frustum), visible) << "round " << round;
        ASSERT_EQ(InRangeByTree(f, centre, reach), inRange) << "round " << round;
    }
}

}  // namespace
