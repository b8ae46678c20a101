// The real client sent to a gate completes the entity template database from the generated tables of
// its game folder (both batches), and the map tool laid the sample NPC and statue placement files.
#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

TEST(EntityTemplatesClient, TheGateFrameLoadsBothBatchesOfGeneratedTables) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameServerDouble gate;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, kit::GateConfig(gate.HostPort()))) << why;
    for (const char* table : {"data/etc.bin", "data/PetAsItem.bin", "data/NPC.bin",
                              "data/Monster.bin", "data/Statue.bin", "world/1-2/1-2.npc", "world/4-0/4-0.statue"})
        EXPECT_TRUE(root.Exists(table)) << table;
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(gate.WaitForClient(kit::kWindowWaitMs)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("entity templates: ", 5000)) << client.Stderr();
    const std::string err = client.Stderr();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(err, found, std::regex("entity templates: ([0-9]+), ([0-9]+) kinds"))) << err;
    // The start-up tables (players, decorations, pets) and the service tables (monsters,
    // NPCs, statues, portals) all gave templates.
    EXPECT_GE(std::stoi(found[1].str()), 12) << err;
    EXPECT_GE(std::stoi(found[2].str()), 6) << err;
    EXPECT_EQ(err.find("LoadBinFilesAfter Fail"), std::string::npos) << err;
    client.process.Kill();
}

}  // namespace
