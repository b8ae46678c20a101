#pragma once
// A load client of the demo world, made from the kit's message code (DemoServerLink.h): players
// logged in on the web with accounts of their own, one on each gate, each with a character made and
// in the game, asking one request at a time and timing its answer; and beside them the figure they
// are measured against, a plain loopback echo of the same bytes. The tests and the benchmark share it.
#include "support/DemoServerLink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kit {

// The request the players ask: the alive call (0x8004), answered at once and changing nothing.
constexpr uint16_t kLoadRequest = 0x8004;

// One player in the game as bytes.
struct LoadPlayer {
    WebSession session;
    std::unique_ptr<GameLink> link;
    int32_t character = 0;
};

// Logs in count players (accounts prefix1, prefix2... with their own password), the nth on the
// demo's nth gate, makes each a character (when its account has none) and enters it; up to `atOnce`
// of them at the same time. False with why when one did not get into the game.
bool EnterLoadPlayers(DemoServer& demo, size_t count, const std::string& prefix, std::vector<LoadPlayer>& players,
                      std::string& why, size_t atOnce = 8);

// Every player sends the request at the same moment; each answer's wait in microseconds, in the
// players' order. False when an answer did not come.
bool AskEach(std::vector<LoadPlayer>& players, std::vector<double>& micros);
// The same with the first count players only.
bool AskEach(std::vector<LoadPlayer>& players, size_t count, std::vector<double>& micros);

// How load players walk about the start point as a crowd in town does (the others of the frame and
// memory measures): each sets off every everyMs, at a phase of its own, toward a random point at most
// `within` from the start point.
struct CrowdWalk {
    int everyMs = 1500;
    float within = 500.0f;
    uint32_t seed = 1;
};

// Walks the players until keepOn answers false (asked at least every 100 ms): each in its turn reports
// a move from where it stands to its next point (the move report, as a client sends it), and what the
// server sends them is read and dropped meanwhile. False when a link closed or a report was not sent.
bool WalkLoadPlayers(std::vector<LoadPlayer>& players, const CrowdWalk& walk, const std::function<bool()>& keepOn);

// A plain loopback echo (127.0.0.1, a port of its own): every byte back as it came, on a thread for
// each connection.
class LoopbackEcho {
public:
    LoopbackEcho();
    ~LoopbackEcho();
    LoopbackEcho(const LoopbackEcho&) = delete;
    LoopbackEcho& operator=(const LoopbackEcho&) = delete;
    uint16_t Port() const { return m_port; }

private:
    int m_listen = -1;
    uint16_t m_port = 0;
    int m_nudge = -1;
    std::thread m_thread;
    std::atomic<int> m_active{0};  // connections still echoed
};

// Connections to an echo that send the load request's frame bytes, all at once, and time each one's
// bytes back (the same figures as AskEach, with the same bytes).
class EchoLinks {
public:
    EchoLinks(uint16_t port, size_t count);
    ~EchoLinks();
    EchoLinks(const EchoLinks&) = delete;
    EchoLinks& operator=(const EchoLinks&) = delete;
    bool Ok() const;
    bool AskEach(std::vector<double>& micros) { return AskEach(m_fds.size(), micros); }
    bool AskEach(size_t count, std::vector<double>& micros);
    // One request of these bytes on a link, its bytes back read (a web login's bytes, say).
    bool Echo(size_t link, const std::string& bytes);

private:
    std::vector<int> m_fds;
};

// The bytes of a web login request as the client sends it over TLS, for an echo to carry in the clear.
std::string WebLoginRequestBytes(const std::string& id, const std::string& password);

}  // namespace kit
