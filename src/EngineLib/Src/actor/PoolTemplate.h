#pragma once
// The engine's one object pool: objects of one kind made up front and handed out by pointer,
// taken from the front of a free list and given back at its back. When the list runs empty a
// refill makes the growth step's worth at once (the initial count, at most 200). Objects still
// in the list are deleted with the pool; objects taken out belong to their taker. A pool told to
// keep at most a number of free objects (KeepAtMost) deletes what is given back beyond it, so a
// burst's memory goes back; by default it keeps everything.
#include "app/base/Singleton.h"

#include <cstdint>
#include <deque>
#include <mutex>

template <typename T>
class PoolTemplateClass {
public:
    static constexpr uint32_t kMaxGrowthStep = 200;

    explicit PoolTemplateClass(uint32_t count)
        // A pool made empty still refills by one, so a take always gives an object.
        : m_growthStep(count == 0 ? 1 : (count > kMaxGrowthStep ? kMaxGrowthStep : count)) {
        Refill(count);
    }
    virtual ~PoolTemplateClass() {
        std::lock_guard<std::mutex> lock(m_lock);
        for (T* object : m_free) delete object;
        m_free.clear();
        m_freeCount = 0;
    }
    PoolTemplateClass(const PoolTemplateClass&) = delete;
    PoolTemplateClass& operator=(const PoolTemplateClass&) = delete;

    T* Alloc() {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_free.empty()) Refill(m_growthStep);
        T* object = m_free.front();
        m_free.pop_front();
        --m_freeCount;
        return object;
    }

    // The object is not reset; its taker puts it in order before the next use.
    void Free(T* object) {
        if (!object) return;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_freeCount < m_keepCount) {
                m_free.push_back(object);
                ++m_freeCount;
                return;
            }
        }
        delete object;  // outside the lock: a destructor may give objects back to another pool
    }

    uint32_t GetFreeCount() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_freeCount;
    }
    uint32_t GetGrowthStep() const { return m_growthStep; }
    uint32_t GetKeepCount() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_keepCount;
    }
    // From now on at most count free objects are kept.
    void KeepAtMost(uint32_t count) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_keepCount = count;
    }

private:
    void Refill(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) m_free.push_back(new T());
        m_freeCount += count;
    }

    mutable std::mutex m_lock;
    uint32_t m_freeCount = 0;
    uint32_t m_keepCount = UINT32_MAX;
    const uint32_t m_growthStep;
    std::deque<T*> m_free;
};

// The application object's pool of small work records the actor drawing takes.
struct ActorDrawWork {
    uint8_t bytes[36] = {};
};

class ActorDrawWorkPool : public PoolTemplateClass<ActorDrawWork>, public Singleton<ActorDrawWorkPool> {
public:
    using Singleton<ActorDrawWorkPool>::GetInstance;
    explicit ActorDrawWorkPool(uint32_t count) : PoolTemplateClass<ActorDrawWork>(count) {}
};
