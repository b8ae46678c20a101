#pragma once
// A client network core talking to the game-server double: connecting link 0 and taking what the
// client sent since the last take.
#include "support/GameServerDouble.h"
#include "Network/Disposer.h"
#include "Network/PayloadCipher.h"

#include <cstddef>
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

// Flushes the client's sends and takes the frames the double received (at least `count` of them).
inline std::vector<GameServerDouble::Frame> TakeSentFrames(CDisposer& core, GameServerDouble& server,
                                                           size_t count) {
    core.FlushSend();
    server.WaitForFrames(count);
    auto frames = server.Received();
    server.ClearReceived();
    return frames;
}

}  // namespace kit
