#pragma once
// The bank's answers to the moves inside it (0x1D14-0x1D17), the slot extension (0x1D12), the bank
// money notice (0x1D13), the costume bank's moves (0x1D32, 0x1D33), the costume timer checks (0x1D2E,
// 0x145B) and the trade search's remote bank ticket (0x144A). The bank window is the bank manager
// (316) with content switch 139, the NPC banker (32) otherwise.
#include "Network/Disposer.h"

#include <cstdint>

// The result texts of a bank answer: the three tables differ in a few codes.
enum class BankErrorTable { kBankManager, kBankMessage, kNpcBanker };
// Posts the code's text (chat type 6); code 1 also plays the no-money voice.
void PostBankError(int code, BankErrorTable table);
// The text id of a bank result; 0 for an empty text, -1 for the undefined-code line.
int BankErrorTextId(int code, BankErrorTable table);

// A non-zero bank result in the current bank window's own words (the bank manager's or the banker's).
void ShowCurrentBankError(int code);

// people: the bank answers, kept for the bank window of the service (316 or 32), the NPC banker (32)
// and the costume bank, and told to them: a move inside the bank (the request it answers is over,
// applied when it succeeded), the money notice, the banker's slot extension.
namespace bankmsg {
enum Change : int {
    kBankItemsMoved = 240,
    kBankMoneyNoticed,
    kBankerSlotsAdded,
    kCostumeItemsMoved,
    kCostumeTimeNoticed,   // the costume bank: the state notice's entry (its kind, key and value)
    kCostumeTimeAdded,     // an added entry (key and value)
    kCostumeTimeExtended,  // an entry's days more (key and days; whether the watcher names them)
};
enum MoveKind : int { kMove, kSplit, kMerge, kSwap };
struct Board {
    struct Move {
        bool ok = false;
        MoveKind kind = kMove;
        uint32_t itemId = 0;  // the split's source
        uint8_t values[4] = {};  // the slots and stacks in the answer's order
    } move;
    int64_t money = 0;
    // A split or merge the costume bank sent (on the bank's own requests): its answer is the costume
    // bank's, not the bank window's.
    bool costumeCountMoveSent = false;
    struct CostumeTime {
        int kind = 0;
        uint32_t key = 0;
        int32_t value = 0;     // the value, or the days added
        bool watched = false;  // the service period's watcher names the added days
    } costumeTime;
};
Board& GetBoard();
}  // namespace bankmsg

int Unflat_BankMove(CProtocolData* packet);
int Unflat_BankSplit(CProtocolData* packet);
int Unflat_BankMerge(CProtocolData* packet);
int Unflat_BankSwap(CProtocolData* packet);
int Unflat_BankBanker(CProtocolData* packet);
int Unflat_BankMoney(CProtocolData* packet);
int Unflat_CostumeBankMove(CProtocolData* packet);
int Unflat_CostumeBankSwap(CProtocolData* packet);
int Unflat_CostumeTimeInfo(CProtocolData* packet);
int Unflat_CostumeTimeCheck(CProtocolData* packet);
int Unflat_RemoteBankTicket(CProtocolData* packet);
// The costume timer answers: the state (0x1D34), an added entry (0x146F), an extension (0x1470).
int Unflat_CostumeTimeState(CProtocolData* packet);
int Unflat_CostumeTimeAdd(CProtocolData* packet);
int Unflat_CostumeTimeExtend(CProtocolData* packet);

void RegisterBankProtocols(CDisposer& core);
