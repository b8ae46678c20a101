// The real client on the generated game folder: the item result windows (548, 549) are built from
// their layouts with the other windows and nothing is reported; without "sw_fail_result.ui" one
// layout report names it and the client runs on.
#include "support/ClientProcess.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(ItemWindowsClient, ResultWindowsLoadTheirLayoutsAndAMissingOneIsReportedOnce) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    for (bool withLayout : {true, false}) {
        SCOPED_TRACE(withLayout ? "all layouts" : "no sw_fail_result.ui");
        kit::TempDataRoot root;
        kit::HttpTestServer http;
        std::string why;
        ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
        ASSERT_TRUE(root.Exists("bitmaps/interface4/ui/sw_success_result.ui"));
        if (!withLayout)
            ASSERT_EQ(std::remove((root.Path() + "/bitmaps/interface4/ui/sw_fail_result.ui").c_str()), 0);
        kit::ShownClient client;
        ASSERT_TRUE(client.Show(root, why)) << why;
        if (!withLayout) ASSERT_TRUE(http.WaitForRequests(1, 5000)) << client.Stderr();
        const std::string trace = client.Stderr();
        EXPECT_TRUE(client.Close(why)) << why;
        size_t windows = 0, named = 0, laidOut = 0;
        const size_t at = trace.find("window manager: ");
        ASSERT_NE(at, std::string::npos) << trace;
        ASSERT_EQ(std::sscanf(trace.c_str() + at, "window manager: %zu windows, %zu name a layout file, %zu laid out",
                              &windows, &named, &laidOut),
                  3);
        EXPECT_EQ(laidOut + (withLayout ? 0 : 1), named);
        const auto requests = http.Requests();
        ASSERT_EQ(requests.size(), withLayout ? 0u : 1u) << (requests.empty() ? trace : requests[0].body);
        if (!withLayout) EXPECT_NE(requests[0].body.find("sw_fail_result.ui"), std::string::npos) << requests[0].body;
    }
}

}  // namespace
