/*
 * Keeps a short queue of base and tip positions and draws it as a band of quads that fades with
 * age. Emit adds at the back, Update ages and removes at the front, and Draw joins neighbouring
 * samples.
 */
#include "effectengine/ProgrammaticEffect.h"

#include "Etc/EffectEngine/Src/EffectRenderUnit.h"

#include <algorithm>

namespace {
gfx::Vector3 G(const Vector3& v) { return gfx::Vector3(v.x, v.y, v.z); }
}  // namespace

void ProgrammaticEffect::Emit(const Vector3& base, const Vector3& tip) {
    if (!m_emitting) return;
    // Dropping the oldest first keeps the queue at 64 samples at most.
    if (m_samples.size() >= kMaxSamples) m_samples.pop_front();
    m_samples.push_back({base, tip, 0.0f});
}

void ProgrammaticEffect::Update(float seconds) {
    // All samples age by the same amount, so the front stays the oldest and removal can stop at
    // the first one still within its life.
    for (Sample& s : m_samples) s.age += seconds;
    while (!m_samples.empty() && m_samples.front().age > m_life) m_samples.pop_front();
}

int ProgrammaticEffect::Draw() const {
    if (!IsReady()) return 0;
    // With a life of 0.25 and an age of 0.125, half is left: alpha 127 over white, 0x7FFFFFFF. A
    // life of 0 gives alpha 0 instead of a division by zero.
    auto alphaOf = [this](const Sample& s) {
        const float left = m_life > 0.0f ? 1.0f - s.age / m_life : 0.0f;
        return uint32_t(std::clamp(left, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFFu;
    };
    int drawn = 0;
    for (size_t i = 0; i + 1 < m_samples.size(); ++i) {
        const Sample& older = m_samples[i];
        const Sample& newer = m_samples[i + 1];
        EffectRenderUnit unit;
        unit.corners[0] = G(older.tip);
        unit.corners[1] = G(older.base);
        unit.corners[2] = G(newer.tip);
        unit.corners[3] = G(newer.base);
        // IsReady has ensured two samples, so the divisor is at least 1. Three samples give the
        // edges 0, 0.5 and 1.
        const float u0 = float(i) / float(m_samples.size() - 1), u1 = float(i + 1) / float(m_samples.size() - 1);
        unit.uv[0] = {u0, 0.0f};
        unit.uv[1] = {u0, 1.0f};
        unit.uv[2] = {u1, 0.0f};
        unit.uv[3] = {u1, 1.0f};
        unit.colours[0] = unit.colours[1] = alphaOf(older);
        unit.colours[2] = unit.colours[3] = alphaOf(newer);
        unit.Draw(0);
        ++drawn;
    }
    return drawn;
}
