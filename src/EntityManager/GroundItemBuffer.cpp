/*
 * Keeps dropped items out of the scene until whatever dropped them stops holding its loot.
 * AddGroundItem takes a record and files it under its dropper's key, and Flush later asks
 * HoldsLoot about each group, turning a released group into scene entities with their drop sounds.
 * Nothing is released between Flush calls, so an item waits here until the next one.
 * RemoveGroundItem and Clear discard waiting records without making an entity, and the lookups
 * show what still waits.
 */
#include "EntityManager/WorldServices.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityObject/PlayerEntity.h"

#include "app/state/DeveloperTrace.h"

#include <cmath>
#include <cstdio>

CGroundItemBufferManager::~CGroundItemBufferManager() { Clear(); }

void CGroundItemBufferManager::AddGroundItem(GroundItemRecord* record) {
    if (!record) return;
    // The group takes ownership of the raw pointer here, so the caller must not delete it
    // afterwards. The first item of a dropper creates its group.
    m_groups[record->dropperKey].emplace_back(record);
}

void CGroundItemBufferManager::RemoveGroundItem(EntityKey key) {
    if (key.Kind() != 11) return;
    // The item key does not tell the dropper, so every group is searched. A group left empty is
    // erased as well, and the iterator comes from erase because the old one is no longer valid.
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        auto& items = it->second;
        std::erase_if(items, [&](const std::unique_ptr<GroundItemRecord>& r) { return r->itemKey == key; });
        it = items.empty() ? m_groups.erase(it) : std::next(it);
    }
}

void CGroundItemBufferManager::Clear() { m_groups.clear(); }

// Null means a silent drop: a type outside the range, and 0xB0023 within it.
const char* CGroundItemBufferManager::DropSoundOf(uint32_t typeWord) {
    if (typeWord == 0xB0000) return "money_drop.wav";
    if (typeWord >= 0xB0001 && typeWord <= 0xB0037 && typeWord != 0xB0023) return "item_drop.wav";
    return nullptr;
}

// A dropper that is not in the scene, or is not of kind 4, holds nothing, so its items come out at
// the next Flush. The state is compared by its upper half: 0x80001 gives 8 and releases, 0x70001
// gives 7 and keeps waiting.
bool CGroundItemBufferManager::HoldsLoot(const EntityKey& dropperKey) {
    EntityObjectClass* dropper = g_pSceneGraph ? g_pSceneGraph->FindEntity(dropperKey) : nullptr;
    return dropper && dropper->key.Kind() == 4 && dropper->GetState() >> 16 != 8;
}

void CGroundItemBufferManager::Flush() {
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (HoldsLoot(it->first)) {
            ++it;
            continue;
        }
        // Taken out first: making the entities may reach back into the buffer.
        std::vector<std::unique_ptr<GroundItemRecord>> items = std::move(it->second);
        it = m_groups.erase(it);
        for (const auto& item : items) {
            EntityAppearRecord appear;
            appear.key = item->itemKey;
            appear.name = item->name;
            appear.position = item->position;
            appear.angles = item->angles;
            if (g_pSceneGraph) g_pSceneGraph->AddNetEntity(&appear, nullptr);
            const char* sound = DropSoundOf(item->itemKey.type);
            NuvorSoundSystem* sounds = NuvorSoundSystem::GetInstance();
            // The entity has been handed to the scene by now; a missing sound, sound system or
            // player skips just the sound and the trace line.
            if (!sound || !sounds || !g_pPlayerEntity) continue;
            const Vector3& p = g_pPlayerEntity->position;
            const float dx = p.x - item->position.x, dy = p.y - item->position.y, dz = p.z - item->position.z;
            const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Beyond the reach nothing is played, and the trace shows -1 as the channel.
            const int channel = distance < kDropSoundReach ? sounds->PlaySound(sound, false, 0.0f) : -1;
            char line[96];
            std::snprintf(line, sizeof line, "ground item %x:%u released %.0f from the player, drop sound %d",
                          item->itemKey.type, item->itemKey.id, double(distance), channel);
            DeveloperTrace(line);
        }
    }
}

const GroundItemRecord* CGroundItemBufferManager::Find(const EntityKey& key) const {
    for (const auto& [dropper, items] : m_groups)
        for (const auto& item : items)
            if (item->itemKey == key) return item.get();
    return nullptr;
}

size_t CGroundItemBufferManager::Count() const {
    size_t count = 0;
    for (const auto& [dropper, items] : m_groups) count += items.size();
    return count;
}

// The pointers are borrowed from the buffer and die when their record is removed, cleared or
// flushed. An unknown dropper gives an empty list.
std::vector<const GroundItemRecord*> CGroundItemBufferManager::Group(const EntityKey& dropperKey) const {
    std::vector<const GroundItemRecord*> out;
    auto it = m_groups.find(dropperKey);
    if (it != m_groups.end())
        for (const auto& item : it->second) out.push_back(item.get());
    return out;
}
