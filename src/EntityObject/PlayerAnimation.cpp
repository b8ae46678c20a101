// Which animation a player's actor plays: the attack set of the worn weapon, the attack and struck
// cycles, the table from state to animation, emotes, the run and mounted animations, the direction
// animation of a player that follows a click, and the per-frame step along a path.
#include "Actor/NuvorActor.h"
#include "Camera/HCamera.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/NetCommand.h"
#include "app/base/BugReport.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cmath>

#include "EntityObject/NetEntityHelpers.h"

using namespace netentity;

namespace {

// A run of consecutive animation numbers: base 330 with size 5 covers 330 to 334.
struct AttackSet {
    int16_t base;
    int16_t size;
};

// Attack sets by weapon kind 0..18; kind 13 has a second base while its stance affects are on.
constexpr AttackSet kAttackSets[] = {
    {360, 2}, {330, 5}, {340, 5}, {345, 5}, {316, 5}, {321, 5}, {370, 5}, {380, 5}, {335, 5}, {355, 5},
    {350, 5}, {311, 3}, {362, 1}, {390, 5}, {639, 5}, {629, 5}, {634, 5}, {644, 5}, {649, 5},
};

// The emotes a player may request.
bool IsSocialAnimation(int a) {
    // Must admit just the numbers that may reach socialAnimation through RequestSocialAni, since
    // the state table later plays that value unchecked.
    return (a >= 500 && a <= 506) || (a >= 520 && a <= 528) || a == 530 || a == 531 || a == 601 || a == 602 ||
           (a >= 610 && a <= 613);
}

// One row of the state table: states first..last play `animation` (or a computed one) with `loop`.
enum class AniSource { kFixed, kSequence, kAttack, kRun, kRidingStand, kRidingPose, kRidingRun, kSocial, kStruck, kCast, kFire, kDeath };
// Both ends of the state range are inclusive. For computed sources the animation field is either
// unused or, for the riding ones, only shows the default that GetRidingAnimation falls back to.
struct StateAnimationRow {
    uint32_t first, last;
    AniSource source;
    int16_t animation;
    bool loop;
};

// No state falls in two rows, so the order of rows is free; keep it so, because the search stops
// at the first match.
constexpr StateAnimationRow kStateAnimations[] = {
    {0x20001, 0x20001, AniSource::kAttack, 0, false},
    {0x20003, 0x20004, AniSource::kAttack, 0, false},
    {0x40001, 0x40001, AniSource::kFixed, 403, false},
    {0x50002, 0x50002, AniSource::kFixed, 132, false},
    {0x50003, 0x50003, AniSource::kFixed, 210, true},
    {0x50005, 0x50005, AniSource::kFixed, 210, true},
    {0x5000A, 0x5000A, AniSource::kRidingPose, 511, false},
    {0x60001, 0x60001, AniSource::kRun, 0, true},
    {0x60008, 0x60008, AniSource::kRun, 0, true},
    {0x60002, 0x60002, AniSource::kFixed, 620, true},
    {0x60003, 0x60003, AniSource::kFixed, 621, true},
    {0x60004, 0x60004, AniSource::kFixed, 622, true},
    {0x60006, 0x60006, AniSource::kFixed, 131, true},
    {0x120012, 0x120012, AniSource::kFixed, 131, true},
    {0x60007, 0x60007, AniSource::kFixed, 600, true},
    {0x6000A, 0x6000A, AniSource::kFixed, 202, true},
    {0x6000B, 0x60010, AniSource::kSequence, 623, true},  // 623 .. 628 in order
    {0x60014, 0x60014, AniSource::kRidingStand, 510, true},
    {0x6001D, 0x6001D, AniSource::kRidingStand, 510, true},
    {0x12000A, 0x12000A, AniSource::kRidingStand, 510, true},
    {0x12000C, 0x12000D, AniSource::kRidingStand, 510, true},
    {0x60015, 0x60015, AniSource::kRidingRun, 512, true},
    {0x6001C, 0x6001C, AniSource::kFixed, 131, true},
    {0x70001, 0x70001, AniSource::kSocial, 0, false},
    {0x80001, 0x80001, AniSource::kDeath, 139, false},
    {0x80002, 0x80002, AniSource::kDeath, 140, true},
    {0x80009, 0x80009, AniSource::kFixed, 143, false},
    {0xA0001, 0xA0001, AniSource::kStruck, 0, false},
    {0xD0001, 0xD0001, AniSource::kFixed, 136, false},
    {0xD0002, 0xD0002, AniSource::kFixed, 137, true},
    {0xD0003, 0xD0003, AniSource::kFixed, 138, false},
    {0xE0001, 0xE0001, AniSource::kCast, 0, true},
    {0xE0002, 0xE0004, AniSource::kFire, 0, false},
    {0xE0007, 0xE0007, AniSource::kFire, 0, false},
    {0xE0005, 0xE0005, AniSource::kFixed, 133, true},
    {0xE0006, 0xE0006, AniSource::kFixed, 420, true},
    {0x100001, 0x100001, AniSource::kFixed, 141, false},
    {0x110001, 0x110001, AniSource::kFixed, 135, false},
    {0x110002, 0x110002, AniSource::kFixed, 450, false},
    {0x120001, 0x120001, AniSource::kFixed, 263, true},
    {0x120004, 0x120004, AniSource::kFixed, 263, true},
    {0x120003, 0x120003, AniSource::kFixed, 403, false},
    {0x12000B, 0x12000B, AniSource::kFixed, 450, true},
    {0x120016, 0x120016, AniSource::kFixed, 450, true},
    {0x12000E, 0x12000E, AniSource::kFixed, 550, false},
    {0x12000F, 0x12000F, AniSource::kFixed, 551, true},
    {0x120010, 0x120010, AniSource::kFixed, 552, true},
    {0x120011, 0x120011, AniSource::kFixed, 553, true},
    {0x150001, 0x150005, AniSource::kFixed, 450, false},
};

const StateAnimationRow* FindStateRow(uint32_t state) {
    for (const StateAnimationRow& row : kStateAnimations)
        if (state >= row.first && state <= row.last) return &row;
    return nullptr;
}

// The report a cycle that yields 0 sends, by state.
const char* MissingAnimationText(uint32_t state) {
    // States without a text give null, and their 0 then goes unreported.
    switch (state) {
        case 0x20001: case 0x20003: return "STATE_BasicAttack ret 0!";
        case 0x20004: return "STATE_LongDistanceAttack ret 0!";
        case 0xA0001: return "STATE_Struck ret 0!";
        case 0x70001: return "STATE_SocialAni ret 0!";
        default: return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------- attack and struck cycles

void CPlayer::UpdateWeaponAnimationSet() {
    // Without item slots the player counts as kind 0.
    const int kind = m_itemSlots ? m_itemSlots->GetWeaponClass() : 0;
    // An unchanged weapon keeps its place in the attack cycle. Kinds 13 and 14 are worked out on
    // every call, for 13 because its affects can change while the weapon stays; that also puts the
    // cursor back on the base.
    if (kind == weaponKind && kind != 13 && kind != 14) return;
    weaponKind = int16_t(kind);
    // Kinds outside the table fall back to the set of kind 0.
    AttackSet set = kind >= 0 && kind < int(std::size(kAttackSets)) ? kAttackSets[kind] : kAttackSets[0];
    if (kind == 13 && (skillSlots.HasAffect(16388) || skillSlots.HasAffect(16470))) set.base = 395;
    attackSetBase = set.base;
    // The cursor names the animation last played, so the first attack after a weapon change is
    // base + 1: kind 1 plays 331, 332, 333, 334, then 330.
    currentAttackAnimation = set.base;
    attackSetSize = set.size;
}

int16_t CPlayer::NextAttackAnimation() {
    // Wraps when the cursor stands on the last number of the set. With size 1, as for kind 12,
    // that holds at once and the base repeats.
    if (currentAttackAnimation - attackSetBase == attackSetSize - 1)
        currentAttackAnimation = attackSetBase;
    else
        ++currentAttackAnimation;
    return currentAttackAnimation;
}

// Since the cursor is advanced before use, 200 makes the next attack base + 1 (or the base in a
// set of one), while 201 parks it on the last number so that the next attack is the base. Other
// values change nothing.
void CPlayer::SetAttackCursor(int where) {
    if (where == 200) currentAttackAnimation = attackSetBase;
    else if (where == 201) currentAttackAnimation = int16_t(attackSetBase + attackSetSize - 1);
}

int16_t CPlayer::NextStruckAnimation() {
    // A set struckAnimation overrides the cycle, and its low 16 bits also become the last number
    // played.
    if (struckAnimation != 0) {
        lastStruckAnimation = int16_t(struckAnimation & 0xFFFF);
        return lastStruckAnimation;
    }
    // Runs 200, 201, 202 and back to 200.
    lastStruckAnimation = lastStruckAnimation == 202 ? 200 : int16_t(lastStruckAnimation + 1);
    return lastStruckAnimation;
}

// Only stores the number; it is played when ChangeAnimation is called for state 0x70001. Refused
// outside the three states tested here, and a refusal keeps the earlier number.
bool CPlayer::RequestSocialAni(int animation) {
    const uint32_t state = GetState();
    if (!IsSocialAnimation(animation)) return false;
    if (state != 0x60006 && state != 0x50002 && state != 0x70001) return false;
    socialAnimation = animation;
    return true;
}

// ---------------------------------------------------------------- run and mounted animations

int CPlayer::GetRunAnimation() {
    if (IsRidingPlayer()) return GetRidingAnimation(2);
    const bool hidden = skillSlots.IsHidden();
    // Keeps the second byte of the type word: 0x30416 gives 0x0400 and takes the branch below.
    const uint32_t race = key.type & 0xFF00;
    if (race == 0x0800 || race == 0x0400 || race == 0x8000) {
        // For these types affect 566 cancels the hidden run, and the choice goes on to 447 or 133;
        // for the others hidden always wins.
        if (hidden && !skillSlots.HasAffect(566)) return 449;
        if (skillSlots.HasAffect(1032) || skillSlots.HasAffect(576) || skillSlots.HasAffect(516)) return 447;
        return 133;
    }
    if (hidden) return 449;
    return skillSlots.HasAffect(576) ? 447 : 133;
}

// Takes 0, 1 or 2 for stand, pose and run. The chain goes from the riding item to its script and
// on to the vehicle template; a break anywhere in it yields the default number, so a mount without
// a template still animates.
int CPlayer::GetRidingAnimation(int which) const {
    static constexpr int kDefaults[3] = {510, 511, 512};
    // ChangeAnimation reads -1 as "leave the current animation alone".
    if (which < 0 || which > 2) return -1;
    NuvorItem* item = m_itemSlots && m_itemSlots->IsRiding() ? m_itemSlots->GetRidingItem() : nullptr;
    const auto* riding = item ? dynamic_cast<const CRidingScript*>(item->GetScript()) : nullptr;
    EntityScriptManager* templates = EntityScriptManager::GetInstance();
    const auto* vehicle = riding && templates
                              ? dynamic_cast<const CVehicleAsItemScript*>(templates->FindScript(riding->ridingEntityType))
                              : nullptr;
    return vehicle ? vehicle->AnimationType[which] : kDefaults[which];
}

// ---------------------------------------------------------------- the state table

int CPlayer::GetStateAnimation(uint32_t state, bool* loop) {
    // Asking is not free of effects: attack and struck states move their cycle on, and death
    // states save the position. Call it once per state change, not to peek.
    const StateAnimationRow* row = FindStateRow(state);
    *loop = row ? row->loop : true;
    // A state without a row plays 131 in a loop.
    if (!row) return 131;
    switch (row->source) {
        case AniSource::kFixed: return row->animation;
        // State 0x6000D is 2 past the row's first, 0x6000B, so it plays 625.
        case AniSource::kSequence: return row->animation + int(state - row->first);
        case AniSource::kAttack: return NextAttackAnimation();
        case AniSource::kRun: return GetRunAnimation();
        case AniSource::kRidingStand: return GetRidingAnimation(0);
        case AniSource::kRidingPose: return GetRidingAnimation(1);
        case AniSource::kRidingRun: return GetRidingAnimation(2);
        case AniSource::kSocial: return socialAnimation;
        case AniSource::kStruck: return NextStruckAnimation();
        case AniSource::kDeath:
            // Runs for both death states, 0x80001 and 0x80002, each time one of them is asked for.
            SaveDeathPosition();
            return row->animation;
        case AniSource::kCast:
            // Without a current command there is no skill to look up, and -1 keeps the running
            // animation.
            return currentNetCommand ? GetSkillCastAnimation(currentNetCommand->cast.castSkillId, this) : -1;
        case AniSource::kFire:
            if (!currentNetCommand) return -1;
            // A cast command names its skill in the cast data, any other kind in skillId.
            return GetSkillFireAnimation(currentNetCommand->kind == NetCommand::kCast ? currentNetCommand->cast.castSkillId
                                                                                      : currentNetCommand->skillId,
                                         this);
    }
    return 131;
}

void CPlayer::ChangeAnimation(int state, int arg) {
    if (!actor) {
        SendBugReport(123, "actor null", "CPlayer::ChangeAnimation");
        return;
    }
    // Must come before the lookup, which would otherwise advance the attack or struck cycle for an
    // animation that is not played.
    if (!actor->IsLoaded()) return;
    bool loop = true;
    const int animation = GetStateAnimation(uint32_t(state), &loop);
    // A 0 is reported but still played; only -1 stops the change.
    if (animation == 0)
        if (const char* text = MissingAnimationText(uint32_t(state))) SendBugReport(0, "ani missing report", text);
    if (animation == -1) return;
    // The upper body is reset just before a new animation starts, so a state that returned early
    // above keeps its upper-body animation.
    actor->SetUpperBodyAnimation(-1, 0.0f);
    actor->SetAnimation(animation, loop, arg);
}

// ---------------------------------------------------------------- movement

int32_t CPlayer::GetStrafeAnimation() {
    // Height is ignored: the angle between the facing and the target on the ground plane picks the
    // animation, and -1 means there is no target.
    if (!moveTargetFlag) return -1;
    Vector3 d(moveTarget.x - position.x, 0.0f, moveTarget.z - position.z);
    d.Normalize();
    // With angles.y at 0 the facing f is (0, 0, 1) and the side axis s is (1, 0, 0), so a target
    // toward +x has a positive side.
    const Vector3 f(std::sin(angles.y), 0.0f, std::cos(angles.y));
    const Vector3 s(f.z, 0.0f, -f.x);
    const float c = f.x * d.x + f.z * d.z;
    const float side = s.x * d.x + s.z * d.z;
    // c is the cosine of the angle off the facing, and 0.5 to 0.86 is about 60 down to 30 degrees.
    // A target 45 degrees off toward the side axis gives c 0.71 and side 0.71, hence 626.
    if (c >= 0.5f && c <= 0.86f) return side >= 0.0f ? 626 : 625;
    if (c >= -0.86f && c <= -0.5f) return side >= 0.0f ? 628 : 627;
    // The diagonals are already taken, so what arrives here lies between -0.5 and 0.5: sideways
    // movement. The last line is left with straight ahead, 133, and straight back, 620.
    if (c >= -0.85f && c <= 0.85f) return side >= 0.0f ? 622 : 621;
    return c >= 0.0f ? 133 : 620;
}

void CPlayer::UpdateMoveToTarget() {
    HCamera* camera = HCamera::GetInstance();
    if (!camera || !camera->IsPathMove()) return;
    const bool local = IsLocalPlayer();
    auto different = [](const Vector3& a, const Vector3& b) { return Vector3Differs(a, b); };
    // A player on a path keeps its upper body straight: no table of mixing values turns it in this
    // client, so the turn is 0 whether the step moved, ended the move or found nothing to do.
    if (!MustMove(1.0f)) {
        if (actor) actor->SetUpperBodyAnimation(-1, 0.0f);
        return;
    }
    // The local player reports before stepping once it is more than 100 units from the position
    // the server holds.
    if (local && Distance(position, serverPosition) > 100.0f) {
        pathMovePhase = 1;
        SendPathMoveUpdate();
    }
    const bool ended = MoveStep(local ? 1.0f : 2.0f);
    if (actor) actor->SetUpperBodyAnimation(-1, 0.0f);
    // An ended move is reported unless the position already matches both the server's position and
    // the target. The phase is set before each send.
    if (ended && local && (different(position, serverPosition) || different(position, moveTarget))) {
        pathMovePhase = 1;
        SendPathMoveUpdate();
    }
}
