/*
 * Checks the system report in three ways. The parsers and formatters get fixed texts and numbers,
 * so their results do not depend on the machine. One test then reads the real system and checks
 * only what holds on any Linux machine, and the last one swaps in a source with a known answer.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfo, ParsesMemInfo) {
    plat::MemInfo m = plat::ParseMemInfo(
        "MemTotal:       16384000 kB\nMemFree:  100 kB\nSwapTotal:       2097148 kB\nSwapFree:        1048576 kB\n");
    EXPECT_TRUE(m.valid);
    // The kB of the text are units of 1024 bytes.
    EXPECT_EQ(m.totalBytes, 16384000ull * 1024);
    EXPECT_EQ(m.swapTotalBytes, 2097148ull * 1024);
    EXPECT_EQ(m.swapFreeBytes, 1048576ull * 1024);
    // A line whose number cannot be read does not make the result valid.
    EXPECT_FALSE(plat::ParseMemInfo("garbage\nMemFree: x kB\n").valid);
}

TEST(SystemInfo, ParsesOsReleaseAndVersion) {
    EXPECT_EQ(plat::ParseOsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    // Without a PRETTY_NAME the name and version are joined by a space, and single quotes are
    // stripped as double ones are.
    EXPECT_EQ(plat::ParseOsReleaseName("NAME=Arch\nVERSION='rolling'\n"), "Arch rolling");
    EXPECT_EQ(plat::ParseOsReleaseName("# nothing\n"), "");
    EXPECT_EQ(plat::ParseMajorVersion("6.1.0-18-amd64"), 6);
    EXPECT_EQ(plat::ParseMajorVersion("x"), 0);
}

TEST(SystemInfo, Texts) {
    EXPECT_EQ(plat::FormatPhysicalMemory(4096ull << 20), "4096MB RAM");
    // The arguments are total and free: 3000 MB less 1000 MB free gives 2000 MB used.
    EXPECT_EQ(plat::FormatPageFile(3000ull << 20, 1000ull << 20), "2000MB used, 1000MB available");
    EXPECT_EQ(plat::FormatPageFile(0, 0), "0MB used, 0MB available");
    EXPECT_EQ(plat::FormatDisplayMemory(256ull << 20), "256.0 MB");
}

TEST(SystemInfo, ThisMachineAnswers) {
    plat::SystemInformation info;
    ASSERT_TRUE(plat::ReadSystemInformation(info));
    EXPECT_GT(info.physicalMemoryBytes, 0u);
    EXPECT_NE(info.osLongName.find("Linux"), std::string::npos);
    EXPECT_NE(info.physicalMemoryText.find("MB RAM"), std::string::npos);
    EXPECT_GT(info.majorVersion, 0);
    EXPECT_FALSE(info.displayMemoryTexts.empty());
}

class Fixed : public plat::SystemInfoSource {
public:
    bool Read(plat::SystemInformation& out) override {
        out.osLongName = "fixed";
        return true;
    }
};

TEST(SystemInfo, TestSourceReplacesTheSystem) {
    Fixed fixed;
    plat::SystemInfoSource* previous = plat::SetSystemInfoSource(&fixed);
    plat::SystemInformation info;
    EXPECT_TRUE(plat::ReadSystemInformation(info));
    EXPECT_EQ(info.osLongName, "fixed");
    // The source is a local object, so the previous one must be put back before it goes out of
    // scope. Otherwise later reads would call a destroyed object.
    plat::SetSystemInfoSource(previous);
}

}  // namespace
