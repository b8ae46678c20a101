#pragma once
// An effect whose shape the code feeds point by point: the swing trail of a weapon keeps the last
// positions of the blade's base and tip and lets each pair fade after its life time.
#include "Network/NuvorID.h"

#include <deque>

class ProgrammaticEffect {
public:
    struct Sample {
        Vector3 base;
        Vector3 tip;
        float age;
    };
    static constexpr size_t kMaxSamples = 64;

    explicit ProgrammaticEffect(float sampleLifeSeconds = 0.25f) : m_life(sampleLifeSeconds) {}

    void Start() { m_emitting = true; }
    // Emission stops; the samples still fade out.
    void Stop() { m_emitting = false; }
    bool IsEmitting() const { return m_emitting; }
    // Adds one blade position while emitting; the oldest sample goes when the trail is full.
    void Emit(const Vector3& base, const Vector3& tip);
    // Ages the samples and drops those past their life.
    void Update(float seconds);
    // Ready to be drawn: attached to the draw list and holding at least two samples.
    bool IsReady() const { return m_attached && m_samples.size() >= 2; }
    void DetachFromDrawList() { m_attached = false; }
    // Queues the band between each two neighbouring samples as an effect quad, fading with the
    // samples' age; the number of quads queued (0 when not ready).
    int Draw() const;
    bool IsAttached() const { return m_attached; }
    const std::deque<Sample>& GetSamples() const { return m_samples; }

private:
    std::deque<Sample> m_samples;
    float m_life;
    bool m_emitting = false;
    bool m_attached = true;
};
