/*
 * Builds the bank's item requests and sends them, returning 0 when sent. Field order is the
 * message layout, so it must agree with the packers registered in BankMessages.cpp. Costume splits
 * and merges share the bank's opcodes and leave a flag on the bank board, which EndBankMove uses
 * to route the answer.
 */
#include "Network/BankRequests.h"

#include "Network/BankMessages.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"

namespace {

int SendBankCount(uint32_t opcode, uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count) {
    // The count travels in one byte, so only 1 to 255 is accepted; 256 would be cut to 0. Anything
    // else returns 1 with nothing sent.
    if (count <= 0 || count > 255) return 1;
    return worldmsg::Request().U32(bankerId).U32(itemId).U8(from).U8(to).U8(uint8_t(count)).Send(opcode);
}

int SendBankItemAt(uint32_t opcode, const NuvorItem& item) {
    // The item is named by its two-part id and its place, with the inventory and slot each cut to
    // one byte.
    const NuvorID2& id = item.GetId();
    return worldmsg::Request().U32(id.type).U32(id.id).U8(uint8_t(item.inven)).U8(uint8_t(item.slot)).Send(opcode);
}

}  // namespace

int SendBankItemMove(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to) {
    return worldmsg::Request().U32(bankerId).U32(itemId).U8(from).U8(to).Send(kBankItemMoveOpcode);
}

int SendCostumeBankMove(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to) {
    return worldmsg::Request().U32(bankerId).U32(itemId).U8(from).U8(to).Send(kCostumeBankMoveOpcode);
}

int SendBankItemSplit(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count) {
    return SendBankCount(kBankItemSplitOpcode, bankerId, itemId, from, to, count);
}

int SendBankItemMerge(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count) {
    return SendBankCount(kBankItemMergeOpcode, bankerId, itemId, from, to, count);
}

int SendCostumeBankSplit(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count) {
    const int sent = SendBankCount(kBankItemSplitOpcode, bankerId, itemId, from, to, count);
    // Set only after a successful send: if it were set for a refused count, the next ordinary bank
    // split would be answered to the costume window.
    if (sent == 0) bankmsg::GetBoard().costumeCountMoveSent = true;
    return sent;
}

int SendCostumeBankMerge(uint32_t bankerId, uint32_t itemId, uint8_t from, uint8_t to, int64_t count) {
    // Same flag as the split, since one item request is in flight at a time and EndBankMove clears
    // it for either opcode.
    const int sent = SendBankCount(kBankItemMergeOpcode, bankerId, itemId, from, to, count);
    if (sent == 0) bankmsg::GetBoard().costumeCountMoveSent = true;
    return sent;
}

int SendBankItemSwap(uint32_t bankerId, uint8_t from, uint8_t to) {
    // A swap names just the two slots, with no item id, for 6 bytes in all.
    return worldmsg::Request().U32(bankerId).U8(from).U8(to).Send(kBankItemSwapOpcode);
}

int SendCostumeBankSwap(uint32_t bankerId, uint8_t from, uint8_t to) {
    return worldmsg::Request().U32(bankerId).U8(from).U8(to).Send(kCostumeBankSwapOpcode);
}

// Answered in Unflat_CostumeTimeAdd, which records the new entry.
int SendCostumeSlotExpansion(const NuvorItem& item) { return SendBankItemAt(kCostumeSlotExpansionOpcode, item); }

// Answered in Unflat_CostumeTimeExtend, which handles the added days.
int SendCostumeSecondPage(const NuvorItem& item) { return SendBankItemAt(kCostumeSecondPageOpcode, item); }
