#pragma once
// The notices the server sends unasked: a coded notice box, the remaining play period and the
// protocol-error notice and the rolling banner's list. None of them is ever sent by the client.
#include <cstdint>

class CDisposer;
class CProtocolData;

enum : uint32_t {
    RCM_NOTICE_BOX = 0x0201,
    RCM_NOTICE_PLAY_PERIOD = 0x0202,
    RCM_NOTICE_PROTOCOL_ERROR = 0x0501,
    RCM_ROLLING_BANNER = 0x1834,
};

enum : int32_t { kPlayPeriodNoticeSize = 21, kRollingBannerNoticeSize = 2843 };

// What window 405 is told: the banner list came (the notice is kept for it whole).
namespace notices {
enum Change : int { kBannersChanged };
}

// Set by a quiet play-period notice; the mini map shows its period mark while it is set.
extern bool g_PlayPeriodQuiet;

int Unflat_NoticeBox(CProtocolData* packet);
int Unflat_NoticePlayPeriod(CProtocolData* packet);
int Unflat_NoticeProtocolError(CProtocolData* packet);
// The rolling banner's list, kept whole for window 405.
int Unflat_RollingBanner(CProtocolData* packet);

void RegisterNoticeProtocols(CDisposer& core);
