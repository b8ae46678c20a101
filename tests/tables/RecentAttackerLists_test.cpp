/*
 * Drives two lists of timed ids with a scripted clock. A touch adds or renews an id, and a purge
 * drops those untouched for more than 40 seconds.
 */
#include "platform/Clock.h"
#include "support/TestKit.h"
#include "tables/RecentAttackerLists.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kMs = 1000000ull;

TEST(RecentAttackerLists, AHundredIdsBlockANewOne) {
    kit::ScriptedClock clock;
    CRecentAttackerLists lists;
    for (int id = 1; id <= 100; ++id) EXPECT_EQ(lists.TouchFirst(id), 1);
    // A full list still answers 1, so the result does not tell whether the id was stored.
    EXPECT_EQ(lists.TouchFirst(101), 1);
    EXPECT_FALSE(lists.ContainsFirst(101));
    EXPECT_EQ(lists.First().Size(), 100u);
    clock.AdvanceMs(30000);
    lists.TouchFirst(5);  // renewed
    clock.AdvanceMs(20000);
    // Id 5 is now 20000 ms old and the other 99 are 50000 ms old.
    lists.PurgeBoth();
    EXPECT_TRUE(lists.ContainsFirst(5));
    EXPECT_EQ(lists.First().Size(), 1u);
    lists.RemoveFirst(5);
    EXPECT_FALSE(lists.ContainsFirst(5));
    lists.TouchSecond(7);
    lists.ClearBoth();
    EXPECT_FALSE(lists.ContainsSecond(7));
}

TEST(RecentAttackerLists, FortySecondsSurviveAndOneMoreMillisecondGoes) {
    // Once from an ordinary tick, once touching just before the tick wraps at 2^32 ms.
    for (uint64_t startMs : {uint64_t(5000), (uint64_t(1) << 32) - 20000}) {
        // The second start is tick 4294947296; 40000 ms later a 32-bit tick reads 20000, and only
        // a wrapping subtraction still gives an age of 40000.
        kit::ScriptedClock clock(startMs * kMs);
        CRecentAttackerLists lists;
        lists.TouchFirst(1);
        lists.TouchSecond(2);
        clock.AdvanceMs(40000);
        lists.PurgeBoth();
        EXPECT_TRUE(lists.ContainsFirst(1)) << startMs;
        EXPECT_TRUE(lists.ContainsSecond(2)) << startMs;
        clock.AdvanceMs(1);
        lists.PurgeBoth();
        EXPECT_FALSE(lists.ContainsFirst(1)) << startMs;
        EXPECT_FALSE(lists.ContainsSecond(2)) << startMs;
    }
}

}  // namespace
