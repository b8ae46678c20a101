#include "Network/AreaWarShared.h"

#include "EngineLib/Src/render/NuvorDevice.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/MessageBody.h"
#include "Network/NuvorID.h"
#include "app/NuvorSystem.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>

namespace areawar {

namespace {
constexpr uint32_t kCurrentPointsOpcode = 0x2218, kEnterOpcode = 0x2209;
}

std::string AreaName(int area) {
    return area >= 1 && area <= kAreaCount ? texts::Text(kFirstAreaText + area - 1) : "";
}

int PlayerArea() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions ? regions->GetOccupationWarAreaIndex(g_pPlayerEntity->position) : 0;
}

bool PlayerInWarArea() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions && regions->IsInOccupationWarArea(g_pPlayerEntity->position);
}

int GuildPoints::Used() const { return std::clamp(count, 0, kEntries); }

bool ReadGuildPoints(const MessageBody& body, GuildPoints& out) {
    if (!body.Has(0, GuildPoints::kSize)) return false;
    out = GuildPoints{};
    out.firstWord = body.U16(0);
    out.count = body.I32(2);
    out.remainSeconds = body.I32(6);
    // A larger count never reads or keeps more than the record's three entries.
    for (int k = 0; k < out.Used(); ++k) {
        const int32_t at = GuildPoints::kEntriesAt + k * GuildPoints::kEntrySize;
        out.entries[size_t(k)] = {body.U16(at), body.U32(at + 2), body.U32(at + 6)};
    }
    return true;
}

int SecondsLeft(int remain, double mark, double now) {
    const double elapsed = now - mark;
    if (!(elapsed < double(remain))) return 0;
    return std::max(0, int(double(remain) - elapsed));
}

std::string FormatRemainTime(int seconds) {
    char text[48];
    std::snprintf(text, sizeof(text), "%02d: %02d: %02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

double Now() { return FrameClockNow(); }

bool DeviceLost() { return g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost(); }

bool RequestEnter(int area) {
    const uint8_t block[1] = {uint8_t(area)};
    return SendAreaWarRequest(kEnterOpcode, block);
}

bool RequestCurrentPoints() {
    // The byte carries no value: zero.
    const uint8_t block[1] = {0};
    return SendAreaWarRequest(kCurrentPointsOpcode, block);
}

bool RequestGuildInfo(uint32_t guildId) {
    if (guildId == 0) return false;
    return SendGuildSummaryRequest(guildId) == 0;
}

}  // namespace areawar

bool SendAreaWarRequest(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}
