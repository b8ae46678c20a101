#pragma once
// The demo world's baccarat (docs/demo-world.md, "Baccarat"): its one table, its chips, its rounds
// and their payouts.
#include <cstdint>

namespace demo::rules {

// The hall opens from the card hall's baccarat button, within the card dealer's reach. Of its three
// tables the demo plays the first (the client's limit there: 100,000 a round, at least a tenth of it
// a bet, and more than a tenth of it in game money to sit); the other two are full.
constexpr uint8_t kBaccaratTable = 0;
constexpr int64_t kBaccaratLimit = 100000, kBaccaratMinimumBet = kBaccaratLimit / 10;

// Game money is the hall's own, kept beside the character (table hall_chips); the purse and the game
// money change into each other at par (the exchange booth). A character's first visit gets 100,000
// from the house, once, so that a new character (10,000 in its purse) can sit at the first table.
constexpr int64_t kWelcomeChips = 100000;

// A round: started 2 s after the player sits and 4 s after the last ended; betting stays open 10 s
// (a tick each second), then the cards and the reveal, which lasts as long as the client shows it
// (each card squeezed open over 4 s: 17 s for the first four, 5 s more for each third card), and the
// round's end with each bet paid. The
// prince and the bishop each pay even money; the townsman (a tie) pays eight to one and hands the
// prince's and the bishop's bets back.
constexpr int kBaccaratFirstRoundMs = 2000, kBaccaratNextRoundMs = 4000, kBaccaratBettingMs = 10000;
constexpr int kBaccaratRevealMs = 17000, kBaccaratThirdCardRevealMs = 5000;
// --baccarat-reveal SECONDS (1 to 17) ends every reveal after that long, third cards or not: the
// round's end comes while the client still turns the cards, so a test sees the payout sooner.
constexpr int kBaccaratShortRevealMin = 1, kBaccaratShortRevealMax = 17;
constexpr int64_t kTownsmanPays = 8;

// The round states of the client's table.
constexpr uint8_t kRoundStart = 1, kBettingOpen = 2, kReveal = 4, kRoundOver = 5;
constexpr uint8_t kRoundResultKind = 31;

// Refusals, with the client's baccarat texts: 2 "The table is full.", 4 "You do not have enough game
// money.", 5 "Betting is closed.", 9 "You are not at a table.", 12 "The bet was not accepted.",
// 14 "That goes over the betting limit."
constexpr uint8_t kBaccaratFull = 2, kBaccaratNoMoney = 4, kBaccaratClosed = 5, kBaccaratNotSeated = 9,
                  kBaccaratRefused = 12, kBaccaratOverLimit = 14;

// A card's points: ace 1, two to nine their number, ten and the faces none.
inline int BaccaratPoints(int rank) { return rank >= 10 ? 0 : rank; }
// The bishop's third card, by the bishop's two-card points and the prince's third card (its points,
// -1 when the prince stood).
inline bool BishopDraws(int bishop, int princeThird) {
    if (princeThird < 0) return bishop <= 5;
    if (bishop <= 2) return true;
    if (bishop == 3) return princeThird != 8;
    if (bishop == 4) return princeThird >= 2 && princeThird <= 7;
    if (bishop == 5) return princeThird >= 4 && princeThird <= 7;
    if (bishop == 6) return princeThird == 6 || princeThird == 7;
    return false;
}

}  // namespace demo::rules
