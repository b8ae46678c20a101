// The real client on the generated game folder lays out every goods page of the NPC shop from the
// layouts the interface tool made of data/ui, the common shop's too.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

TEST(NpcTradeStartup, EveryGoodsPageHoldsItsControlCount) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    for (const char* layout : {"npctrade1_1.ui", "npctrade4_3.ui", "npctrade6.ui", "nj_trader_craft_3.ui", "siege_2.ui"})
        EXPECT_TRUE(root.Exists(std::string("bitmaps/interface4/ui/") + layout)) << layout;
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(client.process.WaitForStderr("npc shop: ", 5000)) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
    const std::string err = client.Stderr();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(err, found, std::regex("npc shop: ([0-9]+) goods pages, ([0-9]+) laid out"))) << err;
    // Without the content switches of the gated shops: the 18 pages of the others, all laid out.
    EXPECT_GE(std::stoi(found[1].str()), 18) << err;
    EXPECT_EQ(found[1].str(), found[2].str()) << err;
    // The common shop's layout holds its 48 controls, or no shop would open.
    EXPECT_NE(err.find("common shop laid out"), std::string::npos) << err;
}

}  // namespace
