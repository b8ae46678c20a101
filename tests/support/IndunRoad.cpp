/*
 * Plays the server's side of the entry as one fixed exchange: a frame goes out, then the client's
 * next request is awaited before the following answer is sent. The first step that fails puts its
 * reason in why and ends the run, and later frames are never sent.
 */
#include "support/IndunRoad.h"

#include "support/IndunBodies.h"
#include "support/MapLoginBodies.h"

namespace kit {

bool EnterElementalHall(GameRoad& road, std::time_t now, std::string& why) {
    constexpr uint8_t kEnterAtOnce = 1, kElemental = 0;
    std::tm local{};
    localtime_r(&now, &local);
    if (!road.server.SendFrame(0x1A23, ServerTimeAnswer(local))) return why = "the clock did not go out", false;
    // Cleared before the offer, so that the wait for 0x2505 is met by a request made after it.
    road.server.ClearReceived();
    if (!road.server.SendFrame(0x2503, IndunInfoBody(0, kEnterAtOnce, 0, kElemental, ElementalHall::kKey)) ||
        !road.WaitForRequest(0x2505, 10000))
        return why = "no entry request", false;
    if (!road.server.SendFrame(0x2505, IndunEnterAnswer(0, ElementalHall::kMap)) || !road.WaitForRequest(0x2506, 10000))
        return why = "no stage map request", false;
    if (!road.server.SendFrame(0x2506, IndunStageAnswer(0, kElemental, ElementalHall::kX, ElementalHall::kY, ElementalHall::kZ)) ||
        !road.WaitForRequest(0x2513, 30000))
        return why = "the hall did not load", false;
    if (!road.server.SendFrame(0x2513, IndunAck())) return why = "the hall's answer did not go out", false;
    return true;
}

}  // namespace kit
