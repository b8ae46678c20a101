#pragma once
// Reused read buffers for whole engine files. Best fit keeps the large buffers for large files;
// buffers above the keep limit are freed when they come back.
#include "app/base/Singleton.h"

#include <cstdint>
#include <list>
#include <mutex>

struct PooledBuffer {
    uint32_t capacity = 0;
    uint8_t* data = nullptr;
};

class NuvorBufferPool : public Singleton<NuvorBufferPool> {
public:
    static constexpr uint32_t kKeepLimit = 0x500000;

    NuvorBufferPool();
    ~NuvorBufferPool();

    // The smallest free buffer of at least size bytes, else a new buffer of exactly size bytes.
    PooledBuffer* Get(uint32_t size);
    void Release(PooledBuffer* buffer);

    size_t FreeCount();

    static PooledBuffer* Allocate(uint32_t size);
    static void Free(PooledBuffer* buffer);

private:
    std::list<PooledBuffer*> m_free;
    size_t m_freeCount = 0;
    std::mutex m_lock;
};
