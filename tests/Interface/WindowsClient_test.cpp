// The real client: start-up builds every registered window from the layout files generated into the
// game folder from data/ui.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(ClientWindows, StartUpCreatesTheRegisteredWindowsFromTheirLayoutFiles) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string trace;
    ASSERT_TRUE(kit::RunClientOnGeneratedGameFolder(root, trace)) << trace;
    EXPECT_TRUE(root.Exists("bitmaps/interface4/ui/mainmenubar.ui"));
    const size_t at = trace.find("window manager: ");
    ASSERT_NE(at, std::string::npos) << trace;
    size_t windows = 0, named = 0, laidOut = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + at, "window manager: %zu windows, %zu name a layout file, %zu laid out",
                          &windows, &named, &laidOut),
              3);
    EXPECT_GE(windows, 150u);
    EXPECT_GE(named, 120u);
    EXPECT_EQ(laidOut, named) << trace.substr(at, 100);
}

}  // namespace
