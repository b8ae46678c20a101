// Guild statues of the area-occupation war and the traps the server drives: their own state
// tables and animation choices over the server-driven entity.
#include "Actor/NuvorActor.h"
#include "tables/TextIds.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetEntityHelpers.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/NuvorMessage.h"
#include "Guild/GuildDataManager.h"
#include "Network/EntityRequests.h"
#include "Network/NetCommand.h"
#include "app/base/BugReport.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectServices.h"
#include "effectengine/GameEffectTable.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "item/EquipManager.h"
#include "platform/Clock.h"
#include "tables/TextMgr.h"

namespace {

constexpr char kTrapModule[] = "NuvorTrap";

std::string GameText(int id) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(id) : nullptr;
    return text ? text : "";
}

void ReportTrap(const char* text, int line) { NuvorException(10, text, "no function info", kTrapModule, line); }

// A null message matches no type, so both ProcessState methods can work out their message flags
// ahead of the switch, for events without a message too.
bool MessageIs(const NuvorMessage* message, int type) { return message && message->type == type; }

// To start a state: its animation, the actions of a state (its own or another's), the attack effects.
void StartOwnState(NetEntityClass2& entity, uint32_t state, uint32_t actions) {
    // The two numbers differ where a state borrows another's look: the revived statue animates as
    // 0x60006 while the actions of 0xC0001 run.
    entity.ChangeAnimation(int(state), 0);
    entity.StartStateActions(actions);
    entity.UpdateAttackEffects();
}

// To stop: the pending action commands and the entity's own effects.
void StopOwnState(NetEntityClass2& entity) {
    entity.ClearActionCommands();
    // The qualified call runs NetEntityClass2's own StopEffects, even if a derived class overrides
    // it.
    entity.NetEntityClass2::StopEffects();
}

}  // namespace

// ---------------------------------------------------------------- statue

CNuvorStatue::CNuvorStatue() : ownerName(GameText(1905268)) {}

void CNuvorStatue::Init(const EntityKey* entityKey, const std::string& titleText, const std::string& nameText,
                        const Vector3& pos, const Vector3& ang, const Vector3& scl, bool loadActorNow, int startState) {
    // Puts the statue back to unowned and undamaged, so an object that is set up again carries
    // over no guild, stage or settled name. lastNameRequestTick may keep its old value: with
    // nameRequested at 0 it is not consulted.
    ownerGuildKey = 0;
    statueValue = 0;
    ownerName = GameText(1905268);
    damageStage = 0;
    ownerNameSettled = 0;
    nameRequested = 0;
    NetEntityClass2::Init(entityKey, titleText, nameText, pos, ang, scl, loadActorNow, startState);
}

void CNuvorStatue::ShowOwnerName(const std::string& text) {
    // The owner's name is the statue's shown title.
    ownerName = text;
    title = text;
}

// Ends in one of three ways. A key of 0 or less shows text 400030 and asks for nothing; a guild
// known to the guild data shows its name and counts as settled; another guild shows the waiting
// text while RequestOwnerName asks for the name. UpdateDamageStage may call this again with the
// same key, which repeats the lookup and so finds a name that has arrived since.
void CNuvorStatue::SetOwnerGuild(int guildKey) {
    ownerGuildKey = guildKey;
    if (guildKey <= 0) {
        ShowOwnerName(GameText(400030));
        return;
    }
    ShowOwnerName(GameText(texts::kReceivingGuildName));
    const char* known = g_pGuildDataMgr ? g_pGuildDataMgr->FindGuildName(uint32_t(guildKey)) : nullptr;
    if (known && *known) {
        ShowOwnerName(known);
        ownerNameSettled = 1;
        return;
    }
    RequestOwnerName();
}

void CNuvorStatue::RequestOwnerName() {
    if (ownerGuildKey < 1) {
        ownerNameSettled = 1;
        return;
    }
    ownerNameSettled = 0;
    // Asked again while the statue value says so: once a second at most, not every frame.
    const uint32_t now = plat::TickCount();
    // The unsigned difference stays right when the tick counter wraps: last 4294967000 and now 500
    // give 796, still under 1000, so no request goes out. nameRequested lets the first request
    // pass whatever the stored tick holds.
    if (nameRequested && now - lastNameRequestTick < 1000u) return;
    nameRequested = 1;
    lastNameRequestTick = now;
    if (SendGuildSummaryRequest(uint32_t(ownerGuildKey)) != 0) ShowOwnerName(GameText(texts::kReceivingGuildName));
}

void CNuvorStatue::ShowStage(uint32_t state, int stage) {
    if (GetState() != state)
        if (MsgRoute* route = MsgRoute::GetInstance()) route->SendMsg(0.0f, kMsgChangeState, key, key, StateId(state));
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangeStatueStyle(key.type, actor ? actor->GetActorInstance() : nullptr, damageStage, stage);
    // Stored last, because ChangeStatueStyle gets the old stage from damageStage beside the new
    // one.
    damageStage = stage;
}

// Picks the stage from maxLife / life, so the number grows as life falls. With maxLife 1000, life
// 700 gives 1.43 and stage 0, life 500 gives 2.0 and stage 1, and life 400 gives exactly 2.5 and
// stage 2. Since it runs on update events, the stage catches up by itself once the actor and its
// parts are there.
void CNuvorStatue::UpdateDamageStage() {
    // Stands ahead of the life test, so the name is also asked for when life is 1 or less;
    // RequestOwnerName keeps the repeats a second apart.
    if (!ownerNameSettled && statueValue == kAskAgainValue) SetOwnerGuild(ownerGuildKey);
    // Life at 1 or less is neither a stage nor a divisor.
    if (life <= 1) return;
    const float r = float(maxLife) / float(life);
    if (!CEquipManager::GetInstance() || !actor || !actor->GetActorInstance() || !actor->AllPartsArrived()) return;
    if (!g_pPlayerEntity || g_pPlayerEntity->occupationWarPhase != 3) return;
    const uint32_t s = GetState();
    const bool dying = s == 0x80001 || s == 0x8000A || s == 0x80002;
    if (r >= 1.0f && r < 1.5f) {
        // 0x60006 shows animation 0 just as 0x120013 does, so from there the undamaged stage needs
        // no change of state.
        if (s != 0x60006) ShowStage(0x120013, 0);
    } else if (r >= 1.5f && r < 2.5f) {
        if (s != 0x120014) ShowStage(0x120014, 1);
    } else if (r >= 2.5f) {
        if (s != 0x120015 && !dying) ShowStage(0x120015, 2);
    } else if (life <= 10 && !dying) {
        if (MsgRoute* route = MsgRoute::GetInstance())
            route->SendMsg(0.0f, kMsgChangeState, key, key, StateId(0x80001));
    }
}

void CNuvorStatue::ShowDestroyedEffects() {
    // The statue type's own rows: 7 the ruin shown now, 8 and 2 the standing effects that end.
    GameEffectInfo info;
    // The low 16 bits of key.type select the statue's rows; the upper half is masked off. A type
    // without a row 7 shows no ruin effect, but its standing effects still end.
    if (FindStatueEffect(int32_t(key.type & 0xFFFFu), 7, info)) StartEffectOn(this, info);
    ResetStandingEffects();
}

void CNuvorStatue::ResetStandingEffects() {
    CEntityEffectList* list = GetEffectList();
    if (!list) return;
    GameEffectInfo info;
    // Stop takes the effect id in the upper 16 bits: id 5 is passed as 0x50000. A kind without a
    // row is passed over.
    for (int kind : {8, 2})
        if (FindStatueEffect(int32_t(key.type & 0xFFFFu), kind, info)) list->Stop(info.id << 16, true);
}

void CNuvorStatue::RefreshLook() {
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangeStatueStyle(key.type, actor ? actor->GetActorInstance() : nullptr, damageStage, damageStage);
}

void CNuvorStatue::StartState(uint32_t state, uint32_t actions) { StartOwnState(*this, state, actions); }

void CNuvorStatue::Stop() { StopOwnState(*this); }

// Answers true for a handled event. False makes Dispatch offer the event once more under the
// default state, which is what happens to messages that are neither a state change nor an
// animation end the state waits for.
bool CNuvorStatue::ProcessState(int event, NuvorMessage* message, StateId* state) {
    if (!state) return false;
    const uint32_t s = state->code;
    const bool changeState = MessageIs(message, kMsgChangeState);
    const bool animationEnd = MessageIs(message, kMsgAnimationEnd);
    switch (s) {
        case 0x50003:
            switch (event) {
                case kStateEventEnter: ChangeAnimation(0x50003, 0); UpdateAttackEffects(); return true;
                case kStateEventUpdate: UpdateDamageStage(); return true;
                case kStateEventMessage: return changeState && StateMachine::OnMessage(message);
                case kStateEventExit: Stop(); return true;
                default: return false;
            }
        case 0x80001: case 0x8000A: case 0x80002:
            switch (event) {
                case kStateEventEnter:
                    // 0x8000A borrows both the animation and the actions of 0x80001; the title is
                    // replaced only for 0x80001 itself.
                    StartState(s == 0x80002 ? 0x80002 : 0x80001, s == 0x80002 ? 0x80002 : 0x80001);
                    if (s == 0x80001) ShowOwnerName(GameText(400030));
                    if (s == 0x80002) ShowDestroyedEffects();
                    return true;
                case kStateEventUpdate: UpdateStateActions(); return true;
                case kStateEventMessage:
                    if (changeState) return StateMachine::OnMessage(message);
                    // The end of the one-shot animation 19 leads on to 0x80002. That state has no
                    // follower here, and its own animation end goes unhandled.
                    if (animationEnd && s != 0x80002) {
                        SetNextState(0x80002);
                        return true;
                    }
                    return false;
                case kStateEventExit:
                    Stop();
                    // Dispatch reads nextState after the exit event, so this request replaces the
                    // one that brought the exit, and leaving 0x80001 or 0x8000A leads to 0x80002.
                    if (s != 0x80002) SetNextState(0x80002);
                    return true;
                default: return false;
            }
        case 0xC0001:
            switch (event) {
                case kStateEventEnter: StartState(0x60006, 0xC0001); return true;
                case kStateEventUpdate: UpdateStateActions(); UpdateDamageStage(); return true;
                case kStateEventMessage:
                    if (changeState) return StateMachine::OnMessage(message);
                    if (animationEnd) {
                        SetNextState(0x60006);
                        return true;
                    }
                    return false;
                case kStateEventExit: Stop(); return true;
                default: return false;
            }
        default: {
            // States outside this list are still handled: their actions and attack effects start,
            // but no animation is chosen for them here.
            const bool own = s == 0x60006 || s == 0x120013 || s == 0x120014 || s == 0x120015;
            switch (event) {
                case kStateEventEnter:
                    if (own) {
                        StartState(s, s);
                    } else {
                        UpdateAttackEffects();
                        StartStateActions(s);
                    }
                    return true;
                case kStateEventUpdate: UpdateStateActions(); UpdateDamageStage(); return true;
                case kStateEventMessage: return changeState && StateMachine::OnMessage(message);
                case kStateEventExit: Stop(); return true;
                default: return false;
            }
        }
    }
}

void CNuvorStatue::ChangeAnimation(int state, int arg) {
    if (!NuvorMonsterClass::ReadyToAnimate(*this, "CNuvorStatue::ChangeAnimation")) return;
    // Number 0 in a loop is the standing choice, also for 0x60006 and 0x120013. Only 19 is played
    // once; its end is the message that moves the dying statue to 0x80002.
    int n = 0;
    bool loop = true;
    switch (state) {
        case 0x80001: case 0x8000A: n = 19; loop = false; break;
        case 0x80002: n = 20; break;
        case 0x120014: n = 11; break;
        case 0x120015: n = 12; break;
        default: break;
    }
    actor->SetAnimation(n, loop, arg);
}

// ---------------------------------------------------------------- trap

void NuvorTrap::CheckState() {
    if (!actor) return;
    switch (GetState()) {
        case 0x60006: case 0x80001: case 0x80002: case 0xE0001: case 0xE0002: return;
        default: ReportTrap("Invalid State!", __LINE__); return;
    }
}

// Reporting does not end the choice: a state that is reported still gets a number, so
// ChangeAnimation has one to set in every case. For the long list of states below, that is 0 in a
// loop.
void NuvorTrap::ChooseTrapAnimation(int state, int* number, bool* loop) const {
    int n = 0;
    bool l = true;
    switch (state) {
        case 0x20001: case 0x20004:
            if (IsScarecrow() || IsDoomGuardian()) n = 11;
            else ReportTrap("must be scarecrow or doom_guardian", __LINE__);
            l = false;
            break;
        case 0x80001: n = 19; l = false; break;
        case 0x80002: n = 20; break;
        // Played once, since ProcessState leaves both states for 0x60006 when the animation's end
        // is reported.
        case 0xA0001: case 0xE0002: l = false; break;
        case 0x20003: case 0x30001: case 0x30002: case 0x30003: case 0x50002: case 0x60001: case 0x60002:
        case 0x60003: case 0x60004: case 0x60005: case 0x60008: case 0x6000A: case 0x6001C: case 0x80004:
        case 0x80005: case 0xB0005: case 0xD0001: case 0xD0002: case 0xE0003: case 0xE0004: case 0xE0007:
        case 0x120001: case 0x120004:
            ReportTrap("Trap Invalid State!", __LINE__);
            break;
        default: break;
    }
    *number = n;
    *loop = l;
}

void NuvorTrap::ChangeAnimation(int state, int arg) {
    // The trap reports under the monster's name, as its drawing is the monster's.
    if (!NuvorMonsterClass::ReadyToAnimate(*this, "NuvorMonsterClass::ChangeAnimation")) return;
    int n = 0;
    bool loop = true;
    ChooseTrapAnimation(state, &n, &loop);
    actor->SetAnimation(n, loop, arg);
}

void NuvorTrap::StartState(uint32_t state) { StartOwnState(*this, state, state); }

void NuvorTrap::Stop() { StopOwnState(*this); }

// One step of a shot, driven by the animation's hitState. Phase 3 or no command leaves nothing to
// do. While the command has a ready controller, phases 1 and 2 launch and phase 0 waits; once no
// controller is ready, the command is released. Without an animation manager the phase counts as
// 0, so this step launches nothing.
void NuvorTrap::TrapProjectileStep() {
    NetCommand* command = currentNetCommand;
    CAniSFManager* sf = GetAniSF();
    const int phase = sf ? sf->hitState : 0;
    if (!command || phase == 3) return;
    ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance();
    if (projectiles && projectiles->HasReadyController(command)) {
        if (phase == 1 || phase == 2) LaunchProjectiles();
        return;
    }
    ReleaseCommand(command);
}

bool NuvorTrap::ProcessState(int event, NuvorMessage* message, StateId* state) {
    if (!state) return false;
    const bool changeState = MessageIs(message, kMsgChangeState);
    const bool animationEnd = MessageIs(message, kMsgAnimationEnd);
    // Only scarecrows and doom guardians take queued commands in 0x50003 and 0x60006; other traps
    // leave the queue alone there.
    const bool firing = IsScarecrow() || IsDoomGuardian();
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    // From here on a message is either a state change or an animation end. The branches below rely
    // on this: after their changeState test they treat what is left as the animation's end without
    // asking again.
    if (event == kStateEventMessage && !changeState && !animationEnd) return false;
    switch (state->code) {
        case 0x20004:
            switch (event) {
                case kStateEventEnter: {
                    NetCommand* command = currentNetCommand;
                    // Entered without a command, the state starts nothing; its update moves on to
                    // 0x50003 as soon as a command is queued.
                    if (!command) return true;
                    NotePvPHits(command);
                    EntityObjectClass* target = g_pSceneGraph && command->TargetCount() > 0
                                                    ? g_pSceneGraph->FindEntity(command->targets[0].target)
                                                    : nullptr;
                    if (target) {
                        if (targetSelect) targetSelect->AttackTarget(target);
                        FaceEntity(target);
                    }
                    StartState(0x20004);
                    WaitForProjectiles();
                    return true;
                }
                case kStateEventUpdate:
                    TrapProjectileStep();
                    if (!currentNetCommand && commands && commands->CountCommands(this) > 0) SetNextState(0x50003);
                    UpdateStateActions();
                    return true;
                case kStateEventMessage:
                    if (changeState) return StateMachine::OnMessage(message);
                    // Last chance for this command: a controller still ready at the animation's
                    // end is launched now, because the exit event that follows releases the
                    // command.
                    if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance())
                        if (currentNetCommand && projectiles->HasReadyController(currentNetCommand)) LaunchProjectiles();
                    SetNextState(0x50003);
                    return true;
                case kStateEventExit:
                    if (NetCommand* command = currentNetCommand) {
                        // A trap whose life is below 1 takes its projectiles with it; otherwise
                        // they stay and only the command is given up.
                        if (life < 1)
                            if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance())
                                projectiles->RemoveAll(key);
                        ReleaseCommand(command);
                    }
                    Stop();
                    return true;
                default: return false;
            }
        case 0x50003:
            switch (event) {
                case kStateEventEnter: ChangeAnimation(0x50003, 0); UpdateAttackEffects(); return true;
                case kStateEventUpdate:
                    FaceMoveDirection();
                    if (firing) ProcessNetCommands();
                    return true;
                // An animation end counts as handled and changes nothing, so Dispatch does not
                // offer it again under the default state.
                case kStateEventMessage: return changeState ? StateMachine::OnMessage(message) : true;
                case kStateEventExit: Stop(); return true;
                default: return false;
            }
        case 0x60006:
            switch (event) {
                case kStateEventEnter: StartState(0x60006); return true;
                case kStateEventUpdate:
                    if (firing) ProcessNetCommands();
                    UpdateStateActions();
                    return true;
                case kStateEventMessage: return changeState ? StateMachine::OnMessage(message) : true;
                case kStateEventExit: Stop(); return true;
                default: return false;
            }
        case 0x80001:
            switch (event) {
                case kStateEventEnter:
                    StartState(0x80001);
                    if (CEntityEffectList* list = GetEffectList()) list->Clear();
                    // Life is set on entering, after the exit event of the state left; the life
                    // test in the exit of 0x20004 therefore sees the value from before.
                    SetLife(0);
                    return true;
                case kStateEventUpdate: UpdateStateActions(); return true;
                case kStateEventMessage:
                    if (changeState) return StateMachine::OnMessage(message);
                    SetNextState(0x80002);
                    return true;
                case kStateEventExit: Stop(); SetNextState(0x80002); return true;
                default: return false;
            }
        case 0x80002:
            switch (event) {
                case kStateEventEnter: StartState(0x80002); return true;
                case kStateEventUpdate: UpdateStateActions(); return true;
                case kStateEventMessage: return changeState ? StateMachine::OnMessage(message) : true;
                case kStateEventExit: Stop(); return true;
                default: return false;
            }
        case 0xA0001:
            switch (event) {
                case kStateEventEnter:
                    UpdateAttackEffects();
                    ChangeAnimation(0xA0001, 0);
                    StartStateActions(0xA0001);
                    return true;
                case kStateEventUpdate: UpdateStateActions(); return true;
                case kStateEventMessage:
                    if (changeState) return StateMachine::OnMessage(message);
                    SetNextState(0x60006);
                    return true;
                case kStateEventExit: Stop(); return true;
                default: return false;
            }
        case 0xE0002:
            switch (event) {
                case kStateEventEnter:
                    if (currentNetCommand) {
                        StartState(0xE0002);
                        PresentSkillFire(currentNetCommand, GetEffectList());
                    }
                    return true;
                case kStateEventUpdate:
                    if (currentNetCommand) {
                        ApplyFailedCast();
                        UpdateStateActions();
                    }
                    return true;
                case kStateEventMessage: {
                    if (changeState) return StateMachine::OnMessage(message);
                    CAniSFManager* sf = GetAniSF();
                    // hitState 3 means the skill's effect has been applied, so the command can go.
                    // In another phase it is kept, and the exit event that the next request causes
                    // applies the effect first.
                    if (currentNetCommand && sf && sf->hitState == 3) ReleaseCommand(currentNetCommand);
                    SetNextState(0x60006);
                    return true;
                }
                case kStateEventExit: {
                    CAniSFManager* sf = GetAniSF();
                    // A skill cut short still takes effect: if hitState has not reached 3, or
                    // there is no animation manager, the exit applies it here. The command is
                    // released last because the calls before it still read it.
                    if (NetCommand* command = currentNetCommand; command && !(sf && sf->hitState == 3)) {
                        if (sf) sf->hitState = 3;  // applied once, whatever the skill asks of this trap
                        StartSkillStruckEffects(command, GetEffectList());
                        ApplySkillEffect(netentity::CommandSkill(command));
                        ReleaseCommand(command);
                    }
                    Stop();
                    return true;
                }
                default: return false;
            }
        default: return false;
    }
}
