// The real client on the generated game folder: the item result windows (548, 549) are built from
// their layouts with the other windows and nothing is reported; without "sw_fail_result.ui" one
// layout report names it and the client runs on. An item on a quick slot describes itself under the
// pointer.
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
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

// A Rare Sword from the bag on the first quick slot: the pointer resting on it opens the sword's
// description over the screen.
TEST(ItemWindowsClient, AQuickSlotItemIsDescribedUnderThePointer) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    kit::QrItemBytes sword;
    sword.type = 3950, sword.id = 0x91, sword.inventory = 1, sword.slot = 0, sword.stack = 1;
    road.scene.items = {sword.Bytes()};
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why, road.Bar0SetFileAnswer({{3950, 0x91, 0, 0}}))) << why;
    kit::ShownClient& client = road.client;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && road.Bar0Drawn(shot);
    }, 8000)) << client.Stderr();
    const int cellX = road.Bar0X() + 20, cellY = road.Bar0Y() + 4;  // slot 0 of "QuickSlot_Horizontal.ui"
    ASSERT_TRUE(client.x.MovePointer(client.window.window, cellX + 60, cellY - 200));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot away;
    ASSERT_TRUE(away.Read(client.x, client.window));
    ASSERT_TRUE(client.x.MovePointer(client.window.window, cellX + 16, cellY + 16));
    kit::WindowShot over;
    size_t changed = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!over.Read(client.x, client.window)) return false;
        changed = over.ChangedCells(away, 8).size();
        return changed > 60;  // the box, not the icon's own highlight (16 cells at most)
    })) << changed << "\n" << client.Stderr();
    over.SaveIfAsked("quick-slot-item-described");
    road.client.process.Kill();
}

}  // namespace
