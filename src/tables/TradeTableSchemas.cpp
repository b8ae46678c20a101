/*
 * Describes the binary record of each trade-related table: the file name, the record size in
 * bytes, and every field with its type and byte offset. Each function builds its layout on the
 * first call and then returns the same object, so callers may keep its address. TradeTableLayouts
 * gathers them all in one list. Names and offsets must match the files exactly, since fields are
 * looked up by name and read at the given offset; a wrong name or offset is no compile error.
 */
#include "tables/TradeTableSchemas.h"

const TableLayout& CrimeTableLayout() {
    static const TableLayout layout =
        LayoutBuilder("crime.bin", 12).Int32("Grade", 0).Int32("BlackPoint", 4).Int32("PrisonMinute", 8).Build();
    return layout;
}

const TableLayout& BlackPointTableLayout() {
    // The text takes 256 bytes from offset 16, which ends exactly at the record size of 272.
    static const TableLayout layout = LayoutBuilder("blackpoint.bin", 272)
                                          .Int32("Reason", 0)
                                          .Int32("Point", 4)
                                          .Int32("MinPoint", 8)
                                          .Int32("MaxPoint", 12)
                                          .Text("Context", 16, 256)
                                          .Build();
    return layout;
}

const TableLayout& PlayerClassDamageTableLayout() {
    // Fifteen 16-bit values follow the class number, from offset 4 to 33. The record size of 36
    // includes two more bytes at the end that no field covers; leaving them out would shift every
    // record after the first.
    static const TableLayout layout = LayoutBuilder("playerclassdamage.bin", 36)
                                          .Int32("PlayerClass", 0)
                                          .Int16("Dagger", 4)
                                          .Int16("OneHandSword", 6)
                                          .Int16("OneHandClub", 8)
                                          .Int16("OneHandAxe", 10)
                                          .Int16("TwoHandSword", 12)
                                          .Int16("TwoHandZen", 14)
                                          .Int16("TwoHandPollarm", 16)
                                          .Int16("TwoHandKatar", 18)
                                          .Int16("Bow", 20)
                                          .Int16("CrossBow", 22)
                                          .Int16("OneHandWand", 24)
                                          .Int16("TwoHandStaff", 26)
                                          .Int16("Shield", 28)
                                          .Int16("PhysicsDefenceRate", 30)
                                          .Int16("MagicDefenceRate", 32)
                                          .Build();
    return layout;
}

const TableLayout& GuildSkillBuyMoneyTableLayout() {
    // BuyMoney starts at 8, not 4: the 64-bit value sits on an 8-byte boundary, and bytes 4 to 7
    // belong to no field.
    static const TableLayout layout =
        LayoutBuilder("GuildSkillBuyMoney.bin", 16).Int32("PointIndex", 0).Int64("BuyMoney", 8).Build();
    return layout;
}

const TableLayout& ItemTradeTableLayout() {
    // Grade is a single byte, so it ranges from 0 to 255, and Group follows it directly at the odd
    // offset 9. Its 51 bytes fill the record up to 60. TradeShopData.cpp asks for NpcID, ItemID
    // and Grade by these exact names.
    static const TableLayout layout = LayoutBuilder("itemtrade.bin", 60)
                                          .Int32("NpcID", 0)
                                          .Int32("ItemID", 4)
                                          .UInt8("Grade", 8)
                                          .Text("Group", 9, 51)
                                          .Build();
    return layout;
}

const TableLayout& ItemTradeMallTableLayout() {
    // The first 60 bytes are arranged as in itemtrade.bin, with MallID and Category in place of
    // NpcID and Grade. Two pairs of attribute number and 64-bit price follow. Bytes 76 to 79 are a
    // gap that puts Price2 on an 8-byte boundary, and bytes 89 to 95 after RandomOption round the
    // record up to 96.
    static const TableLayout layout = LayoutBuilder("itemtrademall.bin", 96)
                                          .Int32("MallID", 0)
                                          .Int32("ItemID", 4)
                                          .UInt8("Category", 8)
                                          .Text("Group", 9, 51)
                                          .Int32("AttributeType", 60)
                                          .Int64("Price", 64)
                                          .Int32("AttributeType2", 72)
                                          .Int64("Price2", 80)
                                          .UInt8("RandomOption", 88)
                                          .Build();
    return layout;
}

const TableLayout& BankCostTableLayout() {
    static const TableLayout layout =
        LayoutBuilder("bankcost.bin", 8).Int32("ExtensionCount", 0).Int32("Cost", 4).Build();
    return layout;
}

const TableLayout& ItemFishingBaitTableLayout() {
    // Eleven 32-bit fields without gaps make 44 bytes. Disable comes first here and in
    // itemfishingreward.bin, so ID is at 4 in both, whereas in itemfishingspecialreward.bin it is
    // at 0.
    static const TableLayout layout = LayoutBuilder("itemfishingbait.bin", 44)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("Name", 8)
                                          .Int32("Grade", 12)
                                          .Int32("Speed", 16)
                                          .Int32("MaxDelay", 20)
                                          .Int32("Range", 24)
                                          .Int32("SmallFish", 28)
                                          .Int32("NormalFish", 32)
                                          .Int32("LargeFish", 36)
                                          .Int32("SpecialFish", 40)
                                          .Build();
    return layout;
}

const TableLayout& ItemFishingRewardTableLayout() {
    static const TableLayout layout = LayoutBuilder("itemfishingreward.bin", 16)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("Grade", 8)
                                          .Int32("RewardItem", 12)
                                          .Build();
    return layout;
}

const TableLayout& ItemFishingSpecialRewardTableLayout() {
    // Three pairs of reward and probability follow Grade, 8 bytes each: pair n has its reward at 8
    // * n and its probability 4 bytes later, so pair 3 is at 24 and 28.
    static const TableLayout layout = LayoutBuilder("itemfishingspecialreward.bin", 32)
                                          .Int32("ID", 0)
                                          .Int32("Grade", 4)
                                          .Int32("Reward1", 8)
                                          .Int32("Probability1", 12)
                                          .Int32("Reward2", 16)
                                          .Int32("Probability2", 20)
                                          .Int32("Reward3", 24)
                                          .Int32("Probability3", 28)
                                          .Build();
    return layout;
}

const std::vector<const TableLayout*>& TradeTableLayouts() {
    // A new layout has to be added here by hand to be part of the list. The pointers stay valid
    // because they refer to the functions' static objects. Building the list calls each function,
    // so the layouts are finished before the list is and are destroyed after it.
    static const std::vector<const TableLayout*> all = {&CrimeTableLayout(),
                                                        &BlackPointTableLayout(),
                                                        &PlayerClassDamageTableLayout(),
                                                        &GuildSkillBuyMoneyTableLayout(),
                                                        &ItemTradeTableLayout(),
                                                        &ItemTradeMallTableLayout(),
                                                        &BankCostTableLayout(),
                                                        &ItemFishingBaitTableLayout(),
                                                        &ItemFishingRewardTableLayout(),
                                                        &ItemFishingSpecialRewardTableLayout()};
    return all;
}
