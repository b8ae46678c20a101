/*
 * Checks the text helpers of KavelText and the ScriptValueTable that reads typed assignments from
 * a file. The helpers are tried on short strings where start positions, removal flags and return
 * values can be followed by hand. The table is given one file mixing good and malformed
 * statements, to show which of them leave a value behind.
 */
#include "app/state/ScriptText.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace KavelText;

TEST(ScriptText, TextFunctions) {
    // Matches do not overlap: "aaaa" holds "aa" at 0 and 2, and the one at 1 is not counted.
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
    std::string t = "a b  c";
    EraseAll(t, " ", 2);
    // Erasing starts at index 2, so the space at index 1 stays and those at 3 and 4 go.
    EXPECT_EQ(t, "a bc");
    t = "xax";
    // The search goes on behind the inserted text. Looking at it again would find a new "x" every
    // time and never end.
    EXPECT_EQ(ReplaceAll(t, "x", "xx", 0), 2);
    EXPECT_EQ(t, "xxaxx");
    std::string out;
    t = "key=value";
    EXPECT_TRUE(ExtractUntil(t, "=", out, 0, true));
    EXPECT_EQ(out, "key");
    // With the last argument true the separator is removed along with the text before it.
    EXPECT_EQ(t, "value");
    EXPECT_FALSE(ExtractUntil(t, "=", out, 0, false));
    EXPECT_FALSE(ExtractUntil(t, "v", out, 5, false));
    t = "ab[cd]ef";
    EXPECT_EQ(ExtractBetween(t, "[", "]", out, 0, false), 3);
    // Without removal the result was 3, where "cd" starts. With removal it is 2, where the bracket
    // stood and the text closed up.
    EXPECT_EQ(ExtractBetween(t, "[", "]", out, 0, true), 2);
    EXPECT_EQ(out, "cd");
    EXPECT_EQ(t, "abef");
    EXPECT_EQ(ExtractBetween(t, "[", "]", out, -1, true), -1);
    t = "a // c\nb /* x */ d";
    StripComments(t);
    EXPECT_EQ(t, "a \nb  d");
    // Spaces are dropped first, which joins "-", "1" and "2", and reading then stops at the x.
    EXPECT_EQ(ParseIntStripped(" - 1 2x3"), -12);
    EXPECT_EQ(ParseIntStripped("abc"), 0);
    std::vector<std::string> words = {"keep"};
    // Words are added behind those already present, and the result is the size of the whole list,
    // here one old and three new.
    EXPECT_EQ(SplitWords("a\tb  c\r\n", words), 4);
    EXPECT_EQ(words, (std::vector<std::string>{"keep", "a", "b", "c"}));
}

TEST(ScriptText, AppendFileTextInsertsOrAppends) {
    kit::TempDataRoot root;
    root.WriteFile("a.txt", "X");
    root.WriteFile("empty.txt", "");
    std::string target = "0123";
    // The file was written as a.txt, so the path lookup has to ignore case and accept a backslash.
    const std::string path = root.Path() + "\\A.TXT";
    EXPECT_TRUE(AppendFileText(target, path.c_str(), false, 1));
    EXPECT_EQ(target, "0X\n123");
    // The target is now six characters long, so position 6 is its end and the text is appended.
    EXPECT_TRUE(AppendFileText(target, path.c_str(), false, 6));
    EXPECT_EQ(target, "0X\n123X\n");
    EXPECT_FALSE(AppendFileText(target, (root.Path() + "/empty.txt").c_str(), false, 0));
    EXPECT_FALSE(AppendFileText(target, (root.Path() + "/none.txt").c_str(), false, 0));
    EXPECT_FALSE(AppendFileText(target, nullptr, false, 0));
}

TEST(ScriptValueTable, LoadsTypedAssignments) {
    kit::TempDataRoot root;
    root.WriteFile("weaponseffect.txt",
                   "// effect table\n"
                   "int eftype = 1 2;\n"
                   "int lv = 3; int lv = 4;\n"
                   "str TT0001 = \"a \\\"b\\\" c\";\n"
                   "str TT0002 = plain;\n"
                   "str url = \"http://x/y\";\n"
                   "int lost = 1;\n"
                   "int a b = 3; int = 3; float f = 1.5 ; bool on = 1; vec v = 1;\n"
                   "/* int hidden = 9; */ int shown = 5;\n"
                   "int tail = 7; // no line end");
    ScriptValueTable table;
    ASSERT_TRUE(table.LoadFile((root.Path() + "/weaponseffect.txt").c_str()));
    int32_t v = 0;
    std::string s;
    EXPECT_TRUE(table.GetInt("eftype", v));
    // The space inside the number is ignored, so "1 2" reads as 12.
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(table.GetInt("lv", v));
    // The first assignment to a name stays and the later 4 is ignored.
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(table.GetString("TT0001", s));
    EXPECT_EQ(s, "a \"b\" c");
    EXPECT_TRUE(table.GetString("TT0002", s));
    // A string without quotes still defines the name, but with empty text.
    EXPECT_EQ(s, "");
    EXPECT_TRUE(table.GetInt("shown", v));
    // The commented statement has its own ";", so comments must go before the text is split into
    // statements.
    EXPECT_FALSE(table.GetInt("hidden", v));
    EXPECT_FALSE(table.GetInt("b", v));
    EXPECT_FALSE(table.GetInt("f", v));  // stored as float, not readable as int
    EXPECT_EQ(table.Get("f").text, "1.5");
    EXPECT_EQ(table.Get("on").type, ScriptValue::kBool);
    EXPECT_FALSE(table.GetString("v", s));
    // The line comment took the rest of the address's line with its ";": the statement runs on
    // into the next line, and the unclosed quote is no literal.
    EXPECT_TRUE(table.GetString("url", s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(table.GetInt("lost", v));
    // The comment on the last line had no line end and stayed: "tail" is followed by it.
    EXPECT_TRUE(table.GetInt("tail", v));
    EXPECT_EQ(table.Erase("tail"), 1u);
    EXPECT_EQ(table.Erase("tail"), 0u);

    root.WriteFile("bad.txt", "int a b = 1; nonsense;");
    ScriptValueTable empty;
    // A file in which no statement is usable fails just like a missing one.
    EXPECT_FALSE(empty.LoadFile((root.Path() + "/bad.txt").c_str()));
    EXPECT_FALSE(empty.LoadFile((root.Path() + "/none.txt").c_str()));
}
