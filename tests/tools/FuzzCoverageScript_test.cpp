// scripts/fuzz-coverage.sh on a build folder of its own, as a fresh clone has it: a message-group target
// gets a figure. Its call-graph files are written on the way (a temporary file named inside a pipeline's
// subshell was never found again, and every group target measured "none" without older files).
// The coverage build of the fed batches takes minutes of several cores: the test runs when
// KAVEL_FUZZ_COVERAGE_TEST=1 and this build was configured with -DKAVEL_FUZZ_TARGETS=ON (the seed writer).
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace {

TEST(FuzzCoverageScript, AFreshBuildFolderGivesAGroupTargetAFigure) {
    const char* asked = std::getenv("KAVEL_FUZZ_COVERAGE_TEST");
    if (!asked || std::string(asked) != "1") GTEST_SKIP() << "KAVEL_FUZZ_COVERAGE_TEST=1 runs it (a coverage build of minutes)";
    if (!std::filesystem::exists(std::string(KAVEL_BINARY_DIR) + "/fuzz/kavel-fuzzseeds"))
        GTEST_SKIP() << "this build has no seed writer (-DKAVEL_FUZZ_TARGETS=ON)";
    kit::TempFolder folder("fuzzcov");
    kit::ClientProcess script;
    // Its report lines go to standard output: taken with its standard error.
    ASSERT_TRUE(script.Start("/bin/bash", {"-c", "exec bash \"$0\" 5 fuzz_group_18 1>&2",
                                           std::string(KAVEL_SOURCE_DIR) + "/scripts/fuzz-coverage.sh"},
                             folder.Path(),
                             {{"KAVEL_FUZZ_REUSE", KAVEL_BINARY_DIR},
                              {"KAVEL_FUZZCOV_ONE_BUILD", "1"},
                              {"KAVEL_FUZZCOV_DIR", folder.Path() + "/build-fuzzcov"}}));
    int code = -1;
    ASSERT_TRUE(script.WaitForExit(40 * 60 * 1000, code)) << script.Stderr();
    EXPECT_EQ(code, 0) << script.Stderr();
    const std::string out = script.Stderr();
    std::smatch figure;
    ASSERT_TRUE(std::regex_search(out, figure, std::regex(R"(coverage: fuzz_group_18 5s: lines ([0-9.]+)% \(([0-9]+) of)")))
        << out;
    EXPECT_GT(std::stod(figure[1].str()), 0.0);
    EXPECT_GT(std::stoi(figure[2].str()), 0);
    EXPECT_FALSE(std::filesystem::is_empty(folder.Path() + "/build-fuzzcov/callgraph"));
}

}  // namespace
