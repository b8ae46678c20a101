// The test environment itself: every test runs with KAVEL_TEST=1 and KAVEL_NO_BOXES=1, so a box that a
// test did not expect takes its default answer at once instead of waiting on a person until the
// time-out.
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

TEST(TestEnvironment, EveryTestRunsWithBothVariables) {
    EXPECT_EQ(Env("KAVEL_TEST"), "1");
    EXPECT_EQ(Env("KAVEL_NO_BOXES"), "1");
}

TEST(TestEnvironment, AnUnexpectedBoxTakesItsDefaultAnswerAtOnce) {
    plat::MessageBoxResponder* previous = plat::SetMessageBoxResponder(nullptr);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(plat::ShowMessageBox("a box no test answers", "TestEnvironment", plat::MB_OK), plat::IDOK);
    EXPECT_EQ(plat::ShowMessageBox("a question no test answers", "TestEnvironment", plat::MB_YESNO), plat::IDNO);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    plat::SetMessageBoxResponder(previous);
}

}  // namespace
