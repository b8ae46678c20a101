// The monster (kind 4, and the pet monster of kind 27) and the animated client object (kind 22):
// the monster's state animations and skill animations, its walking speed and its head-up info;
// the client object plays one looped animation and steps its own machine while it is drawn.
#include "Actor/NuvorActor.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/MsgRoute.h"
#include "utility/OptionConfig.h"
#include "Network/NetCommand.h"
#include "app/base/BugReport.h"
#include "platform/Random.h"

#include "EntityObject/NetEntityHelpers.h"
#include "utility/ScreenPort.h"

// Gives -1 for an entity of another kind and for skills 32769-32999; a skill outside 32769-33011
// gets one of the two swings, 11 or 12. From 33000 on the result is a base chosen by cast kind
// plus an offset by skill: 33005 with cast kind 4 gives 39 + 4 = 43.
int GetMonsterSkillAnimation(unsigned skill, int castKind, const NetEntityClass2* entity) {
    const int kind = entity ? entity->key.Kind() : 0;
    if (kind != EntityKinds::kMonster && kind != EntityKinds::kNpc2) return -1;
    if (skill < 32769 || skill > 33011) return 11 + int(plat::Rand() % 2);
    int base = 0;
    // Cast kind 3 without content switch 208 keeps base 0, like the kinds other than 4.
    if (castKind == 3 && netentity::ContentOn(208)) base = 38;
    else if (castKind == 4) base = 39;
    if (skill < 33000) return -1;
    switch (skill) {
        case 33000: case 33004: case 33009: return base + 2;
        case 33002: return base + 8;
        case 33005: case 33007: return base + 4;
        case 33006: case 33010: return base + 6;
        default: return base;
    }
}

// ---------------------------------------------------------------- monster

namespace {

// The skill animation of the entity's current command: its own cast kind (castKind < 0) or the
// given one; the skill is a hit command's own, a cast command's from its cast record.
int CommandSkillAnimation(const NetEntityClass2& entity, int castKind) {
    const NetCommand* command = entity.GetCurrentNetCommand();
    if (!command) return 0;
    const unsigned skill = command->kind == NetCommand::kCast ? command->cast.castSkillId : command->skillId;
    return GetMonsterSkillAnimation(skill, castKind < 0 ? command->cast.castType : castKind, &entity);
}

int RandomSwing() { return RandomIntRange(1, 2) == 1 ? 12 : 11; }

}  // namespace

// Starts from animation 0, looped, and a state not listed keeps that; each case changes only what
// differs. A swing is drawn at random on each call, so asking again for the same state can give
// another number.
void NuvorMonsterClass::ChooseMonsterAnimation(int state, int* number, bool* loop) {
    int n = 0;
    bool l = true;
    switch (state) {
        case 0x20001: case 0x20003: n = RandomSwing(); l = false; break;
        case 0x20004: n = RandomSwing(); break;
        case 0x30001: case 0x30002: case 0x30003: l = false; break;
        case 0x50002:
            // With an attack target the monster takes animation 9, as in state 0x50003. Otherwise
            // animation 3 needs both content switch 36 and a model that has it, or the choice
            // falls back to 0.
            if (targetSelect && targetSelect->HasAttackTarget()) n = 9;
            else n = netentity::ContentOn(36) && HasAnimation(3) ? 3 : 0;
            break;
        case 0x50003: n = 9; break;
        case 0x60001: case 0x60008: n = 2; break;
        case 0x60002: case 0x60003: case 0x60004: case 0x60005: n = 1; break;
        case 0x6000A: n = 16; break;
        case 0x6001C: case 0x80005: case 0x120001: case 0x120004: n = netentity::ContentOn(234) ? 37 : 0; break;
        case 0x80001: n = 19; l = false; break;
        case 0x80002: n = 20; break;
        case 0x80004: n = 14; l = false; break;
        case 0xA0001: case 0xB0005: n = struckAnimation != 0 ? struckAnimation : 14; l = false; break;
        case 0xD0001: n = 5; l = false; break;
        case 0xD0002: n = 6; break;
        case 0xE0001: n = CommandSkillAnimation(*this, -1); break;
        // Forcing cast kind 4 selects base 39 whatever the command's own kind: skill 33002 gives
        // 47 here, played once.
        case 0xE0002: case 0xE0003: case 0xE0004: case 0xE0007: n = CommandSkillAnimation(*this, 4); l = false; break;
        default: break;
    }
    *number = n;
    *loop = l;
}

// Only a missing actor is reported; one whose parts are still arriving gives false quietly.
// ChangeAnimation then drops the request without storing it, so it has to be made again later.
bool NuvorMonsterClass::ReadyToAnimate(const EntityObjectClass& entity, const char* reportBody) {
    if (!entity.actor) {
        SendBugReport(123, "actor null", reportBody);
        return false;
    }
    return entity.actor->AllPartsArrived();
}

void NuvorMonsterClass::ChangeAnimation(int state, int arg) {
    if (!ReadyToAnimate(*this, "NuvorMonsterClass::ChangeAnimation")) return;
    int number = 0;
    bool loop = true;
    ChooseMonsterAnimation(state, &number, &loop);
    actor->SetAnimation(number, loop, arg);
}

int NuvorMonsterClass::WalkingSpeed(const NetEntityClass2& entity) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(entity.key.type) : nullptr;
    // A dynamic_cast of null gives null, so a missing script ends at speed 0 just like a script of
    // another type.
    if (const auto* monster = dynamic_cast<const CMonsterScript*>(script)) return monster->MoveSpeed;
    if (const auto* statue = dynamic_cast<const CStatueScript*>(script)) return statue->MoveSpeed;
    return 0;
}

// The state scales the script's speed: with a speed of 30 and a catch-up factor of 1, state
// 0x60001 gives 150, 0x60008 gives 300 and every other state 30.
float NuvorMonsterClass::GetMoveSpeed() {
    const float w = float(WalkingSpeed(*this));
    const float f = GetCatchUpFactor();
    switch (GetState()) {
        case 0x60001: return f * (w * 5.0f);
        case 0x60008: return f * (w * 10.0f);
        default: return f * w;
    }
}

void NuvorMonsterClass::RenderCharacter(NetEntityClass2& entity, bool drawInfo, bool drawCollisionBox, int pass,
                                        bool mountInPass19) {
    if (!entity.actor || !entity.actor->AllPartsArrived()) return;
    bool labelled = false;
    // A shadow pass leaves labelled false. Otherwise the caller must ask for info, and the monster
    // must be hovered, be the local player's target or be covered by the option that names every
    // monster.
    if (!entity.shadowPass) {
        const COptionConfig* options = COptionConfig::GetInstance();
        TargetSelectClass* localTargets = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
        const bool everyMonster = options && options->showMonsterNames;
        const bool isTarget = localTargets && localTargets->GetTargetId() == entity.key;
        const bool hovered = screens::IsHovered(entity.key);
        labelled = drawInfo && (everyMonster || hovered || isTarget);
        if (labelled) mountInPass19 = false;
    }
    // The qualified call goes straight to the base drawing; a virtual call on a monster would come
    // back through Render to this function without end. The info flag is false because the label
    // is drawn below.
    entity.NetEntityClass2::Render(false, drawCollisionBox, pass, mountInPass19);
    // The label follows the placed model, over a figure that was drawn.
    if (labelled && pass == 0 && entity.DrawnThisFrame()) screens::DrawEntityInfo(&entity);
}

void NuvorMonsterClass::Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) {
    RenderCharacter(*this, drawInfo, drawCollisionBox, pass, mountInPass19);
}

// ---------------------------------------------------------------- animated client object

void CAniClientObject::ChangeAnimation(int, int arg) {
    if (actor) actor->SetAnimation(0, true, arg);
}

void CAniClientObject::Render(bool drawInfo, bool drawCollisionBox, int pass, bool) {
    // Filed in no manager map: the drawing is what steps it.
    if (MsgRoute* route = MsgRoute::GetInstance()) route->SendMsgNow(kMsgFrameTick, key, key, StateId());
    // Each call of Render steps the object once, whatever the pass, and does so before the drawing
    // so that the figure shows the updated state.
    RunUpdate();
    Update();
    EntityObjectClass::Render(drawInfo, drawCollisionBox, pass, false);
}
