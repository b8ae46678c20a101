#pragma once
// The bank windows' requests: the bank's item moves (0x1D14-0x1D17), the costume bank's (0x1D32,
// 0x1D33) and its time items (0x146F, 0x1470). Each writes its body field by field and returns 0 when
// the network core took it, 1 when it did not.
#include <cstdint>

class NuvorItem;

enum BankRequestOpcode : uint32_t {
    kBankItemMoveOpcode = 0x1D14,
    kBankItemSplitOpcode = 0x1D15,
    kBankItemMergeOpcode = 0x1D16,
    kBankItemSwapOpcode = 0x1D17,
    kCostumeBankMoveOpcode = 0x1D32,
    kCostumeBankSwapOpcode = 0x1D33,
    kCostumeSlotExpansionOpcode = 0x146F,
    kCostumeSecondPageOpcode = 0x1470,
};

// 10 bytes each: the banker's id, the item's id, u8 from, u8 to (the bank, then the costume bank).
int SendBankItemMove(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to);
int SendCostumeBankMove(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to);
// 11 bytes each: as the move, then u8 the count (1-255; another count sends nothing and returns 1).
int SendBankItemSplit(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count);
int SendBankItemMerge(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count);
// The same two requests sent for the costume bank's own slots: their answers go to the costume bank.
int SendCostumeBankSplit(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count);
int SendCostumeBankMerge(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count);
// 6 bytes each: the banker's id, u8 from, u8 to.
int SendBankItemSwap(uint32_t bankerId, uint8_t from, uint8_t to);
int SendCostumeBankSwap(uint32_t bankerId, uint8_t from, uint8_t to);
// 10 bytes each: the time item's key, u8 inventory, u8 slot; it adds a slot page or the second page.
int SendCostumeSlotExpansion(const NuvorItem& item);
int SendCostumeSecondPage(const NuvorItem& item);
