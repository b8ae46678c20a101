#include "support/FigureBodies.h"

#include "support/GameRoad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kit {

bool DrawnInColour(uint32_t pixel, uint32_t colour, int tolerance) {
    const int p[3] = {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
    const int c[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
    const int pixelSum = p[0] + p[1] + p[2], colourSum = c[0] + c[1] + c[2];
    if (colourSum == 0 || pixelSum < 24) return false;
    const double light = double(pixelSum) / colourSum;
    if (light < 0.2 || light > 2.0) return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(p[i] / light - c[i]) > tolerance) return false;
    return true;
}

std::vector<FigureBody> FindFigureBodies(const WindowShot& shot, uint32_t colour, int x, int y, int w, int h,
                                         int minPixels) {
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(shot.width, x + w), bottom = std::min(shot.height, y + h);
    std::vector<FigureBody> bodies;
    if (right <= left || bottom <= top) return bodies;
    const int cols = right - left, rows = bottom - top;
    // 0: not the colour; -1: the colour, not yet in a body; n > 0: in body n.
    std::vector<int> label(size_t(cols) * size_t(rows), 0);
    auto at = [&](int cx, int cy) -> int& { return label[size_t(cy) * size_t(cols) + size_t(cx)]; };
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx)
            if (DrawnInColour(shot.At(left + cx, top + cy), colour)) at(cx, cy) = -1;
    std::vector<std::pair<int, int>> pending, members;
    int next = 0;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx) {
            if (at(cx, cy) != -1) continue;
            const int id = ++next;
            members.clear();
            pending.assign(1, {cx, cy});
            at(cx, cy) = id;
            while (!pending.empty()) {
                const auto [px, py] = pending.back();
                pending.pop_back();
                members.emplace_back(px, py);
                const std::pair<int, int> around[4] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (const auto& [nx, ny] : around)
                    if (nx >= 0 && ny >= 0 && nx < cols && ny < rows && at(nx, ny) == -1) {
                        at(nx, ny) = id;
                        pending.emplace_back(nx, ny);
                    }
            }
            if (int(members.size()) < minPixels) continue;
            FigureBody body;
            body.left = cols, body.top = rows, body.right = -1, body.bottom = -1;
            for (const auto& [mx, my] : members) {
                body.left = std::min(body.left, mx), body.right = std::max(body.right, mx);
                body.top = std::min(body.top, my), body.bottom = std::max(body.bottom, my);
            }
            body.pixels = int(members.size());
            // The click point: the pixel deepest inside the body (the most of its pixels on every
            // side before the edge), the nearest the middle of those.
            auto run = [&](int mx, int my, int dx, int dy) {
                int n = 0;
                for (int sx = mx + dx, sy = my + dy; sx >= 0 && sy >= 0 && sx < cols && sy < rows && at(sx, sy) == id;
                     sx += dx, sy += dy)
                    ++n;
                return n;
            };
            const double midX = (body.left + body.right) / 2.0, midY = (body.top + body.bottom) / 2.0;
            int bestDepth = -1;
            double bestDistance = 0.0;
            for (const auto& [mx, my] : members) {
                const int depth = std::min({run(mx, my, -1, 0), run(mx, my, 1, 0), run(mx, my, 0, -1), run(mx, my, 0, 1)});
                const double distance = std::hypot(mx - midX, my - midY);
                if (depth > bestDepth || (depth == bestDepth && distance < bestDistance)) {
                    bestDepth = depth, bestDistance = distance;
                    body.x = mx, body.y = my;
                }
            }
            body.depth = bestDepth;
            body.left += left, body.right += left, body.x += left;
            body.top += top, body.bottom += top, body.y += top;
            bodies.push_back(body);
        }
    std::sort(bodies.begin(), bodies.end(), [](const FigureBody& a, const FigureBody& b) { return a.pixels > b.pixels; });
    return bodies;
}

namespace {
bool NameLetter(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= 150 && g >= 170 && std::abs(r - g) < 40 && b * 10 <= g * 7;
}
}  // namespace

std::string ClickLineAfter(ShownClient& client, size_t from, unsigned button) {
    const std::string what = button == 1 ? "left click on " : "right click on ";
    std::string line;
    client.process.WaitUntil([&] {
        const size_t at = client.process.FindInStderr(what, from);
        return at != std::string::npos && !(line = client.process.StderrLineAt(at)).empty();
    }, 30000);
    return line;
}

const FigureBody* SameBody(const std::vector<FigureBody>& bodies, const FigureBody& was) {
    for (const FigureBody& b : bodies)
        if (std::abs(b.left - was.left) <= 3 && std::abs(b.right - was.right) <= 3 && std::abs(b.top - was.top) <= 3 &&
            std::abs(b.bottom - was.bottom) <= 3)
            return &b;
    return nullptr;
}

bool StandingBody(ShownClient& client, uint32_t colour,
                  const std::function<FigureBody(const std::vector<FigureBody>&)>& which, WindowShot& shot,
                  FigureBody& body) {
    const int w = client.window.width, h = client.window.height;
    FigureBody last;
    int still = 0;
    return WithinTicks(client, [&] {
        if (!ReadDrawnShot(client, shot)) return false;
        const FigureBody found = which(FindFigureBodies(shot, colour, 0, 140, w * 93 / 100, h * 65 / 100 - 140));
        if (found.pixels == 0) return still = 0, false;
        still = last.pixels > 0 && SameBody({found}, last) ? still + 1 : 0;
        last = body = found;
        return still >= 2;
    }, 200);
}

bool ClickFigureUntil(ShownClient& client, uint32_t colour, const std::string& picked, const std::function<bool()>& done,
                      std::string& why, std::string* clicked, int looks) {
    const int w = client.window.width, h = client.window.height;
    const auto find = [&](WindowShot& shot) {
        return ReadDrawnShot(client, shot) ? FindFigureBodies(shot, colour, 0, 140, w * 93 / 100, h * 65 / 100 - 140)
                                           : std::vector<FigureBody>();
    };
    constexpr int kAim = 6;  // a sliver of a figure peeking out from behind another is no place to aim at
    for (int look = 0; look < looks; ++look) {
        if (done()) return true;
        WindowShot before, now, after;
        const std::vector<FigureBody> seen = find(before);
        if (seen.empty()) {
            // The arrow held for two of the client's ticks, as a hand holds it while looking round.
            client.x.SendKey(client.window.window, "Right", true);
            LetATickPass(client);
            LetATickPass(client);
            client.x.SendKey(client.window.window, "Right", false);
            LetATickPass(client);
            continue;
        }
        // A person aims at a figure that stands: drawn in the same place a tick later.
        const std::vector<FigureBody> bodies = find(now);
        const FigureBody* aim = SameBody(bodies, seen[0]);
        if (!aim || aim->depth < kAim) {
            if (look % 3 == 2) {  // it stays hidden, or moves: look round a little
                client.x.SendKey(client.window.window, "Right", true);
                LetATickPass(client);
                client.x.SendKey(client.window.window, "Right", false);
            }
            continue;
        }
        const FigureBody target = *aim;
        const size_t from = client.process.StderrSize();
        if (!client.x.Click(client.window.window, target.x, target.y, 1)) return why = "no click", false;
        const std::string line = ClickLineAfter(client, from, 1);
        if (clicked) *clicked = line;
        if (line.find(picked) == std::string::npos) {
            // A figure that moved meanwhile (the click lands a frame or more after the picture on a
            // loaded machine) is clicked again; one that stood still through the click must be picked.
            // One that stood still through the click and was not picked: the picker met another figure's
            // shape there (its collision box reaches past its drawn body); a person clicks again, as the
            // next look does, and the walk fails only if the figure is never picked.
            if (SameBody(find(after), target)) {
                now.SaveIfAsked("figure-click-missed");
                why = "a click on the figure standing at " + std::to_string(target.x) + ", " + std::to_string(target.y) +
                      ": " + (line.empty() ? "no line" : line);
            }
            continue;
        }
        // What the click began shows within a few of the client's ticks (the first may only select).
        WithinTicks(client, done, 10);
    }
    return done() || (why = "never done after " + std::to_string(looks) + " looks" + (why.empty() ? "" : "; last: " + why), false);
}

bool FindNameAbove(const WindowShot& shot, const FigureBody& body, int& x, int& y) {
    const int left = std::max(0, body.left - 40), right = std::min(shot.width - 1, body.right + 40);
    int top = -1, bottom = -1, minX = shot.width, maxX = -1, gap = 0;
    for (int row = body.top - 1; row >= std::max(0, body.top - 200); --row) {
        int letters = 0, rowMin = shot.width, rowMax = -1;
        for (int col = left; col <= right; ++col)
            if (NameLetter(shot.At(col, row))) ++letters, rowMin = std::min(rowMin, col), rowMax = std::max(rowMax, col);
        if (letters >= 2) {
            if (bottom < 0) bottom = row;
            top = row, gap = 0;
            minX = std::min(minX, rowMin), maxX = std::max(maxX, rowMax);
        } else if (bottom >= 0 && ++gap > 3) {
            break;
        }
    }
    if (bottom < 0) return false;
    x = (minX + maxX) / 2, y = (top + bottom) / 2;
    return true;
}

}  // namespace kit
