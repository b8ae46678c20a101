#include "support/ClientProcess.h"
#include "support/TableKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The real client's item manager reads the item tables that kavel-makedata generates into the game
// folder, in their fixed order, each whole, and says so in its developer trace.
TEST(ItemTablesClient, TheItemManagerReadsTheGeneratedTablesInOrderAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string makedata = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-makedata";
    ASSERT_TRUE(std::filesystem::exists(makedata));
    const std::string command =
        makedata + " '" + std::string(KAVEL_SOURCE_DIR) + "/data' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::copy_file(KAVEL_CLIENT_PATH, root.Path() + "/KavelClient");
    root.WriteFile("Tam.cfg", "");
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\nsetvariable DeveloperTraceLevel 1\n");

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                             {{"KAVEL_NO_BOXES", "1"},
                              {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    kit::X11Session x;
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code));
    EXPECT_EQ(code, 0);

    const std::string trace = client.Stderr();
    const char* order[] = {"ItemWeapon.bin",   "ItemArmor.bin",     "ItemShield.bin",     "ItemAccessory.bin",
                           "ItemPotion.bin",   "ItemEtc.bin",       "ItemEtcDetails.bin", "ItemOption.bin",
                           "ItemScroll.bin",   "ItemQuest.bin",     "ItemSiege.bin",      "ItemRiding.bin",
                           "ItemReset.bin",    "ItemPet.bin",       "ItemFish.bin",       "ItemCostume.bin",
                           "Itembuffscroll.bin", "ItemCharm.bin",   "ItemRecipe.bin",     "RewardItem.bin",
                           "ItemMall.bin",     "ItemSocket.bin",    "BeginItem.bin",      "ItemRandombox.bin"};
    size_t from = 0;
    for (const char* file : order) {
        const std::string line = std::string("item table ") + file + ": 2 records";
        const size_t at = trace.find(line, from);
        ASSERT_NE(at, std::string::npos) << file << " missing or out of order\n" << trace;
        EXPECT_NE(trace.compare(at + line.size(), 2, ", "), 0) << file << " not read whole";
        from = at + line.size();
    }
}

}  // namespace
