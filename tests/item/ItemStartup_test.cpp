// The real client registers the inventory item messages at start-up and builds its slot managers
// from the generated reserved definitions (bag weight factor 0.9 in data/tables/ReservedDef.tsv).
#include "support/ClientProcess.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ItemStartup, ClientRegistersTheItemMessagesAndBuildsTheSlotManagers) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    std::string why;
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    const std::string log = client.Stderr();
    EXPECT_NE(log.find("item slot managers: 500, inventory 0 30 slots, inventory 1 60 slots, weight factor 0.90"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("item messages: 58 kinds registered"), std::string::npos) << log;
    EXPECT_NE(log.find("item use messages: 17 kinds registered"), std::string::npos) << log;
    EXPECT_TRUE(client.Close(why)) << why;
    EXPECT_TRUE(http.Requests().empty()) << (http.Requests().empty() ? std::string() : http.Requests()[0].target + " " + http.Requests()[0].body);
}

}  // namespace
