#pragma once
// The area-occupation war of the demo world (AreaWar.cpp, rules in AreaWarRules.h): the state, the
// scores and the end, told to each player as the server's clock moves the war on.
#include <cstdint>

namespace demo {

class Session;

// The war's cycle in seconds (the server's option); false, with nothing changed, outside the rules'
// range.
bool SetAreaWarPeriod(int seconds);
// The war state at seconds since the server started (1 to 4) and the seconds left in it.
uint8_t AreaWarStateAt(int64_t seconds, int& left);
// Tells the player the war's state when it changed since it last heard (on entering the world only
// once the applications are over): the scores when the war begins, the winner when it ends.
void AreaWarTurn(Session& session);

}  // namespace demo
