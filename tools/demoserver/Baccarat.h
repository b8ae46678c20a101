#pragma once
// Baccarat (Baccarat.cpp, rules in BaccaratRules.h): the hall opened from the card hall, its first
// table, rounds the server deals and pays, the exchange booth between the purse and game money.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class Session;

struct BaccaratState {
    bool open = false, seated = false;
    int64_t chips = 0;      // the stored game money; the round's bets are taken from it at the round's end
    int64_t bets[3] = {};   // prince, bishop, townsman
    enum class Phase { kIdle, kBetting, kReveal } phase = Phase::kIdle;
    uint8_t prince[6] = {}, bishop[6] = {};  // (suit 0..3, rank 1..13) three times; rank 0 no card
    uint8_t winner = 0, princePoints = 0, bishopPoints = 0;
    int rounds = 0;
    std::chrono::steady_clock::time_point nextRoundAt{}, bettingEndsAt{}, nextTickAt{}, revealEndsAt{};
};

// The baccarat requests: what the request was, for the log, or nullptr when the opcode is not baccarat's.
const char* HandleBaccaratRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
// A line of the table's chat (type 19) from the player: heard at the table only, the speaker's own;
// false, with nothing sent, for a player not seated there.
bool BaccaratTableLine(Session& session, const std::string& text);
// Every reveal lasts seconds (kBaccaratShortRevealMin to Max); false, changing nothing, outside them.
bool SetBaccaratReveal(int seconds);
// The running round's ticks, cards, reveal and payout, and the next round's start.
void BaccaratTurn(Session& session);

}  // namespace demo
