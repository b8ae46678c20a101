#include "Etc/EffectEngine/Src/SoundElement.h"

CSoundElement::CSoundElement(CSoundElementDef* definition, CEffectInstance* instance)
    : CEffectElement(definition, instance) {}

bool CSoundElement::Update(float dt, float timeScale) {
    CheckStart(timeScale);
    if (!m_started) return true;
    UpdateKeys(dt);
    return !IsFinished();
}
