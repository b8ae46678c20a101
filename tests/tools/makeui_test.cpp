// kavel-makeui: readable layouts become .ui files the window base reads back field for field.
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlTextBox.h"
#include "support/ClientProcess.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

// Runs kavel-makeui on the root's src folder with game as its output folder, and hands back the
// exit code, with err replaced by what the tool wrote to stderr. The checks are EXPECT because
// gtest's ASSERT macros need a function that returns void. The code starts at -1, so a run that
// sets none matches neither the 0 nor the 1 the tests ask for.
int RunMakeUi(const kit::TempDataRoot& root, std::string& err) {
    kit::ClientProcess process;
    int code = -1;
    EXPECT_TRUE(process.Start(std::string(KAVEL_BINARY_DIR) + "/tools/kavel-makeui",
                              {root.Path() + "/src", root.Path() + "/game"}, "."));
    EXPECT_TRUE(process.WaitForExit(20000, code));
    err = process.Stderr();
    return code;
}

TEST(MakeUi, WritesLayoutsTheWindowBaseReadsBack) {
    kit::TempDataRoot root;
    // Made before the first load, so the check for no reports at the end covers both layouts.
    kit::EngineReportRecorder reports;
    root.WriteFile("src/ui/a.txt",
                   "# two layouts\n"
                   "[Small.UI]\n"
                   "version = 1.4\n"
                   "rect = 10 20 200 100\n"
                   "anchor = 0\n"
                   "image kind=image id=1 size=200,100 imageid=61954\n"
                   "control kind=button id=2 cv=1.0 offset=5,6 size=20,20 text=\"Close it\"\n"
                   "  control kind=image id=3 size=20,20 imageid=7\n"
                   "control kind=itemlistbox id=4 cv=1.2 rows=18,2,3,4 columns=1,0\n"
                   "[Old.ui]\n"
                   "version = 1.2\n"
                   "oldimage 0 9 0 0 16 16 1 2 16 16 5\n"
                   "control kind=textbox id=5 text=\"plain text\" fontsize=14\n");
    std::string err;
    ASSERT_EQ(RunMakeUi(root, err), 0) << err;

    CUIBase window(1);
    // The section name is [Small.UI], but the file is opened as small.ui: the output name is in
    // lower case, which matters where file names are case-sensitive.
    ASSERT_TRUE(window.LoadUI((root.Path() + "/game/bitmaps/interface4/ui/small.ui").c_str()));
    EXPECT_EQ(window.GetX(), 10);
    EXPECT_EQ(window.GetWidth(), 200);
    ASSERT_EQ(window.GetImageCount(), 1u);
    EXPECT_EQ(dynamic_cast<CUIControlImage*>(window.GetImageControl(0))->GetImageId(), 61954);
    ASSERT_EQ(window.GetControlCount(), 2u);
    auto* button = dynamic_cast<CUIControlButton*>(window.GetControl(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTooltip(), "Close it");
    // Window x 10 plus the control's own offset 5. The child below gives no offset, so it sits on
    // its parent at the same 15.
    EXPECT_EQ(button->GetX(), 15);
    ASSERT_EQ(button->GetChildCount(), 1u);
    EXPECT_EQ(button->GetChild(0)->GetX(), 15);
    auto* list = dynamic_cast<CUIControlItemListBox*>(window.GetControl(1));
    ASSERT_NE(list, nullptr);
    // The first number of rows=18,2,3,4.
    EXPECT_EQ(list->GetRowGap(), 18);
    EXPECT_EQ(list->GetNumericColumns().size(), 2u);

    // The same window object loads the second layout. One image and one control afterwards, not
    // two and three, show that a load replaces what the earlier one left.
    ASSERT_TRUE(window.LoadUI((root.Path() + "/game/bitmaps/interface4/ui/old.ui").c_str()));
    EXPECT_EQ(window.GetImageCount(), 1u);
    ASSERT_EQ(window.GetControlCount(), 1u);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window.GetControl(0))->GetText(), "plain text");
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(MakeUi, ARepeatedControlBecomesAGridWithItsChildrenAndCountingIds) {
    kit::TempDataRoot root;
    root.WriteFile("src/ui/a.txt",
                   "[Grid.ui]\n"
                   "version = 1.4\n"
                   "control kind=button id=1 cv=1.0 offset=0,0 size=10,10\n"
                   "control kind=button id=10 cv=1.0 offset=20,30 size=32,32 repeat=5,2,40,36\n"
                   "  control kind=image id=3 size=32,32 imageid=7\n"
                   "control kind=image id=20 size=1,1\n");
    std::string err;
    ASSERT_EQ(RunMakeUi(root, err), 0) << err;
    CUIBase window(1);
    ASSERT_TRUE(window.LoadUI((root.Path() + "/game/bitmaps/interface4/ui/grid.ui").c_str()));
    // One button, five cells of the repeat and the last image. The indented image is counted under
    // each cell, not here.
    ASSERT_EQ(window.GetControlCount(), 7u);
    struct Cell {
        int id, x, y;
    };
    // repeat=5,2,40,36 reads as five cells, two to a row, 40 apart across and 36 down. Cell i has
    // id 10 + i, x 20 + (i % 2) * 40 and y 30 + (i / 2) * 36, so cell 4 starts the third row at
    // 20, 102 with id 14.
    const Cell cells[] = {{10, 20, 30}, {11, 60, 30}, {12, 20, 66}, {13, 60, 66}, {14, 20, 102}};
    for (int i = 0; i < 5; ++i) {
        const CUIControlBase* cell = window.GetControl(1 + i);
        EXPECT_EQ(cell->GetId(), cells[i].id);
        EXPECT_EQ(cell->GetOffsetX(), cells[i].x);
        EXPECT_EQ(cell->GetOffsetY(), cells[i].y);
        EXPECT_EQ(cell->GetChildCount(), 1u);
    }
    EXPECT_EQ(window.GetControl(6)->GetId(), 20);
}

TEST(MakeUi, RefusesBadSourcesWithTheLine) {
    kit::TempDataRoot root;
    // Each source breaks one rule: an unknown version, an unknown kind, a child with no parent, a
    // control before any section, an open quote, a repeat on an image record, a repeat of zero,
    // and a repeat short of its steps. The same file is overwritten each time, so no case leans on
    // another.
    for (const char* bad : {"[A.ui]\nversion = 1.5\n", "[A.ui]\ncontrol kind=wheel id=1\n",
                            "[A.ui]\n  control kind=image id=1\n", "control kind=image id=1\n",
                            "[A.ui]\ncontrol kind=button text=\"open\n",
                            "[A.ui]\nimage kind=image id=1 repeat=2,1,0,0\n", "[A.ui]\ncontrol kind=image repeat=0,1,0,0\n",
                            "[A.ui]\ncontrol kind=image repeat=2,1\n"}) {
        root.WriteFile("src/ui/a.txt", bad);
        std::string err;
        EXPECT_EQ(RunMakeUi(root, err), 1) << bad;
        EXPECT_NE(err.find("a.txt:"), std::string::npos) << err;
    }
}

TEST(MakeUi, ACaptionOfAVersionThatReadsTextIdsMustHaveItsTextInTheTable) {
    kit::TempDataRoot root;
    // Three kinds of id come from this table: 20400 has a text, 20401 is listed with an empty one,
    // and 20402 is absent. The last two are refused alike.
    root.WriteFile("src/text/UIText.tsv", "# layout texts\nID\tText\n20400\tBank\n20401\t\n");
    const std::string head = "[A.ui]\nversion = 1.4\n";
    struct Case {
        const char* record;
        bool ok;
        const char* why;
    };
    // Whether a caption needs a textid depends on kind and cv together: at 1.2 a button needs one,
    // while a textbox still takes plain text and refuses the id. The indented textbox gives no cv
    // and is refused too, so children are checked, and by a default version that reads ids.
    for (const Case& c : {
             Case{"control kind=button id=1 cv=1.2 text=\"Bank\" textid=20400", true, ""},
             Case{"control kind=textbox id=1 cv=1.5 textid=20400", true, ""},
             Case{"control kind=button id=1 cv=1.0 text=\"Bank\"", true, ""},
             Case{"control kind=textbox id=1 cv=1.2 text=\"Bank\"", true, ""},
             Case{"control kind=button id=1 cv=1.2 text=\"Bank\"", false, "give its textid"},
             Case{"control kind=button id=1 cv=1.0 offset=0,0 size=9,9\n  control kind=textbox id=2 text=\"Bank\"", false,
                  "give its textid"},
             Case{"control kind=textbox id=1 cv=1.5 textid=20402", false, "has no text"},
             Case{"control kind=textbox id=1 cv=1.5 textid=20401", false, "has no text"},
             Case{"control kind=button id=1 cv=1.2 text=\"Banks\" textid=20400", false, "not the text of id 20400"},
             Case{"control kind=textbox id=1 cv=1.2 textid=20400", false, "not read at this control version"},
         }) {
        root.WriteFile("src/ui/a.txt", head + c.record + "\n");
        std::string err;
        EXPECT_EQ(RunMakeUi(root, err), c.ok ? 0 : 1) << c.record << "\n" << err;
        if (!c.ok) EXPECT_NE(err.find(c.why), std::string::npos) << err;
        if (!c.ok) EXPECT_NE(err.find("a.txt:"), std::string::npos) << err;
    }
    // A 1.2 file reads every text from the layout.
    root.WriteFile("src/ui/a.txt", "[A.ui]\nversion = 1.2\ncontrol kind=button id=1 text=\"Bank\"\n");
    std::string err;
    EXPECT_EQ(RunMakeUi(root, err), 0) << err;
}

}  // namespace
