#pragma once
// The honor ranking and rewards, the robber window's answers, and the battlefield's reward item
// and mall purchase: bodies read whole and handed to their windows or the local slot manager.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kHonorKillRankingOpcode = 0x1462;
constexpr uint32_t kHonorItemReceivedOpcode = 0x1465;
constexpr uint32_t kHonorItemDecideOpcode = 0x1466;
constexpr uint32_t kHonorRewardListOpcode = 0x1468;
constexpr uint32_t kHonorRewardDecideListOpcode = 0x1469;
constexpr uint32_t kHonorRewardConfirmOpcode = 0x146A;
constexpr uint32_t kHonorRewardNoticeOpcode = 0x146B;
constexpr uint32_t kRobberInfoOpcode = 0x144B;
constexpr uint32_t kRobberDetailOpcode = 0x144C;
constexpr uint32_t kBattlefieldRewardItemOpcode = 0x2808;
constexpr uint32_t kBattlefieldMallBuyOpcode = 0x280A;

void RegisterHonorRewardProtocols(CDisposer& core);

int Unflat_HonorKillRanking(CProtocolData* packet);
int Unflat_HonorItemReceived(CProtocolData* packet);
int Unflat_HonorItemDecide(CProtocolData* packet);
int Unflat_HonorRewardList(CProtocolData* packet);
int Unflat_HonorRewardDecideList(CProtocolData* packet);
int Unflat_HonorRewardConfirm(CProtocolData* packet);
int Unflat_HonorRewardNotice(CProtocolData* packet);
int Unflat_RobberInfo(CProtocolData* packet);
int Unflat_RobberDetail(CProtocolData* packet);
int Unflat_BattlefieldRewardItem(CProtocolData* packet);
int Unflat_BattlefieldMallBuy(CProtocolData* packet);
