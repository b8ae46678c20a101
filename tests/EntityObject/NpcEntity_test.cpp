// Non-player characters, pets and siege buildings.
#include "EntityObject/EntityClasses.h"
#include "EntityObject/Npc.h"
#include "EntityManager/EntityScriptManager.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "utility/OptionConfig.h"
#include "app/state/NuvorSystem.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

namespace {

class NpcEntities : public ::testing::Test {
protected:
    template <class T>
    T* Add(int kind, uint32_t sub, uint32_t id, uint32_t state = 0x60006) {
        auto* e = dynamic_cast<T*>(kit::EntityBuilder(kind, sub, id).State(state).Insert(world.Scene()));
        EXPECT_NE(e, nullptr);
        return e;
    }
    kit::EntityWorld world;
    NuvorSystemClass clock;
};

TEST_F(NpcEntities, AnimationOfEachState) {
    CNpc* npc = Add<CNpc>(5, 1, 1);
    ASSERT_NE(npc, nullptr);
    struct Case {
        int state, number;
        bool loop;
    };
    const Case cases[] = {{0x20004, 11, true},  {0x20005, 12, true},  {0x30002, 0, false}, {0x50003, 9, true},
                          {0x60001, 2, true},   {0x60008, 2, true},   {0x60005, 1, true},  {0x80001, 19, false},
                          {0x80002, 20, true},  {0xB0005, 14, false}, {0x80005, 0, true},  {0x12345, 0, true},
                          {0x50002, 0, true}};  // no model with "ani_idle1": "ani_stand", looped
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        int number = -1;
        bool loop = !c.loop;
        npc->ChooseNpcAnimation(c.state, &number, &loop);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(loop, c.loop);
    }
    for (int i = 0; i < 20; ++i) {
        int number = -1;
        bool loop = true;
        npc->ChooseNpcAnimation(0x20001, &number, &loop);
        EXPECT_TRUE(number == 11 || number == 12);
        EXPECT_FALSE(loop);
    }
}

TEST_F(NpcEntities, SkillAnimationsOfMonstersAndFightingNpcs) {
    CNpc* fighter = Add<CNpc>(51, 1, 1);
    CNpc* standing = Add<CNpc>(5, 2, 2);
    ASSERT_TRUE(fighter && standing);
    EXPECT_EQ(GetMonsterSkillAnimation(33000, 4, standing), -1);
    EXPECT_EQ(GetMonsterSkillAnimation(33000, 4, fighter), 41);
    EXPECT_EQ(GetMonsterSkillAnimation(33002, 1, fighter), 8);
    EXPECT_EQ(GetMonsterSkillAnimation(33011, 4, fighter), 39);
    EXPECT_EQ(GetMonsterSkillAnimation(32800, 4, fighter), -1);
    const int plain = GetMonsterSkillAnimation(5, 4, fighter);
    EXPECT_TRUE(plain == 11 || plain == 12);
}

TEST_F(NpcEntities, FightingNpcsRunAtTheirOwnSpeed) {
    CNpc* fighter = Add<CNpc>(51, 1, 1, 0x60008);
    CNpc* standing = Add<CNpc>(5, 2, 2, 0x60008);
    ASSERT_TRUE(fighter && standing);
    // The actor's configured movement value, times the catch-up factor and the state's boost.
    fighter->actor = std::make_unique<kit::LoadedActor>(fighter);
    fighter->actor->SetMoveValue(45);
    EXPECT_FLOAT_EQ(fighter->GetMoveSpeed(), 10.0f * 45.0f * fighter->GetCatchUpFactor());
    fighter->currentState = StateId{0x60001};
    EXPECT_FLOAT_EQ(fighter->GetMoveSpeed(), 5.0f * 45.0f * fighter->GetCatchUpFactor());
    fighter->currentState = StateId{0x60002};
    EXPECT_FLOAT_EQ(fighter->GetMoveSpeed(), 45.0f * fighter->GetCatchUpFactor());
    // Kind 5 keeps the walkers' rule.
    EXPECT_FLOAT_EQ(standing->GetMoveSpeed(), standing->NetEntityClass2::GetMoveSpeed());
}

TEST_F(NpcEntities, LabelsFollowTheNameOptionTheSuppressionWordAndTheDistance) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.Camera().SetLookAt(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f);
    COptionConfig options(false, false);
    CUIMgr ui{false};
    auto* labels = new CEntityInfoSpriteInWorldMgr(&ui);
    ui.AddWindow(labels);
    CNpc* npc = Add<CNpc>(5, 3, 3);
    ASSERT_NE(npc, nullptr);
    struct Case {
        bool nameDisplay, drawInfo;
        uint32_t suppression;
        float distance, height;
        bool figureDrawn, labelled;
    };
    const Case cases[] = {
        {true, true, 0, 8900.0f, 0.0f, true, true},    // the option on: the scene's wish decides
        {true, false, 0, 100.0f, 0.0f, true, false},
        {true, true, 0, 9001.0f, 0.0f, true, false},   // too far, horizontally
        {true, true, 1, 100.0f, 0.0f, true, false},    // suppressed
        {false, true, 0, 100.0f, 0.0f, true, false},   // the option off: only the frame's entity
        {true, true, 0, 100.0f, 0.0f, false, false},   // no figure drawn (out of view): no tag over nothing
        {true, true, 0, 8900.0f, 5000.0f, true, false},  // near enough across but beyond the drawing distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.height);
        labels->Update(0.0f);
        options.nameDisplay = c.nameDisplay;
        npc->suppressionWord = c.suppression;
        if (c.figureDrawn)
            npc->actor = std::make_unique<kit::DrawnActor>(npc);
        else
            npc->actor = std::make_unique<kit::LoadedActor>(npc);
        npc->position = Vector3(c.distance, c.height, 0.0f);
        npc->Render(c.drawInfo, false, 0, false);
        EXPECT_EQ(labels->LabelledThisFrame().size(), c.labelled ? 1u : 0u);
    }
}

// A name stands on the head: the height measured while the entity stood, 50 above an NPC's head
// and 100 above a creature's; a pose that bends the body (state classes 8 and 13) and the two giant
// creatures measure the head bone again, and a model without a head bone carries no name.
TEST_F(NpcEntities, LabelsStandOverTheHeadAndNeedAHeadBone) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.Camera().SetLookAt(0.0f, 300.0f, -2000.0f, 0.0f, 100.0f, 0.0f);
    struct Case {
        int kind;
        uint32_t sub, state;
        float cachedHead;
        bool placed;
        float above;
    };
    const Case cases[] = {
        {5, 4, 0x60006, 120.0f, true, 170.0f},
        {51, 4, 0x60006, 120.0f, true, 170.0f},
        {4, 1, 0x20001, 80.0f, true, 180.0f},
        {5, 4, 0x60006, 0.0f, false, 0.0f},      // never measured, and no head bone
        {5, 4, 0x80001, 120.0f, false, 0.0f},    // a bending pose measures again
        {4, 40009, 0x60006, 80.0f, false, 0.0f}, // the giants always measure
    };
    uint32_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.sub << " " << std::hex << c.state);
        auto* entity = Add<EntityObjectClass>(c.kind, c.sub, ++id, c.state);
        ASSERT_NE(entity, nullptr);
        entity->position = Vector3(100.0f, 20.0f, 50.0f);
        entity->actor = std::make_unique<kit::LoadedActor>(entity);
        entity->actor->cachedHeadHeight = c.cachedHead;
        int x = 0, y = 0;
        ASSERT_EQ(CEntityInfoSpriteInWorldMgr::LabelPoint(*entity, x, y), c.placed);
        if (!c.placed) continue;
        int ex = 0, ey = 0;
        engine.Camera().ProjectToScreen(gfx::Vector3(100.0f, 20.0f + c.above, 50.0f), ex, ey);
        EXPECT_EQ(x, ex);
        EXPECT_EQ(y, ey);
    }
    // Behind the eye the head projects mirrored into the picture (a tag in the sky): no place.
    auto* behind = Add<EntityObjectClass>(5, 4, ++id, 0x60006);
    ASSERT_NE(behind, nullptr);
    behind->position = Vector3(100.0f, 20.0f, -2500.0f);
    behind->actor = std::make_unique<kit::LoadedActor>(behind);
    behind->actor->cachedHeadHeight = 120.0f;
    int x = 0, y = 0;
    EXPECT_FALSE(CEntityInfoSpriteInWorldMgr::LabelPoint(*behind, x, y));
    // A wolf just under the camera: its head below the picture's bottom edge, the point 100 over it
    // within the picture (a tag over bare ground): no place.
    auto* under = Add<EntityObjectClass>(4, 1, ++id, 0x20001);
    ASSERT_NE(under, nullptr);
    under->position = Vector3(0.0f, 0.0f, -1700.0f);
    under->actor = std::make_unique<kit::LoadedActor>(under);
    under->actor->cachedHeadHeight = 80.0f;
    int hx = 0, hy = 0;
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(0.0f, 80.0f, -1700.0f), hx, hy));
    ASSERT_GE(float(hy), engine.Camera().GetViewportHeight());
    ASSERT_TRUE(engine.Camera().ProjectToScreen(gfx::Vector3(0.0f, 180.0f, -1700.0f), x, y));
    ASSERT_LT(float(y), engine.Camera().GetViewportHeight());
    EXPECT_FALSE(CEntityInfoSpriteInWorldMgr::LabelPoint(*under, x, y));
}

// The idle action (a non-player character's or a monster's, due every half minute or so) plays its
// looping animation one round and the figure stands again: left looping, every NPC of a town was
// playing its idle for good a minute after the player came.
TEST_F(NpcEntities, TheIdleActionPlaysOneRoundAndTheFigureStandsAgain) {
    CNpc* npc = Add<CNpc>(5, 1, 1, 0x50002);
    NuvorMonsterClass* wolf = Add<NuvorMonsterClass>(4, 1, 2, 0x50002);
    ASSERT_TRUE(npc && wolf);
    for (EntityObjectClass* figure : {static_cast<EntityObjectClass*>(npc), static_cast<EntityObjectClass*>(wolf)}) {
        SCOPED_TRACE(figure->key.Kind());
        auto* actor = new kit::SwitchActor(figure);
        figure->actor.reset(actor);
        figure->categoryMask |= kCategoryAnimated;
        actor->loaded = true;
        actor->SetClipLength(2.0f);
        ASSERT_TRUE(actor->SetAnimation(0, true, 0));
        clock.StepTime = 0.5;
        auto* entity = static_cast<NetEntityClass2*>(figure);
        for (int step = 1; step < 4; ++step) {
            entity->Update();
            EXPECT_EQ(entity->GetState(), 0x50002u) << step;
        }
        entity->Update();  // the round's end
        entity->Update();
        EXPECT_EQ(entity->GetState(), 0x60006u);
    }
}

TEST_F(NpcEntities, QuestMarkAndShopGoodsFollowTheTemplate) {
    CNpc* npc = Add<CNpc>(5, 7, 1);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->GetQuestMark(), -1);
    for (int mark : {0, 1, 3, 2, -1}) {
        npc->SetQuestMark(mark);
        EXPECT_EQ(npc->GetQuestMark(), mark);
    }
    // Without a template or shop slots there are no goods.
    EXPECT_EQ(npc->EnsureShopGoods(), nullptr);
    EXPECT_EQ(npc->GetShopGoods(), nullptr);
}

TEST_F(NpcEntities, PetsAreMonstersAndSiegeBuildingsStayStill) {
    auto* pet = dynamic_cast<EntityObjectClass*>(Add<CPet>(27, 1, 1));
    auto* monster = dynamic_cast<EntityObjectClass*>(Add<NuvorMonsterClass>(4, 1, 2));
    ASSERT_TRUE(pet && monster);
    EXPECT_NE(dynamic_cast<CPet*>(pet), nullptr);
    EXPECT_NE(dynamic_cast<NuvorMonsterClass*>(pet), nullptr);
    EXPECT_EQ(dynamic_cast<CPet*>(monster), nullptr);

    CSiegeBuildingObject* building = Add<CSiegeBuildingObject>(50, 1, 3, 0x50002);
    ASSERT_NE(building, nullptr);
    StateId state{0x50002};
    EXPECT_TRUE(building->ProcessState(2, nullptr, &state));
    EXPECT_EQ(state.code, 0x50002u);
    EXPECT_EQ(building->GetState(), 0x50002u);
    building->name = "old";
    const EntityKey key = building->key;
    building->InitUnnamed(&key, "title", Vector3(1, 2, 3), Vector3(), Vector3(1, 1, 1), false, 0x50002);
    EXPECT_EQ(building->name, "");
    EXPECT_FLOAT_EQ(building->position.x, 1.0f);
}

}  // namespace
