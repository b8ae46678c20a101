#include "Etc/EffectEngine/Src/PolygonShape.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/EffectAnchor.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"

#include <algorithm>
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
            GetInstanceAngles(m_instance, owner, mode, ownerAngles);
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

bool CQuadShape::Update(float dt, float timeScale) {
    const bool alive = CPolygonShape::Update(dt, timeScale);
    if (m_started) m_animator.Advance(dt);
    return alive;
}

void CQuadShape::Draw() {
    if (!m_started || IsFinished()) return;
    gfx::Matrix4 matrix;
    gfx::Vector3 anchor;
    ComputeAnchor(matrix, anchor, false);
    NuvorParticleQuad quad;
    quad.kind = NuvorParticleQuad::kBillboard;
    quad.centre = anchor + m_position + m_definition->basePosition;
    quad.textureHandle[0] = m_textureHandle[0];
    quad.textureHandle[1] = m_textureHandle[1];
    quad.drawMode = BlendCodeToDrawMode(GetPolygonDef()->blendKind);
    auto channel = [](int value) { return uint32_t(std::clamp(value, 0, 255)); };
    const uint32_t colour = channel(m_color.a) << 24 | channel(m_color.r) << 16 | channel(m_color.g) << 8 | channel(m_color.b);
    const float halfX = m_scale.x * 0.5f, halfY = m_scale.y * 0.5f;
    // Corners top-left, top-right, bottom-right, bottom-left; the scroll rectangle lists
    // bottom-left, top-left, bottom-right, top-right.
    const float offsets[4][2] = {{-halfX, halfY}, {halfX, halfY}, {halfX, -halfY}, {-halfX, -halfY}};
    const int scroll[4] = {1, 3, 2, 0};
    for (int c = 0; c < 4; ++c) {
        NuvorParticleCorner& corner = quad.corners[c];
        corner.position = quad.centre;
        corner.offsetX = offsets[c][0];
        corner.offsetY = offsets[c][1];
        corner.colour = colour;
        corner.u = m_scroll[scroll[c]].u;
        corner.v = m_scroll[scroll[c]].v;
        m_animator.Map(corner.u, corner.v);
    }
    NuvorParticleRender::Shared().QueueQuad(quad);
}
