// The player's weapon trails: the definitions the synthesizer chooses (the energy rows with content
// 211, the item rows and built-in bones without), the "##" split into a right and a left trail, and
// the trail's own sampling and strip; and the arrows an entity owns, the etc-effect report.
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect.h"
#include "app/state/ContentsManager.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/KavelEffectExternModule.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/EffectFiles.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace weapon_trails_test {

// The item type value the effect rows know as IT_WEAPON_ONEHAND_SWORD; a sword whose script
// carries it is matched by the rows that Row() files.
constexpr int kSword = 2;

// Gives each test an effect system with a catalogue it fills itself, a scene to put players in and
// one sword script. Tests go in a fixed order: set content 211, file a definition and the row
// naming it, arm a player, then call UpdateWeaponTrails and read the result from the player's two
// trails.
class WeaponTrails : public ::testing::Test {
protected:
    // Order matters here. The effect file and the trail texture are on disk before the engine and
    // the effect system start, and the catalogue is fetched only after InitEffectSystem. The null
    // check stops a test before its helpers go through the table pointer.
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        root.WriteFile("data/KavelEffectFile.ebf", kit::EffectFileBytes({}));
        kit::DdsDesc texture;
        root.WriteFile("bitmaps/effect/trail.qtx", kit::QtxFile(texture));
        ASSERT_TRUE(engine.Start(nullptr, root.Path().c_str()));
        new KavelEffectExternModule();
        InitEffectSystem(engine.root.get(), nullptr, (root.Path() + "\\data").c_str(), 0, 0, 1);
        table = CGameEffectTable::GetInstance();
        ASSERT_NE(table, nullptr);
        g_pSceneGraph = &world.Scene();
        swordScript.attributes.Set(IAT_ITEM_TYPE, kSword);
    }
    // Runs before the fixture's members are destroyed, so the effect system shuts down while the
    // engine and the world still exist. The global scene pointer is cleared here because the scene
    // it points to dies with the world member soon after.
    void TearDown() override {
        ShutdownEffectSystem();
        g_pSceneGraph = nullptr;
    }
    // Uses EXPECT rather than ASSERT because a gtest ASSERT can't return from a function that
    // yields a value. If the built entity is no CPlayer, the failure is recorded and the caller
    // receives null.
    CPlayer* Player(uint32_t subType, uint32_t id) {
        auto* player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, subType, id).Insert(world.Scene()));
        EXPECT_NE(player, nullptr);
        return player;
    }
    // Puts a sword into equipment slot 5, the weapon slot the trails are chosen from. All swords
    // made here point at the one swordScript, so changing its item type changes every sword
    // already worn. A failed ASSERT leaves only this helper, not the test that called it.
    void Arm(CPlayer* player) {
        NuvorItemSlotManager* slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        auto* sword = new NuvorItem(NuvorID2(0x280001, 1), &swordScript);
        ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, 5, sword, nullptr));
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // A trail definition filed in the catalogue under name.
    ProgramaticEffectDef* Definition(const std::string& name, const std::string& first, const std::string& second) {
        // Filing a name a second time replaces the entry, so a pointer returned for the earlier
        // definition must not be used afterwards. The raw pointer is taken before the move, since
        // def is empty after it.
        auto def = std::make_unique<ProgramaticEffectDef>();
        def->name = name;
        def->texts[0] = first;
        def->texts[1] = second;
        def->texts[2] = "trail.qtx";
        def->values[0] = def->values[1] = 1;
        ProgramaticEffectDef* kept = def.get();
        table->GetProgEffects()[name] = std::move(def);
        return kept;
    }
    // Takes type and subtype as numbers but files them as the table's own names for them. The
    // owner is fixed to the one-handed sword, so a row for another weapon has to be built by hand.
    void Row(uint32_t id, int type, int subtype, const std::string& effect) {
        GameEffectRow row;
        row.id = id;
        row.ownerText = "IT_WEAPON_ONEHAND_SWORD";
        row.typeName = CGameEffectTable::GetTypeName(type);
        row.subTypeName = CGameEffectTable::GetSubTypeName(subtype);
        row.effectName = effect;
        ASSERT_TRUE(table->FileRow(row));
    }

    CContentsManager contents;
    kit::TempDataRoot root;
    kit::EngineReportRecorder engineReports;
    kit::RecordingEngine engine;
    kit::EffectClock clock;
    kit::EntityWorld world;
    CGameEffectTable* table = nullptr;
    CItemScript swordScript;
};

TEST_F(WeaponTrails, WithContent211TheHashesSplitTheBonesIntoARightAndALeftTrail) {
    Content(211, true);
    // No energy row for the class: the weapon kind's fallback row (subtype 136) names the trail.
    Row(60, kGameEffectEnergy, 136, "Twin");
    const ProgramaticEffectDef* own = Definition("Twin", "R_tip##L_tip", "R_base##L_base");
    CPlayer* player = Player(0x80, 1);
    Arm(player);
    // The trail pointers read below stay in use across later updates, because the trails belong to
    // the player and an update only changes the definition inside them. Definitions are therefore
    // asked for anew after each update.
    EXPECT_EQ(EffectSynthesizer::UpdateWeaponTrails(player), 1);
    S_ProgramaticEffect* right = player->GetWeaponTrail(0);
    S_ProgramaticEffect* left = player->GetWeaponTrail(1);
    ASSERT_NE(right->GetDefinition(), nullptr);
    ASSERT_NE(left->GetDefinition(), nullptr);
    EXPECT_EQ(right->GetDefinition()->texts[0], "R_tip");
    EXPECT_EQ(right->GetDefinition()->texts[1], "R_base");
    EXPECT_EQ(left->GetDefinition()->texts[0], "L_tip");
    EXPECT_EQ(left->GetDefinition()->texts[1], "L_base");
    EXPECT_TRUE(left->IsActive());
    EXPECT_EQ(right->GetOwner(), player);
    EXPECT_EQ(left->GetOwner(), player);
    EXPECT_TRUE(right->HasTexture());
    // The trails hold copies: the catalogue's own names are untouched.
    EXPECT_NE(right->GetDefinition(), own);
    EXPECT_EQ(own->texts[0], "R_tip##L_tip");

    // Nothing before the hashes leaves the right bone empty; long halves are kept whole.
    const std::string longHalf(120, 'b');
    // Replaces the entry that own points to, so own is not read from here on. Each text is split
    // by itself: "##" plus 120 letters gives an empty right half and all 120 letters on the left,
    // while "base", having no hashes, goes whole to the right and leaves the left empty. One split
    // text is enough to keep the left trail.
    Definition("Twin", "##" + longHalf, "base");
    EffectSynthesizer::UpdateWeaponTrails(player);
    EXPECT_EQ(right->GetDefinition()->texts[0], "");
    EXPECT_EQ(left->GetDefinition()->texts[0], longHalf);
    EXPECT_EQ(right->GetDefinition()->texts[1], "base");
    EXPECT_EQ(left->GetDefinition()->texts[1], "");

    // No hashes: no left trail, and its active flag goes.
    Definition("Twin", "tip", "base");
    EffectSynthesizer::UpdateWeaponTrails(player);
    EXPECT_EQ(right->GetDefinition()->texts[0], "tip");
    EXPECT_EQ(left->GetDefinition(), nullptr);
    EXPECT_FALSE(left->IsActive());
}

TEST_F(WeaponTrails, Without211TheItemRowsTrailGetsTheBuiltInBonesOnACopy) {
    Content(211, false);
    Row(61, kGameEffectItem, 43, "Blade");
    const ProgramaticEffectDef* own = Definition("Blade", "x", "y");
    CPlayer* plain = Player(0x80, 2);
    Arm(plain);
    EffectSynthesizer::UpdateWeaponTrails(plain);
    // This pointer is good only until the next update, which frees the copy; the check after the
    // second call goes through the trail again for that reason.
    const ProgramaticEffectDef* right = plain->GetWeaponTrail(0)->GetDefinition();
    ASSERT_NE(right, nullptr);
    EXPECT_NE(right, own);
    EXPECT_EQ(right->texts[0], "W_handarm_bon01");
    EXPECT_EQ(right->texts[1], "W_handarm_bon02");
    EXPECT_EQ(own->texts[0], "x");  // the catalogue is never rewritten
    EXPECT_FALSE(plain->GetWeaponTrail(1)->IsActive());
    // A second call frees the first copy and takes a new one.
    EffectSynthesizer::UpdateWeaponTrails(plain);
    EXPECT_EQ(plain->GetWeaponTrail(0)->GetDefinition()->texts[0], "W_handarm_bon01");

    // Race 0x1000 with a two-handed sword (kind 5): a left trail on the third and fourth bones.
    swordScript.attributes.Set(IAT_ITEM_TYPE, 5);
    GameEffectRow twoHanded;
    twoHanded.id = 62;
    twoHanded.ownerText = "IT_WEAPON_TWOHAND_SWORD";
    twoHanded.typeName = CGameEffectTable::GetTypeName(kGameEffectItem);
    twoHanded.subTypeName = CGameEffectTable::GetSubTypeName(43);
    twoHanded.effectName = "Blade";
    ASSERT_TRUE(table->FileRow(twoHanded));
    CPlayer* twin = Player(0x1000, 3);
    Arm(twin);
    EffectSynthesizer::UpdateWeaponTrails(twin);
    ASSERT_NE(twin->GetWeaponTrail(1)->GetDefinition(), nullptr);
    EXPECT_EQ(twin->GetWeaponTrail(1)->GetDefinition()->texts[0], "W_handarm_bon03");
    EXPECT_EQ(twin->GetWeaponTrail(1)->GetDefinition()->texts[1], "W_handarm_bon04");
    EXPECT_TRUE(twin->GetWeaponTrail(1)->IsActive());

    // Taking the weapon off stops both trails.
    twin->GetItemSlotManager()->ClearSlot(NuvorItemSlotManager::kEquipmentInven, 5);
    EffectSynthesizer::UpdateWeaponTrails(twin);
    EXPECT_EQ(twin->GetWeaponTrail(0)->GetDefinition(), nullptr);
    EXPECT_EQ(twin->GetWeaponTrail(1)->GetDefinition(), nullptr);
    EXPECT_FALSE(twin->GetWeaponTrail(0)->IsActive());
}

TEST_F(WeaponTrails, TheTrailKeepsFivePointsPerEdgeAndBuildsItsStripFromThree) {
    CPlayer* player = Player(0x80, 4);
    NuvorActorInstance model;
    player->effectList = std::make_unique<CEntityEffectList>(player);
    kit::GiveLoadedModel(player, &model);
    player->position = Vector3(100, 0, 0);
    S_ProgramaticEffect trail;
    // The same object is offered twice. The refused Init leaves the trail empty and the definition
    // untouched, so it can be changed and passed again; the accepted one is held as that very
    // pointer, unlike the copies UpdateWeaponTrails makes.
    auto* def = new ProgramaticEffectDef();
    def->texts[0] = "W_handarm_bon01";
    def->texts[1] = "W_handarm_bon02";
    def->effectKind = 1;
    trail.Init(def, "trail.qtx");  // not a plain trail: refused
    EXPECT_EQ(trail.GetDefinition(), nullptr);
    def->effectKind = 0;
    trail.Init(def, "trail.qtx");
    ASSERT_EQ(trail.GetDefinition(), def);
    ASSERT_TRUE(trail.HasTexture());
    trail.SetOwner(player);
    trail.Update();  // not active: nothing sampled
    EXPECT_TRUE(trail.GetEdge(0).empty());
    // Passing true empties the edges and also makes the trail active, which is why the same Update
    // call samples from here on.
    trail.ClearPoints(true);
    // Six updates against a limit of five: the strip is first built at the third, when each edge
    // has three points, and the sixth sample leaves the edges at five instead of growing them.
    for (int i = 1; i <= 6; ++i) {
        trail.Update();
        EXPECT_EQ(trail.IsBuilt(), i >= 3) << i;
    }
    EXPECT_EQ(trail.GetEdge(0).size(), 5u);
    EXPECT_EQ(trail.GetEdge(1).size(), 5u);
    EXPECT_EQ(trail.Render(), S_ProgramaticEffect::kUnits);
    // The oldest end is the faintest.
    EXPECT_EQ(trail.GetUnit(0).colours[0] >> 24, 31u);
    EXPECT_EQ(trail.GetUnit(7).colours[0] >> 24, 255u);
    trail.ClearPoints(false);
    EXPECT_EQ(trail.Render(), 0);
    trail.ReleaseDefinition();
    EXPECT_EQ(trail.GetDefinition(), nullptr);
}

// Stands in for a queued arrow and reports its own destruction through a flag kept outside it,
// since the object can't be asked once it is deleted. The flag must outlive the arrow.
struct OwnedArrow : UFO_Entity {
    explicit OwnedArrow(bool* gone) : gone(gone) {}
    ~OwnedArrow() override { *gone = true; }
    void Render() override { ++rendered; }
    bool* gone;
    int rendered = 0;
};

TEST_F(WeaponTrails, AnEntitysOwnArrowsAreDestroyedAndBlankedOutOfTheQueue) {
    kit::BugReportRecorder reports;
    auto* archer = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, 2, 5).Insert(world.Scene()));
    ASSERT_NE(archer, nullptr);
    // Declared ahead of the arrows because the destructor of the local one still writes its flag
    // when the test ends.
    bool gone = false, otherGone = false;
    auto* own = new OwnedArrow(&gone);
    OwnedArrow other(&otherGone);
    // The null entry checks that a gap in the entity's list is tolerated.
    archer->ownArrows = {own, nullptr};
    // The entity's arrow is queued twice with a foreign one between. Both entries must be blanked
    // when it is destroyed, or RenderArrows would call into a deleted object; the count of 1 shows
    // that blanked entries are not counted and the foreign arrow stays.
    EffectSynthesizer::AddArrow(own);
    EffectSynthesizer::AddArrow(&other);
    EffectSynthesizer::AddArrow(own);
    EffectSynthesizer::RemoveEntityArrows(archer);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(archer->ownArrows.empty());
    EXPECT_EQ(EffectSynthesizer::QueuedArrowCount(), 1u);
    EffectSynthesizer::RenderArrows();
    EXPECT_EQ(other.rendered, 1);
    EXPECT_TRUE(reports.Reports().empty());  // blanked entries are skipped quietly
    EffectSynthesizer::RemoveEntityArrows(nullptr);
}

TEST_F(WeaponTrails, AnEntityWithoutActorIsReportedOnceForItsExtraEffect) {
    kit::BugReportRecorder reports;
    EntityObjectClass* first = kit::EntityBuilder(10, 1, 6).Insert(world.Scene());
    EntityObjectClass* second = kit::EntityBuilder(10, 1, 7).Insert(world.Scene());
    ASSERT_TRUE(first && second);
    // Three frames for two entities make six calls but two reports, so the once-only rule holds
    // for each entity and not for the whole process.
    for (int frame = 0; frame < 3; ++frame) {
        EffectSynthesizer::CreateExtraEffect(first);
        EffectSynthesizer::CreateExtraEffect(second);
    }
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[0].subject, "actor null");
    EXPECT_EQ(reports.Reports()[0].body, "EffectSynthesizer::CreateExtraEffect");
    // The done mark stays 0 although the report was made, so it can't be used to tell whether an
    // entity has already been reported.
    EXPECT_EQ(first->extraEffectDone, 0);
}

}  // namespace weapon_trails_test
