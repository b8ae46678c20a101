/*
 * Files entities in one ordered map by key and keeps a count per kind in step with it, so filing,
 * removal and release have to go through these methods. UpdateAll walks a copy of the map, runs
 * the updates, gathers what waits for removal and then works out which hidden entities are
 * revealed. The lookups and the guild, statue and quest mark setters walk the same map directly.
 * ReleaseAll, which the destructor also runs, empties everything and hands the entities to the
 * factory.
 */
#include "EntityManager/EntityManager.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "app/base/BugReport.h"

#include <cstdio>

namespace {

// Measured in all three axes, so a difference in height counts as much as one on the ground.
float Distance(const EntityObjectClass* a, const EntityObjectClass* b) {
    const Vector3 d(a->position.x - b->position.x, a->position.y - b->position.y, a->position.z - b->position.z);
    return d.Length();
}

}  // namespace

EntityManagerClass::~EntityManagerClass() { ReleaseAll(); }

void EntityManagerClass::AddEntity(EntityObjectClass* entity) {
    if (!entity) return;
    // emplace leaves an entry that is already there untouched; the count grows just for a new key,
    // which keeps m_kindCounts equal to the number of filed entities of the kind.
    if (m_entities.emplace(entity->key, entity).second) {
        ++m_kindCounts[entity->key.Kind()];
        return;
    }
    // Type and id are printed in hexadecimal here but in decimal in RemoveEntity. A long name is
    // cut to fit the buffer.
    char body[512];
    std::snprintf(body, sizeof body, "Type:%x, Id:%x,  Name:%s,   x:%f,  y:%f,  z:%f", entity->key.type, entity->key.id,
                  entity->name.c_str(), entity->position.x, entity->position.y, entity->position.z);
    SendBugReport(302, "Entity Duplicate!", body);
    NuvorException(10, "Entity Duplicate!", "no function info");
}

// Takes the entity out of the map without releasing it; that stays with the caller. An unknown key
// is reported and changes no count.
void EntityManagerClass::RemoveEntity(EntityKey key) {
    auto it = m_entities.find(key);
    if (it == m_entities.end()) {
        char body[128];
        std::snprintf(body, sizeof body, "RemoveEntity Error %d : %d\n", int(key.type), int(key.id));
        SendBugReport(302, "EntityManagerClass::RemoveEntity Error!", body);
        NuvorException(10, "Entity Not Exist!", "no function info");
        return;
    }
    // The key was passed by value, so it can still be read below even if the caller took it from
    // the entry erased here.
    m_entities.erase(it);
    auto count = m_kindCounts.find(key.Kind());
    // A kind whose count falls to 0 leaves the table, and CountOfKind answers 0 for it just the
    // same.
    if (count != m_kindCounts.end() && --count->second == 0) m_kindCounts.erase(count);
}

size_t EntityManagerClass::CountOfKind(int kind) const {
    auto it = m_kindCounts.find(kind);
    return it == m_kindCounts.end() ? 0 : it->second;
}

EntityObjectClass* EntityManagerClass::FindEntity(EntityKey key) const {
    if (m_entities.empty()) return nullptr;
    auto it = m_entities.find(key);
    return it == m_entities.end() ? nullptr : it->second;
}

// Several entities can share a type word and differ in id; the first in key order is returned.
// This is a walk over the map, unlike FindEntity.
EntityObjectClass* EntityManagerClass::FindByTypeWord(uint32_t typeWord) const {
    for (const auto& [key, entity] : m_entities)
        if (key.type == typeWord) return entity;
    return nullptr;
}

EntityObjectClass* EntityManagerClass::FindById(uint32_t id) const {
    for (const auto& [key, entity] : m_entities)
        if (key.id == id) return entity;
    return nullptr;
}

void EntityManagerClass::UpdateAll(bool withAuras) {
    // The list describes the latest pass alone, so a reader has to take it before the next
    // UpdateAll.
    m_removal.clear();
    CBiotic* hidden[kAuraTableSize];
    CBiotic* sources[kAuraTableSize];
    int hiddenCount = 0, sourceCount = 0;
    // Updates may remove and release entities: walk a copy and skip the released.
    const std::vector<std::pair<EntityKey, EntityObjectClass*>> snapshot(m_entities.begin(), m_entities.end());
    for (const auto& [key, entity] : snapshot) {
        if (entity->released) continue;
        // Such an entity is listed but neither updated nor taken out of the map here.
        if (entity->currentState.code == EntityStates::kToRemove) {
            m_removal.push_back(entity);
            continue;
        }
        if (IsInteractiveNetKind(key)) {
            entity->RunUpdate();
            entity->Update();
            CBiotic* living = dynamic_cast<CBiotic*>(entity);
            if (!living) continue;
            // Cleared on every pass, with or without auras, so an entity stays revealed just as
            // long as a source reaches it in the current pass.
            living->skillSlots.revealed = false;
            if (!withAuras) continue;
            // Each table holds 149 entries and further ones are passed over: a 150th hidden entity
            // is not revealed in this pass. One entity may stand in both tables.
            if (living->skillSlots.IsHidden() && hiddenCount < kAuraTableSize) hidden[hiddenCount++] = living;
            if (living->skillSlots.HasDetectionAffect() && sourceCount < kAuraTableSize)
                sources[sourceCount++] = living;
        } else {
            // Siege buildings get Update without RunUpdate.
            if (key.Kind() != EntityKinds::kSiegeBuilding) entity->RunUpdate();
            entity->Update();
        }
    }
    // The detection pass waits until the loop has ended, so distances are taken after all updates
    // rather than halfway through them.
    if (!withAuras || hiddenCount == 0 || sourceCount == 0) return;
    CBiotic* local = g_pPlayerEntity;
    const bool localDetects = local && local->skillSlots.HasDetectionAffect();
    for (int s = 0; s < sourceCount; ++s) {
        const float radius = sources[s]->skillSlots.GetDetectionRange();
        const bool restricted = sources[s]->skillSlots.IsAffected(4101);
        // A source under 4101 reveals nothing unless the local player has a detection affect too;
        // with no local player it is skipped.
        if (restricted && !localDetects) continue;
        for (int h = 0; h < hiddenCount; ++h)
            if (Distance(sources[s], hidden[h]) <= radius) hidden[h]->skillSlots.revealed = true;
    }
}

void EntityManagerClass::SetStatueValue(int value) {
    for (const auto& [key, entity] : m_entities)
        if (key.Kind() == EntityKinds::kStatue)
            if (auto* statue = dynamic_cast<CNuvorStatue*>(entity)) statue->statueValue = value;
}

void EntityManagerClass::RefreshNpcQuestMarks() {
    for (const auto& [key, entity] : m_entities)
        if (key.Kind() == EntityKinds::kNpc)
            if (auto* npc = dynamic_cast<CNpc*>(entity)) npc->RefreshQuestMark();
}

// Steps outwards from one target to the next and then starts again at the nearest. With candidates
// at 3, 5 and 9 and current at 5 the result is 9; with current at 9 the first walk finds nothing
// and the second gives 3.
EntityObjectClass* EntityManagerClass::FindNextNearest(EntityObjectClass* from, EntityObjectClass* current,
                                                       short kind) const {
    if (!from) return nullptr;
    // Without a current entity the limit is -1, below any distance, so the first walk gives the
    // nearest.
    const float d0 = current ? Distance(from, current) : -1.0f;
    EntityObjectClass* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [key, entity] : m_entities) {
        if (key.Kind() != kind || entity == from || entity == current) continue;
        const float d = Distance(from, entity);
        if (d < d0) continue;
        if (!best || d <= bestDistance) {  // a later one wins a tie
            best = entity;
            bestDistance = d;
        }
    }
    if (best) return best;
    // Nothing lies further out: the same search without the lower limit.
    for (const auto& [key, entity] : m_entities) {
        if (key.Kind() != kind || entity == from || entity == current) continue;
        const float d = Distance(from, entity);
        if (!best || d <= bestDistance) {
            best = entity;
            bestDistance = d;
        }
    }
    if (best) return best;
    // Current was left out of both walks; it is kept when it is the sole candidate of the kind.
    return current && current->key.Kind() == kind ? current : nullptr;
}

void EntityManagerClass::ClearGuildOf(int guildKey) {
    for (const auto& [key, entity] : m_entities) {
        if (key.Kind() != EntityKinds::kPlayer) continue;
        auto* player = dynamic_cast<CPlayer*>(entity);
        if (!player || player->guildKey != guildKey) continue;
        player->guildName.clear();
        // A player without a guild carries their own id as guild key.
        player->guildKey = int32_t(key.id);
    }
}

void EntityManagerClass::SetGuildNameFor(int guildKey, const char* name) {
    for (const auto& [key, entity] : m_entities) {
        if (key.Kind() != EntityKinds::kPlayer) continue;
        auto* player = dynamic_cast<CPlayer*>(entity);
        // The player whose own id equals the key is named as well, whatever guild key they carry
        // at the moment.
        if (!player || (player->guildKey != guildKey && int32_t(key.id) != guildKey)) continue;
        player->guildName = name ? name : "";
        player->guildKey = guildKey;
    }
}

void EntityManagerClass::ReleaseAll() {
    Map entities;
    // The map is emptied before the first release, so a call back into this manager finds no
    // entities and cannot disturb the loop.
    entities.swap(m_entities);
    m_kindCounts.clear();
    m_removal.clear();
    CEntityFactory* factory = CEntityFactory::GetInstance();
    for (const auto& [key, entity] : entities) {
        if (factory)
            factory->ReleaseEntity(entity);
        else
            delete entity;
    }
}
