#pragma once
// The event windows the server drives (Events.cpp, rules in EventRules.h): the attendance card.
#include <cstdint>
#include <vector>

namespace demo {

class Session;

// The attendance request: what it was, for the log, or nullptr when the opcode is not an event's.
const char* HandleEventRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
