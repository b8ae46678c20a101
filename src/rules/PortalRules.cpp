/*
 * Turns an action code into a finished warp. The public entry points look the code up in one
 * constant table and hand the row to a common procedure, which checks preconditions, resolves the
 * destination, moves the local player, sends the arrival and then does the row's follow-up. The
 * order matters: the departure portal is read before the move, the arrival portal after it. The
 * player's revivePoint is the shared state: return rows read it as destination and reported value,
 * and the tutorial exit writes it first. The portal warp by name at the end bypasses the table.
 */
#include "rules/PortalRules.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/MiniMapProtocols.h"
#include "Network/NetGameFunction.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "quest/QuestSystemManager.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/EntityKinds.h"
#include "Network/WorldMessageKit.h"
#include "rules/IndunSystem.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"
#include "item/NuvorItemSlotManager.h"
#include "PathFind/PathFindProtocols.h"
#include "app/base/ConsoleVariables.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

constexpr int kQuestRequiredText = 7767;

// Selects how RunWarp finds the target: by portal name, by the player's revivePoint, or by the
// row's own portalValue.
enum class Destination { Name, ReturnPoint, PortalValue };
using Dismount = WarpDismount;
// The two values the arrival reports.
enum class Value { Zero, Departure, Destination, ReturnPoint, PortalValue };
// Follow-up work done once the move has been made and its report handed to the network; a refused
// warp never gets this far.
enum class After { None, ZoneTimerNow, ZoneTimerCleared, EndTutorial, WarZoneEntered };

// One warp as data. RunWarp reads every field except action, which serves only as the search key,
// so a new warp of a known pattern needs a row and no code.
struct WarpRow {
    int action;
    Destination destination;
    const char* name;  // the portal or random group (Name), or null
    int portalValue;   // PortalValue
    int content;       // switch that must be on, 0 for none
    uint8_t kind;
    // Sources of the two reported numbers, not the numbers themselves; RunWarp resolves them after
    // the move.
    Value a, b;
    After after = After::None;
    bool departureFirst = false;  // needs a departure value and a known destination
    bool questGate = false;       // the destination's required quest must be completed
    Dismount dismount = Dismount::None;
};

// Fields left out at the end of a row take the defaults of WarpRow. Action 109, for example, needs
// content switch 185, goes to portal value 199 and reports kind 28 with A = revivePoint and B =
// 199. Action 63 reports kind 10 with the portal nearest the start as A and the one nearest the
// arrival as B, and is refused when no departure portal is found.
constexpr WarpRow kRows[] = {
    {50, Destination::Name, "RANDOM_PORTAL_FOR_FREE_COMBAT_AREA", 0, 0, 3, Value::Departure, Value::Zero, After::ZoneTimerNow, false, false, Dismount::Tile40},
    {51, Destination::ReturnPoint, nullptr, 0, 0, 4, Value::ReturnPoint, Value::Zero, After::ZoneTimerCleared},
    {56, Destination::Name, "PORTAL_ENT_STADIUM_AREA", 0, 0, 7, Value::Departure, Value::Destination, After::None, false, false, Dismount::Tile40},
    {57, Destination::ReturnPoint, nullptr, 0, 0, 8, Value::ReturnPoint, Value::ReturnPoint},
    {58, Destination::Name, "RANDOM_PORTAL_FISHING_AREA", 0, 56, 5, Value::Departure, Value::Departure, After::None, false, false, Dismount::Tile40},
    {59, Destination::ReturnPoint, nullptr, 0, 56, 6, Value::ReturnPoint, Value::ReturnPoint},
    {63, Destination::Name, "PORTAL_ENT_DUN02", 0, 0, 10, Value::Departure, Value::Destination, After::None, true, false, Dismount::SpecialTile},
    {72, Destination::Name, "PORTAL_HU_Wedding", 0, 135, 17, Value::Departure, Value::Departure, After::None, false, false, Dismount::Always},
    {73, Destination::Name, "PORTAL_DA_Wedding", 0, 135, 17, Value::Departure, Value::Departure, After::None, false, false, Dismount::Always},
    {74, Destination::ReturnPoint, nullptr, 0, 135, 18, Value::ReturnPoint, Value::ReturnPoint},
    {79, Destination::Name, "PORTAL_EXT_LACON_05", 0, 0, 24, Value::Departure, Value::Departure, After::None, false, true},
    {80, Destination::Name, "PORTAL_ENT_5F_BOSS", 0, 0, 24, Value::Departure, Value::Departure, After::None, false, true},
    {106, Destination::Name, "RANDOM_PORTAL_EXT_ThemePark", 0, 0, 26, Value::Departure, Value::Departure},
    {107, Destination::ReturnPoint, nullptr, 0, 113, 27, Value::ReturnPoint, Value::ReturnPoint},
    {109, Destination::PortalValue, nullptr, 199, 185, 28, Value::ReturnPoint, Value::PortalValue},
    {111, Destination::PortalValue, nullptr, 200, 185, 29, Value::ReturnPoint, Value::PortalValue},
    {113, Destination::PortalValue, nullptr, 201, 185, 30, Value::ReturnPoint, Value::PortalValue},
    {117, Destination::Name, "RANDOM_PORTAL_Refine", 0, 0, 31, Value::Departure, Value::Departure},
    {123, Destination::Name, "PORTAL_RN_WarpGate_08", 0, 0, 32, Value::Departure, Value::Departure},
    {124, Destination::Name, "PORTAL_RN_WarpGate_07", 0, 0, 33, Value::Departure, Value::Departure},
    {126, Destination::Name, "PORTAL_FOR_GJ_A", 0, 0, 37, Value::Departure, Value::Zero},
    {127, Destination::Name, "PORTAL_FOR_GJ_H", 0, 0, 37, Value::Departure, Value::Zero},
    {129, Destination::ReturnPoint, nullptr, 0, 0, 38, Value::ReturnPoint, Value::Zero},
    {130, Destination::Name, "PORTAL_FOR_FIRETEMPLE_A", 0, 0, 36, Value::Departure, Value::Zero},
    {131, Destination::Name, "PORTAL_FOR_FIRETEMPLE_H", 0, 0, 36, Value::Departure, Value::Zero},
    {133, Destination::ReturnPoint, nullptr, 0, 0, 39, Value::ReturnPoint, Value::Zero},
    {134, Destination::Name, "PORTAL_FOR_Temple_A", 0, 0, 16, Value::Departure, Value::Zero},
    {135, Destination::Name, "PORTAL_FOR_Temple_H", 0, 0, 16, Value::Departure, Value::Zero},
    {137, Destination::ReturnPoint, nullptr, 0, 0, 40, Value::ReturnPoint, Value::Zero},
    {160, Destination::Name, "PORTAL_GJ2F01", 0, 0, 2, Value::Zero, Value::Destination},
    {161, Destination::Name, "PORTAL_GJ2F02", 0, 0, 2, Value::Zero, Value::Destination},
    {163, Destination::Name, "PORTAL_GJ2F04", 0, 0, 52, Value::Zero, Value::Destination},
    {263, Destination::Name, "PORTAL_ENT_MIRROR_DUN_01", 0, 0, 58, Value::Departure, Value::Zero},
    {264, Destination::Name, "PORTAL_ENT_MIRROR_DUN_02_1", 0, 0, 56, Value::Departure, Value::Zero},
    {265, Destination::Name, "PORTAL_ENT_MIRROR_DUN_03_1", 0, 0, 62, Value::Departure, Value::Zero},
    {266, Destination::Name, "PORTAL_ENT_MIRROR_DUN_04", 0, 0, 60, Value::Departure, Value::Zero},
    {268, Destination::Name, "PORTAL_ENT_Phlox_01", 0, 0, 66, Value::Departure, Value::Zero},
    {269, Destination::Name, "PORTAL_ENT_Phlox_02", 0, 0, 66, Value::Departure, Value::Zero},
    {PortalRules::kTimedServiceReturn, Destination::ReturnPoint, nullptr, 0, 0, 9, Value::ReturnPoint, Value::ReturnPoint},
    {PortalRules::kAreaWarReturn, Destination::ReturnPoint, nullptr, 0, 0, 13, Value::ReturnPoint, Value::ReturnPoint, After::ZoneTimerCleared},
    {PortalRules::kTutorialExit, Destination::ReturnPoint, nullptr, 0, 158, 23, Value::ReturnPoint, Value::ReturnPoint, After::EndTutorial},
    {PortalRules::kWarZone, Destination::Name, nullptr, 0, 0, 12, Value::ReturnPoint, Value::Departure, After::WarZoneEntered},
    {PortalRules::kPvpArena, Destination::Name, nullptr, 0, 0, 49, Value::ReturnPoint, Value::Zero},
};

// The first match wins, so action codes must stay unique or the later row is never reached. The
// pointer refers to the constant table and stays valid for the whole run.
const WarpRow* FindRow(int action) {
    for (const WarpRow& row : kRows)
        if (row.action == action) return &row;
    return nullptr;
}

// Compares with a small tolerance on each axis, so rounding noise around the origin still counts
// as zero.
bool IsZeroVector(const gfx::Vector3& v) {
    return std::fabs(v.x) < 0.0001f && std::fabs(v.y) < 0.0001f && std::fabs(v.z) < 0.0001f;
}

// The quest a destination asks to have completed: only the boss rooms name one (-1 elsewhere, and
// no quest is ever completed for -1).
bool RequiredQuestCompleted(const gfx::Vector3& to) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // The quest is looked up by the destination's x and z, which is why the gate can only be
    // tested once the position is known.
    const int quest = regions ? regions->GetRoom201QuestId(to.x, to.z) : -1;
    if (quest < 0) return false;
    const QuestSystemManager* quests = QuestSystemManager::GetInstance();
    return quests && quests->IsQuestCompleted(quest);
}

}  // namespace

// The row's dismount rule, tested on the destination's tile.
void DismountForWarp(Dismount rule, const gfx::Vector3& to, CPlayer& player) {
    // A request already pending is not repeated, and a player on foot needs none.
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    if (rule == Dismount::None || !slots || !slots->IsRiding() || slots->IsRidingRequestPending()) return;
    // Tiles are 262144 units wide and the cast drops the fraction: x = 1100000 gives 4.19, so
    // column 4, and z = 100000 gives row 0, which is tile (4,0).
    const int column = int(to.x / 262144.0f), row = int(to.z / 262144.0f);
    bool dismount = rule == Dismount::Always;
    if (rule == Dismount::Tile40) dismount = CRegionMgr::IsTile40(column, row);
    if (rule == Dismount::SpecialTile)
        dismount = CRegionMgr::IsSpecialTile(column, row) && !slots->RidingItemIgnoresZoneRule();
    // This only asks for the dismount; the callers carry on with the warp without waiting for an
    // answer.
    if (dismount) slots->RequestDismount();
}

namespace {

// Gives 0 when no portal name is found. RunWarp relies on that 0 to refuse rows that need a
// departure value; other rows report it as it is.
int NearestValue(const CPortalMgr& portals, const gfx::Vector3& at) {
    const std::string name = portals.FindNearestPortalName(at, false);
    return name.empty() ? 0 : GetPortalUniqueValue(name);
}

}  // namespace

namespace {

// The world lies at positive x and z and not below height 0: the zero vector of an unknown portal,
// or any other place off the map, is never warped to. (Portals on ground of height 0 stay reachable.)
bool InTheWorld(const gfx::Vector3& v) { return v.x > 0.0f && v.y >= 0.0f && v.z > 0.0f; }

// The common procedure of a warp row; name replaces the row's portal name when given. A war zone
// reports its type with 0x2223 afterwards.
bool RunWarp(const WarpRow& row, const std::string& name, uint8_t warZoneType = 0) {
    CPlayer* player = g_pPlayerEntity;
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!player || !portals) return false;
    // Content 0 means no switch. Otherwise a missing contents manager counts as switched off.
    if (row.content) {
        CContentsManager* contents = CContentsManager::GetInstance();
        if (!contents || !contents->IsContentEnabled(row.content)) return false;
    }
    // Copied before the teleport, because player->position holds the arrival afterwards and the
    // departure portal could no longer be found.
    const gfx::Vector3 from(player->position.x, player->position.y, player->position.z);
    const int departure = NearestValue(*portals, from);
    if (row.departureFirst && departure == 0) return false;
    gfx::Vector3 to;
    switch (row.destination) {
        // A given name wins over the row's. The war zone and arena rows hold no name, so their
        // callers must supply one; the table's named actions are normally run with an empty string
        // and use their own.
        case Destination::Name: to = portals->GetPortalPosition(name.empty() && row.name ? row.name : name); break;
        case Destination::ReturnPoint: to = portals->GetPortalPositionById(player->revivePoint); break;
        case Destination::PortalValue: to = portals->GetPortalPositionById(row.portalValue); break;
    }
    if (row.departureFirst && IsZeroVector(to)) return false;
    if (!InTheWorld(to)) return false;
    // The refusal is shown to the player as a line of text, unless the text table has nothing for
    // it; the other refusals in this procedure are silent.
    if (row.questGate && !RequiredQuestCompleted(to)) {
        const char* text = texts::Text(kQuestRequiredText);
        if (*text) screens::PostLine(text, 12);
        return false;
    }
    // The last check lies above, so a refused warp never costs the player the mount. From here on
    // the warp goes through.
    DismountForWarp(row.dismount, to, *player);

    player->TeleportLocalPlayer(Vector3(to.x, to.y, to.z));
    // Read back from the player instead of reusing the requested point, so the report and the
    // arrival portal follow the position actually held after the teleport.
    const gfx::Vector3 at(player->position.x, player->position.y, player->position.z);
    // Must run after the move: Destination searches for the portal nearest the arrival, while
    // Departure returns the number saved before the player left.
    auto value = [&](Value v) -> int32_t {
        switch (v) {
            case Value::Zero: return 0;
            case Value::Departure: return departure;
            case Value::Destination: return portals->GetNearestPortalUniqueValue(at);
            case Value::ReturnPoint: return player->revivePoint;
            case Value::PortalValue: return row.portalValue;
        }
        return 0;
    };
    WarpRequest warp;
    warp.x = at.x;
    warp.y = at.y;
    warp.z = at.z;
    warp.kind = row.kind;
    warp.valueA = value(row.a);
    warp.valueB = value(row.b);
    // A failed send is not reported: the player has moved, and the server's answer corrects it.
    SendWarpRequest(warp);
    NuvorSystemClass* system = NuvorSystemClass::GetInstance();
    // Runs whatever became of the send. Without a system object the timer cases leave the old
    // start time in place.
    switch (row.after) {
        case After::None: break;
        // A fixed value of -1000 takes the place of a start time, whereas the cases below store
        // the current elapsed time.
        case After::ZoneTimerCleared: player->SetZoneTimerStart(-1000.0f); break;
        case After::ZoneTimerNow:
            if (system) player->SetZoneTimerStart(float(system->GetElapsedTime()));
            break;
        case After::EndTutorial:
            screens::EndTutorial();
            break;
        case After::WarZoneEntered:
            // With this bit set, neither the owners are requested nor the zone timer started, but
            // the warp still counts as done and returns true.
            if (player->conditionWord & 0x40u) break;
            // The war zone's statue owners are asked for with the zone's type.
            worldmsg::Request().U8(warZoneType).Send(kStatueOwnersOpcode);
            if (system) player->SetZoneTimerStart(float(system->GetElapsedTime()));
            break;
    }
    return true;
}

}  // namespace

// The empty name makes RunWarp use the row's own. Rows of all three destination kinds are accepted
// here, unlike in the two narrower functions below.
bool PortalRules::WarpForNpcAction(int action) {
    const WarpRow* row = FindRow(action);
    return row && RunWarp(*row, std::string());
}

// A known code of another destination kind is refused: 51 goes back to the return point, while 50
// gives false without moving anyone.
bool PortalRules::ReturnToBoundPortal(int action) {
    const WarpRow* row = FindRow(action);
    return row && row->destination == Destination::ReturnPoint && RunWarp(*row, std::string());
}

// Needs a name from the row or from the caller, so kWarZone with an empty string is refused before
// any lookup. A caller's name replaces the one in the row.
bool PortalRules::WarpToNamedPortal(int action, const std::string& name) {
    const WarpRow* row = FindRow(action);
    return row && row->destination == Destination::Name && (row->name || !name.empty()) && RunWarp(*row, name);
}

bool PortalRules::LeaveTutorial() {
    // Indexed by race number, so the order is fixed: race 0 gets portal 1 and race 6 gets portal
    // 447.
    static constexpr int32_t kHomePortals[] = {1, 11, 6, 16, 82, 113, 447, 37};
    CPlayer* player = g_pPlayerEntity;
    const CContentsManager* contents = CContentsManager::GetInstance();
    // The table row tests switch 158 as well, but testing it here first keeps revivePoint
    // unchanged while the switch is off.
    if (!player || !contents || !contents->IsContentEnabled(158)) return false;
    const int race = ClassCodeToRace(uint16_t(player->GetTypeWord()));
    // Guards the array index below; the table has entries for races 0 to 7 only.
    if (race < 0 || race > 7) return false;
    // The sixth race's home lies in the trial area, open only to those who pass its check.
    if (race == 6 && !screens::MayLeaveByTownPortal(player->GetLevel(), player->key.type)) return false;
    // Must be set before the call below, since the exit row takes its destination and both
    // reported values from revivePoint.
    player->revivePoint = kHomePortals[race];
    return ReturnToBoundPortal(kTutorialExit);
}

bool PortalRules::WarpToWarZone(int type, int letter) {
    // Indexed by type - 1, and the numbers in the names do not run in order: type 2 is WSZ03 and
    // type 3 is WSZ02. Sorting the list would send players to the wrong zone.
    static const char* const kZones[] = {"RANDOM_PORTAL_WSZ01_", "RANDOM_PORTAL_WSZ03_", "RANDOM_PORTAL_WSZ02_"};
    if (!g_pPlayerEntity || type < 1 || type > 3 || letter < 1 || letter > 4) return false;
    // Type 2 with letter 3 gives "RANDOM_PORTAL_WSZ03_" plus 'C'.
    const std::string name = std::string(kZones[type - 1]) + char('A' + letter - 1);
    const WarpRow* row = FindRow(kWarZone);
    // The type travels along because the follow-up request for the statue owners carries it.
    return row && RunWarp(*row, name, uint8_t(type));
}

bool PortalRules::WarpToPvpArena(int n) {
    if (!g_pPlayerEntity || n < 0 || n > 9) return false;
    char name[32];
    // n = 0 gives "PORTAL_PVP_Arena_A01" and n = 7 gives "PORTAL_PVP_Arena_H03", since 7 % 5 + 1
    // is 3. The range check above keeps the number in two digits, so the name fits the buffer.
    std::snprintf(name, sizeof name, "PORTAL_PVP_Arena_%c%02d", n < 5 ? 'A' : 'H', n % 5 + 1);
    CPortalMgr* portals = CPortalMgr::GetInstance();
    IndunHolder* frame = GetIndunHolder();
    // Without running dungeon logic this whole step is skipped and the table warp below does all
    // the work.
    if (portals && frame && frame->GetIndunLogic()) {
        // Out of the dungeon's instance zone first, straight into the arena's place.
        const gfx::Vector3 at = portals->GetPortalPosition(name);
        if (g_pClientWorld) {
            g_pClientWorld->LeaveInstanceZone();
            g_pClientWorld->EnterAt(at.x, at.y, at.z, 1);
        }
        // Blocks the calling thread for at least a millisecond between the zone change and the
        // deletion of the dungeon logic.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame->DeleteIndunLogic();
    }
    // Looks the name up again and makes the regular move with its report; the result of this call
    // alone decides what the caller gets.
    return WarpToNamedPortal(kPvpArena, name);
}

bool TeleportToPortalByName(const std::string& name) {
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!g_pPlayerEntity || !portals) return false;
    const gfx::Vector3 portal = portals->GetPortalPosition(name);
    if (!InTheWorld(portal)) return false;
    Vector3 point(portal.x, portal.y, portal.z);
    // In local mode the result is that of the move itself. In the other branch true means only
    // that the jump was requested, and the player has not moved yet.
    if (GetCVarValue("LOCALMODE") != 0.0) return g_pPlayerEntity->WarpTo(point);
    RequestPositionJump(point, 100.0f);
    return true;
}
