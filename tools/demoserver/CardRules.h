#pragma once
// The demo world's card table (docs/demo-world.md, "The card table"): the card dealer, the two-card
// game's one room, its ante and bets, the deck and the hands.
#include <cstdint>

namespace demo::rules {

// The card dealer (NPC.tsv 0x500E7, job 8: the client asks the server what it offers) stands right of
// the consigner, just out of the start point's view (its name tag crowded the others there) and out of
// the wolves' notice; a talk to it within reach opens the card hall (0x0328) with the character's money.
constexpr uint32_t kDealerType = 0x500E7, kDealerId = 731;
constexpr float kDealerDx = 600.0f, kDealerDz = 100.0f;  // from the start point
constexpr float kDealerReach = 1000.0f;

// The hall plays one channel, the two-card game's first (code 1); its lobby lists one room, the
// dealer's table (room 1, no password), where the player sits at seat 0 and three residents at 1 to 3.
// The residents play with the hall's chips (kResidentChips each round, never kept); the player's
// money is the character's own and is saved once a round, with its result.
constexpr uint8_t kChannel = 1;
constexpr int16_t kRoom = 1;
constexpr const char* kRoomTitle = "The dealer's table";
constexpr const char* kTableResidents[] = {"Mira", "Odo", "Tamsin"};
constexpr int64_t kResidentChips = 100000;
// The room's chat (chat type 23, shown as "[server]name"): a seated player's line goes back to it, and
// the residents of the table answer in turn, each with its own line.
constexpr uint32_t kTableServerNumber = 1;
// kTableReplies[r] is kTableResidents[r]'s ("%s": the speaker's name).
constexpr const char* kTableReplies[] = {"Good luck, %s. The pot is mine this time!", "Mind your bets, %s.",
                                         "Ha! Let us see your cards, %s."};

// A round: the server starts it 1.5 s after the player sits and 4 s after the last result, while the
// player has the ante. Each seat pays the ante (kAnte) into the pot and gets two cards; the player
// acts first with ping (the ante again), half (half the pot) or die; every resident then matches the
// player's bet. The best hand takes the pot (a tie: the earlier seat); a player who died loses what
// was paid.
constexpr int64_t kAnte = 100;
constexpr int kFirstRoundMs = 1500, kNextRoundMs = 4000;
// The bet bits of the client's buttons.
constexpr uint8_t kBetHalf = 2, kBetPing = 4, kBetDie = 16;
constexpr uint8_t kPlayerChoices = kBetHalf | kBetPing | kBetDie;

// Refusals, with the client's card-game texts: 4 "This channel is full. Choose another one." (the
// channels the hall does not play; a room that is not the dealer's); 50 "Not enough money to play."
constexpr uint8_t kCardsChannelFull = 4, kCardsNoMoney = 50;

// The twenty cards: two of each month 1 to 10, as (suit, month); the bright cards are 2-1, 2-3, 2-8
// and 4-3, 4-8, the two special cards 4-4 and 4-9.
constexpr uint8_t kDeck[20][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {2, 3}, {4, 3}, {1, 4}, {4, 4}, {1, 5}, {2, 5},
                                  {1, 6}, {2, 6}, {1, 7}, {2, 7}, {2, 8}, {4, 8}, {1, 9}, {4, 9}, {1, 10}, {2, 10}};

// A hand's strength, higher wins: the two bright cards 4-3 and 4-8 first, then two other bright
// cards, pairs (ten down to one), the month pairs 1-2, 1-4, 1-9, 1-10, 4-10, 4-6, then the points
// (the months' sum's last digit, nine down to none).
inline int HandStrength(uint8_t suitA, uint8_t monthA, uint8_t suitB, uint8_t monthB) {
    const int a = suitA * 100 + monthA, b = suitB * 100 + monthB;
    auto either = [](int x, int y, int p, int q) { return (x == p && y == q) || (x == q && y == p); };
    auto bright = [](int c) { return c == 201 || c == 203 || c == 208; };
    if (either(a, b, 403, 408)) return 100;
    if (a != b && bright(a) && bright(b)) return 99;
    if (monthA == monthB) return 80 + monthA;  // 81..90
    constexpr int kMonthPairs[6][2] = {{1, 2}, {1, 4}, {1, 9}, {1, 10}, {4, 10}, {4, 6}};
    for (int i = 0; i < 6; ++i)
        if (either(monthA, monthB, kMonthPairs[i][0], kMonthPairs[i][1])) return 79 - i;
    return (monthA + monthB) % 10;  // 0..9
}

}  // namespace demo::rules
