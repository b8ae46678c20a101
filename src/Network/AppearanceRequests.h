#pragma once
// The style shops' and the costume page's requests (the opcodes stand in AppearanceNoticeMessages.h
// and PvPActionMessages.h). Each writes its body field by field and returns 0 when the network core
// took it, 1 when it did not.
#include "Network/LoweringMessages.h"

#include <cstdint>

// A lowering::ItemPlace goes out as its key, u8 inventory, u8 slot (10 bytes).

// 0x1A0C, 8 bytes: the stylist's id, u8 group, u8 position, u16 the chosen variant.
int SendStyleBuy(uint32_t npcId, uint8_t group, uint8_t position, uint16_t variant);
// 0x1A1D, 14 bytes: the coupon's place, u8 group, u8 position, u16 the chosen variant.
int SendStyleCoupon(const lowering::ItemPlace& coupon, uint8_t group, uint8_t position, uint16_t variant);
// 0x0116, 16 bytes: the stylist's id, the pet item's place, u8 position, u8 group.
int SendPetStyleBuy(uint32_t npcId, const lowering::ItemPlace& pet, uint8_t position, uint8_t group);
// 0x011F, 22 bytes: the coupon's place, the pet item's place, u8 position, u8 group.
int SendPetStyleCoupon(const lowering::ItemPlace& coupon, const lowering::ItemPlace& pet, uint8_t position, uint8_t group);
// 0x1A16, 4 bytes: the costume view flags.
int SendCostumeViewFlags(uint32_t flags);
