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
    // The lists, combo boxes, trees and tables of the layouts are the control classes themselves.
    const size_t controls = trace.find("window controls: ");
    ASSERT_NE(controls, std::string::npos) << trace;
    size_t lists = 0, combos = 0, trees = 0, tables = 0, foreign = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + controls,
                          "window controls: %zu list boxes, %zu combo boxes, %zu trees, %zu item list boxes, %zu of another class",
                          &lists, &combos, &trees, &tables, &foreign),
              5);
    EXPECT_GE(lists, 2u);  // one on its own, one inside the combo box
    EXPECT_GE(combos, 1u);
    EXPECT_GE(trees, 1u);
    // The item list boxes of the sample layouts belong to pages their windows make when opened.
    EXPECT_EQ(foreign, 0u);
    // The item-result flip-books and the progress reel have their layouts.
    EXPECT_NE(trace.find("item result effects: 36 frames, progress reel ready"), std::string::npos) << trace;
}

}  // namespace
