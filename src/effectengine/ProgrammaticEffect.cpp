#include "effectengine/ProgrammaticEffect.h"

void ProgrammaticEffect::Emit(const Vector3& base, const Vector3& tip) {
    if (!m_emitting) return;
    if (m_samples.size() >= kMaxSamples) m_samples.pop_front();
    m_samples.push_back({base, tip, 0.0f});
}

void ProgrammaticEffect::Update(float seconds) {
    for (Sample& s : m_samples) s.age += seconds;
    while (!m_samples.empty() && m_samples.front().age > m_life) m_samples.pop_front();
}
