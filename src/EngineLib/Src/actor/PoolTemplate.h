#pragma once
// The engine's one object pool: objects of one kind handed out by pointer, taken from the front of
// a free list and given back at its back. The initial count is the pool's from the start, but each
// of those objects is built when first taken (a thousand monsters never met cost no memory); given
// back, it joins the list. When the list runs empty a refill makes the growth step's worth at once
// (the initial count, at most 200). Objects still in the list are deleted with the pool; objects
// taken out belong to their taker. A pool told to keep at most a number of free objects
// (KeepAtMost) deletes what is given back beyond that many built ones, so a burst's memory goes back
// (the unbuilt cost nothing and do not count); by default it keeps everything.
#include "app/base/Singleton.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// The pools' critical section: held for a few instructions at a time, so an uncontended take costs
// one atomic exchange and a release store (a mutex's lock and unlock made the pooled record dearer
// than new and delete). A waiter that finds it held gives its core up rather than spin against a
// holder that lost its own.
class PoolLock {
public:
    void lock() {
        while (m_held.exchange(true, std::memory_order_acquire))
            while (m_held.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

template <typename T>
class PoolTemplateClass {
public:
    static constexpr uint32_t kMaxGrowthStep = 200;

    explicit PoolTemplateClass(uint32_t count)
        // A pool made empty still refills by one, so a take always gives an object.
        : m_unbuilt(count), m_growthStep(count == 0 ? 1 : (count > kMaxGrowthStep ? kMaxGrowthStep : count)) {}
    virtual ~PoolTemplateClass() {
        Guard guard(m_lock);
        for (uint32_t i = 0; i < m_freeCount; ++i) delete m_ring[(m_head + i) & m_mask];
        m_ring.clear();
        m_freeCount = 0;
    }
    PoolTemplateClass(const PoolTemplateClass&) = delete;
    PoolTemplateClass& operator=(const PoolTemplateClass&) = delete;

    T* Alloc() {
        Guard guard(m_lock);
        // The unbuilt objects stand at the list's front, so an object given back waits as long
        // as it did when all were built up front.
        if (m_unbuilt > 0) {
            --m_unbuilt;
            return new T();
        }
        if (m_freeCount == 0) Refill(m_growthStep);
        T* object = m_ring[m_head];
        m_head = (m_head + 1) & m_mask;
        --m_freeCount;
        return object;
    }

    // The object is not reset; its taker puts it in order before the next use.
    void Free(T* object) {
        if (!object) return;
        {
            Guard guard(m_lock);
            if (m_freeCount < m_keepCount) {
                PushBack(object);
                return;
            }
        }
        delete object;  // outside the lock: a destructor may give objects back to another pool
    }

    // Gives back n objects under one taking of the lock; what is beyond the keep count is deleted.
    void FreeMany(T* const* objects, size_t n) {
        size_t kept = 0;
        {
            Guard guard(m_lock);
            for (; kept < n && m_freeCount < m_keepCount; ++kept)
                if (objects[kept]) PushBack(objects[kept]);
        }
        for (; kept < n; ++kept) delete objects[kept];
    }

    // Free objects, built or not.
    uint32_t GetFreeCount() const {
        Guard guard(m_lock);
        return m_freeCount + m_unbuilt;
    }
    uint32_t GetGrowthStep() const { return m_growthStep; }
    uint32_t GetKeepCount() const {
        Guard guard(m_lock);
        return m_keepCount;
    }
    // From now on at most count free objects are kept.
    void KeepAtMost(uint32_t count) {
        Guard guard(m_lock);
        m_keepCount = count;
    }

private:
    struct Guard {
        explicit Guard(PoolLock& lock) : held(lock) { held.lock(); }
        ~Guard() { held.unlock(); }
        PoolLock& held;
    };

    void Refill(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) PushBack(new T());
    }
    // The free list is a ring (taken at the front, given back at the back) that only grows: no
    // allocation per take or give-back, as a deque's blocks had.
    void PushBack(T* object) {
        if (m_freeCount == m_ring.size()) Grow();
        m_ring[(m_head + m_freeCount) & m_mask] = object;
        ++m_freeCount;
    }
    void Grow() {
        std::vector<T*> ring(m_ring.empty() ? 16 : m_ring.size() * 2);
        for (uint32_t i = 0; i < m_freeCount; ++i) ring[i] = m_ring[(m_head + i) & m_mask];
        m_ring.swap(ring);
        m_head = 0;
        m_mask = uint32_t(m_ring.size() - 1);
    }

    mutable PoolLock m_lock;
    uint32_t m_freeCount = 0;  // built, in the ring
    uint32_t m_unbuilt;        // of the initial count, not yet taken
    uint32_t m_keepCount = UINT32_MAX;
    const uint32_t m_growthStep;
    std::vector<T*> m_ring;
    uint32_t m_head = 0;
    uint32_t m_mask = 0;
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
