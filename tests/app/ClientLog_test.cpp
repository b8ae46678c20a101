// The client's log: its traces and debug prints go to a file in the user's data folder, and the
// terminal stays quiet.
#include "platform/DebugOutput.h"
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ClientLog, TracesGoToTheLogInTheUsersDataFolderNotToTheTerminal) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    // An older client's log, readable by everyone: emptied and made the owner's alone.
    // The client's data folder: XDG_DATA_HOME (the root's user data folder) + "/kavel".
    const std::string log = root.UserDataDir() + "/kavel/" + plat::kClientLogName;
    root.WriteFile("user/data/kavel/Kavel.txt", "the last run's lines\n");
    ASSERT_EQ(::chmod(log.c_str(), 0644), 0);

    kit::ShownClient client;
    client.env = {{plat::kDebugToStderrVariable, "0"}};
    client.process.stdoutPath = root.Path() + "/stdout.txt";
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(client.Show(root, why)) << why;
    // The login frame's trace (the folder's config asks for the developer trace).
    EXPECT_TRUE(kit::Eventually([&] { return ReadFile(log).find("frame 2 current") != std::string::npos; }, 30000))
        << ReadFile(log) << client.Stderr();
    ASSERT_TRUE(client.Close(why)) << why;

    const std::string written = ReadFile(log);
    EXPECT_EQ(written.find("the last run's lines"), std::string::npos) << written;
    // Each trace on a line of its own, though the developer trace writes it without a line break.
    EXPECT_NE(written.find("\nframe 2 current\n"), std::string::npos) << written;
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(client.Stderr().find("frame 2 current"), std::string::npos) << client.Stderr();
    EXPECT_EQ(ReadFile(root.Path() + "/stdout.txt"), "");
}

}  // namespace
