#include "support/TableKit.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TableLayouts, EveryLayoutIsConsistentAndHasItsSize) {
    for (const TableLayout* layout : AllTableLayouts()) {
        std::string err;
        EXPECT_TRUE(ValidateLayout(*layout, &err)) << err;
    }
    EXPECT_EQ(TextTableLayout().recordSize, 776u);
    EXPECT_EQ(UITextTableLayout().recordSize, 260u);
    EXPECT_EQ(ReservedDefTableLayout().recordSize, 312u);
    EXPECT_EQ(RoomTableLayout().recordSize, 372u);
    EXPECT_EQ(RegionTableLayout().recordSize, 716u);
    EXPECT_EQ(RegionDefForSoundTableLayout().recordSize, 304u);
    EXPECT_EQ(FindTableLayout("C:\\x\\data\\TEXT.bin"), &TextTableLayout());
    EXPECT_EQ(FindTableLayout("nothing.bin"), nullptr);
}

TEST(TableLayouts, ValidationCatchesBrokenDescriptions) {
    std::string err;
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 8).Int32("A", 6).Build(), &err));      // past the end
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 8).Int32("A", 2).Build(), &err));      // misaligned
    EXPECT_TRUE(ValidateLayout(LayoutBuilder("a.bin", 6).Int32("A", 2).Packed().Build(), &err));
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 12).Int64("A", 0).Build(), &err));     // size not a multiple of 8
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 8).Int32("A", 0).Int32("A", 4).Build(), &err));
    TableLayout arr = LayoutBuilder("a.bin", 16).Array("Value%d", FieldType::Int32, 0, 3, 1).Int32("Tail", 12).Build();
    ASSERT_EQ(arr.fields.size(), 4u);
    EXPECT_EQ(arr.fields[2].name, "Value3");
    EXPECT_EQ(arr.fields[2].offset, 8u);
}

TEST(TableSchema, RendersEveryFieldTypeByTheLayout) {
    static const TableLayout layout = LayoutBuilder("all.bin", 32)
                                          .Int16("S16", 0)
                                          .UInt16("U16", 2)
                                          .Int8("S8", 4)
                                          .UInt8("U8", 5)
                                          .Text("Name", 6, 6)
                                          .Float("Rate", 12)
                                          .Int32("Id", 16)
                                          .Int64("Big", 24)
                                          .Build();
    kit::RecordFileBuilder b(layout);
    b.Add().Set("S16", 0xFFFF).Set("U16", 0xFFFF).Set("S8", 0xFF).Set("U8", 0xFF).Set("Name", "abcdefgh");
    b.SetFloat("Rate", 1.5f).Set("Id", -7).Set("Big", int64_t(1) << 40);
    b.Add().Set("Name", "");
    std::string bytes = b.Bytes();
    bytes[6 + 32] = 'x';  // a text that fills its whole width without a terminator
    std::memset(&bytes[32 + 7], 'y', 5);
    CTableFile file;
    file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    CSchemaTable table(layout);
    ASSERT_EQ(table.ReadRecords(file, -1), 1);
    TableRow names, row, second, missing;
    table.WriteColumnNames(names);
    table.WriteRecordRow(0, row);
    table.WriteRecordRow(1, second);
    table.WriteRecordRow(2, missing);
    table.WriteRecordRow(-1, missing);
    EXPECT_EQ(names, (TableRow{"S16", "U16", "S8", "U8", "Name", "Rate", "Id", "Big"}));
    EXPECT_EQ(row, (TableRow{"-1", "65535", "-1", "255", "abcde", "1.500000", "-7", "1099511627776"}));
    EXPECT_EQ(second[4], "xyyyyy");
    EXPECT_TRUE(missing.empty());
    EXPECT_STREQ(table.GetFileName(), "all.bin");
    CRecordTable base(4);
    EXPECT_STREQ(base.GetFileName(), "unknown");
}

TEST(TableText, ImportThenExportRoundTrips) {
    std::string source =
        "# comment\nID\tText\tMax Time\n5\tline\\none\\ttab\t2.5\n\n-3\t\t0\n";
    std::vector<uint8_t> bytes;
    std::string err;
    ASSERT_TRUE(ImportTableText(TextTableLayout(), source, bytes, err)) << err;
    ASSERT_EQ(bytes.size(), 2 * 776u);
    CTableFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    CTextRecordTable table;
    ASSERT_EQ(table.ReadRecords(file, -1), 1);
    EXPECT_EQ(table.GetText(0, 1), "line\none\ttab");
    EXPECT_EQ(ExportTableText(table),
              "ID\tText\tWoman System Voice\tMan System Voice\tMax Time\n"
              "5\tline\\none\\ttab\t\t\t2.500000\n"
              "-3\t\t\t\t0.000000\n");
}

TEST(TableText, ImportRejectsWhatDoesNotFit) {
    std::vector<uint8_t> bytes;
    std::string err;
    const char* bad[] = {
        "ID\tNope\n1\tx\n",                         // unknown column
        "ID\tText\n1\n",                            // short row
        "ID\tText\nabc\tx\n",                       // not a number
        "ID\tText\n99999999999\tx\n",               // out of range
        "Disable\tKey\n0\tKEY_0123456789012345678901234567890123456789012345678901234567890\n",  // too long
        "",                                         // no header
    };
    for (const char* text : bad) {
        const TableLayout& layout = std::strncmp(text, "Disable", 7) == 0 ? ReservedDefTableLayout() : TextTableLayout();
        EXPECT_FALSE(ImportTableText(layout, text, bytes, err)) << text;
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
