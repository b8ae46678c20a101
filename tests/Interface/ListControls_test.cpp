/*
 * Drives a real list box through text adding, wrapping, scrolling, clicking and drawing, and
 * checks the outcome in exact rows and pixels. The expected numbers rest on fixed-size fonts of
 * six pixels a character and on a row pitch of the font height plus three. Tests place the shared
 * cursor before they click, and read what was drawn from the shared text queue, which they clear
 * when only later drawing should count. Chat links also go into a registry outside the list, so a
 * link test touches both, and a link record is added before the text it belongs to.
 */
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Text/ChattingLinkInfo.h"
#include "Interface/InputLanguage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemInfoBox.h"
#include "item/NuvorItemManager.h"
#include "support/ItemKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/RecordTable.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "ListControlRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Adds to the rig what link tests need: the registry is emptied after each test, and a cursor
// helper aims at a visible row, counted from the top of the view and not from the first row of the
// list.
class ListControls : public ListControlRig {
protected:
    // The link registry is not a member of the fixture, so records left in it would be counted by
    // the next test. Emptying it twice, as the link test does, does no harm.
    void TearDown() override { DeleteAllLinkInfos(); }
    // Cursor over row r of a list at (x, y).
    void AtRow(const CUIControlListBox& list, int r) { cursor.MoveTo(list.GetX() + 5, list.GetY() + pitch * r + 1); }
};

// The loop adds 501 rows to a list that holds 500, so the oldest, "row 0", falls out and the
// indexes of the others move down by one.
TEST_F(ListControls, AddStringSplitsTrimsAndIgnoresLongTexts) {
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 400, 200));
    for (int i = 0; i <= 500; ++i) list->AddString(("row " + std::to_string(i)).c_str());
    EXPECT_EQ(list->GetCount(), 500);
    EXPECT_STREQ(list->GetItemText(0), "row 1");

    // A line break between two texts starts a new row and is removed. A break at the very end has
    // nothing behind it, so it starts no row and stays in the text.
    list->ResetContent();
    list->AddString("a\r\nb", 13, false, 0, 0, 7);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_STREQ(list->GetItemText(0), "a");
    EXPECT_STREQ(list->GetItemText(1), "b");
    list->AddString("a\r\n");
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_STREQ(list->GetItemText(2), "a\r\n");

    // A text of 2048 characters is refused as a whole, not cut. An accepted plain row can return 0
    // as well, so the unchanged count of 3 is what shows the refusal.
    const std::string tooLong(2048, 'x');
    EXPECT_EQ(list->AddString(tooLong.c_str(), 13, true), 0);
    EXPECT_EQ(list->GetCount(), 3);
    // Indexes outside the list are answered, not asserted on: text past the last row is null, and
    // the data of row -1 is 0.
    EXPECT_EQ(list->GetItemText(3), nullptr);
    EXPECT_EQ(list->GetItemData(-1), 0);
}

TEST_F(ListControls, WrappedTextsFillRowsAndTheLastRowCarriesTheFlag) {
    // 104 wide, a 12-pixel bar and two 2-pixel margins: 88 pixels, 14 six-pixel characters a row.
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 104, 200, 12));
    // The fit length is the number of characters the first row takes, and 0 when the whole text
    // fits and needs no cut. Here 88 / 6 gives 14 for the 20 letters, while the five of "short"
    // give 0.
    EXPECT_EQ(list->GetFitLength("abcdefghijklmnopqrst"), 14);
    EXPECT_EQ(list->GetFitLength("short"), 0);
    EXPECT_EQ(list->AddString("abcdefghijklmnopqrst", 5, true, 0, 0, 9), 2);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_STREQ(list->GetItemText(0), "abcdefghijklmn");
    EXPECT_STREQ(list->GetItemText(1), "opqrst");
    EXPECT_EQ(list->GetItem(0)->rowFlag, 0);
    EXPECT_EQ(list->GetItem(1)->rowFlag, 9);
    EXPECT_EQ(list->GetItem(1)->colour2, 5);

    // Words stay whole: a row ends at the blank before the word that does not fit, the next row
    // starts after the blanks, and a word longer than a row is cut where the row ends.
    list->ResetContent();
    // "join the party" is exactly 14 characters, so it fills a row to the last pixel, and both
    // blanks behind it vanish from the two rows.
    list->AddString("join the party  now, friend");
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_STREQ(list->GetItemText(0), "join the party");
    EXPECT_STREQ(list->GetItemText(1), "now, friend");
    list->ResetContent();
    // With " now." the first row would need 17 characters, so it ends after 12. The second, "now.
    // Then more", fits with exactly 14.
    list->AddString("in the party now. Then more words");
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_STREQ(list->GetItemText(0), "in the party");
    EXPECT_STREQ(list->GetItemText(1), "now. Then more");
    EXPECT_STREQ(list->GetItemText(2), "words");
    list->ResetContent();
    // The long word does not share the row of "a". It starts on a row of its own and its 26
    // letters are cut into 14 and 12.
    list->AddString("a abcdefghijklmnopqrstuvwxyz");
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_STREQ(list->GetItemText(0), "a");
    EXPECT_STREQ(list->GetItemText(1), "abcdefghijklmn");
    EXPECT_STREQ(list->GetItemText(2), "opqrstuvwxyz");

    // A row cut just after a line break drops the byte and skips the next one.
    list->ResetContent();
    // Thirteen letters and the break make the 14 characters of a row, so the cut falls right
    // behind the break and the "X" is the byte that is lost.
    list->AddString("abcdefghijklm\nXyz");
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_STREQ(list->GetItemText(0), "abcdefghijklm");
    EXPECT_STREQ(list->GetItemText(1), "yz");

    // A lone lead byte at the end is measured as one byte.
    list->ResetContent();
    // The text is 17 letters and one byte that would normally open a two-byte character. Taking it
    // as a pair would count the terminating zero as text; as one byte it leaves four for the
    // second row.
    list->AddString("abcdefghijklmnopq\xB0");
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_STREQ(list->GetItemText(1), "opq\xB0");

    // Tags go to the first row only; a fitting tagged text gets no row flag.
    list->ResetContent();
    list->AddStringWithTwoTags("fits", "t1", "t2", 13, false, 0, 0, 4);
    EXPECT_EQ(list->GetItem(0)->extra[1], "t2");
    EXPECT_EQ(list->GetItem(0)->rowFlag, 0);
    // The list was not reset, so this text takes rows 1 and 2. The tag stays with row 1 and the
    // flag goes to row 2, the last row of the text.
    list->AddStringWithTag("abcdefghijklmnopqrst", "tag", 13, false, 0, 0, 4);
    EXPECT_EQ(list->GetItem(1)->extra[0], "tag");
    EXPECT_EQ(list->GetItem(2)->extra[0], "");
    EXPECT_EQ(list->GetItem(2)->rowFlag, 4);

    // A carriage return alone also splits a text. Both parts keep the style, and only the last,
    // row 4, takes the flag 6.
    list->AddStyledString("one\rtwo", 1, 2, 3, 13, false, 0, 6, 11);
    ASSERT_EQ(list->GetCount(), 5);
    EXPECT_TRUE(list->GetItem(3)->styled && list->GetItem(4)->styled);
    EXPECT_EQ(list->GetItem(4)->shadow, 11);
    EXPECT_EQ(list->GetItem(3)->rowFlag, 0);
    EXPECT_EQ(list->GetItem(4)->rowFlag, 6);
}

TEST_F(ListControls, NewRowsFollowTheEndUnlessScrolledUpAndResetClearsTheRange) {
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 200, 100, 12));
    const int page = list->GetPageRows();
    ASSERT_GT(page, 0);
    // Five rows more than a page put the end position at 5, and the list follows it there without
    // being told to scroll.
    for (int i = 0; i < page + 5; ++i) list->AddString("line");
    EXPECT_EQ(list->GetScrollBar()->GetPos(), 5);
    list->AddString("new");
    EXPECT_EQ(list->GetScrollPos(), 6);
    EXPECT_EQ(list->GetScrollBar()->GetPos(), 6);

    // The list now has page + 6 rows, so its end position is 6 and position 2 leaves 6 - 2 = 4
    // rows below. The next add moves the view one step to 3 and does not jump to the new end at 7.
    list->SetScrollPos(2);  // four rows below the view
    list->AddString("more");
    EXPECT_EQ(list->GetScrollPos(), 3);

    EXPECT_EQ(list->AddString("plain"), 0);
    EXPECT_TRUE(list->GetRowButtons().empty());

    list->SetCurSel(2);
    list->ResetContent();
    EXPECT_EQ(list->GetCurSel(), -1);
    const CUIControlScrollBar* bar = list->GetScrollBar();
    EXPECT_EQ(bar->GetMinimum(), 0);
    EXPECT_EQ(bar->GetTotal(), 0);
    EXPECT_EQ(bar->GetPage(), 0);
    EXPECT_EQ(bar->GetPos(), 0);

    // Steady adds into a full list reuse the pool's rows.
    list->SetMaxItems(50);
    // Sixty adds fill the list of 50 and already push ten rows out. From then on each add must
    // give back the row it displaces; if it kept one, the pool's free count would shrink over the
    // next 300 adds.
    for (int i = 0; i < 60; ++i) list->AddString("x");
    const uint32_t free = list->GetPool().GetFreeCount();
    for (int i = 0; i < 300; ++i) list->AddString("y");
    EXPECT_EQ(list->GetPool().GetFreeCount(), free);
}

// Without fonts the list cannot know its row height and keeps 0. The first text added once they
// exist makes it measure again, and the page size of both list and bar must follow. The pitch from
// SetUp still holds because the new fonts have the same fixed size.
TEST_F(ListControls, ListsLaidOutBeforeTheFontsTakeTheirHeightLater) {
    fonts.reset();
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 200, 100, 12));
    EXPECT_EQ(list->GetFontHeight(), 0);
    fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
    list->AddString("first");
    EXPECT_EQ(list->GetFontHeight(), fonts->GetFontHeight(2));
    EXPECT_EQ(list->GetPageRows(), (100 + 2) / pitch);
    EXPECT_EQ(list->GetScrollBar()->GetPage(), (100 + 2) / pitch);
}

TEST_F(ListControls, SelectionCountsSelectableRowsWhileDoubleClickTakesTheButtonPosition) {
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 200, 100, 12));
    list->AddString("zero", 13, true);
    list->AddString("one", 13, false);
    list->AddString("two", 13, true);
    ASSERT_EQ(list->GetRowButtons().size(), 2u);
    // Row 2 is the second selectable row, since "one" has no button, so the selection becomes 1
    // and not 2.
    AtRow(*list, 2);
    Click(*list);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_TRUE(list->IsChanged());

    list->ResetContent();
    list->SetAllSelectable(true);
    for (int i = 0; i < 20; ++i) list->AddString(("item " + std::to_string(i)).c_str());
    // Scrolled by 5, the top visible row is item 5, and a click selects 5. The double click stores
    // the position of the button in the view instead, which is 0.
    list->SetScrollPos(5);
    list->RebuildRows();
    AtRow(*list, 0);
    Click(*list);
    EXPECT_EQ(list->GetCurSel(), 5);
    EXPECT_TRUE(list->OnLButtonDblClk());
    EXPECT_EQ(list->GetCurSel(), 0);

    // The wheel moves the bar and the rows over the list only.
    cursor.MoveTo(500, 500);
    // Away from the list the wheel is declined, so something else can take it. Over the list one
    // step moves the position from 5 to 6 and marks the mouse input as taken by the interface.
    EXPECT_FALSE(list->OnMouseWheel(-1));
    AtRow(*list, 1);
    EXPECT_TRUE(list->OnMouseWheel(-1));
    EXPECT_EQ(list->GetScrollPos(), 6);
    EXPECT_EQ(cursor.Mouse().interfaceTookClick, 1);
}

TEST_F(ListControls, ColumnsAlignmentAndColours) {
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(10, 20, 300, 100));
    list->SetColumnWidth(1, 80);
    list->SetColumnWidth(7, 99);  // ignored
    // The tag is the text of column 1. With the list at x = 10, column 0 runs from 12 to 12 + 300
    // - 80 - 4 = 228 and column 1 from 228 to 308.
    list->AddStringWithTag("name", "level", 4);
    list->Show();
    const auto& drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    // Column 0 from the left margin up to the 80-pixel band at the text area's right edge.
    EXPECT_EQ(drawn[0]->rect.left, 12);
    EXPECT_EQ(drawn[0]->rect.right, 12 + 300 - 80 - 4);
    EXPECT_EQ(drawn[1]->rect.left, drawn[0]->rect.right);
    EXPECT_EQ(drawn[1]->rect.right, drawn[0]->rect.right + 80);
    EXPECT_EQ(drawn[1]->format, FontClass::AlignmentFlags(1));
    EXPECT_EQ(drawn[1]->colour, 0xFF0000FFu);
    EXPECT_EQ(drawn[0]->rect.top, 22);

    // A colour index below zero falls back to the colour of index 13.
    EXPECT_EQ(ListRowColour(41), 0x0FFF7320u);
    EXPECT_EQ(ListRowColour(66), 0xFFFFFFFFu);
    EXPECT_EQ(ListRowColour(-1), ListRowColour(13));
}

TEST_F(ListControls, LinksWrapToLaterRowsAndRegisterOnce) {
    // 104 wide without a bar: rows of 16 characters (96 pixels); the usable width is 104 - 2 - 2.
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 104, 200));
    const std::string line = "abcdefghijklmnopqrs[sword]";  // the link starts on the second row
    // The link covers characters 19 to 26, and the first row holds 16, so on the second row it
    // lies at characters 3 to 10, or 18 to 60 pixels. The record goes in before its text because
    // it takes the next free row as its own.
    CChattingLinkInfo* later = kit::LinkRecord({{1, 19, 26, 77}});
    list->AddLinkRecord(later, true, line.c_str());
    list->AddString(line.c_str());
    ASSERT_EQ(list->GetLinkRecords().size(), 1u);
    const int fontHeight = list->GetFontHeight();
    const auto& moved = later->GetFirstRect(0);
    EXPECT_EQ(moved.left, 19 * 6 - 16 * 6);
    EXPECT_EQ(moved.right, 26 * 6 - 16 * 6);
    EXPECT_EQ(moved.top, 2 + pitch);
    EXPECT_EQ(moved.bottom, 2 + pitch + fontHeight);
    EXPECT_FALSE(later->HasSecondLine(0));

    // A link running over the row's end continues only when a "]" follows in the rest.
    CChattingLinkInfo* over = kit::LinkRecord({{2, 10, 20, 0, 5}});
    // The row ends inside the link, after "[quest". The rest, "name]xx", holds the closing
    // bracket, so a second rectangle starts at the left margin. The next record has no bracket in
    // its rest and keeps one rectangle.
    list->AddLinkRecord(over, true, "abcdefghij[questname]xx");
    EXPECT_TRUE(over->HasSecondLine(0));
    EXPECT_EQ(over->GetSecondRect(0).left, 2);
    CChattingLinkInfo* open = kit::LinkRecord({{2, 10, 20, 0, 5}});
    list->AddLinkRecord(open, true, "abcdefghij[questnamexxxxx");
    EXPECT_FALSE(open->HasSecondLine(0));

    // Offsets outside the line are dropped; a count above three counts as three.
    CChattingLinkInfo* bad = kit::LinkRecord({{2, 30, 20, 0, 5}});
    EXPECT_FALSE(bad->SetQuestLink(3, {}));
    bad->SetLinkCount(9);
    EXPECT_EQ(bad->GetLinkCount(), 3);
    list->AddLinkRecord(bad, true, "short");
    EXPECT_EQ(bad->GetFirstRect(0), CChattingLinkInfo::Rect{});

    // The same record twice, and an equal copy, stay one entry.
    const size_t registered = RegisteredLinkInfoCount();
    EXPECT_EQ(RegisterLinkInfo(later), 0);
    // The copy compares equal only once it has the same list, row and laid-out rectangles. The
    // registry turns it down with 0 and does not keep it, so the test still owns it and frees it.
    std::unique_ptr<CChattingLinkInfo> copy(kit::LinkRecord({{1, 19, 26, 77}}));
    copy->SetList(list.get());
    copy->SetRow(0);
    copy->LayoutLinks(2, line.c_str(), 0, 2, fontHeight);
    EXPECT_EQ(RegisterLinkInfo(copy.get()), 0);
    EXPECT_EQ(RegisteredLinkInfoCount(), registered);

    // Unknown items and quests: a click is still handled, nothing is drawn.
    cursor.MoveTo(moved.left + 1, moved.top + 1);
    EXPECT_TRUE(list->ClickLinks(0, pitch, 0, 0, 0));
    EXPECT_FALSE(list->ClickLinks(0, pitch, 99, 0, 0));  // another owner
    cursor.MoveTo(over->GetFirstRect(0).left + 1, over->GetFirstRect(0).top + 1);
    EXPECT_TRUE(over->ClickLink(0, 10, pitch, 0, 0, 0));
    queue.Clear();
    // This test creates no item manager, so item 77 has no name or grade to draw with.
    list->DrawLinks(0, pitch, 0, 0, 0, 2);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(LinkGradeColourIndex(11), 34);
    EXPECT_EQ(LinkGradeColourIndex(2), 13);

    // The list goes first and the registry is emptied after it, so the records must outlive the
    // list they were laid out for.
    list.reset();
    DeleteAllLinkInfos();
    EXPECT_EQ(RegisteredLinkInfoCount(), 0u);
}

TEST_F(ListControls, KnownItemLinksDrawInTheirGradeColourAndOpenTheInfoBox) {
    SetServiceIndex(0);
    kit::TempDataRoot root;
    kit::WriteRequiredItemData(root);
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, 0x280001, "Sword", 1).Set("Description", 11);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    // The weapon table has to be on disk before the manager is created, because the manager gets
    // only the folder. The record holds one known item, at characters 4 to 11, and one the table
    // lacks.
    NuvorItemManager items(root.Path(), 0);

    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 300, 200));
    CChattingLinkInfo* record = kit::LinkRecord({{1, 4, 11, 0x280001}, {1, 12, 15, 0x28FFFF}});
    list->AddLinkRecord(record, true, "see [Sword] [x]");
    list->AddString("see [Sword] [x]");
    queue.Clear();
    list->DrawLinks(0, pitch, 0, 10, 20, 2);
    ASSERT_EQ(Drawn().size(), 1u);  // the unknown item is not drawn
    EXPECT_EQ(Drawn()[0]->text, "[Sword]");
    EXPECT_EQ(Drawn()[0]->colour, ListRowColour(34));
    EXPECT_EQ(Drawn()[0]->rect.left, 10 + 2 + 4 * 6);
    EXPECT_EQ(Drawn()[0]->rect.top, 20 - 1 + 2);

    // The link's rectangle leaves out the two-pixel margin of the drawn text. The text starts at x
    // = 36, yet a click at 35 already hits the link.
    cursor.MoveTo(10 + 4 * 6 + 1, 20 + 3);
    EXPECT_TRUE(list->ClickLinks(0, pitch, 0, 10, 20));
    EXPECT_EQ(items.GetInfoItemType(), 0x280001);
}

TEST_F(ListControls, WideLinksUseThirteenPixelRowsThreeToTheLeft) {
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 300, 200));
    list->AddString("earlier line");
    auto wide = [](const std::u16string& text) {
        IMERect rect;
        return MeasureWideText(text.c_str(), rect, int(text.size())) == 0 ? rect.right - rect.left : 0;
    };
    // One row is in the list already, so the record takes row 1 and its top is 2 + 16 = 18. The
    // expected edges are measured from the text itself because wide characters have no fixed width
    // here.
    CChattingLinkInfo* record = kit::LinkRecord({{2, 6, 12, 0, 8}});
    list->AddLinkRecordB(record, 1252, true, "hello [item] x");
    const auto& r = record->GetFirstRect(0);
    EXPECT_EQ(r.left, wide(u"hello "));  // track width 0, + 3 - 3
    EXPECT_EQ(r.right, wide(u"hello [item]"));
    EXPECT_EQ(r.top, 2 + 1 * (13 + 3));
    EXPECT_EQ(r.bottom - r.top, 13);
    EXPECT_EQ(record->GetRow(), 1);
}

}  // namespace
