#pragma once
// The fishing game's messages (0x030C-0x0315 but the roulette item's 0x0314, which the item-use
// answers own): every answer and notice is size-checked, then handed to the fishing model of the
// local player or of the entity a notice names. Nothing happens while content switch 56 is off.
#include "Network/Disposer.h"

#include <cstdint>

enum FishingOpcode : uint32_t {
    RCM_FISHING_ENTER = 0x030C,
    RCM_FISHING_ZONE = 0x030D,
    RCM_FISHING_CAST = 0x030E,
    RCM_FISHING_CAST_NOTICE = 0x030F,
    RCM_FISHING_CATCH = 0x0310,
    RCM_FISHING_CATCH_NOTICE = 0x0311,
    RCM_FISHING_STOP = 0x0312,
    RCM_FISHING_STOP_NOTICE = 0x0313,
    RCM_FISHING_BITE = 0x0315,
};

enum : int32_t {
    kFishingResultSize = 1,
    kFishingCastAnswerSize = 13,
    kFishingNoticeSize = 9,
    kFishingCatchAnswerSize = 62,
    kFishingBiteSize = 6,
};

// The cast answer's gauge for the fishing window (250): kept here, then the window told.
struct FishingGauge {
    int a = 0;
    int b = 0;
    int seconds = 0;
};
FishingGauge& LastFishingGauge();
namespace fishing {
enum Change : int { kGauge };
}  // namespace fishing

void RegisterFishingProtocols(CDisposer& core);
