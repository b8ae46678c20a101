#pragma once
// A client network core talking to the game-server double: connecting link 0 and taking what the
// client sent since the last take.
#include "support/GameServerDouble.h"
#include "Network/Disposer.h"

#include <cstddef>
#include <vector>

namespace kit {

// Points link 0 of the core at the double and waits until the double has accepted it.
inline bool ConnectToDouble(CDisposer& core, GameServerDouble& server) {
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
