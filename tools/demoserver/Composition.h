#pragma once
// The composition services beside the town's (Composition.cpp, rules in CompositionRules.h): the
// armour composer's multi composition, the accessory change and the recycling window's combination.
#include <cstdint>
#include <vector>

namespace demo {

class Session;

// A request of the composition services: what it was, for the log; nullptr when the opcode is not one.
const char* HandleCompositionRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
