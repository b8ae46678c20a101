#pragma once
// The real client in the demo world, the short way: kavel-demoserver started on a fresh world (see
// DemoServerLink.h), and a client sent straight to its first gate by the developer's gate setting
// (no login or server-list windows) that starts the account's first character (ShowClientAtDemoGate). The
// world can be made ready beforehand through the server's own requests (a WorldPlayer on another
// gate: a guild founded, a stall opened), so a walk begins where its own behaviour starts. The
// pointer helpers act as a person's hand: an item carried between cells, an icon found in the bags.
#include "support/ClientProcess.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TravelBodies.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace kit {

// A bordered dialog (frame.qtx's border, 0xC8B478) at least minWidth wide that was not there in
// before, looked for in the middle half of the width between rows fromY and toY only (a tooltip may
// come and go elsewhere meanwhile), once it shows: its OK, left of Cancel at its lower right.
inline bool BorderedDialogOk(ShownClient& client, const WindowShot& before, int fromY, int toY, int minWidth, int& okX,
                             int& okY, int timeoutMs) {
    const int w = client.window.width;
    return Eventually([&] {
        WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        int left = w, top = toY, right = -1, bottom = -1, count = 0;
        for (int y = std::max(0, fromY); y < std::min(toY, shot.height); ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x)
                if (WindowShot::Near(shot.At(x, y), 0xC8B478, 8) && !WindowShot::Near(before.At(x, y), 0xC8B478, 8)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    ++count;
                }
        if (count < 200 || right - left < minWidth) return false;
        okX = right - 120, okY = bottom - 20;
        return true;
    }, timeoutMs);
}

// A message box placed above the middle: its OK.
inline bool MessageBoxOk(ShownClient& client, const WindowShot& before, int& okX, int& okY, int timeoutMs = 5000) {
    return BorderedDialogOk(client, before, 0, client.window.height / 2, 150, okX, okY, timeoutMs);
}

// A question dialog centred on the screen (over the window that asked it): its OK. A short question
// leaves it just wide enough for its two buttons.
inline bool CentredDialogOk(ShownClient& client, const WindowShot& before, int& okX, int& okY, int timeoutMs = 5000) {
    const int h = client.window.height;
    return BorderedDialogOk(client, before, h / 4, h * 3 / 4, 120, okX, okY, timeoutMs);
}

// Demo, the account's first character, bought bait and the Pond scroll and was taken to the middle of
// the fishing room (cell 100, 100 of tile 6-0, on the pond's shore) by the scroll, as a client's bytes:
// a client that enters next stands there.
inline bool TakeDemoToThePond(DemoServer& demo, std::string& why) {
    constexpr uint32_t kTravelMerchant = 0x50066, kTravelMerchantId = 660, kAngler = 0x500E6, kAnglerId = 730;
    constexpr uint32_t kPondScroll = 0x2E0006, kBait = 4035;
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    if (!link.Gate(listed) || listed.empty()) return why = "no character list", false;
    const int32_t id = listed.begin()->first;
    int64_t money = 0;
    if (listed.begin()->second != "Demo" || !link.Enter(id, money)) return why = "Demo not entered", false;
    std::vector<uint8_t> b;
    uint32_t scroll = 0;
    uint8_t slot = 0;
    for (const auto& [goods, count] : {std::pair<uint32_t, uint8_t>{kPondScroll, 1}, {kBait, 3}}) {
        const bool merchants = goods == kPondScroll;
        if (!link.Ask(0x1513, Body(LeBytes(20).At(0).U32(merchants ? kTravelMerchant : kAngler)
                                       .U32(merchants ? kTravelMerchantId : kAnglerId).U32(goods).At(16).U8(count)), b) ||
            b.at(0) != 0)
            return why = "not bought", false;
        if (goods == kPondScroll) scroll = LeView(b).U32(5), slot = b.at(1 + 51);
    }
    if (!link.Ask(0x1414, ScrollUseBody(kPondScroll, scroll, 1, slot, 0x30180, uint32_t(id)), b) || b.at(0) != 0 ||
        !link.Ask(0x8002, WarpRequestBody(CellCentre(6, 100), 4770.0f, CellCentre(0, 100), 0, 3), b) || b.at(0) != 0)
        return why = "not at the pond\n" + demo.process.Stderr(), false;
    return true;
}

struct DemoGameClient {
    DemoGameClient() = default;
    // A client on another X server (ShownClient(displayName)).
    explicit DemoGameClient(const std::string& displayName) : client(displayName) {}
    TempDataRoot root;
    ShownClient client;

    ~DemoGameClient() {
        if (client.window.pid > 0) ::kill(client.window.pid, SIGKILL);
        if (client.process.Pid() > 0) client.process.Kill();
    }
    // The client at the demo's first gate with the account's first character, in the game frame.
    bool Enter(DemoServer& demo, std::string& why, const std::string& extraConfig = {}) {
        return ShowClientAtDemoGate(demo, root, client, why, extraConfig);
    }
    // The same at another of the demo's gates (a second player beside the first one's client).
    bool EnterAt(DemoServer& demo, uint16_t gatePort, std::string& why, const std::string& extraConfig = {}) {
        return ShowClientAtDemoGate(demo, root, client, why, extraConfig, gatePort);
    }
    // The game screen drawn with the interface the demo's set file laid out, the figures around the
    // player announced before it: where a walk's first look and click start.
    bool OnTheGameScreen() { return client.process.WaitForStderr(kSetFileOnScreenTrace, 30000); }
    void SaveShot(const std::string& name) {
        WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked(name);
    }
    bool Press(int x, int y) { return client.x.Click(client.window.window, x, y, 1); }
    void Type(const std::vector<const char*>& keys) { TypeKeys(client, keys); }
    // An item carried between two cells (kit::CarryItem).
    bool Carry(int fromX, int fromY, int toX, int toY) { return CarryItem(client, fromX, fromY, toX, toY); }
    // The middles of the item icons in the rectangle showing picture, or any item picture, in reading order.
    std::vector<std::pair<int, int>> Icons(int left, int top, int width, int height, const IconPicture& picture) {
        return Icons(left, top, width, height, std::vector<const IconPicture*>{&picture});
    }
    std::vector<std::pair<int, int>> Icons(int left, int top, int width, int height,
                                           const std::vector<const IconPicture*>& pictures = ItemPictures()) {
        WindowShot shot;
        if (!shot.Read(client.x, client.window)) return {};
        return FindIcons(shot, pictures, left, top, width, height);
    }
    // The OK of a message box that came (kit::MessageBoxOk).
    bool MessageBoxOk(const WindowShot& before, int& okX, int& okY, int timeoutMs = 5000) {
        return kit::MessageBoxOk(client, before, okX, okY, timeoutMs);
    }
    // A window's face opened over the band (x, y, width, height): one colour (face) over most of it,
    // where before showed something else.
    bool FaceCovers(const WindowShot& before, int x, int y, int width, int height, uint32_t& face, const std::string& shotName) {
        WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        shot.SaveIfAsked(shotName);
        std::map<uint32_t, int> colours;
        int changed = 0;
        for (int row = y; row < y + height; ++row)
            for (int col = x; col < x + width; ++col) {
                ++colours[shot.At(col, row)];
                changed += shot.At(col, row) != before.At(col, row);
            }
        int most = 0;
        for (const auto& [colour, n] : colours)
            if (n > most) most = n, face = colour;
        return most > width * height / 2 && changed > width * height / 2;
    }
    // The inventory at the right edge (I): the icons in its cells, of any item or of the picture.
    std::vector<std::pair<int, int>> BagIcons() { return Icons(client.window.width - 301, 0, 301, client.window.height); }
    std::vector<std::pair<int, int>> BagIcons(const IconPicture& picture) {
        return Icons(client.window.width - 301, 0, 301, client.window.height, picture);
    }
    // The picture shows in the rectangle now.
    bool Shows(const IconPicture& picture, int left, int top, int width, int height) {
        WindowShot shot;
        return shot.Read(client.x, client.window) && picture.ShowsIn(shot, left, top, width, height);
    }
};

// Before the client comes, the account's first character (as a client's bytes) buys in the town:
// it walks to each purchase's place (from the start point), buys there count of the goods, times
// over, and at the end stands where the walk begins.
struct TownPurchase {
    float dx, dz;
    uint32_t npcType, npcId, goods;
    uint8_t count;
    int times;
};
// When given, more runs on the same link with the purchases' answers (their QR_ITEM records at +1)
// before the last move: a step the walk needs done beforehand (a recycling, say).
using BeforeTheWalk = std::function<bool(GameLink&, const std::vector<std::vector<uint8_t>>&)>;
inline bool BuyAndStand(DemoServer& demo, const std::vector<TownPurchase>& purchases, float dx, float dz, std::string& why,
                        const BeforeTheWalk& more = nullptr) {
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    const InGame start;
    auto moveTo = [&](float x, float z) {
        return link.Send(0x1207, Body(LeBytes().U32(0x60006).F32(x).F32(start.y).F32(z).F32(x).F32(start.y).F32(z).U32(0).U32(0)));
    };
    std::vector<std::vector<uint8_t>> bought;
    for (const TownPurchase& p : purchases) {
        if (!moveTo(start.x + p.dx, start.z + p.dz)) return why = "no move", false;
        for (int k = 0; k < p.times; ++k) {
            std::vector<uint8_t> b;
            if (!link.Ask(0x1513, Body(LeBytes(20).At(0).U32(p.npcType).U32(p.npcId).U32(p.goods).At(16).U8(p.count)), b) ||
                b.empty() || b[0] != 0)
                return why = "not bought\n" + demo.process.Stderr(), false;
            bought.push_back(b);
        }
    }
    if (more && !more(link, bought)) return why = "not made ready\n" + demo.process.Stderr(), false;
    return moveTo(start.x + dx, start.z + dz) || (why = "no move", false);
}

// A window opened by using an item of the bags, in the middle of the screen, that takes another bag
// item onto a place and sends with OK (the release scroll's, the transcendence stone's).
struct UsedItemWindow {
    const IconPicture* useIcon;  // the used item's picture
    const IconPicture* carried;  // the picture of the bag item carried onto the place
    int width, height;       // the window, centred
    int faceY, faceHeight;   // a band of its face below the title, from its top
    int placeX, placeY;      // the 32-pixel place the item is carried onto
    int okX, okY;            // the middle of its OK
    const char* shotName;
    const IconPicture* sideIcon = nullptr;  // when set, the one bag item of this picture goes onto the second place
    int sideX = 0, sideY = 0;
};
// By hand: I opens the bags (the potions, the town scroll, the used item and the one to carry); a
// double click on the used item opens the window; the other item is carried onto its place and shows
// there; OK is pressed. face is the window's face colour.
inline bool UseItemOnBagItem(DemoGameClient& game, const UsedItemWindow& window, uint32_t& face, std::string& why) {
    ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    const int left = w / 2 - window.width / 2, top = h / 2 - window.height / 2;
    if (!client.x.SendKey(client.window.window, "i", true)) return why = "no key", false;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (!client.x.SendKey(client.window.window, "i", false)) return why = "no key", false;
    std::vector<std::pair<int, int>> used, items;
    if (!Eventually([&] {
            used = game.BagIcons(*window.useIcon);
            items = game.BagIcons(*window.carried);
            return used.size() == 1 && items.size() == 1;
        }, 10000))
        return why = std::to_string(used.size()) + " used items, " + std::to_string(items.size()) + " items to carry", false;
    WindowShot before;
    if (!before.Read(client.x, client.window)) return why = "no shot", false;
    if (!LetATickPass(client)) return why = "the client took no key", false;
    if (!client.x.DoubleClick(client.window.window, used[0].first, used[0].second)) return why = "no double click", false;
    const int faceWidth = window.width - 8;
    if (!Eventually([&] {
            return game.FaceCovers(before, left + 4, top + window.faceY, faceWidth, window.faceHeight, face,
                                   std::string(window.shotName) + "-window");
        }, 8000))
        return why = "no window", false;
    const int placeX = left + window.placeX, placeY = top + window.placeY;
    if (!game.Carry(items[0].first, items[0].second, placeX + 16, placeY + 16)) return why = "no carry", false;
    auto onPlace = [&](const IconPicture& icon, int x, int y, const char* shot) {
        return Eventually([&] {
            WindowShot now;
            if (!now.Read(client.x, client.window)) return false;
            now.SaveIfAsked(std::string(window.shotName) + shot);
            return icon.ShowsIn(now, x, y, 32, 32);
        }, 15000);
    };
    if (!onPlace(*window.carried, placeX, placeY, "-place")) return why = "the item is not on the place", false;
    if (window.sideIcon) {
        const std::vector<std::pair<int, int>> side = game.BagIcons(*window.sideIcon);
        const int sideX = left + window.sideX, sideY = top + window.sideY;
        if (side.size() != 1) return why = std::to_string(side.size()) + " side items in the bags", false;
        if (!game.Carry(side[0].first, side[0].second, sideX + 16, sideY + 16)) return why = "no carry", false;
        if (!onPlace(*window.sideIcon, sideX, sideY, "-side")) return why = "the side item is not on its place", false;
    }
    return game.Press(left + window.okX, top + window.okY) || (why = "no press", false);
}
// Once the answer was taken: the used item left the bags and the window closed.
inline bool UsedAndClosed(DemoGameClient& game, const UsedItemWindow& window, uint32_t face) {
    ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    const int left = w / 2 - window.width / 2 + 4, top = h / 2 - window.height / 2 + window.faceY;
    const int faceWidth = window.width - 8;
    // Looked at after each of the client's ticks and for a time, both: a starved client shows the
    // change when its frames come (on two busy cores 15 s of the clock once fell short after the
    // answer), and one behind on the world's messages reaches the answer ticks later.
    return WithinTicksAndTime(client, [&] {
        WindowShot shot;
        if (!shot.Read(client.x, client.window) || window.useIcon->ShowsIn(shot, w - 301, 0, 301, h)) return false;
        return shot.CountIn(face, 0, left, top, faceWidth, window.faceHeight) < faceWidth * window.faceHeight / 2;
    }, 150, 60000);
}

// The meadow's grass, however lit: green clearly leads.
inline bool MeadowGreen(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return g > r + 12 && g > b + 12;
}

// The share of the rectangle's pixels that pass test, on a shot kept as shotName when asked.
inline double ShareOf(ShownClient& client, bool (*test)(uint32_t), int x, int y, int w, int h, const char* shotName) {
    WindowShot shot;
    if (!shot.Read(client.x, client.window)) return 0.0;
    shot.SaveIfAsked(shotName);
    int hits = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) hits += test(shot.At(col, row)) ? 1 : 0;
    return double(hits) / double(w * h);
}

// The demo's log holds the text (at or after from), within the wait.
inline bool DemoLogged(DemoServer& demo, const std::string& text, int timeoutMs = 20000, size_t from = 0) {
    return Eventually([&] { return demo.process.Stderr().find(text, from) != std::string::npos; }, timeoutMs);
}

// The demo's log lines of a request answered with what ("game 0x1D21 (12 bytes) guild warehouse
// deposit (") more than count times, within the wait.
inline bool DemoAnswered(DemoServer& demo, const std::string& what, size_t count = 0, int timeoutMs = 20000) {
    return Eventually([&] { return demo.process.CountInStderr(") " + what + " (") > count; }, timeoutMs);
}

// No request of the demo's log went unanswered.
inline std::string DemoUnanswered(DemoServer& demo) {
    const std::string log = demo.process.Stderr();
    std::smatch line;
    return std::regex_search(log, line, std::regex(R"(game 0x[0-9A-F]{4} \(\d+ bytes\) not answered)")) ? line.str() : std::string();
}

}  // namespace kit
