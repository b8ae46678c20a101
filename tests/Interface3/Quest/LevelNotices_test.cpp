// The level notices (464 and 570): the level's digits, the quests of the two lists shown six
// seconds each for the player's race, the dialog files' first three lines, and no mouse input.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "quest/QuestSystemManager.h"
#include "Interface3/Quest/QuestLevelNotice.h"
#include "Interface3/Quest/UIQuestLevelNotyDlg.h"
#include "Interface3/Quest/UIQuestLevelNotyDlg2.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks two level notice windows, and the quest rotation behind them, against a clock that moves
// only when a test advances it. The layouts are generated here: three text lines come first, and
// from control 7 on there are three groups of ten digit controls. A test sets a level or fills the
// quest lists, advances the clock, calls Show or ShowNextQuest, and then reads the visible digits
// and lines. Closing takes further steps, the notice's own Update and then the UI manager's.
std::string NoticeLayout(int controls) {
    kit::UiLayoutFile file;
    file.width = 1024;
    file.height = 200;
    for (int i = 0; i < controls; ++i)
        file.controls.push_back(kit::LayoutControl(i < 3 ? 10 : 1, 20 * i, 20, 18, 18));
    return file.Bytes();
}

class LevelNotices : public ::testing::Test {
protected:
    void SetUp() override {
        // 37 controls are just enough: the last digit is control 7 + 10 * 2 + 9 = 36. The second
        // window has two more, 37 and 38.
        root.WriteFile("bitmaps/interface4/ui/levelup.ui", NoticeLayout(37));
        root.WriteFile("bitmaps/interface4/ui/levelup_c.ui", NoticeLayout(39));
        root.WriteFile("bitmaps/interface4/QuestDialog/wolves.txt", std::string("Wolves\r\nHunt five wolves.\r\nAsk Tom.\r\nmore"));
        // Only two lines, so the third must come out empty, even after a quest that filled it.
        root.WriteFile("bitmaps/interface4/QuestDialog/letter.txt", std::string("Letter\r\nCarry it."));
        root.WriteFile("bitmaps/interface4/QuestDialog/big.txt", std::string(2048, 'x'));
        ui.AddWindow(notice = new CUIQuestLevelNotyDlg(&ui));
        ui.AddWindow(notice2 = new CUIQuestLevelNotyDlg2(&ui));
        // The 0x200 given here is what the class masks in the race test are matched against.
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x200, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = player;
    }
    // The player belongs to this fixture's world, so the global pointer must not outlive the test.
    void TearDown() override { g_pPlayerEntity = nullptr; }
    // Collects the lit digit controls from the first group to the last; control 7 + 10 * 1 + 3 =
    // 20, for example, adds a '3'. Dark groups add nothing, so the text does not tell which groups
    // were used, and two lit digits in one group would both appear.
    static std::string Digits(const CUIBase& window) {
        std::string shown;
        for (int place = 0; place < 3; ++place)
            for (int d = 0; d < 10; ++d)
                if (window.GetControl(7 + 10 * place + d)->IsVisible()) shown += char('0' + d);
        return shown;
    }
    // Only for controls 0 to 2, which the layout makes text boxes; for another control the cast
    // gives null.
    static std::string Line(const CUIBase& window, int i) {
        return dynamic_cast<CUIControlTextBox*>(window.GetControl(i))->GetText();
    }

    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::EntityWorld world;
    CUIMgr ui{false};
    CUIQuestLevelNotyDlg* notice = nullptr;
    CUIQuestLevelNotyDlg2* notice2 = nullptr;
    CPlayer* player = nullptr;
};

TEST_F(LevelNotices, DigitsWithoutLeadingZeros) {
    notice->SetLevel(37);
    EXPECT_EQ(Digits(*notice), "37");
    notice->SetLevel(100);
    EXPECT_EQ(Digits(*notice), "100");
    notice2->SetLevel(130, 0);
    // With 0 as second argument 115 is taken off the level: 130 - 115 = 15. With 1 it is 165,
    // which gives the -35 below.
    EXPECT_EQ(Digits(*notice2), "15");
    EXPECT_TRUE(notice2->GetControl(37)->IsVisible());
    EXPECT_FALSE(notice2->GetControl(38)->IsVisible());
    notice2->SetLevel(130, 1);
    EXPECT_EQ(notice2->level, -35);
    // A level below zero lights no digit at all, not even its absolute value.
    EXPECT_EQ(Digits(*notice2), "");
    EXPECT_FALSE(notice2->GetControl(37)->IsVisible());
    // One control short, so the last digit, control 36, is missing. The window is built after the
    // file is replaced and refuses to open.
    root.WriteFile("bitmaps/interface4/ui/levelup.ui", NoticeLayout(36));
    EXPECT_FALSE(CUIQuestLevelNotyDlg(&ui).IsOpenable());
}

// Without quests the digits show six seconds and the window closes itself.
TEST_F(LevelNotices, DigitsForSixSecondsThenTheWindowCloses) {
    notice->SetLevel(37);
    ui.OpenWindow(464, 0);
    ASSERT_TRUE(ui.IsWindowOpen(464));
    // 5.9 seconds is still inside the display time; the 200 ms added later make it 6.1.
    clock.AdvanceMs(5900);
    notice->Show();
    notice->Update(0.1f);
    EXPECT_EQ(Digits(*notice), "37");
    clock.AdvanceMs(200);
    notice->Show();
    EXPECT_EQ(Digits(*notice), "");
    notice->Update(0.1f);
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(464));
}

TEST_F(LevelNotices, NoMouseInputReachesTheNotice) {
    notice->SetLevel(37);
    ui.OpenWindow(464, 0);
    // Lands on the first text line, which starts at 0, 20 and is 18 pixels wide and high, so the
    // refusals below are not due to a miss.
    cursor.MoveTo(notice->GetX() + 5, notice->GetY() + 25);
    EXPECT_FALSE(notice->HitTest());
    EXPECT_FALSE(notice->OnLButtonDown());
    EXPECT_FALSE(notice->OnLButtonUp());
    EXPECT_FALSE(notice->OnRButtonDown());
    EXPECT_FALSE(notice->OnMouseMove());
}

// The first list's middle entry is for another race: the first and third show, six seconds each;
// a completed-or-not second list follows, sorted by key.
TEST_F(LevelNotices, QuestsOfThePlayersRaceSixSecondsEach) {
    QuestLevelNotice quests;
    quests.first->count = 3;
    // The entry for the other race names big.txt, which loads as empty lines. If the race check
    // failed, the first line would be empty where "Letter" is expected.
    const char* files[3] = {"wolves.txt", "big.txt", "letter.txt"};
    for (int i = 0; i < 3; ++i) {
        quests.first->questId[i] = 10 + i;
        quests.first->classMask[i] = int16_t(i == 1 ? 0x0100 : 0x0200);
        quests.first->text[i] = files[i];
    }
    quests.phase = 0;
    // Setting both times equal makes the first quest due at once. ShowNextQuest works from the now
    // field, so the test refreshes it after moving the clock.
    quests.now = quests.nextChangeAt = QuestLevelNotice::CurrentSeconds();
    quests.ShowNextQuest(*notice);
    EXPECT_EQ(Line(*notice, 0), "Wolves");
    EXPECT_EQ(Line(*notice, 1), "Hunt five wolves.");
    EXPECT_EQ(Line(*notice, 2), "Ask Tom.");
    clock.AdvanceMs(5000);
    quests.now = QuestLevelNotice::CurrentSeconds();
    quests.ShowNextQuest(*notice);
    EXPECT_EQ(Line(*notice, 0), "Wolves");
    // 5000 + 1000 ms makes exactly six seconds, so the change is due at the limit itself and not
    // only after it.
    clock.AdvanceMs(1000);
    quests.now = QuestLevelNotice::CurrentSeconds();
    quests.ShowNextQuest(*notice);
    EXPECT_EQ(Line(*notice, 0), "Letter");
    EXPECT_EQ(Line(*notice, 2), "");
    clock.AdvanceMs(6000);
    quests.now = QuestLevelNotice::CurrentSeconds();
    quests.ShowNextQuest(*notice);
    // The end of the first list takes a call of its own: the lines are cleared and the phase moves
    // on.
    EXPECT_EQ(quests.phase, 1);
    EXPECT_EQ(Line(*notice, 0), "");
    quests.now = QuestLevelNotice::CurrentSeconds();
    // The second list is empty, so the phase moves on again without any time passing.
    quests.ShowNextQuest(*notice);
    EXPECT_EQ(quests.phase, 2);
}

TEST_F(LevelNotices, DialogFilesAndTheSecondListsOrder) {
    std::string lines[3];
    QuestLevelNotice::LoadQuestText("big.txt", lines);  // 2048 bytes: empty lines
    EXPECT_EQ(lines[0], "");
    // Seen from the dialog folder, this name leads to the layout written in SetUp, so a missing
    // file is not the reason for the empty line.
    QuestLevelNotice::LoadQuestText("..\\ui\\levelup.ui", lines);  // not a bare name: nothing read
    EXPECT_EQ(lines[0], "");
    QuestLevelNotice::LoadQuestText("letter.txt", lines);
    EXPECT_EQ(lines[1], "Carry it.");
    CQuestLevelTextList list;
    list.count = 4;
    const int keys[4] = {30, 10, 20, 10};
    for (int i = 0; i < 4; ++i) {
        list.level[i] = keys[i];
        list.questId[i] = i;
    }
    QuestLevelNotice::SortByKey(list);
    EXPECT_EQ(std::vector<int>(list.level, list.level + 4), (std::vector<int>{10, 10, 20, 30}));
    // The ids must move together with their keys: entry 0 had key 30 and ends up last. The order
    // of the two entries with key 10 is left open.
    EXPECT_EQ(list.questId[3], 0);
}

// Level 20 from the quest data: the first list's quest, then the second list without the completed
// quest, which is passed over at once.
TEST_F(LevelNotices, ACompletedSecondListQuestIsSkipped) {
    kit::QuestFile file;
    // The list argument picks which of the two level texts is filled, and so which list the quest
    // belongs to.
    auto record = [](int32_t id, int16_t minLevel, int16_t maxLevel, int list, const char* dialog) {
        kit::QuestRecord r;
        r.questId = id;
        r.minLevel = minLevel;
        r.maxLevel = maxLevel;
        r.hasLevelTexts = 1;
        r.levelTexts[list] = dialog;
        return r;
    };
    // Level 20 is the lowest level of quest 41 and the highest of 42 and 43, so all three meet at
    // that one level.
    file.records = {record(41, 20, 30, 0, "wolves.txt"), record(42, 1, 20, 1, "letter.txt"),
                    record(43, 1, 20, 1, "wolves.txt")};
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    // One entry of five bytes: the id 42 with its low byte first, then a single byte.
    const uint8_t completed[5] = {42, 0, 0, 0, 1};
    quests.OnCompletedQuestList(completed, 1);
    ASSERT_TRUE(quests.IsQuestCompleted(42));
    notice->SetLevel(20);
    ui.OpenWindow(464, 0);
    // Opening the window is enough to show the first quest; no Show call has been made yet.
    EXPECT_EQ(Line(*notice, 0), "Wolves");
    EXPECT_EQ(notice->Notice().phase, 0);
    clock.AdvanceMs(6000);
    notice->Show();  // the first list is done
    EXPECT_EQ(notice->Notice().phase, 1);
    EXPECT_EQ(Line(*notice, 0), "");
    notice->Show();  // quest 42 is passed over: 43 at once
    // The second line tells the files apart: letter.txt, the text of quest 42, would give "Carry
    // it." here.
    EXPECT_EQ(Line(*notice, 1), "Hunt five wolves.");
    clock.AdvanceMs(6000);
    notice->Show();
    EXPECT_EQ(notice->Notice().phase, 2);
    notice->Update(0.1f);
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(464));
}

}  // namespace
