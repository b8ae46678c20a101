#include "EntityManager/D3DTextureDeleter.h"

#include <system_error>

CD3DTextureDeleter::CD3DTextureDeleter() = default;

CD3DTextureDeleter::~CD3DTextureDeleter() {
    StopWorker();
    std::deque<std::function<void()>> left;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        left.swap(m_queue);
    }
    for (auto& release : left) release();
}

bool CD3DTextureDeleter::StartWorker() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_worker.joinable()) return false;
    m_stop = false;
    try {
        m_worker = std::thread(&CD3DTextureDeleter::WorkerLoop, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CD3DTextureDeleter::StopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_worker.joinable()) return;
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void CD3DTextureDeleter::Defer(std::function<void()> release) {
    if (!release) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_worker.joinable() && !m_stop) {
            m_queue.push_back(std::move(release));
            m_wake.notify_one();
            return;
        }
    }
    release();
}

size_t CD3DTextureDeleter::Pending() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue.size();
}

void CD3DTextureDeleter::WorkerLoop() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        while (!m_queue.empty()) {
            std::function<void()> release = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            release();
            lock.lock();
        }
        if (m_stop) return;
    }
}
