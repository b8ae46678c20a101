#pragma once
// The free lists of collision triangles: per-query triangles of the main thread, collision-mesh
// triangles built on the actor cache's loader threads, and the twelve-triangle blocks of boxes.
// They are global objects made before the program's main code runs. The triangle lists only grow
// (queries take and give back all the time); the box blocks, one for each entity's box, keep at most
// their first fill, so a crowd's boxes go back once it has left. At exit every triangle still
// listed is freed with its pool.
#include "Actor/CollisionGeometry.h"
#include "EngineLib/Src/actor/PoolTemplate.h"

#include <mutex>
#include <vector>

struct TriangleBlock12 {
    int32_t count = 12;
    Triangle triangles[12];
};

// The main thread's triangles: a free list taken from and given back at its end, without a lock, so
// that the triangles taken are the ones last given back (in the processor's cache: the movement step
// takes and gives back some hundred for every walker).
class TrianglePool {
public:
    static constexpr uint32_t kInitialCount = 200;
    static constexpr size_t kReserved = 10024;
    TrianglePool();
    virtual ~TrianglePool();
    TrianglePool(const TrianglePool&) = delete;
    TrianglePool& operator=(const TrianglePool&) = delete;
    // A listed triangle keeps its old data but its attribute word.
    Triangle* Alloc() {
        if (m_free.empty()) return new Triangle();
        Triangle* t = m_free.back();
        m_free.pop_back();
        t->attribute = 0;
        return t;
    }
    void Release(Triangle* t) {
        if (t) m_free.push_back(t);
    }
    uint32_t GetFreeCount() const { return uint32_t(m_free.size()); }

private:
    std::vector<Triangle*> m_free;
};

// The same list shared by every thread (its lock is taken on every call).
class ThreadTrianglePool : public TrianglePool {
public:
    Triangle* Alloc() {
        std::lock_guard<std::mutex> hold(m_lock);
        return TrianglePool::Alloc();
    }
    void Release(Triangle* t) {
        std::lock_guard<std::mutex> hold(m_lock);
        TrianglePool::Release(t);
    }
    uint32_t GetFreeCount() const {
        std::lock_guard<std::mutex> hold(m_lock);
        return TrianglePool::GetFreeCount();
    }

private:
    mutable std::mutex m_lock;
};

class ThreadTriangle12Pool : public PoolTemplateClass<TriangleBlock12> {
public:
    static constexpr uint32_t kInitialCount = 200;
    ThreadTriangle12Pool() : PoolTemplateClass<TriangleBlock12>(kInitialCount) { KeepAtMost(kInitialCount); }
    void Release(TriangleBlock12* block) { Free(block); }
};

// The three global pools.
struct PhysicsTrianglePools {
    static TrianglePool& Main();
    static ThreadTrianglePool& Thread();
    static ThreadTriangle12Pool& Blocks();
};
