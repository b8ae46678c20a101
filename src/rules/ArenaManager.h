#pragma once
// The arena manager: the day's arena schedule and which stage of it the server clock is in. Made on
// first use, gone at exit. Nothing in this client fills its schedule, so its stage stays 0.
#include <cstdint>
#include <string>
#include <vector>

class CArenaManager {
public:
    // One day's schedule: the start of phases 1-4 in seconds after local midnight (before the
    // manager's offset), and the stage each of them reports.
    struct ScheduleEntry {
        uint32_t phaseTime[4] = {};
        int16_t phaseStage[4] = {};
    };

    static CArenaManager* GetInstance();
    virtual ~CArenaManager() = default;

    void Reset();
    // 0 unless a schedule runs; else the stage of the last phase (in order) whose start, plus the
    // offset, the server's time of day has passed.
    int16_t GetTimeOfDayStage() const;
    // The same for a state, entry and offset, with the hour, minute and second taken from three
    // reads of the server clock.
    static int16_t TimeOfDayStage(int32_t state, const ScheduleEntry* entry, uint32_t timeOffset,
                                  const int64_t reads[3]);

private:
    CArenaManager() { Reset(); }

    std::vector<std::string> m_names;
    int32_t m_state = -1;  // 2 while a schedule runs
    const ScheduleEntry* m_schedule = nullptr;
    uint32_t m_timeOffset = 0;
};
