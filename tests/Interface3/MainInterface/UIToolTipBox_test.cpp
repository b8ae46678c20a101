/*
 * Drives the tooltip box through adding text, sizing, placing, drawing and hiding, with a
 * fixed-width font and a scripted cursor so pixel results are exact. Each test builds its own box
 * after the fixture has written the layout file, and reads back lines, geometry and queued
 * sprites.
 */
#include "Interface3/MainInterface/InterfaceServices.h"

#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Text/FontClass.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

namespace {

// "ChildDlg.ui": nine 8 x 8 frame images and one control.
std::string ChildDlgLayout(int controls) {
    kit::UiLayoutFile file;
    for (int i = 0; i < 9; ++i) {
        kit::UiControlRecord image;
        image.width = image.height = 8;
        // Must match the image id the fixture registers in SetUp.
        image.imageId = 675;
        file.images.push_back(image);
    }
    // The count is a parameter so a test can write a layout the box rejects: one control gives a
    // frame, two give none.
    file.controls.resize(size_t(controls));
    return file.Bytes();
}

struct ToolTip : ::testing::Test {
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    void SetUp() override {
        ASSERT_TRUE(images.Add(675, 8, 8));
        images.root.WriteFile("bitmaps/interface4/ui/childdlg.ui", ChildDlgLayout(1));
    }
};

TEST_F(ToolTip, SizeFollowsTheLinesAndThePlaceStaysOnTheViewport) {
    CUIToolTipBox tip;
    ASSERT_NE(tip.GetFrame(), nullptr);
    tip.AddText("", 13);
    EXPECT_TRUE(tip.Lines().empty());
    // A 402-pixel hint: width 170 + 12, three rows.
    cursor.MoveTo(300, 400);
    tip.Activate();
    // 67 letters at 6 pixels each make the 402, which wraps at 170 into three rows.
    tip.AddText(std::string(67, 'w'), 13);
    EXPECT_EQ(tip.GetWidth(), 182);
    EXPECT_EQ(tip.GetHeight(), 74);
    EXPECT_EQ(tip.GetY(), 400 - 74);
    EXPECT_EQ(tip.GetFrame()->GetWidth(), 182);

    // A second text joins the first line after a line feed, in the first colour.
    tip.Deactivate();
    // Closing and reopening drops the earlier hint, so the single line checked below holds only
    // the new texts.
    tip.Activate();
    tip.AddText("abc", 9);
    tip.AddText("de", 1);
    ASSERT_EQ(tip.Lines().size(), 1u);
    EXPECT_EQ(tip.Lines()[0].text, "abc\nde");
    EXPECT_EQ(tip.Lines()[0].colour, 9);

    // Near the right edge: 1024 - 182 - 1; above the top: 0.
    tip.Deactivate();
    tip.Activate();
    cursor.MoveTo(1000, 30);
    // 28 letters take 168 pixels and fit one row. Unlike AddText, AddLine keeps each text as its
    // own entry.
    tip.AddLine(std::string(28, 'w'), 13);
    tip.AddLine(std::string(67, 'w'), 41);
    EXPECT_EQ(tip.GetWidth(), 182);
    EXPECT_EQ(tip.GetX(), 841);
    EXPECT_EQ(tip.GetY(), 0);
    tip.Show();
    ASSERT_GT(queue.Sprites().QueuedCount(), 0u);
    const auto texts = queue.TextsOf(2);
    ASSERT_EQ(texts.size(), 2u);

    // A move that reaches the box hides it.
    EXPECT_FALSE(tip.OnMouseMove());
    // Clamping to the viewport put the box under the cursor: x 1000 lies between 841 and 1023.
    EXPECT_FALSE(tip.IsActive());
    EXPECT_TRUE(tip.Lines().empty());
}

TEST_F(ToolTip, TheColourTableAndAWrongLayout) {
    EXPECT_EQ(TextColour(0), 0xFFFF00FFu);
    EXPECT_EQ(TextColour(41), 0x0FFF7320u);
    EXPECT_EQ(TextColour(65), 0xFF5CE2A2u);
    EXPECT_EQ(TextColour(66), 0xFFFFFFFFu);
    // Has to replace the file before the box is constructed, since the frame is checked straight
    // afterwards.
    images.root.WriteFile("bitmaps/interface4/ui/childdlg.ui", ChildDlgLayout(2));
    CUIToolTipBox tip;
    EXPECT_EQ(tip.GetFrame(), nullptr);
    EXPECT_FALSE(tip.IsOpenable());
    tip.Activate();
    tip.AddText("hint", 13);
    tip.Show();
    EXPECT_EQ(queue.Sprites().QueuedCount(), 0u);
}

}  // namespace
