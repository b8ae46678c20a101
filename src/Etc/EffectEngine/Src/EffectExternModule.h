#pragma once
// The effect engine's window on the game: it knows nothing of entities and asks this one object for
// positions, angles, actor instances and body points. The game derives its own module; these
// defaults answer false with a neutral result (null, the null key, the zero vector).
#include "app/base/Singleton.h"
#include "platform/gfx/Math.h"

#include <cstdint>

class NuvorActorInstance;

class EffectExternModule : public Singleton<EffectExternModule> {
public:
    EffectExternModule() = default;
    virtual ~EffectExternModule() = default;

    virtual bool EEM_GetEntityActorInst(void* entity, NuvorActorInstance*& out);
    virtual bool EEM_GetEntityPosition(void* entity, gfx::Vector3& out);
    virtual bool EEM_GetEntityAngle(void* entity, gfx::Vector3& out);
    virtual bool EEM_GetEntityKey(void* entity, int32_t& typeWord, int32_t& id);
    virtual bool EEM_GetFlyingObjectStart(void* flyingObject, gfx::Vector3& out);
    virtual bool EEM_GetFlyingObjectOffset(void* flyingObject, gfx::Vector3& out);
    virtual bool EEM_GetStruckPosition(void* entity, gfx::Vector3& out, void* attacker);
    virtual bool EEM_GetStruckFrontPosition(void* entity, gfx::Vector3& out, void* attacker);
    virtual bool EEM_GetUpperBodyPosition(void* entity, gfx::Vector3& out);
    virtual bool EEM_GetHitPosition(void* entity, gfx::Vector3& out);
    virtual bool EEM_GetTargetPosition(void* entity, gfx::Vector3& out, void* second);
    virtual bool EEM_GetNullPosition(void* entity, gfx::Vector3& out, void* anything);
};
