#include "Etc/EffectEngine/Src/PolygonShape.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "Etc/EffectEngine/Src/EffectAnchor.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"

#include <cctype>

CModelElement::CModelElement(CPolygonElementDef* definition, CEffectInstance* instance)
    : CPolygonShape(definition, instance) {
    m_flag = 1;
}

CModelElement::~CModelElement() { m_model.reset(); }

bool CModelElement::Update(float dt, float timeScale) {
    if (CheckStart(timeScale)) {
        std::string name = GetPolygonDef()->texts[4];
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
        m_bundle = resources ? resources->FindModelBundle(name) : nullptr;
        if (!m_bundle) return false;
        m_model = std::make_unique<NuvorActorInstance>();
        if (m_model->Create(m_bundle, kActorId))
            m_model->SetAnimation(0, false, 0.25);
        else
            m_model.reset();
    }
    if (m_started) {
        if (!UpdateKeys(dt)) return false;
        ApplyScroll();
        if (m_model) {
            if (m_definition->HasFlag(CEffectElementDef::kExtra1Flag) ||
                m_definition->HasFlag(CEffectElementDef::kExtra2Flag)) {
                m_scrollU = m_extra1;
                m_scrollV = m_extra2;
                m_model->SetUvShift("", m_scrollU, m_scrollV);
            }
            gfx::Vector3 ownerPosition, ownerAngles;
            void* owner = m_instance ? m_instance->owner : nullptr;
            const int mode = m_instance ? m_instance->attachmentMode : 0;
            GetOwnerPosition(owner, mode, ownerPosition);
            GetOwnerAngles(owner, mode, ownerAngles);
            PlaceEffectActor(*m_model, ownerPosition + m_position + m_definition->basePosition, ownerAngles + m_rotation,
                             m_scale);
            m_model->Update(dt, true);
        }
    }
    return !IsFinished();
}

void CModelElement::Draw() {
    if (m_model) m_model->Render(255, 255, 255, 255, 1, 0, 0, 0, 1);
}
