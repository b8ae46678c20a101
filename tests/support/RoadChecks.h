#pragma once
// Checks the real-client road tests share: the body of a request the server double received, and
// how many pixels of a rectangle changed between two screenshots.
#include "support/GameRoad.h"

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

inline size_t ChangedIn(const WindowShot& now, const WindowShot& before, int x, int y, int w, int h) {
    size_t count = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) count += !WindowShot::Near(now.At(px, py), before.At(px, py), 24);
    return count;
}

}  // namespace kit
