// The texture samples of the game folder: made by kavel-maketex from the plain-text pictures in
// data/textures, and loaded by the engine's start-up.
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "platform/gfx/TextureFile.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MakeTex, TheShaderFolderSamplesAreMadeAndTheEngineStartUpLoadsThem) {
    kit::TempDataRoot root;
    const std::string command =
        kit::BinaryDir() + "/tools/kavel-maketex " + kit::SourceDir() + "/data " + root.Path() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"shaderbin/star1.dds", "shaderbin/star2.dds", "shaderbin/coast.dds"}) {
        const std::string bytes = root.ReadFile(name);
        gfx::ImageData image;
        ASSERT_TRUE(gfx::ReadDds(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image)) << name;
        EXPECT_EQ(image.width, 16u);
        EXPECT_EQ(image.height, 16u);
        EXPECT_EQ(image.levels.size(), 5u);
        EXPECT_EQ(image.format, gfx::fmt::X8R8G8B8);
    }

    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    NuvorMainRender& render = *engine.root->GetMainRender();
    ASSERT_NE(render.GetStarTexture(0), nullptr);
    ASSERT_NE(render.GetStarTexture(1), nullptr);
    ASSERT_NE(render.GetCoastTexture(), nullptr);
    EXPECT_EQ(render.GetCoastTexture()->Levels(), 5u);
    EXPECT_EQ(render.GetStarTexture(2), nullptr);
}

TEST(MakeTex, WithoutTheSamplesTheEngineStartsWithoutThoseTextures) {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    EXPECT_EQ(engine.root->GetMainRender()->GetStarTexture(0), nullptr);
    EXPECT_EQ(engine.root->GetMainRender()->GetCoastTexture(), nullptr);
}

}  // namespace
