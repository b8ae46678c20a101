#include "Etc/EffectEngine/Src/PolygonShape.h"

CPolygonShape::CPolygonShape(CPolygonElementDef* definition, CEffectInstance* instance)
    : CEffectElement(definition, instance) {}

bool CPolygonShape::Update(float dt, float timeScale) {
    CheckStart(timeScale);
    if (!m_started) return true;
    UpdateKeys(dt);
    return !IsFinished();
}
