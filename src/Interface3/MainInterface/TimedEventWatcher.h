#pragma once
// The game screen's server-time watcher: a few seconds after the screen starts it asks for the
// server time, then the service period and the daily events; afterwards it keeps the server clock
// valid and sends the daily request once just after midnight (server time, local calendar).
#include <cstdint>

class CUIMgr;

class CTimedEventWatcher {
public:
    static constexpr uint64_t kStartDelayMs = 5000;

    explicit CTimedEventWatcher(CUIMgr* manager);
    virtual ~CTimedEventWatcher() = default;

    // One step per frame from the window manager.
    void Update();

    int GetStartState() const { return m_startState; }
    int GetMidnightState() const { return m_midnightState; }
    int64_t GetNow() const { return m_now; }
    int GetReminderLead() const { return m_reminderLead; }
    int GetReminderInterval() const { return m_reminderInterval; }
    CUIMgr* GetManager() const { return m_manager; }

private:
    void WatchMidnight(int hour, int minute, int second);
    static uint64_t TickMs();

    CUIMgr* m_manager;
    int64_t m_now = 0;
    int m_reminderLead = -1;
    int m_reminderInterval = -1;
    int m_startState = 0;
    uint64_t m_startTick = 0;
    int m_midnightState = 0;
};
