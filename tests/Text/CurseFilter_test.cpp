/*
 * Feeds encoded word lists to CCurseFilter, from memory or from files in a temporary folder, and
 * checks which parts of a text it blanks. Loading comes first; Query then rewrites the string in
 * place and answers whether it found a word. Without words it answers false and leaves the text
 * alone.
 */
#include "Text/CurseFilter.h"
#include "support/CurseFile.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Case {
    std::vector<std::u16string> words;
    std::string text;
    bool found;
    std::string filtered;
};

TEST(CurseFilter, QueryBlanksListedWordsByTheMatchRules) {
    const Case cases[] = {
        {{u"ab", u"abc"}, "xabcx", true, "x???x"},
        {{u"bad"}, "B-a d", true, "?-? ?"},
        {{u"abc"}, "ab", false, "ab"},
        {{u"abc"}, "abx", false, "abx"},
        {{u"ab", u"abcd"}, "abcx", true, "??cx"},
        {{u"ab"}, "", false, ""},
        {{u"ab"}, "+-:^_ ", false, "+-:^_ "},
        {{u"a-b"}, "a-b", false, "a-b"},  // skipped in texts, not in words
        {{u"cat"}, "concatenate", true, "con???enate"},
        {{u"aab"}, "aaab", true, "a???"},  // a failed attempt retries one character after its start
    };
    for (const Case& c : cases) {
        CCurseFilter filter;
        ASSERT_TRUE(filter.LoadBytes(kit::CurseFileWide(c.words)));
        std::string text = c.text;
        EXPECT_EQ(filter.Query(text), c.found) << c.text;
        EXPECT_EQ(text, c.filtered) << c.text;
    }
}

TEST(CurseFilter, BothFormsLoadTheSameWords) {
    kit::TempDataRoot root;
    const std::string wide = root.WriteFile("data/wide.cdf", kit::CurseFileWide({u"bad", u"worse"}, u' '));
    const std::string narrow = root.WriteFile("data/narrow.cdf", kit::CurseFileNarrow({"bad", "worse"}, '\r'));
    for (const std::string& path : {wide, narrow}) {
        CCurseFilter filter;
        ASSERT_TRUE(filter.Load(path)) << path;
        EXPECT_EQ(filter.WordCount(), 2u);
        std::string text = "so WORSE";
        EXPECT_TRUE(filter.Query(text));
        EXPECT_EQ(text, "so ?????");
    }
    // The comma separates too, and is stored shifted in both forms.
    CCurseFilter commas;
    ASSERT_TRUE(commas.LoadBytes(kit::CurseFileWide({u"x1", u"y2"}, u',')));
    EXPECT_EQ(commas.WordCount(), 2u);
}

TEST(CurseFilter, MissingEmptyOrSeparatorOnlyListsAnswerFalse) {
    kit::TempDataRoot root;
    CCurseFilter filter;
    EXPECT_FALSE(filter.Load(root.Path() + "/data/curse.cdf"));
    std::string text = "anything at all";
    EXPECT_FALSE(filter.Query(text));
    EXPECT_EQ(text, "anything at all");

    EXPECT_FALSE(filter.Load(root.WriteFile("data/empty.cdf", std::string())));
    EXPECT_FALSE(filter.Query(text));

    // The length 4 is given because the literal holds zero bytes, where a plain C string would
    // end. A list of separators loads successfully, unlike an empty file.
    EXPECT_TRUE(filter.LoadBytes(kit::CurseFileWide({}, u' ') + std::string("\x20\x00\x0A\x00", 4)));
    EXPECT_EQ(filter.WordCount(), 0u);
    EXPECT_FALSE(filter.Query(text));
    EXPECT_EQ(text, "anything at all");
}

TEST(CurseFilter, StoredZeroEndsTheListAndLongTextsStayBounded) {
    std::string bytes = kit::CurseFileWide({u"ab"});
    // The second list follows behind a stored zero, without its first four bytes; its word must
    // stay unknown.
    bytes += std::string("\x00\x00", 2) + kit::CurseFileWide({u"zz"}).substr(4);
    CCurseFilter filter;
    ASSERT_TRUE(filter.LoadBytes(bytes));
    EXPECT_EQ(filter.WordCount(), 1u);
    std::string zz = "zz";
    EXPECT_FALSE(filter.Query(zz));

    std::string longText(5000, 'a');
    longText += "ab";
    EXPECT_TRUE(filter.Query(longText));
    // The text has 5002 characters, so its last four are "aaab", of which only the final "ab" is
    // blanked.
    EXPECT_EQ(longText.substr(4998), "aa??");
}

}  // namespace

namespace {

// The sample word list of the game folder, written by the project's tool from data/curse/curse.txt,
// in both forms.
TEST(CurseFilter, TheToolsSampleLoads) {
    const std::string tool = kit::BinaryDir() + "/tools/kavel-cursewords";
    for (const char* form : {"", " --narrow"}) {
        // Each form gets a new folder, so the second pass cannot load the first one's file.
        kit::TempDataRoot root;
        const std::string command = tool + " " + kit::SourceDir() + "/data " + root.Path() + form + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        CCurseFilter filter;
        ASSERT_TRUE(filter.Load(root.Path() + "/data/curse.cdf"));
        EXPECT_EQ(filter.WordCount(), 4u);
        std::string line = "what the heck";
        EXPECT_TRUE(filter.Query(line));
        EXPECT_EQ(line, "what the ????");
    }
}

}  // namespace
