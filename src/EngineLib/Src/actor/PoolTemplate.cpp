/*
 * Hands out zeroed fixed-size records cut from larger blocks, with one mutex guarding the free
 * list. Alloc pops the record given back last and calls Grow when the list is empty; Free pushes a
 * record back without clearing it.
 */
#include "EngineLib/Src/actor/PoolTemplate.h"

#include <algorithm>
#include <cstring>

PoolTemplateClass::PoolTemplateClass(int count)
    : m_count(std::max(count, 1)), m_cappedCount(std::min(std::max(count, 1), kCountCap)) {
    Grow(m_count);
}

PoolTemplateClass::~PoolTemplateClass() = default;

void PoolTemplateClass::Grow(int count) {
    auto block = std::make_unique<uint8_t[]>(size_t(count) * kRecordSize);
    for (int i = 0; i < count; ++i) m_free.push_back(block.get() + size_t(i) * kRecordSize);
    m_blocks.push_back(std::move(block));
}

void* PoolTemplateClass::Alloc() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_free.empty()) Grow(m_cappedCount);
    void* record = m_free.back();
    m_free.pop_back();
    std::memset(record, 0, kRecordSize);
    return record;
}

void PoolTemplateClass::Free(void* record) {
    if (!record) return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_free.push_back(record);
}

void PoolTemplateClass::ReleaseFreeList() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only the list is emptied: the blocks stay in m_blocks, so records still in use remain valid
    // and the next Alloc grows a new block.
    m_free.clear();
    m_free.shrink_to_fit();
}

size_t PoolTemplateClass::FreeCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_free.size();
}
