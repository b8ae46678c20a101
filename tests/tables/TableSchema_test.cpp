/*
 * Checks the layouts that describe binary table records, and the code that relies on them to
 * print, import and export those records. A layout gives each field a name, type and offset; the
 * builder or the text import turns values into record bytes by it. The bytes are opened from
 * memory, read into a table and turned back into text, so nothing here touches the disk.
 */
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
    // These sizes are fixed by the files: 776 is a 4-byte ID, three texts of 256 bytes and a
    // 4-byte float. One wrong size would shift every record after the first.
    EXPECT_EQ(TextTableLayout().recordSize, 776u);
    EXPECT_EQ(UITextTableLayout().recordSize, 260u);
    EXPECT_EQ(ReservedDefTableLayout().recordSize, 312u);
    EXPECT_EQ(RoomTableLayout().recordSize, 372u);
    EXPECT_EQ(RegionTableLayout().recordSize, 716u);
    EXPECT_EQ(RegionDefForSoundTableLayout().recordSize, 304u);
    // The folder is ignored and so is the case of the name. The addresses are compared, so the
    // lookup has to return the shared layout and not a copy.
    EXPECT_EQ(FindTableLayout("C:\\x\\data\\TEXT.bin"), &TextTableLayout());
    EXPECT_EQ(FindTableLayout("nothing.bin"), nullptr);
}

TEST(TableLayouts, ValidationCatchesBrokenDescriptions) {
    std::string err;
    // Four bytes from offset 6 end at 10, beyond the record's 8.
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 8).Int32("A", 6).Build(), &err));      // past the end
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 8).Int32("A", 2).Build(), &err));      // misaligned
    // Packed lifts the alignment rule but not the size limit: 2 + 4 = 6 just fits.
    EXPECT_TRUE(ValidateLayout(LayoutBuilder("a.bin", 6).Int32("A", 2).Packed().Build(), &err));
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 12).Int64("A", 0).Build(), &err));     // size not a multiple of 8
    // The two fields do not overlap; it is the repeated name that is refused, since columns are
    // found by name.
    EXPECT_FALSE(ValidateLayout(LayoutBuilder("a.bin", 8).Int32("A", 0).Int32("A", 4).Build(), &err));
    // Three elements numbered from 1 become Value1, Value2 and Value3 at offsets 0, 4 and 8, and
    // Tail is the fourth field.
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
    // The same all-ones bits go into signed and unsigned fields, so the row must show -1 beside
    // 65535 and 255. The name is longer than its 6 bytes and is cut to "abcdef".
    b.Add().Set("S16", 0xFFFF).Set("U16", 0xFFFF).Set("S8", 0xFF).Set("U8", 0xFF).Set("Name", "abcdefgh");
    b.SetFloat("Rate", 1.5f).Set("Id", -7).Set("Big", int64_t(1) << 40);
    b.Add().Set("Name", "");
    std::string bytes = b.Bytes();
    // The second record starts at byte 32 and its Name at 38; six bytes are filled, up to where
    // Rate begins. Reading must stop at the field's width instead of looking for a zero.
    bytes[6 + 32] = 'x';  // a text that fills its whole width without a terminator
    std::memset(&bytes[32 + 7], 'y', 5);
    CTableFile file;
    file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    CSchemaTable table(layout);
    // The 1 reports success and is not a count: the buffer holds two records.
    ASSERT_EQ(table.ReadRecords(file, -1), 1);
    TableRow names, row, second, missing;
    table.WriteColumnNames(names);
    table.WriteRecordRow(0, row);
    table.WriteRecordRow(1, second);
    // Index 2 is one past the last record; it and -1 must leave the row empty.
    table.WriteRecordRow(2, missing);
    table.WriteRecordRow(-1, missing);
    EXPECT_EQ(names, (TableRow{"S16", "U16", "S8", "U8", "Name", "Rate", "Id", "Big"}));
    EXPECT_EQ(row, (TableRow{"-1", "65535", "-1", "255", "abcdef", "1.500000", "-7", "1099511627776"}));
    EXPECT_EQ(second[4], "xyyyyy");
    EXPECT_TRUE(missing.empty());
    EXPECT_STREQ(table.GetFileName(), "all.bin");
    CRecordTable base(4);
    EXPECT_STREQ(base.GetFileName(), "unknown");
}

TEST(TableText, ImportThenExportRoundTrips) {
    // The comment and the blank line yield no records, which leaves two. Columns are matched by
    // their header names, so the two voice columns may be left out and become empty texts. The
    // escapes \n and \t stand for a real line break and tab, which would otherwise end the row or
    // the cell.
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
    // The export is not a copy of the source: it writes all columns in layout order, prints floats
    // with six decimals and drops the comment.
    EXPECT_EQ(ExportTableText(table),
              "ID\tText\tWoman System Voice\tMan System Voice\tMax Time\n"
              "5\tline\\none\\ttab\t\t\t2.500000\n"
              "-3\t\t\t\t0.000000\n");
}

// An integer cell is accepted if its bits fit the field, read as signed or unsigned. For 32 bits
// that runs from -2147483648 to 4294967295, for 8 bits from -128 to 255.
TEST(TableText, ImportTakesEveryValueTheFieldsCanHold) {
    const std::string full(256, 'w');  // fills the field: no room for a terminator
    std::vector<uint8_t> bytes;
    std::string err;
    ASSERT_TRUE(ImportTableText(TextTableLayout(), "ID\tText\n4294967295\t" + full + "\n-2147483648\tx\n", bytes, err))
        << err;
    CTableFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    CTextRecordTable table;
    ASSERT_EQ(table.ReadRecords(file, -1), 1);
    EXPECT_EQ(std::memcmp(bytes.data(), "\xFF\xFF\xFF\xFF", 4), 0);  // the unsigned id, all ones
    EXPECT_EQ(table.GetText(0, 1), full);
    EXPECT_EQ(table.GetInt(1, 0), INT32_MIN);
    static const TableLayout narrow =
        LayoutBuilder("n.bin", 16).UInt8("U8", 0).Int8("S8", 1).Int16("S16", 2).Int64("Big", 8).Build();
    ASSERT_TRUE(ImportTableText(narrow, "U8\tS8\tS16\tBig\n255\t255\t65535\t18446744073709551615\n", bytes, err))
        << err;
    // U8, S8 and S16 take up the first four bytes; bytes 4 to 7 are padding before Big at 8 and
    // are left out of the comparison.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), std::vector<uint8_t>(8, 0xFF));
    // Each value lies one step outside its field's range.
    const char* tooBig[] = {"U8\n256\n", "S8\n-129\n", "S16\n65536\n", "Big\n18446744073709551616\n"};
    for (const char* text : tooBig) EXPECT_FALSE(ImportTableText(narrow, text, bytes, err)) << text;
    // One character more than the 256 the field holds: the import refuses it rather than cutting
    // it, unlike the record builder.
    EXPECT_FALSE(ImportTableText(TextTableLayout(), "Text\n" + full + "w\n", bytes, err));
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
        // The row with the long key needs a table that has Disable and Key columns; with the text
        // layout it would fail for an unknown column instead of for its length.
        const TableLayout& layout = std::strncmp(text, "Disable", 7) == 0 ? ReservedDefTableLayout() : TextTableLayout();
        EXPECT_FALSE(ImportTableText(layout, text, bytes, err)) << text;
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
