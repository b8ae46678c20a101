#include "Interface3/MainInterface/UIWatch.h"

#include "platform/Clock.h"

void CUIWatch::UpdateClock(uint32_t seconds) {
    m_syncedTime = int64_t(seconds);
    m_syncTick = plat::TickCount();
    m_synced = true;
}

int64_t CUIWatch::CurrentTime() const {
    if (!m_synced) return 0;
    // Unsigned difference: safe across the tick's wrap.
    return m_syncedTime + int64_t((plat::TickCount() - m_syncTick) / 1000u);
}
