#pragma once
// The arena manager: the arena's schedule and which phase (reward tier) of a match is current.
// Made on first use, gone at exit.
#include <cstdint>
#include <string>
#include <vector>

class CArenaManager {
public:
    // One schedule of a match: four start offsets (seconds after the base time, increasing) and
    // the phase that holds from each of them on.
    struct ScheduleEntry {
        int32_t offsets[4] = {};
        int16_t phases[4] = {};
    };

    static CArenaManager* GetInstance();
    virtual ~CArenaManager() = default;

    void Reset();
    // 0 unless a schedule runs; else the phase of the last offset already passed (by the server's
    // time of day), 0 when none has.
    int GetPhase() const;

private:
    CArenaManager() { Reset(); }

    std::vector<std::string> m_names;
    int32_t m_state = -1;  // 2 while a schedule runs
    const ScheduleEntry* m_schedule = nullptr;
    int32_t m_baseTime = 0;  // seconds of the day
};
