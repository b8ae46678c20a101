// The demo server's links as a server's: hostile or idle connections (garbage on a gate, silent web
// connections, a link that says hello and nothing more) leave a legitimate client's login answered
// within a second and hold nothing for long; every ID makes an account of its own, so eight
// accounts play at once; and the gate lists characters only to a session a web login opened.
#include "support/DemoServerLink.h"
#include "support/LoadClient.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// A connection from a loopback address of its own (127.0.0.N): another machine, as the web listener
// sees it. -1 when it could not be made.
int ConnectFrom(uint8_t lastByte, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000000u | lastByte);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

// Web connections that never finish a request, `each` from every one of `addresses` addresses
// (127.0.0.2 on): every second one trickles the start of a TLS hello, a byte every 1.5 s, the others
// say nothing, and each one the server ends is opened again at once.
class StalledWebClients {
public:
    StalledWebClients(uint16_t port, int addresses, int each) : m_port(port) {
        for (int a = 0; a < addresses; ++a)
            for (int i = 0; i < each; ++i) m_links.push_back(Link{uint8_t(2 + a), i % 2 == 1});
        m_thread = std::thread([this] { Run(); });
    }
    ~StalledWebClients() {
        m_stop = true;
        m_thread.join();
        for (const Link& link : m_links)
            if (link.fd >= 0) ::close(link.fd);
    }
    // Connections made so far, and how many of them are open now.
    size_t Made() const { return m_made; }
    size_t Open() const { return m_open; }

private:
    struct Link {
        uint8_t address = 0;
        bool trickles = false;
        int fd = -1;
        size_t sent = 0;
        SteadyClock::time_point nextByte{};
    };
    void Run() {
        // A TLS record head that promises a hello of 512 bytes, then the hello's first bytes.
        static const uint8_t kHello[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xFC, 0x03, 0x03};
        while (!m_stop) {
            const SteadyClock::time_point now = SteadyClock::now();
            std::vector<pollfd> fds;
            size_t open = 0;
            for (Link& link : m_links) {
                if (link.fd < 0 && (link.fd = ConnectFrom(link.address, m_port)) >= 0) {
                    ++m_made;
                    link.sent = 0;
                    link.nextByte = now + std::chrono::milliseconds(1500);
                }
                if (link.fd >= 0 && link.trickles && now >= link.nextByte) {
                    const uint8_t byte = kHello[link.sent++ % sizeof kHello];
                    [[maybe_unused]] const ssize_t n = ::send(link.fd, &byte, 1, MSG_NOSIGNAL);
                    link.nextByte = now + std::chrono::milliseconds(1500);
                }
                open += link.fd >= 0;
                fds.push_back(pollfd{link.fd, POLLIN, 0});
            }
            m_open = open;
            ::poll(fds.data(), fds.size(), 100);
            char sink[512];
            for (size_t k = 0; k < fds.size(); ++k)
                if (fds[k].fd >= 0 && fds[k].revents && ::recv(fds[k].fd, sink, sizeof sink, MSG_DONTWAIT) <= 0) {
                    ::close(fds[k].fd);
                    m_links[k].fd = -1;
                }
        }
    }
    uint16_t m_port;
    std::vector<Link> m_links;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_made{0}, m_open{0};
    std::thread m_thread;
};

// However many web connections idle or trickle, from one other address or from many, and reconnect
// as they are cut, a player's web login (from its own address) goes on being answered at once, round
// after round of their whole-request limit: 256 of them took every place, and a login failed at once
// as long as they kept coming back.
TEST(DemoServerLinks, WebConnectionsThatIdleOrTrickleAndComeBackLeaveEveryLoginAnswered) {
    struct Case {
        const char* what;
        int addresses, each;
    };
    const Case cases[] = {{"300 from one address", 1, 300}, {"40 from each of ten addresses", 10, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DemoServer demo;
        demo.developerGate = false;
        std::string why;
        ASSERT_TRUE(demo.Start({"--max-clients", "2"}, why)) << why;
        const std::string base = demo.Base();
        const uint16_t web = uint16_t(std::stoi(base.substr(base.rfind(':') + 1, base.find('/', 8) - base.rfind(':') - 1)));
        const uint16_t gate = kit::GatePorts(demo).at(0);
        StalledWebClients stalled(web, c.addresses, c.each);
        ASSERT_TRUE(kit::Eventually([&] { return stalled.Made() >= size_t(c.addresses * c.each); }, 20000));
        // Logins across more than one round of the connections' whole-request limit (8 s).
        for (int round = 0; round < 4; ++round) {
            const double ms = TimedLogin(demo, gate, "player", why);
            EXPECT_GE(ms, 0) << why << " (round " << round << ", " << stalled.Open() << " stalled open)";
            // Well inside the whole-request limit a stalled place waits out (a login held behind them took
            // up to 8 s); a busy machine's login takes a second or so of its own.
            EXPECT_LT(ms, 4000) << "round " << round;
            std::this_thread::sleep_for(std::chrono::seconds(3));  // the span covered, not a wait for something
        }
        EXPECT_GT(stalled.Made(), size_t(c.addresses * c.each)) << "the stalled connections were never cut";
    }
}

// The demo's resident memory also holds what its allocator keeps: under AddressSanitizer the blocks
// freed wait in its quarantine (256 MiB on 64-bit unless set otherwise) before they are used again.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVEL_DEMO_LINKS_ASAN 1
#endif
#endif
#if defined(KAVEL_DEMO_LINKS_ASAN) || defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerQuarantineKiB = 256 * 1024;
#else
constexpr long kSanitizerQuarantineKiB = 0;
#endif

// A player whose client stops reading while another shouts on and on: its link is cut once what
// waits for it passes the bound, the demo's memory stays bounded and the shouter plays on. What a
// client that does not read was owed grew without end (0.12 MB a second while 49 others walked).
TEST(DemoServerLinks, APlayerWhoStopsReadingIsCutOnceItsQueuePassesTheBound) {
    DemoServer demo;
    demo.developerGate = false;
    std::string why;
    ASSERT_TRUE(demo.Start({"--max-clients", "2"}, why)) << why;
    std::vector<kit::LoadPlayer> players;
    ASSERT_TRUE(kit::EnterLoadPlayers(demo, 2, "reader", players, why)) << why << "\n" << demo.process.Stderr();
    kit::LoadPlayer& shouter = players[0];
    kit::LoadPlayer& silent = players[1];
    // The load clients' characters are named by their accounts.
    const std::string shouterName = "Load" + std::to_string(shouter.session.accountNumber),
                      silentName = "Load" + std::to_string(silent.session.accountNumber);
    // The silent client's socket takes little, so what the demo owes it waits on the demo's side.
    int buffer = 4096;
    ::setsockopt(silent.link->Fd(), SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    const long before = ResidentKiB(demo.process.Pid());
    // Shouts of 160 characters (heard on the whole map), 32 in one write.
    const std::string line(160, 'x');
    const std::string body = kit::LeBytes().U32(uint32_t(shouter.character)).U16(uint16_t(line.size())).U16(0).U8(0)
                                 .U8(0).U8(0).Str() + line;
    std::string batch;
    for (int i = 0; i < 32; ++i) batch += kit::LeBytes().U16(0x1F04).U16(uint16_t(body.size())).Str() + body;
    // The shouter reads what comes as a client does, and hears itself: a batch goes once the last
    // one was heard, so that the demo is not behind the shouter.
    const int shouterFd = shouter.link->Fd();
    size_t echoes = 0;
    auto hear = [&] { echoes += shouter.link->DropWhatCame(0x1F04); };
    bool cut = false;
    long most = 0;
    size_t searched = 0;
    for (int round = 0; round < 20000 && !cut; ++round) {
        for (size_t sent = 0; sent < batch.size();) {
            const ssize_t n = ::send(shouterFd, batch.data() + sent, batch.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            ASSERT_TRUE(n > 0 || errno == EAGAIN) << "the shouter's link ended";
            if (n > 0) sent += size_t(n);
            hear();
            if (n > 0) continue;
            // The demo logs every request: its log is read on, or it waits on it.
            demo.process.StderrSize();
            pollfd p{shouterFd, POLLIN | POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
        const SteadyClock::time_point until = SteadyClock::now() + std::chrono::seconds(10);
        for (hear(); echoes < size_t(round + 1) * 32; hear()) {
            ASSERT_LT(SteadyClock::now(), until) << "the shouts were not heard";
            demo.process.StderrSize();
            pollfd p{shouterFd, POLLIN, 0};
            ::poll(&p, 1, 100);
        }
        const size_t size = demo.process.StderrSize();
        cut = demo.process.FindInStderr(" cut: the client read nothing", searched) != std::string::npos;
        ASSERT_EQ(demo.process.FindInStderr(shouterName + " cut: ", 0), std::string::npos) << "the shouter was cut";
        searched = size > 200 ? size - 200 : 0;
        if (round % 8 == 0) most = std::max(most, ResidentKiB(demo.process.Pid()) - before);
    }
    ASSERT_TRUE(cut) << "the silent client was never cut";
    EXPECT_NE(demo.process.FindInStderr(silentName + " cut: ", 0), std::string::npos);
    EXPECT_LT(most, 32 * 1024 + kSanitizerQuarantineKiB) << "what waited for it grew to " << most << " KiB";
    EXPECT_TRUE(EndedWithin(silent.link->Fd(), 10000)) << "its link was not ended";
    // The shouter is still served.
    std::vector<double> micros;
    EXPECT_TRUE(kit::AskEach(players, 1, micros)) << "the shouter is not answered\n" << [&demo] {
        // What the demo said, its request lines left out.
        std::string lines;
        const std::string all = demo.process.Stderr();
        for (size_t at = 0; at < all.size();) {
            const size_t end = std::min(all.find('\n', at), all.size());
            if (all.compare(at, 23, "demoserver: game 0x1F04") != 0) lines += all.substr(at, end - at + 1);
            at = end + 1;
        }
        return lines.substr(lines.size() > 3000 ? lines.size() - 3000 : 0);
    }();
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
