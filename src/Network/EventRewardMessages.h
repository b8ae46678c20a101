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

// What the event answers tell the experience token (381) and the auto-check window (374).
namespace eventreward {
enum Change : int {
    kBonusFlags = 880,  // kept whole: the two bonus flags
    kReportResult,      // the value: a refused report's result
};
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
