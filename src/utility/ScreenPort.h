#pragma once
// The screens as the game model reaches them. The model (entities, items, rules and the message
// handlers) includes no window header: what it needs of the screens goes through this port, which
// the screens install when their message-box manager is made and take back when it goes. Without
// screens (tools, model tests) the calls do nothing and answer false.
#include "Network/NuvorID.h"

#include <string>

struct ScreenPort {
    // Opens a message box of a kind, owned by a key (its answer goes to the kind's owner with that
    // key): its first line, then a further message line when not empty, with OK and Cancel. False
    // when no box opened.
    bool (*showQuestionBox)(int kind, const EntityKey& owner, const std::string& line,
                            const std::string& message) = nullptr;
};

void SetScreenPort(const ScreenPort& port);
const ScreenPort& GetScreenPort();

namespace screens {

bool ShowQuestionBox(int kind, const EntityKey& owner, const std::string& line, const std::string& message);

}  // namespace screens
