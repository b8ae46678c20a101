/*
 * Lends out heap buffers for reading files and takes them back for reuse. Get searches the free
 * list under the lock and falls back to a fresh allocation outside it; Release files a buffer
 * again or frees one that is too large to keep. m_free and m_freeCount change together, so both
 * stay under m_lock.
 */
#include "EngineLib/Src/actor/NuvorBufferPool.h"

#include <new>

PooledBuffer* NuvorBufferPool::Allocate(uint32_t size) {
    PooledBuffer* buffer = new (std::nothrow) PooledBuffer;
    if (!buffer) return nullptr;
    // A request for 0 bytes still allocates one, while the capacity below records 0.
    buffer->data = new (std::nothrow) uint8_t[size ? size : 1];
    if (!buffer->data) {
        delete buffer;
        return nullptr;
    }
    buffer->capacity = size;
    return buffer;
}

void NuvorBufferPool::Free(PooledBuffer* buffer) {
    if (!buffer) return;
    delete[] buffer->data;
    delete buffer;
}

NuvorBufferPool::NuvorBufferPool() {
    for (uint32_t size : {0x40000u, 0x100000u, 0x100000u, 0x500000u}) {
        if (PooledBuffer* b = Allocate(size)) {
            m_free.push_back(b);
            ++m_freeCount;
        }
    }
}

NuvorBufferPool::~NuvorBufferPool() {
    for (PooledBuffer* b : m_free) Free(b);
    m_free.clear();
    m_freeCount = 0;
}

PooledBuffer* NuvorBufferPool::Get(uint32_t size) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto best = m_free.end();
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            // With the starting buffers, a request for 0x50000 bytes passes over the 0x40000 one
            // and takes a 0x100000 one.
            if ((*it)->capacity < size) continue;
            if (best == m_free.end() || (*it)->capacity < (*best)->capacity) best = it;
        }
        if (best != m_free.end()) {
            PooledBuffer* b = *best;
            m_free.erase(best);
            --m_freeCount;
            return b;
        }
    }
    return Allocate(size);
}

void NuvorBufferPool::Release(PooledBuffer* buffer) {
    if (!buffer) return;
    if (buffer->capacity > kKeepLimit) {
        Free(buffer);
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_free.push_back(buffer);
    ++m_freeCount;
}

size_t NuvorBufferPool::FreeCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_freeCount;
}
