#include "tables/LockedIndexMap.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <climits>
#include <random>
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

// Growth, erasure from the middle of a run and the extreme keys, against an ordered map.
TEST(LockedIndexMap, MatchesAnOrderedMap) {
    CLockedIndexMap map;
    std::map<int, int> expected;
    const std::vector<int> keys = [] {
        std::vector<int> k = {INT_MIN, INT_MIN + 1, INT_MAX, -1, 0};
        for (int i = 1; i < 200; ++i) k.push_back(i * 64);  // many share their low bits
        return k;
    }();
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const int key = keys[random() % keys.size()];
        const unsigned what = random() % 10;
        if (what < 6) {
            map.Set(key, step);
            expected[key] = step;
        } else if (what < 9) {
            map.Erase(key);
            expected.erase(key);
        } else if (step % 500 == 0) {
            map.Clear();
            expected.clear();
        }
        if (step % 97 == 0) {
            for (int k : keys) {
                int v = -5;
                const auto at = expected.find(k);
                ASSERT_EQ(map.Find(k, &v), at != expected.end()) << "key " << k << " step " << step;
                EXPECT_EQ(v, at == expected.end() ? 0 : at->second);
            }
            std::map<int, int> copy;
            map.CopyTo(copy);
            ASSERT_EQ(copy, expected) << "step " << step;
        }
    }
}

// A reader finds every key that stays in the map while it asks, with a value a writer stored, while
// a writer grows the map and shifts keys into the places of those it erases.
TEST(LockedIndexMap, ReadersDuringWrites) {
    constexpr int kKeys = 12, kRounds = 500000;
    // Scattered keys, so that many share runs in the table.
    std::array<int, kKeys> keys;
    std::mt19937 random(3);
    for (int& key : keys) key = int(random());
    CLockedIndexMap map;
    // Per key: even while it is in the map, raised before each erase and after each set.
    std::array<std::atomic<int>, kKeys> stable;
    for (auto& s : stable) s = 1;
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t)
        readers.emplace_back([&] {
            while (!done.load()) {
                for (int k = 0; k < kKeys; ++k) {
                    const int before = stable[k].load();
                    int v = 0;
                    const bool found = map.Find(keys[k], &v);
                    if (found ? v / 2 != k : before % 2 == 0 && stable[k].load() == before) faults.fetch_add(1);
                }
            }
        });
    for (int round = 0; round < kRounds; ++round) {
        const int k = round % kKeys;
        const int v = k * 2 + round % 2;
        if (stable[k].load() % 2 == 0) {
            stable[k].fetch_add(1);
            map.Erase(keys[k]);
        } else {
            map.Set(keys[k], v);
            stable[k].fetch_add(1);
        }
        if (round % 7 == 3) {  // another key in place, never erased in between
            const int other = (round * 5) % kKeys;
            if (stable[other].load() % 2 == 0) map.Set(keys[other], other * 2 + 1);
        }
    }
    done.store(true);
    for (auto& th : readers) th.join();
    EXPECT_EQ(faults.load(), 0);
}

}  // namespace
