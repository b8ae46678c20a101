/*
 * Plays the demo as a person at the real client would: a script starts it, then pointer clicks and
 * keys lead from the login over the server choice and character creation into the game, on to
 * walking, trading and recycling. Places to click are worked out from the window's size and fixed
 * window layouts, or found in screen reads by colour or picture. Whether a step took effect is
 * told from new lines in the client's log or from changed pixels, so counts, log offsets and
 * screen reads are taken before the click they judge. The login, creation and start functions each
 * expect the screen the one before left, which is the order HandWalk::Begin calls them in. The
 * steps that can fail return false with the reason in why, often with the client's log after it.
 */
#include "support/DemoWalk.h"

#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <utility>
#include <vector>

namespace kit {

bool StartDemoWalk(ShownClient& client, const TempDataRoot& root, std::string& why, int straightInAs) {
    if (!MakeGeneratedGameFolder(root, why)) return false;
    // The client's own folders (without a runtime folder its audio made one in /tmp a run), and the
    // script's and the server's temporary folders in the root, so that a walk killed half-way leaves
    // nothing behind.
    std::vector<std::pair<std::string, std::string>> env = ClientEnvironment(root);
    const std::string temporary = root.Path() + "/tmp";
    // A folder that is already there is no error to create_directories, and other failures do not
    // stop the walk here.
    std::error_code ignored;
    std::filesystem::create_directories(temporary, ignored);
    env.emplace_back("TMPDIR", temporary);
    // With 0 the variable is left unset, which is how HandWalk::Begin starts a walk that logs in
    // and makes its character by hand.
    if (straightInAs > 0) env.emplace_back("KAVEL_DEMO_CHARACTER", std::to_string(straightInAs));
    // The walk's own (KAVEL_DEMO_TUTORIAL, an account's ID and password).
    env.insert(env.end(), client.env.begin(), client.env.end());
    if (!client.process.Start("/bin/bash",
                              {std::string(KAVEL_SOURCE_DIR) + "/scripts/run-demo.sh", root.Path(),
                               std::string(KAVEL_BINARY_DIR) + "/tools/kavel-demoserver"},
                              root.Path(), env)) {
        why = "run-demo.sh not started";
        return false;
    }
    // Fills client.window, whose size and handle the later steps work from, so none of them may
    // run before this has succeeded.
    if (!client.x.WaitForViewableWindow(client.process.Pid(), kWindowWaitMs, client.window)) {
        why = "no client window\n" + client.Stderr();
        return false;
    }
    return true;
}

// Finds the server by going through /proc for a process whose parent is exactly the given one;
// grandchildren are not followed. Gives the first match, or 0 when there is none.
pid_t FindDemoServerBelow(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only folders named entirely in digits are processes; "self" or "meminfo" is passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read; its file then gives no line and it
        // is skipped.
        if (!std::getline(stat, line)) continue;
        // The name stands in parentheses and may itself hold spaces or parentheses, so its end is
        // the last closing one. From "41 (a) b) S 7" the name is "a) b" and the fields after it
        // are state S and parent 7.
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
        // The kernel keeps 15 characters of a process name, so the 16 of kavel-demoserver lose
        // their last letter here. Comparing with the full name would never match.
        if (ppid == parent && line.substr(open + 1, close - open - 1) == "kavel-demoserve") return pid_t(std::stoi(name));
    }
    return 0;
}

}  // namespace kit

namespace kit {
namespace {

// The longest wait, in milliseconds, for a step that has to show in the client's log, such as a
// server answer or a change of screen.
constexpr int kHandStepWaitMs = 30000;

// The keys of a text of lower-case letters and digits, typed as a person types them.
void TypeText(ShownClient& client, const std::string& text) {
    const std::vector<std::string> keys = KeysOfText(text);
    // These pointers look into the strings of keys, which must therefore stay alive and unchanged
    // until TypeKeys returns.
    std::vector<const char*> names;
    for (const std::string& k : keys) names.push_back(k.c_str());
    TypeKeys(client, names);
}

// The share, from 0 to 1, of a rectangle's pixels that are not exactly equal in two screen reads;
// one step of one colour channel already counts. An empty rectangle gives 0 instead of a division
// by zero.
double ChangedShare(ShownClient& client, const WindowShot& shot, const WindowShot& other, int x, int y, int width, int height) {
    size_t differ = 0, all = 0;
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col, ++all) differ += shot.At(col, row) != other.At(col, row);
    (void)client;
    return all ? double(differ) / double(all) : 0.0;
}

// Where the character screen's windows stand (SelectPlayer_1.ui: 300 x 220 at the bottom centre, 10
// above the edge; its Create at 20, 180 and Start at 180, 180, each 70-100 x 28).
struct CharacterScreen {
    int w, h;
    // Each is a button's middle: Create starts at 20 and is 70 wide, so 55; Start is at 180 and
    // 100 wide, so 230; both are 28 high from 180, so 194. In a 1024 x 768 window Create is
    // clicked at 417, 732 and Start at 592, 732.
    int CreateX() const { return (w - 300) / 2 + 55; }
    int ButtonY() const { return h - 230 + 194; }
    int StartX() const { return (w - 300) / 2 + 230; }
};

}  // namespace

// Waits until a window has come up over the rectangle and stopped changing. The before read must
// be from ahead of the click that opens it, or the change cannot be seen. False when the time runs
// out first.
bool SettledOver(ShownClient& client, int x, int y, int width, int height, const WindowShot& before, int timeoutMs) {
    std::vector<WindowShot> reads;
    return Eventually([&] {
        WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        reads.push_back(std::move(shot));
        if (reads.size() > 4) reads.erase(reads.begin());
        // Four reads are needed, and the newest must differ from before in at least half the area.
        // For the 560 x 360 race window that is 100800 of 201600 pixels.
        if (reads.size() < 4 || ChangedShare(client, reads.back(), before, x, y, width, height) < 0.5) return false;
        // Each of the four may differ from the newest in at most 2 percent of the area, which
        // leaves room for small movement but not for a window still being drawn in.
        for (const WindowShot& read : reads)
            if (ChangedShare(client, read, reads.back(), x, y, width, height) > 0.02) return false;
        return true;
    }, timeoutMs);
}

// Goes from the login screen to the character screen, taking the first server of the list. The
// window's size is read once at the start, so the window must keep it throughout.
bool LogInByHand(ShownClient& client, const std::string& account, const std::string& password, std::string& why) {
    const int w = client.window.width, h = client.window.height;
    if (!client.process.WaitForStderr("frame 2 current", kWindowWaitMs)) return why = "no login frame\n" + client.Stderr(), false;
    if (!TypeLoginByHand(client, account, password)) return why = "the login took no key\n" + client.Stderr(), false;
    if (!client.process.WaitForStderr("server list: ", kHandStepWaitMs)) return why = "no server list\n" + client.Stderr(), false;
    // The server choice (520 x 340 centred with its content switch on, 400 x 320 without: told by its
    // background where only the wide one reaches): the first row, then Connect once the row was taken.
    const bool wide = Eventually([&] {
        WindowShot shot;
        return shot.Read(client.x, client.window) && WindowShot::Near(shot.At((w - 520) / 2 + 510, (h - 340) / 2 + 5), 0x283048, 3);
    }, 5000);
    const int width = wide ? 520 : 400, height = wide ? 340 : 320;
    const int left = (w - width) / 2, top = (h - height) / 2;
    if (!client.x.Click(client.window.window, left + 45, top + 26)) return why = "no click", false;
    if (!LetATickPass(client)) return why = "the client took no key", false;
    // Connect's middle lies 70 from the right edge and 26 from the bottom in both layouts: 520 -
    // 450 and 400 - 330, 340 - 314 and 320 - 294.
    if (!client.x.Click(client.window.window, left + (wide ? 450 : 330), top + (wide ? 314 : 294)))
        return why = "no click", false;
    if (!client.process.WaitForStderr("frame 5 current", kHandStepWaitMs) || !client.process.WaitForStderr(kWaitBoxClosedTrace, kHandStepWaitMs))
        return why = "no character screen\n" + client.Stderr(), false;
    return true;
}

// Makes a human man of the given name, starting and ending on the character screen. A name in
// refusedFirst is tried before it and must be turned down by the client itself; empty skips that
// trial.
bool CreateCharacterByHand(ShownClient& client, const std::string& name, std::string& why, const std::string& refusedFirst) {
    const int w = client.window.width, h = client.window.height;
    const CharacterScreen screen{w, h};
    // Read anew ahead of each click that opens a window, so that SettledOver compares with the
    // screen as it was just then and not with an earlier window.
    WindowShot before;
    // Create: the race and gender window (560 x 360, centred).
    if (!before.Read(client.x, client.window) || !client.x.Click(client.window.window, screen.CreateX(), screen.ButtonY()))
        return why = "no click", false;
    if (!SettledOver(client, (w - 560) / 2, (h - 360) / 2, 560, 360, before)) return why = "no race and gender window", false;
    // "Human man", then its information pop-up (360 x 300, centred), whose Create (20, 250; 120 x 32)
    // leads to the creation window (260 x 440 at the right edge, 10 in, centred in height).
    if (!before.Read(client.x, client.window) || !client.x.Click(client.window.window, (w - 560) / 2 + 80, (h - 360) / 2 + 36))
        return why = "no click", false;
    if (!SettledOver(client, (w - 360) / 2, (h - 300) / 2, 360, 300, before)) return why = "no information pop-up", false;
    const int left = w - 10 - 260, top = h / 2 - 220;
    if (!before.Read(client.x, client.window) || !client.x.Click(client.window.window, (w - 360) / 2 + 80, (h - 300) / 2 + 266))
        return why = "no click", false;
    if (!SettledOver(client, left, top, 260, 440, before)) return why = "no creation window", false;
    // The name box, the name, Create.
    if (!client.x.Click(client.window.window, left + 130, top + 101) || !LetATickPass(client)) return why = "no name box", false;
    // The refusal is tried in the same creation window, and its dialog is closed again before the
    // real name is typed.
    if (!refusedFirst.empty()) {
        TypeText(client, refusedFirst);
        if (!LetATickPass(client) || !before.Read(client.x, client.window) || !client.x.Click(client.window.window, left + 190, top + 414))
            return why = "no click", false;
        int okX = 0, okY = 0;
        // The dialog is found by what changed since the read taken before Create, and the place of
        // its OK comes back in okX and okY.
        if (!CentredDialogOk(client, before, okX, okY, 10000)) return why = "no refusal for " + refusedFirst + "\n" + client.Stderr(), false;
        // The whole log is searched from its start. A creation line with this name would mean that
        // the client asked the server instead of refusing by itself.
        if (client.process.FindInStderr("character creation " + refusedFirst, 0) != std::string::npos)
            return why = refusedFirst + " went to the server", false;
        if (!client.x.Click(client.window.window, okX, okY) || !LetATickPass(client)) return why = "no click", false;
    }
    TypeText(client, name);
    if (!LetATickPass(client)) return why = "the name was not taken", false;
    // The character screen has already logged this line when it first came, so only a line beyond
    // this count shows that it has come back.
    const size_t entries = client.process.CountInStderr("character platform 0: ");
    if (!client.x.Click(client.window.window, left + 190, top + 414)) return why = "no click", false;
    if (!client.process.WaitForStderr("character creation " + name + " -> 0", kHandStepWaitMs))
        return why = "the character was not made\n" + client.Stderr(), false;
    // Back on the character screen, which places its platforms again as it comes.
    if (!client.process.WaitForMoreInStderr("character platform 0: ", entries, kHandStepWaitMs) || !LetATickPass(client))
        return why = "no character screen after the creation\n" + client.Stderr(), false;
    return true;
}

// Presses Start on the character screen without choosing a character first. The walk counts as in
// the game only when the map login, the game frame and the trace of the set file on screen have
// all been logged.
bool StartByHand(ShownClient& client, std::string& why) {
    const CharacterScreen screen{client.window.width, client.window.height};
    if (!client.x.Click(client.window.window, screen.StartX(), screen.ButtonY())) return why = "no click", false;
    if (!client.process.WaitForStderr("map login 0xD101", kHandStepWaitMs) || !client.process.WaitForStderr("frame 3 current", kHandStepWaitMs) ||
        !client.process.WaitForStderr(kSetFileOnScreenTrace, kHandStepWaitMs))
        return why = "not in the game\n" + client.Stderr(), false;
    return true;
}

bool CloseGettingStartedHelp(ShownClient& client, std::string& why) {
    if (!client.process.WaitForStderr("window 311 open", kHandStepWaitMs)) return why = "no getting-started help\n" + client.Stderr(), false;
    const GettingStartedHelp help(client);
    // A click the first frames of the game take before the window is on screen is clicked again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each of the two clicks gets 15 seconds to close the window, and the second is made only
        // when the first brought no closing line.
        if (!client.x.Click(client.window.window, help.CloseX(), help.CloseY(), 1)) return why = "no click", false;
        if (client.process.WaitForStderr("window 311 closed", 15000)) return true;
    }
    return why = "the getting-started help did not close\n" + client.Stderr(), false;
}

// Takes a fresh walk all the way into the game. The account name serves as the password too. The
// steps stop at the first that fails, and why is that step's.
bool HandWalk::Begin(const std::string& name, std::string& why, const std::string& account) {
    if (!StartDemoWalk(client, root, why, 0) || !LogInByHand(client, account, account, why) ||
        !CreateCharacterByHand(client, name, why) || !StartByHand(client, why))
        return false;
    // The demo's line comes before the map login's answer, so it is in the log by now.
    return client.process.CountInStderr("is shown the getting-started help") == 0 || CloseGettingStartedHelp(client, why);
}

// The first request the client logged as left without an answer, such as "game 0x1513 (20 bytes)
// not answered", or an empty string when there is none. A walk can use it as a check at its end.
std::string HandWalk::Unanswered() {
    // Kept in a variable because the match refers into this text and is read after the search.
    const std::string log = client.Stderr();
    std::smatch line;
    return std::regex_search(log, line, std::regex(R"(game 0x[0-9A-F]{4} \(\d+ bytes\) not answered)")) ? line.str() : std::string();
}

// Holds the arrow key down for a number of client ticks, so the turn is measured in ticks and not
// in time. It stops early when a tick is not seen.
bool HandWalk::TurnCamera(bool right, int ticks) {
    const char* key = right ? "Right" : "Left";
    if (!client.x.SendKey(client.window.window, key, true)) return false;
    bool taken = true;
    for (int tick = 0; tick < ticks && taken; ++tick) taken = Tick();
    // The release is sent before taken is looked at: after a missed tick the key would otherwise
    // stay down and go on turning the camera.
    return client.x.SendKey(client.window.window, key, false) && taken;
}

// Walks to a spot of ground given as a place in the window, and returns once the walk has ended.
// All three counts are taken before the pointer moves.
bool HandWalk::WalkTo(int x, int y, std::string& why) {
    const size_t moves = Count("bytes) move ("), hovers = Count("hover "), walks = Count("local walk ended at ");
    if (!client.x.MovePointer(client.window.window, x, y) || !Tick()) return why = "the client took no key", false;
    // A new hover line means that the pointer rests on a figure, and the click would be meant for
    // it instead of the ground. The walk is given up before clicking.
    if (Count("hover ") != hovers) return why = "a figure under the pointer at " + std::to_string(x) + ", " + std::to_string(y), false;
    if (!client.x.Click(client.window.window, x, y, 1)) return why = "no click", false;
    // Both lines are needed: the move report shows that the click started a walk, the second that
    // the walk is over and the next step may click.
    if (!LoggedMore("bytes) move (", moves) || !LoggedMore("local walk ended at ", walks))
        return why = "the walk did not end\n" + client.Stderr(), false;
    return true;
}

// Walks up to a figure by clicking on it; dx and dy shift the place where it is looked for.
bool HandWalk::WalkUpTo(uint32_t npcType, int dx, int dy, std::string& why) {
    char hover[32];
    // The log names a figure by its type in eight hex digits, so 0x50003 becomes "entity
    // 0x00050003". Skipping the first 7 characters leaves "0x00050003" for the screenshot's name.
    std::snprintf(hover, sizeof hover, "entity 0x%08X", npcType);
    int x = 0, y = 0;
    // This takes dy ahead of dx, the other way round from this method's own parameters, as
    // RightClickEntity does in UseRow.
    if (!PointAtHover(client, hover, x, y, dy, dx)) {
        SaveShot(std::string("hand-not-found-") + (hover + 7));
        return why = std::string("not found: ") + hover + "\n" + client.Stderr(), false;
    }
    // Counted after the figure was found, so that nothing logged during the search passes for this
    // walk.
    const size_t moves = Count("bytes) move ("), walks = Count("local walk ended at ");
    if (!client.x.Click(client.window.window, x, y, 1)) return why = "no click", false;
    if (!LoggedMore("bytes) move (", moves) || !LoggedMore("local walk ended at ", walks))
        return why = std::string("the walk up to ") + hover + " did not end\n" + client.Stderr(), false;
    return true;
}

// Opens a figure's menu with a right click and picks the row of the given action. When captioned
// is given it tells whether the row showed lettering; a missing caption does not make the call
// fail.
bool HandWalk::UseRow(uint32_t npcType, int dx, int action, std::string& why, int dy, bool* captioned) {
    // Rows are looked for from this point of the log on, so a menu opened earlier cannot supply an
    // outdated click place.
    const size_t from = client.process.StderrSize();
    if (!RightClickEntity(client, npcType, why, dy, dx)) return why += "\n" + client.Stderr(), false;
    if (captioned) {
        // The row's trace gives its click place, the list's middle; its caption starts at the left.
        const std::string row = NpcMenuRowTrace(action);
        int x = 0, y = 0;
        *captioned = client.process.WaitUntil([&] { return client.process.FindInStderr(row, from) != std::string::npos; }, 10000);
        // The last such row is the one just opened. The place after it is parsed only if the row
        // was seen; otherwise at could be npos and the pointer would lie outside the text.
        const std::string log = client.Stderr();
        const size_t at = log.rfind(row);
        *captioned = *captioned && std::sscanf(log.c_str() + at + row.size(), "%d, %d", &x, &y) == 2 && Eventually([&] {
            WindowShot shot;
            if (!shot.Read(client.x, client.window)) return false;
            shot.SaveIfAsked("hand-menu-" + std::to_string(action));
            // Counts bright pixels in a band 181 wide and 13 high around the row. Blue is not
            // looked at, so white and yellow letters both count; more than 30 of the 2353 pixels
            // pass as a caption.
            int lettering = 0;
            for (int py = y - 6; py <= y + 6; ++py)
                for (int px = x - 140; px <= x + 40; ++px) {
                    const uint32_t p = shot.At(px, py);
                    lettering += (p >> 16 & 0xFF) > 170 && (p >> 8 & 0xFF) > 150 ? 1 : 0;
                }
            return lettering > 30;
        }, 5000);
    }
    if (!ClickNpcMenuRow(client, action, from, why)) return why += "\n" + client.Stderr(), false;
    return true;
}

// Opens the trade row of a figure's menu and finds where the shop window stands. The other shop
// methods click relative to that corner, so shop is only of use after this returned true.
bool HandWalk::OpenShop(uint32_t npcType, int dx, ShopAt& shop, std::string& why, int dy, int tradeRow) {
    if (!UseRow(npcType, dx, tradeRow, why, dy)) return false;
    const bool shown = Eventually([&] {
        WindowShot s;
        if (!s.Read(client.x, client.window)) return false;
        // Goes from the top down and takes the first row with 200 frame-coloured pixels side by
        // side as the window's top edge. A run complete at x = 611 began at 412, which becomes
        // shop.x. The 300 columns at the right edge are not searched.
        for (int y = 0; y < s.height; ++y) {
            int run = 0;
            for (int x = 0; x < s.width - 300; ++x) {
                run = WindowShot::Near(s.At(x, y), 0x2E3446, 3) ? run + 1 : 0;
                if (run == 200) {
                    shop.x = x - 199, shop.y = y;
                    return true;
                }
            }
        }
        return false;
    }, 10000);
    return shown || (why = "no shop window\n" + client.Stderr(), false);
}

// Buys by place on the page: cells count from 0, six to a row and 38 apart. Cell 8 is column 2 of
// row 1, clicked at shop.x + 104, shop.y + 94.
bool HandWalk::Buy(const ShopAt& shop, int cell, const char* count, std::string& why) {
    const size_t buys = Count("buy (");
    if (!client.x.Click(client.window.window, shop.x + 28 + 38 * (cell % 6), shop.y + 56 + 38 * (cell / 6), 1) || !Tick() ||
        !client.x.Click(client.window.window, shop.x + 40, shop.y + 311, 1))
        return why = "no click", false;
    // A null count types nothing, for goods bought without being asked how many; otherwise the
    // number is typed and confirmed with Return.
    if (count) {
        if (!Tick()) return why = "the client took no key", false;
        TypeText(client, count);
        TypeKeys(client, std::vector<const char*>{"Return"});
    }
    return LoggedMore("buy (", buys) || (why = "no purchase\n" + client.Stderr(), false);
}

// Buys by the goods' picture instead of a cell number, taking the first place where it is found.
bool HandWalk::BuyShown(const ShopAt& shop, const IconPicture& goods, const char* count, std::string& why) {
    std::vector<std::pair<int, int>> at;
    // The goods chosen last stand under the choice's highlight: bought again, they are where they were.
    if (m_lastGoods == &goods && m_lastShop.x == shop.x && m_lastShop.y == shop.y) at.push_back(m_lastAt);
    else if (!Eventually([&] { return !(at = Icons(shop.x + 8, shop.y + 36, 232, 196, goods)).empty(); }, 5000)) {
        SaveShot("hand-no-goods");
        return why = "no " + goods.File() + " on the shop's page", false;
    }
    // The goods are remembered by address, so only the same IconPicture object skips the search
    // next time; an equal copy is looked for again. ShopButton and CloseShop forget it.
    m_lastGoods = &goods, m_lastShop = shop, m_lastAt = at[0];
    const size_t buys = Count("buy (");
    if (!client.x.Click(client.window.window, at[0].first, at[0].second, 1) || !Tick() ||
        !client.x.Click(client.window.window, shop.x + 40, shop.y + 311, 1))
        return why = "no click", false;
    if (count) {
        if (!Tick()) return why = "the client took no key", false;
        TypeText(client, count);
        TypeKeys(client, std::vector<const char*>{"Return"});
    }
    if (LoggedMore("buy (", buys)) return true;
    SaveShot("hand-no-purchase");
    return why = "no purchase of " + goods.File() + "\n" + client.Stderr(), false;
}

bool HandWalk::ShopButton(const ShopAt& shop, int button, std::string& why) {
    // What the button does may change the page, so the next BuyShown has to search for its goods
    // again.
    m_lastGoods = nullptr;
    // The buttons stand 58 apart from the first one's middle at 39, counted from 0: button 2 is
    // clicked at shop.x + 155.
    if (!client.x.Click(client.window.window, shop.x + 39 + 58 * button, shop.y + 273, 1) || !Tick()) return why = "no click", false;
    return true;
}

bool HandWalk::CloseShop(const ShopAt& shop, std::string& why) {
    m_lastGoods = nullptr;
    if (!client.x.Click(client.window.window, shop.x + 220, shop.y + 311, 1) || !Tick()) return why = "no click", false;
    // The bags' colour at this spot means that they are still open after the shop closed, and the
    // key closes them. When the screen cannot be read they are left as they are.
    WindowShot shot;
    if (shot.Read(client.x, client.window) && WindowShot::Near(shot.At(client.window.width - 150, 300), 0x262D3C, 6))
        return ToggleBags(why);
    return true;
}

// Recycles a number of equal pieces from the bags, from opening the window to closing its result.
// The count starts at 10 and is only ever lowered, so pieces must lie between 1 and 10.
bool HandWalk::Recycle(const IconPicture& piece, int pieces, std::string& why) {
    constexpr uint32_t kServiceFrame = 0x286040;  // npcservice_frame.qtx
    const int w = client.window.width, h = client.window.height;
    const int left = (w - 300) / 2, top = (h - 264) / 2;
    // The merged bar's recycle button: the ninth of its column under the mini map (24 x 24, 30 apart
    // from 30 under the map, 32 in from its right edge).
    if (!Press(w - 4 - 32 + 12, 4 + 176 + 30 + 30 * 8 + 12)) return why = "no click", false;
    if (!Eventually([&] {
            WindowShot shot;
            return shot.Read(client.x, client.window) && shot.CountIn(kServiceFrame, 8, left, top, 300, 264) > 300 * 264 / 3;
        }, 10000))
        return why = "no recycle window\n" + client.Stderr(), false;
    // Its Recycle (10, 230; 64 x 22) turns to the recycle page; "-" (254, 70; 36 x 20) lowers its count.
    if (!Press(left + 42, top + 241) || !Tick() || !ToggleBags(why)) return why = "no click", false;
    // Each press waited for until the count's line ("10 items", right of the cells) reads anew; the
    // presses a few pixels apart, as a hand's are (two at one place would make a double click).
    for (int count = 10; count > pieces; --count) {
        // Read before each press, so that a change of more than 1 percent of the 90 x 20 count
        // area, over 18 pixels, belongs to that press.
        WindowShot before;
        if (!before.Read(client.x, client.window) || !Press(left + 264 + 8 * (count % 3), top + 80)) return why = "no click", false;
        if (!Eventually([&] {
                WindowShot now;
                return now.Read(client.x, client.window) && ChangedShare(client, now, before, left + 200, top + 42, 90, 20) > 0.01;
            }, 5000))
            return why = "the count stays at " + std::to_string(count), false;
    }
    // The places are read once, before the first piece is carried. Piece k is then taken from the
    // k-th place, which relies on the others staying put meanwhile.
    std::vector<std::pair<int, int>> bag;
    if (!Eventually([&] { return int((bag = BagIcons(piece)).size()) >= pieces; }, 10000))
        return why = std::to_string(bag.size()) + " " + piece.File() + " in the bags", false;
    for (int k = 0; k < pieces; ++k) {
        // The cells stand five to a row, 38 apart: piece 7 goes to column 2 of row 1, at left +
        // 90, top + 78, and is dropped on the cell's middle, 16 further in.
        const int cellX = left + 14 + 38 * (k % 5), cellY = top + 40 + 38 * (k / 5);
        if (!Carry(bag[size_t(k)].first, bag[size_t(k)].second, cellX + 16, cellY + 16)) return why = "no carry", false;
        if (!Eventually([&] { return Shows(piece, cellX, cellY, 32, 32); }, 15000))
            return why = "the piece is not on cell " + std::to_string(k) + "\n" + client.Stderr(), false;
    }
    SaveShot("hand-recycle-cells");
    // All three are counted before Recycle is pressed, since the result window can open soon after
    // the request.
    const size_t recycled = Count("bytes) recycling ("), results = Count(WindowOpenTrace(478)), closed = Count(WindowClosedTrace(478));
    // Recycle (154, 230), shown once the count's cells are filled.
    if (!Press(left + 186, top + 241)) return why = "no click", false;
    if (!LoggedMore("bytes) recycling (", recycled)) return why = "nothing recycled\n" + client.Stderr(), false;
    // The window closes and the result window (Recycle_result.ui, 220 x 110, centred) shows what came:
    // its OK (75, 80; 70 x 22) closes it.
    if (!client.process.WaitForMoreInStderr(WindowOpenTrace(478), results, kHandStepWaitMs))
        return why = "no result window\n" + client.Stderr(), false;
    SaveShot("hand-recycle-result");
    if (!Press((w - 220) / 2 + 110, (h - 110) / 2 + 91) ||
        !client.process.WaitForMoreInStderr(WindowClosedTrace(478), closed, kHandStepWaitMs))
        return why = "the result window stays\n" + client.Stderr(), false;
    return true;
}

// The same key opens and closes the bags, so the caller must know their state. Only the key's
// arrival is waited for, not the window, which is why Recycle goes on looking until the pieces
// show.
bool HandWalk::ToggleBags(std::string& why) {
    return PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down") || (why = "the bags' key was not taken", false);
}

}  // namespace kit
