#pragma once
// The social requests of the shared world (chat, whispers, talk windows): what the request was, for
// the log ("not answered" when none).
#include <cstdint>
#include <vector>

namespace demo {

class Session;

const char* HandleSocialRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
