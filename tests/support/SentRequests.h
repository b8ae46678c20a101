#pragma once
// Typed requests checked byte for byte at the game-server double: each case sends once, and the double
// takes exactly one frame of its opcode and body.
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

struct SentRequestCase {
    const char* name;
    std::function<int()> send;  // 0 when the core took the request
    uint32_t opcode;
    std::vector<uint8_t> body;
};

inline std::vector<uint8_t> BodyOf(const LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

inline void ExpectSentRequests(CDisposer& core, GameServerDouble& server, const std::vector<SentRequestCase>& cases) {
    for (const SentRequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.send(), 0);
        const auto frames = TakeSentFrames(core, server, 1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].opcode, c.opcode);
        EXPECT_EQ(frames[0].body, c.body);
    }
}

}  // namespace kit
