/*
 * Tests the text manager, which is built on a data folder and answers lookups by number from
 * Text.bin and UIText.bin. The fixture writes both tables with the record builder, while the later
 * tests write raw bytes or import the repository's texts. A lookup can have a side effect: GetText
 * notes the number of a voiced text in PendingVoiceNumber, depending on the chosen voice.
 * FormatText takes a text and puts formatted arguments into its numbered places.
 */
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"
#include "tables/TextMgr.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace {

// The tables must be written before a test builds its manager on the folder. Each test makes its
// own manager, so the voice choice and the mode that shows numbers do not carry over.
class TextMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        // The places stand in reverse order, so a mix-up of the arguments shows in the result.
        text.Add().Set("ID", 10).Set("Text", "{1} gave {0} to you");
        text.Add().Set("ID", 11).Set("Text", "voiced").Set("Woman System Voice", "w11.wav").Set("Man System Voice", "//m11.wav");
        text.Add().Set("ID", 12).Set("Text", "");
        // A second record with the number 10, which lookups must pass over in favour of the first.
        text.Add().Set("ID", 10).Set("Text", "second ten");
        // A repeated place, two places that get no argument, one that is not a number and one that
        // is never closed.
        text.Add().Set("ID", 13).Set("Text", "{0}{0} {3} {12} {x} {0");
        text.Add().Set("ID", 7000033).Set("Text", "late").Set("Woman System Voice", "late.wav");
        text.Add().Set("ID", 6001).Set("Text", "Human");
        text.Add().Set("ID", 6102).Set("Text", "Warrior");
        text.Add().Set("ID", 6138).Set("Text", "Trinit mage");
        text.Add().Set("ID", 1903010).Set("Text", "None");
        text.Add().Set("ID", 6441).Set("Text", "Grade 3");
        text.Add().Set("ID", 70432).Set("Text", "Other");
        text.WriteTo(root, "data/Text.bin");
        kit::RecordFileBuilder ui(UITextTableLayout());
        ui.Add().Set("ID", 1).Set("Text", "OK").Add().Set("ID", 1).Set("Text", "later");
        ui.WriteTo(root, "data/UIText.bin");
        folder = root.Path() + "\\data";
    }
    kit::TempDataRoot root;
    std::string folder;
};

TEST_F(TextMgrTest, LooksUpTextsFirstRecordWinning) {
    CTextMgr texts(folder.c_str());
    EXPECT_EQ(CTextMgr::GetInstance(), &texts);
    EXPECT_STREQ(texts.GetText(10), "{1} gave {0} to you");
    // An unknown number gives an empty string and not null.
    EXPECT_STREQ(texts.GetText(999), "");
    EXPECT_STREQ(texts.GetText(-5), "");
    EXPECT_STREQ(texts.GetUIText(1), "OK");
    EXPECT_STREQ(texts.GetUIText(7), "");
    // Counts consecutive numbers from the given one: 10, 11, 12 and 13 are there and 14 is not.
    // The empty text 12 counts, and the second 10 adds nothing.
    EXPECT_EQ(texts.CountTextRun(10), 4);
    EXPECT_EQ(texts.CountTextRun(14), 0);
}

// In this mode a number takes the place of a text that is missing (123) or empty (12), while
// existing texts stay as they are. Negative numbers and UI number 0 still give an empty string,
// and UI numbers are marked with "/ui".
TEST_F(TextMgrTest, ShowTextIdsMode) {
    CTextMgr texts(folder.c_str());
    texts.EnableShowTextIds();
    EXPECT_STREQ(texts.GetText(123), "123");
    EXPECT_STREQ(texts.GetText(12), "12");
    EXPECT_STREQ(texts.GetText(-5), "");
    EXPECT_STREQ(texts.GetText(10), "{1} gave {0} to you");
    EXPECT_STREQ(texts.GetUIText(0), "");
    EXPECT_STREQ(texts.GetUIText(7), "7/ui");
}

TEST_F(TextMgrTest, PendingVoiceAndVoiceLookups) {
    CTextMgr texts(folder.c_str());
    EXPECT_EQ(texts.PendingVoiceNumber, -1);
    texts.GetText(10);
    EXPECT_EQ(texts.PendingVoiceNumber, -1);
    texts.GetText(11);
    EXPECT_EQ(texts.PendingVoiceNumber, 11);
    // Cleared by hand, so that the -1 checked below shows that the next lookup did not set it.
    texts.PendingVoiceNumber = -1;
    texts.SetVoiceSelector(1);  // the man's voice is switched off with "//"
    texts.GetText(11);
    EXPECT_EQ(texts.PendingVoiceNumber, -1);
    texts.SetVoiceSelector(0);
    // This record has a woman's voice, yet its number neither sets the pending voice nor finds the
    // voice by ID; looking it up by its text does find it.
    texts.GetText(7000033);
    EXPECT_EQ(texts.PendingVoiceNumber, -1);
    EXPECT_EQ(texts.GetVoiceById(11, 0), "w11.wav");
    EXPECT_EQ(texts.GetVoiceById(11, 1), "");
    // There are two voices, 0 and 1; any other selector here gives no file.
    EXPECT_EQ(texts.GetVoiceById(11, 2), "");
    EXPECT_EQ(texts.GetVoiceById(7000033, 0), "");
    EXPECT_EQ(texts.GetVoiceById(-1, 0), "");
    EXPECT_EQ(texts.GetVoiceByText("late", 0), "late.wav");
    EXPECT_EQ(texts.GetVoiceByText("voiced", 0), "w11.wav");
    EXPECT_EQ(texts.GetVoiceByText("Human", 0), "");
}

TEST_F(TextMgrTest, FormatTextPlaceholders) {
    CTextMgr texts(folder.c_str());
    char out[256];
    // The format is split at its commas and each piece fills one place: "%d" gives {0} = 5 and
    // "%s" gives {1} = "Mira".
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, "%d,%s", 5, "Mira"), "Mira gave 5 to you");
    // Commas count in the format alone; one inside an argument is part of its text. With no second
    // argument {1} stays as written.
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, "%s", "a,b"), "{1} gave a,b to you");
    EXPECT_STREQ(texts.FormatText(13, out, sizeof out, "%s", "A"), "AA {3} {12} {x} {0");
    // Empty pieces between commas are skipped and take no number, so x is still {0} and y is {1}.
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, ",,%s,,%s,", "x", "y"), "y gave x to you");
    // Ten pieces are the limit. With eleven the result is null and the buffer is emptied, so no
    // earlier text is left in it.
    EXPECT_EQ(texts.FormatText(10, out, sizeof out, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11),
              nullptr);
    EXPECT_STREQ(out, "");
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10),
                 "2 gave 1 to you");
    EXPECT_EQ(texts.FormatText(999, out, sizeof out, "%d", 1), nullptr);
    // A lone argument that formats to nothing counts as a failure, although an empty one beside a
    // filled one is accepted.
    EXPECT_EQ(texts.FormatText(10, out, sizeof out, "%s", ""), nullptr);
    EXPECT_EQ(texts.FormatText(10, nullptr, 10, "%d", 1), nullptr);
    char small[8];
    // Eight bytes hold seven characters and the terminator, so the text is cut and still returned.
    EXPECT_STREQ(texts.FormatText(10, small, sizeof small, "%d,%s", 5, "Mira"), "Mira ga");
}

// A name from the server or another player fills its own field as text: an empty one keeps the next
// argument in its place, and the separator byte the pieces were once split at shifts nothing.
TEST_F(TextMgrTest, FormatTextKeepsEveryArgumentInItsOwnField) {
    CTextMgr texts(folder.c_str());
    char out[256];
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, "%d,%s", 5, ""), " gave 5 to you");
    // The literal is split before B because B is a hex digit and would otherwise become part of
    // the \x12 escape.
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, "%s,%s", "A\x12" "B", "Mira"), "Mira gave A\x12" "B to you");
    // Percent signs inside arguments must come out as plain text. If the result were formatted a
    // second time, "%s%n" would read and write through arguments that do not exist.
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, "%s,%s", "50%", "%s%n"), "%s%n gave 50% to you");
    // Each piece keeps its printf width and size: 7 becomes 007, and the 64-bit number must be
    // taken whole.
    EXPECT_STREQ(texts.FormatText(10, out, sizeof out, "%03d,%llu", 7, 12345678901ULL), "12345678901 gave 007 to you");
}

// The table holds few records, so each expected string shows which number a code leads to. Both
// 0x30104 and 0x30181 lead to 6102, grade 3 to 6441, and code 9 to 70432. Grade 7 has no text of
// its own and gives "None" from 1903010.
TEST_F(TextMgrTest, CodeTables) {
    CTextMgr texts(folder.c_str());
    EXPECT_STREQ(texts.GetFlagGroupText(0x30100), "Human");
    EXPECT_STREQ(texts.GetFlagGroupText(0x30300), "");
    EXPECT_STREQ(texts.GetJobText(0x30104), "Warrior");
    EXPECT_STREQ(texts.GetJobText(0x30181), "Warrior");
    EXPECT_STREQ(texts.GetJobText(0x34037), "Trinit mage");
    EXPECT_STREQ(texts.GetJobText(0x30200), "");
    EXPECT_STREQ(texts.GetJobText(0x40104), "");
    EXPECT_STREQ(texts.GetCodeText6405(4), "None");
    EXPECT_STREQ(texts.GetCollectGradeText(3), "Grade 3");
    EXPECT_STREQ(texts.GetCollectGradeText(7), "None");
    EXPECT_STREQ(texts.GetCodeText70428(9), "Other");
}

// Records written from the byte tables: Text.bin i32 ID, Text, woman's and man's voice in 256 bytes
// each, f32 Max Time; UIText.bin i32 ID and Text in 256 bytes.
TEST(TextMgrFiles, ReadsRecordsLaidOutAsTheirByteTables) {
    kit::TempDataRoot root;
    const std::string full(256, 'T');  // a text that fills its field
    // Written byte by byte and not through the layout, so an error in the layout cannot cancel
    // itself out. Both records come to 776 bytes: 4 + 3 * 256 + 4 for the first, and 4 + 256 + 512
    // + 4 for the second.
    root.WriteFile("data/Text.bin", kit::LeBytes().I32(42).Text(full, 256).Text("w42.wav", 256).Text("m42.wav", 256).F32(2.5f).Str() +
                                        kit::LeBytes().I32(-7).Text("minus", 256).Zeros(512).F32(0).Str());
    root.WriteFile("data/UIText.bin", kit::LeBytes().I32(9).Text("Close", 256).Str());
    CTextMgr texts((root.Path() + "\\data").c_str());
    // The text has no terminator in the file, so reading has to stop after 256 bytes and not run
    // on into the voice name behind it.
    EXPECT_EQ(texts.GetText(42), full);
    EXPECT_EQ(texts.GetVoiceById(42, 0), "w42.wav");
    EXPECT_EQ(texts.GetVoiceById(42, 1), "m42.wav");
    EXPECT_STREQ(texts.GetText(-7), "");  // negative numbers give the default text
    EXPECT_EQ(texts.CountTextRun(42), 1);
    EXPECT_STREQ(texts.GetUIText(9), "Close");
}

TEST(TextMgrFiles, MissingOrDamagedTablesLeaveThemEmpty) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder text(TextTableLayout());
    // The tail makes the file 780 bytes, which is not a whole number of 776-byte records. The
    // whole table is refused, including its complete first record.
    text.Add().Set("ID", 1).Set("Text", "kept?").AppendRaw("tail");
    text.WriteTo(root, "data/Text.bin");
    CTextMgr texts((root.Path() + "\\data").c_str());
    EXPECT_STREQ(texts.GetText(1), "");
    // UIText.bin was never written; the manager is still built and answers with an empty string.
    EXPECT_STREQ(texts.GetUIText(1), "");
}

// Takes the repository's text tables through the whole path: read the .tsv, import it by its
// layout, write the .bin and load that. A row the import refuses fails here with the importer's
// message.
TEST(TextMgrFiles, RepositoryTextsImportAndLoad) {
    kit::TempDataRoot root;
    for (const char* name : {"Text", "UIText"}) {
        std::vector<uint8_t> source, bytes;
        ASSERT_TRUE(plat::ReadWholeFile(kit::SourceDir() + "/data/text/" + name + ".tsv", source));
        std::string err;
        // The layout is found by the name of the .bin file, not of the .tsv. The view carries its
        // size because the bytes read have no terminator.
        ASSERT_TRUE(ImportTableText(*FindTableLayout(std::string(name) + ".bin"),
                                    std::string_view(reinterpret_cast<const char*>(source.data()), source.size()), bytes,
                                    err))
            << err;
        root.WriteFile(std::string("data/") + name + ".bin", bytes);
    }
    CTextMgr texts((root.Path() + "\\data").c_str());
    EXPECT_STRNE(texts.GetText(1905263), "");
    EXPECT_STRNE(texts.GetText(1905264), "");
    EXPECT_STREQ(texts.GetUIText(1), "OK");
    // The texts the windows fill by number carry the table's own places ({0}), not a printf mark.
    char line[256];
    // The printf mark belongs in the caller's format and the table's text holds {0}; a mark in the
    // text itself would be shown as it stands.
    EXPECT_STREQ(texts.FormatText(1500288, line, sizeof line, "%u", 5000u), "Founding a guild costs 5000 money.");
    EXPECT_STREQ(texts.FormatText(9000020, line, sizeof line, "%d", 2), "All 2 rewards are yours.");
    EXPECT_STREQ(texts.FormatText(9000021, line, sizeof line, "%d", 1), "Choose 1 of the rewards.");
}

}  // namespace
