// The real client on the game folder that scripts/make-game-folder.sh lays out from data/.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GameFolder, TheClientStartsOnTheGeneratedFolderWithItsTextureSamples) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    // EXPECT lets the loop go on, so one run names each missing sample.
    for (const char* sample : {"shaderbin/star1.dds", "shaderbin/star2.dds", "shaderbin/coast.dds"})
        EXPECT_TRUE(root.Exists(sample)) << sample;

    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    int code = -1;
    // False means the client is still running when the wait ends. A client that dies just after
    // its window was shown fails here, with its stderr as the message, before Close is tried.
    EXPECT_FALSE(client.process.WaitForExit(300, code)) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
}

}  // namespace
