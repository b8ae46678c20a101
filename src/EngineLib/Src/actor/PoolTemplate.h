#pragma once
// A pool of fixed-size records: a free list made up front, grown by the initial count whenever it
// runs empty. Records taken stay valid until the pool is destroyed.
#include "app/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class PoolTemplateClass : public Singleton<PoolTemplateClass> {
public:
    static constexpr size_t kRecordSize = 36;
    static constexpr int kCountCap = 200;

    explicit PoolTemplateClass(int count);
    virtual ~PoolTemplateClass();

    // A zeroed record of kRecordSize bytes.
    void* Alloc();
    // Gives a record of this pool back to the free list.
    void Free(void* record);
    // Drops the records on the free list (records still taken stay valid).
    void ReleaseFreeList();

    int GetCount() const { return m_count; }
    int GetCappedCount() const { return m_cappedCount; }
    size_t FreeCount() const;

private:
    void Grow(int count);

    int m_count;
    int m_cappedCount;
    std::vector<void*> m_free;
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
    mutable std::mutex m_lock;
};
