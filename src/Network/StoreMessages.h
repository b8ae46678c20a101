#pragma once
// Opcode group 0x1D, first part and consignment part: the own street stall (window 33), another
// player's stall (window 34), the trade search (window 48), the consignment windows (window 43) and
// the stall notices that reach player entities. Records are read field by field from the body.
#include "Network/Disposer.h"
#include "item/QrItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NuvorItem;

enum StoreOpcode : uint32_t {
    RCM_STORE_OPEN = 0x1D01,
    RCM_STORE_OPENED = 0x1D02,
    RCM_STORE_CLOSE = 0x1D03,
    RCM_STORE_CLOSED = 0x1D04,
    RCM_STORE_START = 0x1D05,
    RCM_STORE_TITLE = 0x1D06,
    RCM_STORE_STOP = 0x1D07,
    RCM_STORE_LEFT = 0x1D08,
    RCRES_MAP_PRIVATE_SHOP_ITEm_BUY = 0x1D09,
    RCM_STORE_SOLD = 0x1D0A,
    RCM_STORE_REMOVE_ITEM = 0x1D0B,
    RCM_STORE_VIEW = 0x1D0C,
    RCM_TRADE_SEARCH = 0x1D0D,
    RCM_CONSIGN_LIST = 0x1D19,
    RCM_CONSIGN_REGISTER = 0x1D1A,
    RCM_CONSIGN_CANCEL = 0x1D1B,
    RCM_CONSIGN_SEARCH = 0x1D1C,
    RCM_CONSIGN_MONEY_TAKE = 0x1D1E,
    RCRES_MAP_CONSIGN_SELL_MSG = 0x1D1F,
};

// Request and answer sizes of the group.
constexpr int32_t kStoreOpenRequestSize = 417;
constexpr int32_t kStoreTitleField = 101;
constexpr int32_t kStoreOfferSize = 15;
constexpr int32_t kStoreOfferSlots = 21;
constexpr int32_t kStoreBuyRequestSize = 13;
constexpr int32_t kStoreBuyAnswerSize = 71;
constexpr int32_t kStoreSoldSize = 15;
constexpr int32_t kStoreTitleNoticeSize = 105;
constexpr int32_t kStoreViewAnswerSize = 1472;
constexpr int32_t kTradeSearchRequestSize = 51;
constexpr int32_t kTradeSearchTextField = 28;
constexpr int32_t kTradeSearchAnswerSize = 1882;
constexpr int32_t kConsignListAnswerSize = 2639;
constexpr int32_t kConsignSellNoticeSize = 16;
constexpr int32_t kSellerNameField = 21;

// The item record of a stall list (70 bytes): the item, its stall slot, its price.
struct StoreItemEntry {
    static constexpr size_t kSize = 70;
    QR_ITEM item;
    uint8_t stallSlot = 0;
    int64_t price = 0;
    static bool Read(const uint8_t* bytes, size_t size, StoreItemEntry& out);
};

// One offer of a trade search answer (94 bytes).
struct TradeSearchEntry {
    static constexpr size_t kSize = 94;
    std::string seller;  // at most 20 characters
    QR_ITEM item;
    int64_t price = 0;
    uint32_t room = 0;
    static bool Read(const uint8_t* bytes, size_t size, TradeSearchEntry& out);
};

// A list answer: its result and the records the count names, clamped to the list's capacity and
// to the whole records the body holds.
template <typename Entry>
struct StoreList {
    int result = 0;
    std::vector<Entry> entries;
};
using StallGoodsList = StoreList<StoreItemEntry>;
using TradeSearchList = StoreList<TradeSearchEntry>;
// body: the whole answer (result, count, records at +2).
StallGoodsList ReadStallGoods(const uint8_t* body, size_t size);
TradeSearchList ReadTradeSearch(const uint8_t* body, size_t size);

// The stall error tables: the text of a result code for the own stall (window 33) or another's
// (window 34); 0 where the line is "text 1905211 and the code". The voice plays with the text.
struct StoreErrorRow {
    int text;
    const char* voice;
};
StoreErrorRow StoreErrorOf(int code, bool ownStall);
// The chat line of a stall error (code 32 of the own stall names the ban's minutes).
std::string StoreErrorLine(int code, bool ownStall, int banMinutes);
// The trade search's error line and its voice (code 23).
StoreErrorRow TradeSearchErrorOf(int code);
std::string TradeSearchErrorLine(int code);

// The 0x1D1F sale line for an item type; empty with a report for an unknown type.
std::string ConsignSaleLine(uint32_t type, uint32_t id, bool& known);

// The list answer 0x1D19 (2,639 bytes) as read.
struct ConsignListAnswer {
    static constexpr size_t kSize = 2639, kEntrySize = 73, kCapacity = 36;
    struct Entry {
        QR_ITEM item;
        int32_t minutesLeft = 0;
        int64_t price = 0;
    };
    uint8_t result = 0;
    uint8_t kind = 0;
    int64_t money = 0;
    uint8_t count = 0;
    std::vector<Entry> entries;  // the count's entries, at most kCapacity
    // False for fewer than kSize bytes.
    static bool Read(const uint8_t* bytes, size_t size, ConsignListAnswer& out);
};

// The buy answer 0x1D1C (35 bytes) as read.
struct ConsignBuyAnswer {
    static constexpr size_t kSize = 35;
    uint8_t result = 0;
    uint32_t couponId = 0;
    int64_t discountPrice = 0;
    int64_t money = 0;
    static bool Read(const uint8_t* bytes, size_t size, ConsignBuyAnswer& out);
};

// people: the consignment and trade search answers, kept for the consignment market (43) and the
// trade search (48) and told to them (the results of register, cancel and money take as values).
constexpr int kTradeSearchMaxOffers = 20;
namespace storemsg {
enum Change : int {
    kConsignListed = 250,
    kConsignRegistered,
    kConsignCancelled,
    kConsignBought,
    kConsignMoneyTakeAnswered,
    kTradeSearchAnswered,
    kRemoteTicketAnswered,  // the ticket purchase's answer on the board
};
// The answer 0x144A to the trade search's ticket purchase: the result and the used ticket's identity,
// place and what is left of its stack.
struct RemoteTicketAnswer {
    uint8_t result = 0;
    uint32_t type = 0, id = 0;
    uint8_t inventory = 0, slot = 0, stackLeft = 0;
};
struct Board {
    ConsignListAnswer list;
    ConsignBuyAnswer buy;
    TradeSearchList search;
    RemoteTicketAnswer ticket;
};
Board& GetBoard();
}  // namespace storemsg

// wallmodel: the stalls' answers, told to the own stall (33) and the visited one (34); the sale's and
// the purchase's details kept on the stall board, a removed slot and a leaving seller as values.
namespace storemsg {
enum StallChange : int {
    kStallSetupBegun = 515,  // the own stall may be set up (the window starts it unless it is open)
    kStallReset,
    kStallOpened,
    kStallClosed,
    kStallGoodsSold,
    kStallGoodsRemoved,   // kept value: the slot
    kVisitedStallLeft,    // kept value: the seller who left
    kVisitedStallBought,  // the purchase answer on the stall board
    kVisitedStallListed,  // the seller's goods on the stall board; the window opened first
};
struct StallBoard {
    int soldSlot = 0;
    int64_t soldMoney = 0;
    int boughtSlot = 0;
    QR_ITEM bought;
    int64_t boughtMoney = 0;
    StallGoodsList goods;
};
StallBoard& GetStallBoard();
}  // namespace storemsg

// A stall result's line (chat type 6) and voice, in the own stall's or the visited stall's words.
void PostStoreError(int code, bool ownStall);
// The item of a purchase answer into its inventory place and the money, also while the window is
// gone; the new item, or null when it could not be placed.
NuvorItem* ApplyStallPurchase(const QR_ITEM& record, int64_t money);

void RegisterStoreProtocols(CDisposer& core);
