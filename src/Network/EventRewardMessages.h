#pragma once
// Messages that feed the small event windows of the game screen: attendance, lucky number and
// reward, the banners, the theme-park drop sound, the auto-check notices and a few read-and-drop
// notices. Each handler reads a fixed body and hands it to one window or prints a text.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kExpBonusFlagsOpcode = 0x1A44;  // 2 bytes: the experience bonuses in force
enum : uint32_t {
    RCM_MAP_ATTENDANCE = 0x1849,
    RCM_MAP_LUCKY_NUMBER = 0x184A,
    RCM_MAP_LUCKY_NUMBER_PICK = 0x184B,
    RCM_MAP_LUCKY_REWARD = 0x184C,
    RCM_MAP_LUCKY_REWARD_PICK = 0x184D,
    RCM_MAP_ITEM_BANNER = 0x184E,
    RCM_MAP_THEME_PARK_DROP = 0x1837,
    RCM_MAP_BATTLE_POINT = 0x182D,
    RCM_MAP_WINDOW400_RECORD = 0x1832,
    RCM_MAP_WINDOW400_VALUE = 0x1833,
    RCM_MAP_AUTO_CHECK = 0x182B,
    RCM_MAP_AUTO_CHECK_START = 0x1A11,
    RCM_MAP_AUTO_CHECK_TIME = 0x1A14,
    RCM_MAP_REGION_NOTICE = 0x1A1E,
    RCM_MAP_SKIP20 = 0x1A20,
    RCM_MAP_SKIP29 = 0x1A29,
    RCM_MAP_SKIP21 = 0x1A21,
    RCM_MAP_SKIP22 = 0x1A22,
};

void RegisterEventRewardProtocols(CDisposer& core);

// The lucky number windows' requests, each one byte; 0 when the core took it.
// 0x184B: the row picked; 0x184C: the reward list asked for (0); 0x184D: the reward claimed (0).
int SendLuckyNumberPick(uint8_t row);
int SendLuckyRewardRequest();
int SendLuckyRewardClaim();

// What the event answers tell the experience token (381) and the auto-check window (374).
namespace eventreward {
enum Change : int {
    kBonusFlags = 880,  // kept whole: the two bonus flags
    kReportResult,      // the value: a refused report's result
};

// people: the attendance card (561) and the lucky number windows (562, 563) read their answers here
// when told.
enum BoardChange : int {
    kAttendanceAnswered = 200,  // attendance: the card of an id, its days and today's stamp
    kLuckyNumbersAnswered,      // numbers: the rows and the countdown
    kLuckyPickAnswered,         // pick: a row's wheels spin, or the pick failed
    kLuckyRewardAnswered,       // reward: the matched rows, or the claim failed
    kLuckyClaimAnswered,        // claim: the reward won, or the claim failed
};
constexpr int kLuckyRows = 7;
struct Board {
    struct {
        int id = 0;
        int count = 0;
        bool stampToday = false;
    } attendance;
    struct {
        int eventId = 0;
        int tier = 0;
        uint8_t eventNumbers[kLuckyRows] = {};
        uint8_t picks[kLuckyRows] = {};
        int remaining = 0;
    } numbers;
    // A pick that failed, or named a row or number the wheels cannot show, only frees the window.
    struct {
        bool spin = false;
        int row = 0;
        int number = 0;
    } pick;
    struct {
        bool ok = false;
        int eventId = 0;
        int tier = 0;
        int matches = 0;
        uint8_t eventNumbers[kLuckyRows] = {};
        uint8_t picks[kLuckyRows] = {};
        int claimable = 0;
    } reward;
    struct {
        bool ok = false;
        int number = 0;
    } claim;
};
Board& GetBoard();
}  // namespace eventreward

int Unflat_ExpBonusFlags(CProtocolData* packet);
int Unflat_Attendance(CProtocolData* packet);
int Unflat_LuckyNumber(CProtocolData* packet);
int Unflat_LuckyNumberPick(CProtocolData* packet);
int Unflat_LuckyReward(CProtocolData* packet);
int Unflat_LuckyRewardPick(CProtocolData* packet);
int Unflat_ItemBanner(CProtocolData* packet);
int Unflat_ThemeParkDrop(CProtocolData* packet);
int Unflat_BattlePoint(CProtocolData* packet);
int Unflat_Window400Record(CProtocolData* packet);
int Unflat_Window400Value(CProtocolData* packet);
int Unflat_AutoCheck(CProtocolData* packet);
int Unflat_AutoCheckStart(CProtocolData* packet);
int Unflat_AutoCheckTime(CProtocolData* packet);
int Unflat_RegionNotice(CProtocolData* packet);
