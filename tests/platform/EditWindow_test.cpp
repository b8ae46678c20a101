// The edit model behind the text inputs: limits, double-byte characters, lines and positions.
#include "platform/EditWindow.h"

#include <gtest/gtest.h>

namespace {

// Every byte 5 pixels wide, lines 10 high.
class FiveByTen final : public plat::EditMetrics {
public:
    int Width(std::string_view bytes) const override { return int(bytes.size()) * 5; }
    int LineHeight() const override { return 10; }
};

TEST(EditModel, LimitCountsBytesAndKeepsDoubleByteCharactersWhole) {
    plat::EditModel m(0, 932);
    m.SetLimit(5);
    for (char c : std::string("abcd")) m.OnChar(uint8_t(c));
    // A double-byte character does not fit in the one byte left.
    EXPECT_FALSE(m.OnChar(0x82));
    EXPECT_FALSE(m.OnChar(0xA0));
    EXPECT_EQ(m.Text(), "abcd");
    m.OnChar(8);
    m.OnChar(0x82);
    m.OnChar(0xA0);
    EXPECT_EQ(m.Text(), "abc\x82\xA0");
    EXPECT_EQ(m.CharCount(), 4);
    EXPECT_EQ(m.CaretChar(), 4);
    // Backspace takes the whole character; positions count characters.
    m.OnKeyDown(plat::VK_LEFT, false);
    EXPECT_EQ(m.CaretByte(), 3);
    m.OnKeyDown(plat::VK_RIGHT, true);
    int s = 0, e = 0;
    m.GetSelection(s, e);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 4);
    m.OnChar(8);
    EXPECT_EQ(m.Text(), "abc");
    // A text set from outside is cut at the limit on a character boundary.
    m.SetText("ab\x82\xA0\x82\xA0");
    EXPECT_EQ(m.Text(), "ab\x82\xA0");
}

TEST(EditModel, LinesBreakAndWrapAndPositionsGoBothWays) {
    FiveByTen metrics;
    plat::EditModel m(plat::ES_MULTILINE, 932);
    m.SetMetrics(&metrics);
    m.SetWidth(30);  // six bytes a line
    m.ReplaceSelection("one two three\r\nx");
    // "one " / "two " / "three" / "x": wrapped after spaces, then the break.
    EXPECT_EQ(m.LineCount(), 4);
    EXPECT_EQ(m.LineIndex(1), 4);
    EXPECT_EQ(m.LineIndex(3), 15);
    EXPECT_EQ(m.LineIndex(4), -1);
    int x = 0, y = 0;
    m.PosFromChar(6, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    int line = -1;
    EXPECT_EQ(m.CharFromPos(11, 12, &line), 6);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(m.CharFromPos(500, 35, &line), 16);
    EXPECT_EQ(line, 3);
    // The up key keeps the column.
    m.SetSelection(6, 6);
    m.OnKeyDown(plat::VK_UP, false);
    EXPECT_EQ(m.CaretChar(), 2);

    plat::EditModel single(plat::ES_PASSWORD, 932);
    single.SetMetrics(&metrics);
    single.ReplaceSelection("pw\r\nnext");
    EXPECT_EQ(single.Text(), "pw");
    EXPECT_EQ(single.LineCount(), 1);
    single.SetSelection(0, -1);
    EXPECT_EQ(single.CopySelection(), "");
    EXPECT_FALSE(single.Cut());
    EXPECT_EQ(single.Text(), "pw");
}

}  // namespace
