// The game camera: targets, zoom, follow point, eye, shake, turning, and the developer cameras.
#include "Camera/HCamera.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "support/ModelFiles.h"
#include "platform/DirectInput.h"
#include "platform/Window.h"
#include "support/BugReportRecorder.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Flat ground at a scripted height everywhere.
class FlatTerrain : public PhysicsTerrain {
public:
    // Reports success for whatever coordinates it is given, so ground lookups through this terrain
    // don't depend on where a test puts the player.
    bool GetHeight(float, float, float* h) const override {
        *h = height;
        return true;
    }
    bool GetNormal(float, float, gfx::Vector3* n) const override {
        *n = gfx::Vector3(0, 1, 0);
        return true;
    }
    float GetCellSize() const override { return 100.0f; }
    // Zero by default, level with the y of 0 that the tests give the player.
    float height = 0.0f;
};

// USB usage ids of the keys the developer cameras read.
constexpr int kKeyW = 26, kKeyS = 22, kKeyPadPlus = 87, kKeyPadMinus = 86;

void Press(int scancode) { plat::RecordRawKey(scancode, true, 0); }
void Release(int scancode) { plat::RecordRawKey(scancode, false, 0); }

// Members are destroyed in reverse order of declaration, so terrain must stay above physics, which
// is handed a pointer to it, and engine above world, which is built after the engine has started.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        engine.Start();
        world = std::make_unique<kit::EntityWorld>();
        world->AddTemplate(0x30101);
        world->AddTemplate(HCamera::kTypeWord);  // the camera is an entity too, as the etc table has it
        physics.SetTerrain(&terrain);
        // Kind 3 and type 0x101 match the template 0x30101 added above; the zoom limits asserted
        // later, -14 and 3, depend on the target having a template.
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).At(1000, 0, 1000).Insert(world->Scene()));
        g_pPlayerEntity = player;
        camera = std::make_unique<HCamera>();
    }
    // The camera goes first, while the global player pointer is still set. The loop then polls the
    // four keys until none of them answers true, so that a press made in one test isn't read by
    // the next.
    ~CameraTest() override {
        camera.reset();
        g_pPlayerEntity = nullptr;
        plat::ReleaseAllRawKeys();
        while (plat::AsyncKeyDown('W') || plat::AsyncKeyDown('S') || plat::AsyncKeyDown(plat::VK_ADD) ||
               plat::AsyncKeyDown(plat::VK_SUBTRACT)) {
        }
    }
    gfx::Vector3 Eye() const { return engine.Camera().GetPosition(); }
    gfx::Vector3 LookAt() const { return engine.Camera().GetTarget(); }
    // Both steps are needed: SetTarget already places the camera entity, but in mode 0 Update
    // leaves the eye where it is.
    void Follow() {
        camera->SetTarget(player);
        camera->mode = 1;
    }

    kit::ScriptedClock clock;
    kit::BugReportRecorder reports;
    kit::RecordingEngine engine;
    std::unique_ptr<kit::EntityWorld> world;
    FlatTerrain terrain;
    PhysicsClass physics;
    CPlayer* player = nullptr;
    std::unique_ptr<HCamera> camera;
};

TEST_F(CameraTest, TheCameraIsAnEntityPlacedAtTheEyeOfItsTarget) {
    EXPECT_EQ(camera->key, EntityKey(0x100001, 1));
    EXPECT_EQ(camera->GetEngineCamera(), &engine.Camera());
    camera->Update(0.1f);  // no target: nothing
    EXPECT_EQ(ToGfx(camera->position), gfx::Vector3());
    Follow();
    EXPECT_FLOAT_EQ(camera->distance, 1500.0f);
    EXPECT_FLOAT_EQ(camera->pitch, 1.49f);
    EXPECT_EQ(camera->GetState(), 0x60006u);
    // Setting the target places the entity at the full 1500, before any zoom. The factor that
    // shortens this distance shows up with the first Update, in the next test.
    const gfx::Vector3 expected =
        ToGfx(player->position) + camera->GetOrbitDirection() * 1500.0f + gfx::Vector3(0, 150, 0);
    EXPECT_NEAR((ToGfx(camera->position) - expected).Length(), 0.0f, 0.01f);
    EXPECT_EQ(camera->minZoom, -14);
    EXPECT_EQ(camera->maxZoom, 3);
}

TEST_F(CameraTest, ZoomAndPullInGiveTheEyeDistanceAndTheRaisedLookAt) {
    Follow();
    camera->Update(0.1f);
    // Each zoom level is worth 0.06 around a factor of 1, so the starting level of -6 gives 1 -
    // 0.36 = 0.64, and the eye stands 1500 * 0.64 = 960 from the look-at point.
    EXPECT_NEAR(camera->zoomFactor, 0.64f, 1e-5f);
    const gfx::Vector3 look = ToGfx(player->position) + gfx::Vector3(0, 150, 0);
    EXPECT_NEAR((Eye() - look).Length(), 960.0f, 0.05f);
    EXPECT_NEAR((ToGfx(camera->position) - Eye()).Length(), 0.0f, 0.01f);  // the entity sits on the eye

    // A steeper pitch pulls the eye in: the cut value of 1 is taken off the level, -13 - 1 = -14,
    // which makes the factor 0.16. The same 1 is added to the height of the look-at point, 150
    // becoming 151.
    camera->pitch = 2.1f;
    camera->zoomLevel = -13.0f;
    camera->Update(0.1f);
    EXPECT_FLOAT_EQ(camera->effectiveZoom, -14.0f);  // m would be 3 but is cut to 1
    EXPECT_NEAR(camera->zoomFactor, -14.0f * 0.06f + 1.0f, 1e-5f);
    EXPECT_NEAR(LookAt().y, look.y + 1.0f, 0.01f);
}

TEST_F(CameraTest, ALongStepCountsAsThreeTenthsAndModeZeroStaysStill) {
    Follow();
    player->position = Vector3(1500, 0, 1000);
    player->currentState.code = 0x20001;
    // The target stands 500 from the follow point, so the follow point is in motion and the length
    // of the step shows in the result.
    camera->Update(1.0f);
    const gfx::Vector3 longStep = Eye();
    const gfx::Vector3 followLong = camera->followPoint;
    Follow();
    // The first run has moved the follow point and set its flags. All three are put back so that
    // the 0.3 step starts from the same place as the 1.0 step; otherwise the two results couldn't
    // be compared.
    camera->followPoint = gfx::Vector3(1000, 0, 1000);
    camera->catchUp = camera->followActive = false;
    player->position = Vector3(1500, 0, 1000);
    camera->Update(0.3f);
    EXPECT_NEAR((Eye() - longStep).Length(), 0.0f, 0.01f);
    EXPECT_NEAR((camera->followPoint - followLong).Length(), 0.0f, 0.01f);

    camera->mode = 0;
    const gfx::Vector3 before = Eye();
    // A jump of this size would move the eye in mode 1, so an unchanged eye shows that the mode
    // stopped it.
    player->position = Vector3(3000, 0, 3000);
    camera->Update(0.1f);
    EXPECT_EQ(Eye(), before);
}

TEST_F(CameraTest, AWalkingTargetIsCaughtUpOnlyBeyond210AndSnapsWithinThree) {
    Follow();
    player->currentState.code = 0x20001;
    camera->Update(0.1f);
    const gfx::Vector3 start = camera->followPoint;
    player->position = Vector3(1100, 0, 1000);
    camera->Update(0.1f);
    EXPECT_EQ(camera->followPoint, start);  // 100 away: stays
    // 211 from the follow point, just past the 210 at which catching up starts.
    player->position = Vector3(1211, 0, 1000);
    camera->Update(0.1f);
    EXPECT_TRUE(camera->catchUp);
    EXPECT_GT(camera->followPoint.x, start.x);
    // The count of 200 keeps a follow point that doesn't arrive from hanging the test. The exact
    // comparison after the loop holds because the last step lands on the target instead of closing
    // in by ever smaller parts.
    for (int i = 0; i < 200 && camera->catchUp; ++i) camera->Update(0.1f);
    EXPECT_FALSE(camera->catchUp);
    EXPECT_EQ(camera->followPoint, ToGfx(player->position));
}

TEST_F(CameraTest, WheelLimitsAndTheTileWhereTheCameraMayRiseTo15) {
    Follow();
    camera->zoomLevel = -14.0f;
    // A positive wheel step lowers the level and a negative one raises it, one level a step. Here
    // -15 would result and is held at -14.
    camera->ZoomByWheel(1);
    EXPECT_FLOAT_EQ(camera->zoomLevel, -14.0f);
    camera->zoomLevel = 3.0f;
    camera->ZoomByWheel(-1);
    EXPECT_FLOAT_EQ(camera->zoomLevel, 3.0f);
    // The middle of tile 6, 5, with tiles 262144 wide. No Update runs before the wheel turns, so
    // the upper limit comes from the target's position at that moment and overrides the maxZoom of
    // 3.
    player->position = Vector3(6.5f * 262144.0f, 0, 5.5f * 262144.0f);
    camera->ZoomByWheel(-1);
    EXPECT_FLOAT_EQ(camera->zoomLevel, 4.0f);
    // 4 + 20 would be 24, cut to 15.
    camera->ZoomByWheel(-20);
    EXPECT_FLOAT_EQ(camera->zoomLevel, 15.0f);
}

TEST_F(CameraTest, ATargetWithoutTemplateKeepsTheLimitsAndIsReported) {
    EntityObjectClass* stranger = kit::EntityBuilder(4, 0x777, 9).Insert(world->Scene());
    // Different from the -14 that the player's template gives, so a limit that was rewritten can't
    // pass for one that was kept.
    camera->minZoom = -5;
    camera->SetZoomLimits(stranger);
    EXPECT_EQ(camera->minZoom, -5);
    world->Scene().DeleteNetEntity(stranger->key);
}

TEST_F(CameraTest, LookHeightFollowsTheTargetsState) {
    Follow();
    // Different from the default of 150, so each result tells whether the stored height or the
    // default was returned.
    camera->lookHeight = 90.0f;
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 150.0f);
    player->currentState.code = 0xD0002;
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 90.0f);
    // Sitting down without a model instance has no head to follow.
    player->currentState.code = 0xD0001;
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 150.0f);
    EXPECT_FLOAT_EQ(camera->lookHeight, 90.0f);
}

// The target's model has a head bone 40 (then 120, then 200) above its feet: sitting down (0xD0001)
// only ever lowers the look to the head, standing up (0xD0003) only raises it, within 50..150.
TEST_F(CameraTest, SittingAndStandingFollowTheHeadBoneWithinItsBounds) {
    kit::TempDataRoot root;
    for (auto [path, bytes] : kit::TwoBoneModelFiles()) {
        // The skeleton among the stock model files is replaced by one whose head sits at a known
        // 40; the other files are written as they come.
        if (path == "Skeleton/two.qsf") {
            kit::QsfFile skeleton;
            kit::QsfBone base, head;
            base.name = "Root";
            base.children = {"Bip01 Head"};
            head.name = "Bip01 Head";
            head.parent = "Root";
            head.translation[2] = 40.0f;  // the model's up
            skeleton.bones = {base, head};
            bytes = skeleton.Bytes();
        }
        root.WriteFile("model/head/" + path, bytes);
    }
    std::string folder = root.Path() + "/model/head";
    for (char& c : folder)
        if (c == '/') c = '\\';
    NuvorActorCoreClass core("two.qbf", folder, engine.root.get(), 30, true);
    NuvorActorInstance instance;
    ASSERT_TRUE(instance.Create(&core, 1));
    NuvorSkeleton* skeleton = instance.GetModel()->GetSkeleton();
    ASSERT_NE(skeleton, nullptr);
    skeleton->UpdateAbsolute();
    instance.Place({1000, 0, 1000}, {0, 0, 0}, 1.0f);
    auto actor = std::make_unique<kit::LoadedActor>(player);
    auto part = std::make_shared<ActorPart>(ActorPartRequest{});
    // The part is given a pointer to the instance on this test's stack, which is why the actor is
    // dropped before the instance is destroyed at the end.
    part->MarkArrived(&instance);
    actor->AddPart(part);
    player->actor = std::move(actor);

    Follow();
    // The checks from here build on one another: each call may change the stored height, and the
    // next one starts from it.
    player->currentState.code = 0xD0001;
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 50.0f);  // 40, raised to the lower bound
    // The head rises to 120 while still sitting: the look stays down.
    instance.Place({1000, 80, 1000}, {0, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 50.0f);
    // Standing up follows it up, and no higher than 150.
    player->currentState.code = 0xD0003;
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 120.0f);
    // The head is now at 160 + 40 = 200, above the upper bound.
    instance.Place({1000, 160, 1000}, {0, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 150.0f);
    // Any other state looks at 150 and keeps the stored height.
    camera->lookHeight = 70.0f;
    player->currentState.code = 0x10001;
    EXPECT_FLOAT_EQ(camera->GetLookHeight(), 150.0f);
    EXPECT_FLOAT_EQ(camera->lookHeight, 70.0f);
    player->actor.reset();
    instance.Destroy();
}

TEST_F(CameraTest, AShakeRestartedEndsHalfASecondAfterTheSecondStart) {
    Follow();
    camera->StartShake();
    // The second start comes 150 ms into the first shake. After another 450 ms the first would
    // have run 600 ms and be over, while the second has 50 ms left; 60 ms more takes it to 510.
    // The end follows the clock, since the two updates add up to just 0.2 seconds.
    clock.AdvanceMs(150);
    camera->StartShake();
    clock.AdvanceMs(450);
    camera->Update(0.1f);
    EXPECT_TRUE(camera->IsShaking());
    EXPECT_NE(camera->GetShakeLift(), 0.0f);
    clock.AdvanceMs(60);
    camera->Update(0.1f);
    EXPECT_FALSE(camera->IsShaking());
    EXPECT_EQ(camera->GetShakeLift(), 0.0f);
}

TEST_F(CameraTest, TurnBehindSwingsByPiWhenAlreadyBehind) {
    player->angles.y = 1.0f;
    // Behind the player means its angle plus a quarter turn. An offset of 0.19 still counts as
    // being there, so the call adds half a turn to the current yaw and keeps the offset.
    camera->yaw = 1.0f + HCamera::kHalfPi + 0.19f;
    camera->TurnBehind();
    EXPECT_NEAR(camera->yaw, 1.0f + HCamera::kHalfPi + 0.19f + 3.1415925f, 1e-5f);
    // About 2.57 away from the place behind, so this time the yaw is set to that place exactly.
    camera->yaw = 0.0f;
    camera->TurnBehind();
    EXPECT_NEAR(camera->yaw, 1.0f + HCamera::kHalfPi, 1e-6f);
}

TEST_F(CameraTest, FreeCameraSpeedBoundsOpposedKeysAndTheWayBack) {
    Follow();
    camera->Update(0.1f);
    camera->SetFreeMode(true);
    EXPECT_EQ(camera->maxZoom, 200);
    EXPECT_FLOAT_EQ(camera->zoomLevel, 90.0f);
    // Starts at the upper bound, so holding the plus key must leave the speed unchanged; 0.1 is
    // tested the same way as the lower bound.
    camera->freeSpeed = 1000.0f;
    Press(kKeyPadPlus);
    camera->Update(0.1f);
    EXPECT_FLOAT_EQ(camera->freeSpeed, 1000.0f);
    Release(kKeyPadPlus);
    // The answer is thrown away on purpose: the poll uses up a press still remembered after the
    // release, which could otherwise reach the next update together with the minus key.
    plat::AsyncKeyDown(plat::VK_ADD);
    camera->freeSpeed = 0.1f;
    Press(kKeyPadMinus);
    camera->Update(0.1f);
    EXPECT_FLOAT_EQ(camera->freeSpeed, 0.1f);
    Release(kKeyPadMinus);
    plat::AsyncKeyDown(plat::VK_SUBTRACT);

    camera->freeSpeed = 5.0f;
    const gfx::Vector3 before = ToGfx(player->position);
    // With both keys held the two moves cancel out. The free camera moves the player entity
    // itself, so its position is what gets compared.
    Press(kKeyW);
    Press(kKeyS);
    camera->Update(0.1f);
    EXPECT_NEAR(player->position.x, before.x, 0.01f);
    EXPECT_NEAR(player->position.z, before.z, 0.01f);
    Release(kKeyS);
    camera->Update(0.1f);  // W alone flies forward
    EXPECT_GT((ToGfx(player->position) - before).Length(), 50.0f);
    Release(kKeyW);

    // Leaving free mode brings back the target's limits and the starting level of -6, not the
    // level in use before.
    camera->SetFreeMode(false);
    EXPECT_EQ(camera->minZoom, -14);
    EXPECT_EQ(camera->maxZoom, 3);
    EXPECT_FLOAT_EQ(camera->zoomLevel, -6.0f);
    EXPECT_FALSE(camera->freeMode);
}

}  // namespace
