#include "Actor/NuvorActor.h"

#include "EntityObject/AniSFManager.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/EntityTemplateDb.h"

NuvorActorClass::NuvorActorClass(EntityObjectClass* owner, const CEntityScript* script, bool isStatic)
    : m_owner(owner), m_script(script), m_isStatic(isStatic) {}

bool NuvorActorClass::IsLoaded() {
    if (m_taken.size() != m_parts.size()) m_taken.resize(m_parts.size(), false);
    bool all = true;
    bool arrived = false;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (!m_parts[i]->IsArrived()) {
            all = false;
            continue;
        }
        if (!m_taken[i]) {
            m_taken[i] = true;
            arrived = true;
        }
    }
    if (arrived) m_collisionDue = true;
    // The owner's collision is completed once the model's boxes are filed; until then it keeps its
    // default radii.
    if (m_collisionDue && m_owner && g_pEntityTemplateDb &&
        g_pEntityTemplateDb->GetCollisionRegistry().Find(m_owner->key.type)) {
        m_collisionDue = false;
        g_pEntityTemplateDb->FinalizeCollisionLoading(m_owner);
    }
    return all && !m_parts.empty();
}

bool NuvorActorClass::AllPartsArrived() const {
    for (const auto& part : m_parts)
        if (!part->IsArrived()) return false;
    return !m_parts.empty();
}

float NuvorActorClass::GetAnimationProgress() const {
    if (m_animation < 0 || m_clipLength <= 0.0f) return 0.0f;
    if (m_ended) return 100.0f;
    return m_animTime / m_clipLength * 100.0f;
}

void NuvorActorClass::SetAnimationEvents(int animation, const std::string& name, std::vector<float> times) {
    m_events[{animation, name}] = std::move(times);
}

const std::vector<float>& NuvorActorClass::GetAnimationEventTimes(const std::string& name) const {
    static const std::vector<float> kNone;
    auto it = m_events.find({m_animation, name});
    return it == m_events.end() ? kNone : it->second;
}

bool NuvorActorClass::SetAnimation(int number, bool loop, int arg) {
    (void)arg;
    if (!IsLoaded()) return false;
    // A new animation of an interactive entity: its hit and swing moments start over.
    if (m_owner && IsInteractiveNetKind(m_owner->key))
        if (auto* living = dynamic_cast<CBiotic*>(m_owner); living && living->GetAniSF())
            living->GetAniSF()->ResetTempo();
    m_animation = number;
    m_loop = loop;
    m_animTime = 0.0f;
    m_ended = false;
    return true;
}

int NuvorActorClass::Advance(float seconds, float timeScale) {
    if (m_animation < 0) return 0;
    m_animTime += seconds * timeScale;
    if (m_clipLength <= 0.0f || m_animTime < m_clipLength) return 0;
    if (m_loop) {
        while (m_animTime >= m_clipLength) m_animTime -= m_clipLength;
        return 0;
    }
    if (m_ended) return 0;
    m_ended = true;
    return 1;
}
