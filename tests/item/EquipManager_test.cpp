// The equipment manager dressing a real actor instance: armour groups and the bare body, costumes
// over armour, weapons, style variants and parts, props in the hand, the fishing tool and a
// transformed actor's outfit. The model has three meshes a, b and c; the tables name them.
#include "Actor/ActorCacheManager.h"
#include "Actor/NuvorActor.h"
#include "EngineLib/Src/actor/DefaultMeshNames.h"
#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/PlayerEntity.h"
#include "MiniGame/FishManager.h"
#include "app/state/ContentsManager.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/ProtocolData.h"
#include "item/EquipManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ItemKit.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/IefFiles.h"
#include "support/ModelFiles.h"
#include "support/SkillKit.h"
#include "support/LeBytes.h"
#include "EntityObject/EntityKinds.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

constexpr uint32_t kPlayerType = 0x30181;  // own code 0x170180, the "km" table

kit::IefSet MeshSet(int group, const std::string& mesh) {
    kit::IefSet set;
    set.groups[group].entries = {{mesh, {}}};
    return set;
}

class EquipOnActor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/two/" + path, bytes);
        // Container 0: the bare lower body (set 1) and the armour of deco level 1 (set 2), group 1.
        // Container 4: style variants 0 and 1 (group 1). Container 5: style part (0, 2) wears c.
        // Container 7: a full costume, group 1. Container 9: the prop of emote 612 (set 4, group 3).
        kit::IefBlock armour{0, {MeshSet(1, "a.qmf"), MeshSet(1, "b.qmf")}};
        kit::IefBlock variants{4, {MeshSet(1, "a.qmf"), MeshSet(1, "b.qmf")}};
        kit::IefBlock part{5, {MeshSet(2, "c.qmf")}};
        kit::IefBlock costume{7, {MeshSet(1, "c.qmf")}};
        kit::IefBlock props{9, {kit::IefSet(), kit::IefSet(), kit::IefSet(), MeshSet(3, "c.qmf")}};
        root.WriteFile("model/player/ief/km.ief", kit::IefBytes("km", {armour, variants, part, costume, props}));
        // The transformation: set 1 wears a (group 0) and b (group 2); there is no third set.
        kit::IefSet form = MeshSet(0, "a.qmf");
        form.groups[2].entries = {{"b.qmf", {}}};
        root.WriteFile("model/player/ief/dd.ief", kit::IefBytes("dd", {{0, {form, MeshSet(0, "a.qmf")}}}));
        auto script = std::make_unique<CPlayerScript>();
        script->TypeWord = kPlayerType;
        script->Race = 0x170180;
        world.Templates().Insert(std::move(script));
        equipment = std::make_unique<CEquipManager>();
        kit::WriteRequiredItemData(root);
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);  // the costume rule waits for it

        std::string folder = root.Path() + "/model/two";
        for (char& c : folder)
            if (c == '/') c = '\\';
        core = std::make_unique<NuvorActorCoreClass>("two.qbf", folder, engine.root.get(), 30, true);
        ASSERT_TRUE(instance.Create(core.get(), 1));
        for (const char* mesh : {"A.QMF", "B.QMF", "C.QMF"}) instance.DetachMesh(mesh);

        player = std::make_unique<CPlayer>();
        player->key = EntityKey(kPlayerType, 7);
        player->actor = std::make_unique<kit::LoadedActor>(player.get());
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        armourScript.decoLevel = 1;
        armourScript.attributes.Set(IAT_ITEM_TYPE, 40);
        costumeScript.attributes.Set(IAT_ITEM_TYPE, 110);
        costumeScript.iefEquipLevel = 1;
        weaponScript.attributes.Set(IAT_ITEM_TYPE, 3);
        weaponScript.equipMeshes[0x170180] = "c.qmf";
        reports.Clear();  // what the item manager's start-up had to say
    }
    void TearDown() override {
        instance.Destroy();
        player.reset();
    }
    // The meshes now attached to the instance, by core mesh.
    std::set<std::string> Attached() const {
        std::set<std::string> names;
        for (NuvorMesh* mesh : instance.GetModel()->GetRenderer()->GetMeshes())
            for (const char* name : {"A.QMF", "B.QMF", "C.QMF"})
                if (mesh->GetCoreMeshHandle() == core->GetCoreModel()->GetMeshHandle(name)) names.insert(name);
        return names;
    }
    NuvorItem* Put(CItemScript& script, uint32_t id, int slot) {
        auto* item = new NuvorItem(NuvorID2(0x280000 + id, id), &script);
        EXPECT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, slot, item, nullptr));
        return item;
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_0_0_0_0, -1); }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    CContentsManager contents;
    kit::EntityWorld world;  // the templates and the factory that lends players their slot managers
    std::unique_ptr<CEquipManager> equipment;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<NuvorActorCoreClass> core;
    NuvorActorInstance instance;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    CArmorScript armourScript;
    CCostumeScript costumeScript;
    CWeaponScript weaponScript;
};

using Worn = std::set<std::string>;

// Armour swaps the bare body's group for its own and back; the same deco level changes nothing;
// under a shown costume armour is not shown at all.
TEST_F(EquipOnActor, ArmourTakesTheBareBodysPlaceAndGivesItBack) {
    instance.AttachMesh("A.QMF");
    NuvorItem* legs = Put(armourScript, 1, 2);
    CEquipManager::ApplyEquipMesh(player.get(), &instance, legs, nullptr, 2, false);
    EXPECT_EQ(Attached(), Worn{"B.QMF"});
    NuvorItem* other = new NuvorItem(NuvorID2(0x280009, 9), &armourScript);
    CEquipManager::ApplyEquipMesh(player.get(), &instance, other, legs, 2, false);
    EXPECT_EQ(Attached(), Worn{"B.QMF"});
    delete other;
    CEquipManager::ApplyEquipMesh(player.get(), &instance, nullptr, legs, 2, false);
    EXPECT_EQ(Attached(), Worn{"A.QMF"});
    EXPECT_FALSE(reports.Any("Equip Fault!"));  // the model's own texture reports aside

    // A costume shown in slot 14 hides armour changes of slots 1-4.
    NuvorItem* robe = Put(costumeScript, 2, 14);
    player->SetCharacterOptions(0xF0);
    CEquipManager::ApplyEquipMesh(player.get(), &instance, legs, nullptr, 2, false);
    EXPECT_EQ(Attached(), Worn{"A.QMF"});
    (void)robe;

    // A missing group is reported and the rest of the rule goes on; no instance is reported.
    armourScript.decoLevel = 5;
    slots->ClearSlot(NuvorItemSlotManager::kEquipmentInven, 14);
    delete robe;
    CEquipManager::ApplyEquipMesh(player.get(), &instance, legs, nullptr, 2, false);
    EXPECT_TRUE(reports.Any("Equip Fault!"));
    EXPECT_EQ(Attached(), Worn{});
    CEquipManager::ApplyEquipMesh(player.get(), nullptr, legs, nullptr, 2, false);
    EXPECT_TRUE(reports.Any("Inst is Null!"));
}

// A full costume whose item attribute 79 is 0 wears container 7 over the bare body; taking it off
// gives the body back.
TEST_F(EquipOnActor, AFullCostumeCoversTheBodyAndGivesItBack) {
    instance.AttachMesh("A.QMF");
    NuvorItem* robe = Put(costumeScript, 2, 14);
    player->SetCharacterOptions(0xF0);
    CEquipManager::ApplyEquipMesh(player.get(), &instance, robe, nullptr, 14, false);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});
    CEquipManager::ApplyEquipMesh(player.get(), &instance, nullptr, robe, 14, false);
    EXPECT_EQ(Attached(), Worn{"A.QMF"});
    // Not shown (option 32 clear, no force): only the taking off runs.
    player->SetCharacterOptions(0xD0);
    CEquipManager::ApplyEquipMesh(player.get(), &instance, robe, nullptr, 14, false);
    EXPECT_EQ(Attached(), Worn{"A.QMF"});
    CEquipManager::ApplyEquipMesh(player.get(), &instance, robe, nullptr, 14, true);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});
}

// The weapon goes on by the template code's mesh name and comes off again; hidden for a social
// pose with the prop of emote 612 in the hand, and back afterwards.
// A dress skill's release (16388 by a player of race 0x8000) takes the weapon back into the hands, in
// its dressed form, once 30 % of the release has played; not before.
TEST_F(EquipOnActor, ADressSkillsReleaseDrawsTheDressedWeaponPastThirtyPercent) {
    auto dresser = std::make_unique<CPlayer>();
    dresser->key = EntityKey(0x38001, 9);
    auto actor = std::make_unique<kit::LoadedActor>(dresser.get());
    auto part = std::make_shared<ActorPart>(ActorPartRequest{});
    part->MarkArrived(&instance);
    actor->AddPart(part);
    kit::LoadedActor* played = actor.get();
    dresser->actor = std::move(actor);
    instance.SetMixerOn(false);  // the release's progress is the actor's own clock here
    CWeaponScript dressed;
    dressed.attributes.Set(IAT_ITEM_TYPE, 8);
    dressed.changeMeshes[CEquipManager::GetOwnCode(dresser->key.type)] = "c.qmf";
    ASSERT_TRUE(dresser->GetItemSlotManager()->SetItem(NuvorItemSlotManager::kEquipmentInven, 5,
                                                       new NuvorItem(NuvorID2(0x280031, 31), &dressed), nullptr));
    ASSERT_TRUE(dresser->skillSlots.AddAffect(kit::MakeAffect(16388)));
    const std::string record = kit::LeBytes()
                                   .U32(dresser->key.type).U32(dresser->key.id).U16(16388).U8(4)
                                   .F32(0).F32(0).F32(0).U8(1).U8(1)
                                   .U32(dresser->key.type).U32(dresser->key.id).Str();
    dresser->currentNetCommand =
        kit::NetCommandBuilder().CastRecord(std::vector<uint8_t>(record.begin(), record.end())).Get();
    StateId release(0xE0002);
    dresser->currentState = release;
    played->SetAnimation(300, false, 0);
    played->SetClipLength(1.0f);
    played->Advance(0.25f, 1.0f);
    dresser->ProcessState(kStateEventUpdate, nullptr, &release);
    EXPECT_EQ(Attached(), Worn{});
    played->Advance(0.1f, 1.0f);
    dresser->ProcessState(kStateEventUpdate, nullptr, &release);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});
    dresser->currentNetCommand = nullptr;
}

TEST_F(EquipOnActor, WeaponsComeOffForAPropAndGoBackOn) {
    NuvorItem* sword = Put(weaponScript, 3, 5);
    EXPECT_EQ(CEquipManager::GetItemMeshName(player.get(), sword, 5), "c.qmf");
    EXPECT_EQ(CEquipManager::GetItemMeshName(player.get(), nullptr, 5), "");
    CEquipManager::ApplyEquipMesh(player.get(), &instance, sword, nullptr, 5, false);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});
    CEquipManager::HideWeaponMeshes(player.get(), &instance);
    EXPECT_EQ(Attached(), Worn{});
    player->socialAnimation = 612;
    CEquipManager::HideWeaponMeshes(player.get(), &instance);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});  // the prop (set 4, group 3 of container 9)
    CEquipManager::RefreshWeaponMeshes(player.get(), &instance);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});  // prop off, sword on
    instance.DetachMesh("C.QMF");
    CEquipManager::RefreshWeaponMeshes(player.get(), &instance);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});
    CEquipManager::ApplyEquipMesh(player.get(), &instance, nullptr, sword, 5, false);
    EXPECT_EQ(Attached(), Worn{});
}

// Style variants exchange group 1 of container 4; a variant beyond the table changes nothing;
// style part 5 only with content switch 46, and a missing old side only attaches.
TEST_F(EquipOnActor, StyleVariantsAndPartsExchangeTheirGroups) {
    instance.AttachMesh("A.QMF");
    equipment->ChangeStyleVariant(player.get(), &instance, 0, 1);
    EXPECT_EQ(Attached(), Worn{"B.QMF"});
    equipment->ChangeStyleVariant(player.get(), &instance, 1, 25);
    EXPECT_EQ(Attached(), Worn{"B.QMF"});
    equipment->ChangeStylePart5(player.get(), &instance, 200, 0, 0, 2);
    EXPECT_EQ(Attached(), Worn{"B.QMF"});  // switch 46 off
    Content(46, true);
    equipment->ChangeStylePart5(player.get(), &instance, 200, 0, 0, 2);
    EXPECT_EQ(Attached(), (Worn{"B.QMF", "C.QMF"}));
    equipment->ChangeStylePart5(player.get(), &instance, 0, 2, 0, -1);
    EXPECT_EQ(Attached(), Worn{"B.QMF"});
    // The player keeps previous and current values: the change message applies them.
    player->SetStyleVariant(1);
    player->SetStyleVariant(0);
    player->actor.reset();
    player->ApplyStyleVariant(&instance);
    EXPECT_EQ(Attached(), Worn{"A.QMF"});
}

// The transformation wears groups 0 and 2 of its set; index 7 or a set without group 2 is refused.
TEST_F(EquipOnActor, ATransformedActorIsDressedOnlyWhenBothGroupsExist) {
    EXPECT_FALSE(equipment->DressTransformedActor(0x38001, &instance, 7, false));
    EXPECT_EQ(Attached(), Worn{});
    EXPECT_FALSE(equipment->DressTransformedActor(0x30181, &instance, 0, false));  // no race bit 0x8000
    EXPECT_TRUE(equipment->DressTransformedActor(0x38001, &instance, 0, false));
    EXPECT_EQ(Attached(), (Worn{"A.QMF", "B.QMF"}));
    EXPECT_FALSE(equipment->DressTransformedActor(0x38001, &instance, 2, false));  // no third set
}

// The fishing tool takes the weapon's place and gives it back; the name follows the tool's level.
TEST_F(EquipOnActor, TheFishingToolReplacesTheWeapon) {
    CAccessoryScript rod;
    rod.iefEquipLevel = 3;
    NuvorItem tool(NuvorID2(0x280010, 10), &rod);
    EXPECT_EQ(CEquipManager::GetFishingToolMeshName(0x34003, &tool), "I_FISHTOOL_03_TN.qmf");
    rod.iefEquipLevel = 9;
    EXPECT_EQ(CEquipManager::GetFishingToolMeshName(0x34003, &tool), "I_FISHTOOL_01_TN.qmf");
    EXPECT_EQ(CEquipManager::GetFishingToolMeshName(0x30181, nullptr), "I_FISHTOOL_01_KM.qmf");
    EXPECT_EQ(CEquipManager::GetFishingToolMeshName(0x3FFFF, nullptr), "I_FISHTOOL_01_.qmf");

    NuvorItem* sword = Put(weaponScript, 3, 5);
    CEquipManager::ApplyEquipMesh(player.get(), &instance, sword, nullptr, 5, false);
    CEquipManager::ShowFishingTool(player.get(), &instance);
    EXPECT_EQ(Attached(), Worn{});  // the model has no rod mesh: the sword is off all the same
    EXPECT_TRUE(player->GetFishing()->toolShown);
    CEquipManager::HideFishingTool(player.get(), &instance);
    EXPECT_FALSE(player->GetFishing()->toolShown);
    EXPECT_EQ(Attached(), Worn{"C.QMF"});
}

}  // namespace

// The small tables: slots to body parts, armour containers, own codes and the default bodies.
TEST(EquipManagerTables, SlotsContainersCodesAndDefaultBodies) {
    kit::EngineReportRecorder reports;
    const int slots[] = {1, 14, 28, 2, 3, 7, 4, 8};
    const int groups[] = {0, 0, 0, 1, 2, 2, 3, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CEquipManager::SlotToGroup(slots[i]), groups[i]) << slots[i];
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(CEquipManager::SlotToGroup(5), 0);
    EXPECT_TRUE(reports.Any("Wrong SlotIndex!"));
    const int values[] = {3, 4, 11, 17, 21, 0, 5};
    const int containers[] = {1, 2, 6, 11, 15, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CEquipManager::ArmourContainer(values[i]), containers[i]);
    EXPECT_EQ(CEquipManager::GetOwnCode(0x30181), 0x170180);
    EXPECT_EQ(CEquipManager::GetOwnCode(0x34003), 0x174060);
    EXPECT_EQ(CEquipManager::GetOwnCode(0x30205), 0x170200);

    const auto& names = CEquipManager::DefaultMeshNames();
    ASSERT_EQ(names.size(), size_t(CEquipManager::kDefaultMeshCount));
    EXPECT_EQ(names[0], "C_AM_HAIR01.QMF");
    EXPECT_EQ(names[9], "C_AW_SHOES_01.QMF");
    EXPECT_EQ(names.back(), "C_TN_WING01.QMF");
    CEquipManager equipment;
    EXPECT_TRUE(IsDefaultMeshName("C_TR_BODYDECO03.QMF"));
    EXPECT_EQ(CEquipManager::EquipItemManager::VehicleFile("horse.qbf"), "horse.ief");
    EXPECT_EQ(CEquipManager::EquipItemManager::VehicleFile("abc"), "abc.ief");
}

namespace {

// With content switch 228 an equipment answer draws a walker's weapons again and keeps a rider's put
// away; the meshes are the ones on the player's own loaded actor.
TEST_F(EquipOnActor, AnEquipAnswerKeepsARidersWeaponsPutAwayUnderSwitch228) {
    items = kit::StartMountItems(root, {{0x2B0001}});
    ActorCacheManager cache(false);
    ActorPartRequest request;
    request.key = player->key;
    request.model = "two.qbf";
    request.folder = root.Path() + "/model/two";
    for (char& c : request.folder)
        if (c == '/') c = '\\';
    request.loadNow = true;
    auto actor = std::make_unique<CDynamicActor>(player.get(), nullptr);
    actor->AddPart(cache.RequestPart(request));
    player->actor = std::move(actor);
    ASSERT_TRUE(player->actor->IsLoaded());
    NuvorActorInstance* own = player->actor->GetActorInstance();
    ASSERT_NE(own, nullptr);
    ActorCacheEntry* model = cache.FindModelCore("two.qbf");
    ASSERT_TRUE(model && model->core);
    auto swordShown = [&] {
        const auto handle = model->core->GetCoreModel()->GetMeshHandle("C.QMF");
        for (NuvorMesh* mesh : own->GetModel()->GetRenderer()->GetMeshes())
            if (mesh->GetCoreMeshHandle() == handle) return true;
        return false;
    };
    Put(weaponScript, 3, 5);
    CPlayer* previous = g_pPlayerEntity;
    g_pPlayerEntity = player.get();
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterItemProtocols(core);
    auto answer = [&] {
        std::vector<uint8_t> body(187, 0);
        body[10] = 5;  // the main hand
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        CProtocol* kind = core.FindProtocol(RCM_ITEM_EQUIP);
        return kind && kind->unpack ? kind->unpack(&data) : -1;
    };

    Content(228, true);
    own->DetachMesh("C.QMF");
    ASSERT_EQ(answer(), 0);
    EXPECT_TRUE(swordShown());  // a walker draws it again
    ASSERT_NE(kit::PutOnMount(*slots, 0x2B0001, 2), nullptr);
    ASSERT_TRUE(slots->IsRiding());
    ASSERT_EQ(answer(), 0);
    EXPECT_FALSE(swordShown());  // a rider keeps it put away
    Content(228, false);
    own->DetachMesh("C.QMF");
    slots->ClearRidingItem();
    ASSERT_EQ(answer(), 0);
    EXPECT_FALSE(swordShown());  // without the switch the answer leaves the meshes alone
    g_pPlayerEntity = previous;
}

}  // namespace
