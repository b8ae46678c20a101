// The model reaches the screens through the screen port alone: with a recording port in place of the
// windows, what the model posts and opens arrives there, and an empty port takes everything quietly.
#include "EntityObject/ItemPetErrors.h"
#include "quest/QuestSystemManager.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenPort, TheModelsLinesAndResultsReachThePortWithTheirMessageType) {
    // The recorder stands in for the port from its construction on, so it has to come before the
    // first call that posts.
    kit::ScreenPortRecorder port;
    ShowItemPetError(42);  // a literal text of the pet error table
    // No table entry has this number, so the generic text with the number in it is posted instead.
    ShowItemPetError(9999);
    ASSERT_EQ(port.lines.size(), 2u);
    EXPECT_EQ(port.lines[0].text, "E_FAILED_ADD_STACK");
    EXPECT_EQ(port.lines[1].text, "Undefined Error EPET : [9999]");
    // Compares the two types with each other only; the value itself is not fixed here.
    EXPECT_EQ(port.lines[0].type, port.lines[1].type);
    screens::PostResult(screens::ResultTable::Service, 76);
    ASSERT_EQ(port.results.size(), 1u);
    EXPECT_EQ(port.results[0].second, 76);
}

TEST(ScreenPort, WindowsAreOpenedClosedAndToggledByTheirId) {
    kit::ScreenPortRecorder port;
    screens::OpenWindow(38);
    EXPECT_TRUE(screens::IsWindowOpen(38));
    screens::ToggleWindow(38);
    EXPECT_FALSE(screens::IsWindowOpen(38));
    // Window 275 was never opened, so toggling opens it. Closing 38, already closed by its own
    // toggle, changes nothing, and 275 alone remains.
    screens::ToggleWindow(275);
    screens::CloseWindow(38);
    EXPECT_EQ(port.open, std::set<int>{275});
}

TEST(ScreenPort, AnAnswerKeptForAWindowIsReadThereAndTheWindowIsToldOnlyWhenItExists) {
    kit::ScreenPortRecorder port;
    const uint8_t record[] = {0, 7, 9};
    // Window 38 does not exist yet, so the result is false, but the three bytes are kept and read
    // back further down.
    EXPECT_FALSE(screens::Deliver(38, 3, record, sizeof record));
    port.existing.insert(38);
    // This overload keeps a plain number instead of a record; KeptValue reads it.
    EXPECT_TRUE(screens::Deliver(38, 4, 12));
    // The recorder logs both deliveries, even the one that returned false. Whether the window
    // exists shows in the return value.
    EXPECT_EQ(port.changes, (std::vector<std::pair<int, int>>{{38, 3}, {38, 4}}));
    // A span does not own its bytes, so they are copied into a vector for the comparison, before
    // the next Deliver under the same key.
    const std::span<const uint8_t> kept = screens::KeptAnswer(38, 3);
    EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.end()), (std::vector<uint8_t>{0, 7, 9}));
    EXPECT_EQ(screens::KeptValue(38, 4), 12);
    EXPECT_EQ(screens::KeptValue(38, 3), 0);  // a record, not a value
    EXPECT_TRUE(screens::KeptAnswer(39, 3).empty());
    const uint8_t shorter[] = {5};
    // A new answer under the same window and number replaces the old one whole: the size drops
    // from 3 to 1, with no tail of the longer record left.
    screens::Deliver(38, 3, shorter, sizeof shorter);
    EXPECT_EQ(screens::KeptAnswer(38, 3).size(), 1u);
    EXPECT_TRUE(screens::WindowExists(38));
    EXPECT_FALSE(screens::WindowExists(39));
}

TEST(ScreenPort, AModelsBoxArrivesWithItsLinesAndIsClosedByItsKind) {
    kit::ScreenPortRecorder port;
    QuestSystemManager quests("/nonexistent");
    // The text is split at each newline. The first piece becomes the box's text and the rest its
    // further lines; the doubled newline yields an empty line that must not be dropped.
    quests.ShowTextBox("first line\nsecond\n\nlast");
    ASSERT_EQ(port.boxes.size(), 1u);
    const screens::Box& box = port.boxes[0];
    EXPECT_EQ(box.kind, 25);
    EXPECT_EQ(box.text, "first line");
    EXPECT_EQ(box.moreLines, (std::vector<std::string>{"second", "", "last"}));
    EXPECT_TRUE(box.ok);
    EXPECT_FALSE(box.cancel);
    EXPECT_EQ(box.place, screens::BoxPlace::AboveCentre);
    EXPECT_TRUE(screens::HasBoxOfKind(25));
    // Puts up a second box of kind 25, so closing by kind has more than one to remove. Afterwards
    // CloseBoxOfKind finds nothing and returns false.
    screens::ShowQuestionBox(25, EntityKey{}, "again", "");
    screens::CloseAllBoxesOfKind(25);
    EXPECT_FALSE(screens::HasBoxOfKind(25));
    EXPECT_FALSE(screens::CloseBoxOfKind(25));
}

// The information box's text is kept whole for the box, which is told only when it exists.
TEST(ScreenPort, TheInformationBoxTextIsKeptAndTheBoxToldWhenItExists) {
    kit::ScreenPortRecorder port;
    screens::InfoText text;
    text.closeFirst = true;
    EXPECT_TRUE(text.Add("Lv1 Ward", 13, true));
    EXPECT_FALSE(text.Add("", 13, true));  // an empty text is no line
    // A single space does count as a line, unlike the empty text, so four calls to Add leave three
    // lines.
    EXPECT_TRUE(text.Add(" ", 13, false));
    EXPECT_TRUE(text.Add("not yet", 14, true));
    // False because the box does not exist yet; the recorder is notified all the same, which is
    // why the same pair appears twice in the changes below.
    EXPECT_FALSE(screens::ShowInfoText(text));
    port.existing.insert(screens::kInfoBoxWindow);
    text.movedTo = std::pair(40, 50);
    EXPECT_TRUE(screens::ShowInfoText(text));
    EXPECT_EQ(port.changes, (std::vector<std::pair<int, int>>{{screens::kInfoBoxWindow, screens::kInfoTextShown},
                                                              {screens::kInfoBoxWindow, screens::kInfoTextShown}}));
    // The second showing replaced the first: three lines, not six, and the position that was set
    // only between the two calls.
    const screens::InfoText& kept = screens::KeptInfoText();
    ASSERT_EQ(kept.lines.size(), 3u);
    EXPECT_EQ(kept.lines[2].text, "not yet");
    EXPECT_EQ(kept.lines[2].colour, 14);
    EXPECT_FALSE(kept.lines[1].wrap);
    EXPECT_TRUE(kept.closeFirst);
    EXPECT_EQ(kept.movedTo, std::optional(std::pair(40, 50)));
    // No window manager stands in this program: the model is told there is no interface.
    EXPECT_FALSE(screens::WindowsStand());
}

TEST(ScreenPort, AnEmptyPortPostsNothingAndNoWindowIsOpen) {
    // Copied by value so that installing the empty port cannot alter it. The port is shared by the
    // whole program and has to be put back at the end.
    const screens::ScreenPort installed = screens::GetScreenPort();
    screens::SetScreenPort({});
    screens::PostLine("nobody reads this", 12);
    screens::OpenWindow(38);
    // With no function behind the port, every question is answered with false, even right after
    // OpenWindow.
    EXPECT_FALSE(screens::IsWindowOpen(38));
    EXPECT_FALSE(screens::ShowInformationBox("nobody reads this"));
    EXPECT_FALSE(screens::HasBoxOfKind(9));
    // Without this, later tests in the same process would find an empty port; the next one expects
    // its functions to be set.
    screens::SetScreenPort(installed);
}

TEST(ScreenPort, EveryProgramOnTheGameStartsWithTheWindowsBehindThePort) {
    // Holds only if every earlier test in the process has put the port back. The functions are
    // checked for presence and not called.
    const screens::ScreenPort& installed = screens::GetScreenPort();
    EXPECT_NE(installed.postLine, nullptr);
    EXPECT_NE(installed.openWindow, nullptr);
    EXPECT_NE(installed.isWindowOpen, nullptr);
    EXPECT_NE(installed.windowChanged, nullptr);
    EXPECT_NE(installed.windowExists, nullptr);
    EXPECT_NE(installed.showCentreLine, nullptr);
    EXPECT_NE(installed.showBox, nullptr);
    EXPECT_NE(installed.closeBoxes, nullptr);
}

}  // namespace
