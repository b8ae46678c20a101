// The debug options file: which "option" elements set their bits, and the queries that answer
// false whatever the bits hold.
#include "devtools/DebugOptions.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts the given elements under an "options" root after the XML declaration. The root's name
// matters: a well-formed file whose root is "settings" is refused in the second test.
std::string Options(const std::string& body) { return "<?xml version=\"1.0\" ?>\n<options>\n" + body + "</options>\n"; }

TEST(DebugOptionsFile, EveryEnableButTheExactNoTurnsItsOptionOn) {
    kit::TempDataRoot root;
    struct Case {
        std::string body;
        uint32_t bits;
    };
    // The compare is with the exact text "no", so "No", "0" and an empty value turn an option on,
    // while an element that lacks its name or its enable attribute sets nothing.
    const Case cases[] = {
        {"<option name=\"use_log_file\" enable=\"yes\"/>", 0x1},
        {"<option name=\"use_log_console\" enable=\"No\"/>", 0x2},
        {"<option name=\"use_narrow_sector\" enable=\"0\"/>", 0x20},
        {"<option name=\"use_disable_giant_woman\" enable=\"\"/>", 0x400000},
        {"<option name=\"use_log_file\" enable=\"no\"/>", 0},
        {"<option name=\"use_log_file\"/>", 0},
        {"<option enable=\"yes\"/>", 0},
        {"<option name=\"use_unknown\" enable=\"yes\"/>", 0},
        {"<other name=\"use_log_file\" enable=\"yes\"/>", 0},
        // Nothing clears a bit an earlier element set.
        {"<option name=\"use_disable_elf_man\" enable=\"yes\"/><option name=\"use_disable_elf_man\" enable=\"no\"/>",
         0x800},
    };
    DebugOptions options;
    for (const Case& c : cases) {
        const std::string file = root.WriteFile("debugoptions.xml", Options(c.body));
        // The upper sixteen bits are filled before each load, so a row that expects 0 or 0x1
        // passes only if the load resets the word instead of adding to it.
        options.words[0] = 0xFFFF0000u;
        EXPECT_TRUE(LoadDebugOptions(options, file)) << c.body;
        EXPECT_EQ(options.words[0], c.bits) << c.body;
        EXPECT_EQ(options.words[1], 0u);
    }
    // Every name of the table lands on its own bit.
    std::string all;
    for (int bit = 0; bit < DebugOptions::kBitCount; ++bit)
        all += "<option name=\"" + std::string(DebugOptionName(bit)) + "\" enable=\"1\"/>";
    ASSERT_TRUE(LoadDebugOptions(options, root.WriteFile("debugoptions.xml", Options(all))));
    // 0x7FFFFF is bits 0 to 22. Two names sharing a bit would leave a hole in it, and index 23 is
    // the first without a name.
    EXPECT_EQ(options.words[0], 0x7FFFFFu);
    EXPECT_EQ(DebugOptionName(23), nullptr);
    // The queries answer false whatever is set.
    for (int bit = 0; bit < 32; ++bit) EXPECT_FALSE(IsDebugOptionSet(options, bit));
    EXPECT_FALSE(IsAnyRaceDisabled(options));
}

TEST(DebugOptionsFile, AMissingOrForeignFileLeavesEveryOptionOff) {
    kit::TempDataRoot root;
    DebugOptions options;
    // Three bits are set beforehand, so the 0 below shows that a failed load also clears what was
    // there.
    options.words[0] = 7;
    EXPECT_FALSE(LoadDebugOptions(options, root.Path() + "/none.xml"));
    EXPECT_EQ(options.words[0], 0u);
    // An empty file, one that breaks off inside an element, a foreign root and plain text are
    // refused alike.
    for (const char* text : {"", "<options><option name=\"use_log_file\"", "<settings/>", "not xml"}) {
        options.words[0] = 7;
        EXPECT_FALSE(LoadDebugOptions(options, root.WriteFile("debugoptions.xml", text))) << text;
        EXPECT_EQ(options.words[0], 0u) << text;
    }
}

}  // namespace
