#include "tables/LockedIndexMap.h"

CLockedIndexMap::CLockedIndexMap() = default;

CLockedIndexMap::~CLockedIndexMap() { Clear(); }

void CLockedIndexMap::Set(int key, int value) {
    std::lock_guard<std::mutex> hold(m_lock);
    Changed();
    m_values[key] = value;
    m_wide.erase(key);
}

void CLockedIndexMap::SetWide(int key, int64_t value) {
    std::lock_guard<std::mutex> hold(m_lock);
    Changed();
    m_values[key] = int(uint32_t(uint64_t(value)));
    m_wide[key] = value;
}

bool CLockedIndexMap::FindWide(int key, int64_t* out) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto wide = m_wide.find(key);
    if (wide != m_wide.end()) {
        if (out) *out = wide->second;
        return true;
    }
    auto it = m_values.find(key);
    if (out) *out = it == m_values.end() ? 0 : it->second;
    return it != m_values.end();
}

bool CLockedIndexMap::Find(int key, int* out) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_values.find(key);
    if (out) *out = it == m_values.end() ? 0 : it->second;
    return it != m_values.end();
}

void CLockedIndexMap::Erase(int key) {
    std::lock_guard<std::mutex> hold(m_lock);
    Changed();
    m_values.erase(key);
    m_wide.erase(key);
}

void CLockedIndexMap::CopyTo(std::map<int, int>& target) const {
    std::lock_guard<std::mutex> hold(m_lock);
    target = m_values;
}

void CLockedIndexMap::SetPair(int key, intptr_t first, int second) {
    std::lock_guard<std::mutex> hold(m_lock);
    Changed();
    m_pairs[key] = Pair{first, second};
}

bool CLockedIndexMap::FindPair(int key, intptr_t* first, int* second) const {
    if (first) *first = 0;
    if (second) *second = 0;
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_pairs.find(key);
    if (it == m_pairs.end()) return false;
    if (first) *first = it->second.first;
    if (second) *second = it->second.second;
    return true;
}

void CLockedIndexMap::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    Changed();
    m_values.clear();
    m_wide.clear();
    m_pairs.clear();
}
