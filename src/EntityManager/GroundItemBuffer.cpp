#include "EntityManager/WorldServices.h"

void CGroundItemBufferManager::Add(const GroundItemRecord& record) {
    Remove(record.key);
    m_groups[record.groupKey].push_back(record);
}

bool CGroundItemBufferManager::Remove(const EntityKey& key) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        auto& items = it->second;
        for (auto item = items.begin(); item != items.end(); ++item) {
            if (item->key != key) continue;
            items.erase(item);
            if (items.empty()) m_groups.erase(it);
            return true;
        }
    }
    return false;
}

const GroundItemRecord* CGroundItemBufferManager::Find(const EntityKey& key) const {
    for (const auto& [group, items] : m_groups)
        for (const GroundItemRecord& item : items)
            if (item.key == key) return &item;
    return nullptr;
}

size_t CGroundItemBufferManager::Count() const {
    size_t count = 0;
    for (const auto& [group, items] : m_groups) count += items.size();
    return count;
}

std::vector<const GroundItemRecord*> CGroundItemBufferManager::Group(const EntityKey& groupKey) const {
    std::vector<const GroundItemRecord*> out;
    auto it = m_groups.find(groupKey);
    if (it != m_groups.end())
        for (const GroundItemRecord& item : it->second) out.push_back(&item);
    return out;
}
