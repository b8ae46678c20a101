// The demo server's links as a server's: hostile or idle connections (garbage on a gate, silent web
// connections, a link that says hello and nothing more) leave a legitimate client's login answered
// within a second and hold nothing for long; every ID makes an account of its own, so eight
// accounts play at once; and the gate lists characters only to a session a web login opened.
#include "support/DemoServerLink.h"
#include "support/LoadClient.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::DemoServer;
using kit::GameLink;
using kit::WebSession;
using SteadyClock = std::chrono::steady_clock;

double MsSince(SteadyClock::time_point since) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - since).count();
}

// The demo's resident memory in KiB (0 when it cannot be read).
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// A legitimate player's login from the web to its character list on the gate; its time in ms
// (a negative time when it failed, with why).
double TimedLogin(DemoServer& demo, uint16_t gate, const std::string& id, std::string& why) {
    const SteadyClock::time_point start = SteadyClock::now();
    WebSession session;
    if (!kit::WebLogin(demo, id, "pw-" + id, session, why)) return -1;
    GameLink link(gate);
    std::map<int32_t, std::string> listed;
    if (!link.Ok() || !link.Gate(listed, &session)) return why = "no character list on the gate", -1;
    return MsSince(start);
}

// True when the peer ends the connection (end of stream or a reset) within the time.
bool EndedWithin(int fd, int timeoutMs) {
    const SteadyClock::time_point until = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    char sink[4096];
    for (;;) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0) return false;
        if (::recv(fd, sink, sizeof sink, 0) <= 0) return true;
    }
}

// A raw link that sends the gate hello and reads its answer (the key field), then nothing more.
int SaysHello(uint16_t gate) {
    const int fd = kit::Connect(gate);
    const uint8_t hello[4] = {0x01, 0x20, 0, 0};
    if (fd < 0 || ::send(fd, hello, sizeof hello, MSG_NOSIGNAL) != 4) return fd;
    std::vector<uint8_t> answer;
    char buffer[512];
    while (answer.size() < 4 + 172) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.insert(answer.end(), buffer, buffer + n);
    }
    EXPECT_EQ(answer.size(), 4u + 172) << "the hello is answered";
    return fd;
}

// The first server of the list shows it free (load 20) again.
bool FirstGateFree(DemoServer& demo, uint16_t gate) {
    return kit::Eventually([&] {
        return demo.Post("/KavelAuth/ServerListall5.asp?id=x", "").find("|127.0.0.1|" + std::to_string(gate) + "|1|1|1|20|") !=
               std::string::npos;
    }, 5000);
}

struct Hostile {
    const char* what;
    // Done to a started demo before the legitimate login; returns the gate that login uses.
    std::function<uint16_t(DemoServer&, std::vector<int>& held)> before;
};

TEST(DemoServerLinks, HostileOrIdleConnectionsLeaveALegitimateLoginAnsweredWithinASecond) {
    auto webPort = [](DemoServer& demo) {
        const std::string base = demo.Base();
        return uint16_t(std::stoi(base.substr(base.rfind(':') + 1, base.find('/', 8) - base.rfind(':') - 1)));
    };
    const Hostile cases[] = {
        {"16 MiB of garbage on a gate, then the same gate",
         [](DemoServer& demo, std::vector<int>&) {
             const uint16_t gate = kit::GatePorts(demo).at(0);
             const int fd = kit::Connect(gate);
             std::mt19937 random(195);
             std::vector<uint8_t> chunk(64 * 1024);
             const long before = ResidentKiB(demo.process.Pid());
             size_t sent = 0;
             for (; sent < 16u << 20; sent += chunk.size()) {
                 for (uint8_t& b : chunk) b = uint8_t(random());
                 if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) != ssize_t(chunk.size())) break;
             }
             EXPECT_LT(sent, size_t(16u << 20)) << "the link was ended before it was all sent";
             EXPECT_TRUE(EndedWithin(fd, 5000));
             ::close(fd);
             EXPECT_LT(ResidentKiB(demo.process.Pid()) - before, 16 * 1024) << "memory stays bounded";
             // The gate is free again once the demo let the link go.
             EXPECT_TRUE(FirstGateFree(demo, gate));
             return gate;
         }},
        {"an idle web connection",
         [&](DemoServer& demo, std::vector<int>& held) {
             held.push_back(kit::Connect(webPort(demo)));
             return kit::GatePorts(demo).at(0);
         }},
        {"200 idle web connections",
         [&](DemoServer& demo, std::vector<int>& held) {
             for (int i = 0; i < 200; ++i) held.push_back(kit::Connect(webPort(demo)));
             return kit::GatePorts(demo).at(0);
         }},
        {"a hello and then silence on the first gate",
         [](DemoServer& demo, std::vector<int>& held) {
             const std::vector<uint16_t> gates = kit::GatePorts(demo);
             held.push_back(SaysHello(gates.at(0)));
             return gates.at(1);
         }},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        DemoServer demo;
        demo.developerGate = false;
        std::string why;
        ASSERT_TRUE(demo.Start({"--max-clients", "2"}, why)) << why;
        std::vector<int> held;
        const uint16_t gate = c.before(demo, held);
        for (int fd : held) EXPECT_GE(fd, 0);
        const double ms = TimedLogin(demo, gate, "player", why);
        EXPECT_GE(ms, 0) << why << "\n" << demo.process.Stderr();
        EXPECT_LT(ms, 1000);
        for (int fd : held) ::close(fd);
    }
}

TEST(DemoServerLinks, ALinkThatSaysHelloAndNothingMoreIsClosedAndItsGateServesTheNext) {
    DemoServer demo;
    demo.developerGate = false;
    std::string why;
    ASSERT_TRUE(demo.Start({"--max-clients", "1"}, why)) << why;
    const uint16_t gate = kit::GatePort(demo);
    const int silent = SaysHello(gate);
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_TRUE(EndedWithin(silent, 15000));
    EXPECT_GT(MsSince(start), 5000) << "a client has its time to log in";
    ::close(silent);
    ASSERT_TRUE(FirstGateFree(demo, gate));
    EXPECT_GE(TimedLogin(demo, gate, "next", why), 0) << why;
}

TEST(DemoServerLinks, EightPlayersOfEightAccountsPlayAtOnceAndANinthIsToldTheServiceIsBusy) {
    DemoServer demo;
    demo.developerGate = false;
    std::string why;
    ASSERT_TRUE(demo.Start({"--max-clients", "8"}, why)) << why;
    ASSERT_EQ(demo.gatePorts.size(), 8u);
    std::vector<kit::LoadPlayer> players;
    ASSERT_TRUE(kit::EnterLoadPlayers(demo, 8, "player", players, why)) << why << "\n" << demo.process.Stderr();
    std::set<int32_t> accounts, characters;
    for (const kit::LoadPlayer& p : players) accounts.insert(p.session.accountNumber), characters.insert(p.character);
    EXPECT_EQ(accounts.size(), 8u);
    EXPECT_EQ(characters.size(), 8u);
    std::vector<double> micros;
    ASSERT_TRUE(kit::AskEach(players, micros)) << "every player in the game is answered\n" << demo.process.Stderr();
    EXPECT_EQ(demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=ninth&passwd=pw&ver=1&test=0&code=0&pcode=0"), "-1000");
}

TEST(DemoServerLinks, TheGateListsCharactersOnlyToASessionAWebLoginOpened) {
    DemoServer demo;
    demo.developerGate = false;
    std::string why;
    ASSERT_TRUE(demo.Start({"--max-clients", "1"}, why)) << why;
    WebSession gm, other;
    ASSERT_TRUE(kit::WebLogin(demo, "gm", "gm", gm, why)) << why;
    ASSERT_TRUE(kit::WebLogin(demo, "other", "pw", other, why)) << why;
    WebSession forged = gm;
    forged.key[5] = forged.key[5] == 'a' ? 'b' : 'a';
    WebSession borrowed = other;
    borrowed.id = "gm";  // another account's session under the GM's ID
    WebSession wrongNumber = gm;
    wrongNumber.accountNumber = other.accountNumber;
    struct Refused {
        const char* what;
        std::vector<uint8_t> body;
    };
    const Refused refused[] = {
        {"no web login", kit::GateLoginBody(nullptr)},
        {"a forged key", kit::GateLoginBody(&forged)},
        {"another account's session", kit::GateLoginBody(&borrowed)},
        {"another account's number", kit::GateLoginBody(&wrongNumber)},
        {"a short body", std::vector<uint8_t>(70, 0)},
    };
    const uint16_t gate = kit::GatePort(demo);
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<GameLink> link;
        std::vector<uint8_t> answer;
        ASSERT_TRUE(kit::Eventually([&] {
            link = std::make_unique<GameLink>(gate);
            return link->Ok() && link->Ask(0x2001, {}, answer);
        }, 10000));
        ASSERT_TRUE(link->Ask(0xE001, r.body, answer));
        ASSERT_GE(answer.size(), 4u);
        EXPECT_NE(kit::LeView(answer).I32(0), 0);
        EXPECT_FALSE(link->Ask(0xE002, {}, answer)) << "no character list, the link is ended";
    }
    // The GM's own session lists the GM's character.
    std::unique_ptr<GameLink> link;
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(kit::Eventually([&] {
        link = std::make_unique<GameLink>(gate);
        return link->Ok() && link->Gate(listed, &gm);
    }, 10000)) << demo.process.Stderr();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.begin()->second, "Warden");
}

// A stop is not held by links that say nothing: silent web connections are cut short, and a gate
// link waiting for its login is let go.
TEST(DemoServerLinks, AServerStoppedWithSilentLinksEndsAtOnce) {
    DemoServer demo;
    demo.developerGate = false;
    std::string why;
    ASSERT_TRUE(demo.Start({"--max-clients", "1"}, why)) << why;
    const std::string base = demo.Base();
    const uint16_t web = uint16_t(std::stoi(base.substr(base.rfind(':') + 1)));
    std::vector<int> held;
    for (int i = 0; i < 5; ++i) held.push_back(kit::Connect(web));
    held.push_back(SaysHello(kit::GatePort(demo)));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("gate 0x2001") != std::string::npos; }, 5000));
    const auto start = SteadyClock::now();
    ASSERT_EQ(::kill(demo.process.Pid(), SIGTERM), 0);
    int code = -1;
    ASSERT_TRUE(demo.process.WaitForExit(5000, code));
    EXPECT_EQ(code, 0);
    EXPECT_LT(MsSince(start), 1000) << demo.process.Stderr();
    for (int fd : held) ::close(fd);
}

// The times a process's threads went to sleep of their own (their voluntary context switches).
long Sleeps(pid_t pid) {
    long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
    return total;
}

// With a player in the game who asks nothing, the server wakes only for what is due (a wolf's walk,
// mana, a resident's step or line), a time or two a second: no thread looks again at an interval of
// its own (a session's 50 ms poll, the residents' and the web listener's 20 ms made some 120 a second).
TEST(DemoServerLinks, AnIdlePlayerLeavesTheServerAsleepUntilSomethingIsDue) {
    DemoServer demo;
    demo.developerGate = false;
    std::string why;
    ASSERT_TRUE(demo.Start({"--max-clients", "2"}, why)) << why;
    std::vector<kit::LoadPlayer> players;
    ASSERT_TRUE(kit::EnterLoadPlayers(demo, 1, "idle", players, why)) << why << "\n" << demo.process.Stderr();
    const long before = Sleeps(demo.process.Pid());
    const SteadyClock::time_point start = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the span measured, not a wait for something
    const double perSecond = double(Sleeps(demo.process.Pid()) - before) / (MsSince(start) / 1000);
    EXPECT_LT(perSecond, 10) << demo.process.Stderr();
    // Still awake to a request.
    std::vector<double> micros;
    EXPECT_TRUE(kit::AskEach(players, micros));
}

// The ID's password may come by the environment (the script's way: off every process list); it
// guards the account as a typed one does and is not logged.
TEST(DemoServerLinks, TheAccountsPasswordFromTheEnvironmentGuardsIt) {
    DemoServer demo;
    demo.environment = {{"KAVEL_DEMO_PASSWORD", "from-env"}};
    std::string why;
    ASSERT_TRUE(demo.Start({"--id", "carol"}, why)) << why;
    WebSession session;
    EXPECT_TRUE(kit::WebLogin(demo, "carol", "from-env", session, why)) << why;
    EXPECT_FALSE(kit::WebLogin(demo, "carol", "demo", session, why));
    EXPECT_EQ(demo.process.Stderr().find("from-env"), std::string::npos);
}

}  // namespace
