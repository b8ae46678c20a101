/*
 * Runs a derived class's OnBegin, Run and OnEnd in that order on one std::thread. m_lock guards
 * the stop and finished flags and m_wake announces changes to both, so the owner's wait ends early
 * when the procedure finishes and the worker's WaitStop ends early when Stop signals. Stopping is
 * cooperative: Stop joins without a time limit, so Run has to check WaitStop and return.
 */
#include "Sheet3/NuvorClientThread.h"

#include <chrono>
#include <system_error>

namespace {
std::atomic<int32_t> g_nextThreadId{1};
}

NuvorClientThread::~NuvorClientThread() { Stop(); }

bool NuvorClientThread::StillRunning(int waitMilliseconds) {
    std::unique_lock<std::mutex> lock(m_lock);
    return !m_wake.wait_for(lock, std::chrono::milliseconds(waitMilliseconds), [this] { return m_finished; });
}

bool NuvorClientThread::IsRunning() const {
    auto* self = const_cast<NuvorClientThread*>(this);
    std::lock_guard<std::mutex> lock(self->m_lock);
    return !m_finished;
}

bool NuvorClientThread::Start() {
    if (m_thread.joinable() && StillRunning(50)) return true;
    // A thread that has ended stays joinable until joined, and assigning a new std::thread over a
    // joinable one terminates the program.
    if (m_thread.joinable()) m_thread.join();
    {
        // A stop signalled as the last thread ended on its own must not end the new one at once.
        std::lock_guard<std::mutex> lock(m_lock);
        m_finished = false;
        m_stopSignalled = false;
    }
    try {
        m_thread = std::thread([this] { ThreadProcedure(); });
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_finished = true;
        m_threadId = -1;
        return false;
    }
    m_threadId = g_nextThreadId.fetch_add(1) & 0x7FFFFFFF;
    return true;
}

bool NuvorClientThread::Stop() {
    if (!m_thread.joinable()) return true;
    if (StillRunning(50)) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stopSignalled = true;
        }
        m_wake.notify_all();
        std::this_thread::yield();
    }
    m_thread.join();
    m_threadId = -1;
    return true;
}

bool NuvorClientThread::WaitStop(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                         [this] { return m_stopSignalled; }))
        return false;
    // Taking the signal clears it, so one Stop gives one true and the next call waits again.
    m_stopSignalled = false;
    return true;
}

void NuvorClientThread::ThreadProcedure() {
    OnBegin();
    Run();
    OnEnd();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_finished = true;
    }
    m_wake.notify_all();
}
