#pragma once
// The records of the card-game messages as the client keeps them: players, seats, rooms, bets and
// results, shared by the messages and the card games' model and windows.
#include <cstdint>
#include <string>

constexpr int kCardSlotCount = 4;  // the cards a seat holds
constexpr int kCardMaxRooms = 9;   // the rooms of a room-list page

// A player at a card table: the character's entity id and the game number of the card games.
struct CardPlayerKey {
    uint32_t entityId = 0;
    uint32_t gameNumber = 0;
    bool operator==(const CardPlayerKey& other) const {
        return entityId == other.entityId && gameNumber == other.gameNumber;
    }
};

// A card as a message carries it (suit 1..4, rank) becomes suit x 100 + rank; any other suit 0.
int CardCodeOf(uint8_t suit, uint8_t rank);

struct CardSeat {
    CardPlayerKey key;
    std::string name;
    int64_t money = 0;
    uint8_t owner = 0, lead = 0;
    uint8_t state = 1;  // 1 waiting, 2 in the game, 3 folded
    int handRank = 0;
    int cards[4] = {};
    int64_t bet = 0;
    int seatNumber = -1;
};

struct CardSeatEntry {
    CardPlayerKey key;
    uint8_t state = 0;
    int64_t money = 0;
    std::string name;
};

// The room state of the enter-room and room-info answers.
struct CardRoomState {
    int seatCount = 0;
    CardPlayerKey owner, lead;
    int64_t stake = 0;
    int cardsDealt = 0;
    CardSeatEntry seats[5];
};

struct CardResult {
    CardPlayerKey key;
    std::string name;
    uint8_t winner = 0, carryOver = 0;
    int cards[4] = {};
    int64_t gain = 0;
    int64_t newMoney = 0;
};

// The bet broadcast (829).
struct CardBet {
    CardPlayerKey key;
    int bits = 0;
    int64_t pot = 0, seatBet = 0, seatMoney = 0, amount = 0;
};

struct CardTurnEntry {
    CardPlayerKey key;
    int seat = -1;
};

// One room of the room list.
struct CardRoomEntry {
    int number = 0;
    uint8_t locked = 0, players = 0, seats = 0, stakeLevel = 0;
    std::string title;
};

// The room info record the lobby shows: the stake, the occupied entries and five entries.
struct CardRoomInfo {
    int64_t stake = 0;
    int32_t occupied = 0;
    struct Entry {
        CardPlayerKey key;
        std::string name;
        int64_t money = 0;
    } entries[5];
};
