// The effects put together in code: straight hit rows, meteo showers, the arrow render queue, the
// skill hit effects and the elemental buff rows of a player's hands.
#include "effectengine/SpecialEffects.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "Network/NetCommand.h"
#include "app/state/ContentsManager.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/KavelEffectExternModule.h"
#include "effectengine/WeaponItemEffects.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/EffectFiles.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Type and subtype go in as numbers and are stored as the table's own names for them. The owner is
// the skill number for skill rows; item rows pass 0 and set ownerText afterwards. The id can be
// found again in the upper 16 bits of the handle of an effect started from the row.
GameEffectRow CatalogueRow(uint32_t id, int32_t owner, int type, int subtype, const std::string& effect) {
    GameEffectRow row;
    row.id = id;
    row.ownerKey = owner;
    row.typeName = CGameEffectTable::GetTypeName(type);
    row.subTypeName = CGameEffectTable::GetSubTypeName(subtype);
    row.effectName = effect;
    return row;
}

// A single polygon definition with one key of 0.1 s. The effect goes on past that key: the weapon
// test lets 2 s pass and still finds it running, so an effect that is gone was stopped and did not
// just run out.
kit::EffectRecord LoopingEffect(const std::string& name) {
    kit::EffectDefinitionRecord d;
    d.kind = kit::EffectKind::Polygon;
    d.headName = "SEP_Quad";
    kit::EffectKeyRecord k;
    k.duration = 0.1f;
    d.keys[1] = {k};
    kit::EffectRecord e;
    e.version = 2;
    e.name = name;
    e.definitions = {d};
    return e;
}

// A player and a monster on a running effect system whose catalogue the test fills.
class SpecialEffects : public ::testing::Test {
protected:
    // The order matters: the effect file has to be on disk before InitEffectSystem is given its
    // directory, and the engine has to run before its root is passed on. A failed ASSERT_ here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        root.WriteFile("data/KavelEffectFile.ebf", kit::EffectFileBytes({LoopingEffect("Hit"), LoopingEffect("Blaze")}));
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/KavelClient").c_str()));
        engine.Camera().SetLookAt(0, 0, 0, 0, 0, 1);
        new KavelEffectExternModule();
        InitEffectSystem(engine.root.get(), nullptr, (root.Path() + "\\data").c_str(), 0, 0, 1);
        g_pSceneGraph = &world.Scene();
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).At(0, 0, 0).Insert(world.Scene()));
        ASSERT_NE(player, nullptr);
        GiveModel(player);
        g_pPlayerEntity = player;
        monster = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, 0x2A, 2).At(0, 0, 1000).Insert(world.Scene()));
        ASSERT_NE(monster, nullptr);
        GiveModel(monster);
    }
    // Members outlive TearDown, so the effect system is shut down while the engine, the entities
    // and their effect lists still exist.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        ShutdownEffectSystem();
        g_pSceneGraph = nullptr;
    }
    // A loaded model without a skeleton, and an effect list.
    void GiveModel(EntityObjectClass* e) {
        // An effect list that the entity already has is kept, along with whatever it holds.
        if (!e->effectList) e->effectList = std::make_unique<CEntityEffectList>(e);
        kit::GiveLoadedModel(e, &model);
    }
    // The ASSERT_ inside leaves this helper only. A row that cannot be filed marks the test as
    // failed, yet the test goes on.
    void File(const GameEffectRow& row) { ASSERT_TRUE(CGameEffectTable::GetInstance()->FileRow(row)); }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    kit::EffectClock clock;
    kit::EntityWorld world;
    NuvorActorInstance model;
    CPlayer* player = nullptr;
    NetEntityClass2* monster = nullptr;
};

// With an interval of 0 nothing has to be waited for, so each Update makes one hit until hitCount
// is reached. The seventh call finds none left, returns false and drops flag1.
TEST_F(SpecialEffects, AStraightEffectOfModeSixPlacesTenPointsAndHitsOncePerUpdate) {
    File(CatalogueRow(40, 189, kGameEffectSkill, 23, "Hit"));
    CStraightEffect straight;
    straight.skill = 189;
    straight.flag1 = straight.flag2 = 1;
    straight.Start(gfx::Vector3(0, 0, 0), gfx::Vector3(1000, 0, 0), 600.0f, 6);
    EXPECT_EQ(straight.hitCount, 6u);
    EXPECT_EQ(straight.interval, 0.0);
    for (unsigned i = 0; i < CStraightEffect::kPoints; ++i) {
        // 1, 101, ... 901 along the direction, scattered by at most 30.
        EXPECT_NEAR(straight.points[i].x, 100.0f * float(i) + 1.0f, 30.01f) << i;
        EXPECT_NEAR(straight.points[i].z, 0.0f, 30.01f) << i;
        EXPECT_FLOAT_EQ(straight.points[i].y, 0.0f);  // no terrain: the ground is at 0
    }
    const unsigned before = player->GetEffectList()->GetCount();
    for (uint32_t k = 1; k <= 6; ++k) {
        clock.Advance(0.016);  // a frame
        EXPECT_TRUE(straight.Update());
        EXPECT_EQ(straight.hitsDone, k);
    }
    // The effect was given points but no entity, and its hits still end up in the list of the
    // local player, one instance per hit.
    EXPECT_EQ(player->GetEffectList()->GetCount(), before + 6);
    EXPECT_FALSE(straight.Update());
    EXPECT_EQ(straight.flag1, 0);
}

// Hits fall due by elapsed time, not by the number of updates. At 1.5 s none is due; at 4.5 s two
// whole intervals of 2 s have passed, and one Update makes both hits. Nothing is left after that,
// so the next call returns false.
TEST_F(SpecialEffects, AStraightEffectOfModeTwoWaitsTwoSecondsAndCatchesUp) {
    File(CatalogueRow(40, 189, kGameEffectSkill, 23, "Hit"));
    CStraightEffect straight;
    straight.skill = 189;
    straight.flag1 = straight.flag2 = 1;
    straight.Start(gfx::Vector3(0, 0, 0), gfx::Vector3(0, 0, 1000), 600.0f, 2);
    EXPECT_EQ(straight.interval, 2.0);
    clock.Advance(1.5);
    EXPECT_TRUE(straight.Update());
    EXPECT_EQ(straight.hitsDone, 0u);
    clock.Advance(3.0);  // 4.5 s since the last hit: two are due
    EXPECT_TRUE(straight.Update());
    EXPECT_EQ(straight.hitsDone, 2u);
    EXPECT_FALSE(straight.Update());
}

// The speed changes before the drop moves: the first update falls by 85 + 4 = 89, to 1111. Eleven
// updates fall by 11 x 85 + 4 x 66 = 1199 and leave it at 1; the twelfth takes it through the
// ground. Moving before accelerating would leave it at 45 after eleven.
TEST_F(SpecialEffects, AMeteoDropFallingFrom1200LandsAtItsTwelfthUpdate) {
    auto* falling = new CEffectInstance();
    ASSERT_TRUE(player->GetEffectList()->Add(falling, false));
    CMeteoEffect meteo;
    meteo.flag1 = meteo.flag2 = 1;
    meteo.acceleration = -4.0f;
    MeteoDrop drop;
    drop.position = gfx::Vector3(0, 1200, 0);
    drop.speed = -85.0f;
    drop.active = 1;
    drop.instance = falling;
    meteo.drops.push_back(drop);
    // The drop is put in by hand and Start is not called, so the time of the last update has to be
    // set here. The clock then stands still through the loop: the fall is counted in updates.
    meteo.lastUpdate = EffectTimeNow();
    for (int update = 1; update <= 11; ++update) {
        EXPECT_TRUE(meteo.Update());
        ASSERT_EQ(meteo.drops.size(), 1u) << update;
    }
    EXPECT_NEAR(meteo.drops[0].position.y, 1.0f, 0.01f);
    EXPECT_TRUE(meteo.Update());
    EXPECT_TRUE(meteo.drops.empty());
    EXPECT_FALSE(meteo.Update());  // every drop landed
    // A shower started by the synthesizer without a local player has no drops and ends at once.
    g_pPlayerEntity = nullptr;
    CMeteoEffect empty;
    empty.Start(0, 0, 0, 8);
    EXPECT_TRUE(empty.drops.empty());
    EXPECT_FALSE(empty.Update());
}

// Counts its Render calls in place of drawing, which makes visible how often the queue reaches an
// arrow.
struct CountingArrow : UFO_Entity {
    int rendered = 0;
    void Render() override { ++rendered; }
};

// The queue does not merge duplicates, so an arrow added twice is rendered twice. The address of
// an int is reported and left out, which is why the count is 2 and not 3. Drawing empties the
// queue: an arrow has to be added again for each frame in which it should appear.
TEST_F(SpecialEffects, TheArrowQueueDrawsWhatWasQueuedOnceAndRefusesUnknownPointers) {
    kit::BugReportRecorder reports;
    CountingArrow arrow;
    EffectSynthesizer::AddArrow(&arrow);
    EffectSynthesizer::AddArrow(&arrow);
    int notAnArrow = 0;
    EffectSynthesizer::AddArrow(reinterpret_cast<UFO_Entity*>(&notAnArrow));
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "Arrow Bad Pointer");
    EXPECT_EQ(EffectSynthesizer::QueuedArrowCount(), 2u);
    EffectSynthesizer::RenderArrows();
    EXPECT_EQ(arrow.rendered, 2);
    EXPECT_EQ(EffectSynthesizer::QueuedArrowCount(), 0u);
    EffectSynthesizer::RenderArrows();
    EXPECT_EQ(arrow.rendered, 2);
}

TEST_F(SpecialEffects, SkillHitEffectsAndTheirStraightExceptions) {
    File(CatalogueRow(41, 319, kGameEffectSkill, 23, "Hit"));
    File(CatalogueRow(42, 77, kGameEffectSkill, 23, "Hit"));
    CEntityEffectList* struck = monster->GetEffectList();
    // Skill 319 has the same kind of row as 77 and still starts nothing, so the -1 comes from the
    // skill number and not from a missing row.
    EXPECT_EQ(EffectSynthesizer::StartSkillHitEffect(319, player, monster), -1);
    EXPECT_EQ(struck->GetCount(), 0u);
    EXPECT_EQ(EffectSynthesizer::StartSkillHitEffect(77, player, monster), 1);
    EXPECT_EQ(struck->GetCount(), 1u);
    for (int skill : {189, 1101}) {
        const unsigned specials = player->GetEffectList()->GetSpecialCount();
        // The -1 does not mean that nothing happened: these skills add a special effect to the
        // attacker's list instead of an instance to the target's. No row is filed for either of
        // them here.
        EXPECT_EQ(EffectSynthesizer::StartSkillHitEffect(skill, player, monster), -1) << skill;
        EXPECT_EQ(player->GetEffectList()->GetSpecialCount(), specials + 1) << skill;
    }
    // Kinds outside 1-4, or a straight effect without a target, make nothing.
    const unsigned specials = player->GetEffectList()->GetSpecialCount();
    EffectSynthesizer::CreateSpecialEffect(189, 5, 0, 0, 0, player->GetEffectList(), player, monster);
    EffectSynthesizer::CreateSpecialEffect(189, 2, 0, 0, 0, player->GetEffectList(), player, nullptr);
    EXPECT_EQ(player->GetEffectList()->GetSpecialCount(), specials);
}

TEST_F(SpecialEffects, StruckEffectsStopAtTheFirstUnknownTarget) {
    File(CatalogueRow(43, 77, kGameEffectSkill, 23, "Hit"));
    NetEntityClass2* third = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, 0x2A, 3).At(0, 0, 500).Insert(world.Scene()));
    GiveModel(third);
    kit::NetCommandBuilder b;
    b.Attack(player->key, 77).Target(monster->key, 257, 50).Target(EntityKey(0x40001, 404), 257, 50).Target(third->key, 257, 50);
    // The entries are handled in order and the second key belongs to no entity. The monster before
    // it keeps the effect it was given, the third target gets none, and the result is -1 although
    // one effect was started.
    EXPECT_EQ(StartSkillStruckEffects(b.Get(), nullptr), -1);
    EXPECT_EQ(monster->GetEffectList()->GetCount(), 1u);
    EXPECT_EQ(third->GetEffectList()->GetCount(), 0u);
}

// Of the modes sent here, 4 starts the row, 1 stops it and 6 does nothing. The result is true even
// for events that change nothing, so it cannot be used to tell whether an effect was started.
TEST_F(SpecialEffects, ElementalBuffEventsStartAndStopTheNoWeaponRow) {
    GameEffectRow blaze = CatalogueRow(50, 0, kGameEffectItem, 28, "Blaze");
    blaze.ownerText = "IT_WEAPON_NO";
    File(blaze);
    CEntityEffectList* list = player->GetEffectList();
    EXPECT_TRUE(ApplyElementalSkillEvent({player->key, 19073, 4}));
    EXPECT_EQ(list->GetCount(), 1u);
    // Other modes and other entities change nothing.
    EXPECT_TRUE(ApplyElementalSkillEvent({player->key, 19073, 6}));
    EXPECT_TRUE(ApplyElementalSkillEvent({monster->key, 19073, 4}));
    EXPECT_EQ(monster->GetEffectList()->GetCount(), 0u);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_TRUE(ApplyElementalSkillEvent({player->key, 19073, 1}));
    // A stopped effect needs some updates before it leaves the list. Up to 10 steps of 0.2 s are
    // allowed, and an effect that never ends fails at the check below.
    for (int frame = 0; frame < 10 && list->GetCount() > 0; ++frame) {
        clock.Advance(0.2);
        list->Update(1.0f);
    }
    EXPECT_EQ(list->GetCount(), 0u);
    // Race 0x4000 players show no elemental rows at all; without a buff there is none to show.
    EXPECT_EQ(ShowElementalEffectWithoutWeapon(player, false), -1);
    auto* other = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x4001, 9).Insert(world.Scene()));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(ShowElementalEffectWithoutWeapon(other, false), -1);
    EXPECT_EQ(ShowElementalEffectWithoutWeapon(other, true), -1);
}

// A weapon leaving the hands under an elemental buff, removed from its slot or taken off by another
// player's equipment change, gives the bare hands' row of the buff in place of the weapon's.
TEST_F(SpecialEffects, AWeaponLeavingTheHandsUnderAnElementalBuffShowsTheBareHandsRow) {
    GameEffectRow bare = CatalogueRow(50, 0, kGameEffectItem, 28, "Blaze");
    bare.ownerText = "IT_WEAPON_NO";
    File(bare);
    GameEffectRow sword = CatalogueRow(51, 0, kGameEffectItem, 28, "Hit");
    sword.ownerText = "IT_WEAPON_TWOHAND_SWORD";
    File(sword);
    ASSERT_TRUE(player->skillSlots.AddAffect(kit::MakeAffect(19073)));
    CWeaponScript script;
    // Type 5 is what leads the item to the IT_WEAPON_TWOHAND_SWORD row; in the next test 3 leads
    // to the club's and 1 to the dagger's.
    script.attributes.Set(IAT_ITEM_TYPE, 5);
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    CEntityEffectList* list = player->GetEffectList();
    // The names of the effects still running once the stopped ones had time to end.
    auto running = [&] {
        for (int frame = 0; frame < 10; ++frame) {
            clock.Advance(0.2);
            list->Update(1.0f);
        }
        std::vector<std::string> names;
        for (unsigned i = 0; i < list->GetCount(); ++i) names.push_back(list->GetAt(i)->effectTemplate->name);
        return names;
    };
    using Names = std::vector<std::string>;

    auto* removed = new NuvorItem(NuvorID2(0x280001, 1), &script);
    ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, 5, removed, nullptr));
    // Putting the sword in is followed by a refresh made by hand. After the removals below none is
    // called, so there the change to the bare hands' row has to come from the slot manager's own
    // calls.
    UpdateElementalWeaponEffect(player, false);
    EXPECT_EQ(running(), Names{"Hit"});
    slots->ClearSlotItem(removed, __LINE__, __FILE__, nullptr);
    // ClearSlotItem takes the item out of its slot without deleting it, so the test has to release
    // it.
    std::unique_ptr<NuvorItem> gone(removed);
    EXPECT_EQ(running(), Names{"Blaze"});

    ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, 5, new NuvorItem(NuvorID2(0x280001, 2), &script),
                               nullptr));
    UpdateElementalWeaponEffect(player, false);
    EXPECT_EQ(running(), Names{"Hit"});
    slots->TakeOffEquipment(5);
    EXPECT_EQ(running(), Names{"Blaze"});
    // An item leaving the bags leaves the hands' row as it runs.
    auto* potion = new NuvorItem(NuvorID2(0x280003, 3), &script);
    ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kMainInven, 0, potion, nullptr));
    const CEffectInstance* shown = list->GetAt(0);
    slots->DeleteSlotItem(potion, __LINE__, __FILE__, nullptr);
    ASSERT_EQ(list->GetCount(), 1u);
    // Compares the instances and not the names: a row stopped and started again would show the
    // same name while its effect visibly began anew.
    EXPECT_EQ(list->GetAt(0), shown);
}

TEST_F(SpecialEffects, ASecondHandDaggerTakesTheDivideRowOfTheBuff) {
    CContentsManager contents;
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    contents.RegisterContent(59, 1, TAG_1_0_0_0, -1);
    auto row = [&](uint32_t id, const char* weapon, int subtype, const char* effect) {
        GameEffectRow r = CatalogueRow(id, 0, kGameEffectItem, subtype, effect);
        r.ownerText = weapon;
        File(r);
    };
    row(60, "IT_WEAPON_ONEHAND_CLUB", 28, "Blaze");
    row(61, "IT_WEAPON_DAGGER", 28, "Hit");  // the main hand's blazing row
    // This row names the same effect as 61, so the effect's name cannot show which of the two was
    // started; the row id has to.
    row(62, "IT_WEAPON_DAGGER", 29, "Hit");  // its second-hand (DIVIDE) row
    CItemScript club, dagger;
    club.attributes.Set(IAT_ITEM_TYPE, 3);
    dagger.attributes.Set(IAT_ITEM_TYPE, 1);
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, 5, new NuvorItem(NuvorID2(0x280001, 1), &club), nullptr));
    ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, 6, new NuvorItem(NuvorID2(0x280002, 2), &dagger), nullptr));
    ASSERT_TRUE(player->skillSlots.AddAffect(kit::MakeAffect(19073)));
    CEntityEffectList* list = player->GetEffectList();
    // The upper half of a handle is the id of its row: 62 gives handles from 0x3E0000 on. The set
    // tells which rows run, not how many instances each of them has.
    auto groups = [&] {
        std::set<int> out;
        for (unsigned i = 0; i < list->GetCount(); ++i) out.insert(list->GetAt(i)->handle >> 16);
        return out;
    };
    // The refresh and the buff's start both light the club's row and the dagger's DIVIDE row.
    list->Clear();
    UpdateElementalWeaponEffect(player, false);
    // Row 61 must be missing: the dagger is in slot 6, the second hand, and the blazing row of its
    // type is meant for the main hand, which holds the club.
    EXPECT_EQ(groups(), (std::set<int>{60, 62}));
    list->Clear();
    EXPECT_TRUE(ApplyElementalSkillEvent({player->key, 19073, 4}));
    EXPECT_EQ(groups(), (std::set<int>{60, 62}));
}

}  // namespace
