/*
 * Runs ComputeEngineBudgets over a table of physical memory sizes and adapter memory texts and
 * compares the budgets, the quality ceiling and the collected text. Low physical memory and a
 * small adapter can each lower the results.
 */
#include "app/StartupBudgets.h"

#include <gtest/gtest.h>

namespace {

struct BudgetCase {
    const char* name;
    uint64_t physicalMb;
    std::vector<std::string> adapters;
    uint32_t common, texture, vertex, sound;  // MB
    int ceiling;
    // Each adapter text looked at is appended after "vmem", with no separator between entries.
    const char* systemInfo;
};

TEST(StartupBudgets, FollowPhysicalAndDisplayMemory) {
    // The physical limits are exclusive: 256 and 768 MB lower the budgets, exactly 500 and 1000
    // don't. At 256 MB even a 512 MB adapter leaves texture and vertex at 40.
    const BudgetCase cases[] = {
        {"768 MB, 64 MB adapter", 768, {"64.0 MB"}, 40, 50, 40, 14, 2, "vmem64.0 MB"},
        {"256 MB, 32 MB adapter", 256, {"32.0 MB"}, 30, 40, 40, 14, 1, "vmem32.0 MB"},
        {"2 GB, 256 MB adapter", 2048, {"256.0 MB"}, 60, 80, 60, 25, 3, "vmem256.0 MB"},
        {"exactly 500 MB keeps the budgets", 500, {}, 60, 80, 60, 25, 3, ""},
        {"exactly 1000 MB keeps the budgets", 1000, {}, 60, 80, 60, 25, 3, ""},
        {"33 MB counts as small", 2048, {"33.0 MB"}, 60, 40, 40, 25, 1, "vmem33.0 MB"},
        {"100 MB counts as middle", 2048, {"100.0 MB"}, 60, 50, 40, 25, 2, "vmem100.0 MB"},
        // A text without "M" is skipped; the next adapter decides and the one after is not looked at.
        {"text without M is skipped", 2048, {"unknown", "32.0 MB", "16.0 MB"}, 60, 40, 40, 25, 1,
         "vmemunknownvmem32.0 MB"},
        {"memory ceiling is not raised by a big adapter", 256, {"512.0 MB"}, 30, 40, 40, 14, 1, "vmem512.0 MB"},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string info;
        // Every row starts from default budgets and an empty text, so rows don't affect each
        // other.
        const EngineBudgets b = ComputeEngineBudgets(EngineBudgets{}, c.physicalMb * kMegabyte, c.adapters, info);
        EXPECT_EQ(b.common, c.common * kMegabyte);
        EXPECT_EQ(b.texture, c.texture * kMegabyte);
        EXPECT_EQ(b.vertex, c.vertex * kMegabyte);
        EXPECT_EQ(b.sound, c.sound * kMegabyte);
        EXPECT_EQ(b.qualityCeiling, c.ceiling);
        EXPECT_EQ(info, c.systemInfo);
    }
}

}  // namespace
