#include "Network/MessagePlaces.h"

#include "app/base/BugReport.h"
#include "tables/RegionMgr.h"

#include <cmath>
#include <cstdio>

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
