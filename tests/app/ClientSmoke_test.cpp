// The real client, started as a person starts it.
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> ClientEnv(const kit::TempDataRoot& root) {
    return {{"KAVEL_NO_BOXES", "1"},
            {"XDG_DATA_HOME", root.UserDataDir()},
            {"XDG_CONFIG_HOME", root.UserConfigDir()}};
}

TEST(ClientSmoke, ShowsItsWindowRunsAndEndsInOrderWhenTheWindowIsClosed) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\n");

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(KAVEL_CLIENT_PATH, {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    EXPECT_EQ(window.title, "Kavel");
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 768);

    // The engine draws the window: every frame is cleared to its background colour (white until a
    // map sets another) and presented. An undrawn window reads back black or garbage.
    std::vector<uint32_t> pixels;
    bool drawn = false;
    for (int attempt = 0; attempt < 50 && !drawn; ++attempt) {
        ASSERT_TRUE(x.ReadPixels(window.window, 0, 0, window.width, window.height, pixels));
        drawn = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0xFFFFFFu; });
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(drawn) << "first pixel " << std::hex << (pixels.empty() ? 0u : pixels[0]) << "\n" << client.Stderr();

    // Still running its loop a moment later.
    int code = -1;
    EXPECT_FALSE(client.WaitForExit(300, code));

    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    ASSERT_TRUE(client.WaitForExit(10000, code)) << "client did not end after its window was closed";
    EXPECT_EQ(code, 0) << client.Stderr();
}

TEST(ClientSmoke, RefusesAnotherNationWithItsBoxAndEndsWithZero) {
    kit::TempDataRoot root;
    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(KAVEL_CLIENT_PATH, {"http://127.0.0.1/&0&US"}, root.Path(), ClientEnv(root)));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code));
    EXPECT_EQ(code, 0);
    EXPECT_NE(client.Stderr().find("[Kavel] Invalid Nation Code!!"), std::string::npos) << client.Stderr();
}

// A crash of the real client: the report file stays in the user's data folder and the report is
// posted to the configured report host.
TEST(ClientSmoke, CrashLeavesAReportFileAndSendsTheReport) {
    if (kit::SanitizerOwnsFaultSignals()) GTEST_SKIP() << "the address sanitizer handles faults itself";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\nsetvariable BugReportHost " + http.HostPort() + "\n");

    // Laid out as an installed game folder with its "Tam.cfg" and word list, so that start-up sends no
    // report of its own.
    std::filesystem::copy_file(KAVEL_CLIENT_PATH, root.Path() + "/KavelClient");
    root.WriteFile("Tam.cfg", "");
    root.WriteFile("data/curse.cdf", kit::CurseFileWide({u"badword"}));

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));
    kit::X11Session x;
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    ASSERT_EQ(::kill(client.Pid(), SIGSEGV), 0);
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(30000, code));
    EXPECT_EQ(code, 128 + SIGSEGV) << client.Stderr();

    std::ifstream file(root.UserDataDir() + "/kavel/kamini.dmp", std::ios::binary);
    ASSERT_TRUE(file) << "no crash report file";
    std::ostringstream report;
    report << file.rdbuf();
    EXPECT_NE(report.str().find("signal: 11 SIGSEGV"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("backtrace:"), std::string::npos);

    ASSERT_TRUE(http.WaitForRequests(1, 5000));
    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].target.find("/closebeta/bug_report/kavel_report.asp"), std::string::npos);
    EXPECT_NE(requests[0].body.find("&subject=crash%20"), std::string::npos) << requests[0].body;
}

}  // namespace
