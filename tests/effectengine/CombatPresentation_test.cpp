// What hits, skill fires and skill states show, on a running effect system whose catalogue holds
// ITEM, MONSTER and skill-phase rows, with the sounds they play.
#include "effectengine/CommandEffects.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "Network/NetCommand.h"
#include "app/state/ContentsManager.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/KavelEffectExternModule.h"
#include "support/EffectFiles.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "support/SoundFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds one catalogue row from numbers. Item rows have owner key 0 and are told apart by the
// owner text; monster and skill rows carry the template word or the skill number as key and leave
// the text empty.
GameEffectRow Row(uint32_t id, int32_t owner, int type, int subtype, const std::string& effect,
                  const std::string& ownerText = std::string()) {
    GameEffectRow row;
    row.id = id;
    row.ownerKey = owner;
    // The row holds type and subtype as text, so the table's own names for the numbers are used
    // and cannot drift from what it accepts.
    row.typeName = CGameEffectTable::GetTypeName(type);
    row.subTypeName = CGameEffectTable::GetSubTypeName(subtype);
    row.effectName = effect;
    row.ownerText = ownerText;
    return row;
}

// Makes an effect of one polygon with a single key of duration 5, long enough for it to be still
// on its list when a test looks.
kit::EffectRecord LongEffect(const std::string& name) {
    kit::EffectDefinitionRecord d;
    d.kind = kit::EffectKind::Polygon;
    d.headName = "SEP_Quad";
    kit::EffectKeyRecord k;
    k.duration = 5.0f;
    d.keys[1] = {k};
    kit::EffectRecord e;
    e.version = 2;
    e.name = name;
    e.definitions = {d};
    return e;
}

// The entity as the effects hold it.
const void* On(EntityObjectClass* e) { return e; }

// The effects of a list as (effect name, entity it stands on).
using Shown = std::vector<std::pair<std::string, const void*>>;
// Turns a list into pairs that can be compared. A null list counts as empty, and an effect without
// a template gives its own name.
Shown ShownBy(const CEntityEffectList* list) {
    Shown out;
    for (unsigned i = 0; list && i < list->GetCount(); ++i) {
        const CEffectInstance* effect = list->GetAt(i);
        out.emplace_back(effect->effectTemplate ? effect->effectTemplate->GetName() : effect->name, effect->owner);
    }
    return out;
}

// Runs the effect system on a recording engine with a small catalogue. A test calls Restart,
// presents a command, and then compares the effects on an entity's list and the sounds played
// since. An effect is kept on the list handed to the call but may stand on another entity, so both
// the name and the owner are compared.
class CombatPresentation : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        kit::SoundFolderBuilder folders(root);
        for (const char* name : {"weapon/dagger_01.wav", "weapon/dagger_02.wav", "weapon/dagger_cr.wav",
                                 "spell/3211_wm_manashield_f_mv.wav", "spell/1207_k_recoveryaura_f_mv.wav"})
            folders.Entity(name);
        std::vector<kit::EffectRecord> effects;
        // The catalogue rows below refer to these effects by name, so a new row needs its effect
        // in this list too.
        for (const char* name : {"Crit", "Ice", "Swing", "Bite", "Howl", "Fire", "End", "Active"})
            effects.push_back(LongEffect(name));
        root.WriteFile("data/KavelEffectFile.ebf", kit::EffectFileBytes(effects));
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/KavelClient").c_str()));
        engine.Camera().SetLookAt(0, 0, 0, 0, 0, 1);
        sound.Start();
        new KavelEffectExternModule();
        InitEffectSystem(engine.root.get(), nullptr, (root.Path() + "\\data").c_str(), 0, 0, 1);
        // Both monsters get the same two rows, and the skills compared with each other have rows
        // of the same subtype. A difference in what they show thus comes from the code and not
        // from the catalogue.
        for (const GameEffectRow& row :
             {Row(60, 0, kGameEffectItem, 27, "Crit", "IT_WEAPON_BASE"), Row(61, 0, kGameEffectItem, 30, "Ice", "IT_WEAPON_BASE"),
              Row(62, 0, kGameEffectItem, 24, "Swing", "IT_WEAPON_BASE"), Row(63, 0, kGameEffectItem, 25, "Swing", "IT_WEAPON_BASE"),
              Row(64, 510, kGameEffectMonster, 4, "Bite"), Row(65, 510, kGameEffectMonster, 7, "Howl"),
              Row(66, 0x2A, kGameEffectMonster, 4, "Bite"), Row(67, 0x2A, kGameEffectMonster, 7, "Howl"),
              Row(68, 32800, kGameEffectSkill, 12, "Fire"), Row(69, 32799, kGameEffectSkill, 12, "Fire"),
              Row(70, 16405, kGameEffectSkill, 17, "End"), Row(71, 77, kGameEffectSkill, 17, "End"),
              Row(72, 77, kGameEffectSkill, 12, "Active")})
            ASSERT_TRUE(CGameEffectTable::GetInstance()->FileRow(row)) << row.id;
        g_pSceneGraph = &world.Scene();
        // The checked cast gives null for an entity of another class, which the next line catches
        // before the pointer is used.
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).At(0, 0, 0).Insert(world.Scene()));
        ASSERT_NE(player, nullptr);
        GiveModel(player);
        g_pPlayerEntity = player;
        wolf = Monster(0x2A, 2);
        crab = Monster(510, 3);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        // The effect system is shut down while the scene and its entities still exist; they are
        // destroyed only after TearDown, with the fixture's members.
        ShutdownEffectSystem();
        g_pSceneGraph = nullptr;
    }
    NetEntityClass2* Monster(uint32_t templateWord, uint32_t id) {
        auto* m = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, templateWord, id).At(0, 0, 300).Insert(world.Scene()));
        if (m) GiveModel(m);
        return m;
    }
    void GiveModel(EntityObjectClass* e) {
        // An entity keeps the list it already has; only a missing one is made, with the entity as
        // its owner. The loaded model is one object shared by all entities.
        if (!e->effectList) e->effectList = std::make_unique<CEntityEffectList>(e);
        kit::GiveLoadedModel(e, &model);
    }
    // Empties the lists of the three standing entities and moves the sound mark to the present.
    // Entities that a test inserts itself are not cleared, and neither is hitSelfEffect.
    void Restart() {
        for (EntityObjectClass* e : {static_cast<EntityObjectClass*>(player), static_cast<EntityObjectClass*>(wolf),
                                     static_cast<EntityObjectClass*>(crab)})
            e->GetEffectList()->Clear();
        played = sound.Played().size();
    }
    std::vector<std::string> PlayedSince() const {
        const auto all = sound.Played();
        return std::vector<std::string>(all.begin() + std::min(played, all.size()), all.end());
    }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    kit::SoundRig sound{root};
    kit::EffectClock clock;
    kit::EntityWorld world;
    CContentsManager contents;
    NuvorActorInstance model;
    CPlayer* player = nullptr;
    NetEntityClass2 *wolf = nullptr, *crab = nullptr;
    size_t played = 0;
};

TEST_F(CombatPresentation, APlayersCriticalShowsTheSharedCriticalRowOrItsElementalStateAndSilentModeShowsNothing) {
    // The weapon kind decides the critical sound expected below, "weapon\dagger_cr.wav".
    player->weaponKind = 1;  // a dagger
    CEntityEffectList* list = player->GetEffectList();
    kit::NetCommandBuilder hit;
    hit.Attack(player->key).Target(wolf->key, 258, 90);

    Restart();
    // Mode 4 is the silent one: it returns -1 and leaves no effect on either list, no hit light
    // and no sound.
    EXPECT_EQ(PresentAttackHit(hit.Get(), list, 0, 4), -1);
    EXPECT_TRUE(ShownBy(list).empty());
    EXPECT_TRUE(ShownBy(wolf->GetEffectList()).empty());
    EXPECT_FALSE(wolf->hitLight.on);
    EXPECT_TRUE(PlayedSince().empty());

    Restart();
    PresentAttackHit(hit.Get(), list, 0, 1);
    // The effect is on the attacker's list but stands on the struck wolf.
    EXPECT_EQ(ShownBy(list), (Shown{{"Crit", On(wolf)}}));
    EXPECT_TRUE(wolf->hitLight.on);
    EXPECT_EQ(PlayedSince(), (std::vector<std::string>{"weapon\\dagger_cr.wav"}));

    // The ice state's row takes the critical row's place.
    player->GetSkillSlots().AddAffect(kit::MakeAffect(19074));
    Restart();
    PresentAttackHit(hit.Get(), list, 0, 1);
    // Exactly one effect is expected: the ice row is shown instead of the critical row, not beside
    // it.
    EXPECT_EQ(ShownBy(list), (Shown{{"Ice", On(wolf)}}));

    // A monster's critical shows the shared row at once, without a weapon sound.
    kit::NetCommandBuilder bite;
    bite.Attack(wolf->key).Target(player->key, 258, 90);
    Restart();
    PresentAttackHit(bite.Get(), wolf->GetEffectList(), 0, 1);
    const Shown shown = ShownBy(wolf->GetEffectList());
    // The monster may show effects of its own as well, so the pair is counted instead of comparing
    // the whole list.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::make_pair(std::string("Crit"), On(player))), 1);
    EXPECT_TRUE(PlayedSince().empty());
}

TEST_F(CombatPresentation, MonsterTemplate510ShowsItsHitButNoSelfEffect) {
    struct Case {
        NetEntityClass2* monster;
        bool self;
    } cases[] = {{wolf, true}, {crab, false}};
    for (const Case& c : cases) {
        kit::NetCommandBuilder bite;
        bite.Attack(c.monster->key).Target(player->key, 259, 90);
        Restart();
        // Restart leaves this pointer alone, so it is cleared here; otherwise an older value could
        // pass for an effect of this hit.
        c.monster->hitSelfEffect = nullptr;
        PresentAttackHit(bite.Get(), c.monster->GetEffectList(), 0, 1);
        const Shown shown = ShownBy(c.monster->GetEffectList());
        const std::pair<std::string, const void*> onTarget{"Bite", On(player)}, onSelf{"Howl", On(c.monster)};
        EXPECT_EQ(std::count(shown.begin(), shown.end(), onTarget), 1) << c.monster->key.type;
        // Template 510 has a "Howl" row in the catalogue just as the wolf does, so its absence
        // comes from the template and not from a missing row.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), onSelf), c.self ? 1 : 0) << c.monster->key.type;
        EXPECT_EQ(c.monster->hitSelfEffect != nullptr, c.self) << c.monster->key.type;
    }
}

TEST_F(CombatPresentation, Firing32800LandsOnTheTargetAnd32799OnTheCaster) {
    struct Case {
        uint16_t skill;
        // On converts to the base class before the type is dropped. With several bases a derived
        // pointer may hold another address, and comparing untyped pointers would then fail.
        const void* on;
    } cases[] = {{32800, On(wolf)}, {32799, On(player)}};
    for (const Case& c : cases) {
        kit::NetCommandBuilder fire;
        fire.Cast(player->key, c.skill, 4);
        // The wolf is the target for both skills, so only the skill number decides where the
        // effect lands.
        fire.Get()->cast.primaryTarget = wolf->key;
        Restart();
        PresentSkillFire(fire.Get(), player->GetEffectList());
        EXPECT_EQ(ShownBy(player->GetEffectList()), (Shown{{"Fire", c.on}})) << c.skill;
    }
}

TEST_F(CombatPresentation, TheEndOf16405StartsItsEffectWhereOtherSkillsStopTheirActiveRow) {
    Restart();
    // The last argument is the phase, and 1 is the end. The call returns -1 although it starts an
    // effect, so the list has to be checked.
    EXPECT_EQ(PresentSkillState(player->key, EntityKey(), 16405, 1), -1);
    EXPECT_EQ(ShownBy(player->GetEffectList()), (Shown{{"End", On(player)}}));

    // Skill 77's end starts nothing and finishes its running active row.
    Restart();
    GameEffectInfo active;
    ASSERT_TRUE(FindSkillEffect(77, 12, active));
    // The active row is started by hand, so that the end of skill 77 has something running to
    // finish.
    ASSERT_GE(CreateEffectByName(player, 0, active, player->GetEffectList(), nullptr, 0), 0);
    PresentSkillState(player->key, EntityKey(), 77, 1);
    // The end does not remove the effect at once: it is still listed here and goes away over the
    // next updates. The "End" row of skill 77 is not shown.
    EXPECT_EQ(ShownBy(player->GetEffectList()), (Shown{{"Active", On(player)}}));
    // Twenty steps of 0.2 make 4, less than the key duration of 5, so the list empties because the
    // effect was told to finish and not because it ran out.
    for (int frame = 0; frame < 20 && player->GetEffectList()->GetCount() > 0; ++frame) {
        clock.Advance(0.2);
        player->GetEffectList()->Update(1.0f);
    }
    EXPECT_EQ(player->GetEffectList()->GetCount(), 0u);
}

TEST_F(CombatPresentation, AReleasedSkillStatePlaysTheReleaseVoiceAndNotTheBeginningsVoice) {
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    ASSERT_TRUE(table->FileRow(Row(73, 281, kGameEffectSkill, 12, "Active")));
    ASSERT_TRUE(table->FileRow(Row(74, 170, kGameEffectSkill, 12, "Active")));
    ASSERT_TRUE(table->FileRow(Row(75, 170, kGameEffectSkill, 14, "Active")));
    auto* priest = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x280, 5).Insert(world.Scene()));
    auto* knight = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x180, 6).Insert(world.Scene()));
    ASSERT_TRUE(priest && knight);
    contents.RegisterContent(85, 0, TAG_1_0_0_0, -1);  // the built-in voice tables
    GiveModel(priest);
    GiveModel(knight);
    // The two new entities are not cleared by this; what counts here is the sound mark, as only
    // sounds are compared below.
    Restart();
    // Phase 4 is the release. Word 0x280 makes the type word 0x30280, which has a release voice
    // for skill 281.
    PresentSkillState(priest->key, EntityKey(), 281, 4);
    EXPECT_EQ(PlayedSince(), (std::vector<std::string>{"spell\\3211_wm_manashield_f_mv.wav"}));
    // Skill 170's voice belongs to its affect's beginning (phase 6), not to its release.
    Restart();
    PresentSkillState(knight->key, EntityKey(), 170, 4);
    EXPECT_TRUE(PlayedSince().empty());
    Restart();
    PresentSkillState(knight->key, EntityKey(), 170, 6);
    EXPECT_EQ(PlayedSince(), (std::vector<std::string>{"spell\\1207_k_recoveryaura_f_mv.wav"}));
}

}  // namespace
