#pragma once
// The stylist's costume storage (CostumeBank.cpp): its list, deposits of costume kinds from the bags,
// withdrawals, moves and swaps inside it, and the split and merge of a stack by count. Its rules are
// in docs/demo-world.md.
#include <cstdint>
#include <vector>

namespace demo {

class Session;

// The stylist, who keeps the costume storage (NPC.tsv: job 1036, the costume bank row).
constexpr uint32_t kStylistType = 0x50005;
constexpr uint32_t kStylistId = 611;

// A request of the costume storage: what it was, for the log; nullptr when the opcode is not one (or
// a split or merge names another banker than the stylist).
const char* HandleCostumeBankRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
