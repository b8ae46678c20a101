#include "EngineLib/Src/actor/NuvorBufferPool.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_order;

Nuvor3DServiceHooks RecordingHooks() {
    Nuvor3DServiceHooks h;
    auto step = [](const char* name) { return [name] { g_order.push_back(name); }; };
    h.createDrawBatcher = step("batcher");
    h.createShadowPatchCache = step("patches");
    h.setupDrawBatcher = [] {
        // The buffer pool, the packed file system and the engine log are up by now.
        g_order.push_back(NuvorBufferPool::HasInstance() && CTamFileSystem::HasInstance() ? "batcher setup"
                                                                                          : "batcher setup early");
    };
    h.createResourceManager = [] { g_order.push_back(NuvorEngineLog::HasInstance() ? "resources" : "resources early"); };
    h.createMaterialTable = step("materials");
    h.setMemoryBudgets = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        g_order.push_back("budgets " + std::to_string(a >> 20) + "," + std::to_string(b >> 20) + "," +
                          std::to_string(c >> 20) + "," + std::to_string(d >> 20));
    };
    h.createParticleRender = step("particles");
    h.createTextRender = step("text");
    h.createTextureSequences = step("sequences");
    h.createShaderMesh = step("shadermesh");
    h.createBillboards = step("billboards");
    // The sound system comes up after the billboards and before the cloud layer.
    h.createCloudLayer = [](NuvorMainRender* r) {
        if (NuvorSoundSystem::HasInstance() && g_pNuvor3D->GetSoundSystem() == NuvorSoundSystem::GetInstance())
            g_order.push_back("sound+camera");
        g_order.push_back(r ? "clouds" : "clouds?");
    };
    h.destroyShadowPatchCache = step("~patches");
    h.destroyBillboards = step("~billboards");
    h.destroyShaderMesh = step("~shadermesh");
    h.destroyDrawBatcher = step("~batcher");
    h.destroyParticleRender = step("~particles");
    h.destroyTextRender = step("~text");
    h.destroyTextureSequences = step("~sequences");
    h.destroyMaterialTable = step("~materials");
    // The sound system goes after the resource manager, while the engine log still exists.
    h.destroyResourceManager = [] {
        g_order.push_back("~resources");
        if (NuvorSoundSystem::HasInstance()) g_order.push_back(NuvorEngineLog::HasInstance() ? "~sound" : "~sound late");
    };
    h.prepareShaderMeshFrame = step("prepare");
    h.animateWater = [](void*, float e) { g_order.push_back("water " + std::to_string(int(e * 10))); };
    h.drawBillboards = step("draw billboards");
    h.drawShaderMeshes = step("draw meshes");
    h.drawParticles = step("draw particles");
    h.flushTexts = step("texts");
    h.trimFrameCaches = [] { g_order.push_back("trim"); return 7; };
    return h;
}

struct Owned : NuvorOwnedObject {
    ~Owned() override { g_order.push_back("~shadow"); }
};

TEST(Nuvor3D, StartsAndStopsInOrder) {
    g_order.clear();
    kit::RecordingEngine engine(RecordingHooks());
    ASSERT_TRUE(engine.Start(nullptr, "C:\\Game\\client.exe"));
    EXPECT_STREQ(engine.root->GetRootPath(), "C:\\Game");
    EXPECT_STREQ(engine.root->GetBitmapPath(), "C:\\Game\\bitmaps");
    engine.root->SetModulePath("D:\\Other\\x.exe");
    EXPECT_STREQ(engine.root->GetRootPath(), "C:\\Game");
    EXPECT_EQ(g_pNuvor3D, engine.root.get());
    EXPECT_EQ(g_pNuvorDevice, engine.root->GetDevice());
    ASSERT_NE(g_pLoadingEvent, nullptr);
    EXPECT_TRUE(g_pLoadingEvent->IsSet());
    // The camera got its first projection and a look-at at the origin.
    EXPECT_EQ(engine.Camera().GetFieldOfView(), 0.7f);
    EXPECT_EQ(engine.Camera().GetNear(), 50.0f);
    EXPECT_EQ(engine.Camera().GetViewportWidth(), 1024.0f);
    EXPECT_EQ(engine.root->levelWord, 2);
    const std::vector<std::string> start = {"batcher", "patches", "batcher setup", "resources", "materials", "budgets 60,80,60,25",
                                            "particles", "text", "sequences", "shadermesh", "billboards",
                                            "sound+camera", "clouds"};
    EXPECT_EQ(g_order, start);
    // The device came first: it was built before the buffer pool's hook ran.
    EXPECT_EQ(engine.device->CountCalls("BuildDevice"), 1u);

    g_order.clear();
    engine.root->AttachShadowObject(new Owned);
    engine.root->Shutdown();
    const std::vector<std::string> stop = {"~patches", "~billboards", "~shadermesh", "~shadow", "~batcher",
                                           "~particles", "~text", "~sequences", "~materials", "~resources",
                                           "~sound"};
    EXPECT_EQ(g_order, stop);
    EXPECT_FALSE(NuvorEngineLog::HasInstance());
    EXPECT_FALSE(CTamFileSystem::HasInstance());
    EXPECT_FALSE(NuvorBufferPool::HasInstance());
    EXPECT_EQ(engine.root->GetDevice(), nullptr);
    EXPECT_EQ(engine.root->GetCamera(), nullptr);
    EXPECT_EQ(g_pNuvor3D, nullptr);
    EXPECT_EQ(g_pNuvorDevice, nullptr);
    EXPECT_EQ(g_pLoadingEvent, nullptr);
}

TEST(Nuvor3D, PackedFileSystemFailureStopsStartUp) {
    g_order.clear();
    kit::MessageBoxRecorder boxes;
    kit::EngineReportRecorder reports;
    kit::TempDataRoot root;  // no "tam.cfg" in it
    kit::RecordingEngine engine(RecordingHooks());
    EXPECT_FALSE(engine.Start(nullptr, (root.Path() + "/client").c_str(), 1));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Failed to load Tam.cfg - ", 0), 0u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Kavel Error");
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "Resource Failed!");
    const std::string& body = reports.Reports()[0].body;
    EXPECT_NE(body.find("Error #: 9\r\nFunction: load!\r\nDescription: Failed to load Tam.cfg - "), std::string::npos);
    EXPECT_NE(body.find("\r\nLine: 175"), std::string::npos);
    EXPECT_EQ(engine.root->GetMainRender(), nullptr);
    EXPECT_EQ(engine.root->GetCamera(), nullptr);
    EXPECT_NE(engine.root->GetDevice(), nullptr);
    EXPECT_EQ(g_order.back(), "patches");  // nothing after the packed file system
}

TEST(Nuvor3D, FlushFrameSkipsTheSceneButNotTextsAndCaches) {
    g_order.clear();
    kit::RecordingEngine engine(RecordingHooks());
    ASSERT_TRUE(engine.Start());
    int water = 0;
    g_order.clear();
    EXPECT_EQ(engine.root->FlushFrame(false, 0.5f, &water), 7);
    EXPECT_EQ(g_order, (std::vector<std::string>{"prepare", "water 5", "draw billboards", "draw meshes",
                                                 "draw particles", "texts", "trim"}));
    g_order.clear();
    EXPECT_EQ(engine.root->FlushFrame(true, 0.5f, &water), 7);
    EXPECT_EQ(g_order, (std::vector<std::string>{"prepare", "texts", "trim"}));
}

TEST(Nuvor3D, FrameStepsClearAndPresent) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.device->calls.clear();
    engine.root->BeginFrame(10, 20, 30, 0.5f, 0.6f, 0.7f);
    engine.root->EndFrame();
    EXPECT_EQ(engine.root->lightColor[1], 0.6f);
    EXPECT_EQ(engine.device->clears.back().color, 0xFF0A141Eu);
    EXPECT_EQ(engine.device->calls, (std::vector<std::string>{"Clear", "BeginScene", "EndScene", "Present"}));
}

}  // namespace
