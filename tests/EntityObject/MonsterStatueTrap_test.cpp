// Monsters, animated client objects, guild statues and traps.
#include "Actor/ActorCacheManager.h"
#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ProtocolData.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NuvorMessage.h"
#include "Guild/GuildDataManager.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/EquipManager.h"
#include "support/ClientLink.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/IefFiles.h"
#include "support/ModelFiles.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the monster, trap and statue tests: one scene, one set of content switches and one
// model instance. Each actor GiveActor builds points at that same instance, so tests tell entities
// apart by their animation number and loop flag, not by what the instance shows.
class MonsterWorld : public ::testing::Test {
protected:
    // Content registers its switches under this same tag, so the two must stay in step for a
    // switch turned on by a test to count.
    void SetUp() override { contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]); }
    // StatueWorld points this global at a player of its own world. That world goes away with the
    // fixture, so a pointer left set would dangle into the next test.
    void TearDown() override { g_pPlayerEntity = nullptr; }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }

    // Builds an entity from its kind and sub-type, puts it in the scene and casts it to the class
    // the test expects. A kind that makes another class yields null, and the check is not fatal,
    // so the caller carries on with that null. Kind and sub-type form the type word: 4 and 1 give
    // 0x40001, 65 and 9 give 0x410009.
    template <class T>
    T* Add(int kind, uint32_t sub, uint32_t id, uint32_t state = 0x60006) {
        auto* e = dynamic_cast<T*>(kit::EntityBuilder(kind, sub, id).State(state).Insert(world.Scene()));
        EXPECT_NE(e, nullptr);
        return e;
    }
    // A loaded actor whose one part carries a model instance.
    void GiveActor(EntityObjectClass* e) {
        auto actor = std::make_unique<kit::LoadedActor>(e);
        auto part = std::make_shared<ActorPart>(ActorPartRequest{});
        // The part is marked as arrived before the actor takes it, so no model load has to finish
        // before animations can be asked for.
        part->MarkArrived(&instance);
        actor->AddPart(part);
        e->actor = std::move(actor);
    }
    // This and Looping go straight through the entity's actor, so GiveActor has to come first.
    int Animation(EntityObjectClass* e) const { return e->GetActor()->GetAnimation(); }
    bool Looping(EntityObjectClass* e) const { return e->GetActor()->IsLooping(); }

    CContentsManager contents;
    kit::EntityWorld world;
    NuvorSystemClass clock;
    NuvorActorInstance instance;
};

TEST_F(MonsterWorld, SkillAnimationByCastKindSkillAndEntityKind) {
    auto* monster = Add<NuvorMonsterClass>(4, 1, 1);
    auto* npc = Add<CNpc>(5, 2, 2);
    auto* fighter = Add<CNpc>(51, 3, 3);
    EXPECT_EQ(GetMonsterSkillAnimation(33002, 4, monster), 47);
    // Kind 3 depends on the switch and kind 1 does not: with 208 on, kind 3 moves from 8 to 46
    // while kind 1 stays at 8.
    EXPECT_EQ(GetMonsterSkillAnimation(33002, 3, monster), 8);  // switch 208 off
    Content(208, true);
    EXPECT_EQ(GetMonsterSkillAnimation(33002, 3, monster), 46);
    EXPECT_EQ(GetMonsterSkillAnimation(33002, 1, monster), 8);
    EXPECT_EQ(GetMonsterSkillAnimation(33006, 4, fighter), 45);
    // The answer for no animation is -1, given here for a plain NPC and for a null entity, so
    // callers must not use the result as an animation number unchecked.
    EXPECT_EQ(GetMonsterSkillAnimation(33000, 4, npc), -1);
    EXPECT_EQ(GetMonsterSkillAnimation(33000, 4, nullptr), -1);
    for (unsigned skill : {32769u, 32900u, 32999u}) EXPECT_EQ(GetMonsterSkillAnimation(skill, 4, monster), -1);
    // An ordinary skill picks 11 or 12 by chance, so one call proves little. If both are equally
    // likely, 64 draws miss one of them about twice in 2^64 runs. The conditional below chooses
    // which flag is set, not a value.
    bool seen11 = false, seen12 = false;
    for (int i = 0; i < 64; ++i) {
        const int n = GetMonsterSkillAnimation(100, 4, monster);
        ASSERT_TRUE(n == 11 || n == 12);
        (n == 11 ? seen11 : seen12) = true;
    }
    EXPECT_TRUE(seen11 && seen12);
}

TEST_F(MonsterWorld, MonsterStatesPlayTheirAnimations) {
    auto* monster = Add<NuvorMonsterClass>(4, 1, 1);
    GiveActor(monster);
    struct Case {
        int state, number;
        bool loop;
    };
    // The last row is a state with no animation of its own, which falls back to the looping stand,
    // 0. Numbers alone do not settle a row: 0x30002 and 0x6001C both play 0, but only the second
    // loops.
    const Case cases[] = {{0x30002, 0, false},  {0x50003, 9, true},   {0x60001, 2, true},  {0x60004, 1, true},
                          {0x6000A, 16, true},  {0x80001, 19, false}, {0x80002, 20, true}, {0x80004, 14, false},
                          {0xA0001, 14, false}, {0xD0001, 5, false},  {0xD0002, 6, true},  {0x6001C, 0, true},
                          {0x12345, 0, true}};
    for (const Case& c : cases) {
        // The trace prints the state in decimal, so a failure in the first row, 0x30002, reads
        // 196610.
        SCOPED_TRACE(c.state);
        monster->ChangeAnimation(0x10002, 0);  // something else first: a looping play is not restarted
        monster->ChangeAnimation(c.state, 0);
        EXPECT_EQ(Animation(monster), c.number == 0 && c.loop ? 0 : c.number);
        EXPECT_EQ(Looping(monster), c.loop);
    }
    Content(234, true);
    monster->ChangeAnimation(0x120004, 0);
    EXPECT_EQ(Animation(monster), 37);
    // The struck animation chosen for it wins over 14.
    monster->struckAnimation = 15;
    // Without the field set above, this state would play 14, which would not show that the choice
    // was honoured.
    monster->ChangeAnimation(0xB0005, 0);
    EXPECT_EQ(Animation(monster), 15);
    EXPECT_FALSE(Looping(monster));
    // Idle: 9 with an attack target, else the stand.
    auto* victim = Add<CPlayer>(3, 0x100, 9);
    // Asked first with no target, so that the 9 below can only come from the target set in
    // between.
    monster->ChangeAnimation(0x50002, 0);
    EXPECT_EQ(Animation(monster), 0);
    monster->GetTargetSelect()->SetAttackTarget(victim);
    monster->ChangeAnimation(0x50002, 0);
    EXPECT_EQ(Animation(monster), 9);
    EXPECT_TRUE(Looping(monster));
    // A cast's skill animation: its own cast kind, then kind 4 with the cast record's skill.
    NetCommand* cast = kit::NetCommandBuilder().Cast(monster->key, 33002, 4).Get();
    // The animation is looked up from the command the monster holds, so it must be set before the
    // state is played. Skill 33002 with cast kind 4 gives 47, the same answer
    // GetMonsterSkillAnimation gives directly.
    monster->SetCurrentNetCommand(cast);
    monster->ChangeAnimation(0xE0001, 0);
    EXPECT_EQ(Animation(monster), 47);
    monster->ChangeAnimation(0xE0004, 0);
    EXPECT_EQ(Animation(monster), 47);
    EXPECT_FALSE(Looping(monster));
    // The monster lets go of the command before it returns to the pool. In the other order it
    // would still point at a released command.
    monster->SetCurrentNetCommand(nullptr);
    GetNetCommandPool().Release(cast);
}

TEST_F(MonsterWorld, MonsterWithoutActorReportsAndWalksAtItsTemplateSpeed) {
    kit::BugReportRecorder reports;
    // The template is found by the type word, so 0x40001 must match the kind 4, sub-type 1 monster
    // added next, which is deliberately given no actor.
    world.AddMonsterTemplate(0x40001, 30);
    auto* monster = Add<NuvorMonsterClass>(4, 1, 1, 0x60008);
    monster->ChangeAnimation(0x60008, 0);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 123);
    EXPECT_EQ(reports.Reports()[0].subject, "actor null");
    EXPECT_EQ(reports.Reports()[0].body, "NuvorMonsterClass::ChangeAnimation");
    // Behind the server within reach: catch-up factor 1.2.
    monster->position = Vector3(0, 0, 0);
    monster->serverPosition = Vector3(100, 0, 0);
    monster->moveTarget = Vector3(1000, 0, 0);
    // With the factor of 1.2 taken out, the three speeds are multiples of the template's 30: 360 /
    // 1.2 = 300 is ten times it, 180 / 1.2 = 150 five times, and 36 / 1.2 = 30 the speed itself.
    EXPECT_FLOAT_EQ(monster->GetMoveSpeed(), 360.0f);
    monster->currentState = StateId(0x60001);
    EXPECT_FLOAT_EQ(monster->GetMoveSpeed(), 180.0f);
    monster->currentState = StateId(0x60002);
    EXPECT_FLOAT_EQ(monster->GetMoveSpeed(), 36.0f);
}

TEST_F(MonsterWorld, AnimatedClientObjectStepsItsMachineWhenDrawn) {
    auto* object = Add<CAniClientObject>(22, 1, 1);
    GiveActor(object);
    EXPECT_FLOAT_EQ(object->GetMoveSpeed(), 100.0f);
    // A monster plays 19 once for this state; this object keeps to its looping 0.
    object->ChangeAnimation(0x80001, 0);
    EXPECT_EQ(Animation(object), 0);
    EXPECT_TRUE(Looping(object));
    // Setting the next state only marks a change as pending. No update runs in this test, so it is
    // the Render call that carries the change out.
    object->SetNextState(0x50002);
    ASSERT_TRUE(object->changePending);
    object->Render(false, false, 0, false);
    EXPECT_FALSE(object->changePending);
    EXPECT_EQ(object->GetState(), 0x50002u);
}

// ---------------------------------------------------------------- statues

class StatueWorld : public MonsterWorld {
protected:
    // The base setup runs first, because the service tag has to be in place before anything is
    // added. The player then becomes the global one, in war phase 3, where damage stages apply. A
    // maximum life of 100 lets the tests read life as a percentage.
    void SetUp() override {
        MonsterWorld::SetUp();
        local = Add<CPlayer>(3, 0x100, 1);
        g_pPlayerEntity = local;
        local->occupationWarPhase = 3;
        statue = Add<CNuvorStatue>(71, 1, 2, 0x50003);
        GiveActor(statue);
        statue->SetMaxLife(100);
        statue->statueValue = 1;
        statue->ownerNameSettled = 1;
    }
    CEquipManager equipment;
    // Both entities are in the world's scene; these pointers only borrow them and the fixture
    // never deletes them.
    CPlayer* local = nullptr;
    CNuvorStatue* statue = nullptr;
};

TEST_F(StatueWorld, DamageStagesFollowTheLifeLostDuringTheWar) {
    struct Case {
        uint32_t before;
        int life;
        uint32_t after;
        int stage;
    };
    // The ratio r is maximum life over current life: 100 / 70 is about 1.43 and gives stage 0, 100
    // / 50 is 2.0 and already belongs to stage 1, and 100 / 30 is about 3.3 and gives stage 2.
    const Case cases[] = {
        {0x50003, 70, 0x120013, 0},   // r about 1.43
        {0x60006, 70, 0x60006, 0},    // standing keeps its stage (2 here)
        {0x50003, 50, 0x120014, 1},   // r = 2.0
        {0x50003, 30, 0x120015, 2},   // r about 3.3
        {0x80002, 30, 0x80002, 2},    // destroyed: no stage 2 message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        statue->currentState = StateId(c.before);
        // Starts from a stage other than the expected one, so that a change and its absence can be
        // told apart. The standing row at life 70 starts at 2 and must still be 2 afterwards,
        // although its ratio alone would give 0.
        statue->damageStage = c.stage == 0 ? 2 : 0;
        statue->SetLife(c.life);
        statue->UpdateDamageStage();
        EXPECT_EQ(statue->GetState(), c.after);
        // Standing or destroyed, the stage shown stays.
        EXPECT_EQ(statue->damageStage, c.before != c.after ? c.stage : (c.stage == 0 ? 2 : 0));
    }
    EXPECT_EQ(Animation(statue), 12);  // the last stage shown, looping
    EXPECT_TRUE(Looping(statue));
    // Outside the fighting phase, or at life 1, nothing changes.
    for (int phase : {2, 3}) {
        // Each pass breaks one condition only: life 50 would give stage 1 but the phase is 2, then
        // the phase is right but life is 1.
        local->occupationWarPhase = phase;
        statue->currentState = StateId(0x50003);
        statue->damageStage = 0;
        statue->SetLife(phase == 2 ? 50 : 1);
        statue->UpdateDamageStage();
        EXPECT_EQ(statue->GetState(), 0x50003u);
        EXPECT_EQ(statue->damageStage, 0);
    }
}

TEST_F(StatueWorld, OwnerNameIsAskedOfTheServerOnceASecond) {
    kit::ScriptedClock time;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    RegisterEntityRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));

    // Guild 0 means no owner, so there is no name to wait for. The single frame counted further
    // down also shows that this call sent nothing.
    statue->SetOwnerGuild(0);
    EXPECT_EQ(statue->ownerGuildKey, 0);
    EXPECT_TRUE(statue->IsOwnerNameSettled());
    statue->SetOwnerGuild(0x01020304);
    EXPECT_FALSE(statue->IsOwnerNameSettled());
    // A request stays in the core until it is flushed, so the server sees nothing before this
    // call.
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    auto frames = server.Received();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x212A);
    // The body is the guild key alone, low byte first: 0x01020304 travels as 04 03 02 01.
    EXPECT_EQ(std::string(frames[0].body.begin(), frames[0].body.end()), std::string("\x04\x03\x02\x01", 4));

    // The name asked again while the statue value says so, no more than once a second.
    statue->statueValue = CNuvorStatue::kAskAgainValue;
    // Phase 0 switches the damage stages off, leaving only the name request for UpdateDamageStage
    // to do.
    local->occupationWarPhase = 0;
    // Thirty calls 50 ms apart cover 1500 ms, which passes the one-second limit once. That makes
    // one more request, two with the first, however many frames ran.
    for (int frame = 0; frame < 30; ++frame) {
        statue->UpdateDamageStage();
        time.AdvanceMs(50);  // 1.5 s in all
    }
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(2));
    EXPECT_EQ(server.ReceivedCount(), 2u);

    // Once the guild data knows the name, it is shown and nothing more is asked.
    GuildDataManager guilds;
    guilds.GetOrCreateGuild(0x01020304)->name = "Lions";
    statue->UpdateDamageStage();
    EXPECT_EQ(statue->GetOwnerName(), "Lions");
    EXPECT_TRUE(statue->IsOwnerNameSettled());
    // Two seconds is well past the limit, so the silence checked below comes from the name being
    // settled and not from the limiter holding a request back.
    time.AdvanceMs(2000);
    statue->UpdateDamageStage();
    core.FlushSend();
    EXPECT_FALSE(server.WaitForFrames(3, 200));
}

TEST_F(StatueWorld, DyingAndDestroyedStates) {
    local->occupationWarPhase = 0;
    statue->currentState = StateId(0x50003);
    // The change is only queued here; RunUpdate enters the state and starts its animation.
    statue->SetNextState(0x80001);
    statue->RunUpdate();
    EXPECT_EQ(statue->GetState(), 0x80001u);
    EXPECT_EQ(Animation(statue), 19);
    EXPECT_FALSE(Looping(statue));
    // The end of the dying animation leads to the destroyed state.
    NuvorMessage end;
    end.type = kMsgAnimationEnd;
    // The message goes to the dying state itself, which moves on at once: no further update is
    // needed to reach 0x80002.
    statue->Dispatch(kStateEventMessage, &end);
    EXPECT_EQ(statue->GetState(), 0x80002u);
    EXPECT_EQ(Animation(statue), 20);
    EXPECT_TRUE(Looping(statue));
}

// ---------------------------------------------------------------- traps

TEST_F(MonsterWorld, TrapKindsAndTheStatesATrapCannotShow) {
    kit::EngineReportRecorder engine;
    // The sub-type alone decides what a trap is: 9 is the scarecrow, 15 the doom guardian, and 12
    // is neither.
    auto* scarecrow = Add<NuvorTrap>(65, 9, 1);
    auto* guardian = Add<NuvorTrap>(65, 15, 2);
    auto* other = Add<NuvorTrap>(65, 12, 3);
    EXPECT_TRUE(scarecrow->IsScarecrow());
    EXPECT_FALSE(scarecrow->IsDoomGuardian());
    EXPECT_TRUE(guardian->IsDoomGuardian());
    EXPECT_FALSE(other->IsScarecrow() || other->IsDoomGuardian());
    for (NuvorTrap* trap : {scarecrow, other}) GiveActor(trap);

    scarecrow->ChangeAnimation(0x20001, 0);
    EXPECT_EQ(Animation(scarecrow), 11);
    EXPECT_FALSE(Looping(scarecrow));
    EXPECT_TRUE(engine.Reports().empty());

    // The same state that plays 11 on the scarecrow is reported for the other trap, which ends on
    // 0 without looping.
    other->ChangeAnimation(0x20001, 0);
    EXPECT_TRUE(engine.Any("must be scarecrow or doom_guardian"));
    EXPECT_EQ(Animation(other), 0);
    EXPECT_FALSE(Looping(other));

    engine.Clear();
    // Plays 19 first, so that the fall back to 0 after the invalid state is a visible change.
    other->ChangeAnimation(0x80001, 0);
    EXPECT_EQ(Animation(other), 19);
    other->ChangeAnimation(0x60001, 0);
    EXPECT_TRUE(engine.Any("Trap Invalid State!"));
    EXPECT_EQ(Animation(other), 0);
    EXPECT_TRUE(Looping(other));

    engine.Clear();
    // The state is written directly, past the state machine, because CheckState is what is being
    // tested. It accepts 0x60006 and reports 0x50003, a state the statues above do use.
    other->currentState = StateId(0x60006);
    other->CheckState();
    EXPECT_TRUE(engine.Reports().empty());
    other->currentState = StateId(0x50003);
    other->CheckState();
    EXPECT_TRUE(engine.Any("Invalid State!"));
    EXPECT_TRUE(engine.Any("NuvorTrap"));
}

// A trap's release left before its hit still applies the cast's skill: the affect reaches its target.
TEST_F(MonsterWorld, ATrapsReleaseCutShortStillGivesTheCastsAffect) {
    kit::TempDataRoot root;
    kit::SkillTableWriter table;
    kit::SkillLevelSpec level;
    level.duration = 5000;
    table.Skill(600, 1).Level(600, 1, level);
    ASSERT_TRUE(table.Load(root));
    auto* trap = Add<NuvorTrap>(65, 9, 1);
    auto* monster = Add<NuvorMonsterClass>(4, 1, 2);
    GiveActor(trap);
    // The record is laid out by hand in little-endian order: the caster's key, skill 600, cast
    // kind 4, three zero floats, two bytes of 1, then the key of the one target. The skill number
    // must match the table written above.
    const std::string record = kit::LeBytes()
                                   .U32(trap->key.type).U32(trap->key.id).U16(600).U8(4)
                                   .F32(0).F32(0).F32(0).U8(1).U8(1)
                                   .U32(monster->key.type).U32(monster->key.id).Str();
    trap->currentNetCommand =
        kit::NetCommandBuilder().CastRecord(std::vector<uint8_t>(record.begin(), record.end())).Get();
    // Sent by the trap to itself with no delay, so the new state can be checked as soon as the
    // call returns.
    MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, trap->key, trap->key, StateId(0xE0002));
    ASSERT_EQ(trap->GetState(), 0xE0002u);
    // Entering the release must not apply the skill yet; otherwise the check after leaving it
    // would prove nothing.
    EXPECT_FALSE(monster->GetSkillSlots().HasAffect(600));
    // No hit or animation end is sent in between, so the affect found below can only come from
    // leaving the state.
    MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, trap->key, trap->key, StateId(0x60006));
    EXPECT_EQ(trap->GetState(), 0x60006u);
    EXPECT_TRUE(monster->GetSkillSlots().HasAffect(600));
    EXPECT_EQ(trap->currentNetCommand, nullptr);
}

TEST_F(MonsterWorld, TrapDiesAndFallsBackForStatesItDoesNotHandle) {
    auto* trap = Add<NuvorTrap>(65, 9, 1);
    GiveActor(trap);
    trap->SetNextState(0x80001);
    trap->RunUpdate();
    EXPECT_EQ(trap->GetState(), 0x80001u);
    EXPECT_EQ(trap->GetLife(), 0);
    EXPECT_EQ(Animation(trap), 19);
    NuvorMessage end;
    end.type = kMsgAnimationEnd;
    trap->Dispatch(kStateEventMessage, &end);
    EXPECT_EQ(trap->GetState(), 0x80002u);
    StateId walking(0x60001);
    // False tells the caller that the trap has no handling of its own for entering this state.
    EXPECT_FALSE(trap->ProcessState(kStateEventEnter, nullptr, &walking));
}

}  // namespace

// ---------------------------------------------------------------- statue looks

// The damage stages of a statue are sets of its statue table: a stage's group comes off, the next
// one goes on and takes its listed materials in place of the mesh's current ones of the same ending.
TEST(StatueLook, StageGroupsTurnMeshesAndMaterials) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    // The model files and the statue table have to be on disk before the core, the instance and
    // the equipment manager read them.
    for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/two/" + path, bytes);
    // Statue table 2 ("m_etc_ashukeln_C.ief"): stage 0 wears b.qmf, stage 1 c.qmf in cloth.
    kit::IefBlock block;
    block.sets.resize(2);
    block.sets[0].groups[0].entries = {{"b.qmf", {"skin.crf"}}};
    block.sets[1].groups[0].entries = {{"c.qmf", {"cloth.crf"}}};
    root.WriteFile("model/player/ief/m_etc_ashukeln_C.ief", kit::IefBytes("statue", {block}));
    // The folder named here is never written by the test; the template it relies on is the one
    // inserted by hand below.
    EntityScriptManager scripts(root.Path() + "/none");
    auto statue = std::make_unique<CStatueScript>();
    // Kind 71 with sub-type 5. ChangeStatueStyle is called with this same word, and 0x470006
    // serves later as the statue without a template.
    statue->TypeWord = 0x470005;
    statue->EquipLevel = 2;
    scripts.Insert(std::move(statue));
    CEquipManager equipment;

    std::string folder = root.Path() + "/model/two";
    for (char& c : folder)
        if (c == '/') c = '\\';
    NuvorActorCoreClass core("two.qbf", folder, engine.root.get(), 30, true);
    NuvorActorInstance instance;
    ASSERT_TRUE(instance.Create(&core, 1));
    // Both meshes come off first, so whatever is found attached later was put on by
    // ChangeStatueStyle.
    instance.DetachMesh("B.QMF");
    instance.DetachMesh("C.QMF");
    // The material each submesh of an attached mesh draws with now; empty when it is not attached.
    auto drawnWith = [&](const char* mesh) {
        std::vector<std::string> names;
        // Finds the mesh's handle in the core model, then looks for it among the meshes the
        // instance draws now. The material is read from the submesh, so a replacement shows up
        // here even though the model's own files are unchanged.
        const ResHandle handle = core.GetCoreModel()->GetMeshHandle(mesh);
        for (NuvorMesh* attached : instance.GetModel()->GetRenderer()->GetMeshes())
            if (attached->GetCoreMeshHandle() == handle)
                for (int i = 0; i < attached->GetSubmeshCount(); ++i) {
                    const ResHandle material = attached->GetSubmesh(i)->GetMaterial();
                    names.push_back(MaterialTable::GetInstance()->FindMaterial(material)->GetName());
                }
        return names;
    };

    // Stage 0 shown again: nothing comes off, b goes on in its own material.
    EXPECT_TRUE(equipment.ChangeStatueStyle(0x470005, &instance, 0, 0));
    EXPECT_EQ(drawnWith("B.QMF"), std::vector<std::string>{"skin.crf"});
    EXPECT_TRUE(drawnWith("C.QMF").empty());
    // Stage 0 to 1: b off, c on, and skin gives way to cloth.
    EXPECT_TRUE(equipment.ChangeStatueStyle(0x470005, &instance, 0, 1));
    EXPECT_TRUE(drawnWith("B.QMF").empty());
    EXPECT_EQ(drawnWith("C.QMF"), std::vector<std::string>{"cloth.crf"});
    // A statue without a template and no instance change nothing.
    EXPECT_FALSE(equipment.ChangeStatueStyle(0x470006, &instance, 1, 0));
    EXPECT_FALSE(equipment.ChangeStatueStyle(0x470005, nullptr, 1, 0));
    // The refused calls asked for stage 0, yet c is still on in cloth: a refusal here leaves the
    // look untouched.
    EXPECT_EQ(drawnWith("C.QMF"), std::vector<std::string>{"cloth.crf"});
    // A stage beyond the sets is no group: the shown one only comes off.
    EXPECT_FALSE(equipment.ChangeStatueStyle(0x470005, &instance, 1, 2));
    // A false result does not always mean that nothing changed. With two sets, stage 2 has no
    // group to put on, but stage 1's mesh has already been taken off, leaving neither mesh
    // attached.
    EXPECT_TRUE(drawnWith("C.QMF").empty());
    EXPECT_TRUE(drawnWith("B.QMF").empty());
    // Destroyed while the core it was created from and the engine are both still alive.
    instance.Destroy();
}
