/*
 * Checks how an amount of money is spelled in words, coloured and shown in a tip. The fixture
 * loads short made-up word texts and turns the content switch on. Formatters are then made without
 * arguments, so they find the texts and the switch through shared state, and both must be set
 * before a formatter is made. The tip box is reached the same way: the test creates it, never
 * passes it on, and reads the result back from its lines.
 */
#include "Interface3/Inventory/MoneyExplain.h"

#include "Interface3/MainInterface/InterfaceServices.h"
#include "app/state/ContentsManager.h"
#include "support/UiKit.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two-byte words: "d1".."d9", "p1".."p3", "g1".."g9"; texts of 18, 6 and 18 bytes.
struct MoneyWords : ::testing::Test {
    void SetUp() override {
        texts = std::make_unique<CTextMgr>("/nonexistent-money-texts");
        Text(4900, "d1d2d3d4d5d6d7d8d9");
        Text(4901, "p1p2p3");
        Text(4902, "g1g2g3g4g5g6g7g8g9");
        Text(4903, "zero");
        Text(205, " gold");
        Switch(true);
    }
    void Text(int number, const std::string& text) { texts->AddTextRecord(number, text, "", "", 0.0f); }
    void Switch(bool on) { contents.RegisterContent(CMoneyExplain::kContent, on ? 1 : 0, TAG_0_0_0_0, -1); }
    // The return converts the words into a new string while the formatter and out still exist, so
    // the result may outlive both.
    std::string Words(uint64_t amount) {
        CMoneyExplain money;
        std::string out = "untouched";
        return money.FormatAmountWords(amount, out);
    }

    CContentsManager contents;
    std::unique_ptr<CTextMgr> texts;
};

TEST_F(MoneyWords, AmountsAreSpelledByGroupsOfFourDigits) {
    struct Case {
        uint64_t amount;
        const char* words;
    };
    // 12345 splits into 1 and 2345. The upper group gives d1 and its group word g1, the lower one
    // d2p3 d3p2 d4p1 d5 without breaks, and a blank ends each group. A group of zeros adds
    // nothing, so 10000 is just "d1g1 ". The two amounts with the top bit set give a lone blank.
    for (const Case& c : {Case{0, "zero"}, Case{7, "d7 "}, Case{12345, "d1g1 d2p3d3p2d4p1d5 "},
                          Case{10000, "d1g1 "}, Case{100000000, "d1g2 "}, Case{100000001, "d1g2 d1 "},
                          Case{1000000000000ull, "d1g3 "}, Case{0x8000000000000000ull, " "},
                          Case{0xFFFFFFFFFFFFFFFFull, " "}})
        EXPECT_EQ(Words(c.amount), c.words) << c.amount;
}

TEST_F(MoneyWords, ColoursFollowTheNumberOfDigitsWhileTheSwitchIsOn) {
    struct Case {
        uint64_t amount;
        int index;
    };
    // Up to four digits give 13. From five digits on the expected values fit a cycle of four: 17,
    // 19, 34, 15. So 5 and 9 digits share 17, 7 and 19 share 34, and 8 and 20 share 15.
    for (const Case& c : {Case{0, 13}, Case{9999, 13}, Case{10000, 17}, Case{100000, 19}, Case{1000000, 34},
                          Case{99999999, 15}, Case{100000000, 17}, Case{0x8000000000000000ull, 34},
                          Case{0xFFFFFFFFFFFFFFFFull, 15}})
        EXPECT_EQ(GetAmountColorIndex(c.amount, 7), c.index) << c.amount;
    EXPECT_EQ(CMoneyExplain::GetAmountColor(10000, 7), 0xFFFFFF00u);
    EXPECT_EQ(CMoneyExplain::GetAmountColor(1000000, 7), 0xFF4080FFu);
    Switch(false);
    for (uint64_t amount : {0ull, 10000ull, 0xFFFFFFFFFFFFFFFFull}) EXPECT_EQ(GetAmountColorIndex(amount, 7), 7);
    // Made while the switch is off: spells nothing and leaves the output as it was.
    CMoneyExplain off;
    std::string out = "kept";
    EXPECT_STREQ(off.FormatAmountWords(5, out), "");
    EXPECT_EQ(out, "kept");
}

TEST_F(MoneyWords, AnEmptyOrShortWordTextLeavesTheFormatterDisabled) {
    for (const char* places : {"p1p2p", ""}) {  // 5 bytes: the thousands word is missing
        texts = std::make_unique<CTextMgr>("/nonexistent-money-texts");
        Text(4900, "d1d2d3d4d5d6d7d8d9");
        Text(4901, places);
        Text(4902, "g1g2g3g4g5g6g7g8g9");
        EXPECT_FALSE(CMoneyExplain().IsEnabled()) << places;
    }
}

TEST_F(MoneyWords, TheTipShowsTheWordsAndSuffixInTheAmountsColourBesideThePoint) {
    kit::TextQueue queue;
    kit::UiImages images;
    ASSERT_TRUE(images.Add(675, 8, 8));
    kit::CursorState cursor;
    CUIToolTipBox tip;
    CMoneyExplain money;
    money.ShowAmountTip(100, 50, 0, " gold");
    ASSERT_EQ(tip.Lines().size(), 1u);
    EXPECT_EQ(tip.Lines()[0].text, "zero gold");
    EXPECT_EQ(tip.Lines()[0].colour, 13);
    EXPECT_TRUE(tip.IsActive());
    // The second call replaces the first line, so the count stays at one.
    money.ShowAmountTip(100, 50, 12345, nullptr);
    ASSERT_EQ(tip.Lines().size(), 1u);
    EXPECT_EQ(tip.Lines()[0].colour, 17);
    // Near the bottom right corner the box stays on the screen.
    money.ShowAmountTip(CUIBase::GetScreenWidth() - 2, CUIBase::GetScreenHeight() - 2, 5, nullptr);
    EXPECT_LE(tip.GetX() + tip.GetWidth(), CUIBase::GetScreenWidth());
    CMoneyExplain::HideAmountTip();
    EXPECT_TRUE(tip.Lines().empty());
    EXPECT_FALSE(tip.IsActive());
}

}  // namespace
