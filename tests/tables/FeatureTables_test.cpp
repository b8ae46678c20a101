/*
 * Writes small binary tables into a temporary data folder, loads them through the feature table
 * classes and checks what the lookups return. Files come either from bytes placed by hand, which
 * pins the offsets the reader uses, or from a record builder driven by the table's layout. Every
 * test has its own folder, and a file must be written before the table that reads it is
 * constructed or loaded. The checks concentrate on duplicates, positions out of range, rejected
 * rows and missing files.
 */
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/FeatureTables.h"
#include "tables/MinimapTableSchemas.h"
#include "tables/TradeTableSchemas.h"

#include <gtest/gtest.h>

namespace {

TEST(FeatureTables, GuildSkillPricesByPosition) {
    kit::TempDataRoot root;
    // Hand-typed records: PointIndex at 0, four filler bytes, BuyMoney (int64) at 8.
    kit::LeBytes prices(32);
    // The records are 16 bytes long, so the second starts at 16 and its price lies at 16 + 8 = 24.
    // A price of 6000000000 does not fit in 32 bits, so a narrowed read would fail the check.
    prices.At(0).I32(9).At(8).I64(6000000000LL);
    prices.At(16).I32(1).At(24).I64(700);
    root.WriteFile("data/GuildSkillBuyMoney.bin", prices.Str());
    CGuildSkillBuyMoneyTable table(root.Path() + "\\data");
    EXPECT_EQ(table.GetBuyMoney(0), 6000000000LL);  // whatever its PointIndex
    EXPECT_EQ(table.GetBuyMoney(1), 700);
    // Two records give positions 0 and 1; a position past either end, or a missing file, yields -1
    // rather than a price of zero.
    EXPECT_EQ(table.GetBuyMoney(2), -1);
    EXPECT_EQ(table.GetBuyMoney(-1), -1);
    EXPECT_EQ(CGuildSkillBuyMoneyTable(root.Path() + "\\none").GetBuyMoney(0), -1);
}

TEST(FeatureTables, PenaltyReasonsKeepTheFirstAndListAll) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder(BlackPointTableLayout())
        .Add().Set("Reason", 3).Set("Point", 10).Set("Context", "spam")
        .Add().Set("Reason", 3).Set("Point", 20)
        .WriteTo(root, "data/BlackPoint.bin");
    kit::RecordFileBuilder(CrimeTableLayout()).Add().Set("Grade", 2).Set("PrisonMinute", 30).WriteTo(root, "data/Crime.bin");
    // This table takes the root and finds the files under its data folder, while the guild and
    // minimap tables are given the data folder itself.
    CPenaltyTable table(root.Path());
    ASSERT_NE(table.FindReason(3), nullptr);
    EXPECT_EQ(table.FindReason(3)->Int("Point"), 10);
    EXPECT_EQ(table.FindReason(3)->Text("Context"), "spam");
    // Lookup by reason stops at the first record, but the list keeps the duplicate in file order,
    // so index 1 is the one with 20 points.
    ASSERT_EQ(table.AllReasons().size(), 2u);
    EXPECT_EQ(table.AllReasons()[1].Int("Point"), 20);
    EXPECT_EQ(table.FindCrimeGrade(2)->Int("PrisonMinute"), 30);
    EXPECT_EQ(table.FindCrimeGrade(1), nullptr);
    CPenaltyTable empty(root.Path() + "/none");
    EXPECT_TRUE(empty.AllReasons().empty());
}

TEST(FeatureTables, MinimapRoomsByIndex) {
    kit::TempDataRoot root;
    // 72-byte rows written by hand: i32 Room Index, f32 Left, Right, Top, Bottom, TexName in 52 bytes.
    kit::LeBytes rows(72 * 6);
    // Each row fills 4 + 4 × 4 + 52 = 72 bytes, so row i starts at 72 × i.
    auto row = [&](size_t i, int32_t room, float l, float r, float t, float b, const std::string& name) {
        rows.At(72 * i).I32(room).F32(l).F32(r).F32(t).F32(b).Text(name, 52);
    };
    row(0, 5, 1.5f, 9.0f, 4.0f, -2.0f, "room5.dds");
    row(1, 5, 0.0f, 1.0f, 1.0f, 0.0f, "later.dds");       // the room keeps its first row
    row(2, 1, 0.0f, 1.0f, 1.0f, 0.0f, "..\\up.dds");      // not a bare file name
    row(3, 2, 0.0f, 1.0f, 1.0f, 0.0f, "");                // no name
    row(4, 3, 2.0f, 2.0f, 1.0f, 0.0f, "flat.dds");        // no width
    row(5, 4, 0.0f, 1.0f, 1.0f, 0.0f, std::string(52, 'x'));  // no end within the field
    root.WriteFile("data/MinimapRegistDetail.bin", rows.Str());
    CMinimapRegistTable table(root.Path() + "\\data");
    // Of six rows, just row 0 survives: row 1 repeats room 5, and the other four are rejected for
    // the reasons noted beside them.
    ASSERT_EQ(table.Entries().size(), 1u);
    const MinimapRegistEntry& room = table.Entries().at(5);
    EXPECT_FLOAT_EQ(room.left, 1.5f);
    EXPECT_FLOAT_EQ(room.right, 9.0f);
    EXPECT_FLOAT_EQ(room.top, 4.0f);
    EXPECT_FLOAT_EQ(room.bottom, -2.0f);
    EXPECT_EQ(room.texName, "room5.dds");
}

TEST(FeatureTables, BankCostsByPosition) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder(BankCostTableLayout())
        .Add().Set("ExtensionCount", 1).Set("Cost", 1000)
        .Add().Set("ExtensionCount", 2).Set("Cost", 2000)
        .WriteTo(root, "Data/BankCost.bin");
    CBankCostTable table;
    EXPECT_EQ(table.Load(nullptr), 0);
    EXPECT_EQ(table.Load((root.Path() + "\\Data\\BankCost.bin").c_str()), 1);
    EXPECT_EQ(table.GetCost(0), 1000);
    EXPECT_EQ(table.GetCost(1), 2000);
    // An unknown position costs 0 here, unlike the -1 of the guild skill prices.
    EXPECT_EQ(table.GetCost(2), 0);
    EXPECT_EQ(table.GetCost(-1), 0);
    // The argument is not a record position as in GetCost: 60 gives the cost of the second record.
    EXPECT_EQ(table.GetNextExtensionCost(60), 2000);
    CBankCostTable missing;
    // Load returns 1 even when the file is absent, and 0 for a null path, so its result does not
    // show that records were read.
    EXPECT_EQ(missing.Load((root.Path() + "\\Data\\none.bin").c_str()), 1);
    EXPECT_EQ(missing.GetCost(0), 0);
}

}  // namespace
