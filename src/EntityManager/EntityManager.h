#pragma once
// One map of entities by key. The scene graph owns one per category; each files entities, finds
// them, and once per frame updates them (the players' map with the detection pass of hidden
// entities). Entities belong to the factory, not to the map.
#include "Network/NuvorID.h"

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

class EntityObjectClass;

class EntityManagerClass {
public:
    using Map = std::map<EntityKey, EntityObjectClass*>;
    static constexpr int kAuraTableSize = 149;

    EntityManagerClass() = default;
    virtual ~EntityManagerClass();  // ReleaseAll

    // A key already filed keeps its first entity and is reported.
    void AddEntity(EntityObjectClass* entity);
    void RemoveEntity(EntityKey key);
    EntityObjectClass* FindEntity(EntityKey key) const;
    EntityObjectClass* FindByTypeWord(uint32_t typeWord) const;
    EntityObjectClass* FindById(uint32_t id) const;
    void UpdateAll(bool withAuras);
    void SetStatueValue(int value);
    // Every standing NPC (kind 5) asks the quest system for its mark again.
    void RefreshNpcQuestMarks();
    EntityObjectClass* FindNextNearest(EntityObjectClass* from, EntityObjectClass* current, short kind) const;
    void ClearGuildOf(int guildKey);
    void SetGuildNameFor(int guildKey, const char* name);
    // Every entity goes to the factory, in key order.
    void ReleaseAll();

    const Map& GetEntities() const { return m_entities; }
    const std::vector<EntityObjectClass*>& GetRemovalList() const { return m_removal; }
    size_t GetCount() const { return m_entities.size(); }
    // Filed entities of one kind (the high half of the type word).
    size_t CountOfKind(int kind) const;

private:
    std::vector<EntityObjectClass*> m_removal;
    Map m_entities;
    std::unordered_map<int, size_t> m_kindCounts;
};
