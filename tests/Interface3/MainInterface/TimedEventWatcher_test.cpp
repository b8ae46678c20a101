// The timed event watcher's service period, reminders and lucky number hours, on a scripted clock
// in a zone with daylight saving time (Europe/Berlin, summer).
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/TimedEventWatcher.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/ProtocolData.h"
#include "Network/TimedEventMessages.h"
#include "app/state/ServerTime.h"
#include "Interface3/MainInterface/UILuckyNumberDlg.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

class SummerZone {
public:
    SummerZone() {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    ~SummerZone() {
        if (m_had) setenv("TZ", m_old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

class WatcherPeriods : public ::testing::Test {
protected:
    void SetUp() override {
        g_ServerTime.Clear();
        RegisterMapLoginRequests(core);
        RegisterTimedEventRequests(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        kit::RecordFileBuilder text(TextTableLayout());
        text.Add().Set("ID", 14011).Set("Text", "ends in {0} h");
        text.Add().Set("ID", 14010).Set("Text", "ended");
        text.Add().Set("ID", 14016).Set("Text", "plus {0} days");
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        ui.AddWindow(lucky = new CUILuckyNumberDlg(&ui));
        watcher = std::make_unique<CTimedEventWatcher>(&ui);
    }
    void TearDown() override { g_ServerTime.Clear(); }
    // The server's answer at this local date-time (12 May 2026, summer time).
    static void Answer(int hour, int minute, int second) {
        ServerTimeRecord record{};
        record.second = second;
        record.minute = minute;
        record.hour = hour;
        record.dayOfMonth = 12;
        record.month = 4;
        record.yearsSince1900 = 126;
        g_ServerTime.Sync(record, 0);
    }
    // Through the start sequence to its every-frame steps; the start requests are taken.
    void Started(int hour, int minute, int second) {
        watcher->Update();
        clock.AdvanceMs(5001);
        watcher->Update();
        Answer(hour, minute, second);
        for (int i = 0; i < 4; ++i) watcher->Update();
        ASSERT_EQ(watcher->GetStartState(), 5);
        ASSERT_EQ(kit::TakeSentFrames(core, server, 3).size(), 3u);
    }
    std::vector<std::pair<int, std::vector<uint8_t>>> Sent(size_t count) {
        std::vector<std::pair<int, std::vector<uint8_t>>> out;
        for (const auto& f : kit::TakeSentFrames(core, server, count)) out.emplace_back(f.opcode, f.body);
        return out;
    }
    std::string LastLine() const { return chat.History().empty() ? "" : chat.History().back().text; }

    SummerZone zone;
    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    CChatWindows chat;
    std::unique_ptr<CTextMgr> texts;
    CUIMgr ui{false};
    CUILuckyNumberDlg* lucky = nullptr;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    std::unique_ptr<CTimedEventWatcher> watcher;
};

// 3 h 59 min 30 s left is reminded as 4 hours, 3 h 58 min as 3.
TEST_F(WatcherPeriods, RemindersCountTheHoursLeft) {
    Started(12, 0, 0);
    watcher->SetReminderTimes(4 * 3600, 3600);
    const int64_t now = watcher->GetNow();
    struct Case {
        int64_t left;
        const char* line;
    };
    for (const Case& c : {Case{3 * 3600 + 59 * 60 + 30, "ends in 4 h"}, Case{3 * 3600 + 58 * 60, "ends in 3 h"}}) {
        CTimedEventWatcher::ServiceEntry entry;
        entry.active = 1;
        entry.endTime = uint32_t(now + c.left);
        entry.nextReminder = uint32_t(now);
        watcher->RemindEntry(entry);
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_EQ(entry.nextReminder, uint32_t(now + 3600));
    }
}

// A live period asks once when it ends; an expired one (kind 2) never does; kind 0 keeps no entry.
TEST_F(WatcherPeriods, OneExpiryRequestForALivePeriodOnly) {
    Started(12, 0, 0);
    watcher->SetReminderTimes(3600, 3600);
    watcher->OnServiceNotice(0, 123, 0);
    EXPECT_EQ(watcher->FindEntry(1), nullptr);
    watcher->OnServiceNotice(2, uint32_t(watcher->GetNow() + 5), 0);
    EXPECT_EQ(LastLine(), "ended");
    for (int s = 0; s < 12; ++s) {
        clock.AdvanceMs(1000);
        watcher->Update();
    }
    EXPECT_FALSE(server.WaitForFrames(1, 50));

    watcher->OnServiceNotice(1, uint32_t(watcher->GetNow() + 5), 0);
    for (int s = 0; s < 12; ++s) {
        clock.AdvanceMs(1000);
        watcher->Update();
        watcher->Update();
    }
    using Frames = std::vector<std::pair<int, std::vector<uint8_t>>>;
    EXPECT_EQ(Sent(1), (Frames{{kServicePeriodOpcode, {1}}}));
    EXPECT_FALSE(server.WaitForFrames(1, 50));
    EXPECT_EQ(watcher->FindEntry(1)->requestSent, 1);

    // An extension names the added days and clears the expiry.
    watcher->OnServiceExtended(uint32_t(watcher->GetNow() + 86400 * 3), 86400 * 3);
    EXPECT_EQ(LastLine(), "plus 3 days");
    EXPECT_EQ(watcher->FindEntry(1)->expired, 0);
}

// An interval of 0 reminds once and then waits for the end instead of reminding every frame.
TEST_F(WatcherPeriods, ANonPositiveIntervalGivesOneReminder) {
    Started(12, 0, 0);
    watcher->SetReminderTimes(2 * 3600, 0);
    watcher->OnServiceNotice(1, uint32_t(watcher->GetNow() + 3600), 0);
    for (int i = 0; i < 5; ++i) watcher->Update();
    size_t reminders = 0;
    for (const auto& m : chat.History()) reminders += m.text == "ends in 1 h" ? 1 : 0;
    EXPECT_EQ(reminders, 1u);
    // Without the reserved constants there is no reminder at all.
    CTimedEventWatcher::ServiceEntry entry;
    entry.active = 1;
    entry.endTime = uint32_t(watcher->GetNow() + 600);
    watcher->SetReminderTimes(-1, -1);
    const size_t lines = chat.History().size();
    watcher->RemindEntry(entry);
    EXPECT_EQ(chat.History().size(), lines);
}

// Before one o'clock the lucky window is armed and kept closed; at 01:00:07 its countdown starts at
// 3600 s, and the next step clears both flags.
TEST_F(WatcherPeriods, LuckyNumberHours) {
    Started(0, 30, 0);
    EXPECT_EQ(watcher->GetLuckyState(), 1);
    EXPECT_EQ(lucky->eventClosed, 1);
    Answer(1, 0, 7);
    watcher->Update();
    EXPECT_EQ(watcher->GetLuckyState(), 2);
    EXPECT_EQ(lucky->GetDeadline(), g_ServerTime.Now() + 3600);
    watcher->Update();
    EXPECT_EQ(watcher->GetLuckyState(), 3);
    EXPECT_EQ(lucky->eventClosed, 0);
    Answer(1, 0, 11);
    watcher->Update();
    EXPECT_EQ(watcher->GetLuckyState(), 0);
}

}  // namespace
