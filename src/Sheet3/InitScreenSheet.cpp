#include "Sheet3/InitScreenSheet.h"

#include <chrono>
#include <system_error>

NuvorClientThread::~NuvorClientThread() { Stop(); }

bool NuvorClientThread::Start() {
    if (m_thread.joinable()) return false;
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_stopRequested = false;
    }
    try {
        m_thread = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void NuvorClientThread::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_stopRequested = true;
    }
    m_stopWake.notify_all();
    m_thread.join();
}

bool NuvorClientThread::WaitForStop(int ms) {
    std::unique_lock<std::mutex> lock(m_stopLock);
    return m_stopWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopRequested; });
}

InitScreenSheet::~InitScreenSheet() { Stop(); }

void InitScreenSheet::SetState(int state) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = state;
}

int InitScreenSheet::GetState() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state;
}

int InitScreenSheet::GetPasses() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_passes;
}

void InitScreenSheet::ThreadMain() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_state == kStateStarting) m_state = kStateShowing;
    }
    // The start screen advances ten times a second until loading is done or the thread is stopped.
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_state == kStateDone) return;
            ++m_passes;
        }
        if (WaitForStop(100)) return;
    }
}
