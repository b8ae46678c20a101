// The real client on the generated game folder reads the interface image registry and the option
// file the player saved last.
#include "support/ClientProcess.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(InterfaceStartup, TheRegistryAndTheSavedOptionsAreReadAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(root.Exists("data/InterfaceTexture.cit"));
    ASSERT_TRUE(root.Exists("bitmaps/interface4/ui/frame.qtx"));
    // A version-1.97 file in the player's settings folder: 53 fields, music volume (field 28) 12.
    kit::LeBytes options;
    options.F32(1.97f).I32(1).I32(1024).I32(768).I32(32);
    for (int field = 6; field <= 53; ++field) options.I32(field == 28 ? 12 : field == 27 ? 100 : 1);
    root.WriteFile("user/data/kavel/Option.cfg", options.Str());

    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    EXPECT_TRUE(client.Close(why)) << why;
    const std::string trace = client.Stderr();
    // Every id line of the registry the game folder carries.
    std::ifstream registry(kit::SourceDir() + "/data/ui/InterfaceTexture.cit");
    int ids = 0;
    for (std::string line; std::getline(registry, line);)
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0]))) ++ids;
    EXPECT_NE(trace.find("interface images: " + std::to_string(ids) + " registered"), std::string::npos) << trace;
    EXPECT_NE(trace.find("options: version 1.97 file, 1024 x 768, music volume 12"), std::string::npos) << trace;
    // Saved again at shutdown in the newest layout the client writes.
    EXPECT_EQ(root.ReadFile("user/data/kavel/Option.cfg").size(), 212u);
}

}  // namespace
