#pragma once
// Pack and unpack handlers that many message kinds share.
#include "Network/ProtocolData.h"

#include <cstdint>

// Writes nothing (an empty request body); as an unpack handler it ignores the notice.
int Flat_Empty(CProtocolData* packet, const void* argumentBlock);
int Flat_Empty(CProtocolData* body);

// Flat_BytesN: appends the first N bytes of the caller's argument block. A block that does not fit
// the packet leaves the body empty and still gives 0; a null argument block gives 1.
#define KAVEL_FLAT_BYTES_SIZES(X)                                                                          \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18)     \
    X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(29) X(30) X(31) X(32) X(33) X(34) X(36) X(37) X(38)  \
    X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(51) X(52) X(56) X(59) X(62) X(68) X(75) X(91) X(95) X(101)       \
    X(103) X(111) X(121) X(123) X(124) X(127) X(143) X(147) X(156) X(165) X(169) X(199) X(205) X(278) X(307) X(417) X(445)      \
    X(623) X(681) X(1010) X(7842)

#define KAVEL_DECLARE_FLAT_BYTES(n) int Flat_Bytes##n(CProtocolData* packet, const void* argumentBlock);
KAVEL_FLAT_BYTES_SIZES(KAVEL_DECLARE_FLAT_BYTES)
#undef KAVEL_DECLARE_FLAT_BYTES

// The one member that fails (1) when its 18 bytes do not fit.
int Flat_Bytes18Strict(CProtocolData* packet, const void* argumentBlock);

// Fixed records read and dropped; they give 0 even on a short body.
int Unflat_Skip1(CProtocolData* body);
int Unflat_Skip4(CProtocolData* body);
int Unflat_Skip9(CProtocolData* body);
// A body the client reads and does not use, of Size bytes: a shorter one is refused (1, reported
// once for the kind), a whole one is dropped (0).
int ReadUnusedBody(CProtocolData* body, uint32_t opcode, int32_t size);
template <uint32_t Opcode, int32_t Size>
int Unflat_Unused(CProtocolData* body) {
    return ReadUnusedBody(body, Opcode, Size);
}
// u8 result code, 1 further byte: a nonzero code is printed as a guild result.
int Unflat_GuildResult(CProtocolData* body);
// u32 guild id, char[18] guild name: handed to the guild model once the game has started.
int Unflat_GuildNamed(CProtocolData* body);

// The in-game flag: set by the start-game answer, cleared when the game frame ends.
bool IsGameStarted();
void SetGameStarted(bool started);
