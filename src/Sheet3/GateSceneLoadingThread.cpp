/*
 * Draws one chosen background repeatedly on a thread and raises a done flag after a minimum time.
 */
#include "Sheet3/GateSceneLoadingThread.h"

#include "platform/Clock.h"

GateSceneLoadingThread::GateSceneLoadingThread() : m_startTime(0) {
    m_backgrounds.ChooseBackground();
    m_startTime = plat::TickCount();
}

GateSceneLoadingThread::~GateSceneLoadingThread() { Stop(); }

void GateSceneLoadingThread::DrawFrame() {
    m_backgrounds.Draw();
    // The unsigned difference stays right when the tick count wraps past zero.
    if (uint32_t(plat::TickCount() - m_startTime) > kMinimumShowMs) m_done.store(true);
}

int GateSceneLoadingThread::Run() {
    while (!WaitStop(10)) {
        DrawFrame();
        plat::SleepMs(kFrameSleepMs);
    }
    return 0;
}
