/*
 * Stores bank answers on one shared board and then tells the window concerned, so the board must
 * be written before the window is told. Item moves pass through EndBankMove or EndCostumeMove,
 * which release the pending item request before they look at the result. Costume splits and merges
 * use the bank's own opcodes, so a flag set when they are sent decides which window gets the
 * answer. The costume timer answers go to the service period watcher first, when there is one, and
 * then to the costume window. Error codes become text through BankErrorTextId, whose result
 * depends on the window's table.
 */
#include "Network/BankMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/BankRequests.h"
#include "Network/ItemMessages.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/StoreMessages.h"
#include "Network/WorldMessageKit.h"
#include "app/state/ClientApplication.h"
#include "item/NuvorItemSlotManager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "utility/ServicePeriodWatcher.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/TimedEventMessages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kBankBankerOpcode = 0x1D12, kBankMoneyOpcode = 0x1D13, kCostumeTimeInfoOpcode = 0x1D2E,
                   kCostumeTimeCheckOpcode = 0x145B;

// Null without a player entity, so callers test the result before touching the request.
NuvorItemSlotManager* BankSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The move the answer names, its result first: the item at `idAt` (0: none) and the bytes from `at`.
bankmsg::Board::Move& KeepMove(const MessageBody& body, bankmsg::MoveKind kind, int32_t idAt, int32_t at, int count) {
    // The board holds a single move, which the next one overwrites. Resetting it first keeps the
    // item id and unused values of an earlier move from showing up in this one.
    bankmsg::Board::Move& move = bankmsg::GetBoard().move;
    move = {};
    move.ok = body.U8(0) == 0;
    move.kind = kind;
    // Offset 0 is the result byte in these answers, which leaves 0 free to mean that there is no
    // item id.
    if (idAt) move.itemId = body.U32(idAt);
    // `values` has four entries, so `count` must not exceed 4, and the caller's size check must
    // cover `at + count` bytes.
    for (int i = 0; i < count; ++i) move.values[i] = body.U8(at + i);
    return move;
}

// Every move answer ends the one item request in flight, whatever its result; the bank window of the
// service applies a move that succeeded.
void EndBankMove(const MessageBody& body, uint32_t opcode, int32_t size, bankmsg::MoveKind kind, int32_t idAt,
                 int32_t at, int count) {
    if (MessageBodyTooShort(body, opcode, size, "Bank Answer Error")) return;
    // Released before the result is examined, because a refused move is finished too; a request
    // left pending would outlive its answer.
    if (NuvorItemSlotManager* slots = BankSlots()) slots->request.requestPending = 0;
    // The costume bank's split or merge: the answer is its own (one item request is in flight at a time).
    bankmsg::Board& board = bankmsg::GetBoard();
    // The opcode is tested as well as the flag: a plain bank move or swap answer must not use up
    // the flag, since costume moves and swaps have opcodes of their own.
    if (board.costumeCountMoveSent && (opcode == kBankItemSplitOpcode || opcode == kBankItemMergeOpcode)) {
        // Cleared before the window test, so that a costume window closed in the meantime cannot
        // leave the flag set and draw the next bank split's answer to itself.
        board.costumeCountMoveSent = false;
        if (!screens::WindowExists(screens::kCostumeBankerWindow)) return;
        if (body.U8(0) != 0) return PostBankError(body.U8(0), BankErrorTable::kBankMessage);
        KeepMove(body, kind, idAt, at, count);
        screens::TellWindow(screens::kCostumeBankerWindow, bankmsg::kCostumeItemsMoved);
        return;
    }
    // Looked up once, so the error table and the window told below belong together.
    const int window = CurrentBankWindowId();
    // Kept for a failure as well, with `ok` false. Unlike the costume window, the bank window is
    // told in both cases and has to check `ok` before applying anything.
    KeepMove(body, kind, idAt, at, count);
    if (body.U8(0) != 0)
        PostBankError(body.U8(0), window == screens::kBankManagerWindow ? BankErrorTable::kBankManager : BankErrorTable::kNpcBanker);
    screens::TellWindow(window, bankmsg::kBankItemsMoved);
}

// The costume bank's own moves and swaps: the result byte, then two bytes kept as the move's
// values. On an error the line is posted and the board keeps its earlier move; the window is told
// only of a success.
void EndCostumeMove(const MessageBody& body, uint32_t opcode, bankmsg::MoveKind kind) {
    if (MessageBodyTooShort(body, opcode, 3, "Bank Answer Error")) return;
    if (NuvorItemSlotManager* slots = BankSlots()) slots->request.requestPending = 0;
    if (!screens::WindowExists(screens::kCostumeBankerWindow)) return;
    if (body.U8(0) != 0) return PostBankError(body.U8(0), BankErrorTable::kBankMessage);
    KeepMove(body, kind, 0, 1, 2);
    screens::TellWindow(screens::kCostumeBankerWindow, bankmsg::kCostumeItemsMoved);
}

}  // namespace

// Built on the first call and shared by the senders, the handlers and the windows. The reference
// stays valid, but its contents change with the next answer.
bankmsg::Board& bankmsg::GetBoard() {
    static Board board;
    return board;
}

// Most codes map by a fixed offset: 5 gives 2100 + 5 = 2105, 11 and 12 share 2111, and 13 gives
// 2099 + 13 = 2112. The table matters for 23, 42, 0 and the codes not listed.
int BankErrorTextId(int code, BankErrorTable table) {
    if (code == 1) return 2101;
    if (code >= 2 && code <= 10) return 2100 + code;
    if (code == 11 || code == 12) return 2111;
    if (code >= 13 && code <= 17) return 2099 + code;
    switch (code) {
        case 22: return 2911;
        case 23: return table == BankErrorTable::kBankMessage ? 14017 : 2124;
        case 31: return 5610;
        case 33: return 2136;
        case 40: return 2912;
        // The bank manager has an empty text here, while the other two tables each use their own
        // id.
        case 42: return table == BankErrorTable::kBankManager ? 0 : table == BankErrorTable::kBankMessage ? 14010 : 14000;
        case 43: return 1952031;
        default: break;
    }
    if (code == 0 && table == BankErrorTable::kBankMessage) return 0;
    // An unlisted code is an empty text for the bank manager and the undefined-code line for the
    // others. Code 0 also lands here with the NPC banker's table and gives -1, so callers test for
    // success before posting.
    return table == BankErrorTable::kBankManager ? 0 : -1;
}

void PostBankError(int code, BankErrorTable table) {
    const int id = BankErrorTextId(code, table);
    std::string text;
    // Three outcomes: a positive id is looked up, a negative one prints the raw code, and 0 leaves
    // the text empty, though PostLine is still called with it.
    if (id > 0) {
        text = worldmsg::Text(id);
    } else if (id < 0) {
        char line[1024];
        std::snprintf(line, sizeof line, "Undefined Error EBANK : [%d]", code);
        text = line;
    }
    screens::PostLine(text, 6);
    if (code == 1)
        if (ClientApplication* app = ClientApplication::Get())
            app->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
}

void ShowCurrentBankError(int code) {
    PostBankError(code, CurrentBankWindowId() == screens::kBankManagerWindow ? BankErrorTable::kBankManager
                                                                            : BankErrorTable::kNpcBanker);
}

// The handlers for moves, splits, merges and swaps differ only in layout. Here it is the result
// and two value bytes, 3 in all.
int Unflat_BankMove(CProtocolData* packet) {
    const MessageBody body(packet);
    EndBankMove(body, kBankItemMoveOpcode, 3, bankmsg::kMove, 0, 1, 2);
    return 0;
}

int Unflat_BankSplit(CProtocolData* packet) {
    const MessageBody body(packet);
    // The split also carries the item id: the result at 0, the id at 1 to 4 and four value bytes
    // from 5, which makes 9.
    EndBankMove(body, kBankItemSplitOpcode, 9, bankmsg::kSplit, 1, 5, 4);
    return 0;
}

int Unflat_BankMerge(CProtocolData* packet) {
    const MessageBody body(packet);
    // Four value bytes follow the result directly, with no item id, hence 5 bytes.
    EndBankMove(body, kBankItemMergeOpcode, 5, bankmsg::kMerge, 0, 1, 4);
    return 0;
}

int Unflat_BankSwap(CProtocolData* packet) {
    const MessageBody body(packet);
    EndBankMove(body, kBankItemSwapOpcode, 3, bankmsg::kSwap, 0, 1, 2);
    return 0;
}

// The slot extension bought at the banker: six slots more.
int Unflat_BankBanker(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kBankBankerOpcode, 1, "Bank Answer Error")) return 1;
    // The added slots are announced only to an open banker window. A closed one is not an error,
    // so the handler still returns 0, and a refusal then posts nothing.
    if (!screens::WindowExists(screens::kNpcBankerWindow)) return 0;
    if (body.U8(0) != 0) PostBankError(body.U8(0), BankErrorTable::kNpcBanker);
    else screens::TellWindow(screens::kNpcBankerWindow, bankmsg::kBankerSlotsAdded);
    return 0;
}

int Unflat_BankMoney(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kBankMoneyOpcode, 8, "Bank Answer Error")) return 1;
    // This notice has no result byte. The low half comes first, and the halves are joined unsigned
    // so that neither spreads a sign bit: a low half of 5 and a high half of 1 give 4294967296 + 5
    // = 4294967301.
    bankmsg::GetBoard().money = int64_t(uint64_t(body.U32(0)) | (uint64_t(body.U32(4)) << 32));
    screens::TellWindow(CurrentBankWindowId(), bankmsg::kBankMoneyNoticed);
    return 0;
}

int Unflat_CostumeBankMove(CProtocolData* packet) {
    const MessageBody body(packet);
    EndCostumeMove(body, kCostumeBankMoveOpcode, bankmsg::kMove);
    return 0;
}

int Unflat_CostumeBankSwap(CProtocolData* packet) {
    const MessageBody body(packet);
    EndCostumeMove(body, kCostumeBankSwapOpcode, bankmsg::kSwap);
    return 0;
}

// Nothing to apply on success; the rest of the answer is not read.
int Unflat_CostumeTimeInfo(CProtocolData* packet) {
    const MessageBody body(packet);
    return MessageBodyTooShort(body, kCostumeTimeInfoOpcode, 1, "Bank Answer Error") ? 1 : 0;
}

// Only a refusal shows anything, in the NPC banker's words; on success the answer changes nothing
// here.
int Unflat_CostumeTimeCheck(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kCostumeTimeCheckOpcode, 1, "Bank Answer Error")) return 1;
    if (body.U8(0) != 0) PostBankError(body.U8(0), BankErrorTable::kNpcBanker);
    return 0;
}

// The trade search's ticket: the used item's place and what is left of its stack, for the search
// window (48), which ends the purchase; without it the ticket is only let go.
int Unflat_RemoteBankTicket(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kMsgBoxTradeSearchTicketOpcode, 12, "Bank Answer Error")) return 1;
    // Exactly one side finishes the ticket. With the window open, the stored answer is its to
    // handle; otherwise the slot manager gets the last three bytes and whether the result was
    // non-zero.
    if (screens::WindowExists(screens::kTradeSearchWindow)) {
        storemsg::GetBoard().ticket = {body.U8(0), body.U32(1), body.U32(5), body.U8(9), body.U8(10), body.U8(11)};
        screens::TellWindow(screens::kTradeSearchWindow, storemsg::kRemoteTicketAnswered);
        return 0;
    }
    if (NuvorItemSlotManager* slots = BankSlots())
        slots->RemoteBankItemResult(body.U8(9), body.U8(10), body.U8(11), body.U8(0) != 0);
    return 0;
}

namespace {

// The costume bank keeps the entry, when it exists.
void TellCostumeTime(int change, int kind, uint32_t key, int32_t value, bool watched = false) {
    if (!screens::WindowExists(screens::kCostumeBankerWindow)) return;
    bankmsg::GetBoard().costumeTime = {kind, key, value, watched};
    screens::TellWindow(screens::kCostumeBankerWindow, change);
}

}  // namespace

int Unflat_CostumeTimeState(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kServicePeriodOpcode, 7, "Bank Answer Error")) return 1;
    // A refused notice is dropped without a line. On success the kind is at 1, the key at 2 to 5
    // and the value at 6.
    if (body.U8(0) != 0) return 0;
    const uint32_t key = body.U32(2);
    const int value = body.U8(6);
    const int kind = body.U8(1);
    ServicePeriodWatcher* watcher = screens::ServicePeriods();
    // The watcher keeps the period (and prints the expiry line); without it the line is ours.
    if (watcher) watcher->OnServiceNotice(kind, key, value);
    else if (kind == 2) worldmsg::Post(worldmsg::Text(14010), 12);
    // Told whether or not a watcher took the notice, and after it, so the watcher is up to date
    // when the window reacts.
    TellCostumeTime(bankmsg::kCostumeTimeNoticed, kind, key, value);
    return 0;
}

int Unflat_CostumeTimeAdd(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kCostumeSlotExpansionOpcode, 16, "Bank Answer Error")) return 1;
    if (body.U8(0) != 0) return 0;
    // The key sits at 11 and the one-byte value at 15, the last of the 16 bytes checked. A refusal
    // has already returned without a line, unlike the extension below.
    if (ServicePeriodWatcher* watcher = screens::ServicePeriods()) watcher->SetServicePeriod(1, body.U32(11), body.U8(15), 0);
    TellCostumeTime(bankmsg::kCostumeTimeAdded, 0, uint32_t(body.I32(11)), body.U8(15));
    return 0;
}

int Unflat_CostumeTimeExtend(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kCostumeSecondPageOpcode, 19, "Bank Answer Error")) return 1;
    if (body.U8(0) != 0) {
        PostBankError(body.U8(0), BankErrorTable::kBankMessage);
        return 0;
    }
    ServicePeriodWatcher* watcher = screens::ServicePeriods();
    // The null test comes first, so `watched` being true also means the pointer can be used below.
    // The window receives the flag and can tell whether the watcher has named the days.
    const bool watched = watcher && watcher->KeepsServicePeriod();
    // The watcher names the added days of the period it keeps.
    if (watched) watcher->OnServiceExtended(body.U32(11), body.I32(15));
    // Days are four bytes at 15 to 18, which is why this answer needs 19 bytes where the added
    // entry needs 16.
    TellCostumeTime(bankmsg::kCostumeTimeExtended, 0, body.U32(11), body.I32(15), watched);
    return 0;
}

// For the requests built in BankRequests.cpp, the packer's number equals the bytes written: a move
// is 4 + 4 + 1 + 1 = 10, a split or merge adds a count byte for 11, and a swap is 4 + 1 + 1 = 6.
// Changing a request's fields means changing its packer here. The money notice has no packer.
void RegisterBankProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kBankBankerOpcode, Flat_Bytes8, Unflat_BankBanker, link0);
    RegisterProtocolKind(core, kBankMoneyOpcode, nullptr, Unflat_BankMoney, link0);
    RegisterProtocolKind(core, kBankItemMoveOpcode, Flat_Bytes10, Unflat_BankMove, link0);
    RegisterProtocolKind(core, kBankItemSplitOpcode, Flat_Bytes11, Unflat_BankSplit, link0);
    RegisterProtocolKind(core, kBankItemMergeOpcode, Flat_Bytes11, Unflat_BankMerge, link0);
    RegisterProtocolKind(core, kBankItemSwapOpcode, Flat_Bytes6, Unflat_BankSwap, link0);
    RegisterProtocolKind(core, kCostumeBankMoveOpcode, Flat_Bytes10, Unflat_CostumeBankMove, link0);
    RegisterProtocolKind(core, kCostumeBankSwapOpcode, Flat_Bytes6, Unflat_CostumeBankSwap, link0);
    RegisterProtocolKind(core, kCostumeTimeInfoOpcode, Flat_Bytes1, Unflat_CostumeTimeInfo, link0);
    RegisterProtocolKind(core, kCostumeTimeCheckOpcode, Flat_Bytes10, Unflat_CostumeTimeCheck, link0);
    RegisterProtocolKind(core, kCostumeSlotExpansionOpcode, Flat_Bytes10, Unflat_CostumeTimeAdd, link0);
    RegisterProtocolKind(core, kCostumeSecondPageOpcode, Flat_Bytes10, Unflat_CostumeTimeExtend, link0);
}
