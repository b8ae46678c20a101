#pragma once
// What the windows of the area-occupation war share: the area names, the guild-points record of
// notice 0x2220 and the remaining war time that the score window and the observer board count down.

#include "Network/NuvorID.h"

#include <array>
#include <cstdint>
#include <string>

class MessageBody;
class NuvorItem;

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

// wallnet: the war NPC's window requests (window 204 and its pop-ups), each its body field by field;
// false when no network core took it.
namespace areawar {

constexpr int kAllianceSearchField = 18;
// One zero byte each: the application list (0x2204), the own application (0x2203), the alliance
// cancelled (0x2217), the NPC possession permission (0x2215).
bool RequestApplications();
bool RequestOwnApplication();
bool RequestAllianceCancel();
bool RequestPossessionPermission();
// 0x2202, 6 bytes: u16 the checked areas' bits, four zeros.
bool RequestApply(uint16_t areaBits);
// 0x2205 the order of an area, 0x2210 the NPCs of a kind, 0x2227 the kind's rates: one byte each.
bool RequestOrder(int area);
bool RequestNpcList(int kind);
bool RequestKindRates(int kind);
// 0x2211, 9 bytes: u8 the kind, the NPC's key.
bool RequestNpcRates(int kind, const NuvorID2& npc);
// 0x2212, 11 bytes: the NPC's key, u8 0, u8 the sell rate, u8 the buy rate; 0x2228, 3 bytes: u8 the
// kind, the two rates for every NPC of it.
bool RequestRateChange(const NuvorID2& npc, uint8_t sellRate, uint8_t buyRate);
bool RequestApplyAllRates(uint8_t kind, uint8_t sellRate, uint8_t buyRate);
// 0x2216, 2 bytes: u16 the alliance list's page.
bool RequestAllianceList(uint16_t page);
// 0x2237, 18 bytes: the guild name searched for, cut at a character's boundary to 17 bytes, zero-filled.
bool RequestAllianceSearch(const std::string& name);
// 0x2206, 4 bytes: the guild asked to ally; 0x2207, 5 bytes: u8 1 accepted (0 refused), the asking guild.
bool RequestAlliance(uint32_t guild);
bool ReplyAlliance(bool accept, uint32_t guild);
// 0x222D, 12 bytes: u8 1, u8 the area, the observer ticket's reference.
bool RequestObserve(int area, const NuvorItem& ticket);
// 0x222D with the twelve bytes zero: the observer leaves.
bool RequestObserveLeave();

}  // namespace areawar
