// The chat list box: rows coloured from the chat colour table, the text origin beside the scroll bar,
// outlined rows, and clicks refused while hidden.
#include "Interface3/Chat/UIChatListBox.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "EntityObject/PlayerEntity.h"
#include "Text/ChattingLinkInfo.h"
#include "item/NuvorItemManager.h"
#include "support/ItemKit.h"
#include "support/ScreenPortRecorder.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives CUIChatListBox over a plain list control from the test kit and judges it by the text
// records that drawing leaves in a queue. Rows go into the list, the box draws them, and Rows()
// reads back position, colour and text in drawing order. Clicks, the wheel and link hovering
// depend on the shared cursor, so each test moves it first. The link test also needs the global
// player and the link register, and it empties both before it ends.
class ChatListBox : public ::testing::Test {
protected:
    void SetUp() override {
        list.reset(kit::ListBox(100, 50, 200, 120, 12));
        box = std::make_unique<CUIChatListBox>(list.get());
    }
    std::vector<const TextRecord*> Rows() const { return queue.RecordsOf(2); }

    // Members die in reverse order, so the box goes before the list it points to, and both go
    // before the fonts, the cursor and the queue.
    kit::TextQueue queue;
    kit::CursorState cursor;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    std::unique_ptr<CUIControlListBox> list;
    std::unique_ptr<CUIChatListBox> box;
};

TEST_F(ChatListBox, RowsTakeTheirStyleColourBesideTheBarAndStepByRowHeightPlusFive) {
    ASSERT_EQ(list->GetFont(), 7);
    ASSERT_EQ(list->GetLineSpacing(), 5);
    list->AddString("first", 41);
    list->AddString("second", 2);
    list->AddString("third", 65);
    box->Draw();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const CUIControlScrollBar* bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    // The list stands at (100, 50). Text starts 2 pixels in, then moves right by the bar's offset
    // and width; the top is 50 + 2 = 52.
    EXPECT_EQ(rows[0]->rect.left, 100 + 2 + bar->GetOffsetX() + bar->GetWidth());
    EXPECT_EQ(rows[0]->rect.top, 52);
    EXPECT_EQ(rows[1]->rect.top - rows[0]->rect.top, list->GetFontHeight() + 5);
    // Style 41 is nearly transparent; the rest are the table's opaque colours.
    EXPECT_EQ(rows[0]->colour, 0x0FFF7320u);
    EXPECT_EQ(rows[1]->colour, 0xFFFFFFFFu);
    EXPECT_EQ(rows[2]->colour, 0xFF5CE2A2u);
    // One table serves the chat, the info boxes and the message boxes.
    EXPECT_EQ(TextColour(41), rows[0]->colour);
    EXPECT_EQ(TextColour(66), 0xFFFFFFFFu);

    queue.Clear();
    // With the bar marked as moved, the rows no longer make room for it and only the margin is
    // left: 100 + 2 = 102.
    box->SetScrollBarMoved(true);
    box->Draw();
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows()[0]->rect.left, 102);
}

TEST_F(ChatListBox, AnOutlinedRowIsRingedByItsTwoColoursUnderTheText) {
    list->AddString("ringed", 3);
    CUIListBoxItem* row = list->GetItem(0);
    row->outline = true;
    row->outlineColours[0] = 0xFF112233u;
    row->outlineColours[1] = 0xFF445566u;
    box->Draw();
    const auto rows = Rows();
    // Eight ring copies and the text itself make nine records. The text must come last to lie on
    // top, so the loop stops one short and the last record is checked alone.
    ASSERT_EQ(rows.size(), 9u);
    int sides = 0, corners = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->text, "ringed");
        sides += rows[i]->colour == 0xFF112233u;
        corners += rows[i]->colour == 0xFF445566u;
    }
    EXPECT_EQ(sides, 4);
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(rows.back()->colour, 0xFFFFFF80u);
}

TEST_F(ChatListBox, AHiddenBoxRefusesClicksButScrollsWithTheWheel) {
    for (int i = 0; i < 40; ++i) list->AddString(("line " + std::to_string(i)).c_str(), 2, true);
    // Starting at 20 of 40 rows leaves room both ways, so a wheel step must change the position
    // whichever way it goes.
    list->SetScrollPos(20);
    cursor.MoveTo(list->GetX() + 30, list->GetY() + 10);
    box->SetVisible(false);
    EXPECT_FALSE(box->OnLButtonDown());
    EXPECT_FALSE(box->OnLButtonUp());
    EXPECT_TRUE(box->OnMouseWheel(1));
    EXPECT_NE(list->GetScrollPos(), 20);
    box->Draw();
    EXPECT_FALSE(Rows().empty());
    // Hidden, the bar is not drawn and the rows follow the list's own position.
    EXPECT_EQ(Rows()[0]->text, std::string(list->GetItemText(list->GetScrollPos())));
}

TEST_F(ChatListBox, NoRowsNoDrawingAndANullListDoesNothing) {
    box->Draw();
    EXPECT_TRUE(Rows().empty());
    CUIChatListBox none(nullptr);
    none.Draw();
    EXPECT_FALSE(none.OnMouseWheel(1));
    EXPECT_FALSE(none.OnLButtonDown());
}

// An item link of a row is drawn in its grade colour over its name; the pointer resting on it shows
// the item, for the link's own owner only.
TEST_F(ChatListBox, AnItemLinkIsDrawnOverItsNameAndThePointerOnItShowsTheItem) {
    kit::TempDataRoot root;
    constexpr uint32_t kMount = 0x2B0001;
    std::unique_ptr<NuvorItemManager> items = kit::StartMountItems(root, {{int(kMount)}});
    CPlayer player;
    // The player lives only in this test, so the global pointer is set back to null at the end.
    g_pPlayerEntity = &player;
    kit::ScreenPortRecorder port;
    port.existing.insert(screens::kInfoBoxWindow);
    const std::string name = "[Mount " + std::to_string(kMount) + "]";
    // "see " takes 4 characters and the name 15, so the link record below covers characters 4 to
    // 19 and belongs to owner 3.
    const std::string line = "see " + name + " here";
    list->AddLinkRecord(kit::LinkRecord({{1, 4, uint16_t(4 + name.size()), kMount}}, 3), true, line.c_str());
    list->AddString(line.c_str(), 2);
    box->Draw();
    // Draw gives the whole row and DrawLinks adds one record for the link, hence two records in
    // that order.
    box->DrawLinks(3);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->text, name);
    EXPECT_EQ(rows[1]->rect.left, rows[0]->rect.left + fonts.GetTextWidth("see ", 7));
    EXPECT_EQ(rows[1]->rect.top, rows[0]->rect.top);
    cursor.MoveTo(rows[1]->rect.left + 3, rows[1]->rect.top + 3);
    EXPECT_FALSE(box->HoverLinks(0));  // another tab's link records
    EXPECT_TRUE(port.changes.empty());
    ASSERT_TRUE(box->HoverLinks(3));
    ASSERT_FALSE(port.changes.empty());
    EXPECT_EQ(port.changes.back(), (std::pair<int, int>{screens::kInfoBoxWindow, screens::kInfoTextShown}));
    ASSERT_FALSE(screens::KeptInfoText().lines.empty());
    EXPECT_EQ(screens::KeptInfoText().lines.front().text, "Mount " + std::to_string(kMount));
    // Same row, but over the word "see" before the link starts, so nothing is hit.
    cursor.MoveTo(rows[0]->rect.left + 1, rows[0]->rect.top + 3);
    EXPECT_FALSE(box->HoverLinks(3));
    g_pPlayerEntity = nullptr;
    DeleteAllLinkInfos();
}

}  // namespace
