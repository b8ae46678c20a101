#pragma once
// The mercenary messages of group 0x1A (0x1A31-0x1A42): fixed bodies read and handed to the ranking,
// list, request, revenge and banner windows and to the honor window's two mercenary pages.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kHonorSoldierRankingOpcode = 0x1A31;
constexpr uint32_t kHonorSoldierListOpcode = 0x1A32;
constexpr uint32_t kHonorSoldierRegisterOpcode = 0x1A33;
constexpr uint32_t kHonorSoldierInfoOpcode = 0x1A35;
constexpr uint32_t kHonorCommissionOpcode = 0x1A36;
constexpr uint32_t kHonorRevengeRequestOpcode = 0x1A37;
constexpr uint32_t kHonorRevengeAnswerOpcode = 0x1A38;
constexpr uint32_t kHonorDealOpcode = 0x1A39;
constexpr uint32_t kHonorCommissionListOpcode = 0x1A3A;
constexpr uint32_t kHonorCommissionStateOpcode = 0x1A3B;
constexpr uint32_t kHonorSoldierStateNoticeOpcode = 0x1A3C;
constexpr uint32_t kHonorSoldierList2Opcode = 0x1A3D;
constexpr uint32_t kHonorSoldierStateOpcode = 0x1A3E;
constexpr uint32_t kHonorCommissionStateNoticeOpcode = 0x1A3F;
constexpr uint32_t kHonorCommissionEndOpcode = 0x1A40;
constexpr uint32_t kHonorRequestOpcode = 0x1A41;
constexpr uint32_t kHonorSoldierEndOpcode = 0x1A42;

void RegisterHonorSoldierProtocols(CDisposer& core);

// The deal notice's reaction, by decision code and side (mine: the local player is the requester).
struct HonorDealStep {
    int text = 0;           // 0: none
    bool banner = false;    // the text is also pushed to the banner 503
    bool closeRequest = false, closeRevenge = false;
    bool refreshSoldierPage = false, refreshCommissionPage = false;
    const char* sound = nullptr;
};
HonorDealStep HonorDealFor(uint32_t code, bool mine);
