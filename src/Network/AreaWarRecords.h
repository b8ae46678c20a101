#pragma once
// The area-occupation war's answers as the client reads them: the application and alliance list
// pages, the ordered guilds of an area, the possessed NPCs and their rates. The war NPC's window
// and its pages show them.
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>
#include <vector>

// One guild of the application or the alliance list.
struct AreaOccupyGuildEntry {
    int32_t guildId = 0;
    std::string guildName;   // at most 17 characters
    std::string masterName;  // at most 20 characters
    int16_t total = 0;
    int16_t number = 0;
    std::string allyName;
    int16_t count = 0;
    uint8_t areaFlags[3] = {};
    int32_t areaFlagCount = 0;
};

// One page of the application list (0x2204) or of the alliance list (0x2216, 0x2237) as read.
struct AreaOccupyListPage {
    static constexpr int kMaxEntries = 60;
    uint8_t result = 0;
    uint8_t page = 0;
    uint8_t lastPage = 0;
    std::vector<AreaOccupyGuildEntry> entries;
};

// One guild of the order answer (0x2205).
struct AreaOccupyOrderEntry {
    uint8_t order = 0;
    int16_t first = 0;
    int32_t second = 0;
    std::string guildName, masterName;
    uint16_t addedPoints = 0;
    uint32_t tenths = 0;
};

struct AreaOccupyOrderList {
    static constexpr int kMaxEntries = 4;
    uint8_t result = 0;
    uint8_t area = 0;
    int32_t count = 0;
    std::vector<AreaOccupyOrderEntry> entries;
};

// One NPC of the 0x2210 answer.
struct AreaOccupyNpcListEntry {
    NuvorID2 npc;
    int64_t money = 0;
    uint8_t rateA = 0, rateB = 0;
};

struct AreaOccupyNpcList {
    static constexpr int kMaxEntries = 100;
    uint8_t result = 0;
    uint8_t kind = 0;
    int64_t totalMoney = 0;
    std::vector<AreaOccupyNpcListEntry> entries;
};

// The 0x2211 and 0x2227 answers' rates and amounts (255: the server has no rate).
struct AreaOccupyRates {
    uint8_t result = 0;
    NuvorID2 npc;
    uint8_t sellRate = 0, buyRate = 0;
    int32_t sellAmount = 0, buyAmount = 0;
};
