#pragma once
// The card hall (Cards.cpp, rules in CardRules.h): the dealer's talk opens it; one channel, one room
// with three residents, rounds the server starts and plays to their result.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class Session;

// A session's place in the card hall and its running round.
struct CardState {
    bool inHall = false, inChannel = false, seated = false;
    bool inRound = false, awaitingBet = false;
    int64_t paid = 0;  // the player's ante and bets of the running round, taken with its result
    int64_t pot = 0, residentBet = 0;
    int64_t residentChips[3] = {};
    uint8_t hands[4][4] = {};  // seat 0 the player: (suit, month) twice
    int rounds = 0;
    int lines = 0;  // the room chat's lines, for the residents' turns to answer
    std::chrono::steady_clock::time_point nextRoundAt{};
};

// The card hall's requests and the dealer's talk: what the request was, for the log, or nullptr when
// the opcode (or, for a talk, the NPC) is not the card hall's.
const char* HandleCardRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
// A line of the room's chat (type 23) from the player: heard at the table only (the speaker and a
// resident's answer); false, with nothing sent, for a player not seated there.
bool CardTableLine(Session& session, const std::string& text);
// Starts the next round when its time comes.
void CardsTurn(Session& session);

}  // namespace demo
