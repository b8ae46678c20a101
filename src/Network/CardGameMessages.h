#pragma once
// The card-game messages (0x0328-0x0352) and the card games' one-to-one talk (0x1F2A). Every answer
// finds window 331 and its card-game manager and hands the checked fields on; without them it does
// nothing.
#include "Network/CardGameRecords.h"
#include "Network/Disposer.h"

#include <cstdint>
#include <vector>

enum CardGameOpcode : uint32_t {
    RCM_CARD_OPEN = 0x0328,
    RCM_CARD_CHANNEL = 0x0329,
    RCM_CARD_CHANNEL_LEAVE = 0x032A,
    RCM_CARD_ROOM_LIST = 0x032B,
    RCM_CARD_ROOM_INFO = 0x032C,
    RCM_CARD_MAKE_ROOM = 0x032D,
    RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM = 0x032E,
    RCM_CARD_LOBBY_REQUEST = 0x032F,
    RCM_CARD_SEAT_JOIN = 0x0330,
    RCM_CARD_ROOM_EXIT = 0x0331,
    RCM_CARD_SEAT_LEAVE = 0x0332,
    RCM_CARD_SEAT_MARK = 0x0333,
    RCRES_MAP_MINIGAME_GAMBLING_READY_BROADCAST = 0x0334,
    RCRES_MAP_MINIGAME_GAMBLING_START = 0x0335,
    RCM_CARD_START_NOTICE = 0x0336,
    RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP = 0x0337,
    RCM_CARD_SEAT_EVENT = 0x0339,
    RCM_CARD_EXCHANGE = 0x033A,
    RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN = 0x033B,
    RCM_CARD_BET = 0x033C,
    RCM_CARD_BET_NOTICE = 0x033D,
    RCRES_MAP_MINIGAME_GAMBLING_RESULT_BROADCAST = 0x0341,
    RCM_CARD_BANISH = 0x0342,
    RCM_CARD_0346 = 0x0346,
    RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI = 0x0348,
    RCM_CARD_SUB_MODE = 0x0349,
    RCM_CARD_WEB_RECHARGE = 0x034A,
    RCM_CARD_MONEY = 0x034B,
    RCM_CARD_TURN = 0x034C,
    RCM_CARD_CLOSE = 0x034D,
    RCM_CARD_FREE_RECHARGE = 0x034E,
    RCM_CARD_CLOSE_NOTICE = 0x034F,
    RCM_CARD_0350 = 0x0350,
    RCM_CARD_MONEY_REFRESH = 0x0351,
    RCM_CARD_WEB_MONEY = 0x0352,
    RCM_CARD_ONE_TO_ONE_CHAT = 0x1F2A,
};

// Sizes of the answers and notices.
enum : int32_t {
    kCardOpenSize = 13,
    kRoomListHeader = 4,
    kRoomEntrySize = 57,
    kRoomStateSize = 216,
    kSeatEntrySize = 38,
    kRoomInfoSize = 1 + kRoomStateSize,
    kEnterRoomSize = 1 + 51 + kRoomStateSize,
    kSeatNoticeSize = 38,
    kReadySize = 40,
    kBettingBeginSize = 17,
    kBetNoticeSize = 41,
    kResultEntrySize = 32,
    kResultSize = 5 * kResultEntrySize,
    kOneToOneHeader = 15,
    kOneToOneIncomingHeader = 44,
    kOneToOneMaxText = 160,
};

// people: what the card-game answers reach: the card games' model (window 331's manager).
class CardGameAnswers {
public:
    virtual ~CardGameAnswers() = default;
    // The one request in flight is answered.
    virtual void ClearBusy() = 0;
    // A result code's text as a message box; false when the code has none.
    virtual bool ShowResultText(int code) = 0;
    // Answers and notices.
    virtual void OnEnterCardGame(int result, int64_t money, uint32_t gameNumber) = 0;
    virtual void OnChannelEntered() = 0;
    virtual void OnLeaveChannel() = 0;
    virtual void OnRoomList(int page, int pages, const std::vector<CardRoomEntry>& rooms) = 0;
    virtual void OnRoomInfo(const CardRoomState& room) = 0;
    virtual void OnEnterRoom(const std::string& title, const CardRoomState& room) = 0;
    virtual void OnPlayerJoined(int seat, const CardSeatEntry& player) = 0;
    virtual void OnLeftRoom() = 0;
    virtual void OnPlayerLeft(const CardPlayerKey& key) = 0;
    virtual void OnRoleChanged(int which, const CardPlayerKey& key) = 0;
    virtual void OnReadyBroadcast(const CardPlayerKey keys[5]) = 0;
    // 821 without a key, 822 with the lead's.
    virtual void OnGameStart(const CardPlayerKey* lead) = 0;
    virtual void OnGiveCard(int cardIndex, int card) = 0;
    virtual void OnSeatEvent(int value, const CardPlayerKey& key) = 0;
    // The exchange answer: cards as (suit, rank) pairs.
    virtual void OnCardsChanged(bool failed, bool hasCards, const uint8_t pairs[8]) = 0;
    virtual void OnBettingBegin(const CardPlayerKey& key, int options, int64_t amount) = 0;
    virtual void OnBetBroadcast(const CardBet& bet) = 0;
    // The five records in message order; each goes to the seat index of its key.
    virtual void OnResultBroadcast(const CardResult records[5]) = 0;
    virtual void OnGiveCards(const int cards[4]) = 0;
    virtual void OnSubMode(int mode) = 0;
    virtual void OnWebRechargeResult(int64_t credited, int64_t money) = 0;
    virtual void OnMoneyInfo(int64_t money) = 0;
    virtual void OnSeatTimer(const CardPlayerKey& key) = 0;
    virtual void OnFreeRechargeResult(int32_t a, int32_t b, int64_t money) = 0;
    virtual void OnNoticeDialog() = 0;
    virtual void OnWebRechargeInfo(int64_t balance) = 0;
    virtual void OnFreeRechargeInfo(int64_t amount, int remaining) = 0;
    virtual void OnMoneyExchanged(int32_t a, int32_t b, int64_t money) = 0;
    virtual void OnOneToOneChat(int result, const std::vector<uint8_t>& record) = 0;
};

// Window 331's card-game manager (found through the screen port), or null.
CardGameAnswers* CardGameManager();

void RegisterCardGameProtocols(CDisposer& core);
