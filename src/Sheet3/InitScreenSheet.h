#pragma once
// The start-screen thread: runs while the client loads, until the main loop moves it to its last
// state before the first frame.
#include <condition_variable>
#include <mutex>
#include <thread>

// A thread object: Start runs ThreadMain on a thread of its own, Stop asks it to end and waits.
class NuvorClientThread {
public:
    NuvorClientThread() = default;
    virtual ~NuvorClientThread();  // stops a running thread
    NuvorClientThread(const NuvorClientThread&) = delete;
    NuvorClientThread& operator=(const NuvorClientThread&) = delete;

    bool Start();
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

protected:
    virtual void ThreadMain() = 0;
    // True once Stop was asked for; waits at most ms for it.
    bool WaitForStop(int ms);

private:
    std::thread m_thread;
    std::mutex m_stopLock;
    std::condition_variable m_stopWake;
    bool m_stopRequested = false;
};

class InitScreenSheet : public NuvorClientThread {
public:
    // 0 starting, 1 showing the start screen, 2 loading done (the thread ends).
    enum { kStateStarting = 0, kStateShowing = 1, kStateDone = 2 };

    InitScreenSheet() = default;
    ~InitScreenSheet() override;

    void SetState(int state);
    int GetState() const;
    // Passes the thread made while showing (the start screen's animation steps).
    int GetPasses() const;

protected:
    void ThreadMain() override;

private:
    mutable std::mutex m_lock;
    int m_state = kStateStarting;
    int m_passes = 0;
};
