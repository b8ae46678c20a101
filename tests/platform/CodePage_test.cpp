#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, NationCodePages) {
    EXPECT_EQ(plat::CodePageForNation("JP"), 932);
    EXPECT_EQ(plat::CodePageForNation("jp"), 932);
    EXPECT_EQ(plat::CodePageForNation("KR"), 949);
    EXPECT_EQ(plat::CodePageForNation("US"), 1252);
}

TEST(CodePage, RoundTripsThroughUtf8AndUtf16) {
    struct Row {
        int cp;
        std::string bytes, utf8;
    } rows[] = {
        {932, "\x93\xFA\x96\x7B\x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},  // Japanese
        {932, "abc\x83\x41", "abc\xE3\x82\xA2"},                                  // ASCII and KATAKANA A
        {932, "\x81\x5F", "\xEF\xBC\xBC"},                                        // the code page's backslash-like sign
        {949, "\xC7\xD1\xB1\xB9\xBE\xEE", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},  // Korean
    };
    for (const Row& r : rows) {
        EXPECT_EQ(plat::CodePageToUtf8(r.cp, r.bytes), r.utf8) << r.cp;
        EXPECT_EQ(plat::Utf8ToCodePage(r.cp, r.utf8), r.bytes) << r.cp;
        std::u16string wide = plat::CodePageToUtf16(r.cp, r.bytes);
        EXPECT_EQ(plat::Utf16ToUtf8(wide), r.utf8);
        EXPECT_EQ(plat::Utf16ToCodePage(r.cp, wide), r.bytes);
        EXPECT_EQ(plat::Utf8ToUtf16(r.utf8), wide);
    }
    EXPECT_EQ(plat::CodePageToUtf16(932, "\x93\xFA"), std::u16string(u"\u65E5"));
}

TEST(CodePage, BadBytesAndUnrepresentableCharactersAreReplaced) {
    // A lone lead byte at the end and a byte that starts nothing.
    EXPECT_EQ(plat::CodePageToUtf8(932, "a\x93"), "a\xEF\xBF\xBD");
    EXPECT_EQ(plat::CodePageToUtf8(932, "\xA0" "b"), "\xEF\xBF\xBD" "b");
    // Hangul has no place in code page 932; each character becomes one '?'.
    EXPECT_EQ(plat::Utf8ToCodePage(932, "x\xED\x95\x9C\xED\x95\x9Cy"), "x??y");
    EXPECT_EQ(plat::Utf8ToCodePage(932, ""), "");
}

TEST(CodePage, LeadBytes) {
    EXPECT_TRUE(plat::IsLeadByte(932, 0x81));
    EXPECT_TRUE(plat::IsLeadByte(932, 0xE0));
    EXPECT_FALSE(plat::IsLeadByte(932, 0xA0));  // half-width katakana stand alone
    EXPECT_FALSE(plat::IsLeadByte(932, 'a'));
    EXPECT_TRUE(plat::IsLeadByte(949, 0xC7));
    EXPECT_FALSE(plat::IsLeadByte(1252, 0xC7));
}

}  // namespace
