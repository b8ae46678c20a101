#pragma once
// Hand-written honor bodies: the kill lists and the honor record (HonorListBodies.h), and a settable
// server clock.
#include "app/state/ServerTime.h"
#include "platform/CalendarTime.h"
#include "support/HonorListBodies.h"
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// Sets the server clock to a time value (seconds since 1970).
inline bool SetServerClock(int64_t value) {
    plat::LocalTime fields{};
    if (!plat::TimeToLocalCalendar(value, fields)) return false;
    ServerTimeRecord record{};
    record.second = fields.second;
    record.minute = fields.minute;
    record.hour = fields.hour;
    record.dayOfMonth = fields.day;
    record.month = fields.month - 1;
    record.yearsSince1900 = fields.year - 1900;
    g_ServerTime.Sync(record, 0);
    return g_ServerTime.Now() == value;
}

}  // namespace kit
