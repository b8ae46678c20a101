/*
 * Fills both triangle lists with their first 200 triangles and holds the three global pools behind
 * accessors.
 */
#include "Actor/TrianglePools.h"

TrianglePool::TrianglePool() {
    m_free.reserve(kReserved);
    for (uint32_t i = 0; i < kInitialCount; ++i) m_free.push_back(new Triangle());
}

// A triangle still taken is not in the list, so it is not freed here.
TrianglePool::~TrianglePool() {
    for (Triangle* t : m_free) delete t;
}

// Made with the program's other globals, before main.
static TrianglePool g_TrianglePool;
static ThreadTrianglePool g_ThreadTrianglePool;
static ThreadTriangle12Pool g_ThreadTriangle12Pool;

TrianglePool& PhysicsTrianglePools::Main() { return g_TrianglePool; }
ThreadTrianglePool& PhysicsTrianglePools::Thread() { return g_ThreadTrianglePool; }
ThreadTriangle12Pool& PhysicsTrianglePools::Blocks() { return g_ThreadTriangle12Pool; }
