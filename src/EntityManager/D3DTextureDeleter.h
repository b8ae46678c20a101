#pragma once
// The deferred deleter: objects whose release must not stall the frame are handed to it and
// released by its worker thread in the order they were queued.
#include "app/base/Singleton.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CD3DTextureDeleter : public Singleton<CD3DTextureDeleter> {
public:
    CD3DTextureDeleter();
    virtual ~CD3DTextureDeleter();  // stops the worker when still running; runs what is left

    // Starts the worker; false when it is already running or cannot start.
    bool StartWorker();
    // Stops the worker after it has run everything queued, and waits for it.
    void StopWorker();
    bool IsWorkerRunning() const { return m_worker.joinable(); }

    // Queues a release. Without a running worker it runs at once.
    void Defer(std::function<void()> release);
    size_t Pending() const;

private:
    void WorkerLoop();

    std::thread m_worker;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stop = false;
};
