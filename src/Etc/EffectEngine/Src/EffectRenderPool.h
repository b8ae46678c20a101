#pragma once
// The two process-wide pools of render records behind the polygon-list form of the shapes: 5000
// quads and 5000 triangles, made before any effect loads. Indexes are handed out from the top of a
// free stack (the first is 4999); the shape data store gives them back when it frees a record.
#include "Etc/EffectEngine/Src/EffectRenderUnit.h"

#include <memory>
#include <set>
#include <vector>

template <class Record>
class EffectRenderPoolOf {
public:
    static constexpr unsigned kCapacity = 5000;

    explicit EffectRenderPoolOf(unsigned capacity = kCapacity)
        : m_records(capacity), m_free(capacity), m_capacity(capacity), m_top(int(capacity) - 1) {
        for (unsigned i = 0; i < capacity; ++i) m_free[i] = int(i);
    }
    // The next free index, -1 when the pool is empty.
    int Take() {
        if (unsigned(m_top) >= m_capacity) return -1;
        const int index = m_free[size_t(m_top)];
        m_free[size_t(m_top)] = -1;
        --m_top;
        m_taken.insert(index);
        return index;
    }
    // The record of an index handed out, else null.
    Record* Get(int index) { return m_taken.count(index) ? &m_records[size_t(index)] : nullptr; }
    // Zeroes the record and puts its index back on the stack; an index not handed out is ignored.
    void GiveBack(int index) {
        if (!m_taken.erase(index)) return;
        m_records[size_t(index)] = Record();
        m_free[size_t(++m_top)] = index;
    }
    // Records still free (the stack's top + 1).
    int GetFreeCount() const { return m_top + 1; }
    unsigned GetCapacity() const { return m_capacity; }

private:
    std::vector<Record> m_records;
    std::vector<int> m_free;
    unsigned m_capacity;
    int m_top;
    std::set<int> m_taken;
};

using EffectRenderUnitPool = EffectRenderPoolOf<EffectRenderUnit>;
using EffectRenderTrianglePool = EffectRenderPoolOf<EffectRenderTriangle>;

// The pools of the program (made at static initialisation).
EffectRenderUnitPool& RenderUnitPool();
EffectRenderTrianglePool& RenderTrianglePool();
