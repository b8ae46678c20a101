/*
 * Exercises the KavelUIHelper functions, the call-backs a helper window makes for clicks, drags
 * and Enter, and the list and tree reports mixed into it. The two fixtures write a layout file
 * into a temporary data root, and a window then loads it, so a control's index is its place in the
 * order the records were pushed. Mouse tests move the shared cursor first and then call the
 * window's handler, because the handlers take no coordinates. The window records its call-backs,
 * and Of picks them out by a letter for the kind of control and an event number. Drawing is
 * checked by calling Show and searching the text queue.
 */
#include "Interface/UIHelper.h"

#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "support/EngineReports.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "utility/ExtraData.h"
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlImage.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "app/base/TamFileSystem.h"
#include "support/TextureFiles.h"
#include "Interface/UIControlTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KavelUIHelper;
using kit::UiControlRecord;

// Member order matters here: sound is built from root, so root has to stay above it. The layout is
// written in SetUp and not loaded there; a test that wants it creates its own window, and the one
// for a missing file can do without.
class HelperWindows : public ::testing::Test {
protected:
    void SetUp() override {
        kit::FixedFontFactory::Reset();
        // The factory is reset before the fonts are made from it, so nothing left over from an
        // earlier test affects the sizes used here.
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        root.WriteFile("sound/interface/click.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        // Edit boxes 0 and 1, a button 2, a check box 3 and a text box 4.
        kit::UiLayoutFile file;
        file.width = 300;
        file.height = 200;
        // The arguments are type, id, x, y, width and height. The helpers under test take the
        // index and not the id: this record has id 10 but is control 0.
        file.controls.push_back(kit::LayoutControlWithId(7, 10, 10, 10, 100, 20));
        file.controls.push_back(kit::LayoutControlWithId(7, 11, 10, 40, 100, 20));
        file.controls.push_back(kit::LayoutControlWithId(0, 12, 10, 70, 40, 20));
        file.controls.push_back(kit::LayoutControlWithId(5, 13, 10, 100, 20, 20));
        UiControlRecord text = kit::LayoutControlWithId(10, 14, 10, 130, 80, 20);
        text.text = "caption";
        file.controls.push_back(text);
        root.WriteFile("bitmaps/interface4/ui/helper.ui", file.Bytes());
    }
    void TearDown() override { sound.Stop(); }

    kit::TempDataRoot root;
    kit::SoundRig sound{root};
    kit::MessageBoxRecorder boxes;
    kit::EngineReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
};

TEST_F(HelperWindows, ControlHelpersCheckKindAndIndex) {
    kit::RecordingHelperWindow helper(600, "\\bitmaps\\interface4\\UI\\helper.ui");
    CUIBase* window = &helper;
    CUIBase* none = nullptr;
    // The rest of the test addresses controls by fixed index, so it stops here if the layout did
    // not give exactly five.
    ASSERT_EQ(helper.GetControlCount(), 5u);
    EXPECT_EQ(GetEditText(window, 0), "");
    EXPECT_TRUE(InitEditBox(window, 0, 0, 100, true));
    EXPECT_TRUE(SetEditText(window, 0, "typed"));
    EXPECT_EQ(GetEditText(window, 0), "typed");
    // Control 2 is a button. The helpers look at the kind of control behind the index and refuse a
    // wrong one instead of casting it blindly; a null text and a null window are refused in the
    // same way.
    EXPECT_FALSE(SetEditText(window, 2, "x"));
    EXPECT_FALSE(SetEditText(window, 0, nullptr));
    EXPECT_FALSE(SetEditText(none, 0, "x"));
    // The layout has indexes 0 to 4, so 9 is out of range and gives false.
    EXPECT_FALSE(InitEditBox(window, 9, 0, 10, false));
    EXPECT_TRUE(SetCheck(window, 3, true));
    EXPECT_TRUE(GetCheck(window, 3));
    EXPECT_FALSE(SetCheck(window, 2, true));
    EXPECT_FALSE(GetCheck(window, 99));
    EXPECT_TRUE(SetTextBoxTextAt(window, 4, "new"));
    EXPECT_FALSE(SetTextBoxTextAt(window, 5, "new"));
    // The button record has no children, so there is no caption to change, yet the call still
    // reports success. True therefore does not prove that a text is on show.
    EXPECT_TRUE(SetButtonText(window, 2, "no caption child"));
    // False is the result although the control does get hidden, as the next check shows. A caller
    // must not read it as a failure.
    EXPECT_FALSE(HideControl(window, 2));
    // Hiding also disables. The two flags are joined with "or", so the check fails if either one
    // is still set.
    EXPECT_FALSE(helper.GetControl(2)->IsVisible() || helper.GetControl(2)->IsEnabled());
    ShowControl(window, 2);
    EXPECT_TRUE(helper.GetControl(2)->IsVisible());
    EXPECT_EQ(GetControlAt(window, 5), nullptr);

    CUIMgr ui(false);
    // The window with id 600 exists but was not added to this manager, and the question is
    // answered from the manager's windows, not from those that merely exist.
    EXPECT_FALSE(IsWindowActive(600));
    auto* owned = new kit::RecordingHelperWindow(601, "\\bitmaps\\interface4\\UI\\helper.ui");
    // The window is created with new and handed over here; the test does not delete it itself.
    ui.AddWindow(owned);
    ui.OpenWindow(601, 0);
    EXPECT_TRUE(IsWindowActive(601));
}

TEST_F(HelperWindows, StringHelpers) {
    const std::string ten = StringFormat("%s", "0123456789");
    // Ten characters plus the line feed that StringFormat adds make 11.
    EXPECT_EQ(ten.size(), 11u);
    EXPECT_EQ(ten.back(), '\n');
    // Data passed as an argument is never read as a format.
    EXPECT_EQ(StringFormat("%s", "100%d"), "100%d\n");
    const std::string cut = StringFormat("%s", std::string(3000, 'a').c_str());
    // A result of 3000 characters is cut to 2047. The cut takes the line feed with it, so the last
    // character is an 'a' and callers cannot count on a line end after a long text.
    EXPECT_EQ(cut.size(), 2047u);
    EXPECT_EQ(cut.back(), 'a');
    // A null format gives an empty string, without even the line feed.
    EXPECT_EQ(StringFormat(nullptr), "");
    // The first "ab" goes from position 1, leaving "xyab"; the search continues at 1, finds the
    // second at 2 and leaves "xy".
    EXPECT_EQ(EraseAll("xabyab", "ab"), "xy");
    // The search goes on from the place of the removal, not from the start.
    EXPECT_EQ(EraseAll("aabb", "ab"), "ab");
    // An empty pattern is found at whatever position a search starts, so a plain find-and-erase
    // loop would not end. It has to be caught beforehand, and the text comes back as it was.
    EXPECT_EQ(EraseAll("keep", ""), "keep");
    EXPECT_TRUE(StringDiffers("a", "b"));
    EXPECT_FALSE(StringDiffers("a", "a"));
    // Shift-JIS "あ" and back; at most 259 bytes.
    EXPECT_EQ(ToUtf8("\x82\xA0"), "\xE3\x81\x82");
    EXPECT_EQ(FromUtf8("\xE3\x81\x82"), "\x82\xA0");
    EXPECT_EQ(ToUtf8(nullptr), "");
    std::string many;
    // 200 characters of two bytes are 400 bytes in Shift-JIS and would be 600 in UTF-8. With room
    // for 259, 86 characters fit (258 bytes) and an 87th would need 261.
    for (int i = 0; i < 200; ++i) many += "\x82\xA0";
    const std::string utf8 = ToUtf8(many.c_str());
    EXPECT_EQ(utf8.size(), 258u);  // whole three-byte characters only
    EXPECT_LE(FromUtf8(ToUtf8(many.c_str()).c_str()).size(), 259u);
}

// The steps build on one another: sounds and recorded calls add up over the test, and the drag
// leaves the window at another place, so a step moved or inserted changes the counts and
// coordinates after it.
TEST_F(HelperWindows, ClicksEnterAndDragGiveTypedCallBacks) {
    kit::RecordingHelperWindow helper(600, "\\bitmaps\\interface4\\UI\\helper.ui");
    CUIBase* window = &helper;
    ASSERT_TRUE(InitEditBox(window, 0, 0, 100, true));
    // "IsEnterClear" stored as an INT is ignored: box 1 keeps its text.
    ASSERT_TRUE(helper.GetControl(1)->SetExtraData("IsEnterClear", new CExtraDataINT(1)));
    // Box 1 gets the same arguments as box 0. The INT value stored beforehand is the one
    // difference between them, and it decides which box is emptied at the end of the test.
    ASSERT_TRUE(InitEditBox(window, 1, 0, 100, true));
    // A double click on the button: event 2, no sound.
    cursor.MoveTo(15, 75);
    // The point (15, 75) lies inside button 2, which covers x 10 to 50 and y 70 to 90 while the
    // window stands at 0, 0.
    EXPECT_TRUE(helper.OnLButtonDblClk());
    ASSERT_EQ(helper.Of('b', 2).size(), 1u);
    // Word 4 of the record carries the index of the control, here 2; that it equals the event
    // number is chance.
    EXPECT_EQ(helper.Of('b', 2)[0].record.word[4], 2);
    EXPECT_TRUE(sound.Played().empty());
    // A press plays the click.
    EXPECT_TRUE(helper.OnLButtonDown());
    ASSERT_EQ(helper.Of('b', 1).size(), 1u);
    // One sound in total also confirms that the double click before it added none.
    EXPECT_EQ(sound.Played().size(), 1u);

    // Without a drag button the window never moves.
    cursor.MoveTo(15, 75);
    helper.OnLButtonDown();
    cursor.MoveTo(100, 150);
    helper.OnMouseMove();
    EXPECT_EQ(helper.GetX(), 0);
    EXPECT_FALSE(helper.WasDraggedThisFrame());
    // With one, the window follows the cursor while the button is held.
    helper.SetDragButton(2, true);
    cursor.MoveTo(15, 75);
    // The press fixes the point from which the drag is measured. The cursor then goes from (15,
    // 75) to (115, 175), and the window moves by the same 100 in both directions.
    helper.OnLButtonDown();
    cursor.MoveTo(115, 175);
    helper.OnMouseMove();
    EXPECT_EQ(helper.GetX(), 100);
    EXPECT_EQ(helper.GetY(), 100);
    EXPECT_TRUE(helper.WasDraggedThisFrame());
    // A drag is also reported to the window, as button event 9.
    EXPECT_FALSE(helper.Of('b', 9).empty());

    // Two pending Enters take two frames, the lower index first; only BOOL "IsEnterClear" clears.
    auto* first = static_cast<CUIControlEditBox*>(helper.GetControl(0));
    auto* second = static_cast<CUIControlEditBox*>(helper.GetControl(1));
    first->SetText("one");
    second->SetText("two");
    // The flag is set directly on the input object, which stands for an Enter key press waiting to
    // be handled by the next Update.
    first->GetInput()->m_enterPressed = true;
    second->GetInput()->m_enterPressed = true;
    // One Update handles one pending Enter. Both boxes are waiting, so the count must be 1 here
    // and not 2.
    helper.Update(0.1f);
    ASSERT_EQ(helper.Of('e', 8).size(), 1u);
    EXPECT_EQ(helper.Of('e', 8)[0].index, 0);
    // The call-back still has the text, although the box is empty afterwards: the text is taken
    // before the box is cleared.
    EXPECT_EQ(helper.Of('e', 8)[0].record.text, "one");
    char buffer[EditTextInputClass::kTextSize];
    first->GetText(buffer);
    EXPECT_STREQ(buffer, "");
    helper.Update(0.1f);
    ASSERT_EQ(helper.Of('e', 8).size(), 2u);
    EXPECT_EQ(helper.Of('e', 8)[1].index, 1);
    second->GetText(buffer);
    EXPECT_STREQ(buffer, "two");
    // A third Update brings no further call, so handling an Enter also resets its flag.
    helper.Update(0.1f);
    EXPECT_EQ(helper.Of('e', 8).size(), 2u);

}

// A window with a list box (0), a tree (1), a button (2) and a combo box (3) whose drop-down lies over
// the list box.
class HelperLists : public HelperWindows {
protected:
    // The queued window text (kind 2) that reads text, or null.
    const TextRecord* Drawn(const std::string& text) {
        // Returns the first match in queue order, so a test should draw texts that differ. The
        // pointer belongs to the queue and is good only while the queue keeps its records.
        for (const TextRecord* r : queue.RecordsOf(2))
            if (r->text == text) return r;
        return nullptr;
    }
    void SetUp() override {
        // The base set-up has to come first: it provides the fonts and the sound that the window
        // created below works with.
        HelperWindows::SetUp();
        kit::UiLayoutFile file;
        file.width = 300;
        file.height = 300;
        UiControlRecord listRecord = kit::LayoutControlWithId(3, 20, 10, 40, 200, 100);
        // The spacing of 3 and the margins of 2 come back in the expected row and cell positions
        // of the tests, so changing them here means changing those sums as well.
        listRecord.lineSpacing = 3;
        listRecord.topMargin = listRecord.leftMargin = listRecord.rightMargin = 2;
        listRecord.children.push_back(Selection(200));
        file.controls.push_back(listRecord);
        UiControlRecord treeRecord = kit::LayoutControlWithId(8, 21, 20, 160, 180, 90);
        treeRecord.children.push_back(Selection(180));
        treeRecord.children.push_back(kit::LayoutControlWithId(0, 211, 0, 0, 10, 10));
        treeRecord.children.push_back(kit::LayoutControlWithId(0, 212, 0, 0, 10, 10));
        treeRecord.children.push_back(kit::LayoutControlWithId(2, 213, 170, 0, 10, 90));
        treeRecord.children.push_back(kit::LayoutControlWithId(5, 214, 0, 0, 10, 10));
        file.controls.push_back(treeRecord);
        file.controls.push_back(kit::LayoutControlWithId(0, 22, 220, 10, 40, 20));
        UiControlRecord comboRecord = kit::LayoutControlWithId(4, 23, 10, 10, 96, 16);
        // Child positions count from the parent's corner. The button at 80 in a combo box at 10
        // covers x 90 to 106, which is where the test clicks to open it.
        comboRecord.children.push_back(kit::LayoutControlWithId(1, 231, 0, 0, 80, 16));
        comboRecord.children.push_back(kit::LayoutControlWithId(0, 232, 80, 0, 16, 16));
        // At offset 16 below a combo box at y 10, the open drop-down covers y 26 to 86, while the
        // list box starts at y 40. The two share the area between.
        UiControlRecord drop = kit::LayoutControlWithId(3, 233, 0, 16, 96, 60);
        drop.children.push_back(Selection(96));
        comboRecord.children.push_back(drop);
        file.controls.push_back(comboRecord);
        root.WriteFile("bitmaps/interface4/ui/lists.ui", file.Bytes());
        helper = std::make_unique<Reporting>(610, "\\bitmaps\\interface4\\UI\\lists.ui");
        window = helper.get();
        ASSERT_EQ(helper->GetControlCount(), 4u);
        // The casts give null if a control is not of the expected class. The check after them is
        // fatal, and a fatal failure in SetUp keeps the test body from running with null pointers.
        list = dynamic_cast<CUIControlListBox*>(helper->GetControl(0));
        tree = dynamic_cast<CUIControlTree*>(helper->GetControl(1));
        combo = dynamic_cast<CUIControlComboBox*>(helper->GetControl(3));
        ASSERT_TRUE(list && tree && combo);
    }
    static UiControlRecord Selection(int width) {
        UiControlRecord box = kit::LayoutControlWithId(6, 0, 0, 0, width, 10);
        for (int i = 0; i < 3; ++i) box.children.push_back(kit::LayoutControlWithId(1, 0, 0, 0, 4, 10));
        return box;
    }
    // A helper window with list and tree reports, as the mail and friend windows mix them in.
    struct Reporting : kit::RecordingHelperWindow, UIHelperReportCtrl, UIHelperReportTreeCtrl {
        // The list and the tree mix-in share method names, so a plain call would be ambiguous. The
        // using lines below settle it for the list version; the tree version has to be called with
        // its class name in front, as the tree report test does.
        Reporting(int id, const char* layout) : kit::RecordingHelperWindow(id, layout) {}
        using UIHelperReportCtrl::AddColumn;
        using UIHelperReportCtrl::ClearReport;
        using UIHelperReportCtrl::GetReport;
    };
    // Press and release happen at the same point, with no mouse move between them, so a click made
    // here cannot turn into a drag.
    void ClickAt(int x, int y) {
        cursor.MoveTo(x, y);
        helper->OnLButtonDown();
        helper->OnLButtonUp();
    }
    std::vector<std::string> Texts() const { return queue.TextsOf(2); }

    // The four pointers after this one refer to the window or to controls inside it and own
    // nothing. As members of the derived fixture they and the window go before the base fixture's
    // fonts and queue.
    std::unique_ptr<Reporting> helper;
    CUIBase* window = nullptr;
    CUIControlListBox* list = nullptr;
    CUIControlTree* tree = nullptr;
    CUIControlComboBox* combo = nullptr;
};

TEST_F(HelperLists, ClicksGoToDropDownsListRowsAndTreeNodesFirst) {
    for (const char* text : {"zero", "one", "two"}) AddListBoxString(window, 0, 13, text);
    combo->AddString("first", 13);
    combo->AddString("second", 13);
    // A row of the list box: the list box call-back with the selected row, one click sound a press.
    const int rowY = list->GetY() + list->GetTopMargin() + (list->GetFontHeight() + 3) + 2;
    // The height is the top margin, one full row (font height plus spacing 3) and 2 pixels more,
    // which lands in row 1, "one".
    ClickAt(40, rowY);
    ASSERT_EQ(helper->Of('l', 0).size(), 1u);
    // Word 4 is the index of the list box and word 6 the row that was hit, which matches the
    // selection checked below.
    EXPECT_EQ(helper->Of('l', 0)[0].record.word[4], 0);
    EXPECT_EQ(helper->Of('l', 0)[0].record.word[5], -1);
    EXPECT_EQ(helper->Of('l', 0)[0].record.word[6], 1);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(sound.Played().size(), 2u);

    // Opened, the drop-down takes a click over the list box.
    ClickAt(95, 15);
    ASSERT_TRUE(combo->IsOpen());
    // The earlier click on the list box is still recorded. Without clearing, the check that the
    // list box got nothing would fail on that old call.
    helper->calls.clear();
    ClickAt(30, 30 + 2);
    EXPECT_FALSE(helper->Of('m', 0).empty());
    EXPECT_TRUE(helper->Of('l', 0).empty());
    EXPECT_EQ(list->GetCurSel(), 1);

    // A tree node: the call-back carries the selected node; a right press is no list or combo event.
    CUITreeItem* node = tree->InsertItem(0, "node", 0, 0);
    ASSERT_NE(node, nullptr);
    helper->calls.clear();
    ClickAt(node->GetX() + 2, node->GetY() + 2);
    ASSERT_EQ(helper->Of('t', 0).size(), 1u);
    EXPECT_EQ(helper->Of('t', 0)[0].record.treeNode, node);
    EXPECT_EQ(helper->Of('t', 0)[0].record.word[5], -1);
    // The point is the one that selected a row with the left button, so the missing call-back
    // comes from the right button and not from a miss.
    cursor.MoveTo(40, rowY);
    helper->calls.clear();
    helper->OnRButtonDown();
    EXPECT_TRUE(helper->Of('l', 4).empty());
}

TEST_F(HelperLists, ListAndTreeHelpers) {
    CUIBase* none = nullptr;
    // Colour index 13 is white; the row keeps the value.
    CUIListBoxItem* row = AddListBoxString(window, 0, 13, "white");
    ASSERT_NE(row, nullptr);
    // The one number passed in lands in both colour and data. The tagged variant below separates
    // them: there data is 77.
    EXPECT_EQ(row->colour, 13);
    EXPECT_EQ(row->data, 13);
    EXPECT_EQ(ListRowColour(row->colour), 0xFFFFFFFFu);
    EXPECT_EQ(AddListBoxString(window, 0, 13, nullptr), nullptr);
    EXPECT_EQ(AddListBoxString(window, 2, 13, "x"), nullptr);
    CUIListBoxItem* tagged = AddListBoxTaggedString(window, 0, 5, 77, "tagged", "tag");
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->extra[0], "tag");
    EXPECT_EQ(tagged->data, 77);
    AddListBoxString(window, 0, 13, "white");
    EXPECT_EQ(GetListBoxCount(window, 0), 3);
    // A wrong kind of control or a null window gives -1, which keeps "no list" apart from a list
    // with 0 rows.
    EXPECT_EQ(GetListBoxCount(window, 1), -1);
    EXPECT_EQ(GetListBoxCount(none, 0), -1);
    // The first of two equal texts goes.
    EXPECT_TRUE(RemoveListBoxString(window, 0, "white"));
    // The rows were "white", "tagged", "white". With "tagged" now in row 0 it must be the first
    // "white" that went.
    ASSERT_EQ(GetListBoxCount(window, 0), 2);
    EXPECT_STREQ(list->GetItemText(0), "tagged");
    EXPECT_STREQ(list->GetItemText(1), "white");
    EXPECT_FALSE(RemoveListBoxString(window, 0, "gone"));
    std::string selected;
    EXPECT_FALSE(GetListBoxSelText(window, 0, selected));
    list->SetCurSel(1);
    EXPECT_TRUE(GetListBoxSelText(window, 0, selected));
    EXPECT_EQ(selected, "white");
    // The value -7 serves as a mark: a call on the button must leave the variable alone, while a
    // call on the list overwrites it.
    int pos = -7;
    GetListBoxScrollPos(window, 2, pos);
    EXPECT_EQ(pos, -7);
    GetListBoxScrollPos(window, 0, pos);
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(ShowListBoxScrollBar(window, 0, false));  // this list has no bar
    // Besides setting font 3 this empties the list, which still held two rows.
    EXPECT_TRUE(InitListBox(window, 0, 3));
    EXPECT_EQ(list->GetFont(), 3);
    EXPECT_EQ(GetListBoxCount(window, 0), 0);
    EXPECT_TRUE(ClearListBox(window, 0));
    EXPECT_FALSE(ClearListBox(window, 1));

    // Trees: clearing sets the font of every tree report and numbers nodes from 1 again.
    tree->InsertItem(0, "a", 0, 0);
    tree->InsertItem(0, "b", 0, 0);
    // The second argument is the control's index, the third the node's id. Ids start at 1, so node
    // "a" is removed and "b" stays.
    EXPECT_TRUE(DeleteTreeItem(window, 1, 1));
    EXPECT_EQ(tree->FindItem(1), nullptr);
    EXPECT_TRUE(ClearTree(window, 1, 7));
    EXPECT_EQ(UIReportTreeCtrl::GetFontIndex(), 7);
    // Nodes "a" and "b" had used ids 1 and 2; without the restart this one would be 3.
    EXPECT_EQ(tree->InsertItem(0, "c", 0, 0)->GetItemId(), 1);
    EXPECT_FALSE(ClearTree(window, 0, 2));
    EXPECT_TRUE(SetTreeScrollPos(window, 1, 0));
    GetTreeScrollPos(window, 1, pos);
    EXPECT_EQ(pos, 0);
    // The font index is static and outlives the test, so a 7 left behind would reach later tests
    // in the same process.
    UIReportTreeCtrl::SetFontIndex(2);
}

TEST_F(HelperLists, ListReportsKeepCellsPerColumnAndDrawThemOverTheRows) {
    EXPECT_FALSE(helper->CreateReportCtrl(window, 1, ""));  // a tree
    // No window given: the helper's own window.
    ASSERT_TRUE(helper->CreateReportCtrl(nullptr, 0, ""));
    // The report named "" exists already, so a second one under that name is refused.
    EXPECT_FALSE(helper->CreateReportCtrl(window, 0, ""));
    // A plain window is no helper window.
    kit::WindowDouble plain(611, nullptr);
    EXPECT_FALSE(helper->CreateReportCtrl(&plain, 0, "plain"));

    EXPECT_TRUE(helper->AddColumn("", 1, "Name", 60));
    EXPECT_TRUE(helper->AddColumn("", 2, "Level", 40));
    // A column key can be used once per report. The refused call changes nothing: column 1 still
    // has width 60 below.
    EXPECT_FALSE(helper->AddColumn("", 1, "Again", 99));
    EXPECT_FALSE(helper->AddColumn("unknown", 3, "x", 10));
    UIReportCtrl* report = helper->GetReport("");
    EXPECT_EQ(report->GetColumn(1)->width, 60);
    // Column 2 begins where column 1 ends, at 0 + 60. The position is worked out when the column
    // is added and is not adjusted later.
    EXPECT_EQ(report->GetColumn(2)->x, 60);
    // A later column with a smaller key starts at 0 over the first.
    EXPECT_TRUE(helper->AddColumn("", 0, "Mark", 10));
    EXPECT_EQ(report->GetColumn(0)->x, 0);
    EXPECT_EQ(report->GetColumn(1)->x, 0);

    // Three cells in column 1 and one in column 2 give three rows.
    for (const char* name : {"ann", "bob", "cid"}) EXPECT_TRUE(helper->AddCell("", 1, name, 1, 13));
    // Cells fill each column from row 0 down on their own count. This is the first cell of column
    // 2, so it joins "ann" in row 0 and the list stays at three rows.
    EXPECT_TRUE(helper->AddCell("", 2, "42", 3, 2));
    EXPECT_FALSE(helper->AddCell("", 9, "x", 1, 13));
    EXPECT_EQ(list->GetCount(), 3);
    // The list's own rows hold just a blank. The cell texts are kept in the report and drawn over
    // the rows, so reading the list does not give them.
    EXPECT_STREQ(list->GetItemText(0), " ");
    EXPECT_TRUE(list->GetItem(0)->selectable);

    helper->Show();
    auto find = [&](const std::string& text) { return Drawn(text); };
    const TextRecord* ann = find("ann");
    const TextRecord* bob = find("bob");
    const TextRecord* level = find("42");
    ASSERT_TRUE(ann && bob && level);
    // The left edge is the list's x plus its left margin of 2 plus the column's x, which is 0 for
    // column 1 and 60 for column 2.
    EXPECT_EQ(ann->rect.left, list->GetX() + 2);
    EXPECT_EQ(ann->rect.right - ann->rect.left, 60);
    EXPECT_EQ(bob->rect.top - ann->rect.top, list->GetFontHeight() + 3);
    EXPECT_EQ(level->rect.left, list->GetX() + 2 + 60);
    EXPECT_EQ(level->rect.top, ann->rect.top);
    EXPECT_EQ(level->colour, ListRowColour(2));

    // After a clear the next cell of each column is row 0 again, with a new blank row.
    helper->ClearReport("");
    EXPECT_EQ(list->GetCount(), 0);
    // Clearing removes the cells but keeps the columns, which is why the next AddCell works
    // without adding column 2 again.
    EXPECT_TRUE(report->GetColumn(1)->cells.empty());
    EXPECT_TRUE(helper->AddCell("", 2, "again", 1, 13));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(report->GetColumn(2)->cells.size(), 1u);
    // Values kept per row go with the clear.
    report->SetRowValue<int>(0, "level", 42);
    ASSERT_NE(report->GetRowValue<int>(0, "level"), nullptr);
    // The value was stored as an int. Asking for another type gives null and not a conversion, so
    // reader and writer must agree on the type.
    EXPECT_EQ(report->GetRowValue<std::string>(0, "level"), nullptr);
    report->Clear();
    EXPECT_EQ(report->GetRowValue<int>(0, "level"), nullptr);
}

TEST_F(HelperLists, TreeReportRowRDrawsOnNodeRPlusOne) {
    ASSERT_TRUE(helper->CreateReportTreeCtrl(window, 1, "quests"));
    EXPECT_FALSE(helper->CreateReportTreeCtrl(window, 0, "list"));
    EXPECT_TRUE(tree->IsFixedItemWidth());
    EXPECT_TRUE(helper->UIHelperReportTreeCtrl::AddColumn("quests", 1, "Title", 120));
    EXPECT_TRUE(helper->UIHelperReportTreeCtrl::AddColumn("quests", 2, "State", 50));
    UIReportTreeCtrl* report = helper->UIHelperReportTreeCtrl::GetReport("quests");
    // 120 + 50.
    EXPECT_EQ(report->GetTotalWidth(), 170);
    // Neither failed call uses up a node id or a row: the first good row below still gets node 1.
    EXPECT_EQ(helper->AddTreeRow(0, "missing", 1, "x", 1, 13, 0, false, false), nullptr);
    EXPECT_EQ(helper->AddTreeRow(0, "quests", 9, "x", 1, 13, 0, false, false), nullptr);
    CUITreeItem* top = helper->AddTreeRow(0, "quests", 1, "Main", 1, 13, 0, false, false);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetItemId(), 1);
    // The new node goes under node 1. Its last two arguments are true, and it comes with a check
    // box that is already ticked.
    CUITreeItem* child = helper->AddTreeRow(top->GetItemId(), "quests", 1, "Step", 1, 13, 0, true, true);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetItemId(), 2);
    ASSERT_NE(child->GetCheckBox(), nullptr);
    EXPECT_TRUE(child->GetCheckBox()->GetCheck());
    // The second column's first cell is row 0: no new node.
    EXPECT_EQ(helper->AddTreeRow(0, "quests", 2, "done", 1, 13, 0, false, false), nullptr);

    helper->Show();
    auto find = [&](const std::string& text) { return Drawn(text); };
    const TextRecord* main = find("Main");
    const TextRecord* step = find("Step");
    const TextRecord* done = find("done");
    // "done" must be drawn although AddTreeRow returned null for it. Null there means that no node
    // was created, since row 0 already had node 1, and not that the text was lost.
    ASSERT_TRUE(main && step && done);
    EXPECT_EQ(main->rect.top, top->GetY());
    EXPECT_EQ(main->rect.left, top->GetX());
    EXPECT_EQ(main->rect.bottom - main->rect.top, 18);
    EXPECT_EQ(step->rect.top, child->GetY());
    // The second column starts 120 to the right of the node, the width of the first.
    EXPECT_EQ(done->rect.left, top->GetX() + 120);

    // Cleared, the tree numbers new rows from node 1 again.
    helper->UIHelperReportTreeCtrl::ClearReport("quests");
    EXPECT_TRUE(tree->GetTopItems().empty());
    // After the clear there is no node for row 0, so this cell of column 2 creates one and returns
    // it, unlike "done" before.
    CUITreeItem* again = helper->AddTreeRow(0, "quests", 2, "new", 1, 13, 0, false, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetItemId(), 1);
}

TEST(ButtonImages, ThreeFilesBecomeTheButtonsImagesUnderFreeIds) {
    kit::UiImages images;
    kit::TargaDesc desc;
    desc.width = desc.height = 8;
    for (const char* name : {"a", "b", "c"}) images.root.WriteFile(std::string("bitmaps/ui/") + name + ".qtx", kit::TargaQtxFile(desc));
    CTamFileSystem files(false, true, (images.root.Path() + "/").c_str(), false);
    const std::string folder = "\\bitmaps\\ui\\";
    EXPECT_TRUE(LoadTextureByName("", folder).IsNull());
    EXPECT_TRUE(LoadTextureByName("missing.qtx", folder).IsNull());
    EXPECT_FALSE(LoadTextureByName("a.qtx", folder).IsNull());

    std::unique_ptr<CUIControlButton> button(kit::Button(20, 20, 0, 0));
    // One file of three is missing, and the button is left alone altogether: the first image keeps
    // its id although "a.qtx" could be loaded. The textures must therefore be in hand before the
    // first child is changed.
    EXPECT_FALSE(SetButtonImages(button.get(), 30, 12, folder, "a.qtx", "missing.qtx", "c.qtx"));
    EXPECT_EQ(static_cast<CUIControlImage*>(button->GetChild(0))->GetImageId(), 100);  // unchanged
    EXPECT_FALSE(SetButtonImages(nullptr, 30, 12, folder, "a.qtx", "b.qtx", "c.qtx"));
    ASSERT_TRUE(SetButtonImages(button.get(), 30, 12, folder, "a.qtx", "b.qtx", "c.qtx"));
    EXPECT_EQ(button->GetWidth(), 30);
    EXPECT_EQ(button->GetHeight(), 12);
    // All three children have to end up with an id of their own that is not 0, the new size and a
    // texture found in the registry.
    for (int i = 0; i < 3; ++i) {
        auto* image = static_cast<CUIControlImage*>(button->GetChild(size_t(i)));
        EXPECT_NE(image->GetImageId(), 0);
        EXPECT_EQ(image->GetWidth(), 30);
        EXPECT_FALSE(images.Registry().GetImageRef(image->GetImageId()).IsNull());
    }
    // The image helper reads the registry through the control at an index.
    CUIBase* none = nullptr;
    EXPECT_TRUE(GetImageRefAt(none, 0).IsNull());
}

// The constructor loads the layout and has no result to return, so a failure shows as a window
// with no controls and as a report.
TEST_F(HelperWindows, ALayoutThatCannotBeReadIsReported) {
    kit::RecordingHelperWindow helper(602, "\\bitmaps\\interface4\\UI\\missing.ui");
    EXPECT_EQ(helper.GetControlCount(), 0u);
    EXPECT_TRUE(reports.Any("Failed!! Ui Load"));
}

}  // namespace
