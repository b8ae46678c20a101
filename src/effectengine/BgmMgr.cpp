#include "effectengine/BgmMgr.h"

#include <algorithm>

void CBgmMgr::DuckMusic(float seconds, float startLevel, bool on) {
    m_ducking = on && seconds > 0.0f;
    m_duckSeconds = seconds;
    m_startLevel = std::clamp(startLevel, 0.0f, 1.0f);
    m_elapsed = 0.0;
}

void CBgmMgr::Update(double seconds) {
    if (!m_ducking) return;
    m_elapsed += seconds;
    if (m_elapsed >= m_duckSeconds) m_ducking = false;
}

float CBgmMgr::GetDuckLevel() const {
    if (!m_ducking) return 1.0f;
    const float share = float(m_elapsed / m_duckSeconds);
    return m_startLevel * (1.0f - share);
}
