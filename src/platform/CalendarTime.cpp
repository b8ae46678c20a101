/*
 * Turns range-checked local dates into seconds through mktime and seconds into local fields
 * through localtime_r, writing a result only on success, and reads the wall clock for the present
 * time.
 */
#include "platform/CalendarTime.h"

#include <ctime>
#include <limits>

namespace plat {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table and must be 1 to 12, which LocalCalendarToTime checks first.
// February 2024 gives 29.
int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

int64_t WallClockSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec);
}

bool LocalCalendarToTime(const LocalTime& f, int64_t& out) {
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12) return false;
    // mktime would accept 31 April and roll it over to 1 May, so out-of-range fields have to be
    // refused beforehand.
    if (f.day < 1 || f.day > DaysInMonth(f.year, f.month)) return false;
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59) return false;
    tm t{};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_isdst = -1;
    t.tm_wday = -1;  // mktime fills it only on success; -1 is also a valid result value
    const time_t value = mktime(&t);
    if (t.tm_wday == -1) return false;
    out = int64_t(value);
    return true;
}

bool TimeToLocalCalendar(int64_t value, LocalTime& out) {
    // Where time_t is narrower than 64 bits, the cast below would change a value outside its
    // range.
    if (value < int64_t(std::numeric_limits<time_t>::min()) || value > int64_t(std::numeric_limits<time_t>::max()))
        return false;
    const time_t t = time_t(value);
    tm fields{};
    if (!localtime_r(&t, &fields)) return false;
    out = LocalTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                    fields.tm_sec, 0, fields.tm_wday};
    return true;
}

}  // namespace plat
