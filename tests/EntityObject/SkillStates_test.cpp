// The skill, pull, disabled and riding states of a server-driven entity, the action commands a
// state loads and runs, and the riding footprints.
#include "Actor/SceneGraph.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/NuvorMessage.h"
#include "utility/OptionConfig.h"
#include "Network/Disposer.h"
#include "Camera/HCamera.h"
#include "Network/EntityRequests.h"
#include "Network/ProtocolData.h"
#include "action/ActionMaster.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ClientLink.h"
#include "support/EngineReports.h"
#include "item/NuvorItemManager.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "tables/AniNameTable.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kSkillMonster = 4, kSkillPlayer = 3;

class SkillStates : public ::testing::Test {
protected:
    void SetUp() override { contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]); }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }

    template <class T = NetEntityClass2>
    T* Add(int kind, uint32_t sub, uint32_t id, Vector3 at = {}, uint32_t state = 0x60006, int life = 100) {
        auto* e = dynamic_cast<T*>(
            kit::EntityBuilder(kind, sub, id).At(at.x, at.y, at.z).State(state).Life(life).Insert(world.Scene()));
        EXPECT_NE(e, nullptr);
        if (e) e->actor = std::make_unique<kit::LoadedActor>(e);
        return e;
    }
    void Request(NetEntityClass2* e, uint32_t state) {
        MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, e->key, e->key, StateId(state));
    }
    // A cast of the skill by the caster toward the target, as the server's 33-byte record has it.
    NetCommand* Cast(const EntityKey& caster, uint16_t skill, const EntityKey& target, uint8_t phase = 3,
                     Vector3 point = {}) {
        const std::string bytes = kit::LeBytes()
                                      .U32(caster.type)
                                      .U32(caster.id)
                                      .U16(skill)
                                      .U8(phase)
                                      .F32(point.x)
                                      .F32(point.y)
                                      .F32(point.z)
                                      .U8(1)
                                      .U8(0)
                                      .U32(target.type)
                                      .U32(target.id)
                                      .Str();
        NetCommand* command = kit::NetCommandBuilder().CastRecord({bytes.begin(), bytes.end()}).Get();
        CNetCommandManager::GetInstance()->AddCommand(command);
        return command;
    }
    NetCommand* Attack(const EntityKey& owner, uint16_t skill, const EntityKey& target) {
        NetCommand* command = kit::NetCommandBuilder().Attack(owner, skill).Target(target, 2, 50).Get();
        CNetCommandManager::GetInstance()->AddCommand(command);
        return command;
    }

    // The player rides a mount item (type 77) in state 2.
    void Ride(CPlayer* p) {
        if (!items) items = kit::StartMountItems(root, {{77}});
        ASSERT_NE(kit::PutOnMount(*p->GetItemSlotManager(), 77, 2), nullptr);
    }

    CContentsManager contents;
    kit::TempDataRoot root;
    std::unique_ptr<NuvorItemManager> items;
    kit::EntityWorld world;
    NuvorSystemClass clock;
};

TEST_F(SkillStates, ACastOnATargetThatDiedStandsAndReleasesTheCommand) {
    auto* monster = Add(kSkillMonster, 1, 20, {100, 0, 0}, 0x80002, 0);
    auto* player = Add<CPlayer>(kSkillPlayer, 0x100, 2);
    NetCommand* cast = Cast(player->key, 100, monster->key);
    player->currentNetCommand = cast;
    Request(player, 0xE0001);
    EXPECT_EQ(player->GetState(), 0x60006u);
    EXPECT_EQ(player->currentNetCommand, nullptr);
    EXPECT_EQ(CNetCommandManager::GetInstance()->CountCommands(player), 0);

    // A living target: the cast shows and the command is still handed back; the cast goes on.
    auto* living = Add(kSkillMonster, 1, 21, {100, 0, 0});
    player->currentNetCommand = Cast(player->key, 100, living->key);
    player->skillSlots.lastCastKind = 100;
    Request(player, 0xE0001);
    EXPECT_EQ(player->GetState(), 0xE0001u);
    EXPECT_EQ(player->currentNetCommand, nullptr);
    player->RunUpdate();
    EXPECT_EQ(player->GetState(), 0xE0001u);
    // The server's end of the cast clears the skill: the caster stands.
    player->skillSlots.ClearCastKind(100);
    player->RunUpdate();
    EXPECT_EQ(player->GetState(), 0x60006u);
}

// A released skill: a ground skill cast on oneself turns the caster to its point; at its end the local
// player attacks on after a skill aimed at no one (target type 0), not after one aimed at itself; a
// release cut short before its hit still applies the cast's skill (the jump lands).
TEST_F(SkillStates, ASkillReleaseFacesItsPointAttacksOnAndAppliesItsSkillWhenCutShort) {
    kit::SkillTableWriter table;
    table.Skill(600, 1).Number(600, "Target", 5).Skill(601, 1).Number(601, "Target", 0).Skill(279, 1);
    ASSERT_TRUE(table.Load(root));
    auto* monster = Add(kSkillMonster, 1, 20, {0, 0, 300});
    auto* player = Add<CPlayer>(kSkillPlayer, 0x100, 2);
    g_pPlayerEntity = player;
    TargetSelectClass* select = player->GetTargetSelect();
    ASSERT_NE(select, nullptr);
    NuvorMessage end;
    end.type = kMsgAnimationEnd;
    auto release = [&](uint16_t skill, Vector3 point) {
        select->SetAttackTarget(monster);
        select->SetAttackMode(TargetSelectClass::kModeNone);
        player->currentNetCommand = Cast(player->key, skill, player->key, 4, point);
        Request(player, 0xE0002);
        ASSERT_EQ(player->GetState(), 0xE0002u);
    };

    release(600, {300, 0, 0});
    EXPECT_NEAR(player->angles.y, 1.5708f, 0.001f);  // toward +x, away from the monster at +z
    player->GetAniSF()->hitState = 3;
    player->Dispatch(kStateEventMessage, &end);
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeNone);

    release(601, {});
    player->GetAniSF()->hitState = 3;
    player->Dispatch(kStateEventMessage, &end);
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeAttack);
    EXPECT_EQ(select->GetAttackTargetId(), monster->key);

    player->skillSlots.SetGroundTarget(279, Vector3(500, 0, 40));
    release(279, {});
    player->GetAniSF()->hitState = 0;
    Request(player, 0x60006);
    EXPECT_FLOAT_EQ(player->position.x, 500.0f);
    EXPECT_FLOAT_EQ(player->position.z, 40.0f);
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeAttack);  // not stunned or pulled: attacks on
}

// A skill released without an animation acts at once: the local player's attack goes on and only its
// pending target is dropped.
TEST_F(SkillStates, AnInstantSkillReleaseKeepsTheLocalPlayersAttack) {
    auto* monster = Add(kSkillMonster, 1, 20, {0, 0, 300});
    auto* player = Add<CPlayer>(kSkillPlayer, 0x100, 2);
    g_pPlayerEntity = player;
    TargetSelectClass* select = player->GetTargetSelect();
    ASSERT_NE(select, nullptr);
    select->SetAttackTarget(monster);
    select->SetAttackMode(TargetSelectClass::kModeAttack);
    select->SetPendingTarget(monster->key);
    Cast(player->key, 32977, player->key, 4);  // no release animation
    ASSERT_TRUE(player->ProcessNetCommands());
    EXPECT_EQ(player->currentNetCommand, nullptr);
    EXPECT_EQ(select->GetAttackTargetId(), monster->key);
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeAttack);
    EXPECT_TRUE(select->GetPendingTarget().IsNull());
}

TEST_F(SkillStates, ChargesEndAfterTwoSecondsAndTwoSkillsStrikeAfterwards) {
    auto* monster = Add(kSkillMonster, 1, 20, {60, 0, 0});
    auto* player = Add<CPlayer>(kSkillPlayer, 0x100, 2);
    player->currentNetCommand = Attack(player->key, 174, monster->key);
    Request(player, 0xE0005);
    ASSERT_EQ(player->GetState(), 0xE0005u);
    // A state request is ignored while charging.
    Request(player, 0x60001);
    EXPECT_EQ(player->GetState(), 0xE0005u);
    player->chargeStartTime -= 2.5;
    player->RunUpdate();
    EXPECT_EQ(player->GetState(), 0x60006u);  // even though the target is in reach

    // 2060 reaches its target and goes on into the melee skill attack with the same command.
    NetCommand* command = Attack(player->key, 2060, monster->key);
    player->currentNetCommand = command;
    Request(player, 0xE0005);
    ASSERT_EQ(player->GetState(), 0xE0005u);
    player->RunUpdate();
    EXPECT_EQ(player->GetState(), 0xE0003u);
    EXPECT_EQ(player->currentNetCommand, command);
}

TEST_F(SkillStates, ThePullReportIsTwentyTwoBytesAndARidingRunUnderADisablingAffectHolds) {
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    RegisterEntityRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));

    auto* monster = Add(kSkillMonster, 1, 20, {300, 0, 0}, 0x6001C);
    auto* local = Add<CPlayer>(kSkillPlayer, 0x100, 1, {1, 2, 3});
    g_pPlayerEntity = local;
    local->currentNetCommand = Attack(local->key, 1072, monster->key);
    Request(local, 0xE0006);
    ASSERT_EQ(local->GetState(), 0xE0006u);
    local->RunUpdate();
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x8003);
    const std::string expected = kit::LeBytes().U32(1).U32(20).U16(1072).F32(300).F32(0).F32(0).Str();
    ASSERT_EQ(expected.size(), 22u);
    EXPECT_EQ(std::string(frames[0].body.begin(), frames[0].body.end()), expected);
}

// Walking a path to an attack target: a server-run attack (mode 2) is left with 0x1308 and the
// position, the walk goes on in mode 3 with path-move reports, reach ends it (mode 1), and a target
// 3000 past reach ends the attack.
TEST_F(SkillStates, ThePathWalkToAnAttackTargetLeavesTheServersAttackAndGivesUpFarAway) {
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    RegisterEntityRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    HCamera camera;
    camera.SetPathMove(true);
    auto* monster = Add(kSkillMonster, 1, 20, {1000, 0, 0});
    auto* local = Add<CPlayer>(kSkillPlayer, 0x100, 1, {0, 0, 0});
    g_pPlayerEntity = local;
    local->serverPosition = Vector3(5, 0, 0);
    TargetSelectClass* select = local->GetTargetSelect();
    ASSERT_NE(select, nullptr);
    select->SetTargetId(monster->key);
    select->SetAttackTarget(monster);
    select->SetAttackMode(TargetSelectClass::kModeServerAttack);
    core.FlushSend();
    const size_t before = server.Received().size();
    local->ApproachSelectedTarget();
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeLeave);
    local->ApproachSelectedTarget();  // still walking: a path-move report
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(before + 3));
    std::vector<uint32_t> opcodes;
    for (const auto& frame : server.Received()) opcodes.push_back(frame.opcode);
    opcodes.erase(opcodes.begin(), opcodes.begin() + std::ptrdiff_t(before));
    EXPECT_EQ(opcodes, (std::vector<uint32_t>{kLeaveAttackOpcode, kMoveReportOpcode, kPathMoveReportOpcode}));
    // Within reach the attack goes on.
    local->position = Vector3(1000 - local->GetReach(monster) + 1, 0, 0);
    local->ApproachSelectedTarget();
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeAttack);
    local->ApproachSelectedTarget();  // in reach: nothing changes
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeAttack);
    EXPECT_TRUE(select->IsAttacking());
    // Far beyond reach the attack ends.
    local->position = Vector3(1000 - local->GetReach(monster) - NetEntityClass2::kApproachGiveUpMargin, 0, 0);
    local->ApproachSelectedTarget();
    EXPECT_FALSE(select->IsAttacking());
}

TEST_F(SkillStates, RidingStatesAndTheHoldsEnd) {
    auto* rider = Add<CPlayer>(kSkillPlayer, 0x100, 2);
    Ride(rider);
    Request(rider, 0x60014);
    EXPECT_EQ(rider->GetState(), 0x60014u);
    EXPECT_EQ(rider->GetActor()->GetAnimation(), 510);
    // A rider held by a disabling affect enters the hold: the riding hold ends back in the stand.
    Request(rider, 0x12000C);
    EXPECT_EQ(rider->GetState(), 0x12000Cu);
    rider->RunUpdate();
    EXPECT_EQ(rider->GetState(), 0x60014u);
    // The riding appear state keeps the rider where it is.
    rider->moveTarget = Vector3(500, 0, 0);
    Request(rider, 0x12000B);
    EXPECT_EQ(rider->GetState(), 0x12000Bu);
    EXPECT_FLOAT_EQ(rider->moveTarget.x, 0.0f);

    // A stun on foot ends once no stun is on.
    auto* monster = Add(kSkillMonster, 1, 20);
    Request(monster, 0x120001);
    EXPECT_EQ(monster->GetState(), 0x120001u);
    monster->RunUpdate();
    EXPECT_EQ(monster->GetState(), 0x50003u);
}

TEST_F(SkillStates, ANewStatePlaysTheOldCommandsOutAndRidingRunsLeavePrints) {
    CActionMaster master;
    CAniNameTable names;
    SetAniNameTable(&names);
    auto* player = Add<CPlayer>(kSkillPlayer, 0x100, 2);
    auto* actor = static_cast<kit::LoadedActor*>(player->GetActor());
    actor->SetClipLength(1.0f);
    const std::string run = names.GetName(133), stand = names.GetName(131);
    auto command = [](int32_t kind, float time, const char* sound) {
        ActionCommand c;
        c.kind = kind;
        c.time = time;
        c.text[0] = sound;
        return c;
    };
    master.RegisterCommand(player->key.type, run, "ass", command(ActionCommand::kSound, 80.0f, "step2"));
    master.RegisterCommand(player->key.type, run, "ass", command(ActionCommand::kSound, 20.0f, "step1"));
    master.RegisterCommand(player->key.type, run, "ass", command(ActionCommand::kHitTempo, 10.0f, "other kind"));
    master.RegisterCommand(player->key.type, stand, "ass", command(ActionCommand::kSound, 0.0f, "breath"));

    player->moveTarget = Vector3(5000, 0, 0);
    Request(player, 0x60001);
    ASSERT_EQ(actor->GetAnimation(), 133);
    ASSERT_EQ(player->actionCommands->Size(), 3u);
    actor->Advance(0.3f, 1.0f);
    player->UpdateStateActions();
    // The first step ran; the second and the other kind wait.
    ASSERT_EQ(player->actionCommands->Size(), 2u);
    EXPECT_EQ(player->actionCommands->CountCommands(ActionCommand::kSound), 1);
    // The animation starts over: the list loads anew.
    player->StartStateActions(0x60001);
    ASSERT_EQ(player->actionCommands->Size(), 3u);
    // Another animation loads its own list.
    actor->SetAnimation(131, true, 0);
    player->StartStateActions(0x60006);
    ASSERT_EQ(player->actionCommands->Size(), 1u);
    EXPECT_EQ(player->actionCommands->At(0)->text[0], "breath");

    // The riding run of riding code 0x170100 leaves a mounted print at exactly 22 percent.
    Content(101, true);
    Content(166, true);
    COptionConfig options(false, false);
    options.showFootprints = true;
    Ride(player);
    player->currentState = StateId(0x60015);
    actor->SetAnimation(512, true, 0);
    actor->Advance(0.23f, 1.0f);
    player->UpdateStateActions();
    EXPECT_TRUE(player->GetFootprints().empty());  // 23 lies between the windows
    actor->SetAnimation(510, true, 0);
    actor->SetAnimation(512, true, 0);
    actor->Advance(0.22f, 1.0f);
    player->UpdateStateActions();
    ASSERT_EQ(player->GetFootprints().size(), 1u);
    EXPECT_EQ(player->GetFootprints()[0].kind, 5);
    SetAniNameTable(nullptr);
}

TEST_F(SkillStates, AMeleeSkillPushesAMonsterApartUnlessTheSkillOrTheTargetForbidsIt) {
    auto* player = Add<CPlayer>(kSkillPlayer, 0x100, 2);
    // Two bodies at 30: the melee skill pushes the monster out to the attacker's reach.
    auto* monster = Add(kSkillMonster, 1, 20, {30, 0, 0});
    player->currentNetCommand = Attack(player->key, 100, monster->key);
    Request(player, 0xE0003);
    ASSERT_EQ(player->GetState(), 0xE0003u);
    EXPECT_GT(monster->position.x, 60.0f);

    struct Case {
        uint16_t skill;
        uint16_t affect;  // on the target; 0 none
        const char* why;
    };
    const Case kept[] = {{258, 0, "a ranged skill shown as melee"}, {100, 139, "a rooting affect"},
                         {100, 16439, "another rooting affect"}};
    uint32_t id = 30;
    for (const Case& c : kept) {
        Request(player, 0x60006);
        auto* target = Add(kSkillMonster, 1, ++id, {30, 0, 0});
        if (c.affect) {
            AffectSkillRecord record;
            record.SetKind(c.affect);
            record.SetDuration(100000);
            target->GetSkillSlots().AddAffect(record);
            ASSERT_TRUE(target->skillSlots.HasAffect(c.affect));
        }
        player->currentNetCommand = Attack(player->key, c.skill, target->key);
        Request(player, 0xE0003);
        ASSERT_EQ(player->GetState(), 0xE0003u) << c.why;
        EXPECT_FLOAT_EQ(target->position.x, 30.0f) << c.why;
    }
}

TEST_F(SkillStates, AnArcherResumesItsAttackOnlyWithArrowsOn) {
    auto* monster = Add(kSkillMonster, 1, 20, {300, 0, 0});
    auto* local = Add<CPlayer>(kSkillPlayer, 0x400, 1);
    g_pPlayerEntity = local;
    CWeaponScript bow, arrows;
    bow.attributes.Set(IAT_ITEM_TYPE, 11);
    arrows.attributes.Set(IAT_ITEM_TYPE, 29);
    NuvorItemSlotManager* slots = local->GetItemSlotManager();
    ASSERT_TRUE(slots->EquipItem(5, new NuvorItem(NuvorID2(0x280001, 5), &bow)));
    TargetSelectClass* select = local->GetTargetSelect();
    ASSERT_NE(select, nullptr);

    // The ranged skill attack ends; without arrows the attack does not resume.
    local->currentNetCommand = Attack(local->key, 100, monster->key);
    Request(local, 0xE0004);
    ASSERT_EQ(local->GetState(), 0xE0004u);
    select->SetAttackMode(TargetSelectClass::kModeNone);  // what the resumed attack sets again
    Request(local, 0x50003);
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeNone);

    ASSERT_TRUE(slots->EquipItem(13, new NuvorItem(NuvorID2(0x280001, 13), &arrows)));
    local->currentNetCommand = Attack(local->key, 100, monster->key);
    Request(local, 0xE0004);
    select->SetAttackMode(TargetSelectClass::kModeNone);
    Request(local, 0x50003);
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeAttack);
    slots->Reset();
}

}  // namespace
