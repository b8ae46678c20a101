#include "tables/LockedIndexMap.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(LockedIndexMap, ValuesAndPairs) {
    CLockedIndexMap map;
    int v = 7;
    EXPECT_FALSE(map.Find(1, &v));
    EXPECT_EQ(v, 0);
    map.Set(1, 10);
    map.Set(1, 11);
    EXPECT_TRUE(map.Find(1, &v));
    EXPECT_EQ(v, 11);
    map.Erase(2);
    map.Set(3, 30);
    std::map<int, int> snapshot{{99, 1}};
    map.CopyTo(snapshot);
    EXPECT_EQ(snapshot, (std::map<int, int>{{1, 11}, {3, 30}}));
    map.Erase(1);
    EXPECT_FALSE(map.Find(1, &v));

    intptr_t first = 5;
    int second = 5;
    EXPECT_FALSE(map.FindPair(1, &first, &second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    map.SetPair(1, 100, 200);
    map.SetPair(1, 101, 201);
    EXPECT_TRUE(map.FindPair(1, &first, &second));
    EXPECT_EQ(first, 101);
    EXPECT_EQ(second, 201);
    map.Clear();
    EXPECT_FALSE(map.FindPair(1, &first, &second));
    EXPECT_FALSE(map.Find(3, &v));
}

TEST(LockedIndexMap, ConcurrentWritersAndSnapshots) {
    CLockedIndexMap map;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&map, t] {
            for (int i = 0; i < 2000; ++i) {
                map.Set(t * 10000 + i, i);
                std::map<int, int> copy;
                if (i % 100 == 0) map.CopyTo(copy);
            }
        });
    for (auto& th : threads) th.join();
    std::map<int, int> all;
    map.CopyTo(all);
    EXPECT_EQ(all.size(), 8000u);
}

}  // namespace
