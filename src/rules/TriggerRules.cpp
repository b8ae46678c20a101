/*
 * Watches whether the local player stands in a trigger's volume and runs the trigger's action once
 * on entry. TouchTrigger finds the script by the entity's type word, picks the volume test from
 * the capture type and compares the result with g_touched, the shared set of triggers the player
 * is in. RunTriggerAction then branches on the trigger type. Portals and castle gates end in
 * SetPendingWarp on the application, so the position does not change during the touch test;
 * effects are created on the player directly.
 */
#include "rules/TriggerRules.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "app/state/ClientApplication.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/EffectSystem.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastleTable.h"
#include "rules/PortalRules.h"
#include "Skill/PartyMgr.h"
#include "tables/PortalMgr.h"
#include "utility/Angles.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Every trigger the player stands in (compared only, never used): overlapping triggers each fire
// once on entry instead of taking turns every frame.
std::set<const EntityObjectClass*> g_touched;

// Accepts null, so the volume tests can pass their argument straight in.
bool IsTrigger(const EntityObjectClass* e) { return e && e->GetKind() == EntityKinds::kTrigger; }

using contents::ContentOn;

// Two portals of one region open only with content switch 61.
bool SwitchedOffPortal(uint32_t typeWord) { return !ContentOn(61) && (typeWord == 0x1E0034 || typeWord == 0x1E0035); }

void EnterPortalTrigger(const CTriggerScript& script) {
    if (SwitchedOffPortal(script.TypeWord)) return;
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!portals) return;
    const std::string& name = script.StringParam1;
    // While content 91 is on, these two portals only show the line and leave no pending warp.
    if (ContentOn(91) && (name == "PORTAL_EXT_LACON_03" || name == "PORTAL_ENT_LACON_03")) {
        screens::PostLine("Do not Enter Portal. This Portal Prohibit This Version.", 12);
        return;
    }
    CPlayer* player = g_pPlayerEntity;
    // Starts as the trigger's own portal name; the exit rules below replace it for the portals
    // they recognise.
    std::string destination = name;
    if (CPortalMgr::IsLacon4ExitPortal(name)) {
        // The party's members share one exit; without one, one of the four at random.
        if (player) destination = CPortalMgr::GetRandomLacon4ExitName(player->GetParty() ? player->GetParty()->exitIndex : -1);
    } else if (CPortalMgr::IsDungeon02ExitPortal(name) && player) {
        // The exit depends on the player as well as on the portal: the low half of the type word
        // and the bound portal both go into the choice.
        destination = CPortalMgr::GetDungeonExitPortalName(name, uint16_t(player->GetTypeWord()), player->revivePoint);
    }
    gfx::Vector3 to = portals->GetPortalPosition(destination);
    // These two triggers ignore the name resolved above. The player's type word decides: a high
    // half of 3 with bit 0x8000 set, such as 0x38001, leads to the DEKAN exit, anything else to
    // the common one. Without a player the common one is taken.
    if (script.TypeWord == 0x1E001C || script.TypeWord == 0x1E0033) {
        const bool dekan = player && (player->GetTypeWord() >> 16) == 3 && (player->GetTypeWord() & 0x8000u);
        to = portals->GetPortalPosition(dekan ? "PORTAL_EXT_DUN_BGN_04_DEKAN" : "PORTAL_EXT_DUN_BGN_04");
    }
    // Asked for here because the rule needs the final destination, which may have changed twice
    // above.
    if (player) DismountForWarp(WarpDismount::SpecialTile, to, *player);
    // An unknown portal leaves the zero vector, which the main loop never carries out.
    if (ClientApplication* app = ClientApplication::Get()) app->SetPendingWarp(to.x, to.y, to.z);
}

// StringParam1 holds an effect template name here, while portal triggers keep their portal name in
// the same field. Without a player or an effect list nothing is played.
void PlayTriggerEffect(const CTriggerScript& script) {
    CPlayer* player = g_pPlayerEntity;
    if (player && player->GetEffectList())
        CreateEffectByTemplateName(player, 0, script.StringParam1, player->GetEffectList());
}

SiegeVec3 ToSiege(const Vector3& v) { return SiegeVec3{v.x, v.y, v.z}; }

// The castle nearest the gate, when it has its first door; the way in also needs the castle's
// guild (not in the local siege editor).
SiegeCastle* CastleOfGate(const EntityObjectClass* trigger, bool in) {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    SiegeCastle* castle = table && trigger ? table->FindNearestCastle(ToSiege(trigger->position)) : nullptr;
    // Filled by GetDoorInfo but not read afterwards; only the success of the lookup counts.
    SiegeBuildingEntry door;
    if (!castle || !castle->GetDoorInfo(1, door)) return nullptr;
    // The guild is compared on the way in only, so anyone may use the gate out. Without a local
    // player the way in stays shut, except in local editing.
    if (in && !SiegeBuildings::LocalEditing() && (!g_pPlayerEntity || castle->ownerGuildId != g_pPlayerEntity->GetGuildId()))
        return nullptr;
    return castle;
}

}  // namespace

// Searches for the castle nearest the player, whereas CastleOfGate searches from the gate. The
// player is touching the gate at that moment, so the two positions lie close together.
void WarpToSiegeCastlePoint(const CTriggerScript& script) {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    if (!table || !g_pPlayerEntity) return;
    SiegeCastle* castle = table->FindNearestCastle(ToSiege(g_pPlayerEntity->position));
    std::vector<SiegeVec3> points;
    // Point set 1 is used for the way in and set 2 for any other trigger type. An empty set ends
    // the call, which protects the access to points[0] below.
    if (!castle || !castle->GetWarpPoints(script.TriggerType == kTriggerCastleIn ? 1 : 2, points) || points.empty())
        return;
    if (ClientApplication* app = ClientApplication::Get())
        app->SetPendingWarp(points[0].x, points[0].y, points[0].z);
}

bool IsInsideTriggerSphere(const EntityObjectClass* trigger) {
    if (!g_pPlayerEntity || !IsTrigger(trigger)) return false;
    const Vector3& p = g_pPlayerEntity->position;
    const Vector3& t = trigger->position;
    const float d = Vector3(p.x - t.x, p.y - t.y, p.z - t.z).Length();
    // The x scale is a diameter and the edge counts as inside: a scale of 200 accepts distances up
    // to and including 100.
    return d <= trigger->scale.x * 0.5f;
}

bool IsInsideTriggerBox(const EntityObjectClass* trigger) {
    if (!g_pPlayerEntity || !IsTrigger(trigger)) return false;
    const Vector3& p = g_pPlayerEntity->position;
    const Vector3& t = trigger->position;
    gfx::Matrix4 m;
    gfx::Vector3 forward, up, right;
    // Yields the box's own axes in world space, so the player can be measured along them however
    // the box is turned.
    m.SetRotationAxes(trigger->angles.x, trigger->angles.y, trigger->angles.z, forward, up, right);
    // The player's point is raised by 30 before the test, so a box is checked slightly above the
    // stored position; the sphere test uses the position unchanged.
    const gfx::Vector3 v(p.x - t.x, p.y + 30.0f - t.y, p.z - t.z);
    const float lr = gfx::Dot(v, right), lu = gfx::Dot(v, up), lf = gfx::Dot(v, forward);
    const Vector3& s = trigger->scale;
    // Each scale is a full edge length, with x along right, y along up and z along forward. Scales
    // of 100, 200 and 50 allow less than 50, 100 and 25 from the centre. Unlike the sphere, the
    // edge itself is outside.
    return std::fabs(lr) < s.x * 0.5f && std::fabs(lu) < s.y * 0.5f && std::fabs(lf) < s.z * 0.5f;
}

bool IsFacingTrigger(const EntityObjectClass* trigger) {
    if (!g_pPlayerEntity || !IsTrigger(trigger)) return false;
    const Vector3 a = DirectionFromAngles(trigger->angles);
    const Vector3 b = DirectionFromAngles(g_pPlayerEntity->angles);
    // A positive dot product means the two directions are less than 90 degrees apart; standing
    // exactly sideways does not count.
    return a.x * b.x + a.y * b.y + a.z * b.z > 0.0f;
}

void TouchTrigger(EntityObjectClass* trigger) {
    if (!IsTrigger(trigger) || !IsGameStarted()) return;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // The cast gives null for a missing script as well as for one of another type, so one check
    // covers both.
    const auto* script = dynamic_cast<const CTriggerScript*>(scripts ? scripts->FindScript(trigger->GetTypeWord()) : nullptr);
    if (!script) return;
    bool inside = false;
    switch (script->TriggerCaptureType) {
        case kTriggerSphere: inside = IsInsideTriggerSphere(trigger); break;
        case kTriggerSphereFacing: inside = IsInsideTriggerSphere(trigger) && IsFacingTrigger(trigger); break;
        case kTriggerBox: inside = IsInsideTriggerBox(trigger); break;
        case kTriggerBoxFacing: inside = IsInsideTriggerBox(trigger) && IsFacingTrigger(trigger); break;
        // An unknown shape returns without touching the set, so it neither fires nor re-arms.
        default: return;
    }
    // The action runs on entry only; leaving the volume arms it again.
    if (inside) {
        // insert reports true only when the trigger was not yet in the set, which limits the
        // action to the first frame inside. For the facing shapes, turning away counts as leaving,
        // so turning back fires the action again.
        if (g_touched.insert(trigger).second) RunTriggerAction(*script, trigger);
    } else {
        g_touched.erase(trigger);
    }
}

void RunTriggerAction(const CTriggerScript& script, EntityObjectClass* trigger) {
    if (SwitchedOffPortal(script.TypeWord)) return;
    switch (script.TriggerType) {
        case kTriggerPortal: EnterPortalTrigger(script); break;
        case kTriggerEffect: PlayTriggerEffect(script); break;
        case kTriggerCastleIn:
        case kTriggerCastleOut:
            // The gate's castle must qualify before the warp is prepared; otherwise the touch
            // passes without effect, though the trigger stays marked until the player leaves.
            if (CastleOfGate(trigger, script.TriggerType == kTriggerCastleIn)) WarpToSiegeCastlePoint(script);
            break;
        default: break;  // gate and siege placement markers do nothing on touch
    }
}

bool IsTriggerTouched(const EntityObjectClass* trigger) { return g_touched.count(trigger) != 0; }
// A trigger the player still stands in counts as new afterwards and fires again at its next touch
// test.
void ForgetTouchedTriggers() { g_touched.clear(); }
