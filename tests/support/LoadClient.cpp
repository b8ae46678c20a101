/*
 * Puts many players into a demo world and measures how long each waits for an answer, with a plain
 * echo server as the yardstick. EnterLoadPlayers must come first: AskEach and WalkLoadPlayers use
 * the links it opened without checking them. Both timing loops work alike: they send on every
 * link, then poll the unanswered ones and note each time as the bytes arrive, under one deadline
 * for the round. The echo side sends a frame of the same length, so that the two sets of figures
 * can be compared.
 */
#include "support/LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <random>
#include <atomic>
#include <chrono>
#include <mutex>

namespace kit {
namespace {

using SteadyClock = std::chrono::steady_clock;
// One limit for a whole round of answers in both AskEach loops; Echo applies it anew to each wait.
constexpr int kAnswerWaitMs = 10000;

double MicrosSince(SteadyClock::time_point since) {
    return std::chrono::duration<double, std::micro>(SteadyClock::now() - since).count();
}

std::vector<uint8_t> LoadRequestBody() { return std::vector<uint8_t>(4, 0); }

// The request's frame as it goes on the wire (its body enciphered by the link: the same length).
std::string LoadRequestFrame() {
    const std::vector<uint8_t> body = LoadRequestBody();
    // The id 0x8004 and the length 4 give the bytes 04 80 04 00, and the body adds four zeros: 8
    // bytes in all.
    return LeBytes().U16(kLoadRequest).U16(uint16_t(body.size())).Str() + std::string(body.begin(), body.end());
}

// Each step feeds the next: the web login fills the session that the gate call takes, the gate's
// list gives the character, and entering needs that character.
bool EnterOne(DemoServer& demo, uint16_t port, const std::string& account, LoadPlayer& player, std::string& why) {
    if (!WebLogin(demo, account, account + "-pw", player.session, why)) return false;
    player.link = std::make_unique<GameLink>(port);
    std::map<int32_t, std::string> listed;
    if (!player.link->Ok() || !player.link->Gate(listed, &player.session)) return why = "no gate for " + account, false;
    // The map is ordered, so an account with several characters gets the one with the lowest key;
    // 0 stands for none and leads to Create.
    player.character = listed.empty() ? 0 : listed.begin()->first;
    // A name of letters and digits only: the account's number.
    if (!player.character && player.link->Create("Load" + std::to_string(player.session.accountNumber), player.character) != 0)
        return why = "no character made for " + account, false;
    int64_t money = 0;
    if (!player.link->Enter(player.character, money)) return why = "not in the game: " + account, false;
    return true;
}

}  // namespace

bool EnterLoadPlayers(DemoServer& demo, size_t count, const std::string& prefix, std::vector<LoadPlayer>& players,
                      std::string& why, size_t atOnce) {
    // Checked before a thread starts, since player i takes gatePorts[i].
    if (demo.gatePorts.size() < count) return why = "the demo has " + std::to_string(demo.gatePorts.size()) + " gates", false;
    players.clear();
    // Sized in full before the threads start and not resized while they run, so each thread can
    // fill its own element without a lock.
    players.resize(count);
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::string failed;
    std::vector<std::thread> workers;
    // At least one thread and otherwise no more than count: atOnce 8 with 3 players starts 3. A
    // count of 0 starts one that finds no work.
    for (size_t w = 0; w < std::max<size_t>(1, std::min(atOnce, count)); ++w)
        workers.emplace_back([&] {
            // The atomic counter hands an index to one thread only; a thread ends when it draws a
            // number at or past count.
            for (size_t i; (i = next++) < count;) {
                std::string own;
                if (!EnterOne(demo, demo.gatePorts[i], prefix + std::to_string(i + 1), players[i], own)) {
                    std::lock_guard<std::mutex> hold(lock);
                    // Only the first failure is kept. The other players still go on entering, so
                    // some may be in the game when the function returns false.
                    if (failed.empty()) failed = own;
                }
            }
        });
    for (std::thread& t : workers) t.join();
    // After the joins no thread can touch failed, so it is read without the lock.
    if (!failed.empty()) return why = failed, false;
    return true;
}

bool AskEach(std::vector<LoadPlayer>& players, std::vector<double>& micros) { return AskEach(players, players.size(), micros); }

bool AskEach(std::vector<LoadPlayer>& players, size_t count, std::vector<double>& micros) {
    count = std::min(count, players.size());
    micros.assign(count, 0.0);
    std::vector<SteadyClock::time_point> sent(count);
    for (size_t i = 0; i < count; ++i) {
        // The clock is read before the send, so the figure includes the send itself.
        sent[i] = SteadyClock::now();
        if (!players[i].link->Send(kLoadRequest, LoadRequestBody())) return false;
    }
    // Each answer is timed when its bytes are there, not in the players' order.
    std::vector<size_t> waiting(count);
    for (size_t i = 0; i < waiting.size(); ++i) waiting[i] = i;
    // Set once, after the last send: a slow answer leaves less time for the others instead of
    // extending the round.
    const SteadyClock::time_point until = SteadyClock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    std::vector<uint8_t> answer;
    while (!waiting.empty()) {
        std::vector<pollfd> fds;
        // Built anew in the order of waiting, so that fds[k] belongs to player waiting[k] below.
        for (size_t i : waiting) fds.push_back(pollfd{players[i].link->Fd(), POLLIN, 0});
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count());
        if (left <= 0 || ::poll(fds.data(), fds.size(), left) <= 0) return false;
        std::vector<size_t> still;
        for (size_t k = 0; k < waiting.size(); ++k) {
            const size_t i = waiting[k];
            // When NextIfThere answers false the player stays in the list and is polled again.
            if (fds[k].revents && players[i].link->NextIfThere(kLoadRequest, answer)) micros[i] = MicrosSince(sent[i]);
            else still.push_back(i);
        }
        waiting.swap(still);
    }
    return true;
}

bool WalkLoadPlayers(std::vector<LoadPlayer>& players, const CrowdWalk& walk, const std::function<bool()>& keepOn) {
    struct Walker {
        float x, z;
        SteadyClock::time_point due;
    };
    std::mt19937 random(walk.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // At least 1 ms: with a step of 0 the loop that moves due past now would never end.
    const auto every = std::chrono::milliseconds(std::max(1, walk.everyMs));
    std::vector<Walker> walkers(players.size());
    const SteadyClock::time_point begun = SteadyClock::now();
    // The first walk falls at a random share of the period, so with 1500 ms somewhere within the
    // first 1500 ms.
    for (size_t i = 0; i < walkers.size(); ++i)
        walkers[i] = {kDemoStartX, kDemoStartZ, begun + std::chrono::duration_cast<SteadyClock::duration>(every * unit(random))};
    std::vector<pollfd> fds(players.size());
    while (keepOn()) {
        const SteadyClock::time_point now = SteadyClock::now();
        // Caps the sleep at 100 ms, so that keepOn is asked again even when no walk is due sooner.
        SteadyClock::time_point next = now + std::chrono::milliseconds(100);
        for (size_t i = 0; i < walkers.size(); ++i) {
            Walker& w = walkers[i];
            if (w.due <= now) {
                // A point of the disc about the start, evenly spread over its area.
                const float r = walk.within * std::sqrt(unit(random)), a = 6.2831853f * unit(random);
                // The root in r evens out the area: a draw of 0.25 gives half of walk.within, and
                // the disc of that radius holds a quarter of the whole.
                const float toX = kDemoStartX + r * std::cos(a), toZ = kDemoStartZ + r * std::sin(a);
                if (!players[i].link->Send(0x1207, BytesOf(LeBytes().U32(0x60006).F32(w.x).F32(kDemoStartY).F32(w.z).F32(toX)
                                                               .F32(kDemoStartY).F32(toZ).U32(0).U32(0))))
                    return false;
                // The next report starts where this one ended, so the moves form an unbroken path.
                w.x = toX, w.z = toZ;
                // A stall sets off no burst of walks: the next one keeps the player's phase.
                while (w.due <= now) w.due += every;
            }
            next = std::min(next, w.due);
        }
        for (size_t i = 0; i < players.size(); ++i) fds[i] = pollfd{players[i].link->Fd(), POLLIN, 0};
        // This can be negative when the sends outlasted the wait. poll takes a negative time as no
        // limit, so it is raised to 0 below.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - SteadyClock::now()).count();
        if (::poll(fds.data(), fds.size(), int(std::max<int64_t>(0, wait))) < 0 && errno != EINTR) return false;
        for (size_t i = 0; i < players.size(); ++i)
            if (fds[i].revents && !players[i].link->DropWhatCame()) return false;
    }
    return true;
}

// The thread starts only when the listener is ready; after a failure Port stays 0 and the
// destructor has no thread to end.
LoopbackEcho::LoopbackEcho() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port is left at 0, so the kernel picks a free one and getsockname tells which.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(m_listen, 256) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return;
    m_port = ntohs(sa.sin_port);
    m_nudge = ::eventfd(0, EFD_CLOEXEC | EFD_SEMAPHORE);
    m_thread = std::thread([this] {
        for (;;) {
            pollfd p[2] = {{m_nudge, POLLIN, 0}, {m_listen, POLLIN, 0}};
            if (::poll(p, 2, -1) <= 0) continue;
            // The nudge is looked at first, so a stop wins over a connection that came at the same
            // time.
            if (p[0].revents) return;
            const int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            int one = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // Detached: a run of many short connections leaves no finished thread waiting to be joined.
            ++m_active;
            // c is copied because the loop goes on while the thread runs. The thread may use this
            // since the destructor waits until m_active is 0.
            std::thread([this, c] {
                char buffer[65536];
                for (;;) {
                    pollfd q[2] = {{m_nudge, POLLIN, 0}, {c, POLLIN, 0}};
                    if (::poll(q, 2, -1) <= 0) continue;
                    if (q[0].revents) break;
                    const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                    if (n <= 0 || ::send(c, buffer, size_t(n), MSG_NOSIGNAL) != n) break;
                }
                ::close(c);
                // The last use of this: once the count reaches 0 the destructor may go on.
                --m_active;
            }).detach();
        }
    });
}

LoopbackEcho::~LoopbackEcho() {
    if (m_thread.joinable()) {
        // The nudge stays readable (it is never read): every thread sees it and ends.
        const uint64_t many = 1u << 30;
        [[maybe_unused]] const ssize_t n = ::write(m_nudge, &many, sizeof many);
        // The accepting thread is joined first, so the count can no longer rise while the loop
        // below waits for 0.
        m_thread.join();
        while (m_active > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Closed only now, because the echo threads poll m_nudge until they end.
    if (m_nudge >= 0) ::close(m_nudge);
    if (m_listen >= 0) ::close(m_listen);
}

EchoLinks::EchoLinks(uint16_t port, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int fd = Connect(port);
        if (fd < 0) break;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_fds.push_back(fd);
    }
    // All or none: a partial set is closed and dropped, so Ok means that every link asked for
    // stands. It is false for a count of 0 too.
    if (m_fds.size() != count) {
        for (int fd : m_fds) ::close(fd);
        m_fds.clear();
    }
}

EchoLinks::~EchoLinks() {
    for (int fd : m_fds) ::close(fd);
}

bool EchoLinks::Ok() const { return !m_fds.empty(); }

bool EchoLinks::AskEach(size_t count, std::vector<double>& micros) {
    const std::string frame = LoadRequestFrame();
    count = std::min(count, m_fds.size());
    micros.assign(count, 0.0);
    std::vector<SteadyClock::time_point> sent(count);
    // An answer may come in pieces, so the bytes are counted for each link, which is done at the
    // frame's length.
    std::vector<size_t> got(count, 0);
    for (size_t i = 0; i < count; ++i) {
        sent[i] = SteadyClock::now();
        if (::send(m_fds[i], frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())) return false;
    }
    size_t done = 0;
    const SteadyClock::time_point until = SteadyClock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    char buffer[4096];
    while (done < count) {
        std::vector<pollfd> fds;
        // Finished links are left out of fds, so which leads back: with link 0 done, fds[0] is
        // link 1.
        std::vector<size_t> which;
        for (size_t i = 0; i < count; ++i)
            if (got[i] < frame.size()) fds.push_back(pollfd{m_fds[i], POLLIN, 0}), which.push_back(i);
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count());
        if (left <= 0 || ::poll(fds.data(), fds.size(), left) <= 0) return false;
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!fds[k].revents) continue;
            const size_t i = which[k];
            // Asking for no more than the missing bytes keeps got from running past the frame's
            // length, so the equality test below is met exactly once.
            const ssize_t n = ::recv(m_fds[i], buffer, std::min(sizeof buffer, frame.size() - got[i]), 0);
            if (n <= 0) return false;
            got[i] += size_t(n);
            if (got[i] == frame.size()) micros[i] = MicrosSince(sent[i]), ++done;
        }
    }
    return true;
}

// Counts the bytes that come back without comparing them with those sent.
bool EchoLinks::Echo(size_t link, const std::string& bytes) {
    if (link >= m_fds.size() || ::send(m_fds[link], bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
        return false;
    char buffer[4096];
    for (size_t got = 0; got < bytes.size();) {
        pollfd p{m_fds[link], POLLIN, 0};
        if (::poll(&p, 1, kAnswerWaitMs) <= 0) return false;
        const ssize_t n = ::recv(m_fds[link], buffer, std::min(sizeof buffer, bytes.size() - got), 0);
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

std::string WebLoginRequestBytes(const std::string& id, const std::string& password) {
    // Built first because its length goes into the header: id "a" and password "b" make 41 bytes.
    const std::string body = "id=" + id + "&passwd=" + password + "&ver=1&test=0&code=0&pcode=0";
    return "POST /demo/KavelAuth/Login3.asp?nation=JP HTTP/1.0\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace kit
