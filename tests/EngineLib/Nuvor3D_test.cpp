/*
 * Starts the engine on a recording device and checks its life cycle from outside: which services,
 * globals and parts exist after start-up, after Shutdown, and after a start that fails at the
 * packed file system. Two further tests follow a frame, from queued billboards through FlushFrame
 * to the recorded draw, and from BeginFrame to EndFrame as an ordered list of device calls. Each
 * test that needs a device builds its own RecordingEngine and must start it before using the parts
 * behind root. The billboard geometry test needs no engine, because BuildQuad works on plain
 * values.
 */
#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EngineLib/Src/actor/NuvorBufferPool.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"
#include "platform/SystemError.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Reports its own deletion through a flag that belongs to the caller, so a test can see whether
// the engine destroyed an object handed to it. The flag is held by reference and must outlive the
// object.
struct Owned : NuvorOwnedObject {
    explicit Owned(bool& gone) : m_gone(gone) {}
    ~Owned() override { m_gone = true; }
    bool& m_gone;
};

TEST(Nuvor3D, StartsAndStopsInOrder) {
    kit::RecordingEngine engine;
    // A module path with the original separator: the root is its folder.
    const std::string game = kit::ShaderRoot();
    ASSERT_TRUE(engine.Start(nullptr, (game + "\\client.exe").c_str()));
    EXPECT_EQ(engine.root->GetRootPath(), game);
    EXPECT_EQ(std::string(engine.root->GetBitmapPath()), game + "\\bitmaps");
    // The root folder is settled by the time Start returns. A later module path leaves it alone,
    // so paths built from it, such as the bitmap folder above, keep matching it.
    engine.root->SetModulePath("D:\\Other\\x.exe");
    EXPECT_EQ(engine.root->GetRootPath(), game);
    EXPECT_EQ(g_pNuvor3D, engine.root.get());
    EXPECT_EQ(g_pNuvorDevice, engine.root->GetDevice());
    ASSERT_NE(g_pLoadingEvent, nullptr);
    EXPECT_TRUE(g_pLoadingEvent->IsSet());
    // The camera got its first projection and a look-at at the origin.
    EXPECT_EQ(engine.Camera().GetFieldOfView(), 0.7f);
    EXPECT_EQ(engine.Camera().GetNear(), 50.0f);
    EXPECT_EQ(engine.Camera().GetViewportWidth(), 1024.0f);
    EXPECT_EQ(engine.root->levelWord, 2);
    // Every part is up: the services published in their globals, the renderer with the sky's clouds.
    EXPECT_TRUE(NuvorBufferPool::HasInstance() && CTamFileSystem::HasInstance() && NuvorEngineLog::HasInstance());
    ASSERT_NE(engine.root->GetSoundSystem(), nullptr);
    EXPECT_EQ(engine.root->GetSoundSystem(), NuvorSoundSystem::GetInstance());
    EXPECT_NE(engine.root->GetActorBillboard(), nullptr);
    ASSERT_NE(engine.root->GetMainRender(), nullptr);
    ASSERT_NE(engine.root->GetMainRender()->GetCloudLayer(), nullptr);
    EXPECT_EQ(engine.root->GetMainRender()->GetCloudLayer()->GetFolder(), game + "\\model\\sky");
    EXPECT_EQ(engine.device->CountCalls("BuildDevice"), 1u);

    // The flag is declared after the engine and so goes out of scope before it. The explicit
    // Shutdown below deletes the attached object while the flag still exists; the test itself
    // never deletes it.
    bool shadowGone = false;
    engine.root->AttachShadowObject(new Owned(shadowGone));
    engine.root->Shutdown();
    EXPECT_TRUE(shadowGone);
    EXPECT_FALSE(NuvorEngineLog::HasInstance());
    EXPECT_FALSE(NuvorSoundSystem::HasInstance());
    EXPECT_FALSE(CTamFileSystem::HasInstance());
    EXPECT_FALSE(NuvorBufferPool::HasInstance());
    // The root object outlives Shutdown, so its getters can still be called. They and the globals
    // must read null instead of pointing at destroyed parts.
    EXPECT_EQ(engine.root->GetDevice(), nullptr);
    EXPECT_EQ(engine.root->GetCamera(), nullptr);
    EXPECT_EQ(engine.root->GetMainRender(), nullptr);
    EXPECT_EQ(engine.root->GetActorBillboard(), nullptr);
    EXPECT_EQ(g_pNuvor3D, nullptr);
    EXPECT_EQ(g_pNuvorDevice, nullptr);
    EXPECT_EQ(g_pLoadingEvent, nullptr);
}

TEST(Nuvor3D, PackedFileSystemFailureStopsStartUp) {
    // The recorders come before the engine so that they are in place when Start fails and still
    // there when the engine is destroyed.
    kit::MessageBoxRecorder boxes;
    kit::EngineReportRecorder reports;
    kit::TempDataRoot root;  // no "tam.cfg" in it
    kit::RecordingEngine engine;
    EXPECT_FALSE(engine.Start(nullptr, (root.Path() + "/client").c_str(), 1));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The first line names the missing file and what is wrong; the system's own line follows.
    const std::string& text = boxes.Boxes()[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), root.Path() + "/tam.cfg: " + plat::ErrorText(plat::kErrorFileNotFound))
        << text;
    EXPECT_NE(text.find("\nFailed to load Tam.cfg - "), std::string::npos) << text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "Kavel Error");
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "Resource Failed!");
    const std::string& body = reports.Reports()[0].body;
    EXPECT_NE(body.find("Error #: 9\r\nFunction: load!\r\nDescription: " + text), std::string::npos) << body;
    EXPECT_NE(body.find("\r\nLine: 175"), std::string::npos);
    // Nothing after the packed file system.
    EXPECT_EQ(engine.root->GetMainRender(), nullptr);
    EXPECT_EQ(engine.root->GetCamera(), nullptr);
    EXPECT_EQ(engine.root->GetActorBillboard(), nullptr);
    EXPECT_EQ(engine.root->GetSoundSystem(), nullptr);
    // The device is created before the packed file system is opened, so a failed start leaves it
    // behind.
    EXPECT_NE(engine.root->GetDevice(), nullptr);
}

TEST(Nuvor3D, FlushFrameDrawsTheQueuedBillboardsUnlessSkipped) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    ActorBillboard* billboards = engine.root->GetActorBillboard();
    ASSERT_NE(billboards, nullptr);
    EXPECT_EQ(billboards->Draw(), 0);  // nothing queued
    engine.Camera().SetLookAt(0, 0, -100, 0, 0, 0);
    ActorBillboard::Entry tree;
    tree.position = {10, 0, 0};
    tree.width = 4;
    tree.height = 8;
    billboards->Queue(tree);
    ActorBillboard::Entry flat = tree;
    flat.height = 0;  // no area: not queued
    billboards->Queue(flat);
    ASSERT_EQ(billboards->GetQueuedCount(), 1u);

    engine.device->draws.clear();
    // Skipping returns 0 without a draw and keeps the queue, so the same entry is still waiting
    // for the next flush.
    EXPECT_EQ(engine.root->FlushFrame(true), 0);
    EXPECT_TRUE(engine.device->draws.empty());
    EXPECT_EQ(billboards->GetQueuedCount(), 1u);
    engine.root->FlushFrame(false);
    ASSERT_EQ(engine.device->draws.size(), 1u);
    // One picture is four vertices in a strip, hence two triangles.
    EXPECT_EQ(engine.device->draws[0].type, uint32_t(gfx::prim::TriangleStrip));
    EXPECT_EQ(engine.device->draws[0].primitiveCount, 2u);
    EXPECT_EQ(billboards->GetQueuedCount(), 0u);  // each frame queues its own
}

TEST(ActorBillboard, PicturesFaceTheCamera) {
    ActorBillboard::Entry e;
    e.position = {10, 0, 0};
    e.width = 4;
    e.height = 8;
    ActorBillboard::Vertex quad[4];
    // Looking along +z: the picture spans x and y.
    ActorBillboard::BuildQuad(e, {10, 0, -100}, {10, 0, 0}, quad);
    // The position is the middle of the bottom edge: x runs from 10 - 4/2 = 8 to 10 + 4/2 = 12,
    // and y from 0 up to 8. Vertex 0 is the top left corner, vertex 3 the bottom right.
    EXPECT_FLOAT_EQ(quad[0].x, 8.0f);
    EXPECT_FLOAT_EQ(quad[0].y, 8.0f);
    EXPECT_FLOAT_EQ(quad[3].x, 12.0f);
    EXPECT_FLOAT_EQ(quad[3].y, 0.0f);
    for (const auto& v : quad) EXPECT_FLOAT_EQ(v.z, 0.0f);
    // Looking along +x: the picture turns to span z.
    ActorBillboard::BuildQuad(e, {-100, 0, 0}, {10, 0, 0}, quad);
    for (const auto& v : quad) EXPECT_FLOAT_EQ(v.x, 10.0f);
    // The full width of 4 now lies along z. The absolute value keeps the check independent of
    // which side vertex 0 falls on.
    EXPECT_FLOAT_EQ(std::abs(quad[0].z - quad[1].z), 4.0f);
    EXPECT_FLOAT_EQ(quad[0].u, 0.0f);
    EXPECT_FLOAT_EQ(quad[3].v, 1.0f);
}

TEST(Nuvor3D, FrameStepsClearAndPresent) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    // Start-up makes device calls of its own, which would break the exact comparison of the list
    // below.
    engine.device->calls.clear();
    engine.root->BeginFrame(10, 20, 30, 0.5f, 0.6f, 0.7f);
    engine.root->EndFrame();
    EXPECT_EQ(engine.root->lightColor[1], 0.6f);
    // The colour is packed as alpha, red, green, blue: 10, 20 and 30 become 0A, 14 and 1E under an
    // opaque FF.
    EXPECT_EQ(engine.device->clears.back().color, 0xFF0A141Eu);
    EXPECT_EQ(engine.device->calls, (std::vector<std::string>{"Clear", "BeginScene", "EndScene", "Present"}));
}

}  // namespace
