#pragma once
// The card games' one model, owned by window 331: the three rules, the page of window 331 on show,
// the channel and game the player is in, and one request at a time. The network handlers of the
// card-game messages call the answers; the pages and tables call the requests.
#include "Interface3/MiniGame/CardGameRule.h"

#include <cstdint>
#include <string>
#include <vector>

class CUICardGame;
class CSutdaRule;
class CBadugiPokerRule;
class C20BadugiPokerRule;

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

class CCardGameManager {
public:
    static constexpr int kMaxRooms = 9;
    // The network core's request-lock time: a lock with no answer by then is let go.
    static constexpr float kLockSeconds = 40.0f;

    explicit CCardGameManager(CUICardGame* window);
    virtual ~CCardGameManager();
    CCardGameManager(const CCardGameManager&) = delete;
    CCardGameManager& operator=(const CCardGameManager&) = delete;

    // Requests.
    int RequestExit();
    void RequestMoneyExchange(int64_t amount);
    void RequestEnterChannel(int type);
    void RequestWebRecharge(int64_t amount);
    void RequestMoneyInfo();
    void RequestLeaveChannel();
    void RequestRoomList(int page, int filter);
    void RequestRoomInfo(int room);
    void RequestMakeRoom(const std::string& title, const std::string& password, int option, int64_t stake);
    void RequestEnterRoom(int room, const std::string& password);
    void RequestQuickEnter();
    void SendReserveLeave(bool on);
    void SendBanish();
    void SendStartGame();
    void SendBetBits(uint8_t bits);
    void SendCardChoice(uint8_t choice);
    void RequestChannelInfo();
    void RequestFreeRecharge();
    void RequestRechargeInfo();
    void SendOneToOneChat(const std::vector<uint8_t>& record);

    // Answers and notices.
    void OnEnterCardGame(int result, int64_t money, uint32_t gameNumber);
    void OnChannelEntered();
    void OnLeaveChannel();
    void OnRoomList(int page, int pages, const std::vector<CardRoomEntry>& rooms);
    void OnRoomInfo(const CardRoomState& room);
    void OnEnterRoom(const std::string& title, const CardRoomState& room);
    void OnPlayerJoined(int seat, const CardSeatEntry& player);
    void OnLeftRoom();
    void OnPlayerLeft(const CardPlayerKey& key);
    void OnRoleChanged(int which, const CardPlayerKey& key);
    void OnReadyBroadcast(const CardPlayerKey keys[5]);
    // 821 without a key, 822 with the lead's.
    void OnGameStart(const CardPlayerKey* lead);
    void OnGiveCard(int cardIndex, int card);
    void OnSeatEvent(int value, const CardPlayerKey& key);
    // The exchange answer: cards as (suit, rank) pairs.
    void OnCardsChanged(bool failed, bool hasCards, const uint8_t pairs[8]);
    void OnBettingBegin(const CardPlayerKey& key, int options, int64_t amount);
    void OnBetBroadcast(const CardBet& bet);
    // The five records in message order; each goes to the seat index of its key.
    void OnResultBroadcast(const CardResult records[5]);
    void OnGiveCards(const int cards[4]);
    void OnSubMode(int mode);
    void OnWebRechargeResult(int64_t credited, int64_t money);
    void OnMoneyInfo(int64_t money);
    void OnSeatTimer(const CardPlayerKey& key);
    void OnFreeRechargeResult(int32_t a, int32_t b, int64_t money);
    void OnNoticeDialog();
    void OnWebRechargeInfo(int64_t balance);
    void OnFreeRechargeInfo(int64_t amount, int remaining);
    void OnMoneyExchanged(int32_t a, int32_t b, int64_t money);
    void OnOneToOneChat(int result, const std::vector<uint8_t>& record);

    // A result code's text as a message box; unknown codes show nothing. True when one was shown.
    static int ResultText(int code);
    // A box of kind 9 owned by the child windows, above the centre, with the text.
    static bool ShowBox(int text);
    bool ShowResultText(int code);
    bool ShowNotice(int which);
    // The rule of game kind 1..3, the current rule for any other kind.
    CCardGameRule* GetRule(int kind) const;
    void Tick(float seconds);

    bool IsBusy() const { return m_lock != 0; }
    void ClearBusy() {
        m_lock = 0;
        m_lockAge = 0.0f;
    }
    int GetPage() const { return m_page; }
    int GetChannelType() const { return m_channelType; }
    int GetGameKind() const { return m_gameKind; }
    int GetPhase() const { return m_phase; }
    bool IsEnteringRoom() const { return m_enteringRoom != 0; }
    CCardGameRule* GetCurrentRule() const { return m_rule; }
    CUICardGame* GetWindow() const { return m_window; }

private:
    // Guarded: false (nothing sent) while a request waits; otherwise the lock is set.
    bool TakeLock();
    void SetLock();
    void ShowPage(int page);
    int LobbyPageOf(int channelType) const;

    CUICardGame* m_window;
    CCardGameRule* m_rule = nullptr;
    CSutdaRule* m_sutda;
    CBadugiPokerRule* m_badugi;
    C20BadugiPokerRule* m_badugi20;
    uint8_t m_lock = 0;
    float m_lockAge = 0.0f;
    int m_page = 1;
    int m_channelType = 0;
    int m_gameKind = 0;
    uint8_t m_enteringRoom = 0;
    int m_phase = 0;
};
