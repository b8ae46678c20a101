#pragma once
// A client network core talking to the game-server double: connecting link 0 and taking what the
// client sent since the last take.
#include "support/GameServerDouble.h"
#include "Network/Disposer.h"
#include "Network/PayloadCipher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// Points link 0 of the core at the double and waits until the double has accepted it. A new double
// starts with an unkeyed mirror, so the client's one key stream starts over too: a key an earlier
// test of the same program set would otherwise encipher what the double reads as plain.
inline bool ConnectToDouble(CDisposer& core, GameServerDouble& server) {
    PayloadCipher::ResetState();
    core.ReplaceLink(0);
    return core.ConnectServer(server.HostPort().c_str(), 1, server.Port()) && server.WaitForClient();
}

// How long the frames a test waits for may take over loopback: a guard against a hang only (the wait
// ends as they come), as a sanitized program on two busy cores once took longer than 2 s.
constexpr int kSentFramesWaitMs = 20000;
// Flushes the client's sends and takes the frames the double received (at least `count` of them,
// waiting up to timeoutMs; with a count of 0 the wait is how long a request that should not have gone
// out has to show up).
inline std::vector<GameServerDouble::Frame> TakeSentFrames(CDisposer& core, GameServerDouble& server,
                                                           size_t count, int timeoutMs = kSentFramesWaitMs) {
    core.FlushSend();
    server.WaitForFrames(count, timeoutMs);
    auto frames = server.TakeReceived();
    return frames;
}

// Everything the client sent since the last take, closed by a one-byte marker request of the given
// opcode (0x7E, a body no real request of it carries). The send queue goes by priority, so the marker
// may leave before frames queued ahead of it: it is looked for anywhere, a moment more takes the
// stragglers, and every marker (a late one of an earlier take too) is taken out.
inline std::vector<GameServerDouble::Frame> TakeSentUntilMarker(CDisposer& core, GameServerDouble& server,
                                                                uint32_t markerOpcode) {
    const uint8_t marker = 0x7E;
    core.SendProtocol(markerOpcode, &marker, NuvorID2());
    auto isMarker = [&](const GameServerDouble::Frame& f) {
        return f.opcode == markerOpcode && f.body.size() == 1 && f.body[0] == marker;
    };
    std::vector<GameServerDouble::Frame> frames;
    for (int i = 0; i < 20 && std::none_of(frames.begin(), frames.end(), isMarker); ++i)
        for (auto& f : TakeSentFrames(core, server, 1)) frames.push_back(f);
    core.FlushSend();
    server.WaitForFrames(1, 200);
    for (auto& f : server.TakeReceived()) frames.push_back(f);
    frames.erase(std::remove_if(frames.begin(), frames.end(), isMarker), frames.end());
    return frames;
}

}  // namespace kit
