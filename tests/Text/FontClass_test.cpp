/*
 * Runs the font object on a fake font factory and checks which fonts it creates, what it measures,
 * which texts reach the queue, and how it formats numbers and judges names. The fixture resets
 * shared state; a test then builds its object with Make and reads the results from the recorders
 * and the text queue. The font width must be set before Make, while the shadow setting also works
 * on an existing object. The last test uses the system's fonts instead.
 */
#include "Text/FontClass.h"
#include "Text/CurseFilter.h"
#include "app/state/ClientLoginInfo.h"
#include "app/GameClientManager.h"
#include "platform/CodePage.h"
#include "app/base/ConsoleVariables.h"
#include "support/BugReportRecorder.h"
#include "support/CurseFile.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class FontClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory's failure settings and the quit flag are global and would otherwise carry
        // over from the test that makes font creation fail.
        kit::FixedFontFactory::Reset();
        g_QuitRequested = false;
        vars = std::make_unique<CVariableManagerClass>();
    }
    void TearDown() override { g_QuitRequested = false; }
    std::unique_ptr<FontClass> Make(int kind = 0) {
        return std::make_unique<FontClass>(kind, &kit::FixedFontFactory::Make);
    }
    kit::MessageBoxRecorder boxes;
    kit::BugReportRecorder reports;
    kit::EngineReportRecorder engineReports;
    std::unique_ptr<CVariableManagerClass> vars;
    kit::TextQueue queue;
};

TEST_F(FontClassTest, FormatNumberGroupsThousands) {
    struct Case {
        int64_t value;
        const char* text;
        int separators;
    } cases[] = {{0, "0", 0}, {999, "999", 0}, {1000, "1,000", 1}, {1000000, "1,000,000", 2},
                 {1234567, "1,234,567", 2}, {1001, "1,001", 1}, {-5, "", 0}};
    for (const Case& c : cases) {
        // The text starts filled to show that it is replaced, not appended to; a negative value
        // leaves it empty. In "1,001" the last group keeps its zeros.
        std::string text = "junk";
        EXPECT_EQ(FontClass::FormatNumber(text, c.value), c.separators) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST_F(FontClassTest, NameAndTitleChecks) {
    auto fonts = Make();
    fonts->GetCurseFilter()->LoadBytes(kit::CurseFileWide({u"bad"}));
    struct Case {
        const char* name;
        // 0 is accepted, 1 too short, 2 too long, 3 contains a listed word, 5 has a character that
        // is not allowed, 6 is digits only, and 7 is null. Two double-byte characters, four bytes,
        // are long enough, while "abc" is not.
        int code;
    } names[] = {{"abc", 1},   {"abcdefghijklmno", 2}, {"ab cd", 5}, {"12345", 6}, {"xbadx", 3},
                 {"Hero1", 0}, {"\xB0\xA1\xB0\xA2", 0},  {"ab_cd", 5}};
    for (const Case& c : names) EXPECT_EQ(fonts->CheckName(c.name), c.code) << c.name;
    EXPECT_EQ(fonts->CheckName(nullptr), 7);
    std::string untouched = "xbadx";
    EXPECT_EQ(fonts->CheckName(untouched.c_str()), 3);
    // The filter blanks words in the string it gets, so the check must not hand it the caller's
    // name.
    EXPECT_EQ(untouched, "xbadx");

    // In the world of a server with two different numbers, an '@' ends the scan.
    EXPECT_EQ(fonts->CheckName("Hero@srv_1"), 5);
    // The numbers are made different first, then the world is entered; only with both is the
    // underscore behind the '@' ignored. The space before it in "He o@srv" is still scanned, and
    // equal numbers bring code 5 back.
    ClientLoginInfo.ChosenServer.serverNo = 1;
    ClientLoginInfo.ChosenServer.worldNo = 2;
    EXPECT_EQ(fonts->CheckName("Hero@srv_1"), 5);  // not in the world yet
    g_InGameWorld = true;
    EXPECT_EQ(fonts->CheckName("Hero@srv_1"), 0);
    EXPECT_EQ(fonts->CheckName("He o@srv"), 5);
    ClientLoginInfo.ChosenServer.worldNo = 1;
    EXPECT_EQ(fonts->CheckName("Hero@srv_1"), 5);
    g_InGameWorld = false;
    ClientLoginInfo.ChosenServer = CServerItem();

    // Titles may hold spaces and be longer than names: 19 characters pass, 21 do not.
    EXPECT_EQ(fonts->CheckTitle("a title of twenty b"), 0);
    EXPECT_EQ(fonts->CheckTitle("a title of twenty one"), 2);
    EXPECT_EQ(fonts->CheckTitle("so bad"), 3);
    EXPECT_EQ(fonts->CheckTitle("1234"), 6);
    EXPECT_EQ(fonts->CheckTitle("abc"), 1);
    std::string line = "too BAD";
    EXPECT_TRUE(fonts->FilterCurseWords(line));
    EXPECT_EQ(line, "too ???");
}

TEST_F(FontClassTest, SmallHelpers) {
    EXPECT_EQ(FontClass::GetFontIndexBySize(0, true), 3);
    EXPECT_EQ(FontClass::GetFontIndexBySize(12, false), 2);
    EXPECT_EQ(FontClass::GetFontIndexBySize(14, true), 7);
    EXPECT_EQ(FontClass::GetFontIndexBySize(15, false), 8);
    EXPECT_EQ(FontClass::GetFontIndexBySize(20, true), 14);
    EXPECT_EQ(FontClass::GetFontIndexBySize(20, false), 11);
    EXPECT_EQ(FontClass::GetFontIndexBySize(30, false), 6);
    EXPECT_EQ(FontClass::GetFontIndexBySize(17, false), 2);
    EXPECT_EQ(FontClass::AlignmentFlags(3), 0x15u);
    EXPECT_EQ(FontClass::AlignmentFlags(5), 0x2010u);
    EXPECT_EQ(FontClass::AlignmentFlags(0), 0u);
    EXPECT_EQ(FontClass::AlignmentFlags(12), 0u);
    // An empty string has no character that fails the digit test, so it answers true; null answers
    // false.
    EXPECT_TRUE(FontClass::IsAllDigits(""));
    EXPECT_FALSE(FontClass::IsAllDigits(nullptr));
    EXPECT_TRUE(FontClass::ContainsNoCase("Hello World", "WORLD"));
    EXPECT_FALSE(FontClass::ContainsNoCase("Hello", nullptr));
    EXPECT_TRUE(FontClass::HasSpace("a b"));
    EXPECT_FALSE(FontClass::HasSpace(""));

    char text[8] = "5%x%";
    FontClass::EscapePercent(text, sizeof text);
    EXPECT_STREQ(text, "5%%x%%");
    char tight[6] = "%%%";
    // Three pairs and the closing zero need 7 bytes, but the buffer has 6. Two pairs and the zero
    // take 5, and the third is left out whole.
    FontClass::EscapePercent(tight, sizeof tight);  // never past the buffer, never half a pair
    EXPECT_STREQ(tight, "%%%%");
}

TEST_F(FontClassTest, DrawTextQueuesOnlyWhatCanBeDrawn) {
    auto fonts = Make();
    // Each call is refused for one reason: an empty text, index 5 without a font, layer 4, and a
    // text of 1024 characters.
    fonts->DrawText(1, {0, 0, 100, 20}, 3, 0xFF00FF00u, 2, 0, "");
    fonts->DrawText(5, {0, 0, 100, 20}, 3, 0xFF00FF00u, 2, 0, "no font");
    fonts->DrawText(1, {0, 0, 100, 20}, 3, 0xFF00FF00u, 4, 0, "bad layer");
    fonts->DrawText(1, {0, 0, 100, 20}, 3, 0xFF00FF00u, 2, 0, std::string(1024, 'a').c_str());
    EXPECT_EQ(queue.Texts().QueuedCount(), 0u);

    fonts->DrawText(1, {1, 2, 100, 20}, 12, 0xFF00FF00u, 2, 0, "100%s");
    ASSERT_EQ(queue.TextsOf(2).size(), 1u);
    const TextRecord* r = queue.Texts().QueuedTexts(2)[0];
    EXPECT_EQ(r->text, "100%s");
    // Alignment 12 is a code without flags, as AlignmentFlags answers, hence format 0.
    EXPECT_EQ(r->format, 0u);
    EXPECT_EQ(r->flags, 0u);
    EXPECT_EQ(r->rect.left, 1);
    EXPECT_EQ(r->font, fonts->GetFont(1));

    vars->SetVariable("FontShadow", "1");
    fonts->DrawText(1, {0, 0, 100, 20}, 1, 0xFF00FF00u, 3, 0, "shadowed");
    EXPECT_EQ(queue.Texts().QueuedTexts(3)[0]->flags, 1u);

    fonts->SetTextDrawingOn(false);
    fonts->DrawText(1, {0, 0, 100, 20}, 1, 0xFF00FF00u, 1, 0, "off");
    // The switch stops DrawText but not this call. The four colour parts are packed in order,
    // giving 0x01020304.
    fonts->DrawTextARGB(1, "still", {0, 0, 10, 10}, 1, 2, 3, 4, 1, 1, 0);
    EXPECT_EQ(queue.TextsOf(1), std::vector<std::string>{"still"});
    EXPECT_EQ(queue.Texts().QueuedTexts(1)[0]->colour, 0x01020304u);
}

TEST_F(FontClassTest, PrintAtDrawsUserTextLiterallyAndPutStringClips) {
    auto fonts = Make();
    // Only the format string is expanded. Formatting the result a second time would read arguments
    // that were never passed.
    fonts->PrintAt(1, 10, 10, "%s", "50% %n %s");
    fonts->PrintText(1, 10, 30, "also 100%");
    EXPECT_EQ(queue.TextsOf(3), (std::vector<std::string>{"50% %n %s", "also 100%"}));
    const TextRecord* r = queue.Texts().QueuedTexts(3)[0];
    EXPECT_EQ(r->rect.right, g_ScreenWidth - 2);
    EXPECT_EQ(r->rect.bottom, 10 + 13);  // the font's line height
    queue.Clear();
    fonts->PutString(1, -5, -4, 2, "x");
    ASSERT_EQ(queue.TextsOf(2).size(), 1u);
    EXPECT_EQ(queue.Texts().QueuedTexts(2)[0]->rect.left, 0);
    EXPECT_EQ(queue.Texts().QueuedTexts(2)[0]->rect.top, 0);
    fonts->PutString(1, g_ScreenWidth, 0, 2, "off screen");
    fonts->PutString(1, 0, -20, 2, "above");
    EXPECT_EQ(queue.TextsOf(2).size(), 1u);
}

TEST_F(FontClassTest, MeasuringAndFitting) {
    auto fonts = Make();
    EXPECT_EQ(fonts->MeasureText(std::string(2048, 'a').c_str(), 1).cx, -1);
    EXPECT_EQ(fonts->MeasureText("abc", 5).cy, -1);
    EXPECT_EQ(fonts->GetTextWidth("abcd", 1), 4 * kit::FixedMetricFont::kNarrowAdvance);
    EXPECT_EQ(fonts->GetFontHeight(9), 16);
    // Each narrow character is 6 wide: the prefix reaching 20 is "abcd" (24), so 4 bytes.
    EXPECT_EQ(fonts->GetFitLength(1, "abcdefgh", 20), 4);
    EXPECT_EQ(fonts->GetFitLength(1, "abc", 20), 3);
    EXPECT_EQ(fonts->GetFitLength(1, nullptr, 20), 0);
    // A double-byte character is never split.
    const int fit = fonts->GetFitLength(1, "a\xB0\xA1\xB0\xA1\xB0\xA1", 20);
    // After the single-byte "a", a cut between characters falls on an odd byte count; an even one
    // would split a pair.
    EXPECT_EQ(fit % 2, 1);
}

TEST_F(FontClassTest, FontCreationStopsAtTheFirstFailure) {
    // Set before Make because the constructor creates the fonts. Indexes 1 and 8 are made before
    // the failing call; the later ones and the GDI font stay null.
    kit::FixedFontFactory::failAtCall = 4;  // index 12, the fourth of the order
    kit::FixedFontFactory::failResult = static_cast<gfx::Result>(0x8876086Cu);
    auto fonts = Make();
    EXPECT_NE(fonts->GetFont(1), nullptr);
    EXPECT_NE(fonts->GetFont(8), nullptr);
    EXPECT_EQ(fonts->GetFont(12), nullptr);
    EXPECT_EQ(fonts->GetFont(13), nullptr);
    EXPECT_EQ(fonts->GetFont(14), nullptr);
    EXPECT_EQ(fonts->GetSmallGdiFont(), nullptr);
    EXPECT_TRUE(g_QuitRequested);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Font Create");
    bool reported = false;
    for (const auto& r : reports.Reports())
        if (r.subject == "create font failed") {
            reported = true;
            // The message gives the result as an unsigned decimal: 0x8876086C is 2289436780.
            EXPECT_NE(r.body.find("D3DERR_INVLIDCALL  Create Middle Font error:2289436780, font:Gulim, height:14"),
                      std::string::npos) << r.body;
        }
    EXPECT_TRUE(reported);
}

TEST_F(FontClassTest, AMissingWordListIsReportedAndAnswersFalse) {
    auto fonts = Make();
    // The constructor looks for the list and reports its absence; the object remains usable, with
    // its fonts made.
    EXPECT_TRUE(engineReports.Any("Description: .\\data\\curse.cdf."));
    std::string text = "anything";
    EXPECT_FALSE(fonts->FilterCurseWords(text));
    EXPECT_EQ(fonts->GetFaceName(), "Gulim");
    EXPECT_NE(fonts->GetSmallGdiFont(), nullptr);
    EXPECT_EQ(fonts->GetTextColour(), 0x7CE9E9E9u);
}

TEST_F(FontClassTest, TheTableOfSizesWeightsAndTheCountrysCodePage) {
    vars->SetVariable("FontWidth", "7");
    const std::string nation = ClientLoginInfo.NationCode;
    ClientLoginInfo.NationCode = "KR";
    // 936 differs from the 949 expected below, so the conversion page cannot simply be the
    // system's.
    plat::SetAnsiCodePage(936);
    auto fonts = Make(FontKindOfCountry("KR"));
    EXPECT_EQ(fonts->GetFontKind(), 1);
    EXPECT_EQ(fonts->GetConversionCodePage(), 949);
    EXPECT_EQ(queue.Texts().GetCodePage(), 949);
    EXPECT_EQ(fonts->GetFaceName(), "\xB1\xBC\xB8\xB2");
    struct Row {
        int index, height, width, weight, quality;
    } rows[] = {{0, 50, 7, 800, 0}, {1, 13, 7, 0, 4}, {2, 11, 0, 400, 4}, {3, 11, 7, 600, 0}, {6, 30, 7, 700, 4},
                {7, 12, 0, 400, 3}, {13, 15, 0, 400, 3}, {14, 20, 7, 700, 4}};
    // FontWidth reaches only some fonts: indexes 1 and 3 take the 7, while 2, 7 and 13 keep width
    // 0.
    for (const Row& r : rows) {
        const gfx::FontDesc& d = fonts->GetFont(r.index)->Desc();
        EXPECT_EQ(d.height, r.height) << r.index;
        EXPECT_EQ(d.width, r.width) << r.index;
        EXPECT_EQ(d.weight, r.weight) << r.index;
        EXPECT_EQ(d.quality, r.quality) << r.index;
        // GetFaceName gives this name in code page 949, two bytes a character; in UTF-8 each takes
        // three.
        EXPECT_EQ(d.face, "\xEA\xB5\xB4\xEB\xA6\xBC") << r.index;  // the Korean face as UTF-8
    }
    EXPECT_EQ(ExpectedCodePageOfCountry("TN"), 950);
    EXPECT_EQ(ExpectedCodePageOfCountry("IE"), 437);
    EXPECT_EQ(ExpectedCodePageOfCountry("XX"), 0);
    EXPECT_EQ(FontKindOfCountry("SA"), 5);
    EXPECT_EQ(FontKindOfCountry("RU"), 14);
    EXPECT_EQ(FontKindOfCountry("XX"), 0);
    ClientLoginInfo.NationCode = nation;
    queue.Texts().SetCodePage(0);
}

// The system's fonts: every font of the table is made from an installed face and measures text,
// Latin and CJK.
TEST(SystemFonts, TheFourteenFontsLoadAndMeasure) {
    kit::MessageBoxRecorder boxes;
    // No factory is passed, so real fonts are loaded and the result depends on the faces
    // installed.
    FontClass fonts(1);
    // kFontCount includes index 5, which has no font, so fourteen are left to check.
    for (int i = 0; i < FontClass::kFontCount; ++i) {
        if (i == 5) {
            EXPECT_EQ(fonts.GetFont(i), nullptr);
            continue;
        }
        ASSERT_NE(fonts.GetFont(i), nullptr) << i;
        EXPECT_GT(fonts.GetFont(i)->LineHeight(), 0) << i;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_GT(fonts.GetTextWidth("Hello", 9), fonts.GetTextWidth("Hello", 2));
    gfx::Font* font = fonts.GetFont(11);
    // A CJK character has a glyph and an advance (a fallback face when the first has none).
    EXPECT_GT(font->Extent(u"\uAC00\u4E2D").cx, font->Extent(u"a").cx);
}

}  // namespace
