#include "support/ClientProcess.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The real client on the game folder kavel-makedata builds: the trade lists and the crafting tables
// load at start-up and nothing is reported; without "ConverstionOptionInfo.bin" one report names it
// and the client runs on.
TEST(RuleTablesClient, StartUpTablesLoadAndAMissingCraftingTableIsReportedOnce) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    for (bool withConversion : {true, false}) {
        SCOPED_TRACE(withConversion ? "all tables" : "no ConverstionOptionInfo.bin");
        kit::TempDataRoot root;
        kit::HttpTestServer http;
        std::string why;
        ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
        if (!withConversion)
            ASSERT_EQ(std::remove((root.Path() + "/data/ConverstionOptionInfo.bin").c_str()), 0);
        kit::ShownClient client;
        ASSERT_TRUE(client.Show(root, why)) << why;
        if (!withConversion) ASSERT_TRUE(http.WaitForRequests(1, 5000)) << client.Stderr();
        const std::string trace = client.Stderr();
        EXPECT_TRUE(client.Close(why)) << why;
        EXPECT_NE(trace.find("ItemTrade.bin: 38 records"), std::string::npos) << trace;
        EXPECT_NE(trace.find("ItemTradeMall.bin: 29 records"), std::string::npos) << trace;
        const auto requests = http.Requests();
        ASSERT_EQ(requests.size(), withConversion ? 0u : 1u) << (requests.empty() ? trace : requests[0].body);
        if (!withConversion)
            EXPECT_NE(requests[0].body.find("ConverstionOptionInfo.bin"), std::string::npos) << requests[0].body;
    }
}

}  // namespace
