/*
 * Ties an effect element to a registered texture, its frame grid and an optional actor model.
 * Construction loads the texture, Update runs the start check, the keys and then the scroll, and
 * RenderActor places and draws the model. Texture registration and release use the same pair of
 * template number and running index, so both must resolve to the same values.
 */
#include "Etc/EffectEngine/Src/TexturedElement.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "platform/FileSystem.h"

CTexturedElement::CTexturedElement(CPolygonElementDef* definition, CEffectInstance* instance)
    : CEffectElement(definition, instance) {
    LoadTexture();
}

CTexturedElement::~CTexturedElement() {
    // The actor goes before the texture registration is released.
    m_actor.reset();
    ReleaseResources();
    m_animator.Reset();
}

void CTexturedElement::ReleaseResources() {
    if (EffectResourceMgr* resources = EffectResourceMgr::GetInstance()) {
        // Without an instance or template the number falls back to 0, just as in LoadTexture.
        const CEffectTemplate* t = m_instance ? m_instance->effectTemplate : nullptr;
        resources->ReleaseTexture(t ? t->templateNumber : 0, m_definition->runningIndex);
    }
}

void CTexturedElement::LoadTexture() {
    const CPolygonElementDef* def = GetPolygonDef();
    EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
    // The name comes from the effect file: it names a file below the effect bitmaps or nothing.
    if (!def || def->texts[1].empty() || !resources || !plat::IsContainedRelativePath(def->texts[1])) return;
    Nuvor3D* root = GetEffectEngineRoot();
    const std::string base = root && root->GetRootPath() ? root->GetRootPath() : "";
    const int templateNumber = m_instance && m_instance->effectTemplate ? m_instance->effectTemplate->templateNumber : 0;
    resources->RegisterTexture(base + "\\bitmaps\\effect\\" + def->texts[1], templateNumber, def->runningIndex);
    const EffectResourceMgr::Handle handle = resources->GetTextureHandle(templateNumber, def->runningIndex);
    // A null handle leaves the previous handle and animator setup untouched; after construction
    // that means -1, -1 and a single-frame grid.
    if (EffectResourceMgr::IsNullHandle(handle)) return;
    m_textureHandle = handle;
    m_animator.Setup(def->frameColumns, def->frameRows, def->frameTime, def->firstFrame, def->lastFrame);
}

void CTexturedElement::ApplyScroll() {
    const bool scrollU = m_definition->HasFlag(CEffectElementDef::kExtra1Flag);
    const bool scrollV = m_definition->HasFlag(CEffectElementDef::kExtra2Flag);
    for (int i = 0; i < 4; ++i) {
        // The shift is applied per update, not scaled by dt: with an extra value of 0.1, a corner
        // at u = 1 moves to 0.9, then 0.8.
        m_scroll[i].u = scrollU ? m_scroll[i].u - m_extra1 : kDefaultScroll[i].u;
        m_scroll[i].v = scrollV ? m_scroll[i].v - m_extra2 : kDefaultScroll[i].v;
    }
}

bool CTexturedElement::Update(float dt, float timeScale) {
    CheckStart(timeScale);
    if (!m_started) return true;
    // Keys run first, so the scroll uses the extra values as they stand after this update's keys.
    UpdateKeys(dt);
    ApplyScroll();
    return !IsFinished();
}

void PlaceEffectActor(NuvorActorInstance& actor, const gfx::Vector3& position, const gfx::Vector3& angles,
                      const gfx::Vector3& scale) {
    // Effect models are made z-up like every model; the scale may differ per axis.
    actor.SetTransform(gfx::Scaling(scale.x, scale.y, scale.z) * NuvorActorInstance::ModelUpAxis() *
                       gfx::RotationYawPitchRoll(angles.y, angles.x, angles.z) *
                       gfx::Translation(position.x, position.y, position.z));
}

void CTexturedElement::RenderActor() {
    if (!m_actor || !m_started) return;
    gfx::Matrix4 matrix;
    gfx::Vector3 anchor;
    ComputeAnchor(matrix, anchor, false);
    if (m_definition->HasFlag(CEffectElementDef::kExtra1Flag) || m_definition->HasFlag(CEffectElementDef::kExtra2Flag)) {
        // These totals are separate from the m_scroll corners and grow with each call to
        // RenderActor. One set flag is enough to add both extra values.
        m_scrollU += m_extra1;
        m_scrollV += m_extra2;
        m_actor->SetUvShift("", m_scrollU, m_scrollV);
    }
    PlaceEffectActor(*m_actor, anchor + m_position, m_rotation, m_scale);
    m_actor->Update(0.0, true);
    // The scene's flush after the effect lists draws what is queued.
    m_actor->Render();
}
