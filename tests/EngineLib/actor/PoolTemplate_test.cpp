/*
 * Checks how the object pool counts, builds, refills and takes back its objects. A new pool holds
 * a number of free places and builds an object when a place is first taken; when it runs out, it
 * adds a fixed step. Returned objects wait behind the places not yet built and come out in the
 * order they came in. Whoever takes an object owns it until it is given back, so the tests may
 * delete one directly.
 */
#include "EngineLib/Src/actor/PoolTemplate.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// Counts the objects that exist, which tells a built object from a free place. The count is shared
// by all tests, so each must end with its objects gone.
struct Counted {
    static inline int live = 0;
    Counted() { ++live; }
    virtual ~Counted() { --live; }
};

TEST(PoolTemplate, GrowsByInitialCountCappedAt200) {
    struct Case { uint32_t count; uint32_t step; };
    // The step is the initial count, at most 200 and at least 1, so that an empty pool can still
    // grow.
    for (Case c : {Case{1000, 200}, Case{500, 200}, Case{150, 150}, Case{50, 50}, Case{0, 1}}) {
        PoolTemplateClass<int> pool(c.count);
        EXPECT_EQ(pool.GetGrowthStep(), c.step) << c.count;
        EXPECT_EQ(pool.GetFreeCount(), c.count);
        for (uint32_t i = 0; i < c.count; ++i) delete pool.Alloc();
        int* extra = pool.Alloc();  // the first take past the initial count refills
        ASSERT_NE(extra, nullptr);
        // A refill adds one step and the take uses one of it: 200 leaves 199, and a step of 1
        // leaves 0.
        EXPECT_EQ(pool.GetFreeCount(), c.step - 1) << c.count;
        delete extra;
    }
}

TEST(PoolTemplate, GivesBackAtTheEndFirstInFirstOut) {
    PoolTemplateClass<int> pool(3);
    int* a = pool.Alloc();
    int* b = pool.Alloc();
    int* c = pool.Alloc();
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.Alloc(), b);
    pool.Free(c);
    pool.Free(a);
    // The queue now holds c and then a, so c comes out first although a was returned more often.
    int* d = pool.Alloc();
    EXPECT_EQ(d, c);
    EXPECT_NE(pool.Alloc(), d);
    delete b;
    delete c;
}

TEST(PoolTemplate, BuildsEachObjectWhenFirstTakenAndDeletesOnlyWhatIsStillFree) {
    Counted* kept = nullptr;
    {
        PoolTemplateClass<Counted> pool(4);
        EXPECT_EQ(Counted::live, 0);
        // Four places are free, yet no object has been built.
        EXPECT_EQ(pool.GetFreeCount(), 4u);
        kept = pool.Alloc();
        Counted* back = pool.Alloc();
        EXPECT_EQ(Counted::live, 2);
        pool.Free(back);
        EXPECT_EQ(pool.GetFreeCount(), 3u);
        // The two never taken come first: the one given back waits behind them.
        Counted* third = pool.Alloc();
        Counted* fourth = pool.Alloc();
        EXPECT_NE(third, back);
        EXPECT_NE(fourth, back);
        EXPECT_EQ(pool.Alloc(), back);
        EXPECT_EQ(Counted::live, 4);
        pool.Free(back);
        pool.Free(third);
        pool.Free(fourth);
    }
    // The pool deleted the three objects given back to it. The one still taken outlives the pool
    // and belongs to the test.
    EXPECT_EQ(Counted::live, 1);
    delete kept;
    EXPECT_EQ(Counted::live, 0);
}

TEST(PoolTemplate, KeepCountBoundsTheBuiltObjectsKeptNotTheUnbuilt) {
    PoolTemplateClass<Counted> pool(4);
    pool.KeepAtMost(1);
    Counted* a = pool.Alloc();
    Counted* b = pool.Alloc();
    pool.Free(a);  // one built kept beside the two unbuilt (they cost nothing)
    pool.Free(b);  // a second built one is beyond the keep count: deleted
    // Two unbuilt places and one kept object make three; the deleted object leaves no place
    // behind.
    EXPECT_EQ(pool.GetFreeCount(), 3u);
    EXPECT_EQ(Counted::live, 1);
    // The unbuilt are taken first, then the kept one.
    Counted* c = pool.Alloc();
    Counted* d = pool.Alloc();
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(Counted::live, 3);
    pool.Free(c);
    pool.Free(d);
    pool.Free(a);
    // No unbuilt places are left, so c fills the single kept place, and d and a are deleted on
    // return.
    EXPECT_EQ(Counted::live, 1);
}

TEST(PoolTemplate, SharedBetweenThreadsHandsOutEachObjectOnce) {
    PoolTemplateClass<int> pool(10);
    std::vector<std::vector<int*>> taken(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread fills its own list, so the pool is the only thing they share.
            for (int i = 0; i < 500; ++i) taken[t].push_back(pool.Alloc());
        });
    for (auto& th : threads) th.join();
    std::set<int*> all;
    for (auto& list : taken) all.insert(list.begin(), list.end());
    // A set drops duplicates, so an object handed out twice would bring the count below 4 * 500.
    EXPECT_EQ(all.size(), 2000u);
    for (int* p : all) pool.Free(p);
    EXPECT_GE(pool.GetFreeCount(), 2000u);
}

}  // namespace
