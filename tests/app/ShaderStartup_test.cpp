// The real client's effects: the game folder carries every effect file, and a folder missing one
// makes the client report it and end at start-up.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(ShaderStartup, AGameFolderMissingAnEffectFileEndsTheClientWithItsMessage) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    for (const char* file : {"shaderbin/skinningdiffusespecularreflectionlights.fxo", "shaderbin/skinningminspec2020.fxo",
                             "shaderbin/skinningminspec.fxo", "shaderbin/HDRLighting.fxo", "shaderbin/cloudactor.fxo"})
        EXPECT_TRUE(root.Exists(file)) << file;
    std::filesystem::remove(root.Path() + "/shaderbin/LightMap.fxo");

    kit::ClientProcess client;
    ASSERT_TRUE(kit::StartClientInGameFolder(client, root));
    EXPECT_TRUE(client.WaitForStderr("create shader  failed -- ", kit::kWindowWaitMs)) << client.Stderr();
    int code = 0;
    ASSERT_TRUE(client.WaitForExit(kit::kWindowWaitMs, code)) << client.Stderr();
    EXPECT_NE(code, 0);
}

}  // namespace
