#include "rules/ArenaManager.h"

#include "platform/CalendarTime.h"
#include "support/TimeZoneKit.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

int64_t LocalClock(int year, int month, int day, int hour, int minute, int second) {
    plat::LocalTime f{year, month, day, hour, minute, second, 0, 0};
    int64_t t = 0;
    EXPECT_TRUE(plat::LocalCalendarToTime(f, t));
    return t;
}

int16_t StageAt(const CArenaManager::ScheduleEntry& entry, int64_t t, int32_t state = 2, uint32_t offset = 0) {
    const int64_t reads[3] = {t, t, t};
    return CArenaManager::TimeOfDayStage(state, &entry, offset, reads);
}

// The time of day is local: the same table in UTC and in a zone with daylight saving (on a summer
// day), comparisons strict, a later passed phase overriding an earlier one.
TEST(ArenaManager, TheStageIsTheLastPhasePassedByTheLocalTimeOfDay) {
    const CArenaManager::ScheduleEntry ascending{{0, 100, 200, 300}, {1, 2, 3, 4}};
    const CArenaManager::ScheduleEntry unordered{{300, 100, 400, 500}, {1, 2, 3, 4}};
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        kit::ScopedTimeZone tz(zone);
        struct Case {
            const CArenaManager::ScheduleEntry* entry;
            int h, m, s;
            uint32_t offset;
            int stage;
        } cases[] = {
            {&ascending, 0, 0, 0, 0, 0},   {&ascending, 0, 0, 1, 0, 1},  {&ascending, 0, 1, 40, 0, 1},
            {&ascending, 0, 1, 41, 0, 2},  {&ascending, 0, 5, 0, 0, 3},  {&ascending, 0, 5, 1, 0, 4},
            {&ascending, 23, 59, 59, 0, 4}, {&ascending, 0, 1, 41, 100, 1}, {&unordered, 0, 3, 0, 0, 2},
        };
        for (const Case& c : cases)
            EXPECT_EQ(StageAt(*c.entry, LocalClock(2026, 7, 15, c.h, c.m, c.s), 2, c.offset), c.stage)
                << zone << " " << c.h << ":" << c.m << ":" << c.s;
    }
    // No running schedule, or no entry: 0.
    const int64_t late = LocalClock(2026, 7, 15, 12, 0, 0);
    EXPECT_EQ(StageAt(ascending, late, -1), 0);
    const int64_t reads[3] = {late, late, late};
    EXPECT_EQ(CArenaManager::TimeOfDayStage(2, nullptr, 0, reads), 0);
    // A clock the calendar refuses has no time of day: stage 0, not the last phase's.
    const int64_t refused[3] = {INT64_MAX, INT64_MAX, INT64_MAX};
    EXPECT_EQ(CArenaManager::TimeOfDayStage(2, &ascending, 0, refused), 0);
    // The client's own manager never runs a schedule.
    EXPECT_EQ(CArenaManager::GetInstance()->GetTimeOfDayStage(), 0);
}

// Hour, minute and second come from three reads in that order.
TEST(ArenaManager, EachFieldComesFromItsOwnRead) {
    kit::ScopedTimeZone tz("UTC");
    const CArenaManager::ScheduleEntry entry{{3600, 7200, 100000, 100000}, {5, 6, 0, 0}};
    const int64_t reads[3] = {LocalClock(2026, 1, 2, 1, 0, 0), LocalClock(2026, 1, 2, 0, 59, 0),
                              LocalClock(2026, 1, 2, 0, 0, 59)};
    // 1:59:59 from the three reads (one read alone would give 1:00:00 or 0:59:00).
    EXPECT_EQ(CArenaManager::TimeOfDayStage(2, &entry, 0, reads), 5);
    const int64_t later[3] = {LocalClock(2026, 1, 2, 2, 0, 0), reads[1], reads[2]};
    EXPECT_EQ(CArenaManager::TimeOfDayStage(2, &entry, 0, later), 6);
}

}  // namespace
