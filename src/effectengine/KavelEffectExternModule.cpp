/*
 * Answers queries for positions, angles, keys and actor instances about objects known only by an
 * untyped pointer. Entity pointers go through LiveEntity before they are used as entities, and the
 * stricter queries go on to look the entity's key up in the scene graph. The struck positions are
 * worked out from the two collision shapes, or from BodyPoint when there is no live attacker.
 * Failure is a false result, but some methods clear out and others leave it as it was, so callers
 * must check the result before using it.
 */
#include "effectengine/KavelEffectExternModule.h"

#include "Actor/CollisionBase.h"
#include "Actor/CollisionGeometry.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityObject.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "app/base/BugReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// An entity whose own effect list is no longer a live list: reported by key.
bool ListIsStale(const EntityObjectClass* entity, const char* subject, const char* who) {
    // An entity without a list does not count as stale, so a caller that needs the list has to
    // test for null itself, as EEM_GetEntityActorInst does.
    const CEntityEffectList* list = entity->GetEffectList();
    if (!list || CEntityEffectList::IsLive(list)) return false;
    char body[1024];
    std::snprintf(body, sizeof body, "I'm Stolen my pointer!!!!-----\n %s->m_Effect stale ,%s->ID =[%d ,%d] ", who, who,
                  int(entity->GetTypeWord()), int(entity->GetId()));
    SendBugReport(0, subject, body);
    return true;
}

// The cast is unchecked, so call this only when GetShape() is 1, as EEM_GetStruckPosition does. A
// missing box counts as height 0.
float BoxHeight(const EntityCollisionBase* c) {
    const auto* box = static_cast<const CBoxCollisionBase*>(c)->GetBox();
    return box ? box->Max().y - box->Min().y : 0.0f;
}

// The collision size value of an entity.
float SizeOf(const EntityCollisionBase* c) { return c->horizontalRadius; }

}  // namespace

// The pointer is cast only after a live effect list has been found for it, so a caller may pass
// one whose entity is gone and get null.
EntityObjectClass* KavelEffectExternModule::LiveEntity(void* entity) {
    return CEntityEffectList::FindLiveByEntity(entity) ? static_cast<EntityObjectClass*>(entity) : nullptr;
}

// Goes from the pointer to its key and back through the scene graph, so the result is whatever
// entity holds that key now and may be a different object from the one passed in.
EntityObjectClass* KavelEffectExternModule::Resolve(void* entity) {
    EntityObjectClass* live = LiveEntity(entity);
    if (!live || !g_pSceneGraph) return nullptr;
    return g_pSceneGraph->FindEntity(live->GetKey());
}

// Rejects the case where the key now belongs to another object. A null argument gives null.
EntityObjectClass* KavelEffectExternModule::ResolveSame(void* entity) {
    EntityObjectClass* found = Resolve(entity);
    return found == entity ? found : nullptr;
}

// The actor must be loaded before its instance is handed out. Callers here test the pointer as
// well as the result.
bool KavelEffectExternModule::EEM_GetEntityActorInst(void* entity, NuvorActorInstance*& out) {
    out = nullptr;
    EntityObjectClass* found = Resolve(entity);
    if (!found || !found->GetEffectList()) return false;
    if (ListIsStale(found, "EEM_GetEntityActorInst", "pTemp")) return false;
    NuvorActorClass* actor = found->GetActor();
    if (!actor || !actor->IsLoaded()) return false;
    out = actor->GetActorInstance();
    return true;
}

// Needs no scene graph, so it also answers for a live entity whose key is not found there.
bool KavelEffectExternModule::EEM_GetEntityPosition(void* entity, gfx::Vector3& out) {
    out = {};
    EntityObjectClass* live = LiveEntity(entity);
    if (!live || ListIsStale(live, "EEM_GetEntityPosition", "pObject")) return false;
    out = ToGfx(live->position);
    return true;
}

bool KavelEffectExternModule::EEM_GetEntityAngle(void* entity, gfx::Vector3& out) {
    out = {};
    EntityObjectClass* live = LiveEntity(entity);
    if (!live || ListIsStale(live, "EEM_GetEntityAngle", "pObject")) return false;
    out = ToGfx(live->angles);
    return true;
}

// Makes no stale list check, unlike the position and angle queries. A failure leaves both numbers
// at 0.
bool KavelEffectExternModule::EEM_GetEntityKey(void* entity, int32_t& typeWord, int32_t& id) {
    typeWord = id = 0;
    EntityObjectClass* live = LiveEntity(entity);
    if (!live) return false;
    typeWord = int32_t(live->GetTypeWord());
    id = int32_t(live->GetId());
    return true;
}

bool KavelEffectExternModule::EEM_GetFlyingObjectStart(void* flyingObject, gfx::Vector3& out) {
    out = {};
    // The argument must be null or a real UFO_Entity, since its list pointer is read before that
    // list is tested for being live.
    CEntityEffectList* list = flyingObject ? static_cast<UFO_Entity*>(flyingObject)->GetEffectList() : nullptr;
    if (!flyingObject || !CEntityEffectList::IsLive(list)) return false;
    out = static_cast<UFO_Entity*>(flyingObject)->position;
    return true;
}

bool KavelEffectExternModule::EEM_GetFlyingObjectOffset(void* flyingObject, gfx::Vector3& out) {
    out = {};
    CEntityEffectList* list = flyingObject ? static_cast<UFO_Entity*>(flyingObject)->GetEffectList() : nullptr;
    if (!flyingObject || !CEntityEffectList::IsLive(list)) return false;
    out = static_cast<UFO_Entity*>(flyingObject)->offset;
    return true;
}

bool KavelEffectExternModule::BodyPoint(EntityObjectClass* entity, gfx::Vector3& out) {
    NuvorActorClass* actor = entity->GetActor();
    NuvorActorInstance* instance = nullptr;
    if (!actor || !actor->IsLoaded() || !EEM_GetEntityActorInst(entity, instance) || !instance) {
        // This is a fixed point, not one relative to the entity, and it comes with false.
        out = {0.0f, 170.0f, 0.0f};
        return false;
    }
    // A model without these bones stands in with the body's usual heights.
    gfx::Vector3 spine, head;
    if (!instance->GetBonePosition("Bip01 Spine", spine))
        spine = ToGfx(entity->position) + gfx::Vector3(0.0f, 120.0f, 0.0f);
    if (!instance->GetBonePosition("Bip01 Head", head))
        head = ToGfx(entity->position) + gfx::Vector3(0.0f, 180.0f, 0.0f);
    out = (spine * 9.0f + head) * 0.1f;
    return true;
}

bool KavelEffectExternModule::EEM_GetStruckPosition(void* entity, gfx::Vector3& out, void* attacker) {
    // The key must be found in the scene graph, but the object used is the one passed in. A
    // failure here leaves out untouched.
    EntityObjectClass* target = Resolve(entity) ? LiveEntity(entity) : nullptr;
    if (!target) return false;
    EntityObjectClass* from = LiveEntity(attacker);
    if (!from) return BodyPoint(target, out);
    const EntityCollisionBase* mine = target->GetCollisionBase();
    const EntityCollisionBase* theirs = from->GetCollisionBase();
    if (!mine || !theirs) {
        out = ToGfx(target->position) + gfx::Vector3(0.0f, 100.0f, 0.0f);
        return true;
    }
    // f is the target's radius, a the attacker's height limit and g the target's. Unless the
    // attacker's shape is 1, both limits are the plain radii.
    const float f = SizeOf(mine);
    float a = SizeOf(theirs), g = f;
    if (theirs->GetShape() == 1) {
        if (mine->GetShape() == 1) {
            // Two boxes of heights 200 (attacker) and 150 (target) give a = 140 and g = 105, so
            // the point lies 105 above the target's position.
            a = std::fabs(BoxHeight(theirs) * 0.7f);
            g = std::fabs(BoxHeight(mine) * 0.7f);
        } else if (mine->GetShape() == 2) {
            a = std::fabs(BoxHeight(theirs) * 0.7f);
            g = f * 0.7f;
        }
    }
    gfx::Vector3 d = ToGfx(from->position) - ToGfx(target->position);
    d.Normalize();
    // Moves the point from the target's centre towards the attacker by 0.35 of the target's
    // radius, 14 units for a radius of 40. Only x and z of this are used below, so a height
    // difference shortens the horizontal shift.
    const gfx::Vector3 offset = d * (f * 0.35f);
    out = {ToGfx(target->position).x + offset.x, ToGfx(target->position).y + std::min(a, g), ToGfx(target->position).z + offset.z};
    return true;
}

bool KavelEffectExternModule::EEM_GetStruckFrontPosition(void* entity, gfx::Vector3& out, void* attacker) {
    if (!entity) {
        out = {};
        return false;
    }
    // A null entity has cleared out above, but one that fails here leaves out as it was.
    EntityObjectClass* target = ResolveSame(entity);
    if (!target) return false;
    if (EntityObjectClass* from = LiveEntity(attacker)) {
        if (!target->GetCollisionBase() || !from->GetCollisionBase()) {
            out = ToGfx(target->position) + gfx::Vector3(0.0f, 100.0f, 1.0f);
            return true;
        }
        gfx::Vector3 d = ToGfx(target->position) - ToGfx(from->position);
        // Dropping y before normalising makes the step one full unit along the ground, whatever
        // the height difference.
        d.y = 0.0f;
        d.Normalize();
        gfx::Vector3 p;
        // The result is not tested because the checks above already cover the cases in which this
        // call fails.
        EEM_GetStruckPosition(entity, p, attacker);
        out = p + d;
        return true;
    }
    NuvorActorClass* actor = target->GetActor();
    if (!actor || !actor->IsLoaded()) {
        out = {0.0f, 0.0f, 1.0f};
        return false;
    }
    NuvorActorInstance* instance = nullptr;
    if (!EEM_GetEntityActorInst(entity, instance) || !instance) {
        out = {};
        return false;
    }
    // The yaw gets about half a turn added, so with all angles at zero the forward vector (0, 0,
    // 1) comes out as roughly (0, 0, -1).
    const gfx::Matrix4 turn = gfx::Multiply(gfx::Multiply(gfx::RotationX(ToGfx(target->angles).x),
                                                          gfx::RotationY(ToGfx(target->angles).y + 3.1415925f)),
                                            gfx::RotationZ(ToGfx(target->angles).z));
    gfx::Vector3 d = gfx::TransformNormal(gfx::Vector3(0.0f, 0.0f, 1.0f), turn);
    d.y = 0.0f;
    d.Normalize();
    gfx::Vector3 p;
    EEM_GetStruckPosition(entity, p, nullptr);
    out = p + d;
    return true;
}

// The entity has to be the very object the scene graph holds for its key. If it is not, out stays
// untouched, while a failure in BodyPoint overwrites it.
bool KavelEffectExternModule::EEM_GetUpperBodyPosition(void* entity, gfx::Vector3& out) {
    EntityObjectClass* target = ResolveSame(entity);
    if (!target) return false;
    return BodyPoint(target, out);
}

bool KavelEffectExternModule::EEM_GetHitPosition(void* entity, gfx::Vector3& out) {
    if (!entity) {
        out = {};
        return false;
    }
    EntityObjectClass* target = ResolveSame(entity);
    if (!target) return false;
    NuvorActorClass* actor = target->GetActor();
    // Only the entity's position is used below, yet an entity without a loaded actor is still
    // refused.
    if (!actor || !actor->IsLoaded()) {
        out = {};
        return false;
    }
    out = ToGfx(target->position) + gfx::Vector3(0.0f, 100.0f, 0.0f);
    return true;
}

bool KavelEffectExternModule::EEM_GetTargetPosition(void* entity, gfx::Vector3& out, void* second) {
    if (second) {
        EntityObjectClass* other = LiveEntity(second);
        // second has to be live, and its key must lead back to entity in the scene graph.
        // Otherwise out is left alone.
        if (!other || !g_pSceneGraph || g_pSceneGraph->FindEntity(other->GetKey()) != entity) return false;
        out = ToGfx(other->position) + gfx::Vector3(0.0f, 150.0f, 0.0f);
        return true;
    }
    // Without second the result is false even when out receives the position, so false does not
    // mean that out is unchanged.
    if (EntityObjectClass* self = ResolveSame(entity)) out = ToGfx(self->position);
    return false;
}

// Takes the same parameters as EEM_GetTargetPosition but ignores both objects.
bool KavelEffectExternModule::EEM_GetNullPosition(void*, gfx::Vector3& out, void*) {
    out = {};
    return false;
}
