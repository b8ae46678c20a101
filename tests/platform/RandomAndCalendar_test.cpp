/*
 * Holds the random generator to a fixed sequence and the calendar conversions to exact round
 * trips. SeedRandom sets the state that later Rand calls advance, so a test must seed before it
 * can expect given numbers. The calendar half turns local fields into a 64-bit count of seconds
 * and back, and expects a refusal for fields that name no real moment.
 */
#include "platform/CalendarTime.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

TEST(Random, FollowsTheClassicSequenceForASeed) {
    plat::SeedRandom(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(plat::Rand());
    EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    // The numbers fit state = state * 214013 + 2531011 with bits 16 to 30 returned: from 0,
    // 2531011 / 65536 gives 38.
    plat::SeedRandom(0);
    EXPECT_EQ(plat::Rand(), 38);
    EXPECT_EQ(plat::Rand(), 7719);

    // Reseeding restarts the sequence; every value stays within 0..32767.
    plat::SeedRandom(123456789);
    const int first = plat::Rand();
    int low = plat::kRandMax, high = 0;
    // About three draws for each possible value, enough to come near both ends. The seed is fixed,
    // so the outcome is the same on every run.
    for (int i = 0; i < 100000; ++i) {
        const int v = plat::Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, plat::kRandMax);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 100);
    EXPECT_GT(high, plat::kRandMax - 100);
    plat::SeedRandom(123456789);
    EXPECT_EQ(plat::Rand(), first);
}

TEST(CalendarTime, LocalDatesRoundTripAndImpossibleDatesAreRefused) {
    const plat::LocalTime dates[] = {{2008, 5, 17, 12, 30, 45, 0, 0},
                                     {2008, 2, 29, 0, 0, 0, 0, 0},
                                     {2000, 2, 29, 23, 59, 59, 0, 0},
                                     {2038, 1, 19, 12, 0, 0, 0, 0},
                                     {2100, 12, 31, 6, 7, 8, 0, 0}};
    for (const auto& d : dates) {
        int64_t value = 0;
        ASSERT_TRUE(plat::LocalCalendarToTime(d, value)) << d.year << "-" << d.month << "-" << d.day;
        plat::LocalTime back{};
        ASSERT_TRUE(plat::TimeToLocalCalendar(value, back));
        EXPECT_EQ(back.year, d.year);
        EXPECT_EQ(back.month, d.month);
        EXPECT_EQ(back.day, d.day);
        EXPECT_EQ(back.hour, d.hour);
        EXPECT_EQ(back.minute, d.minute);
        EXPECT_EQ(back.second, d.second);
    }
    int64_t beyond2038 = 0;
    ASSERT_TRUE(plat::LocalCalendarToTime({2100, 1, 1, 12, 0, 0, 0, 0}, beyond2038));
    EXPECT_GT(beyond2038, int64_t(std::numeric_limits<int32_t>::max()));

    // Each entry breaks one field's range. 2100 is no leap year, unlike 2000, since a century must
    // divide by 400. C's mktime would roll 30 February over into March; here it is refused.
    const plat::LocalTime bad[] = {{2008, 2, 30, 0, 0, 0, 0, 0},  {2100, 2, 29, 0, 0, 0, 0, 0},
                                   {2008, 13, 1, 0, 0, 0, 0, 0},  {2008, 0, 1, 0, 0, 0, 0, 0},
                                   {2008, 4, 31, 0, 0, 0, 0, 0},  {2008, 5, 0, 0, 0, 0, 0, 0},
                                   {2008, 5, 17, 24, 0, 0, 0, 0}, {2008, 5, 17, 0, 60, 0, 0, 0},
                                   {2008, 5, 17, 0, 0, 60, 0, 0}, {2008, 5, 17, -1, 0, 0, 0, 0},
                                   {0, 1, 1, 0, 0, 0, 0, 0},      {10000, 1, 1, 0, 0, 0, 0, 0}};
    for (const auto& d : bad) {
        // The 77 shows that a refusal leaves the caller's value untouched.
        int64_t value = 77;
        EXPECT_FALSE(plat::LocalCalendarToTime(d, value)) << d.year << "-" << d.month << "-" << d.day << " "
                                                          << d.hour << ":" << d.minute << ":" << d.second;
        EXPECT_EQ(value, 77);
    }

    // These lie some 292 billion years either side of 1970 and must fail, not wrap round to a
    // plausible date.
    plat::LocalTime out{};
    EXPECT_FALSE(plat::TimeToLocalCalendar(std::numeric_limits<int64_t>::max(), out));
    EXPECT_FALSE(plat::TimeToLocalCalendar(std::numeric_limits<int64_t>::min(), out));
}

TEST(CalendarTime, WallClockAgreesWithTheLocalCalendar) {
    const int64_t now = plat::WallClockSeconds();
    plat::LocalTime fields{};
    ASSERT_TRUE(plat::TimeToLocalCalendar(now, fields));
    int64_t back = 0;
    ASSERT_TRUE(plat::LocalCalendarToTime(fields, back));
    EXPECT_LE(std::llabs(back - now), 3600);  // an ambiguous autumn hour may map to either side
    EXPECT_GT(now, 1600000000);
}
