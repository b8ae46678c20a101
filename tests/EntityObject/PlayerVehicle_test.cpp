// A player's vehicle, its model after a class change, the values with notices, the class-aura
// marks of a net command and the class-change messages.
#include "Actor/ActorCacheManager.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "Skill/PartyMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Composition/UIProductEffect.h"
#include "Network/CharacterClassMessages.h"
#include "Network/ProtocolData.h"
#include "Network/PvPActionMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/CollisionKit.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"
#include "support/UiLayoutFile.h"
#include "tables/AniNameTable.h"
#include "utility/ScreenPort.h"
#include "quest/QuestSystemManager.h"
#include "tables/TextMgr.h"
#include "tables/TableSchemas.h"
#include "support/TableKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t kVehicleType = 0x170100, kRidingItemId = 0x2B0001;  // the mount item's type

class PlayerVehicle : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/monster/" + path, bytes);
        // The mount's model is in the cache, as the start-up's preloading leaves it.
        std::string folder = root.Path() + "/model/monster";
        for (char& c : folder)
            if (c == '/') c = '\\';
        ActorPartRequest request;
        request.key = EntityKey(kVehicleType, 1);
        request.model = "two.qbf";
        request.folder = folder;
        request.loadNow = true;
        mountPart = cache.RequestPart(request);
        ASSERT_NE(cache.FindModelCore("two.qbf"), nullptr);

        auto vehicle = std::make_unique<CVehicleAsItemScript>();
        vehicle->TypeWord = kVehicleType;
        vehicle->FileName = "two.qbf";
        for (int i = 0; i < 3; ++i) vehicle->AnimationType[i] = 520 + i;
        EntityScriptManager::GetInstance()->Insert(std::move(vehicle));
        items = kit::StartMountItems(root, {{int(kRidingItemId)}});
        riding = dynamic_cast<CRidingScript*>(items->GetItemScriptManager()->Find(int(kRidingItemId)));
        ASSERT_NE(riding, nullptr);
        riding->ridingEntityType = kVehicleType;
        riding->attributes.Set(0, 135);
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }

    CPlayer* AddPlayer(uint32_t type, uint32_t id) {
        auto* p = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, type & 0xFFFF, id).Insert(world.Scene()));
        EXPECT_NE(p, nullptr);
        p->actor = std::make_unique<kit::LoadedActor>(p);
        return p;
    }
    // The player's mount item, in the given use state.
    NuvorItem* GiveMount(CPlayer* p, int mode) {
        NuvorItem* mount = kit::PutOnMount(*p->GetItemSlotManager(), kRidingItemId, uint32_t(mode));
        EXPECT_NE(mount, nullptr);
        return mount;
    }
    int Dispatch(int (*unflat)(CProtocolData*), const std::string& bytes) {
        CProtocolData packet = CProtocolData::Wrap(int32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()));
        return unflat(&packet);
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    CContentsManager contents;
    std::unique_ptr<NuvorItemManager> items;
    CRidingScript* riding = nullptr;
    CAniNameTable names;
    ActorCacheManager cache{false};
    std::shared_ptr<ActorPart> mountPart;
    kit::EntityWorld world;
    NuvorSystemClass clock;
};

TEST_F(PlayerVehicle, AVehicleNeedsItsRidingItemAndStaysWhenAnotherKeyIsGiven) {
    SetAniNameTable(&names);
    CPlayer* p = AddPlayer(0x30100, 2);
    EXPECT_FALSE(p->EquipVehicle(kRidingItemId));
    EXPECT_TRUE(reports.Any("Vehicle Item is Deactivated!"));
    EXPECT_EQ(p->GetRidingAnimation(0), 510);  // no riding item: the defaults

    GiveMount(p, 1);  // still mounting
    reports.Clear();
    EXPECT_FALSE(p->EquipVehicle(kRidingItemId));
    EXPECT_TRUE(reports.Any("Vehicle Item is Deactivated!"));
    EXPECT_FALSE(p->IsRidingVehicle());

    p->GetRidingItem()->SetUseState(2);
    ASSERT_TRUE(p->EquipVehicle(kRidingItemId));
    NuvorActorInstance* vehicle = p->GetVehicleInstance();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(p->IsRidingVehicle());
    EXPECT_EQ(p->GetRidingAnimation(0), 520);  // the vehicle template's stand, pose and run
    EXPECT_EQ(p->GetRidingAnimation(2), 522);

    reports.Clear();
    EXPECT_FALSE(p->EquipVehicle(kRidingItemId + 1));
    EXPECT_TRUE(reports.Any("Invalide Vehicle Item Type!"));
    EXPECT_EQ(p->GetVehicleInstance(), vehicle);

    // Equipping again puts a fresh vehicle under the player.
    ASSERT_TRUE(p->EquipVehicle(kRidingItemId));
    EXPECT_NE(p->GetVehicleInstance(), nullptr);
    EXPECT_TRUE(p->RemoveVehicle(p->GetRidingItem()));
    EXPECT_EQ(p->GetVehicleInstance(), nullptr);
    EXPECT_FALSE(p->IsRidingVehicle());
    EXPECT_TRUE(p->RemoveVehicle(nullptr));  // nothing to remove

    // A mount whose model the cache does not hold is reported.
    riding->ridingEntityType = 0x170999;
    reports.Clear();
    EXPECT_FALSE(p->EquipVehicle(kRidingItemId));
    EXPECT_TRUE(reports.Any("Player Vehicle Error!"));
    SetAniNameTable(nullptr);
}

// With switch 205 a mounted rider and its mount stand on the slope under the mount; while dying
// the rider tilts by the usual rule, and with the switch off both stand upright.
TEST_F(PlayerVehicle, AMountAndItsRiderFollowTheSlopeUnderTheMount) {
    PhysicsClass physics;
    kit::PlaneTerrain slope(0.0f);
    slope.slopeX = 0.5f;
    kit::TerrainScope terrain(physics, slope);
    CPlayer* p = AddPlayer(0x30100, 2);
    p->position = Vector3(1000, 500, 1000);
    p->AdvanceActor(true);
    EXPECT_EQ(p->GetDrawNormal(), nullptr);  // on foot and alive: upright
    GiveMount(p, 2);
    ASSERT_TRUE(p->EquipVehicle(kRidingItemId));
    p->AdvanceActor(true);
    const Vector3* normal = p->GetDrawNormal();
    ASSERT_NE(normal, nullptr);
    const Vector3 expected(-0.5f / std::sqrt(1.25f), 1.0f / std::sqrt(1.25f), 0.0f);
    EXPECT_NEAR(normal->x, expected.x, 1e-4f);
    EXPECT_NEAR(normal->y, expected.y, 1e-4f);
    EXPECT_NEAR(normal->z, 0.0f, 1e-4f);
    // The mount is drawn on the ground's normal in every pass but an unasked pass 19; it tilts only
    // forward and back, so this slope across its heading leaves its up axis (the model's z) upright.
    p->Render(false, false, 0, false);
    const gfx::Matrix4& world = p->GetVehicleInstance()->GetWorld();
    EXPECT_NEAR(world._31, 0.0f, 1e-4f);
    EXPECT_NEAR(world._32, 1.0f, 1e-4f);
    EXPECT_NEAR(world._33, 0.0f, 1e-4f);
    EXPECT_NEAR(world._41, 1000.0f, 1e-3f);
    EXPECT_FALSE(EntityObjectClass::DrawsMountInPass(19, false));
    EXPECT_TRUE(EntityObjectClass::DrawsMountInPass(19, true));
    EXPECT_TRUE(EntityObjectClass::DrawsMountInPass(18, false));
    // Switch off: rider and mount upright, dying or not.
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    p->currentState = StateId(EntityStates::kDying);
    p->AdvanceActor(true);
    EXPECT_EQ(p->GetDrawNormal(), nullptr);
    p->Render(false, false, 0, false);
    EXPECT_NEAR(p->GetVehicleInstance()->GetWorld()._32, 1.0f, 1e-6f);
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    p->AdvanceActor(true);
    EXPECT_NE(p->GetDrawNormal(), nullptr);  // dying with the switch on: the usual tilt of the dying
}

TEST_F(PlayerVehicle, TheRidingMessageMountsALoadingPlayerOnceItsActorIsThere) {
    CPlayer* p = AddPlayer(0x30100, 2);
    auto* actor = new kit::SwitchActor(p);
    p->actor.reset(actor);
    GiveMount(p, 1);
    g_pPlayerEntity = AddPlayer(0x30100, 1);
    const std::string mounted = kit::LeBytes().U32(p->key.type).U32(p->key.id).U32(kRidingItemId).U8(2).Str();
    EXPECT_EQ(Dispatch(Unflat_VehicleState, mounted), 0);
    EXPECT_EQ(p->GetItemSlotManager()->RidingState(), 2u);
    EXPECT_EQ(p->GetVehicleInstance(), nullptr);
    EXPECT_EQ(p->vehiclePending, 1);
    p->Update();
    EXPECT_EQ(p->GetVehicleInstance(), nullptr);  // still loading
    actor->loaded = true;
    p->Update();
    EXPECT_NE(p->GetVehicleInstance(), nullptr);
    EXPECT_EQ(p->vehiclePending, 0);

    // Getting off takes the vehicle away.
    const std::string off = kit::LeBytes().U32(p->key.type).U32(p->key.id).U32(kRidingItemId).U8(0).Str();
    EXPECT_EQ(Dispatch(Unflat_VehicleState, off), 0);
    EXPECT_EQ(p->GetVehicleInstance(), nullptr);
    EXPECT_EQ(p->GetRidingItem(), nullptr);
}

TEST_F(PlayerVehicle, TheLocalPlayersRidingMessageEndsItsWaitingMount) {
    CPlayer* me = AddPlayer(0x30100, 1);
    g_pPlayerEntity = me;
    GiveMount(me, 1);
    me->mountedFlag = 1;
    me->currentState = StateId(0x60007);
    const std::string mounted = kit::LeBytes().U32(me->key.type).U32(me->key.id).U32(kRidingItemId).U8(2).Str();
    EXPECT_EQ(Dispatch(Unflat_VehicleState, mounted), 0);
    EXPECT_EQ(me->mountedFlag, 0);  // then the riding state takes over from the walking mount
}

TEST_F(PlayerVehicle, OnlyTheClassWithItsOwnSecondModelIsRebuiltOnAClassChange) {
    world.AddTemplate(0x34036, 50.0f, 0, "two.qbf");
    // The players start with a test actor of no parts; a rebuilt actor asks the cache for its one.
    CPlayer* p = AddPlayer(0x34035, 2);
    ASSERT_TRUE(p->GetActor()->GetParts().empty());
    p->ChangeType(0x34036);
    EXPECT_EQ(p->key.type, 0x34036u);
    ASSERT_NE(p->GetActor(), nullptr);
    ASSERT_EQ(p->GetActor()->GetParts().size(), 1u);
    EXPECT_EQ(p->GetActor()->GetParts()[0]->GetRequest().model, "two.qbf");
    EXPECT_EQ(p->GetActor()->GetParts()[0]->GetRequest().category, 20);
    EXPECT_EQ(p->modelTypeWord, 0u);

    CPlayer* q = AddPlayer(0x30105, 3);
    world.AddTemplate(0x30106, 50.0f, 0, "two.qbf");
    q->ChangeType(0x30106);
    EXPECT_TRUE(q->GetActor()->GetParts().empty());
    EXPECT_EQ(world.Scene().FindEntity(q->key), q);

    // A type word without a model record leaves the actor as it is.
    CPlayer* r = AddPlayer(0x34035, 4);
    r->ChangeType(0x34037);
    EXPECT_TRUE(r->GetActor()->GetParts().empty());
}

// The local player's class change is told by the quest system's notice in the screen's centre.
TEST_F(PlayerVehicle, TheLocalPlayersClassChangeIsToldInTheScreensCentre) {
    kit::RecordFileBuilder text(TextTableLayout());
    text.Add().Set("ID", 1301).Set("Text", " is your class now.");
    text.Add().Set("ID", 33).Set("Text", "Well done!");
    text.WriteTo(root, "data/Text.bin");
    CTextMgr texts((root.Path() + "\\data").c_str());
    QuestSystemManager quests(root.Path());
    static std::vector<std::string> shown;
    shown.clear();
    const screens::ScreenPort before = screens::GetScreenPort();
    screens::ScreenPort port = before;
    port.showQuestText = [](const std::string& line) { shown.push_back(line); };
    screens::SetScreenPort(port);
    CPlayer* local = AddPlayer(0x30105, 1);
    g_pPlayerEntity = local;
    local->ChangeType(0x30106);
    screens::SetScreenPort(before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string(texts.GetJobText(0x30106)) + " is your class now. Well done!");
    // Another player's class change tells the local player nothing, but its row in the local
    // player's party takes the new class.
    CPlayer* member = AddPlayer(0x30205, 7);
    ASSERT_NE(local->GetParty(), nullptr);
    local->GetParty()->AddMemberFromEntity(*member);
    member->ChangeType(0x30206);
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_NE(local->GetParty()->FindMember(7), nullptr);
    EXPECT_EQ(local->GetParty()->FindMember(7)->key, NuvorID2(0x30206, 7));
}

TEST_F(PlayerVehicle, ClassChangeMessagesChangeThePlayerOnlyOnSuccessAndForAPlayerType) {
    CPlayer* local = AddPlayer(0x30105, 1);
    g_pPlayerEntity = local;
    CPlayer* other = AddPlayer(0x30205, 7);
    auto notice = [&](uint8_t result, uint32_t newType) {
        return kit::LeBytes().U8(result).U32(other->key.type).U32(other->key.id).U32(newType).U32(0).Str();
    };
    EXPECT_EQ(Dispatch(Unflat_ChangeClassNotice, notice(1, 0x30206)), 0);
    EXPECT_EQ(other->key.type, 0x30205u);
    EXPECT_EQ(Dispatch(Unflat_ChangeClassNotice, notice(0, 0x40001)), 0);  // not a player's type word
    EXPECT_EQ(other->key.type, 0x30205u);
    EXPECT_EQ(Dispatch(Unflat_ChangeClassNotice, notice(0, 0x30206)), 0);
    EXPECT_EQ(other->key.type, 0x30206u);
    EXPECT_EQ(world.Scene().FindEntity(other->key), other);
    EXPECT_EQ(Dispatch(Unflat_ChangeClassNotice, notice(0, 0x30206).substr(0, 16)), 1);  // cut short

    kit::LeBytes own;
    own.U8(0).U32(0x30106).U32(0);
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) own.U32(0);
    ASSERT_EQ(own.Str().size(), 185u);
    EXPECT_EQ(Dispatch(Unflat_ChangeClass, own.Str()), 0);
    EXPECT_EQ(local->key.type, 0x30106u);
    EXPECT_EQ(Dispatch(Unflat_ChangeClass, own.Str().substr(0, 184)), 1);
}

TEST_F(PlayerVehicle, NoticedValuesOpenTheNoticeWindowAndClassAuraMarksFollowTheCommand) {
    // The notice window's three pictures.
    kit::UiLayoutFile pictures;
    for (int i = 0; i < 3; ++i) pictures.images.push_back(kit::LayoutControl(1, 0, 0, 256, 64));
    root.WriteFile("bitmaps/interface4/ui/uieffect_4.ui", pictures.Bytes());
    CUIMgr ui{false};
    auto* notices = new CUIProductEffect(&ui);
    auto* character = new CCharacterWindowManager(&ui);
    ui.AddWindow(notices);
    ui.AddWindow(character);
    CPlayer* p = AddPlayer(0x30100, 2);
    p->SetValueWithNoticeA(5, false);
    EXPECT_FALSE(ui.IsWindowOpen(CUIProductEffect::kWindowId));
    EXPECT_EQ(p->noticeValueA, 5);
    p->SetValueWithNoticeB(9, true);
    EXPECT_TRUE(ui.IsWindowOpen(CUIProductEffect::kWindowId));
    EXPECT_EQ(notices->GetEffectKind(), 2);
    EXPECT_EQ(character->GetShownNoticeValue(0), 5);
    EXPECT_EQ(character->GetShownNoticeValue(1), 9);
    p->SetValueWithNoticeA(6, true);
    EXPECT_EQ(notices->GetEffectKind(), 0);

    // A player's command marks itself and its player targets; a monster's marks nothing.
    CPlayer* friendOne = AddPlayer(0x30100, 3);
    NetCommand* command = kit::NetCommandBuilder()
                              .Attack(p->key, 1234)
                              .Target(friendOne->key, 2, 0)
                              .Target(EntityKey(0x40001, 9), 2, 0)
                              .Target(EntityKey(0x30100, 4), 2, 0)
                              .Get();
    ASSERT_EQ(command->TargetCount(), 3);
    p->MarkClassAuraTargets(*command);
    const uint8_t expected[] = {1, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p->classAuraMarks[i], expected[i]) << i;
    command->owner = EntityKey(0x40001, 9);
    p->MarkClassAuraTargets(*command);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p->classAuraMarks[i], 0) << i;
    GetNetCommandPool().Release(command);
}

}  // namespace
