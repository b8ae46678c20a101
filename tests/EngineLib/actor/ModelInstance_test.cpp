// Model instances: skeleton and bones, the animation mixer, the mesh renderer and the model, on the
// two-bone skinned model of the test kit.
#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorAnimationController.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "support/BugReportRecorder.h"
#include "support/EngineTestKit.h"
#include "support/EngineReports.h"
#include "support/ModelFiles.h"
#include "support/TextureFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ModelFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    // An engine on the recording device: meshes build their draw buffers as they load.
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorActorCoreClass> core;
    NuvorModel model;
    std::string folder;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/two/" + path, bytes);
        folder = root.Path() + "/model/two";
        for (char& c : folder)
            if (c == '/') c = '\\';
        core = std::make_unique<NuvorActorCoreClass>("two.qbf", folder, engine.root.get(), 30, true);
        ASSERT_NE(core->GetCoreModel()->GetSkeleton(), nullptr);
        ASSERT_EQ(core->GetCoreModel()->GetAnimationCount(), 3);
        model.SetAnimated(true);
        ASSERT_TRUE(model.Create(core->GetCoreModel()));
    }
    void TearDown() override {
        model.Destroy();
        core.reset();
    }
    NuvorResourceManager& Manager() { return *NuvorResourceManager::GetInstance(); }
    NuvorAnimationController& Mixer() { return *model.GetMixer(); }
    int Index(const char* name) { return core->GetCoreModel()->getCoreAnimationId(name); }
    std::vector<int32_t> Plays() {
        std::vector<int32_t> plays;
        for (const AnimationState* state : Mixer().GetStates()) plays.push_back(state->playNumber);
        return plays;
    }
};

// ---- mixer ----

TEST_F(ModelFixture, FirstPlayIsFullAndANewPlayFadesTheNewestOutAndDropsTheOlder) {
    NuvorAnimationController& mixer = Mixer();
    mixer.SetAnimation(Index("swing"), 0, false, 0.5, 1, 0, -1, 1.0f);
    ASSERT_EQ(mixer.GetStates().size(), 1u);
    EXPECT_EQ(mixer.GetStates().front()->weight, 1.0f);  // whatever the blend time
    EXPECT_EQ(mixer.GetMainPlay(), 2);                  // the first play gets number 2
    mixer.SetAnimation(Index("lift"), 0, true, 0.5, 1, 0, -1, 1.0f);
    mixer.SetAnimation(Index("still"), 0, true, 0.5, 1, 0, -1, 1.0f);
    EXPECT_EQ(mixer.GetStates().size(), 1u);  // kept plays start at the next step
    mixer.AdvanceTime(0.0, false);
    EXPECT_EQ(Plays(), (std::vector<int32_t>{2, 3, 4}));

    mixer.SetAnimation(Index("swing"), 0, false, 0.5, 1, 0, -1, 1.0f);
    EXPECT_EQ(Plays(), (std::vector<int32_t>{4, 5}));  // the two oldest went at once
    EXPECT_EQ(mixer.FindState(5)->weight, 0.0f);
    mixer.AdvanceTime(0.25, false);
    EXPECT_NEAR(mixer.FindState(5)->weight, 0.5f, 1e-5f);
    // The newest old one fades from the weight it had when the fade first ran.
    EXPECT_LT(mixer.FindState(4)->weight, 1.0f);
    mixer.AdvanceTime(0.25, false);
    EXPECT_EQ(mixer.FindState(5)->weight, 1.0f);
    mixer.AdvanceTime(0.0, false);
    EXPECT_EQ(Plays(), (std::vector<int32_t>{5}));

    // Blend 0 switches the old play off and removes it inside the call.
    mixer.SetAnimation(Index("lift"), 0, false, 0.0, 1, 0, -1, 1.0f);
    EXPECT_EQ(Plays(), (std::vector<int32_t>{6}));
    EXPECT_EQ(mixer.FindState(6)->weight, 1.0f);
    EXPECT_TRUE(mixer.GetActions().empty());
}

TEST_F(ModelFixture, MainPlayEndsOnWrapLoopingAndOnEveryStepPlayingOnce) {
    NuvorAnimationController& mixer = Mixer();
    mixer.SetAnimation(Index("swing"), 0, false, 0.0, 1, 0, -1, 1.0f);  // loops, 1 s
    EXPECT_FALSE(mixer.AdvanceTime(0.6, false));
    EXPECT_TRUE(mixer.AdvanceTime(0.6, false));  // wrapped
    EXPECT_NEAR(mixer.FindState(2)->position, 0.2f, 1e-4f);
    EXPECT_FALSE(mixer.AdvanceTime(0.1, false));
    EXPECT_TRUE(mixer.AdvanceTime(3.75, false));  // several loops wrap once by remainder
    EXPECT_NEAR(mixer.FindState(2)->position, 0.05f, 1e-4f);
    EXPECT_NEAR(mixer.GetAnimationProgress(Index("swing")), 5.0f, 1e-2f);
    EXPECT_EQ(mixer.GetAnimationProgress(Index("lift")), 0.0f);

    mixer.SetAnimation(Index("lift"), 0, false, 0.0, 0, 0, -1, 1.0f);  // plays once
    EXPECT_FALSE(mixer.AdvanceTime(0.5, false));
    EXPECT_TRUE(mixer.AdvanceTime(0.6, false));
    EXPECT_TRUE(mixer.AdvanceTime(0.1, false));  // still at its end
    EXPECT_EQ(mixer.FindState(3)->position, mixer.FindState(3)->endTime);
    // A negative step leaves the clock but still runs the passes.
    const double clock = mixer.GetClock();
    EXPECT_TRUE(mixer.AdvanceTime(-1.0, false));
    EXPECT_EQ(mixer.GetClock(), clock);
}

TEST_F(ModelFixture, AnOverlayTurnsTheFullBodyPlayIntoUpperBodyAndBack) {
    NuvorAnimationController& mixer = Mixer();
    mixer.SetAnimation(Index("swing"), 0, false, 0.0, 1, 0, -1, 1.0f);
    mixer.SetOverlayAnimation("lift", 1, 1.0f);
    EXPECT_EQ(mixer.FindState(2)->kind, 1);
    mixer.AdvanceTime(0.0, false);
    ASSERT_NE(mixer.FindState(3), nullptr);
    EXPECT_EQ(mixer.FindState(3)->kind, 2);
    EXPECT_EQ(mixer.GetMainPlay(), 2);  // the overlay is never the main play
    mixer.SetOverlayAnimation("", 1, 1.0f);
    EXPECT_EQ(mixer.FindState(2)->kind, 0);
    EXPECT_EQ(mixer.FindState(3), nullptr);
    mixer.Reset();
    EXPECT_TRUE(mixer.GetStates().empty());
    EXPECT_EQ(mixer.GetPlayCounter(), 1);
    EXPECT_EQ(mixer.GetModel(), nullptr);
    mixer.SetModel(&model);
}

TEST_F(ModelFixture, PosingBlendsAndMakesMirroredSkinningRows) {
    NuvorSkeleton& skeleton = *model.GetSkeleton();
    ASSERT_EQ(skeleton.GetBoneCount(), 2);
    NuvorBone& tip = *skeleton.GetBoneByName("Tip");

    // Weights 1 and 1: the midpoint and the slerp at 0.5; the commit caps the weight at 1.
    const float s = std::sqrt(0.5f);
    tip.ClearAccumulation();
    tip.AccumulatePose(1.0f, gfx::Vector3(0, 10, 0), gfx::Quaternion(0, 0, 0, 1));
    tip.AccumulatePose(1.0f, gfx::Vector3(0, 20, 4), gfx::Quaternion(0, 0, s, s));
    tip.CommitPose();
    EXPECT_EQ(tip.GetCommittedWeight(), 1.0f);
    EXPECT_NEAR(tip.GetCommittedTranslation().y, 15.0f, 1e-5f);
    EXPECT_NEAR(tip.GetCommittedTranslation().z, 2.0f, 1e-5f);
    EXPECT_NEAR(tip.GetCommittedRotation().z, std::sin(0.3926991f), 1e-5f);
    EXPECT_NEAR(tip.GetCommittedRotation().w, std::cos(0.3926991f), 1e-5f);

    // Swing at its end: Tip turned a quarter about z; Root, unposed, keeps its rest pose.
    Mixer().SetAnimation(Index("swing"), 0, false, 0.0, 0, 0, -1, 1.0f);
    Mixer().AdvanceTime(1.0, true);
    NuvorBone& rootBone = *skeleton.GetBoneByName("Root");
    EXPECT_EQ(rootBone.GetCommittedWeight(), 0.0f);
    EXPECT_EQ(rootBone.GetAbsoluteTranslation(), gfx::Vector3(0, 0, 0));
    EXPECT_NEAR(tip.GetAbsoluteTranslation().y, 10.0f, 1e-5f);
    // Bone space: rotate (0, -10, 0) by the quarter turn, add (0, 10, 0).
    gfx::Vector3 expected(0, -10, 0);
    expected.RotateByQuaternion(gfx::Quaternion(0, 0, s, s));
    expected = expected + gfx::Vector3(0, 10, 0);
    EXPECT_NEAR(tip.GetBoneSpaceTranslation().x, expected.x, 1e-4f);
    EXPECT_NEAR(tip.GetBoneSpaceTranslation().y, expected.y, 1e-4f);
    // Rows by hand: D of the quarter turn about z is ((0, 1, 0), (-1, 0, 0), (0, 0, 1)) for row vectors.
    const gfx::Matrix4& m = tip.skinningMatrix;
    const float rows[4][4] = {{0, -1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {-expected.x, expected.y, expected.z, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], rows[r][c], 1e-4f) << r << "," << c;
}

// A step of the animation time without a pose costs no posing: the skeleton is posed, at the time
// reached, when something next asks the model for it (a drawing or a bone's place).
TEST_F(ModelFixture, AStepWithoutAPoseIsPosedWhenTheSkeletonIsNextAskedFor) {
    NuvorBone& rootBone = *model.GetSkeleton()->GetBoneByName("Root");
    Mixer().SetAnimation(Index("lift"), 0, false, 0.0, 0, 0, -1, 1.0f);  // Root rises 4 in 1 s
    Mixer().AdvanceTime(0.25, false);
    Mixer().AdvanceTime(0.25, false);
    EXPECT_EQ(rootBone.GetAbsoluteTranslation().y, 0.0f) << "posed before anything asked";
    ASSERT_EQ(model.GetSkeleton()->GetBoneByName("Root"), &rootBone);
    EXPECT_NEAR(rootBone.GetAbsoluteTranslation().y, 2.0f, 1e-4f);
    Mixer().AdvanceTime(0.5, false);
    EXPECT_NEAR(model.GetSkeleton()->GetBoneByName("Root")->GetAbsoluteTranslation().y, 4.0f, 1e-4f);
    // A pose made in the step itself leaves nothing for later.
    Mixer().SetAnimation(Index("lift"), 0, false, 0.0, 0, 0, -1, 1.0f);
    Mixer().AdvanceTime(0.25, true);
    EXPECT_NEAR(rootBone.GetAbsoluteTranslation().y, 1.0f, 1e-4f);
}

// ---- renderer and model ----

TEST_F(ModelFixture, MeshesAttachOnceDetachInOrderAndMaterialsChange) {
    NuvorRenderer& renderer = *model.GetRenderer();
    ASSERT_NE(renderer.attachMeshByString("A.QMF"), nullptr);
    EXPECT_EQ(renderer.attachMeshByString("A.QMF"), nullptr);
    ASSERT_NE(renderer.attachMeshByString("B.QMF"), nullptr);
    ASSERT_NE(renderer.attachMeshByString("C.QMF"), nullptr);
    EXPECT_EQ(renderer.GetMeshCount(), 3);
    EXPECT_EQ(renderer.GetSubmeshCount(0), 1);
    EXPECT_EQ(renderer.GetSubmeshCount(-1), 0);
    EXPECT_EQ(GetLastErrorCode(), 2);
    EXPECT_EQ(renderer.attachMeshByString("none.qmf"), nullptr);
    EXPECT_TRUE(reports.Any("mesh none.qmfnot found"));

    const ResHandle a = core->GetCoreModel()->GetMeshHandle("A.QMF");
    const ResHandle c = core->GetCoreModel()->GetMeshHandle("C.QMF");
    EXPECT_TRUE(renderer.detachMeshByString("B.QMF"));
    ASSERT_EQ(renderer.GetMeshCount(), 2);
    EXPECT_EQ(renderer.GetMeshes()[0]->GetCoreMeshHandle(), a);
    EXPECT_EQ(renderer.GetMeshes()[1]->GetCoreMeshHandle(), c);
    EXPECT_FALSE(renderer.detachMeshByString("B.QMF"));

    // The submeshes took their core material, which the render record names.
    const ResHandle skin = core->GetCoreModel()->GetMaterialHandle("skin.crf");
    const ResHandle cloth = core->GetCoreModel()->GetMaterialHandle("cloth.crf");
    ASSERT_FALSE(skin.IsNull());
    EXPECT_EQ(renderer.getMeshMaterialHandles("A.QMF"), (std::vector<ResHandle>{skin}));
    NuvorSubmesh& submesh = *renderer.GetMeshes()[0]->GetSubmesh(0);
    EXPECT_EQ(submesh.GetMaterial(), skin);
    renderer.BuildAllSkinningRenderData(nullptr);
    EXPECT_EQ(submesh.GetRenderRecord()->submesh, &submesh);
    EXPECT_FALSE(submesh.GetRenderRecord()->diffuse.IsNull());

    kit::BugReportRecorder bugs;
    EXPECT_FALSE(model.ChangeMaterial("A.QMF", "skin.crf", "unknown.crf"));
    EXPECT_TRUE(bugs.Reports().empty());
    EXPECT_TRUE(model.ChangeMaterial("A.QMF", "skin.crf", "cloth.crf"));
    EXPECT_EQ(submesh.GetMaterial(), cloth);
    EXPECT_FALSE(model.ChangeMaterial("A.QMF", "skin.crf", "cloth.crf"));  // no submesh uses skin now
    ASSERT_EQ(bugs.Reports().size(), 1u);
    EXPECT_EQ(bugs.Reports()[0].subject, "Material Failed!");
    EXPECT_NE(bugs.Reports()[0].body.find("skin.crf change cloth.crf material failed"), std::string::npos);
}

// The user rotation of a bone turns it only in plays that keep the upper body under an overlay.
TEST_F(ModelFixture, ABoneOverrideTurnsItsBoneInUpperBodyPlaysOnly) {
    NuvorActorInstance instance;
    ASSERT_TRUE(instance.Create(core.get(), 7));
    NuvorBone& tip = *instance.GetModel()->GetSkeleton()->GetBoneByName("Tip");
    const float s = std::sqrt(0.5f);  // a quarter turn about x
    EXPECT_FALSE(instance.SetBoneOverride(true, "NoSuchBone", s, 0, 0, s));
    ASSERT_TRUE(instance.SetBoneOverride(true, "Tip", s, 0, 0, s));
    EXPECT_TRUE(tip.HasExtraRotation());

    // The swing at its start leaves Tip unturned; a whole-body play ignores the override.
    ASSERT_TRUE(instance.SetAnimationByName("swing", true, 0.0));
    instance.Update(0.0, true);
    EXPECT_NEAR(tip.GetCommittedRotation().w, 1.0f, 1e-5f);
    // Under an overlay the swing keeps the upper body, and Tip takes the override.
    instance.PlayUpperBodyLayer("lift", 1.0f, 1);
    instance.Update(0.0, true);
    EXPECT_NEAR(tip.GetCommittedRotation().x, s, 1e-5f);
    EXPECT_NEAR(tip.GetCommittedRotation().w, s, 1e-5f);

    // Switched off: the turn goes, the values stored while on stay.
    EXPECT_TRUE(instance.SetBoneOverride(false, "Tip", 0, 0, 0, 1));
    EXPECT_FALSE(tip.HasExtraRotation());
    EXPECT_NEAR(tip.GetExtraRotation().x, s, 1e-6f);
    instance.Update(0.0, true);
    EXPECT_NEAR(tip.GetCommittedRotation().w, 1.0f, 1e-5f);
    // The overlay ends with an empty name and the swing is whole-body again.
    instance.PlayUpperBodyLayer("", 1.0f, 0);
    for (const AnimationState* state : instance.GetModel()->GetMixer()->GetStates()) EXPECT_EQ(state->kind, 0);

    // A model without a skeleton has no bone to turn.
    NuvorActorCoreClass stillCore("two.qbf", folder, engine.root.get(), 30, false);
    NuvorActorInstance still;
    ASSERT_TRUE(still.Create(&stillCore, 8));
    ASSERT_EQ(still.GetModel()->GetSkeleton(), nullptr);
    EXPECT_FALSE(still.SetBoneOverride(true, "Tip", s, 0, 0, s));
}

TEST_F(ModelFixture, AReplacedMeshTakesTheOldOnesPlaceAndPreloadingLeavesCountsAsTheyWere) {
    root.WriteFile("model/two/texture/skin.qtx", kit::QtxFile(kit::DdsDesc{}));
    NuvorActorInstance instance;
    ASSERT_TRUE(instance.Create(core.get(), 7));
    NuvorRenderer& renderer = *instance.GetModel()->GetRenderer();
    ASSERT_EQ(renderer.GetMeshCount(), 3);
    const ResHandle a = core->GetCoreModel()->GetMeshHandle("A.QMF");
    const ResHandle b = core->GetCoreModel()->GetMeshHandle("B.QMF");
    const ResHandle c = core->GetCoreModel()->GetMeshHandle("C.QMF");
    // Nothing changes for an unknown name, a mesh not attached, or a new mesh already attached.
    EXPECT_FALSE(instance.ReplaceMesh("A.QMF", "B.QMF"));
    EXPECT_FALSE(instance.ReplaceMesh("none.qmf", "C.QMF"));
    EXPECT_FALSE(instance.ReplaceMesh("A.QMF", "none.qmf"));
    ASSERT_TRUE(instance.DetachMesh("C.QMF"));
    EXPECT_FALSE(instance.ReplaceMesh("C.QMF", "A.QMF"));
    ASSERT_EQ(renderer.GetMeshCount(), 2);
    EXPECT_EQ(renderer.GetMeshes()[0]->GetCoreMeshHandle(), a);

    const uint32_t freeMeshes = Manager().GetMeshPool().GetFreeCount();
    ASSERT_TRUE(instance.ReplaceMesh("A.QMF", "C.QMF"));
    ASSERT_EQ(renderer.GetMeshCount(), 2);
    EXPECT_EQ(renderer.GetMeshes()[0]->GetCoreMeshHandle(), c);  // in the old one's place
    EXPECT_EQ(renderer.GetMeshes()[1]->GetCoreMeshHandle(), b);
    EXPECT_EQ(Manager().GetMeshPool().GetFreeCount(), freeMeshes);  // one back to the pool, one out
    // The new mesh is ready to draw for this instance.
    const NuvorSubmesh& submesh = *renderer.GetMeshes()[0]->GetSubmesh(0);
    EXPECT_EQ(submesh.GetMaterial(), core->GetCoreModel()->GetMaterialHandle("skin.crf"));
    ASSERT_NE(submesh.GetRenderRecord(), nullptr);
    EXPECT_EQ(submesh.GetRenderRecord()->instance, &instance);

    // Preloading makes the mesh and its texture resident again, every count as it was (one mesh:
    // the test engine's budgets of 0 would let the next mesh's load trim an unreferenced one).
    ASSERT_TRUE(instance.DetachMesh("B.QMF"));
    const ResHandle texture = submesh.GetRenderRecord()->diffuse;
    ASSERT_FALSE(texture.IsNull());
    NuvorBaseResource* mesh = Manager().FindResource(c);
    NuvorBaseResource* picture = Manager().FindResource(texture);
    ASSERT_TRUE(mesh && picture);
    const int32_t meshRefs = mesh->GetRefCount(), pictureRefs = picture->GetRefCount();
    {
        std::lock_guard<std::recursive_mutex> lock(Manager().GetLock());
        mesh->UnloadLocked();
        picture->UnloadLocked();
    }
    ASSERT_TRUE(mesh->IsEmpty());
    ASSERT_TRUE(picture->IsEmpty());
    instance.PreloadResources();
    EXPECT_FALSE(mesh->IsEmpty());
    EXPECT_FALSE(picture->IsEmpty());
    EXPECT_EQ(mesh->GetRefCount(), meshRefs);
    EXPECT_EQ(picture->GetRefCount(), pictureRefs);
}

TEST_F(ModelFixture, AModelWithoutAnimationHasNoSkeletonAndDestroyGivesThePartsBack) {
    NuvorModel still;
    ASSERT_TRUE(still.Create(core->GetCoreModel()));
    EXPECT_EQ(still.GetSkeleton(), nullptr);
    EXPECT_EQ(still.GetMixer(), nullptr);
    EXPECT_NE(still.GetRenderer(), nullptr);
    still.Destroy();
    EXPECT_EQ(still.GetRenderer(), nullptr);
    EXPECT_FALSE(still.Create(nullptr));

    // An actor instance attaches the default meshes and animates through its mixer.
    NuvorActorInstance instance;
    ASSERT_TRUE(instance.Create(core.get(), 7));
    EXPECT_EQ(instance.GetModel()->GetRenderer()->GetMeshCount(), core->GetCoreModel()->GetDefaultMeshCount());
    EXPECT_TRUE(instance.SetAnimationByName("swing", true, 0.0));
    EXPECT_TRUE(instance.PlayAnimation("SWING", false, 0.25));
    EXPECT_FALSE(instance.PlayAnimation("no_such_clip", false, 0.25));
    NuvorActorInstance bare;  // no model, so no controller: nothing to play, not a failure
    EXPECT_TRUE(bare.PlayAnimation("swing", false, 0.25));
    EXPECT_FALSE(instance.SetAnimation(9, true, 0.0));
    instance.SetMixerOn(false);
    EXPECT_FALSE(instance.Update(2.0, true));
    instance.SetMixerOn(true);
    EXPECT_TRUE(instance.Update(1.5, true));
    const uint32_t freeBones = Manager().GetBonePool().GetFreeCount();
    instance.Destroy();
    EXPECT_EQ(Manager().GetBonePool().GetFreeCount(), freeBones + 2);
}

// Skeletal instances take render ids five apart; an instance of a kind that casts a shadow holds a
// pooled shadow object until it goes, with its texture given back.
TEST_F(ModelFixture, RenderIdsStepByFiveAndShadowObjectsComeFromThePool) {
    NuvorActorInstance first, second;
    ASSERT_TRUE(first.Create(core.get(), 0x30001));
    ASSERT_TRUE(second.Create(core.get(), 0x30002));
    EXPECT_EQ(second.GetRenderId() - first.GetRenderId(), 5);
    EXPECT_EQ(first.GetRenderId() % 5, 1);

    PoolTemplateClass<ProjectedShadow>& pool = Manager().GetProjectedShadowPool();
    const uint32_t free = pool.GetFreeCount();
    {
        NuvorActorInstance caster;
        ASSERT_TRUE(caster.Create(core.get(), 0x30003));
        EXPECT_EQ(caster.GetShadow(), nullptr);
        ASSERT_TRUE(caster.TakeShadow());
        ASSERT_NE(caster.GetShadow(), nullptr);
        EXPECT_EQ(pool.GetFreeCount() + 1, free);
        caster.GetShadow()->projectionDistance = 20000.0f;
    }
    ASSERT_EQ(pool.GetFreeCount(), free);
}

TEST_F(ModelFixture, PlacingStandsTheModelUpTiltsItOntoTheGroundAndMirrorsBoneX) {
    NuvorActorInstance instance;
    ASSERT_TRUE(instance.Create(core.get(), 1));
    const auto near = [](const gfx::Vector3& v, float x, float y, float z) {
        EXPECT_NEAR(v.x, x, 1e-4f);
        EXPECT_NEAR(v.y, y, 1e-4f);
        EXPECT_NEAR(v.z, z, 1e-4f);
    };
    NuvorSkeleton& skeleton = *instance.GetModel()->GetSkeleton();
    NuvorBone& tip = *skeleton.GetBoneByName("Tip");
    tip.ClearAccumulation();
    tip.AccumulatePose(1.0f, gfx::Vector3(1, 0, 0), gfx::Quaternion(0, 0, 0, 1));
    tip.CommitPose();
    skeleton.GetBoneByName("Root")->UpdateAbsolute();
    instance.SetTransform(0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(instance.IsPlaced());
    gfx::Vector3 bone;
    ASSERT_TRUE(instance.GetBonePosition("Tip", bone));
    near(bone, -1, 0, 0);
    // The model's z is the world's up, its y the world's -z.
    near(gfx::TransformCoord(gfx::Vector3(0, 0, 1), instance.GetWorld()), 0, 1, 0);
    near(gfx::TransformCoord(gfx::Vector3(0, 1, 0), instance.GetWorld()), 0, 0, -1);

    // Level ground gives the flat placement, whatever the heading.
    for (const float yaw : {0.0f, 1.0f, -2.5f}) {
        instance.SetTransform(5, 6, 7, 0, yaw, 0, 0, 0, 0, 2);
        const gfx::Matrix4 flat = instance.GetWorld();
        instance.SetTransform(5, 6, 7, 0, yaw, 0, 0, 3, 0, 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(instance.GetWorld().m[r][c], flat.m[r][c], 1e-4f) << yaw;
    }
    // A slope rising along +z tilts the model's up onto the normal; a sideways slope leaves it up.
    const float h = std::sqrt(0.5f);
    instance.SetTransform(0, 0, 0, 0, 0, 0, 0, h, -h, 1);
    near(gfx::TransformNormal(gfx::Vector3(0, 0, 1), instance.GetWorld()), 0, h, -h);
    instance.SetTransform(0, 0, 0, 0, 0, 0, h, h, 0, 1);
    near(gfx::TransformNormal(gfx::Vector3(0, 0, 1), instance.GetWorld()), 0, 1, 0);

    // The camera's eye in model space: 100 above and 50 behind an instance at (10, 0, 10).
    engine.Camera().SetLookAt(10, 100, -40, 10, 0, 10);
    instance.SetTransform(10, 0, 10, 0, 0, 0, 0, 0, 0, 1);
    near(instance.GetCameraEye(), 0, 50, 100);
    instance.Destroy();
}

}  // namespace
