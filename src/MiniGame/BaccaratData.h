#pragma once
// The baccarat hall's model, one for the client: the three tables (channels), the player's money
// and game money, the table's totals, timer, cards and history, the pending and placed bets and
// the round state. It sends the hall's requests (one at a time), takes every baccarat answer and
// notice, prints the game's lines (type 19 reaches the hall's room chat) and drives window 240.
// The client computes no odds: winner, points and amounts come from the server.
#include <cstdint>
#include <string>
#include <vector>

struct BaccaratChannel {
    std::string name;
    std::string description;
    int64_t stakeBase = 0;
    int32_t userCount = 0;
};

// On the wire: total, secondTotal, limit.
struct BaccaratAreaTotals {
    int64_t total = 0;
    int64_t limit = 0;
    int64_t secondTotal = 0;
};

struct BaccaratHistoryEntry {
    int16_t winner = 0;
    int16_t points = 0;
};

struct BaccaratCards {
    int16_t princeSuits[3] = {};
    int16_t princeRanks[3] = {};
    int16_t princePoints = 0;
    int16_t bishopSuits[3] = {};
    int16_t bishopRanks[3] = {};
    int16_t bishopPoints = 0;
};

// people: what the hall (240) is told (the kept value: the phase or banner): its channel list, its
// opening or closing and table page, and its table's steps.
enum BaccaratHallChange : int {
    kHallChannelsListed = 220,
    kHallToggled,
    kHallTablePage,
    kHallCardPhase,
    kHallBanner,
    kHallBannerCleared,
    kHallCardsReset,
    kHallBetCancelled,
    kHallChannelPage,
};

class CUIBaccaratData {
public:
    static constexpr int kHallWindow = 240;
    enum : uint32_t {
        kOpenHall = 769,
        kPlayerResult = 770,
        kGameMoneyToMoney = 771,
        kMoneyToGameMoney = 772,
        kTableTick = 773,
        kCardsDealt = 774,
        kEnterChannel = 775,
        kLeaveTable = 776,
        kPlaceBet = 777,
        kTableUpdate = 778,
        kRoundState = 779,
    };
    enum Area : uint8_t { kPrince = 0, kBishop = 1, kTownsman = 2 };
    static constexpr size_t kHistoryMax = 50;
    // The network core's request-lock time: a request without an answer frees the model after it.
    static constexpr uint32_t kRequestTimeoutMs = 40000;
    static constexpr int64_t kStakeBases[3] = {100000, 1000000, 10000000};
    static constexpr short kHallChat = 19, kInfo = 12, kRefusal = 6;

    CUIBaccaratData();
    virtual ~CUIBaccaratData();
    CUIBaccaratData(const CUIBaccaratData&) = delete;
    CUIBaccaratData& operator=(const CUIBaccaratData&) = delete;

    uint8_t hallOpen = 0;
    uint8_t requestPending = 0;
    int64_t shownAmount = 0;  // nothing sets it: the channel page and the table show 0
    BaccaratChannel channels[3];
    int16_t selectedChannel = -1;
    int64_t betLimit = 0;
    int64_t money = 0;
    int64_t gameMoney = 0;
    std::vector<BaccaratHistoryEntry> history;
    uint16_t winCounts[3] = {};  // prince, townsman, bishop
    BaccaratAreaTotals areas[3];  // prince, bishop, townsman
    int64_t pendingBet = 0;
    int64_t placedThisRound = 0;
    uint8_t betArea = 0;
    int16_t winner = -1;
    int64_t lastResult = 0;
    uint32_t timerMs = 0;
    int64_t chipUnitBase = 0;
    BaccaratCards cards;
    uint8_t leaving = 0;
    uint8_t tableState = 0;

    // The hall is open: the game screen leaves mouse, keys and music to it.
    bool IsPlaying() const { return hallOpen != 0; }
    bool IsInRoom() const { return hallOpen != 0; }

    // Requests: each dropped while another waits for its answer; true when sent.
    bool RequestOpenHall();
    bool RequestGameMoneyToMoney(int64_t amount);
    bool RequestMoneyToGameMoney(int64_t amount);
    bool RequestEnterChannel();
    bool RequestLeaveTable();
    bool RequestPlaceBet();
    // A request is waiting (one without an answer for the lock time no longer counts).
    bool IsRequestPending();

    void OnOpenHallAnswer(uint8_t result, const int32_t userCounts[3], int64_t newGameMoney);
    void OnPlayerResult(uint8_t kind, int64_t amount, int64_t newGameMoney);
    void OnGameMoneyToMoneyAnswer(uint8_t result, int64_t amount, int64_t newMoney, int64_t newGameMoney);
    void OnMoneyToGameMoneyAnswer(uint8_t result, int64_t amount, int64_t newMoney, int64_t newGameMoney);
    void OnTableTick(uint32_t timer, const BaccaratAreaTotals totals[3]);
    // cards: prince's three (suit, rank) pairs, then the bishop's.
    void OnCardsDealt(uint8_t winnerArea, uint8_t princePoints, uint8_t bishopPoints, const uint8_t dealt[12]);
    void OnEnterChannelAnswer(uint8_t result, uint8_t state);
    void OnLeaveTableAnswer(uint8_t result);
    void OnPlaceBetAnswer(uint8_t result, uint32_t timer, const BaccaratAreaTotals totals[3], int64_t newGameMoney);
    void OnTableUpdate(uint8_t result, uint32_t timer, const BaccaratAreaTotals totals[3], int64_t newGameMoney);
    void OnRoundStateNotice(uint8_t code);

    BaccaratChannel GetChannel(int index) const;
    BaccaratAreaTotals GetAreaTotals(int area) const;
    void AddPendingBet(int64_t amount) { pendingBet += amount; }
    void ResetRound();
    void ResetAll();
    void ShowErrorCode(int code);
    void ProcessRoundResult();
    // The text of an error code ("Error Code : N" above 15, empty for the codes without one).
    static std::string ErrorText(int code);
    // The area's name in the bet lines.
    static const char* AreaName(int area);
    // Which betting tune plays next: the first round takes "b_bg_01.mp3", then they alternate.
    const char* NextBettingMusic();
    const char* PlayingBettingMusic() const { return m_music; }

private:
    bool BeginRequest();
    bool Send(uint32_t opcode, const std::vector<uint8_t>& body);
    void StoreTotals(uint32_t timer, const BaccaratAreaTotals totals[3]);
    void StopBettingMusic();
    void ExchangeAnswer(uint8_t result, int64_t amount, int64_t newMoney, int64_t newGameMoney, int text);
    uint32_t m_requestSentAt = 0;
    bool m_secondTuneNext = false;
    const char* m_music = nullptr;
};

// The one model: set by its constructor, null before and after its lifetime.
extern CUIBaccaratData* g_pBaccaratData;

// The model is kept only for the services with baccarat (content 30, 31 or 32).
bool BaccaratModelExists();
// The hall is open: the game screen then leaves mouse and keys to the baccarat window.
bool BaccaratGameInProgress();
// The model when the service keeps one, else null.
CUIBaccaratData* BaccaratData();
