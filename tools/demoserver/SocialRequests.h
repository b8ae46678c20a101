#pragma once
// The requests of mail (Post.cpp), guilds (Guild.cpp) and the market (Market.cpp): each handler
// returns what the request was, for the log, or nullptr when the opcode is not its own.
#include "support/LeBytes.h"

#include <cstdint>

namespace demo {

class Session;

const char* HandleMailRequest(Session& session, uint16_t opcode, const kit::LeView& in);

// All of them: "not answered" when none takes the opcode.
inline const char* HandleSocialRequest(Session& session, uint16_t opcode, const kit::LeView& in) {
    for (auto handler : {HandleMailRequest})
        if (const char* what = handler(session, opcode, in)) return what;
    return "not answered";
}

}  // namespace demo
