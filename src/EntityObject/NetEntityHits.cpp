// Hits of a net command on its targets: the target check, one entry's application with its fatal,
// basic and skill hits, knock-back, the skill-affect starters and the disabling-state requests,
// projectiles, reserved skills, death clean-up, attack bookkeeping and the entity's own effects.
#include <cstdio>
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "Network/NetCommand.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "Camera/HCamera.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectServices.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "tables/AniNameTable.h"

#include <algorithm>
#include <cmath>

#include "EntityObject/NetEntityHelpers.h"

using namespace netentity;

namespace {


// The receiver comes first and the sender second. The message goes out with zero delay, and a null
// receiver or a missing router means that nothing is sent.
void SendState(const NetEntityClass2* receiver, const EntityKey& sender, uint32_t state) {
    if (!receiver) return;
    if (MsgRoute* route = MsgRoute::GetInstance())
        route->SendMsg(0.0f, kMsgChangeState, receiver->key, sender, StateId(state));
}

// Accepts null and answers false for it, so callers may pass a failed lookup straight in.
bool IsTrap(const NetEntityClass2* e) { return e && e->key.Kind() == EntityKinds::kTrap; }

// Unlike IsTrap, this dereferences its argument at once, so callers check for null first.
bool ActionLocked(const NetEntityClass2* e) { return e->IsActionLockState(); }

// The five class tests rename CSkillSlotManager's kinds: Charge is its action lock, Hold its blink
// block, Third its freeze and KnockBack its displacement. Search for both names when changing how
// a skill is classed.
bool ChargeClass(int skill) { return CSkillSlotManager::IsActionLockKind(skill); }
bool StunClass(int skill) { return CSkillSlotManager::IsStunKind(skill); }
bool HoldClass(int skill) { return CSkillSlotManager::IsBlinkBlockKind(skill); }
bool ThirdClass(int skill) { return CSkillSlotManager::IsFreezeKind(skill); }
bool KnockBackClass(int skill) { return CSkillSlotManager::IsDisplacementKind(skill); }

// The attacked player's PvP system remembers its attacker (checked with content switch 149).
void NoteAttacker(CPVPSystem* pvp, const EntityKey& attacker) {
    // A missing contents manager counts as the switch being off. The PvP system itself is not
    // tested here, so callers must pass one that exists.
    CContentsManager* contents = CContentsManager::GetInstance();
    if (contents && contents->IsContentEnabled(149))
        pvp->OnAttackedByChecked(attacker);
    else
        pvp->OnAttackedBy(attacker);
}

// Immunity holds off the stun and hold classes only; the callers let the charge class through
// without asking.
bool Protected(NetEntityClass2* e) { return e->GetSkillSlots().HasImmunity(); }

// A cast has its own level field, while other commands carry the level in their first attack
// argument, cut to 8 bits. The affect starters look up level data only for values below 7.
uint8_t CommandLevel(const NetCommand* command) {
    return command->kind == NetCommand::kCast ? command->cast.level : uint8_t(command->attackArgs[0]);
}

}  // namespace

// ---- the target check and one entry ----

bool NetEntityClass2::CheckCommandTargets(NetCommand* command) {
    // Succeeds at the first target that still exists and is not in a death state. If there is
    // none, the attack is stopped and the command released, so after a false answer the caller
    // must not go on using the command.
    if (!command) return false;
    // Attack form 4 passes without a look at its targets, even when the list is empty.
    if (command->attackForm == 4) return true;
    for (int i = 0; i < command->TargetCount(); ++i) {
        NetEntityClass2* target = FindNet(command->targets[i].target);
        if (!target || target->IsInDeathStateGroup()) continue;
        // Only remote players have their attack target set from the command; the local player's
        // own selection is left as it is.
        if (IsPlayer() && !IsLocalPlayer() && targetSelect) targetSelect->SetAttackTarget(target);
        return true;
    }
    // Reached when every target is gone or dying, and also when the list is empty.
    if (targetSelect) {
        targetSelect->StopAttack();
        targetSelect->ClearPendingTarget();
    }
    // The skill id is read out of the command, so this has to come before the release.
    if (IsLocalPlayer() && NetCommand::IsSkillCode(command->skillId)) skillSlots.ClearCastKind(command->skillId);
    ReleaseCommand(command);
    return false;
}

// Applies one entry of the current command: first the life and mana the server sent, then the
// reaction they call for. currentNetCommand must already be the command being applied, which is
// why ApplyCommandHit swaps it in beforehand. The returned code tells the caller whether the entry
// landed and whether the command survived it.
int NetEntityClass2::ApplyHitEntry(int index, NetEntityClass2* target) {
    NetCommand* command = currentNetCommand;
    if (!command || index < 0 || index >= command->TargetCount()) return kHitBadIndex;
    if (!target) return kHitNoTarget;
    // Done before the dead check, so the local player's combat time is renewed even when the entry
    // is then turned down.
    if (target->IsLocalPlayer()) target->combatTimer = FrameClockNow();
    if (target->IsDeadState()) return kHitNoTarget;
    const NetTargetEntry& entry = command->targets[index];
    // A form 5 entry brings only a struck reaction: its life and mana are not written, and a
    // target that cannot be struck still yields the same result code.
    if (entry.form == 5) {
        if (target->CanBeStruck()) SendState(target, key, 0xA0001);
        return kHitStruckOnly;
    }
    // The sequence number guards only the two values. When the target refuses it, life and mana
    // stay as they are, but the hit reaction below still runs.
    if (target->AcceptUpdateSequence(entry.sequence)) {
        target->SetLife(entry.life);
        target->SetMana(entry.mana);
    }
    // The entry's life decides, not the target's current one, so the choice does not depend on
    // whether the sequence was accepted.
    if (entry.life <= 0)
        ApplyFatalHit(target);
    else if (NetCommand::IsSkillCode(command->skillId))
        ApplySkillHit(index, target);
    else
        ApplyBasicHit(target, entry.result);
    // A hit can end the very command being applied, for example when the target is this entity and
    // its current command is released. The entry is a reference into that command, so it must not
    // be read past this point once the command has changed.
    if (currentNetCommand != command) return kHitCommandEnded;
    // Real damage breaks off the target's running cast while affect 1030 or 4125 is on it; an
    // entry with zero damage leaves the cast alone.
    if (entry.damage > 0 && target->GetSkillSlots().lastCastKind != 0 &&
        (target->GetSkillSlots().HasAffect(1030) || target->GetSkillSlots().HasAffect(4125)))
        target->GetSkillSlots().ClearCastKind(target->GetSkillSlots().lastCastKind);
    return kHitApplied;
}

// The attacker's hit phase picks the reaction: 2 asks for state 0x80001, 1 for the struck state,
// and anything else asks again for the state the target is already in. ApplyRemainingHits and
// ApplyCommandHit set phase 2 before they get here. An attacker without an animation manager
// counts as phase 0.
void NetEntityClass2::ApplyFatalHit(NetEntityClass2* target) {
    CAniSFManager* sf = GetAniSF();
    const int phase = sf ? sf->hitState : 0;
    if (phase == 2) {
        const float dx = target->position.x - position.x, dz = target->position.z - position.z;
        // Only a target more than 5 units away on the ground plane is turned to the attacker:
        // offsets of 3 and 4 give exactly 5 and cause no turn.
        if (std::sqrt(dx * dx + dz * dz) > 5.0f) target->FaceEntity(this);
        if (NetCommand* own = target->currentNetCommand) {
            CAniSFManager* targetSf = target->GetAniSF();
            // Phase 3 means the target's own hits are already through, so releasing that one
            // command is enough. In any other phase everything queued for the target is flushed,
            // and the pointer is cleared first so that the entity does not hold on to a flushed
            // command.
            if (targetSf && targetSf->hitState == 3) {
                target->ReleaseCommand(own);
            } else if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) {
                target->currentNetCommand = nullptr;
                commands->FlushCommands(target);
            }
        }
        SendState(target, key, 0x80001);
    } else if (phase == 1) {
        SendState(target, key, 0xA0001);
    } else {
        SendState(target, key, target->GetState());
    }
    // A command whose every target falls ends the attack.
    const NetCommand* command = currentNetCommand;
    // Starts out false for a missing command or an empty list, so neither counts as everyone
    // having fallen. Lives of 0 and 35 leave it false; 0 and 0 make it true.
    bool allFall = command && command->TargetCount() > 0;
    for (int i = 0; command && i < command->TargetCount(); ++i) allFall = allFall && command->targets[i].life < 1;
    if (allFall) {
        if (target->IsLocalPlayer() && target->targetSelect) target->targetSelect->ClearTargetId();
        // The blow can land frames after the server told it: the loot asked for meanwhile is still taken.
        if (targetSelect && !(IsLocalPlayer() && targetSelect->HasWalkOrder())) targetSelect->StopAttack();
        // Unlike the stop above, the pending target is cleared even while the local player has a
        // walk order.
        if (targetSelect) targetSelect->ClearPendingTarget();
    }
}

// Only codes 257 and 258 interrupt the target. The first draws one of two struck animations and
// the second uses a fixed one, with separate numbers for players and other entities. With another
// code the target carries on undisturbed.
void NetEntityClass2::ApplyBasicHit(NetEntityClass2* target, int hitCode) {
    if (!target->CanBeStruck()) return;
    if (hitCode == 257) {
        if (target->IsPlayer())
            target->struckAnimation = RandomIntRange(200, 201);
        else
            target->struckAnimation = RandomIntRange(14, 15);
    } else if (hitCode == 258) {
        target->struckAnimation = target->IsPlayer() ? 202 : 16;
    } else {
        return;
    }
    // The interrupted action is dropped before the struck state is requested. When an entity hits
    // itself, this is the command being applied, and ApplyHitEntry checks for that afterwards.
    if (target->currentNetCommand) target->ReleaseCommand(target->currentNetCommand);
    SendState(target, key, 0xA0001);
}

// Ends in one of three ways: a push to a computed spot, a plain hit, or no reaction at all. A
// knock-back skill does nothing to a statue, gives a trap the plain hit, and pushes other kinds if
// nothing below forbids it. Skill 550 pushes only when its entry is flagged.
void NetEntityClass2::ApplySkillHit(int index, NetEntityClass2* target) {
    NetCommand* command = currentNetCommand;
    const NetTargetEntry& entry = command->targets[index];
    const uint16_t skill = command->skillId;
    const int kind = target->key.Kind();
    if (KnockBackClass(skill) && kind != EntityKinds::kStatue && kind != EntityKinds::kTrap &&
        !(skill == 550 && !entry.flag)) {
        const bool seated = target->GetState() == 0xD0002;
        // A target that is locked, in state 0xD0002 or riding cannot be pushed and takes the plain
        // hit instead.
        if (ActionLocked(target) || target->GetSkillSlots().IsActionLocked() || seated || target->IsRidingPlayer()) {
            ApplyBasicHit(target, entry.result);
        } else {
            // The push distance sits in a different parameter depending on the skill: index 3 for
            // 550 and 1072, index 4 for 33001 and 33004, index 1 for the rest. Without level data
            // it is 0 and the destination is the target's own spot.
            const SkillLevelData* level = FindSkillLevelData(skill, CommandLevel(command));
            const float distance = !level                              ? 0.0f
                                   : (skill == 550 || skill == 1072)   ? float(uint32_t(level->Param[3]))
                                   : (skill == 33001 || skill == 33004) ? float(uint32_t(level->Param[4]))
                                                                        : float(uint32_t(level->Param[1]));
            // The height difference is left out, so the push runs level along the line from
            // attacker to target. With the attacker at x 0, z 0, the target at x 3, z 4 and a
            // distance of 10, the direction is 0.6 and 0.8 and the destination x 9, z 12.
            Vector3 d(target->position.x - position.x, 0.0f, target->position.z - position.z);
            d.Normalize();
            Vector3 destination(target->position.x + d.x * distance, target->position.y,
                                target->position.z + d.z * distance);
            NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
            float height = 0.0f;
            // Where the terrain gives no height there is no ground to land on, so the push is
            // given up for a plain hit.
            if (!terrain || !terrain->GetHeight(destination.x, destination.z, height)) {
                ApplyBasicHit(target, entry.result);
            } else {
                destination.y = height;
                // The pusher, the skill and the destination are stored on the target before the
                // state request, so that they are in place when the new state begins.
                target->pendingSkillTargetKey = key;
                target->pendingSkillTargetSkill = skill;
                // Only the local player's destination is held to the circle fences; other targets
                // keep the computed point.
                if (target->IsLocalPlayer())
                    if (CircleFenceManager* fences = CircleFenceManager::GetInstance())
                        destination = fences->ClampMoveTarget(destination);
                target->chargeTarget = destination;
                if (target->currentNetCommand) target->ReleaseCommand(target->currentNetCommand);
                SendState(target, key, target->IsRidingPlayer() ? target->GetState() : 0x6000A);
            }
        }
    } else if (!(KnockBackClass(skill) && kind == EntityKinds::kStatue)) {
        ApplyBasicHit(target, entry.result);
    }
    // Sets the attack target again only if the struck entity already is the local player's attack
    // target, so a hit on somebody else never switches it.
    if (IsLocalPlayer() && targetSelect && targetSelect->GetAttackTargetId() == target->key)
        targetSelect->SetAttackTarget(target);
}

// Applies in one go the entries the attack has not reached yet, starting at hitCounter. Phase 2 is
// set for the duration so that fatal entries get their full reaction, and phase 3 afterwards marks
// the hits as done.
void NetEntityClass2::ApplyRemainingHits() {
    NetCommand* command = currentNetCommand;
    CAniSFManager* sf = GetAniSF();
    if (!command) return;
    if (sf) sf->hitState = 2;
    const bool skill = NetCommand::IsSkillCode(command->skillId);
    // With hitCounter at 2 and four targets, entries 2 and 3 are applied. A negative counter
    // applies none, and targets that no longer exist are skipped.
    for (int i = hitCounter; i >= 0 && i < command->TargetCount(); ++i) {
        NetEntityClass2* target = FindNet(command->targets[i].target);
        if (!target) continue;
        // The general hit presentation is for basic attacks and for skills whose own effect did
        // not start (-1); otherwise the skill's effect stands alone.
        if (!skill || EffectSynthesizer::StartSkillHitEffect(command->skillId, this, target) == -1)
            PresentAttackHit(command, GetEffectList(), i, 2);
        const int result = ApplyHitEntry(i, target);
        // Codes 1 to 3 end the loop and leave the later entries unapplied. The test is by number,
        // so renumbering the kHit codes changes which results stop the attack.
        if (result >= 1 && result <= 3) break;
    }
    if (sf) sf->hitState = 3;
}

// Applies a single entry of a command that need not be the entity's current one: command and hit
// phase are swapped in, the shared entry code runs, and both are put back. A skill's affect is
// started before the hit, so it can be on the target even when false is returned.
bool NetEntityClass2::ApplyCommandHit(NetCommand* command, int index, NetEntityClass2* target) {
    if (!command || !target || index < 0 || index >= command->TargetCount()) return false;
    if (NetCommand::IsSkillCode(command->skillId)) StartTargetAffect(command, index, target);
    // Result 258 shakes the camera only if the local player dealt the hit.
    if (command->targets[index].result == 258 && IsLocalPlayer())
        if (HCamera* camera = HCamera::GetInstance()) camera->StartShake();
    CAniSFManager* sf = GetAniSF();
    const int previous = sf ? sf->hitState : 0;
    if (sf) sf->hitState = 2;
    if (target->IsLocalPlayer()) target->combatIdleCounter = 0;
    NetCommand* saved = currentNetCommand;
    currentNetCommand = command;
    const int result = ApplyHitEntry(index, target);
    // The earlier command returns only if the swapped-in one is still current. When a handler
    // changed the pointer during the hit, that newer value stays.
    if (currentNetCommand == command) currentNetCommand = saved;
    // Puts back the phase of whatever attack animation is running, which this hit does not belong
    // to.
    if (sf) sf->hitState = previous;
    if (result == kHitNoTarget || result == kHitBadIndex) return false;
    if (!IsMonster() && previous != 4) target->shakeCounter = 0.0f;
    // Here the skill effect and the general presentation are both started, whereas
    // ApplyRemainingHits uses the second only in place of the first.
    EffectSynthesizer::StartSkillHitEffect(command->skillId, this, target);
    PresentAttackHit(command, GetEffectList(), index, 2);
    return true;
}

// ---- skill affects ----

namespace {

// Applies one affect record to the receiver, sending it back to the caster when the receiver
// reflects it; false when nothing was applied.
bool GiveAffect(NetEntityClass2* caster, NetEntityClass2* receiver, NetCommand* command, uint16_t skill,
                uint8_t level, uint8_t kind, int32_t duration) {
    // Traps and guild skills (36865 to 36939 and 41093 to 41155) never get an affect through here.
    if (!receiver || IsTrap(receiver) || GuildSkill(skill)) return false;
    if (!FindSkillData(skill) || level >= 7 || !FindSkillLevelData(skill, level)) return false;
    // Only a harmful skill from someone else can be reflected, and two kinds of skill get past the
    // reflection.
    if (receiver != caster && !CSkillSlotManager::IsBeneficialKind(skill) &&
        receiver->GetSkillSlots().HasReflectAffect() && !CSkillSlotManager::IsUnreflectableKindA(skill) &&
        !CSkillSlotManager::IsUnreflectableKindB(skill)) {
        // The cast's primary target is rewritten as well, so that later steps reading the command
        // find the caster there.
        if (command && command->kind == NetCommand::kCast) command->cast.primaryTarget = caster->key;
        receiver = caster;
    }
    AffectSkillRecord record;
    record.SetKind(skill);
    record.SetLevel(level);
    record.SetType(kind);
    record.SetCaster(caster->key.id);
    record.SetDuration(uint32_t(duration > 0 ? duration : 0));
    // Exactly zero means removal and reports false. A negative duration is not a removal: it goes
    // on to be applied, with 0 written in the record.
    if (duration == 0) {
        receiver->GetSkillSlots().RemoveAffectSkill(record);
        return false;
    }
    // An affect that is already on is neither renewed nor stacked.
    if (receiver->GetSkillSlots().HasAffect(skill)) return false;
    return receiver->GetSkillSlots().ApplyAffectSkill(record) != 0;
}

// Skill 259 lasts longer on receivers of a lower level: 500 more for each level of difference, up
// to 15000. A gap of 10 adds 5000, a gap of 30 reaches the limit and a gap of 40 adds no more. An
// equal or higher receiver gets the plain duration.
int32_t Skill259Duration(const NetEntityClass2* caster, const NetEntityClass2* receiver, uint16_t skill,
                         int32_t duration) {
    if (skill != 259) return duration;
    const int gap = caster->GetLevel() - receiver->GetLevel();
    if (gap <= 0) return duration;
    return duration + std::min(gap * 500, 15000);
}

}  // namespace

void NetEntityClass2::StartHitAffects() {
    NetCommand* command = currentNetCommand;
    if (!command) return;
    const uint16_t skill = command->skillId;
    const uint8_t level = CommandLevel(command);
    const SkillLevelData* data = level < 7 ? FindSkillLevelData(skill, level) : nullptr;
    // A zero duration must stop here, because GiveAffect would take it as an order to remove the
    // affect.
    if (!data || data->DurationTime == 0) return;
    for (int i = 0; i < command->TargetCount(); ++i) {
        // Only flagged entries receive the affect; the others were hit without it.
        if (!command->targets[i].flag) continue;
        if (NetEntityClass2* target = FindNet(command->targets[i].target))
            GiveAffect(this, target, command, skill, level, 5, data->DurationTime);
    }
}

// Gives the cast's affect to the primary target as type 5 and to the extra targets as type 6. Zero
// durations are not filtered out as in StartHitAffects, so a cast whose data says 0 takes the
// skill's affect off its receivers.
void NetEntityClass2::StartCastAffects() {
    NetCommand* command = currentNetCommand;
    if (!command) return;
    const uint16_t skill = command->cast.castSkillId;
    // These three skills start no affect from their cast.
    if (skill == 1102 || skill == 36882 || skill == 41123) return;
    const uint8_t level = command->cast.level;
    const SkillLevelData* data = level < 7 ? FindSkillLevelData(skill, level) : nullptr;
    if (!data) return;
    if (NetEntityClass2* primary = FindNet(command->cast.primaryTarget)) {
        GiveAffect(this, primary, command, skill, level, 5, Skill259Duration(this, primary, skill, data->DurationTime));
        // 295 and 8196 also go on the caster, but only when the primary target was found. If the
        // caster is that target, the duplicate check in GiveAffect keeps the affect from being
        // applied twice.
        if (skill == 295 || skill == 8196) GiveAffect(this, this, command, skill, level, 5, data->DurationTime);
    }
    for (int i = 0; i < command->ExtraTargetCount(); ++i)
        if (NetEntityClass2* other = FindNet(command->extraTargets[i]))
            GiveAffect(this, other, command, skill, level, 6, Skill259Duration(this, other, skill, data->DurationTime));
}

// Does two separate things for one hit target: the affect, which needs a duration and a flagged
// entry, and the disabling state, which depends only on the skill's class and the target's
// immunity.
void NetEntityClass2::StartTargetAffect(NetCommand* command, int index, NetEntityClass2* target) {
    if (!command || !target || index < 0 || index >= command->TargetCount()) return;
    const uint16_t skill = command->skillId;
    const uint8_t level = CommandLevel(command);
    const SkillLevelData* data = level < 7 ? FindSkillLevelData(skill, level) : nullptr;
    if (data && data->DurationTime != 0 && command->targets[index].flag)
        GiveAffect(this, target, command, skill, level, 5, data->DurationTime);
    uint32_t state = 0;
    // The charge class ignores immunity. Riding players have state numbers of their own, so each
    // choice comes as a pair.
    if ((StunClass(skill) && !Protected(target)) || ChargeClass(skill))
        state = target->IsRidingPlayer() ? 0x12000A : 0x120001;
    else if (HoldClass(skill) && !Protected(target))
        state = target->IsRidingPlayer() ? 0x12000C : 0x120002;
    else
        return;
    // A target that is already locked keeps its state, but a local player's attack and pending
    // target are dropped all the same.
    if (!ActionLocked(target)) SendState(target, key, state);
    if (target->IsLocalPlayer() && target->targetSelect) {
        target->targetSelect->StopAttack();
        target->targetSelect->ClearPendingTarget();
    }
}

// Attack commands go through their target entries without reflection; casts handle the primary
// target and then the extra ones, each with the reflection test. Other command kinds do nothing.
// The affects themselves are given elsewhere, by GiveAffect.
void NetEntityClass2::RequestDisablingStates(NetCommand* command) {
    if (!command) return;
    const uint16_t skill = CommandSkill(command);
    auto idleReset = [skill](NetEntityClass2* receiver) {
        if (receiver->IsLocalPlayer() && !CSkillSlotManager::IsBeneficialKind(skill)) receiver->combatIdleCounter = 0;
    };
    // The pending target is the target selection's (the local player's next action); the
    // entity's pendingSkillTarget (who pushed or pulled it) stays for the pull report.
    auto localRule = [](NetEntityClass2* receiver) {
        if (!receiver->IsLocalPlayer() || !receiver->targetSelect) return;
        receiver->targetSelect->StopAttack();
        receiver->targetSelect->ClearPendingTarget();
    };
    auto request = [this](NetEntityClass2* receiver, uint32_t s, uint32_t riding) {
        if (!ActionLocked(receiver)) SendState(receiver, key, receiver->IsRidingPlayer() ? riding : s);
    };
    // Repeats the reflection test of GiveAffect so that the state falls on the same entity as the
    // affect. A change to one belongs in the other too.
    auto reflect = [this, skill](NetEntityClass2* receiver) {
        if (receiver != this && FindSkillData(skill) && !CSkillSlotManager::IsBeneficialKind(skill) &&
            receiver->GetSkillSlots().HasReflectAffect() && !CSkillSlotManager::IsUnreflectableKindA(skill) &&
            !CSkillSlotManager::IsUnreflectableKindB(skill))
            return this;
        return receiver;
    };
    if (command->kind == NetCommand::kAttack) {
        for (int i = 0; i < command->TargetCount(); ++i) {
            const NetTargetEntry& entry = command->targets[i];
            // Entries with no life left are passed over, since a disabling state would compete
            // with the one the fatal hit asks for.
            if (entry.life < 1) continue;
            NetEntityClass2* receiver = FindNet(entry.target);
            if (!receiver || IsTrap(receiver)) continue;
            // Comes before the flag test, so a harmful hit resets the local player's idle counter
            // even when it does not disable.
            idleReset(receiver);
            if (!entry.flag) continue;
            if ((StunClass(skill) && !Protected(receiver)) || ChargeClass(skill))
                request(receiver, 0x120001, 0x12000A);
            else if (HoldClass(skill) && !Protected(receiver))
                request(receiver, 0x120002, 0x12000C);
            else
                continue;
            localRule(receiver);
        }
        return;
    }
    if (command->kind != NetCommand::kCast) return;
    if (NetEntityClass2* primary = FindNet(command->cast.primaryTarget)) {
        // The idle counter is that of the entity aimed at, even if the state below is reflected to
        // the caster.
        idleReset(primary);
        NetEntityClass2* receiver = reflect(primary);
        if ((StunClass(skill) && !Protected(receiver)) || ChargeClass(skill)) {
            if (skill == 1072) {
                if (!IsTrap(receiver)) {
                    // Sent without the lock test that the request helper makes, so a locked
                    // receiver is pulled too.
                    SendState(receiver, key, receiver->IsRidingPlayer() ? 0x6001D : 0x6001C);
                    Vector3 d(receiver->position.x - position.x, receiver->position.y - position.y,
                              receiver->position.z - position.z);
                    d.Normalize();
                    // The receiver is drawn to where the two bounding spheres just touch, on the
                    // line between the centres. With the caster at the origin, the receiver at x
                    // 10 and radii of 1 and 0.5, the spot is x 1.5. Unlike the knock-back, height
                    // is part of the direction.
                    const float reach = receiver->GetBoundingRadius() + GetBoundingRadius();
                    Vector3 spot(position.x + d.x * reach, position.y + d.y * reach, position.z + d.z * reach);
                    // The spot is held to the fences only while the caster owns one.
                    if (CircleFenceManager* fences = CircleFenceManager::GetInstance();
                        fences && fences->FindFenceByOwner(key))
                        spot = fences->ClampMoveTarget(spot);
                    receiver->SetChargeTarget(spot.x, spot.y, spot.z);
                    localRule(receiver);
                }
            } else {
                request(receiver, 0x120001, 0x12000A);
                // Any receiver with a target selection stops attacking, but only the local player
                // has a pending action to clear.
                if (receiver->targetSelect) receiver->targetSelect->StopAttack();
                if (receiver->IsLocalPlayer() && receiver->targetSelect) receiver->targetSelect->ClearPendingTarget();
            }
        } else if (HoldClass(skill)) {
            // Immunity is tested inside the branch, so for a hold skill a protected primary target
            // ends the chain and no later class is tried.
            if (!Protected(receiver)) {
                request(receiver, 0x120002, 0x12000C);
                if (receiver->IsLocalPlayer()) {
                    if (receiver->targetSelect) receiver->targetSelect->StopAttack();
                    // 172, 187 and 567 stop the attack but leave the local player's next action
                    // waiting.
                    if (skill != 172 && skill != 187 && skill != 567 && receiver->targetSelect)
                        receiver->targetSelect->ClearPendingTarget();
                }
            }
        } else if (ThirdClass(skill)) {
            // This class is requested without asking about immunity.
            request(receiver, 0x120004, 0x12000D);
            localRule(receiver);
        } else if (skill == 32977) {
            // Sent directly, so neither an action lock nor riding changes the outcome.
            SendState(receiver, key, 0x120012);
            localRule(receiver);
        } else if (skill == 321 || skill == 2096 || skill == 8232 || skill == 32789) {
            // These four skills change no state; they only make a local player drop the attack and
            // the pending target.
            localRule(receiver);
        }
    }
    for (int i = 0; i < command->ExtraTargetCount(); ++i) {
        NetEntityClass2* other = FindNet(command->extraTargets[i]);
        if (!other) continue;
        idleReset(other);
        NetEntityClass2* receiver = reflect(other);
        // Extra targets know only the three general classes: 1072's pull and the single-skill
        // cases above apply to the primary target alone.
        if ((StunClass(skill) && !Protected(receiver)) || ChargeClass(skill))
            request(receiver, 0x120001, 0x12000A);
        else if (HoldClass(skill) && !Protected(receiver))
            request(receiver, 0x120002, 0x12000C);
        else if (ThirdClass(skill))
            request(receiver, 0x120004, 0x12000D);
        else
            continue;
        localRule(receiver);
    }
}

// ---- projectiles ----

void NetEntityClass2::LaunchProjectiles() {
    // Once there is a controller manager and a command, every way out leaves the hit phase at 3
    // and takes the command off the entity. What differs is its fate: released after a good
    // launch, finished at once when nothing flies, or flushed with all the entity's projectiles on
    // failure.
    ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance();
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    CAniSFManager* sf = GetAniSF();
    NetCommand* command = currentNetCommand;
    if (!projectiles || !command) return;
    // A command that reaches its release point without held objects gets them now; one that gets
    // none is fired into nothing (7) and lands at once.
    if (!projectiles->HasReadyController(command)) projectiles->Create(command);
    const int answer = projectiles->Fire(command);
    if (answer == 0) {
        // The controller flies its own copy and applies the hits as its objects arrive.
        if (NetCommand::IsSkillCode(command->skillId)) ApplySkillEffect(command->skillId);
        // The skill effect may already have changed the current command, hence the comparison
        // before the release.
        if (currentNetCommand == command) ReleaseCommand(command);
        if (sf) sf->hitState = 3;
        return;
    }
    if (answer == 7 || answer == 9) {
        // The entity lets go of the command before the manager finishes it; the local pointer is
        // what gets handed over.
        currentNetCommand = nullptr;
        if (commands) commands->FinishCommand(command);
        if (sf) sf->hitState = 3;
        return;
    }
    // Answer 10 takes the same clean-up as an unknown one but is not reported as an error.
    if (answer != 10) projectiles->OnError("ProjectileSystem : Undefined Error!");
    currentNetCommand = nullptr;
    if (commands) commands->FlushCommands(this);
    projectiles->RemoveAll(key);
    if (sf) sf->hitState = 3;
}

void NetEntityClass2::WaitForProjectiles() {
    ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance();
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    NetCommand* command = currentNetCommand;
    if (!projectiles || !command) return;
    // Answer 0 keeps the entity waiting. 1, 3 and 8 drop all its commands and projectiles, while 2
    // gives up just this command; both lead to 0x60006. 5 and 6 finish the command without
    // projectiles and go to 0x50003. An unknown answer is reported and leaves command and state as
    // they were.
    switch (projectiles->Create(command)) {
        case 0: return;
        case 1: case 3: case 8:
            currentNetCommand = nullptr;
            if (commands) commands->FlushCommands(this);
            projectiles->RemoveAll(key);
            SetNextState(0x60006);
            return;
        case 2:
            ReleaseCommand(command);
            SetNextState(0x60006);
            return;
        case 5: case 6:
            currentNetCommand = nullptr;
            if (commands) commands->FinishCommand(command);
            SetNextState(0x50003);
            return;
        default:
            projectiles->OnError("ProjectileSystem : Incredible Error!");
            return;
    }
}

// ---- reserved skills, cast time, settling ----

bool NetEntityClass2::UseReservedSkill() {
    // False means that nothing was tried; otherwise the answer is the queue's own.
    if (!IsLocalPlayer() || !skillSlots.HasReservedSkill()) return false;
    return skillSlots.PumpUseQueue();
}

float NetEntityClass2::GetCastElapsed() const {
    // -1 stands for no cast to measure: another entity than the local player, a state other than
    // 0xE0001, or affect 293 being on.
    if (!IsLocalPlayer() || GetState() != 0xE0001 || skillSlots.HasAffect(293)) return -1.0f;
    return float(FrameClockNow() - lastActionTime);
}

namespace {

// Skills a player may reserve while another skill's action still runs.
bool IsChainReserveKind(int kind) {
    switch (kind) {
        case 200: case 216: case 340: case 353: case 584: case 600: case 1111: case 1126: case 2104: case 2119:
        case 4163: case 4178: case 8240: case 8255: case 16444: case 16459:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool NetEntityClass2::UseChainReservedSkill() {
    if (!IsLocalPlayer()) return false;
    const SkillUseRequest* reserved = skillSlots.GetQueuedRequest();
    // The reserved skill must be of a listed kind and have its flag set. Anything else stays
    // queued for a later call of UseReservedSkill.
    if (!reserved || !IsChainReserveKind(reserved->kind) || reserved->flag == 0) return false;
    return UseReservedSkill();
}

void NetEntityClass2::SettleAfterSkill() {
    // With no cast kind left the entity stops attacking and goes to its resting state, which
    // differs for riders. While one is still set, only a chain skill may follow.
    if (skillSlots.lastCastKind == 0) {
        if (targetSelect) targetSelect->StopAttack();
        SetNextState(IsRidingPlayer() ? 0x60014 : 0x50003);
        return;
    }
    UseChainReservedSkill();
}

void NetEntityClass2::SettleAfterSkillAction() {
    if (skillSlots.lastCastKind != 0) {
        const SkillUseRequest* reserved = IsLocalPlayer() ? skillSlots.GetQueuedRequest() : nullptr;
        // 16399 may also be used while a cast kind is set, unless affect 295 or 8196 is on.
        if (reserved && reserved->kind == 16399 && !skillSlots.HasAffect(295) && !skillSlots.HasAffect(8196))
            UseReservedSkill();
        // Fetches the queued request afresh, because the call above may have used it up; the
        // pointer taken earlier must not be read again here.
        UseChainReservedSkill();
    } else if (!skillSlots.pendingRequest) {
        // Skipped while a request is pending, so that the attack and state it relies on are left
        // alone.
        if (targetSelect) targetSelect->StopAttack();
        SetNextState(IsPlayer() && IsRidingPlayer() ? 0x60014 : 0x50003);
    }
    // Runs on every path, so a reserved skill of any kind gets its try even after the resting
    // state was requested.
    UseReservedSkill();
}

void NetEntityClass2::ClearOnDeath() {
    // The fence goes only for a player with type bit 0x0800 and one of the two affects, so both
    // must still be on the entity at this point.
    if (IsPlayer() && (key.type & 0x0800) && (skillSlots.HasAffect(1070) || skillSlots.HasAffect(1089)))
        if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->RemoveFence(key);
    if (targetSelect) targetSelect->StopAttack();
    skillSlots.lastCastKind = 0;
    if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) {
        // Cleared before the flush so that the dead entity keeps no pointer to a flushed command.
        currentNetCommand = nullptr;
        commands->FlushCommands(this);
    }
    SetLife(0);
    // The local player lets go of the dead entity. Attack target and selected target are compared
    // separately, as they can be different entities.
    if (CPlayer* local = g_pPlayerEntity; local && local->GetTargetSelect()) {
        TargetSelectClass* select = local->GetTargetSelect();
        if (select->GetAttackTargetId() == key) select->StopAttack();
        if (select->GetTargetId() == key) select->ClearTargetId();
    }
    // When it is the local player who died, the selection, the queued skills and the combat time
    // go as well, so nothing reserved before death is used afterwards.
    if (IsLocalPlayer()) {
        if (targetSelect) targetSelect->ClearTargetId();
        skillSlots.useQueue.clear();
        combatTimer = -1.0;
    }
}

// ---- bookkeeping ----

void NetEntityClass2::CountMonsterHits(NetCommand* command) {
    // Counts from the command's entries alone, so a monster that no longer exists as an entity
    // still counts. Call it once per command, since a second call adds the same kills again.
    if (!command || !IsLocalPlayer()) return;
    for (int i = 0; i < command->TargetCount(); ++i)
        if (command->targets[i].life < 1 && command->targets[i].target.Kind() == EntityKinds::kMonster)
            ++monsterKills;
}

void NetEntityClass2::NotePvPHits(NetCommand* command) {
    if (!command) return;
    for (int i = 0; i < command->TargetCount(); ++i) {
        // The cast drops missing targets and those that are not players in one step.
        auto* target = dynamic_cast<CPlayer*>(FindNet(command->targets[i].target));
        if (target && target->GetPvP()) NoteAttacker(target->GetPvP(), key);
    }
}

void NetEntityClass2::NotePvPListedHits(NetCommand* command, NetEntityClass2* attacker) {
    // Works on the extra target list and credits the attacker passed in, not this entity. A trap's
    // hit is put down to its owner.
    if (!command || !attacker) return;
    for (int i = 0; i < command->ExtraTargetCount(); ++i) {
        auto* target = dynamic_cast<CPlayer*>(FindNet(command->extraTargets[i]));
        if (target && target->GetPvP()) NoteAttacker(target->GetPvP(), IsTrap(attacker) ? attacker->ownerKey : attacker->key);
    }
}

// ---- own effects ----

int NetEntityClass2::StartCatalogEffect(int group, int entry, int form) {
    (void)form;
    // The returned id is remembered so that StopOwnEffects can end the effect later; a failed
    // start gives a negative id and is not stored.
    const int id = StartEffectOn(this, FindCatalogEffect(group, entry));
    if (id >= 0) effectIds.push_back(id);
    return id;
}

int NetEntityClass2::PlayReinforceEffect() {
    // A one-shot flash: it ends by itself, so it stays off the list the entity stops.
    return GetEffectList() ? StartEffectOn(this, FindCatalogEffect(3, 96)) : -1;
}

void NetEntityClass2::StopCatalogEffect(int group, int entry) {
    // Stops by catalogue id, shifted into the upper 16 bits (3 becomes 196608), not by the id that
    // starting returned. The entry in effectIds stays.
    const GameEffectInfo info = FindCatalogEffect(group, entry);
    if (info.id >= 0 && GetEffectList()) GetEffectList()->Stop(info.id << 16, true);
}

// The old pair is stopped while m_element still names it. Each element from 1 to 5 has two
// entries: 2 uses 200 and 195. A value outside that range is stored as 0 and shows nothing.
void NetEntityClass2::SetElement(int element) {
    if (m_element >= 1 && m_element <= 5) {
        StopCatalogEffect(15, 198 + m_element);
        StopCatalogEffect(15, 193 + m_element);
    }
    m_element = element >= 1 && element <= 5 ? element : 0;
    if (m_element == 0) return;
    StartCatalogEffect(15, 198 + m_element);
    StartCatalogEffect(15, 193 + m_element);
}

// The mark is itself the catalogue entry, and zero or less means none. The old one must be stopped
// before the field is overwritten.
void NetEntityClass2::SetDungeonMark(int16_t mark) {
    if (m_dungeonMark > 0) StopCatalogEffect(15, m_dungeonMark);
    m_dungeonMark = mark;
    if (mark > 0) StartCatalogEffect(15, mark);
}

// The entry is worked out from the current type and aura grade. Call this before either changes,
// or another entry is stopped and the old aura stays.
void NetEntityClass2::StopClassAura() {
    if (!IsPlayer()) return;
    if (const int entry = CPlayer::GetClassEffectEntry(key.type, auraGrade); entry >= 0) StopCatalogEffect(16, entry);
}

// The counterpart for after a change of grade. It does not stop an aura that is still showing.
void NetEntityClass2::RestartClassAura() {
    if (!IsPlayer()) return;
    if (const int entry = CPlayer::GetClassEffectEntry(key.type, auraGrade); entry >= 0) StartCatalogEffect(16, entry);
}

int NetEntityClass2::ShowHitMark(int kind) {
    constexpr int kHitMarkGroup = 17, kPlainMark = 219, kOwnSideMark = 220, kEnemySideMark = 221;
    if (kind == 0) return StartCatalogEffect(kHitMarkGroup, kPlainMark);
    // The side is judged by this entity's id, the one the mark appears on.
    return StartCatalogEffect(kHitMarkGroup, PvPBattlefieldState::IsEnemyPlayer(key.id, false) ? kEnemySideMark : kOwnSideMark);
}

// Reaches only effects recorded in effectIds. Those started directly with StartEffectOn, such as
// the reinforce flash and the sprint effects, are not among them.
void NetEntityClass2::StopOwnEffects() {
    if (CEntityEffectList* list = GetEffectList())
        for (int32_t id : effectIds) list->Stop(id, false);
}

void NetEntityClass2::ShowMoveAura(bool withoutSprint) {
    if (!IsPlayer()) return;
    // The flag keeps repeated calls from stacking the effect. The aura lock holds back this effect
    // only, not the sprint part below.
    if (!auraLock && !moveEffectShown) {
        StartCatalogEffect(1, 65);
        moveEffectShown = 1;
    }
    if (withoutSprint) return;
    // The type bit and the affect must match, and the first pair that does wins, so at most one
    // sprint effect starts.
    if ((key.type & 0x0800) && skillSlots.HasAffect(1032)) StartEffectOn(this, FindSkillEffect(1032, 12));
    else if ((key.type & 0x0400) && skillSlots.HasAffect(516)) StartEffectOn(this, FindSkillEffect(516, 12));
}

void NetEntityClass2::HideMoveAura(bool withoutSprint) {
    if (moveEffectShown) {
        StopCatalogEffect(1, 65);
        moveEffectShown = 0;
    }
    if (withoutSprint || !GetEffectList()) return;
    // Both sprint effects are stopped without asking about type or affect, since the affect may
    // have run out before the aura is hidden.
    for (uint16_t skill : {uint16_t(1032), uint16_t(516)}) {
        const GameEffectInfo info = FindSkillEffect(skill, 12);
        if (info.id >= 0) GetEffectList()->Stop(info.id << 16, true);
    }
}

// Uses the same catalogue entry as the move aura but keeps its own flag, so asking twice for the
// same thing does nothing.
void NetEntityClass2::SetRidingSprintEffects(bool stop) {
    if (!stop && !sprintEffectShown) {
        for (int form : {6, 7, 8, 9}) StartCatalogEffect(1, 65, form);
        sprintEffectShown = 1;
    } else if (stop && sprintEffectShown) {
        StopCatalogEffect(1, 65);
        sprintEffectShown = 0;
    }
}

// 610 maps to entry 94 and 611 to 95. StopSocialEffect derives the entry the same way, so
// socialAnimation must keep its value until the effect is stopped.
void NetEntityClass2::StartSocialEffect() {
    if (IsPlayer() && (socialAnimation == 610 || socialAnimation == 611))
        StartCatalogEffect(3, socialAnimation == 610 ? 94 : 95);
}

void NetEntityClass2::StopSocialEffect() {
    if (IsPlayer() && (socialAnimation == 610 || socialAnimation == 611))
        StopCatalogEffect(3, socialAnimation == 610 ? 94 : 95);
}

// The same entry as the reinforce flash, but recorded in effectIds, so StopOwnEffects covers it.
void NetEntityClass2::StartGreetingEffect() {
    if (IsPlayer()) StartCatalogEffect(3, 96);
}

// An id without a name counts as no animation, and so does an entity that has no actor to play it.
bool NetEntityClass2::HasAnimation(int nameId) const {
    CAniNameTable* names = GetAniNameTable();
    return names && !names->GetName(nameId).empty() && actor != nullptr;
}

// An unknown skill counts as needing no target.
bool NetEntityClass2::SkillNeedsTarget(uint16_t skill) {
    const SkillData* data = FindSkillData(skill);
    return data && data->Target != 0;
}
