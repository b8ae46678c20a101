#pragma once
// The portal routines of the NPC services: each moves the local player to a named portal with the
// portal move (0x8002), carrying the portal's unique value and the routine's argument.
#include <string>

class PortalRules {
public:
    // False, nothing sent, without a local player, a portal manager, a network core or that portal.
    static bool Enter(const std::string& portalName, int argument);
    // The young players' hunting ground of the player's side (argument 38 or 39).
    static bool EnterGJ(int argument);
    // The two Phlox entrances (0 or 1).
    static bool EnterPhlox(int which);
};
