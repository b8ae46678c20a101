#pragma once
// The opcodes the network core tells apart itself (its protocol-error box picks its texts by them).
// The message groups' headers take the names from here, so each stays numbered once.
#include <cstdint>

namespace transport {

// The bank PIN's messages: the box speaks of a locked PIN (0x1101-0x1110, 0x1113), of the guild
// master's right (0x1111) and of a player in no guild (0x1112).
constexpr uint32_t kPinFirstOpcode = 0x1101, kPinLastLockedOpcode = 0x1110;
constexpr uint32_t kPinGuildMasterOpcode = 0x1111, kPinNoGuildOpcode = 0x1112, kPinLastOpcode = 0x1113;
// The magic box's closed answer.
constexpr uint32_t kMagicBoxClosedOpcode = 0x1410;

}  // namespace transport
