/*
 * Drives the interface controls directly: a test builds a control, places it, moves the kit's
 * cursor and calls the mouse handlers that the interface would call. The outcome is read from the
 * handler's return value, from the control's own state, or from the text and sprite records that
 * Show puts on layer 2 of the queue. Handlers look at the cursor's position at the moment of the
 * call, so each MoveTo has to come before the handler it is meant for. The queue gathers records
 * over several Show calls, so a test that counts them clears it in between.
 */
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "platform/gfx/RenderDevice.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "utility/ExtraData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KavelUIHelper;

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory is reset before FontClass is built from its Make function, which is why the
        // fonts are created here and not where the member is declared.
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
    }
    kit::MessageBoxRecorder boxes;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    std::unique_ptr<FontClass> fonts;
};

// The rectangle is position plus size, with the right and bottom edges outside: 10 + 30 = 40 and
// 20 + 40 = 60 miss, while (39, 59) is the last point that hits.
TEST_F(Controls, BaseHitTestVisibilityAndExtraData) {
    CUIControlBox box;
    box.SetRect(10, 20, 30, 40);
    EXPECT_TRUE(box.HitTest(10, 20));
    EXPECT_FALSE(box.HitTest(40, 30));
    EXPECT_FALSE(box.HitTest(20, 60));
    EXPECT_TRUE(box.HitTest(39, 59));

    CUIControlBase* child = kit::Image(5, 5, 0, 0, 1);
    CUIControlBase* grandChild = kit::Image(5, 5, 0, 0, 1);
    child->AddChild(grandChild);
    box.AddChild(child);
    box.AddChild(kit::TextBox(5, 5, 0, 0, "t"));
    // The grandchild is hidden on its own first. Showing the box later makes it visible again, so
    // SetVisible overwrites the flag of the whole subtree and does not remember what was hidden
    // separately.
    grandChild->SetVisible(false);
    box.SetVisible(false);
    EXPECT_FALSE(child->IsVisible());
    box.SetVisible(true);
    EXPECT_TRUE(grandChild->IsVisible());
    EXPECT_EQ(box.GetChildImageId(0), 1);
    // The second child is a text box, which has no image, so its image id reads as 0; an index
    // past the last child gives null.
    EXPECT_EQ(box.GetChildImageId(1), 0);
    EXPECT_EQ(box.GetChild(5), nullptr);
    EXPECT_EQ(box.FindEditBoxId(&box), -1);

    auto* first = new CExtraDataBOOL(1);
    auto* second = new CExtraDataBOOL(0);
    EXPECT_TRUE(box.SetExtraData("IsEnterClear", first));
    // A name that is already taken is refused and the first value stays. The refused value still
    // belongs to the caller, which is why the test deletes it itself.
    EXPECT_FALSE(box.SetExtraData("IsEnterClear", second));
    delete second;
    EXPECT_EQ(As<CExtraDataBOOL>(box.GetExtraData("IsEnterClear"))->Get(), 1);
    // As checks the kind of the stored value: asking for an INT where a BOOL is kept gives null,
    // not a converted number.
    EXPECT_EQ(As<CExtraDataINT>(box.GetExtraData("IsEnterClear")), nullptr);
    EXPECT_EQ(box.GetExtraData("other"), nullptr);

    cursor.MoveTo(12, 22);
    EXPECT_TRUE(box.IsMouseOver());
    box.SetEnabled(false);
    EXPECT_FALSE(box.IsMouseOver());
}

// Counts refills rather than cells. The loop allocates until the refill count changes, so the
// value that caused the change is already the first cell of a fresh block.
TEST_F(Controls, ExtraDataCellsComeFromPerKindFreeLists) {
    ExtraDataFreeList& list = CExtraDataUINT::List();
    const int before = list.Refills();
    std::vector<CExtraData*> values;
    // Whatever is left of an earlier refill is used up first.
    while (list.Refills() == before || values.empty()) values.push_back(new CExtraDataUINT(1));
    const int refill = list.Refills();
    // Starts at 1 because one cell of the block is already in use: 1 + 256 = 257 values, and the
    // count must not move until the next one.
    for (int i = 1; i < 257; ++i) values.push_back(new CExtraDataUINT(uint32_t(i)));
    EXPECT_EQ(list.Refills(), refill);  // 257 values from one refill
    values.push_back(new CExtraDataUINT(258));
    EXPECT_EQ(list.Refills(), refill + 1);  // the 258th takes the second
    CExtraData* last = values.back();
    values.pop_back();
    delete last;
    CExtraData* again = new CExtraDataUINT(7);
    EXPECT_EQ(again, last);  // last in, first out
    values.push_back(again);
    auto* text = new CExtraDataString("copied");
    EXPECT_EQ(text->Get(), "copied");
    delete text;
    for (CExtraData* v : values) delete v;
}

// At width 78 the limit is 78 - 18 = 60, ten characters of 6 pixels. Nine letters are kept and
// three dots added, 72 pixels in all: over the limit, but still inside the box.
TEST_F(Controls, TextBoxShortensAtWidthLessEighteen) {
    CUIControlTextBox box;
    box.SetRect(0, 0, 78, 20);  // limit 60: ten narrow characters
    box.SetShorten(true);
    box.SetText("abcdefghijklmnop");
    EXPECT_EQ(box.GetDisplayText(), "abcdefghi...");
    // Widening the box does not work the display text out again, and neither does setting an equal
    // text. Only a different text does, so the short form survives at width 200.
    box.SetRect(0, 0, 200, 20);
    box.SetText("abcdefghijklmnop");  // the same text keeps its display text
    EXPECT_EQ(box.GetDisplayText(), "abcdefghi...");
    box.SetText("short");
    EXPECT_EQ(box.GetDisplayText(), "short");
    CUIControlTextBox narrow;
    // Width 18 leaves a limit of 0, where no letter could stay; the text is then kept whole
    // instead of being cut to dots.
    narrow.SetRect(0, 0, 18, 20);
    narrow.SetShorten(true);
    narrow.SetText("a long text that does not fit");
    EXPECT_EQ(narrow.GetDisplayText(), "a long text that does not fit");
    // With shortening off the display text stays empty and Show draws the full text, even though
    // it is wider than the box.
    CUIControlTextBox off;
    off.SetRect(0, 0, 30, 20);
    off.SetText("a long text");
    EXPECT_EQ(off.GetDisplayText(), "");
    off.Show();
    EXPECT_EQ(queue.TextsOf(2), std::vector<std::string>{"a long text"});
}

TEST_F(Controls, TextBoxDrawsPlainTextAndTheIdOverlay) {
    CUIControlTextBox box;
    box.SetRect(10, 50, 100, 20);
    // The percent signs prove that the text is queued as it stands and is not taken as a format
    // string.
    box.SetText("100% %s");
    box.SetTextId(1234);
    box.SetAlignment(12);
    EXPECT_EQ(box.GetAlignment(), 3);
    box.Show();
    EXPECT_EQ(queue.TextsOf(2), std::vector<std::string>{"100% %s"});
    queue.Clear();
    vars.SetVariable("SHOW_UI_TEXT_INDEX", "1");
    box.Show();
    ASSERT_EQ(queue.TextsOf(2), (std::vector<std::string>{"100% %s", "[1234]"}));
    const TextRecord* overlay = queue.Texts().QueuedTexts(2)[1];
    // The id overlay is a strip 12 high that ends where the box begins: 50 - 12 = 38 to 50.
    EXPECT_EQ(overlay->rect.top, 38);
    EXPECT_EQ(overlay->rect.bottom, 50);
    EXPECT_EQ(overlay->colour, 0xB4FF0000u);
    EXPECT_EQ(overlay->font, fonts->GetFont(2));
}

// Follows the press flag through the handlers: a press sets it, moving out drops it, and coming
// back only hovers. OnLButtonUp reports a click only while the flag is set, whereas
// OnLButtonRelease does not ask for it.
TEST_F(Controls, ButtonClicksAndItsRules) {
    std::unique_ptr<CUIControlButton> button(kit::Button(40, 20, 0, 0, kit::TextBox(40, 20, 0, 0, "OK 5%")));
    kit::Place(*button, 100, 100);
    EXPECT_TRUE(button->CheckIntegrity());
    // Press inside, move out, back in, release: no click.
    cursor.MoveTo(110, 110);
    EXPECT_TRUE(button->OnLButtonDown());
    cursor.MoveTo(300, 300);
    EXPECT_FALSE(button->OnMouseMove());
    EXPECT_FALSE(button->IsPressed());
    cursor.MoveTo(110, 110);
    EXPECT_TRUE(button->OnMouseMove());
    EXPECT_FALSE(button->OnLButtonUp());
    // A real click; a release onto it needs no press.
    EXPECT_TRUE(button->OnLButtonDown());
    EXPECT_TRUE(button->OnLButtonUp());
    EXPECT_TRUE(button->OnLButtonRelease());
    EXPECT_FALSE(button->OnLButtonUp());
    // A hidden or disabled button ignores everything.
    button->OnLButtonDown();
    // Disabling does not drop a press under way. The release is ignored, so the button still
    // counts as pressed once enabled, until ResetState clears it.
    button->SetEnabled(false);
    EXPECT_FALSE(button->OnLButtonUp());
    EXPECT_TRUE(button->IsPressed());
    button->SetEnabled(true);
    button->ResetState();
    // The interface already took the click: no hover.
    cursor.Mouse().interfaceTookClick = 1;
    EXPECT_FALSE(button->OnMouseMove());
    cursor.Mouse().interfaceTookClick = 0;

    // Pressed: image 2, caption one pixel right and down, drawn as text.
    button->OnLButtonDown();
    button->Show();
    EXPECT_EQ(button->GetShownImage(), 2);
    ASSERT_EQ(queue.TextsOf(2), std::vector<std::string>{"OK 5%"});
    EXPECT_EQ(queue.Texts().QueuedTexts(2)[0]->rect.left, 101);
    EXPECT_EQ(queue.Texts().QueuedTexts(2)[0]->rect.top, 101);
    // The one-pixel shift exists only in the queued record; the caption itself stays at 100, so
    // repeated drawing cannot make it creep.
    EXPECT_EQ(button->GetCaption()->GetX(), 100);
    button->ResetState();
    button->SetHighlight(true);
    cursor.MoveTo(0, 0);
    button->Show();
    EXPECT_EQ(button->GetShownImage(), 1);

    // A button needs three images, and a fourth child must not be another image; with a caption as
    // the fourth, as in the button above, it passes.
    CUIControlButton three;
    for (int i = 0; i < 3; ++i) three.AddChild(kit::Image(1, 1, 0, 0, i));
    EXPECT_TRUE(three.CheckIntegrity());
    three.AddChild(kit::Image(1, 1, 0, 0, 4));
    EXPECT_FALSE(three.CheckIntegrity());
    CUIControlButton one;
    one.AddChild(kit::Image(1, 1, 0, 0, 1));
    EXPECT_FALSE(one.CheckIntegrity());

    std::unique_ptr<CUIControlButton> copy(CUIControlButton::Clone(*button));
    EXPECT_EQ(copy->GetChildCount(), 4u);
    // The original is highlighted at this point, so the clone copies the children but not that
    // state.
    EXPECT_FALSE(copy->IsHighlight());
}

// Each complete press and release flips the mark: two clicks bring it back to off, the third
// leaves it on. Disabling blocks the press but keeps the mark.
TEST_F(Controls, CheckBoxFlipsOnClicks) {
    CUIControlCheckBox box;
    for (int i = 0; i < 4; ++i) box.AddChild(kit::Image(10, 10, 0, 0, i));
    box.SetRect(0, 0, 10, 10);
    EXPECT_TRUE(box.CheckIntegrity());
    cursor.MoveTo(5, 5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(box.OnLButtonDown());
        EXPECT_TRUE(box.OnLButtonUp());
    }
    EXPECT_FALSE(box.GetCheck());
    box.OnLButtonDown();
    box.OnLButtonUp();
    EXPECT_TRUE(box.GetCheck());
    box.SetEnabled(false);
    EXPECT_FALSE(box.OnLButtonDown());
    EXPECT_TRUE(box.GetCheck());
}

TEST_F(Controls, ScrollBarRangesAndThumb) {
    std::unique_ptr<CUIControlScrollBar> bar(kit::ScrollBar(true, 0, 0, 16, 200, 16, 8));
    // The arguments are minimum, maximum, page and position. A page as large as the range leaves
    // nothing to scroll: position 5 becomes 0 and the thumb fills the track between the two
    // 16-pixel arrows.
    bar->SetRange(0, 10, 10, 5);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_EQ(bar->GetMaxPos(), 0);
    EXPECT_EQ(bar->GetThumb()->GetHeight(), 200 - 32);

    // The last position is the maximum less a page, 100 - 10 = 90, so the 200 asked for is cut to
    // that.
    bar->SetRange(0, 100, 10, 200);
    EXPECT_EQ(bar->GetPos(), 90);
    // Touching the second arrow one pixel short.
    EXPECT_EQ(bar->GetThumb()->GetY() + bar->GetThumb()->GetHeight(), 200 - 16 - 1);
    // Positive amounts go back towards the start, for the wheel as for Step: 90 - 3 = 87, and
    // Step(-1) then moves forward to 88.
    EXPECT_TRUE(bar->OnMouseWheel(3));
    EXPECT_EQ(bar->GetPos(), 87);
    bar->Step(-1);
    EXPECT_EQ(bar->GetPos(), 88);

    // Pieces as long as the track disable the bar; it ignores presses and the wheel.
    std::unique_ptr<CUIControlScrollBar> small(kit::ScrollBar(true, 0, 0, 16, 60, 16, 14));
    // The track is 60 - 2 x 16 = 28 pixels, which two pieces of 14 fill completely, so the thumb
    // has no room to move.
    small->SetRange(0, 100, 10, 0);
    EXPECT_FALSE(small->IsEnabled());
    EXPECT_FALSE(small->OnMouseWheel(1));
    cursor.MoveTo(5, 30);
    EXPECT_FALSE(small->OnLButtonDown());

    // Pressing the track below the thumb pages forward.
    bar->SetRange(0, 100, 10, 0);
    cursor.MoveTo(5, 150);
    EXPECT_TRUE(bar->OnLButtonDown());
    EXPECT_EQ(bar->GetPos(), 10);
    bar->OnLButtonUp();
}

// The slider finds its parts by the order of its children: track image, decrease button, increase
// button, knob. Values beyond the range are cut to its end, so 9 becomes 5.
TEST_F(Controls, SliderValuesAndADegenerateTrack) {
    CUIControlSlider slider;
    slider.AddChild(kit::Image(100, 10, 0, 0, 1));
    slider.AddChild(kit::Button(10, 10, 0, 0));
    slider.AddChild(kit::Button(10, 10, 90, 0));
    slider.AddChild(kit::Button(10, 10, 40, 0));
    kit::Place(slider, 0, 0);
    slider.SetRange(0, 5);
    slider.SetValue(9);
    EXPECT_EQ(slider.GetValue(), 5);
    cursor.MoveTo(95, 5);
    EXPECT_TRUE(slider.OnLButtonDown());
    EXPECT_TRUE(slider.OnLButtonUp());  // the increase button at the maximum
    EXPECT_EQ(slider.GetValue(), 5);

    // Knob as wide as the track: no drag, no division by zero.
    CUIControlSlider flat;
    flat.AddChild(kit::Image(10, 10, 0, 0, 1));
    flat.AddChild(kit::Button(10, 10, 0, 0));
    flat.AddChild(kit::Button(10, 10, 0, 0));
    flat.AddChild(kit::Button(10, 10, 0, 0));
    kit::Place(flat, 0, 0);
    flat.SetRange(0, 10);
    flat.SetValue(3);
    cursor.MoveTo(5, 5);
    auto* knob = dynamic_cast<CUIControlButton*>(flat.GetChild(3));
    // The knob is pressed directly because all three buttons lie on the same spot here, and a
    // press through the slider could land on another one.
    knob->OnLButtonDown();
    cursor.MoveTo(8, 5);
    EXPECT_FALSE(flat.OnMouseMove());
    EXPECT_EQ(flat.GetValue(), 3);
}

TEST_F(Controls, AHoveredButtonShowsItsTooltipAtTheCursor) {
    CUIToolTipBox tip;
    std::unique_ptr<CUIControlButton> button(kit::Button(40, 20, 0, 0));
    kit::Place(*button, 10, 10);
    button->SetTooltip("Close the window", 7);
    cursor.MoveTo(15, 16);
    // The move marks the button as hovered; Show then fills the tool tip box.
    EXPECT_TRUE(button->OnMouseMove());
    button->Show();
    button->Show();  // shown again: the box starts over
    ASSERT_EQ(tip.Lines().size(), 1u);
    EXPECT_EQ(tip.Lines()[0].text, "Close the window");
    EXPECT_EQ(tip.Lines()[0].colour, 13);
    EXPECT_TRUE(tip.IsActive());
    // Above the cursor, kept on the screen.
    EXPECT_EQ(tip.GetX(), 15);
    // The cursor is at y 16, too near the top for the box to fit above it, so its top is held at
    // 0.
    EXPECT_EQ(tip.GetY(), 0);

    tip.Deactivate();
    button->SetTooltipOn(false);
    // No move has come since, so the button is still hovered; the switch alone keeps this Show
    // from filling the box again.
    button->Show();
    EXPECT_TRUE(tip.Lines().empty());
    // Highlighted with the cursor away: the hover image, no tool tip.
    button->SetTooltipOn(true);
    cursor.MoveTo(100, 100);
    // The move with the cursor outside ends the hover, so that the highlight alone selects image
    // 1.
    button->OnMouseMove();
    button->SetHighlight(true);
    button->Show();
    EXPECT_EQ(button->GetShownImage(), 1);
    EXPECT_TRUE(tip.Lines().empty());
    queue.Clear();
}

TEST_F(Controls, ImagesDrawTheirTopLeftOnLayerTwo) {
    kit::UiImages images;
    ASSERT_TRUE(images.Add(7, 64, 64));
    EXPECT_FALSE(images.Add(7, 32, 32));
    std::unique_ptr<CUIControlImage> image(kit::Image(20, 10, 0, 0, 7));
    image->SetPosition(5, 6);
    image->Show();
    ASSERT_EQ(queue.Sprites().Queued(2).size(), 1u);
    const NuvorSpriteRecord s = queue.Sprites().Queued(2)[0];
    // The 64 x 64 picture is cut to the control's 20 x 10 and not scaled down to it.
    EXPECT_EQ(s.source.right, 20);
    EXPECT_EQ(s.source.bottom, 10);
    EXPECT_EQ(s.x, 5.0f);
    // Id 8 is not registered: Show queues nothing, and the one sprite counted is still the earlier
    // one.
    image->SetImageId(8);
    image->Show();
    EXPECT_EQ(queue.Sprites().QueuedCount(), 1u);
    cursor.MoveTo(6, 7);
    EXPECT_TRUE(image->OnMouseMove());
    image->SetVisible(false);
    EXPECT_FALSE(image->OnMouseMove());
    // The queue belongs to the fixture and outlives the local picture registry, so its sprites are
    // dropped while the registry still exists.
    queue.Clear();
}

// An image control keeps its picture's handle between frames, yet draws what its id names now: an id
// registered after a frame looked for it, another id, no registry, and a new registry's picture.
TEST_F(Controls, AnImageDrawsWhatItsIdNamesInTheRegistryOfTheMoment) {
    // Held by pointer so that the registry can be destroyed and replaced while the same control
    // lives on.
    auto images = std::make_unique<kit::UiImages>();
    ASSERT_TRUE(images->Add(8, 32, 16));
    std::unique_ptr<CUIControlImage> image(kit::Image(20, 10, 0, 0, 9));
    // This failed lookup must not be remembered, or the picture added under id 9 on the next line
    // would never appear.
    EXPECT_EQ(image->Texture(), nullptr);
    ASSERT_TRUE(images->Add(9, 16, 16));
    ASSERT_NE(image->Texture(), nullptr);
    EXPECT_EQ(image->Texture()->Width(), 16u);
    image->SetImageId(8);
    ASSERT_NE(image->Texture(), nullptr);
    EXPECT_EQ(image->Texture()->Width(), 32u);
    images.reset();
    EXPECT_EQ(image->Texture(), nullptr);
    images = std::make_unique<kit::UiImages>();
    // Same id as in the first registry but 128 wide instead of 32, so a handle kept from the old
    // one would show up in the width.
    ASSERT_TRUE(images->Add(8, 128, 8));
    ASSERT_NE(image->Texture(), nullptr);
    EXPECT_EQ(image->Texture()->Width(), 128u);
}

}  // namespace
