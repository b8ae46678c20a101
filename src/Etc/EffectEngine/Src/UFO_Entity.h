#pragma once
// The base of flying objects that carry effects (projectiles): its own effect list, a position and
// an offset the effect bones "UFO_bone_start" and "UFO_bone" read, and movement phases run through
// three hooks by state (0 held, 1 and 4 in flight, 3 ending).
#include "platform/gfx/Math.h"

#include <cstdint>
#include <memory>

class CEntityEffectList;

class UFO_Entity {
public:
    enum State { kHold = 0, kFlight = 1, kEnding = 3, kFlight2 = 4 };

    UFO_Entity();
    virtual ~UFO_Entity();
    UFO_Entity(const UFO_Entity&) = delete;
    UFO_Entity& operator=(const UFO_Entity&) = delete;

    // Runs the state's hook (state 3 also stops every effect, once), then updates the effect list.
    virtual void Update();
    virtual void Render();
    virtual void OnHold() {}
    virtual void OnFlight() {}
    virtual void OnEnd() {}
    // For reuse from a pool: flags and state cleared, effect list emptied.
    virtual void Reset();

    CEntityEffectList* GetEffectList() const { return m_effects.get(); }
    // Every flying object joins the registry of live ones when made and leaves it when destroyed,
    // so a queued pointer can be checked without touching what it points to.
    static bool IsLive(const UFO_Entity* object);

    gfx::Vector3 position;
    gfx::Vector3 offset;
    int state = kHold;
    uint8_t derivedFlag = 0;
    uint8_t endHandled = 0;

private:
    std::unique_ptr<CEntityEffectList> m_effects;
};
