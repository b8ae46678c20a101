// scripts/run-demo.sh on a game folder it ran in before: its lines in the folder's run section are
// replaced, never added under the old ones (the client keeps the first line of a name, so a second
// set left the first, dead address in force); the lines of others and the user's section stay. A
// stand-in server prints what the demo prints, with other ports each time, and a stand-in client
// ends at once.
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(RunDemoScript, ASecondRunReplacesItsLinesInTheRunSectionAndKeepsTheOthers) {
    kit::TempDataRoot root;
    const std::string server = root.WriteFile("server.sh",
                                              "#!/bin/sh\n"
                                              "n=$(cat \"$0.count\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n >\"$0.count\"\n"
                                              "echo \"setvariable LoginAddress https://127.0.0.1:4000$n/demo&0&JP&1\"\n"
                                              "echo \"setvariable LoginCaFile /tmp/ca-$n.pem\"\n"
                                              "echo \"gate 127.0.0.1:5000$n 1\"\n"
                                              "echo ready\n"
                                              "exec sleep 60\n");
    const std::string game = root.Path() + "/game";
    const std::string client = root.WriteFile("game/KavelClient", "#!/bin/sh\nexit 0\n");
    ::chmod(server.c_str(), 0755);
    ::chmod(client.c_str(), 0755);
    const std::string runMark = "# ==== This run's settings: written afresh by scripts/run-client.sh at every run ====";
    const std::string userMark =
        "# ==== Your settings: kept when the folder is laid out again; they override the project's below ====";
    root.WriteFile("game/config.cfg", runMark + "\nsetvariable DeveloperTraceLevel 1\n" + userMark +
                                          "\nsetvariable LoginAddress https://mine.example.net/&0&JP&1\n");
    auto run = [&](const std::string& env) {
        const std::string command = "cd '" + root.Path() + "' && DISPLAY=:999 " + env + " bash '" + KAVEL_SOURCE_DIR +
                                    "/scripts/run-demo.sh' '" + game + "' '" + server + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The second run goes straight into the game, the third does not: no gate line of the second is left.
    ASSERT_EQ(run(""), 0);
    ASSERT_EQ(run("KAVEL_DEMO_CHARACTER=2"), 0);
    std::string config = root.ReadFile("game/config.cfg");
    EXPECT_EQ(Count(config, "setvariable LoginAddress https://127.0.0.1:"), 1u) << config;
    EXPECT_NE(config.find("setvariable LoginAddress https://127.0.0.1:40002/"), std::string::npos) << config;
    EXPECT_NE(config.find("setvariable DeveloperGateServer 127.0.0.1:50002\n"), std::string::npos) << config;
    EXPECT_NE(config.find("setvariable CharacterIndex 2\n"), std::string::npos) << config;
    ASSERT_EQ(run(""), 0);
    config = root.ReadFile("game/config.cfg");
    EXPECT_EQ(Count(config, "setvariable LoginAddress https://127.0.0.1:"), 1u) << config;
    EXPECT_EQ(Count(config, "setvariable LoginCaFile "), 1u) << config;
    EXPECT_NE(config.find("setvariable LoginCaFile /tmp/ca-3.pem\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("DeveloperGateServer"), std::string::npos) << config;
    EXPECT_EQ(config.find("CharacterIndex"), std::string::npos) << config;
    // The demo's lines stand in the run section, above the user's own, which stay as they were.
    const size_t demoLine = config.find("setvariable LoginAddress https://127.0.0.1:40003/");
    const size_t user = config.find(userMark + "\nsetvariable LoginAddress https://mine.example.net/&0&JP&1\n");
    ASSERT_NE(user, std::string::npos) << config;
    EXPECT_LT(demoLine, user) << config;
    EXPECT_EQ(config.rfind(runMark + "\nsetvariable DeveloperTraceLevel 1\n", 0), 0u) << config;
}

}  // namespace
