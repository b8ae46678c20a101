#pragma once
// The small thread base of the loading screens: Start runs OnBegin, Run and OnEnd on a thread of its
// own; the main thread asks it to end through the stop event and waits for it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class NuvorClientThread {
public:
    NuvorClientThread() = default;
    // Stops a running thread as Stop does.
    // (The users stop the thread in their own destructors too, before their members go.)
    virtual ~NuvorClientThread();
    NuvorClientThread(const NuvorClientThread&) = delete;
    NuvorClientThread& operator=(const NuvorClientThread&) = delete;

    // True without doing anything while the thread still runs; false (id -1) when no thread can be
    // started.
    bool Start();
    // Signals the stop event and waits for the thread to end; true at once when none runs.
    bool Stop();
    // True when the stop event becomes signalled within the time; the event resets itself then.
    bool WaitStop(int milliseconds);
    // The running thread's id, -1 when no thread runs.
    int32_t GetThreadId() const { return m_threadId.load(); }
    bool IsRunning() const;

protected:
    virtual int Run() = 0;
    virtual void OnBegin() = 0;
    virtual void OnEnd() = 0;

private:
    void ThreadProcedure();
    // True while the thread is running (it has not reached its end yet).
    bool StillRunning(int waitMilliseconds);

    std::atomic<int32_t> m_threadId{-1};
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopSignalled = false;  // the auto-reset stop event
    bool m_finished = true;        // the thread procedure has ended
};
