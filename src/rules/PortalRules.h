#pragma once
// The warps of the NPC services: each resolves its destination (a named portal, a random group, the
// player's return point or a fixed portal value), moves the local player there at once and reports
// the arrival with the portal move 0x8002 {position, kind, A, B}. The rows differ only in
// destination, preconditions, kind and the two values reported; they are one table, keyed by the
// talk menu's action id.
#include <string>

class PortalRules {
public:
    // The warp of a talk-menu action. False, nothing moved or sent, without a local player or a
    // portal manager, for a code the table does not hold, or when a precondition fails.
    static bool WarpForNpcAction(int action);

    // Routines with a portal name.
    static bool EnterFreeCombatArea() { return WarpForNpcAction(50); }
    static bool EnterDungeon02() { return WarpForNpcAction(63); }
    static bool EnterStadiumArea() { return WarpForNpcAction(56); }
    static bool EnterFishingArea() { return WarpForNpcAction(58); }
    static bool EnterHuWedding() { return WarpForNpcAction(72); }
    static bool EnterDaWedding() { return WarpForNpcAction(73); }
    static bool EnterLacon05() { return WarpForNpcAction(79); }
    static bool Enter5FBoss() { return WarpForNpcAction(80); }
    static bool EnterThemePark() { return WarpForNpcAction(106); }
    static bool EnterRefine() { return WarpForNpcAction(117); }
    static bool EnterWarpGate(int argument) { return WarpForNpcAction(argument == 35 ? 123 : 124); }
    static bool EnterMirrorDungeon(int argument) { return WarpForNpcAction(263 + argument - 68); }
    static bool EnterGJ(int argument) { return WarpForNpcAction(argument == 38 ? 126 : 127); }
    static bool EnterGJ2F(int argument) { return WarpForNpcAction(argument == 58 ? 160 : 161); }
    static bool EnterGJ2F04() { return WarpForNpcAction(163); }
    static bool EnterPhlox(int which) { return WarpForNpcAction(which == 0 ? 268 : 269); }

    // Routines without a portal name: back to the player's return point with a fixed move kind, or
    // to a fixed portal value.
    static bool MoveKind4() { return WarpForNpcAction(51); }
    static bool MoveKind8() { return WarpForNpcAction(57); }
    static bool MoveKind6() { return WarpForNpcAction(59); }
    static bool MoveKind18() { return WarpForNpcAction(74); }
    static bool MoveKind27() { return WarpForNpcAction(107); }
    static bool MoveKind38() { return WarpForNpcAction(129); }
    static bool MoveByTable(int action) { return WarpForNpcAction(action); }
    static bool MoveKind28To30(int action) { return WarpForNpcAction(action); }
};

// The developers' portal warp: the local player moves at once to the portal (a random point of a
// random group; the world origin for a name that is no portal), on the ground there, and 0x1B02
// reports the place unless the client runs without a server ("LOCALMODE"). False without a local
// player.
bool TeleportToPortal(const std::string& name);
