#pragma once
// The card games' one model, owned by window 331: the three rules, the page of window 331 on show,
// the channel and game the player is in, and one request at a time. The network handlers of the
// card-game messages call the answers; the pages and tables call the requests.
#include "Interface3/MiniGame/CardGameRule.h"
#include "Network/CardGameMessages.h"

#include <cstdint>
#include <string>
#include <vector>

class CUICardGame;
class CSutdaRule;
class CBadugiPokerRule;
class C20BadugiPokerRule;

class CCardGameManager : public CardGameAnswers {
public:
    static constexpr int kMaxRooms = kCardMaxRooms;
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
    void OnEnterCardGame(int result, int64_t money, uint32_t gameNumber) override;
    void OnChannelEntered() override;
    void OnLeaveChannel() override;
    void OnRoomList(int page, int pages, const std::vector<CardRoomEntry>& rooms) override;
    void OnRoomInfo(const CardRoomState& room) override;
    void OnEnterRoom(const std::string& title, const CardRoomState& room) override;
    void OnPlayerJoined(int seat, const CardSeatEntry& player) override;
    void OnLeftRoom() override;
    void OnPlayerLeft(const CardPlayerKey& key) override;
    void OnRoleChanged(int which, const CardPlayerKey& key) override;
    void OnReadyBroadcast(const CardPlayerKey keys[5]) override;
    // 821 without a key, 822 with the lead's.
    void OnGameStart(const CardPlayerKey* lead) override;
    void OnGiveCard(int cardIndex, int card) override;
    void OnSeatEvent(int value, const CardPlayerKey& key) override;
    // The exchange answer: cards as (suit, rank) pairs.
    void OnCardsChanged(bool failed, bool hasCards, const uint8_t pairs[8]) override;
    void OnBettingBegin(const CardPlayerKey& key, int options, int64_t amount) override;
    void OnBetBroadcast(const CardBet& bet) override;
    // The five records in message order; each goes to the seat index of its key.
    void OnResultBroadcast(const CardResult records[5]) override;
    void OnGiveCards(const int cards[4]) override;
    void OnSubMode(int mode) override;
    void OnWebRechargeResult(int64_t credited, int64_t money) override;
    void OnMoneyInfo(int64_t money) override;
    void OnSeatTimer(const CardPlayerKey& key) override;
    void OnFreeRechargeResult(int32_t a, int32_t b, int64_t money) override;
    void OnNoticeDialog() override;
    void OnWebRechargeInfo(int64_t balance) override;
    void OnFreeRechargeInfo(int64_t amount, int remaining) override;
    void OnMoneyExchanged(int32_t a, int32_t b, int64_t money) override;
    void OnOneToOneChat(int result, const std::vector<uint8_t>& record) override;

    // A result code's text as a message box; unknown codes show nothing. True when one was shown.
    static int ResultText(int code);
    // A box of kind 9 owned by the child windows, above the centre, with the text.
    static bool ShowBox(int text);
    bool ShowResultText(int code) override;
    bool ShowNotice(int which);
    // The rule of game kind 1..3, the current rule for any other kind.
    CCardGameRule* GetRule(int kind) const;
    void Tick(float seconds);

    bool IsBusy() const { return m_lock != 0; }
    void ClearBusy() override {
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
