#pragma once
// The honor battlefield's bodies (group 0x28) that are bytes alone; the demo world answers with them
// too: the entry answer, the 60-byte weekly schedule, the running score, the 25-byte result, a
// player's team, the reward item and the entrance's three availability marks.
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// 0x2801 answer: the result (0 entered) and the team the player fights for.
inline std::vector<uint8_t> BattlefieldEnterAnswer(uint8_t result, uint8_t team) { return {result, team}; }

// 0x2806 answer: the schedule record. weekday counts from Sunday = 1; clock is hour * 100 + minute;
// the periods are seconds from the start (entry), then the battle and the result; the warnings are
// seconds before the battle's end.
struct BattlefieldScheduleBytes {
    int32_t enabled = 1, weekday = 1, clock = 0, entrySeconds = 0, battleSeconds = 0, resultSeconds = 0;
    int32_t firstWarning = 0, secondWarning = 0, option = 0;
    std::vector<uint8_t> Bytes() const {
        LeBytes b(60);
        b.At(0).I32(enabled).I32(weekday).I32(clock).I32(entrySeconds).At(20).I32(battleSeconds).I32(resultSeconds)
            .I32(firstWarning).I32(secondWarning).At(52).I32(option);
        return BytesOf(b);
    }
};

// 0x2805 notice: the schedule changed (the client asks for it again with 0x2806).
inline std::vector<uint8_t> BattlefieldQueryNotice(int32_t value) { return BytesOf(LeBytes().I32(value)); }

// 0x2802 notice: the two teams' scores, the player's kills of players and of monsters, a name and a
// fifth counter (45 bytes, the last four unread).
inline std::vector<uint8_t> BattlefieldScoreNotice(int32_t team1, int32_t team2, int32_t playerKills,
                                                   int32_t monsterKills, const std::string& name, int32_t fifth) {
    return BytesOf(
        LeBytes(45).At(0).I32(team1).I32(team2).I32(playerKills).I32(monsterKills).Text(name, 21).I32(fifth));
}

// 0x2804 notice: the result record (the winner, 1 or 2, 0 neither; the teams' scores; the reward's id;
// the player's kills and honor points) and its flag byte.
inline std::vector<uint8_t> BattlefieldResultNotice(uint8_t winner, int32_t team1, int32_t team2, int32_t reward,
                                                    int32_t kills, int32_t points) {
    return BytesOf(LeBytes(25).At(0).U8(winner).I32(team1).I32(team2).I32(reward).At(17).I32(kills)
                                .I32(points).U8(1));
}

// 0x2807 answer: a player and its team.
inline std::vector<uint8_t> BattlefieldTeamAnswer(uint32_t playerId, uint8_t team) {
    return BytesOf(LeBytes().U32(playerId).U8(team));
}

// 0x2808 notice: the battle's reward item (result 0) with its record.
inline std::vector<uint8_t> BattlefieldRewardNotice(int32_t result, const QrItemBytes& item) {
    return BytesOf(LeBytes().I32(result).Bytes(item.Bytes()));
}

// 0x280A answer (76 bytes): the result (0 bought), the goods' record, then the currency stack paid
// from (its type, id, bag and slot) and what is left of it (0: used up).
inline std::vector<uint8_t> BattlefieldMallAnswer(int32_t result, const QrItemBytes& goods, uint32_t currencyType,
                                                  uint32_t currencyId, uint8_t inventory, uint8_t slot, uint8_t left) {
    return BytesOf(LeBytes(76).At(0).I32(result).Bytes(goods.Bytes()).At(65).U32(currencyType).U32(currencyId)
                       .U8(inventory).U8(slot).U8(left));
}

// 0x280C answer: per battlefield 0 no mark, 1 the first (open), 2 the second.
inline std::vector<uint8_t> BattlefieldEntryStates(uint8_t first, uint8_t second, uint8_t third) {
    return {first, second, third};
}

}  // namespace kit
