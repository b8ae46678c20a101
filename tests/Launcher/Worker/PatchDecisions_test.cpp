// The patch worker's decisions: which package version comes next, which packages are applied, and
// what the download-permission answer allows.
#include "Launcher/Patch/PatchFormats.h"
#include "Launcher/PatchWorker.h"

#include <gtest/gtest.h>

namespace {

TEST(PatchDecisions, NextPackageVersion) {
    const std::vector<uint32_t> versions = {10, 20, 30};
    struct Case {
        uint32_t local, next;
    } cases[] = {{20, 30}, {15, 20}, {30, 0}, {5, 10}, {10, 20}, {35, 0}};
    for (const Case& c : cases) EXPECT_EQ(NextPackageVersion(versions, c.local), c.next) << c.local;
    EXPECT_EQ(NextPackageVersion({10}, 0), 0u);  // the last entry is never a start
    EXPECT_EQ(NextPackageVersion({}, 0), 0u);
}

SManualEntry Entry(uint32_t from, uint32_t to, uint32_t size, uint32_t display) {
    SManualEntry e;
    e.fromVersion = from;
    e.toVersion = to;
    e.packageSize = size;
    e.displaySize = display;
    return e;
}

TEST(PatchDecisions, PackageSelectionRunsFromTheMatchingRangeToTheEnd) {
    const std::vector<SManualEntry> list = {Entry(10, 19, 100, 1), Entry(20, 29, 200, 2), Entry(30, 39, 300, 3)};
    std::vector<SManualEntry> selection;
    uint64_t total = 0;
    uint32_t maxVersion = 0;
    ASSERT_TRUE(SelectPackages(list, 25, selection, total, maxVersion));
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(selection[0].fromVersion, 20u);
    EXPECT_EQ(total, 505u);
    EXPECT_EQ(maxVersion, 39u);
    // Range ends are inclusive.
    ASSERT_TRUE(SelectPackages(list, 19, selection, total, maxVersion));
    EXPECT_EQ(selection.size(), 3u);
    // No range holds the version: nothing is applied.
    EXPECT_FALSE(SelectPackages(list, 40, selection, total, maxVersion));
    EXPECT_TRUE(selection.empty());
    // Sizes near the top of their fields add up without wrapping.
    ASSERT_TRUE(SelectPackages({Entry(1, 2, 0xFFFFFFFFu, 0xFFFFFFFFu)}, 1, selection, total, maxVersion));
    EXPECT_EQ(total, 0x1FFFFFFFEull);
}

TEST(PatchDecisions, DownloadPermissionAnswers) {
    struct Case {
        const char* answer;
        uint32_t local;
        int permitted;
        const char* address;
    } cases[] = {
        {"KAVEL|5|1|ok|DEFAULT", 7, 1, ""},
        {"KAVEL|5|1|ok|default", 7, 1, ""},
        {"KAVEL|7|1|ok|DEFAULT", 7, 1, ""},
        {"KAVEL|9|1|ok|x", 7, 0, ""},
        {"KAVEL|5|1|ok", 7, 0, ""},                  // four fields
        {"KAVEL|5|1|ok|", 7, 0, ""},                 // an empty field is no field
        {"KAVEL||5|1|ok|DEFAULT", 7, 1, ""},         // empty fields are skipped
        {"kavel|5|1|ok|DEFAULT", 7, 0, ""},
        {"KAVEL|5|2|ok|DEFAULT", 7, 0, ""},
        {"KAVEL|4294967295|1|ok|DEFAULT", 7, 0, ""},  // unsigned compare
        {"KAVEL|5|1|ok|patch2.example:8080", 7, 1, "patch2.example:8080"},
        {"KAVEL|5|1|ok|https://patch3.example/kavel", 7, 1, "https://patch3.example/kavel"},
        // Only a plain address is taken as the new patch server.
        {"KAVEL|5|1|ok|file:///etc/passwd", 7, 0, ""},
        {"KAVEL|5|1|ok|host name", 7, 0, ""},
        {"KAVEL|5|1|ok|evil.example/../x", 7, 0, ""},
    };
    for (const Case& c : cases) {
        std::string address = "stale";
        EXPECT_EQ(ParseDownFlagAnswer(c.answer, c.local, address), c.permitted) << c.answer;
        EXPECT_EQ(address, c.address) << c.answer;
    }
    // The answer ends at its first zero byte; text past 1023 bytes is not read.
    std::string address;
    EXPECT_EQ(ParseDownFlagAnswer(std::string("KAVEL|5|1|ok|DEFAULT\0|junk", 26), 7, address), 1);
    EXPECT_EQ(ParseDownFlagAnswer("KAVEL|5|1|" + std::string(1100, 'm') + "|DEFAULT", 7, address), 0);
}

TEST(PatchDecisions, PermissionAddressKeepsTheNationInsideItsParameter) {
    EXPECT_EQ(DownFlagUrl("http://login.example/KavelAuth", "KR", 1),
              "http://login.example/KavelAuth/DownFlag2.asp?nation=KR&test=1");
    EXPECT_EQ(DownFlagUrl("http://l/KavelAuth", "KR&test=0", 0), "http://l/KavelAuth/DownFlag2.asp?nation=KR%26test%3D0&test=0");
}

}  // namespace
