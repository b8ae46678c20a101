#include "platform/Process.h"

#include <gtest/gtest.h>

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

}  // namespace
