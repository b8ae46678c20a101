#pragma once
// The honor ranking and rewards, the robber window's answers, and the battlefield's reward item
// and mall purchase: bodies read whole and handed to their windows or the local slot manager.
#include "Network/Disposer.h"
#include "item/QrItem.h"

#include <cstdint>
#include <vector>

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

// What the honor reward answers tell their windows: the ranking (499) its kill page, the rewards (473),
// the winners' rewards (506), the robber (342) and the battlefield's mall (532); each reads the board
// or what was kept for it.
namespace honorreward {
enum Change : int {
    kKillRanking = 840,  // the board's rows and total
    kItemReceived,       // the board's item
    kItemDecided,        // the board's decided item and its new identity
    kOwnRewardList,      // the board's records and money
    kOthersRewardList,   // the board's records and money
    kDecideList,         // the board's records and money
    kMoneyTakeRefused,
    kMoneyTaken,         // the board's money
    kAccMoney,           // the board's money
    kStealResult,        // kept whole
    kRobbedResult,       // kept whole
    kMallBuyAnswer,      // kept whole
    kKillRankingRefused,  // the next opening asks again
};
}  // namespace honorreward
struct HonorRewardBoard {
    std::vector<uint8_t> rows;
    int32_t total = 0;
    QR_ITEM item;
    std::vector<QR_ITEM> records;
    uint32_t low = 0, high = 0;  // the money's two words
    struct Decided {
        uint32_t type = 0, id = 0;  // the item as the reward page holds it
        uint32_t newType = 0, newId = 0;
        uint8_t inventory = 0, slot = 0;
    } decided;
};
HonorRewardBoard& GetHonorRewardBoard();
// A decided reward item (as the reward page held it) enters the bag under its new identity and place.
void ReceiveDecidedHonorItem(QR_ITEM record, const HonorRewardBoard::Decided& decided);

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
