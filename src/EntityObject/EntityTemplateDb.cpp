/*
 * Builds the actor and the collision base an entity needs, working from the entity's script and
 * from boxes measured on loaded models. AllocNuvorActor requests the model parts, while
 * GetCollisionBase gives the entity a collision base at once, with default sizes if the type's box
 * is not registered yet. Once Register has filed a box, FinalizeCollisionLoading replaces those
 * defaults. The registry is the state shared between threads, so its map is touched under its
 * lock. The rest of the class holds no lock, and the paths that open a message box belong on the
 * main thread.
 */
#include "EntityObject/EntityTemplateDb.h"
#include "quest/SiegeCastleTable.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "platform/MessageBox.h"

#include <cmath>
#include <cstdio>

EntityTemplateDb* g_pEntityTemplateDb = nullptr;

namespace {

// A siege building whose script has this FileName takes its model names from the siege castle
// table; the text itself is not used as a model name for it.
const char* const kSiegeTemplate = "__REF_SIEGE_BD_TEMPLATE__";

// Null means either that there is no script manager or that the type word has no script; callers
// treat both the same way.
CEntityScript* FindTemplate(uint32_t typeWord) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return scripts ? scripts->FindScript(typeWord) : nullptr;
}

std::string UndefinedText(const EntityObjectClass* entity) {
    // snprintf cuts a long entity name to fit the 512 bytes and still terminates the text.
    char text[512];
    std::snprintf(text, sizeof text, " %d %d %s undefine bin data try to be loaded \n", entity->key.Kind(),
                  entity->key.SubType(), entity->name.c_str());
    return text;
}

// Main thread only: the box waits for the player.
void ReportLoadingError(const std::string& text, const char* subject, const char* caption) {
    SendBugReport(0, subject, text.c_str());
    plat::ShowMessageBox(text, caption, plat::MB_OK);
}

}  // namespace

// Maps the four consecutive words of a listed group to the first one: 0x30106 lies in 0x30104 to
// 0x30107 and becomes 0x30104, while 0x30108 lies in no group and comes back unchanged.
uint32_t CBasicCollisionInfoManager::FoldPlayerTypeWord(uint32_t typeWord) {
    static const uint32_t kGroups[] = {0x30104, 0x30180, 0x3020C, 0x30288, 0x30414, 0x30490,
                                       0x3081C, 0x30898, 0x3202C, 0x320A8, 0x3803C, 0x380B8};
    for (uint32_t first : kGroups)
        if (typeWord >= first && typeWord <= first + 3) return first;
    return typeWord;
}

// The pointer is used after the lock is released. That works because map nodes do not move and the
// registry neither erases nor overwrites an entry, so a change that adds either would break the
// callers.
const CollisionInfo* CBasicCollisionInfoManager::Find(uint32_t typeWord) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_infos.find(FoldPlayerTypeWord(typeWord));
    return it == m_infos.end() ? nullptr : &it->second;
}

// The entry is filed under the word exactly as given, while Find folds its word first. For a
// player the group's first word therefore has to be passed in for the entry to be found.
const CollisionInfo* CBasicCollisionInfoManager::Register(uint32_t typeWord, const CollisionInfo& modelBoxes,
                                                          const std::string& modelName,
                                                          const std::string& secondName) {
    {
        // The lock covers just this early lookup, so the box check and the bug report below do not
        // hold up other threads that use the registry.
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_infos.find(typeWord);
        if (it != m_infos.end()) return &it->second;
    }
    CollisionInfo info = modelBoxes;
    const Vector3 zero;
    auto isZero = [&](const Vector3& v) { return v.x == zero.x && v.y == zero.y && v.z == zero.z; };
    // A box counts as missing when both its corners are zero. One missing box is enough to replace
    // both A and B, so the two defaults stay consistent with each other.
    if ((isZero(info.boxAMin) && isZero(info.boxAMax)) || (isZero(info.boxBMin) && isZero(info.boxBMax))) {
        char text[512];
        std::snprintf(text, sizeof text, "CollisionBox cannot be null (type:%d, model:%s %s) ,set it!!", int(typeWord),
                      modelName.c_str(), secondName.c_str());
        // Loader threads must not wait on a box: the fault goes out as a report.
        SendBugReport(0, "CollisionBox cannot be null", text);
        info.boxAMin = info.boxBMin = Vector3(-50, -50, -50);
        info.boxAMax = info.boxBMax = Vector3(50, 200, 50);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // Another loader may have filed the same word since the first lookup. emplace then leaves that
    // entry alone and returns it, so every caller gets the same stored box.
    return &m_infos.emplace(typeWord, info).first->second;
}

// A one-shot flag ends at its first update whatever its duration. Otherwise the flag lasts until
// more than duration has passed: with start 10 and duration 2 it is still active at 12 and cleared
// by the first update after that.
void TimedFlag::Update() {
    if (!active || oneShot) {
        active = 0;
        oneShot = 0;
        return;
    }
    if (float(FrameClockNow()) - start > duration) active = 0;
}

// The newest instance becomes the global one, replacing an earlier pointer without deleting what
// it points to.
EntityTemplateDb::EntityTemplateDb(Nuvor3D* root) : m_root(root) { g_pEntityTemplateDb = this; }

EntityTemplateDb::~EntityTemplateDb() {
    // The check keeps the destruction of an older instance from clearing the pointer to a newer
    // one.
    if (g_pEntityTemplateDb == this) g_pEntityTemplateDb = nullptr;
}

std::string EntityTemplateDb::GetModelFolder(const EntityKey* key) const {
    const std::string root = m_root ? m_root->GetRootPath() : "";
    return root + GetEntityKindInfo(key->Kind()).folder;
}

int EntityTemplateDb::GetActorCategory(const EntityKey* key) { return GetEntityKindInfo(key->Kind()).actorCategory; }

uint32_t EntityTemplateDb::GetCategoryMask(const EntityKey* key) { return GetEntityKindInfo(key->Kind()).mask; }

// GetCollisionBase compares the result with 400 to pick the matching horizontal radius, so
// changing the small value here means changing it there too.
float EntityTemplateDb::DefaultBoundingRadius(int kind) {
    const bool small = kind == EntityKinds::kPlayer || kind == EntityKinds::kMonster || kind == EntityKinds::kNpc ||
                       kind == EntityKinds::kGrass || kind == EntityKinds::kPet;
    return small ? 400.0f : 2000.0f;
}

EntityObjectClass* EntityTemplateDb::AllocEntity(const EntityKey* key) {
    CEntityFactory* factory = CEntityFactory::GetInstance();
    return factory ? factory->AllocForKind(key->Kind()) : nullptr;
}

std::vector<std::pair<int, std::string>> EntityTemplateDb::SiegeBuildingParts(uint32_t typeWord) {
    // A siege building's looks are its statuses in the siege data: part n is the look of status n,
    // requested only where the building has one; a building without any has no parts.
    std::vector<std::pair<int, std::string>> parts;
    const SiegeCastleTable* siege = SiegeCastleTable::GetInstance();
    // Part numbers keep their gaps: if the table names looks for statuses 0 and 2 alone, the
    // result holds parts 0 and 2, not 0 and 1. Without a table the loop does not run and the list
    // stays empty.
    for (int part = 0; siege && part < kSiegeBuildingParts; ++part) {
        std::string model;
        if (siege->GetBuildingStatusText(typeWord, part, model) && !model.empty()) parts.emplace_back(part, model);
    }
    return parts;
}

// The entity owns the new actor, which replaces the one it had; the returned pointer is just a
// view of it. Null leaves the entity's current actor untouched.
NuvorActorClass* EntityTemplateDb::AllocNuvorActor(EntityObjectClass* entity, bool loadNow) {
    const CEntityScript* script = FindTemplate(entity->key.type);
    // This test stands before the missing-script report, so an entity that is not animated gets no
    // actor and causes no report.
    if (!(entity->categoryMask & kCategoryAnimated)) return nullptr;
    if (!script) {
        const std::string text = UndefinedText(entity);
        SendBugReport(0, "Undefined Data [AllocNuvorActor]", text.c_str());
        NuvorException(10, text, "no function info");
        return nullptr;  // no model name, no actor
    }
    const int kind = entity->key.Kind();
    const bool siegeParts = kind == EntityKinds::kSiegeBuilding && script->FileName == kSiegeTemplate;
    const std::string folder = GetModelFolder(&entity->key);
    const int category = GetActorCategory(&entity->key);
    std::unique_ptr<NuvorActorClass> actor;
    std::vector<std::pair<int, std::string>> parts;  // (part index, model name)
    if (entity->categoryMask & kCategoryStaticModel) {
        // A static actor can have several parts and a billboard, while a dynamic one below always
        // gets exactly one part.
        auto staticActor = std::make_unique<StaticActorClass>(entity, script);
        if (script->Billboard == 1) {
            staticActor->billboard = script->BillboardName;
            if (ActorBillboard* billboards = m_root ? m_root->GetActorBillboard() : nullptr)
                staticActor->billboardPicture =
                    billboards->GetBillboard(script->BillboardName, int32_t(entity->key.type));
        }
        actor = std::move(staticActor);
        if (siegeParts)
            parts = SiegeBuildingParts(entity->key.type);
        else
            parts.emplace_back(0, script->FileName);
    } else {
        actor = std::make_unique<CDynamicActor>(entity, script);
        parts.emplace_back(0, siegeParts ? std::string() : script->FileName);
    }
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    for (size_t i = 0; i < parts.size(); ++i) {
        ActorPartRequest request;
        request.key = entity->key;
        request.isStatic = actor->IsStatic();
        request.category = category;
        request.model = parts[i].second;
        request.folder = folder;
        request.position = entity->position;
        request.angles = entity->angles;
        request.loadNow = loadNow;
        request.part = parts[i].first;
        if (cache) {
            actor->AddPart(cache->RequestPart(request));
        } else {
            // Without a cache the part is taken as it is (nothing loads models in that case).
            auto part = std::make_shared<ActorPart>(request);
            part->MarkArrived();
            actor->AddPart(part);
        }
    }
    // The status is copied once, at creation, and only when the entity really is a siege building
    // object; a failed cast leaves the actor's default.
    if (const auto* building = siegeParts ? dynamic_cast<const CSiegeBuildingObject*>(entity) : nullptr)
        actor->statusWord = building->GetBuildingStatus();
    entity->actor = std::move(actor);
    if (cache && cache->IsSynchronous()) entity->actor->IsLoaded();
    return entity->actor.get();
}

// Animated entities are measured from the registered model boxes, all others from the script's
// radius and height. The two radius pointers may be null; the box references are always needed.
bool EntityTemplateDb::GetCollisionBounds(EntityObjectClass* entity, Vector3& boxMin, Vector3& boxMax,
                                          float* horizontalRadius, float* boundingLength) {
    if (entity->categoryMask & kCategoryAnimated) {
        const CollisionInfo* info = m_collisions.Find(entity->key.type);
        if (!info) {
            NuvorException(4, entity->name + " coll info null", "Invalid Pointer!");
            return false;
        }
        boxMin = info->boxBMin;
        // The bottom is lowered by 30 before the centre is taken. The default box (-50, -50,
        // -50)..(50, 200, 50) thus starts at y = -80, and its horizontal radius is sqrt(50² +
        // 50²), about 70.7.
        boxMin.y -= 30.0f;
        boxMax = info->boxBMax;
        const Vector3 centre((boxMin.x + boxMax.x) / 2, (boxMin.y + boxMax.y) / 2, (boxMin.z + boxMax.z) / 2);
        const Vector3 half(boxMax.x - centre.x, boxMax.y - centre.y, boxMax.z - centre.z);
        if (horizontalRadius) *horizontalRadius = std::sqrt(half.z * half.z + half.x * half.x);
        // The length comes from box A, not box B, and is the full diagonal rather than half of it:
        // a 100 x 250 x 100 box gives about 287.
        const Vector3 d(info->boxAMax.x - info->boxAMin.x, info->boxAMax.y - info->boxAMin.y,
                        info->boxAMax.z - info->boxAMin.z);
        if (boundingLength) *boundingLength = d.Length();
        return true;
    }
    const CEntityScript* script = FindTemplate(entity->key.type);
    if (!script) return false;
    const float r = script->Radius;
    boxMin = Vector3(-r, -140.0f, -r);
    boxMax = Vector3(r, 140.0f, r);
    const int templateKind = int(script->TypeWord >> 16);
    // Body shape 2 gives a lower box that is stretched along z and reaches further to the front: r
    // = 100 gives z from -200 to 250 and y from -80 to 80.
    if ((templateKind == EntityKinds::kMonster || templateKind == EntityKinds::kPet) && script->BodyShape == 2) {
        boxMin = Vector3(-r, -80.0f, -2.0f * r);
        boxMax = Vector3(r, 80.0f, 2.5f * r);
    }
    if (horizontalRadius) *horizontalRadius = r;
    if (boundingLength) *boundingLength = script->Height;
    return true;
}

// Replaces the entity's collision base. Without a script the old base stays, and the player has to
// close a message box, so this must run on the main thread.
void EntityTemplateDb::GetCollisionBase(EntityObjectClass* entity) {
    const CEntityScript* script = FindTemplate(entity->key.type);
    if (!script) {
        ReportLoadingError(UndefinedText(entity), "Undefined Data[GetCollisionBase]", "loading err [GetCollisionBase]");
        return;
    }
    const int kind = entity->key.Kind();
    // These two kinds get a plain base of shape 0, with no box or radius set here and without
    // being marked pending.
    if (kind == EntityKinds::kNeverCreated || kind == EntityKinds::kPortal) {
        entity->collisionBase = std::make_unique<EntityCollisionBase>(0);
        return;
    }
    const int shape = script->CollisionType;
    if (shape == 1)
        entity->collisionBase = std::make_unique<CBoxCollisionBase>();
    else if (shape == 2)
        entity->collisionBase = std::make_unique<CModelCollisionBase>();
    else
        entity->collisionBase = std::make_unique<EntityCollisionBase>(shape);
    EntityCollisionBase* base = entity->collisionBase.get();
    Vector3 boxMin, boxMax;
    float horizontal = 0.0f, length = 0.0f;
    // An entity whose type has no registry entry counts as unknown even if its script could supply
    // the bounds; it starts on the defaults and waits for FinalizeCollisionLoading.
    const bool known = m_collisions.Find(entity->key.type) != nullptr &&
                       GetCollisionBounds(entity, boxMin, boxMax, &horizontal, &length);
    if (!known) base->pending = true;
    if (shape == 1) {
        if (known)
            base->SetBox(boxMin, boxMax, entity);
        else
            base->SetBox(Vector3(-50, -20, -50), Vector3(50, 100, 50), entity);
    } else if (shape == 2) {
        const std::string root = m_root ? m_root->GetRootPath() : "";
        base->Load(root + "\\collision\\" + script->CollisionModel, entity->position, entity->angles);
    }
    if (known) {
        base->horizontalRadius = horizontal;
        base->boundingRadius = length;
    } else {
        base->boundingRadius = DefaultBoundingRadius(kind);
        // Small kinds (400) get a horizontal radius of 50, the others (2000) get 1000.
        base->horizontalRadius = base->boundingRadius == 400.0f ? 50.0f : 1000.0f;
    }
}

// Call this after the model's box has been registered. The pending mark is cleared before the
// bounds are read, so a second call does nothing, and a missing script is reported once instead of
// on every call.
void EntityTemplateDb::FinalizeCollisionLoading(EntityObjectClass* entity) {
    EntityCollisionBase* base = entity->collisionBase.get();
    if (!base || !base->pending) return;
    base->pending = false;
    if (!FindTemplate(entity->key.type)) {
        ReportLoadingError(UndefinedText(entity), "Undefined Data[FinalizeCollisionLoading]", "loading err");
        return;
    }
    Vector3 boxMin, boxMax;
    // The current values are the starting point, so a radius that is not written keeps its
    // default.
    float horizontal = base->horizontalRadius, length = base->boundingRadius;
    if (!GetCollisionBounds(entity, boxMin, boxMax, &horizontal, &length)) return;
    if (base->GetShape() == 1) base->RefreshBox(boxMin, boxMax, entity);
    base->horizontalRadius = horizontal;
    base->boundingRadius = length;
    // The resize comes last because the entity's bounding radius has just changed.
    if (g_pSceneGraph && entity->cullingSphere) g_pSceneGraph->ResizeCullingSphere(entity);
}
