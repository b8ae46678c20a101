// Sphere-tree culling: placement, groups, moves, and randomized runs against testing every sphere.
#include "Actor/SpherePack.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The group that would grow least decides: when it cannot take the sphere within the limit, the
// sphere gets a group of its own, even though a nearer group that grows more could have taken it.
// Here the least-growing group lies two grid cells (group limits) away from the sphere's own cell.
TEST(SphereTree, ASphereWhoseLeastGrowingGroupIsFullGetsItsOwnGroup) {
    SpherePackFactory f(Vector3(), 100, 108140.0f, 15000.0f, 500.0f);
    int tags[5] = {};
    // A wide group centred at x 30000, radius 14300 + 100 + 500 = 14900.
    SpherePack* wide = f.CreateSphere(Vector3(30000, 0, 7500), 100.0f, &tags[0], SpherePack::kLeafTree);
    f.CreateSphere(Vector3(15700, 0, 7500), 100.0f, &tags[1], SpherePack::kLeafTree);
    f.CreateSphere(Vector3(44300, 0, 7500), 100.0f, &tags[2], SpherePack::kLeafTree);
    f.Update();
    f.Update();
    ASSERT_EQ(wide->GetParent()->GetChildCount(), 3);
    ASSERT_FLOAT_EQ(wide->GetParent()->radius, 14900.0f);
    // A small group at x 11900.
    SpherePack* small = f.CreateSphere(Vector3(11900, 0, 7500), 100.0f, &tags[3], SpherePack::kLeafTree);
    f.Update();
    ASSERT_NE(small->GetParent(), wide->GetParent());
    // At x 14900: the small group would grow by 2500 and fit, the wide one by 300 to 15700, past the
    // limit of 15000.
    SpherePack* s = f.CreateSphere(Vector3(14900, 0, 7500), 100.0f, &tags[4], SpherePack::kLeafTree);
    f.Update();
    EXPECT_NE(s->GetParent(), small->GetParent());
    EXPECT_NE(s->GetParent(), wide->GetParent());
    EXPECT_EQ(s->GetParent()->GetChildCount(), 1);
    EXPECT_EQ(f.GetLeafTree()->GetChildCount(), 3);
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

// The blocks spheres are made in: never one sphere to two takers, emptied blocks beyond the kept
// count go back, and a block taken up again hands its spheres out in address order.
TEST(SphereStore, HandsOutEachSphereOnceAndGivesEmptiedBlocksBack) {
    SphereStore store(400);  // keeps two emptied blocks
    std::mt19937 random(5);
    std::vector<SpherePack*> held;
    std::set<SpherePack*> live;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 1500; ++i) {
            if (!held.empty() && random() % 3 == 0) {
                const size_t at = random() % held.size();
                live.erase(held[at]);
                store.Give(held[at]);
                held[at] = held.back();
                held.pop_back();
                continue;
            }
            SpherePack* s = store.Take();
            ASSERT_TRUE(live.insert(s).second) << "handed out twice";
            s->centre = Vector3(float(i), 0, 0);  // the memory is the taker's
            held.push_back(s);
        }
        EXPECT_EQ(store.GetFreeCount() + held.size(), store.GetBlockCount() * SphereBlock::kSpheres);
    }
    for (SpherePack* s : held) store.Give(s);
    EXPECT_EQ(store.GetBlockCount(), 2u);
    EXPECT_EQ(store.GetFreeCount(), 400u);
    std::vector<SpherePack*> again;
    for (uint32_t i = 0; i < SphereBlock::kSpheres; ++i) again.push_back(store.Take());
    for (size_t i = 1; i < again.size(); ++i) EXPECT_EQ(again[i], again[i - 1] + 1);
}

// Random inserts, moves and removes against testing every sphere directly.
// The grid that finds the groups near a point: groups filed, moved across cells, widened past a
// cell and dropped, in many cells (so the cell table grows and its probe runs are cut by removals),
// and every ring query against a plain scan.
TEST(SphereGroupGrid, RingQueriesMatchAPlainScanAcrossFilingsMovesAndRemovals) {
    constexpr float kCell = 100.0f;
    SphereGroupGrid grid(kCell);
    std::mt19937 random(77);
    std::uniform_real_distribution<float> coord(-3000.0f, 3000.0f);
    std::vector<SpherePack> groups(2500);
    std::vector<bool> filed(groups.size(), false);
    const auto cell = [&](float v) { return int64_t(std::floor(double(v) / kCell)); };
    for (int round = 0; round < 6; ++round) {
        for (size_t i = 0; i < groups.size(); ++i) {
            const unsigned action = random() % 6;
            if (action == 0 && filed[i]) {
                grid.Remove(&groups[i]);
                filed[i] = false;
                continue;
            }
            if (action == 1 && round > 0) continue;  // stays where it is
            groups[i].centre = Vector3(coord(random), 0, coord(random));
            groups[i].radius = random() % 50 == 0 ? 150.0f : 10.0f + float(random() % 80);
            grid.Update(&groups[i]);
            filed[i] = true;
        }
        for (int q = 0; q < 150; ++q) {
            const Vector3 at(coord(random), 0, coord(random));
            // Ring -1: the wide groups and the 9 cells around (ForNear); 1 and 2: one ring of cells.
            for (const int ring : {-1, 1, 2}) {
                std::multiset<const SpherePack*> got;
                const auto collect = [&](const SphereGridEntry& e) {
                    got.insert(e.group);
                    EXPECT_EQ(e.centre.x, e.group->centre.x);
                    EXPECT_EQ(e.radius, e.group->radius);
                };
                if (ring < 0)
                    grid.ForNear(at, collect);
                else
                    grid.ForRing(at, ring, [](double) { return false; }, collect);
                std::multiset<const SpherePack*> want;
                for (size_t i = 0; i < groups.size(); ++i) {
                    if (!filed[i]) continue;
                    const int64_t away = std::max(std::llabs(cell(groups[i].centre.x) - cell(at.x)),
                                                  std::llabs(cell(groups[i].centre.z) - cell(at.z)));
                    const bool wide = groups[i].radius > kCell;
                    if (ring < 0 ? (wide || away <= 1) : (!wide && away == ring)) want.insert(&groups[i]);
                }
                ASSERT_EQ(got, want) << "round " << round << " ring " << ring;
            }
            // The enclosing search's candidates: every group of the 9 cells whose disc covers the
            // point on the ground plane.
            const SphereGridColumns* reaching = grid.Reaching(at);
            const std::set<const SpherePack*> candidates =
                reaching ? std::set<const SpherePack*>(reaching->group.begin(), reaching->group.end())
                         : std::set<const SpherePack*>();
            for (size_t i = 0; i < groups.size(); ++i) {
                const float dx = groups[i].centre.x - at.x, dz = groups[i].centre.z - at.z;
                if (filed[i] && groups[i].radius <= kCell && dx * dx + dz * dz < groups[i].radius * groups[i].radius)
                    ASSERT_TRUE(candidates.count(&groups[i])) << "round " << round;
            }
        }
    }
    for (size_t i = 0; i < groups.size(); ++i)
        if (filed[i]) grid.Remove(&groups[i]);
    size_t left = 0;
    for (int x = -3000; x <= 3000; x += 100)
        for (int z = -3000; z <= 3000; z += 100) grid.ForNear(Vector3(float(x), 0, float(z)), [&](const SphereGridEntry&) { ++left; });
    EXPECT_EQ(left, 0u);
}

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

// The walkers' range queries inside a crowded group read its cells: the same spheres, in the order the
// walk over the group's children tells them, as the crowd walks, joins and leaves.
TEST(SphereTree, ACrowdsRangeQueriesByCellsTellWhatTheWholeGroupTells) {
    struct Sequence : SpherePackCallback {
        void OnRangeHit(const Vector3&, float, SpherePack* sphere, int) override { hits.push_back(sphere->GetUserData()); }
        std::vector<void*> hits;
    };
    const auto inRange = [](SpherePackFactory& f, const Vector3& centre, float radius, bool cells) {
        SphereChildGrid::SetEnabled(cells);
        Sequence s;
        f.CollectInRange(centre, radius, &s);
        SphereChildGrid::SetEnabled(true);
        return s.hits;
    };
    std::mt19937 random(77);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Vector3 middle(20000.0f, 100.0f, 20000.0f);
    const auto near = [&](float spread) {
        return Vector3(middle.x + unit(random) * spread, middle.y + unit(random) * 20.0f, middle.z + unit(random) * spread);
    };
    SpherePackFactory f(Vector3(), 400, 108140.0f, 15000.0f, 500.0f);
    std::vector<Object> crowd(200);
    // Spread as a town's people are: a query's cells are a few of the crowd's.
    for (Object& o : crowd) {
        o.centre = near(2000.0f);
        // Most of the characters' size, a few wider than a cell (a building among them).
        o.radius = random() % 20 == 0 ? 400.0f + 300.0f * unit(random) : 60.0f + 40.0f * unit(random);
        o.sphere = f.CreateSphere(o.centre, o.radius, &o, SpherePack::kLeafTree);
    }
    f.Update();
    size_t compared = 0, found = 0;
    for (int round = 0; round < 60; ++round) {
        for (Object& o : crowd) {
            const unsigned action = random() % 20;
            if (action < 12 && o.sphere) {
                o.centre = Vector3(o.centre.x + unit(random) * 40.0f, o.centre.y, o.centre.z + unit(random) * 40.0f);
                o.sphere->MoveSphere(o.centre);
            } else if (action == 12 && o.sphere) {
                f.RemoveSphere(o.sphere);
                o.sphere = nullptr;
            } else if (action == 13 && !o.sphere) {
                o.centre = near(round < 30 ? 2000.0f : 4000.0f);
                o.sphere = f.CreateSphere(o.centre, o.radius, &o, SpherePack::kLeafTree);
            }
        }
        f.Update();
        for (int query = 0; query < 20; ++query) {
            const Vector3 centre = near(query % 5 == 0 ? 5000.0f : 2000.0f);
            const float radius = query % 7 == 0 ? 3000.0f : 10.0f + 300.0f * std::fabs(unit(random));
            const std::vector<void*> byCells = inRange(f, centre, radius, true);
            ASSERT_EQ(byCells, inRange(f, centre, radius, false)) << "round " << round << ", query " << query;
            ++compared;
            found += byCells.size();
        }
        if (round == 0) {
            size_t gridded = 0;
            for (const Object& o : crowd) gridded += o.sphere && o.sphere->GetParent()->HasChildGrid() ? 1 : 0;
            ASSERT_GT(gridded, 150u);
        }
    }
    EXPECT_EQ(compared, 1200u);
    EXPECT_GT(found, 3000u);  // the queries met the crowd
}

}  // namespace
