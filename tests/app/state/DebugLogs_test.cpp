/*
 * Checks the debugging outputs: the item log, the developer console with its list box and log
 * files, the text overlay and SimpleFileLog. The item log depends on content 7 of the global
 * CContentsManager, while the console and overlay depend on g_DeveloperMode. Both switches are
 * shared by the whole process, so the fixture turns them off before and after a test. Drawing is
 * checked through a text queue, whose entries show position, colour and font.
 */
#include "app/state/DebugLogs.h"

#include "Interface/ListBoxClass.h"
#include "Text/FontClass.h"
#include "support/UiKit.h"
#include "support/TestKit.h"

#include "app/state/ContentsManager.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Content 7 (the item log) is on under this service tag and off under the starting one.
void ItemContent(bool on) { CContentsManager::GetInstance()->SetServiceTag(on ? "KV_1.1.0.0" : "KV_0.0.0.0"); }

// Gives a test its own data root and starts it with both switches off, so a test turns on just
// what it needs.
class DebugLogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ItemContent(false);
        g_DeveloperMode = 0;
    }
    // Runs before the members are destroyed, so the item log is closed while root still exists.
    void TearDown() override {
        ResetItemLog();
        CloseItemLog();
        ItemContent(false);
        g_DeveloperMode = 0;
        DrawDebugText();
    }
    std::string ItemLog() const { return root.ReadFile("user/data/KavelItem.log"); }
    kit::TempDataRoot root;
};

TEST_F(DebugLogsTest, ItemLogFollowsItsContentSwitch) {
    WriteItemLog("dropped %d", 1);
    EXPECT_FALSE(root.Exists("user/data/KavelItem.log"));

    ItemContent(true);
    WriteItemLog("sword %d", 3);
    // The percent sign arrives as an argument and must not be taken for a format. With no
    // separator added, "sword 3" and "100% sure" join to "sword 3100% sure".
    WriteItemLog("%s", "100% sure");
    EXPECT_EQ(ItemLog(), "sword 3100% sure");  // unbuffered, joined as written

    CloseItemLog();
    ResetItemLog();
    EXPECT_EQ(ItemLog(), "");
    WriteItemLog("again");
    EXPECT_EQ(ItemLog(), "again");
}

TEST_F(DebugLogsTest, ConsoleWithoutDeveloperModeKeepsNothing) {
    // The queue and font are set up although nothing should be drawn, so that a stray draw would
    // be counted.
    kit::TextQueue queue;
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    ConsoleManagerClass console(150, 350, 20, 5);
    EXPECT_EQ(console.GetListBox(), nullptr);
    console.AddLine("/warp 1 2");
    EXPECT_TRUE(console.Lines().empty());
    console.Draw();
    QueueDebugText(1, 2, "x %d", 3);
    DrawDebugText();
    EXPECT_EQ(queue.Texts().QueuedCount(), 0u);
    EXPECT_EQ(GetDeveloperLog(kDevLogClient), nullptr);
}

TEST_F(DebugLogsTest, DeveloperConsoleOpensLogsAndListBox) {
    g_DeveloperMode = 1;
    {
        ConsoleManagerClass console(150, 350, 20, 5);
        ListBoxClass* box = console.GetListBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetFont(), 0);
        EXPECT_EQ(box->GetX(), 150);
        EXPECT_EQ(box->GetY(), 350);
        EXPECT_EQ(box->GetLineHeight(), 20);
        EXPECT_EQ(box->GetRows(), 5);
        console.AddLine("a");
        console.AddLine("b");
        EXPECT_EQ(console.Lines(), (std::vector<std::string>{"a", "b"}));
        for (const char* name : {"nuvorclient.log", "skillabout.log"})
            EXPECT_TRUE(root.Exists(std::string("user/data/") + name)) << name;
        ASSERT_NE(GetDeveloperLog(kDevLogSkill), nullptr);
        std::fputs("skill", GetDeveloperLog(kDevLogSkill));
        // Read back while the log is still open and without a flush, so the text has to reach the
        // file at once.
        EXPECT_EQ(root.ReadFile("user/data/skillabout.log"), "skill");
    }
    // The console has gone out of scope, and its end has to take the log handle away as well.
    EXPECT_EQ(GetDeveloperLog(kDevLogSkill), nullptr);
}

TEST_F(DebugLogsTest, ListBoxDrawsFromOneLineAboveTheTop) {
    kit::TextQueue queue;
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    ListBoxClass box(0, 150, 350, 20, 5);
    box.Draw();
    EXPECT_EQ(queue.Texts().QueuedCount(), 0u);
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 0.5f};
    box.AddLine("first %d", red, 4);
    box.AddLine("second", blue, 2);
    box.Draw();
    const auto drawn = queue.Texts().QueuedTexts(3);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->text, "first %d");  // drawn literally
    EXPECT_EQ(drawn[0]->rect.left, 150);
    // The top is 350 and a line is 20 high, so the first line is drawn at 330 and the second at
    // 350.
    EXPECT_EQ(drawn[0]->rect.top, 330);
    EXPECT_EQ(drawn[0]->colour, 0xFFFF0000u);
    EXPECT_EQ(drawn[0]->font, fonts.GetFont(4));
    EXPECT_EQ(drawn[1]->rect.top, 350);
    // RGBA floats become one ARGB value: alpha 0.5 gives 0x80 and full blue gives 0xFF in the
    // lowest byte.
    EXPECT_EQ(drawn[1]->colour, 0x800000FFu);
    EXPECT_EQ(drawn[1]->font, fonts.GetFont(2));
}

TEST_F(DebugLogsTest, OverlayDrawsQueuedTextsOnceAsText) {
    kit::TextQueue queue;
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    g_DeveloperMode = 1;
    QueueDebugText(10, 20, "hp %d%%", 50);
    // Formatting happens once, when the text is queued. The percent signs in the argument are
    // plain text afterwards and must survive drawing.
    QueueDebugText(30, 40, "%s", "%s %n literal");
    ASSERT_EQ(QueuedDebugText().size(), 2u);
    DrawDebugText();
    EXPECT_TRUE(QueuedDebugText().empty());
    const auto drawn = queue.Texts().QueuedTexts(2);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->text, "hp 50%");
    EXPECT_EQ(drawn[0]->rect.left, 10);
    EXPECT_EQ(drawn[0]->rect.top, 20);
    EXPECT_EQ(drawn[0]->font, fonts.GetFont(2));
    EXPECT_EQ(drawn[1]->text, "%s %n literal");
    DrawDebugText();
    EXPECT_EQ(queue.Texts().QueuedCount(), 2u);
}

TEST_F(DebugLogsTest, SimpleFileLogLinesAndEndLine) {
    {
        KavelUtil::SimpleFileLog log("c:\\login.log", true, true);
        // 1022 characters and the line end make 1023, the most a line holds. The next line fills
        // that with text alone, so its line end is dropped, and the null line is not counted.
        log.WriteLine("%s", std::string(1022, 'a').c_str());
        log.WriteLine("%s", std::string(1023, 'b').c_str());
        log.WriteLine(nullptr);
        EXPECT_EQ(log.LineCount(), 2);
        ASSERT_EQ(log.KeptLines().size(), 2u);
        EXPECT_EQ(log.KeptLines()[0], std::string(1022, 'a') + "\n");
        EXPECT_EQ(log.KeptLines()[1], std::string(1023, 'b'));
    }
    std::string text = root.ReadFile("user/data/login.log");
    std::string head = std::string(1022, 'a') + "\n" + std::string(1023, 'b');
    // Has to hold before substr below, which throws if the text is shorter than head.
    ASSERT_EQ(text.compare(0, head.size(), head), 0);
    // The end line is written when the log is destroyed, hence the inner block. It follows the b's
    // directly, as that line has no line end.
    EXPECT_TRUE(std::regex_match(text.substr(head.size()), std::regex("\\d{4}_\\d+_\\d+_\\d+_\\d+_\\d+ : ==== End Log File ===\n")))
        << text.substr(head.size());

    { KavelUtil::SimpleFileLog quiet("c:\\quiet.log", false, false); }
    // With both flags false not even the end line creates a file.
    EXPECT_FALSE(root.Exists("user/data/quiet.log"));
}

}  // namespace
