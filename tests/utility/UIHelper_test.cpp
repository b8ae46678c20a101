/*
 * Drives a recording helper window through the helpers for edit boxes, check boxes, buttons, text
 * boxes and strings, and checks both the results and the callbacks. The fixture writes a
 * five-control layout and a click sound into a temporary data folder; the window tests load that
 * layout and address controls by their place in it, 0 to 4, not by the ids 10 to 14. Mouse tests
 * move the shared cursor first and then call the handlers, which take no position themselves. The
 * string helpers need no window and are tested on their own.
 */
#include "utility/UIHelper.h"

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
#include "utility/UIHelperBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KavelUIHelper;
using kit::UiControlRecord;

// Sets only the fields these layouts vary. What else a control record holds keeps its default, so
// a caption has to be added afterwards, as SetUp does for control 4.
UiControlRecord Record(int type, int id, int x, int y, int w, int h) {
    UiControlRecord c;
    c.type = type;
    c.id = id;
    c.offsetX = x;
    c.offsetY = y;
    c.width = w;
    c.height = h;
    return c;
}

// Members are built in the order they are declared and destroyed in reverse, so root exists before
// sound is given it and outlives it. Keep that order when adding members.
class HelperWindows : public ::testing::Test {
protected:
    void SetUp() override {
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        root.WriteFile("sound/interface/click.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        // Edit boxes 0 and 1, a button 2, a check box 3 and a text box 4.
        kit::UiLayoutFile file;
        file.width = 300;
        file.height = 200;
        file.controls.push_back(Record(7, 10, 10, 10, 100, 20));
        file.controls.push_back(Record(7, 11, 10, 40, 100, 20));
        // The controls do not overlap, so one cursor point hits one control at most. This button
        // covers x 10 to 50 and y 70 to 90, which is why the click tests use (15, 75).
        file.controls.push_back(Record(0, 12, 10, 70, 40, 20));
        file.controls.push_back(Record(5, 13, 10, 100, 20, 20));
        UiControlRecord text = Record(10, 14, 10, 130, 80, 20);
        // push_back copies the record, so the caption must be in place before that call.
        text.text = "caption";
        file.controls.push_back(text);
        // The tests ask for this file as \bitmaps\interface4\UI\helper.ui, so loading has to
        // bridge the leading backslash, the other separators and the upper-case UI.
        root.WriteFile("bitmaps/interface4/ui/helper.ui", file.Bytes());
    }
    // Members are destroyed only after TearDown, so the sound rig stops while its data folder is
    // still there.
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
    ASSERT_EQ(helper.GetControlCount(), 5u);
    // An edit box answers with an empty text even before InitEditBox has been called on it.
    EXPECT_EQ(GetEditText(window, 0), "");
    EXPECT_TRUE(InitEditBox(window, 0, 0, 100, true));
    EXPECT_TRUE(SetEditText(window, 0, "typed"));
    EXPECT_EQ(GetEditText(window, 0), "typed");
    // Index 2 is the button, so the check of the control's kind refuses it; index 9 further down
    // lies past the five controls and is refused by range.
    EXPECT_FALSE(SetEditText(window, 2, "x"));
    EXPECT_FALSE(SetEditText(window, 0, nullptr));
    EXPECT_FALSE(SetEditText(none, 0, "x"));
    EXPECT_FALSE(InitEditBox(window, 9, 0, 10, false));
    EXPECT_TRUE(SetCheck(window, 3, true));
    EXPECT_TRUE(GetCheck(window, 3));
    EXPECT_FALSE(SetCheck(window, 2, true));
    EXPECT_FALSE(GetCheck(window, 99));
    EXPECT_TRUE(SetTextBoxTextAt(window, 4, "new"));
    EXPECT_FALSE(SetTextBoxTextAt(window, 5, "new"));
    EXPECT_TRUE(SetButtonText(window, 2, "no caption child"));
    // The false result does not mean that hiding failed: the next line finds the button both
    // invisible and disabled.
    EXPECT_FALSE(HideControl(window, 2));
    EXPECT_FALSE(helper.GetControl(2)->IsVisible() || helper.GetControl(2)->IsEnabled());
    ShowControl(window, 2);
    EXPECT_TRUE(helper.GetControl(2)->IsVisible());
    EXPECT_EQ(GetControlAt(window, 5), nullptr);

    CUIMgr ui(false);
    // Window 600 exists but was not added to this manager, so it does not count as active; 601
    // does once it has been added and opened.
    EXPECT_FALSE(IsWindowActive(600));
    // Made with new and not deleted here: after AddWindow the test leaves the window's lifetime to
    // the manager.
    auto* owned = new kit::RecordingHelperWindow(601, "\\bitmaps\\interface4\\UI\\helper.ui");
    ui.AddWindow(owned);
    ui.OpenWindow(601, 0);
    EXPECT_TRUE(IsWindowActive(601));
}

TEST_F(HelperWindows, StringHelpers) {
    const std::string ten = StringFormat("%s", "0123456789");
    // A newline is appended to the formatted text, so ten characters come back as eleven.
    EXPECT_EQ(ten.size(), 11u);
    EXPECT_EQ(ten.back(), '\n');
    // Data passed as an argument is never read as a format.
    EXPECT_EQ(StringFormat("%s", "100%d"), "100%d\n");
    const std::string cut = StringFormat("%s", std::string(3000, 'a').c_str());
    // A long text is cut to 2047 characters and the closing newline is lost with the tail, so
    // callers cannot count on the last character being a newline.
    EXPECT_EQ(cut.size(), 2047u);
    EXPECT_EQ(cut.back(), 'a');
    EXPECT_EQ(StringFormat(nullptr), "");
    EXPECT_EQ(EraseAll("xabyab", "ab"), "xy");
    // The search goes on from the place of the removal, not from the start.
    EXPECT_EQ(EraseAll("aabb", "ab"), "ab");
    EXPECT_EQ(EraseAll("keep", ""), "keep");
    EXPECT_TRUE(StringDiffers("a", "b"));
    EXPECT_FALSE(StringDiffers("a", "a"));
    // Shift-JIS "あ" and back; at most 259 bytes.
    EXPECT_EQ(ToUtf8("\x82\xA0"), "\xE3\x81\x82");
    EXPECT_EQ(FromUtf8("\xE3\x81\x82"), "\x82\xA0");
    EXPECT_EQ(ToUtf8(nullptr), "");
    std::string many;
    for (int i = 0; i < 200; ++i) many += "\x82\xA0";
    const std::string utf8 = ToUtf8(many.c_str());
    // 200 characters would need 600 bytes. Within 259 bytes 86 whole characters fit, 86 * 3 = 258,
    // and the last byte stays unused rather than hold part of a character.
    EXPECT_EQ(utf8.size(), 258u);  // whole three-byte characters only
    EXPECT_LE(FromUtf8(ToUtf8(many.c_str()).c_str()).size(), 259u);
}

TEST_F(HelperWindows, ClicksEnterAndDragGiveTypedCallBacks) {
    kit::RecordingHelperWindow helper(600, "\\bitmaps\\interface4\\UI\\helper.ui");
    CUIBase* window = &helper;
    ASSERT_TRUE(InitEditBox(window, 0, 0, 100, true));
    // "IsEnterClear" stored as an INT is ignored: box 1 keeps its text.
    ASSERT_TRUE(helper.GetControl(1)->SetExtraData("IsEnterClear", new CExtraDataINT(1)));
    // Both boxes get the same arguments; the INT entry stored before this call is the only
    // difference, and it is why box 1 still holds "two" at the end while box 0 is emptied.
    ASSERT_TRUE(InitEditBox(window, 1, 0, 100, true));
    // A double click on the button: event 2, no sound.
    cursor.MoveTo(15, 75);
    EXPECT_TRUE(helper.OnLButtonDblClk());
    ASSERT_EQ(helper.Of('b', 2).size(), 1u);
    EXPECT_EQ(helper.Of('b', 2)[0].record.word[4], 2);
    EXPECT_TRUE(sound.Played().empty());
    // A press plays the click.
    EXPECT_TRUE(helper.OnLButtonDown());
    ASSERT_EQ(helper.Of('b', 1).size(), 1u);
    EXPECT_EQ(sound.Played().size(), 1u);

    // Without a drag button the window never moves.
    cursor.MoveTo(15, 75);
    helper.OnLButtonDown();
    // If the button dragged, this move would shift the window by 85 and 75; x has to stay 0.
    cursor.MoveTo(100, 150);
    helper.OnMouseMove();
    EXPECT_EQ(helper.GetX(), 0);
    EXPECT_FALSE(helper.WasDraggedThisFrame());
    // With one, the window follows the cursor while the button is held.
    helper.SetDragButton(2, true);
    cursor.MoveTo(15, 75);
    helper.OnLButtonDown();
    cursor.MoveTo(115, 175);
    helper.OnMouseMove();
    // The window moves by the cursor's travel, not to the cursor: 115 - 15 = 100 and 175 - 75 =
    // 100.
    EXPECT_EQ(helper.GetX(), 100);
    EXPECT_EQ(helper.GetY(), 100);
    EXPECT_TRUE(helper.WasDraggedThisFrame());
    EXPECT_FALSE(helper.Of('b', 9).empty());

    // Two pending Enters take two frames, the lower index first; only BOOL "IsEnterClear" clears.
    auto* first = static_cast<CUIControlEditBox*>(helper.GetControl(0));
    auto* second = static_cast<CUIControlEditBox*>(helper.GetControl(1));
    first->SetText("one");
    second->SetText("two");
    first->GetInput()->m_enterPressed = true;
    second->GetInput()->m_enterPressed = true;
    helper.Update(0.1f);
    ASSERT_EQ(helper.Of('e', 8).size(), 1u);
    EXPECT_EQ(helper.Of('e', 8)[0].index, 0);
    EXPECT_EQ(helper.Of('e', 8)[0].record.text, "one");
    char buffer[EditTextInputClass::kTextSize];
    // The callback above carried "one" although the box is empty now, so the text is taken before
    // the clearing.
    first->GetText(buffer);
    EXPECT_STREQ(buffer, "");
    helper.Update(0.1f);
    ASSERT_EQ(helper.Of('e', 8).size(), 2u);
    EXPECT_EQ(helper.Of('e', 8)[1].index, 1);
    second->GetText(buffer);
    EXPECT_STREQ(buffer, "two");
    // A third update adds no callback: each pending Enter was used up by the frame that reported
    // it.
    helper.Update(0.1f);
    EXPECT_EQ(helper.Of('e', 8).size(), 2u);

}

TEST_F(HelperWindows, ALayoutThatCannotBeReadIsReported) {
    // A failed load leaves a usable window with no controls, so the failure shows only in the
    // engine report.
    kit::RecordingHelperWindow helper(602, "\\bitmaps\\interface4\\UI\\missing.ui");
    EXPECT_EQ(helper.GetControlCount(), 0u);
    EXPECT_TRUE(reports.Any("Failed!! Ui Load"));
}

}  // namespace
