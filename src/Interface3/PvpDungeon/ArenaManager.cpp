/*
 * Finds the current arena phase by comparing the server's time of day with the base time plus each
 * offset; the comparison is strict, so a phase begins one second after its offset and not on it.
 */
#include "Interface3/PvpDungeon/ArenaManager.h"

#include "app/ServerTime.h"

CArenaManager* CArenaManager::GetInstance() {
    static CArenaManager manager;
    return &manager;
}

void CArenaManager::Reset() {
    m_state = -1;
    m_names.clear();
    m_schedule = nullptr;
    m_baseTime = 0;
}

int CArenaManager::GetPhase() const {
    if (m_state != 2 || !m_schedule) return 0;
    int hour = 0, minute = 0;
    CServerTime::GetDateTimeParts(g_ServerTime.Now(), nullptr, nullptr, nullptr, &hour, &minute);
    const int64_t now = int64_t(hour) * 3600 + int64_t(minute) * 60 + g_ServerTime.Now() % 60;
    int phase = 0;
    for (int k = 0; k < 4; ++k)
        if (int64_t(m_baseTime) + m_schedule->offsets[k] < now) phase = m_schedule->phases[k];
    return phase;
}
