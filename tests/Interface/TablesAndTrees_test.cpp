/*
 * Exercises the combo box, the table with sortable columns, the tree and the plain button by
 * assembling each from its child controls, clicking at pixel positions and reading back state and
 * queued drawing. The fixtures build the controls in code, and the order in which children are
 * added decides the part each one plays. Rows and cells come from pools, so several tests check
 * that a reused object carries nothing over from its last use. The sort direction is shared by all
 * tables and must be set before a test relies on it.
 */
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Interface/UIButton.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTree.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "ListControlRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Adds the cell pool to the shared rig, which supplies the cursor, the draw queue and the click
// helper.
class TablesAndTrees : public ListControlRig {
protected:
    // Rows draw their cells from this pool without being handed it, so it must exist before any
    // row gets a cell. The largest load here is 30 rows with 2 cells each, 60 at a time.
    StringItem2Pool cells{200};
};

// ---- combo box ----

TEST_F(TablesAndTrees, ComboBoxOpensClosesAndKeepsTheShownEntry) {
    // Children go in as face, drop button, list. The list is offset by the face's height of 16, so
    // it drops directly below.
    CUIControlComboBox combo;
    combo.AddChild(kit::Image(80, 16, 0, 0, 1, 80, 16));  // the face
    combo.AddChild(kit::Button(16, 16, 80, 0));         // the drop button
    CUIControlListBox* list = kit::ListBox(0, 0, 96, 60);
    list->SetOffset(0, 16);
    list->SetAllSelectable(true);
    combo.AddChild(list);
    combo.SetSize(96, 16);
    kit::Place(combo, 0, 0);
    combo.SetRect(0, 0, 96, 16);
    EXPECT_TRUE(combo.CheckIntegrity());
    // The first entry returns 1, although its index for GetCurSel is 0.
    EXPECT_EQ(combo.AddString("100%", 13), 1);
    combo.AddString("second", 13);
    EXPECT_EQ(combo.GetCount(), 2);

    // The drop button covers x 80 to 95; each click on it toggles the list.
    ClickAt(combo, 85, 5);
    EXPECT_TRUE(combo.IsOpen());
    ClickAt(combo, 85, 5);
    EXPECT_FALSE(combo.IsOpen());
    ClickAt(combo, 85, 5);
    ASSERT_TRUE(combo.IsOpen());
    // A point at y 20 lies below the 16 pixel face, so it counts as part of the combo only while
    // the list is open.
    EXPECT_TRUE(combo.HitTest(5, 20));

    // Outside: closes and lets the window hand the click on.
    cursor.MoveTo(300, 300);
    EXPECT_FALSE(combo.OnLButtonDown());
    EXPECT_FALSE(combo.OnLButtonUp());
    EXPECT_FALSE(combo.IsOpen());
    EXPECT_FALSE(combo.HitTest(5, 20));

    // A new entry closes the list; the entry already shown keeps it open.
    ClickAt(combo, 85, 5);
    // One pixel below the face, which is the first row of the list.
    ClickAt(combo, 5, 16 + 1);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_FALSE(combo.IsOpen());
    ClickAt(combo, 85, 5);
    ClickAt(combo, 5, 16 + 1);
    EXPECT_TRUE(combo.IsOpen());

    // Drops what earlier steps queued, so the first text drawn is the one in the face.
    queue.Clear();
    combo.SetCurSel(0);
    combo.Show();
    const auto& drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    // The percent sign must come through as plain text and not be taken for a format.
    EXPECT_EQ(drawn[0]->text, "100%");
    // The text ends where the face does, at 80, and leaves the drop button free.
    EXPECT_EQ(drawn[0]->rect.right, 80);

    // A part that fails its own check: reported, the parts left as they are.
    kit::EngineReportRecorder reports;
    // A button whose child is a text box fails its own check, and that makes the check of the
    // whole combo fail.
    auto* bad = new CUIControlButton();
    bad->AddChild(kit::TextBox(4, 4, 0, 0));
    combo.AddChild(bad);
    EXPECT_FALSE(combo.CheckIntegrity());
    combo.Relayout();
    EXPECT_TRUE(reports.Any("list box control isn't integrity"));
    EXPECT_TRUE(reports.Any("Interface/UIControlComboBox"));
}

// Filled as the windows fill it, with no word about selectable rows: a row clicked in the dropped
// list is chosen, the list closes, and the one text drawn is the choice inside the face (the mode
// list of the option window, which drew its row on the line below and showed no choice).
TEST_F(TablesAndTrees, ComboBoxRowPickedFromTheDropListShowsInTheFace) {
    CUIControlComboBox combo;
    combo.AddChild(kit::Image(134, 16, 0, 0, 1, 134, 16));  // the face
    combo.AddChild(kit::Button(16, 16, 134, 0));           // the drop button
    CUIControlListBox* list = kit::ListBox(0, 0, 150, 80);
    list->SetOffset(0, 16);
    combo.AddChild(list);
    combo.SetSize(150, 16);
    // Placed away from the origin, so a mix-up between local and screen coordinates would miss the
    // targets below.
    kit::Place(combo, 140, 50);
    combo.SetRect(140, 50, 150, 16);
    combo.AddString("1024*768  32bit", 13);
    combo.AddString("1280*1024  32bit", 13);
    EXPECT_EQ(combo.GetCount(), 2);

    // x 280 is inside the drop button, which spans 274 to 289 here.
    ClickAt(combo, 140 + 140, 50 + 8);
    ASSERT_TRUE(combo.IsOpen());
    // Past the face (16) and one full row (pitch), then 2 pixels into the second row, which is
    // index 1.
    ClickAt(combo, 140 + 20, 50 + 16 + pitch + 2);
    EXPECT_FALSE(combo.IsOpen());
    EXPECT_EQ(combo.GetCurSel(), 1);

    queue.Clear();
    combo.Show();
    const auto& drawn = Drawn();
    // The closed list contributes no text of its own; only the face draws.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->text, "1280*1024  32bit");
    const gfx::Rect& r = drawn[0]->rect;
    EXPECT_GE(r.left, 140);
    EXPECT_LE(r.right, 140 + 134);
    EXPECT_GE(r.top, 50);
    EXPECT_LE(r.bottom, 50 + 16);
}

// ---- item list box ----

class ItemTable : public TablesAndTrees {
protected:
    void SetUp() override {
        TablesAndTrees::SetUp();
        table = std::make_unique<CUIControlItemListBox>();
        // 20 pixels of header and four rows of 18 make the 92 used for the scroll bar and the list
        // rectangle.
        table->SetSize(200, 20 + 4 * 18);
        auto* selection = new CUIControlBox();
        // Three images, 300 to 302, make up the bar; the drawing test has to supply pictures under
        // the same ids.
        for (int i = 0; i < 3; ++i) selection->AddChild(kit::Image(4, 18, 0, 0, 300 + i));
        table->AddChild(selection);
        CUIControlScrollBar* bar = kit::ScrollBar(true, 0, 0, 12, 92, 8, 4);
        bar->SetOffset(188, 0);
        table->AddChild(bar);
        auto* header = new CUIControlBox();
        header->SetSize(200, 20);
        // The header buttons and the column text boxes below share their x positions, 0 and 90, so
        // a header click and the cells under it mean the same column.
        header->AddChild(kit::Button(90, 20, 0, 0));
        header->AddChild(kit::Button(90, 20, 90, 0));
        table->AddChild(header);
        auto* columns = new CUIControlBox();
        columns->AddChild(kit::TextBox(90, 18, 0, 0));
        columns->AddChild(kit::TextBox(90, 18, 90, 0));
        table->AddChild(columns);
        table->AddChild(new CUIControlBox());
        // One flag per column, in column order. The number sorting test clicks column 0, whose
        // flag is true.
        table->AddSortFlag(true);
        table->AddSortFlag(false);
        kit::Place(*table, 0, 0);
        table->SetItemListRect(0, 0, 200, 92);
    }
    // Reads column 0 in the current row order. Every row has that cell, because AddItem creates it
    // from its text.
    std::vector<std::string> FirstCells() const {
        std::vector<std::string> out;
        for (int i = 0; i < table->GetRowCount(); ++i) out.push_back(table->GetItem(i)->GetCell(0)->text);
        return out;
    }
    std::unique_ptr<CUIControlItemListBox> table;
};

TEST_F(ItemTable, HeaderClicksSortNumbersBothWaysStartingDescending) {
    // Static, so an earlier table may have left it either way. A header click flips it first,
    // which is why the first sort runs descending.
    CUIControlItemListBox::SetSortAscending(true);  // as at start-up
    // Compared as text, 1,200 would come before 3 and 3 before 950. The expected orders hold only
    // if the values are read as numbers with the comma skipped.
    for (const char* text : {"950", "1,200", "3"}) table->AddItem(text);
    ASSERT_EQ(table->GetVisibleRowCount(), 4);
    cursor.MoveTo(10, 5);
    // Sorting happens on the press; no release is needed.
    EXPECT_TRUE(table->OnLButtonDown());
    EXPECT_EQ(FirstCells(), (std::vector<std::string>{"1,200", "950", "3"}));
    EXPECT_TRUE(table->OnLButtonDown());
    EXPECT_EQ(FirstCells(), (std::vector<std::string>{"3", "950", "1,200"}));

    // No row has a cell in column 1: the order stays.
    cursor.MoveTo(100, 5);
    // The second header, x 90 to 179, over rows that have only one cell.
    table->OnLButtonDown();
    EXPECT_EQ(FirstCells(), (std::vector<std::string>{"3", "950", "1,200"}));
}

TEST_F(ItemTable, RowsRefilledByEveryAnswerComeFromThePoolEmpty) {
    // Taken before any row is added, so the equal count at the end proves that every row went
    // back.
    const uint32_t pooled = table->GetRowPool().GetFreeCount();
    for (int answer = 0; answer < 50; ++answer) {
        table->ResetContent();
        for (int i = 0; i < 30; ++i) {
            CUIListBoxItem2* row = table->AddItem("row");
            ASSERT_EQ(row->GetCellCount(), 1);  // no cell of an earlier answer left in it
            EXPECT_EQ(row->GetData(), 0u);
            // Marks the row with data that is never zero and a second cell, so a row reused
            // uncleaned would fail the two checks above in the next round.
            row->SetData(uintptr_t(i + 1));
            row->AddCell("more");
        }
    }
    table->ResetContent();
    EXPECT_EQ(table->GetRowPool().GetFreeCount(), pooled);
}

TEST_F(ItemTable, TopIndexSelectionAndCellAlignment) {
    for (int i = 0; i < 10; ++i) table->AddItem(("row " + std::to_string(i)).c_str());
    // Ten rows with four visible allow a top index of at most 10 - 4 = 6, so 8 is pulled back to
    // 6.
    table->SetTopIndex(8);
    EXPECT_EQ(table->GetTopIndex(), 6);
    table->SetTopIndex(10);  // not a row: ignored
    EXPECT_EQ(table->GetTopIndex(), 6);
    // Rows run from 0 to 9; an index past the end leaves nothing selected.
    table->SetCurSel(10);
    EXPECT_EQ(table->GetCurSel(), -1);

    // A release on the second visible row selects row 7.
    ClickAt(*table, 20, 20 + 18 + 2);
    EXPECT_EQ(table->GetCurSel(), 7);
    EXPECT_TRUE(table->IsChanged());

    table->ResetContent();
    EXPECT_EQ(table->GetRowCount(), 0);
    // This cell brings its own colour and alignment, which win over the column's; the cell added
    // next has none and takes the alignment of its column.
    CUIListBoxItem2* row = table->AddItem("right", 0xFF00FF00u, 7, 2);
    row->AddCell("plain");
    table->Show();
    const auto& drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->format, FontClass::AlignmentFlags(7));
    EXPECT_EQ(drawn[0]->colour, 0xFF00FF00u);
    EXPECT_EQ(drawn[1]->format, FontClass::AlignmentFlags(3));  // the column's
    // The second column's text box starts at x 90.
    EXPECT_EQ(drawn[1]->rect.left, 90);
}

// The selection bar is queued before the row texts of the same layer, so the selected row's text
// shows on the bar rather than under it.
TEST_F(ItemTable, TheSelectedRowsTextIsDrawnOverItsSelectionBar) {
    kit::UiImages images;
    for (int id = 300; id < 303; ++id) ASSERT_TRUE(images.Add(id, 4, 18));
    table->AddItem("first");
    table->AddItem("second");
    table->SetCurSel(0);
    table->Show();
    const auto& records = NuvorTextRender::GetInstance()->Queued(2);
    // The start value for firstText means that no text was found yet; the loop keeps the first
    // text and the last sprite.
    size_t lastSprite = 0, firstText = records.size();
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]->kind == TextRenderRecord::kSprite) lastSprite = i;
        if (records[i]->kind == TextRenderRecord::kText && firstText == records.size()) firstText = i;
    }
    ASSERT_EQ(Drawn().size(), 2u);
    // Without this check a missing bar would leave lastSprite at 0 and the comparison could pass
    // with nothing drawn.
    ASSERT_FALSE(queue.Sprites().Queued(2).empty()) << "no selection bar";
    EXPECT_LT(lastSprite, firstText);
    // The queue outlives the images, which are local, so their sprites are dropped first.
    queue.Clear();
}

// A cell with colour, alignment and font is returned to the pool, then recognised by its address
// when it is handed out again.
TEST_F(TablesAndTrees, CellsComeBackFromThePoolFresh) {
    CUIListBoxItem2 row;
    StringItem2* formatted = row.AddCell("a", 0xFF112233u, 7, 4);
    const uint32_t free = cells.GetFreeCount();
    row.RemoveCell(0);
    EXPECT_EQ(cells.GetFreeCount(), free + 1);
    // The row is empty by now, so no cell has this index.
    row.RemoveCell(5);  // nothing
    // Taken from the front: drain until the formatted cell comes back.
    StringItem2* again = nullptr;
    // The returned cell waits behind those that were already free, so the loop has to use those up
    // first.
    while (!again) {
        StringItem2* cell = row.AddCell("b");
        if (cell == formatted) again = cell;
    }
    // Every setting from the first use must be back at its default, not just the text.
    EXPECT_FALSE(again->hasAlignment);
    EXPECT_FALSE(again->hasFont);
    EXPECT_EQ(again->colour, 0xFFFFFFFFu);
    EXPECT_EQ(again->text, "b");
}

// ---- tree ----

class Tree : public TablesAndTrees {
protected:
    void SetUp() override {
        TablesAndTrees::SetUp();
        tree = std::make_unique<CUIControlTree>();
        tree->SetSize(150, 100);
        auto* selection = new CUIControlBox();
        selection->SetSize(150, 18);
        for (int i = 0; i < 3; ++i) selection->AddChild(kit::Image(4, 18, 0, 0, 300 + i, 4, 18));
        tree->AddChild(selection);
        tree->AddChild(kit::Button(10, 10, 0, 0));
        tree->AddChild(kit::Button(10, 10, 0, 0));
        CUIControlScrollBar* bar = kit::ScrollBar(true, 0, 0, 12, 100, 8, 4);
        // 138 plus the bar's width of 12 reaches the right edge at 150.
        bar->SetOffset(138, 0);
        tree->AddChild(bar);
        auto* check = new CUIControlCheckBox();
        check->SetSize(10, 10);
        for (int i = 0; i < 4; ++i) check->AddChild(kit::Image(10, 10, 0, 0, 400 + i));
        tree->AddChild(check);
        kit::Place(*tree, 0, 0);
        tree->SetTreeRect(0, 0, 150, 100);
    }
    // Ids of the laid out nodes from top to bottom; collapsed or scrolled out nodes are not among
    // them.
    std::vector<int> ShownIds() const {
        std::vector<int> out;
        for (const CUITreeItem* node : tree->GetVisibleItems()) out.push_back(node->GetItemId());
        return out;
    }
    std::unique_ptr<CUIControlTree> tree;
};

TEST_F(Tree, IdsParentsAndDeletion) {
    EXPECT_TRUE(tree->CheckIntegrity());
    // Parent 0 means the top level, and ids count up from 1.
    EXPECT_EQ(tree->InsertItem(0, "first", 0, 0)->GetItemId(), 1);
    // An unknown parent gives null and no node.
    EXPECT_EQ(tree->InsertItem(99, "orphan", 0, 0), nullptr);
    tree->DeleteAllItems();
    CUITreeItem* top = tree->InsertItemWithCheck(0, "top", 0, 0, true, true);
    // Deleting everything starts the numbering again, which the parent ids 1 and 2 below rely on.
    EXPECT_EQ(top->GetItemId(), 1);
    // A top level node gets no check box even when asked for one; the child inserted with the same
    // flags does.
    EXPECT_EQ(top->GetCheckBox(), nullptr);
    CUITreeItem* child = tree->InsertItemWithCheck(1, "child", 5, 0, true, true);
    ASSERT_NE(child->GetCheckBox(), nullptr);
    EXPECT_TRUE(child->GetCheckBox()->GetCheck());
    EXPECT_EQ(child->GetDepth(), 1);
    tree->InsertItem(2, "grandchild", 0, 0);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(child->GetX(), 12 + 12);

    // Returns the id it removed. The search covers only the nodes below, so asking top for its own
    // id 1 gives 0.
    EXPECT_EQ(top->RemoveById(3), 3);
    EXPECT_EQ(tree->FindItem(3), nullptr);
    EXPECT_EQ(top->RemoveById(1), 0);

    // Collapsed: laid out itself, its children not.
    top->SetExpanded(false);
    // Changing the expanded state does not lay the tree out again; Refresh does.
    tree->Refresh();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1}));

    // Deleting the node that holds the selection clears it.
    top->SetExpanded(true);
    tree->Refresh();
    tree->SetSelectedItem(child);
    // Removes the whole branch, including the selected child, so the selection must not keep
    // pointing at it.
    tree->DeleteItem(1);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_TRUE(tree->GetTopItems().empty());
}

TEST_F(Tree, ScrollingInRowsOfEighteenAndToggledSelection) {
    for (int i = 0; i < 8; ++i) tree->InsertItem(0, "node " + std::to_string(i), 0, 0);
    EXPECT_EQ(tree->GetVisibleItems().size(), 5u);
    // The position 6 is deliberately too far: eight nodes with five visible leave 3 as the last
    // useful one, and Refresh pulls it back to that.
    tree->GetScrollBar()->SetRange(0, 20, 5, 6);
    tree->Refresh();
    EXPECT_EQ(tree->GetScrollBar()->GetPos(), 3);
    EXPECT_EQ(ShownIds(), (std::vector<int>{4, 5, 6, 7, 8}));
    // Positions count from the visible top, so the second shown node is at 18 however far the tree
    // is scrolled.
    EXPECT_EQ(tree->GetVisibleItems()[1]->GetY(), 18);

    // The node's own text is its button: a click selects, a second one clears.
    const CUITreeItem* first = tree->GetVisibleItems()[0];
    ClickAt(*tree, first->GetX() + 2, 2);
    EXPECT_EQ(tree->GetSelectedItem(), first);
    ClickAt(*tree, first->GetX() + 2, 2);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
}

TEST_F(TablesAndTrees, BlinkingAndPlainButtons) {
    int hidden = 0;
    // Counts the hidden ticks among 100 in a row, without fixing which ones they are.
    for (uint32_t tick = 1000; tick < 1100; ++tick) hidden += CUITreeItem::BlinkShows(tick) ? 0 : 1;
    EXPECT_EQ(hidden, 11);

    // Covers 10 to 29 in both directions, so x 30 further down is the first pixel outside.
    CUIButton button(10, 10, 20, 20);
    cursor.MoveTo(0, 0);
    EXPECT_FALSE(button.OnLButtonDown());
    cursor.MoveTo(15, 15);
    EXPECT_FALSE(button.OnLButtonUp());  // pressed outside, released inside
    EXPECT_TRUE(button.OnLButtonDown());
    EXPECT_TRUE(button.OnLButtonUp());
    // The right button is taken as well, with the cursor still inside.
    EXPECT_TRUE(button.OnRButtonDown());
    EXPECT_TRUE(button.OnRButtonUp());
    cursor.MoveTo(30, 15);  // the right edge is outside
    EXPECT_FALSE(button.OnMouseMove());
}

}  // namespace
