#pragma once
// The two-card betting game: the client's record of the room a leader opened in the world, with
// five seats, the room state, the leader, the player asked to bet and the stake. The network
// handlers call one entry point per message; the room windows (259 and its pages 260-264) are asked
// to refresh only when they exist, so without them the document is a state store the chat and the
// keys query.
#include <array>
#include <cstdint>
#include <string>

class CPlayer;

class CVietnamGame1Player {
public:
    virtual ~CVietnamGame1Player() = default;
    void Reset() { *this = CVietnamGame1Player(); }
    // Puts a card (its two bytes as received) into the first free slot; false when all three are used.
    bool PutCard(uint8_t first, uint8_t second);
    void ClearCards() { cards = {}; }

    int32_t id = 0;  // 0: an empty seat
    int64_t money = 0;
    int32_t seatState = 0;
    int32_t seatState2 = 0;  // written 0 with seatState
    uint8_t reserveLeave = 0;
    std::array<std::array<uint8_t, 2>, 3> cards{};  // a pair of zeros is a free slot
    int32_t lastBetCode = 0;
};

class CVietnamGame1Doc {
public:
    static constexpr int kSeats = 5;
    enum State : int32_t { kNone = 0, kCreating = 1, kEntering = 2, kInRoom = 7, kStarted = 9 };
    enum SeatState : int32_t { kSeated = 1, kInRound = 3, kCardsDealt = 4, kToBet = 5, kDone = 6 };
    // The room windows; this client builds none of them.
    enum Window : int { kRoomWindow = 259, kCreatePage = 260, kEnterPage = 261, kWaitPage = 262, kJoinPage = 263,
                        kTablePage = 264 };
    // The entity state a player leaving the room is told to take at once, and the one of a member entering.
    static constexpr uint32_t kLeftRoomState = 0xD0003, kEnteredRoomState = 0xD0008;

    CVietnamGame1Doc();
    virtual ~CVietnamGame1Doc();

    static CVietnamGame1Doc* GetInstance();

    // ---- entry points of the messages 790-807 (ids are character ids) ----
    void OnCreateAnswer(uint8_t result);
    void OnCreateBroadcast(int32_t leaderId, const std::string& title, int64_t stake);
    void OnEnterAnswer(uint8_t result, const int32_t (&ids)[kSeats]);
    void OnEnterRoomBroadcast(const int32_t (&ids)[kSeats]);
    void OnEnterBroadcast(int32_t memberId, int32_t leaderId);
    void OnLeaveBroadcast(const int32_t (&ids)[kSeats]);
    void OnChangeStateBroadcast(int32_t leaderId, int32_t count);
    // 797, 804 and 806: the start, give-up and reserve-leave answers.
    void OnRequestAnswer() { waiting = 0; }
    struct StartEntry {
        int32_t id = 0;
        int64_t money = 0;
    };
    void OnStartBroadcast(int64_t newStake, int32_t firstPlayer, const StartEntry (&entries)[kSeats]);
    void OnAssignCards(int32_t playerId, const uint8_t (&card1)[2], const uint8_t (&card2)[2]);
    void OnAutoGiveUp(const int32_t (&ids)[kSeats]);
    void OnStartBetting(int32_t playerId);
    void OnBetAnswer() { waiting = 1; }
    void OnBetBroadcast(int32_t playerId, const uint8_t (&card)[2], uint8_t code, int64_t newStake, int64_t money);
    void OnGiveUpBroadcast(int32_t playerId);
    void OnReserveLeaveBroadcast(int32_t playerId);

    // ---- queries and local steps ----
    CVietnamGame1Player* GetSeat(int index);
    // The seat of a player; null for 0 or a player without a seat.
    CVietnamGame1Player* FindSeat(int32_t playerId);
    // In a room or on the way to one: states 1..12.
    bool IsInGame() const { return state >= 1 && state <= 12; }
    void ClearWaiting() { waiting = 0; }
    // The game's test steps (keys 4 and 5 of developer builds): open the create or the enter page.
    void BeginCreateRoom();
    void BeginEnterRoom();
    void Reset();
    // The seat order the table view shows: the local player's seat first, then the following seats,
    // wrapping from 4 to 0; unchanged when the local player has no seat.
    const std::array<int, kSeats>& GetViewOrder() const { return m_viewOrder; }

    std::array<CVietnamGame1Player, kSeats> seats;
    int32_t leaderId = 0;
    int32_t turnPlayerId = 0;
    int32_t state = kNone;
    int32_t state2 = 0;  // written 0 with state
    uint8_t waiting = 0;
    int64_t stake = 0;
    // What the create page (260) holds as the room's title and stake when it asks: the create answer
    // names the player's own room with them while the page stands.
    std::string typedTitle;
    std::string typedStake;

private:
    void SetState(int32_t value);
    // Window 259 shows the page of the state (closes itself at 0), when it exists.
    void RefreshRoomWindow();
    // The table view's seats follow the local player's.
    void ArrangeSeats();
    static int PageOfState(int32_t value);

    std::array<int, kSeats> m_viewOrder{0, 1, 2, 3, 4};
};

extern CVietnamGame1Doc* g_pVietnamGame1Doc;
