// Shell scripts of our own run through the platform: /bin/sh with the script as its one argument,
// outliving the caller; a test handler takes the path instead.
#include "platform/Process.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
std::string g_recorded;
void Record(const std::string& path) { g_recorded = path; }
}  // namespace

TEST(ShellScript, RunsUnderShWithItsPathAsTheOnlyArgument) {
    kit::TempDataRoot root;
    // $0 is the script's path, $# the count of its arguments.
    const std::string script = root.WriteFile("run me.sh", "echo \"$# $(basename \"$0\")\" > '" + root.Path() + "/it'\\''s out.txt'\n");
    ASSERT_TRUE(plat::StartShellScript(script));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!root.Exists("it's out.txt") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(root.ReadFile("it's out.txt"), "0 run me.sh\n");

    plat::ScriptHandler previous = plat::SetScriptHandler(&Record);
    EXPECT_TRUE(plat::StartShellScript("/nowhere/x.sh"));
    plat::SetScriptHandler(previous);
    EXPECT_EQ(g_recorded, "/nowhere/x.sh");
    EXPECT_FALSE(plat::StartShellScript(""));
}
