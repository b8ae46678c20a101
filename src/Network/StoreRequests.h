#pragma once
// The own street stall's requests (group 0x1D; the opcodes and sizes stand in StoreMessages.h). Each
// writes its body field by field and returns 0 when the network core took it, 1 when it did not.
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>
#include <vector>

class NuvorItem;

// One listed good of the open request (15 bytes): the item's id, u8 inventory, u8 slot, u8 the stall
// slot, i64 price.
struct StoreOffer {
    uint32_t itemId = 0;
    uint8_t inventory = 0, slot = 0, stallSlot = 0;
    int64_t price = 0;
};
// 0x1D05, 417 bytes: the title (at most 100 characters, zero-padded to 101 bytes), u8 the offer count,
// the offers (at most 21; more are left out), zeros to the end.
int SendStoreStart(const std::string& title, const std::vector<StoreOffer>& offers);
// Empty bodies: 0x1D01 the setup begins, 0x1D03 it is left, 0x1D07 the open stall closes.
int SendStoreOpen();
int SendStoreClose();
int SendStoreStop();
// 0x1D0B, 1 byte: the stall slot whose good is taken off.
int SendStoreRemoveItem(uint8_t stallSlot);
// 0x1D1A, 18 bytes: the item's key, u8 inventory, u8 slot, i64 price (the consignment register).
int SendConsignRegister(uint32_t itemType, uint32_t itemId, uint8_t inventory, uint8_t slot, int64_t price);
// 0x1D1B, 8 bytes: the consigned item's key, taken back.
int SendConsignCancel(uint32_t itemType, uint32_t itemId);
// 0x1D19, 1 byte: the consignment list of a kind.
int SendConsignList(uint8_t kind);
// 0x1D1E, 8 bytes: the money taken out of the consignment storage.
int SendConsignMoneyTake(int64_t money);

// wallmodel: the visited stall's and the trade search's requests.
// 0x1D09, 13 bytes: the seller's id, u8 the stall slot, the good's key.
int SendStallBuy(uint32_t sellerId, uint8_t stallSlot, uint32_t itemType, uint32_t itemId);
// 0x1D0D, 51 bytes: the searched text (at most 28 bytes), zeros to the end.
int SendTradeSearch(const std::string& text);
// 0x1D1C, 30 bytes: the offer's item key, u32 the seller's id, i64 the price, the discount coupon's
// reference or ten zero bytes (the consignment market's buy).
int SendConsignBuy(const NuvorID2& item, uint32_t sellerId, int64_t price, const NuvorItem* coupon);
// 0x144A, 31 bytes: the seller's name (at most 20 bytes, zero-terminated in its 21), the search ticket's key, u8 its
// inventory, u8 its slot (the trade search's remote purchase).
struct RemoteStallTicket {
    std::string seller;
    NuvorID2 ticket;
    uint8_t inventory = 0, slot = 0;
};
int SendRemoteStallBuy(const RemoteStallTicket& ticket);
