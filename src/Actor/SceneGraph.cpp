/*
 * Files the world's entities by key in one map per group of kinds and by culling sphere in three
 * trees, and takes them through a frame. UpdateEntities advances them and deletes those that are
 * finished, UpdateVisibility refills m_visible from the camera's frustum, and RenderScene then
 * sorts and draws that list. InsertEntity and RemoveEntity keep maps, trees and key lists in step;
 * m_visible holds bare pointers, so an entity has to go through RemoveEntity before it is freed.
 * The player and monster lists hold keys instead, sorted by distance to the local player when a
 * lookup finds the order too old. g_pPlayerEntity is set by AddLocalPlayer, cleared when that
 * player is deleted, and may be null in nearly every method.
 */
#include "Actor/SceneGraph.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/ProjectileController.h"

#include "EntityManager/WorldShadows.h"
#include "EngineLib/Src/render/ShaderSystem.h"

#include "effectengine/EffectSystem.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneServices.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/FramePassClock.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/StillScenePicture.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/ItemPet.h"
#include "effectengine/CommandEffects.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "EntityObject/TargetSelect.h"
#include "utility/OptionConfig.h"
#include "app/base/ConsoleVariables.h"
#include "item/NuvorItemSlotManager.h"
#include "app/base/BugReport.h"
#include "platform/Clock.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <set>

SceneGraphClass* g_pSceneGraph = nullptr;

namespace {

// Kinds of the objects the mini map shows while a skill or an item senses them.
constexpr int kSkillSensedKind = 49, kItemSensedKind = 76;

// Objects only a skill or an item lets the player sense: the minimap marks them while they stand.
void TellSensed(const EntityKey& key, int kind, bool appeared) {
    // Other kinds are ignored here, so InsertEntity and RemoveEntity can call this for whatever
    // they handle.
    if (kind != kSkillSensedKind && kind != kItemSensedKind) return;
    // Nine bytes: the type word at 0, the id at 4, both little endian, and at 8 a flag that is 1
    // for the skill-sensed kind and 0 for the item-sensed one.
    uint8_t record[9];
    le::PutU32(record, key.type);
    le::PutU32(record + 4, key.id);
    record[8] = kind == kSkillSensedKind ? 1 : 0;
    screens::Deliver(screens::kMiniMapWindow, appeared ? screens::kSensedEntityAppeared : screens::kSensedEntityGone,
                     record, sizeof record);
}

// Without a contents manager a switch counts as off.
bool SwitchOn(int n) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(n);
}

float Distance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Length();
}

// Both numbers pass through int to suit the %d in the formats, so an id above 0x7FFFFFFF is logged
// as a negative number.
void Trace(const char* format, uint32_t a, uint32_t b) {
    if (NuvorEngineLog* log = NuvorEngineLog::GetInstance()) log->Log(format, int(a), int(b));
}

}  // namespace

// The world hands over its template service too; the scene graph reads no template itself.
SceneGraphClass::SceneGraphClass(Nuvor3D* root, ClientWorldClass* world, EntityTemplateDb*,
                                 const Vector3& centre, float sphereCount, float rootGroupLimit, float leafGroupLimit,
                                 float slack)
    : m_root(root), m_world(world) {
    // The first two trees take the caller's count, with any fraction cut off; the third has a
    // fixed 2000. GetCullingTree decides which entity goes into which tree.
    const int count = int(sphereCount);
    m_treeA = std::make_unique<SpherePackFactory>(centre, count, rootGroupLimit, leafGroupLimit, slack);
    m_treeB = std::make_unique<SpherePackFactory>(centre, count, rootGroupLimit, leafGroupLimit, slack);
    m_treeC = std::make_unique<SpherePackFactory>(centre, 2000, rootGroupLimit, leafGroupLimit, slack);
    g_pSceneGraph = this;
    DeveloperTrace("scene graph: trees of 10000, 10000 and 2000 spheres");
}

SceneGraphClass::~SceneGraphClass() {
    // Cleared just when it still points here, so destroying an old graph leaves a newer one
    // registered.
    if (g_pSceneGraph == this) g_pSceneGraph = nullptr;
    // The maps give their entities to the factory; the entities' spheres go with the trees.
    for (EntityManagerClass& map : m_maps)
        for (const auto& [key, entity] : map.GetEntities()) {
            entity->cullingSphere = nullptr;
            if (entity == g_pPlayerEntity) g_pPlayerEntity = nullptr;  // released with the rest
        }
}

// Deletes the players and the networked characters one by one with all the side effects of
// DeleteNetEntity; the entities of the other maps stay filed until the maps themselves go.
void SceneGraphClass::ShutdownClear() {
    for (MapIndex index : {kMapPlayers, kMapNet}) {
        // The keys are copied first because DeleteNetEntity takes entities out of the very map
        // being walked, which would upset the iteration.
        std::set<EntityKey> keys;
        for (const auto& [key, entity] : m_maps[index].GetEntities()) keys.insert(key);
        for (const EntityKey& key : keys) DeleteNetEntity(key);
    }
    RemoveAllDeferredPets();
    m_monsterKeys.clear();
    m_huntKeys.clear();
    m_playerKeys.clear();
    m_lineResults.clear();
    m_rangeResults.clear();
    m_visible.clear();
    m_previousVisible.clear();
}

// Statues are picked by class here, while SetKind71State picks them by the kind in their key.
void SceneGraphClass::SetStatueStates(int32_t stateWord) {
    for (const auto& [key, entity] : m_maps[kMapNet].GetEntities())
        if (auto* statue = dynamic_cast<CNuvorStatue*>(entity)) statue->statueValue = stateWord;
}

// The kind in the key picks the one map to search. Sounds, effects, triggers and nature objects
// have maps too, but are not looked up here by those kinds. The character test reads the kind
// table, whereas GetEntityMap reads the entity's own categoryMask: the two have to agree, or an
// entity that was filed cannot be found again.
EntityObjectClass* SceneGraphClass::FindEntity(const EntityKey& key) const {
    const int kind = key.Kind();
    if (kind == EntityKinds::kPlayer) return m_maps[kMapPlayers].FindEntity(key);
    if (kind == EntityKinds::kSiegeBuilding) return m_maps[kMapSiege].FindEntity(key);
    if (kind == EntityKinds::kItemPet) return m_maps[kMapItemPet].FindEntity(key);
    if (GetEntityKindInfo(kind).mask & kCategoryCharacter) return m_maps[kMapNet].FindEntity(key);
    return nullptr;
}

EntityObjectClass* SceneGraphClass::FindEntityByType(uint32_t typeWord) const {
    return m_maps[kMapNet].FindByTypeWord(typeWord);
}

EntityObjectClass* SceneGraphClass::FindNetEntityById(uint32_t id) const { return m_maps[kMapNet].FindById(id); }

EntityObjectClass* SceneGraphClass::FindPlayerById(uint32_t id) const { return m_maps[kMapPlayers].FindById(id); }

// An empty name is refused so that it cannot match a player whose name has not been set.
EntityObjectClass* SceneGraphClass::FindPlayerByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& [key, entity] : m_maps[kMapPlayers].GetEntities())
        if (entity && entity->GetName() == name) return entity;
    return nullptr;
}

// The map an entity belongs in, worked out anew from its key and category on insertion and on
// removal, so neither may change while it is filed. Null means it has no map; InsertEntity still
// gives such an entity a sphere.
EntityManagerClass* SceneGraphClass::GetEntityMap(const EntityObjectClass* entity) {
    const int kind = entity->key.Kind();
    if (kind == EntityKinds::kPlayer) return &m_maps[kMapPlayers];
    if (entity->categoryMask & kCategoryCharacter) return &m_maps[kMapNet];
    if (kind == EntityKinds::kSound) return &m_maps[kMapSound];
    if (kind == EntityKinds::kEffect) return &m_maps[kMapEffect];
    if (kind == EntityKinds::kTrigger) return &m_maps[kMapTrigger];
    // Nature objects with a type word up to 0x000A018F get no map and are reached through the
    // culling trees alone.
    if (kind == EntityKinds::kNature && entity->key.type > 0x000A018Fu) return &m_maps[kMapNature];
    if (kind == EntityKinds::kSiegeBuilding) return &m_maps[kMapSiege];
    if (kind == EntityKinds::kItemPet) return &m_maps[kMapItemPet];
    return nullptr;
}

// The size of one group as the limits count it. Traps count as monsters, and NPCs are whatever is
// left of the character map: of 50 entities with 20 monsters, 5 traps and 10 ground items, 15 are
// NPCs. Any further kind filed there therefore counts as an NPC.
size_t SceneGraphClass::AnnouncedCount(AnnouncedLimits::Group group) const {
    const EntityManagerClass& net = m_maps[kMapNet];
    const size_t monsters = net.CountOfKind(EntityKinds::kMonster) + net.CountOfKind(EntityKinds::kTrap);
    switch (group) {
        case AnnouncedLimits::kPlayers: return m_maps[kMapPlayers].GetCount();
        case AnnouncedLimits::kMonsters: return monsters;
        case AnnouncedLimits::kNpcs: return net.GetCount() - monsters - net.CountOfKind(EntityKinds::kNetItem);
        default: return net.CountOfKind(EntityKinds::kNetItem);
    }
}

// Players and characters share the third tree, entities with a non-zero collision shape go to the
// first, and the rest to the second. The answer is not stored with the sphere; removal asks again,
// so it relies on key, category and shape being what they were at creation.
SpherePackFactory* SceneGraphClass::GetCullingTree(const EntityObjectClass* entity) {
    if (entity->key.Kind() == EntityKinds::kPlayer || (entity->categoryMask & kCategoryCharacter))
        return m_treeC.get();
    if (entity->collisionBase && entity->collisionBase->GetShape() != 0) return m_treeA.get();
    return m_treeB.get();
}

void SceneGraphClass::SetEntityPosition(EntityObjectClass* entity, float x, float y, float z) {
    entity->position = Vector3(x, y, z);
    SpherePack* sphere = entity->cullingSphere;
    // The exact comparison spares the tree any work when an entity that stands still is given the
    // same position again.
    if (sphere && (sphere->centre.x != x || sphere->centre.y != y || sphere->centre.z != z))
        sphere->MoveSphere(entity->position);
}

// The returned pointer leads into the entity itself: writing through it turns the entity, and it
// is good only while the entity lives.
Vector3* SceneGraphClass::SetEntityAngles(EntityObjectClass* entity, float a, float b, float c) {
    entity->angles = Vector3(a, b, c);
    return &entity->angles;
}

// Files the entity in its map, its culling tree and the key lists. False means nothing was filed
// and the caller still owns the entity, as AddLocalPlayer shows by releasing it.
bool SceneGraphClass::InsertEntity(EntityObjectClass* entity) {
    if (!entity) return false;
    if (EntityManagerClass* map = GetEntityMap(entity)) {
        // The count before and after tells whether the map took the entity. A refused duplicate
        // leaves here before it gets a sphere or a list entry, which would otherwise stand for an
        // entity no key leads to.
        const size_t before = map->GetCount();
        map->AddEntity(entity);  // a key filed already is refused and reported there
        if (map->GetCount() == before) return false;
    }
    // An entity that already has a sphere keeps it, so it is never in a tree twice through this
    // method.
    if (!entity->cullingSphere) {
        SpherePackFactory* tree = GetCullingTree(entity);
        // An entity without a collision shape is culled with its kind's default radius.
        const float radius = entity->collisionBase ? entity->collisionBase->boundingRadius
                                                   : EntityTemplateDb::DefaultBoundingRadius(entity->key.Kind());
        entity->cullingSphere = tree->CreateSphere(entity->position, radius, entity, SpherePack::kLeafTree);
        tree->Update();
    }
    const int kind = entity->key.Kind();
    if (kind == EntityKinds::kPlayer) m_playerKeys.push_back(entity->key);
    // The switch is read once, as the monster arrives. With 78 off, MonsterAt and
    // NextMonsterRoundRobin do not find it, while GetHuntCandidate does, since the hunt list takes
    // every monster.
    if (kind == EntityKinds::kMonster && SwitchOn(78)) m_monsterKeys.push_back(entity->key);
    if (kind == EntityKinds::kMonster) m_huntKeys.push_back(entity->key);
    // Objects only a skill or an item lets the player sense appear on the mini map.
    TellSensed(entity->key, kind, true);
    return true;
}

// Brings the sphere in line with the collision shape's present radius by replacing it with a new
// one. Entities that lack a sphere or a shape are left as they are.
void SceneGraphClass::ResizeCullingSphere(EntityObjectClass* entity) {
    SpherePack* sphere = entity->cullingSphere;
    if (!sphere || !entity->collisionBase) return;
    SpherePackFactory* tree = GetCullingTree(entity);
    tree->RemoveSphere(sphere);
    entity->cullingSphere =
        tree->CreateSphere(entity->position, entity->collisionBase->boundingRadius, entity, SpherePack::kLeafTree);
    tree->Update();
}

// Takes the entity out of the sensed marks, key lists, tree, map and visible lists, but does not
// free it; DeleteNetEntity does that afterwards.
void SceneGraphClass::RemoveEntity(EntityObjectClass* entity) {
    if (!entity) return;
    const int kind = entity->key.Kind();
    TellSensed(entity->key, kind, false);
    if (kind == EntityKinds::kPlayer || kind == EntityKinds::kNpc) {
        auto it = std::find(m_playerKeys.begin(), m_playerKeys.end(), entity->key);
        if (it != m_playerKeys.end()) m_playerKeys.erase(it);
    } else if (kind == EntityKinds::kMonster) {
        // Keys of monsters that have vanished meanwhile go too.
        for (EntityKey& k : m_monsterKeys)
            if (k == entity->key || !FindEntity(k)) k = EntityKey();
        // The null key serves as the mark for deletion, so one pass drops the removed monster
        // together with the stale keys.
        m_monsterKeys.erase(std::remove(m_monsterKeys.begin(), m_monsterKeys.end(), EntityKey()), m_monsterKeys.end());
        for (EntityKey& k : m_huntKeys)
            if (k == entity->key || !FindEntity(k)) k = EntityKey();
        m_huntKeys.erase(std::remove(m_huntKeys.begin(), m_huntKeys.end(), EntityKey()), m_huntKeys.end());
    }
    // The sphere goes first and the pointer is cleared, so the tree no longer reports the entity
    // and a later InsertEntity would make a fresh sphere.
    if (entity->cullingSphere) {
        GetCullingTree(entity)->RemoveSphere(entity->cullingSphere);
        entity->cullingSphere = nullptr;
    }
    if (EntityManagerClass* map = GetEntityMap(entity)) map->RemoveEntity(entity->key);
    // The shrinkage shows how often the entity was listed: from 40 to 39 is normal, from 40 to 38
    // is reported. All copies are gone either way.
    const size_t before = m_visible.size();
    m_visible.erase(std::remove(m_visible.begin(), m_visible.end(), entity), m_visible.end());
    if (before - m_visible.size() > 1) SendBugReport(0, "doublescenegraphresultvector", "scene graph result twice");
    // EndFrustumTest reads the kind and the actor through these pointers, so an entity about to be
    // freed must not stay in last frame's list either.
    m_previousVisible.erase(std::remove(m_previousVisible.begin(), m_previousVisible.end(), entity),
                            m_previousVisible.end());
}

// Takes the entity out of the scene without freeing it; a key FindEntity does not know is passed
// over silently.
void SceneGraphClass::RemoveEntityByKey(const EntityKey& key) {
    EntityObjectClass* entity = FindEntity(key);
    if (!entity) return;
    Trace("removeentity %d %d\n", key.type, key.id);
    RemoveEntity(entity);
}

// True for a monster taken away while still alive and less than 1500 from the local player. A
// corpse, by its state or by life of 0, disappears without the effect.
bool SceneGraphClass::WantsVanishEffect(const EntityObjectClass* monster) const {
    auto* living = dynamic_cast<const CBiotic*>(monster);
    if (!living || !g_pPlayerEntity || monster->key.Kind() != EntityKinds::kMonster) return false;
    if (monster->IsDeadState()) return false;
    return Distance(monster->position, g_pPlayerEntity->position) < 1500.0f && living->GetLife() > 0;
}

// The full end of an entity: vanish effect, loosening of what refers to it, removal from the
// scene, then release. The order matters, since each step but the last still reads the entity.
void SceneGraphClass::DeleteNetEntity(const EntityKey& key) {
    EntityObjectClass* entity = FindEntity(key);
    if (entity && key.Kind() == EntityKinds::kMonster && WantsVanishEffect(entity)) {
        const GameEffectInfo mark = FindCatalogEffect(4, 71);
        // The effect is placed at a point and held by the local player's list, because the
        // monster's own list goes away with the monster. WantsVanishEffect has already established
        // that there is a local player.
        if (mark.id != -1 && g_pPlayerEntity->GetEffectList())
            CreateEffectAtPosition(entity->position.x, entity->position.y, entity->position.z, 3, mark,
                                   g_pPlayerEntity->GetEffectList());
    }
    if (!entity) {
        Trace("no exist deletenetentity%d %d\n", key.type, key.id);
        return;
    }
    // Cleared before the release, so that the many tests of g_pPlayerEntity see null and not a
    // freed player.
    if (key.Kind() == EntityKinds::kPlayer && entity == g_pPlayerEntity) g_pPlayerEntity = nullptr;
    // A tracked pet's key is taken from the player's list here, or the player would go on tracking
    // an entity that no longer exists.
    if (key.Kind() == EntityKinds::kPet && g_pPlayerEntity && g_pPlayerEntity->IsTrackedKey(key))
        g_pPlayerEntity->RemoveTrackedKey(key);
    // The item pet hangs on its owner's itemPet, so it has to go while the owner can still be
    // read.
    if (key.Kind() == EntityKinds::kPlayer)
        if (auto* player = dynamic_cast<CPlayer*>(entity); player && player->itemPet)
            RemoveItemPet(player, false, false);
    RemoveEntity(entity);
    // Entities come from the factory and go back to it; plain delete serves when the factory is
    // already gone.
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(entity);
    else
        delete entity;
}

// Makes the entity an appearance message describes, or returns the one already known by that key.
// Null comes back for a missing record, a light, a missing factory or a kind the factory does not
// make.
EntityObjectClass* SceneGraphClass::AddNetEntity(const EntityAppearRecord* record, const AppearEquipmentEntry* extra) {
    if (!record) return nullptr;
    // The message is const and the ground search changes the position, so the work is done on a
    // copy.
    EntityAppearRecord placed = *record;
    // NPCs keep the height they were sent with; everything else is set on the ground, searched
    // from 100 above the given point.
    if (record->key.Kind() != EntityKinds::kNpc)
        if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
            Vector3 normal;
            physics->SnapToGround(placed.key, placed.position, &normal, 100);
        }
    // A repeated message returns the entity as it stands: position, life and level from the new
    // record are not applied.
    if (EntityObjectClass* known = FindEntity(record->key)) return known;
    // Lights come from the map's placements, which insert them once lit; one a message names would be
    // made and held by nothing (the factory inserts every other kind), so each such message leaked it.
    if (record->key.Kind() == EntityKinds::kLight) return nullptr;
    Trace("addnetentity %d %d\n", record->key.type, record->key.id);
    CEntityFactory* factory = CEntityFactory::GetInstance();
    EntityObjectClass* entity = factory ? factory->CreateNetEntity(&placed, extra) : nullptr;
    if (!entity) return nullptr;  // kind 28 makes none
    // Negative figures are reported but not corrected; the code below goes on to apply them.
    if (record->life < 0 || record->maxLife < 0 || record->mana < 0 || record->maxMana < 0) {
        Trace("net2 errrir \n", 0, 0);
        char body[1024];
        std::snprintf(body, sizeof body, "add net entity  hp:%d, maxhp:%d, mp:%d, maxmp:%d\n", record->life,
                      record->maxLife, record->mana, record->maxMana);
        SendBugReport(33, "error lifemana", body);
    }
    // Players take their whole character record in one call, other living entities just life, mana
    // and level. CPlayer is tried first because UpdateEntities and others treat players as CBiotic
    // too, and the second branch would catch them.
    if (auto* player = dynamic_cast<CPlayer*>(entity)) {
        player->ApplyCharacterInfo(placed);
    player->SetAuthorityLevel(placed.authorityLevel);
    } else if (auto* living = dynamic_cast<CBiotic*>(entity)) {
        living->SetLife(record->life);
        living->SetMaxLife(record->maxLife);
        living->SetMana(record->mana);
        living->SetMaxMana(record->maxMana);
        if (CharacterStatusRecord* status = living->GetStatus()) status->level = record->level;
    }
    // A gathering object of the player's own gathering kind shows that it can be gathered.
    if (record->key.Kind() == EntityKinds::kMarkedItem2 && g_pPlayerEntity && entity->GetEffectList()) {
        EntityScriptManager* scripts = EntityScriptManager::GetInstance();
        const CEntityScript* script = scripts ? scripts->FindScript(record->key.type) : nullptr;
        // The sign appears when the object's script asks for the same tool kind the local player
        // has. This is judged once, on arrival, so a later change of gatheringKind does not add or
        // remove it here.
        if (script && script->GatheringToolKind == g_pPlayerEntity->gatheringKind) {
            // An id of -1 means the catalogue has no such effect, and the entity then appears
            // without a sign.
            const GameEffectInfo sign = FindCatalogEffect(14, 111);
            if (sign.id != -1) CreateEffectByName(entity, 0, sign, entity->GetEffectList(), nullptr, 0);
        }
    }
    return entity;
}

// Makes the player this client controls. It allocates, initialises and inserts by itself where
// AddNetEntity leaves that to CreateNetEntity. A null result after the kind test also tells the
// loaders to give up.
CPlayer* SceneGraphClass::AddLocalPlayer(const EntityAppearRecord& record) {
    if (record.key.Kind() != EntityKinds::kPlayer) return nullptr;
    EntityAppearRecord placed = record;
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        Vector3 normal;
        physics->SnapToGround(placed.key, placed.position, &normal, 100);
    }
    CEntityFactory* factory = CEntityFactory::GetInstance();
    if (!factory) {
        // Nothing the loaders would make could be shown without a player.
        ActorCacheManager::SetLoadingAbandoned(true);
        return nullptr;
    }
    auto* player = static_cast<CPlayer*>(factory->AllocForKind(EntityKinds::kPlayer));
    player->Init(&placed.key, std::string(), placed.name, placed.position, placed.angles, Vector3(1, 1, 1), true,
                 int(placed.startState));
    player->ApplyCharacterInfo(placed);
    if (player->GetTargetSelect()) player->GetTargetSelect()->Reset();
    // On a refused insertion the player is still owned here and has to be released, and
    // g_pPlayerEntity has not been touched yet, so it never points at the released one.
    if (!InsertEntity(player)) {
        factory->ReleaseEntity(player);
        ActorCacheManager::SetLoadingAbandoned(true);
        return nullptr;
    }
    g_pPlayerEntity = player;
    // The race skill window follows the class the player enters with.
    screens::RecreateSkillWindow(player->GetTypeWord());
    if (TargetSelectClass* targets = player->GetTargetSelect()) targets->CreateTerrainCursors();
    // The camera gets one step of 0.1 at once, so that it has already moved for its new target
    // before the next regular update.
    if (HCamera* camera = HCamera::GetInstance()) {
        camera->SetTarget(player);
        camera->Update(0.1f);
    }
    return player;
}

// Rebuilds m_visible for this frame. It has to run before RenderScene, which draws nothing that is
// not in this list.
void SceneGraphClass::UpdateVisibility() {
    // Only the characters' tree is refreshed each frame; the other two are refreshed when spheres
    // are created in them.
    m_treeC->Update();
    // Swapping hands last frame's list to EndFrustumTest without copying, and both vectors keep
    // their room.
    m_previousVisible.swap(m_visible);
    m_visible.clear();
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    // Each tree answers through OnSphereVisible, which fills m_visible. Without a camera the list
    // stays empty, and everything seen last frame counts as having left the view.
    if (frustum) {
        m_treeC->CollectVisible(*frustum, this);
        m_treeA->CollectVisible(*frustum, this);
        m_treeB->CollectVisible(*frustum, this);
    }
    // Surfaces are taken back from those who left before GiveShadowSurfaces hands out new ones, so
    // a returned surface can serve in the same frame.
    EndFrustumTest();
    if (m_root && m_root->ShadowMode() == 2) GiveShadowSurfaces();
    // The large trees in view take their projected shadow textures for this frame.
    if (CStaticProjectShadowManager* trees = CStaticProjectShadowManager::GetInstance()) {
        trees->Recycle();
        for (EntityObjectClass* entity : m_visible) trees->Register(entity);
        trees->Reclaim();
    }
}

void SceneGraphClass::EndFrustumTest() {
    // Characters that left the view: one without an actor is a fault worth a report.
    m_sortedVisible.assign(m_visible.begin(), m_visible.end());
    // A copy sorted by address lets each lookup below be a binary search; m_visible itself keeps
    // its order.
    std::sort(m_sortedVisible.begin(), m_sortedVisible.end());
    for (EntityObjectClass* entity : m_previousVisible) {
        const int kind = entity->key.Kind();
        // Players and monsters are the kinds GiveShadowSurfaces serves, so the others have nothing
        // to return.
        if (kind != EntityKinds::kPlayer && kind != EntityKinds::kMonster) continue;
        if (std::binary_search(m_sortedVisible.begin(), m_sortedVisible.end(), entity)) continue;
        NuvorActorClass* actor = entity->GetActor();
        if (!actor)
            SendBugReport(123, "actor null", "SceneGraphClass::EndFrustumTest()");
        else if (actor->IsLoaded() && actor->HoldsShadowSurface())
            actor->ReleaseShadowSurface();
    }
    m_previousVisible.clear();
}

// One step of the world: count attackers, update the maps, move projectiles, then delete what
// asked to go. Deleting comes last so that no entity disappears while the maps are being updated.
void SceneGraphClass::UpdateEntities() {
    if (!m_updatedOnce) {
        m_updatedOnce = true;
        DeveloperTrace("scene graph: first frame update");
    }
    // Attackers: how many players have each monster as their current target.
    for (const auto& [key, entity] : m_maps[kMapNet].GetEntities())
        if (auto* monster = dynamic_cast<NuvorMonsterClass*>(entity)) monster->attackerCount = 0;
    // Works on counts zeroed just above, or they would grow from frame to frame. Three players
    // with the same monster selected give it a count of 3.
    for (const auto& [key, entity] : m_maps[kMapPlayers].GetEntities()) {
        auto* player = dynamic_cast<CBiotic*>(entity);
        TargetSelectClass* targets = player ? player->GetTargetSelect() : nullptr;
        if (!targets || targets->GetTargetId() == EntityKey()) continue;
        // The target is sought among the networked characters and must be a monster; a player who
        // has selected another player adds nothing.
        if (auto* monster = dynamic_cast<NuvorMonsterClass*>(m_maps[kMapNet].FindEntity(targets->GetTargetId())))
            ++monster->attackerCount;
    }
    // Players go first and with their own flag, and the loop below leaves them out so that they
    // are not updated twice.
    m_maps[kMapPlayers].UpdateAll(true);
    for (int i = 0; i < kMapCount; ++i)
        if (i != kMapPlayers) m_maps[i].UpdateAll(false);
    // After the entities, so that projectiles work with the positions of this frame.
    if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance()) projectiles->Update();
    // Entities that reached the to-be-removed state leave the players' and characters' maps.
    for (MapIndex index : {kMapPlayers, kMapNet}) {
        // A copy, because DeleteNetEntity changes the map whose list this is.
        const std::vector<EntityObjectClass*> removal = m_maps[index].GetRemovalList();
        for (EntityObjectClass* entity : removal) {
            char line[64];
            std::snprintf(line, sizeof line, "corpse removed: 0x%08X %u", entity->key.type, entity->key.id);
            DeveloperTrace(line);
            DeleteNetEntity(entity->key);
        }
    }
}

// Besides answering, this drops the local player's target when it is a concealed player, so a call
// is not without effect. Entities that are not living, and the local player itself, always count
// as shown.
bool SceneGraphClass::IsShownToLocalPlayer(EntityObjectClass* player) {
    auto* living = dynamic_cast<CBiotic*>(player);
    if (!living || player == g_pPlayerEntity) return true;
    if (!living->skillSlots.IsConcealedFromLocalPlayer()) return true;
    // A hidden player is no target of the local player either.
    if (g_pPlayerEntity && g_pPlayerEntity->GetTargetSelect() &&
        g_pPlayerEntity->GetTargetSelect()->GetTargetId() == player->key)
        g_pPlayerEntity->GetTargetSelect()->Reset();
    return false;
}

// Without a frustum everything counts as in view. An entity without a collision shape is tested as
// a bare point, and 2 is the answer for wholly outside, as in OnSphereVisible.
bool SceneGraphClass::InFrustum(const NuvorFrustum* frustum, const EntityObjectClass* entity) {
    if (!frustum) return true;
    const float radius = entity->collisionBase ? entity->collisionBase->boundingRadius : 0.0f;
    return frustum->TestSphere(6, ToGfx(entity->position), radius) != 2;
}

// Nearest first. Each distance is worked out once and kept beside its entity, not anew in every
// comparison, and equal distances keep their order so that entities do not change places from this
// sort.
void SceneGraphClass::SortVisibleByDistance(const Vector3& origin) {
    m_sortKeys.clear();
    m_sortKeys.reserve(m_visible.size());
    for (EntityObjectClass* e : m_visible) m_sortKeys.emplace_back(Distance(e->position, origin), e);
    std::stable_sort(m_sortKeys.begin(), m_sortKeys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < m_sortKeys.size(); ++i) m_visible[i] = m_sortKeys[i].second;
}

// Without options the figure for tier 0 applies.
int SceneGraphClass::PlayerDrawLimit() {
    COptionConfig* options = COptionConfig::GetInstance();
    return options ? options->visibleCharacters : TierCharacterCount(0);
}

// Draws the frame from m_visible in a fixed order: solid entities, still scene and ground where
// the caller handed them over, projected shadows, second-pass entities, projectiles and effects.
// It expects UpdateVisibility to have run.
void SceneGraphClass::RenderScene(const std::function<void()>& drawGround, const std::function<void()>& drawStill) {
    m_infoOnlyPlayers.clear();
    // Cleared for everyone before any drawing, even when drawing is off: RenderProjectedShadows
    // asks WasDrawn and would otherwise go by an earlier frame.
    for (EntityObjectClass* entity : m_visible)
        if (NuvorActorClass* actor = entity->GetActor()) actor->SetDrawn(false);
    if (!drawing) return;
    if (GetCVarValue("LOCALMODE") != 0.0)
        for (EntityObjectClass* entity : m_visible)
            if (entity->key.Kind() == EntityKinds::kMonster) entity->Update();
    // The draw limit and the budget below are used up in list order, so this sort is what gives
    // them to the nearest figures.
    if (g_pPlayerEntity) SortVisibleByDistance(g_pPlayerEntity->position);
    // This frame's tree shadows lie on the ground before anything stands on it.
    CStaticProjectShadowManager* trees = CStaticProjectShadowManager::GetInstance();
    // When the caller hands over drawGround the ground is not there yet, and the tree shadows wait
    // until it has been drawn further down.
    if (trees && !drawGround) trees->Draw();
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    const NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    const int limit = PlayerDrawLimit();
    // The developer's collision display ("/sbbox"): every drawn figure's collision shape over it.
    const bool showBoxes = GetCVarValue("SHOW_COLLISION") > 0.0;
    int counted = 0, othersDrawn = 0;
    for (EntityObjectClass* entity : m_visible) {
        // Second-pass entities are left for the loop after the shadows, and an entity without a
        // collision shape is not drawn at all.
        if (entity->secondPass || !entity->collisionBase || !InFrustum(frustum, entity)) continue;
        // Characters in view are counted even when they are skipped. With a budget of 40 and 55 in
        // view the nearest 40 are drawn, the other 15 only if they act on the player, and
        // othersDrawn ends at 55.
        if (entity->key.Kind() != EntityKinds::kPlayer || entity == g_pPlayerEntity) {
            // Past the budget only what acts on the player is drawn.
            if (entity != g_pPlayerEntity && (entity->categoryMask & kCategoryCharacter) &&
                othersDrawn++ >= m_otherBudget && !ActsOnPlayer(entity))
                continue;
            entity->Render(true, showBoxes, 0, false);
            continue;
        }
        // A concealed player goes through Render but uses up none of the limit, so the number of
        // players that can be seen does not betray that one is hidden among them.
        if (counted < limit) {
            entity->Render(true, showBoxes, 0, false);
            if (IsShownToLocalPlayer(entity)) ++counted;
        } else if (IsShownToLocalPlayer(entity)) {
            // Past the limit a player who acts on the local one is still drawn in full; the rest
            // are noted for their labels alone.
            if (ActsOnPlayer(entity)) entity->Render(true, showBoxes, 0, false);
            else m_infoOnlyPlayers.push_back(entity);
        }
    }
    m_othersInView = othersDrawn;
    // This frame's loop is finished, so the new budget takes effect with the next one.
    AdaptOtherCharacterBudget(othersDrawn);
    // Players beyond the number drawn in full still carry their labels, once their model is there.
    for (EntityObjectClass* entity : m_infoOnlyPlayers)
        if (NuvorActorClass* actor = entity->GetActor(); actor && actor->IsLoaded()) screens::DrawEntityInfo(entity);
    if (drawGround) {
        NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
        gfx::RenderDevice* target = device ? device->GetD3DDevice() : nullptr;
        // The windows this frame draws from their pictures cover the scene there: its pixels under
        // them are never shaded (reserved before anything of the scene is drawn, and signed with the
        // still part, whose picture then holds the same reserved depth).
        NuvorTextRender* texts = NuvorTextRender::GetInstance();
        const auto reserve = [target, texts] {
            if (target && texts) target->ReserveDepth(texts->Covers());
        };
        bool stillDrawn = false;
        // DrawEarly runs the callback when it needs the still part drawn, and kDrawLate means that
        // part is left to the code below. Without a still part the held clear still has to be run.
        if (drawStill && target)
            stillDrawn = StillScenePicture::Shared().DrawEarly(
                             *target, [&] { reserve(), drawStill(); },
                             camera ? StillScenePicture::CameraKey(camera->GetView(), camera->GetProjection(),
                                                                   camera->GetViewportWidth(), camera->GetViewportHeight())
                                    : 0) != StillScenePicture::Outcome::kDrawLate;
        else if (target)
            target->RunHeldClear();
        // Reached when no early picture was drawn, so the covers have to be reserved here, ahead
        // of the opaque meshes.
        if (!stillDrawn) reserve();
        if (m_root) m_root->FlushOpaqueMeshes(stillDrawn);
        if (drawStill && !stillDrawn) drawStill();
        // The ground comes after the opaque meshes on this path, and the tree shadows after the
        // ground they lie on.
        drawGround();
        if (trees) trees->Draw();
    }
    if (m_root) m_root->FlushFrame(false);
    FramePassClock::Switch(FramePassClock::kShadows);
    // Mode 2 is also the condition under which UpdateVisibility hands out the surfaces these
    // shadows need.
    if (m_root && m_root->ShadowMode() == 2) RenderProjectedShadows(frustum, limit);
    FramePassClock::Switch(FramePassClock::kEffects);
    // These entities come after the first flush and the shadows, and are flushed together with the
    // projectiles and effects at the end.
    for (EntityObjectClass* entity : m_visible)
        if (entity->secondPass && entity->collisionBase && InFrustum(frustum, entity) && secondPassDrawing == 1)
            entity->Render(false, showBoxes, 0, false);
    if (ProjectileControllerManager* projectiles = ProjectileControllerManager::GetInstance()) projectiles->Render();
    EffectSynthesizer::RenderArrows();
    // The effect lists the entities registered while they were drawn.
    RenderRegisteredEffectLists();
    if (m_root) m_root->FlushFrame(true);
}

namespace {
// The kind lies above the id: kind 4 with id 7 gives 0x400000007. Equal ids of different kinds
// stay apart, and the low half of the type word plays no part.
uint64_t ActingKey(int kind, uint32_t id) { return uint64_t(uint16_t(kind)) << 32 | id; }
}  // namespace

// Remembers when somebody last acted on the local player; ActsOnPlayer reads it. A further note
// from the same entity just renews the time.
void SceneGraphClass::NoteActsOnPlayer(const EntityKey& who) {
    if (who.IsNull() || (g_pPlayerEntity && who == g_pPlayerEntity->key)) return;
    const uint64_t key = ActingKey(who.Kind(), who.id);
    m_actingOnPlayer[key] = FrameClockNow();
    // Bounded whatever the server sends: the note of the longest ago goes.
    if (m_actingOnPlayer.size() > kMostActing)
        m_actingOnPlayer.erase(std::min_element(m_actingOnPlayer.begin(), m_actingOnPlayer.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; }));
}

// Only the id is known here. A type word with an empty low half will do, since ActingKey uses
// nothing but the kind and the id.
void SceneGraphClass::NotePlayerActsOnPlayer(uint32_t id) { NoteActsOnPlayer(EntityKey(uint32_t(EntityKinds::kPlayer) << 16, id)); }

// Either sign is enough: the entity has the local player as its attack target now, or a note about
// it is no older than kActingSeconds. Old notes are not erased here, just no longer believed.
bool SceneGraphClass::ActsOnPlayer(EntityObjectClass* entity) {
    if (!entity || !g_pPlayerEntity || entity == g_pPlayerEntity) return false;
    if (auto* living = dynamic_cast<CBiotic*>(entity))
        if (TargetSelectClass* targets = living->GetTargetSelect(); targets && targets->GetAttackTargetId() == g_pPlayerEntity->key)
            return true;
    const auto noted = m_actingOnPlayer.find(ActingKey(entity->key.Kind(), entity->key.id));
    return noted != m_actingOnPlayer.end() && FrameClockNow() - noted->second <= kActingSeconds;
}

void SceneGraphClass::AdaptOtherCharacterBudget(int othersInView) {
    const double now = FrameClockNow();
    // The frame's own work: the loop paces the frames (20 a second by default, 50 ms apart however
    // quick each is), so the interval alone would call every paced frame middling and the budget
    // would only come back by the clock's jitter (in town the figures came into view over a minute).
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    // With 50 ms between two frames and 38 ms of them spent waiting in the loop, the frame's own
    // work is 12 ms, and that is what the thresholds are compared with.
    const double waited = clock ? clock->LoopWait : 0.0;
    // Before the first frame the stored clock is negative. The step is then 0 and the method
    // returns having merely noted the time.
    const double step = m_lastRenderClock < 0.0 ? 0.0 : std::max(0.0, now - m_lastRenderClock - waited);
    m_lastRenderClock = now;
    if (step <= 0.0) return;
    // othersInView also counts the figures that were skipped, while the cost came from those
    // drawn, so the budget is the upper bound.
    const int drawn = std::min(othersInView, m_otherBudget);
    // At or below the floor a slow frame is not put down to the characters, and it then ends a run
    // of slow frames like any other.
    if (step > kSlowFrameSeconds && drawn > kOtherCharacterDrawFloor) {
        // One slow frame is a stall (a map loading, the machine busy elsewhere), not the crowd.
        if (++m_slowFrames < 2) return;
        m_slowFrames = 0;
        // Cut from what was drawn, not from the old budget: with a budget of 60 and 30 in view it
        // falls straight to 20, unless the floor is higher.
        m_otherBudget = std::max(kOtherCharacterDrawFloor, drawn * 2 / 3);
        return;
    }
    m_slowFrames = 0;
    // The way back up goes one step per quick frame and stops at the limit. A frame between the
    // two thresholds leaves the budget alone.
    if (step < kQuickFrameSeconds) m_otherBudget = std::min(kOtherCharacterDrawLimit, m_otherBudget + kOtherCharacterBudgetStep);
}

// The list goes by kind number, and a kind that is missing casts no projected shadow, so a new
// kind has to be entered here.
bool SceneGraphClass::CastsProjectedShadow(int kind) {
    switch (kind) {
    case 3: case 4: case 5: case 11: case 27: case 49: case 51: case 62: case 71: case 76: return true;
    default: return false;
    }
}

// Runs after the entities of the frame were drawn, because it asks which characters were. The list
// is still sorted nearest first, so the player limit favours the nearest here as well.
void SceneGraphClass::RenderProjectedShadows(const NuvorFrustum* frustum, int limit) {
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    const gfx::Vector3 eye = camera ? camera->GetPosition() : gfx::Vector3();
    ShaderSystem& shaders = ShaderSystem::Instance();
    bool selected = false;
    int players = 0;
    for (EntityObjectClass* entity : m_visible) {
        const int kind = entity->key.Kind();
        if (!CastsProjectedShadow(kind)) continue;
        // The local player neither counts nor is limited. Others count as soon as they are met in
        // the list, before the distance and frustum tests.
        if (kind == EntityKinds::kPlayer && entity != g_pPlayerEntity && players++ >= limit) continue;
        // The effect is selected for the first candidate, so a frame without one changes no shader
        // state; the same flag decides whether EndEffect is due.
        if (!selected) {
            selected = true;
            shaders.SelectEffect(21);
            shaders.ApplyVertexDeclaration();
        }
        NuvorActorClass* actor = entity->GetActor();
        // Characters beyond their draw limit, not drawn this frame, cast no shadow either.
        if (actor && kind != EntityKinds::kPlayer && entity != g_pPlayerEntity && !entity->secondPass &&
            (entity->categoryMask & kCategoryCharacter) && !actor->WasDrawn())
            continue;
        const Vector3& p = entity->position;
        const float d = std::sqrt((p.x - eye.x) * (p.x - eye.x) + (p.y - eye.y) * (p.y - eye.y) +
                                  (p.z - eye.z) * (p.z - eye.z));
        // The distance is measured from the camera, not from the player; from 3000 on no shadow is
        // cast.
        if (!actor || d >= 3000.0f || !entity->collisionBase || !InFrustum(frustum, entity)) continue;
        if (const auto* living = dynamic_cast<const CBiotic*>(entity); living && living->skillSlots.IsHidden()) continue;
        // The mark holds for this one call and goes back to 0, so that later drawing of the entity
        // is not taken for the shadow pass. RenderReflections does the same with 3.
        entity->renderPassWord = 2;
        actor->RenderProjectedShadow();
        entity->renderPassWord = 0;
    }
    if (selected) shaders.EndEffect();
}

// Hands out shadow surfaces to loaded actors that have none, at most kNewShadowSurfaces new ones
// per call, so a crowd coming into view is served over several frames.
void SceneGraphClass::GiveShadowSurfaces() {
    int given = 0;
    const auto serve = [&given](EntityObjectClass* entity) {
        NuvorActorClass* actor = entity ? entity->GetActor() : nullptr;
        if (!actor || !actor->IsLoaded() || actor->HoldsShadowSurface() || given >= kNewShadowSurfaces) return;
        // Just a successful request counts; an actor that gets none leaves its place to the next
        // and is tried again next frame.
        if (actor->AcquireShadowSurface()) ++given;
    };
    // The local player is served first, so a full view cannot use up the frame's share before its
    // turn.
    if (g_pPlayerEntity) serve(g_pPlayerEntity);
    for (EntityObjectClass* entity : m_visible) {
        const int kind = entity->key.Kind();
        if (entity == g_pPlayerEntity || (kind != EntityKinds::kPlayer && kind != EntityKinds::kMonster)) continue;
        serve(entity);
    }
}

// Draws the mirrored entities: a pass number of 0 means none, 18 is used for near players and 9
// for buildings in water. Distances are taken from the game camera, or from the origin when there
// is none.
void SceneGraphClass::RenderReflections() {
    HCamera* gameCamera = HCamera::GetInstance();
    const Vector3 reference = gameCamera ? gameCamera->position : Vector3();
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    const NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    for (EntityObjectClass* entity : m_visible) {
        const int kind = entity->key.Kind();
        const float d = Distance(entity->position, reference);
        int pass = 0;
        if (kind == EntityKinds::kPlayer && d < 3000.0f) {
            pass = 18;
        } else if ((kind == 6 || kind == 7) && terrain) {
            // Buildings standing in water (bit 2 of the terrain's attribute grid) are mirrored too.
            const float radius = entity->collisionBase ? entity->collisionBase->boundingRadius : 0.0f;
            const Vector3& p = entity->position;
            // Large buildings are mirrored from farther away: a radius of 2000 gives 16000, while
            // a radius of 500 would give 4000 and gets the minimum of 10000. The water is looked
            // up at the building's position alone, not over its whole extent.
            if (d < std::max(8.0f * radius, 10000.0f) && terrain->GetAttribute(2, p.x, p.y, p.z)) pass = 9;
        }
        if (pass == 0 || !InFrustum(frustum, entity)) continue;
        entity->renderPassWord = 3;
        entity->Render(true, false, pass, false);
        entity->renderPassWord = 0;
    }
    if (m_root) m_root->FlushFrame(true);
}

// The range queries share m_rangeResults, which each of them empties first, so a result has to be
// used before the next query. The trees fill it through OnRangeHit. This one takes characters and
// entities without a collision shape.
void SceneGraphClass::CollectInRangeCB(const Vector3& centre, float radius) {
    m_rangeResults.clear();
    m_treeC->CollectInRange(centre, radius, this);
    m_treeB->CollectInRange(centre, radius, this);
}

// Characters and entities with a collision shape.
void SceneGraphClass::CollectInRangeCA(const Vector3& centre, float radius) {
    m_rangeResults.clear();
    m_treeC->CollectInRange(centre, radius, this);
    m_treeA->CollectInRange(centre, radius, this);
}

void SceneGraphClass::CollectInRangeAll(const Vector3& centre, float radius) {
    m_rangeResults.clear();
    m_treeC->CollectInRange(centre, radius, this);
    m_treeA->CollectInRange(centre, radius, this);
    m_treeB->CollectInRange(centre, radius, this);
}

// Entities with a collision shape alone, without any characters.
void SceneGraphClass::CollectInRangeA(const Vector3& centre, float radius) {
    m_rangeResults.clear();
    m_treeA->CollectInRange(centre, radius, this);
}

void SceneGraphClass::OnSphereVisible(const NuvorFrustum& frustum, SpherePack* sphere, int state) {
    (void)frustum;
    auto* entity = static_cast<EntityObjectClass*>(sphere->GetUserData());
    // State 2 means wholly outside. A sphere without an entity behind it is passed over.
    if (state == 2 || !entity) return;
    entity->OnVisible();
    m_visible.push_back(entity);
}

void SceneGraphClass::OnLineHit(const SphereSegment& line, SpherePack* sphere) {
    (void)line;
    auto* entity = static_cast<EntityObjectClass*>(sphere->GetUserData());
    // Unlike the range results, this list is kept free of duplicates, so an entity reported twice
    // still stands in it once.
    if (entity && std::find(m_lineResults.begin(), m_lineResults.end(), entity) == m_lineResults.end())
        m_lineResults.push_back(entity);
}

void SceneGraphClass::OnRangeHit(const Vector3& centre, float radius, SpherePack* sphere, int state) {
    (void)centre;
    (void)radius;
    auto* entity = static_cast<EntityObjectClass*>(sphere->GetUserData());
    if (state != 2 && entity) m_rangeResults.push_back(entity);
}

// The distance is close to the largest float when either side is missing, so such an entity sorts
// last and fails every range test made with it.
float SceneGraphClass::DistanceToLocal(const EntityObjectClass* entity) {
    if (!entity || !g_pPlayerEntity) return 3.4e38f;
    return Distance(entity->position, g_pPlayerEntity->position);
}

// Puts the keys in order of distance, at most once per interval for each list. In between the
// order may be out of date and new keys stand at the end, so callers test the distance again where
// it matters.
void SceneGraphClass::SortIfDue(std::vector<EntityKey>& keys, uint32_t& lastSort, bool& sorted) {
    const uint32_t now = plat::TickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The flag forces the first sort, when lastSort means nothing yet.
    if (sorted && now - lastSort <= kSortIntervalMs) return;
    sorted = true;
    lastSort = now;
    // A key whose entity is gone never counts as nearer.
    std::vector<std::pair<float, EntityKey>> keyed;
    keyed.reserve(keys.size());
    for (const EntityKey& k : keys) keyed.emplace_back(DistanceToLocal(FindEntity(k)), k);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = keyed[i].second;
}

// Gives the next monster at each call, from near to far and then from the start again. Neither
// life nor distance is tested, and a key whose entity is gone gives null for that call.
EntityObjectClass* SceneGraphClass::NextMonsterRoundRobin() {
    SortIfDue(m_monsterKeys, m_monsterSortMs, m_monsterSorted);
    // Once the player has moved more than 100 from where the round began, it starts over with the
    // nearest.
    if (g_pPlayerEntity && Distance(g_pPlayerEntity->position, m_roundRobinPoint) > 100.0f) {
        m_roundRobinPoint = g_pPlayerEntity->position;
        m_roundRobin = 0;
    }
    if (m_monsterKeys.empty()) return nullptr;
    // The counter runs on freely while the list may shrink, so the remainder picks the place: with
    // 3 keys a counter of 4 gives index 1.
    const EntityKey key = m_monsterKeys[m_roundRobin % m_monsterKeys.size()];
    ++m_roundRobin;
    return FindEntity(key);
}

// Null for an index past the end and for a player farther than 2000 away; the local player is in
// the list too.
EntityObjectClass* SceneGraphClass::PlayerAt(size_t index) {
    SortIfDue(m_playerKeys, m_playerSortMs, m_playerSorted);
    if (index >= m_playerKeys.size()) return nullptr;
    EntityObjectClass* player = FindEntity(m_playerKeys[index]);
    if (!player || DistanceToLocal(player) > 2000.0f) return nullptr;
    return player;
}

// Walks outwards through the players, one per call. Null ends a round, and the call after it
// begins again with the nearest.
EntityObjectClass* SceneGraphClass::NextPlayerForCycling() {
    for (;;) {
        EntityObjectClass* player = PlayerAt(m_playerCursor);
        // The list runs by distance, so the first player out of reach ends the round and the
        // cursor returns to the start.
        if (!player || m_playerCursor >= m_playerKeys.size()) {
            m_playerCursor = 0;
            return nullptr;
        }
        // Moved on before the filters, so that a player passed over is not met again and the loop
        // comes to an end. The local player passes both filters and can be returned.
        ++m_playerCursor;
        auto* living = dynamic_cast<CBiotic*>(player);
        if (living && player != g_pPlayerEntity && living->skillSlots.IsHidden() && !living->skillSlots.revealed)
            continue;
        // A player its condition flags keep from being shown is passed over too.
        if (auto* other = dynamic_cast<CPlayer*>(player); other && other != g_pPlayerEntity && other->shownFlag == 0)
            continue;
        return player;
    }
}

// The first living monster within 3000 at or after the index, not the index-th living one: if the
// monster at 2 is dead, indices 2 and 3 both give the one at 3.
EntityObjectClass* SceneGraphClass::LivingMonsterAt(std::vector<EntityKey>& keys, uint32_t& lastSort, bool& sorted,
                                                    int index) {
    if (index < 0) return nullptr;
    SortIfDue(keys, lastSort, sorted);
    for (size_t i = size_t(index); i < keys.size(); ++i) {
        EntityObjectClass* monster = FindEntity(keys[i]);
        if (!monster || monster->currentState.Class() == EntityStates::kDeathClass) continue;
        // A monster too far away is skipped and does not end the search, because the order may be
        // out of date and a nearer one may follow.
        if (DistanceToLocal(monster) < 3000.0f) return monster;
    }
    return nullptr;
}

EntityObjectClass* SceneGraphClass::MonsterAt(int index) {
    return LivingMonsterAt(m_monsterKeys, m_monsterSortMs, m_monsterSorted, index);
}

// Works on the list that takes every monster, whatever switch 78 says.
EntityObjectClass* SceneGraphClass::GetHuntCandidate(int n) { return LivingMonsterAt(m_huntKeys, m_huntSortMs, m_huntSorted, n); }

// Looks among the visible entities, up to 1000 from the local player, and picks the nearest item
// and the nearest money in one pass.
EntityObjectClass* SceneGraphClass::FindNearestGroundItem() {
    if (!g_pPlayerEntity) return nullptr;
    EntityObjectClass* nearest = nullptr;
    EntityObjectClass* money = nullptr;
    float nearestDistance = 1000.0f, moneyDistance = 1000.0f;
    for (EntityObjectClass* entity : m_visible) {
        if (entity->key.Kind() != EntityKinds::kNetItem) continue;
        const float d = DistanceToLocal(entity);
        // The first item may lie exactly at 1000; a later one has to be strictly nearer, so of two
        // equally far the earlier one stays.
        if (d <= nearestDistance && (!nearest || d < nearestDistance)) {
            nearest = entity;
            nearestDistance = d;
        }
        // Money is tracked on its own but competes as an ordinary item as well, so both pointers
        // can be the same entity.
        if (entity->key.type == 0x000B0000u && d <= moneyDistance && (!money || d < moneyDistance)) {
            money = entity;
            moneyDistance = d;
        }
    }
    // With no room for items, money within 200 of the nearest item is the better pick.
    const bool bagsFull = g_pPlayerEntity->GetItemSlotManager() && g_pPlayerEntity->GetItemSlotManager()->IsFull();
    // With full bags, an item at 100 and money at 250, the money is chosen, being 150 farther.
    // Money at 350 loses to the item, which is then returned although there is no room for it.
    if (bagsFull && nearest && money && (money == nearest || moneyDistance - nearestDistance < 200.0f)) return money;
    return nearest;
}

// Switches the auras of the players that carry one and returns whether the local player, if
// carrying one, stands in such an area.
bool SceneGraphClass::UpdateAreaAuras() {
    // The area attribute grid is read by the world; without one no player is inside an area.
    if (!g_pPlayerEntity || !m_world) return false;
    SortIfDue(m_playerKeys, m_playerSortMs, m_playerSorted);
    auto carries = [](CBiotic* p) { return p->skillSlots.IsAffected(36897) || p->skillSlots.IsAffected(40975); };
    // Bit 1 of the terrain's attribute grid marks the areas where the aura is off.
    auto inArea = [](const Vector3& p) {
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        return terrain && terrain->GetAttribute(1, p.x, p.y, p.z);
    };
    // Index 0 is left out because sorting puts the local player there, at distance 0; it is dealt
    // with separately below.
    for (size_t i = 1; i < m_playerKeys.size(); ++i) {
        auto* player = dynamic_cast<CPlayer*>(FindEntity(m_playerKeys[i]));
        if (!player || !carries(player)) continue;
        const int mode = inArea(player->position) ? 0 : 1;
        // SetAuraMode is called on a change alone, so a player who stays on one side of the border
        // does not have it set anew each time.
        if (player->auraMode != mode) player->SetAuraMode(mode);
    }
    // A local player without the aura gives false even inside an area.
    if (!carries(g_pPlayerEntity)) return false;
    const bool inside = inArea(g_pPlayerEntity->position);
    const int mode = inside ? 0 : 1;
    if (g_pPlayerEntity->auraMode != mode) g_pPlayerEntity->SetAuraMode(mode);
    return inside;
}

// Assigns the state directly to every entity of the statue kind among the networked characters.
void SceneGraphClass::SetKind71State(uint32_t value) {
    for (const auto& [key, entity] : m_maps[kMapNet].GetEntities())
        if (key.Kind() == EntityKinds::kStatue) entity->currentState = StateId(value);
}

// Lets go of an entity the local player has been attacking or has selected; the player's own key
// is ignored.
void SceneGraphClass::ForgetTargetKey(const EntityKey& key) {
    if (!g_pPlayerEntity || key == g_pPlayerEntity->key) return;
    TargetSelectClass* target = g_pPlayerEntity->GetTargetSelect();
    if (!target) return;
    // Attack target and selection may be different entities, so each is tested by itself. The
    // selection is read after StopAttack, and so reflects whatever that call did.
    if (target->GetAttackTargetId() == key) target->StopAttack();
    if (target->GetTargetId() == key) target->ClearTargetId();
}
