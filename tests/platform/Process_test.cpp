#include "platform/Process.h"

#include "support/TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// While the process is ending with one code, a worker that fails on the objects being torn down
// and asks for another exit must not change the code the process ends with.
TEST(ProcessExitDeathTest, TheFirstExitsCodeHoldsWhileAnotherThreadAsksToExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            plat::SetExitHandler(nullptr);  // the real exit, not the test kit's guard
            std::atexit([] {
                std::thread([] { plat::ExitProcess(1); }).detach();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            });
            plat::ExitProcess(7);
        },
        testing::ExitedWithCode(7), "");
}

TEST(ProcessExitDeathTest, AnExitFromTheExitingThreadsOwnCleanUpEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            plat::SetExitHandler(nullptr);
            std::atexit([] { plat::ExitProcess(5); });
            plat::ExitProcess(3);
        },
        testing::ExitedWithCode(5), "");
}

// The program is waited for: its exit status comes back, each argument arrives as one word (spaces
// and control bytes included), and it runs in the folder asked for. A program that cannot start gives -1.
TEST(RunProgramAndWait, WaitsForTheProgramWithItsArgumentsInItsFolder) {
    kit::TempDataRoot root;
    const std::string script =
        root.WriteFile("bin/probe.sh", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > out.txt\nsleep 0.2\nexit 7\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(plat::RunProgramAndWait(script, {"name with space\x02" "0000\x02"}, root.Path() + "/bin"), 7);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_EQ(root.ReadFile("bin/out.txt"), "name with space\x02" "0000\x02|1");
    EXPECT_EQ(plat::RunProgramAndWait(root.Path() + "/bin/missing", {}, ""), -1);
    EXPECT_EQ(plat::RunProgramAndWait(script, {}, root.Path() + "/no-folder"), -1);
}

}  // namespace
