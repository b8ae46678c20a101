#include "rules/PortalRules.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "app/ContentsManager.h"
#include "app/NuvorSystem.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "quest/QuestSystemManager.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"
#include "item/NuvorItemSlotManager.h"
#include "PathFind/PathFindProtocols.h"
#include "app/base/ConsoleVariables.h"

#include <cmath>

namespace {

constexpr int kQuestRequiredText = 7767;

enum class Destination { Name, ReturnPoint, PortalValue };
// The two values the arrival reports.
enum class Value { Zero, Departure, Destination, ReturnPoint, PortalValue };
enum class After { None, ZoneTimerNow, ZoneTimerCleared };
// When a riding player is asked to get off before the move: on tile (4,0), on a special tile
// (unless the mount may ride there), or wherever the destination lies.
enum class Dismount { None, Tile40, SpecialTile, Always };

struct WarpRow {
    int action;
    Destination destination;
    const char* name;  // the portal or random group (Name), or null
    int portalValue;   // PortalValue
    int content;       // switch that must be on, 0 for none
    uint8_t kind;
    Value a, b;
    After after = After::None;
    bool departureFirst = false;  // needs a departure value and a known destination
    bool questGate = false;       // the destination's required quest must be completed
    Dismount dismount = Dismount::None;
};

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
};

const WarpRow* FindRow(int action) {
    for (const WarpRow& row : kRows)
        if (row.action == action) return &row;
    return nullptr;
}

bool IsZeroVector(const gfx::Vector3& v) {
    return std::fabs(v.x) < 0.0001f && std::fabs(v.y) < 0.0001f && std::fabs(v.z) < 0.0001f;
}

// The quest a destination asks to have completed: only the boss rooms name one (-1 elsewhere, and
// no quest is ever completed for -1).
bool RequiredQuestCompleted(const gfx::Vector3& to) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const int quest = regions ? regions->GetRoom201QuestId(to.x, to.z) : -1;
    if (quest < 0) return false;
    const QuestSystemManager* quests = QuestSystemManager::GetInstance();
    return quests && quests->IsQuestCompleted(quest);
}

// The row's dismount rule, tested on the destination's tile.
void ApplyDismountRule(Dismount rule, const gfx::Vector3& to, CPlayer& player) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    if (rule == Dismount::None || !slots || !slots->IsRiding() || slots->IsRidingRequestPending()) return;
    const int column = int(to.x / 262144.0f), row = int(to.z / 262144.0f);
    bool dismount = rule == Dismount::Always;
    if (rule == Dismount::Tile40) dismount = CRegionMgr::IsTile40(column, row);
    if (rule == Dismount::SpecialTile)
        dismount = CRegionMgr::IsSpecialTile(column, row) && !slots->RidingItemIgnoresZoneRule();
    if (dismount) slots->RequestDismount();
}

int NearestValue(const CPortalMgr& portals, const gfx::Vector3& at) {
    const std::string name = portals.FindNearestPortalName(at, false);
    return name.empty() ? 0 : GetPortalUniqueValue(name);
}

}  // namespace

bool PortalRules::WarpForNpcAction(int action) {
    CPlayer* player = g_pPlayerEntity;
    CPortalMgr* portals = CPortalMgr::GetInstance();
    const WarpRow* row = FindRow(action);
    if (!player || !portals || !row) return false;
    if (row->content) {
        CContentsManager* contents = CContentsManager::GetInstance();
        if (!contents || !contents->IsContentEnabled(row->content)) return false;
    }
    const gfx::Vector3 from(player->position.x, player->position.y, player->position.z);
    const int departure = NearestValue(*portals, from);
    if (row->departureFirst && departure == 0) return false;
    gfx::Vector3 to;
    switch (row->destination) {
        case Destination::Name: to = portals->GetPortalPosition(row->name); break;
        case Destination::ReturnPoint: to = portals->GetPortalPositionById(player->revivePoint); break;
        case Destination::PortalValue: to = portals->GetPortalPositionById(row->portalValue); break;
    }
    if (row->departureFirst && IsZeroVector(to)) return false;
    if (row->questGate && !RequiredQuestCompleted(to)) {
        const char* text = hud::GameText(kQuestRequiredText);
        if (*text) hud::ChatLine(text, 12);
        return false;
    }
    ApplyDismountRule(row->dismount, to, *player);

    player->TeleportLocalPlayer(Vector3(to.x, to.y, to.z));
    const gfx::Vector3 at(player->position.x, player->position.y, player->position.z);
    auto value = [&](Value v) -> int32_t {
        switch (v) {
            case Value::Zero: return 0;
            case Value::Departure: return departure;
            case Value::Destination: return portals->GetNearestPortalUniqueValue(at);
            case Value::ReturnPoint: return player->revivePoint;
            case Value::PortalValue: return row->portalValue;
        }
        return 0;
    };
    WarpRequest warp;
    warp.x = at.x;
    warp.y = at.y;
    warp.z = at.z;
    warp.kind = row->kind;
    warp.valueA = value(row->a);
    warp.valueB = value(row->b);
    // A failed send is not reported: the player has moved, and the server's answer corrects it.
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(RCM_MAP_WARP, &warp, g_NullNuvorID2);
    if (row->after == After::ZoneTimerCleared) player->SetZoneTimerStart(-1000.0f);
    if (row->after == After::ZoneTimerNow)
        if (NuvorSystemClass* system = NuvorSystemClass::GetInstance()) player->SetZoneTimerStart(float(system->GetElapsedTime()));
    return true;
}

bool TeleportToPortal(const std::string& name) {
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!g_pPlayerEntity) return false;
    const gfx::Vector3 portal = portals ? portals->GetPortalPosition(name) : gfx::Vector3();
    Vector3 point(portal.x, portal.y, portal.z);
    g_pPlayerEntity->WarpTo(point);
    if (GetCVarValue("LOCALMODE") == 0.0) RequestPositionJump(point, 100.0f);
    return true;
}
