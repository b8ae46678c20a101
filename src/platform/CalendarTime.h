#pragma once
// Calendar conversions of the wall clock: 64-bit counts of seconds since 1970 (UTC) to and from
// local calendar fields, in the machine's time zone.
#include "platform/Clock.h"

#include <cstdint>

namespace plat {

// Seconds since 1970 of the wall clock now.
int64_t WallClockSeconds();

// Local calendar date (year, month 1-12, day, hour, minute, second; the other fields are ignored)
// to a time value, daylight saving decided by the time zone. False, leaving out alone, when a
// field is out of its range (day beyond the month's end included) or the date cannot be converted.
bool LocalCalendarToTime(const LocalTime& fields, int64_t& out);

// Time value to local calendar fields (milliseconds 0). False when it cannot be converted.
bool TimeToLocalCalendar(int64_t value, LocalTime& out);

}  // namespace plat
