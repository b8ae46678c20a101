// The state handlers of groups 0 and 1: standing and peaceful poses, movement with the local
// player's position sync, emotes, seats, shops, revival, fishing and gathering; the attack states,
// battle stances, the chase, dying, death and the struck reaction. Also the idle choice, the local
// player's pending action on its selection, its attack request and the attack permission rules.
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/PvPLevels.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/NuvorMessage.h"
#include "rules/IndunSystem.h"
#include "Guild/GuildDataManager.h"
#include "MiniGame/FishManager.h"
#include "EntityObject/ItemPet.h"
#include "item/EquipManager.h"
#include "Network/EntityRequests.h"
#include "Network/ItemPetMessages.h"
#include "Network/NetCommand.h"
#include "Network/NetLocker.h"
#include "PathFind/PathFindManager.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/PartyMgr.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SiegeBuildingTypes.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/SkillSounds.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectServices.h"
#include "effectengine/WeaponItemEffects.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/ItemScript.h"
#include "tables/AniNameTable.h"
#include "tables/RegionMgr.h"

#include <cmath>

#include "EntityObject/NetEntityHelpers.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

using namespace netentity;

namespace netentity {
bool HoldsRoom304Pass(const CPlayer* player);
bool IsForceAttackHeld();
}  // namespace netentity

namespace {

// The local player's pending action of visiting a private shop (after attack, pick up, interact).
constexpr int32_t kModeVisitShop = TargetSelectClass::kModeVisitShop;

// The result is null both for a null entity and for one that is no player, so the handlers below
// use it as their test before player-only work.
CPlayer* AsPlayer(NetEntityClass2* e) { return e && e->IsPlayer() ? dynamic_cast<CPlayer*>(e) : nullptr; }

// An attack command's target becomes the attacker's attack target. The local player's command can be
// played frames after the server sent it: a pick-up, talk or shop visit the player ordered since
// stands (the loot clicked after the killing blow is still taken).
void TakeCommandTarget(NetEntityClass2& attacker, NetEntityClass2* target) {
    TargetSelectClass* select = attacker.targetSelect.get();
    if (!select) return;
    if (attacker.IsLocalPlayer() && select->HasWalkOrder()) return;
    select->SetAttackTarget(target);
}

// The length of the cross product of two directions from the point the server knows.
float CourseSine(const Vector3& from, const Vector3& position, const Vector3& target) {
    // Both vectors are brought to length one, so the result is the sine of the angle between them:
    // 0 while the entity is on the line to its target, 1 when it has gone off at a right angle. A
    // position exactly opposite the target gives 0 as well and is left to the caller's distance
    // test.
    Vector3 u(position.x - from.x, position.y - from.y, position.z - from.z);
    Vector3 w(target.x - from.x, target.y - from.y, target.z - from.z);
    // A direction without length has no angle. An entity standing on the point the server knows,
    // or one whose target is that very point, counts as on course.
    if (u.Normalize() <= 0.0f || w.Normalize() <= 0.0f) return 0.0f;
    const float cx = u.y * w.z - u.z * w.y, cy = u.z * w.x - u.x * w.z, cz = u.x * w.y - u.y * w.x;
    return std::sqrt(cx * cx + cy * cy + cz * cz);
}

int PlayerGuild(const EntityObjectClass* e) {
    const auto* p = dynamic_cast<const CPlayer*>(e);
    return p ? p->guildKey : 0;
}

// The first target entry of a command, when it is in the world.
NetEntityClass2* FirstTarget(const NetCommand* c) {
    return c && c->TargetCount() > 0 ? FindNet(c->targets[0].target) : nullptr;
}

// Message handling shared by most states: 513 requests the state it carries, 770 (the end of a
// play-once animation) runs the state's own answer.
template <class OnEnd>
bool HandleMessage(NetEntityClass2* self, NuvorMessage* message, OnEnd onEnd) {
    if (!message) return false;
    // A state request returns here, before onEnd could run, and its result is whatever OnMessage
    // answers. Every other type, unknown ones included, is reported as handled, and only a null
    // message is not.
    if (message->type == kMsgChangeState) return self->OnMessage(message);
    if (message->type == kMsgAnimationEnd) onEnd();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- shared operations

void NetEntityClass2::StartStateActions(uint32_t state) {
    // The state is noted even for an entity without actor or command list, so actionState follows
    // the request although nothing can be played for it yet.
    actionState = state;
    if (!actor || !actionCommands) return;
    CActionMaster* master = CActionMaster::GetInstance();
    // What the last animation still owed is played out before the new list loads.
    if (actionCommands->CountCommands(ActionCommand::kSound) != 0) actionCommands->RunDueCommands(1, 100.0f, this);
    // The list is emptied before the tables are tested, so a missing table leaves no commands of
    // the former animation behind to run under the new one.
    actionCommands->Clear();
    CAniNameTable* names = GetAniNameTable();
    if (!master || !names) return;
    // The commands are looked up by the animation the actor shows at this moment. Callers
    // therefore change the animation first and start the actions second; the other way round would
    // load the commands of the animation being left.
    const std::string animation = names->GetName(actor->GetAnimation());
    uint32_t modelKey = key.type;
    // While either affect is on, and content 52 with it, this fixed key takes the place of the
    // entity's own type in the lookup. The animation name still comes from the actor.
    if (ContentOn(52) && (skillSlots.HasAffect(16425) || skillSlots.HasAffect(16406))) modelKey = 0x3F0FF;
    master->GetCommands(modelKey, animation, "ass", *actionCommands);
}

namespace {

// Both ends are percentages of an animation's progress, and UpdateStateActions counts both as
// inside the window.
struct PercentWindow {
    float from, to;
};

// The moments of the riding run at which a mount's feet touch the ground, by riding code.
const PercentWindow* RidingFootprintWindows(uint32_t ridingCode) {
    // Each table must hold exactly four windows, since UpdateStateActions walks four entries
    // without asking for a length. The windows may overlap.
    static constexpr PercentWindow kSmall[4] = {{16.0f, 22.0f}, {37.2f, 43.2f}, {47.3f, 53.3f}, {59.4f, 65.4f}};
    static constexpr PercentWindow kMiddle[4] = {{29.3f, 35.3f}, {38.8f, 44.8f}, {70.5f, 76.5f}, {82.2f, 88.2f}};
    static constexpr PercentWindow kLarge[4] = {{22.4f, 28.4f}, {26.1f, 32.1f}, {69.5f, 75.5f}, {72.7f, 78.7f}};
    // A code that isn't listed gives null, and the mount then leaves no footprints from its run.
    switch (ridingCode) {
        case 0x170100: case 0x170180: case 0x170200: case 0x170280: return kSmall;
        case 0x170400: case 0x170480: return kMiddle;
        case 0x170800: case 0x170880: return kLarge;
        default: return nullptr;
    }
}

}  // namespace

// Builds the key for RidingFootprintWindows: bits 7 to 15 of the type word are kept under a fixed
// upper part, and with bit 0x4000 set the lowest two bits are added, times 32. Example: 0x30185
// keeps 0x0180 and gives 0x170180, which finds the first table.
uint32_t RidingFootprintCode(uint32_t typeWord) {
    uint32_t code = 0x170000 | (typeWord & 0xFF80);
    if (typeWord & 0x4000) code += (typeWord & 3) << 5;
    return code;
}

// The per-frame half of the work StartStateActions begins: it reads how far the current animation
// has come and sets off what is due at that point. State handlers call it from their update event;
// an actor that is still loading is left alone.
void NetEntityClass2::UpdateStateActions() {
    if (!actor || !actor->IsLoaded()) return;
    const float progress = actor->GetAnimationProgress();
    // The rider plays the mount's run with it: its progress is the mount's.
    if (ContentOn(101) && ContentOn(166) && GetState() == 0x60015)
        if (CPlayer* player = AsPlayer(this); player && IsRidingPlayer())
            if (const PercentWindow* windows = RidingFootprintWindows(RidingFootprintCode(key.type)))
                for (int i = 0; i < 4; ++i)
                    if (progress >= windows[i].from && progress <= windows[i].to) {
                        // At 27 % of the large mounts' run both 22.4 to 28.4 and 26.1 to 32.1
                        // apply. Leaving the loop at the first hit keeps that to one footprint a
                        // frame.
                        player->AddFootprint(true);
                        break;
                    }
    // Past 100 % nothing is run from here. What is still owed by then is played by
    // StartStateActions when the next list loads.
    if (progress <= 100.0f && actionCommands) actionCommands->RunDueCommands(ActionCommand::kSound, progress, this);
}

// Updates the count of a consumable the local player uses. A count other than 0 is stored and that
// is all; 0 means the item is used up, so it is deleted, a stack of the same kind is put on in its
// place if it is ammunition, and the interrupted attack is taken up again.
void NetEntityClass2::SetAidItem(uint32_t itemId, int count) {
    if (!IsLocalPlayer()) return;
    NuvorItemSlotManager* slots = static_cast<CPlayer*>(this)->GetItemSlotManager();
    NuvorItem* item = slots ? slots->FindItemByItemId(itemId) : nullptr;
    if (!item) return;
    if (count != 0) {
        item->SetAttribute(9, count);
        return;
    }
    // The kind is read while the item still exists, because it is needed after the deletion to
    // decide whether a replacement has to be put on.
    const int kind = item->GetAttribute(0);
    NuvorItem* found[64] = {};
    const int matches = slots->CollectItemsByKind(kind, found, 64);
    NuvorItem* replacement = nullptr;
    // The first match wins, leaving out the spent item itself and whatever is worn in equipment
    // slot 13. The bound of 64 protects the array in case the count reported is larger than what
    // fits.
    for (int i = 0; i < matches && i < 64 && !replacement; ++i)
        if (found[i] != item && !(found[i]->inven == NuvorItemSlotManager::kEquipmentInven && found[i]->slot == 13))
            replacement = found[i];
    // Both targets are read before StopAttack is called, since the attack is resumed from these
    // two values at the end of the method.
    EntityObjectClass* lastTarget = targetSelect ? Find(targetSelect->GetLastTargetId()) : nullptr;
    const EntityKey pending = targetSelect ? targetSelect->GetPendingTarget() : EntityKey();
    if (!pending.IsNull()) targetSelect->StopAttack();
    if (!replacement) {
        CTextMgr* texts = CTextMgr::GetInstance();
        // The text is put together before the deletion because it contains the item's name. A
        // missing name or a missing text leaves that part empty.
        std::string line = item->GetName() ? item->GetName() : "";
        if (texts && texts->GetText(3306)) line += texts->GetText(3306);
        screens::PostLine(line, 12);
        slots->DeleteSlotItem(item, __LINE__, "NetEntity2", "NetEntity SetAidItem 2");
        return;
    }
    // The spent stack goes before the new one is put on, so that slot 13 no longer holds it when
    // TryEquip asks for the slot.
    slots->DeleteSlotItem(item, __LINE__, "NetEntity2", "NetEntity SetAid Item");
    static constexpr int kAmmunitionKinds[] = {29, 30, 34, 167, 219, 220};
    // Other kinds end here: they have been deleted, nothing is worn in their place, and an attack
    // stopped above is not resumed.
    if (std::find(std::begin(kAmmunitionKinds), std::end(kAmmunitionKinds), kind) == std::end(kAmmunitionKinds)) return;
    // When the new stack can't be put on, the attack stays stopped.
    if (!slots->TryEquip(13, replacement->inven, replacement->slot)) return;
    auto* last = dynamic_cast<NetEntityClass2*>(lastTarget);
    // The last target is preferred, provided it is still of a server character kind and not dying.
    // It becomes the pending target again before the attack starts. Otherwise the target that was
    // pending at the start gets its turn, and that one must also have life left.
    if (last && IsServerCharacterKind(last->key.Kind()) && !last->IsInDeathStateGroup()) {
        targetSelect->SetPendingTarget(last->key);
        targetSelect->AttackTarget(last);
        return;
    }
    auto* target = FindNet(pending);
    if (target && target->GetLife() > 0 && !target->IsInDeathStateGroup()) targetSelect->AttackTarget(target);
}

// The state in which an action ends. An entity under an action lock goes to the hold state
// 0x120002, whose update waits for the lock to end; everyone else takes the battle stance 0x50003.
void NetEntityClass2::Settle() {
    SetNextState(skillSlots.GetActionLockCode() != 0 ? 0x120002 : 0x50003);
}

// A locked entity counts as being in position wherever it stands. Callers choose between a stance
// and a move state with this answer, so a lock keeps them from sending the entity off.
bool NetEntityClass2::InPosition() { return skillSlots.GetActionLockCode() != 0 || !MustMove(60.0f); }

// Two differences call for an update: the server knows another position, or the entity has a way
// still to go. The second makes a new destination known even while the entity stands exactly where
// the server believes it to be.
void NetEntityClass2::SendPositionUpdateIfDue() {
    if (IsLocalPlayer() && (Differs(position, serverPosition) || Differs(position, moveTarget))) SendPositionUpdate();
}

// Picks between the two kinds of movement report. The movement handlers pass phase 2 while under
// way and 1 when the move ends; the phase matters only to the path update.
void NetEntityClass2::SendMoveUpdate(bool pathUpdate, int32_t phase) {
    if (!IsLocalPlayer()) return;
    if (pathUpdate) {
        // The phase is stored even when the position hasn't changed and nothing is sent.
        pathMovePhase = phase;
        if (Differs(position, serverPosition)) SendPathMoveUpdate();
        return;
    }
    SendPositionUpdateIfDue();
}

// One frame of the local player's run or walk: turn, report if the server's picture has drifted,
// then step. The server isn't told each frame, only when the course or the distance has gone too
// far from what it last heard.
void NetEntityClass2::SyncLocalMovement(uint32_t state, bool pathUpdate) {
    if (PathMode() || (IsPlayer() && moveTargetFlag))
        SyncStandTurn(true);
    else
        FaceMoveDirection();
    // A run is reported at a sine above 0.02 or beyond 1000 units, a walk at 0.03 or 500. Example
    // for a walk: from (0, 0, 0) towards (1000, 0, 0), standing at (100, 0, 4), the sine is about
    // 0.04, so an update goes out after some 100 units.
    const bool run = state == 0x60001;
    const float d = Distance(serverPosition, position);
    if (CourseSine(serverPosition, position, moveTarget) > (run ? 0.02f : 0.03f) || d > (run ? 1000.0f : 500.0f))
        SendMoveUpdate(pathUpdate, 2);
    // The end of the move is reported before the idle choice, because that choice may at once send
    // an attack or another request, which the server should judge from the final position.
    if (MoveStep(1.0f)) {
        SendMoveUpdate(pathUpdate, 1);
        ChooseIdleState();
    }
}

// ---------------------------------------------------------------- idle choice and pending action

bool NetEntityClass2::ChooseIdleState() {
    // True means a pending order was taken up and no idle state is chosen. False covers everything
    // else, even the cases below that request a new state, so it doesn't mean that nothing
    // changed.
    if (DoPendingTargetAction()) return true;
    // Under either affect the entity keeps the state it is in. The pending order above has had its
    // chance by then.
    if (skillSlots.HasAffect(1072) || skillSlots.HasAffect(4132)) return false;
    const uint32_t s = GetState();
    // A rider has one standing state whether or not it has an attack target. Here as below the
    // state is requested only when it isn't the current one, since this method runs every frame
    // while standing.
    if (IsRidingPlayer()) {
        if (s != 0x60014) SetNextState(0x60014);
        return false;
    }
    EntityObjectClass* target = targetSelect ? Find(targetSelect->GetAttackTargetId()) : nullptr;
    // With an attack target in the world the entity waits in the battle stance. On ground with
    // terrain bit 1, where CheckAttackTarget refuses attacks, it stands peacefully in spite of the
    // target.
    if (target && !TerrainBit(1, position)) {
        if (s != 0x50003) SetNextState(0x50003);
    } else if (s != 0x60006) {
        SetNextState(0x60006);
    }
    return false;
}

// Carries out what the local player last ordered on its target. True tells ChooseIdleState to
// leave the state alone; false lets it go on to a stance.
bool NetEntityClass2::DoPendingTargetAction() {
    if (!IsLocalPlayer() || !targetSelect) return false;
    // A queued skill comes before the attack mode, so the order on the target waits until the
    // queue is empty. The position goes out first so that the skill is used from a place the
    // server knows.
    if (!skillSlots.useQueue.empty()) {
        SendPositionUpdateIfDue();
        return UseReservedSkill();
    }
    switch (targetSelect->GetAttackMode()) {
        case TargetSelectClass::kModeAttack:
            return RequestAttack();
        case TargetSelectClass::kModePickUp:
            // Picking up and interacting count as done whatever they achieved; their own results
            // aren't passed on.
            PickUpTargetItem();
            return true;
        case TargetSelectClass::kModeInteract:
            InteractWithTarget();
            return true;
        case kModeVisitShop: {
            if (!ContentOn(228) && IsRidingPlayer()) {
                PrintGameText(1400020, 6);
                return false;
            }
            // The key is copied first: the request and the window message both need the shop's id,
            // and the order on the target is cleared right after them. The branch returns false,
            // so the player falls into an idle state while the answer is on its way.
            const EntityKey shop = targetSelect->GetAttackTargetId();
            SendShopVisitRequest(shop.id);
            // The goods list's answer opens the stall window; it shows this seller's stall.
            screens::Deliver(screens::kOtherStallWindow, screens::kOtherStallSellerChosen, int(shop.id));
            targetSelect->SetAttackMode(TargetSelectClass::kModeNone);
            targetSelect->StopAttack();
            return false;
        }
        default:
            return false;
    }
}

// Turns the attack order into a request to the server. It is called from the idle choice and,
// while held in place, from UpdateBindingEnd, and it needs an attack target already set in
// targetSelect.
bool NetEntityClass2::RequestAttack() {
    if (!IsLocalPlayer() || !targetSelect) return false;
    const int code = CheckAttackTarget();
    // Code 13 is the quiet refusal: no result is posted and the order stands, so the same attack
    // is tried again on a later frame, for example once the target is within reach. The other
    // codes are shown and end the attack.
    if (code == 13) return false;
    if (code != 0) {
        screens::PostResult(screens::ResultTable::Service, code);
        targetSelect->StopAttack();
        return false;
    }
    SendPositionUpdateIfDue();
    // The request names the way of attacking: 1 is the default, 2 needs both an item in slot 5 and
    // a ranged weapon, and type 0x34035 sends 3 whatever it carries.
    int32_t mode = 1;
    if (GetEquippedItem(5) && HasRangedWeapon()) {
        mode = 2;
    }
    if (key.type == 0x34035) mode = 3;
    const EntityKey target = targetSelect->GetAttackTargetId();
    SendAttackRequest(target, mode, position, IsForceAttackHeld());
    // Leaving kModeAttack keeps the request from being repeated: DoPendingTargetAction does
    // nothing in this mode, and CheckAttackTarget would answer 16.
    targetSelect->SetAttackMode(TargetSelectClass::kModeServerAttack);
    targetSelect->SetLastTargetId(target);
    // The attack started now: a change of target within 2 s of it is refused.
    targetSelect->SetClickBlockTime(float(FrameClockNow()));
    return true;
}

// Decides whether the local player may attack its chosen target now. 0 allows it, 13 defers it
// without a message, and other codes are results for the player. The tests run in a fixed order
// and the first that applies decides which message appears, so moving one changes what the player
// is told.
int NetEntityClass2::CheckAttackTarget() {
    CPlayer* local = g_pPlayerEntity;
    if (!IsLocalPlayer() || !local || !targetSelect) return 15;
    EntityObjectClass* target = Find(targetSelect->GetAttackTargetId());
    if (!target) return 17;
    NuvorItemSlotManager* slots = local->GetItemSlotManager();
    // Both sources are asked, the player's own riding state and the item slots; either one is
    // enough to refuse.
    if (IsRidingPlayer() || (slots && !slots->IsNotRiding())) return 25;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const bool targetIsPlayer = target->GetKind() == EntityKinds::kPlayer;
    const bool targetIsMonster = target->GetKind() == EntityKinds::kMonster;
    const auto* player = dynamic_cast<const CPlayer*>(target);
    GuildDataManager* guilds = g_pGuildDataMgr;
    const uint32_t targetGuild = uint32_t(PlayerGuild(target));
    // Within the occupation war area players can be attacked only in phase 3, and not members of
    // one's own guild. Passing here is no permission yet: the tests below still apply. Without a
    // region manager the rule is skipped.
    if (regions && regions->IsInOccupationWarArea(position.x, position.z) && targetIsPlayer) {
        if (local->occupationWarPhase != 3) return 30;
        if (guilds && guilds->IsMyGuild(targetGuild)) return 21;
    }
    if (CPlayer::IsGameMasterLevel(local->authorityLevel)) return 19;
    if (local->IsActionRestricted()) return 34;
    // An attack that was already requested, or an order of another sort, ends here with 16.
    if (targetSelect->GetAttackMode() != TargetSelectClass::kModeAttack) return 16;
    for (int affect : {321, 32789, 2096, 8232})
        if (skillSlots.HasAffect(affect)) return 27;
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    // Here player is the target, while the affects are the attacker's own. Being bound on one side
    // or fenced in on the other cuts the allowed reach from 500 to 100. A target that is no player
    // doesn't count for the fence manager.
    const bool fenced = skillSlots.HasAffect(1070) || skillSlots.HasAffect(1089) || skillSlots.IsFenceBound() ||
                        (player && fences && (fences->IsFenced(player) || fences->IsInsideLinkedFences(player)));
    if (!IsWithinReach(target, fenced ? 100.0f : 500.0f)) return 13;
    // Terrain bit 1 forbids the attack on either side, with 18 when the target stands there and 12
    // when the attacker does. The target is tested first.
    if (TerrainBit(1, target->position)) return 18;
    if (TerrainBit(1, position)) return 12;
    // The pass is asked for according to the target's position, not the attacker's, and only for
    // monsters and players. The rule prints its own text, so it answers 13 and RequestAttack adds
    // no second message.
    if ((targetIsMonster || targetIsPlayer) && regions && regions->IsInRoom304(target->position.x, target->position.z) &&
        !HoldsRoom304Pass(local)) {
        PrintGameText(11534, 6);
        return 13;
    }
    // For a monster nothing further is asked, except that a running zone timer defers the attack.
    if (targetIsMonster) return local->zoneTimerElapsed > 0.0f ? 13 : 0;
    if (targetIsPlayer && player) {
        if (CPlayer::IsGameMasterLevel(player->authorityLevel)) return 10;
        // A battlefield relation comes before the ordinary rules between players: 1 allows the
        // attack without looking at level, party or guild, and 2 refuses it. Other values go on to
        // the rules below.
        const int relation = PvPBattlefieldState::GetPlayerRelation(target->GetId());
        if (relation == 1) return 0;
        if (relation == 2) return 37;
        // The PvP level rules read the status records' levels: the weapon-level affect's bonus
        // (GetLevel) does not count here.
        const auto recordLevel = [](const CBiotic* living) { return living->status ? int(living->status->level) : 0; };
        // The attacker must have the level its own limit asks for; further down the target is
        // measured against its own limit. An entity without a status record counts as level 0.
        if (recordLevel(this) < GetPvPMinLevel(this)) return 20;
        if (local->GetParty() && local->GetParty()->IsMember(target->GetId())) return 6;
        if (const auto* living = dynamic_cast<const CBiotic*>(target);
            living && recordLevel(living) < GetPvPMinLevel(const_cast<CPlayer*>(player)))
            return 11;
        const float elapsed = local->zoneTimerElapsed;
        // Own and allied guild protect a player only while the timer holds exactly -1. With
        // another value the guild is not asked here, and the following tests decide.
        if (elapsed == -1.0f && guilds && guilds->IsMyGuild(targetGuild)) return 21;
        if (elapsed == -1.0f && guilds && guilds->IsAllyGuild(targetGuild)) return 22;
        const bool force = IsForceAttackHeld();
        // Holding the force key, or having this target noted as the pending one, is enough from
        // here on. It doesn't override the refusals above for level, party or guild.
        if (target->key == targetSelect->GetPendingTarget() || force) return 0;
        // A fight counts as open when the target's PvP state is lasting or engaged, its guild is
        // hostile, or either player is in assassin mode or carries the open fight bit. A target
        // without a PvP system reads as state 0.
        const uint8_t pvp = player->GetPvP() ? player->GetPvP()->GetState() : 0;
        if (pvp == PvPStateTimer::kLasting || pvp == PvPStateTimer::kEngaged ||
            (guilds && guilds->IsHostileGuild(targetGuild)) || local->IsAssassinMode() || player->IsAssassinMode() ||
            local->HasOpenFightBit() || player->HasOpenFightBit())
            return 0;
        // Taking a limit of 5 as an example: an elapsed time of 6 allows the attack, 3 defers it
        // with 13, and 0 or -1 refuses it with 14.
        if (CPlayer::GetRegionTimeLimit(local) < elapsed) return 0;
        if (elapsed > 0.0f) return 13;
        return 14;
    }
    // What is left is neither monster nor player. Siege buildings and traps may be attacked, a
    // statue depends on its owner, kNpc2 needs the force key, and the rest answer 14.
    switch (target->GetKind()) {
        case EntityKinds::kSiegeBuilding: return 0;
        case EntityKinds::kNpc: return 14;
        case EntityKinds::kTrap: return 0;
        case EntityKinds::kStatue: {
            const auto* statue = dynamic_cast<const CNuvorStatue*>(target);
            // A statue is refused to its own guild with 32 and to an allied one with 33. An object
            // of this kind that isn't a CNuvorStatue is treated as owned by key 0.
            const uint32_t owner = statue ? uint32_t(statue->ownerGuildKey) : 0;
            if (guilds && guilds->IsMyGuild(owner)) return 32;
            if (guilds && guilds->IsAllyGuild(owner)) return 33;
            return 0;
        }
        case EntityKinds::kNpc2: return IsForceAttackHeld() ? 0 : 14;
        default: return 14;
    }
}

bool NetEntityClass2::InteractWithTarget() {
    if (!IsLocalPlayer() || !targetSelect) return false;
    const EntityKey targetKey = targetSelect->GetAttackTargetId();
    EntityObjectClass* target = Find(targetKey);
    // The branches all end through this: the order is dropped and the player returns to standing.
    // True is returned even when nothing could be done, so that a target which has gone isn't
    // tried again each frame.
    auto finish = [this] {
        targetSelect->StopAttack();
        SetNextState(0x60006);
        return true;
    };
    // The kind comes from the stored key and is known even after the object has left the world.
    // Each branch that uses the object therefore tests it separately.
    switch (targetKey.Kind()) {
        case EntityKinds::kNpc:
            if (!target) {
                ReportEntityError("entity null!", __LINE__);
                return finish();
            }
            if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->OnNpcTalk(int(target->GetTypeWord()));
            targetSelect->SetAttackMode(TargetSelectClass::kModeNone);
            return finish();
        case EntityKinds::kMarkedItem2: {
            if (!target) {
                ReportEntityError("entitay null!", __LINE__);
                return finish();
            }
            EntityScriptManager* scripts = EntityScriptManager::GetInstance();
            const CEntityScript* script = scripts ? scripts->FindScript(target->GetTypeWord()) : nullptr;
            // An object without a script asks for tool kind 0.
            const int need = script ? script->GatheringToolKind : 0;
            const NuvorItem* tool = GetEquippedItem(21);
            const CItemScript* toolScript = tool ? tool->GetScript(__LINE__, __FILE__) : nullptr;
            // Three things must agree: the kind the object needs, the kind held in
            // gatheringToolKind, and attribute 116 of the item in slot 21. Kind 4 passes without a
            // tool at all.
            const bool toolFits = need == gatheringToolKind && toolScript && toolScript->GetAttribute(116) == need;
            if (need == 4 || toolFits) {
                // Gathering starts only from phase 0. An order that arrives while a gathering is
                // already running changes nothing and sends nothing.
                if (gatheringPhase == 0) {
                    gatheringPhase = 1;
                    gatheringTarget = target;
                    NetLocker* locker = g_pNetLocker;
                    // The opcode is locked before the request goes out, so that no second one
                    // follows while the first is open. Without a locker the request is sent
                    // unguarded.
                    if (!locker || !locker->IsLocked(kGatherStartOpcode)) {
                        if (locker) locker->Lock(kGatherStartOpcode);
                        SendGatherStartRequest(target->key);
                    }
                }
            } else {
                gatheringPhase = 0;
                if (screens::IsWindowOpen(screens::kTargetWindow)) {
                    // The text tells the cases apart: 6500 without a tool, 6501 when the kind in
                    // use is the wrong one, and 6502 when the kind agrees but the item itself
                    // doesn't. It is printed only while the target window is open.
                    const int text = !tool ? 6500 : need != gatheringToolKind ? 6501 : 6502;
                    PrintGameText(text, 12);
                }
            }
            return finish();
        }
        case 49: {
            if (!target) {
                ReportEntityError("entity null!", __LINE__);
                return finish();
            }
            NetLocker* locker = g_pNetLocker;
            if (!locker || !locker->IsLocked(kObjectUseOpcode)) {
                if (locker) locker->Lock(kObjectUseOpcode);
                SendObjectUseRequest(target->key);
            }
            return finish();
        }
        case EntityKinds::kSiegeBuilding:
            // The menu opens only if the object is still in the world and its key passes as a
            // siege building. The order ends in either case.
            if (target && SiegeBuildings::IsSiegeBuilding(targetKey)) screens::ShowSiegeMenu(target);
            targetSelect->SetAttackMode(TargetSelectClass::kModeNone);
            return finish();
        default:
            return finish();
    }
}

// ---------------------------------------------------------------- group 0

bool NetEntityClass2::ProcessBasicState(int event, NuvorMessage* message, StateId* state) {
    // Serves one event of one state. In the inner switches enter, update and message have their
    // own cases, and default is the exit. What enter sets up, exit has to take back, so the two
    // should be changed together. A state that isn't listed returns false.
    const uint32_t s = state->code;
    CPlayer* player = AsPlayer(this);
    const bool local = IsLocalPlayer();
    // Shown animation and action state can differ, as for states that borrow the animation of
    // another. The animation is changed first because the commands are looked up by it.
    auto enterCommon = [&](uint32_t shown, uint32_t actions) {
        ChangeAnimation(int(shown), 0);
        StartStateActions(actions);
        UpdateAttackEffects();
    };
    auto leaveCommon = [&] {
        ClearActionCommands();
        StopEffects();
    };
    // Players put their weapons away for poses and seats and take them back after.
    auto weaponsAway = [&] {
        if (player) CEquipManager::HideWeaponMeshes(player);
    };
    auto weaponsBack = [&] {
        if (player) CEquipManager::RefreshWeaponMeshes(player);
    };
    // For poses that play once: the end of the animation asks for the given state, while a request
    // from elsewhere goes to OnMessage and doesn't wait for that end.
    auto requestOnEnd = [&](uint32_t next) {
        return HandleMessage(this, message, [&] { SetNextState(int(next)); });
    };
    auto quietMessage = [&] { return HandleMessage(this, message, [] {}); };

    switch (s) {
        case EntityStates::kDefault:
            if (event == kStateEventUpdate) RunDefaultFrame();
            if (event != kStateEventMessage) return true;
            return quietMessage();
        case 0x40001:
            // Only players show an animation for this state; another entity keeps the one it has.
            if (event == kStateEventEnter && player) ChangeAnimation(0x40001, 0);
            if (event == kStateEventMessage) return requestOnEnd(0x60006);
            return true;
        case 0x50002:
            switch (event) {
                case kStateEventEnter:
                    weaponsAway();
                    enterCommon(s, s);
                    // Two player types show an effect of their own with this pose, 226 or 227. The
                    // exit stops it by the same pair of numbers, so a change here must be made
                    // there too.
                    if (player && (key.type == 0x34036 || key.type == 0x34037))
                        StartCatalogEffect(3, key.type == 0x34036 ? 226 : 227);
                    return true;
                case kStateEventUpdate:
                    UpdateStateActions();
                    // Moving comes first, then a queued skill, and waiting commands are looked at
                    // only when neither applies.
                    if (MustMove(10.0f)) ChooseMoveState();
                    else if (!UseReservedSkill()) ProcessNetCommands();
                    return true;
                case kStateEventMessage: return requestOnEnd(0x60006);
                default:
                    if (player && (key.type == 0x34036 || key.type == 0x34037))
                        StopCatalogEffect(3, key.type == 0x34036 ? 226 : 227);
                    weaponsBack();
                    leaveCommon();
                    return true;
            }
        case 0x5000B: case 0xD0001:
            switch (event) {
                case kStateEventEnter:
                    weaponsAway();
                    enterCommon(s, s);
                    StopInPlace();
                    // Waiting commands are thrown away and the current one is merely forgotten.
                    // ReleaseCurrentCommand isn't used after a flush, here or in the other states
                    // that flush.
                    if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->FlushCommands(this);
                    currentNetCommand = nullptr;
                    if (targetSelect) targetSelect->StopAttack();
                    return true;
                case kStateEventUpdate: UpdateStateActions(); return true;
                // The way into the seat ends in the lasting seated state 0xD0002.
                case kStateEventMessage: return requestOnEnd(0xD0002);
                default:
                    weaponsBack();
                    leaveCommon();
                    return true;
            }
        case 0x60001: case 0x60005: case 0x60007: case 0x60008:
            return ProcessMoveState(event, message, s);
        case 0x60006:
            switch (event) {
                case kStateEventEnter:
                    enterCommon(s, s);
                    if (targetSelect)
                        if (EntityObjectClass* selected = Find(targetSelect->GetTargetId())) FaceEntity(selected);
                    // Back on its feet after fishing: the float's effects go.
                    if (player) StopFishingEffect(this);
                    return true;
                case kStateEventUpdate:
                    // A way to go is dealt with first. Without one, the state is chosen and
                    // commands are taken up until the idle action falls due; then the pose 0x50002
                    // is requested, except for a player under affect 4132, who keeps standing.
                    if (MustMove(1.0f)) {
                        ChooseMoveState();
                    } else if (!IsIdleActionDue()) {
                        ChooseIdleState();
                        ProcessNetCommands();
                    } else if (!(player && skillSlots.HasAffect(4132))) {
                        SetNextState(0x50002);
                    }
                    UpdateStateActions();
                    SyncStandTurn(true);
                    return true;
                case kStateEventMessage: return quietMessage();
                default:
                    // The interval is cleared on leaving, here and in the riding stand 0x60014,
                    // the two states that ask whether an idle action is due.
                    idleTimerInterval = 0.0;
                    leaveCommon();
                    SyncStandTurn(true);
                    return true;
            }
        case 0x70001:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(int(s), 0);
                    StartStateActions(s);
                    weaponsAway();
                    StartSocialEffect();
                    return true;
                case kStateEventUpdate:
                    if (MustMove(10.0f)) {
                        ChooseMoveState();
                    } else if (!UseReservedSkill()) {
                        // The pending order is asked for directly instead of through
                        // ChooseIdleState, which would request a standing state and break off the
                        // emote.
                        DoPendingTargetAction();
                        ProcessNetCommands();
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage: return requestOnEnd(0x60006);
                default:
                    StopSocialEffect();
                    weaponsBack();
                    ClearActionCommands();
                    // The juke box's song ends with the local player's dance.
                    if (IsLocalPlayer()) screens::TellWindow(screens::kJukeBoxWindow, screens::kJukeBoxSongStopped);
                    return true;
            }
        case 0x80003:
            // This last state answers each message with true and passes none on, so even a state
            // request doesn't reach OnMessage from here.
            if (event == kStateEventEnter) UpdateAttackEffects();
            if (event == kStateEventExit) StopEffects();
            return true;
        case 0xC0001:
            switch (event) {
                case kStateEventEnter:
                    // Stopping the effects and forgetting their ids belong together; ids kept
                    // after this would refer to effects that no longer run.
                    if (CEntityEffectList* effects = GetEffectList()) effects->Stop(-1, true);
                    effectIds.clear();
                    if (player)
                        if (NuvorItem* item = GetEquippedItem(14); item && item->GetId().id != 0)
                            StartCatalogEffect(int(item->GetId().id), 107);
                    ChangeAnimation(0x80009, 0);
                    StartStateActions(0x80009);
                    UpdateAttackEffects();
                    return true;
                // Nothing runs on update, neither movement nor commands nor the sounds of the
                // animation. The state ends with the animation or with a state request.
                case kStateEventUpdate: return true;
                case kStateEventMessage: return requestOnEnd(0x60006);
                default: leaveCommon(); return true;
            }
        case 0xD0002: case 0xD0005: case 0xD0006:
            switch (event) {
                case kStateEventEnter:
                    weaponsAway();
                    // The three seated states share one animation, but the action state keeps the
                    // real code.
                    enterCommon(0xD0002, s);
                    return true;
                case kStateEventUpdate:
                    // Only the plain seat takes commands. In the other two they stay in the queue.
                    if (s == 0xD0002) ProcessNetCommands();
                    UpdateStateActions();
                    return true;
                case kStateEventMessage: return quietMessage();
                default:
                    leaveCommon();
                    weaponsBack();
                    // Lock code 4 leads into the pulled state 0x6001C. The request is skipped when
                    // that state is already the pending one, and 0xD0006 doesn't make it.
                    if (s != 0xD0006 && skillSlots.GetActionLockCode() == 4 &&
                        !(changePending && nextState.code == 0x6001C))
                        SetNextState(0x6001C);
                    // The own stall stopped selling while its window is closed: the list goes.
                    if (s == 0xD0006 && local)
                        if (screens::WindowsStand() && !screens::IsWindowOpen(screens::kMyStallWindow))
                            screens::TellWindow(screens::kMyStallWindow, screens::kMyStallSellingStopped);
                    return true;
            }
        case 0xD0003: case 0x100001:
            switch (event) {
                // State 0x100001 keeps its own animation but registers its actions under 0xD0003.
                // Its update runs nothing, so of its commands only those left over are played when
                // the next list loads.
                case kStateEventEnter: enterCommon(s, s == 0x100001 ? 0xD0003 : s); return true;
                case kStateEventUpdate:
                    if (s == 0xD0003) UpdateStateActions();
                    return true;
                case kStateEventMessage: return requestOnEnd(0x60006);
                default: leaveCommon(); return true;
            }
        case 0x110001: case 0x110002:
            switch (event) {
                case kStateEventEnter:
                    if (s == 0x110001) {
                        if (targetSelect) targetSelect->SetAttackMode(TargetSelectClass::kModeNone);
                        enterCommon(s, s);
                        // Two type bits choose extra effects, and both can start together. The
                        // dying state tests the same bits for the effects 122 and 124.
                        if (player && (key.type & 0x200)) StartCatalogEffect(0, 123);
                        if (player && (key.type & 0x2000)) StartCatalogEffect(0, 125);
                    } else {
                        ChangeAnimation(int(s), 0);
                    }
                    if (targetSelect)
                        if (EntityObjectClass* target = Find(targetSelect->GetAttackTargetId())) FaceEntity(target);
                    // The attack order is dropped only after the entity has turned to its target,
                    // because the target is found through it. State 0x110002 keeps the order: its
                    // exit still needs the key.
                    if (s == 0x110001 && targetSelect) targetSelect->StopAttack();
                    return true;
                case kStateEventUpdate: UpdateStateActions(); return true;
                case kStateEventMessage: return requestOnEnd(0x60006);
                default:
                    if (s == 0x110002 && local && targetSelect) {
                        const EntityKey target = targetSelect->GetAttackTargetId();
                        // The box key is used when the animation is left, not when it starts, and
                        // also when something cuts it short. The target is dropped afterwards so
                        // that one opening sends one request.
                        if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
                            slots->RequestUseBoxKey(target.type, target.id);
                        targetSelect->StopAttack();
                    }
                    if (skillSlots.GetActionLockCode() == 4 && !(changePending && nextState.code == 0x6001C))
                        SetNextState(0x6001C);
                    if (s == 0x110001) leaveCommon();
                    return true;
            }
        case 0x12000E: case 0x12000F: case 0x120010: case 0x120011:
            return ProcessFishingState(event, message, s);
        case 0x150001: case 0x150002: case 0x150003: case 0x150004:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(int(s), 0);
                    // Phase 2 means that the start has been granted but not begun. If the object
                    // is still there, gathering starts; if it has gone, phase 4 makes the next
                    // update report the end. An entry in another phase touches none of this.
                    if (local && gatheringPhase == 2) {
                        EntityObjectClass* object = targetSelect ? Find(targetSelect->GetAttackTargetId()) : nullptr;
                        if (object) {
                            FaceEntity(object);
                            gatheringTarget = object;
                            StartGathering();
                        } else {
                            gatheringPhase = 4;
                        }
                        if (targetSelect) targetSelect->SetAttackMode(TargetSelectClass::kModeNone);
                    }
                    return true;
                case kStateEventUpdate:
                    UpdateStateActions();
                    // Moving off the place where gathering began ends it: phase 3 becomes 4, and
                    // the report goes out in the same frame.
                    if (local && gatheringPhase == 3 && Differs(position, gatheringPosition)) gatheringPhase = 4;
                    if (local && gatheringPhase == 4) SendGatheringDone();
                    return true;
                // The animation asks for its own state again when it ends, so the gathering pose
                // goes on until a phase or a request ends it.
                case kStateEventMessage: return requestOnEnd(s);
                default:
                    // Only a gathering that reached phase 5 is wound up here. In the other phases
                    // it outlives this state.
                    if (local && gatheringPhase == 5) EndGathering();
                    return true;
            }
        case 0x150005:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(int(s), 0);
                    if (targetSelect) {
                        // This state turns to the selected target, whereas the gathering states
                        // above turn to the attack target.
                        if (EntityObjectClass* target = Find(targetSelect->GetTargetId())) FaceEntity(target);
                        targetSelect->SetAttackMode(TargetSelectClass::kModeNone);
                    }
                    return true;
                case kStateEventUpdate: UpdateStateActions(); return true;
                case kStateEventMessage: return requestOnEnd(0x150005);
                default: return true;
            }
        default:
            // 0x10002's relatives without rows of their own (side steps, jumps, fishing extras).
            return false;
    }
}

// Runs and walks of the local player and of others. The local player moves itself and reports its
// way; other entities follow the gait last given in serverMoveState. Arriving leads to the idle
// choice, and so to whatever order the player had waiting.
bool NetEntityClass2::ProcessMoveState(int event, NuvorMessage* message, uint32_t s) {
    CPlayer* player = AsPlayer(this);
    const bool local = IsLocalPlayer();
    const bool walk = s == 0x60005 || s == 0x60007;
    // The path update replaces the position update while the path mover runs (run) or while the
    // move target came from a click (walk).
    auto pathUpdate = [&] { return s == 0x60001 ? PathMode() : moveTargetFlag != 0; };
    // The local player's walk ends in the idle state; traced, since the screen about it never stands
    // still while others walk by.
    auto arrive = [&] {
        if (local) {
            char ended[64];
            std::snprintf(ended, sizeof ended, "local walk ended at %.0f, %.0f", position.x, position.z);
            DeveloperTrace(ended);
        }
        ChooseIdleState();
    };
    switch (event) {
        case kStateEventEnter:
            // With the path mover or a clicked target the facing goes through SyncStandTurn;
            // otherwise the entity simply looks where it is going.
            if (s == 0x60001 && (PathMode() || (IsPlayer() && moveTargetFlag)))
                SyncStandTurn(true);
            else
                FaceMoveDirection();
            ChangeAnimation(int(s), 0);
            UpdateAttackEffects();
            StartStateActions(s);
            // A walk then turns as standing does (a clicked walk sends the facing).
            if (walk) {
                if (PathMode() || (IsPlayer() && moveTargetFlag))
                    SyncStandTurn(true);
                else
                    FaceMoveDirection();
            }
            if (local) {
                // A run along a path announces itself with phase 2, under way. The other cases
                // send a plain position update if there is anything to report.
                if (s == 0x60001 && PathMode())
                    SendMoveUpdate(true, 2);
                else
                    SendPositionUpdateIfDue();
            }
            if (s == 0x60001 || s == 0x60008) ShowMoveAura(false);
            // A walk acts within its first frame: it takes a waiting command, or else makes a
            // step, and may even arrive before its first update. A run waits for the update.
            if (walk && !ProcessNetCommands()) {
                if (MustMove(1.0f)) {
                    if (MoveStep(1.0f)) arrive();
                } else {
                    arrive();
                }
            }
            return true;
        case kStateEventUpdate: {
            UpdateStateActions();
            // A command taken up here may have asked for another state, so the frame ends without
            // a step.
            if (ProcessNetCommands()) return true;
            const bool moving = MustMove(1.0f);
            if (!moving) {
                arrive();
            } else if (local && s != 0x60008) {
                SyncLocalMovement(s, pathUpdate());
            } else if (!local && s == 0x60001 &&
                       (serverMoveState.code == 0x60005 || serverMoveState.code == 0x60007)) {
                SetNextState(int(serverMoveState.code));
            } else if (!local && walk && serverMoveState.code == 0x60001) {
                SetNextState(0x60001);
            } else if (!local && s == 0x60008 && serverMoveState.code == 0x60005) {
                SetNextState(0x60005);
            } else if (MoveStep(1.0f)) {
                if (local) SendMoveUpdate(pathUpdate(), 1);
                arrive();
            }
            // The aura gives way while footprints are shown. The test is repeated each frame
            // because that can change in the middle of a run.
            if (player && (s == 0x60001 || s == 0x60008)) {
                if (player->footprintsShown)
                    HideMoveAura(true);
                else
                    ShowMoveAura(true);
            }
            // A hide or a speed affect that came or went mid-run changes the run's animation.
            if (player && moving && s == 0x60001 && actor && actor->IsLoaded() &&
                actor->GetAnimation() != player->GetRunAnimation())
                ChangeAnimation(0x60001, 0);
            return true;
        }
        case kStateEventMessage:
            // The gait's animation repeats, and its commands are used up as they fall due.
            // Reloading them at each end lets the steps sound again in the next round.
            return HandleMessage(this, message, [&] { StartStateActions(s); });
        default:
            if (s == 0x60001 && local) {
                // Leaving the run tells the server where it ended, with phase 1, and sends the
                // facing only when it is at least 0.034 away from what the server holds.
                SendMoveUpdate(PathMode(), 1);
                const float gap = std::fabs(angles.y - serverRotation.y);
                if (gap >= 0.034f) SendFacingUpdate();
            }
            // Of the two walks only 0x60005 reports when it is left.
            if (s == 0x60005 && local) {
                if (moveTargetFlag)
                    SendMoveUpdate(true, 1);
                else
                    SendPositionUpdateIfDue();
            }
            StopEffects();
            ClearActionCommands();
            if (s == 0x60001 || s == 0x60008) HideMoveAura(false);
            return true;
    }
}

// The fishing game runs from 0x12000E to 0x120010, from there between 0x120010 and 0x12000F, and
// ends through 0x120011 in standing. The animation's end makes some of these steps and requests
// make the others.
bool NetEntityClass2::ProcessFishingState(int event, NuvorMessage* message, uint32_t s) {
    CPlayer* player = AsPlayer(this);
    CFishManager* fishing = player ? player->GetFishing() : nullptr;
    const bool local = IsLocalPlayer();
    switch (event) {
        case kStateEventEnter:
            ChangeAnimation(int(s), 0);
            // State 0x120010 loads no action commands, so its update and exit leave them out as
            // well.
            if (s != 0x120010) StartStateActions(s);
            UpdateAttackEffects();
            // For 0x120010 the fishing manager is told about each player, for 0x12000F only about
            // the local one. On exit it hears of 0x120010 for everybody and of the other states
            // for the local player.
            if (fishing && (s == 0x120010 || (s == 0x12000F && local))) fishing->OnStateBegin(s);
            // The local player's float shows the state's effect, the previous one's going.
            if (local) {
                StopFishingEffect(this);
                StartFishingEffect(this);
            }
            return true;
        case kStateEventUpdate:
            if (s == 0x12000E || s == 0x120011) FishingTempo();
            if (s != 0x120010) UpdateStateActions();
            return true;
        case kStateEventMessage: {
            if (!message) return false;
            if (message->type == kMsgChangeState) {
                // Each fishing state takes only the requests that continue the game.
                const uint32_t want = message->payload.code;
                bool accepted = false;
                // Example: a request for standing, 0x60006, is dropped during 0x120010 and
                // accepted in 0x120011, so a running game must pass through its closing state
                // first.
                switch (s) {
                    case 0x12000E: accepted = want == 0x120010 || want == 0x120011; break;
                    case 0x12000F: accepted = want == 0x120011; break;
                    case 0x120010: accepted = want == 0x12000F || want == 0x120011; break;
                    default: accepted = want == 0x60006 || want == 0x12000E; break;
                }
                // A refused request still counts as handled, so the caller doesn't take it for an
                // unknown message.
                return accepted ? OnMessage(message) : true;
            }
            if (message->type != kMsgAnimationEnd) return true;
            if (s == 0x12000E) {
                FishingTempo();
                SetNextState(0x120010);
            } else if (s == 0x12000F) {
                // The animation of 0x12000F repeats, so its commands are loaded afresh instead of
                // another state being requested.
                ClearActionCommands();
                StartStateActions(s);
            } else if (s == 0x120011) {
                FishingTempo();
                SetNextState(0x60006);
            }
            return true;
        }
        default:
            if (s != 0x120010) ClearActionCommands();
            StopEffects();
            if (fishing && (s == 0x120010 || local)) fishing->OnStateEnd(s);
            return true;
    }
}

// ---------------------------------------------------------------- group 1

bool NetEntityClass2::ProcessCombatState(int event, NuvorMessage* message, StateId* state) {
    // Serves fighting, chasing, dying and being struck. The thread through it is
    // currentNetCommand: the attack being played, whose hits are applied over several frames and
    // which is released once, when they are through or the state is left.
    const uint32_t s = state->code;
    CPlayer* player = AsPlayer(this);
    const bool local = IsLocalPlayer();
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    CAniSFManager* sf = GetAniSF();
    // The target is looked up anew at each use, because it can leave the world between two frames
    // while the command lives on.
    auto primaryTarget = [&] { return FirstTarget(currentNetCommand); };
    // Hit state 3 means that the command's hits are done. Without an animation record the answer
    // is yes as well, so a command can't wait for hits that nothing would set off.
    auto hitsFinished = [&] { return !sf || sf->hitState == 3; };
    auto clearActions = [&] {
        ClearActionCommands();
        StopEffects();
    };
    // A battle stance's frame: the next command, or moving on, or the idle choice.
    auto stanceFrame = [&](float margin) {
        // A stance reacts to a command first, then to a way longer than its margin, and looks for
        // something to do only after that.
        FaceMoveDirection();
        if (!ProcessNetCommands()) {
            if (MustMove(margin)) ChooseMoveState();
            else ChooseIdleState();
        }
        return true;
    };
    auto faceTargetOrMove = [&] {
        if (NetEntityClass2* target = primaryTarget()) FaceEntity(target);
        else FaceMoveDirection();
    };

    switch (s) {
        case 0x20001:
            switch (event) {
                case kStateEventEnter: {
                    // Entered without a command there is no blow to show, and the former animation
                    // stays.
                    if (!currentNetCommand) return true;
                    ChangeAnimation(0x20001, 0);
                    if (IsRidingPlayer()) ReportEntityError("Abnormal State!", __LINE__);
                    NotePvPHits(currentNetCommand);
                    if (NetEntityClass2* target = primaryTarget()) {
                        TakeCommandTarget(*this, target);
                        FaceEntity(target);
                        CircleFenceManager* fences = CircleFenceManager::GetInstance();
                        // Only a player pushes, and only a monster. The attacker must be free of
                        // action locks and fences, and the target free of the listed affects.
                        // MeleeSkillPushes applies the same list to skills.
                        bool pushable = player && target->IsMonster() && !skillSlots.IsActionLocked() &&
                                        !(fences && fences->IsMoveBlocked(this));
                        for (int affect : {139, 167, 184, 2050, 2083, 16386, 16439})
                            if (target->skillSlots.HasAffect(affect)) pushable = false;
                        if (pushable) {
                            CalculatePush(false, target);
                            ApplyPush(target);
                        }
                    }
                    UpdateMoveToTarget();
                    if (local) combatTimer = 0.0;
                    if (IsMonster()) {
                        // A monster strikes from where it stands: by moving both the server's
                        // point and the target to its present position it drops the rest of its
                        // way.
                        serverPosition = position;
                        moveTarget = position;
                    }
                    StartStateActions(s);
                    UpdateAttackEffects();
                    ArmAttackStartEffect(this);
                    return true;
                }
                case kStateEventUpdate:
                    EffectSynthesizer::UpdateAttackStartEffect(this);
                    if (NetCommand* command = currentNetCommand) {
                        if (FaceCommandTarget()) {
                            if (targetSelect) targetSelect->StopAttack();
                        }
                        UpdateMoveToTarget();
                        if (local) UseReservedSkill();
                        if (ContentOn(229)) ApplyHitsAtTempoAll();
                        else ApplyHitsAtTempo();
                        // Applying the hits may have released or replaced the command. Comparing
                        // it with the one held at the start keeps a new command from being
                        // released in place of the old.
                        if (currentNetCommand == command && hitsFinished()) {
                            ReleaseCurrentCommand();
                            // The next waiting command follows at once, without a stance in
                            // between. With none waiting the entity settles, but a player with
                            // type bit 0x1000 stays until the animation ends.
                            if (commands && commands->CountCommands(this) > 0) ProcessNetCommands();
                            else if (!(player && (key.type & 0x1000))) Settle();
                        }
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] {
                        if (currentNetCommand && !hitsFinished()) {
                            // A blow whose moment the frames missed (the animation ended first) still
                            // lands: its targets take their life, and those left at none fall.
                            if (currentNetCommand->kind == NetCommand::kAttack) ApplyRemainingHits();
                            // The release clears the command, so the exit that follows finds none
                            // and doesn't apply the same hits a second time.
                            FinishCommandEffects();
                            ReleaseCurrentCommand();
                            if (sf) sf->hitState = 3;
                        }
                        // A blow can leave the entity away from its place, for instance through a
                        // push. It then starts walking instead of taking a stance.
                        if (InPosition()) Settle();
                        else ChooseMoveState();
                        StartStateActions(s);
                    });
                default:
                    // The same duty as at the animation's end, for a blow that something else
                    // interrupts. Without it the targets would miss the life the command takes
                    // from them.
                    if (currentNetCommand && !hitsFinished()) {
                        if (currentNetCommand->kind == NetCommand::kAttack) ApplyRemainingHits();
                        FinishCommandEffects();
                        ReleaseCurrentCommand();
                    }
                    clearActions();
                    return true;
            }
        case 0x20004:
            switch (event) {
                case kStateEventEnter:
                    // Without a command there is nothing to shoot at, and neither animation nor
                    // projectile starts.
                    if (!currentNetCommand) return true;
                    if (IsRidingPlayer()) ReportEntityError("Abnormal State!", __LINE__);
                    NotePvPHits(currentNetCommand);
                    if (NetEntityClass2* target = primaryTarget()) {
                        TakeCommandTarget(*this, target);
                        FaceEntity(target);
                    }
                    if (local) combatTimer = 0.0;
                    ChangeAnimation(0x20004, 0);
                    UpdateMoveToTarget();
                    StartStateActions(s);
                    UpdateAttackEffects();
                    LaunchProjectiles();
                    return true;
                case kStateEventUpdate:
                    if (local) UseReservedSkill();
                    if (currentNetCommand) {
                        // ApplyAllHits is asked again each frame while the command is held, so
                        // hits that weren't due in one frame get their chance in the next.
                        ApplyAllHits();
                        FaceCommandTarget();
                    } else if (commands && commands->CountCommands(this) > 0) {
                        Settle();
                    }
                    if (local && PathMode()) UpdateMoveToTarget();
                    UpdateStateActions();
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] {
                        ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance();
                        // A shot that is ready when the animation ends is handed over to wait for
                        // its projectile before the entity settles.
                        if (currentNetCommand && projectiles && projectiles->HasReadyController(currentNetCommand))
                            WaitForProjectiles();
                        Settle();
                    });
                default:
                    // A shot held for the command and not yet fired leaves with it.
                    if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance())
                        projectiles->RemoveController(currentNetCommand);
                    // The release comes after the projectile manager has been asked, since that
                    // lookup uses the command as its key.
                    ReleaseCurrentCommand();
                    clearActions();
                    return true;
            }
        case 0x50003:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(0x50003, 0);
                    FaceMoveDirection();
                    UpdateAttackEffects();
                    battleStanceTime = float(FrameClockNow());
                    // On taking the stance a gap of more than 50 units to the server's point is
                    // reported, so that the fight goes on from the same place on both sides.
                    if (local && Distance(position, serverPosition) > 50.0f) SendPositionUpdate();
                    return true;
                // The margin is 50 units here and 60 in state 0x50005: a shorter way left over
                // doesn't make the entity walk.
                case kStateEventUpdate: return stanceFrame(50.0f);
                case kStateEventMessage: return HandleMessage(this, message, [] {});
                default:
                    // Lock code 4 on the way out leads into the pulled state.
                    if (skillSlots.GetActionLockCode() == 4) SetNextState(0x6001C);
                    StopEffects();
                    return true;
            }
        case 0x50005:
            switch (event) {
                case kStateEventEnter:
                    // A locked entity passes straight on to the hold state and never shows this
                    // stance.
                    if (skillSlots.GetActionLockCode() != 0) {
                        SetNextState(0x120002);
                    } else {
                        ChangeAnimation(0x50005, 0);
                        FaceMoveDirection();
                    }
                    UpdateAttackEffects();
                    return true;
                case kStateEventUpdate: return stanceFrame(60.0f);
                case kStateEventMessage: return HandleMessage(this, message, [] {});
                default: StopEffects(); return true;
            }
        case 0x50006:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(0x50003, 0);
                    // Waits in place for the hits of a command that are still to come. If they can
                    // be applied on entry, the command is over at once and the next one, or the
                    // plain stance, follows.
                    if (currentNetCommand) {
                        faceTargetOrMove();
                        if (ApplyAllHits()) {
                            ReleaseCurrentCommand();
                            if (!ProcessNetCommands()) SetNextState(0x50003);
                        }
                    }
                    StartStateActions(0x50003);
                    return true;
                case kStateEventUpdate:
                    // When the target has left the world its hits can't land, so the order and the
                    // command are dropped instead of being waited for.
                    if (currentNetCommand && !primaryTarget()) {
                        if (targetSelect) targetSelect->StopAttack();
                        ReleaseCurrentCommand();
                        if (!ProcessNetCommands()) SetNextState(0x60006);
                    } else {
                        if (local) UseReservedSkill();
                        // A reserved skill used just above can have ended the command, so it is
                        // tested again before use.
                        if (!currentNetCommand) {
                            SetNextState(0x50003);
                        } else {
                            faceTargetOrMove();
                            if (ApplyAllHits()) {
                                ReleaseCurrentCommand();
                                if (!ProcessNetCommands()) {
                                    if (InPosition()) SetNextState(0x50003);
                                    else ChooseMoveState();
                                }
                            } else if (MustMove(60.0f) && skillSlots.GetActionLockCode() == 0) {
                                SetNextState(0x60009);
                            }
                        }
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage: return HandleMessage(this, message, [] {});
                default: clearActions(); return true;
            }
        case 0x60009:
            switch (event) {
                case kStateEventEnter:
                    if (currentNetCommand) {
                        faceTargetOrMove();
                        // The run is shown only if the hits aren't due yet. The animation is that
                        // of the ordinary run, 0x60001, with its commands; a command that is
                        // already finished goes straight to the next one or the stance.
                        if (!ApplyAllHits()) {
                            ChangeAnimation(0x60001, 0);
                            UpdateAttackEffects();
                            StartStateActions(0x60001);
                            SendPositionUpdateIfDue();
                            ShowMoveAura(false);
                        } else {
                            ReleaseCurrentCommand();
                            if (!ProcessNetCommands()) SetNextState(0x50003);
                        }
                    } else if (skillSlots.GetActionLockCode() != 0) {
                        SetNextState(0x120002);
                    } else {
                        SetNextState(0x60001);
                        ShowMoveAura(false);
                    }
                    return true;
                case kStateEventUpdate:
                    UpdateStateActions();
                    // The local player breaks off the chase for a queued skill: it stops where it
                    // is and goes to the waiting state, which can still deal with the command.
                    if (local && UseReservedSkill()) {
                        if (targetSelect) targetSelect->StopAttack();
                        StopInPlace();
                        SetNextState(0x50006);
                        return true;
                    }
                    // Without its target the chase has no goal, so the command is given up and the
                    // frame ends here.
                    if (currentNetCommand && !primaryTarget()) {
                        if (targetSelect) targetSelect->StopAttack();
                        ReleaseCurrentCommand();
                        if (!ProcessNetCommands()) SetNextState(0x60006);
                        return true;
                    }
                    if (currentNetCommand) {
                        faceTargetOrMove();
                        if (ApplyAllHits()) {
                            ReleaseCurrentCommand();
                            if (!ProcessNetCommands()) {
                                if (InPosition()) SetNextState(0x50003);
                                else ChooseMoveState();
                            }
                        } else if (InPosition() || MoveStep(1.0f)) {
                            SetNextState(0x50006);
                        }
                    }
                    // As in the ordinary run, aura and footprints exclude each other.
                    if (player) {
                        if (player->footprintsShown) HideMoveAura(true);
                        else ShowMoveAura(true);
                    }
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] { StartStateActions(0x60001); });
                default:
                    if (skillSlots.GetActionLockCode() == 0) {
                        clearActions();
                        HideMoveAura(false);
                    }
                    return true;
            }
        case 0x80001:
            switch (event) {
                case kStateEventEnter: {
                    char fell[48];
                    std::snprintf(fell, sizeof fell, "entity 0x%08X %u falls", key.type, key.id);
                    DeveloperTrace(fell);
                    // Runs before the death animation starts.
                    ClearOnDeath();
                    ChangeAnimation(0x80001, 0);
                    StartStateActions(0x80001);
                    UpdateAttackEffects();
                    if (player) {
                        player->deathNoticeTime = -1.0f;
                        player->ClearAttackMarks();
                        player->ClearRidingItem();
                        if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance())
                            projectiles->RemoveAll(key);
                        // A lasting PvP state is left untouched by death; the others are marked
                        // dead. State 0x80002 repeats the test, so the mark is set whichever of
                        // the two states is entered.
                        if (CClientPvPSystem* pvp = player->GetPvP(); pvp && pvp->GetState() != PvPStateTimer::kLasting)
                            pvp->MarkDead();
                        if (key.type & 0x200) StartCatalogEffect(0, 122);
                        if (key.type & 0x2000) StartCatalogEffect(0, 124);
                    }
                    if (local) {
                        PrintGameText(1632, 12);
                        // A gathering under way moves to phase 4, and the update below then
                        // reports its end.
                        if (gatheringPhase == 3) gatheringPhase = 4;
                    }
                    return true;
                }
                case kStateEventUpdate:
                    UpdateStateActions();
                    if (local && gatheringPhase == 4) SendGatheringDone();
                    return true;
                case kStateEventMessage:
                    // Falling ends in lying dead. The respawn window and the rest of the player's
                    // bookkeeping wait for that state.
                    return HandleMessage(this, message, [&] { SetNextState(0x80002); });
                default:
                    // Gathering ends on every path out of death, the request lock of 0x2303 too.
                    if (local && gatheringPhase != 0) EndGathering();
                    ClearActionCommands();
                    return true;
            }
        case 0x80002:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(0x80002, 0);
                    StartStateActions(0x80002);
                    UpdateAttackEffects();
                    if (IsMonster()) StartCatalogEffect(0, 115);
                    if (local) {
                        if (HasItemPet(player)) RequestItemPetDismiss();
                        const bool ui = screens::WindowsStand();
                        const bool inDungeon = ActiveIndun() != nullptr;
                        // The dungeon's own notice appears only if both hold: a dungeon is active
                        // and the player lies on tile 65. Otherwise the battlefield is asked, and
                        // the respawn window opens only when it answers false.
                        if (inDungeon && CRegionMgr::IsOnTile65(position.x, position.z)) {
                            // A party dungeon tells its own death notice; there is no revive window.
                            if (ui) {
                                screens::OpenWindow(screens::kIndunMsgBoxWindow);
                                screens::TellWindow(screens::kIndunMsgBoxWindow, screens::kIndunDeathDialog);
                            }
                        } else if (!PvPBattlefieldState::OnOwnDeath()) {
                            if (ui) screens::OpenWindow(screens::kRespawnWindow);
                        }
                        // The auto-control settings stop running; the player's active flag stays.
                        if (ContentOn(155))
                            screens::TellWindow(screens::kAutoControlWindow, screens::kAutoControlStopped);
                        // A dead player walks no further along its path.
                        if (PathFindManager* paths = PathFindManager::GetInstance()) paths->CancelPath();
                    }
                    // No cast and no way to go may survive death, so both are reset to rest at the
                    // place where the body lies.
                    skillSlots.lastCastKind = 0;
                    moveTarget = position;
                    if (player)
                        if (CClientPvPSystem* pvp = player->GetPvP(); pvp && pvp->GetState() != PvPStateTimer::kLasting)
                            pvp->MarkDead();
                    return true;
                case kStateEventUpdate:
                    // Other entities vanish into 0x80003 once more than 15 have passed on the
                    // state's clock. Players, and objects of kind 49, stay until a request moves
                    // them.
                    if (!IsPlayer() && GetKind() != 49 && GetStateTime() > 15.0f) SetNextState(0x80003);
                    UpdateStateActions();
                    return true;
                case kStateEventMessage: return HandleMessage(this, message, [] {});
                default:
                    ClearActionCommands();
                    if (CEntityEffectList* effects = GetEffectList()) effects->Stop(-1, true);
                    effectIds.clear();
                    return true;
            }
        case 0xA0001:
            switch (event) {
                case kStateEventEnter:
                    if (IsRidingPlayer()) ReportEntityError("Invalide State - Struck!", __LINE__);
                    UpdateAttackEffects();
                    // A player under affect 4132 keeps its present animation, and the end message
                    // below doesn't take it into the stance either.
                    if (!(player && skillSlots.HasAffect(4132))) ChangeAnimation(0xA0001, 0);
                    StartStateActions(0xA0001);
                    return true;
                case kStateEventUpdate:
                    if (local) UseReservedSkill();
                    // Being struck doesn't stop the movement: a way of more than 20 units is still
                    // walked, with the facing corrected after each step.
                    if (MustMove(20.0f)) {
                        MoveStep(1.0f);
                        FaceMoveDirection();
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] {
                        if (player && skillSlots.HasAffect(4132)) return;
                        SetNextState(0x50003);
                        StartStateActions(0xA0001);
                    });
                default: ClearActionCommands(); return true;
            }
        default:
            return false;
    }
}


// The animation of a state with its action commands and attack effects.
void NetEntityClass2::ShowStateAnimation(uint32_t shown) {
    ChangeAnimation(int(shown), 0);
    StartStateActions(shown);
    UpdateAttackEffects();
}

void NetEntityClass2::ReleaseCurrentCommand() {
    // The pointer is cleared with the release, so a second call does nothing. That lets the exits
    // call this without knowing whether the command was already released.
    if (currentNetCommand) ReleaseCommand(currentNetCommand);
    currentNetCommand = nullptr;
}

void NetEntityClass2::LeaveStateActions() {
    ClearActionCommands();
    StopEffects();
}

void NetEntityClass2::StopInPlaceInScene() {
    // The scene graph gets the position after the stop, so that what is drawn agrees with where
    // the entity came to rest.
    StopInPlace();
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, position.x, position.y, position.z);
}

// ---------------------------------------------------------------- group 2: skill, pull, disabled

namespace {

// Resurrection skills are the ones that may be cast on a dead target.
bool MayTargetDead(uint16_t skill) { return CSkillSlotManager::IsResurrectionKind(skill); }

// The charge speed of the charging skills and of a pulled entity.
constexpr float kChargeSpeed = 2400.0f;

double NowSeconds() { return FrameClockNow(); }

// Whether a player's melee skill on a monster pushes the two apart: not on a stunned or held
// target, not for ranged skills shown as melee or helping skills, not while the attacker is fenced
// in, and not on a target under an affect that roots it.
bool MeleeSkillPushes(NetEntityClass2* self, uint16_t skill, NetEntityClass2* target) {
    // A locked target isn't pushed, whatever the lock code. The remaining tests concern the skill,
    // the attacker's fences and the target's affects.
    if (target->skillSlots.HasStunAffect() || target->skillSlots.GetActionLockCode() != 0) return false;
    if (RangedSkillAsMelee(skill) || CSkillSlotManager::IsBeneficialKind(skill)) return false;
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    if (fences && fences->IsMoveBlocked(self)) return false;
    for (int affect : {139, 167, 184, 2050, 2083, 16386, 16439})
        if (target->skillSlots.HasAffect(affect)) return false;
    return true;
}

}  // namespace

// One frame of being held in place, on foot or riding. When the lock has gone it asks for the
// stance, or for the riding stand. Until then someone on foot can still finish a command, take a
// new one and attack what is close enough.
void NetEntityClass2::UpdateBindingEnd() {
    if (skillSlots.GetActionLockCode() == 0) {
        SetNextState(IsRidingPlayer() ? 0x60014 : 0x50003);
        return;
    }
    if (IsRidingPlayer()) return;
    CAniSFManager* sf = GetAniSF();
    // A command that was interrupted by the hold has its effects finished, and its hits are marked
    // as done so that this isn't repeated each frame.
    if (NetCommand* command = currentNetCommand; command && sf && sf->hitState != 3) {
        FinishCommandEffects();
        ReleaseCommand(command);
        sf->hitState = 3;
    }
    if (ProcessNetCommands()) return;
    const uint32_t s = GetState();
    // The attack is the local player's own and waits while one of the skill states listed is
    // running.
    if (!IsLocalPlayer() || !targetSelect || (s >= 0xE0001 && s <= 0xE0004) || s == 0xE0007) return;
    EntityObjectClass* target = Find(targetSelect->GetAttackTargetId());
    // A held player can't walk up to its target, so an attack is requested only within 200 units.
    if (target && (IsInteractiveNetKind(target->key) || target->key.Kind() == EntityKinds::kTrap) &&
        IsWithinReach(target, 200.0f))
        RequestAttack();
}

bool NetEntityClass2::UpdateDisabledEnd(int lockCode) {
    // True means the lock has changed and the next state is requested. With lock code 1 expected,
    // both 0 and 3 end the state; the caller then does nothing more in that frame.
    if (skillSlots.GetActionLockCode() == lockCode) return false;
    SetNextState(IsRidingPlayer() ? 0x60014 : 0x50003);
    return true;
}

// Serves the skill states from cast to release, the charge, the pull seen from both sides, and the
// disabled states. As in combat, currentNetCommand carries the skill while its hits are open;
// 0xE0001 alone releases it on entry.
bool NetEntityClass2::ProcessSkillState(int event, NuvorMessage* message, StateId* state) {
    const uint32_t s = state->code;
    CPlayer* player = AsPlayer(this);
    const bool local = IsLocalPlayer();
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    CAniSFManager* sf = GetAniSF();
    auto primaryTarget = [&]() -> NetEntityClass2* {
        NetCommand* c = currentNetCommand;
        // A cast command names its target in its cast part. The others use the first entry of
        // their target list.
        if (c && c->kind == NetCommand::kCast) return FindNet(c->cast.primaryTarget);
        return FirstTarget(c);
    };
    auto phaseFinished = [&] { return !sf || sf->hitState == 3; };
    auto finishPhase = [&] {
        if (sf) sf->hitState = 3;
    };
    auto show = [&](uint32_t shown) { ShowStateAnimation(shown); };
    auto leave = [&] { LeaveStateActions(); };
    auto ridingReport = [&] {
        if (IsRidingPlayer()) ReportEntityError("Abnormal State!", __LINE__);
    };
    auto commonMessage = [&] { return HandleMessage(this, message, [] {}); };
    auto stopInPlace = [&] { StopInPlaceInScene(); };
    auto resumeAttack = [&](NetEntityClass2* target) {
        // Takes up the ordinary attack after a skill, for the local player only and only on a
        // target that is alive.
        if (!local || !targetSelect || !target || target->GetLife() <= 0 || target->IsInDeathStateGroup()) return;
        // A bow or crossbow needs its ammunition first (it may be put on from the bags here).
        if (player && (key.type & 0x400) && player->GetItemSlotManager()) {
            // Answers 1 and 2 mean that the shot can't be made, so the error is shown and the
            // attack isn't resumed.
            const int ammunition = player->GetItemSlotManager()->CheckAmmunition(GetEquippedItem(5));
            if (ammunition == 1 || ammunition == 2) {
                NuvorItemManager::ShowError(11);
                return;
            }
        }
        targetSelect->AttackTarget(target);
    };
    auto skillActionEffect = [&] { PresentSkillFire(currentNetCommand, GetEffectList()); };
    // After a released skill the local player attacks on: the skill's target when it is the attack
    // target, or the attack target after a skill aimed at no one (target type 0).
    auto resumeAfterRelease = [&] {
        NetCommand* command = currentNetCommand;
        if (!command || !targetSelect) return;
        NetEntityClass2* target = primaryTarget();
        if (target && target->key == targetSelect->GetAttackTargetId())
            resumeAttack(target);
        else if (CSkillSlotManager::SkillTarget(CommandSkill(command)) == 0)
            resumeAttack(FindNet(targetSelect->GetAttackTargetId()));
    };
    // The PvP bookkeeping of a skill on another player, unless the skill helps (no fight then).
    auto notePvP = [&](NetEntityClass2* target, NetCommand* command) {
        if (target && target->IsPlayer() && command && !CSkillSlotManager::IsBeneficialKind(CommandSkill(command)))
            NotePvPHits(command);
    };
    auto pullReport = [&](uint32_t pullerId, uint32_t pulledId, uint16_t skill, const Vector3& at) {
        SendPulledReport(pullerId, pulledId, skill, at);
    };
    // The lock is read on exit only and is 0 for the other events. On the way out it tells whether
    // a disabling effect ended the state; 4 leads into the pulled state.
    const int disabling = event == kStateEventExit ? skillSlots.GetActionLockCode() : 0;

    switch (s) {
        case 0xE0001:
            switch (event) {
                case kStateEventEnter: {
                    SetHighlightFull();
                    lastActionTime = NowSeconds();
                    ridingReport();
                    NetCommand* command = currentNetCommand;
                    // Without a command there is nothing to cast, and the entity goes back to
                    // standing.
                    if (!command) {
                        SetNextState(0x60006);
                        return false;
                    }
                    const uint16_t skill = command->cast.castSkillId;
                    StartActionDelay(skill);
                    // A skill on oneself is recognised by the id and needs no lookup.
                    EntityObjectClass* target =
                        command->cast.primaryTarget.id == key.id ? this : Find(command->cast.primaryTarget);
                    auto* living = dynamic_cast<NetEntityClass2*>(target);
                    const bool dead = living && (living->GetLife() <= 0 || living->IsInDeathStateGroup());
                    // A target that is no character can't be dead here, and a dead one is accepted
                    // for resurrection skills only.
                    if (target && (!dead || MayTargetDead(skill))) {
                        show(0xE0001);
                        PresentSkillCast(command, GetEffectList());
                        if (target != this) FaceEntity(target);
                    } else {
                        // The target has gone or died: the cast is taken back in the slots before
                        // it was shown, and the entity stands again.
                        command->cast.castType = 1;
                        skillSlots.ClearCastKind(skill);
                        SetNextState(0x60006);
                    }
                    // The cast state needs the command only for its start. From here on
                    // lastCastKind alone says whether the cast is running, and the command list is
                    // free for the one that follows.
                    ReleaseCurrentCommand();
                    return true;
                }
                case kStateEventUpdate: {
                    const uint16_t skill = skillSlots.lastCastKind;
                    // A cleared cast kind is the sign that the cast has ended, whoever cleared it.
                    if (skill == 0) {
                        SetNextState(0x60006);
                    }
                    ProcessNetCommands();
                    UpdateStateActions();
                    return true;
                }
                case kStateEventMessage: return commonMessage();
                default:
                    if (skillSlots.lastCastKind != 0) {
                        if (CEntityEffectList* effects = GetEffectList()) {
                            // The effect is found through the cast kind, so it has to be stopped
                            // before the kind is cleared. Its id sits in the upper 16 bits: id 3
                            // is stopped as 196608. A negative id means that the skill has no such
                            // effect.
                            const GameEffectInfo info = FindSkillEffect(skillSlots.lastCastKind, 1);
                            if (info.id >= 0) effects->Stop(info.id << 16, true);
                        }
                        skillSlots.ClearCastKind(skillSlots.lastCastKind);
                    }
                    lastActionTime = NowSeconds();
                    leave();
                    StartHighlightFade();
                    return true;
            }
        case 0xE0002:
            switch (event) {
                case kStateEventEnter:
                    SetHighlightFull();
                    if (NetCommand* command = currentNetCommand) {
                        ridingReport();
                        NetEntityClass2* target = primaryTarget();
                        if (target && target != this) {
                            FaceEntity(target);
                            notePvP(target, command);
                        } else if (target == this &&
                                   CSkillSlotManager::IsGroundTarget(CSkillSlotManager::SkillTarget(CommandSkill(command)))) {
                            // A ground skill cast on oneself faces the point it was aimed at.
                            const float* at = command->cast.targetPosition;
                            FacePoint(Vector3(at[0], at[1], at[2]));
                        }
                        if (local) combatTimer = 0.0;
                    }
                    // Reset on entry, so that each release draws the weapon once when its moment
                    // comes.
                    releaseWeaponDrawn = false;
                    show(0xE0002);
                    skillActionEffect();
                    return true;
                case kStateEventUpdate: {
                    if (!currentNetCommand) return true;
                    ApplyFailedCast();
                    // The failed cast's states take effect at once and may already have ended this state
                    // and released the command.
                    if (!currentNetCommand) return true;
                    const uint16_t skill = CommandSkill(currentNetCommand);
                    const bool dressing = player && (key.type & 0x8000) && (skill == 16388 || skill == 16470);
                    // The dress skills take the weapon back into the hands, in its new form, once
                    // 30 % of the release has played.
                    if (dressing && !releaseWeaponDrawn && actor && actor->IsLoaded() &&
                        actor->GetAnimationProgress() > 30.0f) {
                        releaseWeaponDrawn = true;
                        CEquipManager::RefreshWeaponMeshes(player);
                        UpdateElementalWeaponEffect(this, false);
                    }
                    // These two skills of a type with bit 0x8000 don't wait for the animation:
                    // when their hits are done, the entity stands up at once.
                    if (phaseFinished() && player && (key.type & 0x8000) && (skill == 16425 || skill == 16406))
                        SetNextState(0x60006);
                    else
                        UpdateStateActions();
                    return true;
                }
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] {
                        // If the hits are still open, the command is kept here and the exit
                        // finishes it.
                        if (currentNetCommand && phaseFinished()) {
                            resumeAfterRelease();
                            ReleaseCurrentCommand();
                        }
                        SetNextState(0x50003);
                    });
                default:
                    StartHighlightFade();
                    if (currentNetCommand && !phaseFinished()) {
                        // Once: a disabling skill's own state request leaves this state again.
                        finishPhase();
                        StartSkillStruckEffects(currentNetCommand, nullptr);
                        ApplySkillEffect(CommandSkill(currentNetCommand));
                    }
                    // A dead entity doesn't go on fighting. A living one resumes with lock codes 0
                    // and 2 only. This happens before the command is released, because target and
                    // skill are read from it.
                    if (GetLife() > 0) {
                        if (disabling == 0 || disabling == 2) resumeAfterRelease();
                        if (disabling == 4) SetNextState(0x6001C);
                    }
                    ReleaseCurrentCommand();
                    leave();
                    return true;
            }
        case 0xE0003: case 0xE0007:
            switch (event) {
                case kStateEventEnter:
                    SetHighlightFull();
                    if (NetCommand* command = currentNetCommand) {
                        // A command for several targets is checked on entry. One that fails is
                        // reported, and the state goes on with it.
                        if (s == 0xE0007 && !CheckCommandTargets(command)) ReportEntityError("Invalid NetCommand!", __LINE__);
                        ridingReport();
                        NotePvPHits(command);
                        if (NetEntityClass2* target = primaryTarget()) {
                            FaceEntity(target);
                            TakeCommandTarget(*this, target);
                            if (player && target->IsMonster() && MeleeSkillPushes(this, command->skillId, target)) {
                                CalculatePush(false, target);
                                ApplyPush(target);
                            }
                        }
                        if (local) combatTimer = 0.0;
                    }
                    show(s);
                    skillActionEffect();
                    // The count begins at zero again for each entry into the state.
                    hitCounter = 0;
                    return true;
                case kStateEventUpdate:
                    if (currentNetCommand) {
                        if (NetEntityClass2* target = primaryTarget()) {
                            // The skills 33000 to 33011 keep the direction taken on entry, while
                            // the others follow their target. When the target is gone, the attack
                            // order is dropped but the command plays on.
                            if (currentNetCommand->skillId < 33000 || currentNetCommand->skillId > 33011) FaceEntity(target);
                        } else if (targetSelect) {
                            targetSelect->StopAttack();
                        }
                        // State 0xE0007 takes its hits one after another; 0xE0003 applies them at
                        // the tempo of the animation.
                        if (s == 0xE0007) ApplyNextHit();
                        else ApplyHitsAtTempo();
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] {
                        if (currentNetCommand) {
                            // The animation ended before the hits did. For 0xE0007 the remaining
                            // ones are applied now, for 0xE0003 the command's effects are
                            // finished.
                            if (!phaseFinished()) {
                                if (s == 0xE0007) ApplyRemainingHits();
                                else FinishCommandEffects();
                            }
                            ReleaseCurrentCommand();
                            finishPhase();
                        }
                        SetNextState(0x50003);
                    });
                default:
                    StartHighlightFade();
                    // The charging skills 2060 and 8233 are left out, so an interrupted command of
                    // theirs isn't finished or released here.
                    if (NetCommand* command = currentNetCommand;
                        command && !phaseFinished() && command->skillId != 2060 && command->skillId != 8233) {
                        FinishCommandEffects();
                        ReleaseCurrentCommand();
                        finishPhase();
                    }
                    if (disabling == 4) SetNextState(0x6001C);
                    leave();
                    return true;
            }
        case 0xE0004:
            switch (event) {
                case kStateEventEnter:
                    SetHighlightFull();
                    if (NetCommand* command = currentNetCommand) {
                        ridingReport();
                        NotePvPHits(command);
                        if (NetEntityClass2* target = primaryTarget()) {
                            TakeCommandTarget(*this, target);
                            FaceEntity(target);
                        }
                        if (local) combatTimer = 0.0;
                    }
                    show(0xE0004);
                    skillActionEffect();
                    // The projectiles start after the animation and its effects have been set up,
                    // and only with a command to take their targets from.
                    if (currentNetCommand) LaunchProjectiles();
                    return true;
                case kStateEventUpdate:
                    // The command goes as soon as its hits are through. After that the animation
                    // plays on until it ends, unless another command is waiting, which ends the
                    // state early.
                    if (currentNetCommand && ApplyAllHits()) {
                        ReleaseCurrentCommand();
                    } else if (!currentNetCommand && commands && commands->CountCommands(this) > 0) {
                        SetNextState(0x50003);
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] {
                        if (currentNetCommand) WaitForProjectiles();
                        if (targetSelect) {
                            resumeAttack(FindNet(targetSelect->GetAttackTargetId()));
                            targetSelect->ClearPendingTarget();
                        }
                        SetNextState(0x50003);
                    });
                default:
                    StartHighlightFade();
                    // A dead entity drops the shot its command still holds; a live one waits for it.
                    if (GetLife() > 0) {
                        // A living entity takes up its attack again if nothing disables it, and an
                        // open command is handed over to wait for its projectile. The release
                        // below follows both branches, since both still use the command.
                        if (disabling == 4) {
                            SetNextState(0x6001C);
                        } else if (disabling == 0 && targetSelect) {
                            resumeAttack(FindNet(targetSelect->GetAttackTargetId()));
                            targetSelect->ClearPendingTarget();
                        }
                        if (currentNetCommand) WaitForProjectiles();
                    } else if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance()) {
                        projectiles->RemoveController(currentNetCommand);
                    }
                    ReleaseCurrentCommand();
                    leave();
                    return true;
            }
        case 0xE0005:
            switch (event) {
                case kStateEventEnter:
                    // The start time limits the charge to 2 s, so an entity that is held up on its
                    // way can't run on for good.
                    chargeStartTime = NowSeconds();
                    if (NetEntityClass2* target = primaryTarget()) {
                        FaceEntity(target);
                        // The goal is the place where the target stood on entry. It isn't moved
                        // along with a target that walks away.
                        chargeTarget = target->position;
                        notePvP(target, currentNetCommand);
                        if (local) combatTimer = 0.0;
                    } else {
                        chargeTarget = position;
                    }
                    if (currentNetCommand) ApplySkillEffect(CommandSkill(currentNetCommand));
                    show(0xE0005);
                    skillActionEffect();
                    return true;
                case kStateEventUpdate: {
                    NetEntityClass2* target = primaryTarget();
                    // A charge ends at once when its command or target is gone, the target has
                    // died, or the charging entity is locked.
                    if (!currentNetCommand || !target || target->GetLife() <= 0 || skillSlots.IsActionLocked()) {
                        stopInPlace();
                        SetNextState(0x60006);
                        return true;
                    }
                    if (NowSeconds() - chargeStartTime > 2.0) {
                        SetNextState(0x60006);
                        return true;
                    }
                    // Within 50 units the charge has succeeded. The attack is resumed only if this
                    // target was the pending one.
                    if (IsWithinReach(target, 50.0f)) {
                        stopInPlace();
                        chargeTarget = position;
                        if (local && targetSelect && targetSelect->GetPendingTarget() == target->key) resumeAttack(target);
                        const uint16_t skill = currentNetCommand->skillId;
                        // The skills 2060 and 8233 keep their command, because the exit passes it
                        // on to the blow in state 0xE0003.
                        if (skill != 2060 && skill != 8233) ReleaseCurrentCommand();
                        SetNextState(0x50003);
                    } else if (ChargeStep(kChargeSpeed, FrameSeconds()) && !IsWithinReach(target, 50.0f)) {
                        SetNextState(0x60006);
                        stopInPlace();
                    }
                    return true;
                }
                case kStateEventMessage: return true;  // 770 and 513 change nothing while charging
                default:
                    if (NetCommand* command = currentNetCommand) {
                        if (command->skillId == 2060 || command->skillId == 8233)
                            SetNextState(0xE0003);
                        else
                            ReleaseCurrentCommand();
                    }
                    if (disabling == 4) SetNextState(0x6001C);
                    leave();
                    return true;
            }
        case 0xE0006:
            switch (event) {
                case kStateEventEnter:
                    if (currentNetCommand) {
                        ridingReport();
                        // The pull's effect is applied on entry, before the target's state is
                        // examined, since the update takes a target that isn't being pulled for
                        // the end of the skill.
                        ApplySkillEffect(1072);
                        NetEntityClass2* target = primaryTarget();
                        if (target && target != this) {
                            FaceEntity(target);
                            notePvP(target, currentNetCommand);
                            if (local) combatTimer = 0.0;
                        }
                    }
                    show(0xE0006);
                    skillActionEffect();
                    return true;
                case kStateEventUpdate:
                    if (currentNetCommand) {
                        NetEntityClass2* target = primaryTarget();
                        if (!target) {
                            SetNextState(0x60006);
                        } else {
                            FaceEntity(target);
                            // The puller stays in this state as long as the target is in one of
                            // the two pulled states. For a monster the local puller reports the
                            // position each frame; a pulled player reports its own arrival.
                            const uint32_t ts = target->GetState();
                            if (ts == 0x6001C || ts == 0x6001D) {
                                if (local && target->IsMonster()) pullReport(key.id, target->key.id, 1072, target->position);
                            } else {
                                SetNextState(target->GetLife() <= 0 ? 0x60006 : 0x50003);
                            }
                        }
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage: return commonMessage();
                default:
                    if (GetLife() > 0) {
                        if (disabling == 4) SetNextState(0x6001C);
                        else if (disabling == 0 && targetSelect && primaryTarget() &&
                                 primaryTarget()->key == targetSelect->GetAttackTargetId())
                            resumeAttack(primaryTarget());
                    }
                    // If the puller leaves while the target is still on its way, the target is
                    // released too: into the disabled state while affect 1072 lasts, otherwise to
                    // standing. The command names the target, so this precedes its release.
                    if (NetEntityClass2* target = primaryTarget()) {
                        const uint32_t ts = target->GetState();
                        if (ts == 0x6001C || ts == 0x6001D) target->SetNextState(target->skillSlots.HasAffect(1072) ? 0x120001 : 0x60006);
                    }
                    ReleaseCurrentCommand();
                    if (targetSelect) targetSelect->ClearPendingTarget();
                    leave();
                    return true;
            }
        case 0x6000A:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(0x6000A, 0);
                    if (commands) commands->FlushCommands(this);
                    currentNetCommand = nullptr;
                    if (local && targetSelect) {
                        targetSelect->StopAttack();
                        targetSelect->ClearPendingTarget();
                    }
                    return true;
                case kStateEventUpdate:
                    // The step is given a whole second instead of the frame's time, so up to 2400
                    // units are covered in one frame and the entity arrives practically at once.
                    if (ChargeStep(kChargeSpeed, 1.0)) {
                        SetNextState(0x60006);
                        stopInPlace();
                        chargeTarget = position;
                        // The arrival is reported by the local player when it was the one moved,
                        // and for a monster when the local player moved it. Other observers stay
                        // silent.
                        const bool reports = local || (IsMonster() && g_pPlayerEntity &&
                                                        pendingSkillTargetKey == g_pPlayerEntity->key);
                        if (reports) pullReport(pendingSkillTargetKey.id, key.id, pendingSkillTargetSkill, position);
                    }
                    return true;
                case kStateEventMessage: return commonMessage();
                default:
                    if (disabling == 4) SetNextState(0x6001C);
                    stopInPlace();
                    chargeTarget = position;
                    return true;
            }
        case 0x6001C: case 0x6001D:
            switch (event) {
                case kStateEventEnter:
                    if (commands) commands->FlushCommands(this);
                    currentNetCommand = nullptr;
                    if (local && targetSelect) {
                        targetSelect->StopAttack();
                        targetSelect->ClearPendingTarget();
                    }
                    show(s);
                    return true;
                case kStateEventUpdate: {
                    // An entity of somebody else that lags behind in the riding form is set to the
                    // server's position before it goes on.
                    if (s == 0x6001D && !local && IsLate()) SnapToServerPosition();
                    const uint32_t stand = s == 0x6001D ? 0x60014 : 0x60006;
                    NetEntityClass2* caster = skillSlots.HasAffect(1072) ? FindNet(pendingSkillTargetKey) : nullptr;
                    // The pull lasts only while affect 1072 is on and the caster is still in its
                    // pulling state 0xE0006. If either ends, the entity stops where it has got to.
                    if (caster && caster->GetState() == 0xE0006) {
                        if (ChargeStep(kChargeSpeed, FrameSeconds())) {
                            SetNextState(int(stand));
                            stopInPlace();
                            chargeTarget = position;
                            if (local) pullReport(caster->key.id, key.id, 1072, position);
                        }
                    } else {
                        SetNextState(int(stand));
                        stopInPlace();
                    }
                    return true;
                }
                case kStateEventMessage: return commonMessage();
                default:
                    // A lock that is still on after the pull becomes the disabled state, the
                    // riding form for 0x6001D and the one on foot for 0x6001C.
                    if (disabling == 4) SetNextState(s == 0x6001D ? 0x12000A : 0x120001);
                    leave();
                    return true;
            }
        case 0x120001: case 0x120002: case 0x120004: case 0x120012: case 0x120016:
            switch (event) {
                case kStateEventEnter:
                    // Three of the five states throw waiting commands away. The hold 0x120002 and
                    // state 0x120004 keep them and go on working through them.
                    if ((s == 0x120001 || s == 0x120012 || s == 0x120016) && commands) {
                        commands->FlushCommands(this);
                        currentNetCommand = nullptr;
                    }
                    if (local && s != 0x120016) skillSlots.ClearCastKind(skillSlots.lastCastKind);
                    stopInPlace();
                    // The hold has no animation of its own and shows the standing one.
                    ChangeAnimation(int(s == 0x120002 ? 0x60006 : s), 0);
                    if (player && s != 0x120012 && s != 0x120016) {
                        if (!local && skillSlots.IsActionLocked()) player->StopGatheringEffects();
                        // A gathering is broken off with a message. Phase 7 is set last and is the
                        // mark by which the exit knows that the server still has to be told.
                        if (local && gatheringPhase != 0) {
                            PrintGameText(6550, 12);
                            EndGathering();
                            gatheringPhase = 7;
                        }
                    }
                    return true;
                case kStateEventUpdate:
                    if (s == 0x120002) {
                        if (local) UseReservedSkill();
                        UpdateBindingEnd();
                        return true;
                    }
                    // The states 0x120001 and 0x120012 last as long as lock code 1, and 0x120004
                    // as long as 3. State 0x120016 asks for no lock and ends only through a
                    // command or a state request.
                    if ((s == 0x120001 || s == 0x120012) && UpdateDisabledEnd(1)) return true;
                    if (s == 0x120004 && UpdateDisabledEnd(3)) return true;
                    ProcessNetCommands();
                    return true;
                case kStateEventMessage: return commonMessage();
                default:
                    // The cancellation goes out when the disabled state is left, and phase 0 then
                    // allows a new gathering.
                    if (local && gatheringPhase == 7 && s != 0x120012 && s != 0x120016) {
                        SendGatherCancelRequest();
                        gatheringPhase = 0;
                    }
                    return true;
            }
        default:
            return false;
    }
}

// ---------------------------------------------------------------- group 3: riding

bool NetEntityClass2::ProcessRidingState(int event, NuvorMessage* message, StateId* state) {
    // The riding counterparts of standing, running and being disabled. They follow the pattern of
    // the states on foot and use the same helpers, but have no attacks or skills.
    const uint32_t s = state->code;
    const bool local = IsLocalPlayer();
    auto show = [&](uint32_t shown) { ShowStateAnimation(shown); };
    auto leave = [&] { LeaveStateActions(); };
    auto stopInPlace = [&] { StopInPlaceInScene(); };
    auto commonMessage = [&] { return HandleMessage(this, message, [] {}); };
    switch (s) {
        case 0x5000A:
            switch (event) {
                case kStateEventEnter: show(s); return true;
                case kStateEventUpdate:
                    UpdateStateActions();
                    // A waiting command comes first; only without one does a way of more than 10
                    // units end the pose.
                    if (!ProcessNetCommands() && MustMove(10.0f)) ChooseMoveState();
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] { SetNextState(0x60014); });
                default: leave(); return true;
            }
        case 0x60014:
            switch (event) {
                case kStateEventEnter:
                    // A rider who is locked goes to its own hold state before anything is shown.
                    if (skillSlots.GetActionLockCode() != 0) {
                        SetNextState(0x12000C);
                        return true;
                    }
                    show(s);
                    if (targetSelect)
                        if (EntityObjectClass* target = Find(targetSelect->GetValidAttackTarget())) FaceEntity(target);
                    return true;
                case kStateEventUpdate:
                    // Commands come first, then movement, and the idle pose 0x5000A only when
                    // there is nothing else to do.
                    if (!ProcessNetCommands()) {
                        if (MustMove(10.0f)) ChooseMoveState();
                        else if (IsIdleActionDue()) SetNextState(0x5000A);
                    }
                    UpdateStateActions();
                    return true;
                case kStateEventMessage: return commonMessage();
                default:
                    idleTimerInterval = 0.0;
                    leave();
                    return true;
            }
        case 0x60015:
            switch (event) {
                case kStateEventEnter:
                    if (skillSlots.GetActionLockCode() != 0) {
                        // A disabled rider holds on foot's hold state, as the server expects.
                        SetNextState(0x120002);
                        return true;
                    }
                    FaceMoveDirection();
                    show(s);
                    // Called with false on entry and with true on exit; the two calls belong
                    // together.
                    SetRidingSprintEffects(false);
                    SendPositionUpdateIfDue();
                    return true;
                case kStateEventUpdate:
                    UpdateStateActions();
                    if (ProcessNetCommands()) return true;
                    if (MustMove(1.0f)) {
                        FaceMoveDirection();
                        // Under way the server is told only when the rider is more than 1000 units
                        // from the point it knows. The exact place follows on arrival.
                        if (local && Distance(position, serverPosition) > 1000.0f) SendPositionUpdate();
                        if (MoveStep(1.0f)) {
                            if (local && Vector3Differs(position, serverPosition)) SendPositionUpdate();
                            ChooseIdleState();
                        }
                    } else {
                        ChooseIdleState();
                    }
                    return true;
                case kStateEventMessage:
                    return HandleMessage(this, message, [&] { StartStateActions(s); });
                default:
                    leave();
                    SetRidingSprintEffects(true);
                    if (local) {
                        // Position and facing are brought up to date on leaving, each only if it
                        // differs from what the server holds.
                        if (Vector3Differs(position, serverPosition)) SendPositionUpdate();
                        if (std::fabs(angles.y - serverRotation.y) >= 0.034f) SendFacingUpdate();
                    }
                    return true;
            }
        case 0x12000A:
            switch (event) {
                case kStateEventEnter:
                    if (currentNetCommand) {
                        CNetCommandManager* commands = CNetCommandManager::GetInstance();
                        // A command that ends the disabling may already be waiting. Then the state
                        // is left again at once; otherwise the current command is dropped.
                        if (!commands || !commands->HasDisableEndingCommand(this))
                            currentNetCommand = nullptr;
                        else
                            SetNextState(IsPlayer() ? 0x60014 : 0x50003);
                    }
                    stopInPlace();
                    ChangeAnimation(int(s), 0);
                    return true;
                case kStateEventUpdate:
                    if (!UpdateDisabledEnd(1)) ProcessNetCommands();
                    return true;
                case kStateEventMessage: return commonMessage();
                default: return true;
            }
        case 0x12000B:
            switch (event) {
                case kStateEventEnter: {
                    StartCatalogEffect(8, 76);
                    ChangeAnimation(int(s), 0);
                    // The rest of the way is given up by making the present position the target.
                    moveTarget = position;
                    return true;
                }
                // No lock is tested here. The state lasts until a command or a state request ends
                // it.
                case kStateEventUpdate: ProcessNetCommands(); return true;
                case kStateEventMessage: return commonMessage();
                default: return true;
            }
        case 0x12000C: case 0x12000D:
            switch (event) {
                case kStateEventEnter:
                    stopInPlace();
                    ChangeAnimation(int(s), 0);
                    return true;
                case kStateEventUpdate:
                    // State 0x12000C is the rider's hold and ends with the lock, whatever its
                    // code. State 0x12000D lasts only while the code is 3.
                    if (s == 0x12000C) UpdateBindingEnd();
                    else if (UpdateDisabledEnd(3)) return true;
                    ProcessNetCommands();
                    return true;
                case kStateEventMessage: return commonMessage();
                default: return true;
            }
        default:
            return false;
    }
}
