// The game's extern module over a scene graph with entities of the entity kit: live entities are
// resolved by key, struck points follow the collision shapes, and the anchors read them.
#include "effectengine/KavelEffectExternModule.h"

#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityObject.h"
#include "Etc/EffectEngine/Src/EffectAnchor.h"
#include "Etc/EffectEngine/Src/EffectElement.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "support/BugReportRecorder.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const gfx::Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

class ExternModuleTest : public ::testing::Test {
protected:
    // A monster with its effect list, filed in the scene.
    EntityObjectClass* Monster(uint32_t id, float x, float y, float z, float size) {
        EntityObjectClass* e = kit::EntityBuilder(4, 1, id).At(x, y, z).Insert(world.Scene());
        e->categoryMask |= 0x20;  // boxes are set up for such entities only
        e->effectList = std::make_unique<CEntityEffectList>(e);
        e->collisionBase->horizontalRadius = size;
        return e;
    }
    void GiveBox(EntityObjectClass* e, float height, float size) {
        auto box = std::make_unique<CBoxCollisionBase>();
        box->SetBox(Vector3(-10, 0, -10), Vector3(10, height, 10), e);
        box->horizontalRadius = size;
        e->collisionBase = std::move(box);
    }
    void GiveModel(EntityObjectClass* e, float size) {
        e->collisionBase = std::make_unique<EntityCollisionBase>(2);
        e->collisionBase->horizontalRadius = size;
    }

    kit::EntityWorld world;
    kit::BugReportRecorder reports;
    KavelEffectExternModule module;
};

TEST_F(ExternModuleTest, EntitiesWithoutALiveEffectListOrAKeyInTheSceneAnswerFalse) {
    EntityObjectClass* plain = kit::EntityBuilder(4, 1, 7).At(5, 6, 7).Insert(world.Scene());
    gfx::Vector3 out(9, 9, 9);
    EXPECT_FALSE(module.EEM_GetEntityPosition(plain, out));  // no effect list
    ExpectNear(out, 0, 0, 0);
    EXPECT_FALSE(module.EEM_GetEntityPosition(nullptr, out));
    EXPECT_TRUE(reports.Reports().empty());

    EntityObjectClass* live = Monster(8, 1, 2, 3, 40);
    ASSERT_TRUE(module.EEM_GetEntityPosition(live, out));
    ExpectNear(out, 1, 2, 3);
    live->angles = Vector3(0.5f, 1.0f, 0.0f);
    ASSERT_TRUE(module.EEM_GetEntityAngle(live, out));
    ExpectNear(out, 0.5f, 1.0f, 0.0f);
    int32_t type = 0, id = 0;
    EXPECT_TRUE(module.EEM_GetEntityKey(live, type, id));
    EXPECT_EQ(type, 0x40001);
    EXPECT_EQ(id, 8);

    // Taken out of the scene: the key no longer resolves; position still reads from the live list.
    world.Scene().RemoveEntity(live);
    EXPECT_FALSE(module.EEM_GetHitPosition(live, out));
    EXPECT_FALSE(module.EEM_GetStruckPosition(live, out, nullptr));
    live->effectList.reset();
    EXPECT_FALSE(module.EEM_GetEntityPosition(live, out));
    EXPECT_TRUE(reports.Reports().empty());
    world.Scene().InsertEntity(live);  // the scene deletes it with the others
}

TEST_F(ExternModuleTest, StruckPointsFollowTheCollisionShapes) {
    EntityObjectClass* target = Monster(1, 0, 0, 0, 40);
    EntityObjectClass* attacker = Monster(2, 100, 0, 0, 30);
    GiveBox(target, 200, 40);
    GiveBox(attacker, 100, 30);
    gfx::Vector3 out;
    // box/box: a = |100 x 0.7|, g = |200 x 0.7|; offset 40 x 0.35 towards the attacker.
    ASSERT_TRUE(module.EEM_GetStruckPosition(target, out, attacker));
    ExpectNear(out, 14, 70, 0);
    // box attacker, model target: g = 40 x 0.7 = 28.
    GiveModel(target, 40);
    ASSERT_TRUE(module.EEM_GetStruckPosition(target, out, attacker));
    ExpectNear(out, 14, 28, 0);
    // An attacker straight above moves y only.
    attacker->position = Vector3(0, 500, 0);
    ASSERT_TRUE(module.EEM_GetStruckPosition(target, out, attacker));
    ExpectNear(out, 0, 28, 0);
    // Neither a box: the two size values.
    GiveModel(attacker, 30);
    attacker->position = Vector3(0, 0, -10);
    ASSERT_TRUE(module.EEM_GetStruckPosition(target, out, attacker));
    ExpectNear(out, 0, 30, -14);
    // The front point: one unit beyond, away from the attacker.
    ASSERT_TRUE(module.EEM_GetStruckFrontPosition(target, out, attacker));
    ExpectNear(out, 0, 30, -13);
    // Without an attacker and without an actor: the body's default and false.
    EXPECT_FALSE(module.EEM_GetStruckPosition(target, out, nullptr));
    ExpectNear(out, 0, 170, 0);
    EXPECT_FALSE(module.EEM_GetStruckFrontPosition(target, out, nullptr));
    ExpectNear(out, 0, 0, 1);
}

TEST_F(ExternModuleTest, TargetHitAndNullPositions) {
    EntityObjectClass* self = Monster(1, 10, 0, 20, 40);
    gfx::Vector3 out;
    EXPECT_FALSE(module.EEM_GetTargetPosition(self, out, nullptr));
    ExpectNear(out, 10, 0, 20);  // written, yet false
    auto* actor = new kit::SwitchActor(self);
    self->actor.reset(actor);
    EXPECT_FALSE(module.EEM_GetHitPosition(self, out));
    actor->loaded = true;
    ASSERT_TRUE(module.EEM_GetHitPosition(self, out));
    ExpectNear(out, 10, 100, 20);
    out = {1, 1, 1};
    EXPECT_FALSE(module.EEM_GetNullPosition(self, out, nullptr));
    ExpectNear(out, 0, 0, 0);
}

TEST_F(ExternModuleTest, AnchorsAndEffectBonesReadTheModule) {
    EntityObjectClass* owner = Monster(1, 100, 0, 100, 40);
    gfx::Vector3 out;
    EXPECT_FALSE(GetEffectBonePosition(owner, "Target_bone", out, nullptr, 0));
    ExpectNear(out, 0, 0, 1);

    UFO_Entity flying;
    flying.position = {1, 2, 3};
    flying.offset = {10, 0, 0};
    ASSERT_TRUE(GetEffectBonePosition(&flying, "UFO_bone_startX", out, nullptr, 0));
    ExpectNear(out, 1, 2, 3);
    ASSERT_TRUE(GetEffectBonePosition(&flying, "UFO_boneX", out, nullptr, 0));
    ExpectNear(out, 11, 2, 3);

    CPolygonElementDef def;
    CEffectInstance instance;
    instance.owner = owner;
    instance.attachmentMode = 6;
    CEffectElement element(&def, &instance);
    gfx::Matrix4 matrix;
    gfx::Vector3 position;
    element.ComputeAnchor(matrix, position, false);
    EXPECT_FLOAT_EQ(matrix._41, 115.0f);
    EXPECT_FLOAT_EQ(matrix._42, 0.0f);
    EXPECT_FLOAT_EQ(matrix._43, 100.0f);

    // A struck point is computed once per instance; a cached zero counts as empty.
    EntityObjectClass* attacker = Monster(2, 100, 0, 200, 30);
    instance.attachmentMode = 0;
    instance.related = attacker;
    instance.useRelated = 1;
    def.firstBone = "Struck_bone1";
    element.ComputeAnchor(matrix, position, true);
    ExpectNear(position, 100, 30, 114);
    attacker->position = Vector3(100, 0, 0);
    element.ComputeAnchor(matrix, position, true);
    ExpectNear(position, 100, 30, 114);
    instance.struckPoint1 = {0.00005f, 0, 0};
    element.ComputeAnchor(matrix, position, true);
    ExpectNear(position, 100, 30, 86);
}

// An entity whose actor has arrived with a real model instance: "Root", "Tip" 10 above it and
// "Bip01 Spine" 100 above it, no head bone.
class ActorBonesTest : public ExternModuleTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        for (auto [path, bytes] : kit::TwoBoneModelFiles()) {
            if (path == "Skeleton/two.qsf") bytes = Skeleton();
            root.WriteFile("model/bones/" + path, bytes);
        }
        std::string folder = root.Path() + "/model/bones";
        for (char& c : folder)
            if (c == '/') c = '\\';
        core = std::make_unique<NuvorActorCoreClass>("two.qbf", folder, engine.root.get(), 30, true);
        ASSERT_TRUE(instance.Create(core.get(), 1));
        instance.GetModel()->GetSkeleton()->UpdateAbsolute();  // the rest pose
    }
    void TearDown() override {
        for (EntityObjectClass* e : withActor) e->actor.reset();
        instance.Destroy();
        core.reset();
    }
    static std::string Skeleton() {
        kit::QsfFile skeleton;
        kit::QsfBone root, tip, spine;
        root.name = "Root";
        root.children = {"Tip", "Bip01 Spine"};
        tip.name = "Tip";
        tip.parent = "Root";
        tip.translation[2] = 10.0f;  // the model's up
        spine.name = "Bip01 Spine";
        spine.parent = "Root";
        spine.translation[2] = 100.0f;
        skeleton.bones = {root, tip, spine};
        return skeleton.Bytes();
    }
    // A live monster at (x, y, z) whose loaded actor hands out the instance, placed there.
    EntityObjectClass* Owner(uint32_t id, float x, float y, float z) {
        EntityObjectClass* e = Monster(id, x, y, z, 40);
        auto actor = std::make_unique<kit::LoadedActor>(e);
        auto part = std::make_shared<ActorPart>(ActorPartRequest{});
        part->MarkArrived(&instance);
        actor->AddPart(part);
        e->actor = std::move(actor);
        withActor.push_back(e);
        instance.Place({x, y, z}, {0, 0, 0}, 1.0f);
        return e;
    }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorActorCoreClass> core;
    NuvorActorInstance instance;
    std::vector<EntityObjectClass*> withActor;
};

TEST_F(ActorBonesTest, ModelBonesPlaceEffectsAndAMissingBoneFallsBackToTheOwner) {
    EntityObjectClass* owner = Owner(1, 100, 0, 100);
    NuvorActorInstance* got = nullptr;
    ASSERT_TRUE(module.EEM_GetEntityActorInst(owner, got));
    EXPECT_EQ(got, &instance);

    gfx::Vector3 out;
    ASSERT_TRUE(GetEffectBonePosition(owner, "Tip", out, nullptr, 0));
    ExpectNear(out, 100, 10, 100);
    ASSERT_TRUE(GetEffectBonePosition(owner, "Bip01 R Hand", out, nullptr, 0));  // not in the model
    ExpectNear(out, 100, 0, 100);
    ASSERT_TRUE(GetActorBonePosition(&instance, owner, "Tip", out));
    ExpectNear(out, 100, 10, 100);
    ASSERT_TRUE(GetActorBonePosition(&instance, owner, "Bip01 R Hand", out));
    ExpectNear(out, 0, 0, 0);
    gfx::Matrix4 matrix;
    ASSERT_TRUE(GetOwnerBoneMatrix(owner, "Tip", matrix));
    EXPECT_NEAR(matrix._42, 10.0f, 1e-3f);
    EXPECT_NEAR(matrix._41, 100.0f, 1e-3f);
    gfx::Matrix4 untouched;
    untouched._41 = 7.0f;
    EXPECT_FALSE(GetOwnerBoneMatrix(owner, "Bip01 R Hand", untouched));
    EXPECT_EQ(untouched._41, 7.0f);

    // The body point: nine tenths of the spine, one tenth of the head, which this model lacks
    // (position + (0, 180, 0)): y = (9 x 100 + 180) / 10.
    ASSERT_TRUE(module.EEM_GetStruckPosition(owner, out, nullptr));
    ExpectNear(out, 100, 108, 100);
    ASSERT_TRUE(module.EEM_GetUpperBodyPosition(owner, out));
    ExpectNear(out, 100, 108, 100);
    ASSERT_TRUE(GetEffectBonePosition(owner, "HitPos1", out, nullptr, 0));
    ExpectNear(out, 100, 108, 100);
    // The front point: one unit along the owner's facing turned half round, level.
    ASSERT_TRUE(module.EEM_GetStruckFrontPosition(owner, out, nullptr));
    ExpectNear(out, 100, 108, 99);

    // Two bones with the orientation flag: the first bone's matrix, at the first bone.
    CPolygonElementDef def;
    def.firstBone = "Tip";
    def.secondBone = "Bip01 Spine";
    def.boneOrientation = 1;
    CEffectInstance effect;
    effect.owner = owner;
    CEffectElement element(&def, &effect);
    gfx::Vector3 position;
    element.ComputeAnchor(matrix, position, false);
    ExpectNear(position, 100, 10, 100);
    EXPECT_NEAR(matrix._32, 1.0f, 1e-4f);  // the model's z axis stands up as the world's y
    EXPECT_TRUE(reports.Reports().empty());
}

}  // namespace
