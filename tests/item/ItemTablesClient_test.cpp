#include "support/ClientProcess.h"
#include "support/TableKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The real client's item manager reads the item tables that kavel-makedata generates into the game
// folder, in their fixed order, each whole, with the item data tables it embeds, and says so in its
// developer trace.
TEST(ItemTablesClient, TheItemManagerReadsTheGeneratedTablesInOrderAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string trace;
    ASSERT_TRUE(kit::RunClientOnGeneratedGameFolder(root, trace)) << trace;
    const char* order[] = {"ItemWeapon.bin",   "ItemArmor.bin",     "ItemShield.bin",     "ItemAccessory.bin",
                           "ItemPotion.bin",   "ItemEtc.bin",       "ItemEtcDetails.bin", "ItemOption.bin",
                           "ItemScroll.bin",   "ItemQuest.bin",     "ItemSiege.bin",      "ItemRiding.bin",
                           "ItemReset.bin",    "ItemPet.bin",       "ItemFish.bin",       "ItemCostume.bin",
                           "Itembuffscroll.bin", "ItemCharm.bin",   "ItemRecipe.bin",     "RewardItem.bin",
                           "ItemMall.bin",     "ItemSocket.bin",    "BeginItem.bin",
                           // the embedded item data managers, then the random boxes
                           "Achieve.bin", "SpecialTitle.bin", "MonsterWorldHonorDrop.bin", "ItemSpiritWeaponGrowth.bin",
                           "ItemWeaponTransition.bin", "ItemWeaponEvolution.bin", "Attendance.bin", "LuckyNumber.bin",
                           "transcendenceracipe.bin", "statexchange.bin", "ItemRandombox.bin"};
    size_t from = 0;
    for (const char* file : order) {
        const bool dataTable = trace.find(std::string("item data table ") + file, from) != std::string::npos;
        // Two sample records each; the weapons also hold the NPC merchant's short sword, the practice blade,
        // the training sword, the throwing knives, the rare sword and the veteran blade, the potions the red potion, the scrolls the town scroll, the human town scroll, two tickets and the Hillside, Pond and World Map scrolls, the
        // recipes the sample recipe and the sword's production recipe, the pets the teleport pet and the
        // fusion pet, the etc items the pet's food, the revival scroll, the rebirth count-up item, the fusion
        // stone, the release scroll, the guild seal, the three crafting items, the two point reset scrolls, the reinforcement
        // stone, the hunting assistant, the coupon and the four fishing items; the costumes the festival robe, the festival
        // mask and the festival ribbons; the armours the wanderer's set (three parts), the studded gloves, the bark cap and the moon boots; the sockets the ruby booster; the titles the three sample
        // ones and the town's two (the first craft's and the first wolf's); the attendance cards and lucky number events also card 7 and event 7 of the event windows;
        // the status exchange also its "Group1" row; the etc items last the transcendence stone, the ancient ring and the herb, the potions last the great potion, the
        // transcendence recipes the practice blade's, the weapons last the ancient blade, the socket and
        // star swords and the warding and gale swords; the etc items after them the protection charm, the linen, the leather and the change
        // stone and the war keeper's three siege charges, the accessories last the plain ring and the wanderer's ring, the sockets after the ruby
        // booster the town's six slot boosters.
        const std::string name = file;
        const char* records = name == "ItemWeapon.bin"                                                     ? ": 18 records"
                              : name == "ItemPet.bin" || name == "ItemRecipe.bin" || name == "ItemPotion.bin" ||
                                        name == "ItemAccessory.bin"
                                  ? ": 4 records"
                              : name == "ItemEtc.bin"                                                      ? ": 52 records"
                              : name == "ItemScroll.bin"                                                   ? ": 9 records"
                              : name == "ItemArmor.bin"                                                    ? ": 8 records"
                              : name == "ItemCostume.bin"                                                  ? ": 5 records"
                              : name == "Achieve.bin"                                                      ? ": 5 records"
                              : name == "ItemSocket.bin"                                                   ? ": 9 records"
                              : name == "ItemMall.bin" ||
                                        name == "Attendance.bin" ||
                                        name == "LuckyNumber.bin" || name == "statexchange.bin" ||
                                        name == "transcendenceracipe.bin"
                                  ? ": 3 records"
                                  : ": 2 records";
        const std::string line = std::string(dataTable ? "item data table " : "item table ") + file + records;
        const size_t at = trace.find(line, from);
        ASSERT_NE(at, std::string::npos) << file << " missing or out of order\n" << trace;
        EXPECT_NE(trace.compare(at + line.size(), 2, ", "), 0) << file << " not read whole";
        from = at + line.size();
    }
}

// Without its special titles the real client names the file and ends with -1 before any window.
TEST(ItemTablesClient, AMissingSpecialTitleFileEndsTheClient) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(std::filesystem::remove(root.Path() + "/data/SpecialTitle.bin"));
    kit::ClientProcess client;
    ASSERT_TRUE(kit::StartClientInGameFolder(client, root));
    int code = 0;
    ASSERT_TRUE(client.WaitForExit(kit::kWindowWaitMs, code)) << client.Stderr();
    EXPECT_EQ(code, 255) << client.Stderr();
    EXPECT_NE(client.Stderr().find(root.Path() + "/data/SpecialTitle.bin: missing"), std::string::npos)
        << client.Stderr();
}

}  // namespace
