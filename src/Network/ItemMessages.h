#pragma once
// The inventory item messages (opcode group 0x15): sell, buy, drop, destroy, pick up, move, split,
// merge, swap and the equipment requests with their answers, the money and pick-up notices and
// the equipment notices of other players. Every answer is handed to the local player's item slot
// manager.
#include <cstdint>
#include <vector>

class CDisposer;
class NuvorItem;
class CProtocolData;
class MessageBody;

enum ItemMessageOpcode : uint32_t {
    RCM_ITEM_SELL = 0x1501,
    RCM_ITEM_DROP = 0x1502,
    RCM_ITEM_DROP_MONEY = 0x1503,
    RCM_ITEM_PICKUP = 0x1504,
    RCM_ITEM_PICKED_UP = 0x1505,
    RCM_ITEM_MONEY_CHANGED = 0x1506,
    RCM_ITEM_MOVE = 0x1507,
    RCM_ITEM_SPLIT = 0x1508,
    RCM_ITEM_MERGE_STACK = 0x1509,
    RCM_ITEM_SWAP = 0x150A,
    RCM_ITEM_EQUIP = 0x150B,
    RCM_ITEM_EQUIP_NOTICE = 0x150C,
    RCM_ITEM_UNEQUIP = 0x150D,
    RCM_ITEM_UNEQUIP_NOTICE = 0x150E,
    RCM_ITEM_SWAP_EQUIP = 0x150F,
    RCM_ITEM_SWAP_EQUIP_NOTICE = 0x1510,
    RCM_ITEM_QUEST_ITEM = 0x1511,
    RCM_ITEM_DESTROY = 0x1512,
    RCM_ITEM_BUY = 0x1513,
    RCM_ITEM_BUY_DISCOUNT = 0x1514,
    RCM_ITEM_BUY_EX = 0x1515,
    RCM_ITEM_SELL_EX = 0x1516,
    RCM_ITEM_FANTASY_EXCHANGE = 0x151A,
    RCM_ITEM_TRANSCENDENCE_MALL_BUY = 0x151B,
    RCM_ITEM_USE = 0x1444,
    RCM_GUILD_SEND_MONEY = 0x2124,
    // Deposits into the banks and the guild warehouse, and the money moves.
    RCM_BANK_DEPOSIT = 0x1D0E,
    RCM_BANK_DEPOSIT_MONEY = 0x1D10,
    RCM_BANK_WITHDRAW_MONEY = 0x1D11,
    RCM_COSTUME_BANK_DEPOSIT = 0x1D30,
    RCM_GUILD_WAREHOUSE_DEPOSIT = 0x1D21,
    RCM_GUILD_WAREHOUSE_DEPOSIT_MONEY = 0x1D23,
    RCM_GUILD_WAREHOUSE_WITHDRAW_MONEY = 0x1D24,
    // Takes from other containers into the bags.
    RCM_BANK_WITHDRAW = 0x1D0F,
    RCM_COSTUME_BANK_WITHDRAW = 0x1D31,
    RCM_CONSIGN_STORAGE_TAKE = 0x1D1D,
    RCM_ITEM_MAGIC_BOX_TAKE = 0x1411,
    RCM_GUILD_WAREHOUSE_WITHDRAW = 0x1D22,
    RCM_EVENT_ITEM_GET = 0x141B,
    // The waiting items of the event and mall containers: the count notices, the lists and the pages.
    RCM_EVENT_ITEM_COUNT = 0x1419,
    RCM_EVENT_ITEM_LIST = 0x141A,
    RCM_EVENT_ITEM_PAGE = 0x1457,
    RCM_MALL_ITEM_COUNT = 0x1424,
    RCM_MALL_ITEM_LIST = 0x1425,
    RCM_MALL_ITEM_PAGE = 0x1447,
    RCM_MALL_ITEM_GET = 0x1426,
    RCM_ITEM_EXCHANGE_MALL_GET = 0x144E,
    RCM_ITEM_EXCHANGE_WAITING = 0x144F,
    RCM_ITEM_EXCHANGE_PAGE = 0x1450,
    RCM_ITEM_EXCHANGE_SEND = 0x1451,
    RCM_INDUN_ITEM_UPDATE = 0x2512,
    // The carried side-container item into the bags (6 bytes: type, target inventory, target slot).
    RCM_ITEM_SIDE_CONTAINER_MOVE = 0x1517,
};

// Answer sizes; a shorter answer fails its message and changes nothing.
enum : int32_t {
    kSellAnswerSize = 12,
    kDropAnswerSize = 12,
    kDropMoneyAnswerSize = 9,
    kPickupAnswerSize = 67,
    kPickedUpNoticeSize = 16,
    kMoneyChangedSize = 17,
    kMoveAnswerSize = 21,
    kSplitAnswerSize = 23,
    kSwapAnswerSize = 21,
    kEquipAnswerSize = 187,
    kEquipNoticeSize = 19,
    kUnequipNoticeSize = 12,
    kSwapEquipAnswerSize = 197,
    kQuestItemNoticeSize = 66,
    kBuyAnswerSize = 70,
    kDiscountAnswerSize = 77,
    kFantasyExchangeAnswerSize = 72,
    kTranscendenceMallAnswerSize = 78,
    kGuildMoneyAnswerSize = 9,
    kUseItemAnswerSize = 16,
    kBankWithdrawAnswerSize = 3,
    kRecordTakeAnswerSize = 62,      // result, QR_ITEM
    kWarehouseTakeAnswerSize = 7,
    kEventItemAnswerSize = 66,       // result, QR_ITEM, event slot
    kMallItemAnswerSize = 66,        // result, mall slot (or 4 bytes), QR_ITEM
    kExchangeSendAnswerSize = 1,
    kExchangePageAnswerSize = 615,   // result, total, ten QR_ITEM
};

// The transcendence mall window's purchase: its two selection values and the item.
struct TranscendenceMallBuyRequest {
    int32_t first = 0, second = 0;
    uint32_t itemType = 0, itemId = 0;
};
int Flat_TranscendenceMallBuy(CProtocolData* packet, const void* argumentBlock);

int Flat_ItemMove(CProtocolData* packet, const void* argumentBlock);
int Flat_ItemSwap(CProtocolData* packet, const void* argumentBlock);

int Unflat_ItemSell(CProtocolData* packet);
int Unflat_ItemUse(CProtocolData* packet);
int Unflat_GuildMoneyTransfer(CProtocolData* packet);
int Unflat_ItemDrop(CProtocolData* packet);
int Unflat_ItemDestroy(CProtocolData* packet);
int Unflat_ItemDropMoney(CProtocolData* packet);
int Unflat_ItemPickup(CProtocolData* packet);
int Unflat_ItemPickedUp(CProtocolData* packet);
int Unflat_ItemMoneyChanged(CProtocolData* packet);
int Unflat_ItemMove(CProtocolData* packet);
int Unflat_ItemSplit(CProtocolData* packet);
int Unflat_ItemMergeStack(CProtocolData* packet);
int Unflat_ItemSwap(CProtocolData* packet);
int Unflat_ItemEquip(CProtocolData* packet);
int Unflat_ItemUnequip(CProtocolData* packet);
int Unflat_ItemSwapEquip(CProtocolData* packet);
int Unflat_ItemEquipNotice(CProtocolData* packet);
int Unflat_ItemUnequipNotice(CProtocolData* packet);
int Unflat_ItemSwapEquipNotice(CProtocolData* packet);
int Unflat_ItemQuestItem(CProtocolData* packet);
int Unflat_ItemBuy(CProtocolData* packet);
int Unflat_ItemBuyDiscount(CProtocolData* packet);
int Unflat_ItemFantasyExchange(CProtocolData* packet);
int Unflat_ItemTranscendenceMallBuy(CProtocolData* packet);
int Unflat_GmTradeRestriction(CProtocolData* packet);
int Unflat_GmItemLock(CProtocolData* packet);
int Unflat_GmRestrictionNotice(CProtocolData* packet);

void RegisterItemProtocols(CDisposer& core);

// What the item answers tell the windows that show them (the answer kept whole for the window where
// said). Counted from 300: the inventory window also hears the model's shared kinds.
namespace itemmsg {
enum Change : int {
    kPickUpRefused = 300,       // the hunting assistant (336)
    kConsignMoneyTaken,         // the consignment storage's money was taken (43)
    kMoneyChanged,              // the board game's copy of the money follows (302)
    kFantasyExchangeAnswer,     // kept whole (544)
    kTranscendenceMallAnswer,   // kept whole (588)
    kBankSlotsChanged,          // the bank's new size is the slot manager's (316)
    kGuildMoneySent,            // the inventory's guild money transfer (the board's)
    kBankDeposited,             // the bank window of the service takes the board's deposit
    kBankError,                 // the value: a bank result code
    kCostumeDeposited,          // the costume bank (547) takes the board's deposit
    kCountedItemUsed,           // the inventory: the board's counted use
    kWaitingItemTaken,          // the paged mall window (247) counts one out
    kWaitingPageTotal,          // the value: the waiting page's total
    kWaitingPageTotalLong,      // the same with the long page delay
    kWaitingPageRefused,        // the earlier page comes back
    kWaitingPageRefusedLong,    // the same, and the page delay grows long
    kExchangeItemTaken,         // kept whole: the exchange's take answer (364)
    kExchangeSent,              // the sent items leave the send window (363)
    kExchangePage,              // kept whole: the exchange's page answer (364)
};
}  // namespace itemmsg

// What the windows read of the item answers when told.
struct ItemBoard {
    struct GuildMoney {
        int code = 0;
        int64_t money = 0;
    } guildMoneySent;
    // A bag item gone into a bank's slot (the bank and the costume bank).
    struct Deposit {
        uint32_t itemId = 0;
        int slot = 0;
    } deposit;
    // A counted item's use answer: the used item (valid while the window is told) and the answer's record.
    struct CountedUse {
        NuvorItem* item = nullptr;
        std::vector<uint8_t> record;
    } countedUse;
    bool exchangeItemsWaiting = false;  // items wait at the exchange (0x144F, 0x1450)
};
ItemBoard& GetItemBoard();
// The bank window of the service: the bank manager (316) with content switch 139, else the NPC banker (32).
int CurrentBankWindowId();

// The page moves of the guild warehouse: requests and answers share the opcode.
constexpr uint32_t kWarehouseMoveOpcode = 0x1D25, kWarehouseSplitOpcode = 0x1D26, kWarehouseMergeOpcode = 0x1D27,
                   kWarehouseSwapOpcode = 0x1D28;
// A warehouse item going from one place to another (a page code and a slot each), at the warehouse's NPC.
struct GuildWarehouseMove {
    uint32_t npcId = 0;
    uint32_t itemId = 0;
    uint8_t fromPage = 0;
    uint8_t fromSlot = 0;
    uint8_t toPage = 0;
    uint8_t toSlot = 0;
};
// 0x1D20, 5 bytes: the warehouse keeper's id, u8 the page's code (a page of the warehouse asked for).
constexpr uint32_t kGuildWarehouseOpenOpcode = 0x1D20;
bool SendGuildWarehouseOpen(uint32_t npcId, uint8_t pageCode);
// 0x151A, 10 bytes: the item offered to the fantasy exchange (type, id, inventory, slot).
bool SendFantasyExchange(const NuvorItem& item);
// 0x151B: the transcendence mall's purchase (its packer writes the block).
bool SendTranscendenceMallBuy(const TranscendenceMallBuyRequest& request);
// The requests, true when the network core took them. Move, 12 bytes: npc id, item id, from page, from
// slot, to page, to slot.
bool SendGuildWarehouseMove(const GuildWarehouseMove& move);
// 0x2124, 8 bytes: the amount of the character's money given to the guild (int64); true when sent.
bool SendGuildMoneyTransfer(int64_t amount);
// 13 bytes: the move, then the count taken off the stack.
bool SendGuildWarehouseSplit(const GuildWarehouseMove& move, uint8_t count);
// 17 bytes: npc id, item id, from page, from slot, the target item's id, to page, to slot, count.
bool SendGuildWarehouseMerge(const GuildWarehouseMove& move, uint32_t targetId, uint8_t count);
// 16 bytes: the merge's fields without the count.
bool SendGuildWarehouseSwap(const GuildWarehouseMove& move, uint32_t targetId);

// The local player's character status record (176 bytes at offset at of an answer body) applied.
void ApplyItemAnswerStatus(const MessageBody& body, int32_t at);
