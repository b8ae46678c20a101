// The billboard textures of the billboard rows' models, loaded from "world\billboardtex" at start-up,
// and the quads far static actors of LOD type 2 draw with them.
#include "effectengine/EffectServices.h"

#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

namespace {

// One 116-byte row: ID, model file (50), billboard texture (50), width, height, distance from terrain.
std::string BillboardRow(uint32_t id, const std::string& model, const std::string& texture, float height) {
    return kit::LeBytes(116).At(0).U32(id).At(4).Text(model, 50).At(54).Text(texture, 50).At(104).F32(height / 2).F32(height).F32(0.0f).Str();
}

struct BillboardTextures : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    std::unique_ptr<EntityScriptManager> scripts;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        kit::DdsDesc picture;
        root.WriteFile("world/billboardtex/tree.qtx", kit::QtxFile(picture));
        // In map order: "Tree_A" loads, "rock" names a texture outside the folder, which is refused
        // and ends the loading, "zz_bush" is left without one.
        root.WriteFile("data/BillboardLODData.bin", BillboardRow(1, "Tree_A", "TREE.QTX", 40.0f) +
                                                        BillboardRow(2, "rock", "..\\..\\data\\tree.qtx", 30.0f) +
                                                        BillboardRow(3, "zz_bush", "tree.qtx", 20.0f));
        scripts = std::make_unique<EntityScriptManager>(root.Path() + "\\data");
        Template(0x2F0001, "Tree_A", 2);
        Template(0x2F0002, "tree_a", 2);
        Template(0x2F0003, "Tree_A", 1);
        Template(0x2F0004, "zz_bush", 2);
    }
    void Template(uint32_t typeWord, const std::string& model, int lodType) {
        auto script = std::make_unique<CEntityScript>();
        script->TypeWord = typeWord;
        script->FileName = model;
        script->ActorLodType = lodType;
        scripts->Insert(std::move(script));
    }
    ActorBillboard& Quads() { return *engine.root->GetActorBillboard(); }
};

TEST_F(BillboardTextures, TheExactModelNameOfALodTypeTwoTemplateGivesAQuadOfTheRowsHeightStandingOnThePosition) {
    Billboard_LOD_Texture_Handler handler;
    handler.LoadTextures();
    EXPECT_EQ(handler.GetTextureCount(), 1u);
    EXPECT_FALSE(handler.FindTexture("Tree_A").IsNull());
    EXPECT_TRUE(reports.Any("Invalid Handle res : "));
    EXPECT_TRUE(reports.Any("billboardtex\\..\\..\\data\\tree.qtx"));

    Quads().Draw();
    ASSERT_TRUE(handler.DrawBillboard(0x2F0001, gfx::Vector3(100, 20, 300), 128));
    ASSERT_EQ(Quads().GetQueued().size(), 1u);
    const ActorBillboard::Entry& quad = Quads().GetQueued()[0];
    EXPECT_EQ(quad.width, 40.0f);
    EXPECT_EQ(quad.height, 40.0f);
    EXPECT_EQ(quad.position.x, 100.0f);
    EXPECT_EQ(quad.position.y, 20.0f);  // the bottom edge's centre: the square stands on the position
    EXPECT_EQ(quad.position.z, 300.0f);
    EXPECT_EQ(quad.color, 0x80FFFFFFu);
    EXPECT_NE(quad.texture, nullptr);

    // A model name differing in case, another LOD type, a model after the failed texture, an unknown
    // type: the mesh is drawn.
    for (uint32_t type : {0x2F0002u, 0x2F0003u, 0x2F0004u, 0x2F0009u})
        EXPECT_FALSE(handler.DrawBillboard(type, gfx::Vector3(), 255)) << std::hex << type;
    EXPECT_EQ(Quads().GetQueued().size(), 1u);
}

TEST_F(BillboardTextures, WithoutRowsNothingLoadsAndNothingDraws) {
    root.WriteFile("data/BillboardLODData.bin", "");
    scripts.reset();
    scripts = std::make_unique<EntityScriptManager>(root.Path() + "\\data");
    Template(0x2F0001, "Tree_A", 2);
    Billboard_LOD_Texture_Handler handler;
    handler.LoadTextures();
    EXPECT_EQ(handler.GetTextureCount(), 0u);
    EXPECT_FALSE(handler.DrawBillboard(0x2F0001, gfx::Vector3(), 255));
    EXPECT_FALSE(reports.Any("Invalid Handle res"));
}

}  // namespace
