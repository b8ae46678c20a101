/*
 * Drives clock-based events from one Update call per frame. A start sequence first obtains the
 * server time and sends the service and daily requests; after that, each call with a valid clock
 * reads the time once into m_now and passes it to the service reminder, the midnight check and the
 * lucky number hours. Service notices arrive separately and fill m_entries, which RemindEntry then
 * works through. The watchers are small state machines that advance at most one state per call, so
 * they depend on Update being called often enough to meet time windows of a few seconds.
 */
#include "Interface3/MainInterface/TimedEventWatcher.h"

#include "Interface/UIMgr.h"
#include "Interface3/Inventory/UICostumeBanker.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/TimedEventMessages.h"
#include "app/state/ServerTime.h"
#include "platform/CalendarTime.h"
#include "platform/Clock.h"
#include "Interface3/MainInterface/UILuckyNumberDlg.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

namespace {

// The mark is set before sending, because Update takes a cleared mark as the sign that the answer
// has arrived.
void RequestServerTime() {
    g_ServerTime.RequestPending = 1;
    SendServerTimeRequest();
}

// Gives an empty string when the text table is missing or the formatting fails, so callers need no
// null test.
std::string TextWithNumber(int number, int value) {
    CTextMgr* texts = CTextMgr::GetInstance();
    char line[1024] = {};
    const char* done = texts ? texts->FormatText(number, line, sizeof line, "%d", value) : nullptr;
    return done ? done : "";
}

}  // namespace

CTimedEventWatcher::CTimedEventWatcher(CUIMgr* manager) : m_manager(manager) {
    if (const CReservedDef* reserved = CReservedDef::GetInstance()) {
        m_reminderLead = reserved->GetInt(281, 86);
        m_reminderInterval = reserved->GetInt(281, 87);
    }
}

// Counts per millisecond are worked out first: a frequency of 10,000,000 gives 10,000. Below 1000
// the quotient would be 0, so the raw counter is returned and no division by zero occurs.
uint64_t CTimedEventWatcher::TickMs() {
    const uint64_t perMs = plat::PerfFrequency() / 1000;
    return perMs ? plat::PerfCounter() / perMs : plat::PerfCounter();
}

// States 0 to 4 each return, so reminders and hour checks don't run until the start sequence has
// reached state 5.
void CTimedEventWatcher::Update() {
    switch (m_startState) {
        case 0:
            m_startTick = TickMs();
            m_startState = 1;
            return;
        case 1:
            if (TickMs() - m_startTick <= kStartDelayMs) return;
            // Always a request of its own: the answer to it starts the service and daily requests.
            RequestServerTime();
            m_startState = 2;
            return;
        case 2:
            // The answer to the time request clears the pending mark.
            if (g_ServerTime.RequestPending) return;
            SendServicePeriodRequest(0);
            m_startState = 3;
            return;
        // Only lets one call pass between the service request and the daily request.
        case 3:
            m_startState = 4;
            return;
        case 4:
            SendDailyRequest(0);
            m_startState = 5;
            return;
        default: break;
    }
    // A clock due for a new sync asks once; the game frame's own ask shares the pending mark, so
    // one request is out at a time instead of one per frame.
    if (g_ServerTime.Update() == 0) {
        if (!g_ServerTime.RequestPending) RequestServerTime();
        return;
    }
    // Read once per call, so that the reminder and both hour checks judge the same moment.
    m_now = g_ServerTime.Now();
    if (auto entry = m_entries.find(kServiceKind); entry != m_entries.end()) RemindEntry(entry->second);
    plat::LocalTime fields{};
    if (!plat::TimeToLocalCalendar(m_now, fields)) return;
    WatchMidnight(fields.hour, fields.minute, fields.second);
    WatchLuckyNumberHours(fields.hour, fields.minute, fields.second);
}

// Kind 0 reports no active service and only updates the costume bank window, leaving m_entries
// alone. Kinds 1 and 2 both store an entry, the second one marked as expired, which keeps
// RemindEntry from asking about it again.
void CTimedEventWatcher::OnServiceNotice(int kind, uint32_t endTime, int extra) {
    switch (kind) {
        case 0: {
            CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
            if (auto* bank = ui ? dynamic_cast<CUICostumeBanker*>(ui->FindWindowById(CUICostumeBanker::kWindowId)) : nullptr)
                bank->SetSlotCountAndSecondPage(false, endTime, extra, false);
            break;
        }
        case 1: SetServicePeriod(1, endTime, extra, 0); break;
        case 2:
            hud::ChatLine(hud::GameText(14010), 12);
            SetServicePeriod(1, endTime, extra, 1);
            break;
        default: break;
    }
}

void CTimedEventWatcher::SetServicePeriod(int active, uint32_t endTime, int extra, int expired) {
    if (active) {
        ServiceEntry entry;
        entry.active = 1;
        entry.endTime = endTime;
        entry.expired = expired;
        // Must follow the assignment of endTime, from which the reminder time is computed.
        ComputeNextReminder(entry);
        m_entries[kServiceKind] = entry;
    }
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (auto* bank = ui ? dynamic_cast<CUICostumeBanker*>(ui->FindWindowById(CUICostumeBanker::kWindowId)) : nullptr)
        bank->SetSlotCountAndSecondPage(active != 0, endTime, extra, expired != 0);
}

// An extension applies only to a service already known; without an entry neither the chat line nor
// the window changes. The seconds are shown as whole days: 2,592,000 gives 30, and a remainder is
// dropped.
void CTimedEventWatcher::OnServiceExtended(uint32_t endTime, int32_t addedSeconds) {
    const auto at = m_entries.find(kServiceKind);
    if (at == m_entries.end()) return;
    hud::ChatLine(TextWithNumber(14016, addedSeconds / 86400), 12);
    at->second.endTime = endTime;
    at->second.expired = 0;
    ComputeNextReminder(at->second);
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (auto* bank = ui ? dynamic_cast<CUICostumeBanker*>(ui->FindWindowById(CUICostumeBanker::kWindowId)) : nullptr)
        bank->SetSecondPageState(true, endTime, false);
}

void CTimedEventWatcher::ComputeNextReminder(ServiceEntry& entry) const {
    const int64_t now = g_ServerTime.Now();
    // Computed in 64 bits, so an end time smaller than the lead goes negative instead of wrapping
    // round to a huge value.
    int64_t t = int64_t(entry.endTime) - m_reminderLead;
    // Without a positive interval there is one reminder (at end - lead, or now when that is past)
    // and no loop.
    if (m_reminderInterval > 0) {
        // Rounds up to the first step of the schedule that isn't in the past. With t 5000, now
        // 6500 and an interval of 1000, (1500 + 999) / 1000 is 2, so t becomes 7000.
        if (t < now) t += ((now - t + m_reminderInterval - 1) / m_reminderInterval) * m_reminderInterval;
    } else if (t < now) {
        t = now;
    }
    entry.nextReminder = uint32_t(t);
}

// Uses m_now, so Update must have set it in the same call. Before the end time it writes a
// reminder, and from then on it asks the server about the expiry.
void CTimedEventWatcher::RemindEntry(ServiceEntry& entry) {
    if (m_now < int64_t(entry.nextReminder)) return;
    if (m_now < int64_t(entry.endTime)) {
        // Without the reserved constants there are no reminders, only the expiry request.
        if (m_reminderLead < 0) return;
        int32_t hours = 0, minutes = 0, seconds = 0;
        CServerTime::SplitSeconds(uint32_t(int64_t(entry.endTime) - m_now), hours, minutes, seconds);
        // Rounds up only in the last minute of an hour: 7170 seconds are 1:59:30 and are announced
        // as 2 hours, while 1:58:00 stays 1.
        if (minutes > 58) ++hours;
        hud::ChatLine(TextWithNumber(14011, hours), 12);
        // An interval of 0 or less would remind every frame: one reminder, then only the end.
        entry.nextReminder = m_reminderInterval > 0 ? entry.nextReminder + uint32_t(m_reminderInterval) : entry.endTime;
        return;
    }
    if (entry.requestSent || entry.expired || entry.active != 1) return;
    // Marks the entry before sending, as this runs on every call and would otherwise repeat the
    // request until the answer came.
    entry.requestSent = 1;
    SendServicePeriodRequest(1);
}

// Sends the daily request once per midnight. The clock must be seen between 00:00:01 and 00:00:05,
// the next call sends, and the state returns to 0 only after second 5, so the same window can't
// trigger twice.
void CTimedEventWatcher::WatchMidnight(int hour, int minute, int second) {
    switch (m_midnightState) {
        case 0:
            if (hour == 0 && minute == 0 && second >= 1 && second <= 5) m_midnightState = 1;
            break;
        case 1:
            m_midnightState = 2;
            SendDailyRequest(0);
            break;
        default:
            if (second > 5) m_midnightState = 0;
            break;
    }
}

// Keeps the lucky number event closed from midnight until shortly after one o'clock. Seen at
// 01:00:07 in state 1, the countdown starts; the next call opens the event, and at 01:00:11 the
// state returns to 0.
void CTimedEventWatcher::WatchLuckyNumberHours(int hour, int minute, int second) {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* lucky = ui ? dynamic_cast<CUILuckyNumberDlg*>(ui->FindWindowById(CUILuckyNumberDlg::kWindowId)) : nullptr;
    // Without the window the state stands still. Past this point ui can't be null either, since
    // lucky was found through it.
    if (!lucky) return;
    auto arm = [lucky] {
        lucky->eventClosed = 1;
        lucky->pickBusy = 0;
    };
    switch (m_luckyState) {
        case 0:
            if (hour == 0 && minute < 59) {
                arm();
                m_luckyState = 1;
            } else if (hour == 1 && minute == 0 && second <= 6) {
                arm();
                m_luckyState = 1;
            } else if (hour == 1 && minute == 0 && second >= 7 && second <= 9) {
                // A watcher still in state 0 at this time goes straight to opening the event,
                // without starting the countdown.
                m_luckyState = 2;
            }
            break;
        case 1:
            // Repeated on each call in this state, so a window opened during the closed hour is
            // shut again.
            if (ui->IsWindowOpen(CUILuckyNumberDlg::kWindowId)) ui->CloseWindow(CUILuckyNumberDlg::kWindowId);
            if (hour == 1 && minute == 0 && second >= 7 && second <= 10) {
                m_luckyState = 2;
                lucky->StartCountdown(CUILuckyNumberDlg::kMaxRemaining);
                arm();
            }
            break;
        case 2:
            m_luckyState = 3;
            lucky->eventClosed = 0;
            lucky->pickBusy = 0;
            break;
        default:
            // Waits until the seconds matched by the earlier states have passed, so that the same
            // opening isn't run a second time.
            if (second > 10) m_luckyState = 0;
            break;
    }
}
