#include "Actor/TrianglePools.h"

// Made with the program's other globals, before main.
static TrianglePool g_TrianglePool;
static ThreadTrianglePool g_ThreadTrianglePool;
static ThreadTriangle12Pool g_ThreadTriangle12Pool;

TrianglePool& PhysicsTrianglePools::Main() { return g_TrianglePool; }
ThreadTrianglePool& PhysicsTrianglePools::Thread() { return g_ThreadTrianglePool; }
ThreadTriangle12Pool& PhysicsTrianglePools::Blocks() { return g_ThreadTriangle12Pool; }
