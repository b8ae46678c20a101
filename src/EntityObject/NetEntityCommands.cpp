// The server's net commands on an entity: taking the next one, starting casts and hits, applying
// the hits at the animation's hit moments and the skill effects a command carries.
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "utility/ScreenPort.h"
#include "Network/NetCommand.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/CommandEffects.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <string>

#include "EntityObject/NetEntityHelpers.h"

using namespace netentity;

namespace {

void ShakeCamera() {
    if (HCamera* camera = HCamera::GetInstance()) camera->StartShake();
}

}  // namespace

// The entity's own pointer is cleared before the manager is told to remove the command, so
// currentNetCommand does not keep naming a removed one. It is cleared on a match alone: releasing
// some other command leaves the current one running. After this call a caller should not read the
// command again.
void NetEntityClass2::ReleaseCommand(NetCommand* command) {
    if (!command) return;
    if (currentNetCommand == command) currentNetCommand = nullptr;
    if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->RemoveCommand(command);
}

// Applies to players, and a command that already has form 4 keeps it. The result depends on the
// skill, the entity type and the equipment, not on the previous form, so running it again on a
// waiting command gives the same answer.
void NetEntityClass2::RewriteCommandMode(NetCommand* command) const {
    if (!command || !IsPlayer() || command->attackForm == 4) return;
    if (GetEquippedItem(5) && HasRangedWeapon()) {
        switch (command->skillId) {
            // These five skills are done as melee, form 1, even with a ranged weapon in hand.
            case 544: case 4103: case 4106: case 4134: case 4140: command->attackForm = 1; break;
            default: command->attackForm = key.type == 0x34036 ? 3 : 2; break;
        }
    } else {
        command->attackForm = 1;
    }
    // This comes last because it overrides the choice above: for type 0x34035 an attack with skill
    // 0 is form 3 even when no ranged weapon is equipped.
    if (key.type == 0x34035 && command->skillId == 0) command->attackForm = 3;
}

// Gives the skill's action time in milliseconds, or 0 when the slot entry or its level data is
// missing. Level and bonus are added and capped at 6, so 5 + 3 looks up level 6, not 8.
int32_t NetEntityClass2::GetRequiredValue(const SkillSlotEntry* skill) const {
    if (!skill) return 0;
    const int sum = int(skill->level) + int(skill->bonusLevel);
    const SkillLevelData* data = FindSkillLevelData(skill->kind, unsigned(sum > 6 ? 6 : sum));
    return data ? int32_t(data->SkillAniTime) : 0;
}

// Notes the start time and turns milliseconds into the clock's seconds: 1500 becomes 1.5. A skill
// that is not in the slots yields a length of 0, that is, no delay. The start time is also what
// ProcessNetCommands measures its waits from.
void NetEntityClass2::StartActionDelay(uint16_t skill) {
    lastActionTime = FrameClockNow();
    actionDelayLength = GetRequiredValue(skillSlots.GetSkill(skill)) * 0.001;
}

// Uses the length of the skill done last, with its fraction: 1999 ms counts as 1.999 s. The wait
// in ProcessNetCommands differs on both points, since it takes the time of the skill about to
// start and cuts it to whole seconds.
bool NetEntityClass2::IsActionDelayRunning() const { return FrameClockNow() - lastActionTime < actionDelayLength; }

// Fetches one command, settles its attack form and hands it to the cast or hit starter. When the
// command must wait, the method returns before either starter runs, so the command is neither made
// current nor released.
bool NetEntityClass2::ProcessNetCommands() {
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    NetCommand* command = commands ? commands->FindNextCommand(this) : nullptr;
    if (!command) return false;
    RewriteCommandMode(command);
    // Affect 293 lifts the wait altogether, and a skill without a slot entry never waits. The
    // integer division also removes it for short skills: 900 ms gives 0 seconds, while 2500 ms
    // holds the command until 2 seconds have passed since the last action.
    auto mustWait = [this](uint16_t skill) {
        if (skillSlots.HasAffect(293)) return false;
        const SkillSlotEntry* entry = skillSlots.GetSkill(skill);
        if (!entry) return false;
        const int32_t required = GetRequiredValue(entry);
        // Whole seconds: 1999 ms waits only while less than one second has passed.
        return required > 0 && double(required / 1000) > FrameClockNow() - lastActionTime;
    };
    if (command->kind == NetCommand::kCast) {
        // Cast type 4 is the one that fires the skill, so it alone is held back; starting, ending
        // or cancelling a cast goes through at once.
        if (command->cast.castType == 4 && mustWait(command->cast.castSkillId)) return false;
        return StartCastCommand(command);
    }
    if (command->kind == NetCommand::kAttack) {
        if (NetCommand::IsSkillCode(command->skillId) && mustWait(command->skillId)) return false;
        return StartHitCommand(command);
    }
    return false;
}

// Makes the command current and acts on its cast type. It refuses while another command is
// current. Branches that finish on the spot release the command, which also clears
// currentNetCommand; those that start an animation keep it current, because the later hit and
// effect methods read it from there.
bool NetEntityClass2::StartCastCommand(NetCommand* command) {
    if (!command || currentNetCommand) return false;
    currentNetCommand = command;
    const uint16_t skill = command->cast.castSkillId;
    // A removal command is used up here whatever its cast type says. Kinds 7 and 8 take the affect
    // off; another kind is released with no change.
    if (command->affectRemoval) {
        if (command->affectRemovalKind == 7 || command->affectRemovalKind == 8)
            skillSlots.RemoveAffectSkill(AffectSkillRecord(command->affectRecord));
        ReleaseCommand(command);
        return false;
    }
    switch (command->cast.castType) {
        case 1:
            skillSlots.EndSkillCast(command->cast);
            ReleaseCommand(command);
            return false;
        case 2:
            skillSlots.EndSkillCast(command->cast);
            // The casting effect is looked up through the command, so it has to be stopped before
            // the command is released.
            StopSkillCastingEffectOf(command, GetEffectList());
            SetNextState(0x60006);
            ReleaseCommand(command);
            return false;
        case 3: {
            if (IsRidingPlayer()) {
                SendRidingReport(true);
                return false;
            }
            const SkillLevelData* level = FindSkillLevelData(skill, command->cast.level);
            // A skill without casting time has no casting phase to show, so the command is dropped
            // before a cast is opened in the slots.
            if (!level || level->CastingTime == 0) {
                ReleaseCommand(command);
                return false;
            }
            skillSlots.StartSkillCast(command->cast);
            // Entities other than players get 0 here, so the -1 test below can turn away players
            // alone.
            const int animation = IsPlayer() ? GetSkillCastAnimation(skill, this) : 0;
            if (animation == -1) {
                ReleaseCommand(command);
                return false;
            }
            if (FindSkillData(skill)) SetNextState(0xE0001);
            return true;
        }
        case 4: {
            if (IsRidingPlayer()) {
                SendRidingReport(false);
                return false;
            }
            skillSlots.BeginSkillCast(command->cast, false);
            // The delay starts before an animation is looked for, so skills without one also hold
            // back the next action.
            StartActionDelay(skill);
            StopSkillCastingEffectOf(command, GetEffectList());
            if (!IsPlayer()) {
                SetNextState(0xE0002);
                return true;
            }
            // With a fire animation the command stays current and its effects are left for later.
            // A result of -1 means there is no animation to wait for, so everything below is done
            // at once and the command released.
            if (GetSkillFireAnimation(skill, this) != -1) {
                if (skill == 174 || skill == 192 || skill == 8233)
                    SetNextState(0xE0005);
                else if (skill == 1072)
                    SetNextState(0xE0006);
                else
                    SetNextState(0xE0002);
                return true;
            }
            const SkillLevelData* level = FindSkillLevelData(skill, command->cast.level);
            // ApplySkillEffect works on currentNetCommand, so it must run before the release at
            // the end of this case. Skills with a duration of 0 have no lasting effect to start.
            if (level && level->DurationTime != 0) ApplySkillEffect(skill);
            // Read after the effect was applied, so that a state it brought on is taken into
            // account. Code 4 picks its own state, 0 returns to 0x60006 except for skill 4132, and
            // other codes leave the present state alone.
            const int disabling = skillSlots.GetAffectStateCode();
            if (disabling == 4)
                SetNextState(IsRidingPlayer() ? 0x6001D : 0x6001C);
            else if (disabling == 0 && skill != 4132)
                SetNextState(0x60006);
            // An instant skill leaves the attack on: only the action the player asked for next is done.
            if (IsLocalPlayer() && targetSelect) targetSelect->ClearPendingTarget();
            ReleaseCommand(command);
            return true;
        }
        default:
            return true;
    }
}

// Checks the command, makes it current and picks the attack state from its code and form. The hits
// are not applied here; that is left to the methods that read currentNetCommand afterwards.
bool NetEntityClass2::StartHitCommand(NetCommand* command) {
    if (!command) return false;
    // A first target of form 4 calls the whole attack off. This is tested before the check for a
    // running command, so such a command is dropped even while another one is current, and that
    // one is not disturbed. The local player's and monsters' own target selection is left as it
    // is.
    if (command->attackForm != 4 && command->TargetCount() > 0 && command->targets[0].form == 4) {
        if (!IsLocalPlayer() && !IsMonster() && targetSelect) targetSelect->StopAttack();
        ReleaseCommand(command);
        return false;
    }
    if (!CheckCommandTargets(command)) return false;
    if (currentNetCommand) return false;
    currentNetCommand = command;
    // ApplyNextHit uses this as the index of its next target, so a new command has to start from
    // 0.
    hitCounter = 0;
    const uint16_t code = command->skillId;
    // Everything except form 1 counts as ranged, form 4 included. That is why the skill branch
    // below tests for form 4 before it looks at this flag.
    const bool ranged = command->attackForm != 1;
    if (code == 0) {
        if (ranged) {
            attackKind = key.type == 0x34035 ? 3 : 2;
            SetNextState(0x20004);
        } else {
            attackKind = 1;
            SetNextState(0x20001);
        }
        return true;
    }
    // A code that is neither 0 nor a skill picks the same two states as a plain attack but leaves
    // attackKind unchanged.
    if (!NetCommand::IsSkillCode(code)) {
        SetNextState(ranged ? 0x20004 : 0x20001);
        return true;
    }
    skillSlots.ClearCastKind(code);
    StopSkillCastingEffectOf(command, GetEffectList());
    if (command->attackForm == 4) {
        SetNextState(0xE0003);
    } else if (ranged) {
        if (RangedSkillAsMelee(code)) {
            // The form is changed in the command itself, not just in the choice of state, so later
            // readers of the command also see a melee attack.
            command->attackForm = 1;
            SetNextState(0xE0003);
        } else {
            SetNextState(0xE0004);
        }
    } else if (code == 1074 || code == 1076) {
        SetNextState(0xE0007);
    } else if (code == 2060 || code == 8233) {
        SetNextState(0xE0005);
    } else {
        SetNextState(0xE0003);
    }
    return true;
}

// Shows and applies the hits when the animation reaches a hit moment. Reports 1, 2 and 4 all
// present the hit; 1 and 2 add the shake reset, skill hit effect and push; 2 alone applies the
// command's entries. Setting hitState to 3 marks the hits as done.
void NetEntityClass2::ApplyHitsAtTempo() {
    NetCommand* command = currentNetCommand;
    CAniSFManager* sf = GetAniSF();
    if (!command || !sf) return;
    const int report = sf->CheckNearHitTempo(command);
    const bool skill = NetCommand::IsSkillCode(command->skillId);
    if (report == 1 || report == 2 || report == 4) {
        const int count = command->TargetCount();
        // The current command is compared again for each target, because applying an entry can end
        // this command, and its targets must not be read after that.
        for (int i = 0; i < count && currentNetCommand == command; ++i) {
            NetEntityClass2* target = FindNet(command->targets[i].target);
            if (!target) continue;
            if (!IsMonster() && report != 4) target->shakeCounter = 0.0f;
            if (skill && report != 4) EffectSynthesizer::StartSkillHitEffect(command->skillId, this, target);
            PresentAttackHit(command, GetEffectList(), i, 1);
            // A push needs a single-target hit by a player on something that is not a player; with
            // two or more targets nobody is pushed.
            if (report != 4 && count == 1 && IsPlayer() && !target->IsPlayer()) ApplyPush(target);
            if (report == 2) {
                if (command->targets[i].result == 258 && IsLocalPlayer()) ShakeCamera();
                const int result = ApplyHitEntry(i, target);
                // Results 1 to 3 end the walk, so the remaining targets get neither a hit nor an
                // effect. Other results let it go on, and a nonzero one from the last target also
                // marks the hits as done.
                if (result >= 1 && result <= 3) {
                    sf->hitState = 3;
                    break;
                }
                if (result != 0 && i == count - 1) sf->hitState = 3;
            }
        }
        if (report != 4 && currentNetCommand == command) {
            // Form 4 is finished without a skill effect. Otherwise the effect waits until the hits
            // are marked as done, so a report of 1 while hits are still pending shows them but
            // does not start it.
            if (command->attackForm == 4)
                sf->hitState = 3;
            else if (sf->hitState == 3 && skill)
                ApplySkillEffect(command->skillId);
        }
    }
    // The swing sound has its own moment and its own state, so it is checked even when no hit was
    // reported. The loop above may have ended the command, hence the second comparison.
    if (IsPlayer() && currentNetCommand == command) {
        const int swing = sf->CheckItemSwingSoundHitTempo();
        if (swing == 1 || swing == 2) {
            PlayCommandSwingSound(command);
            sf->swingState = 3;
        }
    }
}

// Works like ApplyHitsAtTempo with three differences: report 4 is ignored, no swing sound is
// played here, and the skill effect starts without waiting for hitState to become 3.
void NetEntityClass2::ApplyHitsAtTempoAll() {
    NetCommand* command = currentNetCommand;
    CAniSFManager* sf = GetAniSF();
    if (!command || !sf) return;
    const int report = sf->CheckNearHitTempo(command);
    if (report != 1 && report != 2) return;
    const bool skill = NetCommand::IsSkillCode(command->skillId);
    const int count = command->TargetCount();
    for (int i = 0; i < count && currentNetCommand == command; ++i) {
        NetEntityClass2* target = FindNet(command->targets[i].target);
        if (!target) continue;
        target->shakeCounter = 0.0f;
        if (skill) EffectSynthesizer::StartSkillHitEffect(command->skillId, this, target);
        PresentAttackHit(command, GetEffectList(), i, 1);
        if (count == 1 && IsPlayer() && !target->IsPlayer()) ApplyPush(target);
        if (report == 2) {
            if (command->targets[i].result == 258 && IsLocalPlayer()) ShakeCamera();
            const int result = ApplyHitEntry(i, target);
            if (result >= 1 && result <= 3) {
                sf->hitState = 3;
                break;
            }
            if (result != 0 && i == count - 1) sf->hitState = 3;
        }
    }
    // ApplySkillEffect reads currentNetCommand, so going on after a change would apply this
    // skill's code to a different command.
    if (currentNetCommand != command) return;
    if (command->attackForm == 4)
        sf->hitState = 3;
    else if (skill)
        ApplySkillEffect(command->skillId);
}

// Handles one target per reported hit moment, for attacks that strike their targets in turn. With
// three targets hitCounter goes 0, 1, 2, and when it reaches 3 the hits are marked as done.
void NetEntityClass2::ApplyNextHit() {
    NetCommand* command = currentNetCommand;
    CAniSFManager* sf = GetAniSF();
    if (!command || !sf) return;
    const int count = command->TargetCount();
    // This range check precedes the question about the hit moment, so a command without targets,
    // or a further call after the last target, is reported as an error.
    if (hitCounter < 0 || hitCounter >= count) {
        ReportEntityError("Invalid Counter\n", __LINE__);
        return;
    }
    const int report = sf->CheckNearHitTempo(command);
    if (report != 1 && report != 2) return;
    NetEntityClass2* target = FindNet(command->targets[hitCounter].target);
    if (!target) {
        // A target that can no longer be found uses up its turn, so the sequence does not get
        // stuck on it.
        ++hitCounter;
    } else {
        const int result = ApplyHitToTarget(hitCounter, target);
        // The two named results are tested first and move on to the next target. Of the rest, 1 to
        // 4 end the whole sequence, and anything else leaves the counter as it is, so the same
        // target is tried again.
        if (result == kHitNoTarget || result == kHitApplied)
            ++hitCounter;
        else if (result >= 1 && result <= 4)
            sf->hitState = 3;
    }
    if (hitCounter >= count) sf->hitState = 3;
}

// Shows one hit and then applies its entry, returning the entry's result for ApplyNextHit to act
// on. The target may be null: the showing is then skipped but the entry is still passed on. An
// index outside the target list gives kHitBadIndex.
int NetEntityClass2::ApplyHitToTarget(int index, NetEntityClass2* target) {
    NetCommand* command = currentNetCommand;
    if (!command || index < 0 || index >= command->TargetCount()) return kHitBadIndex;
    if (target) {
        if (!IsMonster()) target->shakeCounter = 0.0f;
        const bool skill = NetCommand::IsSkillCode(command->skillId);
        // The ordinary hit is shown when the attack is no skill, or when the skill's own hit
        // effect reports -1. The two therefore replace each other here, whereas ApplyHitsAtTempo
        // shows both.
        if (!skill || EffectSynthesizer::StartSkillHitEffect(command->skillId, this, target) == -1)
            PresentAttackHit(command, GetEffectList(), index, 1);
        if (IsPlayer() && !target->IsPlayer()) ApplyPush(target);
    }
    if (command->targets[index].result == 258 && IsLocalPlayer()) ShakeCamera();
    if (IsPlayer())
        if (CAniSFManager* sf = GetAniSF()) {
            const int swing = sf->CheckItemSwingSoundHitTempo();
            if (swing == 1 || swing == 2) {
                PlayCommandSwingSound(command);
                sf->swingState = 3;
            }
        }
    // Applying the entry comes last because it can end the command, and everything above still
    // reads it.
    return ApplyHitEntry(index, target);
}

// Applies all targets in one go without asking for a hit moment. If a marker is attached, it must
// be both ready and visible; until then the result is false and nothing has been applied. The
// skill effect starts before the hits here, not after them.
bool NetEntityClass2::ApplyAllHits() {
    NetCommand* command = currentNetCommand;
    if (!command) return false;
    if (attachedMarker) {
        if (!attachedMarker->ready) return false;
        if (!attachedMarker->visible) return false;
    }
    if (NetCommand::IsSkillCode(command->skillId)) ApplySkillEffect(command->skillId);
    CAniSFManager* sf = GetAniSF();
    for (int i = 0; i < command->TargetCount() && currentNetCommand == command; ++i) {
        if (command->targets[i].result == 258 && IsLocalPlayer()) ShakeCamera();
        if (sf) sf->hitState = 2;
        NetEntityClass2* target = FindNet(command->targets[i].target);
        if (!target) continue;
        // The entry is applied before the hit is shown, so a hit that was not applied is not
        // presented, and the targets after it are left out.
        if (ApplyHitEntry(i, target) != kHitApplied) break;
        if (!IsMonster()) target->shakeCounter = 0.0f;
        PresentAttackHit(command, GetEffectList(), i, 2);
        if (sf) sf->hitState = 3;
    }
    return true;
}

void NetEntityClass2::FinishCommandEffects() {
    // A command's effects apply once. The states they send take effect at once: two entities stunning
    // each other would otherwise finish each other's commands back and forth until the stack ran out.
    if (currentNetCommand && currentNetCommand->attackForm != 4 && !finishingCommandEffects) {
        // Cast and attack commands keep their skill in different fields. A plain attack yields 0,
        // for which ApplySkillEffect does nothing.
        const uint16_t code = currentNetCommand->kind == NetCommand::kCast ? currentNetCommand->cast.castSkillId
                                                                           : currentNetCommand->skillId;
        finishingCommandEffects = true;
        ApplySkillEffect(code);
        finishingCommandEffects = false;
    }
    // This also runs when the effects were skipped, whether for form 4, a nested call or no
    // command, so the hits count as done in each case.
    if (CAniSFManager* sf = GetAniSF()) sf->hitState = 3;
}

// Acts once the hit moment is reported. A command with extra targets gets its struck effects and
// skill effect; one without them gets a text line made of the skill's name, a space and text 9038.
// Missing data or text leaves that part empty. The hits are marked as done either way.
void NetEntityClass2::ApplyFailedCast() {
    CAniSFManager* sf = GetAniSF();
    if (!sf) return;
    const int report = sf->CheckNearHitTempo();
    if (report != 1 && report != 2) return;
    NetCommand* command = currentNetCommand;
    if (command && command->ExtraTargetCount() > 0) {
        StartSkillStruckEffects(command, GetEffectList());
        ApplySkillEffect(command->cast.castSkillId);
    } else if (command) {
        const SkillData* data = FindSkillData(command->cast.castSkillId);
        CTextMgr* texts = CTextMgr::GetInstance();
        const char* tail = texts ? texts->GetText(9038) : nullptr;
        const std::string line = std::string(data ? data->name : "") + " " + (tail ? tail : "");
        screens::PostLine(line.c_str(), 10);
    }
    sf->hitState = 3;
}

// Carries out the lasting part of a skill. The code passed in chooses the path, while targets and
// levels come from currentNetCommand. Code 0 does nothing.
void NetEntityClass2::ApplySkillEffect(uint16_t skill) {
    NetCommand* command = currentNetCommand;
    if (skill == 0) return;
    // Skill 279 is handled before the command is tested, so it needs none: its destination comes
    // from the skill slots. It moves the local player alone, and a stored point of exactly 0, 0, 0
    // counts as no destination.
    if (skill == 279) {
        if (!IsLocalPlayer()) return;
        Vector3 stored = skillSlots.GetGroundTarget(279);
        if (stored.x == 0.0f && stored.y == 0.0f && stored.z == 0.0f) return;
        if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(key, stored, nullptr, 100);
        // Move target and position are given the same point, so no distance is left to walk after
        // the jump.
        SetMoveTarget(stored.x, stored.y, stored.z, 0, 1);
        if (g_pSceneGraph)
            g_pSceneGraph->SetEntityPosition(this, stored.x, stored.y, stored.z);
        else
            position = stored;
        // The camera follows the jump at once rather than a frame late.
        if (HCamera* camera = HCamera::GetInstance()) camera->Update(0.05f);
        return;
    }
    if (!command) return;
    if (command->kind == NetCommand::kCast) {
        // The fence skills return early and so skip the request for disabling states that the
        // other casts and the attacks end with.
        if (skill == 1070 || skill == 1089) {
            ApplyFenceSkill();
            return;
        }
        if (skill == 1077)
            ApplySelfDestructSkill();
        else
            StartCastAffects();
    } else if (command->kind == NetCommand::kAttack) {
        StartHitAffects();
    } else {
        return;
    }
    RequestDisablingStates(command);
}

void NetEntityClass2::ApplySelfDestructSkill() {
    NetCommand* command = currentNetCommand;
    const uint16_t skill = 1077;
    // Levels run up to 6, and the level data is needed only as proof that this level exists; none
    // of its values are used.
    if (!command || !FindSkillData(skill) || command->cast.level >= 7 || !FindSkillLevelData(skill, command->cast.level))
        return;
    NetEntityClass2* primary = FindNet(command->cast.primaryTarget);
    // If a primary target is found, it must be the caster. One that cannot be found is accepted,
    // and the extra targets are still handled.
    if (primary && primary != this) {
        ReportEntityError("Invalide Target!", __LINE__);
        return;
    }
    auto blowUp = [this](NetEntityClass2* victim) {
        StartEffectOn(victim, FindCatalogEffect(1077, 14));
        // The primary target is passed in without a check for death, so this test keeps an already
        // dead caster from being sent the state change again. The effect and the life of 0 apply
        // to it regardless.
        if (!victim->IsDeadState())
            if (MsgRoute* route = MsgRoute::GetInstance())
                route->SendMsg(0.5f, kMsgChangeState, victim->key, key, StateId(0x80001));
        victim->SetLife(0);
    };
    if (primary) blowUp(primary);
    for (int i = 0; i < command->ExtraTargetCount(); ++i) {
        NetEntityClass2* other = FindNet(command->extraTargets[i]);
        if (other && !other->IsDeadState()) blowUp(other);
    }
}

void NetEntityClass2::ApplyFenceSkill() {
    NetCommand* command = currentNetCommand;
    if (!command) return;
    const uint16_t skill = command->cast.castSkillId;
    NetEntityClass2* primary = FindNet(command->cast.primaryTarget);
    // Stricter than the self-destruct skill: a primary target that cannot be found is refused as
    // well, because null is not the caster.
    if (primary != this) {
        ReportEntityError("Invalide Target!", __LINE__);
        return;
    }
    const SkillLevelData* level = command->cast.level < 7 ? FindSkillLevelData(skill, command->cast.level) : nullptr;
    if (!level) return;
    // Guild skills put no affect on the caster but still go on to the fence below.
    if (!GuildSkill(skill)) {
        AffectSkillRecord record;
        record.SetKind(skill);
        record.SetLevel(command->cast.level);
        record.SetType(5);
        record.SetCaster(key.id);
        record.SetDuration(uint32_t(level->DurationTime));
        skillSlots.ApplyAffectSkill(record);
    }
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    // The fence is looked up by its owner and not created here. Without one, the caster keeps the
    // affect but no target is linked.
    CircleFence* fence = fences ? fences->FindFenceByOwner(key) : nullptr;
    if (!fence) return;
    for (int i = 0; i < command->ExtraTargetCount(); ++i) {
        NetEntityClass2* other = FindNet(command->extraTargets[i]);
        // Of the extra targets only the local player is handled, and only while alive. It is
        // linked to the caster in any case, and pulled in only if it stands outside the fence on
        // the XZ plane.
        if (!other || !other->IsLocalPlayer() || other->IsDeadState()) continue;
        other->GetSkillSlots().AddLinkedEntity(key);
        if (!fence->ContainsXZ(other->position)) fences->PullInside(fence, other);
    }
}

// The first match wins, so the named rooms take precedence over the dungeon, safe zone and field
// checks that follow. castStart changes nothing but the wording of the last fallback.
std::string NetEntityClass2::GetZoneText(bool castStart) const {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const float x = position.x, z = position.z;
    if (regions) {
        if (regions->IsInRoom124(x, z)) return "In Prison";
        if (regions->IsInRoom141(x, z)) return "In FishingZone";
        if (regions->IsInRoom125(x, z)) return "In FreeBattleZone";
        if (regions->IsInOccupationWarArea(x, z)) return "In GuildWarZone";
        if (regions->IsInRooms142To145(x, z)) return "In Lacon 4F";
        if (regions->IsInRoom146(x, z)) return "In Duck Dungeon";
        if (regions->IsInRoom139(x, z)) return "In WorldCup Zone";
    }
    // The shift turns a coordinate into a tile number, 262144 units to a tile: 300000 gives tile
    // 1. Negative values are kept out first, since int(-0.5) is 0 and would pass for tile 0.
    if (x >= 0.0f && z >= 0.0f && CRegionMgr::IsSpecialTile(int(x) >> 18, int(z) >> 18)) return "In Dungeon";
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    if (terrain && terrain->GetAttribute(1, position.x, position.y, position.z)) return "In Safe Zone";
    if (regions && regions->GetCellState(x, z)) return "In Field?? Where??";
    return castStart ? "In Valid World" : "In Valid World ??";
}

// Builds a report with two positions: "Me" is the player entity of this client, or a default
// vector if there is none, and "Bug" is the entity the method was called on.
void NetEntityClass2::SendRidingReport(bool castStart) const {
    const Vector3 me = g_pPlayerEntity ? g_pPlayerEntity->position : Vector3();
    const std::string zone = GetZoneText(castStart);
    const NuvorItem* riding = nullptr;
    if (const auto* player = dynamic_cast<const CPlayer*>(this); player && player->GetItemSlotManager()) {
        const NuvorItemSlotManager* slots = player->GetItemSlotManager();
        if (!slots->IsNotRiding()) riding = slots->GetRidingItem();
    }
    char body[512];
    // The text starts with the name of the ridden item if one is found, otherwise with the
    // entity's id. snprintf cuts a longer text to 511 characters and still ends it properly.
    if (riding)
        std::snprintf(body, sizeof body, "%s %s Me(x:%f, y:%f, z:%f), Bug(x:%f, y:%f, z:%f)", riding->GetName(),
                      zone.c_str(), me.x, me.y, me.z, position.x, position.y, position.z);
    else
        std::snprintf(body, sizeof body, "%d %s Me(x:%f, y:%f, z:%f), Bug(x:%f, y:%f, z:%f)", int(key.id), zone.c_str(),
                      me.x, me.y, me.z, position.x, position.y, position.z);
    SendBugReport(0, castStart ? "Riding State Skill Casting!" : "Riding State Skill Active!", body);
}
