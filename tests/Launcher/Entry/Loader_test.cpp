// kavel-launch in a game folder of its own: it loads the library beside it, whose window reads the
// settings files of that folder and refuses to open when they say so; the loader then ends
// without starting anything.
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

#ifdef KAVEL_PATCHGATE_PATH
struct LoaderRun {
    int exitCode = -1;
    std::string output;
};

LoaderRun RunLoader(const kit::TempDataRoot& root, const std::string& arguments) {
    namespace fs = std::filesystem;
    fs::copy_file(kit::BinaryDir() + "/tools/kavel-launch", root.Path() + "/kavel-launch",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(KAVEL_PATCHGATE_PATH, root.Path() + "/libPatchgate.so", fs::copy_options::overwrite_existing);
    ::chmod((root.Path() + "/kavel-launch").c_str(), 0755);
    const std::string command = "cd '" + root.Path() + "' && env KAVEL_NO_BOXES=1 XDG_CONFIG_HOME='" +
                                root.UserConfigDir() + "' XDG_DATA_HOME='" + root.UserDataDir() +
                                "' ./kavel-launch " + arguments + " 2>&1";
    LoaderRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const char* kInterface = "<LauncherInterface><LoginServers><LoginServer Name=\"L\" Address=\"http://127.0.0.1/\"/>"
                         "</LoginServers></LauncherInterface>";

std::string Settings(const std::string& runType) {
    return "<LaunCherSettingTable><Constant RunProgram=\"KavelClient\" NationCode=\"JP\" LoaderRunType=\"" + runType +
           "\" IsAutoPatchDown=\"1\"/><CheckDownFlag Type=\"web\"/><SelectServer PatchSrvName=\"P\" LoginSrvName=\"L\"/>"
           "<PatchServers><PatchServer Name=\"P\" Address=\"127.0.0.1\" RemotePath=\"/p\" Port=\"1\"/></PatchServers>"
           "</LaunCherSettingTable>";
}

TEST(KavelLaunch, WindowThatRefusesToOpenEndsTheLoaderQuietly) {
    kit::TempDataRoot root;
    // No settings at all: reported with the full path, nothing opens.
    LoaderRun run = RunLoader(root, "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Failed Load!! "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LauncherSettingTable.xml"), std::string::npos) << run.output;

    // A web-only launcher started without the web arguments refuses too.
    root.WriteFile("LauncherSettingTable.xml", Settings("Web_Launching"));
    root.WriteFile("LauncherInterfaceTable.xml", kInterface);
    run = RunLoader(root, "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Don't Excute Loader.exe WebLauncher Only!!"), std::string::npos) << run.output;

    // With them, the nation's interface table is the one read; it is missing here.
    run = RunLoader(root, "/w/kr");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("LauncherInterfaceTable_kr.xml"), std::string::npos) << run.output;
}
#endif

}  // namespace
