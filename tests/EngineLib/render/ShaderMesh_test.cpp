// The shader-mesh renderer and the mesh effects: effect choice, technique names, queueing and the
// two flushes of actor instances of the two-bone skinned model on the recording device.
#include "EngineLib/Src/render/ShaderMesh.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

TEST(ShaderMeshEffects, QueueChoosesTheEffectByDeviceAndMeshKind) {
    struct Case {
        int32_t requested;
        bool skeletal, lightMap, full;
        int32_t expected;
    };
    const Case cases[] = {
        {0, true, false, true, 3},    {0, true, false, false, 2},  {0, false, false, true, 8},
        {0, false, false, false, 9},  {0, false, true, true, 25},  {0, false, true, false, 25},
        {22, false, true, true, 26},  {22, false, false, true, 22}, {3, true, false, false, 3},
        {5, true, false, false, 6},   {8, false, true, false, 25}, {9, false, false, false, 9},
        {18, true, false, false, 2},  {19, true, false, false, 20}, {23, true, false, false, 24},
        {23, true, false, true, 23},  {14, false, false, true, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShaderMesh::ChooseEffect(c.requested, c.skeletal, c.lightMap, c.full), c.expected)
            << c.requested << " skeletal " << c.skeletal << " light map " << c.lightMap << " full " << c.full;
}

TEST(ShaderMeshEffects, TechniqueNamesFollowKindMaterialAndDevice) {
    NuvorRenderRecord plain;
    TechniqueContext shadow;
    shadow.shadowOn = true;
    shadow.nvidiaOrBelowModel2 = true;
    EXPECT_EQ(ShaderSystem::TechniqueName(3, &plain, 0, "", shadow), "DShadowPass2020");
    shadow.nvidiaOrBelowModel2 = false;
    EXPECT_EQ(ShaderSystem::TechniqueName(3, &plain, 0, "", shadow), "DShadow2020");
    NuvorRenderRecord noShadow;
    noShadow.noShadow = 1;
    EXPECT_EQ(ShaderSystem::TechniqueName(3, &noShadow, 0, "", shadow), "D2020");

    TechniqueContext low;
    low.vertexLevel = 11;
    low.pixelLevel = 0;
    EXPECT_EQ(ShaderSystem::TechniqueName(17, nullptr, 42, "YFixed", low), "DOneOneYFixed110");
    EXPECT_EQ(ShaderSystem::TechniqueName(16, nullptr, 0, "Glow", low), "Glow");

    NuvorRenderRecord translucent;
    translucent.tint[3] = 0.5f;
    translucent.flagS = 1;
    EXPECT_EQ(ShaderSystem::TechniqueName(18, &translucent, 0, "", TechniqueContext()), "DST");
    NuvorRenderRecord alpha;
    alpha.flagA = 1;
    TechniqueContext nvidia5200;
    nvidia5200.nvidia5200 = true;
    EXPECT_EQ(ShaderSystem::TechniqueName(2, &alpha, 0, "", nvidia5200), "DA1111");
    TechniqueContext software;
    software.vertexLevel = software.pixelLevel = 0;
    EXPECT_EQ(ShaderSystem::TechniqueName(9, &plain, 0, "", software), "D00");
}

TEST(ShaderMeshEffects, EffectTableKnowsLayoutsAndShaderModel2OnlyIds) {
    EXPECT_EQ(ShaderSystem::LayoutOf(3), ShaderSystem::kSkinned);
    EXPECT_EQ(ShaderSystem::LayoutOf(2), ShaderSystem::kSkinnedMin);
    EXPECT_EQ(ShaderSystem::LayoutOf(25), ShaderSystem::kLightMapped);
    EXPECT_EQ(ShaderSystem::LayoutOf(8), ShaderSystem::kStatic);
    for (int32_t id : {4, 11, 14, 15}) EXPECT_FALSE(ShaderSystem::HasEffect(id, true)) << id;
    for (int32_t id : {3, 5, 8, 16, 19, 23, 27}) {
        EXPECT_TRUE(ShaderSystem::HasEffect(id, true)) << id;
        EXPECT_FALSE(ShaderSystem::HasEffect(id, false)) << id;
    }
    EXPECT_TRUE(ShaderSystem::HasEffect(2, false));
}

// The triangles of a closed box that face the eye come first, the rest after, each run in the box's
// own order; the box is where its bone puts it (a mirroring bone winds its triangles the other way,
// yet their normals still tell), and a part that names a bone or vertex it lacks is refused.
TEST(ShaderMeshFacing, TrianglesFacingTheEyeComeFirstInTheirOwnOrder) {
    const kit::SkinnedBox box = kit::MakeSkinnedBox(gfx::Vector3(0, 0, 0), 1.0f, 1);
    const ShaderMesh::SkinnedLayout layout{68, 16, 48, 52};
    const gfx::Matrix4 along = gfx::Translation(0, 0, 10);  // bone 1 moves the box 10 along z
    const gfx::Matrix4 mirrored = gfx::Scaling(-1, 1, 1) * along;
    struct Case {
        const char* name;
        gfx::Matrix4 bone;
        gfx::Vector3 eye;
        std::vector<int> facing;  // faces in the box's order: +x, -x, +y, -y, +z, -z
    };
    const Case cases[] = {
        {"in front of -z", along, {0, 0, 0}, {5}},
        {"beyond +z", along, {0, 0, 20}, {4}},
        {"off +x", along, {5, 0, 10}, {0}},
        {"off a corner", along, {-5, 6, 17}, {1, 2, 4}},
        {"mirrored, off +x", mirrored, {5, 0, 10}, {1}},
    };
    for (const Case& c : cases) {
        const gfx::Matrix4 palette[2] = {gfx::Matrix4::Identity(), c.bone};  // bone 0 is left unused
        std::vector<uint16_t> order;
        ASSERT_TRUE(ShaderMesh::FacingFirst(box.vertices.data(), 24, layout, box.indices.data(), 36, palette, 2, c.eye, order))
            << c.name;
        std::vector<uint16_t> expected;
        for (int pass = 0; pass < 2; ++pass)
            for (int face = 0; face < 6; ++face) {
                const bool facing = std::find(c.facing.begin(), c.facing.end(), face) != c.facing.end();
                if (facing == (pass == 0))
                    expected.insert(expected.end(), box.indices.begin() + face * 6, box.indices.begin() + face * 6 + 6);
            }
        EXPECT_EQ(order, expected) << c.name;
    }
    const gfx::Matrix4 palette[2] = {gfx::Matrix4::Identity(), along};
    std::vector<uint16_t> order;
    EXPECT_FALSE(ShaderMesh::FacingFirst(box.vertices.data(), 24, layout, box.indices.data(), 36, palette, 1,
                                         gfx::Vector3(), order));  // bone 1 outside a palette of one
    EXPECT_FALSE(ShaderMesh::FacingFirst(box.vertices.data(), 23, layout, box.indices.data(), 36, palette, 2,
                                         gfx::Vector3(), order));  // index 23 past the vertices
    EXPECT_FALSE(ShaderMesh::FacingFirst(box.vertices.data(), 24, layout, box.indices.data(), 35, palette, 2,
                                         gfx::Vector3(), order));  // not whole triangles
    EXPECT_TRUE(order.empty());
}

// A closed surface (its seams' split vertices joined by place) keeps the triangles whose front the eye
// sees, in their order, whichever way round it is wound; an open or doubled surface is not closed, and
// an eye within the bounds or a flat surface keeps everything.
TEST(ShaderMeshFacing, AClosedSurfaceKeepsOnlyTheSidesTheEyeSeesTheFrontOf) {
    const kit::SkinnedBox box = kit::MakeSkinnedBox(gfx::Vector3(0, 0, 0), 1.0f, 1);
    const uint8_t* vertices = box.vertices.data();
    const std::vector<uint16_t>& indices = box.indices;
    EXPECT_TRUE(ShaderMesh::ClosedSurface(vertices, 24, 68, indices.data(), 36));
    EXPECT_FALSE(ShaderMesh::ClosedSurface(vertices, 24, 68, indices.data(), 33));  // a triangle missing
    std::vector<uint16_t> doubled = indices;
    doubled.insert(doubled.end(), indices.begin(), indices.begin() + 3);
    EXPECT_FALSE(ShaderMesh::ClosedSurface(vertices, 24, 68, doubled.data(), 39));
    EXPECT_FALSE(ShaderMesh::ClosedSurface(vertices, 23, 68, indices.data(), 36));  // index 23 past the vertices
    std::vector<uint16_t> reversed = indices;
    for (size_t t = 0; t < reversed.size(); t += 3) std::swap(reversed[t + 1], reversed[t + 2]);
    EXPECT_TRUE(ShaderMesh::ClosedSurface(vertices, 24, 68, reversed.data(), 36));
    struct Case {
        const char* name;
        gfx::Vector3 eye;
        std::vector<int> front;  // faces in the box's order: +x, -x, +y, -y, +z, -z
    };
    const Case cases[] = {
        {"before -z", {0, 0, -10}, {5}},
        {"beyond +z", {0, 0, 10}, {4}},
        {"off +x", {5, 0, 0}, {0}},
        {"off a corner", {-5, 6, 7}, {1, 2, 4}},
    };
    for (const Case& c : cases)
        for (const std::vector<uint16_t>* wound : {&indices, static_cast<const std::vector<uint16_t>*>(&reversed)}) {
            std::vector<uint16_t> kept, expected;
            ASSERT_TRUE(ShaderMesh::FrontSides(vertices, 24, 68, *wound, c.eye, kept)) << c.name;
            for (int face : c.front) expected.insert(expected.end(), wound->begin() + face * 6, wound->begin() + face * 6 + 6);
            EXPECT_EQ(kept, expected) << c.name << (wound == &reversed ? ", wound the other way" : "");
        }
    std::vector<uint16_t> kept{7};
    EXPECT_FALSE(ShaderMesh::FrontSides(vertices, 24, 68, indices, gfx::Vector3(0.2f, -0.3f, 0.1f), kept));  // within
    std::vector<uint8_t> flat = box.vertices;
    for (size_t v = 0; v < 24; ++v) std::memset(flat.data() + v * 68 + 8, 0, 4);  // every z 0
    EXPECT_FALSE(ShaderMesh::FrontSides(flat.data(), 24, 68, indices, gfx::Vector3(0, 0, -10), kept));
    EXPECT_EQ(kept, std::vector<uint16_t>{7});
}

struct ShaderMeshFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorActorCoreClass> core;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/two/" + path, bytes);
        std::string folder = root.Path() + "/model/two";
        for (char& c : folder)
            if (c == '/') c = '\\';
        core = std::make_unique<NuvorActorCoreClass>("two.qbf", folder, engine.root.get(), 30, true);
        ASSERT_NE(core->GetCoreModel(), nullptr);
    }
    void TearDown() override { core.reset(); }

    ShaderMesh& Renderer() { return *engine.root->GetShaderMesh(); }
    std::unique_ptr<NuvorActorInstance> MakeInstance(const gfx::Vector3& at) {
        auto instance = std::make_unique<NuvorActorInstance>();
        EXPECT_TRUE(instance->Create(core.get(), 0x30001));
        instance->Place(at, gfx::Vector3(), 1.0f);
        instance->Update(0.0, true);
        return instance;
    }
    size_t Calls(const std::string& text) { return engine.device->CountCalls(text); }
};

// Unbatched, each instance of a group is a draw through its own blend palette; batched (the default), the
// group's instances are skinned on the processor into one draw through an identity palette (GLDevice's
// batch tests hold that its pixels are each instance's).
TEST_F(ShaderMeshFixture, SkinnedInstancesDrawThroughTheBlendPaletteOrInOneBatchAGroup) {
    ASSERT_NE(engine.root->GetShaderMesh(), nullptr);
    EXPECT_EQ(Renderer().GetMaxBonesPerPartition(), 30);
    auto first = MakeInstance(gfx::Vector3(0, 0, 0));
    auto second = MakeInstance(gfx::Vector3(500, 0, 0));
    // A skeletal instance never placed is not queued.
    NuvorActorInstance unplaced;
    ASSERT_TRUE(unplaced.Create(core.get(), 0x30002));
    EXPECT_FALSE(unplaced.Render());

    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "batched" : "each alone");
        ShaderMesh::SetBatching(batched);
        ASSERT_TRUE(first->Render());
        ASSERT_TRUE(second->Render());
        EXPECT_EQ(Renderer().OpaqueEffectCount(), 1u);
        EXPECT_EQ(Renderer().AlphaCount(), 0u);
        engine.device->calls.clear();
        engine.device->draws.clear();
        engine.root->FlushFrame(false);
        ShaderMesh::SetBatching(true);

        EXPECT_EQ(Calls("select effect 3"), 1u);
        // Three meshes share one core submesh each; the two instances share all three groups.
        const size_t groups = Calls("scene parameters");
        EXPECT_GE(groups, 1u);
        ASSERT_FALSE(engine.device->draws.empty());
        for (const auto& draw : engine.device->draws) {
            EXPECT_EQ(draw.declarationSize, 7u);  // the 68-byte skinned layout
            EXPECT_EQ(draw.stride, 68u);
            ASSERT_EQ(draw.palette.size(), size_t(gfx::RenderDevice::kMaxPalette));
        }
        if (!batched) {
            EXPECT_EQ(Calls("transforms"), 2u * groups);  // the world changes between the instances
            // The second instance's bones carry its world relative to the eye: 500 further along x.
            const size_t half = engine.device->draws.size() / 2;
            const gfx::Matrix4& a = engine.device->draws[0].palette[0];
            const gfx::Matrix4& b = engine.device->draws[half].palette[0];
            EXPECT_NEAR(b._41 - a._41, 500.0f, 1e-3f);
        } else {
            ASSERT_EQ(engine.device->draws.size(), groups);  // one draw a group
            for (const auto& draw : engine.device->draws) {
                EXPECT_NEAR(draw.palette[0]._11, 1.0f, 1e-6f);
                EXPECT_NEAR(draw.palette[0]._41, 0.0f, 1e-6f);
            }
        }
        EXPECT_EQ(Calls("end effect"), 1u);
        EXPECT_EQ(Renderer().OpaqueEffectCount(), 0u);
        // Drawing gives the fixed pipeline its blending back.
        EXPECT_EQ(engine.device->GetRenderState(gfx::rs::IndexedVertexBlendEnable), 0u);
    }
}

TEST_F(ShaderMeshFixture, TranslucentEntriesWaitForADrawnFrameAndALostDeviceDropsTheQueues) {
    auto instance = MakeInstance(gfx::Vector3(0, 0, 0));
    ASSERT_TRUE(instance->Render(254));
    EXPECT_EQ(Renderer().OpaqueEffectCount(), 0u);
    const size_t queued = Renderer().AlphaCount();
    EXPECT_GE(queued, 1u);
    engine.device->calls.clear();
    engine.root->FlushFrame(true);  // skipped drawing keeps the alpha queue
    EXPECT_EQ(Renderer().AlphaCount(), queued);
    engine.root->FlushFrame(false);
    EXPECT_EQ(Renderer().AlphaCount(), 0u);
    EXPECT_EQ(Calls("select effect 3"), 1u);
    EXPECT_EQ(Calls("transforms"), queued);  // every entry sets its own

    // An effect id without an effect on this device is dropped without drawing.
    ASSERT_TRUE(instance->Render(255, 255, 255, 255, 1, 14));
    engine.device->draws.clear();
    engine.root->FlushFrame(false);
    EXPECT_TRUE(engine.device->draws.empty());
    EXPECT_EQ(Renderer().OpaqueEffectCount(), 0u);

    ASSERT_TRUE(instance->Render());
    engine.Device().SetDeviceLost(true);
    EXPECT_FALSE(instance->Render(254));
    engine.device->draws.clear();
    engine.root->FlushFrame(false);
    EXPECT_TRUE(engine.device->draws.empty());
    EXPECT_EQ(Renderer().OpaqueEffectCount(), 0u);
    engine.Device().SetDeviceLost(false);
}

// The game draws the ground between the two: the opaque models alone first, the translucent ones
// still queued for the frame's flush.
TEST_F(ShaderMeshFixture, TheOpaqueFlushDrawsTheOpaqueModelsAloneAndLeavesTheTranslucentQueued) {
    auto opaque = MakeInstance(gfx::Vector3(0, 0, 0));
    auto translucent = MakeInstance(gfx::Vector3(500, 0, 0));
    ASSERT_TRUE(opaque->Render());
    ASSERT_TRUE(translucent->Render(254));
    const size_t queued = Renderer().AlphaCount();
    ASSERT_GE(queued, 1u);
    engine.device->draws.clear();
    engine.root->FlushOpaqueMeshes();
    const size_t opaqueDraws = engine.device->draws.size();
    EXPECT_GT(opaqueDraws, 0u);
    EXPECT_EQ(Renderer().OpaqueEffectCount(), 0u);
    EXPECT_EQ(Renderer().AlphaCount(), queued);
    engine.root->FlushFrame(false);
    EXPECT_GT(engine.device->draws.size(), opaqueDraws);
    EXPECT_EQ(Renderer().AlphaCount(), 0u);
}

// The still scene's picture may hold a figure whose draw has stayed the same for some frames: the
// still part draws it (and keeps it queued, for the signing run and the drawing run), the rest of the
// flush leaves it out and empties the queue. A bone moved takes it out at once; a pose that changes
// every other frame (an animation at half the frame rate) never gets in; once out, it waits twice as
// long to come back, until it stands as long again.
TEST_F(ShaderMeshFixture, AFigureDrawnTheSameForSomeFramesMovesToTheStillPartAndLeavesItWhenPosed) {
    auto instance = MakeInstance(gfx::Vector3(0, 0, 0));
    NuvorBone* bone = instance->GetModel()->GetSkeleton()->GetBones().back();
    struct Frame {
        size_t still, stillAgain, moving;
    };
    const auto frame = [&] {
        EXPECT_TRUE(instance->Render());
        Frame f{};
        engine.device->draws.clear();
        engine.root->DrawStillOpaqueMeshes();
        f.still = engine.device->draws.size();
        engine.root->DrawStillOpaqueMeshes();
        f.stillAgain = engine.device->draws.size() - f.still;
        engine.root->FlushOpaqueMeshes(true);
        f.moving = engine.device->draws.size() - f.still - f.stillAgain;
        EXPECT_EQ(Renderer().OpaqueEffectCount(), 0u);
        return f;
    };
    Frame f = frame();
    const size_t draws = f.moving;
    ASSERT_GT(draws, 0u);
    for (uint32_t i = 1; i <= ShaderMesh::kStillAfterFrames; ++i) {
        f = frame();
        ASSERT_EQ(f.still + f.moving, draws) << "frame " << i;
    }
    EXPECT_EQ(f.still, draws);
    EXPECT_EQ(f.stillAgain, draws);
    EXPECT_EQ(f.moving, 0u);

    bone->skinningMatrix._42 += 0.25f;
    f = frame();
    EXPECT_EQ(f.still, 0u);
    EXPECT_EQ(f.moving, draws);
    for (uint32_t i = 0; i < 3 * ShaderMesh::kStillAfterFrames; ++i) {
        if (i % 2 == 0) bone->skinningMatrix._42 += 0.25f;
        f = frame();
        ASSERT_EQ(f.still, 0u) << "frame " << i;
    }
    // Standing again after it left the still part, it comes back only after twice as long.
    bone->skinningMatrix._42 += 0.25f;
    frame();
    for (uint32_t i = 1; i < 2 * ShaderMesh::kStillAfterFrames; ++i) {
        f = frame();
        ASSERT_EQ(f.still, 0u) << "frame " << i;
    }
    f = frame();
    EXPECT_EQ(f.still, draws);
    EXPECT_EQ(f.moving, 0u);
    // Standing as long again, the first wait is back: moved once more, it waits only twice that.
    for (uint32_t i = 0; i < 2 * ShaderMesh::kStillAfterFrames; ++i) frame();
    bone->skinningMatrix._42 += 0.25f;
    frame();
    for (uint32_t i = 1; i < 2 * ShaderMesh::kStillAfterFrames; ++i) ASSERT_EQ(frame().still, 0u) << "frame " << i;
    EXPECT_EQ(frame().still, draws);
    // The whole flush of a frame draws every figure, still or not.
    ASSERT_TRUE(instance->Render());
    engine.device->draws.clear();
    engine.root->FlushOpaqueMeshes();
    EXPECT_EQ(engine.device->draws.size(), draws);
}

TEST_F(ShaderMeshFixture, AlphaKindsTakeBonesWithoutTheWorldAndTheEffectAddsIt) {
    auto instance = MakeInstance(gfx::Vector3(300, 0, 0));
    ASSERT_TRUE(instance->Render(255, 255, 255, 255, 1, 5));
    engine.device->draws.clear();
    engine.root->FlushFrame(false);
    ASSERT_FALSE(engine.device->draws.empty());
    const gfx::Matrix4& bone = engine.device->draws[0].palette[0];
    // The palette the renderer built is the bare skinning matrix; the fixed pipeline's copy has
    // the world (300 along x, relative to the eye) folded in.
    const gfx::Vector3 eye = engine.Camera().GetPosition();
    EXPECT_NEAR(bone._41, Renderer().GetPalette()[0]._41 + 300.0f - eye.x, 1e-2f);
}

// Queued records outlive neither their instance nor their mesh: translucent entries wait across
// skipped frames while the game changes equipment, and the actor cache's loaders destroy released
// instances on their own threads.
TEST_F(ShaderMeshFixture, ADestroyedInstanceLeavesTheQueuesBeforeTheFlush) {
    const struct {
        uint32_t alpha;
        bool otherThread;
    } cases[] = {{254, false}, {255, false}, {254, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << (c.otherThread ? ", loader thread" : ""));
        auto kept = MakeInstance(gfx::Vector3(500, 0, 0));
        auto gone = MakeInstance(gfx::Vector3(0, 0, 0));
        ASSERT_TRUE(kept->Render(c.alpha));
        ASSERT_TRUE(gone->Render(c.alpha));
        const size_t alpha = Renderer().AlphaCount();
        if (c.otherThread)
            std::thread([&gone] { gone.reset(); }).join();
        else
            gone.reset();
        EXPECT_EQ(Renderer().AlphaCount(), alpha / 2);
        engine.device->calls.clear();
        engine.root->FlushFrame(false);
        // Only the instance still there is drawn (one transform per translucent entry, one per
        // opaque instance).
        EXPECT_EQ(Calls("transforms"), c.alpha == 255 ? 1u : alpha / 2);
        EXPECT_EQ(Renderer().AlphaCount(), 0u);
        EXPECT_EQ(Renderer().OpaqueEffectCount(), 0u);
    }
}

TEST_F(ShaderMeshFixture, AMeshDetachedWhileQueuedIsNotDrawnAndItsReattachedSuccessorWaitsForItsOwnQueue) {
    auto instance = MakeInstance(gfx::Vector3(0, 0, 0));
    ASSERT_TRUE(instance->Render(254));
    engine.root->FlushFrame(true);  // skipped: the translucent entries wait for the next frame
    const size_t queued = Renderer().AlphaCount();
    ASSERT_EQ(queued, 3u);  // one submesh in each of the three meshes
    // The equipment change between the frames: the pooled submesh comes straight back for the new mesh.
    ASSERT_TRUE(instance->DetachMesh("B.QMF"));
    EXPECT_EQ(Renderer().AlphaCount(), 2u);
    ASSERT_TRUE(instance->AttachMesh("B.QMF"));
    EXPECT_EQ(Renderer().AlphaCount(), 2u);
    engine.device->calls.clear();
    engine.root->FlushFrame(false);
    EXPECT_EQ(Calls("transforms"), 2u);
    EXPECT_EQ(Renderer().AlphaCount(), 0u);
    // Queued anew, all three draw.
    ASSERT_TRUE(instance->Render(254));
    engine.device->calls.clear();
    engine.root->FlushFrame(false);
    EXPECT_EQ(Calls("transforms"), 3u);
}

// A figure's shadow picture is kept while nothing it is drawn from changed: its place, turn, pose,
// worn meshes, the eye and the target. Each change gives another key, so the silhouette is drawn anew.
TEST_F(ShaderMeshFixture, TheCasterKeyChangesWithThePlacePoseWornMeshesAndEye) {
    auto instance = MakeInstance(gfx::Vector3(0, 0, 0));
    const gfx::Vector3 target(0, 0, 0);
    const std::vector<uint32_t> still = ProjectedShadow::CasterKey(*instance, target, 0);
    ASSERT_FALSE(still.empty());
    instance->Update(0.0, true);
    EXPECT_EQ(ProjectedShadow::CasterKey(*instance, target, 0), still);  // standing still: the same picture

    const auto key = [&] { return ProjectedShadow::CasterKey(*instance, target, 0); };
    const auto changes = [&](const char* what, const std::function<void()>& change) {
        const std::vector<uint32_t> before = key();
        change();
        EXPECT_NE(key(), before) << what;
    };
    changes("moved", [&] { instance->Place(gfx::Vector3(0, 0, 1), gfx::Vector3(), 1.0f); });
    changes("turned", [&] { instance->Place(gfx::Vector3(0, 0, 1), gfx::Vector3(0, 0.5f, 0), 1.0f); });
    instance->Place(gfx::Vector3(0, 0, 0), gfx::Vector3(), 1.0f);
    EXPECT_EQ(key(), still);  // back where it stood: its picture again
    NuvorBone* bone = instance->GetModel()->GetSkeleton()->GetBones().back();
    changes("posed", [&] { bone->skinningMatrix._42 += 0.25f; });
    changes("unequipped", [&] { ASSERT_TRUE(instance->DetachMesh("B.QMF")); });
    changes("equipped", [&] { ASSERT_TRUE(instance->AttachMesh("B.QMF")); });
    NuvorCamera& camera = engine.Camera();
    const gfx::Vector3 eye = camera.GetPosition(), look = camera.GetTarget();
    changes("seen from elsewhere", [&] { camera.SetLookAt(eye.x + 1, eye.y, eye.z, look.x, look.y, look.z); });
    EXPECT_NE(ProjectedShadow::CasterKey(*instance, gfx::Vector3(0, 1, 0), 0), still);
    EXPECT_NE(ProjectedShadow::CasterKey(*instance, target, 1), still);  // the mount's own pass
}

// A pick meets what is drawn: the triangles of the instance's meshes as its bones pose them and its
// world places them, and nothing beside them.
TEST_F(ShaderMeshFixture, ASegmentMeetsTheInstancesTrianglesWhereTheyAreDrawnPosed) {
    auto instance = MakeInstance(gfx::Vector3(500, 0, 0));
    // The model's triangle (-1, 0, 0), (1, 0, 0), (0, 10, 0) where the world puts it; at height 3 its
    // right edge is at x 0.7.
    const gfx::Matrix4& world = instance->GetWorld();
    const auto at = [&](float x, float y) { return gfx::TransformCoord(gfx::Vector3(x, y, 0), world); };
    const gfx::Vector3 across = gfx::TransformNormal(gfx::Vector3(0, 0, 1), world) * 50.0f;
    float t = 0.0f;
    gfx::Vector3 normal;
    bool drawn = false;
    const auto meets = [&](const gfx::Vector3& point) {
        return ShaderMesh::FirstMeeting(*instance, point + across, point - across, t, normal, drawn);
    };
    ASSERT_TRUE(meets(at(0, 3)));
    EXPECT_TRUE(drawn);
    EXPECT_NEAR(t, 0.5f, 1e-3f);
    EXPECT_GT(gfx::Dot(normal, across), 0.0f) << "the side turned to the segment's start";
    EXPECT_FALSE(meets(at(0.9f, 3)));
    EXPECT_TRUE(drawn);
    // Both bones moved 3 along the model's x: the triangle goes with them.
    for (NuvorBone* bone : instance->GetModel()->GetSkeleton()->GetBones()) bone->skinningMatrix._41 += 3.0f;
    EXPECT_FALSE(meets(at(0, 3)));
    EXPECT_TRUE(meets(at(3, 3)));
    // An instance never placed has nothing drawn.
    NuvorActorInstance unplaced;
    ASSERT_TRUE(unplaced.Create(core.get(), 0x30002));
    EXPECT_FALSE(ShaderMesh::FirstMeeting(unplaced, at(0, 3) + across, at(0, 3) - across, t, normal, drawn));
    EXPECT_FALSE(drawn);
}

// ---- particles ----

NuvorParticleQuad Particle(int kind, const ResHandle& texture, float z) {
    NuvorParticleQuad quad;
    quad.kind = kind;
    quad.drawMode = 42;
    quad.centre = gfx::Vector3(0, 0, z);
    quad.textureHandle[0] = int(texture.word1);
    quad.textureHandle[1] = int(texture.word2);
    for (NuvorParticleCorner& corner : quad.corners) corner.position = quad.centre;
    return quad;
}

TEST_F(ShaderMeshFixture, ParticlesDrawInBatchesOfOneLookAndTheFrameEmptiesTheQueue) {
    auto* texture = new NuvorTexture2();
    ASSERT_TRUE(texture->CreateEmpty(4, 4, 1, gfx::fmt::A8R8G8B8));
    const ResHandle handle(10u << 16 | 2u, 77u);
    ASSERT_TRUE(NuvorResourceManager::GetInstance()->RegisterResource(handle, texture));
    NuvorParticleRender& particles = NuvorParticleRender::Shared();
    EXPECT_EQ(NuvorParticleRender::GetKindName(2), "YFixed");
    EXPECT_EQ(NuvorParticleRender::GetKindName(9), "");

    // 334 quads of one look: 333 fill a batch (1998 indices), the last opens the next.
    for (int n = 0; n < 334; ++n) particles.QueueQuad(Particle(1, handle, float(n)));
    engine.device->draws.clear();
    EXPECT_EQ(particles.Render(), 2);
    ASSERT_EQ(engine.device->draws.size(), 2u);
    EXPECT_EQ(engine.device->draws[0].primitiveCount, 666u);
    EXPECT_EQ(engine.device->draws[1].primitiveCount, 2u);
    EXPECT_EQ(engine.device->draws[0].stride, 32u);
    EXPECT_TRUE(particles.GetQueued().empty());

    // Kinds 1, 1, 4 back to front: the kind change opens a second batch.
    particles.QueueQuad(Particle(1, handle, 30.0f));
    particles.QueueQuad(Particle(1, handle, 20.0f));
    particles.QueueQuad(Particle(4, handle, 10.0f));
    engine.device->draws.clear();
    EXPECT_EQ(particles.Render(), 2);
    ASSERT_EQ(engine.device->draws.size(), 2u);
    EXPECT_EQ(engine.device->draws[1].primitiveCount, 1u);  // the triangle

    // A lost device draws nothing and still empties the queue.
    particles.QueueQuad(Particle(1, handle, 5.0f));
    engine.Device().SetDeviceLost(true);
    engine.device->draws.clear();
    EXPECT_EQ(particles.Render(), 0);
    EXPECT_TRUE(engine.device->draws.empty());
    EXPECT_TRUE(particles.GetQueued().empty());
    engine.Device().SetDeviceLost(false);
}

// The two-bone model whose skin has no diffuse map but a two-frame texture sequence.
struct SequenceMeshFixture : ShaderMeshFixture {
    kit::ScriptedClock clock;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/two/" + path, bytes);
        kit::MaterialFileSpec skin;
        skin.name = "skin";
        skin.maps = {{11, "glow"}};
        root.WriteFile("model/two/Material/skin.crf", skin.Bytes());
        root.WriteFile("bitmaps/model/two/glow/glow", kit::SequenceListFile({"g0.qtx", "g1.qtx"}));
        for (const char* frame : {"g0.qtx", "g1.qtx"})
            root.WriteFile(std::string("bitmaps/model/two/glow/") + frame, kit::QtxFile(kit::DdsDesc{}));
        std::string folder = root.Path() + "/model/two";
        for (char& c : folder)
            if (c == '/') c = '\\';
        core = std::make_unique<NuvorActorCoreClass>("two.qbf", folder, engine.root.get(), 30, true);
    }
};

TEST_F(SequenceMeshFixture, ASkinWithoutADiffuseMapDrawsTheFrameOfTheMoment) {
    const TextureSequence* glow = engine.root->GetTextureSequences()->FindSequence("glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->frames.size(), 2u);
    const auto textureOf = [&](size_t frame) {
        auto* texture = dynamic_cast<NuvorTexture2*>(NuvorResourceManager::GetInstance()->GetResource(glow->frames[frame]));
        return texture ? texture->GetTexture() : nullptr;
    };
    ASSERT_NE(textureOf(0), nullptr);
    ASSERT_NE(textureOf(0), textureOf(1));

    // Making the instance builds its render data, which starts the players at frame 0.
    auto instance = MakeInstance(gfx::Vector3(0, 0, 0));
    NuvorSubmesh* submesh = instance->GetModel()->GetRenderer()->GetMeshes()[0]->GetSubmesh(0);
    ASSERT_NE(submesh, nullptr);
    ASSERT_TRUE(submesh->GetRenderControl()->IsSequenceOn());
    EXPECT_EQ(submesh->GetRenderRecord()->diffuse, glow->frames[0]);
    const struct {
        uint64_t ms;
        size_t frame;
    } steps[] = {{0, 0}, {500, 1}, {600, 0}, {400, 1}};
    for (const auto& step : steps) {
        clock.AdvanceMs(step.ms);
        engine.device->draws.clear();
        ASSERT_TRUE(instance->Render());
        engine.root->FlushFrame(false);
        ASSERT_FALSE(engine.device->draws.empty()) << step.ms;
        for (const auto& draw : engine.device->draws) EXPECT_EQ(draw.texture0, textureOf(step.frame)) << step.ms;
    }
}

}  // namespace
