#include "Interface3/MainInterface/TimedEventWatcher.h"

#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/TimedEventMessages.h"
#include "app/ServerTime.h"
#include "platform/CalendarTime.h"
#include "platform/Clock.h"
#include "tables/ReservedDef.h"

namespace {

void Send(uint32_t opcode, const void* body) {
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(opcode, body, NuvorID2());
}

void SendByte(uint32_t opcode, uint8_t value) { Send(opcode, &value); }

void RequestServerTime() {
    g_ServerTime.RequestPending = 1;
    Send(RCM_MAP_SERVER_TIME, nullptr);
}

}  // namespace

CTimedEventWatcher::CTimedEventWatcher(CUIMgr* manager) : m_manager(manager) {
    if (const CReservedDef* reserved = CReservedDef::GetInstance()) {
        m_reminderLead = reserved->GetInt(281, 86);
        m_reminderInterval = reserved->GetInt(281, 87);
    }
}

uint64_t CTimedEventWatcher::TickMs() {
    const uint64_t perMs = plat::PerfFrequency() / 1000;
    return perMs ? plat::PerfCounter() / perMs : plat::PerfCounter();
}

void CTimedEventWatcher::Update() {
    switch (m_startState) {
        case 0:
            m_startTick = TickMs();
            m_startState = 1;
            return;
        case 1:
            if (TickMs() - m_startTick <= kStartDelayMs) return;
            // One time request at a time: an outstanding one (the game frame's) is waited for.
            if (!g_ServerTime.RequestPending) RequestServerTime();
            m_startState = 2;
            return;
        case 2:
            // The answer to the time request clears the pending mark.
            if (g_ServerTime.RequestPending) return;
            SendByte(kServicePeriodOpcode, 0);
            m_startState = 3;
            return;
        case 3:
            m_startState = 4;
            return;
        case 4:
            SendByte(kDailyRequestOpcode, 0);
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
    m_now = g_ServerTime.Now();
    plat::LocalTime fields{};
    if (!plat::TimeToLocalCalendar(m_now, fields)) return;
    WatchMidnight(fields.hour, fields.minute, fields.second);
}

void CTimedEventWatcher::WatchMidnight(int hour, int minute, int second) {
    switch (m_midnightState) {
        case 0:
            if (hour == 0 && minute == 0 && second >= 1 && second <= 5) m_midnightState = 1;
            break;
        case 1:
            m_midnightState = 2;
            SendByte(kDailyRequestOpcode, 0);
            break;
        default:
            if (second > 5) m_midnightState = 0;
            break;
    }
}
