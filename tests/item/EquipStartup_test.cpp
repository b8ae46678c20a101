// The real client reads the equipment mesh tables that kavel-makedata writes into its game folder
// when it makes the equipment manager, and reports a table with too many containers.
#include "support/ClientProcess.h"
#include "support/IefFiles.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(EquipStartup, ClientLoadsTheGeneratedTablesAndReportsATableOfSeventeenContainers) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    std::string why;
    {
        kit::TempDataRoot root;
        kit::HttpTestServer http;
        ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n"))
            << why;
        kit::ShownClient client;
        ASSERT_TRUE(client.Show(root, why)) << why;
        // data/ief: km.txt (the male k race) and dd.txt (two transformation forms).
        EXPECT_NE(client.Stderr().find("equip mgr: 1 race tables, 0 pet tables, 0 statue tables, transform sets 2"),
                  std::string::npos)
            << client.Stderr();
        EXPECT_TRUE(client.Close(why)) << why;
        for (const auto& request : http.Requests())
            EXPECT_EQ(request.body.find("Container"), std::string::npos) << request.body;
    }
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
    root.WriteFile("model/player/ief/km.ief", kit::IefBytes("km", std::vector<kit::IefBlock>(17)));
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(http.WaitForRequests(1, 5000)) << client.Stderr();
    EXPECT_NE(client.Stderr().find("equip mgr: 0 race tables"), std::string::npos) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("Wrong%20Container%20Size"), std::string::npos) << requests[0].body;
}

}  // namespace
