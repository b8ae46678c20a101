#pragma once
// The demo world's attendance card (docs/demo-world.md, "The attendance card").
#include <cstdint>

namespace demo::rules {

// Card 7 of Attendance.tsv: 28 places, iron ore, coal and whetstones in turn. The first day a
// character plays (the server's calendar day) stamps its first place, each further day the next, and
// the day's item goes to the bank in the same save; a full card takes no more stamps.
constexpr uint16_t kAttendanceCard = 7;
constexpr int kAttendanceDays = 28;
inline uint32_t AttendanceItem(int day) {  // day 1..28
    constexpr uint32_t kItems[3] = {0x2F1101, 0x2F1102, 0x2F1103};  // iron ore, coal, whetstone
    return kItems[(day - 1) % 3];
}
// The answer's results: 0 opens the card, 3 only updates it (the client's start-up poll).
constexpr uint8_t kAttendanceOpen = 0, kAttendanceUpdate = 3, kAttendanceRefused = 1;

}  // namespace demo::rules
