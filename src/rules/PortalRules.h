#pragma once
// The warps of the NPC services: each resolves its destination (a named portal, a random group, the
// player's return point or a fixed portal value), moves the local player there at once and reports
// the arrival with the portal move 0x8002 {position, kind, A, B}. The rows differ only in
// destination, preconditions, kind and the two values reported; they are one table, keyed by the
// talk menu's action id.
#include <string>

namespace gfx { struct Vector3; }
class CPlayer;

// When a riding player is asked to get off before a warp: on tile (4,0), on a special tile
// (unless the mount may ride there), or wherever the destination lies.
enum class WarpDismount { None, Tile40, SpecialTile, Always };
void DismountForWarp(WarpDismount rule, const gfx::Vector3& to, CPlayer& player);

class PortalRules {
public:
    // Rows of callers other than the talk menu.
    enum Caller {
        kTimedServiceReturn = 1001,  // the answer to 0x1A13
        kAreaWarReturn = 1002,       // the notice 0x220A and the answer to 0x222D
        kTutorialExit = 1003,
        kWarZone = 1004,
        kPvpArena = 1005,
    };
    // The warp of a talk-menu action or caller row. False, nothing moved or sent, without a local
    // player or a portal manager, for a code the table does not hold, when a precondition fails
    // or when the destination is not positive on every axis.
    static bool WarpForNpcAction(int action);
    // The rows that go back to the player's bound portal, and those that go to a named portal.
    static bool ReturnToBoundPortal(int action);
    static bool WarpToNamedPortal(int action, const std::string& name = std::string());

    // Back to the bound portal after the timed NPC service (kind 9) and out of the area war (13).
    static bool ReturnFromTimedService() { return ReturnToBoundPortal(kTimedServiceReturn); }
    static bool ReturnFromAreaWar() { return ReturnToBoundPortal(kAreaWarReturn); }
    // Out of the tutorial to the race's home portal, which becomes the bound portal; the game
    // frame's tutorial ends with it.
    static bool LeaveTutorial();
    // Into one of the war zones (type 1-3) by its letter 1-4, then 0x2223 unless the player's
    // condition word has bit 0x40.
    static bool WarpToWarZone(int type, int letter);
    // To PvP arena portal n (0-4 the A side, 5-9 the H side), out of an instance dungeon first.
    static bool WarpToPvpArena(int n);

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

// The developers' portal warp: with a server ("LOCALMODE" 0) 0x1B02 asks for the portal's place (a
// random point of a random group) and the player moves on the server's answer, as the mini map's
// jump does; without one the player moves at once. False without a local player or for a portal
// the client does not know.
bool TeleportToPortalByName(const std::string& name);
