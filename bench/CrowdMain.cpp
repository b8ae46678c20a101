// kavel-crowd, the measuring scripts' crowd and moving player (a link to kavel-bench, started by that
// name; scripts/measure-frame.sh and scripts/measure-memory.sh run it beside the client):
//   kavel-crowd [--players SERVER_LINES COUNT] [--move CLIENT_PID]
// --players: COUNT load players of the test kit (kit::EnterLoadPlayers) log in to the demo server whose
// printed lines (its standard output: the setvariable lines and the "gates" line) are in SERVER_LINES,
// each on a gate of its own after the first (the measured client's), and walk about the start point as
// a crowd does (kit::CrowdWalk: every 1.5 s to a random point within 500 of it). --move: the running
// client's window (on the display in its environment) gets the auto-run key and the Left arrow held,
// so that the player runs a circle in town while the camera turns. "crowd: ready" on standard output
// once both are under way; then it runs until SIGTERM or SIGINT, and lets the arrow go at its end.
#include "support/ClientProcess.h"
#include "support/DemoServerLink.h"
#include "support/LoadClient.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kavelbench {

namespace {

std::atomic<bool> g_stop{false};

void Stop(int) { g_stop = true; }

// The demo server's printed lines, as kit::DemoServer::Start reads them; the first gate left out.
bool ReadServerLines(const std::string& path, kit::DemoServer& demo, std::string& why) {
    std::ifstream in(path);
    if (!in) return why = "no server lines in " + path, false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, name, value;
        words >> word;
        if (word == "setvariable" && words >> name >> value) demo.settings[name] = value;
        for (unsigned port; word == "gates" && words >> port;) demo.gatePorts.push_back(uint16_t(port));
    }
    if (!demo.settings.count("LoginAddress") || !demo.settings.count("LoginCaFile"))
        return why = path + " names no login address", false;
    if (demo.gatePorts.empty()) return why = path + " lists no gates", false;
    demo.gatePorts.erase(demo.gatePorts.begin());
    return true;
}

// A variable of another process's environment ("" when it has none).
std::string EnvironmentOf(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry.compare(0, name.size() + 1, name + "=") == 0) return entry.substr(name.size() + 1);
    return std::string();
}

}  // namespace

int CrowdMain(int argc, char** argv) {
    std::string lines;
    size_t count = 0;
    pid_t client = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--players") == 0 && i + 2 < argc) {
            lines = argv[++i];
            count = size_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--move") == 0 && i + 1 < argc) {
            client = pid_t(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: kavel-crowd [--players SERVER_LINES COUNT] [--move CLIENT_PID]\n");
            return 2;
        }
    }
    signal(SIGTERM, Stop);
    signal(SIGINT, Stop);
    signal(SIGPIPE, SIG_IGN);

    kit::DemoServer demo;
    std::vector<kit::LoadPlayer> players;
    std::string why;
    if (count > 0 && (!ReadServerLines(lines, demo, why) || !kit::EnterLoadPlayers(demo, count, "crowd", players, why))) {
        std::fprintf(stderr, "kavel-crowd: %s\n", why.c_str());
        return 1;
    }
    // The X session takes the client's display and its authority from the client's environment.
    std::unique_ptr<kit::X11Session> x;
    kit::X11WindowInfo window{};
    if (client > 0) {
        const std::string display = EnvironmentOf(client, "DISPLAY"), authority = EnvironmentOf(client, "XAUTHORITY");
        if (!authority.empty()) setenv("XAUTHORITY", authority.c_str(), 1);
        x = std::make_unique<kit::X11Session>(display);
        if (!x->IsOpen() || !x->WaitForViewableWindow(client, 10000, window)) {
            std::fprintf(stderr, "kavel-crowd: no window of process %d on display \"%s\"\n", int(client), display.c_str());
            return 1;
        }
        // The auto-run key (the player runs where the camera looks), then the arrow held: a circle.
        if (!x->SendKey(window.window, "Num_Lock", true) || !x->SendKey(window.window, "Num_Lock", false) ||
            !x->SendKey(window.window, "Left", true)) {
            std::fprintf(stderr, "kavel-crowd: the keys did not reach the client's window\n");
            return 1;
        }
    }
    std::printf("crowd: ready (%zu players walking%s)\n", players.size(), client > 0 ? ", the player running and turning" : "");
    std::fflush(stdout);
    bool walked = true;
    if (!players.empty())
        walked = kit::WalkLoadPlayers(players, kit::CrowdWalk{}, [] { return !g_stop.load(); });
    while (walked && !g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (x) x->SendKey(window.window, "Left", false);
    if (!walked) std::fprintf(stderr, "kavel-crowd: a load player's link closed\n");
    return walked ? 0 : 1;
}

}  // namespace kavelbench
