// The model reaches the screens through the screen port alone: with a recording port in place of the
// windows, what the model posts and opens arrives there, and an empty port takes everything quietly.
#include "EntityObject/ItemPetErrors.h"
#include "quest/QuestSystemManager.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenPort, TheModelsLinesAndResultsReachThePortWithTheirMessageType) {
    kit::ScreenPortRecorder port;
    ShowItemPetError(42);  // a literal text of the pet error table
    ShowItemPetError(9999);
    ASSERT_EQ(port.lines.size(), 2u);
    EXPECT_EQ(port.lines[0].text, "E_FAILED_ADD_STACK");
    EXPECT_EQ(port.lines[1].text, "Undefined Error EPET : [9999]");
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
    screens::ToggleWindow(275);
    screens::CloseWindow(38);
    EXPECT_EQ(port.open, std::set<int>{275});
}

TEST(ScreenPort, AModelsBoxArrivesWithItsLinesAndIsClosedByItsKind) {
    kit::ScreenPortRecorder port;
    QuestSystemManager quests("/nonexistent");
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
    screens::ShowQuestionBox(25, EntityKey{}, "again", "");
    screens::CloseAllBoxesOfKind(25);
    EXPECT_FALSE(screens::HasBoxOfKind(25));
    EXPECT_FALSE(screens::CloseBoxOfKind(25));
}

TEST(ScreenPort, AnEmptyPortPostsNothingAndNoWindowIsOpen) {
    const screens::ScreenPort installed = screens::GetScreenPort();
    screens::SetScreenPort({});
    screens::PostLine("nobody reads this", 12);
    screens::OpenWindow(38);
    EXPECT_FALSE(screens::IsWindowOpen(38));
    EXPECT_FALSE(screens::ShowInformationBox("nobody reads this"));
    EXPECT_FALSE(screens::HasBoxOfKind(9));
    screens::SetScreenPort(installed);
}

TEST(ScreenPort, EveryProgramOnTheGameStartsWithTheWindowsBehindThePort) {
    const screens::ScreenPort& installed = screens::GetScreenPort();
    EXPECT_NE(installed.postLine, nullptr);
    EXPECT_NE(installed.openWindow, nullptr);
    EXPECT_NE(installed.isWindowOpen, nullptr);
    EXPECT_NE(installed.showBox, nullptr);
    EXPECT_NE(installed.closeBoxes, nullptr);
}

}  // namespace
