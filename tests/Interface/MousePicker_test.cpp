// The pointer's hover pick over a crowd of posed figures.
#include "Interface/MousePicker.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/InputDeviceClass.h"
#include "app/base/ConsoleVariables.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A crowd of two-bone figures (each part's triangle 20 wide and 200 tall where the world scales it),
// turned every way and posed apart, the bones taking some triangles past their parts' bounds: over random
// pointer places the sweep that takes the figures nearest first picks what testing every figure's
// triangles picks, and tests fewer of them.
TEST(MousePickerCrowd, TheNearestFirstSweepPicksWhatTestingEveryFigurePicks) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/two/" + path, bytes);
    std::string folder = root.Path() + "/model/two";
    for (char& c : folder)
        if (c == '/') c = '\\';
    NuvorActorCoreClass core("two.qbf", folder, engine.root.get(), 30, true);
    ASSERT_NE(core.GetCoreModel(), nullptr);
    CVariableManagerClass variables;
    kit::EntityWorld world;
    auto* player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 500).At(1000, 0, 1000).Insert(world.Scene()));
    ASSERT_NE(player, nullptr);
    g_pPlayerEntity = player;
    InputDeviceClass input;
    MousePickerClass picker;
    engine.Camera().SetLookAt(1000, 300, 300, 1000, 100, 1000);

    std::mt19937 random(215);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<std::unique_ptr<NuvorActorInstance>> models;
    for (uint32_t id = 1; id <= 60; ++id) {
        const Vector3 at(1000 + uniform(-300, 300), 0, 1000 + uniform(-300, 300));
        EntityObjectClass* figure = kit::EntityBuilder(4, 1, id).At(at.x, at.y, at.z).Insert(world.Scene());
        ASSERT_NE(figure, nullptr);
        auto model = std::make_unique<NuvorActorInstance>();
        ASSERT_TRUE(model->Create(&core, 0x30000 + id));
        model->Place(gfx::Vector3(at.x, at.y, at.z), gfx::Vector3(0, uniform(-3.2f, 3.2f), 0), 20.0f);
        model->Update(0.0, true);
        for (NuvorBone* bone : model->GetModel()->GetSkeleton()->GetBones()) {
            bone->skinningMatrix._41 += uniform(-2, 2);
            bone->skinningMatrix._42 += uniform(-1, 1);
        }
        kit::GiveLoadedModel(figure, model.get());
        models.push_back(std::move(model));
    }
    // The parts' bounds as a mesh file gives them: about the unposed triangle.
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    ASSERT_NE(resources, nullptr);
    int bounded = 0;
    for (const auto& model : models)
        for (NuvorMesh* mesh : model->GetModel()->GetRenderer()->GetMeshes())
            if (auto* part = dynamic_cast<NuvorCoreMesh*>(resources->GetMeshResource(mesh->GetCoreMeshHandle())))
                part->SetBounds(gfx::Vector3(-1, 0, -1), gfx::Vector3(1, 10, 1)), ++bounded;
    ASSERT_GT(bounded, 0);

    int picked = 0;
    int64_t plainBodies = 0, fastBodies = 0;
    for (int k = 0; k < 400; ++k) {
        // About a figure, most of the time just off its triangle.
        const gfx::Matrix4& world = models[size_t(random() % models.size())]->GetWorld();
        const gfx::Vector3 about = gfx::TransformCoord(gfx::Vector3(uniform(-2, 2), uniform(-1, 11), 0), world);
        ASSERT_TRUE(engine.Camera().ProjectToScreen(about, input.m_MouseX, input.m_MouseY));
        variables.SetVariable("DeveloperPlainPick", "1");
        picker.TakePickCounts();
        EntityObjectClass* plain = picker.PickEntityUnderCursor();
        plainBodies += picker.TakePickCounts().bodies;
        variables.SetVariable("DeveloperPlainPick", "0");
        EntityObjectClass* fast = picker.PickEntityUnderCursor();
        fastBodies += picker.TakePickCounts().bodies;
        ASSERT_EQ(fast, plain) << "pointer at " << input.m_MouseX << ", " << input.m_MouseY;
        picked += plain != nullptr;
    }
    EXPECT_GT(picked, 60) << "the pointer rested on figures";
    EXPECT_LT(fastBodies, plainBodies) << "the figures behind the nearest were left untested";
    g_pPlayerEntity = nullptr;
}

}  // namespace
