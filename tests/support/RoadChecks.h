#pragma once
// Checks the real-client road tests share: the requests the server double received and their
// bodies, how many pixels of a rectangle changed between two screenshots and the box they fill.
#include "support/GameRoad.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kit {

// Waits until the double has received a request of the opcode; body is the last one.
inline bool WaitForBody(GameRoad& road, uint16_t opcode, std::vector<uint8_t>& body, int ms = 8000) {
    return Eventually([&] {
        bool found = false;
        for (const auto& frame : road.server.Received())
            if (frame.opcode == opcode) body = frame.body, found = true;
        return found;
    }, ms);
}

// How many requests of the opcode the double has received; firstBody, when given, takes the first's.
inline int CountRequests(GameServerDouble& server, uint16_t opcode, std::vector<uint8_t>* firstBody = nullptr) {
    int count = 0;
    for (const auto& frame : server.Received())
        if (frame.opcode == opcode) {
            if (firstBody && count == 0) *firstBody = frame.body;
            ++count;
        }
    return count;
}

// A box of screen pixels, edges included (as WindowShot::BoxOf finds one), and how many it counted.
struct ScreenBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
};

// The box of the pixels that differ between two shots inside a region, leaving out the skip box.
inline ScreenBox DifferingBox(const WindowShot& a, const WindowShot& b, int x0, int y0, int x1, int y1,
                              const ScreenBox& skip = ScreenBox{}) {
    ScreenBox box{1 << 20, 1 << 20, -1, -1, 0};
    for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
            if (x >= skip.left && x <= skip.right && y >= skip.top && y <= skip.bottom) continue;
            if (!WindowShot::Near(a.At(x, y), b.At(x, y), 2)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
    return box;
}

inline size_t ChangedIn(const WindowShot& now, const WindowShot& before, int x, int y, int w, int h) {
    size_t count = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) count += !WindowShot::Near(now.At(px, py), before.At(px, py), 24);
    return count;
}

}  // namespace kit
