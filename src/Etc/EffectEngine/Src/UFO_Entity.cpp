#include "Etc/EffectEngine/Src/UFO_Entity.h"

#include "Etc/EffectEngine/Src/EffectInstance.h"

UFO_Entity::UFO_Entity() : m_effects(std::make_unique<CEntityEffectList>(this, CEntityEffectList::kFlyingOwner)) {}

UFO_Entity::~UFO_Entity() { m_effects->Clear(); }

void UFO_Entity::Update() {
    switch (state) {
    case kHold: OnHold(); break;
    case kFlight:
    case kFlight2: OnFlight(); break;
    case kEnding:
        OnEnd();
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
