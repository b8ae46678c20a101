#pragma once
// The server's calendar: the date-time of the last synchronisation plus the whole seconds counted
// since then on the monotonic clock. Time values are 64-bit seconds since 1970, with calendar
// fields read in the PC's local time zone.
#include <cstdint>

// The server's date-time as it arrives; only the first six fields are used.
struct ServerTimeRecord {
    int32_t second;
    int32_t minute;
    int32_t hour;
    int32_t dayOfMonth;   // 1..31
    int32_t month;        // 0..11
    int32_t yearsSince1900;
    int32_t weekday;
    int32_t dayOfYear;
    int32_t daylight;
};

class CServerTime {
public:
    static constexpr uint32_t kTicksPerSecond = 1000;
    static constexpr int64_t kResyncSeconds = 600;
    static constexpr uint32_t kSecondsPerDay = 86400;

    CServerTime();

    void Clear();
    // A record that does not form a valid date leaves the clock as it was; the request counts as
    // answered and the next one waits a full re-sync interval.
    void Sync(const ServerTimeRecord& record, uint32_t delayMs);
    // Advances the elapsed seconds; 0 when a new time request is due.
    int Update();

    void GetNow(int64_t& out) const { out = Now(); }
    int64_t Now() const { return m_serverTimeAtSync + m_elapsed; }
    // The PC's clock at the last sync plus the same elapsed seconds (the mini map's local clock).
    int64_t LocalNow() const { return m_localTimeAtSync + m_elapsed; }
    int64_t LocalTimeAtSync() const { return m_localTimeAtSync; }
    int64_t Elapsed() const { return m_elapsed; }

    static void SecondsToDays(uint32_t seconds, int32_t& days);
    static void SplitSeconds(uint32_t seconds, int32_t& hours, int32_t& minutes, int32_t& secs);
    static void GetDate(int64_t value, int& year, int& month, int& day);
    // "%d. %d. %d" of year, month and day; the text lives until the next call.
    const char* FormatDate(int64_t value);
    // Each out argument may be null.
    static void GetDateTimeParts(int64_t value, int* year, int* month, int* day, int* hour, int* minute);

    // 1 while a time request is out; its senders set it, Sync clears it.
    uint8_t RequestPending = 0;
    // 1 after the first sync.
    int32_t Synced = 0;

private:
    static uint64_t TickMs();

    int64_t m_localTimeAtSync = 0;
    char m_text[1024] = {};
    int64_t m_serverTimeAtSync = 0;
    uint64_t m_tickBase = 0;
    int64_t m_elapsed = 0;
    int64_t m_resyncReference = 0;
};

extern CServerTime g_ServerTime;
