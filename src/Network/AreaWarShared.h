#pragma once
// What the windows of the area-occupation war share: the area names, the guild-points record of
// notice 0x2220 and the remaining war time that the score window and the observer board count down.

#include <array>
#include <cstdint>
#include <string>

class MessageBody;

namespace areawar {

constexpr int kAreaCount = 3;
constexpr int kFirstAreaText = 70275;

// Text 70275, 70276 or 70277 for area 1, 2 or 3; "" for any other value.
std::string AreaName(int area);
// The area the local player stands in (0 outside the war areas or without a player).
int PlayerArea();
// The local player stands in a war area.
bool PlayerInWarArea();

// The 40-byte guild-points record: first word, entry count, remaining seconds, three entries.
struct GuildPoints {
    static constexpr int kSize = 40, kEntries = 3, kEntrySize = 10, kEntriesAt = 10;
    struct Entry {
        uint16_t word = 0;
        uint32_t guildId = 0;
        uint32_t points = 0;
    };
    uint16_t firstWord = 0;
    int32_t count = 0;  // as sent
    int32_t remainSeconds = 0;
    std::array<Entry, kEntries> entries{};
    // The entries to read: the count cut to 0..3.
    int Used() const;
};
// Reads the record field by field; false when the body is shorter than 40 bytes. Only the entries
// that the count names (at most three) are taken; the others stay zero.
bool ReadGuildPoints(const MessageBody& body, GuildPoints& out);

// Seconds left of a countdown that the server set to remain seconds at mark (frame-clock seconds).
int SecondsLeft(int remain, double mark, double now);
// "%02d: %02d: %02d" of hours, minutes and seconds.
std::string FormatRemainTime(int seconds);
// The frame clock in seconds.
double Now();
// The renderer lost its device: the observer windows neither tick nor draw.
bool DeviceLost();

// Request 0x2209 {area}; false when no network core took it.
bool RequestEnter(int area);
// Request 0x2218 (the guild's current points), one byte of zero.
bool RequestCurrentPoints();
// Request 0x212A, the description of a guild; nothing for an id not above 0.
bool RequestGuildInfo(uint32_t guildId);

}  // namespace areawar

// Sends one area-occupation request; false when no network core took it.
bool SendAreaWarRequest(uint32_t opcode, const void* block);
