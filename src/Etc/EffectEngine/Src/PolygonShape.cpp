#include "Etc/EffectEngine/Src/PolygonShape.h"

#include "Etc/EffectEngine/Src/EffectResourceMgr.h"

#include <cctype>

CModelElement::CModelElement(CPolygonElementDef* definition, CEffectInstance* instance)
    : CPolygonShape(definition, instance) {
    m_flag = 1;
}

bool CModelElement::Update(float dt, float timeScale) {
    if (CheckStart(timeScale)) {
        std::string name = GetPolygonDef()->texts[4];
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
        m_bundle = resources ? resources->FindModelBundle(name) : nullptr;
        if (!m_bundle) return false;
    }
    if (m_started) {
        if (!UpdateKeys(dt)) return false;
        ApplyScroll();
    }
    return !IsFinished();
}
