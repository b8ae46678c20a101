#pragma once
// The table state and flow every card game shares: five seats, the turn order seen from the local
// seat, stakes, the turn countdown, bets and results. The server deals, judges and pays; the rule
// keeps what it said, shows it on its play window and sends the player's bets.
#include "Network/CardGameRecords.h"

#include <cstdint>
#include <string>

class CCardGameManager;
class CUICardGamePlay;

class CCardGameRule {
public:
    static constexpr int kSeats = 5;
    static constexpr int kCardSlots = kCardSlotCount;
    static constexpr int kTurnSeconds = 7;
    // The bit each bet action (0..6) sends; the turn's options use the same bits.
    static constexpr int kActionBits[7] = {1, 32, 2, 4, 8, 16, 64};
    // The music of a running game.
    static constexpr const char* kMusic = "MiniCardGame\\card_bgm01.mp3";

    explicit CCardGameRule(CCardGameManager* manager) : m_manager(manager) {}
    virtual ~CCardGameRule() = default;
    CCardGameRule(const CCardGameRule&) = delete;
    CCardGameRule& operator=(const CCardGameRule&) = delete;

    virtual void AttachPlayWindow(CUICardGamePlay* window) = 0;
    // Names the hand of the seat at a turn position, stores its rank and returns it.
    virtual int MakeHandText(int position, std::string& text, bool playVoice) = 0;
    virtual void OnTurn(const CardPlayerKey& key, int options, int64_t amount);
    virtual void StartSeatTimer(const CardPlayerKey& key);
    virtual void OnSeatEvent(int value, const CardPlayerKey& key) { (void)value, (void)key; }
    virtual void OnGameStart();
    virtual void OnGiveCards(const int cards[4]);
    virtual void OnGiveCard(int cardIndex, int card);
    virtual bool GetAutoBetAction() { return false; }
    virtual void SendBetAction(int action);
    virtual void OnBetBroadcast(const CardBet& bet);
    virtual void SetSubMode(int value) { (void)value; }
    virtual void ApplyResult(const CardResult results[5]) { (void)results, ResetTable(); }

    void EnterRoom(const CardRoomState& room);
    void PlayerJoined(int seatIndex, const CardSeatEntry& player);
    void PlayerLeft(const CardPlayerKey& key);
    void SetOwner(const CardPlayerKey& key);
    void SetLead(const CardPlayerKey& key);
    void OnReady(const CardPlayerKey keys[5]);
    void BuildTurnOrder();
    void AssignSeatNumbers();
    void SettleStakes();
    void TickTurnTimer(float seconds);
    void ResetTable();
    void ClearResults();
    void AddGameText(const std::string& text, int colour);
    int FindSeatIndex(const CardPlayerKey& key) const;
    int FindPosition(const CardPlayerKey& key) const;
    std::string FindSeatName(const CardPlayerKey& key) const;
    CardResult* FindResultRecord(const CardPlayerKey& key);
    int GetPositionOfSeatNumber(int number) const;
    int GetCardCode(int position, int cardIndex) const;

    // The local player: the local entity's id and the game number given on entering.
    CardPlayerKey LocalKey() const;
    void SetGameNumber(uint32_t number) { m_gameNumber = number; }
    uint32_t GetGameNumber() const { return m_gameNumber; }
    CUICardGamePlay* GetPlayWindow() const { return m_window; }
    CCardGameManager* GetManager() const { return m_manager; }
    // The seat at a turn position, or null for an empty or unknown one.
    CardSeat* SeatAt(int position);
    const CardSeat* SeatAt(int position) const;

    CardSeat seats[kSeats];
    CardTurnEntry turnOrder[kSeats];
    CardResult results[kSeats];
    int turnCount = 0;
    int64_t stake = 0, pot = 0, callAmount = 0, moneyAtEntry = 0;
    bool timerRunning = false;
    float timerFraction = 0.0f;
    int countdown = -1;
    int betOptions = 0;
    CardPlayerKey banishTarget;
    // The play window's card choice as it stands (chosen bits, or the Sutda card 1 or 2).
    uint8_t choiceMirror = 0;
    uint8_t carryOver = 0;
    uint8_t inGame = 0;

protected:
    // The local seat's index, or -1 when the local player is not seated.
    int LocalSeatIndex() const { return FindSeatIndex(LocalKey()); }
    void StartCountdown();
    void StopCountdown(int value);
    // The shared steps of a result: copies the records, names the hands; cardsOf gives each
    // record's shown cards and gain. Returns the winner index.
    void ShowResultHands(const CardResult message[5], int cardCount);

    CUICardGamePlay* m_window = nullptr;

private:
    void MarkSeat(const CardPlayerKey& key, bool ownerMark);

    CCardGameManager* m_manager;
    uint32_t m_gameNumber = 0;
};
