/*
 * Carries out in the client's scene what a castle reports: it makes, changes and removes building
 * and NPC entities and starts add-on effects, and it supplies terrain heights and coordinate
 * conversion. Buildings aren't remembered here but found again in the scene graph by type word and
 * id, whereas NPCs get ids made up here and are therefore kept in a map by the castle's global
 * index. That map and the NPC counter are globals, not members of the processor.
 */
#include "quest/SiegeCastleEvents.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityTemplateDb.h"
#include "effectengine/EffectSystem.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastleTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

bool KavelClientSiegeCastleCalculateHelper::SnapToTerrain(SiegeVec3& point) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    float height = 0.0f;
    // On false the point is unchanged, and the callers choose their own fallback height.
    if (!terrain || !terrain->GetHeight(point.x, point.z, height)) return false;
    point.y = height;
    return true;
}

bool KavelClientSiegeCastleCalculateHelper::CastleToWorld(const SiegeVec3& origin, const SiegeVec3& rotation,
                                                          SiegeVec3& point) {
    const float c = std::cos(rotation.y), s = std::sin(rotation.y);
    // The copy is needed because x is overwritten before z is worked out. With a quarter turn
    // (rotation.y of pi/2) and origin (10, 5, 20), the point (1, 0, 0) lands at about (10, 5, 19).
    const SiegeVec3 p = point;
    point.x = p.x * c + p.z * s + origin.x;
    point.y = p.y + origin.y;
    point.z = -p.x * s + p.z * c + origin.z;
    return true;
}

bool KavelClientSiegeCastleCalculateHelper::WorldToCastle(const SiegeVec3& origin, const SiegeVec3& rotation,
                                                          SiegeVec3& point) {
    const float c = std::cos(rotation.y), s = std::sin(rotation.y);
    const float dx = point.x - origin.x, dy = point.y - origin.y, dz = point.z - origin.z;
    // The opposite turn, applied after the origin is taken off: with the quarter turn and origin
    // (10, 5, 20), the point (10, 5, 19) goes back to about (1, 0, 0).
    point.x = dx * c - dz * s;
    point.y = dy;
    point.z = dx * s + dz * c;
    return true;
}

namespace {

// One processor runs in the client: its NPC records are the program's.
std::map<int32_t, std::vector<EntityObjectClass*>> g_castleNpcs;
// Not reset when NPCs are hidden, so those made at the next showing get fresh ids.
uint32_t g_npcCounter = 0;

Vector3 ToVector(const SiegeVec3& v) { return Vector3(v.x, v.y, v.z); }

const CEntityScript* TemplateOf(uint32_t typeWord) {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    const EntityScriptManager* scripts = table ? table->GetScripts() : nullptr;
    if (!scripts) scripts = EntityScriptManager::GetInstance();
    return scripts ? scripts->FindScript(typeWord) : nullptr;
}

// Allocated, initialised at the place and in the scene; null when it cannot be made.
EntityObjectClass* MakeEntity(const EntityKey& key, const SiegeVec3& position, const SiegeVec3& rotation,
                              const Vector3& scale, bool flag, int32_t status) {
    EntityObjectClass* entity = g_pEntityTemplateDb ? g_pEntityTemplateDb->AllocEntity(&key) : nullptr;
    if (!entity) return nullptr;
    constexpr int kStartState = 0x60006;
    if (auto* building = dynamic_cast<CSiegeBuildingObject*>(entity)) {
        // Set before initialising, so the building has been given its status when InitUnnamed
        // runs.
        building->SetBuildingStatus(status);
        building->InitUnnamed(&key, std::string(), ToVector(position), ToVector(rotation), scale, flag, kStartState);
    } else {
        entity->Init(&key, std::string(), std::string(), ToVector(position), ToVector(rotation), scale, flag,
                     kStartState);
    }
    if (!g_pSceneGraph || !g_pSceneGraph->InsertEntity(entity)) {
        // An entity the scene didn't take is of no use to the caller, so it goes back to the
        // factory here.
        if (CEntityFactory* factory = CEntityFactory::GetInstance()) factory->ReleaseEntity(entity);
        return nullptr;
    }
    return entity;
}

void Release(EntityObjectClass* entity) {
    if (!entity) return;
    // The scene removal needs the entity's key, so it comes before the entity is handed back.
    if (g_pSceneGraph) g_pSceneGraph->RemoveEntityByKey(entity->key);
    if (CEntityFactory* factory = CEntityFactory::GetInstance()) factory->ReleaseEntity(entity);
}

// The effect of the add-on's status (text B of its status entry) on its entity.
void StartAddOnStatusEffect(SiegeCastle* castle, int32_t index, bool stopFirst) {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    SiegeBuildingEntry addOn;
    if (!table || !castle || !castle->GetAddOnInfo(index, addOn) || !g_pSceneGraph) return;
    EntityObjectClass* entity = g_pSceneGraph->FindEntity(EntityKey(addOn.typeWord, addOn.id));
    if (!entity || !entity->GetEffectList()) return;
    // Stopped before the new status is looked up, so a status with an empty text B still ends the
    // old effect.
    if (stopFirst) StopEntityEffect(entity->GetEffectList(), -1, 1);
    const SiegeBuildingStatusGroup* group = table->FindBuildingGroup(addOn.typeWord);
    SiegeBuildingStatusEntry entry;
    if (!group || !group->GetEntry(addOn.status, entry) || entry.textB.empty()) return;
    CreateEffectByTemplateName(entity, 0, entry.textB, entity->GetEffectList());
}

}  // namespace

void KavelClientSiegeCastle_EventProcessor::CreateBuilding(const SiegeBuildingKey& key, const SiegeVec3& position,
                                                           const SiegeVec3& rotation, int32_t status) {
    if (!TemplateOf(key.typeWord)) return;
    const EntityKey entityKey(key.typeWord, key.id);
    // The result is dropped because later calls find the entity by key. The flag is true except
    // for the two castle binder types.
    MakeEntity(entityKey, position, rotation, Vector3(1.0f, 1.0f, 1.0f), !SiegeBuildings::IsCastleBinder(entityKey),
               status);
}

void KavelClientSiegeCastle_EventProcessor::RemoveBuilding(const SiegeBuildingKey& key) {
    if (g_pSceneGraph) Release(g_pSceneGraph->FindEntity(EntityKey(key.typeWord, key.id)));
}

void KavelClientSiegeCastle_EventProcessor::SetBuildingStatus(const SiegeBuildingKey& key, int32_t status) {
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(EntityKey(key.typeWord, key.id)) : nullptr;
    // A missing entity or one of another class casts to null and is left alone.
    if (auto* building = dynamic_cast<CSiegeBuildingObject*>(entity)) building->SetBuildingStatus(status);
}

void KavelClientSiegeCastle_EventProcessor::OnShowNpcs(SiegeCastle* castle) {
    // Show and ShowNpcsAndBinders can both lead here; the map entry made below, even when it stays
    // empty, keeps a second call from making the NPCs twice.
    if (!castle || !castle->visible || g_castleNpcs.count(castle->GetGlobalIndex())) return;
    std::vector<SiegePlacement> placements;
    // The result is ignored: an NPC without terrain below it still gets a place, at the castle
    // origin's height.
    castle->GetNpcPlacements(placements);
    std::vector<EntityObjectClass*>& made = g_castleNpcs[castle->GetGlobalIndex()];
    for (const SiegePlacement& placement : placements) {
        const EntityKey key(placement.typeWord, kNpcIdBase + ++g_npcCounter);
        if (!TemplateOf(placement.typeWord)) continue;
        const Vector3 scale = ToVector(NpcScale(placement.typeWord, placement.scale));
        if (EntityObjectClass* npc = MakeEntity(key, placement.position, placement.rotation, scale, true, 0))
            made.push_back(npc);
    }
}

void KavelClientSiegeCastle_EventProcessor::OnHideNpcs(SiegeCastle* castle) {
    if (!castle) return;
    // The visible flag isn't checked, because Hide clears it before calling. Erasing the record
    // lets the next OnShowNpcs make the NPCs anew.
    auto it = g_castleNpcs.find(castle->GetGlobalIndex());
    if (it == g_castleNpcs.end()) return;
    for (EntityObjectClass* npc : it->second) Release(npc);
    g_castleNpcs.erase(it);
}

void KavelClientSiegeCastle_EventProcessor::OnAddOnBuilt(SiegeCastle* castle, int32_t index, uint32_t) {
    StartAddOnStatusEffect(castle, index, false);
}

void KavelClientSiegeCastle_EventProcessor::OnAddOnStatus(SiegeCastle* castle, int32_t index, int32_t, int32_t) {
    StartAddOnStatusEffect(castle, index, true);
}

SiegeVec3 KavelClientSiegeCastle_EventProcessor::NpcScale(uint32_t typeWord, const SiegeVec3& scale) {
    if ((typeWord >> 16) != EntityKinds::kTrigger) return SiegeVec3{1.0f, 1.0f, 1.0f};
    // Triggers keep their x and y scale while z is raised to at least 120: (50, 50, 80) becomes
    // (50, 50, 120).
    return SiegeVec3{scale.x, scale.y, std::max(scale.z, 120.0f)};
}

size_t KavelClientSiegeCastle_EventProcessor::CastleNpcCount(int32_t globalIndex) {
    auto it = g_castleNpcs.find(globalIndex);
    return it == g_castleNpcs.end() ? 0 : it->second.size();
}
