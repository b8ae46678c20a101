// The server-driven entity: its state groups, speed and catch-up, net commands with their hit
// timing, hits and affects, movement decisions, push-apart, drawing and its movement requests.
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/AniSFManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "Interface/UIMgr.h"
#include "EntityObject/TargetSelect.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Composition/UIProductEffect.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "EntityManager/EntityScripts.h"
#include "Network/CharacterLevelMessages.h"
#include "Network/EntityRequests.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ItemKit.h"
#include "tables/EquipItemTableSchemas.h"
#include "Network/ProtocolData.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/EffectServices.h"
#include "effectengine/WeaponItemEffects.h"
#include "support/ChatKit.h"
#include "support/TableKit.h"
#include "support/UiLayoutFile.h"
#include "tables/CraftSystemMgr.h"
#include "tables/RuleTableSchemas.h"
#include "support/ClientLink.h"
#include "support/CollisionKit.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/EntityMessageBodies.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kMonster = 4, kPlayer = 3;

class NetEntityWorld : public ::testing::Test {
protected:
    void TearDown() override { g_pPlayerEntity = nullptr; }

    NetEntityClass2* Add(int kind, uint32_t sub, uint32_t id, Vector3 at = {}, uint32_t state = 0x60006,
                         float radius = 50.0f) {
        auto* e = dynamic_cast<NetEntityClass2*>(
            kit::EntityBuilder(kind, sub, id).At(at.x, at.y, at.z).Radius(radius).State(state).Insert(world.Scene()));
        EXPECT_NE(e, nullptr);
        return e;
    }
    // Queues a command and runs the entity's frame.
    void Queue(NetCommand* command) { CNetCommandManager::GetInstance()->AddCommand(command); }

    kit::EntityWorld world;
    NuvorSystemClass clock;
};

TEST_F(NetEntityWorld, UnknownStatesAreReportedAndFallBackToTheDefault) {
    kit::EngineReportRecorder engine;
    for (uint32_t bad : {0x120003u, 0xD0004u}) {
        engine.Clear();
        EXPECT_EQ(NetEntityClass2::GetStateGroup(bad), -1);
        EXPECT_TRUE(engine.Any("Invalid State!"));
    }
    EXPECT_EQ(NetEntityClass2::GetStateGroup(0x10002), 0);
    EXPECT_EQ(NetEntityClass2::GetStateGroup(0x20001), 1);
    EXPECT_EQ(NetEntityClass2::GetStateGroup(0xE0005), 2);
    EXPECT_EQ(NetEntityClass2::GetStateGroup(0x60015), 3);
    // In an invalid state a state request still gets through the default state.
    NetEntityClass2* monster = Add(kMonster, 1, 7, {}, 0x120003);
    MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, monster->key, monster->key, StateId(0x50003));
    EXPECT_EQ(monster->GetState(), 0x50003u);
}

TEST_F(NetEntityWorld, ItemModelsQueueTheirInformationSpriteAsTheyAreDrawn) {
    kit::RecordingEngine renderer;  // the label window's layout lies in the engine's root
    ASSERT_TRUE(renderer.Start());
    CUIMgr ui{false};
    auto* sprites = new CEntityInfoSpriteInWorldMgr(&ui);
    ui.AddWindow(sprites);
    NetEntityClass2* item = Add(NetEntityClass2::kItemModelKind, 1, 5);
    NetEntityClass2* other = Add(49, 1, 6);
    item->Render(true, false, 0, false);
    other->Render(true, false, 0, false);
    EXPECT_EQ(sprites->LabelledThisFrame(), std::vector<EntityKey>{item->key});
}

TEST_F(NetEntityWorld, SpeedFollowsWeightWalkModeAndCatchUp) {
    CPlayer* local = static_cast<CPlayer*>(Add(kPlayer, 0x100, 1, {}, 0x60001));
    g_pPlayerEntity = local;
    const float forward = g_cvForwardSpeed ? g_cvForwardSpeed->m_value : 600.0f;
    local->moveTarget = local->serverPosition = local->position;
    EXPECT_NEAR(local->GetMoveSpeed(), forward * 0.9f, 0.01f);  // not behind: a little slower
    local->weightLevel = 3;
    EXPECT_EQ(local->GetMoveSpeed(), 0.0f);
    local->weightLevel = 1;
    local->currentState = StateId(0x60007);
    const float speedKey = g_cvMoveSpeedKey ? g_cvMoveSpeedKey->m_value : 1.5f;
    const float back = g_cvBackSpeed ? g_cvBackSpeed->m_value : 160.0f;
    EXPECT_NEAR(local->GetMoveSpeed(), speedKey * back * 0.7f, 0.01f);

    // Catch-up: 1.2 behind the server, 0.9 ahead, 1.0 from 400 on.
    NetEntityClass2* other = Add(kMonster, 1, 2, {0, 0, 0}, 0x60001);
    other->serverPosition = Vector3(100, 0, 0);
    other->moveTarget = Vector3(300, 0, 0);
    EXPECT_FLOAT_EQ(other->GetCatchUpFactor(), 1.2f);
    other->moveTarget = Vector3(-300, 0, 0);
    EXPECT_FLOAT_EQ(other->GetCatchUpFactor(), 0.9f);
    other->serverPosition = Vector3(400, 0, 0);
    EXPECT_FLOAT_EQ(other->GetCatchUpFactor(), 1.0f);
}

// The server's answers drive the gathering: the start puts the player into the pose of the object's
// kind (or ends it when refused or when the object is unknown), the end settles the step and the
// object.
TEST_F(NetEntityWorld, GatheringAnswersStartAndEndIt) {
    kit::ChatTexts texts{6528};
    CChatWindows chat;
    CPlayer* local = static_cast<CPlayer*>(Add(kPlayer, 0x100, 1));
    g_pPlayerEntity = local;
    world.AddTemplate(0x4C0003).GatheringToolKind = 3;
    NetEntityClass2* herb = Add(76, 3, 30, {100, 0, 0});
    NetEntityClass2* unknown = Add(76, 9, 31, {100, 0, 0});

    local->gatheringTarget = herb;
    local->gatheringPhase = 1;
    local->OnGatherStartAnswer(0);
    EXPECT_EQ(local->gatheringPhase, 2);
    EXPECT_EQ(local->nextState, StateId(0x150003));

    local->OnGatherEndAnswer(0, 250);
    EXPECT_EQ(local->gatheringPhase, 5);
    EXPECT_EQ(local->gatherProficiency, 250);
    EXPECT_EQ(herb->nextState, StateId(0xD0001));
    EXPECT_EQ(local->nextState, StateId(0x60006));

    // A gathering that lifts the proficiency over a grade's maximum shows the level-up picture; the
    // worn gathering tools that count their uses count one for an object of the player's own kind.
    kit::TempDataRoot root;
    kit::RecordFileBuilder grades(CollectGradeTableLayout());
    grades.Add().Set("ProficiencyMax", 300).Set("GradeName", 2);
    grades.Add().Set("ProficiencyMax", 600).Set("GradeName", 3);
    grades.WriteTo(root, "data/CollectGrade.bin");
    CCraftSystemMgr crafts;
    crafts.Load(root.Path().c_str());
    ASSERT_EQ(crafts.GetCollectGradeTable()->GradeOf(250), 1);
    ASSERT_EQ(crafts.GetCollectGradeTable()->GradeOf(700), 0);
    kit::UiLayoutFile pictures;
    for (int i = 0; i < 3; ++i) pictures.images.push_back(kit::LayoutControl(1, 0, 0, 256, 64));
    root.WriteFile("bitmaps/interface4/ui/uieffect_4.ui", pictures.Bytes());
    CUIMgr ui{false};
    auto* notices = new CUIProductEffect(&ui);
    ui.AddWindow(notices);
    static CWeaponScript counting, plain;  // outlive the items, which go with the player
    counting.attributes.Set(129, 5);
    NuvorItem* tool = new NuvorItem(NuvorID2(0x280001, 118), &counting);
    NuvorItem* bare = new NuvorItem(NuvorID2(0x280001, 119), &plain);
    NuvorItem* processing = new NuvorItem(NuvorID2(0x280001, 123), &counting);
    ASSERT_TRUE(local->GetItemSlotManager()->SetItem(0, 18, tool, nullptr));
    ASSERT_TRUE(local->GetItemSlotManager()->SetItem(0, 19, bare, nullptr));
    ASSERT_TRUE(local->GetItemSlotManager()->SetItem(0, 23, processing, nullptr));
    local->gatheringKind = 2;
    local->OnGatherEndAnswer(0, 290);  // the same grade; another kind of object
    EXPECT_FALSE(ui.IsWindowOpen(CUIProductEffect::kWindowId));
    EXPECT_EQ(tool->GetOption(kOptionUseCount), 0);
    local->gatheringKind = 3;
    local->OnGatherEndAnswer(0, 310);
    EXPECT_TRUE(ui.IsWindowOpen(CUIProductEffect::kWindowId));
    EXPECT_EQ(notices->GetEffectKind(), 2);
    EXPECT_EQ(tool->GetOption(kOptionUseCount), 1);
    EXPECT_EQ(bare->GetOption(kOptionUseCount), 0);
    EXPECT_EQ(processing->GetOption(kOptionUseCount), 0);
    local->OnGatherEndAnswer(4, 900);  // refused: nothing counted
    EXPECT_EQ(tool->GetOption(kOptionUseCount), 1);

    // Refused: the error line, and the step that ends the gathering settles to none.
    local->gatheringPhase = 1;
    local->OnGatherStartAnswer(2);
    EXPECT_EQ(local->gatheringPhase, 6);
    EXPECT_EQ(chat.History().back().text, "T6528");
    local->gatherProficiency = 7;
    local->OnGatherEndAnswer(2, 900);
    EXPECT_EQ(local->gatheringPhase, 0);
    EXPECT_EQ(local->gatherProficiency, 7);
    // An object without a template ends it even on success.
    local->gatheringTarget = unknown;
    local->OnGatherStartAnswer(0);
    EXPECT_EQ(local->gatheringPhase, 6);
}

TEST_F(NetEntityWorld, GatheringRunsTheSecondTimedBarOfTheSkillStateWindow) {
    CUIMgr ui{false};
    auto* window = new CUISkillStateMgr(&ui, 0, 0, 64, 64);
    ui.AddWindow(window);
    CPlayer* local = static_cast<CPlayer*>(Add(kPlayer, 0x100, 1));
    g_pPlayerEntity = local;
    world.AddTemplate(0x4C0001).GatheringTime = 2500;
    world.AddTemplate(0x4C0002).GatheringTime = 0;
    NetEntityClass2* ore = Add(76, 1, 30, {100, 0, 0});
    NetEntityClass2* dry = Add(76, 2, 31, {100, 0, 0});

    local->position = Vector3(5, 0, 5);
    local->gatheringTarget = ore;
    local->StartGathering();
    EXPECT_EQ(local->gatheringPhase, 3);
    EXPECT_EQ(local->gatheringPosition.x, 5.0f);
    ASSERT_NE(window->GetTimedGauge(1), nullptr);
    EXPECT_FLOAT_EQ(window->GetTimedGauge(1)->total, 2.5f);
    // The bar is taken: a second gathering cannot start one.
    local->StartGathering();
    EXPECT_EQ(local->gatheringPhase, 4);

    local->EndGathering();
    EXPECT_EQ(local->gatheringPhase, 0);
    EXPECT_EQ(window->GetTimedGauge(1), nullptr);
    // An object without a gathering time refuses at once.
    local->gatheringTarget = dry;
    local->StartGathering();
    EXPECT_EQ(local->gatheringPhase, 4);
    EXPECT_EQ(window->GetTimedGauge(1), nullptr);
}

TEST_F(NetEntityWorld, MoveSpeedStonesInTheWeaponsSocketsSpeedThePlayerUp) {
    kit::TempDataRoot root;
    kit::WriteRequiredItemData(root);
    const TableLayout& layout = ItemSocketTableLayout();
    kit::RecordFileBuilder stones(layout);
    kit::AddItemRecord(stones, layout, 63, "swift").Set("SocketType", 2).Set("OptionType0", 11).Set("OptionValue0", 10);
    kit::AddItemRecord(stones, layout, 64, "strong").Set("SocketType", 2).Set("OptionType0", 3).Set("OptionValue0", 50);
    stones.WriteTo(root, "data/ItemSocket.bin");
    NuvorItemManager items(root.Path(), 0);
    CPlayer* local = static_cast<CPlayer*>(Add(kPlayer, 0x100, 1, {}, 0x60001));
    g_pPlayerEntity = local;
    local->moveTarget = local->serverPosition = local->position;
    CWeaponScript sword;
    auto* weapon = new NuvorItem(NuvorID2(0x280001, 5), &sword);
    ASSERT_TRUE(local->GetItemSlotManager()->EquipItem(5, weapon));
    const float plain = local->GetMoveSpeed();
    ASSERT_GT(plain, 0.0f);

    // A move-speed stone adds its value in percent; other stones, empty and broken sockets nothing.
    items.StoreSocketInfo(SocketAnswer{0, 0, 0x280001, 5, 4, {{0, 63, 1}, {1, 64, 1}, {2, 0, 0}, {3, -1, 0}}});
    EXPECT_NEAR(local->GetMoveSpeed(), plain * 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(NetEntityClass2::GetSocketMoveSpeedValue(weapon), 10.0f);
}

TEST_F(NetEntityWorld, ElementalBuffsPickTheirItemEffectColumn) {
    NetEntityClass2* dual = Add(kPlayer, 0x8000, 3);
    NetEntityClass2* plain = Add(kPlayer, 0x100, 4);
    EXPECT_EQ(ElementalSubtypeForSkill(19073, plain, false), 28);
    EXPECT_EQ(ElementalSubtypeForSkill(19076, plain, true), 34);  // the dual column needs the dual form
    EXPECT_EQ(ElementalSubtypeForSkill(19074, dual, true), 30);
    ASSERT_TRUE(dual->skillSlots.AddAffect(kit::MakeAffect(16388)));
    EXPECT_EQ(ElementalSubtypeForSkill(19074, dual, true), 31);
    EXPECT_EQ(ElementalSubtypeForSkill(19075, dual, false), 32);
    EXPECT_EQ(ElementalSubtypeForSkill(500, dual, true), 0);
    // Without an item or an enchant value there is no enchant effect.
    EXPECT_EQ(GetWeaponEnchantSubtype(plain, nullptr, 5), 0);
}

TEST_F(NetEntityWorld, LatenessAndArrival) {
    NetEntityClass2* player = Add(kPlayer, 0x100, 1, {0, 0, 0});
    NetEntityClass2* monster = Add(kMonster, 1, 2, {0, 0, 0});
    player->serverPosition = Vector3(1500.5f, 0, 0);
    monster->serverPosition = Vector3(1000, 0, 0);
    EXPECT_TRUE(player->IsLate());
    EXPECT_TRUE(monster->IsLate());
    player->serverPosition = Vector3(1500, 0, 0);
    EXPECT_FALSE(player->IsLate());
    g_pPlayerEntity = static_cast<CPlayer*>(player);
    player->serverPosition = Vector3(90000, 0, 0);
    EXPECT_FALSE(player->IsLate());

    // Margin 60: 29.9 away has arrived (and stops there), 30.1 must move.
    monster->moveTarget = Vector3(29.9f, 0, 0);
    EXPECT_FALSE(monster->MustMove(60));
    EXPECT_EQ(monster->moveTarget.x, monster->position.x);
    monster->moveTarget = Vector3(30.1f, 0, 0);
    EXPECT_TRUE(monster->MustMove(60));
    // In the pull state a target on the spot keeps the pull target; 0.001 away replaces it.
    monster->currentState = StateId(0x6000A);
    monster->moveTarget = Vector3(500, 0, 0);
    monster->SetMoveTarget(0, 0, 0, 0, 1);
    EXPECT_EQ(monster->moveTarget.x, 500.0f);
    monster->SetMoveTarget(0.001f, 0, 0, 0, 1);
    EXPECT_EQ(monster->moveTarget.x, 0.001f);
}

TEST_F(NetEntityWorld, NearHitTempoReadsTheAnimationsEvents) {
    NetEntityClass2* monster = Add(kMonster, 1, 2);
    auto* actor = new kit::SwitchActor(monster);
    monster->actor.reset(actor);
    actor->loaded = true;
    actor->SetClipLength(1.0f);
    actor->SetAnimationEvents(11, "GenStruckEffect", {30.0f, 60.0f});
    CAniSFManager& sf = *monster->GetAniSF();
    ASSERT_TRUE(actor->SetAnimation(11, false, 0));
    NetCommand hit;
    hit.kind = NetCommand::kAttack;
    hit.attackForm = 1;
    EXPECT_EQ(sf.CheckNearHitTempo(&hit), 4);
    const std::pair<float, int> steps[] = {{0.29f, 0}, {0.02f, 1}, {0.1f, 0}, {0.2f, 2}, {0.1f, 0}};
    for (const auto& [seconds, expected] : steps) {
        actor->Advance(seconds, 1.0f);
        EXPECT_EQ(sf.CheckNearHitTempo(&hit), expected) << actor->GetAnimationProgress();
    }
    sf.hitState = 3;
    EXPECT_EQ(sf.CheckNearHitTempo(&hit), 3);

    // Without events: melee skills land above 65 percent, basic attacks above 90.
    ASSERT_TRUE(actor->SetAnimation(12, false, 0));
    EXPECT_EQ(sf.CheckNearHitTempo(&hit), 4);
    actor->Advance(0.7f, 1.0f);
    EXPECT_EQ(sf.CheckNearHitTempo(&hit), 0);
    hit.skillId = 500;
    EXPECT_EQ(sf.CheckNearHitTempo(&hit), 2);
    hit.skillId = 289;
    EXPECT_EQ(sf.CheckNearHitTempo(&hit), 0);

    // The swing sound: an event at 40 plays from 38; without one only above 20.
    actor->SetAnimationEvents(13, "GenItemSwingSound", {40.0f});
    ASSERT_TRUE(actor->SetAnimation(13, false, 0));
    actor->Advance(0.379f, 1.0f);
    EXPECT_EQ(sf.CheckItemSwingSoundHitTempo(), 0);
    actor->Advance(0.002f, 1.0f);
    EXPECT_EQ(sf.CheckItemSwingSoundHitTempo(), 2);
}

TEST_F(NetEntityWorld, ChannelledActionAnimatesThreeTimesFaster) {
    NetEntityClass2* monster = Add(kMonster, 1, 2, {}, 0xE0005);
    auto* actor = new kit::SwitchActor(monster);
    monster->actor.reset(actor);
    monster->categoryMask |= kCategoryAnimated;
    actor->loaded = true;
    actor->SetClipLength(10.0f);
    ASSERT_TRUE(actor->SetAnimation(5, true, 0));
    clock.StepTime = 0.5;
    monster->Update();
    EXPECT_NEAR(actor->GetAnimationProgress(), 15.0f, 0.01f);
    EXPECT_EQ(monster->animationTimeScale, 1.0f);
}

TEST_F(NetEntityWorld, SkillAnimationsByRace) {
    NetEntityClass2* dekan = Add(kPlayer, PlayerRace::kDekan, 1);
    EXPECT_EQ(GetSkillCastAnimation(16401, dekan), 404);
    AffectSkillRecord record;
    record.SetKind(16425);
    record.SetDuration(100000);
    dekan->GetSkillSlots().AddAffect(record);
    ASSERT_TRUE(IsDekanTransformed(dekan));
    EXPECT_EQ(GetSkillCastAnimation(16401, dekan), 403);

    kit::BugReportRecorder reports;
    NetEntityClass2* human = Add(kPlayer, PlayerRace::kHuman, 2);
    EXPECT_EQ(GetSkillCastAnimation(211, human), -1);  // inside the range, unlisted: no report
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(GetSkillCastAnimation(137, human), -1);
    EXPECT_EQ(GetSkillCastAnimation(128, human), -1);
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[0].subject, "Skill Casting Ani Not Find !");
    EXPECT_EQ(GetSkillFireAnimation(130, human), 410);
    EXPECT_EQ(GetSkillFireAnimation(4200, Add(kPlayer, PlayerRace::kDarkElf, 3)), -1);  // outside: reported
    EXPECT_EQ(GetSkillFireAnimation(4116, Add(kPlayer, PlayerRace::kDarkElf, 4)), 462);  // the range default
}

class NetCommands : public NetEntityWorld {
protected:
    void SetUp() override {
        kit::SkillTableWriter skills;
        skills.Skill(258, 1).Level(258, 0, {});
        kit::SkillLevelSpec timed;
        timed.aniTime = 1999;
        timed.castingTime = 500;
        skills.Skill(600, 1).Level(600, 0, timed);
        kit::SkillLevelSpec lasting;
        lasting.duration = 10000;
        skills.Skill(259, 1).Level(259, 0, lasting);
        skills.Skill(130, 1).Level(130, 0, lasting);  // a stun
        ASSERT_TRUE(skills.Load(root));
    }
    kit::TempDataRoot root;
};

TEST_F(NetCommands, ARequiredWaitCountsWholeSeconds) {
    NetEntityClass2* monster = Add(kMonster, 1, 2);
    NetEntityClass2* target = Add(kMonster, 1, 3, {100, 0, 0});
    monster->GetSkillSlots().AddSkill(new SkillSlotEntry(600, 0, 0));
    Queue(kit::NetCommandBuilder().Attack(monster->key, 600).Mode(1).Target(target->key, 257, 50).Get());
    monster->lastActionTime = FrameClockNow() - 0.9;
    EXPECT_FALSE(monster->ProcessNetCommands());
    monster->lastActionTime = FrameClockNow() - 1.05;
    EXPECT_TRUE(monster->ProcessNetCommands());
    EXPECT_EQ(monster->nextState.code, 0xE0003u);
}

TEST_F(NetCommands, HitCommandsChooseTheirStates) {
    NetEntityClass2* target = Add(kMonster, 1, 3, {100, 0, 0});
    // A first entry of result kind 4 drops the command.
    NetEntityClass2* monster = Add(kMonster, 1, 2);
    Queue(kit::NetCommandBuilder().Attack(monster->key).Mode(1).Target(target->key, 257, 50).Form(4).Get());
    EXPECT_FALSE(monster->ProcessNetCommands());
    EXPECT_EQ(CNetCommandManager::GetInstance()->CountCommands(monster), 0);
    EXPECT_FALSE(monster->changePending);

    NetEntityClass2* special = Add(kPlayer, 0x4035, 4);
    Queue(kit::NetCommandBuilder().Attack(special->key).Mode(2).Target(target->key, 257, 50).Get());
    EXPECT_TRUE(special->ProcessNetCommands());
    EXPECT_EQ(special->nextState.code, 0x20004u);
    EXPECT_EQ(special->attackKind, 3);

    NetEntityClass2* archer = Add(kMonster, 1, 5);
    NetCommand* ranged = kit::NetCommandBuilder().Attack(archer->key, 258).Mode(2).Target(target->key, 257, 50).Get();
    Queue(ranged);
    EXPECT_TRUE(archer->ProcessNetCommands());
    EXPECT_EQ(archer->nextState.code, 0xE0003u);
    EXPECT_EQ(ranged->attackForm, 1);

    // A marker that is not ready holds every hit back.
    AttachedMarker marker;
    archer->attachedMarker = &marker;
    EXPECT_FALSE(archer->ApplyAllHits());
    EXPECT_EQ(target->GetLife(), 100);
    marker.ready = marker.visible = 1;
    EXPECT_TRUE(archer->ApplyAllHits());
    EXPECT_EQ(target->GetLife(), 50);
    archer->attachedMarker = nullptr;
}

TEST_F(NetCommands, FatalAndCriticalHits) {
    NetEntityClass2* attacker = Add(kMonster, 1, 2);
    NetEntityClass2* first = Add(kMonster, 1, 3, {100, 0, 0});
    NetEntityClass2* second = Add(kMonster, 1, 4, {-100, 0, 0}, 0x50003);
    NetCommand* command = kit::NetCommandBuilder().Attack(attacker->key).Mode(1).Target(first->key, 257, 0)
                              .Target(second->key, 257, 0).Get();
    Queue(command);
    attacker->currentNetCommand = command;
    attacker->GetAniSF()->hitState = 2;
    EXPECT_EQ(attacker->ApplyHitEntry(0, first), NetEntityClass2::kHitApplied);
    EXPECT_EQ(first->GetState(), 0x80001u);
    attacker->GetAniSF()->hitState = 1;
    attacker->ApplyHitEntry(1, second);
    EXPECT_EQ(second->GetState(), 0xA0001u);
    EXPECT_EQ(attacker->ApplyHitEntry(2, second), NetEntityClass2::kHitBadIndex);

    NetEntityClass2* struck = Add(kMonster, 1, 5, {0, 0, 100});
    attacker->ApplyBasicHit(struck, 258);
    EXPECT_EQ(struck->struckAnimation, 16);
    EXPECT_EQ(struck->GetState(), 0xA0001u);
    NetEntityClass2* normal = Add(kMonster, 1, 6, {0, 0, 100});
    attacker->ApplyBasicHit(normal, 257);
    EXPECT_TRUE(normal->struckAnimation == 14 || normal->struckAnimation == 15);
}

TEST_F(NetCommands, AffectsAndDisablingStates) {
    NetEntityClass2* caster = Add(kPlayer, 0x100, 1);
    NetEntityClass2* low = Add(kMonster, 1, 2, {100, 0, 0});
    caster->status->level = 40;
    low->status->level = 10;
    // Skill 259 from level 40 on level 10 lasts 15000 ms longer.
    const std::string record = kit::LeBytes()
                                   .U32(caster->key.type).U32(caster->key.id).U16(259).U8(4)
                                   .F32(0).F32(0).F32(0).U8(0).U8(0)
                                   .U32(low->key.type).U32(low->key.id).Str();
    NetCommand* cast =
        kit::NetCommandBuilder().CastRecord(std::vector<uint8_t>(record.begin(), record.end())).Get();
    ASSERT_EQ(cast->cast.castSkillId, 259);
    ASSERT_EQ(cast->cast.primaryTarget, low->key);
    Queue(cast);
    caster->currentNetCommand = cast;
    caster->StartCastAffects();
    const AffectSkillRecord* given = low->GetSkillSlots().GetAffect(259);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->Duration(), 25000u);

    // A stun on an action-locked local player requests nothing but stops its attack and clears the
    // target its next action was for; who last pushed it (pendingSkillTarget) stays for the pull report.
    NetEntityClass2* local = Add(kPlayer, 0x100, 9, {0, 0, 100}, 0xE0001);
    g_pPlayerEntity = static_cast<CPlayer*>(local);
    local->GetTargetSelect()->SetAttackTarget(low);
    local->GetTargetSelect()->SetPendingTarget(low->key);
    local->pendingSkillTargetKey = caster->key;
    NetCommand* stun = kit::NetCommandBuilder().Attack(caster->key, 130).Mode(1).Target(local->key, 257, 80).Affect(true).Get();
    caster->RequestDisablingStates(stun);
    EXPECT_EQ(local->GetState(), 0xE0001u);
    EXPECT_TRUE(local->GetTargetSelect()->GetAttackTargetId().IsNull());
    EXPECT_TRUE(local->GetTargetSelect()->GetPendingTarget().IsNull());
    EXPECT_EQ(local->pendingSkillTargetKey, caster->key);
    GetNetCommandPool().Release(stun);
}

TEST_F(NetCommands, AKillIsCountedOnceWhenTheExperienceNoticeComesBeforeTheBlowIsPlayed) {
    // The killing blow's command arrives, then the server's experience notice with the kill counted,
    // then the blow is played: the mini status's counter reads the one kill (it read two).
    NetEntityClass2* local = Add(kPlayer, 0x100, 1);
    auto* player = static_cast<CPlayer*>(local);
    g_pPlayerEntity = player;
    NetEntityClass2* wolf = Add(kMonster, 1, 2, {100, 0, 0});
    Queue(kit::NetCommandBuilder().Attack(local->key).Mode(1).Target(wolf->key, 257, 0).Get());
    kit::CallUnflat(Unflat_CharacterExp, kit::ExperienceNotice(40, 1));
    EXPECT_EQ(player->monsterKills, 1);
    ASSERT_TRUE(local->ProcessNetCommands());
    MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, local->key, local->key, StateId(0x20001));
    ASSERT_EQ(local->GetState(), 0x20001u);
    EXPECT_EQ(player->monsterKills, 1);
    // A blow that leaves life counts nothing; another monster's blow on the player neither.
    Queue(kit::NetCommandBuilder().Attack(local->key).Mode(1).Target(wolf->key, 257, 30).Get());
    Queue(kit::NetCommandBuilder().Attack(wolf->key).Mode(1).Target(local->key, 257, 0).Get());
    EXPECT_EQ(player->monsterKills, 1);
}

TEST_F(NetCommands, TheLocalPlayersAttackPlayedAfterItsPickUpOrderLeavesTheOrder) {
    // The killing blow's command is played after the player asked for the loot (a starved client
    // plays it frames late): the loot stays the attack target. Without such an order the command's
    // target becomes the attack target.
    NetEntityClass2* local = Add(kPlayer, 0x100, 1);
    g_pPlayerEntity = static_cast<CPlayer*>(local);
    NetEntityClass2* wolf = Add(kMonster, 1, 2, {100, 0, 0});
    NetEntityClass2* loot = Add(NetEntityClass2::kItemModelKind, 1, 3, {0, 0, 100});
    TargetSelectClass* select = local->GetTargetSelect();
    ASSERT_NE(select, nullptr);
    auto blowPlayed = [&] {
        Queue(kit::NetCommandBuilder().Attack(local->key).Mode(1).Target(wolf->key, 257, 50).Get());
        ASSERT_TRUE(local->ProcessNetCommands());
        ASSERT_EQ(local->nextState.code, 0x20001u);
        // Straight into the attack state: an idle frame first would take the loot beside the player.
        MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, local->key, local->key, StateId(0x20001));
        ASSERT_EQ(local->GetState(), 0x20001u);
    };
    select->SetAttackTarget(loot);
    ASSERT_EQ(select->GetAttackMode(), TargetSelectClass::kModePickUp);
    blowPlayed();
    if (HasFatalFailure()) return;
    EXPECT_EQ(select->GetAttackTargetId(), loot->key);
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModePickUp);

    MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, local->key, local->key, StateId(0x60006));
    ASSERT_EQ(local->GetState(), 0x60006u);
    select->StopAttack();
    blowPlayed();
    if (HasFatalFailure()) return;
    EXPECT_EQ(select->GetAttackTargetId(), wolf->key);
}

TEST_F(NetCommands, TwoEntitiesStunningEachOtherApplyEachCommandOnce) {
    // Both in combat, each with a stun on the other: leaving combat applies a command's effects, and
    // the stun sent makes the other leave combat and apply its own, which stuns the first again.
    NetEntityClass2* a = Add(kMonster, 1, 1, {}, 0x20001);
    NetEntityClass2* b = Add(kMonster, 1, 2, {100, 0, 0}, 0x20001);
    NetCommand* fromA = kit::NetCommandBuilder().Attack(a->key, 130).Mode(1).Target(b->key, 257, 80).Affect(true).Get();
    NetCommand* fromB = kit::NetCommandBuilder().Attack(b->key, 130).Mode(1).Target(a->key, 257, 80).Affect(true).Get();
    Queue(fromA);
    Queue(fromB);
    a->currentNetCommand = fromA;
    b->currentNetCommand = fromB;
    a->GetAniSF()->hitState = b->GetAniSF()->hitState = 0;
    a->FinishCommandEffects();  // came back without running out of stack
    EXPECT_EQ(b->GetState(), 0x120001u);
    EXPECT_EQ(a->GetState(), 0x120001u);
    EXPECT_EQ(b->currentNetCommand, nullptr);
}

TEST_F(NetCommands, AFailedCastThatChargesItsCasterEndsTheSkillStateInTheSameUpdate) {
    // Without an actor the near-hit check reports the last hit, so the update applies the cast's
    // skill: its charge (1072) on the caster itself ends the skill state and releases the command
    // before the update goes on.
    NetEntityClass2* caster = Add(kPlayer, 0x100, 1, {}, 0xE0002);
    const std::string record = kit::LeBytes()
                                   .U32(caster->key.type).U32(caster->key.id).U16(1072).U8(4)
                                   .F32(0).F32(0).F32(0).U8(0).U8(0)
                                   .U32(caster->key.type).U32(caster->key.id).Str();
    NetCommand* cast =
        kit::NetCommandBuilder().CastRecord(std::vector<uint8_t>(record.begin(), record.end()), {caster->key}).Get();
    ASSERT_GT(cast->ExtraTargetCount(), 0);
    Queue(cast);
    caster->currentNetCommand = cast;
    caster->RunUpdate();
    EXPECT_NE(caster->GetState(), 0xE0002u);
    EXPECT_EQ(caster->currentNetCommand, nullptr);
}

TEST_F(NetCommands, ProjectileReportsSettleTheCommand) {
    struct Answering : ProjectileControllerManager {
        int answer = 5;
        int Create(NetCommand*) override { return answer; }
    };
    Answering projectiles;
    NetEntityClass2* archer = Add(kMonster, 1, 2);
    NetEntityClass2* target = Add(kMonster, 1, 3, {100, 0, 0});
    NetCommand* command = kit::NetCommandBuilder().Attack(archer->key).Mode(2).Target(target->key, 257, 30).Get();
    Queue(command);
    archer->currentNetCommand = command;
    archer->WaitForProjectiles();
    EXPECT_EQ(archer->GetCurrentNetCommand(), nullptr);
    EXPECT_EQ(archer->nextState.code, 0x50003u);
    EXPECT_EQ(target->GetLife(), 30);
    projectiles.answer = 2;
    NetCommand* missed = kit::NetCommandBuilder().Attack(archer->key).Mode(2).Target(target->key, 257, 10).Get();
    Queue(missed);
    archer->currentNetCommand = missed;
    archer->WaitForProjectiles();
    EXPECT_EQ(archer->nextState.code, 0x60006u);
    EXPECT_EQ(target->GetLife(), 30);
}

TEST_F(NetEntityWorld, PushApart) {
    NetEntityClass2* attacker = Add(kPlayer, 0x100, 1, {0, 0, 0});
    // Two bodies of radius 50 at 30: the target moves 30 further away.
    NetEntityClass2* close = Add(kMonster, 1, 2, {30, 0, 0});
    attacker->ApplyPush(close);
    EXPECT_NEAR(close->position.x, 60.0f, 0.01f);
    // A target 41 beyond reach is not pushed; one at reach by 40.
    const float reach = attacker->GetReach(close);
    NetEntityClass2* far = Add(kMonster, 1, 3, {reach + 41.0f, 0, 0});
    attacker->CalculatePush(false, far);
    EXPECT_FALSE(attacker->pushState.targetPushPending);
    NetEntityClass2* at = Add(kMonster, 1, 4, {0, 0, reach - 40.5f});
    attacker->CalculatePush(false, at);
    ASSERT_TRUE(attacker->pushState.targetPushPending);
    EXPECT_NEAR(attacker->pushState.targetPushDestination.z, reach - 40.5f + 40.0f, 0.01f);
}

// The local player's run reports where it is only when its course turned (a sine over 0.02) or it ran
// 1000 units past what the server knows; running straight on sends nothing.
TEST_F(NetEntityWorld, TheLocalRunReportsItsPositionAtATurnOrAfter1000Units) {
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    RegisterEntityRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    PhysicsClass physics;  // the run's steps go through the movement prediction on flat ground
    PlayerPredictionClass prediction;
    kit::PlaneTerrain ground;
    kit::TerrainScope scope(physics, ground);
    auto* local = static_cast<CPlayer*>(Add(kPlayer, 0x100, 1, {}));
    g_pPlayerEntity = local;
    local->moveTarget = Vector3(5000, 0, 0);
    MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, local->key, local->key, StateId(0x60001));
    ASSERT_EQ(local->GetState(), 0x60001u);
    // The reports sent since the last look (a short wait where none is due).
    auto reports = [&](int due) {
        int n = 0;
        for (const auto& f : kit::TakeSentFrames(core, server, size_t(due), due ? kit::kSentFramesWaitMs : 300))
            n += f.opcode == 0x1207;
        return n;
    };
    EXPECT_EQ(reports(1), 1);  // the run's first report
    struct Step {
        Vector3 at, target;
        int sent;
    } steps[] = {{{999, 0, 0}, {5000, 0, 0}, 0},        // straight on, 999 from the last report
                 {{1001, 0, 0}, {5000, 0, 0}, 1},       // 1001: reported, the server's place moves up
                 {{1500, 0, 0}, {5000, 0, 0}, 0},
                 {{1700, 0, 0}, {5000, 0, 40}, 0},      // a sine of about 0.01
                 {{1800, 0, 0}, {5000, 0, 200}, 1}};    // about 0.05: the course turned
    for (const Step& step : steps) {
        local->position = step.at;
        local->moveTarget = step.target;
        local->RunUpdate();
        ASSERT_EQ(local->GetState(), 0x60001u);
        EXPECT_EQ(reports(step.sent), step.sent) << step.at.x;
    }
}

TEST(EntityRequests, ReachTheServerByteExact) {
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    RegisterEntityRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    const EntityKey target(0x40001, 77);
    SendMoveReport(0x60001, Vector3(1, 2, 3), Vector3(4, 5, 6), target);
    SendFacing(0.5f);
    SendPathMoveReport(0x60006, Vector3(1, 2, 3), Vector3(4, 5, 6), target, 0, 1.25f);
    SendPullReport(EntityKey(0x30100, 9), 0, Vector3(7, 8, 9));
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(4));
    const auto frames = server.Received();
    const std::string expected[] = {
        kit::LeBytes().U32(0x60001).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).U32(0x40001).U32(77).Str(),
        kit::LeBytes().F32(0.5f).Str(),
        kit::LeBytes().U32(0x60006).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).U32(0x40001).U32(77).U32(1)
            .F32(1.25f).Str(),
        kit::LeBytes().U32(0x30100).U32(9).U16(0).F32(7).F32(8).F32(9).Str()};
    const uint16_t opcodes[] = {0x1207, 0x120F, 0x1211, 0x8003};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[i].opcode, opcodes[i]);
        EXPECT_EQ(std::string(frames[i].body.begin(), frames[i].body.end()), expected[i]) << i;
    }
}

}  // namespace
