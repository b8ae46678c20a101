/*
 * Estimates the server's current time as the date-time of the last accepted sync plus whole
 * seconds counted on a monotonic counter. Sync sets the base and Update moves the elapsed count;
 * the getters only add stored values, so the clock stands still between Update calls. The date
 * helpers work on the values passed in and leave the clock alone.
 */
#include "app/state/ServerTime.h"

#include "platform/CalendarTime.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstring>

CServerTime g_ServerTime;

CServerTime::CServerTime() { Clear(); }

// Milliseconds on the 64-bit monotonic counter: unlike the 32-bit tick it never wraps, so the
// count neither stops nor jumps after 49.7 days.
uint64_t CServerTime::TickMs() {
    // At 10,000,000 counts per second this is 10,000 counts per millisecond. A frequency under
    // 1000 divides to 0, and the raw counter is returned instead of dividing by zero.
    const uint64_t perMs = plat::PerfFrequency() / 1000;
    return perMs ? plat::PerfCounter() / perMs : plat::PerfCounter();
}

void CServerTime::Clear() {
    m_localTimeAtSync = 0;
    m_serverTimeAtSync = 0;
    m_tickBase = 0;
    m_elapsed = 0;
    m_resyncReference = 0;
    RequestPending = 0;
    Synced = 0;
}

void CServerTime::Sync(const ServerTimeRecord& record, uint32_t delayMs) {
    const uint64_t tick = TickMs();
    RequestPending = 0;

    // Year and month are checked before they are widened, so a hostile value cannot overflow.
    int64_t serverTime = 0;
    // The bounds keep the year within 1..9999 once 1900 is added. Day and time of day are left to
    // the calendar conversion, whose result replaces this flag.
    bool valid = record.yearsSince1900 >= -1899 && record.yearsSince1900 <= 8099 && record.month >= 0 &&
                 record.month <= 11;
    if (valid) {
        plat::LocalTime fields{};
        fields.year = record.yearsSince1900 + 1900;
        fields.month = record.month + 1;
        fields.day = record.dayOfMonth;
        fields.hour = record.hour;
        fields.minute = record.minute;
        fields.second = record.second;
        valid = plat::LocalCalendarToTime(fields, serverTime);
    }
    if (!valid) {
        m_resyncReference = Now();
        return;
    }

    m_serverTimeAtSync = serverTime;
    m_resyncReference = serverTime;
    m_localTimeAtSync = plat::WallClockSeconds();
    // Backdates the base by the delay: tick 50000 with delay 300 gives 49700, so the first second
    // is complete 700 ms from now. The clamp to 0 prevents unsigned wrap-around.
    m_tickBase = delayMs < tick ? tick - delayMs : 0;
    m_elapsed = 0;
    Synced = 1;
}

int CServerTime::Update() {
    const uint64_t tick = TickMs();
    // Recomputed from the base, not accumulated, so irregular calls lose no time: 2500 ms past the
    // base gives 2.
    if (tick >= m_tickBase + kTicksPerSecond) m_elapsed = int64_t((tick - m_tickBase) / kTicksPerSecond);
    if (RequestPending) return 1;
    return m_serverTimeAtSync + m_elapsed >= m_resyncReference + kResyncSeconds ? 0 : 1;
}

void CServerTime::SecondsToDays(uint32_t seconds, int32_t& days) { days = int32_t(seconds / kSecondsPerDay); }

// Hours are not wrapped at 24: 3725 gives 1, 2, 5 and 90000 gives 25, 0, 0.
void CServerTime::SplitSeconds(uint32_t seconds, int32_t& hours, int32_t& minutes, int32_t& secs) {
    hours = int32_t(seconds / 3600);
    minutes = int32_t(seconds % 3600 / 60);
    secs = int32_t(seconds % 3600 % 60);
}

// A value that cannot be converted yields three zeros, which FormatDate prints as "0. 0. 0".
void CServerTime::GetDate(int64_t value, int& year, int& month, int& day) {
    plat::LocalTime fields{};
    if (!plat::TimeToLocalCalendar(value, fields)) {
        year = month = day = 0;
        return;
    }
    year = fields.year;
    month = fields.month;
    day = fields.day;
}

const char* CServerTime::FormatDate(int64_t value) {
    std::memset(m_text, 0, sizeof m_text);
    int year = 0, month = 0, day = 0;
    GetDate(value, year, month, day);
    std::snprintf(m_text, sizeof m_text, "%d. %d. %d", year, month, day);
    return m_text;
}

// On failure the hour and minute become -1, since 0 would read as midnight.
void CServerTime::GetDateTimeParts(int64_t value, int* year, int* month, int* day, int* hour, int* minute) {
    plat::LocalTime fields{};
    const bool ok = plat::TimeToLocalCalendar(value, fields);
    if (year) *year = ok ? fields.year : 0;
    if (month) *month = ok ? fields.month : 0;
    if (day) *day = ok ? fields.day : 0;
    if (hour) *hour = ok ? fields.hour : -1;
    if (minute) *minute = ok ? fields.minute : -1;
}
