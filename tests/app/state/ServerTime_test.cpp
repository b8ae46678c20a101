/*
 * Checks CServerTime, which takes a date from the server and carries it forward with the local
 * clock. Sync stores the date and the delay of the answer, Update moves the time on and returns 0
 * when a new sync is due, and Now gives the value of the last Update. A scripted clock stands in
 * for real waiting, so the seconds can be counted exactly. The remaining tests cover the static
 * helpers that split and format times.
 */
#include "app/state/ServerTime.h"

#include "platform/CalendarTime.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <string>

namespace {

// 2008-05-17 12:30:00 as the server sends it.
ServerTimeRecord May17() { return ServerTimeRecord{0, 30, 12, 17, 4, 108, 6, 137, 0}; }

// Goes through the local calendar, so the expected values hold in any time zone. The month is 5
// here but 4 in the record, which counts from 0.
int64_t May17Value() {
    int64_t value = 0;
    EXPECT_TRUE(plat::LocalCalendarToTime({2008, 5, 17, 12, 30, 0, 0, 0}, value));
    return value;
}

// The clock is declared before the time object, so it is in place when that one is built and
// outlives it.
class ServerTimeTest : public ::testing::Test {
protected:
    kit::ScriptedClock clock{3600ull * 1000000000ull};  // an hour after the clock's origin
    CServerTime time;
};

}  // namespace

TEST_F(ServerTimeTest, FirstSecondCountsAtOnceAndNowWaitsForUpdate) {
    EXPECT_EQ(time.Synced, 0);
    time.RequestPending = 1;
    time.Sync(May17(), 1000);
    EXPECT_EQ(time.Synced, 1);
    EXPECT_EQ(time.RequestPending, 0);
    EXPECT_EQ(time.Now(), May17Value());

    EXPECT_EQ(time.Update(), 1);
    // The second comes from the 1000 ms delay given to Sync, although the clock has not moved.
    EXPECT_EQ(time.Now(), May17Value() + 1);

    clock.AdvanceMs(5000);
    int64_t now = 0;
    time.GetNow(now);
    EXPECT_EQ(now, May17Value() + 1);  // only Update advances
    time.Update();
    EXPECT_EQ(time.Now(), May17Value() + 6);
    clock.AdvanceMs(999);
    time.Update();
    EXPECT_EQ(time.Now(), May17Value() + 6);  // whole seconds only
    // The clock moved 5.999 s, and the delay of 1 s makes that 6.999, cut to 6.
    EXPECT_EQ(time.LocalNow() - time.LocalTimeAtSync(), 6);
}

TEST_F(ServerTimeTest, AsksForANewSyncAfterTenMinutesUnlessARequestIsOut) {
    time.Sync(May17(), 0);
    clock.AdvanceMs(599 * 1000);
    EXPECT_EQ(time.Update(), 1);
    clock.AdvanceMs(1000);
    EXPECT_EQ(time.Update(), 0);
    time.RequestPending = 1;
    // The interval is over, but a request already out keeps Update from asking again.
    EXPECT_EQ(time.Update(), 1);
    clock.AdvanceMs(3600 * 1000);
    EXPECT_EQ(time.Update(), 1);

    // The answer starts the next interval.
    time.Sync(May17(), 0);
    EXPECT_EQ(time.Update(), 1);
    EXPECT_EQ(time.Now(), May17Value());
}

TEST_F(ServerTimeTest, DelayLongerThanTheClockGivesBaseZero) {
    clock.SetNs(1500ull * 1000000ull);  // 1.5 s after the origin
    time.Sync(May17(), 5000);
    time.Update();
    // Taking 5000 ms from a clock at 1500 would go below zero, so counting starts at the clock's
    // origin instead: 1.5 s gives 1, not 5.
    EXPECT_EQ(time.Elapsed(), 1);
    clock.AdvanceMs(1000);
    time.Update();
    EXPECT_EQ(time.Elapsed(), 2);
}

TEST_F(ServerTimeTest, KeepsCountingAcrossTheWrapOfTheMillisecondTick) {
    clock.SetNs((0x100000000ull - 500) * 1000000ull);
    time.Sync(May17(), 1000);
    clock.AdvanceMs(2000);
    ASSERT_LT(plat::TickCount(), 2000u);  // the 32-bit tick has wrapped
    EXPECT_EQ(time.Update(), 1);
    // Two seconds on the clock and one of delay, although the tick has gone from near its maximum
    // to 1500.
    EXPECT_EQ(time.Now(), May17Value() + 3);
    clock.AdvanceMs(597 * 1000);
    EXPECT_EQ(time.Update(), 0);
    EXPECT_EQ(time.Now(), May17Value() + 600);

    // Fifty days without a sync (beyond the tick's 49.7-day range) still count exactly.
    clock.AdvanceMs(50ull * 86400 * 1000);
    time.Update();
    EXPECT_EQ(time.Now(), May17Value() + 600 + 50 * 86400);
}

TEST_F(ServerTimeTest, RecordThatIsNoDateIsIgnoredButAnswersTheRequest) {
    time.Sync(May17(), 1000);
    clock.AdvanceMs(700 * 1000);
    time.Update();
    const int64_t before = time.Now();
    const int64_t localAtSync = time.LocalTimeAtSync();

    ServerTimeRecord bad[] = {May17(), May17(), May17(), May17(), May17(), May17(), May17()};
    bad[0].dayOfMonth = 31, bad[0].month = 1;  // 31 February
    bad[1].month = 12;
    bad[2].month = -1;
    bad[3].second = 75;
    bad[4].hour = 24;
    // Adding 1900 to this would overflow an int, so the year has to be checked before it is
    // converted.
    bad[5].yearsSince1900 = INT_MAX;
    bad[6].dayOfMonth = 0;
    for (const auto& record : bad) {
        time.RequestPending = 1;
        time.Sync(record, 1000);
        // The request counts as answered even though the record is refused; otherwise no further
        // one would be sent.
        EXPECT_EQ(time.RequestPending, 0);
        EXPECT_EQ(time.Now(), before);
        EXPECT_EQ(time.LocalTimeAtSync(), localAtSync);
        EXPECT_EQ(time.Synced, 1);
    }
    // No request storm: the next one is due a full interval after the refused answer.
    EXPECT_EQ(time.Update(), 1);
    clock.AdvanceMs(599 * 1000);
    // After a refused answer the interval runs from its arrival, without the delay: 599 s is still
    // too early. After an accepted one the delay counts too.
    EXPECT_EQ(time.Update(), 1);
    clock.AdvanceMs(1000);
    EXPECT_EQ(time.Update(), 0);
}

TEST_F(ServerTimeTest, ClearReturnsToNeverSynced) {
    time.Sync(May17(), 1000);
    time.Update();
    time.RequestPending = 1;
    time.Clear();
    EXPECT_EQ(time.Synced, 0);
    EXPECT_EQ(time.RequestPending, 0);
    EXPECT_EQ(time.Now(), 0);
    EXPECT_EQ(time.LocalTimeAtSync(), 0);
}

TEST(ServerTimeDates, SplitsSecondsIntoDaysHoursMinutes) {
    int32_t h = 0, m = 0, s = 0, days = -1;
    CServerTime::SplitSeconds(3725, h, m, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 5);
    CServerTime::SplitSeconds(0xFFFFFFFFu, h, m, s);
    // Hours are not carried into days: 4294967295 s is 1193046 hours, with 1695 s left for 28
    // minutes and 15 seconds.
    EXPECT_EQ(h, 1193046);
    EXPECT_EQ(m, 28);
    EXPECT_EQ(s, 15);
    CServerTime::SecondsToDays(86399, days);
    EXPECT_EQ(days, 0);
    CServerTime::SecondsToDays(86400, days);
    EXPECT_EQ(days, 1);
}

TEST(ServerTimeDates, FormatsAndSplitsDatesWithFallbacks) {
    CServerTime time;
    EXPECT_STREQ(time.FormatDate(May17Value()), "2008. 5. 17");
    // A value outside the calendar's range gives zeros instead of failing.
    EXPECT_STREQ(time.FormatDate(std::numeric_limits<int64_t>::max()), "0. 0. 0");

    int y = 1, mo = 1, d = 1, h = 1, mi = 1;
    CServerTime::GetDate(May17Value() + 3600, y, mo, d);
    EXPECT_EQ(y, 2008);
    EXPECT_EQ(mo, 5);
    EXPECT_EQ(d, 17);
    CServerTime::GetDateTimeParts(May17Value() + 61, &y, &mo, &d, &h, &mi);
    EXPECT_EQ(std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " + std::to_string(h) +
                  ":" + std::to_string(mi),
              "2008-5-17 12:31");
    CServerTime::GetDateTimeParts(std::numeric_limits<int64_t>::min(), &y, &mo, &d, &h, &mi);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(mo, 0);
    EXPECT_EQ(d, 0);
    // The fallback is -1 here because 0 is a valid hour and minute, while 0 is no valid month or
    // day.
    EXPECT_EQ(h, -1);
    EXPECT_EQ(mi, -1);
    h = 9;
    // Null pointers are skipped, so a caller can ask for a single part.
    CServerTime::GetDateTimeParts(May17Value(), nullptr, nullptr, nullptr, &h, nullptr);
    EXPECT_EQ(h, 12);
}
