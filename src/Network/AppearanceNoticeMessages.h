#pragma once
// The style shop's purchase and a player's style change, the side and entity effects, and the
// divorce answer.
#include "Network/Disposer.h"

#include <cstdint>

// What the style answers tell the style shop (248), its coupon window (343) and the pet's coupon
// window (344): the value is the answer's result.
namespace appearance {
enum Change : int { kStyleBought = 860, kCouponUsed };
}  // namespace appearance

constexpr uint32_t kStyleBuyOpcode = 0x1A0C;
constexpr uint32_t kStyleChangeOpcode = 0x1A0D;
constexpr uint32_t kStyleCouponOpcode = 0x1A1D;
constexpr uint32_t kPetStyleBuyOpcode = 0x0116;
constexpr uint32_t kPetStyleCouponOpcode = 0x011F;
constexpr uint32_t kSideEffectOpcode = 0x182F;
constexpr uint32_t kEntityEffectOpcode = 0x1846;
constexpr uint32_t kSetDivorceOpcode = 0x1A1A;
// The divorce question; OK asks the server for the divorce.
constexpr int kDivorceBoxKind = 54;

void RegisterAppearanceNoticeProtocols(CDisposer& core);
int SendDivorce();

int Unflat_StyleBuy(CProtocolData* packet);
int Unflat_StyleChange(CProtocolData* packet);
int Unflat_StyleCoupon(CProtocolData* packet);
int Unflat_PetStyleBuy(CProtocolData* packet);
int Unflat_PetStyleCoupon(CProtocolData* packet);
int Unflat_SideEffect(CProtocolData* packet);
int Unflat_EntityEffect(CProtocolData* packet);
int Unflat_SetDivorce(CProtocolData* packet);
