#pragma once
// Checks the real-client road tests share: the requests the server double received and their
// bodies, how many pixels of a rectangle changed between two screenshots and the box they fill, and
// whether the chat lines the client printed read as sentences.
#include "platform/gfx/TextureFile.h"
#include "support/GameRoad.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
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

// The share (0..1) of a game folder's picture (an interface qtx: a three-byte stamp, then a Targa)
// whose opaque pixels the shot shows at x, y within the tolerance; 0 when the file is not a picture.
inline double PictureShownAt(const WindowShot& shot, const std::string& qtxPath, int x, int y, int tolerance = 12) {
    std::ifstream in(qtxPath, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    gfx::ImageData image;
    if (bytes.size() < 3 ||
        !gfx::ReadTarga(reinterpret_cast<const uint8_t*>(bytes.data()) + 3, bytes.size() - 3, image) || image.levels.empty())
        return 0;
    const std::vector<uint8_t>& p = image.levels[0];
    int total = 0, shown = 0;
    for (uint32_t row = 0; row < image.height; ++row)
        for (uint32_t col = 0; col < image.width; ++col) {
            const uint8_t* bgra = &p[(size_t(row) * image.width + col) * 4];
            if (image.format == gfx::fmt::A8R8G8B8 && bgra[3] < 250) continue;
            ++total;
            const uint32_t colour = uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0];
            shown += WindowShot::Near(shot.At(x + int(col), y + int(row)), colour, tolerance) ? 1 : 0;
        }
    return total ? double(shown) / total : 0;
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

// The chat lines of the client's log ("chat line TYPE: TEXT", every line the chat windows took) that a
// player could not read as a sentence, one a line (empty when none): an empty line, a format's
// placeholder left in ("%d", "{0}"), a bare number, a blank at either end or two in a row, or (for the
// client's own lines: the system, combat, skill and item lines, not what people say on the chat
// channels, 0 to 5, or at the baccarat and card tables, 19 and 23) no full stop, "!" or "?" at its end.
inline std::string UnreadableChatLines(const std::string& log) {
    static const std::string mark = "chat line ";
    std::string bad;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + mark.size())) {
        const size_t end = log.find('\n', at), colon = log.find(": ", at);
        if (colon == std::string::npos || colon > end) continue;
        const int type = std::atoi(log.c_str() + at + mark.size());
        const std::string text = log.substr(colon + 2, end == std::string::npos ? std::string::npos : end - colon - 2);
        const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return std::isdigit(c) || std::isspace(c);
        });
        const char last = text.empty() ? '\0' : text.back();
        const bool peoples = type <= 5 || type == 19 || type == 23;
        const bool unreadable = text.empty() || number || text.find('%') != std::string::npos ||
                                text.find('{') != std::string::npos || text.find("  ") != std::string::npos ||
                                text.front() == ' ' || last == ' ' ||
                                (!peoples && last != '.' && last != '!' && last != '?');
        if (unreadable) bad += log.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
    }
    return bad;
}

}  // namespace kit
