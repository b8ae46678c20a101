/*
 * Handles the answers and notices for street stalls, the trade search and consignment, and turns
 * result codes into chat lines and voices. RegisterStoreProtocols ties opcodes to handlers, which
 * check the body's length, read its fields by offset and then tell a window or a player entity.
 * Larger answers wait on two shared boards, so the board has to be filled before the window is
 * told to look at it. A body that is too short ends a handler with 1, while a window that is gone
 * ends it with 0.
 */
#include "Network/StoreMessages.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "app/state/ClientApplication.h"
#include "app/base/BugReport.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

int64_t StoreLe64(const uint8_t* at) {
    // Goes from the highest byte down to the lowest, so the low byte comes first in the body: 10
    // 27 followed by six zero bytes (hex) gives 0x2710, or 10000.
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
    return int64_t(value);
}

uint32_t StoreLe32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// How many records of a list to read: the count, at most the list's capacity and the whole records
// the body holds after at.
int ClampStoreCount(int count, int capacity, size_t size, size_t at, size_t recordSize) {
    // The size test comes first because the subtraction is unsigned and would wrap to a huge
    // count. With 150 bytes, records from 2 on and 70 bytes a record, two whole records fit, so a
    // count of 5 is cut to 2.
    const size_t whole = size > at ? (size - at) / recordSize : 0;
    return int(std::min<size_t>({size_t(std::max(count, 0)), size_t(capacity), whole}));
}

bool StoreShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Store Message Error");
}

NuvorItemSlotManager* StoreSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

void EndPendingItemRequest() {
    // Clears the mark that an item request is under way. Handlers call this before their length
    // check, so that even a short or refused answer releases it.
    if (NuvorItemSlotManager* slots = StoreSlots()) slots->request.requestPending = 0;
}

// The own stall's answers that carry a result byte only.
int OwnStallAnswer(CProtocolData* packet, uint32_t opcode, int change) {
    MessageBody body(packet);
    if (StoreShort(body, opcode, 1)) return 1;
    // Without the window nothing is shown, not even the error line of a refused request.
    if (!screens::WindowExists(screens::kMyStallWindow)) return 0;
    if (body.U8(0) != 0) PostStoreError(body.U8(0), true);
    else screens::TellWindow(screens::kMyStallWindow, change);
    return 0;
}

int Unflat_StoreOpen(CProtocolData* packet) { return OwnStallAnswer(packet, RCM_STORE_OPEN, storemsg::kStallSetupBegun); }
int Unflat_StoreClose(CProtocolData* packet) { return OwnStallAnswer(packet, RCM_STORE_CLOSE, storemsg::kStallReset); }
int Unflat_StoreStart(CProtocolData* packet) { return OwnStallAnswer(packet, RCM_STORE_START, storemsg::kStallOpened); }
int Unflat_StoreStop(CProtocolData* packet) { return OwnStallAnswer(packet, RCM_STORE_STOP, storemsg::kStallClosed); }

// Notices about any player's stall: the state goes to that player when the scene knows it.
int StallStateNotice(CProtocolData* packet, uint32_t opcode, uint32_t state) {
    MessageBody body(packet);
    if (StoreShort(body, opcode, 4)) return 1;
    // A notice about a player who is not in the scene is dropped and still counts as handled.
    if (CPlayer* player = worldmsg::FindPlayer(body.U32(0))) worldmsg::RequestState(player, state);
    return 0;
}
int Unflat_StoreOpened(CProtocolData* packet) { return StallStateNotice(packet, RCM_STORE_OPENED, 0xD0005); }
int Unflat_StoreClosed(CProtocolData* packet) { return StallStateNotice(packet, RCM_STORE_CLOSED, 0xD0003); }

int Unflat_StoreTitle(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_STORE_TITLE, kStoreTitleNoticeSize)) return 1;
    if (CPlayer* player = worldmsg::FindPlayer(body.U32(0))) {
        // The title is stored before the state is requested, so whatever the state sets off finds
        // the new text. The notice's 105 bytes are the 4-byte player id and the 101-byte title
        // field.
        player->shopTitle = body.Text(4, kStoreTitleField);
        worldmsg::RequestState(player, 0xD0006);
    }
    return 0;
}

int Unflat_StoreLeft(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_STORE_LEFT, 4)) return 1;
    const uint32_t id = body.U32(0);
    // The visited stall's window hears of the seller by id before the scene is searched, so it is
    // told even when no entity for that player is found.
    screens::Deliver(screens::kOtherStallWindow, storemsg::kVisitedStallLeft, int(id));
    if (CPlayer* player = worldmsg::FindPlayer(id)) {
        player->shopTitle.clear();
        worldmsg::RequestState(player, 0xD0002);
    }
    return 0;
}

int Unflat_StoreBuy(CProtocolData* packet) {
    MessageBody body(packet);
    // Comes before the length check and the result, so every outcome of the purchase ends the
    // pending request.
    EndPendingItemRequest();
    if (StoreShort(body, RCRES_MAP_PRIVATE_SHOP_ITEm_BUY, kStoreBuyAnswerSize)) return 1;
    const int result = body.U8(0);
    if (result != 0) {
        PostStoreError(result, false);
        return 0;
    }
    QR_ITEM record;
    if (!QR_ITEM::Read(body.Bytes(1), QR_ITEM::kSize, record)) return 1;
    // The item record starts at 1, behind the result byte; the stall slot follows at 62 and the
    // money at 63 to 70, which makes up the 71 bytes checked above.
    const int slot = body.U8(62);
    const int64_t money = int64_t(body.U64(63));
    // With the window present the answer is only parked on the stall board here; neither the
    // inventory nor the money is touched in this branch.
    if (screens::WindowExists(screens::kOtherStallWindow)) {
        storemsg::StallBoard& board = storemsg::GetStallBoard();
        board.boughtSlot = slot;
        board.bought = record;
        board.boughtMoney = money;
        screens::TellWindow(screens::kOtherStallWindow, storemsg::kVisitedStallBought);
        return 0;
    }
    // The window went away before the answer: what was paid for still arrives.
    if (NuvorItem* bought = ApplyStallPurchase(record, money))
        worldmsg::Post(std::string(bought->GetName()) + worldmsg::Text(4001), 6);
    // Runs whether or not an item was placed, because ApplyStallPurchase may already have removed
    // the one that lay there.
    if (NuvorItemSlotManager* slots = StoreSlots()) slots->UpdateWeight(true);
    return 0;
}

int Unflat_StoreSold(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_STORE_SOLD, kStoreSoldSize)) return 1;
    if (!screens::WindowExists(screens::kMyStallWindow)) return 0;
    storemsg::StallBoard& board = storemsg::GetStallBoard();
    // Slot and money take the first 9 of the 15 bytes that the length check demands.
    board.soldSlot = body.U8(0);
    board.soldMoney = int64_t(body.U64(1));
    screens::TellWindow(screens::kMyStallWindow, storemsg::kStallGoodsSold);
    return 0;
}

int Unflat_StoreRemoveItem(CProtocolData* packet) {
    MessageBody body(packet);
    EndPendingItemRequest();
    if (StoreShort(body, RCM_STORE_REMOVE_ITEM, 2)) return 1;
    if (!screens::WindowExists(screens::kMyStallWindow)) return 0;
    // Byte 0 is the result and byte 1 the stall slot; the slot reaches the window only when the
    // result is 0.
    if (body.U8(0) != 0) PostStoreError(body.U8(0), true);
    else screens::Deliver(screens::kMyStallWindow, storemsg::kStallGoodsRemoved, body.U8(1));
    return 0;
}

int Unflat_StoreView(CProtocolData* packet) {
    MessageBody body(packet);
    // Two bytes, result and count, are enough here. A body shorter than the full 1472 bytes is
    // accepted and yields the whole records it holds.
    if (StoreShort(body, RCM_STORE_VIEW, 2)) return 1;
    if (!screens::WindowExists(screens::kOtherStallWindow)) return 0;
    StallGoodsList list = ReadStallGoods(body.Bytes(0), size_t(body.Size()));
    // A refused view leaves the goods already on the board as they were.
    if (list.result != 0) {
        PostStoreError(list.result, false);
        return 0;
    }
    // Open, store, tell: the window gets its notice last, when it is open and the board holds the
    // new goods.
    screens::OpenWindow(screens::kOtherStallWindow, 0);
    storemsg::GetStallBoard().goods = std::move(list);
    screens::TellWindow(screens::kOtherStallWindow, storemsg::kVisitedStallListed);
    return 0;
}

int Unflat_TradeSearchAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_TRADE_SEARCH, 2)) return 1;
    if (!screens::WindowExists(screens::kTradeSearchWindow)) return 0;
    // Unlike the stall view, a nonzero result is stored as well and the window is told of it; no
    // error line is posted here.
    storemsg::GetBoard().search = ReadTradeSearch(body.Bytes(0), size_t(body.Size()));
    screens::TellWindow(screens::kTradeSearchWindow, storemsg::kTradeSearchAnswered);
    return 0;
}

// ---- consignment ----

int Unflat_ConsignList(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_CONSIGN_LIST, kConsignListAnswerSize)) return 1;
    if (!screens::WindowExists(screens::kConsignmentWindow)) return 0;
    // The reference points into the board itself, so a readable answer replaces the kept list even
    // when its result is nonzero. In that case only the notice to the window is left out.
    ConsignListAnswer& answer = storemsg::GetBoard().list;
    if (!ConsignListAnswer::Read(body.Bytes(0), size_t(body.Size()), answer) || answer.result != 0) return 0;
    screens::TellWindow(screens::kConsignmentWindow, storemsg::kConsignListed);
    return 0;
}

int Unflat_ConsignRegister(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_CONSIGN_REGISTER, 18)) return 1;
    // The result travels as the kept value for success and failure alike, so it is up to the
    // window to tell them apart.
    screens::Deliver(screens::kConsignmentWindow, storemsg::kConsignRegistered, body.U8(0));
    return 0;
}

int Unflat_ConsignCancel(CProtocolData* packet) {
    MessageBody body(packet);
    // As with a purchase, the pending request ends before anything can return early.
    EndPendingItemRequest();
    if (StoreShort(body, RCM_CONSIGN_CANCEL, 9)) return 1;
    screens::Deliver(screens::kConsignmentWindow, storemsg::kConsignCancelled, body.U8(0));
    return 0;
}

int Unflat_ConsignSearch(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_CONSIGN_SEARCH, int32_t(ConsignBuyAnswer::kSize))) return 1;
    if (!screens::WindowExists(screens::kConsignmentWindow)) return 0;
    if (!ConsignBuyAnswer::Read(body.Bytes(0), size_t(body.Size()), storemsg::GetBoard().buy)) return 0;
    // Sent for any result; the window has to look at the result on the board before it uses the
    // prices.
    screens::TellWindow(screens::kConsignmentWindow, storemsg::kConsignBought);
    return 0;
}

int Unflat_ConsignMoneyTake(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCM_CONSIGN_MONEY_TAKE, 1)) return 1;
    screens::Deliver(screens::kConsignmentWindow, storemsg::kConsignMoneyTakeAnswered, body.U8(0));
    return 0;
}

int Unflat_ConsignSellNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (StoreShort(body, RCRES_MAP_CONSIGN_SELL_MSG, kConsignSellNoticeSize)) return 1;
    bool known = false;
    // This call sets known, so it stands in its own statement ahead of the line that picks the
    // chat type: 6 for a known item type, 12 for an unknown one.
    const std::string line = ConsignSaleLine(body.U32(0), body.U32(4), known);
    worldmsg::Post(line, known ? 6 : 12);
    return 0;
}

}  // namespace

// ---- records ----

bool StoreItemEntry::Read(const uint8_t* bytes, size_t size, StoreItemEntry& out) {
    // On false the out entry may be partly written and must not be used. The 70 bytes are 61 for
    // the item, 1 for the stall slot and 8 for the price.
    if (!bytes || size < kSize || !QR_ITEM::Read(bytes, QR_ITEM::kSize, out.item)) return false;
    out.stallSlot = bytes[61];
    out.price = StoreLe64(bytes + 62);
    return true;
}

bool TradeSearchEntry::Read(const uint8_t* bytes, size_t size, TradeSearchEntry& out) {
    if (!bytes || size < kSize || !QR_ITEM::Read(bytes + kSellerNameField, QR_ITEM::kSize, out.item)) return false;
    const char* name = reinterpret_cast<const char*>(bytes);
    // The name field is 21 bytes, and looking at 20 at most keeps the read inside it even when no
    // terminator is there. The item follows at 21, the price at 82 and the room at 90, which ends
    // the record at 94.
    out.seller.assign(name, strnlen(name, size_t(kSellerNameField - 1)));
    out.price = StoreLe64(bytes + 82);
    out.room = StoreLe32(bytes + 90);
    return true;
}

namespace {

template <typename Entry>
StoreList<Entry> ReadStoreList(const uint8_t* body, size_t size, int capacity) {
    StoreList<Entry> list;
    // A missing or too short body gives an empty list whose result is 0, the same as a success
    // without records; callers that care must check the length first.
    if (!body || size < 2) return list;
    list.result = body[0];
    const int count = ClampStoreCount(body[1], capacity, size, 2, Entry::kSize);
    for (int i = 0; i < count; ++i) {
        Entry entry;
        // A record that cannot be read is skipped, so the list may be shorter than the count. The
        // offset comes from i and not from the list's length, so the records after it are still
        // read at their right places.
        if (Entry::Read(body + 2 + size_t(i) * Entry::kSize, Entry::kSize, entry)) list.entries.push_back(entry);
    }
    return list;
}

}  // namespace

bool ConsignListAnswer::Read(const uint8_t* bytes, size_t size, ConsignListAnswer& out) {
    if (!bytes || size < kSize) return false;
    // Filled locally and moved out at the end, so a failed read leaves the caller's answer
    // unchanged.
    ConsignListAnswer answer;
    answer.result = bytes[0];
    answer.kind = bytes[1];
    answer.money = int64_t(StoreLe64(bytes + 2));
    answer.count = bytes[10];
    // The count byte can say up to 255, but the fixed size has room for 36 entries: 11 + 36 * 73 =
    // 2639. The count field keeps the raw byte, so loops should go by the size of entries.
    const size_t n = std::min<size_t>(answer.count, kCapacity);
    for (size_t k = 0; k < n; ++k) {
        const uint8_t* at = bytes + 11 + kEntrySize * k;
        Entry entry;
        // The outcome is not looked at: an entry is added either way, which keeps an entry's index
        // equal to its place in the answer.
        QR_ITEM::Read(at, QR_ITEM::kSize, entry.item);
        entry.minutesLeft = int32_t(StoreLe32(at + 61));
        entry.price = int64_t(StoreLe64(at + 65));
        answer.entries.push_back(entry);
    }
    out = std::move(answer);
    return true;
}

bool ConsignBuyAnswer::Read(const uint8_t* bytes, size_t size, ConsignBuyAnswer& out) {
    if (!bytes || size < kSize) return false;
    out.result = bytes[0];
    // Bytes 1 to 12 and 17 to 18 are passed over. The last field, the money, takes 27 to 34 and
    // ends the 35 bytes.
    out.couponId = StoreLe32(bytes + 13);
    out.discountPrice = int64_t(StoreLe64(bytes + 19));
    out.money = int64_t(StoreLe64(bytes + 27));
    return true;
}

storemsg::Board& storemsg::GetBoard() {
    // One instance for the whole program, built on the first call; a new answer overwrites the one
    // before it.
    static Board board;
    return board;
}

storemsg::StallBoard& storemsg::GetStallBoard() {
    // Shared by the own and the visited stall, which use separate fields of it.
    static StallBoard board;
    return board;
}

void PostStoreError(int code, bool ownStall) {
    NuvorItemSlotManager* slots = StoreSlots();
    // The minutes matter for code 32 of the own stall alone; otherwise, or without a slot manager,
    // they stay 0.
    const int minutes = ownStall && code == 32 && slots ? slots->GetTradeRestrictionMinutesLeft() : 0;
    worldmsg::Post(StoreErrorLine(code, ownStall, minutes), 6);
    if (const char* voice = StoreErrorOf(code, ownStall).voice)
        if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(voice);
}

NuvorItem* ApplyStallPurchase(const QR_ITEM& record, int64_t money) {
    NuvorItemSlotManager* slots = StoreSlots();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // Without either manager nothing is changed, the money included.
    if (!slots || !items) return nullptr;
    // The answer's record replaces what lies at its place (a stack that grew arrives whole).
    if (NuvorItem* old = slots->GetItem(record.inventory, record.slot))
        slots->DeleteSlotItem(old, __LINE__, __FILE__, "OtherClientStore BuyItem Result");
    NuvorItem* bought = items->CreateItem(record);
    // Until SetItem accepts it the new item belongs to this function, so a refusal has to delete
    // it. Null then tells the caller that nothing was placed.
    if (bought && !slots->SetItem(record.inventory, record.slot, bought,
                                  "UIOthterClientStore:BuyItem With RCRES_MAP_PRIVATE_SHOP_ITEm_BUY")) {
        char text[160];
        std::snprintf(text, sizeof text, "stall purchase not placed inven:%d, slot:%d", record.inventory, record.slot);
        SendBugReport(33, "Recv RCRES_MAP_PRIVATE_SHOP_ITEm_BUY", text);
        delete bought;
        bought = nullptr;
    }
    // The answer carries the new total, not the price, so it is assigned and not subtracted. This
    // happens even when the item could not be placed.
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr) status->money = money;
    return bought;
}

StallGoodsList ReadStallGoods(const uint8_t* body, size_t size) {
    // At most 21 records: 2 + 21 * 70 gives the full answer of 1472 bytes.
    return ReadStoreList<StoreItemEntry>(body, size, kStoreOfferSlots);
}

TradeSearchList ReadTradeSearch(const uint8_t* body, size_t size) {
    // At most 20 offers: 2 + 20 * 94 gives the full answer of 1882 bytes.
    return ReadStoreList<TradeSearchEntry>(body, size, kTradeSearchMaxOffers);
}

// ---- error tables ----

namespace {

struct StoreErrorEntry {
    int code;
    // The two rows can differ for one code: 25 has text 710 for the own stall but 0 for another's,
    // which shows the general line with the number 25.
    StoreErrorRow own, other;
};

constexpr const char* kVoice23 = "SystemVoice\\sys_voice23.wav";
constexpr const char* kVoice27 = "SystemVoice\\sys_voice27.wav";

// Text 0: "text 1905211 and the code".
constexpr StoreErrorEntry kStoreErrors[] = {
    {1, {2303, nullptr}, {2303, nullptr}},       {2, {2304, nullptr}, {2304, nullptr}},
    {3, {2300, kVoice23}, {2300, kVoice23}},     {4, {2305, nullptr}, {2305, nullptr}},
    {5, {2306, nullptr}, {2306, nullptr}},       {6, {2307, nullptr}, {2307, nullptr}},
    {7, {2308, nullptr}, {2308, nullptr}},       {8, {2309, nullptr}, {2309, nullptr}},
    {9, {2310, kVoice27}, {2310, kVoice27}},     {10, {2311, nullptr}, {2311, nullptr}},
    {11, {2312, nullptr}, {2312, nullptr}},      {12, {2313, nullptr}, {2313, nullptr}},
    {13, {2317, nullptr}, {2317, nullptr}},      {14, {2318, nullptr}, {2318, nullptr}},
    {15, {2320, nullptr}, {2320, nullptr}},      {16, {2319, nullptr}, {2319, nullptr}},
    {17, {2314, nullptr}, {2314, nullptr}},      {18, {2315, nullptr}, {2315, nullptr}},
    {19, {2316, nullptr}, {2316, nullptr}},      {20, {2116, nullptr}, {2116, nullptr}},
    {21, {0, nullptr}, {2302, nullptr}},         {25, {710, nullptr}, {0, nullptr}},
    {26, {0, nullptr}, {2330, nullptr}},         {29, {1400004, nullptr}, {1400004, nullptr}},
    {30, {5012, nullptr}, {5012, nullptr}},      {31, {994, nullptr}, {0, nullptr}},
    {34, {5610, nullptr}, {5610, nullptr}},      {35, {1931054, nullptr}, {0, nullptr}},
};

// Only the own row is read for these codes, so the other one stays empty.
constexpr StoreErrorEntry kSearchErrors[] = {
    {22, {2322, nullptr}, {}},
    {23, {2323, "SystemVoice\\sys_voice06.wav"}, {}},
    {24, {2322, nullptr}, {}},
};

std::string CodeLine(int code) { return std::string(worldmsg::Text(1905211)) + std::to_string(code); }

}  // namespace

StoreErrorRow StoreErrorOf(int code, bool ownStall) {
    for (const StoreErrorEntry& entry : kStoreErrors)
        if (entry.code == code) return ownStall ? entry.own : entry.other;
    // A code without an entry looks the same as one with text 0, so both end in the general line
    // with the code, and without a voice.
    return {0, nullptr};
}

std::string StoreErrorLine(int code, bool ownStall, int banMinutes) {
    // Code 32 has no table entry and is caught here because its line needs a number between two
    // texts. For another's stall it falls through to the general line.
    if (code == 32 && ownStall) {
        char line[512];
        std::snprintf(line, sizeof line, "%s %d %s", worldmsg::Text(2335), banMinutes, worldmsg::Text(2336));
        return line;
    }
    const StoreErrorRow row = StoreErrorOf(code, ownStall);
    return row.text ? worldmsg::Text(row.text) : CodeLine(code);
}

StoreErrorRow TradeSearchErrorOf(int code) {
    for (const StoreErrorEntry& entry : kSearchErrors)
        if (entry.code == code) return entry.own;
    return {0, nullptr};
}

std::string TradeSearchErrorLine(int code) {
    // Success gives an empty line here, whereas StoreErrorLine has no such case and would show the
    // general line with 0.
    if (code == 0) return std::string();
    const StoreErrorRow row = TradeSearchErrorOf(code);
    return row.text ? worldmsg::Text(row.text) : CodeLine(code);
}

std::string ConsignSaleLine(uint32_t type, uint32_t id, bool& known) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    // Set on every path, also when there is no script manager, so the caller need not preset it.
    known = script != nullptr;
    if (known) {
        char line[512];
        std::snprintf(line, sizeof line, "%s - %s", script->name.c_str(), worldmsg::Text(90000));
        return line;
    }
    NuvorException(10, "Invalid Item", "no function info", "Network/NetGameFunction", 11174);
    char text[128];
    std::snprintf(text, sizeof text, "Invalid Item Type Received! - id:%d, type:%d", int(id), int(type));
    SendBugReport(33, "Recv RCRES_MAP_CONSIGN_SELL_MSG", text);
    // An unknown type is reported, but the player still gets the plain sale text, without an item
    // name in front.
    return worldmsg::Text(90000);
}

void RegisterStoreProtocols(CDisposer& core) {
    // A row holds the opcode, the packer of the request and the reader of the answer. Notices that
    // answer no request have a null packer. A packer has to fit the bytes built by the matching
    // sender in StoreRequests.cpp, such as 13 for a purchase.
    static const ProtocolKindRow kKinds[] = {
        {RCM_STORE_OPEN, Flat_Empty, Unflat_StoreOpen},
        {RCM_STORE_OPENED, nullptr, Unflat_StoreOpened},
        {RCM_STORE_CLOSE, Flat_Empty, Unflat_StoreClose},
        {RCM_STORE_CLOSED, nullptr, Unflat_StoreClosed},
        {RCM_STORE_START, Flat_Bytes417, Unflat_StoreStart},
        {RCM_STORE_TITLE, nullptr, Unflat_StoreTitle},
        {RCM_STORE_STOP, Flat_Empty, Unflat_StoreStop},
        {RCM_STORE_LEFT, nullptr, Unflat_StoreLeft},
        {RCRES_MAP_PRIVATE_SHOP_ITEm_BUY, Flat_Bytes13, Unflat_StoreBuy},
        {RCM_STORE_SOLD, nullptr, Unflat_StoreSold},
        {RCM_STORE_REMOVE_ITEM, Flat_Bytes1, Unflat_StoreRemoveItem},
        {RCM_STORE_VIEW, Flat_Bytes4, Unflat_StoreView},
        {RCM_TRADE_SEARCH, Flat_Bytes51, Unflat_TradeSearchAnswer},
        {RCM_CONSIGN_LIST, Flat_Bytes1, Unflat_ConsignList},
        {RCM_CONSIGN_REGISTER, Flat_Bytes18, Unflat_ConsignRegister},
        {RCM_CONSIGN_CANCEL, Flat_Bytes8, Unflat_ConsignCancel},
        {RCM_CONSIGN_SEARCH, Flat_Bytes30, Unflat_ConsignSearch},
        {RCM_CONSIGN_MONEY_TAKE, Flat_Bytes8, Unflat_ConsignMoneyTake},
        {RCRES_MAP_CONSIGN_SELL_MSG, nullptr, Unflat_ConsignSellNotice},
    };
    RegisterProtocolKinds(core, kKinds, kProtoFlagLink0);
}
