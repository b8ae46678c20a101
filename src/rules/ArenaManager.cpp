#include "rules/ArenaManager.h"

#include "app/state/ServerTime.h"
#include "platform/CalendarTime.h"

CArenaManager* CArenaManager::GetInstance() {
    static CArenaManager manager;
    return &manager;
}

void CArenaManager::Reset() {
    m_state = -1;
    m_names.clear();
    m_schedule = nullptr;
    m_timeOffset = 0;
}

int16_t CArenaManager::GetTimeOfDayStage() const {
    // The hour, the minute and the second each come from their own read of the clock.
    const int64_t reads[3] = {g_ServerTime.Now(), g_ServerTime.Now(), g_ServerTime.Now()};
    return TimeOfDayStage(m_state, m_schedule, m_timeOffset, reads);
}

int16_t CArenaManager::TimeOfDayStage(int32_t state, const ScheduleEntry* entry, uint32_t timeOffset,
                                      const int64_t reads[3]) {
    if (state != 2 || !entry) return 0;
    plat::LocalTime hour{}, minute{}, second{};
    // A clock the calendar cannot convert has no time of day: no stage has begun.
    if (!plat::TimeToLocalCalendar(reads[0], hour) || !plat::TimeToLocalCalendar(reads[1], minute) ||
        !plat::TimeToLocalCalendar(reads[2], second))
        return 0;
    const uint32_t timeOfDay = uint32_t((hour.hour * 60 + minute.minute) * 60 + second.second);
    int16_t stage = 0;
    for (int i = 0; i < 4; ++i)
        if (timeOfDay > timeOffset + entry->phaseTime[i]) stage = entry->phaseStage[i];
    return stage;
}
