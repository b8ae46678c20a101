// The real client in translators' mode: start-up stores the full translators' folder, and the tables
// loaded after that come from its "data" folder when a copy is there.
#include "support/ClientProcess.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

std::string ReservedDefRecord(const std::string& key, const std::string& args) {
    return kit::LeBytes().I32(0).Text(key, 50).Text(args, 258).Str();
}

TEST(TranslatorsMode, StartUpReadsTheTranslatorsCopyFromTheFullFolder) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::filesystem::copy_file(kit::ClientProgram(), root.Path() + "/KavelClient");
    root.WriteFile("config.cfg",
                   "setvariable WINDOWMODE 1\nsetvariable KAVELTRANS_MODE 1\nsetvariable DeveloperTraceLevel 1\n");
    root.WriteFile("data/ReservedDef.bin", ReservedDefRecord("KEY_ETC", "SKEY_LEVEL_MAX_30 = 30;"));
    root.WriteFile("_DevKavel_/TransWork/MergeOut/data/ReservedDef.bin",
                   ReservedDefRecord("KEY_ETC", "SKEY_LEVEL_MAX_30 = 31;"));

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                             {{"KAVEL_NO_BOXES", "yes"},
                              {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    const std::string folder = root.Path() + "\\_DevKavel_\\TransWork\\MergeOut";
    const std::string expected = "translators' table " + folder + "\\data\\ReservedDef.bin";
    std::string err;
    for (int i = 0; i < 200 && err.find(expected) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        err = client.Stderr();
    }
    EXPECT_NE(err.find("[" + folder + "] You Are Trying TransMode. Continue? (Y/N)"), std::string::npos) << err;
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    client.Kill();
}

}  // namespace
