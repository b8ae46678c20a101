#pragma once
// The transport (the TCP link, the payload cipher, message buffers and bodies, ids, request locks, the
// registry and dispatch) knows no game. What it needs of the game above it comes through these
// callbacks, which every program built on the game installs at start-up (app/GameSeams.cpp).
// Each may be empty: the transport then does without it (no box, no harness note, every content
// switch off, nobody in the game, no texts).
#include <cstdint>
#include <string>

namespace net {

struct TransportCallbacks {
    // The connection's critical box with that text code (5001-5004: a send failed; 5101 or 10001:
    // the peer closed the link).
    void (*showCriticalError)(uint32_t textCode) = nullptr;
    // The protocol error box: the first text with suffix appended, then the second (text ids).
    void (*showProtocolError)(int firstText, int secondText, const char* suffix) = nullptr;
    // Whether a per-service content switch is on.
    bool (*contentEnabled)(int number) = nullptr;
    // Whether the local player has entered the game: unknown message kinds are reported only then.
    bool (*inGame)() = nullptr;
    // Every message sent (sent true) or dispatched to a handler that failed it, for the test harness.
    void (*messageSeen)(bool sent, uint32_t opcode) = nullptr;
};

void SetTransportCallbacks(const TransportCallbacks& callbacks);
const TransportCallbacks& GetTransportCallbacks();

}  // namespace net
