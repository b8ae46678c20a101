/*
 * Drives a flying object through its hold, flight and ending states and keeps its attached effects
 * in step. A set of live addresses, filled by the constructor and emptied by the destructor, lets
 * holders of a pointer test it through IsLive.
 */
#include "Etc/EffectEngine/Src/UFO_Entity.h"

#include "Etc/EffectEngine/Src/EffectInstance.h"

#include <unordered_set>

namespace {
// Main thread only, as every flying object.
std::unordered_set<const UFO_Entity*>& LiveFlyingObjects() {
    static std::unordered_set<const UFO_Entity*> live;
    return live;
}
}  // namespace

UFO_Entity::UFO_Entity() : m_effects(std::make_unique<CEntityEffectList>(this, CEntityEffectList::kFlyingOwner)) {
    LiveFlyingObjects().insert(this);
}

UFO_Entity::~UFO_Entity() {
    LiveFlyingObjects().erase(this);
    m_effects->Clear();
}

// Only the address is looked up, never dereferenced, so a pointer to a destroyed object may be
// passed.
bool UFO_Entity::IsLive(const UFO_Entity* object) { return object && LiveFlyingObjects().count(object) != 0; }

void UFO_Entity::Update() {
    switch (state) {
    case kHold: OnHold(); break;
    case kFlight:
    case kFlight2: OnFlight(); break;
    case kEnding:
        OnEnd();
        // OnEnd runs on every update in this state, but the effects are stopped once until Reset
        // clears endHandled.
        if (!endHandled) {
            endHandled = 1;
            m_effects->Stop(-1, false);
        }
        break;
    default: break;
    }
    m_effects->Update(1.0f);
}

void UFO_Entity::Render() { m_effects->Render(); }

void UFO_Entity::Reset() {
    derivedFlag = endHandled = 0;
    state = kHold;
    m_effects->Clear();
}
