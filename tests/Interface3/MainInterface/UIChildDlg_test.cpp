#include "Interface3/MainInterface/UIChildDlg.h"

#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "app/state/ContentsManager.h"
#include "tables/TextMgr.h"

#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "platform/KeyboardLayout.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {


struct ChildDialog : ::testing::Test {
    kit::TextInputRig rig;
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    int lineHeight = 0;

    void SetUp() override {
        images.root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        ASSERT_TRUE(images.Add(675, 16, 16));
        lineHeight = fonts.GetFontHeight(7);
    }
    void TearDown() override { plat::SetKeyboardLanguage(0); }
    static void Click(CUIChildDlg& dlg, const CUIControlBase* control, kit::CursorState& cursor) {
        cursor.MoveTo(control->GetX() + 2, control->GetY() + 2);
        dlg.OnLButtonDown();
        dlg.OnLButtonUp();
    }
};

TEST_F(ChildDialog, LongTextWrapsAt400PixelsWithoutSplittingADoubleByteCharacter) {
    std::string text = "a";
    for (int i = 0; i < 40; ++i) text += "\xB0\xA1";  // 6 + 40 x 12 pixels
    CUIChildDlg dlg(134, 100, 100, 32, 32, text.c_str(), 0.0f, true, true, false, false, 32, false, 0);
    ASSERT_TRUE(dlg.IsOpenable());
    ASSERT_EQ(dlg.lines.size(), 2u);
    EXPECT_EQ(dlg.lines[0].text.size(), 65u);  // "a" and 32 characters: 390 pixels
    EXPECT_EQ(dlg.lines[1].text, text.substr(65));
    EXPECT_LE(dlg.GetWidth(), 416);
    EXPECT_EQ(dlg.GetWidth(), 16 + 390);
    // Height: margins, two lines, spacing, then the button row.
    EXPECT_EQ(dlg.GetHeight(), 8 + 2 * (lineHeight + 3) + 8 + 3 + 20 + 8 + 3);
    // Cancel rightmost, OK left of it.
    EXPECT_EQ(dlg.GetControl(1)->GetX(), 100 + dlg.GetWidth() - 66);
    EXPECT_EQ(dlg.GetControl(0)->GetX(), 100 + dlg.GetWidth() - 132);

    // 1024 bytes or more add nothing.
    dlg.SetMessage(std::string(1024, 'x').c_str(), ChildDlgLine::kWarning);
    EXPECT_EQ(dlg.lines.size(), 2u);
    dlg.SetMessage("careful", ChildDlgLine::kWarning);
    EXPECT_EQ(dlg.lines.back().kind, 14);
}

TEST_F(ChildDialog, CancelOnlyIsAsWideAsTheButtonAndAWrongLayoutIsNeverOpened) {
    CUIChildDlg cancel(134, 300, 300, 32, 32, nullptr, 0.0f, false, true, false, false, 32, false, 0);
    EXPECT_EQ(cancel.GetWidth(), 8 + 8 + 60 + 6);
    images.root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout(6));
    CUIChildDlg broken(134, 300, 300, 32, 32, "text", 0.0f, true, true, true, false, 32, false, 0);
    EXPECT_FALSE(broken.IsOpenable());
    EXPECT_TRUE(broken.lines.empty());
    broken.Show();
    EXPECT_EQ(queue.Sprites().QueuedCount(), 0u);
    EXPECT_FALSE(broken.OnLButtonUp());
}

TEST_F(ChildDialog, ButtonsEnterAndThePreset) {
    CUIChildDlg dlg(134, 200, 200, 32, 32, "How many?", 0.0f, true, true, true, true, 19, true, 77);
    dlg.Activate();
    // Keys reach the entry through the keyboard focus: digits only, at most maxLength.
    ASSERT_NE(dlg.GetEdit(), nullptr);
    EXPECT_TRUE(dlg.GetEdit()->HasFocus());
    kit::InputInjector::Type("12ab34567890123456789999");
    EXPECT_EQ(dlg.GetEditText(), "1234567890123456789");
    EXPECT_EQ(dlg.GetEditNumber(), 1234567890123456789LL);

    // The preset writes its number and leaves the result.
    Click(dlg, dlg.GetControl(6), cursor);
    EXPECT_EQ(dlg.GetEditText(), "77");
    EXPECT_EQ(dlg.result, 0);
    // Cancel, then OK.
    Click(dlg, dlg.GetControl(1), cursor);
    EXPECT_EQ(dlg.result, 2);
    EXPECT_EQ(dlg.GetEnteredText(), "77");
    Click(dlg, dlg.GetControl(0), cursor);
    EXPECT_EQ(dlg.result, 1);
    // A click elsewhere resets the result.
    cursor.MoveTo(0, 0);
    EXPECT_FALSE(dlg.OnLButtonUp());
    EXPECT_EQ(dlg.result, 0);

    // The preset's number is selected: typing replaces it. Enter confirms at the next update, once,
    // and gives the keyboard back to the main window.
    kit::InputInjector::Type("5\n");
    dlg.Update(0.1f);
    EXPECT_EQ(dlg.result, 1);
    EXPECT_EQ(dlg.GetEnteredText(), "5");
    dlg.result = 0;
    dlg.Update(0.1f);
    EXPECT_EQ(dlg.result, 0);
    // Keys the main window got reach the entry only when the owner forwards them; a click in the
    // entry gives it the keyboard again.
    kit::InputInjector::Type("9");
    EXPECT_EQ(dlg.GetEditText(), "5");
    EXPECT_TRUE(dlg.OnChar('9', 0));
    EXPECT_TRUE(dlg.OnChar('x', 0));
    EXPECT_EQ(dlg.GetEditText(), "59");
    cursor.MoveTo(dlg.editX + 5, dlg.editY + 5);
    EXPECT_TRUE(dlg.OnLButtonDown());
    EXPECT_FALSE(dlg.OnLButtonUp());
    kit::InputInjector::Type("1");
    EXPECT_EQ(dlg.GetEditText(), "591");
    // Under a Japanese keyboard layout Enter only ends the composition.
    plat::SetKeyboardLanguage(0x0411);
    dlg.Activate();
    kit::InputInjector::Type("\n");
    dlg.Update(0.1f);
    EXPECT_EQ(dlg.result, 0);
    EXPECT_EQ(dlg.GetEnteredText(), "591");
    EXPECT_FLOAT_EQ(dlg.elapsed, 0.3f);

    dlg.ClearEdit();
    EXPECT_EQ(dlg.GetEditNumber(), 0);
    // At most 19 digits are read, and beyond the 64-bit range the number saturates.
    dlg.SetEditText("9223372036854775807123");
    EXPECT_EQ(dlg.GetEditNumber(), INT64_MAX);
    dlg.SetEditText("9999999999999999999");
    EXPECT_EQ(dlg.GetEditNumber(), INT64_MAX);
    dlg.SetEditText("12x4");
    EXPECT_EQ(dlg.GetEditNumber(), 12);
}

TEST_F(ChildDialog, PlacementSnapsAndCentres) {
    CUIChildDlg dlg(134, 5, 760, 32, 32, "x", 0.0f, true, false, false, false, 32, false, 0);
    EXPECT_EQ(dlg.GetX(), 0);
    EXPECT_EQ(dlg.GetY(), g_ScreenHeight - dlg.GetHeight());
    dlg.CenterAtTop();
    EXPECT_EQ(dlg.GetY(), 200);
    EXPECT_EQ(dlg.GetX(), g_ScreenWidth / 2 - dlg.GetWidth() / 2);
    dlg.CenterOnScreen();
    EXPECT_EQ(dlg.GetY(), g_ScreenHeight / 2 - dlg.GetHeight() / 2);
    // The frame follows the dialog and draws its pieces.
    dlg.Show();
    EXPECT_GT(queue.Sprites().QueuedCount(), 9u);
}

}  // namespace

#include "Interface3/MainInterface/UIItemCountInput.h"

namespace {

TEST_F(ChildDialog, CountInputReadsOkAndCancelValues) {
    CUIItemCountInput input(nullptr, 0, 0, 32, 32, 19, false, 0);
    input.ShowAtCursor("How many?");
    kit::InputInjector::Type("12345678901234567890");
    EXPECT_EQ(input.GetDialog()->GetEditText().size(), 19u);
    // Enter confirms at the next update.
    kit::InputInjector::Type("\n");
    input.Update(0.05f);
    EXPECT_EQ(input.GetResult(), 1);
    EXPECT_EQ(input.okValue, 1234567890123456789LL);
    EXPECT_EQ(input.cancelValue, 0);

    // Near the bottom-right corner the whole input stays on the screen; Cancel fills cancelValue.
    cursor.MoveTo(1020, 765);
    input.ShowAtCursor("Again");
    EXPECT_EQ(input.GetResult(), 0);
    EXPECT_EQ(input.GetX() + input.GetWidth(), g_ScreenWidth);
    EXPECT_EQ(input.GetY() + input.GetHeight(), g_ScreenHeight);
    EXPECT_EQ(input.tipX, input.GetX() - 10);
    input.SetNumber(42);
    const CUIControlBase* cancel = input.GetDialog()->GetControl(1);
    cursor.MoveTo(cancel->GetX() + 2, cancel->GetY() + 2);
    EXPECT_TRUE(input.OnLButtonDown());
    EXPECT_TRUE(input.OnLButtonUp());
    EXPECT_EQ(input.GetResult(), 2);
    EXPECT_EQ(input.cancelValue, 42);
    EXPECT_EQ(input.okValue, 0);
}

TEST_F(ChildDialog, AMoneyCountSpellsTheTypedAmountBelowTheInput) {
    CContentsManager contents;
    contents.RegisterContent(CMoneyExplain::kContent, 1, TAG_0_0_0_0, -1);
    CTextMgr texts("/nonexistent-money-texts");
    texts.AddTextRecord(4900, "d1d2d3d4d5d6d7d8d9", "", "", 0.0f);
    texts.AddTextRecord(4901, "p1p2p3", "", "", 0.0f);
    texts.AddTextRecord(4902, "g1g2g3g4g5g6g7g8g9", "", "", 0.0f);
    texts.AddTextRecord(205, "gold", "", "", 0.0f);
    CUIToolTipBox tip;
    CUIItemCountInput input(nullptr, 0, 0, 32, 32, 19, false, 0);
    input.ShowAtCursor("How much?");
    input.SetOptions(0, true, 0, 0, 0, 0, 0);
    input.SetNumber(7);
    input.Show();
    ASSERT_EQ(tip.Lines().size(), 1u);
    EXPECT_EQ(tip.Lines()[0].text, "d7 gold");
    EXPECT_TRUE(tip.IsActive());
    // A count of items spells nothing.
    CMoneyExplain::HideAmountTip();
    input.ShowAtCursor("How many?");
    input.SetNumber(7);
    input.Show();
    EXPECT_FALSE(tip.IsActive());
}

}  // namespace
