#pragma once
// The game screen's server-time watcher: a few seconds after the screen starts it asks for the
// server time, then the service period and the daily events; afterwards it keeps the server clock
// valid, reminds the player in the chat as the timed service period nears its end (and asks the
// server once it has ended), sends the daily request once just after midnight (server time, local
// calendar) and arms and closes the lucky number window around the first hour of the day.
#include "utility/ServicePeriodWatcher.h"

#include <cstdint>
#include <map>

class CUIMgr;

class CTimedEventWatcher : public ServicePeriodWatcher {
public:
    static constexpr uint64_t kStartDelayMs = 5000;
    static constexpr int kServiceKind = 1;

    struct ServiceEntry {
        int active = 0;
        uint32_t endTime = 0;
        int expired = 0;
        uint32_t nextReminder = 0;
        int requestSent = 0;
    };

    explicit CTimedEventWatcher(CUIMgr* manager);
    virtual ~CTimedEventWatcher() = default;

    // One step per frame from the window manager.
    void Update();

    // The 0x1D34 answer (result 0): kind 0 no period, 1 a live period, 2 an expired one.
    void OnServiceNotice(int kind, uint32_t endTime, int extra) override;
    // The period (also from the 0x146F answer): an active one replaces the entry.
    void SetServicePeriod(int active, uint32_t endTime, int extra, int expired) override;
    // The 0x1470 answer: the period runs to endTime, addedSeconds longer.
    void OnServiceExtended(uint32_t endTime, int32_t addedSeconds) override;
    bool KeepsServicePeriod() const override { return FindEntry(kServiceKind) != nullptr; }
    void ComputeNextReminder(ServiceEntry& entry) const;
    void RemindEntry(ServiceEntry& entry);

    int GetStartState() const { return m_startState; }
    int GetMidnightState() const { return m_midnightState; }
    int GetLuckyState() const { return m_luckyState; }
    int64_t GetNow() const { return m_now; }
    int GetReminderLead() const { return m_reminderLead; }
    int GetReminderInterval() const { return m_reminderInterval; }
    void SetReminderTimes(int lead, int interval) {
        m_reminderLead = lead;
        m_reminderInterval = interval;
    }
    CUIMgr* GetManager() const { return m_manager; }
    const ServiceEntry* FindEntry(int kind) const {
        const auto at = m_entries.find(kind);
        return at == m_entries.end() ? nullptr : &at->second;
    }

private:
    void WatchMidnight(int hour, int minute, int second);
    void WatchLuckyNumberHours(int hour, int minute, int second);
    static uint64_t TickMs();

    CUIMgr* m_manager;
    std::map<int, ServiceEntry> m_entries;
    int64_t m_now = 0;
    int m_reminderLead = -1;
    int m_reminderInterval = -1;
    int m_startState = 0;
    uint64_t m_startTick = 0;
    int m_midnightState = 0;
    int m_luckyState = 0;
};
