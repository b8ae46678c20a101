#pragma once
// The free lists of collision triangles: per-query triangles of the main thread, collision-mesh
// triangles built on the actor cache's loader threads, and the twelve-triangle blocks of boxes.
// They are global objects made before the program's main code runs. The triangle lists only grow
// (queries take and give back all the time); the box blocks, one for each entity's box, keep at most
// their first fill, so a crowd's boxes go back once it has left. At exit every triangle still
// listed is freed with its pool.
#include "Actor/CollisionGeometry.h"
#include "EngineLib/Src/actor/PoolTemplate.h"

struct TriangleBlock12 {
    int32_t count = 12;
    Triangle triangles[12];
};

class TrianglePool : public PoolTemplateClass<Triangle> {
public:
    static constexpr uint32_t kInitialCount = 200;
    TrianglePool() : PoolTemplateClass<Triangle>(kInitialCount) {}
    // A listed triangle keeps its old data but its attribute word.
    Triangle* Alloc() {
        Triangle* t = PoolTemplateClass<Triangle>::Alloc();
        t->attribute = 0;
        return t;
    }
    void Release(Triangle* t) { Free(t); }
};

// The same list shared by every thread (the pool's lock is taken on every call).
class ThreadTrianglePool : public TrianglePool {};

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
