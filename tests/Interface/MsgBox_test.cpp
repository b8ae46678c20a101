/*
 * Drives the message box manager and the boxes it opens against a text table written to a
 * temporary folder and a font of fixed width. Most tests open boxes through the manager, then read
 * back its list, the lines of a box, its result or the quit countdown. The frame tests also write
 * a box layout and inspect what a render pass queued. The quit countdown, the chosen server and
 * the frame creators outlive a single test, so whoever changes them has to put them back.
 */
#include "Frame/DocFrameManager.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds a row's text from its id, so an expected line such as T(97) names the table row it must
// come from and a wrong row shows as a mismatch.
std::string T(int id) { return "T" + std::to_string(id); }

// Gives each test fresh tables, fonts and an empty manager. A row id left out of the list in SetUp
// is a missing text to the code under test, and some cases depend on that.
class MsgBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {1, 97, 20005, 20025, 20026, 1700009, 1700010, 1700021, 1700025, 1900025})
            text.Add().Set("ID", id).Set("Text", T(id));
        text.WriteTo(root, "data/Text.bin");
        kit::RecordFileBuilder ui(UITextTableLayout());
        ui.Add().Set("ID", 1).Set("Text", "OK");
        ui.WriteTo(root, "data/UIText.bin");
        // Constructed only after both table files are on disk in that folder.
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        // Both globals are set here because an earlier test may have left them changed: OK on a
        // critical box starts the countdown, and the gate frame test picks a server kind.
        g_QuitCountdown = 0;
        ClientLoginInfo.ChosenServer = CServerItem{};
    }
    void TearDown() override { g_QuitCountdown = 0; }
    // Copies only the text of each line, top to bottom, so that whole boxes can be compared with a
    // list of strings.
    static std::vector<std::string> Lines(const CUIMsgBox& box) {
        std::vector<std::string> lines;
        for (const MsgBoxLine& line : box.GetLines()) lines.push_back(line.text);
        return lines;
    }

    // Members are destroyed in reverse order: the boxes go before the fonts and texts, and the
    // folder goes last.
    kit::TempDataRoot root;
    CVariableManagerClass vars;
    std::unique_ptr<CTextMgr> texts;
    std::unique_ptr<FontClass> fonts;
    CUIMsgBoxMgr boxes;
};

TEST_F(MsgBoxes, LongTextsWrapAtFourHundredPixelsAndSizeTheBox) {
    // Each character is 6 pixels wide: 66 of them make 396 and 67 make 402. A first line that
    // reaches 400 therefore holds at least 67 characters and leaves at most 50 for the second.
    const std::string text(117, 'w');  // 702 pixels in the fixed font
    CUIMsgBox* box = boxes.ShowMsgBox(277, 1, 0, 0, 400, 100, 100, 100, text.c_str(), false, false);
    ASSERT_NE(box, nullptr);
    const auto lines = Lines(*box);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + lines[1], text);
    EXPECT_GE(fonts->GetTextWidth(lines[0].c_str(), 2), 400);  // the font's fitting reaches the limit
    // The wrap limit of 400 plus 16 pixels for the sides.
    EXPECT_EQ(box->GetWidth(), 416);
    EXPECT_EQ(box->GetHeight(), 2 * CUIMsgBox::LineHeight() + 19);
    // Texts of 1024 bytes or more add nothing.
    box->AddTextLine(std::string(1024, 'x'), 13);
    // Exactly 1024 bytes is already too long, so the count stays at the two wrapped lines.
    EXPECT_EQ(box->GetLines().size(), 2u);
}

TEST_F(MsgBoxes, UniqueKindsOpenOnceAndActiveBoxesAreNotIdle) {
    EXPECT_TRUE(boxes.AreAllBoxesIdle());
    EXPECT_NE(boxes.ShowMsgBox(277, 26, 0, 0, 0, 0, 0, 0, "a", true, false), nullptr);
    // Kind 26 is refused with null while one is open, even though the text differs; kind 5 below
    // opens twice.
    EXPECT_EQ(boxes.ShowMsgBox(277, 26, 0, 0, 0, 0, 0, 0, "b", true, false), nullptr);
    EXPECT_NE(boxes.ShowMsgBox(277, 5, 0, 0, 0, 0, 0, 0, "c", true, false), nullptr);
    EXPECT_NE(boxes.ShowMsgBox(277, 5, 0, 0, 0, 0, 0, 0, "d", true, false), nullptr);
    EXPECT_EQ(boxes.GetBoxes().size(), 3u);
    EXPECT_FALSE(boxes.AreAllBoxesIdle());
    // Two kind 5 boxes stand, and this call with false takes one of them: 3 boxes become 2.
    boxes.CloseBoxes(277, 5, false);
    EXPECT_EQ(boxes.GetBoxes().size(), 2u);
    EXPECT_FALSE(boxes.IsBlocking());
    // Kinds 26 and 5 left the manager not blocking; adding this box of kind 33 turns it blocking.
    boxes.ShowMsgBox(277, 33, 0, 0, 0, 0, 0, 0, "quit?", true, true);
    EXPECT_TRUE(boxes.IsBlocking());
    boxes.CloseAllBoxes();
    EXPECT_TRUE(boxes.AreAllBoxesIdle());
}

// A server repeating an error or a refusal stacks no box: the one saying it for the same owner stands
// (60,000 repeated gate errors held as many boxes and a record each); another text, another owner or
// a box already answered opens a new one.
TEST_F(MsgBoxes, TheSameBoxForTheSameOwnerOpensOnce) {
    CUIMsgBox* first = boxes.ShowMsgBox(277, 9, 0, 0, 0, 0, 0, 0, "The server is full.", true, false, 4.0f);
    ASSERT_NE(first, nullptr);
    // A repeat hands back the standing box instead of null, so the caller still gets a box to work
    // with.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(boxes.ShowMsgBox(277, 9, 0, 0, 0, 0, 0, 0, "The server is full.", true, false, 4.0f), first);
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
    // Each of these three calls changes one thing: the text, the third argument, or the first.
    // Together with the first box that makes 4.
    EXPECT_NE(boxes.ShowMsgBox(277, 9, 0, 0, 0, 0, 0, 0, "The account is in use.", true, false, 4.0f), first);
    EXPECT_NE(boxes.ShowMsgBox(277, 9, 7, 0, 0, 0, 0, 0, "The server is full.", true, false, 4.0f), first);
    EXPECT_NE(boxes.ShowMsgBox(278, 9, 0, 0, 0, 0, 0, 0, "The server is full.", true, false, 4.0f), first);
    EXPECT_EQ(boxes.GetBoxes().size(), 4u);
    // The answered box stays in the list until the next update, yet it no longer stands in for a
    // repeat of itself.
    first->OnResult(1);
    EXPECT_NE(boxes.ShowMsgBox(277, 9, 0, 0, 0, 0, 0, 0, "The server is full.", true, false, 4.0f), first);
}

TEST_F(MsgBoxes, TimeoutsAndAnswersCloseOnTheManagersUpdate) {
    CUIMsgBox* timed = boxes.ShowMsgBox(277, 5, 0, 0, 0, 0, 0, 0, "t", true, false, 5.0f);
    CUIMsgBox* answered = boxes.ShowMsgBox(277, 6, 0, 0, 0, 0, 0, 0, "a", true, false);
    answered->OnResult(1);  // answered by a feature: closes at the next update
    // The answered box goes in this update. The timed one stays, because its 5 seconds are reached
    // but not yet exceeded.
    boxes.Update(5.0f);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].get(), timed);
    // Now 5.5 seconds have passed, which is over the limit, so the last box closes.
    boxes.Update(0.5f);
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(MsgBoxes, WebLoginErrorsByCode) {
    // This code puts two table rows on separate lines, while -7 below gives one row with the code
    // appended in brackets.
    CUIMsgBox* twoLines = boxes.ShowWebLoginError(-301);
    ASSERT_NE(twoLines, nullptr);
    EXPECT_EQ(twoLines->GetKind(), 73);
    EXPECT_EQ(Lines(*twoLines), (std::vector<std::string>{T(20025), T(20026)}));
    EXPECT_TRUE(twoLines->IsOkShown());
    EXPECT_FALSE(twoLines->IsCancelShown());
    CUIMsgBox* other = boxes.ShowWebLoginError(-7);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Lines(*other), std::vector<std::string>{T(20005) + "(-7)"});
    // A row whose text is missing from the tables shows nothing.
    EXPECT_EQ(boxes.ShowWebLoginError(-1), nullptr);
}

TEST_F(MsgBoxes, CriticalErrorsShowTheirTextsOnceAndBlock) {
    // One error and the exact lines its box must hold; detail and category are -1 where the case
    // does not use them.
    struct Case {
        uint32_t code;
        int detail, category;
        std::vector<std::string> lines;
    };
    // The code is printed in decimal: 0xD110 appears as 53520, with the detail 12 after it. Code
    // 2001 appears twice because the category decides its text, and category 3 still opens a
    // blocking box, only without lines.
    const Case cases[] = {
        {2101, -1, -1, {T(1) + "   2101"}},
        {3905, 10061, -1, {"gate server connect failded   3905"}},
        {10005, -1, -1, {T(1700009), T(1700010), "   10005"}},
        {0xD110, 12, -1, {T(1700021) + " [53520 - 12]", T(1700025)}},
        {0xD101, 77, -1, {std::string() + " [53505 - 77]", T(1700025)}},
        {2001, -1, 1, {T(1900025)}},
        {2001, -1, 3, {}},
    };
    for (const Case& c : cases) {
        // A new manager for each case, since a critical box that already stands keeps a second one
        // from opening.
        CUIMsgBoxMgr fresh;
        fresh.ShowCriticalError(CriticalError{NuvorID2(0x10000, c.code), c.detail, c.category});
        ASSERT_EQ(fresh.GetBoxes().size(), 1u) << c.code;
        EXPECT_TRUE(fresh.IsBlocking());
        std::vector<std::string> lines = Lines(*fresh.GetBoxes()[0]);
        // Only the part from the bracket on is compared, so whatever stands in for the missing
        // text does not matter.
        if (c.code == 0xD101) lines[0] = lines[0].substr(lines[0].find(" ["));  // text 1700019 is not in the table
        EXPECT_EQ(lines, c.lines) << c.code;
        // The repeat must leave the first box as the only one.
        fresh.ShowCriticalError(CriticalError{NuvorID2(0x10000, c.code), c.detail, c.category});
        EXPECT_EQ(fresh.GetBoxes().size(), 1u);
    }
    // OK on a critical box starts the quit.
    boxes.ShowCriticalError(NuvorID2(0x10000, 2101));
    boxes.GetBoxes()[0]->OnResult(1);
    EXPECT_EQ(g_QuitCountdown, 1);
}

// Code 2101 shows text 1 in the table of cases above; with the gate frame current and a server of
// kind 1 it shows text 97 instead.
TEST_F(MsgBoxes, TheGateFrameOfAKindOneServerNamesItsOwnText) {
    struct GateFrame : DocFrameClass {
        int GetFrameId() const override { return DOCFRAME_GATE; }
    };
    DocFrameManagerClass2 frames;
    // Creators are registered statically, not in the manager object, so this entry would outlast
    // the test if it were not cleared at the end.
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, [] { return static_cast<DocFrameClass*>(new GateFrame); });
    frames.RequestFrame(DOCFRAME_GATE);
    frames.Input(0.0);
    // Set before the error is shown, because the text is picked when the box is opened.
    ClientLoginInfo.ChosenServer.kind = 1;
    boxes.ShowCriticalError(NuvorID2(0x10000, 2101));
    EXPECT_EQ(Lines(*boxes.GetBoxes()[0]), std::vector<std::string>{T(97) + "   2101"});
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, nullptr);
}

// A box layout: nine frame pieces (8 px borders, 16 px tiles) and its three controls.
bool WriteBoxLayout(kit::UiImages& images) {
    if (!images.Add(675, 16, 16)) return false;
    kit::UiLayoutFile layout;
    // Width and height of the pieces row by row: corner, edge, corner, then side, centre, side,
    // then the bottom row. Left and right borders of 8 give the minimum width of 16 checked below.
    const int sizes[9][2] = {{8, 8}, {16, 8}, {8, 8}, {8, 16}, {16, 16}, {8, 16}, {8, 8}, {16, 8}, {8, 8}};
    for (const auto& size : sizes) {
        kit::UiControlRecord piece = kit::LayoutControl(1, 0, 0, size[0], size[1]);
        piece.imageId = 675;
        layout.images.push_back(piece);
    }
    // The first control is the OK button that the click test fetches with GetControl(0). The count
    // matters too: a layout with two controls gives a box no frame.
    layout.controls = {kit::LayoutControl(0, 10, 66, 60, 24), kit::LayoutControl(0, 80, 66, 60, 24),
                       kit::LayoutControl(10, 8, 8, 84, 50)};
    images.root.WriteFile("bitmaps/interface4/ui/msgbox.ui", layout.Bytes());
    return true;
}

TEST(MsgBoxFrame, TheBoxDrawsItsNinePartFrameBehindTheText) {
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    // The layout has to be in place before a box is created, since the box takes its frame from it
    // at construction.
    ASSERT_TRUE(WriteBoxLayout(images));

    CUIMsgBoxMgr boxes;
    CUIMsgBox* box = boxes.ShowMsgBox(277, 5, 0, 0, 200, 150, 160, 96, "framed", true, false);
    ASSERT_NE(box, nullptr);
    CUIFlexibleSizeWindow* frame = box->GetFrame();
    ASSERT_NE(frame, nullptr);
    // The frame covers the box wherever it was placed and sized.
    EXPECT_EQ(frame->GetX(), box->GetX());
    EXPECT_EQ(frame->GetY(), box->GetY());
    EXPECT_EQ(frame->GetWidth(), box->GetWidth());
    EXPECT_EQ(frame->GetHeight(), box->GetHeight());
    EXPECT_EQ(frame->GetMinWidth(), 16);
    boxes.Render();
    // Nine is the lower bound, one sprite for each frame piece. The first one queued is the top
    // left corner, at the box's own origin, and the text goes to the higher layer 3.
    const auto sprites = queue.Sprites().Queued(2);
    ASSERT_GE(sprites.size(), 9u);
    EXPECT_EQ(sprites.front().x, float(box->GetX()));
    EXPECT_EQ(sprites.front().y, float(box->GetY()));
    EXPECT_EQ(queue.TextsOf(3), std::vector<std::string>{"framed"});

    // Without the box layout's three controls there is no frame.
    kit::UiLayoutFile other;
    other.controls.resize(2);
    // Replacing the file affects only boxes built from now on, so a new one is constructed
    // directly for the check.
    images.root.WriteFile("bitmaps/interface4/ui/msgbox.ui", other.Bytes());
    CUIMsgBox plain(&boxes, 277, 5, 0, 0, 0, 0, 100, 100, true, false, 0.0f, false, 0);
    EXPECT_EQ(plain.GetFrame(), nullptr);
    EXPECT_FALSE(plain.IsOpenable());
}

// A server's notice box and the link's own box (the link closed before the notices of the same
// dispatch, or a protocol error came after a notice) at the same place: in either order the link's
// box is drawn over the notice and its OK takes the click (drawn and offered in the order they came,
// the notice hid the link's box, or took the click meant for the box drawn over it).
TEST(MsgBoxFrame, TheLinksBoxIsDrawnOverTheServersNoticesAndTakesTheClickFirst) {
    kit::TextQueue queue;
    kit::UiImages images;
    kit::CursorState cursor;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    ASSERT_TRUE(WriteBoxLayout(images));
    for (const bool linkFirst : {true, false}) {
        SCOPED_TRACE(linkFirst ? "the link's box first" : "the notice first");
        // Texts queued in the first pass would otherwise show up in the second pass's comparison.
        queue.Clear();
        CUIMsgBoxMgr boxes;
        CUIMsgBox* link = nullptr;
        // Opens the critical box in three steps: create, set the message, activate. It also stores
        // the pointer, so link is null until this has run.
        auto openLinkBox = [&] {
            CUICriticalMsgBox* box = boxes.CreateCriticalBox(NuvorID2(0x10000, 0));
            box->SetMessage("link", 13);
            box->Activate();
            link = box;
        };
        if (linkFirst) openLinkBox();
        CUIMsgBox* notice = boxes.ShowMsgBox(0, 33, 0x10000, 7003, 0, 0, 0, 0, "notice", true, false);
        if (!linkFirst) openLinkBox();
        ASSERT_NE(notice, nullptr);
        ASSERT_EQ(boxes.GetBoxes().size(), 2u);
        // Laid exactly over the link's box, so the click on its OK button falls inside both boxes.
        notice->MoveTo(link->GetX(), link->GetY(), 'r');
        ASSERT_EQ(notice->GetWidth(), link->GetWidth());
        boxes.Render();
        // Queue order is drawing order, so the last text is the one on top.
        EXPECT_EQ(queue.TextsOf(3), (std::vector<std::string>{"notice", "link"}));
        const CUIControlBase* ok = link->GetControl(0);
        ASSERT_NE(ok, nullptr);
        cursor.MoveTo(ok->GetX() + ok->GetWidth() / 2, ok->GetY() + ok->GetHeight() / 2);
        // The routing takes no position and uses the cursor set above; the button answers only
        // after both press and release.
        EXPECT_TRUE(boxes.RouteLButtonDown());
        EXPECT_TRUE(boxes.RouteLButtonUp());
        EXPECT_EQ(link->GetResult(), 1);
        // The notice under the cursor must stay unanswered, which shows that the click was not
        // passed on to it.
        EXPECT_EQ(notice->GetResult(), CUIMsgBox::kUnanswered);
        // OK on the link's box started the quit countdown, and this test has no fixture to reset
        // it.
        g_QuitCountdown = 0;
    }
}

}  // namespace
