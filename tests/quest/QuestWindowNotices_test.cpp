// The quest model tells its windows through the screen port: which windows hear of a change depends on
// which of them stand open, and the NPC's quest window closes when a quest is given up.
#include "quest/QuestSystemManager.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using Changes = std::vector<std::pair<int, int>>;

TEST(QuestWindowNotices, OnlyTheOpenWindowsAreToldAndTheSummaryHearsForEitherForm) {
    using namespace screens;
    QuestSystemManager quests("");
    struct Case {
        const char* what;
        std::set<int> open;
        std::function<void()> change;
        Changes told;
    };
    // Each row gives the open windows, the call and the notices expected. The folded row shows
    // that a notice names kQuestAlarmMaxWindow even when just kQuestAlarmMinWindow stands open.
    // With RefreshQuestWindowsEx(false), an open information window hears nothing unless the
    // tracker is open as well; with true, the tracker alone is told, although the information
    // window is open too.
    const std::vector<Case> cases = {
        {"tracker closed", {}, [&] { quests.RefreshQuestTracker(); }, {}},
        {"tracker open", {kQuestAlarmListWindow}, [&] { quests.RefreshQuestTracker(); },
         {{kQuestAlarmListWindow, kQuestsChanged}}},
        {"folded summary", {kQuestAlarmMinWindow}, [&] { quests.RefreshQuestWindows(); },
         {{kQuestAlarmMaxWindow, kQuestsChanged}}},
        {"information without the tracker", {kQuestInfosWindow}, [&] { quests.RefreshQuestWindowsEx(false); }, {}},
        {"information with the tracker", {kQuestAlarmListWindow, kQuestInfosWindow, kQuestAlarmMaxWindow},
         [&] { quests.RefreshQuestWindowsEx(false); },
         {{kQuestInfosWindow, kQuestsChanged}, {kQuestAlarmMaxWindow, kQuestsChanged}}},
        {"all: the tracker's refresh", {kQuestAlarmListWindow, kQuestInfosWindow},
         [&] { quests.RefreshQuestWindowsEx(true); }, {{kQuestAlarmListWindow, kQuestsChanged}}},
        {"clocks tick", {kQuestWindow, kQuestTimerWindow}, [] { RefreshQuestTimerWindows(false); },
         {{kQuestWindow, kQuestTimesTicked}, {kQuestTimerWindow, kQuestTimesTicked}}},
        {"timer rebuilt, journal closed", {kQuestTimerWindow}, [] { RefreshQuestTimerWindows(true); },
         {{kQuestTimerWindow, kQuestsChanged}}},
    };
    for (const Case& c : cases) {
        // A new recorder for each row starts without recorded changes, so a notice from one row
        // can't count towards the next. The manager, in contrast, is shared by all rows.
        kit::ScreenPortRecorder port;
        port.open = c.open;
        c.change();
        // Vectors of pairs compare by length and order, so a missing, repeated or misplaced notice
        // fails the row.
        EXPECT_EQ(port.changes, c.told) << c.what;
    }
}

TEST(QuestWindowNotices, GivingUpClosesTheNpcQuestWindowOnlyWhereItIsMade) {
    QuestSystemManager quests("");
    kit::ScreenPortRecorder port;
    port.open = {screens::kNpcQuestWindow};
    // The same call runs twice with the same quest number. Only the existing set changes in
    // between, so that set decides whether the window leaves the open set.
    quests.OnGiveUpQuestDone(7);
    EXPECT_EQ(port.open.count(screens::kNpcQuestWindow), 1u);  // no such window made: nothing to close
    port.existing = {screens::kNpcQuestWindow};
    quests.OnGiveUpQuestDone(7);
    EXPECT_EQ(port.open.count(screens::kNpcQuestWindow), 0u);
}

}  // namespace
