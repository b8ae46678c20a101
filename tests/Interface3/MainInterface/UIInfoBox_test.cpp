#include "Interface3/MainInterface/UIInfoBox.h"

#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Text/FontClass.h"
#include "support/EngineReports.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

namespace {

struct InfoBoxes : ::testing::Test {
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    int lineHeight = 0;
    void SetUp() override {
        ASSERT_TRUE(images.Add(675, 8, 8));
        kit::UiLayoutFile file;
        for (int i = 0; i < 9; ++i) {
            kit::UiControlRecord image;
            image.width = image.height = 8;
            image.imageId = 675;
            file.images.push_back(image);
        }
        file.controls.resize(1);
        images.root.WriteFile("bitmaps/interface4/ui/childdlg.ui", file.Bytes());
        lineHeight = fonts.MeasureText("qQ", 8).cy;
    }
};

TEST_F(InfoBoxes, LinesWrapToHalfTheirWidthAndTheBoxStaysOnTheViewport) {
    CUIInfoBox box(nullptr, 100, 100, 100, 100);
    ASSERT_NE(box.GetFrame(), nullptr);
    EXPECT_FALSE(box.AddString("", 13, false));
    cursor.MoveTo(300, 20);
    // The first line of an empty box is never wrapped.
    ASSERT_TRUE(box.AddString(std::string(34, 'w'), 13, true));  // 204 pixels
    EXPECT_EQ(box.GetWidth(), 204);
    // 102 pixels against 204 wrap to (102 + 50) / 2 = 76 wide, two line heights.
    ASSERT_TRUE(box.AddString("wwww wwww wwww ww", 9, true));
    EXPECT_EQ(box.Lines()[1].width, 76);
    EXPECT_EQ(box.Lines()[1].height, 2 * lineHeight + 5);
    // Above the cursor does not fit: 30 below it.
    EXPECT_EQ(box.GetY(), 50);
    EXPECT_EQ(box.GetX(), 300);
    EXPECT_EQ(box.GetFrame()->GetX(), 290);
    EXPECT_EQ(box.GetFrame()->GetWidth(), 204 + 20);

    int w = 0, h = 0;
    std::string words;
    for (int k = 0; k < 19; ++k) words += "wwwww ";
    CUIInfoBoxBase::MeasureLine(words + "www", 200, true, w, h);  // 702 pixels: limit 300, then 376
    EXPECT_EQ(w, 376);

    box.Deactivate();
    EXPECT_TRUE(box.Lines().empty());
    EXPECT_EQ(box.GetWidth(), 0);
    // A 1000-pixel box near the right edge ends 10 pixels in; a wider one keeps the left limit.
    cursor.MoveTo(900, 400);
    box.AddString(std::string(167, 'w'), 13, false);  // 1002 pixels
    EXPECT_EQ(box.GetX(), 1024 - 10 - 1002 - 1);
    box.AddString(std::string(170, 'w'), 13, false);
    EXPECT_EQ(box.GetX(), 10);
}

// Each row is drawn word-wrapped across the box's width in the band below the row before: the text
// laid out so must fit its band and the box, whatever the widths of the rows around it.
TEST_F(InfoBoxes, NoRowRunsIntoAnotherWhateverTheWidths) {
    struct Row {
        std::string text;
        bool wrap;
    };
    const std::vector<std::vector<Row>> boxes = {
        // A ring's rows: name, kind and weight, price.
        {{"Plain Ring", false}, {"Earring    Weight : 1", false}, {"Selling price : 5", false}},
        // A long name over a short kind row, and the kind words the tables hold.
        {{"Wanderer's Reinforced Upper Armour of the North", false}, {"Upper armour    Weight : 5", false},
         {"Decoration    Weight : 1", false}},
        // Descriptions whose long words take a line more than half their width gives them.
        {{"Ring", false}, {std::string(20, 'a') + " " + std::string(20, 'b') + " " + std::string(20, 'c'), true},
         {"Ring    Weight : 1", false}},
        // The plain ring's own rows: three long words, each too wide to share a line at half the width.
        {{"Plain Ring", false}, {"Ring    Weight : 1", false}, {"Unpretentious, indestructible, unforgettable.", true},
         {"Selling price : 5", false}},
        {{"Ring    Weight : 1", false}, {"Unbreakable", true}, {"A ring of the old road", true},
         {std::string(30, 'w') + " x " + std::string(30, 'y'), true}},
    };
    for (const auto& rows : boxes) {
        CUIInfoBox box(nullptr, 0, 0, 0, 0);
        cursor.MoveTo(500, 600);
        for (const Row& row : rows) ASSERT_TRUE(box.AddString(row.text, 13, row.wrap));
        int bands = 0;
        for (const InfoBoxLine& line : box.Lines()) {
            const gfx::TextSize drawn = fonts.MeasureWrapped(line.text.c_str(), CUIInfoBoxBase::kFont, box.GetWidth());
            EXPECT_LE(drawn.cx, box.GetWidth()) << line.text;
            EXPECT_LE(drawn.cy + 5, line.height) << line.text << " in a box " << box.GetWidth() << " wide";
            bands += line.height;
        }
        EXPECT_EQ(bands, box.GetHeight()) << rows.front().text;
    }
}

TEST_F(InfoBoxes, TheFiftiethLineIsReportedAndStillShown) {
    kit::EngineReportRecorder reports;
    CUIInfoBox box(nullptr, 0, 0, 0, 0);
    for (int i = 0; i < 49; ++i) box.AddString("line", 13, false);
    box.Update(0.1f);
    EXPECT_TRUE(reports.Reports().empty());
    box.AddString("line", 13, false);
    box.Update(0.1f);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_NE(reports.Reports()[0].body.find("too many string item"), std::string::npos);
    box.Show();
    EXPECT_EQ(queue.TextsOf(2).size(), 50u);
}

}  // namespace
