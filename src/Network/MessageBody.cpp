#include "Network/MessageBody.h"

#include "app/base/BugReport.h"
#include "tables/RegionMgr.h"

#include <bitset>
#include <cmath>
#include <mutex>

#include <cstdio>

namespace {

std::mutex g_reportedMutex;
std::bitset<0x10000> g_reported;

}  // namespace

bool FirstProtocolReport(uint32_t opcode) {
    std::lock_guard<std::mutex> lock(g_reportedMutex);
    const size_t at = opcode & 0xFFFF;
    if (g_reported.test(at)) return false;
    g_reported.set(at);
    return true;
}

void ResetProtocolReports() {
    std::lock_guard<std::mutex> lock(g_reportedMutex);
    g_reported.reset();
}

bool MessageBodyTooShort(const MessageBody& body, uint32_t opcode, int32_t needed, const char* subject) {
    if (body.Size() >= needed) return false;
    if (!FirstProtocolReport(opcode)) return true;
    char text[128];
    std::snprintf(text, sizeof(text), "Bad body of 0x%04X: %d bytes, %d needed", opcode, body.Size(), needed);
    SendBugReport(601, subject, text);
    return true;
}

namespace {

bool RefusePoint(uint32_t opcode, const char* what, float x, float y, float z) {
    char text[160];
    std::snprintf(text, sizeof(text), "Bad %s in 0x%04X: (%g, %g, %g)", what, opcode, double(x), double(y), double(z));
    SendBugReport(601, "Position Error", text);
    return true;
}

// The world is the region grid's 16 x 16 tiles; heights stay within as much either way.
bool InsideWorld(float x, float y, float z) {
    constexpr double side = double(CRegionMgr::kTiles) * CRegionMgr::kTileSize;
    const auto on = [](double v, double low, double high) { return std::isfinite(v) && v >= low && v < high; };
    return on(x, 0.0, side) && on(z, 0.0, side) && on(y, -side, side);
}

}  // namespace

bool MessagePositionRefused(uint32_t opcode, float x, float y, float z) {
    return !InsideWorld(x, y, z) && RefusePoint(opcode, "position", x, y, z);
}

bool MessageAnglesRefused(uint32_t opcode, float x, float y, float z) {
    // A thousand turns either way is far beyond any facing the server sends.
    constexpr float kLimit = 6283.2f;
    const auto fine = [](float a) { return std::isfinite(a) && std::fabs(a) <= kLimit; };
    return !(fine(x) && fine(y) && fine(z)) && RefusePoint(opcode, "angles", x, y, z);
}
