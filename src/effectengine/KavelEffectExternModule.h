#pragma once
// The game's side of the effect extern module: answers the effect engine's questions about
// entities (positions, angles, actors, body points). An entity pointer is trusted only when it owns
// a live effect list and its key finds it (or, where stated, any entity) in the scene graph;
// nothing is read through a pointer that is not known to be live.
#include "Etc/EffectEngine/Src/EffectExternModule.h"

class EntityObjectClass;

class KavelEffectExternModule : public EffectExternModule {
public:
    KavelEffectExternModule() = default;
    ~KavelEffectExternModule() override = default;

    bool EEM_GetEntityActorInst(void* entity, NuvorActorInstance*& out) override;
    bool EEM_GetEntityPosition(void* entity, gfx::Vector3& out) override;
    bool EEM_GetEntityAngle(void* entity, gfx::Vector3& out) override;
    bool EEM_GetEntityKey(void* entity, int32_t& typeWord, int32_t& id) override;
    bool EEM_GetFlyingObjectStart(void* flyingObject, gfx::Vector3& out) override;
    bool EEM_GetFlyingObjectOffset(void* flyingObject, gfx::Vector3& out) override;
    bool EEM_GetStruckPosition(void* entity, gfx::Vector3& out, void* attacker) override;
    bool EEM_GetStruckFrontPosition(void* entity, gfx::Vector3& out, void* attacker) override;
    bool EEM_GetUpperBodyPosition(void* entity, gfx::Vector3& out) override;
    bool EEM_GetHitPosition(void* entity, gfx::Vector3& out) override;
    bool EEM_GetTargetPosition(void* entity, gfx::Vector3& out, void* second) override;
    bool EEM_GetNullPosition(void* entity, gfx::Vector3& out, void* anything) override;

    // The live entity behind a pointer handed to effect code: it owns a live effect list. Null otherwise.
    static EntityObjectClass* LiveEntity(void* entity);
    // The entity the scene graph files under the live entity's key (any entity), or null.
    static EntityObjectClass* Resolve(void* entity);
    // As Resolve, but only when the scene graph's entity is this very one.
    static EntityObjectClass* ResolveSame(void* entity);

private:
    // The body point of an entity without an attacker: a tenth of the way from spine to head.
    bool BodyPoint(EntityObjectClass* entity, gfx::Vector3& out);
};
