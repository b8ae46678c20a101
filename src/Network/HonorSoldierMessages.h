#pragma once
// The mercenary messages of group 0x1A (0x1A31-0x1A42): fixed bodies read and handed to the ranking,
// list, request, revenge and banner windows and to the honor window's two mercenary pages.
#include "Network/Disposer.h"

#include <cstdint>
#include <vector>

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

// What the mercenary answers tell their windows: the ranking (499), the list (496), the revenge
// offer (500) and the honor window (136), which hands the last ones to its two mercenary pages.
namespace honorsoldier {
enum Change : int {
    kRanking = 720,          // the board's rows: the ranking's entries, its count the ranking's count
    kRankingRefused,         // the next opening asks again
    kListPage,               // the board's rows and page, count, total
    kListRefused,            // the failed page is waited for no longer
    kRevengeOffer,           // kept whole: the offer
    // The honor window's commission page (the mercenary's side):
    kSoldierListAsked,       // it asks its list again
    kSoldierCommissionList,  // the board's count and rows
    kSoldierGiveUp,          // the board's pair
    kSoldierNotice,          // its commission notice: the board's pair
    kSoldierRemoved,         // its remove answer
    // The honor window's progress page (the requester's side):
    kCommissionListAsked,    // it asks its list again
    kProgressList,           // the board's count and rows
    kCommissionGiveUp,       // the board's pair
    kCommissionNotice,       // its progress notice: the board's pair
    kCommissionClaimed,      // its claim answer
};
}  // namespace honorsoldier

// The mercenary answers' last records, read by the windows they were told to.
struct HonorSoldierBoard {
    std::vector<uint8_t> rows;  // the list's records as sent
    int32_t count = 0;
    int page = 0, total = 0;
    int32_t first = 0, second = 0;  // a state answer's or notice's two words
};
HonorSoldierBoard& GetHonorSoldierBoard();
