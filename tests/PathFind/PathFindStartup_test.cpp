// The real client with its world data packed: the path finder is made at start-up with the pack
// reader of navigation files installed, and ends in order.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(PathFindStartup, ClientInstallsThePackReaderWhenTheWorldIsPacked) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable StartupTrace 1")) << why;
    // kavel-makenavi laid the sample navigation file into the world data; pack that folder (the
    // packer writes the archive list in place of the empty one).
    ASSERT_TRUE(root.Exists("world/0-0/0-0.navi"));
    std::filesystem::remove(root.Path() + "/Tam.cfg");
    const std::string pack = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-tampack '" + root.Path() +
                             "' world > /dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);

    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    EXPECT_TRUE(client.Close(why)) << why;
    const std::string err = client.Stderr();
    const size_t made = err.find("path finder: state 0, navigation files from the pack");
    const size_t ended = err.find("shutdown: small singletons");
    EXPECT_NE(made, std::string::npos) << err;
    EXPECT_NE(ended, std::string::npos) << err;
    EXPECT_LT(made, ended);
}

}  // namespace
