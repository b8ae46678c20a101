// On the road: the client world that start-up creates reads the map preference file and finds the
// tile files kavel-makemap lays into the game folder from data/world/.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(WorldStartup, TheClientWorldReadsTheGeneratedPreferencesAndTiles) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string trace;
    ASSERT_TRUE(kit::RunClientOnGeneratedGameFolder(root, trace)) << trace;
    ASSERT_TRUE(root.Exists("world/pref/base.prf"));
    ASSERT_TRUE(root.Exists("world/0-0/0-0.eti"));
    // data/world/pref/base.txt: version 2.0, fog 3000..60000, sky01; data/world/0-0.txt: the tile's
    // ".map" header and its sound placement file.
    EXPECT_NE(trace.find("client world: base.prf version 2.00, cell size 512, fog 3000..60000, sky \"sky01\"; "
                         "8 tile(s) with a map file, 1 with a sound placement file"),
              std::string::npos)
        << trace;
}

}  // namespace
