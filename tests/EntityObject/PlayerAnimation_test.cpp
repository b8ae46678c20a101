// A player's animation (attack sets, cycles, emotes, the state table, strafing), its equipment
// queue, class effects and aura modes, and the footprints it leaves.
#include "Actor/NuvorActor.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/WorldServices.h"
#include "Camera/HCamera.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/OptionConfig.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/CollisionKit.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NuvorMessage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PlayerAnimation : public ::testing::Test {
protected:
    void SetUp() override { contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]); }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }

    CPlayer* AddPlayer(uint32_t sub, uint32_t id, bool loaded = true) {
        auto* p = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, sub, id).Insert(world.Scene()));
        EXPECT_NE(p, nullptr);
        if (loaded) p->actor = std::make_unique<kit::LoadedActor>(p);
        return p;
    }
    // An item of that item kind worn in the equipment slot.
    void Wear(CPlayer* p, int slot, int itemKind) {
        auto& script = scripts.emplace_back(std::make_unique<CWeaponScript>());
        script->attributes.Set(IAT_ITEM_TYPE, itemKind);
        // Placed as the server has it; the local hand rules are not what these tests are about.
        ASSERT_TRUE(p->GetItemSlotManager()->SetItem(0, slot, new NuvorItem(NuvorID2(0x280001, 100 + slot), script.get()),
                                                     nullptr));
    }
    int Played(CPlayer* p, uint32_t state) {
        p->currentState = StateId(state);
        p->ChangeAnimation(int(state), 0);
        return p->GetActor()->GetAnimation();
    }

    CContentsManager contents;
    kit::EntityWorld world;
    NuvorSystemClass clock;
    std::vector<std::unique_ptr<CWeaponScript>> scripts;
};

TEST_F(PlayerAnimation, AttackSetsFollowTheWeaponAndCycle) {
    CPlayer* p = AddPlayer(0x100, 2);
    Wear(p, 5, 9);  // weapon kind 11
    p->UpdateWeaponAnimationSet();
    EXPECT_EQ(p->NextAttackAnimation(), 312);
    EXPECT_EQ(p->NextAttackAnimation(), 313);
    EXPECT_EQ(p->NextAttackAnimation(), 311);
    EXPECT_EQ(p->NextAttackAnimation(), 312);
    // The same kind again keeps the cycle's place.
    p->UpdateWeaponAnimationSet();
    EXPECT_EQ(p->NextAttackAnimation(), 313);

    // Kind 1 (base 330, 5): the cursor on the last makes the next attack the first.
    p->GetItemSlotManager()->TakeOffEquipment(5);
    Wear(p, 5, 1);
    p->UpdateWeaponAnimationSet();
    p->SetAttackCursor(201);
    EXPECT_EQ(p->currentAttackAnimation, 334);
    EXPECT_EQ(p->NextAttackAnimation(), 330);
    p->SetAttackCursor(200);
    EXPECT_EQ(p->NextAttackAnimation(), 331);
    p->SetAttackCursor(7);  // anything else changes nothing
    EXPECT_EQ(p->currentAttackAnimation, 331);

    // Kind 14 (a second-hand sword with switch 59) restarts at 639 whenever it is put on again.
    Content(59, true);
    Wear(p, 6, 1);
    p->UpdateWeaponAnimationSet();
    EXPECT_EQ(p->weaponKind, 14);
    EXPECT_EQ(p->NextAttackAnimation(), 640);
    p->UpdateWeaponAnimationSet();
    EXPECT_EQ(p->currentAttackAnimation, 639);

    // A set of one plays its one animation every time.
    p->attackSetBase = p->currentAttackAnimation = 362;
    p->attackSetSize = 1;
    EXPECT_EQ(p->NextAttackAnimation(), 362);
    EXPECT_EQ(p->NextAttackAnimation(), 362);

    // No weapon: the bare-hand pair 360, 361.
    p->GetItemSlotManager()->TakeOffEquipment(5);
    p->GetItemSlotManager()->TakeOffEquipment(6);
    p->UpdateWeaponAnimationSet();
    EXPECT_EQ(p->NextAttackAnimation(), 361);
    EXPECT_EQ(p->NextAttackAnimation(), 360);
}

TEST_F(PlayerAnimation, StruckCycleEmotesAndTheStateTable) {
    kit::BugReportRecorder reports;
    CPlayer* p = AddPlayer(0x100, 2);
    EXPECT_EQ(p->NextStruckAnimation(), 201);
    EXPECT_EQ(p->NextStruckAnimation(), 202);
    EXPECT_EQ(p->NextStruckAnimation(), 200);
    p->struckAnimation = 0x10205;  // the server's struck animation wins
    EXPECT_EQ(p->NextStruckAnimation(), 0x205);
    p->struckAnimation = 0;

    EXPECT_FALSE(p->RequestSocialAni(507));
    EXPECT_TRUE(p->RequestSocialAni(610));
    EXPECT_EQ(p->GetSocialAnimation(), 610);
    p->currentState = StateId(0x60001);
    EXPECT_FALSE(p->RequestSocialAni(611));
    EXPECT_EQ(p->GetSocialAnimation(), 610);

    struct Row {
        uint32_t state;
        int animation;
        bool loop;
    } rows[] = {{0x60006, 131, true},  {0x50002, 132, false},  {0x6000B, 623, true},   {0x6000F, 627, true},
                {0x60001, 133, true},  {0x60014, 510, true},   {0x12000D, 510, true},  {0x60015, 512, true},
                {0x5000A, 511, false}, {0x150004, 450, false}, {0xE0005, 133, true},   {0x120004, 263, true},
                {0x80002, 140, true},  {0x12345, 131, true},   {0xD0003, 138, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(Played(p, row.state), row.animation) << std::hex << row.state;
        EXPECT_EQ(p->GetActor()->IsLooping(), row.loop) << std::hex << row.state;
    }
    EXPECT_EQ(p->deathPositionSaved, 1);  // 0x80002 saved it first
    EXPECT_TRUE(reports.Reports().empty());

    // An emote state without an accepted emote plays nothing and reports nothing.
    CPlayer* q = AddPlayer(0x200, 3);
    Played(q, 0x60006);
    EXPECT_EQ(Played(q, 0x70001), 131);
    EXPECT_TRUE(reports.Reports().empty());

    // A cycle that yields 0 is reported and still played.
    q->attackSetBase = q->currentAttackAnimation = 0;
    q->attackSetSize = 1;
    EXPECT_EQ(Played(q, 0x20004), 0);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "ani missing report");
    EXPECT_EQ(reports.Reports()[0].body, "STATE_LongDistanceAttack ret 0!");

    // Without an actor: "actor null"; with one still loading: nothing.
    q->actor.reset();
    q->ChangeAnimation(0x60006, 0);
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[1].key, 123);
    EXPECT_EQ(reports.Reports()[1].subject, "actor null");
    auto* loading = new kit::SwitchActor(q);
    q->actor.reset(loading);
    q->ChangeAnimation(0x60006, 0);
    EXPECT_EQ(loading->GetAnimation(), -1);
}

// A new state animation and a step along a path both straighten the upper body: an upper-body
// animation set before ends.
TEST_F(PlayerAnimation, StateChangesAndPathStepsEndTheUpperBodyAnimation) {
    CPlayer* p = AddPlayer(0x180, 1);
    p->GetActor()->SetUpperBodyAnimation(520, 20.0f);
    ASSERT_EQ(p->GetActor()->GetUpperBodyAnimation(), 520);
    Played(p, 0x60006);
    EXPECT_EQ(p->GetActor()->GetUpperBodyAnimation(), -1);

    HCamera camera;
    p->GetActor()->SetUpperBodyAnimation(520, 20.0f);
    p->UpdateMoveToTarget();  // no path: nothing happens
    EXPECT_EQ(p->GetActor()->GetUpperBodyAnimation(), 520);
    camera.SetPathMove(true);
    p->UpdateMoveToTarget();  // on a path with nothing left to walk
    EXPECT_EQ(p->GetActor()->GetUpperBodyAnimation(), -1);
}

TEST_F(PlayerAnimation, StrafeAnimationByTheAngleToTheMoveTarget) {
    CPlayer* p = AddPlayer(0x100, 2);
    p->angles = Vector3(0.0f, 0.0f, 0.0f);  // facing +z
    p->moveTarget = Vector3(0.0f, 0.0f, 100.0f);
    EXPECT_EQ(p->GetStrafeAnimation(), -1);  // not following a click
    p->moveTargetFlag = 1;
    auto toward = [&](float c, float sideSign) {
        const float s = std::sqrt(1.0f - c * c) * sideSign;
        p->moveTarget = Vector3(100.0f * s, 0.0f, 100.0f * c);
        return p->GetStrafeAnimation();
    };
    EXPECT_EQ(toward(0.9f, 1.0f), 133);
    EXPECT_EQ(toward(-0.9f, 1.0f), 620);
    EXPECT_EQ(toward(0.2f, 1.0f), 622);
    EXPECT_EQ(toward(0.2f, -1.0f), 621);
    EXPECT_EQ(toward(0.7f, 1.0f), 626);
    EXPECT_EQ(toward(0.7f, -1.0f), 625);
    EXPECT_EQ(toward(-0.7f, 1.0f), 628);
    EXPECT_EQ(toward(-0.7f, -1.0f), 627);
}

TEST_F(PlayerAnimation, EquipmentChangesWaitForTheActorAndApplyInOrder) {
    kit::EngineReportRecorder engine;
    CPlayer* p = AddPlayer(0x100, 2, false);
    auto* actor = new kit::SwitchActor(p);
    p->actor.reset(actor);
    Wear(p, 5, 9);
    Wear(p, 6, 2);
    NuvorItemSlotManager* slots = p->GetItemSlotManager();

    CPlayer::EquipChange off;
    off.changeKind = 1;
    off.equipSlot = 5;
    p->ApplyEquipmentChange(off);
    off.equipSlot = 6;
    p->ApplyEquipmentChange(off);
    CPlayer::EquipChange bad = off;
    bad.equipSlot = 30;  // out of range: dropped
    p->ApplyEquipmentChange(bad);
    ASSERT_EQ(p->queuedEquipChanges.size(), 2u);
    EXPECT_EQ(p->queuedEquipChanges[0].equipSlot, 5);
    EXPECT_EQ(p->queuedEquipChanges[1].equipSlot, 6);
    p->Update();
    EXPECT_NE(slots->GetItem(0, 5), nullptr);  // still loading

    actor->loaded = true;
    p->Update();
    EXPECT_TRUE(p->queuedEquipChanges.empty());
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);
    EXPECT_EQ(slots->GetItem(0, 6), nullptr);
    EXPECT_EQ(p->weaponKind, 0);

    // A loaded actor applies at once; an unknown kind is reported and the set still recomputed.
    Wear(p, 5, 1);
    bad.equipSlot = 5;
    bad.changeKind = 7;
    p->ApplyEquipmentChange(bad);
    EXPECT_TRUE(engine.Any("Equip Error!"));
    EXPECT_EQ(p->weaponKind, 1);
    off.equipSlot = 5;
    p->ApplyEquipmentChange(off);
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);

    // The local player's own equipment never takes this road.
    CPlayer* local = AddPlayer(0x100, 1);
    g_pPlayerEntity = local;
    Wear(local, 5, 1);
    local->ApplyEquipmentChange(off);
    EXPECT_NE(local->GetItemSlotManager()->GetItem(0, 5), nullptr);
}

TEST_F(PlayerAnimation, ClassEffectsAuraModesAndElementLevels) {
    EXPECT_EQ(CPlayer::GetClassEffectEntry(0x30182, 1), 230);
    EXPECT_EQ(CPlayer::GetClassEffectEntry(0x34037, 3), 245);
    EXPECT_EQ(CPlayer::GetClassEffectEntry(0x34037, 0), -1);
    EXPECT_EQ(CPlayer::GetClassEffectEntry(0x30105, 2), -1);

    CPlayer* p = AddPlayer(0x100, 2);
    p->SetAuraMode(1);
    EXPECT_EQ(p->auraEffectOn[0], 1);
    p->SetAuraMode(2);
    EXPECT_EQ(p->auraEffectOn[0], 0);
    EXPECT_EQ(p->auraEffectOn[1], 1);
    p->SetAuraMode(3);  // stored, no effect changes
    EXPECT_EQ(p->auraMode, 3);
    EXPECT_EQ(p->auraEffectOn[1], 1);
    p->ClearAuraMode();
    EXPECT_EQ(p->auraMode, 0);
    EXPECT_EQ(p->auraEffectOn[0] + p->auraEffectOn[1], 0);

    p->SetElementLevel(5);
    EXPECT_EQ(p->elementLevel, 5);
    p->SetAuraGrade(2);
    EXPECT_EQ(p->auraGrade, 2);

    // A class change refiles the entity under its new type word.
    const EntityKey oldKey = p->key;
    p->ChangeType(0x30106);
    EXPECT_EQ(p->key.type, 0x30106u);
    EXPECT_EQ(world.Scene().FindEntity(oldKey), nullptr);
    EXPECT_EQ(world.Scene().FindEntity(p->key), p);
}

TEST_F(PlayerAnimation, FootprintsAlternateExpireAndFollowTheOption) {
    CPlayer* p = AddPlayer(0x100, 2);
    COptionConfig options(false, false);
    p->AddFootprint(false);
    EXPECT_TRUE(p->GetFootprints().empty());  // switches 101 and 166 off
    Content(101, true);
    Content(166, true);
    p->AddFootprint(false);
    EXPECT_TRUE(p->GetFootprints().empty());  // option off
    options.showFootprints = true;

    p->position = Vector3(1000.0f, 0.0f, 500.0f);
    p->angles = Vector3(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 8; ++i) p->AddFootprint(false);
    const auto& prints = p->GetFootprints();
    ASSERT_EQ(prints.size(), 7u);  // the eighth pushed out the first
    EXPECT_EQ(prints[0].kind, 1);  // 2, 1, 2, 1, 2, 1, 2, 1 minus the first
    EXPECT_EQ(prints[6].kind, 1);
    EXPECT_EQ(prints[5].kind, 2);
    EXPECT_FLOAT_EQ(prints[5].position.x, 1010.0f);
    EXPECT_FLOAT_EQ(prints[6].position.x, 990.0f);
    EXPECT_EQ(prints[6].alpha, 200);

    // A mounted print after foot prints starts the mounted sequence at kind 5, +20.
    p->AddFootprint(true);
    EXPECT_EQ(prints.back().kind, 5);
    EXPECT_FLOAT_EQ(prints.back().position.x, 1020.0f);
    p->AddFootprint(true);
    EXPECT_EQ(prints.back().kind, 4);
    EXPECT_FLOAT_EQ(prints.back().position.x, 980.0f);

    // Placed by the update, drawn with the kind's texture, gone two seconds after they were laid.
    p->UpdateFootprints();
    p->DrawFootprints();
    // Without terrain under them the decals are laid with the print's alpha but not built.
    EXPECT_EQ(prints.front().decal.GetAlpha(), 200);
    EXPECT_FALSE(prints.front().decal.IsBuilt());
    EXPECT_TRUE(prints.front().decal.IsEnabled());
    for (PlayerFootprint& print : p->footprints) print.createdAt -= 2.0;
    p->UpdateFootprints();
    EXPECT_TRUE(prints.empty());

    options.showFootprints = false;
    p->AddFootprint(false);
    p->AddFootprint(false);
    EXPECT_TRUE(prints.empty());
    EXPECT_EQ(p->footprintsShown, 0);
}

}  // namespace

// A hide that begins while the player runs (the skill slots re-show only the speed affects) changes
// the run's animation at the next frame, by race.
TEST_F(PlayerAnimation, TheRunAnimationFollowsAHideThatBeginsMidRun) {
    PhysicsClass physics;  // the run's steps go through the movement prediction on flat ground
    PlayerPredictionClass prediction;
    kit::PlaneTerrain ground;
    kit::TerrainScope scope(physics, ground);
    struct Case {
        uint32_t race;
        std::vector<uint16_t> affects;
        int animation;
    } cases[] = {{0x100, {1028}, 449}, {0x800, {1028}, 449}, {0x800, {566, 1032}, 447}};
    uint32_t id = 10;
    for (const Case& c : cases) {
        CPlayer* p = AddPlayer(c.race, ++id);
        p->moveTarget = Vector3(1000.0f, 0.0f, 0.0f);
        MsgRoute::GetInstance()->SendMsg(0.0f, kMsgChangeState, p->key, p->key, StateId(0x60001));
        ASSERT_EQ(p->GetActor()->GetAnimation(), 133) << std::hex << c.race;
        for (uint16_t affect : c.affects) ASSERT_TRUE(p->skillSlots.AddAffect(kit::MakeAffect(affect)));
        p->RunUpdate();
        ASSERT_EQ(p->GetState(), 0x60001u);
        EXPECT_EQ(p->GetActor()->GetAnimation(), c.animation) << std::hex << c.race;
    }
}
